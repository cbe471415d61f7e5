// Moving and searching on the durations grid: bars forwards and backwards,
// notes outside a pitch limit, rows of a chosen kind, a row by number, the
// way back with Esc and the selection of the bar up to the cursor.
#include <algorithm>
#include <cstdlib>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/GrilleDurees.h"
#include "durations/TouchesDurees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"

namespace durations {

namespace vk = plat::vk;

namespace {
bool barre(const std::string& c1) { return tl::startsWithTrimmed(c1, "!"); }
// Unlike barre(), this does not skip leading blanks. A text shorter than the prefix simply fails
// to match.
bool commencePar(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }
}  // namespace

GrilleDurees::GrilleDurees(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches, midi::Voice& voix,
                           TouchesDurees& durees)
    : app_(app), grille_(grille), touches_(touches), voix_(voix), durees_(durees) {}

const std::string& GrilleDurees::col(int32_t r, int c) const { return app_.song.table.get(r, c); }

// The last bar line of the table, of any kind (0 without one).
int32_t GrilleDurees::derniereBarre() const {
  const tl::Song& s = app_.song;
  if (s.NbreLignes < 1) return 0;
  return std::max<int32_t>(0, s.rowKinds().lastAtOrBefore(tl::Song::kBarLine, s.NbreLignes));
}

void GrilleDurees::situation(int32_t ligne) { grille_.ports().window->Situation(ligne); }

// The score pane turns to the bar of the bar line at or above `depuis`.
void GrilleDurees::montrerMesure(int32_t depuis, bool maj) {
  // The walk stops at row 1 without testing it, so bar 1 is shown when no bar line lies between
  // row 2 and `depuis`; otherwise the number comes from column 2 of the bar line.
  if (maj || !grille_.partitionVisible()) return;
  int32_t r = depuis;
  while (r >= 2 && !barre(col(r, 1))) --r;
  int32_t mesure = r >= 2 ? tl::ValInt(col(r, 2)) : 1;
  grille_.setPartitionAActualiser(true);
  grille_.ports().score->AfficherPartitionEnNMes(mesure);
}

void GrilleDurees::etatRecherche(int index, int keyCode) {
  grid::GridKeys& k = touches_;
  if (index != 0 || keyCode == vk::Shift || tl::Val(k.Reponse()) != 0) return;
  if (keyCode == vk::Add || keyCode == vk::Subtract) return;
  const bool echap = keyCode == vk::Escape && k.EtatSaisieVelo() > 0;
  // While the search frame waits for a choice ("YesNo"), only Escape with a search under way
  // passes. At other times any key left by the tests above passes, except F9.
  if (!((keyCode != vk::F9 && k.Reponse() != "YesNo") || echap)) return;
  if (keyCode == vk::Escape) grille_.ports().notepad->AfficherErreurKeyOuFg2PalmDurees();
  // Escape during a forward search leaves 366, which echap() reads as a frame just abandoned.
  // Return in state 1 keeps the state, so that rechercheGenre runs the search instead of opening
  // the frame again; other cases go back to 0.
  if (!(keyCode == vk::Return && k.EtatSaisieVelo() == 1))
    k.setEtatSaisieVelo(k.EtatSaisieVelo() == 1 && keyCode == vk::Escape ? 366 : 0);
  app_.form.setFocus("Fg2", 0);
}

// --- F1 and F2 -----------------------------------------------------------------

void GrilleDurees::mesureSuivante(bool maj) {
  // Finds the next stop below the cursor, looks into the bar it opens for warnings or emptiness,
  // then moves there and turns the score to that bar.
  tl::Song& s = app_.song;
  grid::WorkGrid& g = grille_;
  const int32_t N = s.NbreLignes;
  const int32_t derniere = derniereBarre();
  g.retenirLigneNoteDepart(s.LigneCurseur);
  if (col(s.LigneCurseur, 1) != "S" && col(s.LigneCurseur, 1) != "@") g.setColonneDureeSilence(s.ColonneCurseur);

  int32_t cible = s.LigneCurseur + 1;
  // Besides a bar line, "@" or "P", the first row past the last bar line ends the walk. With the
  // last bar line at row 40 of 45 and the cursor on it, the walk stops at 41 and the move below
  // goes to row 45.
  for (; cible < N; ++cible) {
    const std::string& c1 = col(cible, 1);
    if (barre(c1) || c1 == "@" || c1 == "P" || cible > derniere) break;
  }
  cible = std::min(cible, std::max<int32_t>(N, 1));

  // The bar that starts there: empty, or holding the pianist's warnings.
  if (barre(col(cible, 1))) {
    int32_t avertissement = 0;
    bool vide = false;
    // Scans up to the next bar line or "P". The bar counts as empty only when another bar line
    // follows at once, and of several "@" rows the last one is kept.
    for (int32_t r = cible + 1; r <= N; ++r) {
      const std::string& c1 = col(r, 1);
      if (barre(c1)) {
        vide = r == cible + 1;
        break;
      }
      if (c1 == "P") break;
      if (c1 == "@") avertissement = r;
    }
    if (vide) {
      voix_.FocusGrille = false;
      voix_.Sonner(midi::code_voix::SignalLong);
    }
    if (avertissement > 0) {
      voix_.SignalASonner = true;
      voix_.FocusGrille = false;
      // Cursor, announced row and target all take the warning's row, so the tests below deal with
      // that row instead of the bar line.
      voix_.LigneAnnoncee = s.LigneCurseur = cible = avertissement;
      voix_.Sonner(avertissement);
      if (voix_.ToutMuet) {
        plat::Control& aide = app_.form.ctl("lblLabel", 0);
        aide.backColor = plat::kBlue;
        aide.foreColor = plat::kWhite;
        aide.fontSize = 20;
        aide.caption = app_.texts[915];
      }
    }
  }
  if (cible > derniere) {
    cible = N;
    g.Positionner(int32_t(cible));
  } else if (col(cible, 1) == "@" || col(cible, 1) == "P") {
    voix_.FocusGrille = false;
    voix_.LigneAnnoncee = s.LigneCurseur = cible;
    voix_.Sonner(cible);
  }
  if (cible <= derniere) {
    g.Positionner(int32_t(cible));
    situation(cible);
    const std::string& c1 = col(cible, 1);
    // From a bar line Descendre carries on downwards. Rows "@" and "P" are themselves the place to
    // stop, and the last row has nothing below it.
    if (c1 != "@" && c1 != "P" && cible != N) {
      voix_.SignalASonner = true;
      durees_.Descendre();
    }
  }
  montrerMesure(s.LigneCurseur, maj);
}

// Goes to the next row whose column 1 contains "!!" or "!?", or is "P". Without one it stops just
// past the last bar line, or on the last row; only a "P" row is not followed by Descendre.
void GrilleDurees::barreSpecialeSuivante() {
  tl::Song& s = app_.song;
  const int32_t N = s.NbreLignes;
  const int32_t derniere = derniereBarre();
  if (col(s.LigneCurseur, 1) != "S") grille_.setColonneDureeSilence(s.ColonneCurseur);
  int32_t cible = s.LigneCurseur + 1;
  for (; cible < N; ++cible) {
    const std::string& c1 = col(cible, 1);
    if (c1.find("!!") != std::string::npos || c1.find("!?") != std::string::npos || c1 == "P" || cible > derniere)
      break;
  }
  cible = std::min(cible, std::max<int32_t>(N, 1));
  grille_.Positionner(int32_t(cible));
  if (col(cible, 1) != "P") durees_.Descendre();
}

// Walks up twice: first to the start of the current bar, then, one row higher, to the start of the
// bar before. With bar lines at rows 5 and 9 and the cursor at 11, it passes 9, goes on from 8,
// stops at 5 and lands on row 6.
void GrilleDurees::mesurePrecedente(bool maj) {
  tl::Song& s = app_.song;
  grid::WorkGrid& g = grille_;
  auto debut = [&](int32_t r) { return barre(col(r, 1)) || col(r, 1) == "P"; };
  int32_t r = std::min(s.LigneCurseur, s.NbreLignes);
  while (r > 1 && !debut(r)) --r;
  if (r > 1) --r;
  while (r > 1 && !debut(r)) --r;
  r = std::max<int32_t>(r, 1);
  // Lands on the row after the bar's start, unless that row is itself a bar line; for an empty bar
  // the cursor stays on the opening line.
  int32_t cible = r < s.NbreLignes && !barre(col(r + 1, 1)) ? r + 1 : r;
  g.Positionner(cible);
  s.ColonneCurseur = col(cible, 1) != "S" ? g.ColonneDureeNote() : 3;
  g.placerCol(s.ColonneCurseur);
  situation(cible);
  if (cible > 1 && barre(col(cible - 1, 1))) montrerMesure(cible - 1, maj);
}

// The search starts one row above the cursor, so repeated calls move on from a bar already
// reached. When nothing matches it ends on row 1, and from row 1 it only beeps.
void GrilleDurees::barreSpecialePrecedente() {
  tl::Song& s = app_.song;
  if (s.LigneCurseur <= 1) {
    app_.svc.dialogs.beep();
    return;
  }
  int32_t r = std::min(s.LigneCurseur - 1, s.NbreLignes);
  for (; r > 1; --r) {
    const std::string& c1 = col(r, 1);
    if (c1.find("!!") != std::string::npos || c1.find("!?") != std::string::npos || c1 == "P") break;
  }
  grille_.Positionner(int32_t(std::max<int32_t>(r, 1)));
}

// --- Notes outside a limit -------------------------------------------------------

void GrilleDurees::horsLimites(bool versLeHaut) {
  // The limit is asked for once and kept in BorneHorsLimites while the search is active, so later
  // calls continue from the cursor in either direction. A search that finds nothing ends it, and
  // the next call asks again.
  tl::Song& s = app_.song;
  grid::GridKeys& k = touches_;
  if (!k.RechercheHorsLimitesActive()) {
    const std::string reponse = app_.svc.dialogs.input(app_.texts[1109], app_.texts[1110], "");
    if (reponse.empty()) return;
    BorneHorsLimites = tl::ValInt(reponse);
    k.setRechercheHorsLimitesActive(true);
  }
  if (BorneHorsLimites == 0) return;
  auto horsLimite = [&](int32_t r) {
    const double n = tl::Val(col(r, 1));
    if (n <= 0) return false;
    // The sign picks the side: 72 finds notes above 72, while -48 finds notes below 48. The limit
    // itself never matches, and rows without a positive number were ruled out above.
    return BorneHorsLimites < 0 ? n < -static_cast<double>(BorneHorsLimites) : n > BorneHorsLimites;
  };
  int32_t cible = 0;
  if (versLeHaut) {
    for (int32_t r = std::min(s.LigneCurseur - 1, s.NbreLignes); r >= 2 && cible == 0; --r)
      if (horsLimite(r)) cible = r;
  } else {
    for (int32_t r = std::max(s.LigneCurseur + 1, 1); r <= s.NbreLignes - 1 && cible == 0; ++r)
      if (horsLimite(r)) cible = r;
  }
  if (cible == 0) {
    app_.svc.dialogs.message(app_.texts[1111], plat::Buttons::OK, app_.texts[1110]);
    k.setRechercheHorsLimitesActive(false);
    return;
  }
  grille_.Positionner(int32_t(cible));
}

// --- Search by row kind ------------------------------------------------------------

void GrilleDurees::fermerCadre() {
  app_.form.ctl("Frame1").visible = false;
  app_.form.ctl("lblMax").visible = true;
}

// Works in two calls. In state 0 it only lays out the option frame and returns; a later call, with
// the state set, reads the chosen option, searches from the cursor and brings the grid and score
// back.
void GrilleDurees::rechercheGenre(bool arriere) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::GridKeys& k = touches_;
  grid::WorkGrid& g = grille_;
  plat::Form& f = a.form;
  const int32_t N = s.NbreLignes;

