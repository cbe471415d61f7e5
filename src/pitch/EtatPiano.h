// The piano entry's one owner: the recording, the track in hand, the bar
// counter, the keyboard's extreme notes, the capture's state between MIDI
// messages and the real pianist's log. The capture, the piano screen, its
// buttons, the *.Pia file and the replay into rows all work on this object,
// which the application holds once.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pitch/EnregistrementPiano.h"

namespace pitch {

// The real pianist's log (screen 60): parallel entries from 1; entry 1 is
// never used, the first event logged is entry 2.
struct LogPianiste {
  std::vector<std::string> LogType;  // "NoteOn", "Noff", "Ped", "Ped*"
  std::vector<int32_t> LogData1, LogData2;
  std::vector<double> LogDelai;  // in 4 ms units since the previous entry
  std::vector<double> LogTemps;  // filled by the conversion of the log
  int32_t NbreLog = 1;
  int32_t CapaciteLog = 0;
  // A recording starts: room for 100000 entries, none used.
  void demarrer();
};

enum class AccordNonHomogene { Aucun, Ouvert, Relache, Ferme };

struct EtatPiano {
  EnregistrementPiano enr;
  // Tracks including the free one: tracks 1..NbrePistes-1 hold notes.
  int NbrePistes = 1;
  int PisteCourante = 1;
  int32_t IndexBarre = 1;
  int32_t NumeroMesure = 1;

  // The keyboard's extreme notes: keys strictly between them are notes, the
  // others commands. 0 until calibrated or read (settings, *.Pia).
  int NoteExtremeBasse = 0, NoteExtremeHaute = 0;
  int BorneBasse = 0, BorneHaute = 0;
  bool NotesExtremesConnues = false;
  // A key is ordinary when it lies strictly between the bounds.
  bool ordinaire(int key) const { return key > BorneBasse && key < BorneHaute; }

  // The capture's state between messages.
  int PremiereToucheExtreme = 0;
  int SecondeToucheExtreme = 0;
  int HauteurNoteEnCours = 0;
  int CompteurTapes = 0;
  int ToucheTenue = 0;
  AccordNonHomogene EtatAccordNonHomogene = AccordNonHomogene::Aucun;
  bool SustainEnfonce = false, SourdineEnfoncee = false;
  std::array<int32_t, 128> ToucheEnfoncee{};
  bool ChoixPisteEnAttente = false;
  bool IgnorerClicListe = false;

  // The real pianist's log and the clock time (ms) of its last entry.
  LogPianiste log;
  int64_t tempsDernierLog = 0;

  // A new recording: one free track, bar tables cleared, capture state reset.
  void nouvelEnregistrement();
};

}  // namespace pitch
