// What the velocities subsystem asks of the main window: the *.Wek file
// dialogs and names, the recent list, the score file saved beside it, and
// the track dialog's choice of melody tracks. The window's side is
// app::MenusVelocites.
#pragma once
#include <string>
#include <vector>

namespace pitch {
struct LogPianiste;
}

namespace velocities {

class FenetreVelocites {
 public:
  virtual ~FenetreVelocites() = default;
  // The caption naming the *.Wek in hand; "" when there is none.
  virtual std::string legendeFichierWek() = 0;
  virtual void montrerRecentsWek() = 0;
  // The save dialog and the writing of the velocity work file (automatic
  // save after a conversion). False when the file could not be written.
  virtual bool enregistrerWek() = 0;
  // The melody tracks among tracks 1..n (track dialog): true on OK, with
  // choisies[k] = 1 for a melody track (index from 1).
  virtual bool choisirPistesMelodie(int n, std::vector<int>& choisies) = 0;
  // The track dialog's whole-bar selection: true when the grid's
  // AncreSelection and BoutSelection were set.
  virtual bool selectionMesures() = 0;
  // The pianist's log the MIDI input fills on screen 60; nullptr when the
  // window keeps none.
  virtual pitch::LogPianiste* logPianiste() = 0;
  // The log's clock from now, the timer and MIDI input started; both stopped.
  virtual void demarrerEcoutePianiste() = 0;
  virtual void arreterEcoutePianiste() = 0;
  // The start screen anew.
  virtual void EcranEntree() = 0;
  // The open dialog of a *.Wek to insert: the path chosen, "" when cancelled.
  virtual std::string choisirFichierWek() = 0;
};

}  // namespace velocities
