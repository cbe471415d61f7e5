// The computer-keyboard entry as a user reaches it: the program started,
// start task 5 chosen, MIDI out ready, keys handed over as the window hands
// them (the window's own handlers first with key preview on, then the grid
// unless the code was set to 0).
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/App.h"
#include "common/NoteNames.h"
#include "common/Numbers.h"
#include "platform/Keys.h"
#include "pitch/MarquesAccord.h"
#include "support/TestApp.h"

namespace pitch_test {

namespace vk = plat::vk;

struct Saisie {
  testing_support::TestApp t;
  app::App& a = *t;

  Saisie() {
    t.startUp();
    a.cmdBoutonClick(0);           // the start screen
    a.midiOut.MidiOutPret = true;  // an output chosen in an earlier run
    a.cmdBoutonClick(5);           // pitches with the computer keyboard
    t.dialogs.shown.clear();
    t.dialogs.beeps = 0;
  }

  // A key pressed and released: key-down, the typed character (if any),
  // key-up, each to the window first.
  void touche(int code, int shift = 0, int ascii = 0) {
    bas(code, shift);
    if (ascii) caractere(ascii);
    haut(code, shift);
  }
  void bas(int code, int shift = 0) {
    int k = code;
    if (a.form.keyPreview) a.FormKeyDown(k, shift);
    if (k) a.gridKeys.Fg2KeyDown(0, k, shift);
  }
  void caractere(int ascii) {
    int k = ascii;
    if (a.form.keyPreview) a.FormKeyPress(k);
    if (k) a.gridKeys.Fg2KeyPress(0, k);
  }
  void haut(int code, int shift = 0) {
    int k = code;
    if (a.form.keyPreview) a.FormKeyUp(k, shift);
    if (k) a.gridKeys.Fg2KeyUp(0, k, shift);
  }
  // Letters and signs typed one after the other: A-Z by their key, "!" the
  // bar line (52), "+" and "-" the main keyboard's (187, 189).
  void taper(const std::string& s) {
    for (char c : s) {
      const int u = std::toupper(static_cast<unsigned char>(c));
      if (u >= 'A' && u <= 'Z') touche(u, 0, u);
      else if (c == '!') touche(52, 0, '!');
      else if (c == '+') touche(vk::OemPlus, 0, '+');
      else if (c == '-') touche(vk::OemMinus, 0, '-');
      else ADD_FAILURE() << "no key for '" << c << "'";
    }
  }

  // Entry values of a row.
  int32_t hauteur(int32_t r) const { return v(a.etatKeyPC.entrees.HauteurEvenement, r); }
  int32_t marque(int32_t r) const { return v(a.etatKeyPC.entrees.VelociteEvenement, r); }
  int32_t alteration(int32_t r) const { return v(a.etatKeyPC.entrees.ArmaturesNotesPage, r); }
  int32_t codeTouche(int32_t r) const { return v(a.etatKeyPC.entrees.AlterationsNotesPage, r); }
  std::string col(int32_t r, int c) const { return a.song.table.get(r, c); }

