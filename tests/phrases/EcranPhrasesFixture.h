// A velocity table opened as a *.Wek on the App as it is wired, and the
// phrases screen entered from it with the menu.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/TestApp.h"
#include "velocities/FichierWek.h"

namespace phrases_test {

// Columns 1 to 7: Piste, Fct, Note, Velo%, Durée, Velo, Tempo; then the mark.
struct Rangee {
  std::array<std::string, 7> colonnes;
  std::string marque;
};

inline Rangee barre() { return {{"1", "F1E", "", "", "0", "", ""}, ""}; }
inline Rangee note(const std::string& fct, const std::string& duree, const std::string& velo = "",
                   const std::string& pct = "0", const std::string& tempo = "", const std::string& piste = "1") {
  return {{piste, fct, "60", pct, duree, velo, tempo}, ""};
}

struct EcranPhrasesFixture : ::testing::Test {
  testing_support::TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;

  void SetUp() override {
    t.startUp();
    t->cmdBoutonClick(0);
    a.midiOut.MidiOutPret = true;  // an output chosen in an earlier run
  }

  // The table opened through "Ouvrir ... *.Wek": the velocities screen.
  void ouvrir(const std::vector<Rangee>& rangees) {
    velocities::FichierWek f;
    for (const Rangee& r : rangees) {
      velocities::LigneWek l;
      l.colonnes = r.colonnes;
      l.marque = r.marque;
      f.lignes.push_back(l);
    }
    const std::string chemin = (t.dir.path() / "home" / "chant.Wek").string();
    ASSERT_TRUE(velocities::enregistrerWek(chemin, f));
    t.dialogs.openSaveAnswers.push_back(chemin);
    a.screen.set(app::EcranVelocites);  // the menu serves that screen
    a.menuClick("mnuOuvrirWik");
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites)
        << (t.dialogs.messages().empty() ? std::string() : t.dialogs.messages().back()) << " / "
        << t.dialogs.openSaveRequests.size();
    ASSERT_EQ(s.NbreLignes, static_cast<int>(rangees.size()));
  }
  void entrer() {
    a.menuClick("mnuPhrases");
    ASSERT_EQ(a.screen.EcranCourant, app::EcranPhrases);
  }
  void quitter() {
    a.cmdBoutonClick(0);
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  }
  // Cells 1..7 and the mark of every row.
  std::vector<std::vector<std::string>> table() const {
    std::vector<std::vector<std::string>> v;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) {
      v.emplace_back();
      for (int c = 1; c <= 7; ++c) v.back().push_back(s.table.get(r, c));
      v.back().push_back(static_cast<size_t>(r) < s.MarquesLigne.size() ? s.MarquesLigne[static_cast<size_t>(r)] : "");
    }
    return v;
  }
  const phrases::EtatPhrases& etat() const { return a.phrases.etat; }
  int32_t velocite(int32_t r) const { return etat().VelociteEvenement.at(static_cast<size_t>(r)); }
  int32_t duree(int32_t r) const { return etat().DureeEvenement.at(static_cast<size_t>(r)); }
};

}  // namespace phrases_test
