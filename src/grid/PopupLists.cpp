// The pop-up list lstFct (function list, bar lists, extreme notes) and the
// side list lstBloc: what their keys and clicks do.
#include <algorithm>

#include "context/Context.h"
#include "common/Numbers.h"
#include "grid/GridText.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace grid {

namespace {

// With nothing selected the first item is taken, and the list's own selection moves to it. An
// empty list, or an index past the end, gives an empty string.
std::string elementChoisi(plat::Control& lst) {
  if (lst.listIndex < 0 && !lst.items.empty()) lst.listIndex = 0;
  if (lst.listIndex < 0 || lst.listIndex >= static_cast<int>(lst.items.size())) return {};
  return lst.items[static_cast<size_t>(lst.listIndex)];
}

// An item of the durations bar list: the bar label, and after a restart of
// the count ("!!" bar lines) blanks, "!!" and the number of restarts met.
struct ItemMesure {
  std::string label;
  int reprises = 0;
};

// Splits "12  !!2" into the label "12" and 2 restarts. The mark counts only after a blank and
// before nothing but digits, so "12!!" or "!!2" stays whole as a label with 0 restarts.
ItemMesure lireItemMesure(const std::string& item) {
  const std::string t = std::string(tl::trim(item));
  const size_t bang = t.rfind("!!");
  if (bang == std::string::npos || bang == 0 || t[bang - 1] != ' ') return {t, 0};
  const std::string n = t.substr(bang + 2);
  // Nine digits at most keep the number within an int.
  if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos) return {t, 0};
  return {std::string(tl::trim(t.substr(0, bang))), static_cast<int>(tl::ValInt(n))};
}

}  // namespace

void GridKeys::lstFctKeyPress(int keyAscii) {
  if (keyAscii != vk::Return && keyAscii != vk::Escape) return;
  quitterListeMesures(keyAscii == vk::Return);
}

// The bar lists of the work screens. Enter goes to the bar of the item
// chosen, Esc leaves the cursor where it was: the screen's bar is found its
// own way, then the work screen comes back on that row (position label, the
// counts line, the list hidden), then the screen's own controls.
void GridKeys::quitterListeMesures(bool entree) {
  // Pairs a list screen with the method that leaves it. A new bar list needs a row here; on a
  // screen without one, other than the piano's, the key does nothing.
  struct Liste {
    int liste;
    void (GridKeys::*retour)(bool entree, const std::string& item);
  };
  static constexpr Liste kListes[] = {
      {app::EcranListeMesuresDurees, &GridKeys::listeMesuresDurees},
      {app::EcranListeMesuresVelocites, &GridKeys::listeMesuresVelocites},
      {app::EcranListeMesuresPhrases, &GridKeys::listeMesuresPhrases},
      {app::EcranListeMesuresEcoute, &GridKeys::listeMesuresEcoute},
  };
  const int liste = app_.screen.EcranCourant;
  if (liste == app::EcranListeMesuresPiano) {
    ports().pitch->boutonPiano(entree ? 1 : 4);  // the piano screen's own buttons
    return;
  }
  for (const Liste& l : kListes) {
    if (l.liste != liste) continue;
    // The item is read on Enter only, since reading it can move the selection. It is a copy, so
    // the method called may refill lstFct, as listeMesuresVelocites does, and still use it.
    const std::string item = entree ? elementChoisi(app_.form.ctl("lstFct")) : std::string();
    (this->*l.retour)(entree, item);
    return;
  }
}

// The row comes by value: a caller can pass the song's LigneCurseur and the label is still
// computed for that row if the move changes the cursor.
void GridKeys::revenirSurLigne(int ecran, int32_t ligne) {
  app_.screen.set(ecran);
  grid_.Positionner(int32_t(ligne));
  situation(ligne);
}

void GridKeys::lstFctClick() {
  const int e = app_.screen.EcranCourant;
  // Counted from 1; a list with no selection (-1) gives 0.
  if (e == app::EcranExtremesBasses || e == app::EcranExtremesHautes)
    NoteExtremeChoisie_ = app_.form.ctl("lstFct").listIndex + 1;
}

void GridKeys::lstFctKeyUp(int keyCode, int shift) {
  if (app_.PartitionChargee && app_.form.ctl("Picture4").visible)
    ports().score->Picture4KeyUp(keyCode, shift);
}

void GridKeys::lstBlocKeyPress(int keyAscii) {
  if (app_.screen.EcranCourant == app::EcranDurees && (keyAscii == 'O' || keyAscii == 'o')) Fg2KeyPress(0, keyAscii);
}

