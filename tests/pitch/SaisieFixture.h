// The computer-keyboard entry as a user reaches it: the program started,
// start task 5 chosen, MIDI out ready, keys handed over as the window hands
// them (the window's own handlers first with key preview on, then the grid
// unless the code was set to 0).
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/App.h"
#include "platform/Keys.h"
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

 private:
  static int32_t v(const std::vector<int32_t>& x, int32_t r) {
    return r >= 0 && static_cast<size_t>(r) < x.size() ? x[static_cast<size_t>(r)] : 0;
  }
};

}  // namespace pitch_test
