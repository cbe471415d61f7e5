// The work grid over the song table: the row window around the cursor
// (`Positionner`), cursor tracking and the multi-row selection, opening a
// row of the durations table (`Inserer`), the coloured marks, the undo ring
// and the note labels. It owns the two grid controls
// Fg2(0) (the work grid) and Fg2(1) (the Notepad correction grid).
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Song.h"
#include "grid/Ports.h"
#include "platform/GridControl.h"

namespace app {
class Context;
}
namespace midi {
class MidiOut;
class Voice;
}

namespace grid {

class GridKeys;

// Four snapshots of the song table (slots 1..4), each with the row count
// and the cursor row it was taken at. A snapshot keeps its rows as runs of
// rows of blocks (up to kBloc rows a block), shared with the other
// snapshots: taking one after an edit copies the rows written only, and a
// row opened or taken away moves the runs that follow instead of copying
// them; putting one back moves the table's rows the same way.
struct AnneauAnnuler {
  static constexpr int32_t kBloc = 2048;
  // A run shorter than this is copied again with the rows to read next to
  // it, so that edits do not leave a snapshot in ever shorter runs.
  static constexpr int32_t kRunCourt = 32;
  // Rows, row after row, `largeur` columns each (1..largeur), packed into
  // one buffer: a snapshot of a large table stays a few allocations per
  // block. The ring owns the blocks (`blocs`); runs point into them.
  struct Bloc {
    std::string texte;           // every cell, one after the other
    std::vector<uint32_t> fins;  // where each cell ends in `texte`
    mutable uint32_t tri = 0;    // the last sweep that found it in use
    std::string_view operator[](size_t i) const {
      const uint32_t debut = i == 0 ? 0 : fins[i - 1];
      return {texte.data() + debut, fins[i] - debut};
    }
  };
  // Rows premier..premier + nb - 1 of `bloc`; without a block, rows still
  // to be read from the table (while a snapshot is made or put back).
  struct Morceau {
    const Bloc* bloc = nullptr;
    int32_t premier = 0;
    int32_t nb = 0;
  };
  struct Instantane {
    int nbreLignes = 0;
    int largeur = 0;  // columns kept: 1..3 (durations) or 1..7 (velocities)
    std::vector<Morceau> morceaux;  // rows 1..nbreLignes, run after run
    std::vector<int32_t> debuts;    // the first row of each run
    // The velocities screen's two mark lists (none elsewhere), shared with
    // the snapshot taken before while they are the same, and the lists'
    // versions they were last found equal to.
    std::shared_ptr<const std::vector<std::string>> marques1, marques2;
    uint64_t versionMarques1 = 0, versionMarques2 = 0;
    bool pris = false;
    bool velocites = false;  // taken on the velocities screen (columns 1..7 and the marks)
    // The number it was taken under (NumInstantane then), so that undo can
    // tell the state of that number from a later one that took the slot.
    int32_t numero = 0;
    // Column c (1..largeur) of row r (1..nbreLignes).
    std::string_view texte(int32_t r, int c) const {
      const size_t k = static_cast<size_t>(std::upper_bound(debuts.begin(), debuts.end(), r) - debuts.begin()) - 1;
      const Morceau& m = morceaux[k];
      return (*m.bloc)[static_cast<size_t>(m.premier + r - debuts[k]) * static_cast<size_t>(largeur) +
                       static_cast<size_t>(c - 1)];
    }
  };
  std::array<Instantane, 5> instantanes;   // index 1..4
  std::array<int32_t, 5> LigneParInstantane{};
  int colonnes = 4;  // 4: durations layout (columns 0..3); 8: velocities (0..7)
  // The slot the table was last found equal to (compared, taken or
  // restored; 0 none) and the table's journal then: only the rows written
  // since can differ from it.
  int base = 0;
  tl::TableGrille::Mark marqueBase{};
  // Every block of the snapshots, and some no snapshot uses any more: they
  // go when the list has grown to twice what the last sweep kept.
  std::vector<std::unique_ptr<Bloc>> blocs;
  size_t blocsGardes = 0;
  uint32_t tri = 0;
  const Bloc* garder(std::unique_ptr<Bloc> b) {
    blocs.push_back(std::move(b));
    return blocs.back().get();
  }
  // Drops the blocks no snapshot uses, when there are enough of them.
  void ramasser();
  // Empties every slot for a layout of `nbreColonnes` columns.
  void creer(int nbreColonnes);
  static int slot(int num) { return num <= 0 ? 1 : ((num - 1) % 4) + 1; }
};

class WorkGrid {
 public:
  WorkGrid(app::Context& app, midi::MidiOut& midiOut, midi::Voice& voice);
  WorkGrid(const WorkGrid&) = delete;
  WorkGrid& operator=(const WorkGrid&) = delete;

