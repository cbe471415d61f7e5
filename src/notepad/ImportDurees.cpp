/*
 * Merges a text of durations into an opened *.Dur table that already holds the pitches. A new
 * import opens both, shows the text in a second grid, Fg2(1), and picks a starting row on each
 * side; a resumed one first brings the two stored positions back to the same track and bar. Either
 * way fusion() then runs from the chosen text row. arret() shows where the merge stopped and
 * stores the rows to resume from, and goes on to terminer() once the text is used up. The table
 * row is kept in LigneModifPalm and the text row in LigneRepriseBlocNotes; saving the text writes
 * both, so a later import can carry on from them.
 */
#include "notepad/ImportDurees.h"

#include <algorithm>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"
#include "notepad/BlocNotes.h"
#include "notepad/TexteDurees.h"
#include "notepad/TexteBlocNotes.h"

namespace notepad {

namespace {

// The name of a path without its folder and extension.
std::string nomSansDossier(const std::string& chemin) {
  // Without a slash find_last_of() gives npos, and npos + 1 wraps to 0, so the whole path is kept.
  std::string nom = chemin.substr(chemin.find_last_of('/') + 1);
  // Cut at the first dot, not the last: "a/b.c.txt" gives "b".
  if (const size_t point = nom.find('.'); point != std::string::npos) nom.erase(point);
  return nom;
}

// Tells the rows that start a track in the text. Only the first character after the blanks counts,
// so "p" and "Piano" both pass.
bool commenceP(const std::string& texte) {
  const std::string_view t = tl::trimLeft(texte);
  return !t.empty() && (t.front() == 'p' || t.front() == 'P');
}

}  // namespace

// The guards of the command: the grid's events and moves, the score pane
// and the spoken names stay quiet while the command runs, and every way out
// of it, a failure included, gives them back.
class ImportDurees::Garde {
 public:
  // Only ToutMuet is remembered. The two grid flags have no saved value: the destructor sets them
  // to false whatever they were before.
  explicit Garde(BlocNotes& b) : b_(b), muet_(b.voix.ToutMuet) {
    b_.grille.setGrilleOccupee(true);
    b_.grille.setPositionnerBloque(true);
    b_.voix.ToutMuet = true;
  }
  ~Garde() {
    b_.grille.setGrilleOccupee(false);
    b_.grille.setPositionnerBloque(false);
    b_.app.TraitementEnCours = false;
    b_.voix.ToutMuet = muet_;
  }
  // A copy would run the destructor a second time and release the flags while the command is still
  // running.
  Garde(const Garde&) = delete;
  Garde& operator=(const Garde&) = delete;

