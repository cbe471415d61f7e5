// The position label: track and bar on the durations screens, phrase and bar
// on the velocities screen, the staff's first bar beside a zoomed score.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "durations/BarNumbering.h"
#include "support/TestApp.h"

using testing_support::TestApp;

namespace {

// Each test gets its own started application whose texts 128 and 907 are replaced by known
// strings, so expected captions can be written out in full. label() returns a reference to the
// caption itself: a test plants a word there, calls Situation(row), and reads back whether the
// word was overwritten.
struct PositionFixture : ::testing::Test {
  TestApp t;
  void SetUp() override {
    t.startUp();
    t->texts.at(128) = "Phrase # ";
    t->texts.at(907) = "  ! en début de portée =  ";
  }
  app::App& a() { return *t; }
  std::string& label() { return a().form.ctl("lblEndroit").caption; }
  void durees() {
    a().screen.set(app::EcranDurees);
    auto& tb = a().song.table;
    tb.set(1, 1, "P");
    tb.set(1, 2, " 1");
    tb.set(2, 1, "C4");
    tb.set(3, 1, " !");
    tb.set(4, 1, "D4");
    tb.set(5, 1, "!");
    tb.set(6, 1, "E4");
    a().song.NbreLignes = 6;
    // The list is indexed by the count of bar lines since the track row, starting at 1, so entry 0
    // is a filler. Row 6 has bar lines on rows 3 and 5 above it, hence entry 2.
    a().durees.mesures.NomsMesures = {"", "1", "2"};
  }
};

}  // namespace

TEST_F(PositionFixture, DurationsScreenShowsTrackAndBar) {
  durees();
  label() = "avant";
  a().Situation(2);
  EXPECT_EQ(label(), "avant");  // no bar line above it in the track
  a().Situation(6);
  EXPECT_EQ(label(), "P = 1     ! =  2");
  a().Situation(4);
  EXPECT_EQ(label(), "P = 1     ! =  1");
  // The same on the transposition and event screens; not on others.
  for (int ecran : {app::EcranCalculEvenements, app::EcranTranspositionPas}) {
    a().screen.set(ecran);
    // The second screen must write the same text as the first, so without clearing, a label left
    // untouched would pass.
    label().clear();
    a().Situation(6);
    EXPECT_EQ(label(), "P = 1     ! =  2") << ecran;
  }
  a().screen.set(app::EcranEcoute);
  label() = "avant";
  a().Situation(6);
  EXPECT_EQ(label(), "avant");
  // While the grid repaints its marks, a position asked meanwhile (here by
  // the view's repaint) leaves the label as it is.
  a().screen.set(app::EcranDurees);
  std::string pendantPeinture;
  int repeints = 0;
  // The callback runs inside RougePaint() and asks for row 4, which outside a repaint gives "! =
  // 1". It captures locals by reference, so the view has to be removed before they go out of
  // scope.
  const int vue = a().grid.Fg2(0).addView([&] {
    ++repeints;
    a().Situation(4);
    pendantPeinture = label();
  });
  a().grid.RougePaint();
  ASSERT_GT(repeints, 0);
  EXPECT_EQ(pendantPeinture, "avant");
  a().grid.Fg2(0).removeView(vue);
}

TEST_F(PositionFixture, DurationsScreenUsesTheScoreBarNamesWhenAScoreIsLoaded) {
  durees();
  a().PartitionChargee = true;
  // The two lists differ at entry 2, "2" against "11", so the caption shows which one was read.
  a().durees.mesures.NomsMesuresPartition = {"", "10", "11"};
  a().Situation(6);
  EXPECT_EQ(label(), "P = 1     ! =  11");
}

TEST_F(PositionFixture, VelocitiesScreenShowsPhraseAndBar) {
  a().screen.set(app::EcranVelocites);
  auto& tb = a().song.table;
  tb.set(1, 2, "FR");
  tb.set(5, 2, "F1E");
  tb.set(5, 3, " 3");
  tb.set(30, 2, "F1E");
  tb.set(30, 3, "12");
  tb.set(40, 2, "FR");
  a().song.NbreLignes = 60;
  // Phrases count from 1, plus one for each "FR" at or above the row: rows 1 and 40 give 3. The
  // nearest "F1E" going up is on row 30, labelled 12.
  a().Situation(50);
  EXPECT_EQ(label(), "Phrase # 3     ! =  12");
  a().Situation(3);  // above the first bar line: its label
  EXPECT_EQ(label(), "Phrase # 2     ! =  3");
  tb.set(5, 2, "");
  tb.set(30, 2, "");
  // With no bar event left in the table, the bar falls back to "1".
  a().Situation(3);
  EXPECT_EQ(label(), "Phrase # 2     ! =  1");
}

