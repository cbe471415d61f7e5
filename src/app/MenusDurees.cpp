#include "app/MenusDurees.h"

#include <filesystem>
#include <system_error>

#include "app/App.h"
#include "app/QuestionEnregistrer.h"
#include "app/Settings.h"
#include "common/FileNames.h"
#include "durations/FichierDurees.h"

namespace app {

std::string MenusDurees::legendeFichierDurees() {
  return app_.NomFichier.empty() ? std::string() : app_.legendeFichier(".Dur");
}

void MenusDurees::montrerRecentsDurees() { MontrerRecents(app_, App::RecentsDur); }

std::string MenusDurees::choisirFichierDur() {
  return app_.dialogueFichier(app_.texts[153], app_.texts[1032], "*.dur");
}

void MenusDurees::reprendreFichier(const durations::FichierDurees& f) {
  if (!f.NomPartition.empty()) app_.partition.NomPartition = f.NomPartition;
}

void MenusDurees::mnuOuvrirDurClick() {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  grid::GridKeys& k = a.gridKeys;
  if (a.screen.EcranCourant == EcranCalculEvenements) {
    d.beep();
    return;
  }
  // The pane turns its page as for a "%" typed on the grid; no key-up of
  // that key will follow here, so the user's next key stays the user's.
  if (a.form.ctl("Picture4").visible) {
    a.grid.ports().score->PartitionKeyPress('%');
    k.setReponseOui("Non");
  }

  // Unsaved work: Yes keeps it in hand so that the user saves it first.
  const bool blocNotes = a.ModeBlocNotes || k.BlocNotesListeActive();
  if (a.song.Modifie) {
    if (garderTravail(a, Famille::Durees)) {
      if (blocNotes) k.setValeurRelais(kLectureDureesArretee);
      return;
    }
    if (blocNotes) a.song.Modifie = false;
  }
  if (blocNotes) {
    // The Notepad side panels close.
    a.form.unload("Fg2", 1);
    a.form.ctl("lstBloc").visible = false;
    a.form.ctl("txtPalm").visible = false;
    k.setEtatListeBlocNotes("Invisible");
    a.ModeBlocNotes = false;
    k.setBlocNotesListeActive(false);
    a.grid.restaurerAideGrille();
  }

  // The file: from the recent list or the dialog. The names of the file in
  // hand change only once the new one was read.
  const std::string nomAvant = a.NomFichier, dossierAvant = a.DossierFichier;
  auto arreter = [&] {
    a.NomFichier = nomAvant;
    a.DossierFichier = dossierAvant;
    if (blocNotes) k.setValeurRelais(kLectureDureesArretee);
  };
  std::string chemin;
  if (auto recent = prendreCheminRecent(a, App::RecentsDur)) chemin = *recent;
  else chemin = a.dialogueFichier(t[153], t[1027], "&*.dur");
  if (chemin.empty()) {
    arreter();
    return;
  }
  if (!durations::estCheminDur(chemin)) {
    d.message(t[996], plat::Buttons::OK, t[154]);
    arreter();
    return;
  }

  durations::FichierDurees lu;
  durations::LectureDurees r;
  durations::EndroitDurees ou;
  {
    plat::BusyCursor sablier(d);
    r = a.durees.ouvrir(chemin, a.song, lu, a.dureesEcran.contexte(), a.dureesEcran.grille, &ou);
  }
  if (r != durations::LectureDurees::Ok) {
    durations::direLectureRefusee(a, chemin, r, ou);
    arreter();
    return;
  }

  a.NomFichier = chemin;
  a.NomEtWeg();
  a.partition.NomPartition = lu.NomPartition;
  if (lu.avecTrilleStaccato && a.grid.TrilleStaccato()) *a.grid.TrilleStaccato() = lu.TrilleStaccato;
  ajouterRecent(a, App::RecentsDur, chemin);
  a.dureesEcran.afficherFichierLu(lu, *a.ports.score);
}

bool MenusDurees::MenuSousDurClick() {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  grid::GridKeys& k = a.gridKeys;
  if (a.song.NbreLignes == 0 || a.screen.EcranCourant == EcranCalculEvenements) {
    d.beep();
    return true;
  }
  if (k.ValeurRelais() == kEcritureDureesEchouee) k.setValeurRelais(0);
  const std::string nomAvant = a.NomFichier, dossierAvant = a.DossierFichier;
  // Only the *.Dur read or written here is replaced without a question.
  const std::string enCours = fichierEnMain(a, App::RecentsDur);
  const std::string choisi = a.dialogueFichier(t[408], t[1032], "&*.Dur", nomAvant, true, enCours,
                                            [](const std::string& c) { return durations::cheminDur(c); });
  if (choisi.empty()) return true;

  // The name always ends in ".Dur"; once the file is written, the user is
  // told when it was changed.
  bool avertir = false;
  const std::string chemin = durations::cheminDur(choisi, &avertir);

  durations::EcritureDurees e;
  e.FichierErreursBlo = a.dureesEcran.FichierErreursBlo;
  e.TrilleStaccato = a.ModeBlocNotes ? a.grid.TrilleStaccato() : nullptr;
  e.NomPartition = a.partition.NomPartition;
  e.NomsBemols = a.grid.NomsBemols();
  std::error_code ec;
  bool ecrit;
  {
    plat::BusyCursor sablier(d);
    ecrit = a.durees.enregistrer(chemin, a.song, e, &ec);
  }
  // Changed bar-number marks are saved in either case.
  if (a.partition.ScoModifie) {
    a.ports.score->EnregistrerSousSco();
  }
  if (!ecrit) {
    // The old file, if any, is as it was; the work stays marked changed.
    a.NomFichier = nomAvant;
    a.DossierFichier = dossierAvant;
    k.setValeurRelais(kEcritureDureesEchouee);
    d.message(a.messageEcritureEchouee(chemin, ec), plat::Buttons::OK);
    return false;
  }
  if (avertir) d.message(t[994] + std::string(tl::fileNameOf(chemin)) + t[1046], plat::Buttons::OK);
  a.NomFichier = chemin;
  a.NomEtWeg();
  a.form.caption = a.legendeFichier(".Dur");
  ajouterRecent(a, App::RecentsDur, chemin);
  MontrerRecents(a, App::RecentsDur);
  if (a.form.ctl("Picture4").visible) a.form.ctl("lblLabel", 0).r.height = 1500;
  return true;
}

}  // namespace app
