// The searches and jumps of the velocities grid: notes outside a bound, the
// bar list, the item and value searches of F9, a row by number and the last
// empty row.
#include "velocities/RechercheVelocites.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace {

bool barre(const std::string& fct) { return tl::startsWithTrimmed(fct, "F1E"); }

// The option buttons of the F9 frame: top, left, height, the caption
// (a text number + suffix, or the caption itself) and the kind code.
struct OptionGenre {
  const char* nom;
  int haut, gauche, hauteur;
  const char* genre;
};
constexpr std::array<OptionGenre, 11> kOptions{{
    {"optP", 400, 100, 300, "FR"},
    {"optS", 400, 1200, 300, "fs"},
    {"optM", 400, 2300, 300, "FM"},
    {"optK", 900, 100, 300, "FMes"},
    {"optFirstNote", 900, 1200, 300, "FArm"},
    {"optAcroll", 900, 2300, 300, "FLon"},
    {"optPed", 1400, 100, 300, "Ped"},
    {"optI", 1400, 1200, 300, "FI"},
    {"optNoteOnP1", 1900, 100, 600, "NoteOnP1"},
    {"optNoteOnP2", 1900, 1200, 600, "NoteOnP2"},
    {"optNoteOnP3", 1900, 2300, 500, "NoteOnP3"},
}};
// The order in which the chosen button is read.
constexpr std::array<const char*, 11> kOrdreLecture{"optM",   "optK",      "optFirstNote", "optP",
                                                    "optS",   "optAcroll", "optI",         "optPed",
                                                    "optNoteOnP1", "optNoteOnP2", "optNoteOnP3"};

// The result of the search is dereferenced without an end test, so `nom` must be one of the names
// in kOptions. A name added to kOrdreLecture needs its row there too.
const OptionGenre& option(std::string_view nom) {
  return *std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionGenre& o) { return o.nom == nom; });
}

bool parmi(std::string_view f, std::initializer_list<std::string_view> liste) {
  return std::find(liste.begin(), liste.end(), f) != liste.end();
}

}  // namespace

// Compares the whole trimmed function, so genre "FM" accepts "FM+" but not "FMes". "FR" and "fs"
// each find both. For the NoteOnP kinds the last character is the track: "NoteOnP2" accepts "FA-"
// when `piste` reads as 2 and refuses it on track 1. Other kinds must equal the function exactly.
bool fctDuGenre(const std::string& genre, const std::string& fctTexte, const std::string& piste) {
  const std::string_view f = tl::trim(fctTexte);
  if (genre == "FM") return parmi(f, {"FM", "FM+"});
  if (genre == "FLon") return parmi(f, {"FLonB1", "FLonB2"});
  if (genre == "Ped") return parmi(f, {"Ped", "Ped*"});
  if (genre == "FR" || genre == "fs") return parmi(f, {"FR", "fs"});
  if (genre.size() == 8 && genre.compare(0, 7, "NoteOnP") == 0)
    return parmi(f, {"FM", "FM+", "FA", "FA+", "FA-"}) && tl::ValInt(piste) == genre[7] - '0';
  return f == genre;
}

void RechercheVelocites::allerA(int32_t ligne) {
  grid::WorkGrid& g = v_.grille;
  g.Positionner(ligne);
  // LigneCurseur is read after Positionner, so the row remembered is the one the cursor ended on.
  g.retenirLigne(v_.app.song.LigneCurseur);
  g.ports().window->Situation(ligne);
}

// --- Notes outside the bound ----------------------------------------------------------

