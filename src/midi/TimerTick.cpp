#include "midi/TimerTick.h"

#include <algorithm>

#include "app/App.h"

namespace midi {

namespace {
constexpr int64_t kTickMs = 4;
}

void TimerTick::demarrer(int32_t attenteMs) {
  AttenteMs = attenteMs;
  if (!enMarche_ || !app_.svc.timer.enabled()) {
    const int64_t maintenant = app_.svc.clock.nowMs();
    debut_ = maintenant;
    dernierTick_ = maintenant;
    NbreTicks = 0;
    enMarche_ = true;
  }
  app_.svc.timer.setEnabled(true);
}

void TimerTick::arreter() {
  app_.svc.timer.setEnabled(false);
  NbreTicks = 0;
  enMarche_ = false;
}

void TimerTick::Timer() {
  const int64_t maintenant = app_.svc.clock.nowMs();
  if (!enMarche_) {
    // Turned on without demarrer(): count from one tick ago.
    enMarche_ = true;
    debut_ = maintenant - kTickMs;
    dernierTick_ = maintenant - kTickMs;
  }
  const int64_t ecart = maintenant - dernierTick_;
  dernierTick_ = maintenant;

  switch (app_.screen.EcranCourant) {
    case app::EcranEnregistrementPianiste:
      // The recording's clock: one unit a tick, and the units a late tick
      // stood for.
      TicsDepuisEvt += static_cast<int32_t>(std::clamp<int64_t>(ecart / kTickMs, 1, 1 << 20));
      break;
    case app::EcranPhrases:
    case app::EcranEcoute:
      // The players step; each sets the wait before its next step.
      ++NbreTicks;
      if (echu(maintenant)) {
        action(maintenant);
        const std::function<void()> pas = app_.screen.EcranCourant == app::EcranPhrases ? PlayMldAccpt : PlayDur;
        if (pas) pas();
      }
      break;
    case app::EcranDurees:
      ++NbreTicks;
      if (echu(maintenant)) {
        for (int p : {60, 61, 62}) app_.midiOut.envoyer(128, p, 64);
        arreter();
      }
      break;
    case app::EcranKeyPCNotes:
    case app::EcranKeyPCOctaves:
    case app::EcranKeyPCAccords:
      ++NbreTicks;
      if (echu(maintenant)) {
        auto& enCours = app_.midiOut.NotesEnCours;
        for (int p = 1; p <= 127; ++p) {
          for (int32_t n = 0; n < enCours[p]; ++n) app_.midiOut.envoyer(128, p, 64);
          enCours[p] = 0;
        }
        arreter();
      }
      break;
    default:
      break;
  }
}

}  // namespace midi
