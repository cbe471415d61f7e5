// A click on a label of the label array lblLabel: on the piano screen it
// ends the capture at the MIDI keyboard (the capture itself calls it when a
// track is full); the mouse-entry screen's page turning comes with it later.
#pragma once

namespace app {
class Context;
}
namespace pitch {
class CapturePiano;
}

namespace score {

void lblLabelClick(app::Context& app, pitch::CapturePiano& capture, int index);

}  // namespace score
