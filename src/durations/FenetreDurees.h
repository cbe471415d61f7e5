// What the durations subsystem asks of the main window and of the track
// dialog. The main window's side is app::MenusDurees; the track dialog is
// pitch::Pisteur (both installed in src/app/Wiring.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "durations/FichierDurees.h"

namespace durations {

// The main window: the caption, the recent list, the open dialog.
class FenetreDurees {
 public:
  virtual ~FenetreDurees() = default;
  // The caption naming the durations file in hand; "" when there is none.
  virtual std::string legendeFichierDurees() = 0;
  virtual void montrerRecentsDurees() = 0;
  // The open dialog of a *.Dur inserted at the cursor; "" when cancelled.
  virtual std::string choisirFichierDur() = 0;
  // What an inserted file brings besides its rows (its score name), taken
  // once the insertion succeeded.
  virtual void reprendreFichier(const FichierDurees& f) = 0;
};

// The differing time signatures of one bar across tracks: entry e (2 to
// NbreMesuresPisteur) is that of track e - 1: the row of its time-signature
// row (negative when it stands before the bar), numerator and denominator.
// Index 0 and 1 unused.
struct MesuresPisteur {
  int NbreMesuresPisteur = 1;
  std::vector<int32_t> LignesMesurePisteur{0, 0};
  std::vector<int> NumerateursPisteur{0, 0}, DenominateursPisteur{0, 0};
  int PisteCurseurMesures = 0;  // the track holding the grid cursor
  // Adds the entry of the next track.
  void ajouter(int32_t ligne, int numerateur, int denominateur) {
    LignesMesurePisteur.push_back(ligne);
    NumerateursPisteur.push_back(numerateur);
    DenominateursPisteur.push_back(denominateur);
    NbreMesuresPisteur = static_cast<int>(LignesMesurePisteur.size()) - 1;
  }
};

// The track dialog as the durations screen uses it: the whole-bar selection
// of "$" (it fills AncreSelection and BoutSelection and answers true when
// the user chose), the time signature that applies across tracks (F7 on a
// time-signature row; true when rows were rewritten) and the transposition
// from an unfamiliar clef ("&"). The program's dialog (pitch::Pisteur) is
// installed by the wiring.
class DialoguePistes {
 public:
  virtual ~DialoguePistes() = default;
  virtual bool dialogueSelectionMesures() = 0;
  virtual bool mesuresDifferentes(const MesuresPisteur& mesures) = 0;
  virtual void transpositionClef() = 0;
};

}  // namespace durations