void RechercheVelocites::horsBorne(bool versLeHaut) {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  grid::GridKeys& k = v_.touchesGrille;
  // A reference into the shared state: the bound typed once serves the following calls, in either
  // direction, as long as the search stays active.
  int32_t& borne = v_.etat.BorneHorsLimites;
  if (!k.RechercheHorsLimitesActive()) {
    const std::string reponse = a.svc.dialogs.input(a.texts[1109], a.texts[1110], "");
    if (reponse.empty()) return;
    borne = tl::ValInt(reponse);
    k.setRechercheHorsLimitesActive(true);
  }
  if (borne == 0) return;
  // Bar lines hold their label and pedal rows their kind in the Note column.
  auto horsLimite = [&](int32_t r) {
    const std::string& fct = s.table.get(r, 2);
    if (barre(fct) || tl::startsWithTrimmed(fct, "Ped")) return false;
    const double n = tl::Val(s.table.get(r, 3));
    // A Note reading as 0 or less is no hit; without this test it would pass for a low note under
    // a negative bound.
    if (n <= 0) return false;
    // The sign of the bound picks the side: 80 finds notes above 80, -40 finds notes below 40, and
    // a note equal to the limit is left alone. Converting to double before negating keeps the
    // lowest int32_t from overflowing.
    return borne < 0 ? n < -static_cast<double>(borne) : n > borne;
  };
  int32_t trouve = 0;
  if (versLeHaut) {
    // Starts one row above the cursor so that a repeated search moves on from the last hit, and
    // stops at row 2. The downward scan likewise starts one below and leaves out the last row.
    for (int32_t r = std::min(s.LigneCurseur, s.NbreLignes) - 1; r >= 2 && trouve == 0; --r)
      if (horsLimite(r)) trouve = r;
  } else {
    for (int32_t r = std::max(s.LigneCurseur, 0) + 1; r <= s.NbreLignes - 1 && trouve == 0; ++r)
      if (horsLimite(r)) trouve = r;
  }
  if (trouve == 0) {
    a.svc.dialogs.message(a.texts[1111], plat::Buttons::OK, a.texts[1110]);
    // Ending the search here makes the next call ask for a bound again.
    k.setRechercheHorsLimitesActive(false);
    return;
  }
  v_.grille.Positionner(trouve);
  v_.grille.ports().window->Situation(trouve);
}

// --- The bar list ------------------------------------------------------------------------

void RechercheVelocites::listeMesures() {
  app::Context& a = v_.app;
  const tl::Song& s = a.song;
  plat::Form& f = a.form;
  a.screen.set(app::EcranListeMesuresVelocites);
  f.ctl("lstBloc").visible = false;
  plat::Control& lst = f.ctl("lstFct");
  const double taille = a.taille(10);
  // With the score on screen the list takes the help label's left edge and the hint goes into
  // lblMax under it; otherwise the hint uses lblMessage1.
  if (a.PartitionChargee && v_.grille.partitionVisible()) {
    plat::Control& aide = f.ctl("lblLabel", 0);
    lst.r = {0, aide.r.left, 2100, 5400};
    lst.fontSize = taille;
    plat::Control& max = f.ctl("lblMax");
    max.fontSize = taille;
    max.caption = a.texts[721];
    max.r.top = lst.r.height + 100;
    max.r.height = 1200;
    max.visible = true;
    aide.visible = false;
    f.ctl("lblMessage1").visible = false;
  } else {
    lst.r = {3200, 6500, 2100, 5400};
    lst.fontSize = taille;
    plat::Control& m1 = f.ctl("lblMessage1");
    m1.fontSize = taille;
    m1.caption = a.texts[721];
  }
  lst.visible = true;

  // The cursor's bar: the bar line at or above it, else the first one.
  const int32_t n = s.NbreLignes;
  auto colonne3 = [&](int32_t r) { return std::string(tl::trim(s.table.get(r, 3))); };
  std::string label;
  bool trouve = false;
  // Going up from the cursor gives the bar that contains it. The second loop runs when nothing was
  // found above, and takes the first bar line of the table.
  for (int32_t r = std::min(s.LigneCurseur, n); r >= 2 && !trouve; --r)
    if (barre(s.table.get(r, 2))) label = colonne3(r), trouve = true;
  for (int32_t r = 1; r <= n && !trouve; ++r)
    if (barre(s.table.get(r, 2))) label = colonne3(r), trouve = true;
  if (!trouve) label = "1/1";

  lst.items.clear();
  lst.listIndex = -1;
  for (int32_t r = 1; r <= n; ++r)
    if (barre(s.table.get(r, 2))) lst.items.emplace_back(tl::trimLeft(s.table.get(r, 3)));
  for (size_t i = 0; i < lst.items.size(); ++i) {
    // The entries were trimmed on the left alone, the label on both sides, hence the trim here.
    // Matching is by text, so with two bars of the same label the first is selected.
    if (tl::trim(lst.items[i]) == label) {
      lst.listIndex = static_cast<int>(i);
      break;
    }
  }
  f.setFocus("lstFct");
}

// --- F9 and its help ---------------------------------------------------------------------

void RechercheVelocites::aideAccentsSelectifs() {
  app::Context& a = v_.app;
  a.svc.dialogs.message(a.texts[891], plat::Buttons::OK, a.texts[777]);
  a.svc.dialogs.message(a.texts[776], plat::Buttons::OK, a.texts[777]);
}

