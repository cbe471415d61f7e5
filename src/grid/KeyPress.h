// The keyboard side of the work grid: the key-down flags, the key-up
// interpreter, the key-press dispatch and the characters common to the grids,
// the cell editor txtEdit, the cell commit on leaving a cell or getting the
// focus back, the pop-up lists lstFct and lstBloc, the option frame's keys and
// the side-list and help characters.
//
// Keys arrive with the original's codes (Windows virtual-key codes, shift
// 1 Shift, 2 Ctrl, 4 Alt compared as whole values) from the key translation of
// the grid widget, or from procedures that call these entry points with
// made-up codes. The commands owned by other screens are hooks (GridHooks)
// that those screens fill; an empty hook does nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app { class App; }

namespace grid {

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

// Entry points of the commands that other screens own.
struct GridHooks {
  // Durations key interpreter (screen 3 and its sub-screens 53, 55). When
  // empty, a digit 1-9 sets ChiffreTape and every character goes on to
  // VoirSuiteFg2KeyPress.
  std::function<void(const std::string& car, int& keyAscii)> TraiterToucheDurees;
  // Velocities key interpreter (screen 4).
  std::function<void(const std::string& car, int keyAscii)> VervolgFg2KeyPressTempo;
  // Listen-grid characters (screen 13).
  std::function<void(int keyAscii)> ecouteKeyPress;
  // Function keys of the velocities grid (F7 naming, F9 search, F4/F5 rows).
  std::function<void(int keyCode, int shift)> SuiteFg2KeyUp;

  // Command blocks of the key-up interpreter, by screen.
  std::function<void(int index, int& keyCode, int shift)> commandesDurees;     // screen 3 (and 53)
  std::function<void(int index, int& keyCode, int shift)> commandesVelocites;  // screen 4
  std::function<void(int keyCode, int shift)> commandesTransposition;         // screen 15
  std::function<void(int keyCode, int shift)> commandesEcoute;                // screen 13
  std::function<bool(int keyCode, int shift)> sortieRechercheMK;              // screen 53: true ends
  std::function<void(int keyCode, int shift)> commandesRechercheMK;           // screen 53: Space, Esc, F9
  std::function<void()> pedaleInsert;                                         // Insert on screen 4

  // Score pane.
  std::function<void()> effacerMarqueStop;                        // D
  std::function<void(int keyCode, int shift)> marquesAutomatiques;  // Ctrl+S, key 53, key 219
  std::function<void(int keyCode, int shift)> commandesCtrlQ;
  std::function<bool(int keyCode, int shift)> touchesPages;       // true ends the handler
  std::function<void(int keyAscii)> Picture4KeyPress;
  std::function<void(int keyCode, int shift)> Picture4KeyUp;
  std::function<void()> AfficherEcranDureesPic4, AfficherEcranTempoPic4, AfficherEcranEcouterPic4,
      AfficherEcranPhrasesPic4, AfficherEcranKeyPcPic4;
  std::function<void(std::string& label)> AfficherMesureEtPortee;

  // Durations services.
  std::function<void(int quarter)> ConvertirDureesEn240;
  std::function<void(const std::string& car)> plusMoinsCar;  // "+", "=", "-", "_"
  std::function<void(const std::string& car)> staccato;  // "<", ">"
  std::function<void()> entreeCopieZone;     // Enter with a zone copy pending
  std::function<void()> entreeCopieCol2;     // Enter with a column copy pending
  std::function<void()> entreeBarreAuto;     // Enter with an automatic bar line pending
  std::function<void()> entreeArpegeLiaisons;  // Enter on the arpeggio-with-ties screen (55)

  // Velocities services.
  std::function<void()> Decor, CompleterLignePed, SuitePoserPed;

