#include "pitch/EcranKeyPC.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"

namespace pitch {

namespace {

constexpr const char* kEndroitDepart = "P = 1    ! = 1";

int32_t valeur(const std::vector<int32_t>& v, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0;
}

// The last positive value of v in rows debut..fin (0 when none), read
// backwards a block at a time: a block's maximum (a loop the compiler
// vectorizes) tells whether it holds one, so that a long stretch of rows
// without a value costs little.
int32_t dernierPositif(const std::vector<int32_t>& v, int32_t debut, int32_t fin) {
  debut = std::max(debut, 0);
  fin = std::min<int64_t>(fin, static_cast<int64_t>(v.size()) - 1);
  constexpr int32_t kBloc = 256;
  const int32_t* d = v.data();
  for (int32_t haut = fin; haut >= debut; haut -= kBloc) {
    const int32_t bas = std::max(debut, haut - kBloc + 1);
    int32_t maximum = 0;
    for (int32_t r = bas; r <= haut; ++r) maximum = std::max(maximum, d[r]);
    if (maximum <= 0) continue;
    for (int32_t r = haut; r >= bas; --r)
      if (d[r] > 0) return d[r];
  }
  return 0;
}

}  // namespace

TextesEtape textesEtape(int ecran) {
  switch (ecran) {
    case app::EcranKeyPCOctaves: return {543, 533, 534};
    case app::EcranKeyPCAccords: return {542, 535, 536};
    default: return {544, 537, 538};
  }
}

EcranKeyPC::EcranKeyPC(app::Context& app, EtatKeyPC& etat, Portee& portee, grid::WorkGrid& grille,
                       grid::GridKeys& touches, midi::MidiOut& midiOut, FenetreKeyPC& fenetre)
    : app_(app), etat_(etat), portee_(portee), grille_(grille), touches_(touches), midiOut_(midiOut),
      fenetre_(fenetre) {}

void EcranKeyPC::PreparerEcranKeyPC() {
  app::Context& a = app_;
  plat::Form& f = a.form;
  const app::Texts& t = a.texts;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;

  // A fresh entry: one "P" row, no key signature, no F12 range, octave
  // entry not started.
  etat_.nouvelleEntree();
  f.load("Image1", 1);
  f.load("Image1", 2);

  const std::string legende = fenetre_.legendeFichierKey();
  f.caption = legende.empty() ? t[491] : legende;

  // The grid: three columns (row number, note, chord mark), whole rows.
  plat::Control& fg = f.ctl("Fg2", 0);
  plat::GridControl& fg2 = g.Fg2(0);
  fg2.setRedraw(false);
  g.preparerGrille(3);
  fg.r.width = 3300;
  fg.r.height = 7800;
  // Widths in the window's logical units, which the view scales to the
  // window's width.
  const int largeurs[3] = {1000, 1300, 600};
  for (int c = 0; c < 3; ++c) fg2.setColWidth(c, largeurs[c]);
  g.synchroniserHauteur();
  g.CellEntieresFg2_7800();
  fg2.setRowHeight(0, static_cast<int>(tl::CLng(200 * a.surface.FacteurEchelle)));
  fg2.setRedraw(true);
  fg2.Visible = true;
  fg.visible = true;

  disposerControles();
  plat::Control& endroit = f.ctl("lblEndroit");
  endroit.caption = kEndroitDepart;
  endroit.visible = true;
  s.NbrePistes = 1;
  s.NumeroMesure = 1;

  for (const char* n : {"lblMax", "lblMessage2", "lstListe", "Frame1", "Frame5", "FrameAide", "Picture1",
                        "cmdOKPiste"})
    f.ctl(n).visible = false;
  menusEcran();

  // The clef pictures, hidden until a staff is drawn.
  placerImagesClefs();

  plat::Control& bouton = f.ctl("cmdBouton", 0);
  bouton.caption = t[492];
  bouton.visible = true;
  plat::Control& record = f.ctl("cmdRecord");
  if (a.screen.EcranCourant == app::EcranKeyPCNotes) record.caption = t[544];
  record.visible = true;

  viderTable();
  etat_.OctaveFlash = 5;
  etat_.ArmatureCourante = ArmatureInconnue;
  g.setNomsBemols(false);
  g.setNomsLettres(false);

  midiOut_.ouvrirDepuisEcran();

  clefSolEnVigueur();
  portee_.PorteeClefSol();
  if (a.screen.EcranCourant == app::EcranKeyPCNotes) messageEtape(537);

  g.Positionner(int32_t(1));
  f.setFocus("Fg2", 0);
  f.keyPreview = true;
}

void EcranKeyPC::disposerControles() {
  app::Context& a = app_;
  plat::Form& f = a.form;
  plat::Control& max = f.ctl("lblMax");
  max.caption = grille_.ligneCompteurs();
  max.r = {6900, 3500, 300, 3200};
  max.foreColor = plat::kWhite;
  max.alignment = 0;
  max.fontSize = a.taille(10);

  plat::Control& endroit = f.ctl("lblEndroit");
  endroit.r = {7400, 3500, 400, 2500};
  endroit.bold = true;
  endroit.border = true;
  endroit.alignment = 0;
  endroit.fontSize = a.taille(10);

  // The key help of the stage, beside the staff.
  plat::Control& aide = f.ctl("lblLabel", 0);
  aide.r = {50, 6800, 4000, 5200};
  aide.border = false;
  aide.bold = true;
  aide.backColor = plat::kWindowColour;
  aide.foreColor = plat::kBlack;
  aide.fontSize = a.taille(7, 1);
  aide.visible = true;

  f.ctl("cmdBouton", 0).r = {7400, 7000, 500, 2800};
  plat::Control& record = f.ctl("cmdRecord");
  record.r = {7400, 10000, 500, 1800};
  record.fontSize = a.taille(8);

  plat::Control& m1 = f.ctl("lblMessage1");
  m1.r = {6500, 8000, 800, 2900};
  m1.bold = true;
  m1.foreColor = plat::kBlack;
  m1.border = false;
  m1.fontSize = a.taille(12);
}

void EcranKeyPC::menusEcran() {
  plat::Form& f = app_.form;
  for (const char* n : {"mnuSousDur", "mnuSousPit", "mnuSousSca", "mnuOuvrirDur", "mnuOuvrirPit", "mnuPiano",
                        "mnuMidi", "mnuMidiFile", "mnuEcouterTop", "mnuOuvrirDurPalm", "mnuSousDurPalm",
                        "mnuOuvrirVeloPalm", "mnuOuvrirKeyPalm"})
    f.menu(n).visible = false;
  for (const char* n : {"mnuSynth", "mnuFichier", "mnuSortir", "mnuEcran1", "mnuNouveauKeyPC", "mnuPartition",
                        "mnuAide", "mnuOuvrirKeyPC", "mnuSousKeyPC"})
    f.menu(n).visible = true;
  f.menu("mnuOuvrirKeyPC").enabled = true;
  f.menu("mnuSousKeyPC").enabled = true;
}

void EcranKeyPC::placerImagesClefs() {
  plat::Form& f = app_.form;
  static const char* const kFichiers[3] = {"clefsol.bmp", "cleffa.bmp", "clefut.bmp"};
  for (int i = 0; i <= 2; ++i) {
    plat::Control& image = f.ctl("Image1", i);
    image.visible = false;
    image.r = {300, 3700, 800, 500};
    image.stretch = true;
    // A missing picture leaves the image empty.
    const std::filesystem::path chemin = app_.svc.paths.programDir / kFichiers[i];
    std::error_code ec;
    image.picture = std::filesystem::is_regular_file(chemin, ec) ? chemin.string() : std::string();
  }
}

void EcranKeyPC::viderTable() {
  tl::Song& s = app_.song;
  tl::TableGrille& table = s.table;
  // Every row the table holds, not only NbreLignes: the grid shows the rows
  // below the last one too.
  for (int r = 1; r <= table.upperRow(); ++r)
    for (int c = 0; c < table.columns(); ++c)
      if (!table.get(r, c).empty()) table.set(r, c, std::string());
  table.growTo(1);
  table.set(1, 0, "1");
  table.set(1, 1, "P");
  s.NbreLignes = s.LigneCourante = s.LigneCurseur = 1;
  s.ColonneCurseur = 1;
  grille_.placerPremiereLigne(1);
  grille_.selectionnerLigne(1);
  grille_.placerTopRow(1);
  grille_.placerRow(1);
  grille_.placerCol(1);
}

void EcranKeyPC::messageEtape(int texte) {
  plat::Control& m1 = app_.form.ctl("lblMessage1");
  m1.caption = app_.texts[texte];
  m1.visible = true;
}

void EcranKeyPC::clefSolEnVigueur() {
  plat::Form& f = app_.form;
  f.ctl("Image1", 0).visible = true;
  f.ctl("Image1", 1).visible = false;
  f.ctl("Image1", 2).visible = false;
  etat_.ClefKeyPC = 1;
  etat_.OctaveFlash = 5;
}

void EcranKeyPC::dessinerPorteeKeyPC() {
  portee_.dessiner(etat_.ClefKeyPC);
  portee_.AfficherBouleKeyPC(app_.song.LigneCurseur, "");
}

void EcranKeyPC::nouvelleEntree() {
  app::Context& a = app_;
  plat::Form& f = a.form;
  // The entry in hand goes (the caller asked about saving it).
  a.song.Modifie = false;
  a.PartitionChargee = false;
  f.ctl("Picture4").visible = false;
  f.ctl("VScroll2").visible = false;
  a.screen.set(app::EcranKeyPCNotes);
  a.screen.EcranRetourAide = app::EcranKeyPCNotes;
  f.ctl("lblLabel", 0).caption = a.texts[textesEtape(app::EcranKeyPCNotes).aide];
  PreparerEcranKeyPC();
}

void EcranKeyPC::AfficherEndroitKey() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  const EntreesKeyPC& e = etat_.entrees;
  plat::GridControl& fg2 = grille_.Fg2(0);
  const int rangee = fg2.Row();
  const int32_t curseur = rangee >= 1 && fg2.valid(rangee, 0) ? tl::ValInt(fg2.TextMatrix(rangee, 0)) : 0;
  s.LigneCurseur = curseur;

