// A small table of rows loaded into the phrases screen's per-row arrays, as
// the screen fills them on entry: the phrase-list player's own input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Song.h"
#include "phrases/EtatPhrases.h"

namespace testing_support {

// One row: its code (or, for a note-off, the row of its note-on), pitch or
// pedal kind, playing velocity, playing duration and bar text.
struct LignePhrases {
  std::string type;
  int32_t hauteur = 0, velo = 0, duree = 0;
  std::string mesure{};
};

inline void chargerPhrases(phrases::EtatPhrases& e, tl::Song& s, const std::vector<LignePhrases>& lignes) {
  const auto n = static_cast<int32_t>(lignes.size());
  e.Capacite = n * 3 / 2;
  const auto taille = static_cast<size_t>(e.Capacite) + 1;
  for (auto* v : {&e.PisteEvenement, &e.HauteurEvenement, &e.VelociteEvenement, &e.DureeEvenement, &e.ParamLigne,
                  &e.DureeLignes, &e.VeloLignes, &e.TempoLignes})
    v->assign(taille, 0);
  for (auto* v : {&e.TypeEvenement, &e.MesuresLignes, &e.VeloPctLignes, &e.MarquesLignesPhrases})
    v->assign(taille, std::string());
  for (int32_t r = 1; r <= n; ++r) {
    const LignePhrases& l = lignes[static_cast<size_t>(r - 1)];
    const auto i = static_cast<size_t>(r);
    e.PisteEvenement[i] = 1;
    e.TypeEvenement[i] = l.type;
    e.HauteurEvenement[i] = l.hauteur;
    e.VelociteEvenement[i] = l.velo;
    e.DureeEvenement[i] = l.duree;
    e.MesuresLignes[i] = l.mesure;
  }
  s.NbreLignes = n;
}

}  // namespace testing_support
