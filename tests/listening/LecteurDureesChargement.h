// The durations player loaded as the listening screen leaves it: the event
// list built from a durations table by the events-only conversion, the
// settings sized, the local tempo table, the tracks placed at a bar.
#pragma once
#include <cstdint>
#include <vector>

#include "app/App.h"
#include "velocities/Evenements.h"
#include "velocities/EvenementsFixture.h"

namespace ecoute_test {

// False when the conversion refused the table.
inline bool chargerEcoute(app::App& a, const std::vector<evt_test::Ligne>& lignes,
                          const std::vector<tl::TempoLocalEntry>& tempi, int32_t depart) {
  tl::TableGrille table = evt_test::table(lignes);
  velocities::Chronologie chronologie;
  const velocities::ResultatChronologie r = velocities::ConstruireEvenements(
      table, static_cast<int32_t>(lignes.size()), {}, a.song.evenements, chronologie);
  if (r.statut != velocities::StatutEvenements::Ok) return false;
  a.song.PisteCourante = r.PisteCourante;
  a.song.PisteReference = r.PisteReference;
  a.song.TempoLocal.assign(1, {});
  for (const tl::TempoLocalEntry& e : tempi) a.song.TempoLocal.push_back(e);
  a.screen.set(app::EcranEcoute);
  listening::Ecoute& e = a.ecoute;
  e.lecteur.dimensionner(r.PisteCourante);
  for (int p = 1; p <= r.PisteCourante; ++p) a.song.ReglagesEcoute[static_cast<size_t>(p)].muet = false;
  e.lecteur.placerAuDebut();
  e.etat.PositionMesure = 0;
  e.etat.EnLecture = false;
  a.grid.ports().listening->NiemeF1EecouterDur(depart);
  return true;
}

}  // namespace ecoute_test
