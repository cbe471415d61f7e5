/*
 * Carries out the structure letters typed on the song table: lettre picks a method, the method
 * edits the row at s.LigneCurseur, and the returned Suite tells the caller how the key goes on.
 * The usual path is to insert or rewrite a row, set s.Modifie, renumber the bars through Comptage
 * and place the grid, in that order, so that the count meets the finished row. The methods share
 * the song, above all LigneCurseur and NbreLignes, and the work grid's flags. dialoguePistes must
 * be installed before "$" is typed.
 */
#include "durations/TouchesStructure.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/Redisposition.h"
#include "durations/Cellules.h"
#include "durations/GrilleDurees.h"
#include "durations/Durees.h"
#include "durations/EcranDurees.h"
#include "durations/TouchesDurees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"

namespace durations {

namespace {

// The size test comes first because the subtraction is unsigned: for "!" against "<>" it would
// wrap round and compare would throw.
bool finitPar(std::string_view s, std::string_view fin) {
  return s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}

// Column 1 of a bar line without its cadence mark "<>" (trimmed).
std::string_view sansCadence(std::string_view c1, bool& cadence) {
  // The result is a view into the caller's text, which must stay alive and unchanged while the
  // view is used. "!!<>" gives "!!" with cadence true; cadence is written on both outcomes, so its
  // earlier value does not matter.
  c1 = tl::trim(c1);
  cadence = finitPar(c1, "<>");
  return cadence ? tl::trim(c1.substr(0, c1.size() - 2)) : c1;
}

// The row numbering the grid's work with the bar numbering.
class GrilleComptage : public GrillePort {
 public:
  // Holds the grid by reference and so must not outlive it; comptageGrille builds one on the stack
  // for each count.
  explicit GrilleComptage(grid::WorkGrid& g) : g_(g) {}
  void Inserer(tl::Song&) override { g_.Inserer(); }
  void EffacerRougePaint() override { g_.EffacerRougePaint(); }
  void Positionner(int32_t& ligne) override { g_.Positionner(ligne); }
  void PeintureGrilleEnCours(bool enCours) override { g_.setPeintureGrilleEnCours(enCours); }

 private:
  grid::WorkGrid& g_;
};

// A snapshot taken at the call: a change of screen or of EtatDurees made afterwards does not reach
// a count already given its Contexte.
Contexte contexte(const app::Context& a, const grid::WorkGrid& g) {
  Contexte c;
  const int e = a.screen.EcranCourant;
  // The signature search and the arpeggio mode show the durations table.
  c.EcranCourant = e == app::EcranRechercheMK || e == app::EcranArpegeLiaisons ? int(app::EcranDurees) : e;
  c.EtatDurees = g.EtatDurees();
  c.PartitionChargee = a.PartitionChargee;
  return c;
}

}  // namespace

// Comptage can switch the painting flag through the adapter, so the flag is saved and put back.
// This lets barre and pasCompte set it to true, count, and still find it true until they reset it
// themselves.
void comptageGrille(app::Context& app, Durees& durees, grid::WorkGrid& grille) {
  const bool peinture = grille.PeintureGrilleEnCours();
  GrilleComptage g(grille);
  durees.mesures.Comptage(app.song, contexte(app, grille), g);
  grille.setPeintureGrilleEnCours(peinture);
}

TouchesStructure::TouchesStructure(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
                                   FenetreDurees& fenetre, TouchesDurees& touchesDurees)
    : app_(app), durees_(durees), grille_(grille), touches_(touches), fenetre_(fenetre), touchesDurees_(touchesDurees) {}

const std::string& TouchesStructure::col(int32_t r, int c) const { return app_.song.table.get(r, c); }

void TouchesStructure::Comptage() { comptageGrille(app_, durees_, grille_); }

void TouchesStructure::BarreMesMajorite() { durees_.mesures.BarreMesMajorite("", app_.song, contexte(app_, grille_)); }

// --- The dispatch -----------------------------------------------------------------

TouchesStructure::Suite TouchesStructure::lettre(std::string& l, int& keyAscii) {
  (void)keyAscii;
  // The methods without a result end in Transmettre, while those returning a Suite decide for
  // themselves; "A" outside columns 2 and 3 comes back as PasPourMoi.
  if (l == "A") {
    return arpegeLiaisons();
  } else if (l == "U") {
    nommage();
  } else if (l == "I") {
    return insererFichier();
  } else if (l == "@") {
    avertissementSuivant();
  } else if (l == "P") {
    piste();
  } else if (l == "M") {
    return mesure();
  } else if (l == "!") {
    // In this state "!" asks for a redistribution instead of one bar line. The key ends here even
    // when EtatMaj is not 0 and nothing is redistributed, so barre is not reached.
    if (app_.screen.EcranCourant == app::EcranDurees && grille_.EtatDurees() == kEtatDureesSansBarres) {
      if (grille_.EtatMaj() == 0) RedisposerBarresMesures();
      return Suite::Fin;
    }
    // With PasDix set the key is passed on untouched: no row is written and the letter keeps its
    // text.
    if (touches_.drapeaux().PasDix) return Suite::Transmettre;
    barre(l);
  } else if (l == "?") {
    pasCompte();
  } else if (l == "S") {
    silence();
  } else if (l == "K") {
    return armature();
  } else if (l == "$") {
    return selectionMesures();
  } else {
    return Suite::PasPourMoi;
  }
  return Suite::Transmettre;
}

// Switches the naming, then sends the numbered rows through NoteString again to renew their names.
// The number is read from the first three characters, enough for 127; a row giving 0 or less is
// skipped.
void TouchesStructure::nommage() {
  tl::Song& s = app_.song;
  grille_.basculerNomsLettres();
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    // NoteString is given no row, so the row has to be set in the song before the call.
    s.LigneCourante = r;
    int32_t note = tl::ValInt(col(r, 1).substr(0, 3));
    if (note <= 0) continue;
    std::string label;
    grille_.NoteString(note, label);
  }
  // The current row ends one past the last: with 40 rows the grid is placed on row 41.
  s.LigneCourante = s.NbreLignes + 1;
  grille_.Positionner(int32_t(s.LigneCourante));
}

