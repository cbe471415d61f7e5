// What a click on each menu entry does (App::menuClick), by menu.
#include "app/App.h"
#include "app/Languages.h"
#include "app/Settings.h"

namespace app {

void App::wireMenus() {
  wireFileMenus();
  wireScreenMenus();
  wireScoreMenus();
}

// The File menu: the work files of each screen, the Notepad imports, the
// performance file, the MIDI file.
void App::wireFileMenus() {
  menus["mnuFichier"] = [this](int) { MenuFichierOuvert = true; };
  menus["mnuFichierRecent"] = [this](int index) { mnuFichierRecentClick(*this, index); };
  menus["mnuOuvrirDur"] = [this](int) { menusDurees.mnuOuvrirDurClick(); };
  menus["mnuSousDur"] = [this](int) { menusDurees.MenuSousDurClick(); };
  menus["mnuOuvrirKeyPC"] = [this](int) { menusKeyPC.mnuOuvrirKeyPCClick(); };
  menus["mnuSousKeyPC"] = [this](int) { menusKeyPC.mnuSousKeyPCClick(); };
  menus["mnuNouveauKeyPC"] = [this](int) { menusKeyPC.mnuNouveauKeyPCClick(); };
  menus["mnuNouveauPia"] = [this](int) { taches.mnuNouveauPia(); };
  menus["mnuOuvrirPit"] = [this](int) { fichiersPiano.mnuOuvrirPit(); };
  menus["mnuSousPit"] = [this](int) { fichiersPiano.mnuSousPit(); };
  menus["mnuMidi"] = [this](int) { velocites.conversion.mnuMidiClick(); };
  menus["mnuOuvrirWik"] = [this](int) { menusVelocites.mnuOuvrirWikClick(); };
  menus["mnuSousWik"] = [this](int) { menusVelocites.mnuSousWikClick(); };
  menus["mnuOuvrirVeloPalm"] = [this](int) { blocNotes.velo.mnuOuvrirVeloPalmClick(); };
  menus["mnuAideVeloPalm"] = [this](int) { blocNotes.velo.mnuAideVeloPalmClick(); };
  // The Notepad durations import
  menus["mnuOuvrirDurPalm"] = [this](int) { blocNotes.durees.mnuOuvrirDurPalmClick(); };
  menus["mnuSousDurPalm"] = [this](int) { blocNotes.durees.mnuSousDurPalmClick(); };
  menus["mnuAideDurPalm"] = [this](int) { blocNotes.durees.mnuAideDurPalmClick(); };
  menus["mnuOuvrirKeyPalm"] = [this](int) { blocNotes.lettres.mnuOuvrirKeyPalmClick(); };
  // The mouse-entry screen's menu
  menus["mnuSousSca"] = [this](int) {
    MenuFichierOuvert = false;
    souris.mnuSousScaClick();
  };
  // The performance file
  menus["mnuFichierSortie"] = [this](int) {
    phrases.ecran.ecrireTableDepuisPhrases();
    phrases.commandeQvx.mnuFichierSortieClick();
  };
  // The MIDI-file export
  menus["mnuMidiFile"] = [this](int) { ecoute.exportMidi.mnuMidiFileClick(); };
}

// The way back, the screens reached from the menus, the sound, the language
// and help.
void App::wireScreenMenus() {
  menus["mnuEcran1"] = [this](int) {
    // The MIDI keyboard heard (screen 52): its input is closed first.
    if (screen.EcranCourant == EcranEcouteMidiIn) ecoute.midiIn.quitter();
    MenuEcran1_Click();
  };
  // The MIDI keyboard heard, from the start screen
  menus["mnuEcouterMidiIn"] = [this](int) { ecoute.midiIn.EcouterSansMiseEnMem(); };
  menus["mnuArriere"] = [this](int) { grid.mnuArriere_Click(); };
  menus["mnuAvant"] = [this](int) { grid.mnuAvant_Click(); };
  menus["mnuSynth"] = [this](int) {
    midiOut.mnuSynthClick();
    // The MIDI keyboard heard follows the devices chosen
    if (screen.EcranCourant == EcranEcouteMidiIn) ecoute.midiIn.peripheriquesChoisis();
    // The pianist's recording without its input: the input chosen starts.
    if (screen.EcranCourant == EcranEnregistrementPianiste && svc.midiIn.state() != 2) {
      demarrerEntreeMidi();
      if (svc.midiIn.state() != 2) svc.dialogs.message(texts[574], plat::Buttons::OK, texts[573]);
    }
  };
  menus["mnuBemolMuet"] = [this](int) { voice.mnuBemolMuet(); };
  menus["mnuToutMuet"] = [this](int) { voice.mnuToutMuet(); };
  menus["mnuSonore"] = [this](int) { voice.mnuSonore(); };
  menus["mnuFrancais"] = [this](int) { Taal_F(*this); };
  menus["mnuFlamand"] = [this](int) { Taal_N(*this); };
  menus["mnuAnglais"] = [this](int) { Taal_UK(*this); };
  menus["mnuAide"] = [this](int) { aide.mnuAideClick(); };
  // From the phrases screen, its arrays go back into the table first.
  menus["mnuParcours"] = [this](int) {
    phrases.ecran.ecrireTableDepuisPhrases();
    phrases.parcours.mnuParcoursClick();
  };
  // The menu "Ecouter la musique". Listening hides a Notepad stop's grid;
  // when it does not start (a fault found, "Non" to a question, Cancel),
  // the stop comes back as it stood, for the correction in place.
  menus["mnuEcouter"] = [this](int) {
    const notepad::ImportDurees::VueArret arret = blocNotes.durees.vueArret();
    ecoute.ecran.mnuEcouterClick();
    blocNotes.durees.retablirArret(arret);
  };
  // The phrases screen from the Traiter menu
  menus["mnuPhrases"] = [this](int) { phrases.ecran.mnuPhrasesClick(); };
}

// The menu "Partition_Papier" and the *.sco entries.
void App::wireScoreMenus() {
  menus["mnuPartition"] = [this](int) { partition.menuPartition(); };
  menus["mnuNouvelleSerie"] = [this](int) { partition.NouvelleSerie(); };
  menus["mnuContinuerSerie"] = [this](int) { partition.ContinuerSerie(); };
  menus["mnuSupprimerSerie"] = [this](int) { partition.SupprimerSerie(); };
  menus["mnuLargeurEcran"] = [this](int) {
    partition.LargeurEcran();
    partition.AfficherPartitionJpeg();
  };
  menus["mnu4parties"] = [this](int) { partition.Parties(score::ZoomQuatre); };
  menus["mnu9parties"] = [this](int) { partition.Parties(score::ZoomNeuf); };
  menus["mnuOuvrirPartition"] = [this](int) { partition.OuvrirPartition(); };
  for (const char* m : {"mnuSousSco", "mnuSousSco2", "mnuSavePartition"})
    menus[m] = [this](int) { partition.EnregistrerSousSco(); };
  menus["mnuAidePartition"] = [this](int) { partition.AidePartition(); };
}

}  // namespace app
