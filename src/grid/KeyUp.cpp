// Key-up interpreter of the work grid: the order of the tests, the keys
// common to every screen, and the command blocks of the screens with their
// error report.
#include <algorithm>
#include <exception>

#include "context/Context.h"
#include "common/Numbers.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace grid {

namespace {
bool ecranGrille(int e) {
  return e == app::EcranEcoute || e == app::EcranDurees || e == app::EcranVelocites || e == app::EcranSaisiePiano ||
         e == app::EcranPhrases || (e >= app::EcranKeyPCNotes && e <= app::EcranKeyPCAccords);
}
}  // namespace

bool toucheCtrlQ(int k) {
  return (k >= '0' && k <= '9') || (k >= vk::Numpad0 && k <= vk::Numpad9) || k == vk::OemPlus || k == vk::Add ||
         k == vk::OemMinus || k == vk::Subtract || k == vk::F5;
}

int GridKeys::Fg2KeyUp(int index, int keyCode, int shift) {
  app::Context& a = app_;
  const int ecran = a.screen.EcranCourant;
  DrapeauxTouches& d = drapeaux_;

  // The key after "%" was taken by the score pane only clears its answer.
  if (ReponseOui_ == "Oui" && pane()) {
    ReponseOui_ = "Non";
    return keyCode;
  }

  // Search memory.
  if (keyCode != vk::Return && keyCode != vk::Shift && keyCode != vk::Control && (shift == 0 || keyCode != vk::F4))
    RechercheHorsLimitesActive_ = false;
  // Rescaling of an imported MIDI file.
  if (keyCode == 'Z' && shift == vk::CtrlMask) {
    ports().durations->recadrerMidi();
    return 0;
  }
  // Pedal row.
  if (keyCode == vk::Insert && ecran == app::EcranVelocites) {
    ports().velocities->pedaleInsert();
    return keyCode;
  }
  // "Stop" mark of the score page.
  if (keyCode == 'D' && ecran != app::EcranEcoute) {
    ports().score->effacerMarqueStop();
    return keyCode;
  }
  // Esc closes the typing of durations into an imported table.
  if (keyCode == vk::Escape && ecran == app::EcranDurees) ports().durations->echapSaisieImport();
  // Automatic bar-number marks.
  if (keyCode == 'S' && shift == vk::CtrlMask && (ecran == app::EcranDurees || ecran == app::EcranVelocites)) {
    ports().score->marquesAutomatiques(keyCode, shift);
    return keyCode;
  }
  if ((keyCode == '5' || keyCode == vk::Oem4) && !d.ModeCtrlQ) {
    if (shift == vk::AltMask || shift == vk::CtrlMask) ports().score->marquesAutomatiques(keyCode, shift);
    return keyCode;
  }
  // A pianist's warning row takes no F1 or Enter.
  if ((keyCode == vk::F1 || keyCode == vk::Return) && ecran == app::EcranDurees && col(a.song.LigneCurseur, 1) == "@") {
    a.svc.dialogs.beep();
    return keyCode;
  }
  // Screens with a grid and the score pane.
  if (ecranGrille(ecran)) {
    if (keyCode == vk::Shift) {
      plat::GridControl& g = grid_.Fg2(0);
      grid_.etendreSelection(tl::ValInt(g.TextMatrix(g.RowSel(), 0)));
      const int32_t lo = std::min(grid_.AncreSelection(), grid_.BoutSelection());
      const int32_t hi = std::max(grid_.AncreSelection(), grid_.BoutSelection());
      grid_.selectionner(lo, hi);
    }
    const bool visible = a.form.ctl("Picture4").visible;
    if (visible && d.ModeCtrlQ) {
      ports().score->commandesCtrlQ(keyCode, shift);
      return keyCode;
    }
    // With the pane hidden its keys do nothing, rather than the screen's
    // commands of the same keys (Ctrl+4 redistributes the bar lines).
    if (d.ModeCtrlQ && toucheCtrlQ(keyCode)) return keyCode;
    if (visible && ChiffresCtrlQEnCours_) ChiffresCtrlQ_.clear();
    if (ecran == app::EcranSaisiePiano) return keyCode;
  }
  // Q ends the Ctrl+Q mode; Alt+I copies the help label to the clipboard.
  if (keyCode == 'Q' && d.ModeCtrlQ) d.ModeCtrlQ = false;
  if (keyCode == 'I' && shift == vk::AltMask) {
    ports().window->LabelAideDansClipboard();
    return keyCode;
  }
  // The screens' own keys.
  if (ecran == app::EcranRechercheMK && ports().durations->sortieRechercheMK(keyCode, shift))
    return keyCode;
  if (a.PartitionChargee && a.form.ctl("Picture4").visible &&
      ports().score->touchesPages(keyCode, shift))
    return keyCode;
  ctrlHomeEnd(keyCode);
  if ((ecran == app::EcranDurees || ecran == app::EcranVelocites) && (keyCode == vk::Shift || keyCode == vk::Control))
    grid_.setEtatMaj(0);
  if (ecran == app::EcranVelocites) {
    blocVelocites(index, keyCode, shift);
  } else if (ecran == app::EcranDurees) {
    blocDurees(index, keyCode, shift);
  } else if (ecran == app::EcranRechercheMK) {
    const std::string c1 = col(a.song.LigneCurseur, 1);
    const bool signature = c1.rfind('M', 0) == 0 || c1.rfind('K', 0) == 0;
    if (signature && grid_.AncreSelection() == grid_.BoutSelection()) blocDurees(index, keyCode, shift);
  }
  if (ecran == app::EcranTranspositionZone) {
    ports().durations->commandesTransposition(keyCode, shift);
  } else if (ecran == app::EcranEcoute) {
    ports().listening->commandesEcoute(keyCode, shift);
  }
  if (ecran == app::EcranRechercheMK) ports().durations->commandesRechercheMK(keyCode, shift);
  return keyCode;
}

