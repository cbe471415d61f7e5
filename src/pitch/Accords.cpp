// Chord marks of stages 30 and 31: a chord started with Shift or Ctrl,
// closed and marked when the modifier is released, dissolved, toggled
// between "=" and "<>", a note taken out; and the moves from chord to chord.
#include <algorithm>
#include <utility>

#include "context/Context.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"
#include "pitch/EcranKeyPC.h"
#include "pitch/MarquesAccord.h"
#include "pitch/TouchesKeyPC.h"

namespace pitch {

namespace {

// Any mark below this is a chord's (pairs A and B, and a chord being stacked).
constexpr int32_t kSeuilAccord = -50;
// Marks at or above this are no chord's when a chord is closed.
constexpr int32_t kHorsAccord = -54;

// The run of rows around `ligne` that carry its mark: first and last row,
// not before row 1 nor past `derniere`.
std::pair<int32_t, int32_t> etendue(const std::vector<int32_t>& v, int32_t ligne, int32_t derniere) {
  const int32_t m = valeurLigne(v, ligne);
  int32_t d = ligne, f = ligne;
  while (d > 1 && valeurLigne(v, d - 1) == m) --d;
  while (f < derniere && valeurLigne(v, f + 1) == m) ++f;
  return {d, f};
}

}  // namespace

void TouchesKeyPC::allerALigne(int32_t ligne) {
  tl::Song& s = app_.song;
  s.LigneCurseur = s.LigneCourante = ligne;
  grille_.Positionner(ligne);
}

void TouchesKeyPC::marquerLigne(int32_t ligne, int32_t marque) {
  if (ligne < 1) return;
  etat_.entrees.assurer(ligne);
  etat_.entrees.VelociteEvenement[static_cast<size_t>(ligne)] = marque;
  app_.song.table.set(ligne, 2, texteMarque(marque));
}

bool TouchesKeyPC::debutAccord() {
  const tl::Song& s = app_.song;
  const int32_t r = s.LigneCurseur;
  const int32_t m = valeurLigne(etat_.entrees.VelociteEvenement, r);
  if (membreAccord(m)) return false;
  // A note with a note after it.
  const int32_t p = noteLigne(r);
  if (p <= 0 || r >= s.NbreLignes || noteLigne(r + 1) <= 0) return true;
  etat_.OctaveFlash = p / 12;
  etat_.HauteurKeyPC = p;
  if (etat_.DebutEnAttente != r) {
    etat_.MarqueSauvee = m;
    marquerLigne(r, AccordEnCours);
    allerALigne(r);
    etat_.HauteurNoteEnCours = p;
    SonnerNoteKeyPC();
  }
  etat_.DebutEnAttente = r;
  return true;
}

void TouchesKeyPC::fermerAccord(int shift) {
  tl::Song& s = app_.song;
  const std::vector<int32_t>& v = etat_.entrees.VelociteEvenement;
  if ((shift & (plat::vk::ShiftMask | plat::vk::CtrlMask)) == 0) etat_.ToucheTxtPalm = false;
  grille_.setGrilleOccupee(true);
  const int32_t c = s.LigneCurseur;
  // Only the chord being stacked is closed: a finished chord under the
  // cursor stays whole.
  if (valeurLigne(v, c) == AccordEnCours) {
    int32_t debut = c;
    while (debut > 1 && valeurLigne(v, debut - 1) == AccordEnCours) --debut;
    grille_.setDebutZone(debut);
    grille_.setFinZone(c);
    s.ColonneCurseur = 2;
    if (debut == c) {
      // The modifier was tapped without Enter: the row as it was.
      marquerLigne(c, etat_.MarqueSauvee);
      s.Modifie = true;
    } else {
      // The chord takes the pair the chord before it does not use; every
      // chord after it takes the other pair in turn.
      int32_t i = debut - 1;
      while (i > 1 && valeurLigne(v, i) >= kHorsAccord) --i;
      etat_.AlternanceAccords = paireA(valeurLigne(v, i));
      int32_t fin = c;
      while (debut > 0) {
        grille_.setDebutZone(debut);
        grille_.setFinZone(fin);
        for (int32_t r = debut; r <= fin; ++r) marquerLigne(r, marqueDansPaire(valeurLigne(v, r), etat_.AlternanceAccords));
        s.Modifie = true;
        // A lone marked note left above the chord is no chord.
        const int32_t dessus = debut - 1;
        if (dessus >= 1 && noteLigne(dessus) > 0 && valeurLigne(v, dessus) != valeurLigne(v, dessus - 1))
          marquerLigne(dessus, 0);
        const int32_t depart = fin + 1;
        debut = 0;
        for (int32_t r = depart; r <= s.NbreLignes; ++r) {
          if (valeurLigne(v, r) >= kHorsAccord) continue;
          const int32_t f = etendue(v, r, s.NbreLignes).second;
          if (f == r) {
            marquerLigne(r, 0);
            continue;
          }
          debut = r;
          fin = f;
          break;
        }
        etat_.AlternanceAccords = !etat_.AlternanceAccords;
      }
    }
  }
  s.ColonneCurseur = 1;
  grille_.setGrilleOccupee(false);
  etat_.ToucheKeyEnCours = false;
  etat_.DebutEnAttente = 0;
  allerALigne(c);
}

void TouchesKeyPC::F11Accord() {
  tl::Song& s = app_.song;
  const int32_t c = s.LigneCurseur;
  const int32_t m = valeurLigne(etat_.entrees.VelociteEvenement, c);
  const int ecran = app_.screen.EcranCourant;
  if (ecran == app::EcranKeyPCOctaves) {
    // The chord goes, its notes stay.
    if (!membreAccord(m)) return;
    const auto [d, f] = etendue(etat_.entrees.VelociteEvenement, c, s.NbreLignes);
    for (int32_t r = d; r <= f; ++r) marquerLigne(r, 0);
    s.Modifie = true;
    etat_.DebutEnAttente = 0;
    allerALigne(d);
  } else if (ecran == app::EcranKeyPCAccords) {
    // Homogeneous <-> not, in the same pair.
    if (!membreAccord(m)) {
      app_.svc.dialogs.beep();
      return;
    }
    const auto [d, f] = etendue(etat_.entrees.VelociteEvenement, c, s.NbreLignes);
    for (int32_t r = d; r <= f; ++r) marquerLigne(r, marquePartenaire(m));
    s.Modifie = true;
    allerALigne(f);
  }
}

void TouchesKeyPC::retirerDeAccord() {
  tl::Song& s = app_.song;
  const std::vector<int32_t>& v = etat_.entrees.VelociteEvenement;
  const int32_t c = s.LigneCurseur;
  const int32_t m = valeurLigne(v, c);
  if (!membreAccord(m)) return;
  // The note and the rest of the chord below it leave the chord.
  const int32_t f = etendue(v, c, s.NbreLignes).second;
  for (int32_t r = c; r <= f; ++r) marquerLigne(r, 0);
  int32_t cible = c;
  if (c - 1 > 1) {
    cible = c - 1;
    if (valeurLigne(v, c - 1) != m) {
      etat_.AlternanceAccords = !etat_.AlternanceAccords;
    } else if (valeurLigne(v, c - 2) != m) {
      // One member left: no chord.
      marquerLigne(c - 1, 0);
      etat_.AlternanceAccords = !etat_.AlternanceAccords;
      etat_.DebutEnAttente = 0;
    }
  }
  s.ColonneCurseur = 1;
  s.Modifie = true;
  allerALigne(cible);
}

void TouchesKeyPC::accordSuivant() {
  const tl::Song& s = app_.song;
  const EntreesKeyPC& e = etat_.entrees;
  // The first row of the next chord, the next track start, or the last row.
  int32_t i = s.LigneCurseur + 1;
  while (i <= s.NbreLignes) {
    const int32_t m = valeurLigne(e.VelociteEvenement, i);
    if ((m < kSeuilAccord && m != valeurLigne(e.VelociteEvenement, i - 1)) ||
        valeurLigne(e.HauteurEvenement, i) == CodeNouvellePiste)
      break;
    ++i;
  }
  allerALigne(std::min(i, static_cast<int32_t>(s.NbreLignes)));
  ecran_.AfficherEndroitKey();
}

void TouchesKeyPC::dernierAccordPiste() {
  const tl::Song& s = app_.song;
  const EntreesKeyPC& e = etat_.entrees;
  // The track's last row, then back to a chord, not past the track start.
  int32_t r = s.LigneCurseur;
  while (r < s.NbreLignes && valeurLigne(e.HauteurEvenement, r + 1) != CodeNouvellePiste) ++r;
  while (r > 1 && !membreAccord(valeurLigne(e.VelociteEvenement, r)) &&
         valeurLigne(e.HauteurEvenement, r) != CodeNouvellePiste)
    --r;
  if (membreAccord(valeurLigne(e.VelociteEvenement, r))) allerALigne(r);
}

void TouchesKeyPC::entreeAccords() {
  const tl::Song& s = app_.song;
  const std::vector<int32_t>& v = etat_.entrees.VelociteEvenement;
  // Down to the next chord: a row outside any chord forgets the one left.
  int32_t m = valeurLigne(v, s.LigneCurseur);
  int32_t i = s.LigneCurseur + 1;
  while (i <= s.NbreLignes) {
    const int32_t w = valeurLigne(v, i);
    if (w == 0) m = 0;
    else if (w < kSeuilAccord && w != m) break;
    ++i;
  }
  allerALigne(std::min(i, static_cast<int32_t>(s.NbreLignes)));
  ecran_.AfficherEndroitKey();
}

}  // namespace pitch
