// The listening screen's tests: a durations table typed on the durations
// screen, the menu "Ecouter la musique", the listen grid's cells and keys.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "common/Text.h"
#include "support/TestApp.h"

namespace ecoute_test {

using Ligne = std::array<std::string, 3>;  // columns 1, 2, 3
using Table = std::vector<Ligne>;

inline Table operator+(Table a, const Table& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One track in 4/4 of `mesures` bars, a whole note each, every bar closed.
inline Table piste(int mesures) {
  Table t = {{"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}};
  for (int m = 0; m < mesures; ++m) {
    t.push_back({std::to_string(60 + m % 12), "960", "960"});
    t.push_back({"!", "", ""});
  }
  return t;
}

class EcouteTest : public ::testing::Test {
 protected:
  testing_support::TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;

  EcouteTest() {
    t.startUp();
    for (int n = 1; n <= app::Texts::NbreTextes; ++n) a.texts.at(n) = "<" + std::to_string(n) + ">";
    a.cmdBoutonClick(0);            // the start screen
    a.midiOut.MidiOutPret = true;   // an output chosen in an earlier run
  }

  // The durations screen on `lignes`, numbered, as the user has it.
  void durees(const Table& lignes) {
    t.dureesTapees(lignes);
    oublier();
  }

  // A *.Dur file of `lignes` with the listening values `valeurs` (five a
  // track), opened with the menu.
  void ouvrirDur(const Table& lignes, const std::vector<int>& valeurs) {
    std::vector<std::string> items = {"0", "WegNomErrorKey", "", "Staccato@1"};
    for (int i = 0; i < 9; ++i) items.push_back("120");
    items.push_back("Ecouter");
    for (int v : valeurs) items.push_back(std::to_string(v));
    for (const char* i : {"FinEcouter", "FichierSco", "", "FinFichierSco", "TempoLocal", "1", "120", "0",
                          "FinTempoLocal"})
      items.push_back(i);
    for (const Ligne& l : lignes) items.insert(items.end(), l.begin(), l.end());
    for (int i = 0; i < 3; ++i) items.push_back("4");
    const std::string chemin = (t.dir.path() / "home" / "trois.Dur").string();
    {
      std::ofstream f(chemin, std::ios::binary);
      for (const std::string& i : items) f << '"' << i << "\"\r\n";
    }
    a.cmdBoutonClick(7);  // the durations screen
    t.dialogs.openSaveAnswers.push_back(chemin);
    a.menuClick("mnuOuvrirDur");
    oublier();
  }

  void oublier() {
    t.dialogs.shown.clear();
    t.dialogs.beeps = 0;
  }
  void ecouter() {
    oublier();
    a.menuClick("mnuEcouter");
  }
  void quitter() { a.cmdBoutonClick(0); }

  // The row of the n-th bar line (from 1) of the table.
  int32_t ligneBarre(int n) const {
    for (int32_t r = 1; r <= s.NbreLignes; ++r)
      if (tl::startsWithTrimmed(s.table.get(r, 1), "!") && --n == 0) return r;
    return 0;
  }
  std::vector<std::vector<std::string>> lignes() const {
    std::vector<std::vector<std::string>> v;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) v.push_back({s.table.get(r, 1), s.table.get(r, 2), s.table.get(r, 3)});
    return v;
  }

  // The listen grid.
  plat::GridControl& fg() { return a.grid.Fg2(0); }
  std::string cellule(int r, int c) { return fg().TextMatrix(r, c); }
  std::vector<std::string> ligneGrille(int r) {
    std::vector<std::string> v;
    for (int c = 0; c < fg().Cols(); ++c) v.push_back(cellule(r, c));
    return v;
  }
  // The grid cursor moved by the user (the cell events run).
  void aller(int r, int c) {
    fg().setRow(r);
    fg().setCol(c);
  }
  void taper(char c) { a.gridKeys.Fg2KeyPress(0, static_cast<unsigned char>(c)); }
  void appuyer(int code) { a.gridKeys.Fg2KeyDown(0, code, 0); }
  void relacher(int code) { a.gridKeys.Fg2KeyUp(0, code, 0); }
};

}  // namespace ecoute_test
