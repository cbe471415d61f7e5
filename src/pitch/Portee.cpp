#include "pitch/Portee.h"

#include "app/Context.h"
#include "grid/WorkGrid.h"

namespace pitch {

Portee::Portee(app::Context& app, EtatKeyPC& etat, grid::WorkGrid& grille) : app_(app), etat_(etat), grille_(grille) {}

void Portee::PorteeClefSol() { dessiner(1); }
void Portee::PorteeClefFa() { dessiner(2); }
void Portee::PorteeClefUt() { dessiner(3); }

void Portee::dessiner(int32_t clef) {
  etat_.ClefKeyPC = clef == 2 || clef == 3 ? clef : 1;
  etat_.BouleY = 0;
}

void Portee::AfficherBouleKeyPC(int32_t ligne, const std::string& note) { (void)ligne, (void)note; }

void Portee::Image1Click(int index) { (void)index; }

}  // namespace pitch
