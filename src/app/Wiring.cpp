// Who plugs into whom. Every port of the grid, of the tick and of the main
// window is installed here, with the dispatcher's branches of the command
// buttons, the menus and the controls' own events. A port not named here
// keeps its "not built" default (see grid/Ports.h, midi/Ports.h,
// context/Ports.h); each subsystem that lands installs itself below.
#include "app/App.h"
#include "app/Closing.h"
#include "app/Languages.h"
#include "app/Settings.h"
#include "app/Traduire.h"
#include "score/ClicLabel.h"

namespace app {

void App::wire() {
  // --- What the work grid asks of the other subsystems -----------------------
  grid.ports.window = &fenetrePourGrille_;  // position label, key help to the clipboard
  grid.ports.durations = &portDurees;       // duration keys, key-up commands, bar count and labels
  // The durations subsystem reaches the window (caption, recent list, the
  // open dialog of "I") through menusDurees, given to it at construction.
  // The computer-keyboard entry (its values, staff, place label, keys), with
  // the piano's bar list and the track dialog's clef list.
  grid.ports.pitch = &portSaisie_;
  // The track dialog of the durations screen ("$", F7 on a time signature, "&").
  portDurees.structure.dialoguePistes = &pisteur;
  // The durations screen, which takes the error list of a *.Dur inserted by "I".
  portDurees.structure.ecranDurees = &dureesEcran;
  // The velocities screen: its keys, commands, pedals, marks.
  grid.ports.velocities = &velocites.port;
  grid.setMarquesLigne2(&velocites.etat.MarquesLigne2);
  // The phrases screen's arrays, read by the bar list.
  grid.ports.phrases = &phrases.port;
  // The Notepad imports: a line of the velocities list shows its row.
  grid.ports.notepad = &blocNotes.port;
  // The trill and staccato column of the durations import
  grid.setTrilleStaccato(&blocNotes.durees.TrillesStaccato1);
  // The score pane's keys, page keys and placements.
  grid.ports.score = &partition;
  // The listen grid and the export options.
  grid.ports.listening = &ecoute.port;

  // --- What the tick steps ---------------------------------------------------
  tick.PlayMldAccpt = &phrases.port;  // the phrase-list player
  tick.PlayDur = &ecoute.port;  // the durations player
  // The ramp count walks the durations player's tracks
  velocites.tempo.voix = &ecoute.lecteur.voix;
  svc.timer.onTick = [this] { tick.Timer(); };

  // --- What the main window asks of the screens --------------------------------
  ports.durations = &dureesEcran;  // the durations screen
  // The piano recording it drops on entry; the conversion's first-bar note
  // it forgets when a *.Dur replaces the song.
  dureesEcran.enregistrementPiano = &etatPiano.enr;
  dureesEcran.PremiereMesureCompletee = &velocites.etat.PremiereMesureCompletee;
  ports.pitch = &ecranKeyPC;       // the computer-keyboard screens
  ports.piano = &ecranPiano;       // the piano screen
  ports.velocities = &velocites.ecran;  // the velocities screen and the pianist's recording
  ports.phrases = &phrases.port;        // the phrases screen's player and lists
  captions = &legendesPartagees();      // grid headers and key help, as the re-captioning sets them

  // --- MIDI input: every message, dispatched by screen -------------------------
  svc.midiIn.onMessage = [this](int statut, int d1, int d2) { messageEntreeMidi(statut, d1, d2); };
  // The *.sco saved and read by the work files
  ports.score = &partition;
  ports.listening = &ecoute.port;  // the MIDI-file import
  // The MIDI import's open dialog, settings and caption
  ecoute.importMidi.fenetre = &fenetrePourImportMidi_;

  // --- The command buttons, in the dispatcher's order ------------------------
  // A branch without an action serves a screen that is not built.
  const std::vector<std::vector<int>> ordre = {
      {EcranAccueil},      {EcranDepart},          {EcranSaisiePiano},        {EcranListeMesuresPiano},
      {EcranExtremesBasses}, {EcranExtremesHautes}, {EcranParcours},          {EcranPhrases},
      {EcranEcoute},       {EcranTranspositionZone}, {EcranTranspositionSeuil}, {EcranTranspositionPas},
      {EcranErreursQvx},   {EcranAideDurees},      {EcranAideVelocites},      {EcranAideKeyPC},
      {EcranAideKeyPC2},   {EcranAideKeyPC3},      {EcranKeyPCNotes, EcranKeyPCOctaves, EcranKeyPCAccords},
      {EcranEnregistrementPianiste}};
  branches_.clear();
  for (const auto& e : ordre) branches_.push_back({e, nullptr});
  brancherBoutons(0, {{EcranAccueil}, [this](int) { quitterAccueil(); }});
  brancherBoutons(1, {{EcranDepart}, [this](int index) {
                        screen.EcranRetourAide = 0;
                        taches.clic(index);
                      }});
  brancherBoutons(2, {{EcranSaisiePiano}, [this](int index) {
                        switch (index) {
                          case 0: pianoVersDurees.clic(); break;
                          case 2: fichiersPiano.LireFichierPia(); break;
                          case 3: fichiersPiano.EnregistrerPit(); break;
                          default: boutonsPiano.clic(index); break;
                        }
                      }});
  brancherBoutons(3, {{EcranListeMesuresPiano}, [this](int index) { boutonsPiano.clicListeMesures(index); }});
  brancherBoutons(4, {{EcranExtremesBasses}, [this](int index) { boutonsPiano.clicExtremes(index); }});
  brancherBoutons(5, {{EcranExtremesHautes}, [this](int index) { boutonsPiano.clicExtremes(index); }});
  // The transposition of a zone: the zone, the threshold, note by note.
  auto transposer = [this](int index) { portDurees.transposition.clic(index); };
  brancherBoutons(9, {{EcranTranspositionZone}, transposer});
  brancherBoutons(10, {{EcranTranspositionSeuil}, transposer});
  brancherBoutons(11, {{EcranTranspositionPas}, transposer});
  brancherBoutons(19, {{EcranEnregistrementPianiste}, [this](int index) { velocites.pianiste.clic(index); }});
  // The route screen's buttons
  brancherBoutons(6, {{EcranParcours}, [this](int index) { phrases.parcours.clic(index); }});
  brancherBoutons(12, {{EcranErreursQvx}, [this](int index) { aide.boutonErreursQvx(index); }});
  brancherBoutons(13, {{EcranAideDurees}, [this](int) { aide.quitterAideDurees(); }});
  brancherBoutons(14, {{EcranAideVelocites}, [this](int) { aide.quitterAideVelocites(); }});
  brancherBoutons(15, {{EcranAideKeyPC}, [this](int) { aide.pageAideKeyPCSuivante(); }});
  brancherBoutons(16, {{EcranAideKeyPC2}, [this](int) { aide.pageAideKeyPCSuivante(); }});
  brancherBoutons(17, {{EcranAideKeyPC3}, [this](int) { aide.quitterAideKeyPC(); }});
  brancherBoutons(18, {{EcranKeyPCNotes, EcranKeyPCOctaves, EcranKeyPCAccords}, [this](int index) {
                         if (index == 0) menusKeyPC.SuiteKeyPc();
                       }});
  // The listening screen's return button
  brancherBoutons(8, {{EcranEcoute}, [this](int) {
                        ecoute.ecran.quitter(*ports.durations);
                        // The score pane at the screen's width, on the bar reached.
                        if (PartitionChargee) menuClick("mnuLargeurEcran");
                      }});
  // The phrases screen's button 0, back to the velocities
  brancherBoutons(7, {{EcranPhrases}, [this](int) { phrases.ecran.quitter(); }});

  // --- Menus -----------------------------------------------------------------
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
  // The Notepad durations import and its correction box
  menus["mnuOuvrirDurPalm"] = [this](int) { blocNotes.durees.mnuOuvrirDurPalmClick(); };
  menus["mnuSousDurPalm"] = [this](int) { blocNotes.durees.mnuSousDurPalmClick(); };
  menus["mnuAideDurPalm"] = [this](int) { blocNotes.durees.mnuAideDurPalmClick(); };
  menus["mnuOuvrirKeyPalm"] = [this](int) { blocNotes.lettres.mnuOuvrirKeyPalmClick(); };
  controlKeyDown["txtPalm"] = [this](int, int keyCode, int shift) { blocNotes.correction.KeyDown(keyCode, shift); };
  controlKeyPress["txtPalm"] = [this](int, int keyAscii) { blocNotes.correction.KeyPress(keyAscii); };
  controlKeyUp["txtPalm"] = [this](int, int keyCode, int shift) { blocNotes.correction.KeyUp(keyCode, shift); };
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
  };
  menus["mnuBemolMuet"] = [this](int) { voice.mnuBemolMuet(); };
  menus["mnuToutMuet"] = [this](int) { voice.mnuToutMuet(); };
  menus["mnuSonore"] = [this](int) { voice.mnuSonore(); };
  menus["mnuFrancais"] = [this](int) { Taal_F(*this); };
  menus["mnuFlamand"] = [this](int) { Taal_N(*this); };
  menus["mnuAnglais"] = [this](int) { Taal_UK(*this); };
  menus["mnuAide"] = [this](int) { aide.mnuAideClick(); };
  // The performance file
  phrases.commandeQvx.fenetre = &fenetrePourQvx_;
  menus["mnuFichierSortie"] = [this](int) {
    phrases.ecran.ecrireTableDepuisPhrases();
    phrases.commandeQvx.mnuFichierSortieClick();
  };
  // The menu "Partition_Papier" and the *.sco entries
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
  // The pane's own events.
  controlClicks["Picture4"] = [this](int) { partition.Picture4Click(); };
  controlKeyPress["Picture4"] = [this](int, int keyAscii) { partition.Picture4KeyPress(keyAscii); };
  controlKeyUp["Picture4"] = [this](int, int keyCode, int shift) { partition.Picture4KeyUp(keyCode, shift); };
  // The scroll bar moved by the user turns the band of the page; the pointer
  // over the pane is kept for the marks, and a button released acts on them.
  form.changeEvents["VScroll2"] = [this](int) { partition.deplacerDefilement(form.ctl("VScroll2").scrollValue); };
  form.mouseMoveEvents["Picture4"] = [this](int, const plat::MouseEvent& m) {
    partition.Picture4MouseMove(static_cast<int>(m.x), static_cast<int>(m.y));
  };
  form.mouseUpEvents["Picture4"] = [this](int, const plat::MouseEvent& m) {
    partition.Picture4MouseUp(m.button, m.shift, static_cast<int>(m.x), static_cast<int>(m.y));
  };
  // From the phrases screen, its arrays go back into the table first.
  menus["mnuParcours"] = [this](int) {
    phrases.ecran.ecrireTableDepuisPhrases();
    phrases.parcours.mnuParcoursClick();
  };
  // The lists lstPiste: on the route screen its own clicks and keys, on the
  // phrases screen the phrase lists' keys.
  // The mouse-entry screen's track and key lists, the listening screen's
  // instruments and the MIDI keyboard's instruments are lstPiste too.
  controlClicks["lstPiste"] = [this](int index) {
    switch (screen.EcranCourant) {
      case EcranSaisieSouris: souris.lstPisteClick(index); break;
      case EcranParcours: phrases.parcours.lstPisteClick(index); break;
      case EcranEcoute: ecoute.ecran.lstPisteClick(index); break;
      case EcranEcouteMidiIn:
        if (index == 0) ecoute.midiIn.lstPisteClick();
        break;
      default: phrases.touches.lstPisteClick(index); break;
    }
  };
  controlKeyDown["lstPiste"] = [this](int index, int keyCode, int shift) {
    if (screen.EcranCourant == EcranParcours) phrases.parcours.lstPisteKeyDown(index, keyCode, shift);
    else phrases.touches.lstPisteKeyDown(index, keyCode, shift);
  };
  controlKeyUp["lstPiste"] = [this](int index, int keyCode, int shift) {
    if (screen.EcranCourant == EcranParcours) phrases.parcours.lstPisteKeyUp(index, keyCode, shift);
    else phrases.touches.lstPisteKeyUp(index, keyCode, shift);
  };
  controlKeyPress["lstPiste"] = [this](int index, int keyAscii) {
    if (screen.EcranCourant == EcranParcours) phrases.parcours.lstPisteKeyPress(index, keyAscii);
    else phrases.touches.lstPisteKeyPress(index, keyAscii);
  };
  // The MIDI-file export and its options
  {
    // The export's side of the window: the save dialog, the file in hand.
    class FenetreExport : public listening::FenetreExport {
     public:
      explicit FenetreExport(App& app) : app_(app) {}
      std::string dialogueEnregistrer(const std::string& titre, const std::string& bouton, const std::string& filtre,
                                      const std::string& nom) override {
        return app_.dialogueFichier(titre, bouton, filtre, nom, true);
      }
      std::string nomFichier() const override { return app_.NomFichier; }
      void fichierEcrit(const std::string& chemin) override {
        app_.NomFichier = chemin;
        app_.NomEtWeg();
      }

     private:
      App& app_;
    };
    ecoute.exportMidi.installerFenetre(std::make_unique<FenetreExport>(*this));
  }
  menus["mnuMidiFile"] = [this](int) { ecoute.exportMidi.mnuMidiFileClick(); };
  // A key on optM: the export options on their screen; the phrase list's on
  // the phrases screen; back to the grid on the velocities and durations screens.
  controlKeyPress["optM"] = [this](int, int keyAscii) {
    const int ecran = screen.EcranCourant;
    if (ecran == EcranOptionsExportMidi) {
      ecoute.port.optMKeyPress(keyAscii);
    } else if (ecran == EcranPhrases) {
      phrases.ecran.optionKeyPress(keyAscii);
    } else if (ecran == EcranVelocites || ecran == EcranDurees) {
      form.setFocus("Fg2", 0);
      grid.Fg2(0).SetFocus();
    }
  };
  // The menu "Ecouter la musique"
  menus["mnuEcouter"] = [this](int) { ecoute.ecran.mnuEcouterClick(); };
  // The phrases screen from the Traiter menu
  menus["mnuPhrases"] = [this](int) { phrases.ecran.mnuPhrasesClick(); };

