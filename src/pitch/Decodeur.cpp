/*
 * Rebuilds song rows or event entries from a stream of key events. NoteOn and NoteOff branch on
 * the screen: 18 stores raw events, while the others go through the key counters, where ordinary
 * keys count presses and command keys count transitions. A run of taps is not written when it
 * happens; it waits in its counter until another key is pressed, and only then becomes a bar line,
 * rest or warning row ahead of the new one. The counters, the bounds and song.LigneCourante
 * therefore have to be set before the first event.
 */
#include "pitch/Decodeur.h"

#include <algorithm>

#include "common/NoteNames.h"
#include "grid/WorkGrid.h"
#include "pitch/FichierMidiPas.h"

namespace pitch {

const char* nomTypeEvenement(int32_t type) {
  switch (type) {
    case EvenementNoteOn:
      return "NoteOn";
    case EvenementNoteOff:
      return "NoteOff";
    case EvenementPed:
      return "Ped";
    case EvenementPedRelache:
      return "Ped*";
    default:
      return "";
  }
}

namespace {
bool cle(int key) { return key >= 0 && key <= 127; }
}  // namespace

bool Decodeur::toucheOrdinaireEnfoncee(int sauf) const {
  // The bounds are cut to 0..127 so that the array is never read outside. A sauf of -1 excludes no
  // key.
  const int premiere = std::max(BorneBasse + 1, 0), derniere = std::min(BorneHaute - 1, 127);
  for (int k = premiere; k <= derniere; ++k)
    if (k != sauf && CompteurTouche[static_cast<size_t>(k)] > 0) return true;
  return false;
}

int Decodeur::toucheExtremeEnAttente(int sauf) const {
  // Starts at 1 because 0 is the answer for no key waiting. The low command keys are searched
  // first, and the first non-zero counter wins.
  for (int k = 1; k <= std::min(BorneBasse, 127); ++k)
    if (k != sauf && CompteurTouche[static_cast<size_t>(k)] != 0) return k;
  for (int k = std::max(BorneHaute, 1); k <= 127; ++k)
    if (k != sauf && CompteurTouche[static_cast<size_t>(k)] != 0) return k;
  return 0;
}

int32_t Decodeur::ouvrirLigne() {
  tl::TableGrille& t = song_.table;
  const int32_t ligne = ++song_.LigneCourante;
  // Room is made before the first cell is written. Every column is then blanked, so callers set
  // only the cells they need.
  tl::AssurerCapacite(t, song_.PaliersCapacite, ligne + 1);
  t.set(ligne, 0, std::to_string(ligne));
  for (int c = 1; c < t.columns(); ++c) t.set(ligne, c, std::string());
  return ligne;
}

void Decodeur::ecrireGroupe(int32_t ligne, int32_t taps) {
  tl::TableGrille& t = song_.table;
  if (taps == 1) {
    t.set(ligne, 1, "!");
    t.set(ligne, 2, "");
    t.set(ligne, 3, "");
    // Only a single tap moves the bar number; two or three make a rest, four or more a warning.
    ++NumeroMesure;
  } else if (taps <= 3) {
    t.set(ligne, 1, "S");
    t.set(ligne, 2, "");
    t.set(ligne, 3, kDureeATaper);
  } else {
    t.set(ligne, 1, "@");
    t.set(ligne, 2, "");
    t.set(ligne, 3, "");
  }
}

void Decodeur::enfoncerNote(int key) {
  tl::TableGrille& t = song_.table;
  int32_t ligne = ouvrirLigne();
  bool accordNonHomogene = false;
  if (const int l = toucheExtremeEnAttente(key)) {
    int32_t& v = CompteurTouche[static_cast<size_t>(l)];
    // Example with v = 5: two complete taps and the key down again. A rest row is written for the
    // two taps, a fresh row is opened for the note, and -1 marks the key as holding a chord. With
    // v = 1 there are no taps to write.
    if (v > 0 && v % 2 == 1) {
      // The command key is down: its taps so far, then a chord over it.
      if (v > 1) {
        ecrireGroupe(ligne, (v - 1) / 2);
        ligne = ouvrirLigne();
      }
      v = -1;
      accordNonHomogene = true;
    } else if (v == -1) {
      // A further note of a chord already begun over this key.
      accordNonHomogene = true;
    } else if (v > 0) {
      // An even count means the key is up: 4 is two taps, written as a rest, and the counter is
      // cleared so that they are written once.
      ecrireGroupe(ligne, v / 2);
      v = 0;
      ligne = ouvrirLigne();
    }
  }
  if (accordNonHomogene) t.set(ligne, 2, kDureeATaper);
  // The grid's note names; written here, not at the application's current
  // row, so that a new song object can be filled before it is taken.
  grille_.setNomNoteCourante(tl::libelleNote(key, grille_.NomsLettres(), grille_.NomsBemols()));
  t.set(ligne, 1, grille_.NomNoteCourante());
  const bool autreEnfoncee = toucheOrdinaireEnfoncee(key);
  ++CompteurTouche[static_cast<size_t>(key)];
  // In a plain chord only the first note opens the group with a duration to type; over a held
  // command key each note gets its own.
  if (!autreEnfoncee || accordNonHomogene) {
    t.set(ligne, 2, kDureeATaper);
    t.set(ligne, 3, "");
  }
}

void Decodeur::enfoncerCommande(int key) {
  ++CompteurTouche[static_cast<size_t>(key)];
  const int l = toucheExtremeEnAttente(key);
  if (l == 0) return;
  int32_t& v = CompteurTouche[static_cast<size_t>(l)];
  const int32_t ligne = ouvrirLigne();
  if (v == 1 || v == -1) {
    // Merely held, or holding a chord: no group to write.
    song_.table.set(ligne, 0, std::string());
    // The row opened above is given back, so the next row reuses its number.
    --song_.LigneCourante;
  } else if (v % 2 != 0) {
    ecrireGroupe(ligne, (v - 1) / 2);
  } else {
    ecrireGroupe(ligne, v / 2);
  }
  // Cleared in every case; if that key is still down, its later release finds 0 in relacher and is
  // ignored.
  v = 0;
}

void Decodeur::relacher(int key) {
  int32_t& c = CompteurTouche[static_cast<size_t>(key)];
  if (ordinaire(key)) {
    --c;
    // The last note of the group released: the group is closed.
    if (!toucheOrdinaireEnfoncee(-1) && song_.LigneCourante >= 1)
      song_.table.set(song_.LigneCourante, 3, kDureeATaper);
    return;
  }
  if (c == 0) return;
  const int l = toucheExtremeEnAttente(key);
  // Taps made while another command key holds a chord are dropped. Otherwise the release is one
  // more transition, and a key that held a chord itself goes from -1 to 0, leaving nothing
  // pending.
  if (l != 0 && CompteurTouche[static_cast<size_t>(l)] == -1)
    c = 0;
  else
    ++c;
}

void Decodeur::stockerEvenement(int32_t type, int hauteur, int velocite) {
  const int32_t i = song_.LigneCourante;
  if (i < 0) return;
  tl::ListeEvenements& e = song_.evenements;
  // The arrays grow in step and stay index-aligned; duration and tempo are only zero-filled here.
  const size_t taille = std::max(static_cast<size_t>(i) + 1, e.TypeEvenement.size());
  for (auto* v : {&e.TypeEvenement, &e.PisteEvenement, &e.HauteurEvenement, &e.VelociteEvenement,
                  &e.DureeEvenement, &e.TempoEvenement})
    v->resize(taille, 0);
  const auto k = static_cast<size_t>(i);
  e.TypeEvenement[k] = type;
  e.PisteEvenement[k] = type == EvenementVide ? 0 : PisteCourante;
  e.HauteurEvenement[k] = hauteur;
  e.VelociteEvenement[k] = velocite;
}

void Decodeur::NoteOn(int key, int velocity) {
  if (!cle(key)) return;
  if (ecran == 18) {
    auto& tenues = NotesTenues[static_cast<size_t>(key)];
    if (velocity > 0) {
      ++tenues;
      stockerEvenement(EvenementNoteOn, key, velocity);
    } else {
      if (tenues > 0) --tenues;
      stockerEvenement(EvenementNoteOff, key, velocity);
    }
    EvenementDecode = true;
    return;
  }
  // On screen 1 a velocity of 0 is not treated as a release; releases have to come through
  // NoteOff.
  if (ecran == 9 && velocity == 0) {
    relacher(key);
    return;
  }
  if (ordinaire(key))
    enfoncerNote(key);
  else
    enfoncerCommande(key);
}

void Decodeur::NoteOff(int key, int velocity) {
  if (!cle(key)) return;
  if (ecran == 18) {
    auto& tenues = NotesTenues[static_cast<size_t>(key)];
    EvenementDecode = tenues > 0;
    if (EvenementDecode) {
      --tenues;
      stockerEvenement(EvenementNoteOff, key, velocity);
    } else {
      // A release with no note sounding leaves an empty entry and EvenementDecode false, so the
      // caller does not move on and the next event overwrites it.
      stockerEvenement(EvenementVide, 0, 0);
    }
    return;
  }
  relacher(key);
}

void Decodeur::Pedale(int statut, int controleur, int valeur) {
  StatutLu = statut;
  EvenementDecode = false;
  // 176 is a controller message on channel 1; the same pedals on other channels are passed over.
  if (ecran != 18 || statut != 176 || (controleur != 64 && controleur != 67)) return;
  stockerEvenement(valeur < 64 ? EvenementPedRelache : EvenementPed, controleur == 64 ? 1 : 3, valeur);
  EvenementDecode = true;
}

void Decodeur::ligneDePiste(int piste) {
  const int32_t ligne = ouvrirLigne();
  song_.table.set(ligne, 1, "P");
  song_.table.set(ligne, 2, std::to_string(piste));
}

void Decodeur::ecrireMidiPas(const FichierMidiPas& f) {
  ecran = 9;
  ligneDePiste(1);
  for (size_t i = 0; i < f.chunks.size(); ++i) {
    // The first two chunks share the track row written above, so a new one is due only from index
    // 2 on.
    if (i >= 2) ligneDePiste(FichierMidiPas::piste(i));
    for (const EvenementMidiPas& e : f.chunks[i]) {
      switch (e.genre) {
        case EvenementMidiPas::NoteOn:
          NoteOn(e.donnee1, e.donnee2);
          break;
        case EvenementMidiPas::NoteOff:
          NoteOff(e.donnee1, e.donnee2);
          break;
        case EvenementMidiPas::DeuxOctets:
          // On screen 9 this stores nothing; it only updates StatutLu and EvenementDecode.
          Pedale(e.statut, e.donnee1, e.donnee2);
          break;
      }
    }
  }
}

}  // namespace pitch