  // The nearest bar line or track start at or above the cursor gives the bar
  // (LignesKeyPC) and the track (MesuresKeyPC); a track start without one,
  // or row 1, gives 1. The search stops at the track's "P" row (from the
  // index of row kinds, not read row by row).
  const int32_t depuis = curseur < 1 ? 1 : curseur;
  const int32_t debutPiste = std::max(s.rowKinds().lastAtOrBefore(tl::Song::kTrackStart, depuis), 1);
  auto remonter = [&](const std::vector<int32_t>& v) {
    const int32_t trouve = dernierPositif(v, debutPiste, depuis);
    return trouve > 0 ? trouve : int32_t(1);
  };
  const int32_t mesure = remonter(e.LignesKeyPC);
  const int32_t numeroPiste = remonter(e.MesuresKeyPC);

  std::string texte;
  std::string marque;
  if (fenetre_.marqueDebutPortee(mesure, marque))
    texte = "P = " + std::to_string(numeroPiste) + "     ! =  " + std::to_string(mesure) + "\r\n" + a.texts[907] +
            marque;
  else
    texte = "P = " + std::to_string(numeroPiste) + "    ! = " + std::to_string(mesure);
  a.form.ctl("lblEndroit").caption = texte;
  s.NumeroMesure = mesure;
}

