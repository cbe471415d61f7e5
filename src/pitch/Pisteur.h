// The track dialog: one modal dialog that asks, by the caller's screen and
// request, for the extreme notes of a MIDI file (9), the time signature that
// applies across tracks (49), the melody tracks, a range of whole bars ("$")
// or a transposition from an unfamiliar clef (41, 42, 43). Each question has
// its own entry point; the dialog itself is a plat::TrackDialogModel shown
// through the dialogs service, this object being its controller.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "durations/FenetreDurees.h"
#include "platform/TrackDialog.h"

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid

namespace pitch {

// The extreme notes of a MIDI file of step-entered notes: from its six
// lowest keys (ascending, 25000 empty) and six highest (descending, -1
// empty), the user's choice of the highest low command key and the lowest
// high command key. False (bounds left 0) when the user chose none.
class ChoixBornesImport {
 public:
  virtual ~ChoixBornesImport() = default;
  virtual bool choisirBornes(const std::array<int, 6>& notesBasses, const std::array<int, 6>& notesHautes,
                             int& borneBasse, int& borneHaute) = 0;
};

using MesuresPisteur = durations::MesuresPisteur;

class Pisteur : public ChoixBornesImport, public durations::DialoguePistes, public plat::TrackDialogController {
 public:
  Pisteur(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches);

  // --- Entry points, one per question --------------------------------------
  // The extreme notes of a MIDI file being read (screen 9).
  bool choisirBornes(const std::array<int, 6>& notesBasses, const std::array<int, 6>& notesHautes, int& borneBasse,
                     int& borneHaute) override;
  // The time signature that applies to all tracks (screen 49): OK rewrites
  // the time-signature rows of the tracks (the old value kept in column 3).
  // True when rows were rewritten.
  bool mesuresDifferentes(const MesuresPisteur& mesures) override;
  // The melody tracks among tracks 1..DernierePisteMidi: true on OK, with
  // PistesChoisies (1 melody, 0 accompaniment) and FocusBlocNotes "Bon".
  bool pistesMelodie(int DernierePisteMidi);
  std::vector<int> PistesChoisies;  // index from 1
  // A range of whole bars (screens 3, 4, 15, 18): true when AncreSelection
  // and BoutSelection of the grid were set.
  bool selectionMesures();
  // A transposition from an unfamiliar clef (screens 41, 42, 43 in turn).
  void transpositionClef() override;

  // The durations grid's "$".
  bool dialogueSelectionMesures() override { return selectionMesures(); }

  // A note label of the unfamiliar-clef list (the grid's NoteString on
  // screen 41).
  void ajouterNoteClefInconnue(const std::string& label) { model_.notes.items.push_back(label); }

  // The key signature reached from `ArmatureOriginale` by `Transposition`
  // semitones (sharps positive, flats negative).
  int16_t Armat(int32_t ArmatureOriginale, int32_t Transposition) const;

  // --- The clef transposition's choices and results -------------------------
  std::string ClefPeuConnue, ClefConnue;  // "sol", "fa", "ut"
  int NotePeuConnue = 0, NoteConnue = 0;
  int EcartTransposition = 0;
  int TranspositionReduite = 0;  // t: the transposition within an octave, toward C
  int ArmatureAtteinte = 0;      // a: the key signature of the key t reaches from C
  // The list positions chosen last time (-1 none), kept between openings.
  int ClefPeuConnueChoisie = -1, NotePeuConnueChoisie = -1, ClefConnueChoisie = -1, NoteConnueChoisie = -1;

  // The model as last laid out (what the dialog shows).
  const plat::TrackDialogModel& modele() const { return model_; }

  // --- Controller --------------------------------------------------------
  bool ok() override;
  bool cancel() override;
  void closeBox() override;
  void checkClicked(int index) override;
  void clefClicked() override;

 private:
  enum class Mode { Extremes, Mesures, Melodie, Selection, Clef };

  app::Context& app_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  plat::TrackDialogModel model_;
  Mode mode_ = Mode::Selection;
  bool RappelFait = false;
  bool CocheEnCours = false;
  std::array<int, 49> ArmaturesChromatiques{};  // entries 1..48

  // Mode inputs and results.
  std::array<int, 6> notesBasses_{}, notesHautes_{};
  std::vector<int> optionsBasses_, optionsHautes_;  // the note of each option
  int BorneBasseImport = 0, BorneHauteImport = 0;
  MesuresPisteur mesures_;
  bool mesuresRecrites_ = false;
  bool melodieChoisie_ = false;
  bool selectionFaite_ = false;

  // Common load and the showing.
  void charger(Mode mode);
  void montrer();
  void fermer();
  int largeurEcran() const;
  int hauteurEcran() const;
  std::string enLangue(const char* fr, const char* nl, const char* en) const;

  // Layouts.
  void disposerSelection();  // whole bars, and the bars of the transposition
  void disposerClef();
  void selectionnerClefNote(int clef, int note, int premiere);

  // OKs.
  void okExtremes();
  void okMesures();
  void okMelodie();
  void okSelection();
  bool okClefInconnue();
  bool okClefConnue();
  void okTransposition();

  // Rows.
  const std::string& col(int32_t r, int c) const;
  int32_t debutPiste(int32_t ligne) const;
  // The rows a range of typed bars covers: [debut, fin) of the rows, false
  // when the first bar was not found.
  bool trouverMesures(int premiereMesure, int derniere, int mesureDepart, int32_t& debut, int32_t& fin) const;
  int mesureDeLigne(int32_t ligne) const;
  void relabel(int32_t ligne, int32_t note);
};

}  // namespace pitch