// Two independent uses of the list on the velocities screen: in Notepad work the item's text goes
// to the correction, then on a pedal row the item's rank becomes the value of column 3. Both can
// happen on one click.
void GridKeys::lstBlocClick() {
  app::Context& a = app_;
  if (a.screen.EcranCourant != app::EcranVelocites) return;
  tl::Song& s = a.song;
  WorkGrid& g = grid_;
  plat::Control& lst = a.form.ctl("lstBloc");
  if (app_.ModeBlocNotes || BlocNotesListeActive_) {
    // No valid selection falls back to the first item, and an empty list sends an empty string.
    const int i = lst.listIndex >= 0 && lst.listIndex < static_cast<int>(lst.items.size()) ? lst.listIndex : 0;
    std::string ligne = i < static_cast<int>(lst.items.size()) ? lst.items[static_cast<size_t>(i)] : std::string();
    std::string sans;
    for (char c : ligne)
      if (c != ' ') sans += c;
    ports().notepad->NmesureNdureePalmVelo(sans);
  }
  const std::string fct = col(s.LigneCurseur, 2);
  if ((fct == "Ped" || fct == "Ped*") && s.ColonneCurseur == 3 && lst.listIndex >= 0 &&
      lst.listIndex < static_cast<int>(lst.items.size())) {
    // The table stores the rank counted from 1 while the grid shows the item's text: the third
    // item, index 2, is stored as "3". An unchanged value does not mark the song as modified.
    const std::string valeur = std::to_string(lst.listIndex + 1);
    if (s.table.get(s.LigneCurseur, 3) != valeur) {
      s.table.set(s.LigneCurseur, 3, valeur);
      s.Modifie = true;
    }
    plat::GridControl& fg = g.Fg2(0);
    fg.setTextArray(g.fgi(fg.Row(), 3), lst.items[static_cast<size_t>(lst.listIndex)]);
  }
}

// The Notepad correction's controls come back with the grid.
void GridKeys::retourControlesBlocNotes() {
  app::Context& a = app_;
  if (!(app_.ModeBlocNotes || BlocNotesListeActive_)) return;
  a.form.ctl("Fg2", 1).visible = true;
  a.form.ctl("txtPalm").visible = true;
  // While correcting in the Notepad the typing goes on in txtPalm; with only its list active the
  // grid takes the keys.
  if (app_.ModeBlocNotes) a.form.setFocus("txtPalm");
  else a.form.setFocus("Fg2", 0);
}

// Bar list of the durations screen: the bar whose label is the item chosen,
// within the cursor's track.
void GridKeys::listeMesuresDurees(bool entree, const std::string& choix) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  WorkGrid& g = grid_;
  plat::Control& lst = a.form.ctl("lstFct");
  if (entree) {
    a.form.setFocus("Fg2", 0);
    // The track starts at the nearest "P" row above the cursor, or at row 1 when there is none.
    int32_t debut = 1;
    for (int32_t r = s.LigneCurseur - 1; r >= 1; --r) {
      if (col(r, 1) == "P") {
        debut = r;
        break;
      }
    }
    const ItemMesure item = lireItemMesure(choix);
    int32_t trouve = 0;
    int reprises = 0;
    for (int32_t r = debut + 1;; ++r) {
      // Reaching the next "P" row or the end of the song means no bar matched, and the cursor goes
      // to the last row before it: with 200 rows and no later "P", to row 200.
      if (r > s.NbreLignes || col(r, 1) == "P") {
        trouve = r - 1;
        break;
      }
      const std::string c1 = std::string(tl::trimLeft(col(r, 1)));
      if (c1.empty() || c1[0] != '!') continue;
      // Counted before the comparison, so a "!!" row already belongs to the new count. For the
      // item "5 !!1", a bar 5 before the first "!!" is passed over with 0 restarts, and the one at
      // or after it matches with 1.
      if (c1.rfind("!!", 0) == 0) ++reprises;
      if (reprises == item.reprises && tl::trim(col(r, 2)) == item.label) {
        trouve = r;
        break;
      }
    }
    if (app_.ModeBlocNotes) g.setLigneModifPalm(trouve);
    g.setLieuTrouve(trouve);
    revenirSurLigne(app::EcranDurees, trouve);
  } else {
    revenirSurLigne(app::EcranDurees, s.LigneCurseur);
  }
  ligneComptes();
  lst.visible = false;
  retourControlesBlocNotes();
  // The flag is cleared as it is used, so the side list comes back once.
  if (BlocAReafficher_) {
    BlocAReafficher_ = false;
    a.form.ctl("lstBloc").visible = true;
  }
  if (a.form.ctl("Picture4").visible) ports().score->AfficherEcranDureesPic4();
  // The Notepad grid back: the counts line clear of it again.
  ports().notepad->compteursHorsGrille();
}

