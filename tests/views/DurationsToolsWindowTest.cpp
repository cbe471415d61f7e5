// The block tools of the durations screen tried as a new user would, in the
// window: a passage copied twice with F6, and the bar lines of a track laid
// with "<" then Enter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace fs = std::filesystem;

namespace {

class Utilisateur : public view_test::Utilisateur {
 public:
  std::string fichier() const { return (t.dir.path() / "home" / "Outils.Dur").string(); }

  // A work file whose header is the house fixture's and whose rows are
  // `lignes` (three cells each).
  void ecrireFichier(const std::vector<std::array<const char*, 3>>& lignes) {
    std::ifstream modele(fs::path(TRELLUDIO_FIXTURES_DIR) / "premiers_pas.Dur", std::ios::binary);
    std::ofstream f(fichier(), std::ios::binary);
    std::string ligne;
    while (std::getline(modele, ligne)) {
      f << ligne << '\n';
      if (ligne.rfind("\"FinTempoLocal\"", 0) == 0) break;
    }
    for (const auto& l : lignes)
      for (const char* c : l) f << '"' << c << "\"\r\n";
    f << "\"4\"\r\n\"4\"\r\n\"4\"\r\n";
  }

  // Start screen, durations task, File > Open.
  void ouvrir() {
    cliquer(0);
    cliquer(7);
    t.dialogs.openSaveAnswers.push_back(fichier());
    menu("mnuOuvrirDur");
    ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  }
  std::string c1(int32_t r) { return t->song.table.get(r, 1); }
  void touche(Qt::Key k, quint32 scan, const char* texte = "", Qt::KeyboardModifiers m = Qt::NoModifier) {
    presser(k, QString::fromLatin1(texte), scan, m);
  }
};

}  // namespace

TEST(DurationsToolsWindow, F6EnterEnterAndTwoCopiesAPassageTwiceBeforeTheCursorRow) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.ecrireFichier({{"P", "1", ""}, {"M", "3/4", ""}, {"!", "", ""}, {"60 - C5", "240", "240"},
                   {"64 - E5", "240", "240"}, {"67 - G5", "240", "240"}, {"!", "", ""}, {"72 - C6", "720", "720"}});
  u.ouvrir();
  ASSERT_EQ(t->song.NbreLignes, 8);
  ASSERT_EQ(t->song.LigneCurseur, 4);
  // The passage: rows 4 to 6, selected with Shift + Down.
  u.appuyer(Qt::Key_Shift, QString(), 50, Qt::ShiftModifier);
  u.touche(Qt::Key_Down, 116, "", Qt::ShiftModifier);
  u.touche(Qt::Key_Down, 116, "", Qt::ShiftModifier);
  u.relacher(Qt::Key_Shift, QString(), 50, Qt::NoModifier);
  u.touche(Qt::Key_F6, 72);
  u.taper("\r");
  EXPECT_EQ(u.label("lblMessage1"), t->texts[120]);
  // The destination: row 8, the last note; Enter there, 2 copies.
  u.touche(Qt::Key_Down, 116);
  u.touche(Qt::Key_Down, 116);
  ASSERT_EQ(t->song.LigneCurseur, 8);
  t.dialogs.inputs.push_back("2");
  u.taper("\r");
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().kind, "input");
  EXPECT_EQ(t.dialogs.shown.back().title, "Copy");
  ASSERT_EQ(t->song.NbreLignes, 14);
  const char* attendu[] = {"60", "64", "67", "60", "64", "67", "72"};
  for (int32_t r = 8; r <= 14; ++r) EXPECT_EQ(u.c1(r).substr(0, 2), attendu[r - 8]) << "row " << r;
  EXPECT_TRUE(t->song.Modifie);
  // The passage holds own durations: the cursor goes to the row after the copies.
  EXPECT_EQ(t->song.LigneCurseur, 14);
  // "En arrière" brings the table back.
  u.menu("mnuArriere");
  EXPECT_EQ(t->song.NbreLignes, 8);
  EXPECT_EQ(u.c1(8).substr(0, 2), "72");
}

TEST(DurationsToolsWindow, LessThanThenEnterLaysTheBarLinesOfTheTrack) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.ecrireFichier({{"P", "1", ""}, {"M", "3/4", ""}, {"!", "", ""}, {"60 - C5", "240", "240"},
                   {"62 - D5", "240", "240"}, {"64 - E5", "240", "240"}, {"65 - F5", "240", "240"},
                   {"67 - G5", "240", "240"}, {"69 - A5", "240", "240"}});
  u.ouvrir();
  ASSERT_EQ(t->song.NbreLignes, 9);
  ASSERT_EQ(t->song.LigneCurseur, 4);
  u.touche(Qt::Key_Less, 94, "<");
  u.taper("\r");
  // A bar line after every three notes of 240 in 3/4.
  ASSERT_EQ(t->song.NbreLignes, 11);
  const char* attendu[] = {"P", "M", "!", "60", "62", "64", "!", "65", "67", "69", "!"};
  for (int32_t r = 1; r <= 11; ++r) EXPECT_EQ(u.c1(r).substr(0, u.c1(r)[0] == '!' ? 1 : 2), attendu[r - 1]) << r;
  EXPECT_TRUE(t->song.Modifie);
  // The only track done: the cursor goes back to row 1.
  EXPECT_EQ(t->song.LigneCurseur, 1);
}

// F3's buttons stand under the reach of the help label: a mouse click on
// them must land on the button, not on the label drawn over the same place.
TEST(DurationsToolsWindow, TheTranspositionButtonsTakeTheMouseOverTheHelpLabel) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.ecrireFichier({{"P", "1", ""}, {"M", "4/4", ""}, {"!", "", ""}, {"60 - C5", "960", "960"}});
  u.ouvrir();
  u.touche(Qt::Key_F3, 69);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranTranspositionZone);
  for (int bouton = 0; bouton <= 2; ++bouton) {
    QWidget* b = u.w.widgetFor("cmdBouton", bouton);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible());
    QWidget* parent = b->parentWidget();
    QWidget* touche = parent->childAt(b->geometry().center());
    EXPECT_TRUE(touche == b || b->isAncestorOf(touche)) << "button " << bouton << " lies under "
                                                       << (touche ? touche->metaObject()->className() : "nothing");
  }
}
