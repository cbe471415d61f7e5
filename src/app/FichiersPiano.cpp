#include "app/FichiersPiano.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "app/App.h"
#include "app/Settings.h"
#include "common/FileNames.h"
#include "pitch/FichierPia.h"

namespace app {

namespace {

// The menus act as the hidden piano buttons they stand for.
void presserBouton(App& a, int index) {
  a.MenuFichierOuvert = false;
  if (a.screen.EcranCourant != EcranSaisiePiano) {
    a.OuvertureRecent = false;
    a.svc.dialogs.beep();
    return;
  }
  a.cmdBoutonClick(index);
}

}  // namespace

void FichiersPiano::mnuOuvrirPit() { presserBouton(app_, 2); }
void FichiersPiano::mnuSousPit() { presserBouton(app_, 3); }

void FichiersPiano::LireFichierPia() {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  pitch::EtatPiano& e = a.etatPiano;
  // Unsaved work: Yes keeps it in hand so that the user saves it first.
  if (a.garderTravailPiano()) {
    a.OuvertureRecent = false;
    return;
  }
  std::string chemin;
  if (auto recent = prendreCheminRecent(a, App::RecentsPia)) chemin = *recent;
  else chemin = a.dialogueFichier(t[179], t[1027], "&*.pia");
  if (chemin.empty()) return;

  // The whole file is read into a new recording before anything in hand
  // changes.
  pitch::FichierPia lu;
  pitch::LecturePia r;
  pitch::EndroitPia ou;
  {
    plat::BusyCursor sablier(d);
    r = pitch::lireFichierPia(chemin, lu, nullptr, &ou);
  }
  if (r != pitch::LecturePia::Ok) {
    // A file that could not be read says no more than its name.
    const RefusFichier refus = refusLecture(r, ou.item, 0, ou.octet);
    d.message(a.messageLectureRefusee(chemin, r == pitch::LecturePia::Illisible ? nullptr : &refus),
              plat::Buttons::OK);
    return;
  }
  // Without extreme notes in the file, those of this keyboard must be known.
  if (!lu.avecExtremes && !e.NotesExtremesConnues) {
    d.message(t[470], plat::Buttons::OK, t[471]);
    return;
  }

  e.enr = std::move(lu.enr);
  e.NbrePistes = lu.NbrePistes;
  if (lu.avecExtremes) {
    e.NoteExtremeBasse = e.BorneBasse = lu.NoteExtremeBasse;
    e.NoteExtremeHaute = e.BorneHaute = lu.NoteExtremeHaute;
    e.NotesExtremesConnues = true;
  }
  if (lu.avecNomPartition) a.partition.NomPartition = lu.NomPartition;
  // Recording resumes in the last track, at its last mark.
  e.PisteCourante = lu.PisteCourante;
  e.IndexBarre = lu.IndexBarre;
  e.NumeroMesure = lu.NumeroMesure;

  ajouterRecent(a, App::RecentsPia, chemin);
  MontrerRecents(a, App::RecentsPia);
  a.NomFichier = chemin;
  a.NomEtWeg();
  // The track list with the last recorded track chosen, as a click on it.
  a.ecranPiano.remplirListePistes(std::max(e.NbrePistes - 2, 0));
  a.ecranPiano.lstListeClick();
  // The recording goes on where the file ended: a track with notes is
  // continued, never emptied by the option the free track had left.
  if (e.NbrePistes >= 2) {
    a.form.ctl("optContinuerPiste").value = true;
    a.form.ctl("optPisteVierge").value = false;
  }
  if (a.form.has("cmdBouton", 2)) a.form.ctl("cmdBouton", 2).fontSize = a.taille(7, 1);
  a.song.Modifie = false;
  a.form.caption = a.legendeFichier(".pia");
  // The file's score, full width, and the place where recording resumes:
  // the pane and the bar label on that bar.
  a.partition.ZoomPartition = score::ZoomLargeur;
  a.ports.score->OuvrirSco();
  a.grid.setPartitionAActualiser(true);
  int32_t mesure = e.NumeroMesure;
  a.grid.ports().score->AfficherPartitionEnNMes(mesure);
  a.ecranPiano.AfficherEndroitPiano();
}

void FichiersPiano::EnregistrerPit() {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  const pitch::EtatPiano& e = a.etatPiano;
  if (e.enr.NbreCodesPiste(1) == 0) {
    d.beep();
    return;
  }
  // Proposed: the file in hand, else the last *.Pia used.
  const std::string nomAvant = a.NomFichier, dossierAvant = a.DossierFichier;
  const std::string propose = nomAvant.empty() ? a.Recents[App::RecentsPia][0] : nomAvant;
  // Only the *.Pia read or written here is replaced without a question.
  const std::string enCours = fichierEnMain(a, App::RecentsPia);
  const std::string choisi = a.dialogueFichier(t[178], t[1032], "&*.pia", propose, true, enCours,
                                            [](const std::string& c) { return pitch::cheminPia(c); });
  if (choisi.empty()) {
    a.NomFichier = nomAvant;
    a.DossierFichier = dossierAvant;
    return;
  }

  // The name always ends in ".Pia"; once the file is written, the user is
  // told the name when the one chosen lacked it.
  bool avertir = false;
  const std::string chemin = pitch::cheminPia(choisi, &avertir);
  a.NomFichier = chemin;
  a.NomEtWeg();

  pitch::FichierPia f;
  f.NomPartition = a.partition.NomPartition;
  f.NoteExtremeBasse = e.NoteExtremeBasse;
  f.NoteExtremeHaute = e.NoteExtremeHaute;
  f.NbrePistes = e.NbrePistes;
  f.enr = e.enr;
  std::error_code ec;
  bool ecrit;
  {
    plat::BusyCursor sablier(d);
    ecrit = pitch::enregistrerPia(chemin, f, &ec);
  }
  if (!ecrit) {
    // The old file, if any, is as it was; the recording stays marked changed.
    a.NomFichier = nomAvant;
    a.DossierFichier = dossierAvant;
    d.message(a.messageEcritureEchouee(chemin, ec), plat::Buttons::OK);
    return;
  }
  if (avertir) d.message(t[994] + std::string(tl::fileNameOf(chemin)), plat::Buttons::OK);
  a.song.Modifie = false;
  a.form.caption = a.legendeFichier(".Pia");
  ajouterRecent(a, App::RecentsPia, chemin);
  MontrerRecents(a, App::RecentsPia);
}

}  // namespace app
