// Small durations tables and event lists for the event-list tests, and a
// short text per event to compare lists with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Song.h"
#include "velocities/Evenements.h"

namespace evt_test {

struct Ligne {
  std::string c1, c2, c3;
};

inline tl::TableGrille table(const std::vector<Ligne>& lignes) {
  tl::TableGrille t(static_cast<int>(lignes.size()) + 2, 5);
  int r = 0;
  for (const Ligne& l : lignes) {
    ++r;
    t.set(r, 1, l.c1);
    t.set(r, 2, l.c2);
    t.set(r, 3, l.c3);
  }
  return t;
}

// "On60/63 d480" (per-track form) or "FM60 d0", "@3 60 d0" (a note-off
// linked to event 3), "F1E d0", "FMes3/4 d0", "FArm-2 d0", "0 d240".
inline std::string texte(const tl::ListeEvenements& e, int32_t i) {
  const auto k = static_cast<size_t>(i);
  const int32_t t = e.TypeEvenement[k];
  std::string s;
  const std::string code = std::to_string(e.HauteurEvenement[k]);
  switch (t) {
    case velocities::GenreNoteOn: s = "On" + code + "/" + std::to_string(e.VelociteEvenement[k]); break;
    case velocities::GenreNoteOff: s = "Off" + code; break;
    case velocities::GenreFMes: s = "FMes" + code + "/" + std::to_string(e.VelociteEvenement[k]); break;
    case velocities::GenreF1E: s = "F1E"; break;
    case velocities::GenreZero: s = "0"; break;
    case velocities::GenreVide: s = "_"; break;
    default:
      s = velocities::estLien(t) ? "@" + std::to_string(velocities::lienVers(t)) + " " + code
                                 : velocities::texteGenre(t) + code;
  }
  return s + " d" + std::to_string(e.DureeEvenement[k]);
}

inline std::vector<std::string> textes(const tl::ListeEvenements& e, int32_t de, int32_t a) {
  std::vector<std::string> v;
  for (int32_t i = de; i <= a; ++i) v.push_back(texte(e, i));
  return v;
}

// Events of track k of a per-track list.
inline std::vector<std::string> piste(const tl::ListeEvenements& e, int k) {
  return textes(e, e.FinPiste[static_cast<size_t>(k - 1)] + 1, e.FinPiste[static_cast<size_t>(k)]);
}

// A per-track list written by hand: per track, events (kind, code, velocity, duration).
struct Ev {
  int32_t genre, code, velocite, duree;
};
inline tl::ListeEvenements parPiste(const std::vector<std::vector<Ev>>& pistes) {
  tl::ListeEvenements e;
  int32_t n = 0;
  for (const auto& p : pistes) n += static_cast<int32_t>(p.size());
  e.resize(5 * n + 5);
  int32_t i = 0;
  int k = 0;
  for (const auto& p : pistes) {
    ++k;
    for (const Ev& ev : p) {
      ++i;
      const auto x = static_cast<size_t>(i);
      e.TypeEvenement[x] = ev.genre;
      e.PisteEvenement[x] = k;
      e.HauteurEvenement[x] = ev.code;
      e.VelociteEvenement[x] = ev.velocite;
      e.DureeEvenement[x] = ev.duree;
    }
    e.FinPiste[static_cast<size_t>(k)] = i;
  }
  return e;
}
inline Ev on(int32_t code, int32_t duree) { return {velocities::GenreNoteOn, code, 63, duree}; }
inline Ev off(int32_t code, int32_t duree) { return {velocities::GenreNoteOff, code, 64, duree}; }
inline Ev barre(int32_t compte) { return {velocities::GenreNoteOn, velocities::kCodeBarre, compte, 0}; }

}  // namespace evt_test
