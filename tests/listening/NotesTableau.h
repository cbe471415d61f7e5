// The notes of the velocities table as the program plays them, to compare
// with the notes of a MIDI file (EcritureMidiLecteurs.h).
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "common/Song.h"
#include "listening/EcritureMidiLecteurs.h"
#include "velocities/EcranVelocites.h"

namespace midi_test {

// The milliseconds at the start of each row, as the program plays them: a
// tick lasts 250 / TempoGeneral ms at tempo 120, the tempo column's values
// stretch it from their row on; a time signature's row holds no time.
inline std::vector<double> tempsLignes(const tl::Song& s) {
  std::vector<double> t(static_cast<size_t>(std::max(s.NbreLignes, 0)) + 2, 0);
  double ms = 0, tempo = 120;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    if (tl::Val(s.table.get(r, 7)) > 0) tempo = tl::Val(s.table.get(r, 7));
    t[static_cast<size_t>(r)] = ms;
    if (s.table.get(r, 2) != "FMes") ms += tl::Val(s.table.get(r, 5)) * 250 / s.TempoGeneral * 120 / tempo;
  }
  t[static_cast<size_t>(s.NbreLignes) + 1] = ms;
  return t;
}

// The rows of signatures and pedals, each with its time (EcritureMidiLecteurs.h's
// Marque), in the order rangerMarques compares them.
inline std::vector<Marque> marquesTable(const tl::Song& s) {
  const std::vector<double> t = tempsLignes(s);
  std::vector<Marque> v;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const std::string& f = s.table.get(r, 2);
    const int64_t ms = std::llround(t[static_cast<size_t>(r)]);
    if (f == "Ped" || f == "Ped*") v.push_back({ms, f + " " + s.table.get(r, 3)});
    else if (f == "FArm") v.push_back({ms, f + " " + s.table.get(r, 4)});
    else if (f == "FMes") v.push_back({ms, f + " " + s.table.get(r, 4) + "/" + s.table.get(r, 5)});
  }
  rangerMarques(v);
  return v;
}

// Each note row with the time of its row and of its note-off row (the row
// whose function code is the note's row), in milliseconds: a tick lasts
// 250 / TempoGeneral ms at tempo 120, the tempo column's values stretch it
// from their row on. A note without its note-off row ends at -1; a note-off
// row that names no note row gives a note of pitch -1. Sorted.
inline std::vector<NoteJouee> notesTable(const tl::Song& s) {
  std::vector<NoteJouee> v;
  std::map<int32_t, size_t> ouvertes;  // note row -> its note in v
  const std::vector<double> t = tempsLignes(s);
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const double ms = t[static_cast<size_t>(r)];
    const std::string& f = s.table.get(r, 2);
    if (velocities::estFonctionNote(f)) {
      ouvertes[r] = v.size();
      v.push_back({std::llround(ms), -1, tl::ValInt(s.table.get(r, 3))});
    } else if (!f.empty() && f.find_first_not_of("0123456789") == std::string::npos) {
      const auto it = ouvertes.find(tl::ValInt(f));
      if (it == ouvertes.end()) {
        v.push_back({std::llround(ms), std::llround(ms), -1});
      } else {
        v[it->second].fin = std::llround(ms);
        ouvertes.erase(it);
      }
    }
  }
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace midi_test
