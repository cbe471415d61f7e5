// The velocities screen tried as a new user would, in the window: a
// durations file opened, "&Velo", the track dialog, the first save of the
// velocity table, an accent typed, the file saved and opened again; then a
// pedal laid with Insert, saved and opened again; a chord spread into an
// arpeggio with F3, saved, opened again and taken back with Shift+F3.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace fs = std::filesystem;

namespace {

class Utilisateur : public view_test::Utilisateur {
 public:
  // A song whose third bar holds a chord of three notes (none of them
  // sounding just before it: the arpeggio would cut that note short).
  void ecrireDurAccord() {
    ecrireDur("Accord.Dur", {"P", "1", "", "M", "4/4", "", "K#0", "", "", "!", "1 / 1", "", "60 - C5", "480", "480",
                             "62 - D5", "480", "480", "!", "2 / 2", "", "62 - D5", "960", "960", "!", "3 / 3", "",
                             "60 - C5", "960", "", "64 - E5", ",,,,,,,", "", "67 - G5", ",,,,,,,", "960"});
  }
  void touche(Qt::Key k, quint32 scan) { presser(k, QString(), scan); }
};

}  // namespace

TEST(VelocitiesWindow, AnAccentTypedOnTheVelocitiesScreenIsSavedAndOpenedAgain) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  u.ecrireValse();

  // The durations screen on the file.
  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Valse.Dur"));

  // "&Velo": the track dialog (track 1 the melody), then the first save.
  ASSERT_NO_FATAL_FAILURE(u.versVelocites("Valse.Wek"));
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

TEST(VelocitiesWindow, AChordSpreadIntoAnArpeggioIsSavedAndRemovedAgain) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  u.ecrireDurAccord();
  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Accord.Dur"));
  ASSERT_NO_FATAL_FAILURE(u.versVelocites("Accord.Wek"));
  // The table's cells; an empty cell as "0", as the *.Wek file keeps it.
  auto table = [&s] {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= s.NbreLignes; ++r)
      for (int c = 1; c <= 7; ++c) v.push_back(s.table.get(r, c).empty() ? "0" : s.table.get(r, c));
    return v;
  };
  auto marquees = [&s] {
    int n = 0;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) n += !s.MarquesLigne.at(static_cast<size_t>(r)).empty();
    return n;
  };
  // Where two tables first differ, for the failure message.
  auto ecart = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (a[i] != b[i])
        return "row " + std::to_string(i / 7 + 1) + " column " + std::to_string(i % 7 + 1) + ": " + a[i] + " / " + b[i];
    return std::string(a.size() == b.size() ? "" : "lengths differ");
  };
  const std::vector<std::string> avant = table();
  // The chord: rows 12 to 14, the same onset.
  ASSERT_EQ(s.table.get(12, 5), "0");
  ASSERT_EQ(s.table.get(14, 5), "960");

  // Down to the chord's first note, Shift+Down over the other two, F3 and a
  // gap of 20 ticks.
  for (int i = 0; i < 40 && s.LigneCurseur < 12; ++i) u.touche(Qt::Key_Down, 116);
  ASSERT_EQ(s.LigneCurseur, 12);
  u.appuyer(Qt::Key_Shift, QString(), 50, Qt::ShiftModifier);
  u.presser(Qt::Key_Down, QString(), 116, Qt::ShiftModifier);
  u.presser(Qt::Key_Down, QString(), 116, Qt::ShiftModifier);
  u.relacher(Qt::Key_Shift, QString(), 50);
  t.dialogs.inputs.push_back("20");
  u.touche(Qt::Key_F3, 69);
  EXPECT_TRUE(s.Modifie);
  EXPECT_NE(table(), avant);
  EXPECT_GE(marquees(), 4);  // its start, its notes and the chord's end
  const std::vector<std::string> arpege = table();

  // Saved, the first file opened, then this one: the arpeggio is back.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Accord arpege.Wek"));
  u.menu("mnuSousWik");
  t.dialogs.openSaveAnswers.push_back(u.chemin("Accord.Wek"));
  u.menu("mnuOuvrirWik");
  EXPECT_EQ(table(), avant) << ecart(table(), avant);
  t.dialogs.openSaveAnswers.push_back(u.chemin("Accord arpege.Wek"));
  u.menu("mnuOuvrirWik");
  EXPECT_EQ(table(), arpege) << ecart(table(), arpege);
  EXPECT_GE(marquees(), 4);

  // Shift+F3 on one of its marked rows: the chord again.
  int32_t marquee = 0;
  for (int32_t r = 1; r <= s.NbreLignes && marquee == 0; ++r)
    if (!s.MarquesLigne.at(static_cast<size_t>(r)).empty()) marquee = r;
  ASSERT_GT(marquee, 0);
  for (int i = 0; i < 40 && s.LigneCurseur > marquee; ++i) u.touche(Qt::Key_Up, 111);
  for (int i = 0; i < 40 && s.LigneCurseur < marquee; ++i) u.touche(Qt::Key_Down, 116);
  ASSERT_EQ(s.LigneCurseur, marquee);
  u.presser(Qt::Key_F3, QString(), 69, Qt::ShiftModifier);
  // The chord sounds together again: its three notes in a row, the first two
  // with no time to the next. (Rows of one instant may come in another
  // order: the bar line before the note-offs.)
  EXPECT_EQ(s.NbreLignes, static_cast<int32_t>(avant.size() / 7));
  int32_t premiere = 0;
  for (int32_t r = 1; r <= s.NbreLignes && premiere == 0; ++r)
    if (s.table.get(r, 3) == "60 - C5" && s.table.get(r + 1, 3) == "64 - E5") premiere = r;
  ASSERT_GT(premiere, 0);
  EXPECT_EQ(s.table.get(premiere, 5), "0");
  EXPECT_EQ(s.table.get(premiere + 1, 5), "0");
  EXPECT_EQ(s.table.get(premiere + 2, 3), "67 - G5");
  EXPECT_EQ(s.table.get(premiere + 2, 5), "960");
  EXPECT_EQ(marquees(), 0);
}
