// The piano recording made ready for the durations screen: the codes of
// each track cleaned (unbalanced presses and releases, over-long runs of
// pedal codes, keys held across later notes), then replayed through the
// decoder into rows of the song table, the bars marked with the marking
// button labelled with their number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pitch/EnregistrementPiano.h"

namespace tl {
struct Song;
}
namespace grid {
class WorkGrid;
}

namespace pitch {

// The keyboard's bounds: keys strictly between them are notes, the others
// commands.
struct BornesClavier {
  int basse = 0, haute = 0;
  bool commande(int key) const { return key <= basse || key >= haute; }
};

// The three cleaning passes, each over tracks 1..nbrePistes-1 before the
// next one begins.
void NettoyerCodesPiano(EnregistrementPiano& enr, int nbrePistes, BornesClavier bornes);

// One pass over one track's codes (exposed for the tests and the bench).
// Unbalanced codes: a press of a key already held, a release of a key not
// held, a code 0 or beyond key 127 go; then the presses still held.
void retirerCodesDesequilibres(std::vector<int16_t>& codes);
// Runs of pedal codes (+-3): a run keeps its first five codes, and its last
// one when it has seven or more.
void couperSuitesPedale(std::vector<int16_t>& codes);
// A key held across a release and a later press of other keys is released
// at once, right after its press. A press of a note that is never released
// is dropped.
void relacherTouchesTenues(std::vector<int16_t>& codes, BornesClavier bornes);

// What the replay leaves: the tracks written, the bar the decoder reached,
// the key last replayed.
struct ResultatRejeu {
  int pistes = 0;
  int32_t NumeroMesure = 1;
  int HauteurNoteEnCours = 0;
};

// Replays tracks 1..nbrePistes-1 through the decoder (piano screen) into
// song.table from row 1: a "P" row opening each track, the rows of its
// codes, a press and release of key 2 after a track that ends on a command
// key; then the bar lines marked with the marking button get " piano=" and
// their bar number. song.LigneCourante is the last row written,
// song.NbreColonnes 4.
ResultatRejeu RejouerCodesPiano(const EnregistrementPiano& enr, int nbrePistes, BornesClavier bornes,
                                tl::Song& song, grid::WorkGrid& grille);

// The bar labels alone, over rows 1..song.LigneCourante, given the "P" row
// of each track (debutsPistes[t - 1] for track t).
void etiqueterMesures(const EnregistrementPiano& enr, const std::vector<int32_t>& debutsPistes, tl::Song& song);

}  // namespace pitch