  // Fg2(index): 0 the work grid, 1 the Notepad correction grid.
  plat::GridControl& Fg2(int index = 0) { return index == 1 ? fg2Notes_ : fg2_; }
  // The spoken names and signals, as the grid's procedures use them.
  midi::Voice& voix() { return voice_; }

  // --- Row window and cursor (read here; moved by the operations below) -----
  int32_t PremiereLigneGrille() const { return PremiereLigneGrille_; }
  int NbreRangeesVisibles() const { return NbreRangeesVisibles_; }
  bool CurseurFige() const { return CurseurFige_; }
  int32_t AncreSelection() const { return AncreSelection_; }
  int32_t BoutSelection() const { return BoutSelection_; }
  int32_t LignePrecedente() const { return LignePrecedente_; }
  int32_t LieuTrouve() const { return LieuTrouve_; }
  int32_t MesureDepartEcoute() const { return MesureDepartEcoute_; }
  int32_t LigneArpegeAffichee() const { return LigneArpegeAffichee_; }
  int32_t ColonneSauvee() const { return ColonneSauvee_; }
  // The grid's work flags: a procedure fills or moves the grid (the cell
  // events do nothing), Positionner is held, the marks are being painted,
  // the score pane is to be drawn again.
  bool GrilleOccupee() const { return GrilleOccupee_; }
  bool PositionnerBloque() const { return PositionnerBloque_; }
  bool PeintureGrilleEnCours() const { return PeintureGrilleEnCours_; }
  bool PartitionAActualiser() const { return PartitionAActualiser_; }

  // --- Selection memory and modes (cursor tracking) ----------------------
  int EtatMaj() const { return EtatMaj_; }  // 1 Shift, 9 Ctrl, 0 none (set on key-down)
  bool CopieZone() const { return CopieZone_; }
  const std::string& SelectionDollar() const { return SelectionDollar_; }
  bool SelectionActive() const { return SelectionActive_; }
  int32_t LigneSortie() const { return LigneSortie_; }
  const std::string& TexteTotalMesure() const { return TexteTotalMesure_; }
  bool TotalAffiche() const { return TotalAffiche_; }
  int32_t DebutZone() const { return DebutZone_; }
  int32_t FinZone() const { return FinZone_; }

  // The selection and the first row shown. Their fields are written only in
  // CursorTracking.cpp; the grid control's own Row and Col move elsewhere too.
  // The selection from table row `ancre` to row `bout` (either way round).
  void selectionner(int32_t ancre, int32_t bout);
  // The selection's end moves to table row `bout`; its anchor stays.
  void etendreSelection(int32_t bout);
  // A one-row selection on table row `ligne`.
  void selectionnerLigne(int32_t ligne);
  // The cursor settles on table row `ligne`: a one-row selection there,
  // and the row kept as the one last placed on.
  void poserCurseur(int32_t ligne);
  // The row the cursor was last placed on (the cell events compare with it).
  void retenirLigne(int32_t ligne);
  // The first table row of the row window.
  void placerPremiereLigne(int32_t ligne);
  // While the cursor is held, the cell events leave the row window alone.
  void figerCurseur(bool fige) { CurseurFige_ = fige; }
  void setSelectionActive(bool active);
  void setEtatMaj(int etat);
  void setCopieZone(bool copie);
  void setSelectionDollar(const std::string& s);
  void setLigneSortie(int32_t ligne);
  void setLieuTrouve(int32_t ligne);
  void setColonneSauvee(int32_t colonne);
  void setMesureDepartEcoute(int32_t mesure);
  // The zone a command works on (table rows).
  void setZone(int32_t debut, int32_t fin) { DebutZone_ = debut, FinZone_ = fin; }
  void setDebutZone(int32_t debut) { DebutZone_ = debut; }
  void setFinZone(int32_t fin) { FinZone_ = fin; }
  void setGrilleOccupee(bool occupee) { GrilleOccupee_ = occupee; }
  void setPositionnerBloque(bool bloque) { PositionnerBloque_ = bloque; }
  void setPeintureGrilleEnCours(bool enCours) { PeintureGrilleEnCours_ = enCours; }
  void setPartitionAActualiser(bool a) { PartitionAActualiser_ = a; }
  // Holds a work flag set for the life of a scope and puts the old value back.
  class Tenue {
   public:
    explicit Tenue(bool& drapeau) : drapeau_(drapeau), avant_(drapeau) { drapeau_ = true; }
    ~Tenue() { drapeau_ = avant_; }
    Tenue(const Tenue&) = delete;
    Tenue& operator=(const Tenue&) = delete;

