/*
 * Passes a label click to the piano capture only while the piano screen is current.
 */
#include "score/ClicLabel.h"

#include "context/Context.h"
#include "pitch/CapturePiano.h"

namespace score {

void lblLabelClick(app::Context& app, pitch::CapturePiano& capture, int index) {
  if (app.screen.EcranCourant == app::EcranSaisiePiano) capture.lblLabelClick(index);
}

}  // namespace score
