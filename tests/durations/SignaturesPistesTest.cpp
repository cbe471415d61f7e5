// Time and key signatures across tracks: F7 on a time-signature row compares
// the bar's signature in every track (the track dialog when they differ) or
// undoes an earlier adaptation; Alt+F9 enters the search of "M" and "K" rows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/KeysFixture.h"
#include "platform/Keys.h"

namespace {

using keys_test::Ligne;
using Session = plat::TrackDialogSession;
namespace vk = plat::vk;

const std::string n = "60 - C5";

class Signatures : public keys_test::KeysTest {
 protected:
  Signatures() {
    for (int i : {754, 755, 756, 757, 894, 895, 896, 903}) a.texts.at(static_cast<size_t>(i)) = "T" + std::to_string(i);
  }
  const std::string& tx(int i) const { return a.texts[static_cast<size_t>(i)]; }
  void script(std::function<void(Session&)> f) { t.dialogs.trackScripts.push_back(std::move(f)); }
  std::vector<std::string> titres() const {
    std::vector<std::string> v;
    for (const auto& s : t.dialogs.shown)
      if (s.kind == "message") v.push_back(s.title);
    return v;
  }
};

// Two tracks, each "P", "M", bar 1; the second track's signature `m2`.
std::vector<Ligne> deuxPistes(const std::string& m2, const std::string& col3 = "") {
  return {{"P", "1", ""}, {"M", "3/4", col3}, {"!", "1", ""}, {n, "720", "720"},
          {"P", "2", ""}, {"M", m2, ""},      {"!", "1", ""}, {n, "720", "720"}};
}

TEST_F(Signatures, F7ComparesTheBarInEveryTrack) {
  struct Cas {
    const char* nom;
    std::vector<Ligne> table;
    int32_t curseur;
    std::vector<std::string> messages;
    bool dialogue;
  };
  const std::vector<Cas> cas = {
      {"the same in every track", deuxPistes("3/4"), 2, {tx(903), tx(757)}, false},
      {"from the second track", deuxPistes("3/4"), 6, {tx(903), tx(757)}, false},
      {"one track without a time signature",
       {{"P", "1", ""}, {"M", "3/4", ""}, {"!", "1", ""}, {n, "720", "720"}, {"P", "2", ""}, {"!", "1", ""},
        {n, "720", "720"}},
       2,
       {tx(903), tx(756)},
       false},
      {"a track whose signature stands in an earlier bar has none in this one",
       {{"P", "1", ""}, {"M", "3/4", ""}, {"!", "1", ""}, {n, "720", "720"}, {"!", "2", ""}, {"M", "2/4", ""},
        {n, "480", "480"}, {"P", "2", ""}, {"M", "3/4", ""}, {"!", "1", ""}, {n, "720", "720"}, {"!", "2", ""},
        {n, "720", "720"}},
       6,
       {tx(903), tx(756)},
       false},
      {"they differ", deuxPistes("6/8"), 2, {tx(903)}, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(c.table, app::EcranDurees, c.curseur, 2);
    t.dialogs.shown.clear();
    t.dialogs.trackModels.clear();
    toucheHaut(vk::F7);
    EXPECT_EQ(t.dialogs.messages(), c.messages);
    for (const std::string& titre : titres()) EXPECT_EQ(titre, tx(754));
    EXPECT_EQ(t.dialogs.trackModels.size(), c.dialogue ? 1u : 0u);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
    EXPECT_FALSE(a.song.Modifie);
  }
}

TEST_F(Signatures, TheTrackDialogShowsEachTracksSignatureAndRewritesTheRows) {
  // Bar 2: track 1 has its "M" inside the bar, track 2 just before its bar line.
  charger({{"P", "1", ""}, {"M", "3/4", ""}, {"!", "1", ""}, {n, "720", "720"}, {"!", "2", ""}, {"M", "2/4", ""},
           {n, "480", "480"}, {"P", "2", ""}, {"M", "3/4", ""}, {"!", "1", ""}, {n, "720", "720"}, {"M", "6/8", ""},
           {"!", "2", ""}, {n, "720", "720"}},
          app::EcranDurees, 6, 2);
  int ecran = 0;
  script([&](Session& s) {
    ecran = a.screen.EcranCourant;
    ASSERT_EQ(s.model.checks.size(), 4u);
    EXPECT_EQ(s.model.checks[2].caption, "6  2/4");
    EXPECT_EQ(s.model.checks[3].caption, "-13  6/8");
    EXPECT_TRUE(s.model.checks[2].checked);  // the cursor's track
    EXPECT_FALSE(s.model.checks[3].checked);
    s.ok();
  });
  toucheHaut(vk::F7);
  EXPECT_EQ(ecran, app::EcranMesuresDifferentes);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  // OK with the cursor's track ticked: its own row takes its own value, the
  // row standing before the bar line is left alone.
  EXPECT_EQ(cellule(6, 2), "2/4");
  EXPECT_EQ(cellule(12, 2), "6/8");
  EXPECT_EQ(cellule(12, 3), "");
}

TEST_F(Signatures, AnAdaptationAndItsUndo) {
  charger(deuxPistes("6/8"), app::EcranDurees, 6, 2);
  // The cursor is on track 2: its box is ticked; the user ticks track 1's.
  script([](Session& s) {
    EXPECT_TRUE(s.model.checks[3].checked);
    s.check(2);
    s.ok();
  });
  toucheHaut(vk::F7);
  EXPECT_EQ(cellule(2, 2), "3/4");
  EXPECT_EQ(cellule(6, 2), "3/4");
  EXPECT_EQ(cellule(6, 3), "6/8");
  EXPECT_TRUE(a.song.Modifie);

  // F7 again on the adapted row: No compares (now equal), Yes undoes.
  a.song.Modifie = false;
  t.dialogs.shown.clear();
  t.dialogs.answers = {plat::Answer::OK, plat::Answer::No};
  toucheHaut(vk::F7);
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{tx(903), tx(755), tx(757)}));
  EXPECT_EQ(t.dialogs.shown[1].buttons, plat::Buttons::YesNo);
  EXPECT_EQ(cellule(6, 2), "3/4");
  EXPECT_FALSE(a.song.Modifie);

