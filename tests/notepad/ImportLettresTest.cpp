// The Notepad note-letters import on the App as it is wired: the text listed
// and replayed into the letters screen through its own key handler, the key
// signature placed where a track lacks one, the copies, the marks of the
// items it cannot use, and the letters screen kept when no text is read or
// when the user keeps unsaved work.
#include <gtest/gtest.h>

#include <algorithm>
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

// An entry holds 33000 rows, the most a *.Key keeps: the replay stops at the
// key that would write one more, marks the item it stopped in, says so, and
// keeps the rows written up to there, which are saved and read back whole.
TEST_F(ImportLettresTest, TheReplayStopsWhereTheEntryIsFullAndKeepsWhatWentIn) {
  // A bar of a thousand notes.
  std::string mille;
  while (mille.size() < 1000) mille += "abcdefg";
  mille.resize(1000);
  // P, K, the bar and 31 copies of it: 32002 rows; then bars of three
  // notes, each with its bar line before it: four rows a bar.
  const std::string copies = "k+0\n(" + mille + ")*31\n";
  auto mesures = [](int n, const std::string& mesure) {
    std::string t;
    for (int i = 0; i < n; ++i) t += mesure + "\n";
    return t;
  };
  struct Cas {
    const char* nom;
    std::string texte;
    std::string arret;  // the item marked
    int32_t rangees;    // the rows kept
  };
  const std::vector<Cas> cas = {
      // The whole copy fits 31 times: "de" is not replayed.
      {"a copy", "k+0\n(" + mille + ")*99\nde\n", "(" + mille + ")*99", 32002},
      // The 33000th row is the a of "abcd": its b is refused.
      {"a note", copies + mesures(249, "abc") + "abcd\n" + mesures(5, "efg"), "abcd", 33000},
      // The 33000th row is the note of a bar of one: the bar line before
      // "de" is refused, and nothing of it goes in.
      {"a bar line", copies + mesures(249, "abc") + "a\nde\n" + mesures(5, "efg"), "de", 33000},
      // A new track with the entry full.
      {"a track", copies + mesures(249, "abc") + "a\np\nk+0\nde\n", "p", 33000},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Essai e;
    e.t.dialogs.shown.clear();
    e.importer(c.texte);
    app::App& a = e.a;
    EXPECT_EQ(a.song.NbreLignes, c.rangees);
    EXPECT_EQ(a.etatKeyPC.NbreEntreesKeyPC, c.rangees);
    ASSERT_FALSE(e.codes().empty());
    EXPECT_EQ(e.codes().back(), 1) << "a note";
    EXPECT_FALSE(a.ModeBlocNotes);
    EXPECT_EQ(a.grid.DerniereValeur(), "");

    // The item it stopped in is marked; none after it is.
    const std::vector<std::string>& l = a.form.ctl("lstBloc").items;
    const std::string marque = std::string(25, ' ') + a.texts[510];
    const auto marquee = std::find_if(l.begin(), l.end(), [&](const std::string& i) {
      return i.size() > marque.size() && i.compare(i.size() - marque.size(), marque.size(), marque) == 0;
    });
    ASSERT_NE(marquee, l.end());
    EXPECT_EQ(*marquee, c.arret + marque);
    for (auto i = marquee + 1; i != l.end(); ++i) EXPECT_EQ(i->find("error"), std::string::npos) << *i;

    // One message: the entry full, the import stopped, then the usual end.
    const std::vector<std::string> messages = e.t.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    EXPECT_EQ(messages[0], a.texts[506] + "33000" + a.texts[507] + "\r\n" + a.texts[509] + "\r\n\r\n" + a.texts[607]);

    // Saved, and read back whole.
    const std::string chemin = (e.t.dir.path() / "lettres.Key").string();
    e.t.dialogs.openSaveAnswers.push_back(chemin);
    a.menuClick("mnuSousKeyPC");
    EXPECT_EQ(e.t.dialogs.messages().size(), 1u) << e.t.dialogs.messages().back();
    EXPECT_FALSE(a.song.Modifie);
    const std::vector<int32_t> importees = e.codes();
    a.menuClick("mnuNouveauKeyPC");
    e.t.dialogs.openSaveAnswers.push_back(chemin);
    a.menuClick("mnuOuvrirKeyPC");
    EXPECT_EQ(a.song.NbreLignes, c.rangees);
    EXPECT_EQ(e.codes(), importees);
  }
}