  // Rows written straight into the entry as the letters stage leaves them,
  // from row 1: "P", "K#n" / "Kbn", "!", "S", or a MIDI number with an
  // optional chord mark after a space ("60 -66").
  void poserLignes(const std::vector<std::string>& lignes) {
    pitch::EtatKeyPC& e = a.etatKeyPC;
    tl::Song& s = a.song;
    int32_t r = 0, piste = 0, mesure = 0;
    for (const std::string& l : lignes) {
      ++r;
      e.entrees.assurer(r);
      const auto i = static_cast<size_t>(r);
      for (std::vector<int32_t>* v : {&e.entrees.LignesKeyPC, &e.entrees.MesuresKeyPC, &e.entrees.ArmaturesNotesPage,
                                      &e.entrees.AlterationsNotesPage})
        (*v)[i] = 0;
      std::string texte = l;
      int32_t code = 0, marque = 0;
      if (l == "P") {
        code = pitch::CodeNouvellePiste, mesure = 1;
        e.entrees.LignesKeyPC[i] = 1, e.entrees.MesuresKeyPC[i] = ++piste;
      } else if (l == "!") {
        code = pitch::CodeBarreMesure;
        e.entrees.LignesKeyPC[i] = ++mesure, e.entrees.MesuresKeyPC[i] = piste;
      } else if (l == "S") {
        code = pitch::CodeSilence;
      } else if (l.rfind("K", 0) == 0) {
        code = pitch::CodeArmature;
        marque = (l[1] == 'b' ? -1 : 1) * tl::ValInt(l.substr(2));
      } else {
        code = tl::ValInt(l);
        const size_t blanc = l.find(' ');
        if (blanc != std::string::npos) marque = tl::ValInt(l.substr(blanc + 1));
        texte = tl::libelleNote(code, a.grid.NomsLettres(), a.grid.NomsBemols());
      }
      e.entrees.HauteurEvenement[i] = code;
      e.entrees.VelociteEvenement[i] = marque;
      s.table.set(r, 0, std::to_string(r));
      s.table.set(r, 1, texte);
      s.table.set(r, 2, code > 0 ? pitch::texteMarque(marque) : "");
    }
    s.NbreLignes = s.LigneCourante = r;
    s.NbrePistes = piste;
    s.NumeroMesure = mesure;
    e.NbreEntreesKeyPC = r;
  }
  // Stage `ecran` (29 letters, 30 octaves, 31 chords) reached by the record
  // button (octave entry resuming on row `ligne`), then the cursor put on
  // row `ligne`.
  void etape(int ecran, int32_t ligne) {
    for (int i = 0; i < 3 && a.screen.EcranCourant != ecran; ++i) {
      if (a.screen.EcranCourant == app::EcranKeyPCNotes) a.etatKeyPC.OctaveKeyPC = ligne;
      a.controlClicks.at("cmdRecord")(0);
    }
    EXPECT_EQ(a.screen.EcranCourant, ecran);
    a.song.LigneCurseur = ligne;
    a.grid.Positionner(ligne);
  }
  // The rows, then stage `ecran` with the cursor on row `ligne`.
  void poser(const std::vector<std::string>& lignes, int ecran, int32_t ligne) {
    poserLignes(lignes);
    etape(ecran, ligne);
  }
  // Keys of the octaves and chords stages, one character each: 'E' Enter,
  // 'e' Enter with Shift held, 'c' with Ctrl held, '[' / ']' Shift pressed /
  // released, '{' / '}' Ctrl pressed / released, 'W', 'X', '+', '-' (main
  // keyboard), 'F' F11, 'B' Backspace, 'N' F12, 'D' F3.
  void jouer(const std::string& touches) {
    for (char t : touches) {
      switch (t) {
        case 'E': touche(vk::Return, 0, '\r'); break;
        case 'e': touche(vk::Return, vk::ShiftMask, '\r'); break;
        case 'c': touche(vk::Return, vk::CtrlMask, '\r'); break;
        case '[': bas(vk::Shift, vk::ShiftMask); break;
        case ']': haut(vk::Shift, 0); break;
        case '{': bas(vk::Control, vk::CtrlMask); break;
        case '}': haut(vk::Control, 0); break;
        case 'W': touche('W', 0, 'w'); break;
        case 'X': touche('X', 0, 'x'); break;
        case '+': touche(vk::OemPlus, 0, '+'); break;
        case '-': touche(vk::OemMinus, 0, '-'); break;
        case 'F': touche(vk::F11); break;
        case 'B': touche(vk::Back, 0, '\b'); break;
        case 'N': touche(vk::F12); break;
        case 'D': touche(vk::F3); break;
        default: ADD_FAILURE() << "no key for '" << t << "'";
      }
    }
  }
  // The cursor row.
  int32_t curseur() const { return a.song.LigneCurseur; }

 private:
  static int32_t v(const std::vector<int32_t>& x, int32_t r) {
    return r >= 0 && static_cast<size_t>(r) < x.size() ? x[static_cast<size_t>(r)] : 0;
  }
};

}  // namespace pitch_test
