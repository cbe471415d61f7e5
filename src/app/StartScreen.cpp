// The start screen ("choix des tâches") and the way back to it.
#include "app/App.h"
#include "app/QuestionEnregistrer.h"
#include "app/Settings.h"

namespace app {

namespace {

struct BoutonDepart {
  int top, left, height, width;
  bool bold;
  int texte;
  bool visible;
};
constexpr BoutonDepart kBoutons[17] = {
    {50, 6200, 550, 5300, false, 157, true},   {1170, 2000, 330, 2800, true, 158, true},
    {1170, 5000, 330, 4800, false, 159, true},
    // The scanner task and its help shown, midway between the piano and PC-keyboard rows
    {1585, 2000, 330, 2800, true, 160, true}, {1585, 5000, 330, 4800, false, 161, true},
    {2000, 2000, 330, 2800, true, 498, true},
    {2000, 5000, 330, 4800, false, 499, true}, {3000, 2000, 360, 2800, true, 162, true},
    {3000, 5000, 360, 4800, false, 163, true}, {4050, 5500, 800, 1600, true, 164, true},
    {4050, 7500, 800, 4000, false, 165, true}, {5400, 2000, 360, 2800, true, 166, true},
    {5400, 5000, 360, 4800, false, 167, true}, {6600, 5500, 450, 1920, true, 168, true},
    {6600, 7500, 450, 4000, false, 169, true}, {7500, 2000, 360, 2800, true, 1050, true},
    {7500, 5000, 360, 4800, false, 1051, true}};

struct LabelDepart {
  int top, left, height, width;
};
constexpr LabelDepart kLabels[7] = {{50, 100, 550, 6000},   {650, 100, 600, 11500}, {2650, 100, 400, 11500},
                                    {3600, 5500, 500, 6000}, {5000, 100, 300, 11000}, {6100, 5500, 700, 6000},
                                    {6450, 100, 2500, 3000}};

}  // namespace

void App::EcranEntree() {
  // The score pane and the Notepad grid go.
  PartitionChargee = false;
  form.ctl("Picture4").visible = false;
  form.ctl("VScroll2").visible = false;
  form.unload("Fg2", 1);
  form.ctl("txtPalm").visible = false;
  // The start screen; the grid, frames and recent-file menu lines hide.
  screen.set(EcranDepart);
  form.ctl("Fg2", 0).visible = false;
  for (const char* n : {"Frame1", "Frame5", "lstListe"}) form.ctl(n).visible = false;
  for (int i = 0; i <= 3; ++i) form.menu("mnuFichierRecent", i).visible = false;
  form.menu("mnuBarreFichierRecent").visible = false;
  form.menu("mnuBarreQuitter").visible = false;
  // The state of the previous song; no file is in hand.
  song.Modifie = false;
  FichiersEnMain.fill(std::string());
  etatPiano.BorneBasse = etatPiano.NoteExtremeBasse;
  etatPiano.BorneHaute = etatPiano.NoteExtremeHaute;
  song.clearRoute();
  song.evenements.FinPiste.fill(0);
  song.TitreChanson.clear();
  song.AuteurChanson.clear();
  song.TempoGeneral = tl::kDefaultTempo;
  // A cleared window with the program's caption.
  form.cls();
  form.caption = texts[108];
  // Buttons and labels.
  for (int i = 1; i <= 16; ++i) form.load("cmdBouton", i);
  for (int i = 1; i <= 6; ++i) form.load("lblLabel", i);
  for (const char* n : {"lstBloc", "lblEndroit", "lblMessage1", "lblMessage2", "lblMax", "txtPalm", "lstFct"})
    form.ctl(n).visible = false;
  form.ctl("lstPiste", 0).visible = false;
  for (int i = 0; i <= 16; ++i) {
    const BoutonDepart& b = kBoutons[i];
    plat::Control& c = form.ctl("cmdBouton", i);
    c.r = {b.top, b.left, b.height, b.width};
    c.bold = b.bold;
    c.fontSize = taille(7, 1);
    c.caption = texts[b.texte];
    c.visible = b.visible;
    c.enabled = true;
  }
  for (int i = 0; i <= 6; ++i) {
    const LabelDepart& l = kLabels[i];
    plat::Control& c = form.ctl("lblLabel", i);
    c.r = {l.top, l.left, l.height, l.width};
    c.caption = texts[170 + i];
    c.visible = true;
    c.enabled = true;
    c.alignment = 0;
    if (i == 0) {
      c.bold = true;
      c.foreColor = plat::kWhite;
      c.backColor = plat::kRed;
      c.fontSize = taille(14);
      c.fontName.clear();
      c.border = false;
    } else {
      c.fontName = "Arial";
      c.fontSize = taille(7, 1);
      c.backColor = plat::kWindowColour;
      c.border = false;
      c.bold = i == 6;
      c.foreColor = i == 6 ? plat::kRed : plat::kBlack;
    }
  }
  // The record button back to the window colour.
  form.ctl("cmdRecord").backColor = plat::kWindowColour;
  // Menus.
  for (const char* n : {"mnuSousPit", "mnuOuvrirPit", "mnuSousWik", "mnuOuvrirWik", "mnuOuvrirDur", "mnuSousDur",
                        "mnuMidi", "mnuMidiFile", "mnuEcouterTop", "mnuTraiter", "mnuSynth", "mnuEcran1",
                        "mnuOuvrirKeyPC", "mnuSousKeyPC", "mnuOuvrirDurPalm", "mnuSousDurPalm",
                        "mnuOuvrirVeloPalm", "mnuOuvrirKeyPalm"})
    form.menu(n).visible = false;
  // The score pages and the undo ring belong to the work screens, whose set-ups
  // show them again; on the start screen they would act on the song just emptied.
  form.menu("mnuPartition").visible = false;
  form.menu("mnuAnnuler").visible = false;
  // The MIDI keyboard heard without being kept is a task of the start
  // screen, reached from its own menu.
  form.menu("mnuMidiIn").visible = true;
  form.ctl("txtEdit").visible = false;
  form.menu("mnuFichier").caption = texts[327];
  form.menu("mnuSortir").caption = texts[335];
  form.menu("mnuEcran1").caption = texts[341];
  // The start screen is current; keys go to its focused first button.
  screen.set(EcranDepart);
  form.keyPreview = false;
  form.setFocus("cmdBouton", 1);
}

void App::MenuEcran1_Click() {
  const int quitte = screen.EcranCourant;
  // The current file to the front of its recent list: the file of the
  // screen's kind read or written since the start screen, not the last path
  // chosen in a dialog (a MIDI file, a file of another screen) nor a name the
  // work carries without a file.
  {
    // (The mouse-entry screen lists its *.sca as it reads or writes one.)
    const int liste = quitte == EcranSaisieSouris ? -1 : listeRecentsEcran(quitte);
    if (liste >= 0) avancerRecent(Recents[static_cast<size_t>(liste)], fichierEnMain(*this, liste));
  }
  // Unsaved entries of the mouse-entry screen
  if (quitte == EcranSaisieSouris) {
    if (souris.garderTravail()) return;
    souris.quitter();
  }
  // Unsaved work: asked by the family of the screen left, or of the work
  // screen under a help page or a list mode.
  if (song.Modifie) {
    const Famille famille = familleQuestion(screen);
    if (famille != Famille::Aucune) {
      if (garderTravail(*this, famille)) return;
    }
    song.Modifie = false;
  }
  // Changed bar-number marks.
  if (partition.ScoModifie) ports.score->EnregistrerSousSco();
  // A fresh song table; the undo ring forgets the song left.
  song.NbreLignes = 0;
  song.LigneCourante = 0;
  song.table.create(tl::TableGrille::kInitialUpper, 5);
  grid.reinitialiserAnnuler();
  // Clean-up by the screen left.
  form.unload("Fg2", 1);
  if (quitte >= EcranKeyPCNotes && quitte <= EcranKeyPCAccords)
    for (int i = 0; i <= 2; ++i) form.ctl("Image1", i).visible = false;
  if (quitte == EcranDurees) song.emptyTempoLocal();
  // No score is loaded; the table's capacity steps start again from one.
  PartitionChargee = false;
  partition.NomPartition.clear();
  song.PaliersCapacite = 1;
  // The screen left is remembered; piano entry becomes current.
  screen.EcranRetourAide = quitte;
  screen.EcranCourant = EcranSaisiePiano;
  // MIDI input stopped and closed.
  if (midiOut.MidiInPresent) {
    svc.midiIn.stop();
    svc.midiIn.close();
  }
  // The grid, the file name and the work screen's labels and pictures go.
  form.ctl("Fg2", 0).visible = false;
  NomFichier.clear();
  for (const char* n : {"lblEndroit", "lblMax", "lblMessage1", "lblMessage2", "FrameAide", "Frame5", "cmdRecord",
                        "Picture1", "Picture2", "Picture3", "Picture4"})
    form.ctl(n).visible = false;
  // After piano entry, its buttons and second label unload; the start screen loads them again.
  if (quitte == EcranSaisiePiano) {
    for (int i = 1; i <= 16; ++i) form.unload("cmdBouton", i);
    form.unload("lblLabel", 1);
  }
  // The first label and button back to plain looks.
  plat::Control& l0 = form.ctl("lblLabel", 0);
  l0.backColor = plat::kWindowColour;
  l0.foreColor = plat::kBlack;
  l0.fontSize = taille(7, 1);
  l0.bold = false;
  l0.border = false;
  plat::Control& b0 = form.ctl("cmdBouton", 0);
  b0.bold = false;
  b0.fontSize = taille(7, 1);
  // The start screen again.
  EcranEntree();
}

void App::quitterAccueil() {
  plat::Control& img = form.ctl("Image1", 0);
  img.visible = false;
  img.r = {50, 9700, 950, 600};
  img.stretch = true;
  img.picture = (svc.paths.programDir / "clefsol.bmp").string();
  plat::Control& e = form.ctl("lblEndroit");
  e.r = {6800, 5500, 500, 2500};
  e.bold = true;
  e.border = true;
  e.visible = false;
  plat::Control& mx = form.ctl("lblMax");
  mx.r = {6300, 5500, 300, 3500};
  mx.foreColor = plat::kBlue;
  mx.visible = false;
  mx.fontSize = taille(10);
  EcranEntree();
}

}  // namespace app