   private:
    bool& drapeau_;
    bool avant_;
  };
  [[nodiscard]] Tenue tenirOccupee() { return Tenue(GrilleOccupee_); }
  [[nodiscard]] Tenue tenirPositionnerBloque() { return Tenue(PositionnerBloque_); }
  // The bar total beside column 2 ("OK", "PasJuste", "M manque",
  // "VoirSiEntier" while it is being checked) and whether it is shown.
  void setTexteTotalMesure(const std::string& t) { TexteTotalMesure_ = t; }
  void setTotalAffiche(bool affiche) { TotalAffiche_ = affiche; }

  // --- Marks -------------------------------------------------------------
  int RangeeCyan() const { return RangeeCyan_; }
  int32_t LigneRougeBlocNotes() const { return LigneRougeBlocNotes_; }
  int ColonneRougeBlocNotes() const { return ColonneRougeBlocNotes_; }
  int EtatDurees() const { return EtatDurees_; }  // 51: the table comes from a MIDI import
  const std::string& FocusBlocNotes() const { return FocusBlocNotes_; }
  int32_t LigneModifPalm() const { return LigneModifPalm_; }
  int32_t NbreLignesBlocNotes() const { return NbreLignesBlocNotes_; }
  // The cyan row mark was taken off the grid.
  void oublierRangeeCyan() { RangeeCyan_ = 0; }
  // The cell the Notepad import painted red.
  void marquerRougeBlocNotes(int32_t ligne, int colonne) {
    LigneRougeBlocNotes_ = ligne;
    ColonneRougeBlocNotes_ = colonne;
  }
  void setEtatDurees(int etat) { EtatDurees_ = etat; }
  void setFocusBlocNotes(const std::string& focus) { FocusBlocNotes_ = focus; }
  void setLigneModifPalm(int32_t ligne) { LigneModifPalm_ = ligne; }
  // Row `ligne` was changed: the Notepad correction's first changed row
  // comes up to it.
  void modifiePalmDepuis(int32_t ligne) { LigneModifPalm_ = std::min(LigneModifPalm_, ligne); }
  void setNbreLignesBlocNotes(int32_t n) { NbreLignesBlocNotes_ = n; }

  // --- Duration entry (read by the key interpreters; moved by these operations)
  // The last entry: the row and column of the note being timed.
  int32_t LigneNoteDepart() const { return LigneNoteDepart_; }
  int ColonneDureeNote() const { return ColonneDureeNote_; }
  // The row the entry goes on to, and the duration column there.
  int32_t LigneSuivante() const { return LigneSuivante_; }
  int ColonneDureeCourante() const { return ColonneDureeCourante_; }
  // The duration column the marker rows come back to.
  int ColonneDureeSilence() const { return ColonneDureeSilence_; }
  // Where Esc takes the cursor back to (the row Enter last left).
  int32_t LigneRetourEsc() const { return LigneRetourEsc_; }
  int ColonneRetourEsc() const { return ColonneRetourEsc_; }
  // A staccato left its full value for the next duration slot.
  bool DureeAEnchainer() const { return DureeAEnchainer_; }
  // Backspace sent the cursor to column 3: the next Enter comes back.
  bool Col3Attendue() const { return Col3Attendue_; }
  // The chord being stacked on the durations grid (a time signature waits).
  bool AccordEnCours() const { return AccordEnCours_; }
  // The editor's text is to be stored when the grid gets the focus back.
  bool EditionEnAttente() const { return EditionEnAttente_; }
  int32_t DerniereDuree() const { return DerniereDuree_; }  // the last positive duration above the entry
  const std::string& DerniereValeur() const { return DerniereValeur_; }
  // 0 none; 1 "+" or "*" (a sum), -1 "-" (a difference) waiting for their
  // term; 2 and -2 once the term was added or taken off.
  int SensSaisieDuree() const { return SensSaisieDuree_; }
  bool ChiffreTape() const { return ChiffreTape_; }  // a digit 1-9 starts a number
  // The arpeggio's first note, where "A" opened the arpeggio with ties.
  int32_t AncreSelectionSauvee() const { return AncreSelectionSauvee_; }

