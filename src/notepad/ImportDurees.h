// The Notepad durations import: the *.Dur that holds the pitches, then the
// text of durations read into the Notepad grid Fg2(1) beside the work grid
// and merged bar by bar into the song table through the durations screen's
// own keys. A bar that does not fit stops the merge at that bar; the user
// corrects it beside the grid and Esc resumes where it stopped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "notepad/TexteBlocNotes.h"
#include "notepad/TexteDurees.h"
#include "platform/Form.h"

namespace notepad {

class BlocNotes;

class ImportDurees {
 public:
  explicit ImportDurees(BlocNotes& b) : b_(b) {}

  // File menu "Ouvrir ... Bloc-Notes.Dur": a new import, or the resume of
  // the one that stopped (ImportBlocNotesEnCours).
  void mnuOuvrirDurPalmClick();
  // File menu "Enregistrer sous ... Bloc-Notes.Dur": the Notepad grid as a
  // text with the rows where the merge resumes.
  void mnuSousDurPalmClick();
  // Its help.
  void mnuAideDurPalmClick();

  // The per-row trill and staccato column beside the song table while an
  // import runs (the work grid and the *.Dur writer reach it).
  std::vector<std::string> TrillesStaccato1;

  // State of the merge.
  int32_t LigneModifPalm() const;
  int32_t DebutPisteDur = 0, DebutPistePalm = 0;
  int32_t LigneErreurBlocNotes = 0;
  int EtatFusionBlocNotes = 0;
  std::string nomTexte;  // the text last read, without folder and extension
  Encodage encodage = Encodage::Windows1252;

  // The Notepad grid's rows from the song of the text (used by tests and the
  // writer): label and text of rows 1..NbreLignesBlocNotes.
  std::string textePalm(int32_t r) const;
  std::string etiquettePalm(int32_t r) const;

  // The counts line stands above the position label, where the Notepad
  // grid comes when the score pane is not shown: while the grid stands
  // there, the line goes beside the label, on its line below the grid (as
  // the bar-total check places it). At the stop, and again whenever the
  // Notepad grid comes back after a screen that laid the durations screen
  // out anew (the listening screen, the bar list), the line so leaves the
  // grid and the score pane, and keeps within the window.
  void compteursHorsGrille();

  // What a stop shows, taken before a screen that hides the Notepad grid
  // sets out, and given back when that screen gives up before it shows
  // (listening refused, answered "Non" or cancelled): the Notepad grid and
  // its box, the bar at fault still red, the counts line clear of the grid,
  // the focus and, in the box, the stop's message beside it.
  struct VueArret {
    bool grille = false, boite = false, rouge = false;
    std::string focus;
    int focusIndex = -1;
  };
  VueArret vueArret() const;
  void retablirArret(const VueArret& vue);

 private:
  friend class CorrectionPalm;
  class Garde;
  class Mesure;
  void nouvelImport();
  void debutNouveauTexte();
  void reprendre();
  void fusion(int32_t rangee);
  // One bar row: 0 merged, 8 stopped, 9 passed over.
  int fusionnerMesure(int32_t r, const std::string& T);
  void VirguleSuivante(std::string& R, int32_t fin);
  void arret(int32_t rangee);
  void terminer();
  void abandonner();
  void creerGrillePalm();
  void chargerGrille(const std::vector<RangeePalm>& rangees);
  void retirerGrillePalm();
  void couperTrilles();
  // The counts line back at its own place once the Notepad grid goes.
  void remettreCompteurs();
  // The work grid's row that shows table row `ligne` (0: none shown), and
  // that row's cell in `colonne` marked red as the bar at fault.
  int rangeeAffichee(int32_t ligne) const;
  void marquerRouge(int32_t ligne, int colonne);

  BlocNotes& b_;
  bool finTexte_ = false;  // the stop came from the end of the text
  bool echec_ = false;     // a row the merge could not read (a failure)
  std::optional<plat::Rect> placeCompteurs_;  // the counts line's place before the Notepad grid came
};

}  // namespace notepad
