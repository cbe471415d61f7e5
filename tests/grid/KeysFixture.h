// A fresh application on the durations screen (or another grid screen) with
// a small song table, driven by keys through the grid's entry points.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "grid/GridFixture.h"
#include "support/TestApp.h"

namespace keys_test {

using Ligne = std::array<std::string, 3>;  // columns 1, 2, 3

// A durations table of two bars in 3/4 on track 1.
inline std::vector<Ligne> tableDurees() {
  return {
      {"P", "1", ""},          // 1
      {"M", "3/4", ""},        // 2
      {"60 - C5", "240", "240"},  // 3
      {"62 - D5", ",,,,,,,", ",,,,,,,"},  // 4
      {"64 - E5", ",,,,,,,", ",,,,,,,"},  // 5
      {"!", "1", ""},          // 6
      {"S", "", "720"},        // 7
      {"!", "2", ""},          // 8
  };
}

class KeysTest : public grid_fixture::GrilleTest {
 protected:
  app::App& a = app;

  KeysTest() {
    t.startUp();
    t.dialogs.shown.clear();
    t.dialogs.beeps = 0;
    a.texts.at(74) = "Max = ";
    a.texts.at(75) = " notes";
    a.texts.at(93) = "Nombre > 32.000   Interdit !";
    a.texts.at(94) = "Erreur";
    a.texts.at(95) = "Veuillez charger un fichier";
    a.texts.at(106) = "Nombre > 32.000   Interdit !";
    a.texts.at(107) = "Veuillez charger un fichier";
    a.texts.at(109) = "Traiter/Phrases";
    a.texts.at(128) = "Phrase # ";
    a.texts.at(129) = "Mesure = ";
    a.texts.at(186) = std::string(801, 'a') + std::string(100, 'b');
    a.texts.at(319) = "fin de l'aide";
    a.texts.at(497) = "Tapez +/-, puis Enter";
    a.texts.at(829) = "tapez %";
    a.texts.at(845) = "noire ?";
    a.texts.at(846) = "Importation d'un fichier Midi";
    a.texts.at(904) = "Veuillez tapez F9 ou ESC";
    a.texts.at(905) = "Recherche avec F9";
    a.texts.at(1064) = "Combien vaut la noire dans le fichier MIDI importé ?";
  }

  // Loads `rows` as the song table of screen `ecran` (4 columns, or 8 on the
  // velocities screen) with the cursor on (ligne, colonne).
  void charger(const std::vector<Ligne>& rows, int ecran = app::EcranDurees, int32_t ligne = 1, int colonne = 2) {
    tl::Song& s = a.song;
    for (int r = 0; r <= s.NbreLignes + 2; ++r)
      for (int c = 0; c < s.table.columns(); ++c) s.table.set(r, c, "");
    if (s.table.columns() < 8) s.table.setColumns(8);
    std::vector<grid_fixture::Ligne> lignes;
    for (const Ligne& l : rows) lignes.push_back({l[0], l[1], l[2]});
    durees(lignes, ecran);
    a.form.ctl("Fg2", 0).visible = true;
    aller(ligne, colonne);
    a.grid.Fg2(0).SetFocus();
    a.form.setFocus("Fg2", 0);
    s.Modifie = false;
  }

  void aller(int32_t ligne, int colonne) {
    a.song.LigneCurseur = ligne;
    a.song.ColonneCurseur = colonne;
    a.grid.selectionnerLigne(ligne);
    int32_t r = ligne;
    a.grid.Positionner(r);
    a.grid.setLigneSortie(ligne);
  }

  // Keys as the grid receives them.
  void taper(const std::string& chars) {
    for (char c : chars) {
      if (a.form.ctl("txtEdit").visible) {
        int k = static_cast<unsigned char>(c);
        a.gridKeys.txtEditKeyPress(k);
      } else {
        a.gridKeys.Fg2KeyPress(0, static_cast<unsigned char>(c));
      }
    }
  }
  // Enter inside the editor: the press then the release.
  void entreeEditeur() {
    int k = 13;
    a.gridKeys.txtEditKeyPress(k);
    a.gridKeys.txtEditKeyUp(13, 0);
  }
  int toucheHaut(int code, int shift = 0) { return a.gridKeys.Fg2KeyUp(0, code, shift); }
  void toucheBas(int code, int shift = 0) { a.gridKeys.Fg2KeyDown(0, code, shift); }

  const std::string& cellule(int r, int c) const { return a.song.table.get(r, c); }
  plat::Control& editeur() { return a.form.ctl("txtEdit"); }
};

}  // namespace keys_test