  // --- Other controls: the grid's pop-up lists and option buttons ------------
  controlClicks["lstFct"] = [this](int) { gridKeys.lstFctClick(); };
  controlClicks["lstBloc"] = [this](int) { gridKeys.lstBlocClick(); };
  controlClicks["cmdRecord"] = [this](int) { cmdRecordClick(); };
  // The piano screen: the labels end the capture; the track frame; the
  // record button's keys and the pause picture.
  // The mouse-entry screen's controls and menu
  souris.fenetre = &fenetrePourSouris_;
  menus["mnuSousSca"] = [this](int) {
    MenuFichierOuvert = false;
    souris.mnuSousScaClick();
  };
  // Its labels turn the pages; the clef pictures, the track and key lists.
  controlClicks["lblLabel"] = [this](int index) {
    if (screen.EcranCourant == EcranSaisieSouris) souris.lblLabelClick(index);
    else score::lblLabelClick(*this, capturePiano, index);
  };
  controlClicks["Image1"] = [this](int index) {
    if (screen.EcranCourant == EcranSaisieSouris) souris.Image1Click(index);
    else portee.Image1Click(index);
  };
  controlClicks["Picture3"] = [this](int) { form.setFocus("Picture2"); };
  form.mouseDownEvents["Picture2"] = [this](int, const plat::MouseEvent& m) { souris.Picture2MouseDown(m); };
  form.changeEvents["HScroll1"] = [this](int) {
    if (screen.EcranCourant == EcranSaisieSouris) souris.HScroll1Change();
  };
  form.changeEvents["VScroll1"] = [this](int) {
    if (screen.EcranCourant == EcranSaisieSouris) souris.VScroll1Change();
  };
  controlKeyDown["Picture2"] = [this](int, int keyCode, int shift) { souris.Picture2KeyDown(keyCode, shift); };
  controlKeyUp["Picture2"] = [this](int, int keyCode, int) { souris.Picture2KeyUp(keyCode); };
  controlKeyPress["Picture2"] = [this](int, int keyAscii) { souris.Picture2KeyPress(keyAscii); };
  controlClicks["lstListe"] = [this](int) {
    if (screen.EcranCourant == EcranSaisiePiano) ecranPiano.lstListeClick();
    else if (screen.EcranCourant == EcranEcouteMidiIn) ecoute.midiIn.lstListeClick();
  };
  // The accompaniment options serve the piano screen too.
  controlClicks["optPisteVierge"] = [this](int) {
    if (screen.EcranCourant == EcranSaisiePiano) ecranPiano.optPisteViergeMouseDown();
    else phrases.ecran.optPisteViergeClick();
  };
  controlClicks["optContinuerPiste"] = [this](int) {
    if (screen.EcranCourant == EcranPhrases) phrases.ecran.optContinuerPisteClick();
    else ecranPiano.optContinuerPisteClick();
  };
  controlClicks["optK"] = [this](int) { phrases.ecran.optKClick(); };
  controlClicks["optM"] = [this](int) { phrases.ecran.optMClick(); };
  controlClicks["cmdReset120"] = [this](int) { phrases.ecran.cmdReset120Click(); };
  // Keys typed on optK: the phrases list's on that screen; back to the grid
  // on the velocities and durations screens.
  controlKeyPress["optK"] = [this](int, int keyAscii) {
    if (screen.EcranCourant == EcranPhrases) {
      phrases.ecran.optionKeyPress(keyAscii);
    } else if (screen.EcranCourant == EcranVelocites || screen.EcranCourant == EcranDurees) {
      if (screen.EcranCourant == EcranVelocites) gridKeys.setChoixAuClavier(true);
      form.setFocus("Fg2", 0);
    }
  };
  for (const char* opt : {"optPisteVierge", "optContinuerPiste"})
    controlKeyPress[opt] = [this](int, int keyAscii) { phrases.ecran.optionKeyPress(keyAscii); };
  controlKeyDown["cmdRecord"] = [this](int, int keyCode, int shift) {
    if (screen.EcranCourant == EcranSaisiePiano) capturePiano.cmdRecordKeyDown(keyCode, shift);
  };
  controlKeyUp["cmdRecord"] = [this](int, int keyCode, int shift) {
    if (screen.EcranCourant == EcranSaisiePiano) capturePiano.cmdRecordKeyUp(keyCode, shift);
  };
  controlKeyPress["cmdRecord"] = [this](int, int keyAscii) {
    if (screen.EcranCourant == EcranSaisiePiano) capturePiano.cmdRecordKeyPress(keyAscii);
  };
  controlKeyPress["Picture1"] = [this](int, int keyAscii) {
    if (screen.EcranCourant == EcranSaisiePiano) capturePiano.Picture1KeyPress(keyAscii);
  };
  for (const char* opt : {"optNoteOnP1", "optNoteOnP2", "optNoteOnP3", "optI", "optFirstNote", "optAcroll", "optS",
                          "optPed", "optP"})
    controlKeyPress[opt] = [this, name = std::string(opt)](int, int keyAscii) { gridKeys.optKeyPress(name, keyAscii); };

