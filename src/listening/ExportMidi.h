// The MIDI-file export: the options screen (40) and the command that writes
// the durations or the velocities as a standard MIDI file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "phrases/EcranParcours.h"
#include "platform/OpenSave.h"

namespace tl {
class TableGrille;
}

namespace listening {

class Ecoute;

// What the export asks of the main window.
class FenetreExport {
 public:
  virtual ~FenetreExport() = default;
  // The program's save dialog: the path chosen, "" when cancelled. `ecrit`
  // gives the path written for the one chosen (none: that path itself), the
  // file the user is asked to replace.
  virtual std::string dialogueEnregistrer(const std::string& titre, const std::string& bouton,
                                          const std::string& filtre, const std::string& nom,
                                          plat::WrittenPath ecrit = {}) = 0;
  // The name of the file in hand ("" none).
  virtual std::string nomFichier() const = 0;
  // The file in hand's name and folder follow the file written.
  virtual void fichierEcrit(const std::string& chemin) = 0;
};

// The velocity table read for the export, indexed by table row (from 1).
struct TableExport {
  std::vector<std::string> TypeEvenement;
  std::vector<int32_t> PisteEvenement, HauteurEvenement, VelociteEvenement, DureeEvenement, TempoEvenement,
      ParamLigne;
  std::vector<bool> rampeTempo;  // column 7 holds ">"
  int32_t NbreLignes = 0;
};

// The table's rows 1..NbreLignes (velocities layout) as the export reads
// them, the velocities computed from column 6: flat from each value, or
// ramps where the next row holds ">". The first row's velocity becomes 55
// in the table when it is missing.
TableExport lireTableExport(tl::TableGrille& table, int32_t NbreLignes);
// The columns the route's unfolding reads, from the export's table.
phrases::ColonnesDeveloppement colonnesDeveloppement(const TableExport& table);

class ExportMidi {
 public:
  explicit ExportMidi(Ecoute& e) : e_(e) {}

  // The menu "&Midi".
  void mnuMidiFileClick();
  // A key on optM on the options screen: Enter writes the file, Esc leaves.
  void optMKeyPress(int keyAscii);

  // The main window's side, installed once by the wiring.
  void installerFenetre(std::unique_ptr<FenetreExport> f) { fenetre_ = std::move(f); }

 private:
  Ecoute& e_;
  std::unique_ptr<FenetreExport> fenetre_;
  TableExport table_;

  void exportDurees();
  void exportVelocites();
  void MidiSurHD_Tempo();
  // The note row without a track, with its message; false when every note row has one.
  bool pisteManquante();
  void tropDePistes(int nombre);
  // No file: no track holds a note, or (`muettes`) every track stays silent.
  void aucuneNote(bool muettes = false);
  // The bytes written over `chemin`; on failure the file message.
  bool ecrire(const std::filesystem::path& chemin, const std::string& octets);
  void retourVelocites();
};

}  // namespace listening
