// The duration keys of the durations grid: the interpreter of the typed
// characters (duration letters, sums, dots, staccato, Backspace, "J", the
// note letters and octaves of column 1, the chord toggle), Enter and its
// move on to the next row to time (`Descendre`), the bar check shown beside
// the grid, and the key-up commands of the bar copy (Y) and the bar totals
// (W).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "durations/BarTotals.h"
#include "durations/VerificationMesure.h"

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid
namespace midi {
class Voice;
}

namespace durations {

class BarresAuto;
class Durees;
class DurationSteps;
class ZoneCopie;

class TouchesDurees {
 public:
  // Enter reaches the zone copy, the automatic bar lines and the durations'
  // own steps (DurationSteps) when one of them waits for it.
  TouchesDurees(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches, DurationSteps& pas,
                ZoneCopie& zone, BarresAuto& barresAuto);
  TouchesDurees(const TouchesDurees&) = delete;
  TouchesDurees& operator=(const TouchesDurees&) = delete;

  // Every character typed on the durations grid (and on its search and
  // arpeggio modes): `Lettre` the upper-cased character ("\r" for Enter),
  // `KeyAscii` its code. Enter is taken here (`entree`); what else is not
  // finished here goes on to the durations' own steps ("+", "-", "<", ">",
  // DurationSteps), or else to the grid's common characters
  // (GridKeys::VoirSuiteFg2KeyPress).
  void TraiterToucheDurees(std::string& Lettre, int& KeyAscii);

  // Enter on the durations screens: the zone copy, the column copy or the
  // automatic bar line that waits for it; else on the arpeggio with ties its
  // Enter, and on the durations screen the move on to the next row to time
  // with the counts shown.
  void entree();
  // The move on to the next row that needs the user: Esc's way back kept,
  // the last entry and its column, the next row to time past bar lines and
  // warnings (the first row of the next bar when a bar line was passed,
  // with its signal), the bar just completed checked (a bar that does not
  // add up keeps the cursor), during a MIDI import the automatic bar line,
  // then the row reached spoken and shown.
  void Descendre();
  // The automatic bar line of a MIDI import in the last Descendre: 4 check
  // due, 5 a counted bar line follows in the track, 0 done.
  int EtatBarreAuto() const { return EtatBarreAuto_; }

  // The cell commit of the durations table (the grid's cell commit hands it
  // over): the cell editor's text into the cursor cell when the cursor
  // leaves it (`depuisFocus` false) or the grid gets the focus back; a time
  // signature is stored only from the focus path and only when complete.
  void stockerTexteDurees(bool depuisFocus);
  // Leaving K row `r`: the same key signature repeated later in its bar is
  // deleted (F5) every time; the counts are not refreshed meanwhile.
  void supprimerArmaturesDoubles(int32_t r);
  bool MajComptesSuspendue() const { return MajComptesSuspendue_; }  // the deletion of a duplicate refreshes no counts

  // The keys that change the structure of the table (rows "P", "M", "K",
  // "S", bar lines, "?", "@", "$", "I", "U", "A" in columns 2 and 3) run
  // here, at their place among the keys. An action returns Fin when the key
  // ends there, Suite when it goes on to the common characters (with
  // `Lettre` as the action left it).
  enum class Issue { Suite, Fin };
  using ActionStructure = std::function<Issue(std::string& Lettre, int& KeyAscii)>;
  void ajouterStructure(const std::string& lettre, ActionStructure action) { structure_[lettre] = std::move(action); }

  // The bar check of the bar just completed at `lieu` (a bar line the cursor
  // reached), shown beside the grid, with its verdict in the table.
  void AfficherTotalDureesCol2(int32_t& lieu);
  // The bar being entered up to the note at `ligne`: its total so far and
  // the bar length in force (the automatic bar line of a MIDI import).
  MesureEnCours mesureEnCours(int32_t ligne);
  // DerniereDuree: the last positive duration above the last entry.
  void RemonterSurItem();
  // Rescales an imported song to 240 ticks a quarter note.
  void ConvertirDureesEn240(int32_t ValeurNoire);
  // Ctrl+Z: asks whether to rescale an imported MIDI file and the value of
  // its quarter note; the table counts as imported (EtatDurees 51) until a
  // rescaling is made.
  void recadrerMidi();
  // Esc while durations are typed into an imported table (EtatDurees 51):
  // the editor closes, the grid takes the focus back at the cursor row and
  // the number typed is forgotten.
  void echapSaisieImport();

  // Y (copy of the previous bar; `depuisMesureACopier`: Shift+Y, the bar
  // chosen with Ctrl+Y), then the next bar (F1) when the copy was made.
  void copierMesure(int index, bool depuisMesureACopier);
  // Ctrl+Y: the cursor's bar becomes the one Shift+Y copies.
  void choisirMesureACopier();

  // W, Shift+W and Ctrl+W.
  BarTotals totaux;

  // State of the duration keys.
  bool Col3SansF11Averti = false;  // the column-3 signal was given (again on each opening of the screen)
  bool QuestionCol3Posee = false;  // the column-3 question is asked once a run
  int32_t ValeurN = 0;             // "N" is a duration letter while it is 1 or more
  int32_t MesureACopier = 0;       // the bar Shift+Y copies

 private:
  app::Context& app_;
  Durees& durees_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  midi::Voice& voix_;
  std::map<std::string, ActionStructure> structure_;
  DurationSteps& pas_;
  ZoneCopie& zone_;
  BarresAuto& barresAuto_;
  int EtatBarreAuto_ = 0;
  bool MajComptesSuspendue_ = false;
  bool SuppressionEnCours_ = false;  // a duplicate key signature is being removed
  // The time signatures and track starts, kept up to date from the table's
  // journal: the bar check finds the time signature above at any table size.
  RepereSignatures signatures_;

  // Steps of the interpreter.
  bool aideSurPartition(const std::string& Lettre);
  bool colonne1(const std::string& Lettre);
  void accord();
  bool gardeLigne(const std::string& Lettre, int KeyAscii);
  // False when the key ends there (no hand-over).
  bool lettreDuree(int32_t v);
  void point();
  void staccato(bool pointVirgule);
  void retourArriere();
  void derniereDureeChanson();
  // The cell a sum, a dot or a staccato works on: the last entry's, or
  // after a staccato the next-duration slot above LigneSuivante.
  void allerSurCible();
  // 6 (Yes) or 7 (No) when asked, else `YesNo` unchanged.
  int Col3SansF11(int YesNo);
  void remettre(const std::string& Lettre, int KeyAscii);
  // "+", "-", "<" and ">": the durations' own steps; true when one took it.
  bool pasDurees(const std::string& Lettre);
  void situation(int32_t ligne);
  // The grid's cursor onto the grid row that shows `ligne`, without a reload.
  void curseurSurLigne(int32_t ligne);
  // Enter on the durations screen with nothing pending.
  void entreeEcranDurees();
  // While the durations of an imported song are entered: when the bar of
  // the note at `ligne` is full, a bar line after that note (`ligne` then
  // the row to go on from, the next after the bar line, with the short
  // signal); a bar run over by the note gets the warning and no bar line.
  // `ligne` is 0 when nothing was inserted.
  void AvertirBarreMes(int32_t& ligne);
};

}  // namespace durations
