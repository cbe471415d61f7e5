// Pieces of the re-captioning that screen builders share with it.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace app {

class App;
class Captions;
class Texts;

// Header texts of the work grid on a screen, as (column, text) pairs; empty
// for the screens whose headers the re-captioning leaves alone.
std::vector<std::pair<int, std::string>> entetesGrilleEcran(const Texts& t, int ecran);

// The 32 lines of the piano screen's track list for `nbrePistes` tracks.
std::vector<std::string> lignesPistes(const Texts& t, int nbrePistes);

// The key help of the velocities grid (lblLabel(0) of the velocities screen).
std::string aideVelocites(const Texts& t);

// The help label of the durations grid (screens 3 and 45): text 829 while
// the score pane is shown, else the grid help TexteAideGrille.
void etiquetteAideGrille(App& app);

// The two texts above, for the screens' own builders (context/Captions.h).
const Captions& legendesPartagees();

}  // namespace app