void TouchesStructure::piste() {
  tl::Song& s = app_.song;
  // LigneCurseur is read again after Inserer, so the "P" goes where the insertion left the cursor.
  grille_.Inserer();
  s.table.set(s.LigneCurseur, 1, "P");
  Comptage();
  grille_.Positionner(int32_t(s.LigneCurseur));
}

void TouchesStructure::silence() {
  tl::Song& s = app_.song;
  s.Modifie = true;
  grille_.Inserer();
  s.table.set(s.LigneCurseur, 1, "S");
  s.table.set(s.LigneCurseur, 3, std::string(kVirgules));
  s.ColonneCurseur = 3;
  Comptage();
  grille_.Positionner(int32_t(s.LigneCurseur));
}

TouchesStructure::Suite TouchesStructure::mesure() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  // Cleared before the test on the track row, so a refused "M" resets it too.
  grille_.voix().EtatTotalMesure = 0;
  if (estPiste(col(s.LigneCurseur, 1))) {
    a.svc.dialogs.beep();
    return Suite::Fin;
  }
  const int32_t l = s.LigneCurseur;
  // The row above decides: no such row, a track start or a bar line means that a bar begins here.
  // The l < 2 test stands first so that row 0 is not read.
  const bool debutDeMesure = l < 2 || estPiste(col(l - 1, 1)) || tl::startsWithTrimmed(col(l - 1, 1), "!");
  // This is a notice with OK alone; the "M" row is inserted all the same.
  if (!debutDeMesure) a.svc.dialogs.message(a.texts[708], plat::Buttons::OK, a.texts[710]);
  s.Modifie = true;
  grille_.commencerAccord();
  grille_.Inserer();
  s.table.set(s.LigneCurseur, 1, "M");
  s.table.set(s.LigneCurseur, 2, "");
  s.table.set(s.LigneCurseur, 3, "");
  s.ColonneCurseur = 2;
  Comptage();
  grille_.Positionner(int32_t(s.LigneCurseur));
  return Suite::Transmettre;
}

TouchesStructure::Suite TouchesStructure::armature() {
  tl::Song& s = app_.song;
  // On a track-start row the key is refused before anything changes, and Fin keeps the letter from
  // being handed over.
  if (estPiste(col(s.LigneCurseur, 1))) {
    app_.svc.dialogs.beep();
    return Suite::Fin;
  }
  s.Modifie = true;
  grille_.Inserer();
  s.table.set(s.LigneCurseur, 1, "K#0");
  s.table.set(s.LigneCurseur, 2, "");
  s.table.set(s.LigneCurseur, 3, "");
  // Runs once "K#0" stands in the table and before the bars are counted.
  if (grille_.NomsBemols()) dieseBemolApresArmature(app_, grille_, touches_);
  s.ColonneCurseur = 1;
  Comptage();
  touches_.setSaisieEnCours(-1);
  grille_.Positionner(int32_t(s.LigneCurseur));
  return Suite::Transmettre;
}

