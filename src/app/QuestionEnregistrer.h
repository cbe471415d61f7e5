// Closing the program: the save question by screen family, the bar-number
// marks, the devices and the settings file.
#pragma once
#include <string>

#include "context/Screens.h"

namespace app {

class App;

// The Yes/No question before unsaved work of a family is dropped; empty
// texts for Famille::Aucune.
struct QuestionEnregistrer {
  std::string texte, titre;
};
QuestionEnregistrer questionEnregistrer(App& app, Famille famille);
// Asks it: true when the work stays in hand (Yes, so that the user saves it
// first, or a box gone without an answer); only No lets it go.
bool garderTravail(App& app, Famille famille);

// The closing request, the same for the close box, the menu "&Quitter" and
// the system: true when the program closes, false when it stays open (Yes to
// the save question).
bool Form_QueryUnload(App& app);
// What runs once the closing goes on: the settings file is written.
void Form_Unload(App& app);

}  // namespace app