  // The note at (`ligne`, `colonne`) becomes the last entry.
  void retenirNoteDepart(int32_t ligne, int colonne) {
    LigneNoteDepart_ = ligne;
    ColonneDureeNote_ = colonne;
  }
  // The last entry moves to row `ligne`; its column stays.
  void retenirLigneNoteDepart(int32_t ligne) { LigneNoteDepart_ = ligne; }
  // The entry goes on at (`ligne`, `colonne`).
  void retenirLigneSuivante(int32_t ligne, int colonne) {
    LigneSuivante_ = ligne;
    ColonneDureeCourante_ = colonne;
  }
  // The entry goes on at row `ligne`, in the same column.
  void setLigneSuivante(int32_t ligne) { LigneSuivante_ = ligne; }
  // The entry starts again at row `ligne`: the last entry and the next row.
  void reprendreSaisieA(int32_t ligne) { LigneSuivante_ = LigneNoteDepart_ = ligne; }
  // The duration entry starts in column 2 (a durations screen opens).
  void colonnesDureeAuDepart() { ColonneDureeNote_ = ColonneDureeCourante_ = ColonneDureeSilence_ = 2; }
  void setColonneDureeSilence(int colonne) { ColonneDureeSilence_ = colonne; }
  // Esc will come back to (`ligne`, `colonne`).
  void retenirRetourEsc(int32_t ligne, int colonne) {
    LigneRetourEsc_ = ligne;
    ColonneRetourEsc_ = colonne;
  }
  void setDureeAEnchainer(bool a) { DureeAEnchainer_ = a; }
  void setCol3Attendue(bool attendue) { Col3Attendue_ = attendue; }
  void commencerAccord() { AccordEnCours_ = true; }
  void finirAccord() { AccordEnCours_ = false; }
  void setEditionEnAttente(bool attente) { EditionEnAttente_ = attente; }
  void setDerniereDuree(int32_t d) { DerniereDuree_ = d; }
  void setDerniereValeur(const std::string& v) { DerniereValeur_ = v; }
  void setSensSaisieDuree(int sens) { SensSaisieDuree_ = sens; }
  void setChiffreTape(bool tape) { ChiffreTape_ = tape; }
  // The selection's anchor is kept as the arpeggio's first note.
  void retenirAncreArpege() { AncreSelectionSauvee_ = AncreSelection_; }

  // --- Note names ----------------------------------------------------------
  bool NomsLettres() const { return NomsLettres_; }  // false: solfège names
  bool NomsBemols() const { return NomsBemols_; }    // true: flats
  bool EcrireAuCurseur() const { return EcrireAuCurseur_; }
  const std::string& NomNoteCourante() const { return NomNoteCourante_; }
  void setNomsLettres(bool lettres) { NomsLettres_ = lettres; }
  void setNomsBemols(bool bemols) { NomsBemols_ = bemols; }
  void basculerNomsLettres() { NomsLettres_ = !NomsLettres_; }
  void basculerNomsBemols() { NomsBemols_ = !NomsBemols_; }
  void setEcrireAuCurseur(bool ecrire) { EcrireAuCurseur_ = ecrire; }
  void setNomNoteCourante(const std::string& nom) { NomNoteCourante_ = nom; }

  // --- Undo ----------------------------------------------------------------
  int32_t NumInstantane() const { return NumInstantane_; }
  int32_t DernierInstantane() const { return DernierInstantane_; }
  // Blocks of rows the undo ring holds (some no longer used, until a sweep).
  size_t blocsAnnuler() const { return anneau_.blocs.size(); }
  // The velocities screen's second mark list (owned by that screen) and the
  // Notepad correction's per-row trill and staccato column (owned there).
  tl::TextesParLigne* MarquesLigne2() const { return MarquesLigne2_; }
  std::vector<std::string>* TrilleStaccato() const { return TrilleStaccato_; }
  void setMarquesLigne2(tl::TextesParLigne* m) { MarquesLigne2_ = m; }
  void setTrilleStaccato(std::vector<std::string>* t) { TrilleStaccato_ = t; }