// Toggles an existing bar line: "!" becomes "!!" and "!!" becomes "!". A "?" bar is refused, and
// other rows get a new "!" row. The cadence mark is set aside for the comparison and put back, so
// "!<>" becomes "!!<>".
void TouchesStructure::barre(std::string& lettre) {
  tl::Song& s = app_.song;
  grid::WorkGrid& g = grille_;
  const int32_t l = s.LigneCurseur;
  bool cadence = false;
  const std::string c1 = col(l, 1);
  const std::string base(sansCadence(c1, cadence));
  const std::string fin = cadence ? "<>" : "";
  if (base == "!") {
    s.table.set(l, 1, "!!" + fin);
    s.Modifie = true;
    BarreMesMajorite();
    Comptage();
  } else if (base.find("!!") != std::string::npos) {
    s.table.set(l, 1, "!" + fin);
    s.Modifie = true;
    BarreMesMajorite();
  } else if (tl::startsWithTrimmed(c1, "!") && base.find('?') != std::string::npos) {
    // There is no return here, unlike in pasCompte: the row keeps its text, but the count and the
    // move down still follow.
    app_.svc.dialogs.beep();
  } else {
    s.Modifie = true;
    g.Inserer();
    s.table.set(s.LigneCurseur, 1, "!");
  }
  // Gives the caller the text now in the row, "!!<>" for instance, in place of the key typed.
  lettre = col(s.LigneCurseur, 1);
  // Both steps run with the flag set, since comptageGrille restores it to true on return. It then
  // goes to false, whatever it was before.
  g.setPeintureGrilleEnCours(true);
  Comptage();
  BarreMesMajorite();
  g.setPeintureGrilleEnCours(false);
  // Worked out before Descendre moves the cursor, so the total concerns the row under the bar line
  // just handled.
  int32_t dessous = s.LigneCurseur + 1;
  touchesDurees_.AfficherTotalDureesCol2(dessous);
  g.voix().SignalASonner = true;
  touchesDurees_.Descendre();
}

// Switches a bar line between counted and not counted. A plain "!" gets a mark, another bar line
// without "!!" goes back to "!", and elsewhere the key beeps and changes nothing.
void TouchesStructure::pasCompte() {
  tl::Song& s = app_.song;
  grid::WorkGrid& g = grille_;
  const int32_t l = s.LigneCurseur;
  bool cadence = false;
  const std::string c1 = col(l, 1);
  const std::string base(sansCadence(c1, cadence));
  const std::string fin = cadence ? "<>" : "";
  bool compteDeNouveau = false;
  if (base == "!") {
    // Looks for the bar line above. The search stops on row 1 even if that is a "P", which leads
    // to "!?". With the cursor on row 1, r is 0 and no row is read.
    int32_t r = l - 1;
    while (r > 1 && !tl::startsWithTrimmed(col(r, 1), "!")) --r;
    bool cadenceAvant = false;
    const std::string_view avant = r >= 1 ? sansCadence(col(r, 1), cadenceAvant) : std::string_view();
    const char* marque = finitPar(avant, "??") ? "!?" : finitPar(avant, "?") ? "!??" : "!?";
    s.table.set(l, 1, marque + fin);
  } else if (base.find("!!") != std::string::npos || !tl::startsWithTrimmed(c1, "!")) {
    app_.svc.dialogs.beep();
    return;
  } else {
    s.table.set(l, 1, "!" + fin);
    compteDeNouveau = true;
  }
  s.Modifie = true;
  g.setPeintureGrilleEnCours(true);
  Comptage();
  if (compteDeNouveau) BarreMesMajorite();
  g.setPeintureGrilleEnCours(false);
  touchesDurees_.Descendre();
  // LigneCurseur is read after Descendre, so the window gets the row the cursor was moved to.
  if (!compteDeNouveau) g.ports().window->Situation(s.LigneCurseur);
}

void TouchesStructure::avertissementSuivant() {
  tl::Song& s = app_.song;
  const int32_t N = s.NbreLignes;
  int32_t r = 1;
  // With 10 rows, the cursor on 4 and "@" on 7, the search passes 5 and 6 and stops on 7. Without
  // an "@" it ends on the last row. From the last row or beyond it returns to row 1 without
  // looking at the text there.
  if (s.LigneCurseur < N) {
    r = s.LigneCurseur + 1;
    while (r < N && col(r, 1) != "@") ++r;
  }
  grille_.Positionner(int32_t(r));
  grille_.ports().window->Situation(r);
}