void RechercheVelocites::rechercheF9(bool precedent) {
  const tl::Song& s = v_.app.song;
  v_.grille.setLieuTrouve(s.LigneCurseur);
  const int c = s.ColonneCurseur;
  // Columns 4 to 7 search by value, the others by kind. Column 4 also goes to the kind search
  // while EtatSaisieVelo is above 0, that is once the choice frame has been opened: column 6 gives
  // a value search, column 3 a kind search, column 4 either one.
  if (c < 4 || c > 7 || (c == 4 && v_.touchesGrille.EtatSaisieVelo() > 0)) rechercheGenre(precedent);
  else rechercheValeur(precedent);
}

// First half of the kind search: shows the buttons and sets EtatSaisieVelo to 1 (forward) or 2
// (backward). That non-zero state is what makes the next rechercheGenre search instead of opening
// the frame again.
void RechercheVelocites::ouvrirCadreChoix(bool precedent) {
  app::Context& a = v_.app;
  plat::Form& f = a.form;
  grid::WorkGrid& g = v_.grille;
  grid::GridKeys& k = v_.touchesGrille;
  for (const char* n : {"lblMessage1", "lblMessage2", "lstBloc"}) f.ctl(n).visible = false;
  plat::Control& cadre = f.ctl("Frame1");
  cadre.r = {g.partitionVisible() ? 4500 : 100, 6500, 2000, 3500};
  cadre.caption = a.texts[80];
  if (!g.partitionVisible()) {
    f.ctl("lblLabel", 0).visible = false;
    f.ctl("lblEndroit").r.top = 100 + cadre.r.height + 100;
  }
  const double taille = a.taille(7, 1);
  for (const OptionGenre& o : kOptions) {
    plat::Control& b = f.ctl(o.nom);
    b.r = {o.haut, o.gauche, o.hauteur, 1000};
    const std::string_view nom = o.nom;
    // The track digit ends the control's name, so "optNoteOnP2" shows text 775 followed by "2";
    // the other buttons show their kind code.
    b.caption = nom.substr(0, 9) == "optNoteOn" ? a.texts[775] + std::string(1, nom.back()) : o.genre;
    b.fontSize = taille;
    b.visible = true;
    b.enabled = true;
  }
  cadre.visible = true;
  cadre.enabled = true;
  k.setReponse("YesNo");
  if (precedent) {
    if (g.partitionVisible()) {
      f.ctl("Picture4").visible = false;
      v_.ecran.Decor();
      plat::Control& endroit = f.ctl("lblEndroit");
      endroit.r.top = 7300;
      endroit.r.left = 6500;
    }
    k.setEtatSaisieVelo(2);
  } else {
    k.setEtatSaisieVelo(1);
  }
  f.setFocus("optM");
}

// The first button found set in kOrdreLecture wins. A control missing from the form is passed
// over, and with none set the answer is "NoteOnP3".
std::string RechercheVelocites::genreChoisi() const {
  const plat::Form& f = v_.app.form;
  for (const char* n : kOrdreLecture) {
    const plat::Control* b = f.find(n);
    if (b && b->value) return option(n).genre;
  }
  return "NoteOnP3";
}

void RechercheVelocites::rechercheGenre(bool precedent) {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  plat::Form& f = a.form;
  grid::WorkGrid& g = v_.grille;
  grid::GridKeys& k = v_.touchesGrille;
  // State 0 means that no kind has been asked for yet: the frame opens and the search waits for
  // the next call.
  if (k.EtatSaisieVelo() == 0) {
    ouvrirCadreChoix(precedent);
    return;
  }
  f.ctl("Frame1").visible = false;
  f.ctl("lblMessage1").visible = true;
  if (k.ChoixAuClavier()) {
    if (a.ModeBlocNotes || k.BlocNotesListeActive()) f.ctl("lstBloc").visible = true;
    v_.ecran.Decor();
    k.setChoixAuClavier(false);
  }
  // The direction of this call replaces the one stored when the frame opened.
  k.setEtatSaisieVelo(precedent ? 2 : 1);
  k.setReponse(genreChoisi());

  const int32_t n = s.NbreLignes;
  auto correspond = [&](int32_t r) { return fctDuGenre(k.Reponse(), s.table.get(r, 2), s.table.get(r, 1)); };
  int32_t r = std::clamp(s.LigneCurseur, 1, std::max(n, 1));
  // At row 1 there is nothing above, so a backward request takes the forward branch.
  if (k.EtatSaisieVelo() == 2 && s.LigneCurseur > 1) {
    if (g.partitionVisible()) g.ports().score->AfficherEcranTempoPic4();
    g.voix().ToutMuet = false;
    // Steps before testing, so the cursor's own row is never the hit. Without a match the loop
    // ends at row 1.
    do --r;
    while (r > 1 && !correspond(r));
  } else {
    if (g.partitionVisible()) {
      g.ports().score->AfficherEcranTempoPic4();
    } else {
      plat::Control& endroit = f.ctl("lblEndroit");
      endroit.r.top = 7300;
      endroit.r.left = 6500;
    }
    while (r < n) {
      ++r;
      if (correspond(r)) break;
    }
    // The loop also ends on row n without a match, so the row is tested again before it is
    // sounded. The track can stay empty because the kind "FM" ignores it.
    if (k.Reponse() == "FM" && fctDuGenre("FM", s.table.get(r, 2), {})) {
      s.LigneCurseur = r;
      g.voix().LigneAnnoncee = r;
      g.voix().Sonner(r);
    }
  }
  // With a table of at most one row and the cursor beyond it, r is clamped to 1 and the backward
  // step makes it 0; this brings it back to a valid row.
  r = std::max(r, 1);
  g.Positionner(r);
  g.ports().window->Situation(r);
  g.retenirLigne(s.LigneCurseur);
}

