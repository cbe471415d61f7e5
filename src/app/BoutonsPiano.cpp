#include "app/BoutonsPiano.h"

#include "app/App.h"

namespace app {

void BoutonsPiano::clic(int index) {
  (void)index;
  app_.svc.dialogs.beep();
}
void BoutonsPiano::clicExtremes(int index) {
  (void)index;
  app_.svc.dialogs.beep();
}
void BoutonsPiano::clicListeMesures(int index) {
  (void)index;
  app_.svc.dialogs.beep();
}

}  // namespace app