  // Its button 0 leads back to the start screen once the input is closed.
  brancherBoutons(20, {{EcranEcouteMidiIn}, [this](int index) {
                         if (index != 0) return;
                         ecoute.midiIn.quitter();
                         MenuEcran1_Click();
                       }});
}

// The window's side of the mouse-entry screen
std::string App::FenetrePourSouris::dialogueFichier(const std::string& titre, const std::string& bouton,
                                                    const std::string& filtre, bool enregistrer) {
  return app_.dialogueFichier(titre, bouton, filtre, {}, enregistrer);
}

std::string App::FenetrePourSouris::recentChoisi() {
  return prendreCheminRecent(app_, App::RecentsPartition).value_or(std::string());
}

void App::FenetrePourSouris::fichierEnCours(const std::string& chemin, bool recent) {
  app_.NomFichier = chemin;
  if (!chemin.empty()) app_.NomEtWeg();
  if (!recent || chemin.empty()) return;
  ajouterRecent(app_, App::RecentsPartition, chemin);
  MontrerRecents(app_, App::RecentsPartition);
}

std::string App::FenetrePourSouris::legendeFichier(const std::string& extension) {
  return app_.NomFichier.empty() ? std::string() : app_.legendeFichier(extension);
}

void App::FenetrePourSouris::lireReglages() { OuvrirLyr(app_); }

