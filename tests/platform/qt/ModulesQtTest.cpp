// The Qt modules beside the test binary, as the program finds them beside
// itself: each entry answers only a caller of its own version.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ChargeurModule.h"
#include "platform/Dialogs.h"
#include "platform/qt/ModulesQt.h"
#include "support/TestApp.h"

namespace {

TEST(QtModules, EachEntryAnswersOnlyItsOwnVersion) {
  testing_support::ensureQtApp();
  // Loading gives an entry address and an error text. The assertion has to stop the test on a null
  // entry, because the address is cast to a function pointer and called just below.
  const plat::ModuleCharge voix = plat::chargerModule(plat::kFichierModuleVoix, plat::kEntreeModuleVoix);
  ASSERT_NE(voix.entree, nullptr) << voix.erreur;
  auto sortie = reinterpret_cast<plat::EntreeModuleVoix>(voix.entree);
  // A version one too high gets null. The matching version gets an object the caller must delete,
  // hence the unique_ptr.
  EXPECT_EQ(sortie(plat::kVersionModulesQt + 1), nullptr);
  EXPECT_NE(std::unique_ptr<plat::SliceOutput>(sortie(plat::kVersionModulesQt)), nullptr);

  const plat::ModuleCharge impression =
      plat::chargerModule(plat::kFichierModuleImpression, plat::kEntreeModuleImpression);
  ASSERT_NE(impression.entree, nullptr) << impression.erreur;
  auto imprimer = reinterpret_cast<plat::EntreeModuleImpression>(impression.entree);
  testing_support::TempDir dir;
  const std::string pdf = (dir.path() / "page.pdf").string();
  // The refused call comes first and on the same path, so the missing file shows that nothing was
  // written before the -1.
  EXPECT_EQ(imprimer(plat::kVersionModulesQt + 1, "texte", pdf.c_str()), -1);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(imprimer(plat::kVersionModulesQt, "texte", pdf.c_str()), static_cast<int>(plat::Dialogs::PrintResult::OK));
  EXPECT_GT(std::filesystem::file_size(pdf), 0u);
}

}  // namespace
