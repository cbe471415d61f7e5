// What the durations subsystem asks of the main window and of the screens
// still to come. The main window's side is app::MenusDurees; the track
// dialog belongs to the durations tools and keeps its "not built" default
// until they land (installed in src/app/Wiring.cpp).
#pragma once
#include <string>

#include "durations/DurFile.h"

namespace durations {

// The main window: the caption, the recent list, the open dialog.
class FenetreDurees {
 public:
  virtual ~FenetreDurees() = default;
  // The caption naming the durations file in hand; "" when there is none.
  virtual std::string legendeFichierDurees() { return {}; }
  virtual void montrerRecentsDurees() {}
  // The open dialog of a *.Dur inserted at the cursor; "" when cancelled.
  virtual std::string choisirFichierDur() { return {}; }
  // What an inserted file brings besides its rows (its score name), taken
  // once the insertion succeeded.
  virtual void reprendreFichier(const FichierDurees& f) { (void)f; }
};

// The track dialog of "$": the whole-bar selection. It fills AncreSelection
// and BoutSelection and answers true when the user chose. Not built: "$"
// beeps.
class DialoguePistes {
 public:
  virtual ~DialoguePistes() = default;
  virtual bool available() const { return false; }
  virtual bool dialogueSelectionMesures() { return false; }
};

}  // namespace durations