void App::FenetrePourSouris::ecranDepart() { app_.EcranEntree(); }

void App::FenetrePourSouris::ecranDurees() {
  plat::Form& f = app_.form;
  f.ctl("Fg2", 0).r.height = 7800;
  app_.ports.durations->PreparerEcranDurees();
  if (app_.song.NbreLignes > 0) app_.grid.ports.durations->Comptage();
  f.ctl("lblMax").caption = app_.grid.ligneCompteurs();
  f.menu("mnuBarreQuitter").visible = true;
  app_.screen.EcranRetourAide = EcranDurees;
}

bool App::FenetrePourKeyPC::marqueDebutPortee(int32_t mesure, std::string& texte) {
  return app_.marqueDebutPortee(mesure, texte);
}

std::string App::FenetrePourKeyPC::legendeFichierKey() {
  return app_.NomFichier.empty() ? std::string() : app_.legendeFichier(".key");
}

// The window's side of the Notepad imports
std::string App::FenetrePourBlocNotes::dialogueFichier(const std::string& titre, const std::string& bouton,
                                                       const std::string& filtre, const std::string& nom,
                                                       bool enregistrer) {
  // The names of the work file in hand stay; the text's folder is kept.
  const std::string nomAvant = app_.NomFichier;
  std::string choisi = app_.dialogueFichier(titre, bouton, filtre, nom, enregistrer);
  app_.NomFichier = nomAvant;
  return choisi;
}

