#include "app/PortSaisie.h"

#include "app/App.h"

namespace app {

PortSaisie::PortSaisie(App& app)
    : pitch::PortKeyPC(app.etatKeyPC, app.portee, app.touchesKeyPC, app.ecranKeyPC), app_(app) {}

void PortSaisie::boutonPiano(int index) { app_.cmdBoutonClick(index); }

// The unfamiliar-clef notes go to the track dialog's list.
void PortSaisie::ajouterNoteClefInconnue(const std::string& label) { app_.pisteur.ajouterNoteClefInconnue(label); }

}  // namespace app