  // --- Procedures ------------------------------------------------------------
  // Index of grid cell (r, c) in TextArray, by the current NbreColonnes.
  long fgi(long r, long c) const;
  // Moves to table row `row` (a bar with a negative value, no reload with 0)
  // and writes back the row reached.
  void Positionner(int32_t& row);
  void Positionner(int32_t&& row) { Positionner(row); }  // the row reached is not wanted
  // Row heights for the full-height grid and the grid beside the score pane.
  void CellEntieresFg2_7800();
  void CellEntieresFg2_05();
  void CompterNLignesFg2();
  // The grid control takes the height and width of the Fg2(0) control.
  void synchroniserHauteur();
  // Whether the score pane is shown beside the grid.
  bool partitionVisible() const;
  // The key-help label beside the durations grid back to its own look: the
  // score pane's hint while the pane shows, else the grid's key help.
  void restaurerAideGrille();
  // The key-help label beside the durations grid (lblLabel(0)) in its place
  // and look: top 100, left 5000, 5650 x 6900, plain black text on the
  // window's colour.
  plat::Control& labelAideGrille();
  // The number shown in column 0 of grid row g (past the last numbered row:
  // the rows that follow it).
  int32_t ligneAffichee(int g) const;
  // Moves the grid's Row/Col/RowSel/TopRow with the cell events held quiet.
  void placerRow(int r);
  void placerCol(int c);
  void placerRowSel(int r);
  void placerTopRow(int r);

  // Grid set-up at start-up: 1 row and 4 columns, then 200 rows, a fixed row
  // and column, widths 1000, 1300, 700, 700, row 0 height 200, hidden.
  void miseEnPlaceDepart();
  // Grid set-up of a screen: clears it, sets 200 rows and `nbreColonnes`.
  void preparerGrille(int nbreColonnes);

  // Cursor tracking and selection (the grid's events).
  void EnterCell(int index = 0);
  void LeaveCell(int index = 0);
  void SelChange(int index = 0);
  void Click(int index = 0);
  void MouseUp(int index, int button, int shift, int x, int y);
  void GotFocus(int index = 0);
  // The counts line or the selection line under the grid.
  void afficherCompteurs();

  // Opens an empty row at the cursor of the durations table (the table
  // grows when it is full).
  void Inserer();

  // Coloured marks.
  void RougePaint();
  void EffacerRougePaint();
  void MettreSelectionEnBleu();
  void RougeBlocNotesClear();
  void EffacerRouge();
  void MarquerLigneVerte();  // the Notepad correction row marker

  // Undo and redo.
  void creerAnneau(int nbreColonnes);  // empties the ring and restarts the counters
  void reinitialiserAnnuler();         // a file was opened: restart the counters
  // Whether the table differs from the snapshot now shown.
  bool instantaneDu();
  void prendreInstantane();
  void mnuArriere_Click();
  void mnuAvant_Click();

  // Note labels and counts.
  void NoteString(int32_t& note, std::string& label);
  int32_t NbreNote() const;

  // --- What the grid asks of other subsystems ----------------------------------
  const Ports& ports() const { return ports_; }
  // The ports, installed once by the application's wiring.
  void brancherPorts(const Ports& ports) { ports_ = ports; }
  // The keys, editor and cell commit of the grid (they register themselves).
  void brancherTouches(GridKeys& keys) { keys_ = &keys; }
  // Writes the row numbers into column 0 of rows 1..NbreLignes.
  void renumeroter();
  // The counts line of the durations and velocities screens:
  // "Max = <rows>  -  <notes> notes  -  <bars> mesures".
  std::string ligneCompteurs();
  // The durations grid's help label (when there is one): the score pane's
  // hint while the pane shows, else the grid's key help (TexteAideGrille),
  // rebuilt in the current language.
  void afficherAideGrille(plat::Control* label);
  const std::string& TexteAideGrille() const { return TexteAideGrille_; }  // help text of the durations grid
  void setTexteAideGrille(const std::string& t) { TexteAideGrille_ = t; }
  // Writes the header row: (column, text) pairs for the screen; on the
  // durations screen the current cell is left on row 0, column 3.
  void entetesGrille(int ecran, const std::vector<std::pair<int, std::string>>& entetes);

