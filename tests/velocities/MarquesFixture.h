// A small velocity table on the velocities screen of the App as it is
// wired: rows given as their columns 1 to 7, the cursor placed, the undo
// ring ready.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/App.h"
#include "common/Numbers.h"
#include "grid/GridKeys.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"

namespace testing_support {

// Columns 1 to 7: Piste, Fct, Note, Velo%, Durée, Velo, Tempo.
using RangeeVelo = std::array<std::string, 7>;

inline RangeeVelo noteVelo(const std::string& accent = "0", const std::string& duree = "240",
                           const std::string& fct = "FM") {
  return {"1", fct, "60", accent, duree, "0", "0"};
}
inline RangeeVelo barreVelo() { return {"1", "F1E", "1", "", "0", "0", "0"}; }
inline RangeeVelo mesureVelo(int num, int den) {
  return {"1", "FMes", "", std::to_string(num), std::to_string(den), "0", "0"};
}
inline RangeeVelo armureVelo(const std::string& k) { return {"1", "FArm", "", k, "0", "0", "0"}; }

class TableVeloFixture : public ::testing::Test {
 protected:
  TestApp t;
  app::App& a = *t;
  grid::WorkGrid& g = a.grid;
  tl::Song& s = a.song;

  TableVeloFixture() { t.startUp(); }

  void charger(const std::vector<RangeeVelo>& rows, int32_t ligne = 1, int colonne = 6) {
    a.velocites.etat.MarquesLigne2.assign(rows.size() + 2, "");
    velo_test::remplirTableVelocites(a, rows);
    s.LigneCurseur = ligne;
    s.ColonneCurseur = colonne;
    g.Positionner(int32_t(ligne));
    s.Modifie = false;
    t.dialogs.beeps = 0;
    t.dialogs.shown.clear();
  }

  const std::string& cell(int32_t r, int c) const { return s.table.get(r, c); }
  std::vector<std::string> colonne(int c) const {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) v.push_back(cell(r, c));
    return v;
  }
  void ecrireColonne(int c, const std::vector<std::string>& valeurs) {
    for (size_t i = 0; i < valeurs.size(); ++i) s.table.set(static_cast<int32_t>(i) + 1, c, valeurs[i]);
  }
};

}  // namespace testing_support
