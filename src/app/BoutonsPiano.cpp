/*
 * Carries out the command buttons of the piano entry: calibration of the keyboard's range, choice
 * of a new folder, bar number and bar marks, and the list of bars. Calibration spans two screens:
 * one method sets up the list of notes, then two OK clicks take the lowest and the highest note
 * before the piano screen is rebuilt. The bar buttons work on the shared piano state, where the
 * current track, mark index and bar number must agree with the recording's tables. Most paths end
 * by giving the focus back to the record button.
 */
#include "app/BoutonsPiano.h"

#include <filesystem>
#include <system_error>

#include "app/App.h"
#include "common/Numbers.h"
#include "platform/OpenSave.h"
#include "score/ClicLabel.h"

namespace app {

namespace {

// The first calibration offers these notes (list positions 23 and 105).
constexpr int kBasseProposee = 24;
constexpr int kHauteProposee = 106;

}  // namespace

void BoutonsPiano::clic(int index) {
  switch (index) {
    case 1: calibrer(); break;
    case 4: nouveauDossier(); break;
    case 7: changerMesure(-1); break;
    case 8: changerMesure(1); break;
    case 9: aideMesure(); break;
    case 10: marquerMesure(); break;
    default: break;
  }
}

// Selects the note in the list, then runs the list's click handler itself, so that a proposed note
// takes the same path as one picked by hand. The list must already be filled, since the position
// is the note less one.
void BoutonsPiano::choisirExtreme(int note, int texteAide) {
  plat::Form& f = app_.form;
  f.ctl("lblLabelAide").caption = app_.texts[texteAide];
  f.ctl("lstFct").listIndex = note - 1;
  app_.gridKeys.lstFctClick();
}

void BoutonsPiano::calibrer() {
  App& a = app_;
  plat::Form& f = a.form;
  const Texts& t = a.texts;
  plat::Control& partition = f.ctl("Picture4");
  // Remembered so that the last OK of the calibration shows the score pane again only if it was
  // showing here.
  PartitionMasqueeCalibrage = a.PartitionChargee && partition.visible;
  if (PartitionMasqueeCalibrage) partition.visible = false;
  if (!a.midiOut.MidiOutPret) a.midiOut.mnuSynthClick();
  a.demarrerEntreeMidi();

  for (const char* n : {"Frame5", "Picture1", "cmdRecord", "VScroll2", "lblMax"}) f.ctl(n).visible = false;
  // Button 10 goes with 7 to 9: only OK acts on the calibration screens.
  for (int i : {0, 2, 4, 7, 8, 9, 10})
    if (plat::Control* b = f.find("cmdBouton", i)) b->visible = false;
  if (plat::Control* b3 = f.find("cmdBouton", 3)) {
    b3->r.top = 4700;
    b3->r.left = 6500;
    b3->caption = t[37];
    b3->visible = false;
  }
  f.ctl("cmdBouton", 1).caption = "&OK";
  // These two menus stay disabled through both calibration screens; accepting the highest note
  // enables them again.
  for (const char* n : {"mnuOuvrirPit", "mnuSousPit"}) f.menu(n).enabled = false;
  f.ctl("FrameAide").caption = t[38];
  a.screen.set(EcranExtremesBasses);

  // The notes 1 to 127 by name: list position p holds note p + 1.
  plat::Control& liste = f.ctl("lstFct");
  liste.r = {900, 9500, 550, 1400};
  liste.fontSize = a.taille(12);
  liste.visible = true;
  // Emptied first: after a second calibration, names left over would shift the positions and break
  // the rule of position p for note p + 1.
  liste.items.clear();
  for (int32_t note = 1; note <= 127; ++note) {
    std::string nom;
    a.grid.NoteString(note, nom);
    liste.items.push_back(nom);
  }
  // A bound below 1 means none has been chosen yet: note 24 is then proposed with text 579. A
  // bound kept from an earlier calibration, say 30, is offered again with text 578.
  const int borne = a.etatPiano.BorneBasse;
  if (borne < 1) choisirExtreme(kBasseProposee, 579);
  else choisirExtreme(borne, 578);
}

void BoutonsPiano::clicExtremes(int index) {
  if (index != 1) return;
  App& a = app_;
  plat::Form& f = a.form;
  pitch::EtatPiano& e = a.etatPiano;
  const int note = a.gridKeys.NoteExtremeChoisie();
  // A note the list does not hold (a key 0 played) is not a bound.
  if (note < 1 || note > 127) {
    a.svc.dialogs.beep();
    return;
  }
  // First OK: the low note is stored and the same list serves for the high one. The next OK finds
  // the other screen in force and falls through to the end of the calibration.
  if (a.screen.EcranCourant == EcranExtremesBasses) {
    e.BorneBasse = e.NoteExtremeBasse = note;
    f.ctl("FrameAide").caption = a.texts[49];
    a.screen.set(EcranExtremesHautes);
    if (e.BorneHaute < 1) choisirExtreme(kHauteProposee, 581);
    else choisirExtreme(e.BorneHaute, 580);
    return;
  }
  e.BorneHaute = e.NoteExtremeHaute = note;
  e.NotesExtremesConnues = true;
  for (const char* n : {"mnuOuvrirPit", "mnuSousPit"}) f.menu(n).enabled = true;
  a.screen.set(EcranSaisiePiano);
  a.ecranPiano.EcranPiano_();
  if (a.PartitionChargee && PartitionMasqueeCalibrage) {
    f.ctl("Picture4").visible = true;
    PartitionMasqueeCalibrage = false;
  }
  f.setFocus("cmdRecord");
}

// Three steps, each of which can be given up: the parent folder, the name, the confirmation. The
// working folder changes only once the new one exists.
void BoutonsPiano::nouveauDossier() {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  a.afficherDirList(t[44], t[43], "&OK");
  if (!a.DirListAnnule) {
    const std::string nom = d.input(t[46] + a.DossierDirList, t[45]);
    if (!nom.empty() && (!plat::isPlainName(nom) || nom.find("..") != std::string::npos)) {
      // A name that would leave the chosen folder: said, nothing created.
      d.message(plat::messageNomRefuse(nom, a.Langue), plat::Buttons::OK, t[45]);
    } else if (!nom.empty()) {
      std::string dossier = a.DossierDirList;
      // Adds the separator only where it is missing: "/a" and "/a/" both give "/a/b" for the name
      // "b".
      if (dossier.empty() || dossier.back() != '/') dossier += '/';
      const std::string chemin = dossier + nom;
      if (d.message(t[47] + "\r\n" + chemin, plat::Buttons::OKCancel, t[45]) == plat::Answer::OK) {
        std::error_code ec, ecDossier;
        // create_directory also returns false for a folder that already exists, so is_directory
        // accepts that case. The second error code keeps the first one intact for the message.
        if (std::filesystem::create_directory(chemin, ec) || std::filesystem::is_directory(chemin, ecDossier))
          a.DossierFichier = chemin + "/";
        else
          d.message(plat::messageDossierNonCree(chemin, ec, a.Langue), plat::Buttons::OK, t[45]);
      }
    }
  }
  a.form.setFocus("cmdRecord");
}

void BoutonsPiano::changerMesure(int pas) {
  App& a = app_;
  pitch::EtatPiano& e = a.etatPiano;
  // Stepping back stops at bar 1.
  if (pas < 0 && e.NumeroMesure <= 1) {
    a.form.setFocus("cmdRecord");
    return;
  }
  e.NumeroMesure += pas;
  // Renumbers the mark at the current index instead of adding one: going from 7 to 8 overwrites
  // the 7 in the same entry.
  e.enr.setBarre(e.PisteCourante, e.IndexBarre, e.NumeroMesure);
  if (a.form.ctl("Picture4").visible) {
    a.grid.setPartitionAActualiser(true);
    int32_t mesure = e.NumeroMesure;
    a.grid.ports().score->AfficherPartitionEnNMes(mesure);
  }
  // The bar number, with its staff-start mark when the pane shows one.
  a.ecranPiano.AfficherEndroitPiano();
  a.form.setFocus("cmdRecord");
}

void BoutonsPiano::aideMesure() {
  App& a = app_;
  const Texts& t = a.texts;
  for (int n : {925, 927}) a.svc.dialogs.message(t[n], plat::Buttons::OK, t[926]);
  a.form.setFocus("cmdRecord");
}

void BoutonsPiano::marquerMesure() {
  App& a = app_;
  pitch::EtatPiano& e = a.etatPiano;
  pitch::EnregistrementPiano& enr = e.enr;
  const int p = e.PisteCourante;
  // A track beyond the bar tables, or a full table of marks: nothing is marked.
  if (p < 1 || p > pitch::EnregistrementPiano::kPistesMarques ||
      e.IndexBarre + 1 > pitch::EnregistrementPiano::kMarquesParPiste) {
    a.svc.dialogs.beep();
    a.form.setFocus("cmdRecord");
    return;
  }
  // Entry 0 of a track holds its number of marks, so the index moves on before anything is
  // written. From index 2 at bar 7, the count goes up by one and entry 3 receives 7.
  ++e.IndexBarre;
  enr.setBarre(p, 0, enr.barre(p, 0) + 1);
  enr.setBarre(p, e.IndexBarre, e.NumeroMesure);
  enr.setPisteBarre(p, e.IndexBarre, p);
  a.fenetrePiano.finirComptagePartition();
  a.song.Modifie = true;
  // A tap of key 126: read back as a bar line.
  for (int16_t code : {pitch::kMarqueBouton, static_cast<int16_t>(-pitch::kMarqueBouton)}) {
    // The positive code is the key going down, the negative one its release. The first code
    // refused ends the marking.
    if (!enr.stocker(p, code)) {
      a.svc.dialogs.beep();
      score::lblLabelClick(a, a.capturePiano, 0);
      // No message waits on an input left open.
      a.arreterEntreeMidi();
      a.svc.dialogs.message(a.texts[424], plat::Buttons::OK, "");
      return;
    }
  }
  a.form.setFocus("cmdRecord");
}

void BoutonsPiano::retourPiano() {
  App& a = app_;
  a.screen.set(EcranSaisiePiano);
  a.ecranPiano.EcranPiano_();
  a.form.setFocus("cmdRecord");
}

void BoutonsPiano::clicListeMesures(int index) {
  App& a = app_;
  if (index == 1) {
    const plat::Control& liste = a.form.ctl("lstFct");
    // With the pane hidden or no line selected, OK just returns to the piano screen.
    if (a.form.ctl("Picture4").visible && liste.listIndex >= 0 &&
        liste.listIndex < static_cast<int>(liste.items.size())) {
      // The bar is read from the text of the line, not from its position in the list.
      int32_t mesure = static_cast<int32_t>(tl::Val(liste.items[static_cast<size_t>(liste.listIndex)]));
      a.grid.setPartitionAActualiser(true);
      a.gridKeys.setChiffresCtrlQ("a");
      a.grid.ports().score->AfficherPartitionEnNMes(mesure);
    }
    retourPiano();
  } else if (index == 4) {
    retourPiano();
  }
}

}  // namespace app