TEST_F(PositionFixture, ZoomedScoreAddsTheStaffsFirstBar) {
  durees();
  a().durees.mesures.NomsMesures = {"", "1", "7"};
  a().form.ctl("Picture4").visible = true;
  a().partition.LoupePartition = 2;
  // Bar 7 lies between marks 1 and 9 and gives 1; bar 12 is past 9 and gives 9. "5%" would be
  // nearer to 7, so the expected 1 also shows that it is not taken as a bar number.
  for (const char* t : {"1", "5%", "9"}) a().partition.marques.liste.push_back({.TexteInscription = t});
  a().Situation(6);
  EXPECT_EQ(label(), "P = 1     ! =  7\r\n  ! en début de portée =  1");
  a().durees.mesures.NomsMesures = {"", "1", "12"};
  a().Situation(6);
  EXPECT_EQ(label(), "P = 1     ! =  12\r\n  ! en début de portée =  9");
  // Not zoomed, or the pane hidden: one line.
  a().partition.LoupePartition = 1;
  a().partition.NbreSystemesPage = 3;
  a().Situation(6);
  EXPECT_EQ(label(), "P = 1     ! =  12");
  a().partition.NbreSystemesPage = 4;
  a().form.ctl("Picture4").visible = false;
  a().Situation(6);
  EXPECT_EQ(label(), "P = 1     ! =  12");
}