  if (k.EtatSaisieVelo() == 0) {
    k.setEscAttendu(true);
    f.ctl("lblMessage1").visible = false;
    f.ctl("lblMessage2").visible = false;
    f.ctl("lblMax").visible = false;
    if (a.ModeBlocNotes) {
      f.ctl("Fg2", 1).visible = false;
      f.ctl("txtPalm").visible = false;
    }
    if (k.EtatListeBlocNotes() == "Visible") f.ctl("lstBloc").visible = false;
    const double taille = a.taille(7, 1);
    plat::Control& cadre = f.ctl("Frame1");
    cadre.r = {5500, 5400, 1000, 6000};
    cadre.caption = a.texts[101];
    cadre.fontSize = taille;
    cadre.visible = true;
    struct Option {
      const char* nom;
      int gauche, largeur;
      std::string legende;
    };
    const Option options[] = {{"optP", 300, 500, "P"},          {"optS", 1300, 700, "S"},
                              {"optM", 2300, 1000, "M"},        {"optK", 3300, 700, "K"},
                              {"optFirstNote", 4300, 700, "!"}, {"optPed", 5500, 900, a.texts[211]},
                              {"optAcroll", 6300, 600, "@"}};
    for (const Option& o : options) {
      plat::Control& c = f.ctl(o.nom);
      c.r = {400, o.gauche, 500, o.largeur};
      c.caption = o.legende;
      c.fontSize = taille;
      c.visible = true;
    }
    f.ctl("optI").visible = false;
    // "YesNo" marks the frame as waiting for a choice: etatRecherche tests it to ignore most keys,
    // and the search below closes the frame if no option has replaced it.
    k.setReponse("YesNo");
    // State 1 stands for a forward search and 2 for a backward one; any value but 0 makes the next
    // call search.
    k.setEtatSaisieVelo(arriere ? 2 : 1);
    f.setFocus("optP");
    // The score is hidden so that the grid can use the full height; it comes back once the search
    // has placed the cursor.
    if (g.partitionVisible()) {
      f.ctl("Picture4").visible = false;
      g.restaurerAideGrille();
      f.ctl("lblMax").visible = false;
      f.ctl("Fg2", 0).r.height = 7800;
      g.CellEntieresFg2_7800();
      f.ctl("VScroll2").visible = false;
    }
    return;
  }

