#include "pitch/EcranKeyPC.h"

#include "app/Context.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"

namespace pitch {

EcranKeyPC::EcranKeyPC(app::Context& app, EtatKeyPC& etat, Portee& portee, grid::WorkGrid& grille,
                       grid::GridKeys& touches, midi::MidiOut& midiOut)
    : app_(app), etat_(etat), portee_(portee), grille_(grille), touches_(touches), midiOut_(midiOut) {}

void EcranKeyPC::PreparerEcranKeyPC() { etat_.nouvelleEntree(); }

void EcranKeyPC::dessinerPorteeKeyPC() { portee_.dessiner(etat_.ClefKeyPC); }

void EcranKeyPC::nouvelleEntree() { PreparerEcranKeyPC(); }

void EcranKeyPC::AfficherEndroitKey() {}

void EcranKeyPC::etapeSuivante() {}

}  // namespace pitch
