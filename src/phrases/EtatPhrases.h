// The phrases subsystem's state between procedures: the phrases screen's
// per-row arrays, its settings, and the phrase-list player's playback state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace phrases {

// ">" (a ramp that continues) in the velocity and tempo arrays.
inline constexpr int32_t kRampe = -31117;

struct EtatPhrases {
  // --- The per-row arrays of the phrases screen (index 1..capacity) --------
  // Rows 1..NbreLignes (the song's count) are in use; the capacity is fixed
  // at entry, 1.5 times the rows then.
  int32_t Capacite = 0;
  std::vector<int32_t> PisteEvenement;
  std::vector<std::string> TypeEvenement;
  std::vector<int32_t> HauteurEvenement;
  std::vector<int32_t> VelociteEvenement;  // playing velocity
  std::vector<int32_t> DureeEvenement;     // playing duration (ticks at 120)
  std::vector<std::string> MesuresLignes;  // bar text of a bar-line row
  std::vector<std::string> VeloPctLignes;
  std::vector<int32_t> ParamLigne;
  std::vector<int32_t> DureeLignes;
  std::vector<int32_t> VeloLignes;   // kRampe for ">"
  std::vector<int32_t> TempoLignes;  // kRampe for ">"
  std::vector<std::string> MarquesLignesPhrases;

  // --- Screen state ----------------------------------------------------------
  std::string PartieJouee = "Duo";  // "Duo", "Mld", "Accpt"
  bool SonsDifferents = false;
  int32_t OffsetMelodie = 0;  // -30..30
  bool PedaleOuverte = false;
  bool CouleurPedaleRouge = true;  // red, else blue
  bool ChangerCouleurPedale = false;
  // Melody sound ("1" piano, "2" accordion), part heard ("d", "m", "a"),
  // accompaniment sound, the loudness line (two digits): written when the
  // screen is left, read on entry, stored in the settings file at closing.
  std::string ReglagesPhrases;

  // --- Playback state (the phrase-list player) -------------------------------
  bool EnLecture = false;
  enum Action { Sauter = 0, Note = 1, Pedale = 33, Marqueur = 35 };
  int EtatLecturePhrases = Sauter;
  bool PremierPasLecture = false;
  bool PedaleEnfoncee = false;
  int32_t StatutMidi = 0;
  bool FAMoinsSansAccent = false;
  // Enter held while playing, and the pedal passages recorded meanwhile.
  bool EntreeRecue = false;
  std::vector<int32_t> EvenementsPedale;
  int32_t NbreEvenementsPedale = 0;

  // Per row of the velocity table (index from 1): the output velocity and
  // the output duration (ticks at tempo 120) the command computes.
  std::vector<int16_t> VeloSortie;
  std::vector<int32_t> DureeCalculee;
  // The command runs at the end of a MIDI import: its questions are answered
  // without asking.
  bool SortieApresImport = false;

  // Both lists of a playback hold at most this many entries; a new entry is
  // refused when fewer than 5 places remain.
  static constexpr int32_t kMaxListesLecture = 10000;
  bool PauseLecture = false;  // Space started or stopped the player and is still down
  bool EntreeTenue = false;   // Enter is down
  // The phrase starts typed during the playback: rows, ascending, no repeats.
  std::vector<int32_t> ArretsLecture;
  int32_t NbrePhrasesTapees = 0;
  // Per pitch: a channel-1 note was sounding as Enter went down.
  std::array<bool, 128> NotesSoutenues{};
  int32_t TempoAvantChiffre = 0;  // the tempo shown when a digit was typed on the tempo list
  // EvenementsPedale holds entries 1..NbreEvenementsPedale (entry 0 unused).
  // Appends `ligne`; false when the list is full.
  bool ajouterEvenementPedale(int32_t ligne) {
    if (NbreEvenementsPedale > kMaxListesLecture - 5) return false;
    EvenementsPedale.resize(static_cast<size_t>(NbreEvenementsPedale) + 1);
    EvenementsPedale.push_back(ligne);
    ++NbreEvenementsPedale;
    return true;
  }
  void viderEvenementsPedale() {
    EvenementsPedale.assign(1, 0);
    NbreEvenementsPedale = 0;
  }
};

}  // namespace phrases
