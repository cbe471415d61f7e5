#include "midi/TimerTick.h"

#include <algorithm>
#include <limits>

#include "context/Context.h"
#include "midi/MidiOut.h"

namespace midi {

namespace {
constexpr int64_t kTickMs = 4;
// Steps run by one tick ahead of time, at most.
constexpr int kPasParTickMax = 32;

// The screens on which the tick waits for `AttenteMs`.
bool ecranAttente(int ecran) {
  switch (ecran) {
    case app::EcranPhrases:
    case app::EcranEcoute:
    case app::EcranDurees:
    case app::EcranKeyPCNotes:
    case app::EcranKeyPCOctaves:
    case app::EcranKeyPCAccords:
    // The flash of the mouse-entry screen
    case app::EcranSaisieSouris:
      return true;
    default:
      return false;
  }
}
}  // namespace

void TimerTick::repartir(int64_t depuis) {
  debut_ = depuis;
  dernierTick_ = depuis;
  resteMs_ = 0;
  NbreTicks = 0;
  enMarche_ = true;
}

void TimerTick::demarrer(int32_t attenteMs) {
  AttenteMs = attenteMs;
  avance_ = midiOut_.avanceMs();
  const int64_t maintenant = app_.svc.clock.nowMs();
  if (!enMarche_ || !app_.svc.timer.enabled()) repartir(maintenant);
  rearmer(maintenant);
  app_.svc.timer.setEnabled(true);
}

void TimerTick::arreter() {
  // What was handed over ahead of time does not outlive the stop.
  midiOut_.annulerEnAttente();
  app_.svc.timer.setEnabled(false);
  app_.svc.timer.setIntervalMs(static_cast<int>(kTickMs));
  NbreTicks = 0;
  enMarche_ = false;
}

void TimerTick::rearmer(int64_t maintenant) {
  int64_t ms = kTickMs;
  const int ecran = app_.screen.EcranCourant;
  const int64_t avance = ecran == app::EcranPhrases || ecran == app::EcranEcoute ? avance_ : 0;
  if (enMarche_ && ecranAttente(ecran)) ms = std::clamp<int64_t>(echeance() - avance - maintenant, 1, kTickMs);
  app_.svc.timer.setIntervalMs(static_cast<int>(ms));
}

void TimerTick::Timer() {
  const int64_t maintenant = app_.svc.clock.nowMs();
  // Turned on without demarrer(): count from one tick ago.
  if (!enMarche_) repartir(maintenant - kTickMs);
  const int64_t ecart = maintenant - dernierTick_;
  dernierTick_ = maintenant;

  switch (app_.screen.EcranCourant) {
    case app::EcranEnregistrementPianiste: {
      // The recording's clock: the time since the last tick in 4 ms units,
      // what is short of a unit carried to the next tick.
      const int64_t ms = resteMs_ + std::max<int64_t>(ecart, 0);
      resteMs_ = ms % kTickMs;
      TicsDepuisEvt = static_cast<int32_t>(std::min<int64_t>(
          int64_t{TicsDepuisEvt} + ms / kTickMs, std::numeric_limits<int32_t>::max()));
      break;
    }
    case app::EcranPhrases:
    case app::EcranEcoute: {
      // The players step; each sets the wait before its next step. Ahead
      // of time, every step due within the look-ahead runs now, its notes
      // stamped with its due time.
      ++NbreTicks;
      avance_ = midiOut_.avanceMs();
      StepPlayer* lecteur = app_.screen.EcranCourant == app::EcranPhrases ? PlayMldAccpt : PlayDur;
      for (int pas = 0; pas < kPasParTickMax && enMarche_ && echuAvecAvance(maintenant); ++pas) {
        action();
        if (avance_ <= 0) {
          lecteur->pas();
          break;
        }
        MidiOut::Echeance due(midiOut_, debut_);
        lecteur->pas();
        // A step that leaves no wait, or one from a player that stopped,
        // comes again on the next tick, as it does without look-ahead.
        if (AttenteMs <= 0 || !app_.svc.timer.enabled()) break;
      }
      break;
    }
    case app::EcranDurees:
      ++NbreTicks;
      if (echu(maintenant)) {
        for (int p : {60, 61, 62}) midiOut_.EnvoyerMidi(128, p, 64);
        arreter();
      }
      break;
    case app::EcranKeyPCNotes:
    case app::EcranKeyPCOctaves:
    case app::EcranKeyPCAccords:
      ++NbreTicks;
      if (echu(maintenant)) {
        auto& enCours = midiOut_.NotesEnCours;
        for (int p = 1; p <= 127; ++p) {
          for (int32_t n = 0; n < enCours[p]; ++n) midiOut_.EnvoyerMidi(128, p, 64);
          enCours[p] = 0;
        }
        arreter();
      }
      break;
    // The flash of the mouse-entry screen
    case app::EcranSaisieSouris:
      // The clef pictures and the page labels get their borders back, the
      // page view the focus.
      ++NbreTicks;
      if (echu(maintenant)) {
        arreter();
        plat::Form& f = app_.form;
        for (int i = 0; i <= 2; ++i)
          if (f.has("Image1", i)) f.ctl("Image1", i).border = true;
        for (int i : {4, 5})
          if (f.has("lblLabel", i)) f.ctl("lblLabel", i).border = true;
        f.setFocus("Picture2");
      }
      break;
    default:
      break;
  }
  if (app_.svc.timer.enabled()) rearmer(app_.svc.clock.nowMs());
}

}  // namespace midi