namespace {

// The position label as the table says it, read row by row from the top:
// what the label shows, or nothing when it stays as it was.
std::optional<std::string> labelLu(app::App& a, int row) {
  auto devant = [](const std::string& s) {
    size_t p = s.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : s.substr(p);
  };
  // Bar lines need just the front trimmed, as they match by prefix. A track row must equal "P"
  // once both ends are trimmed: " P " is one, "P<>" and "p" are not.
  auto autour = [&](const std::string& s) {
    std::string t = devant(s);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  auto nom = [](const std::vector<std::string>& v, int n) {
    return n >= 0 && static_cast<size_t>(n) < v.size() ? v[static_cast<size_t>(n)] : std::string();
  };
  const tl::TableGrille& t = a.song.table;
  const int e = a.screen.EcranCourant;
  if (e == app::EcranVelocites) {
    std::string etiquette = "1";
    bool trouve = false;
    for (int r = row; r >= 2 && !trouve; --r)
      if (devant(t.get(r, 2)).rfind("F1E", 0) == 0) {
        etiquette = devant(t.get(r, 3));
        trouve = true;
      }
    // Nothing at or above the row: take the first bar event from the top. The last row is left
    // out, so an event standing there alone shows from that row onwards, while the rows above keep
    // "1".
    for (int r = 1; r < a.song.NbreLignes && !trouve; ++r)
      if (devant(t.get(r, 2)).rfind("F1E", 0) == 0) {
        etiquette = devant(t.get(r, 3));
        trouve = true;
      }
    int phrase = 1;
    // The text is compared untrimmed, so " FR" does not open a phrase although " F1E?" counts as a
    // bar event.
    for (int r = 1; r <= row; ++r) phrase += t.get(r, 2) == "FR" || t.get(r, 2) == "fs";
    return a.texts[128] + std::to_string(phrase) + "     ! =  " + etiquette;
  }
  int r = row;
  while (r >= 1 && devant(t.get(r, 1)).rfind("!", 0) != 0 && autour(t.get(r, 1)) != "P") --r;
  // Meeting the track row before a bar line, or running off the top, means no bar has begun. In
  // the table of durees(), row 2 goes up to "P" on row 1 and yields nothing.
  if (r < 1 || devant(t.get(r, 1)).rfind("!", 0) != 0) return std::nullopt;
  // The count starts at 1 for the bar line already found on row r. If no "P" row is met, debut
  // stays 1 and the track name comes from row 1.
  int compte = 1, debut = 1;
  for (int k = r - 1; k >= 1; --k) {
    if (autour(t.get(k, 1)) == "P") {
      debut = k;
      break;
    }
    if (devant(t.get(k, 1)).rfind("!", 0) == 0) ++compte;
  }
  // This reads NomsMesures and builds one line, so it agrees with the label as long as no score is
  // loaded and no zoomed pane adds its second line.
  return "P = " + devant(t.get(debut, 2)) + "     ! =  " + nom(a.durees.mesures.NomsMesures, compte);
}

// A table of `n` rows of the given column-1 (or column-2) texts, chosen by a
// fixed pseudo-random sequence.
void remplirAuHasard(tl::Song& s, int n, int col, const std::vector<std::string>& textes, uint32_t graine) {
  for (int r = 1; r <= n; ++r) {
    graine = graine * 1103515245u + 12345u;
    // The high bits are used because the low bits of such a generator repeat quickly. With seed 7
    // the first draw is 52332, and 52332 % 13 = 7 picks "P<>" for row 1 of the durations table.
    s.table.set(r, col, textes[(graine >> 16) % textes.size()]);
    // The neighbouring column holds the row's own number, so a label read from the wrong row shows
    // up in the caption.
    s.table.set(r, col + 1, "t" + std::to_string(r));
  }
  s.NbreLignes = n;
}

void comparerTousLesRangs(PositionFixture& f, const char* quand) {
  app::App& a = f.a();
  const int n = a.song.NbreLignes;
  // The range goes past both ends of the table, so rows -1, 0 and up to three after the last are
  // asked for too.
  for (int row = -1; row <= n + 3; ++row) {
    f.label() = "avant";
    a.Situation(row);
    EXPECT_EQ(f.label(), labelLu(a, row).value_or("avant")) << quand << ", row " << row;
  }
}

}  // namespace

// The label found through the index of the table's rows is the label the
// table gives read from the top, on tables edited in every way since the
// index was last brought up to date.
TEST_F(PositionFixture, DurationsLabelFollowsEveryEditOfTheTable) {
  a().screen.set(app::EcranDurees);
  a().durees.mesures.NomsMesures.clear();
  for (int k = 0; k < 60; ++k) a().durees.mesures.NomsMesures.push_back("m" + std::to_string(k));
  tl::Song& s = a().song;
  remplirAuHasard(s, 120, 1,
                  {"60 - C5", "!", " !", "!!2", "!?", "P", " P ", "P<>", "p", "", "M", "x!", " ! <>"}, 7);
  // Asking for every row before the first edit means the edits below act on a table whose label
  // has already been looked up.
  comparerTousLesRangs(*this, "filled");

  struct Edition {
    const char* nom;
    std::function<void(tl::Song&)> faire;
  };
  // The edits accumulate on one song, so their order matters: the second erases the bar line the
  // first typed on row 40.
  const std::vector<Edition> editions = {
      {"bar line typed", [](tl::Song& s) { s.table.set(40, 1, "!"); }},
      {"bar line erased", [](tl::Song& s) { s.table.set(40, 1, "62 - D5"); }},
      {"track start typed", [](tl::Song& s) { s.table.set(10, 1, "  P"); }},
      {"written through cell()", [](tl::Song& s) { s.table.cell(11, 1) = "!"; }},
      {"row inserted", [](tl::Song& s) { durations::insererLigneVide(s, 30); }},
      {"rows inserted at the top",
       [](tl::Song& s) {
         for (int k = 0; k < 5; ++k) durations::insererLigneVide(s, 1);
       }},
      {"row deleted",
       [](tl::Song& s) {
         for (int r = 50; r < s.NbreLignes; ++r)
           for (int c = 1; c <= 3; ++c) s.table.set(r, c, s.table.get(r + 1, c));
         // The last row is cleared before the count drops; the other way round, the row just moved
         // up into the new last place would be wiped.
         for (int c = 1; c <= 3; ++c) s.table.set(s.NbreLignes, c, "");
         --s.NbreLignes;
       }},
      {"track name changed", [](tl::Song& s) { s.table.set(1, 2, " 7"); }},
      {"columns changed", [](tl::Song& s) { s.table.setColumns(8); }},
      {"table grown", [](tl::Song& s) { s.table.growTo(s.table.upperRow() + 10); }},
      {"another song swapped in",
       [](tl::Song& s) {
         // The change is made in a copy and assigned back, so the song's own table receives no
         // set() call for row 20.
         tl::Song autre = s;
         autre.table.set(20, 1, "P");
         s = autre;
       }},
      {"many rows rewritten",
       [](tl::Song& s) {
         // Each cell gets its own text back, so the expected labels stay the same through a long
         // run of writes.
         for (int k = 0; k < 3; ++k)
           for (int r = 1; r <= s.table.upperRow(); r += 7) s.table.set(r, 1, s.table.get(r, 1));
       }},
  };
  for (const Edition& e : editions) {
    e.faire(s);
    comparerTousLesRangs(*this, e.nom);
  }
}

TEST_F(PositionFixture, VelocitiesLabelFollowsEveryEditOfTheTable) {
  a().screen.set(app::EcranVelocites);
  tl::Song& s = a().song;
  remplirAuHasard(s, 90, 2, {"FM", "F1E", " F1E?", "F1E!!1", "FR", "fs", " FR", "Ped", "", "f1e"}, 11);
  comparerTousLesRangs(*this, "filled");
  // Row 2 is the last one labelLu visits going up; row 1 is reached by its search from the top,
  // tested further down.
  s.table.set(2, 2, "F1E");
  comparerTousLesRangs(*this, "bar event typed near the top");
  for (int r = 1; r <= s.NbreLignes; ++r)
    if (s.table.get(r, 2).find("F1E") != std::string::npos) s.table.set(r, 2, "FM");
  comparerTousLesRangs(*this, "bar events erased");
  s.table.set(s.NbreLignes, 2, "F1E");
  comparerTousLesRangs(*this, "bar event on the last row only");
  s.table.set(1, 2, "F1E");
  comparerTousLesRangs(*this, "bar event on row 1");
  durations::insererLigneVide(s, 1);
  s.table.set(1, 2, "fs");
  comparerTousLesRangs(*this, "phrase inserted at the top");
}
