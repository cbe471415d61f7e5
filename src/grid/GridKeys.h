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

  const DrapeauxTouches& drapeaux() const { return drapeaux_; }
  void setModeCtrlQ(bool mode) { drapeaux_.ModeCtrlQ = mode; }
  // The release of Q: the Ctrl+Q mode ends and its digits are forgotten.
  void finirModeCtrlQ() {
    drapeaux_.ModeCtrlQ = false;
    ChiffresCtrlQ_.clear();
  }
  void setCouperZone(bool couper) { drapeaux_.CouperZone = couper; }
  void setZoneChoisie(bool choisie) { drapeaux_.ZoneChoisie = choisie; }
  void setEscAttendu(bool attendu) { drapeaux_.EscAttendu = attendu; }
  void setPartitionMasquee(bool masquee) { drapeaux_.PartitionMasquee = masquee; }
  void setToucheRepetee(bool repetee) { drapeaux_.ToucheRepetee = repetee; }
  void setPasDix(bool pasDix) { drapeaux_.PasDix = pasDix; }

  // --- Entry points ------------------------------------------------------
  void Fg2KeyDown(int index, int keyCode, int shift);
  // Returns the key code as the handler left it (0 when it consumed the key).
  int Fg2KeyUp(int index, int keyCode, int shift);
  void Fg2KeyPress(int index, int keyAscii);
  // Characters the screens' interpreters did not use. `caractere` is the
  // upper-cased character, "\r" for Enter (nothing here: the durations
  // screens take Enter themselves), or "".
  void VoirSuiteFg2KeyPress(const std::string& caractere, int keyAscii);
  // The velocities function keys reached from the grid's own handlers.
  void SuiteFg2KeyUp(int keyCode, int shift);

  // Cell editor txtEdit.
  void txtEditChange();
  void txtEditKeyPress(int& keyAscii);
  void txtEditKeyUp(int keyCode, int shift);
  // The text box changed its text itself (a paste, a drop, Delete): taken
  // when typing could have given it, else refused with a beep (false) and
  // the editor's text stays.
  bool txtEditTexteModifie(std::string texte, int caret);
  // Opens the editor over the current cell with `text`, caret at its end.
  // A caller whose text is to be stored when the grid gets the focus back
  // sets WorkGrid::EditionEnAttente itself.
  void ouvrirEditeur(const std::string& text);
  void fermerEditeur();
  bool editeurVisible() const;
  std::string texteEditeur() const;
  void setTexteEditeur(const std::string& t);  // caret to the end
  int CaretEdition() const { return CaretEdition_; }
  void setCaretEdition(int caret) { CaretEdition_ = caret; }  // the editor widget's caret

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
  // F8: the bar list of the listen screen (the song's bar labels, screen 48;
  // nothing while listening plays). The durations screen's opens in
  // durations::GrilleDurees and comes back through the same list keys.
  void ouvrirListeMesuresEcoute(bool enLecture);

  // Option frame: the key press of the option button `name`.
  void optKeyPress(const std::string& name, int keyAscii);

  // Side list and help characters ("O" and "%").
  void caractereO();
  void caracterePourcent();
  // The counts label under the grid (lblMax): "Max = " rows "  -  " notes
  // " notes" "  -  " bars " mesures".
  void ligneComptes();

  // --- State (read by the screens; set through these operations) ------------
  // (The duration entry state, the selection and the Notepad correction
  // flags that the row window also reads live in grid::WorkGrid.)
  // Key-up and key-press.
  bool RechercheHorsLimitesActive() const { return RechercheHorsLimitesActive_; }
  void setRechercheHorsLimitesActive(bool v) { RechercheHorsLimitesActive_ = v; }
  const std::string& ChiffresCtrlQ() const { return ChiffresCtrlQ_; }
  void setChiffresCtrlQ(const std::string& v) { ChiffresCtrlQ_ = v; }
  void ajouterChiffreCtrlQ(char c) { ChiffresCtrlQ_.push_back(c); }
  bool ChiffresCtrlQEnCours() const { return ChiffresCtrlQEnCours_; }
  void setChiffresCtrlQEnCours(bool v) { ChiffresCtrlQEnCours_ = v; }
  bool ToucheTraitee() const { return ToucheTraitee_; }
  void setToucheTraitee(bool v) { ToucheTraitee_ = v; }
  const std::string& ReponseOui() const { return ReponseOui_; }
  void setReponseOui(const std::string& v) { ReponseOui_ = v; }
  int32_t ValeurRelais() const { return ValeurRelais_; }
  void setValeurRelais(int32_t v) { ValeurRelais_ = v; }

  // Cell commit.
  // A sum the editor wrote keeps the cursor on its cell; the durations'
  // cell commit consumes it.
  bool SommeAppliquee() const { return SommeAppliquee_; }
  void setSommeAppliquee(bool v) { SommeAppliquee_ = v; }
  int32_t SaisieEnCours() const { return SaisieEnCours_; }
  void setSaisieEnCours(int32_t v) { SaisieEnCours_ = v; }
  bool ArpegeModifie() const { return ArpegeModifie_; }
  void setArpegeModifie(bool v) { ArpegeModifie_ = v; }
  int32_t LigneQuittee() const { return LigneQuittee_; }
  void setLigneQuittee(int32_t v) { LigneQuittee_ = v; }
  bool IgnorerToucheSuivante() const { return IgnorerToucheSuivante_; }
  void setIgnorerToucheSuivante(bool v) { IgnorerToucheSuivante_ = v; }
  int ColonneQuittee() const { return ColonneQuittee_; }
  bool ModeVeloParNote() const { return ModeVeloParNote_; }
  void setModeVeloParNote(bool v) { ModeVeloParNote_ = v; }
  bool ColonneEdition() const { return ColonneEdition_; }
  const std::string& DemandePedale() const { return DemandePedale_; }
  void setDemandePedale(const std::string& v) { DemandePedale_ = v; }
  int32_t RangeeEcouteQuittee() const { return RangeeEcouteQuittee_; }
  // The rows a command works on (table rows, first to last).
  int32_t PremiereLigneSelection() const { return PremiereLigneSelection_; }
  int32_t DerniereLigneSelection() const { return DerniereLigneSelection_; }
  void choisirLignes(int32_t premiere, int32_t derniere) {
    PremiereLigneSelection_ = premiere;
    DerniereLigneSelection_ = derniere;
  }
  bool CopieCol2Demandee() const { return CopieCol2Demandee_; }
  void setCopieCol2Demandee(bool v) { CopieCol2Demandee_ = v; }
  // The tracks the column copy left out, "n_" each ("2_5_").
  const std::string& PistesMuettes() const { return PistesMuettes_; }
  void setPistesMuettes(const std::string& v) { PistesMuettes_ = v; }
  const std::string& Reponse() const { return Reponse_; }
  void setReponse(const std::string& v) { Reponse_ = v; }
  int EtatSaisieVelo() const { return EtatSaisieVelo_; }
  void setEtatSaisieVelo(int v) { EtatSaisieVelo_ = v; }

  // Notepad imports and side list.
  const std::string& EtatListeBlocNotes() const { return EtatListeBlocNotes_; }
  void setEtatListeBlocNotes(const std::string& v) { EtatListeBlocNotes_ = v; }
  bool BlocNotesListeActive() const { return BlocNotesListeActive_; }
  void setBlocNotesListeActive(bool v) { BlocNotesListeActive_ = v; }
  int EtatImportVeloPalm() const { return EtatImportVeloPalm_; }
  void setEtatImportVeloPalm(int v) { EtatImportVeloPalm_ = v; }

  // The pitch a "+" or "-" of the durations screen just gave.
  int32_t HauteurNoteEnCours() const { return HauteurNoteEnCours_; }
  void setHauteurNoteEnCours(int32_t v) { HauteurNoteEnCours_ = v; }

  // Pop-up lists.
  int NoteExtremeChoisie() const { return NoteExtremeChoisie_; }
  void setNoteExtremeChoisie(int v) { NoteExtremeChoisie_ = v; }
  // The bars chosen in the bar list (first to last).
  int32_t DebutSelectionMesures() const { return DebutSelectionMesures_; }
  int32_t FinSelectionMesures() const { return FinSelectionMesures_; }
  void choisirMesures(int32_t debut, int32_t fin) {
    DebutSelectionMesures_ = debut;
    FinSelectionMesures_ = fin;
  }
  bool FinListePhrases() const { return FinListePhrases_; }
  void setFinListePhrases(bool v) { FinListePhrases_ = v; }
  bool BlocAReafficher() const { return BlocAReafficher_; }
  void setBlocAReafficher(bool v) { BlocAReafficher_ = v; }

  // Option frame.
  bool ChoixAuClavier() const { return ChoixAuClavier_; }
  void setChoixAuClavier(bool v) { ChoixAuClavier_ = v; }

 private:
  DrapeauxTouches drapeaux_;
  int CaretEdition_ = 0;
  bool RechercheHorsLimitesActive_ = false;
  std::string ChiffresCtrlQ_;
  bool ChiffresCtrlQEnCours_ = false;
  bool ToucheTraitee_ = false;
  std::string ReponseOui_ = "Non";
  int32_t ValeurRelais_ = 0;
  bool SommeAppliquee_ = false;
  int32_t SaisieEnCours_ = 0;
  bool ArpegeModifie_ = false;
  int32_t LigneQuittee_ = 0;
  bool IgnorerToucheSuivante_ = false;
  int ColonneQuittee_ = 0;
  bool ModeVeloParNote_ = false;
  bool ColonneEdition_ = false;
  std::string DemandePedale_;
  int32_t RangeeEcouteQuittee_ = 0;
  int32_t PremiereLigneSelection_ = 0, DerniereLigneSelection_ = 0;
  bool CopieCol2Demandee_ = false;
  std::string PistesMuettes_;
  std::string Reponse_;
  int EtatSaisieVelo_ = 0;
  std::string EtatListeBlocNotes_;
  bool BlocNotesListeActive_ = false;
  int EtatImportVeloPalm_ = 0;
  int32_t HauteurNoteEnCours_ = 0;
  int NoteExtremeChoisie_ = 0;
  int32_t DebutSelectionMesures_ = 0, FinSelectionMesures_ = 0;
  bool FinListePhrases_ = false;
  bool BlocAReafficher_ = false;
  bool ChoixAuClavier_ = false;

  app::Context& app_;
  WorkGrid& grid_;
  midi::Voice& voice_;
  const Ports& ports() const;

  // Key-up helpers.
  void ctrlHomeEnd(int keyCode);
  void blocDurees(int index, int& keyCode, int shift);
  void blocVelocites(int index, int& keyCode, int shift);

  // Common characters.
  void caractereN();
  void caractereVirgule();
  void escCommun();
  void saisieNombre(const std::string& caractere, int keyAscii);

  // Cell editor.
  void editeurKeyPressVelocites(int& keyAscii);
  void editeurKeyPressDurees(int& keyAscii);
  void editeurKeyUpVelocites(int keyCode);
  void editeurKeyUpDurees(int keyCode);
  bool stockerTexteVelo(int32_t ligne, int colonne, const std::string& texte);
  void validerEditeurVelo();
  void quitterEditeurVelo(int nouvelleColonne, int32_t nouvelleLigne);

  // Cell commit.
  void trierTempoLocal();

  // Pop-up lists.
  // The bar lists: one way back to the work screen, each screen's own part.
  void quitterListeMesures(bool entree);
  void revenirSurLigne(int ecran, int32_t ligne);
  void listeMesuresDurees(bool entree, const std::string& choix);
  void listeMesuresVelocites(bool entree, const std::string& choix);
  void listeMesuresPhrases(bool entree, const std::string& choix);
  void listeMesuresEcoute(bool entree, const std::string& choix);
  void retourControlesBlocNotes();
  void restaurerListeFonctions();

  // Shared helpers.
  std::string col(int32_t row, int c) const;
  void situation(int32_t row);
  bool pane() const;
};

// The keys the score pane takes in Ctrl+Q mode: the digits (main row and
// keypad), "+" and "-" (main keyboard and keypad) and F5. No screen's
// command runs on them in that mode, the pane shown or not.
bool toucheCtrlQ(int keyCode);

// A time signature "n/d" as typed (blanks removed): both parts whole numbers
// of at least 1.
bool mesureValide(const std::string& text);
// The function list of the velocities screen, and the entry that shows a
// row's code (column 2): exact codes, any "F1E!!..." is "F1E!!", "F1E??" is
// "F1E?", any other text is "nothing".
std::vector<std::string> listeFonctions(const std::string& texte497);
int entreeFonction(const std::string& code);
// The bar lists: the first item whose leading number is `numero`, else the
// last one (-1 for an empty list).
int itemNumero(const std::vector<std::string>& items, int32_t numero);

}  // namespace grid