 private:
  BlocNotes& b_;
  bool muet_;
};

int32_t ImportDurees::LigneModifPalm() const { return b_.grille.LigneModifPalm(); }

// Rows outside 1..NbreLignesBlocNotes() give an empty text, so the searches below may step past
// the last row without a test of their own.
std::string ImportDurees::textePalm(int32_t r) const {
  plat::GridControl& g = b_.grille.Fg2(1);
  if (r < 1 || r > b_.grille.NbreLignesBlocNotes() || r >= g.Rows() || g.Cols() < 3) return {};
  return g.TextMatrix(r, 2);
}

std::string ImportDurees::etiquettePalm(int32_t r) const {
  plat::GridControl& g = b_.grille.Fg2(1);
  if (r < 1 || r > b_.grille.NbreLignesBlocNotes() || r >= g.Rows() || g.Cols() < 3) return {};
  return g.TextMatrix(r, 0);
}

// The guard lives until this method returns, so it covers the dialogues and the whole merge
// started by reprendre() or nouvelImport().
void ImportDurees::mnuOuvrirDurPalmClick() {
  BlocNotes& b = b_;
  app::Context& a = b.app;
  Garde garde(b);
  plat::Control& txt = a.form.ctl("txtPalm");
  txt.foreColor = plat::kBlack;
  txt.visible = false;
  // From the opened File menu: always a new import.
  if (b.fenetre.prendreMenuFichierOuvert()) b.ImportBlocNotesEnCours = false;
  a.form.menu("mnuSousDurPalm").enabled = true;
  if (b.ImportBlocNotesEnCours) reprendre();
  else nouvelImport();
}

void ImportDurees::creerGrillePalm() {
  app::Context& a = b_.app;
  const app::Texts& t = a.texts;
  plat::Control& c = a.form.load("Fg2", 1);
  c.r = {4650, 4850, 2500, 6900};
  if (a.form.ctl("Picture4").visible) c.r.top = 0;
  c.visible = true;
  plat::GridControl& g = b_.grille.Fg2(1);
  g.Clear();
  g.setCols(3);
  // Row 0 is the heading, so the text has rows 1 to kMaxRangeesPalm.
  g.setRows(kMaxRangeesPalm + 1);
  g.setFixedRows(1);
  g.setFixedCols(0);
  // The grid measures in the window's units, as the work grid does: its
  // columns fill its width, the text column the most of it.
  g.setWidth(c.r.width);
  g.setHeight(c.r.height);
  g.setColWidth(0, 1200);
  g.setColWidth(1, 200);
  g.setColWidth(2, 5100);
  g.setRowHeight(0, 300);
  g.setTextMatrix(0, 0, t[614]);
  g.setTextMatrix(0, 2, t[742] + t[615]);
  g.setRow(1);
  g.setCol(2);
  b_.grille.setNbreLignesBlocNotes(0);
  // The correction box over the text cell.
  plat::Control& box = a.form.ctl("txtPalm");
  // The cell is measured in the grid's own units and scaled to the control's. The ratio is 1 while
  // the grid keeps the size set above; the floor of 1.0 avoids a division by zero.
  const plat::Rect cell = g.cellRect(1, 2);
  box.r.left = c.r.left + cell.left * c.r.width / std::max(1.0, double(g.Width()));
  box.r.width = cell.width * c.r.width / std::max(1.0, double(g.Width()));
  box.r.height = cell.height * c.r.height / std::max(1.0, double(g.Height()));
  box.r.top = c.r.top + cell.top * c.r.height / std::max(1.0, double(g.Height()));
  box.fontSize = a.taille(10);
  box.foreColor = plat::kBlack;
}

void ImportDurees::retirerGrillePalm() {
  app::Context& a = b_.app;
  a.form.unload("Fg2", 1);
  a.form.ctl("txtPalm").visible = false;
  // With the count at 0 no row passes the range test of textePalm() and etiquettePalm().
  b_.grille.setNbreLignesBlocNotes(0);
  remettreCompteurs();
}

// Moves the counts line out from under the Notepad grid or the score pane, to the right of the
// position label. It can run at each stop: the place to return to is saved only while none is
// held, so a second move does not overwrite it.
void ImportDurees::compteursHorsGrille() {
  plat::Form& f = b_.app.form;
  const plat::Control* grille = f.find("Fg2", 1);
  if (!grille || !grille->visible) return;
  plat::Control& max = f.ctl("lblMax");
  const plat::Control* panneau = f.find("Picture4");
  const bool sousGrille = plat::overlaps(max.r, grille->r);
  if (sousGrille || (panneau && panneau->visible && plat::overlaps(max.r, panneau->r))) {
    // Under the pane it stood at no place of its own to go back to.
    if (sousGrille && !placeCompteurs_) placeCompteurs_ = max.r;
    const plat::Control& endroit = f.ctl("lblEndroit");
    max.r.left = endroit.r.left + endroit.r.width + 200;
    max.r.top = endroit.r.top;
    max.r.width = plat::kLogicalWidth;
  }
  // The line ends at least 100 units before the right edge: from a left of 7200, the width is at
  // most kLogicalWidth - 7300. The inner max keeps the upper bound from falling below 0, which
  // std::clamp does not allow.
  max.r.width = std::clamp(max.r.width, 0, std::max(0, plat::kLogicalWidth - 100 - max.r.left));
}

void ImportDurees::remettreCompteurs() {
  if (!placeCompteurs_) return;
  b_.app.form.ctl("lblMax").r = *placeCompteurs_;
  // Emptied so that the next import saves its own place.
  placeCompteurs_.reset();
}

// The rows must fit in the grid made by creerGrillePalm(). All rows are wiped first, the colour of
// column 1 included, since arret() paints that cell red.
void ImportDurees::chargerGrille(const std::vector<RangeePalm>& rangees) {
  plat::GridControl& g = b_.grille.Fg2(1);
  for (int32_t r = 1; r < g.Rows(); ++r) {
    g.setTextMatrix(r, 0, {});
    g.setTextMatrix(r, 2, {});
    g.cellAt(r, 1).back = plat::kWhite;
  }
  int32_t r = 1;
  for (const RangeePalm& rp : rangees) {
    g.setTextMatrix(r, 0, rp.mesure);
    g.setTextMatrix(r, 2, rp.texte);
    ++r;
  }
  b_.grille.setNbreLignesBlocNotes(static_cast<int32_t>(rangees.size()));
}

// Leaves a single empty entry; nouvelImport() takes a size of 1 or less as the sign to build the
// full list again.
void ImportDurees::couperTrilles() {
  TrillesStaccato1.assign(1, std::string());
}

// Leaves the import mode and puts the labels back. It does not touch the Notepad grid or the trill
// list: a caller that has created the grid must also call retirerGrillePalm().
void ImportDurees::abandonner() {
  BlocNotes& b = b_;
  app::Context& a = b.app;
  b.ImportBlocNotesEnCours = false;
  a.ModeBlocNotes = false;
  b.touchesGrille.setBlocNotesListeActive(false);
  b.touchesGrille.setValeurRelais(0);
  b.fenetre.Traduire();
  a.form.ctl("lblLabel", 0).r.left = 5000;
  plat::Control& endroit = a.form.ctl("lblEndroit");
  endroit.r.left = 5500;
  endroit.visible = true;
}

void ImportDurees::nouvelImport() {
  BlocNotes& b = b_;
  app::Context& a = b.app;
  const app::Texts& t = a.texts;
  plat::Form& f = a.form;
  grid::WorkGrid& g = b.grille;
  b.ValeurN = 0;
  for (const char* n : {"lblMessage1", "lblMessage2", "lblMax"}) f.ctl(n).visible = false;
  plat::Control& aide = f.ctl("lblLabel", 0);
  aide.caption = f.ctl("Picture4").visible ? std::string() : t[629];

  // The *.Dur that holds the pitches.
  b.RangeeBlocNotes = -543;
  // RangeeBlocNotes stays at -543 during this call only; it goes to 0 just after, whether a file
  // was opened or not.
  const bool ouvert = b.fenetre.ouvrirDur();
  // Filled again only after couperTrilles() or when empty; a list already at full length keeps its
  // entries.
  if (TrillesStaccato1.size() <= 1) TrillesStaccato1.assign(32000, std::string());
  b.RangeeBlocNotes = 0;
  // The Notepad grid does not exist yet here, so this way out has none to remove, unlike
  // commeAnnule below.
  if (!ouvert) {
    couperTrilles();
    abandonner();
    f.ctl("lblLabel", 0).r.left = 5000;
    return;
  }
  a.ModeBlocNotes = true;
  b.touchesGrille.setEtatListeBlocNotes("Cacher");
  creerGrillePalm();
  g.CompterNLignesFg2();

  // The text.
  const std::string chemin = b.fenetre.dialogueFichier(t[616], t[1027], "*.txt;*.*");
  auto commeAnnule = [&] {
    abandonner();
    retirerGrillePalm();
    couperTrilles();
  };
  if (chemin.empty()) {
    commeAnnule();
    return;
  }
  // Another kind of file, a text that cannot be read or that passes the
  // grid's rows: said, and the import ends as on Cancel.
  const std::optional<std::string> octets = lireFichierTexte(chemin);
  if (!octets) {
    a.svc.dialogs.message(t[66] + chemin, plat::Buttons::OK, t[623]);
    commeAnnule();
    return;
  }
  LectureDurees lu = lireTexteDurees(*octets, t[726]);
  if (lu.erreur != ErreurLecture::Aucune) {
    // Read, but more rows than the Notepad grid holds.
    a.svc.dialogs.message(app::texteBlocNotesRefuse(chemin, kMaxRangeesPalm, a.Langue), plat::Buttons::OK, t[623]);
    commeAnnule();
    return;
  }
  // The name and the encoding are kept for mnuSousDurPalmClick(), which proposes the one and
  // writes back in the other.
  nomTexte = nomSansDossier(chemin);
  encodage = lu.texte.encodage;
  chargerGrille(lu.texte.rangees);
  f.menu("mnuSousDurPalm").enabled = true;
  plat::Control& max = f.ctl("lblMax");
  max.visible = true;
  max.border = false;
  g.setPeintureGrilleEnCours(true);
  // Set before the merge, so that the next click on the command after a stop resumes instead of
  // starting again.
  b.ImportBlocNotesEnCours = true;
  // The saved positions may not fit the table opened now: a row of 140 in a table of 100 rows
  // becomes 100, and 0 becomes 1. The text must already be loaded, since its row count bounds the
  // second one.
  if (lu.texte.avecPositions) {
    g.setLigneModifPalm(std::clamp(lu.texte.LigneModifPalm, 1, std::max(1, a.song.NbreLignes)));
    b.LigneRepriseBlocNotes = std::clamp(lu.texte.LigneRepriseBlocNotes, 1, std::max(1, g.NbreLignesBlocNotes()));
    reprendre();
  } else {
    debutNouveauTexte();
  }
}

// Chooses where a text without saved positions begins: the last track of the table that has a
// timed note, and the track of the same rank in the text.
void ImportDurees::debutNouveauTexte() {
  BlocNotes& b = b_;
  tl::Song& s = b.app.song;
  grid::WorkGrid& g = b.grille;
  const int32_t NL = s.NbreLignes;
  auto col = [&s](int32_t r, int c) -> const std::string& { return s.table.get(r, c); };
  // The track of the last note that has its own duration.
  int32_t debut = 1;
  // Searched from the end, then up to the "P" row of that track. With "P" at rows 1, 40 and 90 and
  // the last timed note at row 60, debut is 40 and k below is 2. When nothing is found debut stays
  // 1.
  for (int32_t r = NL - 1; r >= 2; --r) {
    if (tl::Val(col(r, 1)) > 0 && tl::Val(col(r, 2)) > 0) {
      debut = r;
      while (debut > 1 && col(debut, 1) != "P") --debut;
      break;
    }
  }
  int32_t k = 0;
  for (int32_t r = 1; r <= debut; ++r) k += col(r, 1) == "P";
  k = std::max(k, 1);
  // The same track in the text: a "p" row starts the next one; the first
  // bar row (or a first "p" row) is track 1.
  int32_t debutPalm = 0, pistes = 0;
  // With k = 2, bar rows from 1 and a "p" at row 10, row 1 sets pistes to 1 and row 10 raises it
  // to 2, so debutPalm is 10.
  for (int32_t r = 1; r <= g.NbreLignesBlocNotes() && debutPalm == 0; ++r) {
    const std::string texte = textePalm(r);
    if (commenceP(texte)) {
      ++pistes;
      // Track 1 starts at its first bar; the others at their "p" row.
      if (pistes == k) debutPalm = k == 1 ? r + 1 : r;
    } else if (pistes == 0 && !etiquettePalm(r).empty()) {
      pistes = 1;
      if (k == 1) debutPalm = r;
    }
  }
  // The text has fewer tracks than k: begin at its first row.
  if (debutPalm == 0) debutPalm = 1;
  if (k == 1) {
    // Track 1 starts at its first bar line.
    int32_t r = 2;
    while (r <= NL && !tl::startsWithTrimmed(col(r, 1), "!") && col(r, 1) != "P") ++r;
    debut = r;
  }
  // Both track starts, the cursor and the zone are set before fusion(), which comes last and gets
  // the first text row to merge.
  DebutPisteDur = debut;
  DebutPistePalm = debutPalm;
  g.setLigneModifPalm(debut);
  b.LigneRepriseBlocNotes = debutPalm;
  s.LigneCourante = s.LigneCurseur = debut;
  g.reprendreSaisieA(debut);
  g.setZone(debut, debut);
  g.setColonneSauvee(2);
  EtatFusionBlocNotes = 1;
  fusion(debutPalm);
}

// The user may have moved either position since the stop. The one that is ahead is brought back,
// first to the track of the other, then to its bar, so the merge repeats a bar rather than
// skipping one.
void ImportDurees::reprendre() {
  BlocNotes& b = b_;
  tl::Song& s = b.app.song;
  grid::WorkGrid& g = b.grille;
  const int32_t NL = std::max(1, s.NbreLignes);
  const int32_t NP = std::max(1, g.NbreLignesBlocNotes());
  auto col1 = [&s](int32_t r) -> const std::string& { return s.table.get(r, 1); };
  auto barre = [&](int32_t r) { return tl::startsWithTrimmed(col1(r), "!"); };
  auto nEgal = [&](int32_t r) { return textePalm(r).find("n=") != std::string::npos; };
  // A row counts as a bar when it has a label and its text has no "n=".
  auto compteeMesure = [&](int32_t r) { return !etiquettePalm(r).empty() && !nEgal(r); };
  int32_t modif = std::clamp(g.LigneModifPalm(), 1, NL);
  // A reference: each change below is stored at once in LigneRepriseBlocNotes.
  int32_t& reprise = b.LigneRepriseBlocNotes;
  reprise = std::clamp(reprise, 1, NP);

  // The tracks of both positions agree.
  int32_t kDur = 0, kPalm = 1;
  // The table counts its "P" rows from row 1, while the text starts at 1 and counts from row 2, so
  // a "p" on the first row is not counted twice.
  for (int32_t r = 1; r <= modif; ++r) kDur += col1(r) == "P";
  kDur = std::max(kDur, 1);
  for (int32_t r = 2; r <= reprise; ++r) kPalm += commenceP(textePalm(r));
  if (kDur < kPalm) {
    int32_t piste = 1, r = 1;
    // Looks for the start of track kDur. With kDur = 2, kPalm = 3 and the second track's "p" at
    // row 10, r ends at 10 and reprise becomes 11.
    for (int32_t i = 2; i <= NP && piste < kDur; ++i)
      if (commenceP(textePalm(i))) ++piste, r = i;
    reprise = r == 1 ? 1 : std::min(r + 1, NP);
  } else if (kPalm < kDur) {
    int32_t piste = 1, r = 1;
    for (int32_t i = 2; i <= NL && piste < kPalm; ++i)
      if (col1(i) == "P") ++piste, r = i;
    modif = std::min(r + 1, NL);
  }

  // The bar index of each position within its track.
  int32_t indexDur = 0, r = modif;
  // Counts bar rows upwards to the "P" row. With "P" at 40, bars at 41, 45 and 50 and modif at 47,
  // the bars at 45 and 41 give index 2 and r ends at 40.
  if (col1(modif) != "P") {
    for (r = modif; r > 1 && col1(r) != "P"; --r) indexDur += barre(r);
    if (r == 1) indexDur += barre(1);
  }
  // The position stands before the first bar of its track: take that bar as index 1.
  if (indexDur == 0) {
    while (r < NL && !barre(r)) ++r;
    indexDur = 1;
  }
  DebutPisteDur = r;
  int32_t indexPalm = 0;
  {
    const std::string t = textePalm(reprise);
    if ((!etiquettePalm(reprise).empty() && !nEgal(reprise)) || (etiquettePalm(reprise).empty() && commenceP(t)))
      indexPalm = 1;
  }
  int32_t p = reprise;
  // The "p" row that ends the climb is not counted. From bar row 14 with bars at 11 and 12, an
  // "n=" row at 13 and "p" at 10, the index is 3 and p is 10.
  while (p > 1 && !commenceP(textePalm(p))) {
    --p;
    indexPalm += compteeMesure(p) && !commenceP(textePalm(p));
  }
  DebutPistePalm = p;

  bool abandon = false;
  // Same bar on both sides: each position goes back to the start of its bar, or forward to the
  // next one if the track has none before it.
  if (indexDur == indexPalm) {
    while (modif > std::max(DebutPisteDur, 2) && !barre(modif)) --modif;
    while (modif < NL && !barre(modif)) ++modif;
    while (reprise > std::max(DebutPistePalm, 2) && etiquettePalm(reprise).empty()) --reprise;
    while (reprise < NP && etiquettePalm(reprise).empty()) ++reprise;
  } else if (indexDur < indexPalm) {
    // The text is ahead: count its bars again from the start of the track until indexDur is
    // reached. Meeting the next "p" row first means that the track has too few bars, and the match
    // is given up.
    int32_t compte = 0, i = DebutPistePalm;
    for (;; ++i) {
      if (i >= NP) break;
      if (i > DebutPistePalm || commenceP(textePalm(i))) {
        if (commenceP(textePalm(i)) && i != DebutPistePalm) {
          abandon = true;
          break;
        }
      }
      compte += compteeMesure(i);
      if (compte >= indexDur) break;
    }
    reprise = i;
  } else {
    // The table is ahead: go to the first row after the track's start whose column 2 equals
    // indexPalm, or to the last row if none does.
    int32_t i = DebutPisteDur + 1;
    while (i < NL && tl::ValInt(s.table.get(i, 2)) != indexPalm) ++i;
    modif = i;
  }
  int32_t depart = 0;
  // Without a common bar both sides start their track again.
  if (abandon) {
    depart = DebutPistePalm;
    modif = DebutPisteDur;
  } else {
    depart = reprise;
    // The merge starts on a bar line, so a position inside a bar climbs to the line above it.
    int32_t i = modif;
    while (i > 1 && !barre(i)) --i;
    modif = i;
  }
  g.setLigneModifPalm(modif);
  s.LigneCourante = s.LigneCurseur = modif;
  g.reprendreSaisieA(modif);
  g.setZone(modif, modif);
  EtatFusionBlocNotes = 1;
  g.setColonneSauvee(2);
  fusion(depart);
}

// Called by arret() when the text is used up. The Notepad grid is hidden, not unloaded, so its
// rows can still be saved from the menu enabled below.
void ImportDurees::terminer() {
  BlocNotes& b = b_;
  app::Context& a = b.app;
  const app::Texts& t = a.texts;
  plat::Form& f = a.form;
  grid::WorkGrid& g = b.grille;
  g.EffacerRougePaint();
  b.ValeurN = 0;
  b.ImportBlocNotesEnCours = false;
  b.touchesGrille.setEtatListeBlocNotes("Cacher");
  a.ModeBlocNotes = false;
  b.touchesGrille.setBlocNotesListeActive(false);
  f.ctl("Fg2", 1).visible = false;
  f.ctl("txtPalm").visible = false;
  f.ctl("lstBloc").visible = false;
  f.ctl("lblEndroit").r.left = 5500;
  g.setTexteAideGrille(t[186] + t[319]);
  plat::Control& aide = g.labelAideGrille();
  aide.caption.clear();
  aide.visible = true;
  g.setGrilleOccupee(false);
  a.svc.dialogs.message(t[622], plat::Buttons::OK, t[623]);
  f.menu("mnuSousDurPalm").enabled = true;
  couperTrilles();
  f.ctl("lblEndroit").visible = true;
  // The counts line comes back to its place, where the Notepad grid stood,
  // beside the score pane or not.
  remettreCompteurs();
  f.ctl("lblMax").visible = true;
  a.screen.set(app::EcranDurees);
  g.setPeintureGrilleEnCours(false);
  plat::GridControl& fg = g.Fg2(0);
  // Only the rows on screen and a margin of 10 are looked at, within the grid's size.
  for (int rg = 0; rg <= g.NbreRangeesVisibles() + 10 && rg < fg.Rows(); ++rg)
    if (fg.cell(rg, 0).back == plat::kGreen) fg.cellAt(rg, 0).back = plat::kWindowColour;
  // Released here without waiting for the guard's destructor, because Positionner() below has to
  // move the grid.
  g.setGrilleOccupee(false);
  g.setPositionnerBloque(false);
  a.TraitementEnCours = false;
  g.Positionner(1);
  g.EffacerRougePaint();
  a.song.LigneCurseur = g.FinZone();
}

// Shows the stop at text row rangee and prepares the next resume. The zone of the work grid must
// already be the stopped bar, since DebutZone() gives the row marked and the one resumed from.
void ImportDurees::arret(int32_t rangee) {
  BlocNotes& b = b_;
  app::Context& a = b.app;
  const app::Texts& t = a.texts;
  plat::Form& f = a.form;
  tl::Song& s = a.song;
  grid::WorkGrid& g = b.grille;
  plat::GridControl& palm = g.Fg2(1);
  const int32_t NL = s.NbreLignes;
  rangee = std::clamp(rangee, 1, std::max(1, g.NbreLignesBlocNotes()));
  f.ctl("txtPalm").visible = true;
  b.RangeeBlocNotes = b.LigneRepriseBlocNotes = b.correction.LigneBlocNotes = rangee;
  // Leaves four rows of context above: row 20 puts 16 at the top, row 3 puts 1.
  palm.setTopRow(std::max(1, rangee - 4));
  a.TraitementEnCours = false;
  int32_t r = rangee;
  b.correction.PositionnerTxtPalm(r);
  g.EffacerRouge();

  // A pianist's warning in the bar.
  int32_t avertissement = 0;
  // No break on purpose of the loop's result: with several "@" rows in the bar, the last one is
  // kept.
  for (int32_t i = g.DebutZone() + 1; i <= NL && !tl::startsWithTrimmed(s.table.get(i, 1), "!"); ++i)
    if (s.table.get(i, 1) == "@") avertissement = i;
  g.setPeintureGrilleEnCours(false);
  g.setGrilleOccupee(false);
  b.fenetre.Situation(avertissement > 0 ? avertissement : g.DebutZone() + 1);
  // The position label names that bar: in sight below the Notepad grid as
  // beside the score pane (the durations screen starts with it hidden).
  f.ctl("lblEndroit").visible = true;

  // The stopped bar in view, its first cell red.
  g.setPositionnerBloque(false);
  int32_t vue = std::clamp(g.DebutZone(), 1, std::max(1, NL));
  g.Positionner(vue);
  g.setPositionnerBloque(true);
  // The counts line says the table as the merge left it (a trill grows its
  // bar, a signature adds a row), not the *.Dur as it was opened, where the
  // Notepad grid leaves it in sight.
  g.afficherCompteurs();
  compteursHorsGrille();
  s.LigneCurseur = g.DebutZone();
  s.ColonneCurseur = 3;
  if (g.DebutZone() < NL) marquerRouge(g.DebutZone(), 3);
  LigneErreurBlocNotes = g.DebutZone();
  palm.cellAt(rangee, 1).back = plat::kRed;
  palm.setCol(2);
  palm.repaint();

  // A warning is dealt with in the table, so the focus goes there; otherwise the text is to be
  // corrected, and the box takes it.
  if (avertissement > 0) {
    s.LigneCurseur = avertissement;
    f.setFocus("Fg2", 0);
  } else {
    s.LigneCurseur = g.DebutZone() + 1;
    f.ctl("txtPalm").visible = true;
    f.setFocus("txtPalm");
    g.setFocusBlocNotes("txtPalm");
  }
  // The row to resume from, just after the bar line or on the warning: a bar line at 45 gives 46,
  // which reprendre() still counts in that bar. It must be stored before LigneCurseur moves to the
  // end of the zone below.
  g.setLigneModifPalm(s.LigneCurseur);

  plat::Control& aide = f.ctl("lblLabel", 0);
  aide.r.left = 5000;
  if (!f.ctl("Picture4").visible) {
    aide.caption = b.MessageBlocNotes + "\r\n\r\n" + t[625];
  } else {
    plat::Control& m1 = f.ctl("lblMessage1");
    m1.caption = b.MessageBlocNotes;
    aide.caption.clear();
    f.ctl("lblMessage2").visible = false;
    f.ctl("lstFct").visible = false;
    m1.r = {2600, 4850, 600, 7000};
    m1.border = false;
    m1.foreColor = plat::kBlack;
    m1.visible = true;
  }
  // Tested last, so terminer() closes a screen that is fully set up and can hide or restore each
  // part.
  if (finTexte_) {
    terminer();
    return;
  }
  g.EffacerRougePaint();
  s.LigneCurseur = g.FinZone();
}

// Gives the screen row that shows a table row, or 0 when it is out of view; 0 is free for this
// because the search starts at 1.
int ImportDurees::rangeeAffichee(int32_t ligne) const {
  const grid::WorkGrid& g = b_.grille;
  const plat::GridControl& fg = b_.grille.Fg2(0);
  for (int rg = 1; rg < fg.Rows() && rg <= g.NbreRangeesVisibles() + 1; ++rg)
    if (g.ligneAffichee(rg) == ligne) return rg;
  return 0;
}

// A row out of view is neither painted nor recorded. The busy flag ends at false even if it was
// set on entry.
void ImportDurees::marquerRouge(int32_t ligne, int colonne) {
  grid::WorkGrid& g = b_.grille;
  const int rg = rangeeAffichee(ligne);
  if (rg == 0) return;
  g.setGrilleOccupee(true);
  g.Fg2(0).cellAt(rg, colonne).back = plat::kRed;
  g.setGrilleOccupee(false);
  g.marquerRougeBlocNotes(ligne, colonne);
}

// Notes what retablirArret() needs to bring the stop back. rouge is read from the cell itself, so
// a mark that has been wiped or scrolled out of view is not reported as red.
ImportDurees::VueArret ImportDurees::vueArret() const {
  const plat::Form& f = b_.app.form;
  const grid::WorkGrid& g = b_.grille;
  VueArret v;
  const plat::Control* grille = f.find("Fg2", 1);
  const plat::Control* boite = f.find("txtPalm");
  v.grille = grille && grille->visible;
  v.boite = boite && boite->visible;
  v.focus = f.focus;
  v.focusIndex = f.focusIndex;
  if (const int rg = g.LigneRougeBlocNotes() > 0 ? rangeeAffichee(g.LigneRougeBlocNotes()) : 0; rg > 0)
    v.rouge = b_.grille.Fg2(0).cell(rg, g.ColonneRougeBlocNotes()).back == plat::kRed;
  return v;
}

void ImportDurees::retablirArret(const VueArret& v) {
  app::Context& a = b_.app;
  plat::Form& f = a.form;
  grid::WorkGrid& g = b_.grille;
  // Nothing to bring back once the import has ended, on another screen or without the Notepad
  // grid.
  if (!a.ModeBlocNotes || a.screen.EcranCourant != app::EcranDurees || !f.find("Fg2", 1)) return;
  f.ctl("Fg2", 1).visible = v.grille;
  f.ctl("txtPalm").visible = v.boite;
  if (v.rouge) marquerRouge(g.LigneRougeBlocNotes(), g.ColonneRougeBlocNotes());
  // After the grid's visibility is set, because compteursHorsGrille() does nothing while the grid
  // is hidden.
  g.afficherCompteurs();
  compteursHorsGrille();
  // The focus where it was; in the box, with the stop's message beside it.
  f.setFocus(v.focus, v.focusIndex);
  if (v.focus == "txtPalm") b_.correction.GotFocus();
}

void ImportDurees::mnuSousDurPalmClick() {
  BlocNotes& b = b_;
  app::Context& a = b.app;
  const app::Texts& t = a.texts;
  b.fenetre.prendreMenuFichierOuvert();
  const std::string chemin = b.fenetre.dialogueFichier(t[1023], t[1032], "*.txt;*.*", nomTexte, true);
  if (chemin.empty()) return;
  // At a scale under 1.1 only the last 95 characters are shown: a path of 120 loses its first 25.
  b.fenetre.legende(a.surface.FacteurEchelle < 1.1 && chemin.size() > 95 ? chemin.substr(chemin.size() - 95)
                                                                          : chemin);
  TexteDurees texte;
  texte.encodage = encodage;
  // The two positions go with the text, and nouvelImport() resumes from them when the file is
  // opened again.
  texte.LigneModifPalm = b.grille.LigneModifPalm();
  texte.LigneRepriseBlocNotes = b.LigneRepriseBlocNotes;
  for (int32_t r = 1; r <= b.grille.NbreLignesBlocNotes(); ++r)
    texte.rangees.push_back({etiquettePalm(r), textePalm(r)});
  // Written whole beside the target, then renamed over it: a failure leaves
  // the text on disk as it was, and is said.
  std::error_code ec;
  if (!tl::writeFileAtomically(chemin, ecrireTexteDurees(texte), &ec))
    a.svc.dialogs.message(t[66] + chemin + "\r\n" + ec.message(), plat::Buttons::OK, t[623]);
}

void ImportDurees::mnuAideDurPalmClick() {
  const app::Texts& t = b_.app.texts;
  // Text 881 is the title of the three messages, so the list passes over it.
  for (int n : {879, 880, 882}) b_.app.svc.dialogs.message(t[n], plat::Buttons::OK, t[881]);
}

}  // namespace notepad
