// The performance-file command (menu "Fai&re *.Qvx"): unsaved work, the
// route, bars longer than their time signature, note-off tracks, the checks,
// the output velocities and durations, then the writer.
#pragma once

#include <cstdint>
#include <vector>

namespace tl {
struct Song;
}

namespace phrases {

class Phrases;
class FenetreQvx;

// The output velocities (index from 1, rows 1..NbreLignes + 200) from the
// velocity and Velo% columns: zone by zone between anchors, gradual after ">".
std::vector<int16_t> calculerVeloSortie(const tl::Song& s);
// The output durations in ticks at tempo 120 from the duration and tempo
// columns, scaled by the general tempo (0 taken as 120).
std::vector<int32_t> calculerDureeCalculee(const tl::Song& s, int32_t tempoGeneral);
// A duration of the table (in ticks at tempo 120 once the tempo column is
// folded in) as the song's general tempo plays it: a tick lasts
// 250 / TempoGeneral ms, so the result is ticks × 120 / TempoGeneral, rounded.
// A MIDI import folds the file's division in (TempoGeneral = division / 2).
// No general tempo (0 or below) reads as 120; durations below 1 stay.
int32_t dureeAuTempoGeneral(int32_t ticks, int32_t tempoGeneral);

class CommandeQvx {
 public:
  explicit CommandeQvx(Phrases& p) : p_(p) {}

  // The window's side of the writer (installed by the wiring).
  FenetreQvx* fenetre = nullptr;

  // The menu's click (also the end of a MIDI import, with SortieApresImport).
  void mnuFichierSortieClick();
  // Back on the velocities screen with the table as it stands.
  void reconstruireEcranVelocites();

 private:
  Phrases& p_;
  void executer();
  // Bars longer than their time signature split (after the question).
  void scinderMesures();
  // Every note-off takes its note-on's track.
  void pistesNoteOff();
};

}  // namespace phrases
