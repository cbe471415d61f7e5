// The Notepad note-letters import on the App as it is wired: the text listed
// and replayed into the letters screen through its own key handler, the key
// signature placed where a track lacks one, the copies, the marks of the
// items it cannot use, and the letters screen kept when no text is read or
// when the user keeps unsaved work.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "support/TestApp.h"

namespace {

struct Essai {
  testing_support::TestApp t;
  app::App& a = *t;

  Essai() { t.startUp(); }
  void importer(const std::string& contenu, const std::string& nom = "lettres.txt") {
    const std::string chemin = (t.dir.path() / nom).string();
    std::ofstream(chemin, std::ios::binary) << contenu;
    t.dialogs.openSaveAnswers.push_back(chemin);
    a.menuClick("mnuOuvrirKeyPalm");
  }
  // The list codes of the entry (-11 track, -22 bar line, -44 key
  // signature; notes by their count).
  std::vector<int32_t> codes() {
    std::vector<int32_t> v;
    const auto& h = a.etatKeyPC.entrees.HauteurEvenement;
    for (int32_t r = 1; r <= a.song.NbreLignes && static_cast<size_t>(r) < h.size(); ++r)
      v.push_back(h[static_cast<size_t>(r)] > 0 ? 1 : h[static_cast<size_t>(r)]);
    return v;
  }
  bool montre(int texte) {
    for (const std::string& m : t.dialogs.messages())
      if (m.find(a.texts[texte]) != std::string::npos) return true;
    return false;
  }
};

class ImportLettresTest : public ::testing::Test, public Essai {};

}  // namespace

TEST_F(ImportLettresTest, BarsAreReplayedIntoTheLettersScreen) {
  struct Cas {
    const char* texte;
    std::vector<int32_t> codes;
    int message;
  };
  const std::vector<Cas> cas = {
      // K#0 placed before the first note, a bar line between the bars.
      {"abc\nde\n", {-11, -44, 1, 1, 1, -22, 1, 1}, 608},
      {"k+2\nfga\n", {-11, -44, 1, 1, 1}, 606},
      {"k+0\nab\np2\nk+0\nc\n", {-11, -44, 1, 1, -11, -44, 1}, 606},
      {"k+0\n(ab)*2\n", {-11, -44, 1, 1, 1, 1, 1, 1}, 606},
      {"k+0\na3\n", {-11, -44, 1}, 607},
  };
  for (const Cas& c : cas) {
    Essai e;
    e.importer(c.texte);
    EXPECT_EQ(e.a.screen.EcranCourant, app::EcranKeyPCNotes) << c.texte;
    EXPECT_EQ(e.codes(), c.codes) << c.texte;
    EXPECT_TRUE(e.montre(c.message)) << c.texte;
    EXPECT_FALSE(e.a.ModeBlocNotes) << c.texte;
  }
}

TEST_F(ImportLettresTest, ItemsThatCannotBeUsedAreMarked) {
  importer("k+0\na3\n()*2\n(a)*\nc+-\n");
  const std::vector<std::string>& l = a.form.ctl("lstBloc").items;
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[1], "a3" + std::string(25, ' ') + "error");
  EXPECT_EQ(l[2], "()*2" + std::string(25, ' ') + a.texts[610]);
  EXPECT_EQ(l[3], "(a)*" + std::string(25, ' ') + a.texts[612]);
  // A mixed run of signs.
  EXPECT_EQ(l[4], "c+-" + std::string(25, ' ') + "error");
}

TEST_F(ImportLettresTest, ACopyWithoutItsOpeningRunsFromTheTrackStart) {
  struct Cas {
    const char* texte;
    size_t item;
    int marque;
    std::vector<int32_t> codes;
  };
  const std::vector<Cas> cas = {
      // The run from the entry's first row holds its track start.
      {"k+0\nab)*2\n", 1, 611, {-11, -44, 1, 1}},
      {")*2\nk+0\nab\n", 0, 611, {-11, -44, 1, 1}},
      // Nothing written before the copy: an empty run.
      {"*2\nk+0\nab\n", 0, 610, {-11, -44, 1, 1}},
  };
  for (const Cas& c : cas) {
    Essai e;
    e.importer(c.texte);
    const std::vector<std::string>& l = e.a.form.ctl("lstBloc").items;
    ASSERT_GT(l.size(), c.item) << c.texte;
    const std::string item = l[c.item].substr(0, l[c.item].find(' '));
    EXPECT_EQ(l[c.item], item + std::string(25, ' ') + e.a.texts[c.marque]) << c.texte;
    EXPECT_EQ(e.codes(), c.codes) << c.texte;
    EXPECT_TRUE(e.montre(607)) << c.texte;
  }
}

TEST_F(ImportLettresTest, TheLettersScreenStaysWhenNoTextIsReadOrTheWorkIsKept) {
  importer("k+0\nab\n");
  ASSERT_EQ(codes(), (std::vector<int32_t>{-11, -44, 1, 1}));
  // Another kind of file: said, and the entry stays.
  importer("cde\n", "lettres.doc");
  EXPECT_TRUE(montre(66));
  EXPECT_EQ(codes(), (std::vector<int32_t>{-11, -44, 1, 1}));
  // Work not saved, kept to be saved first: the entry stays.
  a.song.Modifie = true;
  t.dialogs.answers.push_back(plat::Answer::Yes);
  importer("cde\n");
  EXPECT_EQ(codes(), (std::vector<int32_t>{-11, -44, 1, 1}));
  EXPECT_FALSE(a.ModeBlocNotes);
}

TEST_F(ImportLettresTest, SignsAfterANoteAreItsAccidentals) {
  // c, then c sharp, double sharp, flat, double flat, natural.
  importer("k+0\ncc+c++c-c--c=\n");
  const auto& h = a.etatKeyPC.entrees.HauteurEvenement;
  std::vector<int32_t> ecarts;
  for (int32_t r = 3; r <= a.song.NbreLignes && static_cast<size_t>(r) < h.size(); ++r)
    ecarts.push_back(h[static_cast<size_t>(r)] - h[3]);
  EXPECT_EQ(codes(), (std::vector<int32_t>{-11, -44, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(ecarts, (std::vector<int32_t>{0, 1, 2, -1, -2, 0}));
  EXPECT_TRUE(montre(606));
}
