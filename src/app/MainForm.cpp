// The main window as designed: its controls and its menu bar.
#include "app/App.h"

namespace app {

using plat::Kind;

// Creates the controls and menu items under the names by which the rest of the program finds them,
// as in f.ctl("Picture4") or f.menu("mnuSousKeyPC"). These names are plain strings, so the
// compiler will not notice a renaming done here alone.
void App::construireFormulaire() {
  plat::Form& f = form;
  f.caption = "Trelado";
  f.add("cmdBouton", Kind::Button, 0);
  f.add("lblLabel", Kind::Label, 0);
  f.add("lblEndroit", Kind::Label);
  f.add("lblMax", Kind::Label);
  f.add("lblMessage1", Kind::Label);
  f.add("lblMessage2", Kind::Label);
  f.add("Fg2", Kind::Grid, 0);
  f.add("txtEdit", Kind::TextBox).visible = false;  // the cell editor, shown over a cell
  f.add("txtPalm", Kind::TextBox);
  f.add("lstFct", Kind::ListBox);
  f.add("lstBloc", Kind::ListBox);
  f.add("lstPiste", Kind::ListBox, 0);
  f.add("Frame1", Kind::Frame);
  // The -1 means no index, as in the menu helper's default below; it is written out only to reach
  // the parent argument, which places the options in Frame1.
  for (const char* o : {"optP", "optFirstNote", "optS", "optM", "optK", "optAcroll", "optPed", "optI",
                        "optNoteOnP1", "optNoteOnP2", "optNoteOnP3"})
    f.add(o, Kind::Option, -1, "Frame1");
  f.add("Frame5", Kind::Frame);
  f.add("lstListe", Kind::ListBox, -1, "Frame5");
  f.add("optContinuerPiste", Kind::Option, -1, "Frame5");
  f.add("optPisteVierge", Kind::Option, -1, "Frame5");
  f.add("cmdOKPiste", Kind::Button, -1, "Frame5");
  f.add("lblLabelPiste", Kind::Label, -1, "Frame5");
  f.add("FrameAide", Kind::Frame);
  f.add("lblLabelAide", Kind::Label, -1, "FrameAide");
  // These two have no parent frame, so there is no frame to hide them with:
  // MenusKeyPC::demonterEcran hides each by name.
  f.add("optKeyPC1", Kind::Option);
  f.add("optKeyPC2", Kind::Option);
  f.add("cmdRecord", Kind::Button);
  // The phrases screen's tempo reset
  plat::Control& reset120 = f.add("cmdReset120", Kind::Button);
  reset120.caption = "Reset 120";
  reset120.visible = false;
  for (const char* p : {"Picture1", "Picture2", "Picture3", "Picture4"}) f.add(p, Kind::Picture);
  f.add("Picture5", Kind::Picture, 0);
  // Index 0 makes this the first of a numbered group. MenusKeyPC::demonterEcran goes through 0 to
  // 2 and asks has() first, since only 0 is created here.
  f.add("Image1", Kind::Image, 0);
  f.add("VScroll1", Kind::ScrollBar);
  f.add("VScroll2", Kind::ScrollBar);
  f.add("HScroll1", Kind::ScrollBar);

  // Menu bar, captions as designed; hidden items start hidden.
  auto m = [&](const char* name, const char* parent, const char* caption, bool visible = true,
               int index = -1) -> plat::MenuItem& {
    // An empty parent puts the item on the bar itself. Parents are added before their children,
    // and the returned reference lets a call go on to set enabled or checked.
    plat::MenuItem& it = f.addMenu(name, parent, caption, index);
    it.visible = visible;
    return it;
  };
  // This is the only bar entry that starts visible; the other top-level menus below pass false.
  m("mnuFichier", "", "&Fichier");
  m("mnuOuvrirWik", "mnuFichier", "Ouvrir ... *.Wek");
  m("mnuSousWik", "mnuFichier", "Enregistrer sous *.Wek");
  m("mnuOuvrirDur", "mnuFichier", "&Ouvrir ... *.DUR", false);
  m("mnuSousDur", "mnuFichier", "Enregistrer sous ... *.&DUR", false);
  m("mnuSavePartition", "mnuFichier", "Enregistrer_Partition ...");
  m("mnuNouveauPia", "mnuFichier", "Nou&veau ... *.Pia", false);
  m("mnuOuvrirPit", "mnuFichier", "O&uvrir ... *.Pia", false);
  m("mnuSousPit", "mnuFichier", "Enregistrer sous ... *.&Pia", false);
  m("mnuSousSca", "mnuFichier", "Enregistrer sous ... *.Sca", false);
  // MenusKeyPC::SuiteKeyPc hides this item again, with mnuSousKeyPC and mnuNouveauKeyPC, when the
  // entry is handed over to the durations screen.
  m("mnuOuvrirKeyPC", "mnuFichier", "Ouvrir ... *.Key", false);
  m("mnuSousKeyPC", "mnuFichier", "Enregistrer sous ... *.Key", false);
  m("mnuSousSco", "mnuFichier", "Enregistrer partition sous ... Sco");
  m("mnuOuvrirDurPalm", "mnuFichier", "Ouvrir ... Bloc-Notes.Dur", false);
  m("mnuAideDurPalm", "mnuFichier", "Aide_ Bloc-Notes.Dur");
  // Enabled by the Notepad import only, while a Notepad column is to be saved.
  m("mnuSousDurPalm", "mnuFichier", "Enregistrer sous ... Bloc-Notes.Dur", false).enabled = false;
  m("mnuOuvrirVeloPalm", "mnuFichier", "Ouvrir ... Bloc-Notes.Velo", false);
  m("mnuAideVeloPalm", "mnuFichier", "Aide_ Bloc-Notes.Velo");
  m("mnuOuvrirKeyPalm", "mnuFichier", "Ouvrir ... Bloc-Notes.Key", false);
  m("mnuNouveauKeyPC", "mnuFichier", "Nouveau", false);
  m("mnuBarreFichierRecent", "mnuFichier", "-", false);
  // Index 0 starts the numbered group of recent files. It begins hidden, as does the separator
  // above it.
  m("mnuFichierRecent", "mnuFichier", "fichier récent", false, 0);
  m("mnuBarreQuitter", "mnuFichier", "-", false);
  m("mnuSortir", "mnuFichier", "&Quitter");
  m("mnuPiano", "", "&Piano", false);
  m("mnuMidi", "", "&Velo", false);
  // Carries the same caption and access key as mnuMidiIn below; only the name tells the two apart
  // in code, and both start hidden.
  m("mnuMidiFile", "", "&Midi", false);
  m("mnuEcouterTop", "", "Eco&uter", false);
  // The children of this menu are visible from the start, so showing mnuEcouterTop alone brings up
  // all four.
  m("mnuEcouter", "mnuEcouterTop", "Ecouter la musique");
  m("mnuBemolMuet", "mnuEcouterTop", "Bemol muet");
  m("mnuToutMuet", "mnuEcouterTop", "Tout muet");
  m("mnuSonore", "mnuEcouterTop", "Tout sonore");
  m("mnuSynth", "", "S&ynth", false);
  // The start screen's way to the MIDI keyboard heard without being kept.
  m("mnuMidiIn", "", "&Midi", false);
  m("mnuEcouterMidiIn", "mnuMidiIn", listening::kTitreEcouteMidiIn);
  m("mnuPartition", "", "Partition_Papier", false);
  m("mnuNouvelleSerie", "mnuPartition", "Nouvelle_série");
  // Greyed rather than hidden: the item can be seen as soon as the menu is, but cannot be chosen
  // until it is enabled.
  m("mnuContinuerSerie", "mnuPartition", "ContinuerSerie").enabled = false;
  m("mnuSupprimerSerie", "mnuPartition", "SupprimerSerie").enabled = false;
  auto& p4 = m("mnu4parties", "mnuPartition", "Agrandir4 parties");
  // The 4-part enlargement starts as the marked choice. It is greyed like the 9-part one, so
  // neither can be picked at first.
  p4.checked = true;
  p4.enabled = false;
  m("mnu9parties", "mnuPartition", "Agrandir 9 parties").enabled = false;
  m("mnuLargeurEcran", "mnuPartition", "Agrandir largeur écran");
  m("mnuOuvrirPartition", "mnuPartition", "Ouvrir_Partition ...");
  // Has the caption of mnuSousSco in the file menu but its own name, so a change to one, such as
  // hiding it, must be repeated for the other.
  m("mnuSousSco2", "mnuPartition", "Enregistrer partition sous ... Sco");
  m("mnuAidePartition", "mnuPartition", "Aide_Affichage_Partition");
  m("mnuEcran1", "", "Ecran de départ", false);
  // The ampersand stands before the N, which makes N the access key of the whole language menu.
  m("mnuLangue", "", "F/&N/E", false);
  m("mnuFrancais", "mnuLangue", "Français");
  // Dutch and English start hidden inside the menu as well, so showing mnuLangue alone offers
  // French only; each has to be made visible itself.
  m("mnuFlamand", "mnuLangue", "Nederlands", false);
  m("mnuAnglais", "mnuLangue", "English", false);
  m("mnuAnnuler", "", "Annuler", false);
  m("mnuArriere", "mnuAnnuler", "En arrière");
  m("mnuAvant", "mnuAnnuler", "En avant");
  m("mnuTraiter", "", "Traiter", false);
  m("mnuPhrases", "mnuTraiter", "Phrases");
  // Showing mnuTraiter reveals only Phrases; this item and mnuFichierSortie must be shown
  // separately.
  m("mnuParcours", "mnuTraiter", "Parcours", false);
  m("mnuFichierSortie", "mnuTraiter", "Faire *.qvx", false);
  m("mnuAide", "", "?", false);
}

}  // namespace app
