// The phrases screen tried as a new user would, in the window: a durations
// file converted with "&Velo", "P&hrases" from the Traiter menu, the
// screen's lists, frames and button shown, a sound chosen, the way back with
// the button, the velocity table as it was.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <filesystem>
#include <fstream>

#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace {

class Utilisateur : public view_test::Utilisateur {
 public:
  std::string chemin(const std::string& nom) const { return (t.dir.path() / "home" / nom).string(); }

  // A one-track song of two bars in 4/4 as a durations work file.
  void ecrireDur() {
    std::ofstream f(chemin("Valse.Dur"), std::ios::binary);
    for (const char* item : {"0", "WegNomErrorKey", "", "Staccato@4", "120", "120", "120", "60", "40", "30", "20",
                             "15", "8", "Ecouter", "1", "0", "0", "1", "0", "FinEcouter", "FichierSco", "",
                             "FinFichierSco", "TempoLocal", "1", "120", "0", "FinTempoLocal",
                             "P", "1", "", "M", "4/4", "", "K#0", "", "", "!", "1 / 1", "", "60 - C5", "480", "480",
                             "62 - D5", "480", "480", "!", "2 / 2", "", "64 - E5", "960", "960",
                             "4", "4", "4"})
      f << '"' << item << "\"\r\n";
  }
  bool visible(const std::string& nom, int index = -1) {
    QWidget* w = this->w.widgetFor(nom, index);
    return w && w->isVisible();
  }
  std::vector<std::vector<std::string>> table() {
    std::vector<std::vector<std::string>> v;
    for (int32_t r = 1; r <= t->song.NbreLignes; ++r) {
      v.emplace_back();
      for (int c = 1; c <= 7; ++c) v.back().push_back(t->song.table.get(r, c));
    }
    return v;
  }
};

}  // namespace

TEST(PhrasesWindow, ThePhrasesScreenOpensFromTheVelocitiesAndGivesTheTableBack) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  u.ecrireDur();

  u.cliquer(0);
  u.cliquer(7);
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Dur"));
  u.menu("mnuOuvrirDur");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Wek"));
  u.menu("mnuMidi");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  const auto avant = u.table();

  u.menu("mnuPhrases");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranPhrases);
  EXPECT_FALSE(u.visible("Fg2", 0));
  for (const char* n : {"Frame1", "Frame5", "optK", "optM", "optPisteVierge", "optContinuerPiste", "cmdReset120"})
    EXPECT_TRUE(u.visible(n)) << n;
  for (int i : {0, 1, 2}) EXPECT_TRUE(u.visible("lstPiste", i)) << i;
  EXPECT_TRUE(u.visible("cmdBouton", 0));
  EXPECT_EQ(u.label("lblLabel", 1), t->texts[352]);
  EXPECT_EQ(u.label("lblMessage2"), t->texts[128] + "1");
  // The tempo list holds the focus and shows 120.
  auto* tempo = qobject_cast<QListWidget*>(u.w.widgetFor("lstPiste", 0));
  ASSERT_NE(tempo, nullptr);
  ASSERT_NE(tempo->currentItem(), nullptr);
  EXPECT_EQ(tempo->currentItem()->text().toStdString(), "120");
  EXPECT_TRUE(tempo->hasFocus());

  // The accordion for the melody.
  t.midiOut.sent.clear();
  u.cliquer("optM");
  EXPECT_EQ(t.midiOut.sent, std::vector<uint32_t>{193u + 21u * 256u});
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(u.w.widgetFor("optM"))->isChecked());
  EXPECT_FALSE(qobject_cast<QAbstractButton*>(u.w.widgetFor("optK"))->isChecked());

  // Back with the button.
  u.cliquer(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  EXPECT_TRUE(u.visible("Fg2", 0));
  EXPECT_FALSE(u.visible("Frame5"));
  EXPECT_FALSE(u.visible("cmdReset120"));
  EXPECT_EQ(u.w.widgetFor("lstPiste", 1), nullptr);
  EXPECT_EQ(t->ReglagesPhrases, "2d130");
  const auto apres = u.table();
  ASSERT_EQ(apres.size(), avant.size());
  for (size_t r = 0; r < avant.size(); ++r)
    for (size_t c = 0; c < avant[r].size(); ++c)
      EXPECT_EQ(apres[r][c], avant[r][c] == "" && c == 3 ? "0" : avant[r][c]) << "row " << r + 1 << " col " << c + 1;
  (void)s;
}