void GridKeys::SuiteFg2KeyUp(int keyCode, int shift) {
  const int ecran = app_.screen.EcranCourant;
  const bool tableDurees =
      ecran == app::EcranDurees || ecran == app::EcranRechercheMK || ecran == app::EcranArpegeLiaisons;
  // Sharps and flats of the durations table.
  if (tableDurees && keyCode == vk::F7 && shift == 0) {
    ports().durations->dieseBemol();
    return;
  }
  ports().velocities->SuiteFg2KeyUp(keyCode, shift);
}

void GridKeys::ctrlHomeEnd(int keyCode) {
  app::Context& a = app_;
  if (grid_.EtatMaj() != 9 || (keyCode != vk::Home && keyCode != vk::End)) return;
  const int32_t ligne = keyCode == vk::Home ? 1 : a.song.NbreLignes;
  grid_.selectionnerLigne(ligne);
  grid_.Positionner(int32_t(ligne));
  grid_.retenirLigne(ligne);
  situation(ligne);
  const int e = a.screen.EcranCourant;
  if (e >= app::EcranKeyPCNotes && e <= app::EcranKeyPCAccords) {
    grid_.ports().pitch->AfficherBouleKeyPC(ligne, std::string());
    grid_.ports().pitch->AfficherEndroitKey();
  }
}

// The durations commands; an unexpected error ends the block with a message.
void GridKeys::blocDurees(int index, int& keyCode, int shift) {
  app::Context& a = app_;
  try {
    ports().durations->commandesDurees(index, keyCode, shift);
  } catch (const Debordement&) {
    a.svc.dialogs.message(a.texts[106], plat::Buttons::OK, a.texts[94], plat::Icon::Critical);
  } catch (const std::exception&) {
    if (!app_.ModeBlocNotes) a.svc.dialogs.message(a.texts[107], plat::Buttons::OK, a.texts[94], plat::Icon::Critical);
  }
}

void GridKeys::blocVelocites(int index, int& keyCode, int shift) {
  app::Context& a = app_;
  // F9 while the editor still shows a text (the grid took the focus back
  // without the cell being left, by a click on the cell under the editor)
  // is the editor's: the searches move the cursor without the cell events
  // and would leave the text over a cell it no longer covers, to go into
  // whichever cell is left next.
  if (keyCode == vk::F9 && shift != vk::AltMask && editeurVisible()) {
    txtEditKeyUp(keyCode, shift);
    return;
  }
  try {
    ports().velocities->commandesVelocites(index, keyCode, shift);
  } catch (const Debordement&) {
    a.svc.dialogs.message(a.texts[93], plat::Buttons::OK, a.texts[94], plat::Icon::Critical);
  } catch (const std::exception&) {
    a.svc.dialogs.message(a.texts[95], plat::Buttons::OK, a.texts[94], plat::Icon::Critical);
  }
}

}  // namespace grid
