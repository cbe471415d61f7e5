#include "midi/Voice.h"

#include "app/App.h"

namespace midi {

void Voice::ouvrir() {}
void Voice::fermer() {}
void Voice::Sonner(int32_t&) {}
void Voice::Done() {}
void Voice::mnuBemolMuet() {}
void Voice::mnuToutMuet() {}
void Voice::mnuSonore() {}

}  // namespace midi
