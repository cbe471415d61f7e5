// The velocities screen tried as a new user would, in the window: a
// durations file opened, "&Velo", the track dialog, the first save of the
// velocity table, an accent typed, the file saved and opened again; then a
// pedal laid with Insert, saved and opened again.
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
  std::string chemin(const std::string& nom) const { return (t.dir.path() / "home" / nom).string(); }

  // A one-track song of two bars in 4/4 as a durations work file.
  void ecrireDur() {
    std::ofstream f(chemin("Valse.Dur"), std::ios::binary);
    for (const char* item : {"0", "WegNomErrorKey", "", "Staccato@4", "120", "120", "120", "60", "40", "30", "20",
                             "15", "8", "Ecouter", "1", "0", "0", "1", "0", "FinEcouter", "FichierSco", "",
                             "FinFichierSco", "TempoLocal", "1", "120", "0", "FinTempoLocal",
                             // the rows, three cells each
                             "P", "1", "", "M", "4/4", "", "K#0", "", "", "!", "1 / 1", "", "60 - C5", "480", "480",
                             "62 - D5", "480", "480", "!", "2 / 2", "", "64 - E5", "960", "960",
                             // the trailer
                             "4", "4", "4"})
      f << '"' << item << "\"\r\n";
  }
  void touche(Qt::Key k, quint32 scan) { presser(k, QString(), scan); }
};

}  // namespace

TEST(VelocitiesWindow, AnAccentTypedOnTheVelocitiesScreenIsSavedAndOpenedAgain) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  u.ecrireDur();

  // The durations screen on the file.
  u.cliquer(0);
  u.cliquer(7);
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Dur"));
  u.menu("mnuOuvrirDur");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);

  // "&Velo": the track dialog (track 1 the melody), then the first save.
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Wek"));
  u.menu("mnuMidi");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  ASSERT_FALSE(t.dialogs.trackModels.empty());
  ASSERT_EQ(t.dialogs.openSaveRequests.back().title, t->texts[254]);
  EXPECT_TRUE(t.dialogs.openSaveRequests.back().saving);
  ASSERT_TRUE(fs::exists(u.chemin("Valse.Wek")));
  EXPECT_FALSE(s.Modifie);
  EXPECT_NE(t->form.caption.find("Valse.Wek"), std::string::npos);

  // An accent: Velo% 60 on the first note (row 4), typed in its cell.
  ASSERT_EQ(s.table.get(4, 2), "FM");
  for (int i = 0; i < 3; ++i) u.touche(Qt::Key_Down, 116);
  for (int i = 0; i < 2; ++i) u.touche(Qt::Key_Left, 113);
  ASSERT_EQ(s.LigneCurseur, 4);
  ASSERT_EQ(s.ColonneCurseur, 4);
  u.taper("60\r");
  ASSERT_EQ(s.table.get(4, 4), "60");
  EXPECT_TRUE(s.Modifie);

  // Saved under another name through the menu.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse accent.Wek"));
  u.menu("mnuSousWik");
  ASSERT_TRUE(fs::exists(u.chemin("Valse accent.Wek")));
  EXPECT_FALSE(s.Modifie);

  // The first file opened, then the saved one: the accent is back.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Wek"));
  u.menu("mnuOuvrirWik");
  ASSERT_EQ(s.table.get(4, 4), "0");
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse accent.Wek"));
  u.menu("mnuOuvrirWik");
  EXPECT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(s.table.get(4, 4), "60");
  EXPECT_FALSE(s.Modifie);
  EXPECT_NE(t->form.caption.find("Valse accent.Wek"), std::string::npos);
  EXPECT_TRUE(t.dialogs.messages().empty() || t.dialogs.messages().back().find(t->texts[66]) == std::string::npos);
  // The grid shows it.
  const plat::GridControl& fg = t->grid.Fg2(0);
  bool vue = false;
  for (int r = 1; r < fg.Rows(); ++r) vue = vue || (t->grid.ligneAffichee(r) == 4 && fg.TextMatrix(r, 4) == "60");
  EXPECT_TRUE(vue);

  // A pedal: Insert on the cursor's row lays a sustain pedal down there and
  // moves that row below it; saved and opened again, the pedal is there.
  const int32_t r = s.LigneCurseur;
  ASSERT_GT(r, 4);
  const std::string note = s.table.get(r, 3);
  u.touche(Qt::Key_Insert, 118);
  EXPECT_EQ(s.table.get(r, 2), "Ped");
  EXPECT_EQ(s.table.get(r, 3), "1");
  EXPECT_EQ(s.table.get(r + 1, 3), note);
  EXPECT_TRUE(s.Modifie);
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse pedale.Wek"));
  u.menu("mnuSousWik");
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Wek"));
  u.menu("mnuOuvrirWik");
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse pedale.Wek"));
  u.menu("mnuOuvrirWik");
  EXPECT_EQ(s.table.get(r, 2), "Ped");
  EXPECT_EQ(s.table.get(r, 3), "1");
  EXPECT_EQ(s.table.get(r + 1, 3), note);
  EXPECT_EQ(s.table.get(4, 4), "60");
}
