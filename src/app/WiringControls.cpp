// The events of the other controls (lists, option buttons, pictures, scroll
// bars), each handed to the screen in force.
#include "app/App.h"
#include "score/ClicLabel.h"

namespace app {

void App::wireControls() {
  wireScorePaneEvents();
  wireListEvents();
  wireOptionEvents();
  wirePianoEvents();
  wireMouseEntryEvents();
}

// The score pane's own events.
void App::wireScorePaneEvents() {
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
}

// The lists: lstPiste by screen, lstListe, the grid's pop-up lists, and the
// Notepad correction box.
void App::wireListEvents() {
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
  controlClicks["lstListe"] = [this](int) {
    if (screen.EcranCourant == EcranSaisiePiano) ecranPiano.lstListeClick();
    else if (screen.EcranCourant == EcranEcouteMidiIn) ecoute.midiIn.lstListeClick();
  };
  controlClicks["lstFct"] = [this](int) { gridKeys.lstFctClick(); };
  controlClicks["lstBloc"] = [this](int) { gridKeys.lstBlocClick(); };
  controlKeyDown["txtPalm"] = [this](int, int keyCode, int shift) { blocNotes.correction.KeyDown(keyCode, shift); };
  controlKeyPress["txtPalm"] = [this](int, int keyAscii) { blocNotes.correction.KeyPress(keyAscii); };
  controlKeyUp["txtPalm"] = [this](int, int keyCode, int shift) { blocNotes.correction.KeyUp(keyCode, shift); };
}

// The option buttons, shared by the phrases, piano, velocities and durations
// screens and the export options.
void App::wireOptionEvents() {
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
  for (const char* opt : {"optNoteOnP1", "optNoteOnP2", "optNoteOnP3", "optI", "optFirstNote", "optAcroll", "optS",
                          "optPed", "optP"})
    controlKeyPress[opt] = [this, name = std::string(opt)](int, int keyAscii) { gridKeys.optKeyPress(name, keyAscii); };
}

// The piano screen: the record button and the pause picture.
void App::wirePianoEvents() {
  controlClicks["cmdRecord"] = [this](int) { cmdRecordClick(); };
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
}

// The mouse-entry screen's labels (they turn the pages), clef pictures,
// page picture and scroll bars.
void App::wireMouseEntryEvents() {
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
}

}  // namespace app
