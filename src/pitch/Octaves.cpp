// Octave entry on stage 30 (Enter walks the notes, X and W move the note in
// hand an octave) and the semitone correction "+" / "-" of all three stages.
#include <string>

#include "context/Context.h"
#include "common/Numbers.h"
#include "grid/Ports.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"
#include "pitch/MarquesAccord.h"
#include "pitch/Portee.h"
#include "pitch/TouchesKeyPC.h"

namespace pitch {

namespace {

constexpr int32_t kNoteMax = 127;
// Clefs whose staff a note leaves: below the G staff, above the F staff.
constexpr int32_t kSousClefSol = 52, kSurClefFa = 59;
// The clef pictures, as Image1Click takes them: a click on the G picture
// gives the F clef, one on the C picture the G clef.
constexpr int kImageClefSol = 0, kImageClefUt = 2;

}  // namespace

int32_t TouchesKeyPC::noteLigne(int32_t ligne) const {
  const tl::Song& s = app_.song;
  if (ligne < 1 || !s.table.valid(ligne, 1)) return 0;
  const int32_t n = tl::ValInt(s.table.get(ligne, 1));
  return n > 0 && n <= kNoteMax ? n : 0;
}

void TouchesKeyPC::ecrireLibelle(int32_t ligne, int32_t hauteur) {
  tl::Song& s = app_.song;
  s.LigneCourante = ligne;
  std::string libelle;
  grille_.NoteString(hauteur, libelle);
  s.Modifie = true;
}

void TouchesKeyPC::afficherPisteMesure(int32_t ligne) {
  const EntreesKeyPC& e = etat_.entrees;
  int32_t b = ligne;
  while (b > 1 && valeurLigne(e.LignesKeyPC, b) <= 0) --b;
  const int32_t mesure = valeurLigne(e.LignesKeyPC, b);
  int32_t t = b;
  while (t > 1 && valeurLigne(e.MesuresKeyPC, t) <= 0) --t;
  const int32_t piste = valeurLigne(e.MesuresKeyPC, t);
  afficherPlace(piste, mesure);
  if (grille_.partitionVisible()) {
    grille_.setPartitionAActualiser(true);
    int32_t m = mesure;
    grille_.ports().score->AfficherPartitionEnNMes(m);
  }
}

void TouchesKeyPC::entreeOctave(int& keyCode, int shift) {
  tl::Song& s = app_.song;
  EntreesKeyPC& e = etat_.entrees;
  // Nothing while a refused Shift is held.
  if (etat_.ShiftRefuse != 0) {
    keyCode = 0;
    return;
  }
  const bool modificateur = (shift & (plat::vk::ShiftMask | plat::vk::CtrlMask)) != 0;
  const int32_t c = s.LigneCurseur;

  // The reference: the note in hand once the walk has started, else the
  // first note of the chord under the cursor.
  if (etat_.ToucheKeyEnCours) {
    etat_.HauteurNoteEnCours = noteLigne(c);
  } else {
    etat_.HauteurNoteEnCours = 0;
    if (etat_.OctaveKeyPC != 0) {
      int32_t d = c;
      const int32_t m = valeurLigne(e.VelociteEvenement, c);
      if (m != 0)
        while (d > 1 && valeurLigne(e.VelociteEvenement, d - 1) == m) --d;
      const int32_t p = noteLigne(d);
      if (p > 0) {
        etat_.HauteurNoteEnCours = etat_.HauteurKeyPC = p;
        etat_.OctaveFlash = p / 12;
      }
    }
    etat_.ToucheKeyEnCours = true;
  }
  const bool reference = etat_.HauteurNoteEnCours != 0;
  if (reference && etat_.ToucheTxtPalm) etat_.HauteurKeyPC = etat_.HauteurNoteEnCours;

  // The next note below the cursor. A chord never spans another row; a
  // track start asks to look at the clef.
  const bool empiler = modificateur || etat_.ToucheTxtPalm;
  int32_t r = c;
  bool trouve = false;
  while (r < s.NbreLignes) {
    ++r;
    if (noteLigne(r) > 0) {
      trouve = true;
      break;
    }
    if (empiler) {
      app_.svc.dialogs.beep();
      keyCode = 0;
      return;
    }
    if (valeurLigne(e.HauteurEvenement, r) == CodeNouvellePiste)
      app_.svc.dialogs.message(app_.texts[512], plat::Buttons::OK, app_.texts[511]);
  }
  if (!trouve) {
    etat_.OctaveKeyPC = r;
    return;
  }

  // The note found: stacked above the reference, or moved into the octave
  // of the note before.
  int32_t p = noteLigne(r);
  const int32_t o = p / 12;
  bool change = false;
  if (!reference) {
    etat_.OctaveFlash = o;
  } else if (modificateur) {
    int32_t q = p % 12 + 12 * (etat_.HauteurKeyPC / 12 - 1);
    while (q <= etat_.HauteurKeyPC) q += 12;
    p = q;
    change = true;
  } else if (o != etat_.OctaveFlash) {
    p = p % 12 + 12 * etat_.OctaveFlash;
    etat_.HauteurKeyPC = p;
    change = true;
  }
  // No pitch past MIDI's range.
  if (p > kNoteMax || p < 1) {
    app_.svc.dialogs.beep();
    keyCode = 0;
    return;
  }
  if (change) ecrireLibelle(r, p);
  e.assurer(r);
  e.HauteurEvenement[static_cast<size_t>(r)] = p;
  int32_t& code = e.AlterationsNotesPage[static_cast<size_t>(r)];
  code = code / 1000 * 1000 + etat_.ClefKeyPC;
  if (modificateur) {
    etat_.MarqueSauvee = valeurLigne(e.VelociteEvenement, r);
    marquerLigne(r, AccordEnCours);
    etat_.ToucheTxtPalm = true;
  }
  allerALigne(r);
  etat_.HauteurNoteEnCours = p;
  SonnerNoteKeyPC();
  etat_.OctaveKeyPC = r;
  afficherPisteMesure(r);
}

void TouchesKeyPC::octaveHautBas(int& keyCode, bool haut) {
  const tl::Song& s = app_.song;
  EntreesKeyPC& e = etat_.entrees;
  const int32_t c = s.LigneCurseur;
  const int32_t p = valeurLigne(e.HauteurEvenement, c);
  // Stage 30 only, on a note, within the octave bounds.
  if (app_.screen.EcranCourant != app::EcranKeyPCOctaves || c < 1 || c > s.NbreLignes || p <= 0 ||
      (haut && p > 96) || (!haut && p < 23)) {
    keyCode = 0;
    return;
  }
  int32_t h = haut ? p + 12 : p - 12;
  etat_.HauteurKeyPC = h;
  etat_.OctaveFlash = h / 12;
  int32_t alteration = 0;
  if (!haut) {
    // Down: the accidental the same note carries earlier in the bar.
    etat_.HauteurNoteEnCours = h;
    alteration = AlterationLocale(c);
    h += alteration;
  }
  e.assurer(c);
  e.ArmaturesNotesPage[static_cast<size_t>(c)] = alteration;
  finCorrection(c, h);
}

void TouchesKeyPC::demiTon(int& keyCode, int shift, bool plus) {
  const tl::Song& s = app_.song;
  EntreesKeyPC& e = etat_.entrees;
  const int ctrlAlt = plat::vk::CtrlMask | plat::vk::AltMask;
  if ((shift & ctrlAlt) == ctrlAlt) return;
  const int32_t c = s.LigneCurseur;
  if (c > s.NbreLignes) {
    if (!plus) app_.svc.dialogs.beep();
    return;
  }
  const int32_t h = valeurLigne(e.HauteurEvenement, c);
  if (c < 1 || h <= 0) return;
  // The pitch in hand: on stages 29 and 31 without the note's accidental.
  const int32_t p = app_.screen.EcranCourant == app::EcranKeyPCOctaves ? h : h - valeurLigne(e.ArmaturesNotesPage, c);
  const BornesClef b = bornesClef();
  const bool refuse = plus ? (p >= b.haute || p < b.basse) : (p <= b.basse || p > b.haute);
  if (refuse) {
    keyCode = 0;
    return;
  }
  const int32_t resultat = plus ? p + 1 : p - 1;
  etat_.OctaveFlash = resultat / 12;
  e.assurer(c);
  e.ArmaturesNotesPage[static_cast<size_t>(c)] = 0;
  finCorrection(c, resultat);
}

void TouchesKeyPC::finCorrection(int32_t ligne, int32_t hauteur) {
  EntreesKeyPC& e = etat_.entrees;
  ecrireLibelle(ligne, hauteur);
  // Out of the G staff into the F clef, out of the F staff into the G clef,
  // as a click on the clef picture does; the note keeps the clef it is
  // shown in, so that the grid's move does not draw the old one again.
  const int32_t clef = etat_.ClefKeyPC;
  if (clef == 1 && hauteur < kSousClefSol) portee_.Image1Click(kImageClefSol);
  else if (clef == 2 && hauteur > kSurClefFa) portee_.Image1Click(kImageClefUt);
  e.assurer(ligne);
  int32_t& code = e.AlterationsNotesPage[static_cast<size_t>(ligne)];
  if (etat_.ClefKeyPC != clef) code = code / 1000 * 1000 + etat_.ClefKeyPC;
  e.HauteurEvenement[static_cast<size_t>(ligne)] = hauteur;
  allerALigne(ligne);
  etat_.HauteurNoteEnCours = hauteur;
  SonnerNoteKeyPC();
  grille_.Fg2(0).SetFocus();
}

}  // namespace pitch
