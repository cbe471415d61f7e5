// The keyboard side of the work grid: the key-down flags, the key-up
// interpreter, the key-press dispatch and the characters common to the grids,
// the cell editor txtEdit, the cell commit on leaving a cell or getting the
// focus back, the pop-up lists lstFct and lstBloc, the option frame's keys and
// the side-list and help characters.
//
// Keys arrive with the original's codes (Windows virtual-key codes, shift
// 1 Shift, 2 Ctrl, 4 Alt compared as whole values) from the key translation of
// the grid widget, or from procedures that call these entry points with
// made-up codes. The commands owned by other screens go through the grid's
// ports (grid/Ports.h).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Keys.h"

namespace app { class Context; }
namespace midi { class Voice; }

namespace grid {

namespace vk = plat::vk;

class WorkGrid;
struct Ports;

// A number that left its range inside a command block: reported to the user
// as "Nombre > 32.000   Interdit !".
struct Debordement : std::overflow_error {
  Debordement() : std::overflow_error("overflow") {}
};
// Checked 32-bit arithmetic: throws Debordement instead of wrapping.
int32_t ajouter32(int64_t a, int64_t b);
int32_t vers32(double v);  // a whole number within 32 bits, rounded half to even

// Flags recorded on key-down and read on key-up and key-press.
// (EtatMaj and CopieZone live with the work grid, whose cursor tracking reads them.)
struct DrapeauxTouches {
  bool ModeCtrlQ = false;
  bool CouperZone = false;
  bool ZoneChoisie = false;
  bool EscAttendu = false;
  bool PartitionMasquee = false;
  bool ToucheRepetee = false;
  bool ChevronEnCours = false;
  bool PasDix = false;
};

class GridKeys {
 public:
  GridKeys(app::Context& app, WorkGrid& grid, midi::Voice& voice);
  GridKeys(const GridKeys&) = delete;
  GridKeys& operator=(const GridKeys&) = delete;

  DrapeauxTouches drapeaux;

  // --- Entry points ------------------------------------------------------
  void Fg2KeyDown(int index, int keyCode, int shift);
  // Returns the key code as the handler left it (0 when it consumed the key).
  int Fg2KeyUp(int index, int keyCode, int shift);
  void Fg2KeyPress(int index, int keyAscii);
  // Characters the screens' interpreters did not use. `caractere` is the
  // upper-cased character, "\r" for Enter, or "".
  void VoirSuiteFg2KeyPress(const std::string& caractere, int keyAscii);
  // The velocities function keys reached from the grid's own handlers.
  void SuiteFg2KeyUp(int keyCode, int shift);

  // Cell editor txtEdit.
  void txtEditChange();
  void txtEditKeyPress(int& keyAscii);
  void txtEditKeyUp(int keyCode, int shift);
  // Opens the editor over the current cell with `text`, caret at its end.
  // A caller whose text is to be stored when the grid gets the focus back
  // sets WorkGrid::EditionEnAttente itself.
  void ouvrirEditeur(const std::string& text);
  void fermerEditeur();
  bool editeurVisible() const;
  std::string texteEditeur() const;
  void setTexteEditeur(const std::string& t);  // caret to the end
  int CaretEdition = 0;

  // Cell commit.
  void Fg2LeaveCell(int index);
  void Fg2GotFocus(int index);
  // Per-screen actions of entering a cell, after the cursor tracking.
  void Fg2EnterCell(int index);

  // Pop-up lists.
  void lstFctKeyPress(int keyAscii);
  void lstFctClick();
  void lstFctKeyUp(int keyCode, int shift);
  void lstBlocClick();
  void lstBlocKeyPress(int keyAscii);
  // The velocities screen's function list, shown with the entry of the
  // cursor row's code selected, or hidden.
  void montrerListeFonctions(bool montrer);
  // F8: the bar list of the durations screen (the bar lines of the cursor's
  // track, screen 45; from screen 3 only) and of the listen screen (the song's bar labels,
  // screen 48; nothing while listening plays).
  void ouvrirListeMesuresDurees();
  void ouvrirListeMesuresEcoute(bool enLecture);

  // Option frame: the key press of the option button `name`.
  void optKeyPress(const std::string& name, int keyAscii);

