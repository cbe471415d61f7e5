// The position label lblEndroit: where the cursor stands in the song (track
// and bar on the durations screens, phrase and bar on the velocities screen),
// with the staff's first bar when a zoomed score is shown beside the grid.
#include "app/App.h"
#include "common/Numbers.h"
#include "common/Text.h"

namespace app {

void App::Situation(int row) {
  if (grid.PeintureGrilleEnCours()) return;
  const int ecran = screen.EcranCourant;
  const tl::TableGrille& t = song.table;
  const std::string separateur = "     ! =  ";
  std::string ligne1, nomMesure;

  if (ecran == EcranDurees || ecran == EcranCalculEvenements || ecran == EcranTranspositionPas) {
    // The nearest bar line or track start at or above the row, from the
    // index of the table's rows (no scan of the table).
    const tl::RowIndex& lignes = song.rowKinds();
    const int r = lignes.lastAtOrBefore(tl::Song::kBarLine, row);
    if (r == 0 || r < lignes.lastAtOrBefore(tl::Song::kTrackStart, row)) return;
    // The track's start above it (row 1 without one) and the bar's place
    // among the track's bar lines.
    const int debut = lignes.lastAtOrBefore(tl::Song::kTrackStart, r - 1);
    const int compte = 1 + lignes.count(tl::Song::kBarLine, debut + 1, r - 1);
    const int arret = debut > 0 ? debut : 1;
    const std::string piste = std::string(tl::trimLeft(t.get(arret, 2)));
    grid.ports().durations->nomMesure(compte, nomMesure);
    ligne1 = "P = " + piste + separateur + nomMesure;
  } else if (ecran == EcranVelocites) {
    // The label of the nearest bar event at or above the row (row 2 at the
    // highest), else of the first one before the last row, else "1".
    const tl::RowIndex& lignes = song.rowKinds();
    std::string etiquette = "1";
    const int barre = row >= 2 ? lignes.lastAtOrBefore(tl::Song::kBarEvent, row) : 0;
    if (barre >= 2) {
      etiquette = std::string(tl::trimLeft(t.get(barre, 3)));
    } else if (const int premiere = lignes.firstAtOrAfter(tl::Song::kBarEvent, 1);
               premiere >= 1 && premiere < song.NbreLignes) {
      etiquette = std::string(tl::trimLeft(t.get(premiere, 3)));
    }
    const int phrase = 1 + lignes.count(tl::Song::kPhraseStart, 1, row);
    nomMesure = etiquette;
    ligne1 = texts[128] + std::to_string(phrase) + separateur + etiquette;
  } else {
    return;
  }

  std::string texte = ligne1;
  std::string marque;
  if (marqueDebutPortee(tl::Val(nomMesure), marque)) texte = ligne1 + "\r\n" + texts[907] + marque;
  form.ctl("lblEndroit").caption = texte;
}

}  // namespace app