  // Listening and phrases.
  std::function<void(int32_t mesure)> NiemeF1EecouterDur;
  std::function<void(std::string& item)> CalculerNFRnF1E;
  std::function<std::string(int32_t row)> etiquetteMesurePhrases;  // bar label kept per phrase row
  std::function<std::string(int32_t row)> typeLignePhrases;        // its event type ("F1E", "Ped"...)
  // Key press of the MIDI-file export options (optM).
  std::function<void(int keyAscii)> optMKeyPress;

  // Piano screen buttons (cmdBouton(1), cmdBouton(4) on screen 54).
  std::function<void(int index)> boutonPiano;

  // Notepad imports.
  std::function<void()> AfficherErreurKeyOuFg2PalmDurees;
  std::function<void(int keyCode, int shift)> txtPalmKeyUp;
  std::function<void(std::string& line)> NmesureNdureePalmVelo;

  // Computer-keyboard letters screen.
  std::function<void(int32_t& pitchClass)> Alterer;
  std::function<int(int32_t row)> AlterationLocale;
  std::function<void(int keyCode, int shift)> FormKeyDown;

  // Key help into the clipboard.
  std::function<void()> LabelAideDansClipboard;
};

// One entry of the computer-keyboard list beside the event list: the
// alteration applied to its note and the accidental key recorded with it.
struct EntreeKeyPC {
  int32_t alteration = 0;
  int32_t code = 0;
  int32_t armatureEtiquetee = 0;  // key signature applied when its range was last labelled
};

class GridKeys {
 public:
  explicit GridKeys(app::App& app);
  GridKeys(const GridKeys&) = delete;
  GridKeys& operator=(const GridKeys&) = delete;

  GridHooks hooks;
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
  std::string Reponse;
  int EtatSaisieVelo = 0;

  // Notepad imports and side list.
  std::string EtatListeBlocNotes;
  bool BlocNotesListeActive = false;
  int EtatImportVeloPalm = 0;

  // Computer-keyboard letters screen.
  int32_t ArmatureCourante = 0;
  int32_t HauteurNoteEnCours = 0;
  bool ArmatureAppliquee = false;
  std::vector<EntreeKeyPC> entreesKeyPC;  // parallel to the event list, from 1

  // Bar labels by bar number (from 1): in the reference track's numbering
  // and as the printed score's plain numbers.
  std::vector<std::string> NomsMesures, NomsMesuresPartition;

  // Pop-up lists.
  int NoteExtremeChoisie = 0;
  int32_t DebutSelectionMesures = 0, FinSelectionMesures = 0;
  bool FinListePhrases = false;
  bool BlocAReafficher = false;

  // Option frame.
  bool ChoixAuClavier = false;

 private:
  app::App& app_;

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
  void reetiqueterKeyPC();
  void trierTempoLocal();

  // Pop-up lists.
  void listeMesuresDurees(bool entree);
  void listeMesuresVelocites(bool entree);
  void listeMesuresPhrases(bool entree);
  void listeMesuresEcoute(bool entree);
  void ligneComptes();
  void retourControlesBlocNotes();
  void restaurerListeFonctions();

  // Shared helpers.
  std::string col(int32_t row, int c) const;
  void positionner(int32_t row);
  void situation(int32_t row);
  bool pane() const;
};

// Texts of cells: every blank removed; leading blanks removed; both ends trimmed.
std::string sansAucunBlanc(std::string_view s);
inline std::string gauche(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}
inline std::string rogne(std::string_view s) {
  const std::string g = gauche(s);
  return g.substr(0, g.find_last_not_of(' ') + 1);
}

// The window's views of the cell editor and of the list boxes (the Qt side).
void enregistrerEditeurCellule(app::App& a);
void enregistrerListes(app::App& a);

// A time signature "n/d" as typed (blanks removed): both parts whole numbers
// of at least 1.
bool mesureValide(const std::string& text);
// The function list of the velocities screen, and the entry that shows a
// row's code (column 2): exact codes, any "F1E!!..." is "F1E!!", "F1E??" is
// "F1E?", any other text is "nothing".
std::vector<std::string> listeFonctions(const std::string& texte497);
int entreeFonction(const std::string& code);

}  // namespace grid