  k.setEtatSaisieVelo(arriere ? 2 : 1);
  // The kind chosen in the frame.
  std::string labelMesure;
  bool avecLabel = false;
  if (f.ctl("optP").value) {
    k.setReponse("P");
    // Takes the label of a nearby bar line: the next one below when the cursor is on "P",
    // otherwise the one at or above it. A forward search uses it to go past the "P" found to the
    // bar with the same label.
    int32_t r = s.LigneCurseur;
    if (col(r, 1) == "P") {
      while (r <= N && !barre(col(r, 1))) ++r;
    } else {
      while (r > 1 && !barre(col(r, 1)) && col(r, 1) != "P") --r;
    }
    avecLabel = true;
    labelMesure = r <= N && barre(col(r, 1)) ? col(r, 2) : std::string();
  } else if (f.ctl("optFirstNote").value) {
    k.setReponse("!");
  } else if (f.ctl("optS").value) {
    k.setReponse("S");
  } else if (f.ctl("optM").value) {
    k.setReponse("M");
  } else if (f.ctl("optK").value) {
    k.setReponse("K");
  } else if (f.ctl("optAcroll").value) {
    k.setReponse("@");
  } else if (f.ctl("optPed").value) {
    // A pitch kept from an earlier search is used again; otherwise the note under the cursor is
    // taken, so a row holding "64" searches for "64". On a row without a positive number the
    // search is given up with a message.
    if (tl::Val(k.Reponse()) == 0) {
      const int32_t hauteur = tl::ValInt(col(s.LigneCurseur, 1));
      k.setReponse(hauteur > 0 ? std::to_string(hauteur) : std::string());
    }
    if (k.Reponse().empty() || k.Reponse() == "0") {
      k.setEtatSaisieVelo(0);
      fermerCadre();
      a.svc.dialogs.message(a.texts[789], plat::Buttons::OK, a.texts[790]);
      return;
    }
  }
  if (k.Reponse().empty() || k.Reponse() == "YesNo") {
    fermerCadre();
    return;
  }