TouchesStructure::Suite TouchesStructure::selectionMesures() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  // Set before the dialog opens, and left in place if the user cancels. toucheEt stores "Touche&"
  // instead before using the same dialog object.
  g.setSelectionDollar("$");
  if (!dialoguePistes->dialogueSelectionMesures()) return Suite::Transmettre;
  s.LigneCurseur = g.AncreSelection();
  // The end is read before Positionner and applied again after it, so the selection keeps the
  // chosen end whatever the move does to it.
  const int32_t bout = g.BoutSelection();
  g.Positionner(int32_t(s.LigneCurseur));
  g.etendreSelection(bout);
  // Stands for an end row that is out of view: with 20 visible rows it is 24. The loop replaces it
  // when the end row is on display.
  int rangeeBout = g.NbreRangeesVisibles() + 4;
  for (int r = 1; r <= g.NbreRangeesVisibles(); ++r) {
    if (g.ligneAffichee(r) == g.AncreSelection()) g.placerRow(r);
    if (g.ligneAffichee(r) == bout) rangeeBout = r;
  }
  g.placerRowSel(rangeeBout);
  g.retenirLigne(s.LigneCurseur);
  a.form.ctl("lblMax").caption =
      "Selection = " + std::to_string(g.AncreSelection()) + " " + a.texts[364] + " " + std::to_string(bout);
  return Suite::Transmettre;
}

TouchesStructure::Suite TouchesStructure::arpegeLiaisons() {
  app::Context& a = app_;
  grid::WorkGrid& g = grille_;
  const int c = a.song.ColonneCurseur;
  if (c != 2 && c != 3) return Suite::PasPourMoi;
  if (a.svc.dialogs.message(a.texts[989], plat::Buttons::OKCancel, a.texts[990]) != plat::Answer::OK) return Suite::Fin;
  // Noted before the change of screen; the other order would store EcranArpegeLiaisons as its own
  // predecessor.
  a.screen.EcranPrecedent = a.screen.EcranCourant;
  a.screen.set(app::EcranArpegeLiaisons);
  g.retenirAncreArpege();
  a.song.LigneCurseur = g.BoutSelection();
  return Suite::Transmettre;
}

// --- Insertion of a *.Dur file ----------------------------------------------------