bool App::FenetrePourBlocNotes::prendreMenuFichierOuvert() {
  const bool ouvert = app_.MenuFichierOuvert;
  app_.MenuFichierOuvert = false;
  return ouvert;
}

bool App::FenetrePourBlocNotes::ouvrirDur() {
  app_.OuvertureRecent = false;
  app_.menusDurees.mnuOuvrirDurClick();
  if (app_.gridKeys.ValeurRelais() != kLectureDureesArretee) return true;
  app_.gridKeys.setValeurRelais(0);
  return false;
}

bool App::FenetrePourBlocNotes::ouvrirWek() {
  app_.menusVelocites.mnuOuvrirWikClick();
  if (app_.gridKeys.ValeurRelais() != kLectureWekArretee) return true;
  app_.gridKeys.setValeurRelais(0);
  return false;
}

void App::FenetrePourBlocNotes::Situation(int32_t ligne) { app_.Situation(ligne); }

void App::FenetrePourBlocNotes::Traduire() { app_.Traduire(); }

void App::FenetrePourBlocNotes::legende(const std::string& texte) { app_.form.caption = texte; }

bool App::FenetrePourBlocNotes::nouvelleEntreeLettres() {
  // Work not saved that the user keeps in hand stays marked changed.
  const bool modifie = app_.song.Modifie;
  app_.menusKeyPC.mnuNouveauKeyPCClick();
  return !(modifie && app_.song.Modifie);
}

int32_t App::FenetrePourBlocNotes::codeLigneLettres(int32_t ligne) {
  const auto& h = app_.etatKeyPC.entrees.HauteurEvenement;
  return ligne >= 0 && static_cast<size_t>(ligne) < h.size() ? h[static_cast<size_t>(ligne)] : 0;
}

void App::FenetrePourBlocNotes::BarreMesMajorite() {
  if (app_.song.NbreLignes > 0) app_.durees.mesures.BarreMesMajorite("Ecouter", app_.song, app_.dureesEcran.contexte());
}

}  // namespace app

// The MIDI import reads the settings itself
namespace app {
void App::FenetrePourImportMidi::lireReglages() { OuvrirLyr(app_); }
}  // namespace app