void RechercheVelocites::rechercheValeur(bool precedent) {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  plat::Form& f = a.form;
  grid::WorkGrid& g = v_.grille;
  grid::GridKeys& k = v_.touchesGrille;
  if ((a.ModeBlocNotes || k.BlocNotesListeActive()) && !f.ctl("lstBloc").visible) {
    f.ctl("lstBloc").visible = true;
    f.ctl("lblMessage1").visible = true;
    f.ctl("Frame1").visible = false;
  }
  k.setReponse(precedent ? "Arrière" : "Avant");
  const int c = s.ColonneCurseur;
  const int32_t n = std::max(s.NbreLignes, 1);
  auto correspond = [&](int32_t r) {
    const double v = tl::Val(s.table.get(r, c));
    // Columns 4 and 5 accept negative values and skip "FMes" rows; columns 6 and 7 need a value
    // above 0.
    if (c == 4 || c == 5) return v != 0 && tl::trim(s.table.get(r, 2)) != "FMes";
    return v > 0;
  };
  int32_t r = std::clamp(s.LigneCurseur, 1, n);
  if (precedent) {
    // The step sits inside the condition: from row 5 with a value in row 3, r becomes 4, fails,
    // becomes 3 and stops there. Without a match r ends at row 1, or at row n going forward;
    // columns 4 and 5 keep that end row.
    while (r > 1 && !correspond(--r)) {
    }
  } else {
    while (r < n && !correspond(++r)) {
    }
  }
  // Velo and Tempo: without a value found the cursor stays.
  if ((c == 6 || c == 7) && !correspond(r)) r = s.LigneCurseur;
  // Called before Positionner, unlike in allerA, so the row remembered is the one the search
  // started from.
  g.retenirLigne(s.LigneCurseur);
  g.Positionner(r);
  g.ports().window->Situation(r);
}

// --- F12 and Ctrl+M ------------------------------------------------------------------

void RechercheVelocites::allerLigne() {
  app::Context& a = v_.app;
  const std::string reponse = a.svc.dialogs.input(a.texts[90], "Goto", "");
  if (reponse.empty()) return;
  const int32_t ligne = tl::ValInt(reponse);
  // Accepts 1 to NbreLignes. A number outside gets its own warning, text 92 above the range and
  // text 91 for 0 or less, and the cursor stays; an empty answer ends without a message.
  if (ligne > a.song.NbreLignes) {
    a.svc.dialogs.message(a.texts[92], plat::Buttons::OK, "Goto", plat::Icon::Warning);
    v_.ecran.Decor();
  } else if (ligne <= 0) {
    a.svc.dialogs.message(a.texts[91], plat::Buttons::OK, "Goto", plat::Icon::Warning);
    v_.ecran.Decor();
  } else {
    allerA(ligne);
  }
}

void RechercheVelocites::derniereLigneVide() {
  const tl::Song& s = v_.app.song;
  int32_t trouve = 0;
  // Runs to the end without stopping at a hit, so the last one counts: from row 10, with rows 12
  // and 20 both qualifying, it goes to 20. A row qualifies when columns 2, 3 and 4 all read as 0;
  // if none does below the cursor, nothing moves.
  for (int32_t r = std::max(s.LigneCurseur, 0) + 1; r <= s.NbreLignes; ++r)
    if (tl::Val(s.table.get(r, 2)) == 0 && tl::Val(s.table.get(r, 3)) == 0 && tl::Val(s.table.get(r, 4)) == 0)
      trouve = r;
  if (trouve > 0) allerA(trouve);
}

}  // namespace velocities
