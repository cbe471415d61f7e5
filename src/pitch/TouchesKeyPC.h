// The key interpreter of the computer-keyboard screens: the window sees every
// key before the grid (key preview) and hands it here first. A handler that
// sets the key code to 0 keeps the key from the grid. The Notepad import and
// the grid's re-labelling call FormKeyDown with made-up codes.
//
// Letters, rests, bar lines, tracks, key signatures, accidentals and the
// moves of all three stages: Touches.cpp, Armatures.cpp. Octaves (stage 30)
// and chord marks (stages 30 and 31): Octaves.cpp, Accords.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pitch/EtatKeyPC.h"

namespace app {
class Context;
class Texts;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid
namespace midi {
class MidiOut;
class TimerTick;
class Voice;
}  // namespace midi

namespace pitch {

class Portee;
class EcranKeyPC;

// What the letters screen reports to the Notepad import (DerniereValeur)
// when a key was refused because the entry holds kMaxLignesKey rows.
inline constexpr const char* kSaisiePleine = "SaisiePleine";
// "The entry holds at most 33000 rows, the most a *.Key can keep."
std::string texteSaisiePleine(const app::Texts& t);

// Pitches a key may give under each clef: the lower and the upper bound.
struct BornesClef {
  int32_t basse = 31, haute = 108;
};

class TouchesKeyPC {
 public:
  TouchesKeyPC(app::Context& app, EtatKeyPC& etat, Portee& portee, EcranKeyPC& ecran, grid::WorkGrid& grille,
               grid::GridKeys& touches, midi::MidiOut& midiOut, midi::TimerTick& tick, midi::Voice& voix);

  // The window's key handlers on screens 29-31 (nothing on other screens).
  void FormKeyDown(int& keyCode, int shift);
  void FormKeyUp(int& keyCode, int shift);
  void FormKeyPress(int& keyAscii);

  // --- Key signatures and accidentals --------------------------------------
  // `HauteurNoteEnCours` raised or lowered by the key signature in force
  // when letter class `y` is one it alters (stage 29 only).
  void Alterer(int32_t y);
  // The accidental carried to HauteurNoteEnCours by the same note earlier
  // in the bar, searching back from `ligne`.
  int32_t AlterationLocale(int32_t ligne);
  // The track has a key signature before the row to append; false refuses
  // the key (message, or "SansK" during a Notepad import).
  bool VerifK();
  // The grid's cursor left row `ligne`: a K row inserted or changed there
  // re-labels the notes it governs.
  void quitterLigneK(int32_t ligne);

  // Audition of HauteurNoteEnCours: note-on now, note-off by the tick.
  void SonnerNoteKeyPC();
  // The pitches the clef in use allows.
  BornesClef bornesClef() const;

  // --- Octaves and chords (Octaves.cpp, Accords.cpp) ---------------------
  // Shift or Ctrl pressed on stage 30 with no chord being stacked: a chord
  // starts at the cursor row. True when the key's handling ends there.
  bool debutAccord();
  // Enter on stage 30: the next note, placed in its octave.
  void entreeOctave(int& keyCode, int shift);
  // X (up) and W (down) on stage 30.
  void octaveHautBas(int& keyCode, bool haut);
  // "+" / "-" on a note row, all stages.
  void demiTon(int& keyCode, int shift, bool plus);
  // F11 on stage 30 (dissolve) and on stage 31 (homogeneous <-> not).
  void F11Accord();
  // Backspace on stages 30 and 31: the note leaves its chord.
  void retirerDeAccord();
  // Moves of stages 30 and 31: F12 next chord, F3 last chord of the track,
  // Enter on stage 31.
  void accordSuivant();
  void dernierAccordPiste();
  void entreeAccords();

  // ---- Helpers' own declarations below, each in its marked region ----
  // [touches: begin]
  // Stage 29: letters (A-G, V), rest, track, bar line, key signature,
  // Backspace, F11 (last K row), F12 (copy of a range to the end).
  void lettre(int& keyCode);
  void silence(int& keyCode);
  void nouvellePiste();
  void barreMesure(int& keyCode);
  void toucheK();
  void effacerDerniereLigne();
  void derniereArmature();
  void copieF12();
  // Keys of all stages: U, F4, N, Q, H and L.
  void inverserNomsLettres();
  void inverserNomsBemols();
  void allerMesureN();
  void armatureSuivante();
  void renumeroterMesures(bool plus);
  // "+" / "-" on a K row: one sharp more or one flat more.
  void plusMoinsArmature(bool plus);
  // F5-F9 on the note of the cursor row (the accidental of that key).
  void toucheAlteration(int& keyCode);
  // Key-up moves: F1 next bar line, F2 previous bar line, "#" next track.
  void barreSuivante();
  void barrePrecedente();
  void pisteSuivante();
  // [touches: end]
  // [accords: begin]
  // Shift or Ctrl released on stage 30: the chord is closed and marked.
  // `shift`: the modifiers still held (1 Shift, 2 Ctrl); while one is, the
  // chord stacking goes on.
  void fermerAccord(int shift);
  // The cursor on table row `ligne`: LigneCurseur and LigneCourante take it,
  // the grid moves there and the staff shows its note.
  void allerALigne(int32_t ligne);
  // Row `ligne` takes chord mark `marque`, column 2 its text ("<>", "=", "").
  void marquerLigne(int32_t ligne, int32_t marque);
  // Column 1 of row `ligne` labelled with `hauteur` (NoteString); Modifie.
  void ecrireLibelle(int32_t ligne, int32_t hauteur);
  // The note of row `ligne` read from its column 1; 0 for any other row.
  int32_t noteLigne(int32_t ligne) const;
  // End of X, W, "+" and "-" on the note of row `ligne`: label, clef
  // switch out of the G or F staff, ball, grid, audition, the pitch stored.
  void finCorrection(int32_t ligne, int32_t hauteur);
  // The row label of stage 30 after Enter: track and bar of row `ligne`,
  // and the score pane turned to that bar.
  void afficherPisteMesure(int32_t ligne);
  // [accords: end]

 private:
  // The common end of a writing key; `ligneEcrite` when it wrote a row.
  void finCommune(int& keyCode, int touche, bool ligneEcrite);
  // Room in the entry for `lignes` rows more. Otherwise the key is refused
  // (`keyCode` 0): the user is told, or, during a Notepad import, the import
  // (kSaisiePleine).
  bool placePour(int32_t lignes, int& keyCode);
  // Appends a row (NbreLignes and LigneCourante + 1), its number in column
  // 0 and `texte` in column 1; returns it.
  int32_t ajouterLigne(const std::string& texte);
  int32_t valeur(const std::vector<int32_t>& v, int32_t ligne) const;
  void afficherPlace(int32_t piste, int32_t mesure);
  void reetiqueter(int32_t jusqua);
  std::pair<int32_t, int32_t> pisteDuCurseur() const;
  // The cursor to `ligne`, the place label shown again.
  void aller(int32_t ligne);

  app::Context& app_;
  EtatKeyPC& etat_;
  Portee& portee_;
  EcranKeyPC& ecran_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  midi::MidiOut& midiOut_;
  midi::TimerTick& tick_;
  midi::Voice& voix_;
};

}  // namespace pitch
