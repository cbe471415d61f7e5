#include "app/TachesDepart.h"


#include "app/App.h"
#include "app/Settings.h"
#include "common/Text.h"

namespace app {

namespace {
constexpr const char* kDeuxLignes = "\r\n\r\n";
}

void TachesDepart::mnuNouveauPia() {
  // The score pane's view back to its start: no magnification, 3 systems a page.
  app_.partition.LoupePartition = 1;
  app_.partition.NbreSystemesPage = 3;
  app_.MenuEcran1_Click();
  if (app_.screen.EcranCourant == EcranDepart) app_.cmdBoutonClick(1);
}

void TachesDepart::lireReglages() { OuvrirLyr(app_); }

void TachesDepart::retirerEcranDepart(bool montrerLabel0) {
  plat::Form& f = app_.form;
  for (int i = 1; i <= 6; ++i) f.unload("lblLabel", i);
  f.ctl("lblLabel", 0).visible = montrerLabel0;
  for (int i = 1; i <= 16; ++i) f.unload("cmdBouton", i);
  // The start screen's own menu goes with its buttons.
  f.menu("mnuMidiIn").visible = false;
}

void TachesDepart::aide(int index) {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  // The title: the caption of the task button before the help button.
  const std::string titre = index > 0 ? a.form.ctl("cmdBouton", index - 1).caption : std::string();
  auto avecLisezMoi = [&](int n) { return t[n] + kDeuxLignes + t[391]; };
  switch (index) {
    case 0: d.message(avecLisezMoi(390), plat::Buttons::OK, ""); break;
    case 2: d.message(avecLisezMoi(392), plat::Buttons::OK, titre); break;
    // The rules of the mouse entry on scanned pages
    case 4: d.message(avecLisezMoi(393), plat::Buttons::OK, titre); break;
    case 6: d.message(avecLisezMoi(503), plat::Buttons::OK, titre); break;
    case 8: d.message(avecLisezMoi(394), plat::Buttons::OK, titre); break;
    case 10: d.message(t[395], plat::Buttons::OK, titre); break;
    case 12: d.message(avecLisezMoi(396), plat::Buttons::OK, titre); break;
    case 14: {
      for (int n : {397, 916, 917, 918, 919, 920, 828}) d.message(t[n], plat::Buttons::OK, titre);
      std::string presse = t[916];
      for (int n : {917, 918, 919, 920}) presse += kDeuxLignes + t[n];
      d.setClipboardText(presse);
      break;
    }
    case 16: d.message(t[1058], plat::Buttons::OK, titre); break;
    default: break;
  }
}

void TachesDepart::clic(int index) {
  App& a = app_;
  plat::Form& f = a.form;
  if (index == 0 || (index % 2 == 0 && index <= 16)) {
    aide(index);
    return;
  }
  switch (index) {
    case 1:
      lireReglages();
      a.ports.piano->DemarrerEncodagePiano();
      break;
    case 5:
      lireReglages();
      retirerEcranDepart(false);
      a.screen.set(EcranKeyPCNotes);
      a.screen.EcranRetourAide = EcranKeyPCNotes;
      a.Traduire();
      a.ports.pitch->PreparerEcranKeyPC();
      MontrerRecents(a, App::RecentsKey);
      f.menu("mnuBarreQuitter").visible = true;
      break;
    case 7: {
      lireReglages();
      retirerEcranDepart(true);
      f.ctl("cmdBouton", 0).visible = false;
      f.ctl("Fg2", 0).r.height = 7800;
      a.ports.durations->PreparerEcranDurees();
      f.menu("mnuBarreQuitter").visible = true;
      a.screen.EcranRetourAide = EcranDurees;
      a.screen.set(EcranDurees);
      break;
    }
    case 9:
      lireReglages();
      LireMidiNotesSaisies();
      break;
    case 11: {
      lireReglages();
      retirerEcranDepart(true);
      f.ctl("cmdBouton", 0).visible = false;
      for (const char* n : {"lblMessage1", "lblMessage2"}) {
        f.ctl(n).caption.clear();
        f.ctl(n).visible = false;
      }
      for (const char* n : {"mnuOuvrirWik", "mnuSousWik", "mnuTraiter"}) f.menu(n).visible = true;
      f.ctl("Fg2", 0).visible = true;
      a.PartitionChargee = false;
      // An empty 8-column table with its mark list and a fresh undo ring.
      a.song.table.create(tl::TableGrille::kInitialUpper, 8);
      a.song.NbreLignes = 0;
      a.song.MarquesLigne.assign(static_cast<size_t>(tl::TableGrille::kInitialUpper) + 1, std::string());
      a.velocites.etat.MarquesLigne2.assign(a.song.MarquesLigne.size(), std::string());
      a.grid.creerAnneau(8);
      a.ports.velocities->Load_Tempo();
      f.menu("mnuBarreQuitter").visible = true;
      a.screen.EcranRetourAide = EcranVelocites;
      a.screen.set(EcranVelocites);
      break;
    }
    case 13:
      // The import reads the settings itself.
      a.ports.listening->OuvrirMidDefinitif();
      break;
    case 15:
      lireReglages();
      a.ports.velocities->demarrerEnregistrementPianiste();
      break;
    // Pitches picked with the mouse on scanned pages
    case 3:
      retirerEcranDepart(false);
      a.souris.demarrer();
      break;
    default:
      break;
  }
}

void TachesDepart::LireMidiNotesSaisies() {
  App& a = app_;
  const Texts& t = a.texts;
  a.ParametresDialogue.hintIgnored = t[1022];
  const std::string chemin = a.dialogueFichier(t[406], t[1027], "&*.mid");
  if (chemin.empty()) return;
  // Only a file whose name ends in "mid". The work takes its name only
  // once the rows are on the durations screen (the reader names it).
  if (chemin.size() < 3) return;
  if (tl::lowerAscii(chemin.substr(chemin.size() - 3)) != "mid") return;
  a.midiNotesSaisies.lire(chemin);
}

}  // namespace app
