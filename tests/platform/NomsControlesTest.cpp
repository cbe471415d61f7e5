// The control names the sources look up, checked against the main form as
// the program builds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/NomsControles.h"
#include "support/TestApp.h"

namespace {

using testing_support::TestApp;

TEST(NomsControles, EveryNameTheSourcesLookUpIsAControlOfTheFormAsBuilt) {
  const std::vector<plat::NomUtilise>& noms = plat::nomsControlesUtilises();
  // The list is gathered from the sources: a literal, a `?:` and a loop over
  // a list of literals are all in it.
  auto present = [&](const char* nom, const char* fichier) {
    return std::any_of(noms.begin(), noms.end(), [&](const plat::NomUtilise& n) {
      return std::strcmp(n.nom, nom) == 0 && std::strcmp(n.fichier, fichier) == 0;
    });
  };
  EXPECT_TRUE(present("Picture2", "src/score/EcranSouris.cpp"));
  EXPECT_TRUE(present("lblMessage2", "src/durations/EcranDurees.cpp"));
  EXPECT_TRUE(present("optContinuerPiste", "src/listening/EcouteMidiIn.cpp"));

  TestApp t;
  // What the start-up check (verifierNomsControles in main.cpp) would list.
  EXPECT_EQ(plat::nomsInconnus(t->form, noms), std::vector<std::string>{});
}

TEST(NomsControles, AMisspeltNameIsReportedWithTheFileThatLooksItUp) {
  TestApp t;
  const std::vector<plat::NomUtilise> noms = {
      {"lblMessage1", "src/a/Bon.cpp"}, {"lblMesage1", "src/a/Faute.cpp"}, {"Picture2", "src/a/Bon.cpp"}};
  EXPECT_EQ(plat::nomsInconnus(t->form, noms), std::vector<std::string>{"lblMesage1 (src/a/Faute.cpp)"});
#ifndef NDEBUG
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(plat::verifierNomsControles(t->form, noms), "lblMesage1 \\(src/a/Faute.cpp\\)");
#endif
}

}  // namespace