 private:
  // Row window and cursor.
  int32_t PremiereLigneGrille_ = 1;
  int NbreRangeesVisibles_ = 25;
  bool CurseurFige_ = false;
  int32_t AncreSelection_ = 0, BoutSelection_ = 0;
  bool GrilleOccupee_ = false;
  bool PositionnerBloque_ = false;
  bool PeintureGrilleEnCours_ = false;
  int32_t LignePrecedente_ = 0;
  int32_t LieuTrouve_ = 0;
  int32_t MesureDepartEcoute_ = 1;
  int32_t LigneArpegeAffichee_ = 0;
  std::array<std::string, 152> Col3Affichee_;  // grid rows 1..150
  int32_t ColonneSauvee_ = 0;
  bool PartitionAActualiser_ = false;
  bool SonnerCurseurDemande_ = false;  // the character interpreter's request
  // Selection memory and modes.
  int32_t AncreQuittee_ = 0, BoutQuitte_ = 0, RangeeQuittee_ = 0;
  int EtatMaj_ = 0;
  bool CopieZone_ = false;
  std::string SelectionDollar_;
  bool SelectionActive_ = false;
  int32_t LigneSortie_ = 0;
  std::string TexteTotalMesure_;
  bool TotalAffiche_ = false;
  int32_t DebutZone_ = 0, FinZone_ = 0;
  // Marks.
  int RangeeCyan_ = 0;
  int32_t LigneRougeBlocNotes_ = 0;
  int ColonneRougeBlocNotes_ = 3;  // the cell the Notepad import painted
  int EtatDurees_ = 0;
  std::string FocusBlocNotes_ = "fg2Dur";
  int32_t LigneModifPalm_ = 0;
  int32_t NbreLignesBlocNotes_ = 0;
  // Duration entry.
  int32_t LigneSuivante_ = 0;
  int32_t LigneRetourEsc_ = 0;
  int ColonneRetourEsc_ = 0;
  bool DureeAEnchainer_ = false;
  int32_t LigneNoteDepart_ = 0;
  int ColonneDureeNote_ = 2;
  int ColonneDureeSilence_ = 2;
  int ColonneDureeCourante_ = 2;
  bool Col3Attendue_ = false;
  bool AccordEnCours_ = false;
  bool EditionEnAttente_ = false;
  int32_t DerniereDuree_ = 0;
  std::string DerniereValeur_;
  int SensSaisieDuree_ = 0;
  bool ChiffreTape_ = false;
  int32_t AncreSelectionSauvee_ = 0;
  // Note names.
  bool NomsLettres_ = true;
  bool NomsBemols_ = false;
  bool EcrireAuCurseur_ = false;
  std::string NomNoteCourante_;
  // Undo.
  AnneauAnnuler anneau_;
  int32_t NumInstantane_ = 0;
  int32_t DernierInstantane_ = 0;
  tl::TextesParLigne* MarquesLigne2_ = nullptr;
  std::vector<std::string>* TrilleStaccato_ = nullptr;
  std::string TexteAideGrille_;
  Ports ports_;
  GridKeys* keys_ = nullptr;

  app::Context& app_;
  midi::MidiOut& midiOut_;
  midi::Voice& voice_;
  plat::GridControl fg2_;
  plat::GridControl fg2Notes_;
  int32_t numeroteesN_ = -1;
  int32_t numVerifie_ = -1, nbreVerifie_ = -1;
  uint64_t versionVerifiee_ = 0;
  const void* numeroteesTable_ = nullptr;
  // What the window was last loaded from: the same row, screen, layout and
  // table, with the grid's texts untouched since, load the same cells.
  struct FenetreChargee {
    int32_t ligne = -1, nbreLignes = -1;
    int ecran = -1, colonnes = -1, rangees = -1;
    bool partition = false;
    uint64_t table = 0, textes = 0;
    bool operator==(const FenetreChargee&) const = default;
  };
  FenetreChargee fenetre_;
  void brancherEvenements();
  void chargerFenetre(int32_t c);
  void placerCurseur();
  void suiviEcran(int32_t row);
  int32_t mesureAuDessus(int32_t depuis) const;
  // Writes slot `slot` back into the table; false, writing nothing, when the
  // slot holds no snapshot of the durations or velocities table now shown.
  bool restaurerInstantane(int slot);
  // Whether state `num` can be brought back: one of the history now
  // followed (1..DernierInstantane) whose slot still holds it (no later
  // snapshot took its place).
  bool instantaneAtteignable(int32_t num) const;
  int32_t ligneGrilleDe(int32_t ligneTable, int jusqua) const;
  void labelSelection();
};

}  // namespace grid
