/*
 * Replaces the durations, velocities and computer-keyboard screens with a help text over the whole
 * window, and puts them back afterwards. Opening help hides or disables what the current screen
 * uses, then lays out the shared label and OK button and sets a help screen code; a separate
 * leaving method for each kind of screen undoes it. Two flags remember whether the score pane and
 * its scroll bar were hidden, and EcranRetourAide keeps the keyboard stage across its three pages.
 * The key help for the clipboard and the buttons of an error list are handled here too.
 */
#include "app/AidePages.h"

#include "app/App.h"
#include "app/Traduire.h"

namespace app {

namespace {
constexpr const char* kCrLf = "\r\n";
}

// Brings back the recent-file entries, by enabling them when `activer` is true and by showing them
// otherwise; the caller has to pick the one that matches how they were put away. Counting stops at
// the first entry that is absent or has no caption, so entries must be filled from 0 without gaps:
// with captions at 0, 1 and 3 the result is 2 and entry 3 is left alone.
int AidePages::montrerRecents(bool activer) {
  plat::Form& f = app_.form;
  int n = 0;
  for (int i = 0; i <= 3; ++i) {
    plat::MenuItem* it = f.findMenu("mnuFichierRecent", i);
    if (!it || it->caption.empty()) break;
    if (activer) it->enabled = true;
    else it->visible = true;
    ++n;
  }
  plat::MenuItem& sep = f.menu("mnuBarreFichierRecent");
  if (activer) {
    // In this mode the separator is only enabled, as the help had not hidden it; with no recent
    // file it disappears.
    if (n == 0) sep.visible = false;
    else sep.enabled = true;
  } else {
    sep.visible = n > 0;
  }
  f.menu("mnuBarreQuitter").visible = true;
  return n;
}

// --- Menu "?" ------------------------------------------------------------------

void AidePages::pageAide(int legende, const std::string& texte, int ecran) {
  App& a = app_;
  plat::Form& f = a.form;
  // The page takes the whole window: the score pane, which would stand over
  // its lower half and its OK button, gives way until the grid comes back.
  plat::Control& panneau = f.ctl("Picture4");
  plat::Control& barre = f.ctl("VScroll2");
  // Both flags are overwritten at each call, so rendrePanneau has to run before the next pageAide:
  // a second call in a row would find the pane already hidden and forget that it must come back.
  // The bar's flag is set only together with the pane's.
  panneauCache_ = panneau.visible;
  barreCachee_ = panneau.visible && barre.visible;
  if (panneauCache_) panneau.visible = barre.visible = false;
  f.caption = a.texts[legende] + a.texts[673];
  f.cls();
  f.filledRects.push_back({{7450, 6100, 500, 1750}, plat::kRed});
  plat::Control& ok = f.ctl("cmdBouton", 0);
  ok.r = {7500, 6000, 500, 1800};
  ok.caption = "OK";
  ok.visible = true;
  ok.fontSize = a.taille(7, 1);
  plat::Control& l = f.ctl("lblLabel", 0);
  l.fontSize = a.taille(7, 1);
  // Top, left, height and width: the text ends at 7400, just above the button, which starts at
  // 7500.
  l.r = {100, 200, 7300, 11600};
  l.bold = false;
  l.caption = texte;
  l.border = false;
  l.visible = true;
  a.screen.set(ecran);
  // The callers have hidden the grid, so the focus goes to the one button of the page.
  f.setFocus("cmdBouton", 0);
}

// Chooses the help by the current screen. Three kinds of screen get a full page, the phrases
// screen shows three messages one after the other, and the rest get a single message. The controls
// and menus put away in a branch must match those its leaving method brings back, so a name added
// to one list belongs in the other as well.
void AidePages::mnuAideClick() {
  App& a = app_;
  plat::Form& f = a.form;
  const Texts& t = a.texts;
  const int ecran = a.screen.EcranCourant;
  if (ecran == EcranDurees) {
    for (const char* n : {"lblMax", "lblEndroit", "lblMessage1", "lblMessage2"}) f.ctl(n).visible = false;
    f.ctl("Fg2", 0).visible = false;
    f.ctl("lblLabel", 0).visible = false;
    f.ctl("cmdBouton", 0).caption = "OK";
    for (const char* n : {"mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuOuvrirDur", "mnuSousDur", "mnuEcouterTop",
                          "mnuMidi", "mnuMidiFile", "mnuSynth", "mnuEcran1", "mnuLangue", "mnuAide"})
      f.menu(n).enabled = false;
    f.menu("mnuOuvrirVeloPalm").visible = false;
    // The recent files are hidden here, not disabled, which is why quitterAideDurees calls
    // montrerRecents(false).
    for (int i = 0; i <= 3; ++i) f.menu("mnuFichierRecent", i).visible = false;
    f.menu("mnuBarreFichierRecent").visible = false;
    f.menu("mnuBarreQuitter").visible = true;
    if (blocNotes() || listeBlocNotes()) {
      f.ctl("txtPalm").visible = false;
      f.ctl("Fg2", 1).visible = false;
    }
    pageAide(185, t[675] + kCrLf + kCrLf + t[674], EcranAideDurees);
  } else if (ecran == EcranVelocites) {
    for (const char* n : {"lblMax", "lblEndroit", "lblMessage1", "lstFct"}) f.ctl(n).visible = false;
    f.ctl("Fg2", 0).visible = false;
    f.ctl("lblLabel", 0).visible = false;
    f.ctl("cmdBouton", 0).caption = "OK";
    for (const char* n : {"mnuOuvrirVeloPalm", "mnuOuvrirWik", "mnuSousWik", "mnuMidiFile", "mnuSynth",
                          "mnuEcran1", "mnuAide", "mnuTraiter"})
      f.menu(n).enabled = false;
    // Disabled but left in view, unlike on the durations screen; quitterAideVelocites therefore
    // calls montrerRecents(true).
    for (int i = 0; i <= 3; ++i) f.menu("mnuFichierRecent", i).enabled = false;
    f.menu("mnuLangue").enabled = true;
    f.menu("mnuBarreQuitter").enabled = true;
    if (listeBlocNotes()) f.ctl("lstBloc").visible = false;
    pageAide(718, t[675] + t[719], EcranAideVelocites);
  } else if (ecran >= EcranKeyPCNotes && ecran <= EcranKeyPCAccords) {
    // The stage to come back to after the third page.
    a.screen.EcranRetourAide = ecran;
    for (const char* n : {"lblMax", "lblEndroit", "cmdRecord", "lblMessage1"}) f.ctl(n).visible = false;
    f.ctl("Fg2", 0).visible = false;
    for (int i = 0; i <= 2; ++i) f.ctl("Image1", i).visible = false;
    f.ctl("cmdBouton", 0).caption = "OK";
    for (const char* n : {"mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuOuvrirVeloPalm"}) f.menu(n).visible = false;
    for (int i = 0; i <= 3; ++i) f.menu("mnuFichierRecent", i).visible = false;
    f.menu("mnuBarreFichierRecent").visible = false;
    for (const char* n : {"mnuOuvrirKeyPC", "mnuSousKeyPC", "mnuOuvrirKeyPalm", "mnuNouveauKeyPC", "mnuSynth",
                          "mnuEcran1", "mnuLangue", "mnuAide", "mnuPartition"})
      f.menu(n).enabled = false;
    f.menu("mnuBarreQuitter").visible = true;
    if (listeBlocNotes()) f.ctl("lstBloc").visible = false;
    plat::Control& l = f.ctl("lblLabel", 0);
    l.foreColor = plat::kBlack;
    l.backColor = plat::kWindowColour;
    pageAide(494, t[500] + t[501] + t[502], EcranAideKeyPC);
    // pageAide has just set its own caption and label rectangle, so the ones for this page have to
    // come after the call.
    f.caption = t[494];
    l.r = {100, 800, 7200, 11000};
    f.ctl("cmdRecord").visible = false;
  } else if (ecran == EcranPhrases) {
    for (int n : {350, 351, 1130}) a.svc.dialogs.message(t[n], plat::Buttons::OK, "");
  } else {
    a.svc.dialogs.message(t[445], plat::Buttons::OK, t[446]);
  }
}

// --- Key help to the clipboard ----------------------------------------------------

void AidePages::LabelAideDansClipboard() {
  App& a = app_;
  const Texts& t = a.texts;
  const int ecran = a.screen.EcranCourant;
  if (ecran != EcranDurees && ecran != EcranVelocites) return;
  // Any answer but OK leaves the clipboard as it was.
  if (a.svc.dialogs.message(t[769], plat::Buttons::OKCancel, t[770]) != plat::Answer::OK) return;
  std::string texte;
  if (ecran == EcranDurees) {
    texte = t[186] + kCrLf + t[319];
  } else {
    // Texts 218 and 219 are joined without a line break; each of the seven texts added by the loop
    // starts on a new line.
    texte = t[216] + kCrLf + t[217] + kCrLf + t[218] + t[219];
    for (int n : {220, 222, 223, 224, 225, 226, 570}) texte += kCrLf + t[n];
  }
  a.svc.dialogs.setClipboardText(texte);
}

// --- The computer-keyboard screen after its help ------------------------------------

void AidePages::PreparerEcranKeyPcApresAide() {
  App& a = app_;
  plat::Form& f = a.form;
  const Texts& t = a.texts;
  // The clef pictures, the grid and its place label; the counts line, second message and list hide.
  f.load("Image1", 1);
  f.load("Image1", 2);
  f.ctl("lblMax").caption = a.grid.ligneCompteurs();
  f.ctl("Fg2", 0).visible = true;
  f.ctl("lblEndroit").visible = true;
  for (const char* n : {"lblMax", "lblMessage2", "lstListe"}) f.ctl(n).visible = false;
  // Captions by stage.
  const pitch::TextesEtape textes = pitch::textesEtape(a.screen.EcranRetourAide);
  f.ctl("cmdRecord").caption = t[textes.record];
  f.ctl("lblMessage1").caption = t[textes.message];
  plat::Control& l = f.ctl("lblLabel", 0);
  // This stage help stays only when no score is loaded; otherwise the score's name replaces it
  // further down.
  l.caption = t[textes.aide];
  // Menus.
  a.ecranKeyPC.menusEcran();
  for (const char* n : {"mnuOuvrirKeyPC", "mnuSousKeyPC", "mnuOuvrirKeyPalm", "mnuNouveauKeyPC", "mnuSynth",
                        "mnuEcran1", "mnuLangue", "mnuAide", "mnuPartition"})
    f.menu(n).enabled = true;
  // mnuAideClick hid these entries without disabling them, so showing them is enough.
  montrerRecents(false);
  // The frames and options of other screens hide.
  for (const char* n : {"Frame5", "FrameAide", "Picture1", "cmdOKPiste", "Frame1", "optK", "optM", "optP",
                        "optAcroll", "optS", "optFirstNote", "optI"})
    f.ctl(n).visible = false;
  // The labels and buttons in their places; the record button on its red patch.
  a.ecranKeyPC.disposerControles();
  f.ctl("cmdBouton", 0).visible = true;
  // Clearing first takes away the drawing of the help page and leaves the new patch, added next,
  // untouched.
  f.cls();
  f.filledRects.push_back({{7350, 10000, 500, 1850}, plat::kRed});
  f.ctl("cmdRecord").visible = true;
  // The score beside the grid.
  if (a.PartitionChargee) {
    // With a score loaded the pane is shown whatever its state was when help opened. The scroll
    // bar returns only if pageAide had hidden it, through rendrePanneau, which also resets the
    // flags.
    f.ctl("Picture4").visible = true;
    rendrePanneau();
    // A copy, because RienQueLeNom changes the string it is given and the partition must keep its
    // own name.
    std::string nom = a.partition.NomPartition;
    App::RienQueLeNom(nom);
    l.caption = t[798] + nom;
    l.r.height = 300;
  }
  // The staff diagram of the clef in use.
  app_.ports.pitch->dessinerPorteeKeyPC();
  // The message beside the grid; the grid has the focus, keys go through the form.
  f.ctl("lblMessage1").visible = true;
  if (listeBlocNotes()) f.ctl("lstBloc").visible = true;
  f.setFocus("Fg2", 0);
  f.keyPreview = true;
}

// --- Leaving the pages ------------------------------------------------------------------

void AidePages::boutonErreursQvx(int index) {
  // Button 0 closes the list and button 1 prints it; another index does nothing.
  App& a = app_;
  plat::Form& f = a.form;
  if (index == 0) {
    f.ctl("cmdBouton", 0).visible = false;
    // The extra labels and the second button are unloaded, while button 0 is only hidden because
    // the other pages use it again. Label 2 holds the text that button 1 prints, so printing is
    // possible only before this point.
    f.unload("lblLabel", 1);
    f.unload("lblLabel", 2);
    f.unload("cmdBouton", 1);
    f.ctl("lblMessage1").visible = false;
    a.ports.velocities->Load_Tempo();
    if (blocNotes() || listeBlocNotes()) f.ctl("lstBloc").visible = true;
  } else if (index == 1) {
    plat::Dialogs::PrintResult r;
    {
      // The inner block ends the busy cursor before a message box can open below.
      plat::BusyCursor busy(a.svc.dialogs);
      r = a.svc.dialogs.printText(f.ctl("lblLabel", 2).caption);
    }
    // Only a missing printer or a failed print is reported; the other results pass without a
    // message.
    if (r == plat::Dialogs::PrintResult::NoPrinter) a.svc.dialogs.message(a.texts[480], plat::Buttons::OK, "");
    else if (r == plat::Dialogs::PrintResult::Failed) a.svc.dialogs.message(a.texts[481], plat::Buttons::OK, "");
  }
}

// Shows only what pageAide hid. Clearing the flags makes a second call harmless: it changes
// nothing until another page has been opened.
void AidePages::rendrePanneau() {
  plat::Form& f = app_.form;
  if (panneauCache_) f.ctl("Picture4").visible = true;
  if (barreCachee_) f.ctl("VScroll2").visible = true;
  panneauCache_ = barreCachee_ = false;
}

// The part common to leaving the durations and velocities help. The OK button goes because it
// belongs to the page; the label stays visible, for the grid's key help.
void AidePages::montrerGrille() {
  plat::Form& f = app_.form;
  for (const char* n : {"lblMax", "lblEndroit"}) f.ctl(n).visible = true;
  f.ctl("Fg2", 0).visible = true;
  f.ctl("lblLabel", 0).visible = true;
  f.ctl("cmdBouton", 0).visible = false;
  f.ctl("lblMessage1").visible = false;
}

bool AidePages::blocNotes() const { return app_.ModeBlocNotes; }
bool AidePages::listeBlocNotes() const { return app_.gridKeys.BlocNotesListeActive(); }

plat::Control& AidePages::labelAideGrille() { return app_.grid.labelAideGrille(); }

// Undoes the durations branch of mnuAideClick, with the same eleven menus enabled again. The pane
// has to be back before the label is sized, since the label's height depends on whether Picture4
// is visible.
void AidePages::quitterAideDurees() {
  App& a = app_;
  plat::Form& f = a.form;
  const Texts& t = a.texts;
  // The grid, the score pane, the menus and the Notepad controls come back.
  montrerGrille();
  rendrePanneau();
  f.ctl("lblMessage2").visible = false;
  for (const char* n : {"mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuOuvrirDur", "mnuSousDur", "mnuEcouterTop",
                        "mnuMidi", "mnuMidiFile", "mnuSynth", "mnuEcran1", "mnuLangue", "mnuAide"})
    f.menu(n).enabled = true;
  f.menu("mnuOuvrirVeloPalm").visible = false;
  montrerRecents(false);
  if (blocNotes() || listeBlocNotes()) {
    f.ctl("txtPalm").visible = true;
    f.ctl("Fg2", 1).visible = true;
  }
  // The caption names the file; the window is cleared.
  f.caption = a.NomFichier.empty() ? t[185] : a.legendeFichier(".Dur");
  f.cls();
  // The grid help in the label; back on the durations screen.
  plat::Control& l = labelAideGrille();
  a.grid.afficherAideGrille(&l);
  // Beside the score pane the label holds the two lines of its hint, at the
  // height the screen gives it there, clear of the counts line and the
  // position label below.
  if (f.ctl("Picture4").visible) l.r.height = 1400;
  l.visible = true;
  a.screen.set(EcranDurees);
  f.setFocus("Fg2", 0);
}

void AidePages::quitterAideVelocites() {
  App& a = app_;
  plat::Form& f = a.form;
  montrerGrille();
  rendrePanneau();
  for (const char* n : {"mnuOuvrirVeloPalm", "mnuOuvrirWik", "mnuSousWik", "mnuMidiFile", "mnuSynth", "mnuEcran1",
                        "mnuLangue", "mnuAide", "mnuTraiter"})
    f.menu(n).enabled = true;
  montrerRecents(true);
  // On this screen the Notepad mode uses the list, so the text box is hidden while the list is
  // shown.
  if (blocNotes() || listeBlocNotes()) {
    f.ctl("txtPalm").visible = false;
    f.ctl("lstBloc").visible = true;
  }
  f.cls();
  labelAideGrille().visible = true;
  a.screen.set(EcranVelocites);
  a.Traduire();
  // The key help goes back to its place beside the velocities grid: the
  // durations' place lies under this wider grid, which would hide it.
  if (!f.ctl("Picture4").visible) a.velocites.ecran.Decor();
  f.setFocus("Fg2", 0);
}

// Serves both the second and the third page, told apart by the screen code: from EcranAideKeyPC it
// shows texts 530 to 532 and moves to EcranAideKeyPC2, otherwise texts 671 and 672 and
// EcranAideKeyPC3. It lays out the page itself instead of calling pageAide, so the pane flags
// saved at the first page survive until the help is left.
void AidePages::pageAideKeyPCSuivante() {
  App& a = app_;
  plat::Form& f = a.form;
  const Texts& t = a.texts;
  // Read before the screen code changes at the end, as both the text and the next code depend on
  // it.
  const bool premiere = a.screen.EcranCourant == EcranAideKeyPC;
  f.cls();
  f.ctl("optKeyPC1").visible = false;
  f.ctl("optKeyPC2").visible = false;
  plat::Control& l = f.ctl("lblLabel", 0);
  l.foreColor = plat::kBlack;
  l.backColor = plat::kWindowColour;
  f.caption = t[494];
  l.r = {50, 100, 7200, 11800};
  l.bold = false;
  l.border = false;
  l.visible = true;
  l.fontSize = a.taille(7, 1);
  l.caption = premiere ? t[530] + t[531] + t[532] : t[671] + t[672];
  f.filledRects.push_back({{7400, 6100, 500, 1750}, plat::kRed});
  plat::Control& ok = f.ctl("cmdBouton", 0);
  ok.r = {7500, 6000, 500, 1800};
  ok.caption = "OK";
  ok.visible = true;
  ok.fontSize = a.taille(7, 1);
  f.ctl("cmdRecord").visible = false;
  a.screen.set(premiere ? EcranAideKeyPC2 : EcranAideKeyPC3);
}

void AidePages::quitterAideKeyPC() {
  App& a = app_;
  int etape = a.screen.EcranRetourAide;
  // A stored stage outside the range from notes to chords falls back to the notes stage.
  if (etape < EcranKeyPCNotes || etape > EcranKeyPCAccords) etape = EcranKeyPCNotes;
  a.screen.set(etape);
  a.Traduire();
  PreparerEcranKeyPcApresAide();
}

// Leaves the help for the start screen instead of the stage it came from. The button and the
// position label are shared with other screens, so their fonts are set again here, and EcranEntree
// runs last, with EcranDepart already current.
void AidePages::quitterAideKeyPCVersAccueil() {
  App& a = app_;
  plat::Form& f = a.form;
  plat::Control& ok = f.ctl("cmdBouton", 0);
  ok.bold = false;
  ok.fontSize = a.taille(7, 1);
  for (const char* n : {"cmdRecord", "optKeyPC1", "optKeyPC2"}) f.ctl(n).visible = false;
  plat::Control& endroit = f.ctl("lblEndroit");
  endroit.visible = false;
  endroit.fontSize = a.taille(10);
  a.screen.set(EcranDepart);
  a.EcranEntree();
}

}  // namespace app
