// The letters screen's rows: notes, rests, tracks, bar lines; Backspace,
// F11 and the copy of a range with F12; the audition of a note.
#include <algorithm>
#include <string>

#include "context/Context.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"
#include "midi/TimerTick.h"
#include "midi/Voice.h"
#include "pitch/EcranKeyPC.h"
#include "pitch/Portee.h"
#include "pitch/TouchesKeyPC.h"

namespace pitch {

namespace {

// The pitch of a letter in the octave of the letters (60..71); V is B.
int32_t hauteurLettre(int k) {
  switch (k) {
    case 'C': return 60;
    case 'D': return 62;
    case 'E': return 64;
    case 'F': return 65;
    case 'G': return 67;
    case 'A': return 69;
    default: return 71;
  }
}

// A range test that takes in the four finished marks and AccordEnCours, so with the marks listed
// in MarquesAccord.h it holds from -55 down to -99. A mark of 0, a row outside any chord, fails
// it. The function of the same name in MarquesAccord.h leaves out a chord still being stacked.
bool membreAccord(int32_t m) { return m <= AccordNonHomogeneA && m >= AccordEnCours; }

// The other mark of the same kind: the copy of a chord next to its model.
int32_t partenaire(int32_t m) {
  // Crosses between pair A and pair B but keeps the sign shown in column 2: -55 becomes -77, both
  // "<>". A chord being stacked and a plain 0 come back unchanged.
  switch (m) {
    case AccordNonHomogeneA: return AccordNonHomogeneB;
    case AccordNonHomogeneB: return AccordNonHomogeneA;
    case AccordHomogeneA: return AccordHomogeneB;
    case AccordHomogeneB: return AccordHomogeneA;
    default: return m;
  }
}

std::string texteMarque(int32_t m) {
  if (m == AccordNonHomogeneA || m == AccordNonHomogeneB) return "<>";
  if (m == AccordHomogeneA || m == AccordHomogeneB || m == AccordEnCours) return "=";
  return "";
}

}  // namespace

// Appends a row after the last one and makes it both the current and the cursor row. Only the
// cells and the counters are filled here: the caller writes the row's event values, using the
// number returned.
int32_t TouchesKeyPC::ajouterLigne(const std::string& texte) {
  tl::Song& s = app_.song;
  const int32_t r = s.NbreLignes + 1;
  // A K row changed at the end has no notes to label again: the next ones
  // take its new key signature.
  if (etat_.LigneArmatureChangee == s.NbreLignes) etat_.LigneArmatureChangee = 0;
  // Room is asked for before any cell of row r is written.
  tl::AssurerCapacite(s.table, s.PaliersCapacite, r);
  EntreesKeyPC& en = etat_.entrees;
  en.effacerLigne(r);
  s.table.set(r, 0, std::to_string(r));
  s.table.set(r, 1, texte);
  s.table.set(r, 2, "");
  s.NbreLignes = s.LigneCourante = s.LigneCurseur = r;
  etat_.NbreEntreesKeyPC = r;
  s.Modifie = true;
  return r;
}

// When VerifK refuses, keyCode goes back to the caller as 0 and no row is added.
void TouchesKeyPC::lettre(int& keyCode) {
  if (!VerifK()) {
    keyCode = 0;
    return;
  }
  tl::Song& s = app_.song;
  const int32_t h = hauteurLettre(keyCode);
  etat_.HauteurNoteEnCours = h;
  Alterer(h % 12);
  // Asked before ajouterLigne, while NbreLignes is still the row above the new note. The result is
  // added to the current pitch: an alteration of 1 raises it by one semitone.
  const int32_t alteration = AlterationLocale(s.NbreLignes);
  etat_.HauteurNoteEnCours += alteration;
  const int32_t r = ajouterLigne("");
  std::string label;
  int32_t note = etat_.HauteurNoteEnCours;
  grille_.NoteString(note, label);
  EntreesKeyPC& en = etat_.entrees;
  en.HauteurEvenement[static_cast<size_t>(r)] = etat_.HauteurNoteEnCours;
  en.ArmaturesNotesPage[static_cast<size_t>(r)] = alteration;
  portee_.AfficherBouleKeyPC(r, "nouveau");
  SonnerNoteKeyPC();
  grille_.Positionner(int32_t{r});
  grille_.selectionnerLigne(r);
}

void TouchesKeyPC::silence(int& keyCode) {
  if (!VerifK()) {
    keyCode = 0;
    return;
  }
  const int32_t r = ajouterLigne("S");
  etat_.entrees.HauteurEvenement[static_cast<size_t>(r)] = CodeSilence;
  voix_.Sonner(r);
  grille_.Positionner(int32_t{r});
}

void TouchesKeyPC::nouvellePiste() {
  tl::Song& s = app_.song;
  int32_t r = 1;
  // A song whose only row has an empty column 1 gets its track mark in that row, so no blank row
  // stays above the first track.
  if (s.NbreLignes == 1 && s.table.get(1, 1).empty()) {
    s.table.set(1, 0, "1");
    s.table.set(1, 1, "P");
    s.LigneCourante = s.LigneCurseur = 1;
    s.Modifie = true;
  } else {
    r = ajouterLigne("P");
  }
  EntreesKeyPC& en = etat_.entrees;
  en.assurer(r);
  s.NbrePistes += 1;
  s.NumeroMesure = 1;
  en.HauteurEvenement[static_cast<size_t>(r)] = CodeNouvellePiste;
  // On track and bar rows LignesKeyPC holds the bar number and MesuresKeyPC the track number.
  // effacerDerniereLigne restores the counters from these two values, so they must be written
  // together.
  en.LignesKeyPC[static_cast<size_t>(r)] = 1;
  en.MesuresKeyPC[static_cast<size_t>(r)] = s.NbrePistes;
  afficherPlace(s.NbrePistes, s.NumeroMesure);
}

void TouchesKeyPC::barreMesure(int& keyCode) {
  if (!VerifK()) {
    keyCode = 0;
    return;
  }
  tl::Song& s = app_.song;
  const int32_t r = ajouterLigne("!");
  EntreesKeyPC& en = etat_.entrees;
  // Raised before it is stored: the row carries the number of the bar it opens, so the first bar
  // line after a track row holds 2.
  s.NumeroMesure += 1;
  en.HauteurEvenement[static_cast<size_t>(r)] = CodeBarreMesure;
  en.LignesKeyPC[static_cast<size_t>(r)] = s.NumeroMesure;
  en.MesuresKeyPC[static_cast<size_t>(r)] = s.NbrePistes;
  afficherPlace(s.NbrePistes, s.NumeroMesure);
  grille_.Positionner(int32_t{r});
}

void TouchesKeyPC::effacerDerniereLigne() {
  tl::Song& s = app_.song;
  const int32_t n = s.NbreLignes;
  // The first row is never removed.
  if (n <= 1) return;
  EntreesKeyPC& en = etat_.entrees;
  en.assurer(n);
  const auto z = static_cast<size_t>(n);
  // Read before the row is cleared, because the chord and counter repairs below depend on what the
  // row held.
  const int32_t h = en.HauteurEvenement[z], m = en.VelociteEvenement[z];
  en.effacerLigne(n);
  for (int c = 0; c <= 2; ++c) s.table.set(n, c, "");
  const int32_t d = n - 1;
  s.NbreLignes = d;
  s.LigneCourante = std::clamp(s.LigneCourante - 1, 1, d);
  etat_.NbreEntreesKeyPC = d;
  s.Modifie = true;
  if (etat_.LigneArmatureChangee == n) etat_.LigneArmatureChangee = 0;
  // A remembered F12 range that reached the removed row is forgotten; 0 is what copieF12 takes as
  // no range.
  if (etat_.PlageF12Fin >= n) etat_.PlageF12Debut = etat_.PlageF12Fin = 0;
  // A chord member left alone is no chord.
  if (membreAccord(m) && valeur(en.VelociteEvenement, d) == m && valeur(en.VelociteEvenement, d - 1) != m) {
    // With marks 0, -66, -66, removing the last row leaves a single -66, which is blanked here. In
    // a chord of three, row d - 1 still matches and the marks stay.
    en.VelociteEvenement[static_cast<size_t>(d)] = 0;
    s.table.set(d, 2, "");
    etat_.AlternanceAccords = !etat_.AlternanceAccords;
  }
  // The octave follows the last note left in this track, so a pitch of 66 gives 5. If the track
  // row is met first, OctaveFlash keeps its value.
  for (int32_t i = d; i >= 1; --i) {
    const int32_t hi = en.HauteurEvenement[static_cast<size_t>(i)];
    if (hi == CodeNouvellePiste) break;
    if (hi > 0) {
      etat_.OctaveFlash = hi / 12;
      break;
    }
  }
  if (h == CodeNouvellePiste || h == CodeBarreMesure) {
    // Both counters come from the same row, the nearest one above that carries a track number.
    for (int32_t i = d; i >= 1; --i) {
      if (en.MesuresKeyPC[static_cast<size_t>(i)] > 0) {
        s.NumeroMesure = en.LignesKeyPC[static_cast<size_t>(i)];
        s.NbrePistes = en.MesuresKeyPC[static_cast<size_t>(i)];
        break;
      }
    }
    afficherPlace(s.NbrePistes, s.NumeroMesure);
  }
  grille_.Positionner(int32_t{d});
  portee_.AfficherBouleKeyPC(d, "");
}

void TouchesKeyPC::derniereArmature() {
  tl::Song& s = app_.song;
  const EntreesKeyPC& en = etat_.entrees;
  // Bounded by the event arrays as well as by the row count, since nothing here grows them. The
  // search ends at the track's own start, and the grid does not move if no key signature is found.
  for (int32_t i = std::min(s.NbreLignes, en.taille()); i >= 1; --i) {
    const int32_t h = en.HauteurEvenement[static_cast<size_t>(i)];
    if (h == CodeArmature) {
      grille_.Positionner(int32_t{i});
      return;
    }
    if (h == CodeNouvellePiste) return;
  }
}

void TouchesKeyPC::copieF12() {
  tl::Song& s = app_.song;
  plat::Dialogs& dlg = app_.svc.dialogs;
  const std::string& titre = app_.texts[515];
  int32_t d = std::min(grille_.AncreSelection(), grille_.BoutSelection());
  int32_t f = std::max(grille_.AncreSelection(), grille_.BoutSelection());
  grille_.selectionner(d, f);
  touches_.choisirLignes(d, f);
  // A selection of several rows is remembered; a single row means copying the remembered range
  // again. After rows 5 to 8 are copied, F12 on one row copies 5 to 8 once more.
  if (d == f) {
    if (etat_.PlageF12Debut == 0) {
      dlg.message(app_.texts[516], plat::Buttons::OK, titre);
      return;
    }
    d = etat_.PlageF12Debut;
    f = etat_.PlageF12Fin;
  } else {
    etat_.PlageF12Debut = d;
    etat_.PlageF12Fin = f;
  }
  f = std::min(f, s.NbreLignes);
  if (d < 1 || d > f) return;
  EntreesKeyPC& en = etat_.entrees;
  // One row beyond the last, because the test for a cut chord looks at row f + 1.
  en.assurer(s.NbreLignes + 1);
  auto V = [&](int32_t i) { return valeur(en.VelociteEvenement, i); };
  // The row where the range would split a chord, or 0. If rows 4 to 6 share mark -66 and the range
  // starts at 5, row 5 is reported.
  const int32_t coupee = membreAccord(V(d)) && V(d) == V(d - 1) ? d : membreAccord(V(f)) && V(f) == V(f + 1) ? f : 0;
  if (coupee != 0) {
    dlg.message(app_.texts[517] + std::to_string(coupee) + app_.texts[518], plat::Buttons::OK, titre);
    return;
  }
  for (int32_t i = d; i <= f; ++i) {
    const int32_t h = en.HauteurEvenement[static_cast<size_t>(i)];
    if (h == CodeNouvellePiste || h == CodeArmature || h == CodeArmatureEnAttente) {
      dlg.message(app_.texts[519], plat::Buttons::OK, titre);
      return;
    }
  }
  // The whole range or nothing.
  int touche = plat::vk::F12;
  if (!placePour(f - d + 1, touche)) return;
  s.Modifie = true;
  // The last chord of the song (not past its track's start).
  int32_t derniere = 0;
  for (int32_t i = s.NbreLignes; i >= 1; --i) {
    if (en.HauteurEvenement[static_cast<size_t>(i)] == CodeNouvellePiste) break;
    if (membreAccord(V(i))) {
      derniere = V(i);
      break;
    }
  }
  // Touching chords with equal marks would read as one. If the song's last chord and the range's
  // first row both hold -66, every mark in the copy changes pair and the first becomes -88;
  // changing them all keeps neighbouring chords inside the copy distinct.
  const bool echanger = derniere != 0 && V(d) == derniere;
  bool avecAccord = false;
  int32_t precedente = 0;
  int32_t r = s.NbreLignes;
  for (int32_t i = d; i <= f; ++i) {
    // Held as a separate string, since ajouterLigne may grow the table before it writes the text.
    const std::string texte = s.table.get(i, 1);
    r = ajouterLigne(texte);
    const auto zi = static_cast<size_t>(i), zr = static_cast<size_t>(r);
    int32_t m = en.VelociteEvenement[zi];
    if (echanger) m = partenaire(m);
    en.HauteurEvenement[zr] = en.HauteurEvenement[zi];
    en.VelociteEvenement[zr] = m;
    en.AlterationsNotesPage[zr] = en.AlterationsNotesPage[zi];
    en.ArmaturesNotesPage[zr] = en.ArmaturesNotesPage[zi];
    s.table.set(r, 2, texteMarque(m));
    if (membreAccord(m) && m != precedente) {
      etat_.AlternanceAccords = !etat_.AlternanceAccords;
      avecAccord = true;
    }
    // Kept for plain notes too, so a chord counts once however many rows it has, and one that
    // follows a plain note counts as new.
    precedente = m;
  }
  if (avecAccord) etat_.AlternanceAccords = !etat_.AlternanceAccords;
  grille_.Positionner(int32_t{r});
  grille_.selectionnerLigne(r);
  // The bar lines after the range are numbered on.
  int32_t numero = 0;
  // Finds the bar in which the range ends. Copied bar lines got no number in the loop above; they
  // receive it here, so a range ending in bar 3 gives 4 to the next bar line.
  for (int32_t i = f; i >= 1; --i) {
    if (en.LignesKeyPC[static_cast<size_t>(i)] > 0 || en.HauteurEvenement[static_cast<size_t>(i)] == CodeNouvellePiste) {
      numero = en.LignesKeyPC[static_cast<size_t>(i)];
      break;
    }
  }
  if (numero < 1) {
    s.NumeroMesure = 1;
  } else {
    for (int32_t i = f + 1; i <= s.NbreLignes; ++i) {
      if (en.HauteurEvenement[static_cast<size_t>(i)] == CodeBarreMesure)
        en.LignesKeyPC[static_cast<size_t>(i)] = ++numero;
    }
    s.NumeroMesure = numero;
  }
  afficherPlace(s.NbrePistes, s.NumeroMesure);
  s.ColonneCurseur = 1;
  ecran_.AfficherEndroitKey();
  grille_.Fg2(0).SetFocus();
}

void TouchesKeyPC::SonnerNoteKeyPC() {
  const int32_t h = etat_.HauteurNoteEnCours;
  // Besides silencing notepad mode, this keeps h within 1 to 127, which the index into
  // NotesEnCours relies on.
  if (app_.ModeBlocNotes || h >= 128 || h < 1) return;
  midiOut_.EnvoyerMidi(144, h, 64);
  // A count rather than a flag: the same pitch sounded twice adds 2.
  midiOut_.NotesEnCours[static_cast<size_t>(h)] += 1;
  tick_.demarrer(120);
}

}  // namespace pitch