TouchesStructure::Suite TouchesStructure::insererFichier() {
  // The whole file is read before the song is touched, so a cancelled choice, a refused path, a
  // failed read or a file without rows leaves the table as it was.
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  const std::string chemin = fenetre_.choisirFichierDur();
  if (chemin.empty()) return Suite::Fin;
  if (!estCheminDur(chemin)) {
    a.svc.dialogs.message(a.texts[153], plat::Buttons::OK, a.texts[154]);
    return Suite::Transmettre;
  }
  FichierDurees f;
  EndroitDurees ou;
  const LectureDurees lu = lireFichierDurees(chemin, f, &ou);
  if (lu != LectureDurees::Ok) {
    direLectureRefusee(app_, chemin, lu, ou);
    g.Positionner(int32_t(s.LigneCurseur));
    return Suite::Fin;
  }
  // The reader has dropped the bound rows and a trailer 2,2,2 or 4,4,4.
  const int32_t k = f.nbreLignes();
  if (k == 0) return Suite::Transmettre;

  const int32_t N = s.NbreLignes;
  // With 5 rows the insertion point is kept within 1 to 6, where 6 appends after the last row.
  const int32_t debut = std::clamp(s.LigneCurseur, 1, N + 1);
  tl::AssurerCapacite(s.table, s.PaliersCapacite, N + k + 1);
  // Runs from the last row upwards so that no row is displaced before its own move. With N = 5,
  // debut = 3 and k = 2, row 5 goes to 7, 4 to 6 and 3 to 5, which frees 3 and 4 for the file.
  // Column 0 holds the row number and is rewritten below.
  for (int32_t r = N; r >= debut; --r)
    for (int c = 1; c <= 3; ++c) std::swap(s.table.cell(r + k, c), s.table.cell(r, c));
  for (int32_t i = 1; i <= k; ++i)
    for (int c = 1; c <= 3; ++c) s.table.set(debut + i - 1, c, f.cellule(i, c));
  s.NbreLignes = N + k;
  for (int32_t r = debut; r <= s.NbreLignes; ++r) s.table.set(r, 0, std::to_string(r));
  // The Notepad's per-row trill and staccato column follows its rows: the
  // file's own entries beside its rows, the song's moved down with theirs.
  if (a.ModeBlocNotes && g.TrilleStaccato()) {
    std::vector<std::string>& v = *g.TrilleStaccato();
    // Entries are indexed by row from 1; this size makes index N + k + 1 valid, one past the new
    // last row.
    if (v.size() < static_cast<size_t>(N) + k + 2) v.resize(static_cast<size_t>(N) + k + 2);
    for (int32_t r = N; r >= debut; --r) std::swap(v[static_cast<size_t>(r + k)], v[static_cast<size_t>(r)]);
    for (int32_t i = 1; i <= k; ++i) {
      std::string& entree = v[static_cast<size_t>(debut + i - 1)];
      // The swaps can leave old text in the gap, so the entry is emptied even when the file brings
      // none for it.
      entree.clear();
      if (f.avecTrilleStaccato && static_cast<size_t>(i) < f.TrilleStaccato.size())
        entree = std::move(f.TrilleStaccato[static_cast<size_t>(i)]);
    }
  }
  // A trailer left at the song's end goes.
  {
    const int32_t d = s.NbreLignes;
    const std::string a1 = col(d, 1), a2 = col(d, 2), a3 = col(d, 3);
    // Tested after the merge, so this concerns the last row of the joined table. If it was the
    // sole row, NbreLignes falls to 0, hence the test before the count further down.
    if ((a1 == "2" && a2 == "2" && a3 == "2") || (a1 == "4" && a2 == "4" && a3 == "4")) {
      for (int c = 0; c <= 3; ++c) s.table.set(d, c, "");
      --s.NbreLignes;
    }
  }
  // What the file brings besides its rows: the staccato settings, the
  // computer-keyboard error list it names; the tracks counted in the merged
  // table, the song's listening settings kept.
  if (!f.FichierErreursBlo.empty() && ecranDurees) ecranDurees->prendreListeErreurs(f.FichierErreursBlo);
  if (f.avecStaccato)
    for (int i = 0; i < 9; ++i) s.ValeursDurees[3][static_cast<size_t>(i) + 1] = f.Staccato[static_cast<size_t>(i)];
  int pistes = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r)
    if (estPiste(col(r, 1))) ++pistes;
  // The last track becomes the current one. Its number serves as an index, so the settings list
  // needs one entry more than there are tracks; it is lengthened but not cut.
  s.PisteCourante = pistes;
  if (static_cast<int>(s.ReglagesEcoute.size()) < pistes + 1) s.ReglagesEcoute.resize(static_cast<size_t>(pistes) + 1);
  fenetre_.reprendreFichier(f);

  if (s.NbreLignes > 0) Comptage();
  s.Modifie = true;
  a.form.ctl("lblMax").caption = g.ligneCompteurs();
  g.retenirLigneNoteDepart(s.LigneCurseur);
  touches_.setLigneQuittee(s.LigneCurseur);
  g.Positionner(int32_t(s.LigneCurseur));
  g.selectionnerLigne(s.LigneCurseur);
  g.ports().window->Situation(s.LigneCurseur);
  g.retenirLigne(s.LigneCurseur);
  return Suite::Transmettre;
}

// --- Redistribution of the bar lines ---------------------------------------------

void TouchesStructure::RedisposerBarresMesures() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  if (s.LigneCurseur < 1 || s.LigneCurseur > s.NbreLignes) {
    a.svc.dialogs.beep();
    return;
  }
  const Redisposition r = redisposerBarres(s, s.LigneCurseur);
  // A row too long stops the work: the cursor goes to it, and the steps below, from s.Modifie to
  // EtatDurees, are skipped.
  if (r.ligneTropLongue > 0) {
    a.svc.dialogs.message(
        "Au curseur, on a une grosse durée qui doit être décomposée en mesures. Placez uniquement des S    SANS les !",
        plat::Buttons::OK, "");
    g.Positionner(int32_t(r.ligneTropLongue));
    return;
  }
  s.Modifie = true;
  plat::Control& aide = a.form.ctl("lblLabel", 0);
  aide.caption = a.texts[186] + a.texts[319];
  aide.r.height = 5650;
  a.form.ctl("lblEndroit").visible = true;
  // Chosen on the redistributed table and before Comptage, which receives the song with this
  // choice in it.
  s.PisteReference = BarNumbering::choisirPisteReference(s);
  Comptage();
  durees_.mesures.ChercherMesSansPointInterro(s, a.PartitionChargee);
  g.Positionner(int32_t(s.LigneCurseur));
  // Comes last: contexte copies EtatDurees, so the count above still ran with the former state.
  // The early returns do not get here, so a failed attempt can be repeated with "!".
  g.setEtatDurees(0);
}

}  // namespace durations
