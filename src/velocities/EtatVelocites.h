// The state of the velocities subsystem that lives between its procedures:
// one owner (velocities::Velocites::etat). The velocity table itself is the
// song's table (tl::Song: table, MarquesLigne, TempoLocal, evenements).
// Each part keeps its fields in its own block below.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Song.h"
// The application's long work guard
#include "context/Context.h"

namespace velocities {

struct EtatVelocites {
  // --- The conversion of the durations table --------------------------------
  bool ConversionPourEcoute = false;  // an events-only conversion runs
  bool ExportDemande = false;         // the MIDI export of the durations screen asked for it
  bool PremiereMesureCompletee = false;
  bool ImportGardeOrdre = false;      // the MIDI import keeps simultaneous events in order

  // --- The velocities screen ------------------------------------------------------
  // The second mark list (the marks as last shown); the work grid's undo
  // reaches it through WorkGrid::MarquesLigne2.
  tl::TextesParLigne MarquesLigne2;
  // Track-role labels "#n=FM" / "#n=FA", entries 1..256.
  std::array<std::string, 257> ListeSigneEgal{};
  bool ZoneFixee = false;

  // The kinds of the event list as texts, index from 1 ("FM", "F1E", a
  // note-off's "12"...): the merged list the conversion or the MIDI import
  // leaves for the velocities screen's fill.
  std::vector<std::string> GenresEvenements;
  // The MIDI import's tempo map, index from 1: ticks during which entry k
  // holds, and its tempo in quarter notes a minute.
  std::vector<int32_t> TempsImport, DureeImport;
  // The phrases screen's per-row lists, index from 1, read back by the fill
  // from that screen: the code (a declared track's role may prefix it, "FM:"),
  // the signature text (FArm, FMes), Velo%, Durée, Velo, Tempo (-31117 for a
  // gradual change) and the marks.
  struct LignesPhrases {
    std::vector<std::string> Fct, ParamLigne, MarquesLignesPhrases;
    std::vector<int32_t> VeloPctLignes, DureeLignes, VeloLignes, TempoLignes;
    void clear() { *this = LignesPhrases{}; }
  } phrases;
  // The application's long work guard
  explicit EtatVelocites(app::Context& app) : TraitementEnCours(app.TraitementEnCours) {}
  bool& TraitementEnCours;  // a conversion runs (the score pane waits)

  // --- Gradual accents ------------------------------------------------------------
  int32_t DebutZone = 0, FinZone = 0;

  // Ticks between two notes of an arpeggio, offered again at the next F3
  // (0 until the first one: 20 is offered).
  int32_t DureeCourteArpege = 0;
  // The Notepad import's request: empty outside it; "w" and a track names the
  // arpeggio's track; "!$Abandon$!" once the user gave up every arpeggio.
  std::string LigneArpegeBlocNotes;
  int32_t NMesBlocNotes = 0, NDureeBlocNotes = 0;  // bar and duration the import shows
  std::string ValeurBlocNotes;                     // "-1": the arpeggio could not be placed

  // The key interpreter's armed states
  int32_t DecalageVelo = 0;          // the relative velocity of the F11 mode
  bool NoteOffAPoser = false;        // K waits for Enter on the note-off's row
  int32_t LigneNoteOnRetenue = 0;    // the note-on that K or D remembered
  bool InsertionArmee = false;       // a first I waits for the second
  bool SaisieNoteFI = false;         // the editor takes the Note text of an FI row next
  // The Notepad velocity import replaying "<": "n Sante..." names track n.
  std::string RejeuAccentsBlocNotes;

  // Its signed pitch bound: negative, notes below its absolute value;
  // positive, notes above it.
  int32_t BorneHorsLimites = 0;
  // The instrumentation text saved after the title.
  std::string Instrumentation;
  // The route flag of the file: set around the conversion's automatic save
  // and by the reader.
  bool ParcoursEtoile = false;
};

}  // namespace velocities