  // Side list and help characters ("O" and "%").
  void caractereO();
  void caracterePourcent();

  // --- State ---------------------------------------------------------------
  // (The duration entry state, the selection and the Notepad correction
  // flags that the row window also reads live in grid::WorkGrid.)
  // Key-up and key-press.
  bool RechercheHorsLimitesActive = false;
  std::string ChiffresCtrlQ;
  bool ChiffresCtrlQEnCours = false;
  bool ToucheTraitee = false;
  std::string ReponseOui = "Non";
  int32_t ValeurRelais = 0;
  bool MajComptesSuspendue = false;  // the deletion of a duplicate refreshes no counts
  bool SuppressionEnCours = false;   // a duplicate key signature is being removed

  // Cell commit.
  bool SommeAppliquee = false;
  int32_t SaisieEnCours = 0;
  bool ArpegeModifie = false;
  int32_t LigneQuittee = 0;
  bool IgnorerToucheSuivante = false;
  int ColonneQuittee = 0;
  bool ModeVeloParNote = false;
  bool ColonneEdition = false;
  std::string DemandePedale;
  int32_t RangeeEcouteQuittee = 0;
  int32_t PremiereLigneSelection = 0, DerniereLigneSelection = 0;
  bool CopieCol2Demandee = false;
  std::string PistesMuettes;  // tracks the column copy left out, "n_" each ("2_5_")
  std::string Reponse;
  int EtatSaisieVelo = 0;

  // Notepad imports and side list.
  std::string EtatListeBlocNotes;
  bool BlocNotesListeActive = false;
  int EtatImportVeloPalm = 0;

  // The pitch a "+" or "-" of the durations screen just gave.
  int32_t HauteurNoteEnCours = 0;

  // Pop-up lists.
  int NoteExtremeChoisie = 0;
  int32_t DebutSelectionMesures = 0, FinSelectionMesures = 0;
  bool FinListePhrases = false;
  bool BlocAReafficher = false;

  // Option frame.
  bool ChoixAuClavier = false;

 private:
  app::Context& app_;
  WorkGrid& grid_;
  midi::Voice& voice_;
  Ports& ports();

  // Key-up helpers.
  void recadrerMidi();
  void ctrlHomeEnd(int keyCode);
  void blocDurees(int index, int& keyCode, int shift);
  void blocVelocites(int index, int& keyCode, int shift);

  // Common characters.
  void caractereN();
  void caractereVirgule();
  void entreeCommune();
  void escCommun();
  void saisieNombre(const std::string& caractere, int keyAscii);
  void entreeEcranDurees();

  // Cell editor.
  void editeurKeyPressVelocites(int& keyAscii);
  void editeurKeyPressDurees(int& keyAscii);
  void editeurKeyUpVelocites(int keyCode);
  void editeurKeyUpDurees(int keyCode);
  void validerEditeurVelo();
  void quitterEditeurVelo(int nouvelleColonne, int32_t nouvelleLigne);

  // Cell commit.
  void stockerTexteDurees(bool depuisFocus);
  void supprimerArmaturesDoubles(int32_t r);
  void trierTempoLocal();

  // Pop-up lists.
  // The bar lists: one way back to the work screen, each screen's own part.
  void quitterListeMesures(bool entree);
  void revenirSurLigne(int ecran, int32_t ligne);
  void listeMesuresDurees(bool entree, const std::string& choix);
  void listeMesuresVelocites(bool entree, const std::string& choix);
  void listeMesuresPhrases(bool entree, const std::string& choix);
  void listeMesuresEcoute(bool entree, const std::string& choix);
  void ligneComptes();
  void retourControlesBlocNotes();
  void restaurerListeFonctions();

  // Shared helpers.
  std::string col(int32_t row, int c) const;
  void situation(int32_t row);
  bool pane() const;
};


// A time signature "n/d" as typed (blanks removed): both parts whole numbers
// of at least 1.
bool mesureValide(const std::string& text);
// The function list of the velocities screen, and the entry that shows a
// row's code (column 2): exact codes, any "F1E!!..." is "F1E!!", "F1E??" is
// "F1E?", any other text is "nothing".
std::vector<std::string> listeFonctions(const std::string& texte497);
int entreeFonction(const std::string& code);

}  // namespace grid