// lstFct serves both as function list and as bar list. Its place, font and items must all be put
// back before it is next shown as the function list; it is left hidden with nothing selected.
void GridKeys::restaurerListeFonctions() {
  app::Context& a = app_;
  plat::Control& lst = a.form.ctl("lstFct");
  lst.r = {200, 6500, 4700, 1400};
  lst.fontSize = a.taille(7, 1);
  lst.items = listeFonctions(a.texts[497]);
  lst.listIndex = -1;
  lst.visible = false;
}

void GridKeys::listeMesuresVelocites(bool entree, const std::string& choix) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  WorkGrid& g = grid_;
  if (entree) {
    const std::string item = std::string(tl::trim(choix));
    // The last row stands when no bar carries the label. The search covers the whole song, not one
    // track, and the first match wins if a label occurs twice.
    int32_t trouve = s.NbreLignes;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) {
      // A prefix test, so variants such as "F1E!!" and "F1E?" count as bars too.
      if (tl::trimLeft(col(r, 2)).rfind("F1E", 0) == 0 && tl::trim(col(r, 3)) == item) {
        trouve = r;
        break;
      }
    }
    // The bar selection shrinks to the single row reached.
    DebutSelectionMesures_ = FinSelectionMesures_ = trouve;
    revenirSurLigne(app::EcranVelocites, trouve);
    g.poserCurseur(s.LigneCurseur);
    g.setLieuTrouve(s.LigneCurseur);
  } else {
    // Esc changes the screen only; neither the grid's position nor the label is recomputed.
    a.screen.set(app::EcranVelocites);
  }
  restaurerListeFonctions();
  if (a.form.ctl("Picture4").visible) {
    ports().score->AfficherEcranTempoPic4();
  } else {
    plat::Control& endroit = a.form.ctl("lblEndroit");
    endroit.r.top = 7300;
    endroit.r.left = 6500;
  }
  if (BlocNotesListeActive_) a.form.ctl("lstBloc").visible = true;
  plat::Control& m1 = a.form.ctl("lblMessage1");
  m1.caption = a.texts[109];
  m1.fontSize = a.taille(8);
  m1.visible = !a.form.ctl("Picture4").visible;
  if (entree) ligneComptes();
  else a.form.ctl("lblMax").r.height = 300;
  a.form.setFocus("Fg2", 0);
}

