/*
 * Gives the three event calls bodies that only discard their arguments, so no row or counter
 * changes.
 */
#include "pitch/Decodeurs.h"

#include "grid/WorkGrid.h"

namespace pitch {

void Decodeur::NoteOn(int key, int velocity) { (void)key, (void)velocity, (void)song_, (void)grille_; }
void Decodeur::NoteOff(int key) { (void)key; }
void Decodeur::Pedale(int statut, int controleur, int valeur) { (void)statut, (void)controleur, (void)valeur; }

}  // namespace pitch
