#include "durations/EcranDurees.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "context/Context.h"
#include "common/SafeFile.h"
#include "common/TextItems.h"
#include "durations/Cellules.h"
#include "durations/Durees.h"
#include "durations/TouchesDurees.h"
#include "grid/GridText.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"
#include "midi/Voice.h"

namespace durations {

namespace {

constexpr int kLargeurGrille = 4750;

bool ecranKeyPC(int e) { return e >= app::EcranKeyPCNotes && e <= app::EcranKeyPCAccords; }

}  // namespace

void GrilleTravail::Inserer(tl::Song&) { g_.Inserer(); }
void GrilleTravail::EffacerRougePaint() { g_.EffacerRougePaint(); }
void GrilleTravail::Positionner(int32_t& ligne) { g_.Positionner(ligne); }
void GrilleTravail::PeintureGrilleEnCours(bool enCours) { g_.setPeintureGrilleEnCours(enCours); }

EcranDurees::EcranDurees(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
                         TouchesDurees& touchesDurees, midi::MidiOut& midiOut, midi::Voice& voix,
                         FenetreDurees& fenetre)
    : grille(grille), app_(app), durees_(durees), grille_(grille), touches_(touches), touchesDurees_(touchesDurees),
      midiOut_(midiOut), voix_(voix), fenetre_(fenetre) {}

Contexte EcranDurees::contexte() const {
  return {app_.screen.EcranCourant, grille_.EtatDurees(), app_.PartitionChargee};
}

void EcranDurees::PreparerEcranDurees() {
  const int quitte = app_.screen.EcranCourant;
  rangerLignes(quitte);
  monterEcran(quitte);
}

// The rows the pitch entry left: the song's extent, the runs of rests, the
// order of chord notes, then the numbering.
void EcranDurees::rangerLignes(int quitte) {
  tl::Song& s = app_.song;
  // The rows past the last one written, left by a longer song, are emptied:
  // none of them comes back when the song grows again.
  const int32_t etendue = std::min(std::max(s.NbreLignes, s.LigneCourante), s.table.upperRow());
  for (int32_t r = std::max(s.LigneCourante, 0) + 1; r <= etendue; ++r)
    for (int c = 0; c <= 3; ++c)
      if (!s.table.get(r, c).empty()) s.table.set(r, c, std::string());
  s.NbreLignes = s.LigneCourante;

  // A run of rests from the piano or the mouse entry keeps its first row; a
  // run that reaches the last row stays.
  if (quitte == app::EcranSaisiePiano || quitte == app::EcranSaisieSouris) {
    auto silence = [&](int32_t r) { return tl::trimLeft(s.table.get(r, 1)).rfind('S', 0) == 0; };
    int32_t r = 1;
    while (r <= s.NbreLignes) {
      if (!silence(r)) {
        ++r;
        continue;
      }
      const int32_t debut = r;
      int32_t fin = r;
      while (fin + 1 <= s.NbreLignes && silence(fin + 1)) ++fin;
      if (fin == s.NbreLignes || fin == debut) {
        r = fin + 1;
        continue;
      }
      const int32_t ote = fin - debut;
      for (int32_t t = debut + 1; t + ote <= s.NbreLignes; ++t)
        for (int c = 1; c <= 3; ++c) s.table.set(t, c, s.table.get(t + ote, c));
      for (int32_t t = s.NbreLignes - ote + 1; t <= s.NbreLignes; ++t)
        for (int c = 1; c <= 3; ++c) s.table.set(t, c, std::string());
      s.NbreLignes -= ote;
      r = debut + 1;
    }
  }

  // The notes of a chord in ascending order: a group starts at a note whose
  // column 3 is empty and runs to the row whose column 3 holds ",,,,,,," or
  // a positive number. Only column 1 of the notes moves: rests and marker
  // rows (127 and above) stay in place.
  if (quitte != app::EcranEcoute) {
    for (int32_t r = 1; r <= s.NbreLignes; ++r) {
      if (!s.table.get(r, 3).empty() || !estNote(s.table.get(r, 1))) continue;
      int32_t fin = r;
      while (fin < s.NbreLignes) {
        const std::string& c3 = s.table.get(fin + 1, 3);
        ++fin;
        if (c3 == kVirgules || positif(c3)) break;
      }
      touches_.choisirLignes(r, fin);
      for (int32_t k = r; k <= fin; ++k)
        for (int32_t l = k + 1; l <= fin; ++l) {
          const double a = tl::Val(s.table.get(k, 1)), b = tl::Val(s.table.get(l, 1));
          if (b > 0 && b < a && a < 127) {
            std::string ck = s.table.get(k, 1);
            s.table.set(k, 1, s.table.get(l, 1));
            s.table.set(l, 1, std::move(ck));
          }
        }
      r = fin;
    }
  }

  if (s.NbreLignes > 0) {
    if (s.LigneCurseur == 0) s.LigneCurseur = 1;
    Contexte c = contexte();
    c.EcranCourant = app::EcranDurees;
    durees_.mesures.Comptage(s, c, grille);
  }
}

void EcranDurees::monterEcran(int quitte) {
  app::Context& a = app_;
  plat::Form& f = a.form;
  const app::Texts& t = a.texts;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  plat::Control& aide = f.ctl("lblLabel", 0);

  aide.caption.clear();
  midiOut_.ouvrirDepuisEcran();
  voix_.EtatTotalMesure = 0;

  // Nothing of a zone copy or of a write at the cursor waits any more.
  g.setCopieZone(false);
  touches_.setCouperZone(false);
  touches_.setZoneChoisie(false);
  g.setEcrireAuCurseur(false);

  const std::string legende = fenetre_.legendeFichierDurees();
  f.caption = legende.empty() ? t[185] : legende;

  // The grid: four columns, whole rows.
  plat::Control& fg = f.ctl("Fg2", 0);
  fg.visible = true;
  fg.r.width = kLargeurGrille;
  g.preparerGrille(4);
  g.synchroniserHauteur();
  plat::GridControl& fg2 = g.Fg2(0);
  const double w = tl::CLng(kLargeurGrille / 4.0);
  const double parts[4] = {0.8, 1.25, 1.0, 0.9};
  for (int c = 0; c < 4; ++c) fg2.setColWidth(c, static_cast<int>(tl::CLng(parts[c] * w)));
  if (fg.r.height > 7700) g.CellEntieresFg2_7800();
  else g.CellEntieresFg2_05();
  fg2.setRowHeight(0, static_cast<int>(tl::CLng(600 * a.surface.FacteurEchelle)));
  g.CompterNLignesFg2();

  if (ecranKeyPC(quitte)) {
    a.screen.EcranRetourAide = app::EcranDurees;
    a.screen.set(app::EcranDurees);
  }
  s.LigneCurseur = 1;
  s.ColonneCurseur = 2;
  g.placerCol(2);

  // The labels beside the grid.
  plat::Control& bloc = f.ctl("lstBloc");
  bloc.r = {4650, 4400, 2500, 6900};
  plat::Control& endroit = f.ctl("lblEndroit");
  endroit.r = {7200, 5500, 500, 2500};
  endroit.bold = true;
  endroit.border = true;
  endroit.alignment = 0;
  endroit.caption = "P = 1    ! = 1";
  plat::Control& max = f.ctl("lblMax");
  max.r = {6700, 5500, 300, 12000 - 5500 - 100};
  max.foreColor = plat::kBlue;
  max.fontSize = a.taille(10);
  max.alignment = 0;
  max.caption = g.ligneCompteurs();
  endroit.visible = max.visible = true;
  for (const char* n : {"lblMessage1", "lblMessage2", "lstListe"}) f.ctl(n).visible = false;
  const int hauts[2] = {5800, 6100}, hauteurs[2] = {700, 600};
  for (int i = 0; i < 2; ++i) {
    plat::Control& m = f.ctl(i == 0 ? "lblMessage1" : "lblMessage2");
    m.r = {hauts[i], 5500, hauteurs[i], 6500};
    m.border = false;
    m.foreColor = plat::kRed;
    m.fontSize = a.taille(7, 1);
    m.alignment = 0;
  }

  // The menus of the screen.
  f.menu("mnuSousDur").caption = t[329];
  f.menu("mnuOuvrirDur").caption = t[328];
  f.menu("mnuAideDurPalm").caption = t[883];
  for (const char* n : {"mnuSousDur", "mnuOuvrirDur", "mnuMidi", "mnuEcouterTop", "mnuSynth", "mnuFichier",
                        "mnuSortir", "mnuEcran1", "mnuBarreQuitter", "mnuPartition", "mnuAnnuler", "mnuArriere",
                        "mnuAvant", "mnuSousSco"})
    f.menu(n).visible = true;
  f.menu("mnuArriere").enabled = false;
  f.menu("mnuAvant").enabled = false;
  f.menu("mnuSousSco").enabled = a.PartitionChargee;
  for (const char* n : {"mnuSousPit", "mnuSousSca", "mnuAideDurPalm", "mnuOuvrirPit", "mnuPiano", "mnuNouveauPia",
                        "mnuMidiFile", "mnuOuvrirKeyPC", "mnuSousKeyPC", "mnuOuvrirDurPalm", "mnuSousDurPalm",
                        "mnuOuvrirVeloPalm"})
    f.menu(n).visible = false;
  f.menu("mnuSousDurPalm").enabled = false;
  for (const char* n : {"Frame1", "Frame5", "FrameAide", "cmdRecord", "Picture1", "cmdOKPiste"})
    f.ctl(n).visible = false;
  f.ctl("cmdBouton", 0).visible = false;
  if (quitte == app::EcranSaisiePiano)
    for (int i = 1; i <= 10; ++i) f.unload("cmdBouton", i);

  // Coming back from listening the counts stay; otherwise the labels start
  // empty.
  if (quitte != app::EcranEcoute) {
    for (const char* n : {"lblMessage1", "lblMessage2", "lblMax"}) f.ctl(n).caption.clear();
    endroit.visible = false;
  }
  g.labelAideGrille().visible = true;
  g.afficherAideGrille(&aide);

  // The duration entry starts in column 2, and column 3 is signalled again.
  g.colonnesDureeAuDepart();
  touchesDurees_.Col3SansF11Averti = false;

  fenetre_.montrerRecentsDurees();
  // The piano's key codes have become rows: the recording is dropped.
  if (codesPiano)
    for (std::vector<int16_t>& codes : *codesPiano) std::vector<int16_t>().swap(codes);
  g.creerAnneau(4);

  a.screen.EcranRetourAide = app::EcranDurees;
  a.screen.set(app::EcranDurees);
  g.entetesGrille(app::EcranDurees, a.captions->entetesGrilleEcran(t, app::EcranDurees));
  g.placerRow(1);
  // The rows in the grid; the snapshot this takes is the first of the undo
  // ring, with nothing to go back to yet.
  if (s.NbreLignes > 0) {
    g.Positionner(int32_t(s.LigneCurseur));
    f.menu("mnuArriere").enabled = false;
    f.menu("mnuAvant").enabled = false;
  }
}

void EcranDurees::afficherFichierLu(const FichierDurees& lu, app::ScoreFiles& partition) {
  app::Context& a = app_;
  plat::Form& f = a.form;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  // The reader put the cursor on the row the file names; the screen's
  // set-up starts from row 1.
  const int32_t ligne = s.LigneCurseur;
  // A score loaded with the song left goes; the grid takes the full height.
  a.PartitionChargee = false;
  f.ctl("Picture4").visible = false;
  f.ctl("VScroll2").visible = false;
  f.ctl("Fg2", 0).r.height = 7800;
  monterEcran(a.screen.EcranCourant);

  FichierErreursBlo = lu.FichierErreursBlo;
  if (lu.NomsBemols) g.setNomsBemols(*lu.NomsBemols);
  f.ctl("lblMax").caption = g.ligneCompteurs();
  f.ctl("lblMax").visible = true;
  remplirListeErreurs();

  partition.OuvrirSco();
  durees_.mesures.ChercherMesSansPointInterro(s, a.PartitionChargee);

  s.ColonneCurseur = 2;
  g.setColonneDureeSilence(2);
  g.placerCol(2);
  int32_t r = ligne < 1 ? 1 : ligne;
  g.Positionner(r);
  f.menu("mnuArriere").enabled = false;
  f.menu("mnuAvant").enabled = false;
  g.ports().window->Situation(s.LigneCurseur);
  g.retenirLigneNoteDepart(s.LigneCurseur);
  g.poserCurseur(s.LigneCurseur);
  g.setMesureDepartEcoute(mesureDuCurseur());

  voix_.EtatTotalMesure = 0;
  if (PremiereMesureCompletee) *PremiereMesureCompletee = false;
  g.restaurerAideGrille();
}

void EcranDurees::prendreListeErreurs(const std::string& chemin) {
  FichierErreursBlo = chemin;
  if (!app_.ModeBlocNotes && !touches_.BlocNotesListeActive()) remplirListeErreurs();
}

// The side list of the computer-keyboard errors: two lines of help, an
// empty line, then the lines of the error list the file names, if it can
// be read. The key O shows it.
void EcranDurees::remplirListeErreurs() {
  std::optional<std::string> octets;
  std::error_code ec;
  if (!FichierErreursBlo.empty() && std::filesystem::is_regular_file(FichierErreursBlo, ec))
    octets = tl::readWholeFile(FichierErreursBlo);
  std::vector<std::string> lignes;
  if (octets) {
    tl::TextItemReader r(*octets);
    while (auto item = r.next()) lignes.push_back(std::move(*item));
  }
  montrerListeErreurs(lignes);
  // Without a list read, O has nothing to show.
  if (!octets) touches_.setEtatListeBlocNotes("");
}

void EcranDurees::montrerListeErreurs(const std::vector<std::string>& lignes) {
  const app::Texts& t = app_.texts;
  plat::Control& bloc = app_.form.ctl("lstBloc");
  bloc.visible = false;
  bloc.items = {t[652], t[653], std::string()};
  bloc.items.insert(bloc.items.end(), lignes.begin(), lignes.end());
  bloc.listIndex = -1;
  touches_.setEtatListeBlocNotes("Invisible");
}

// The bar the cursor is in, as listening starts from it: the bar line at or
// above the cursor, by the leading number of its label with a score loaded,
// else by the number after the "/"; 1 without a bar line above.
int32_t EcranDurees::mesureDuCurseur() const {
  const tl::Song& s = app_.song;
  for (int32_t r = std::min(s.LigneCurseur, s.NbreLignes); r >= 1; --r) {
    if (!estBarre(s.table.get(r, 1))) continue;
    return grid::numeroMesure(s.table.get(r, 2), app_.PartitionChargee);
  }
  return 1;
}

}  // namespace durations