  t.dialogs.shown.clear();
  t.dialogs.answers = {plat::Answer::OK, plat::Answer::Yes};
  toucheHaut(vk::F7);
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{tx(903), tx(755)}));
  EXPECT_EQ(cellule(6, 2), "6/8");
  EXPECT_EQ(cellule(6, 3), "");
  EXPECT_EQ(cellule(2, 2), "3/4");
  EXPECT_TRUE(a.song.Modifie);
  EXPECT_TRUE(t.dialogs.trackModels.size() == 1u) << "the undo opens no dialog";

  // Going back brings the adapted table back.
  a.grid.mnuArriere_Click();
  EXPECT_EQ(cellule(6, 2), "3/4");
  EXPECT_EQ(cellule(6, 3), "6/8");
}

TEST_F(Signatures, TheUndoInsideABarFindsTheRowsByTheBarLabel) {
  // "3/4" kept in column 3 by an adaptation of bar 2 in both tracks.
  charger({{"P", "1", ""}, {"M", "3/4", ""}, {"!", "1", ""}, {n, "720", "720"}, {"!", "2", ""},
           {"M", "2/4", "3/4"}, {n, "480", "480"}, {"P", "2", ""}, {"M", "3/4", ""}, {"!", "1", ""},
           {n, "720", "720"}, {"!", "2", ""}, {"M", "2/4", "3/4"}, {n, "720", "720"}},
          app::EcranDurees, 6, 2);
  t.dialogs.answers = {plat::Answer::OK, plat::Answer::Yes};
  toucheHaut(vk::F7);
  for (int32_t r : {6, 13}) {
    EXPECT_EQ(cellule(r, 2), "3/4") << r;
    EXPECT_EQ(cellule(r, 3), "") << r;
  }
  EXPECT_TRUE(a.song.Modifie);
}

TEST_F(Signatures, F7OffATimeSignatureKeepsItsOtherMeaning) {
  charger(deuxPistes("6/8"), app::EcranDurees, 4, 2);
  EXPECT_FALSE(a.portDurees.signatures.f7());
  toucheHaut(vk::F7);
  EXPECT_TRUE(t.dialogs.trackModels.empty());
  for (const std::string& m : t.dialogs.messages()) EXPECT_NE(m, tx(903));
}

// --- The search of "M" and "K" rows (screen 53) --------------------------------

class Recherche : public Signatures {
 protected:
  // Three tracks of two bars in 3/4 (rows 1-10, 11-21, 22-31), with a key
  // signature in track 2 (row 16), the mode entered at row `curseur`.
  void trois(int32_t curseur) {
    charger(troisPistes(), app::EcranDurees, curseur, 2);
    t.dialogs.shown.clear();
    toucheHaut(vk::F9, vk::AltMask);
    t.dialogs.shown.clear();
  }
  static std::vector<Ligne> troisPistes() {
    std::vector<Ligne> v;
    for (const auto& l : grid_fixture::morceau(2, 3)) v.push_back({l.c1, l.c2, l.c3});
    v.insert(v.begin() + 15, {"K#3", "", ""});  // track 2, bar 1, after its second note
    return v;
  }
};