  int32_t trouve = 0;
  // Forwards, the search runs from below the cursor to the end, then again from row 1, and falls
  // back on the last row. The match is on the beginning of the text, so "!" also finds "!!" bars.
  if (!arriere) {
    for (int32_t r = s.LigneCurseur + 1; r <= N && trouve == 0; ++r)
      if (commencePar(col(r, 1), k.Reponse())) trouve = r;
    for (int32_t r = 1; r <= N && trouve == 0; ++r)
      if (commencePar(col(r, 1), k.Reponse())) trouve = r;
    if (trouve == 0) trouve = N;
    if (avecLabel && trouve > 0) {
      int32_t r = trouve;
      while (r < N && !(barre(col(r, 1)) && col(r, 2) == labelMesure)) ++r;
      trouve = r;
    }
  } else {
    // Backwards there is no wrapping round: the walk stops at the first match, at any "P" row
    // whatever was asked for, or at row 1.
    int32_t r = std::min(s.LigneCurseur - 1, N);
    while (r > 1 && !commencePar(col(r, 1), k.Reponse()) && col(r, 1) != "P") --r;
    trouve = std::max<int32_t>(r, 1);
  }
  // Keeps the target inside the song; with no rows at all it becomes 1.
  trouve = std::clamp<int32_t>(trouve, 1, std::max<int32_t>(N, 1));

