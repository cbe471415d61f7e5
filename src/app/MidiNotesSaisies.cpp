#include "app/MidiNotesSaisies.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "app/App.h"
#include "common/SafeFile.h"
#include "pitch/Decodeur.h"
#include "pitch/FichierMidiPas.h"

namespace app {

void MidiNotesSaisies::lire(const std::string& chemin) {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  tl::Song& s = a.song;
  plat::Form& f = a.form;

  // The file is read and walked whole before anything of the song changes.
  std::error_code ec;
  std::optional<std::string> octets;
  pitch::FichierMidiPas fichier;
  pitch::EchecMidiPas echec;
  bool lu = false;
  {
    plat::BusyCursor sablier(d);
    octets = tl::readWholeFile(chemin, &ec);
    lu = octets && pitch::lireMidiPas(*octets, fichier, &echec);
  }
  if (!octets) {
    const int err = ec.value();
    if (err == EIO || err == ENXIO || err == ENODEV || err == ENOMEDIUM)
      d.message(t[64] + "\r\n" + t[65], plat::Buttons::OK, "");
    else
      d.message(t[66] + chemin, plat::Buttons::OK, "");
    return;
  }
  if (!lu) {
    using R = RefusFichier::Raison;
    RefusFichier refus{echec.sansEntete ? R::PasMidi : R::MidiAbime, 0, 0, static_cast<int64_t>(echec.octet)};
    if (echec.pistes > 0) {
      refus.raison = R::MidiTropDePistes;
      refus.element = static_cast<int64_t>(echec.pistes);
    }
    if (echec.divisionNulle) refus.raison = R::MidiDivisionNulle;
    d.message(a.messageLectureRefusee(chemin, &refus), plat::Buttons::OK, "");
    return;
  }
  if (fichier.notes.aucuneNote()) {
    d.message(t[472], plat::Buttons::OK, t[473]);
    a.EcranEntree();
    return;
  }

  // The notes are named with the sharps or the flats of the file's key
  // signature, from its extreme notes on.
  if (fichier.armature) a.grid.setNomsBemols(*fichier.armature < 0);

  // The command keys: the highest low one and the lowest high one.
  int borneBasse = 0, borneHaute = 0;
  pitch::ChoixBornesImport& choix = choixBornes ? *choixBornes : a.pisteur;
  const bool choisi = choix.choisirBornes(fichier.notes.NotesBasses, fichier.notes.NotesHautes, borneBasse, borneHaute);
  auto cle = [](int k) { return k >= 1 && k <= 127; };
  if (!choisi || !cle(borneBasse) || !cle(borneHaute) || borneBasse >= borneHaute) {
    d.message(t[474], plat::Buttons::OK, t[475]);
    a.EcranEntree();
    return;
  }

  // The rows replace those in hand.
  a.screen.set(EcranImportMidiPiano);
  const int32_t etendue = std::min(std::max(s.NbreLignes, s.LigneCourante), s.table.upperRow());
  for (int32_t r = 1; r <= etendue; ++r)
    for (int c = 0; c <= 3; ++c) s.table.set(r, c, std::string());
  s.LigneCourante = 0;
  pitch::Decodeur decodeur(s, a.grid);
  decodeur.BorneBasse = borneBasse;
  decodeur.BorneHaute = borneHaute;
  decodeur.ecrireMidiPas(fichier);
  // The walk ends in the file's last track.
  s.PisteCourante = fichier.chunks.empty() ? 1 : pitch::FichierMidiPas::piste(fichier.chunks.size() - 1);
  a.grid.setEcrireAuCurseur(false);

  // The durations take the file's name (a *.Dur of that name is proposed
  // when they are saved).
  a.NomFichier = chemin;
  a.NomEtWeg();
  for (int i = 1; i <= 6; ++i) f.unload("lblLabel", i);
  f.ctl("lblLabel", 0).visible = true;
  for (int i = 1; i <= 16; ++i) f.unload("cmdBouton", i);
  a.ports.durations->PreparerEcranDurees();
  if (s.NbreLignes > 0) a.grid.ports().durations->Comptage();
  f.ctl("lblMax").caption = a.grid.ligneCompteurs();
}

}  // namespace app