TEST_F(Recherche, AltF9EntersTheModeWithItsHelp) {
  charger(deuxPistes("3/4"), app::EcranDurees, 4, 2);
  t.dialogs.shown.clear();
  toucheHaut(vk::F9, vk::AltMask);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranRechercheMK);
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{tx(894)});
  EXPECT_EQ(titres(), std::vector<std::string>{tx(895)});
}

TEST_F(Recherche, SpaceGoesToTheSameBarInTheNextTrack) {
  // Bar 2 opens at rows 7, 18 and 28.
  const std::vector<std::pair<int32_t, int32_t>> cas = {
      {8, 18},   // bar 2 of track 1 -> bar 2 of track 2
      {18, 28},  // track 2 -> track 3
      {29, 7},   // the last track -> the first
      {28, 7},   // from the bar line itself
      {22, 1},   // on a "P" row: the first row of the next track (past the last: row 1)
  };
  for (const auto& [depart, arrivee] : cas) {
    SCOPED_TRACE(depart);
    trois(depart);
    toucheHaut(vk::Space);
    EXPECT_EQ(a.song.LigneCurseur, arrivee);
    EXPECT_EQ(a.grid.AncreSelection(), arrivee);
    EXPECT_EQ(a.grid.BoutSelection(), arrivee);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranRechercheMK);
  }
}

TEST_F(Recherche, KeysThatLeaveTheModeAndKeysThatStay) {
  struct Cas {
    const char* nom;
    int32_t curseur;
    int touche, maj;
    int ecran;
    int32_t curseurApres;
  };
  const std::vector<Cas> cas = {
      {"Delete on a note leaves", 4, vk::Delete, 0, app::EcranDurees, 4},
      {"Esc leaves", 4, vk::Escape, 0, app::EcranDurees, 4},
      {"a letter leaves", 4, 'T', 0, app::EcranDurees, 4},
      {"F9 to the next signature", 4, vk::F9, 0, app::EcranRechercheMK, 12},
      {"F9 to a key signature", 13, vk::F9, 0, app::EcranRechercheMK, 16},
      {"Shift+F9 to the signature or track start above", 19, vk::F9, vk::ShiftMask, app::EcranRechercheMK, 16},
      {"Shift+F9 from the top goes round from the bottom", 1, vk::F9, vk::ShiftMask, app::EcranRechercheMK, 23},
      {"Ctrl+F9 does nothing", 4, vk::F9, vk::CtrlMask, app::EcranRechercheMK, 4},
      {"an arrow stays", 4, vk::Down, 0, app::EcranRechercheMK, 4},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    trois(c.curseur);
    const std::string avant = cellule(c.curseur, 2);
    toucheHaut(c.touche, c.maj);
    EXPECT_EQ(a.screen.EcranCourant, c.ecran);
    EXPECT_EQ(a.song.LigneCurseur, c.curseurApres);
    EXPECT_EQ(cellule(c.curseur, 2), avant);
    EXPECT_TRUE(t.dialogs.messages().empty());
  }
}

TEST_F(Recherche, DeleteOnATimeSignatureActsAndTheModeStays) {
  trois(2);
  a.song.ColonneCurseur = 2;
  toucheHaut(vk::Delete);
  EXPECT_EQ(cellule(2, 2), "");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranRechercheMK);
}

TEST_F(Recherche, F9PastTheLastSignatureAsks) {
  for (const plat::Answer reponse : {plat::Answer::No, plat::Answer::Yes}) {
    trois(25);
    t.dialogs.answers = {reponse};
    toucheHaut(vk::F9);
    EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{tx(896)});
    EXPECT_EQ(titres(), std::vector<std::string>{tx(895)});
    if (reponse == plat::Answer::No) {
      EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
      EXPECT_EQ(a.song.LigneCurseur, 25);
    } else {
      EXPECT_EQ(a.screen.EcranCourant, app::EcranRechercheMK);
      EXPECT_EQ(a.song.LigneCurseur, 1);
    }
  }
}

TEST_F(Recherche, F7OnATimeSignatureKeepsTheSearchOnceTheDialogCloses) {
  charger(deuxPistes("6/8"), app::EcranDurees, 2, 2);
  toucheHaut(vk::F9, vk::AltMask);
  int ecran = 0;
  script([&](Session& s) {
    ecran = a.screen.EcranCourant;
    s.cancel();
  });
  toucheHaut(vk::F7);
  EXPECT_EQ(ecran, app::EcranMesuresDifferentes);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranRechercheMK);
}

}  // namespace