  s.LigneCurseur = trouve;
  g.poserCurseur(trouve);
  fermerCadre();
  grille_.ports().notepad->AfficherErreurKeyOuFg2PalmDurees();
  if (a.PartitionChargee) {
    f.ctl("Picture4").visible = true;
    // The bar shown is that of the bar line at or above the row found; if a "P" row or the top
    // comes first, bar 1 is shown.
    int32_t r = trouve;
    while (r > 1 && !barre(col(r, 1)) && col(r, 1) != "P") --r;
    int32_t mesure = barre(col(r, 1)) ? tl::ValInt(col(r, 2)) : 1;
    g.setPartitionAActualiser(true);
    g.ports().score->AfficherPartitionEnNMes(mesure);
    g.ports().score->AfficherEcranDureesPic4();
  }
  g.Positionner(trouve);
  situation(trouve);
}

// --- Goto, Esc and the bar selection ---------------------------------------------

void GrilleDurees::allerALigne() {
  app::Context& a = app_;
  // With this flag set, the next echap() only clears it and does not extend the selection.
  touches_.setEscAttendu(true);
  const std::string reponse = a.svc.dialogs.input(a.texts[90], "Goto", "");
  if (reponse.empty()) return;
  // The number stays in 64 bits until it is known to lie between 1 and the last row, so the
  // narrowing casts below cannot change it.
  const int64_t ligne = tl::CLng(tl::Val(reponse));
  if (ligne > a.song.NbreLignes) {
    a.svc.dialogs.message(a.texts[92], plat::Buttons::OK, "Goto", plat::Icon::Warning);
  } else if (ligne <= 0) {
    a.svc.dialogs.message(a.texts[91], plat::Buttons::OK, "Goto", plat::Icon::Warning);
  } else {
    grille_.Positionner(static_cast<int32_t>(ligne));
    situation(static_cast<int32_t>(ligne));
  }
}

// Outside notepad mode, Escape goes back to the remembered row and column. After an abandoned
// forward search (366) the present row becomes the one to return to instead, and the cursor stays
// there.
void GrilleDurees::echap() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  grid::GridKeys& k = touches_;
  if (!a.ModeBlocNotes) {
    if (k.EtatSaisieVelo() == 366) {
      g.retenirRetourEsc(s.LigneCurseur, g.ColonneRetourEsc());
      g.Positionner(int32_t(s.LigneCurseur));
      k.setEtatSaisieVelo(0);
    } else if (g.LigneRetourEsc() > 0) {
      s.ColonneCurseur = g.ColonneRetourEsc() > 0 ? g.ColonneRetourEsc() : s.ColonneCurseur;
      g.placerCol(s.ColonneCurseur);
      g.Positionner(int32_t(g.LigneRetourEsc()));
    }
  }
  // The search frame left open closes.
  if (a.form.ctl("Frame1").visible) fermerCadre();
  if (k.drapeaux().EscAttendu) {
    k.setEscAttendu(false);
  } else {
    g.etendreSelection(s.LigneCurseur);
  }
  if (a.PartitionChargee) {
    a.form.ctl("Picture4").visible = true;
    g.ports().score->AfficherEcranDureesPic4();
  }
}

// Selects from the row after the nearest bar line up to the cursor: with a bar line at 20 and the
// cursor at 24, rows 21 to 24. Without a bar line the selection starts at row 1.
void GrilleDurees::selectionMesure() {
  tl::Song& s = app_.song;
  grid::WorkGrid& g = grille_;
  int32_t r = std::min(s.LigneCurseur, s.NbreLignes);
  while (r > 1 && !commencePar(col(r, 1), "!")) --r;
  r = std::max<int32_t>(r, 1);
  g.selectionner(commencePar(col(r, 1), "!") ? r + 1 : r, s.LigneCurseur);
  // Saved because Positionner is about to go to the anchor, while the drawn selection must still
  // reach the original cursor row.
  const int32_t curseur = s.LigneCurseur;
  g.Positionner(int32_t(g.AncreSelection()));
  plat::GridControl& fg = g.Fg2(0);
  const int32_t premiere = g.PremiereLigneGrille();
  // Turns song rows into grid rows: with row 18 at the top, anchor 21 is grid row 4 and cursor 24
  // is grid row 7. The first visible row is read after Positionner, which may have scrolled the
  // grid.
  const int rangee = std::clamp<int32_t>(g.AncreSelection() - premiere + 1, 1, fg.Rows() - 1);
  g.placerRow(rangee);
  if (premiere + g.NbreRangeesVisibles() < curseur) g.placerRowSel(g.NbreRangeesVisibles() + 4);
  else g.placerRowSel(std::max<int32_t>(curseur - premiere + 1, 1));
  g.retenirLigne(s.LigneCurseur);
  g.setSelectionActive(g.AncreSelection() != g.BoutSelection());
}

}  // namespace durations