void EcranKeyPC::etapeSuivante() {
  app::Context& a = app_;
  plat::Form& f = a.form;
  const app::Texts& t = a.texts;
  const int avant = a.screen.EcranCourant;
  const int ecran = avant == app::EcranKeyPCNotes     ? app::EcranKeyPCOctaves
                    : avant == app::EcranKeyPCOctaves ? app::EcranKeyPCAccords
                                                      : app::EcranKeyPCNotes;
  const TextesEtape textes = textesEtape(ecran);
  plat::Control& aide = f.ctl("lblLabel", 0);
  aide.caption = t[textes.aide];
  if (ecran == app::EcranKeyPCOctaves && grille_.partitionVisible()) {
    // Beside the score pane: how to show the key help instead.
    aide.caption = t[829];
    aide.backColor = plat::kWindowColour;
  }
  f.ctl("cmdRecord").caption = t[textes.record];
  messageEtape(textes.message);
  a.screen.set(ecran);
  a.screen.EcranRetourAide = ecran;
  clefSolEnVigueur();
  etat_.ToucheKeyEnCours = false;

  if (ecran == app::EcranKeyPCOctaves) {
    // Octave entry resumes where it stopped, in the clef kept on that row.
    if (etat_.OctaveKeyPC == 0) etat_.OctaveKeyPC = 1;
    const int32_t ligne = etat_.OctaveKeyPC;
    const int32_t code = valeur(etat_.entrees.AlterationsNotesPage, ligne);
    if (code >= 1000) portee_.dessiner(code % 1000);
    a.song.LigneCurseur = ligne;
    grille_.selectionnerLigne(ligne);
    touches_.choisirLignes(ligne, ligne);
    grille_.Positionner(int32_t(ligne));
  } else {
    portee_.PorteeClefSol();
  }
  f.setFocus("Fg2", 0);
}

}  // namespace pitch