// Esc follows the same path as Enter, but takes its bar from the position label: the text after
// "=", so "Bar = 12" gives "12". An empty item leads to row 1.
void GridKeys::listeMesuresPhrases(bool entree, const std::string& choix) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  WorkGrid& g = grid_;
  plat::Form& f = a.form;
  std::string item;
  if (entree) {
    item = choix;
  } else {
    const std::string& endroit = f.ctl("lblEndroit").caption;
    const size_t egal = endroit.find('=');
    item = egal == std::string::npos ? std::string() : tl::trim(endroit.substr(egal + 1));
  }
  // The phrases code is asked for the row's type first; column 2 of the table serves only when it
  // has no answer.
  auto typeTexte = [&](int32_t r) -> std::string {
    std::string type;
    return ports().phrases->typeLignePhrases(r, type) ? type : col(r, 2);
  };
  int32_t trouve = 0;
  if (item.empty()) {
    trouve = 1;
  } else {
    for (int32_t r = 1; r <= s.NbreLignes; ++r) {
      const std::string t = typeTexte(r);
      const bool barre = t == "F1E" || t.rfind("F1E!!", 0) == 0 || t == "F1E?" || t == "F1E??";
      if (!barre) continue;
      std::string label;
      if (!ports().phrases->etiquetteMesurePhrases(r, label)) label = col(r, 3);
      if (tl::trim(label) == item) {
        trouve = r;
        break;
      }
    }
  }
  // With no match the current row, labels and score stay as they were, but the controls below are
  // restored all the same.
  if (trouve > 0) {
    // This must come before LigneCourante is overwritten, as it is one end of the stretch crossed.
    // The move may go either way: from row 40 to row 10, rows 10 to 40 are looked at, both ends
    // included, and one pedal row is enough to set the flag.
    const int32_t de = std::min(trouve, s.LigneCourante), a2 = std::max(trouve, s.LigneCourante);
    for (int32_t r = de; r <= a2; ++r) {
      const std::string t = typeTexte(r);
      if (t == "Ped" || t == "Ped*") {
        FinListePhrases_ = true;
        break;
      }
    }
    s.LigneCourante = trouve;
    if (f.ctl("Picture4").visible) {
      s.NumeroMesure = tl::ValInt(item);
      g.setPartitionAActualiser(true);
      // The score gets a copy, so the song's own bar number cannot change through the argument.
      int32_t m = s.NumeroMesure;
      g.ports().score->AfficherPartitionEnNMes(m);
    }
    ports().phrases->CalculerNFRnF1E(item);
    f.ctl("lblMessage2").caption = a.texts[128] + std::to_string(s.NumeroPhrase);
    f.ctl("lblEndroit").caption = a.texts[129] + item;
    ports().score->AfficherMesureEtPortee(item);
  }
  for (int i = 0; i <= 2; ++i) f.ctl("lblLabel", i).enabled = true;
  f.ctl("lstBloc").visible = false;
  f.menu("mnuSynth").visible = true;
  f.menu("mnuTraiter").visible = true;
  f.menu("mnuOuvrirWik").enabled = true;
  f.menu("mnuSousWik").enabled = true;
  for (const char* m : {"mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuOuvrirVeloPalm"}) f.menu(m).visible = false;
  for (int i = 0; i <= 3; ++i) f.menu("mnuFichierRecent", i).visible = true;
  f.menu("mnuBarreFichierRecent").visible = true;
  f.ctl("cmdBouton", 0).enabled = true;
  f.ctl("lstPiste", 0).enabled = true;
  f.ctl("lstPiste", 1).enabled = true;
  f.ctl("Frame1").enabled = true;
  f.ctl("optK").enabled = true;
  f.ctl("optM").enabled = true;
  for (const char* o : {"optFirstNote", "optAcroll", "optP", "optS", "optPed", "optI"}) f.ctl(o).visible = false;
  f.ctl("Frame5").enabled = true;
  f.ctl("Frame5").visible = true;
  f.ctl("optPisteVierge").enabled = true;
  f.ctl("optContinuerPiste").enabled = true;
  f.ctl("lblMessage1").visible = false;
  f.ctl("lblMessage1").backColor = plat::kWindowColour;
  f.ctl("lstFct").visible = false;
  if (f.ctl("Picture4").visible) ports().score->AfficherEcranPhrasesPic4();
  // Set after the score pane's call above, which therefore starts with the bar list's screen still
  // current.
  a.screen.set(app::EcranPhrases);
  f.setFocus("lstPiste", 0);
}

void GridKeys::listeMesuresEcoute(bool entree, const std::string& item) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  WorkGrid& g = grid_;
  plat::Form& f = a.form;
  if (entree) {
    int32_t mesure;
    // With a score loaded the item is read as the bar number itself. Otherwise the number follows
    // the slash: "3/17" gives 17, and an item without a slash is read whole.
    if (a.PartitionChargee) {
      mesure = tl::ValInt(item);
    } else {
      const size_t barre = item.find('/');
      mesure = tl::ValInt(barre == std::string::npos ? item : item.substr(barre + 1));
    }
    // Bars count from 1, so a smaller number is raised to 1.
    if (mesure < 1) mesure = 1;
    s.NumeroMesure = mesure;
    ports().listening->NiemeF1EecouterDur(mesure);
    f.ctl("lblLabel", 0).visible = true;
    f.ctl("cmdBouton", 0).visible = true;
    f.ctl("lblMax").visible = false;
    f.ctl("lstFct").visible = false;
    if (f.ctl("Picture4").visible) {
      // Set before the call that redraws the score at the chosen bar.
      g.setPartitionAActualiser(true);
      int32_t m = s.NumeroMesure;
      g.ports().score->AfficherPartitionEnNMes(m);
    } else {
      f.ctl("lblEndroit").r.top = 7200;
    }
    a.screen.set(app::EcranEcoute);
    // After Enter the grid shows the table from row 1; only Esc returns to the cursor's row.
    grid_.Positionner(1);
    f.setFocus("Fg2", 0);
  } else {
    revenirSurLigne(app::EcranEcoute, s.LigneCurseur);
    f.ctl("lblLabel", 0).visible = true;
    f.ctl("cmdBouton", 0).visible = true;
    f.ctl("lblMax").visible = false;
    f.ctl("lstFct").visible = false;
    // Undoes the hiding done by ouvrirListeMesuresEcoute when the list opened over the Notepad's
    // controls.
    retourControlesBlocNotes();
    if (f.ctl("Picture4").visible) ports().score->AfficherEcranEcouterPic4();
  }
}

}  // namespace grid
