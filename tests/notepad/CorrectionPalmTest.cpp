// The correction box of the Notepad durations import, driven by its keys on
// the App as wired: the bar labels ("?", "!", the apostrophe), a line copied
// (F6, then Enter where it goes), joined with the next bar (F9), split at the
// caret (F11), both grids aligned on the next track (F12), the moves by a page
// (Page Up, Page Down), and a full grid that takes no more lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "notepad/EssaiDurees.h"
#include "notepad/TexteDurees.h"

namespace {

using Essai = testing_support::EssaiDurees;
using Lignes = std::vector<std::string>;

// The merge stops at line 1 (three quarters in a bar of four): the box on
// it, line 1 red.
const char* const kTexte = "rrr\nbb\n'note\nxc\ncc\n";

struct Boite : Essai {
  notepad::CorrectionPalm& c = a.blocNotes.correction;

  // Keys as the box gets them, by words: "F3", "F4", "F6", "Dn", "Up", "PgDn", "PgUp",
  // "Ent", "F9", "F11", "F12", "Esc", "Apos" (the apostrophe key); "^n" puts the caret at n; "'text"
  // types the text; "?" and "!" are typed too.
  void jouer(const std::string& script) {
    std::istringstream mots(script);
    std::string m;
    while (mots >> m) {
      if (m == "F3") touche(plat::vk::F3);
      else if (m == "F4") touche(plat::vk::F4);
      else if (m == "F6") touche(plat::vk::F6);
      else if (m == "F9") touche(plat::vk::F9);
      else if (m == "F11") touche(plat::vk::F11);
      else if (m == "F12") touche(plat::vk::F12);
      else if (m == "Esc") touche(plat::vk::Escape);
      else if (m == "Dn") touche(plat::vk::Down);
      else if (m == "Up") touche(plat::vk::Up);
      else if (m == "PgDn") touche(plat::vk::PageDown);
      else if (m == "PgUp") touche(plat::vk::PageUp);
      else if (m == "Apos") taper("'");
      else if (m == "Ent") {
        a.controlKeyDown["txtPalm"](-1, plat::vk::Return, 0);
        a.controlKeyPress["txtPalm"](-1, plat::vk::Return);
        a.controlKeyUp["txtPalm"](-1, plat::vk::Return, 0);
      } else if (m[0] == '^') c.SelStart = std::stoi(m.substr(1));
      else if (m[0] == '\'') taper(m.substr(1));
      else if (m == "?" || m == "!") taper(m);
      else ADD_FAILURE() << "unknown key word " << m;
    }
  }
  Lignes lignes() {
    Lignes v;
    for (int32_t r = 1; r <= a.grid.NbreLignesBlocNotes(); ++r) v.push_back(a.blocNotes.durees.textePalm(r));
    return v;
  }
  Lignes etiquettes() {
    Lignes v;
    for (int32_t r = 1; r <= a.grid.NbreLignesBlocNotes(); ++r) v.push_back(a.blocNotes.durees.etiquettePalm(r));
    return v;
  }
  // The lines marked red in the Notepad grid.
  std::vector<int32_t> rouges() {
    std::vector<int32_t> v;
    for (int32_t r = 1; r <= a.grid.NbreLignesBlocNotes() + 1; ++r)
      if (a.grid.Fg2(1).cell(r, 1).back == plat::kRed) v.push_back(r);
    return v;
  }
  const std::string& boite() { return a.form.ctl("txtPalm").caption; }
};

}  // namespace

TEST(CorrectionPalm, TheLineKeysAndTheBarLabels) {
  struct Cas {
    const char* touches;
    plat::Answer reponse;  // to the apostrophe's question
    Lignes lignes;
    Lignes etiquettes;
    int32_t ligne;
    int bips;
  };
  const Lignes texte = {"rrr", "bb", "'note", "xc", "cc"};
  const plat::Answer oui = plat::Answer::Yes;
  const std::vector<Cas> cas = {
      {"Up", oui, texte, {"1/1", "2/2", "", "3/3", "4/4"}, 1, 0},
      {"Dn Ent", oui, texte, {"1/1", "2/2", "", "3/3", "4/4"}, 3, 0},
      // Not counted: the number of the bar before; the next ones one lower.
      {"Dn ?", oui, texte, {"1/1", "2/1?", "", "3/2", "4/3"}, 2, 0},
      {"Dn ? ?", oui, texte, {"1/1", "2/2", "", "3/3", "4/4"}, 2, 0},
      {"Dn Dn Dn !", oui, texte, {"1/1", "2/2", "", "3/1!!", "4/2"}, 4, 0},
      {"Dn Dn Dn ! !", oui, texte, {"1/1", "2/2", "", "3/3", "4/4"}, 4, 0},
      // The apostrophe: Yes restarts the count, No makes the line a comment.
      {"Dn Apos", oui, texte, {"1/1", "2/1!!", "", "3/2", "4/3"}, 2, 0},
      {"Dn ^0 Apos", plat::Answer::No, {"rrr", "'bb", "'note", "xc", "cc"}, {"1/1", "", "", "2/2", "3/3"}, 2, 0},
      // A changed line is checked and stored before F3 or F4 leave it.
      {"Dn Dn Dn ^2 'c F3", oui, {"rrr", "bb", "'note", "xcc", "cc"}, {"1/1", "2/2", "", "3/3", "4/4"}, 1, 0},
      {"Dn ^2 'c F4", oui, {"rrr", "", "bbc", "'note", "xc", "cc"}, {"1/1", "", "2/2", "", "3/3", "4/4"}, 2, 0},
      // No bar on a comment line.
      {"Dn Dn ?", oui, texte, {"1/1", "2/2", "", "3/3", "4/4"}, 3, 1},
      {"Dn Dn !", oui, texte, {"1/1", "2/2", "", "3/3", "4/4"}, 3, 1},
  };
  for (const Cas& k : cas) {
    Boite b;
    b.importer(kTexte);
    b.t.dialogs.answers.push_back(k.reponse);
    const int bips = b.t.dialogs.beeps;
    b.jouer(k.touches);
    EXPECT_EQ(b.lignes(), k.lignes) << k.touches;
    EXPECT_EQ(b.etiquettes(), k.etiquettes) << k.touches;
    EXPECT_EQ(b.c.LigneBlocNotes, k.ligne) << k.touches;
    EXPECT_EQ(b.boite(), k.lignes[static_cast<size_t>(k.ligne - 1)]) << k.touches;
    EXPECT_EQ(b.t.dialogs.beeps - bips, k.bips) << k.touches;
  }
}

TEST(CorrectionPalm, F6ThenEnterCopiesALineInFrontOfTheLineInHand) {
  struct Cas {
    const char* touches;
    Lignes lignes;
    Lignes etiquettes;
    int32_t ligne;  // the line in the box afterwards
    std::vector<int32_t> rouges;
  };
  const std::vector<Cas> cas = {
      // Line 1 copied in front of line 3.
      {"F6 Dn Dn Ent", {"rrr", "bb", "rrr", "'note", "xc", "cc"}, {"1/1", "2/2", "3/3", "", "4/4", "5/5"}, 3, {1}},
      // Line 4 copied in front of line 1: the red line moves down with it.
      {"Dn Dn Dn F6 Up Up Up Ent",
       {"xc", "rrr", "bb", "'note", "xc", "cc"},
       {"1/1", "2/2", "3/3", "", "4/4", "5/5"},
       1,
       {2}},
      // A changed line is checked and stored before it is copied.
      {"^3 'r F6 Dn Ent", {"rrrr", "rrrr", "bb", "'note", "xc", "cc"}, {"1/1", "2/2", "3/3", "", "4/4", "5/5"}, 2, {1}},
      // A refused change is not copied: the line as it stood is.
      {"^3 'k F6 Dn Ent", {"rrr", "rrr", "bb", "'note", "xc", "cc"}, {"1/1", "2/2", "3/3", "", "4/4", "5/5"}, 2, {1}},
      // A character typed after F6 drops the copy: Enter stores the line.
      {"F6 Dn 'c Ent", {"rrr", "cbb", "'note", "xc", "cc"}, {"1/1", "2/2", "", "3/3", "4/4"}, 3, {1}},
      // Below the last line: the copy becomes the last line.
      {"F6 Dn Dn Dn Dn Dn Ent",
       {"rrr", "bb", "'note", "xc", "cc", "rrr"},
       {"1/1", "2/2", "", "3/3", "4/4", "5/5"},
       6,
       {1}},
      // The copy is made once.
      {"F6 Dn Ent Ent", {"rrr", "rrr", "bb", "'note", "xc", "cc"}, {"1/1", "2/2", "3/3", "", "4/4", "5/5"}, 3, {1}},
  };
  for (const Cas& k : cas) {
    Boite b;
    b.importer(kTexte);
    ASSERT_EQ(b.a.blocNotes.MessageBlocNotes, b.a.texts[631]);
    b.jouer(k.touches);
    EXPECT_EQ(b.lignes(), k.lignes) << k.touches;
    EXPECT_EQ(b.etiquettes(), k.etiquettes) << k.touches;
    EXPECT_EQ(b.c.LigneBlocNotes, k.ligne) << k.touches;
    EXPECT_EQ(b.boite(), k.lignes[static_cast<size_t>(k.ligne - 1)]) << k.touches;
    EXPECT_EQ(b.rouges(), k.rouges) << k.touches;
    EXPECT_EQ(b.a.blocNotes.RangeeBlocNotes, k.rouges.front()) << k.touches;
    EXPECT_FALSE(b.c.CopieLignePalm) << k.touches;
  }
}

TEST(CorrectionPalm, F9JoinsTheNextBarAndF11SplitsAtTheCaret) {
  struct Cas {
    const char* texte;
    const char* touches;
    Lignes lignes;
    Lignes etiquettes;
    int32_t ligne;
    std::string boite;
    std::vector<int32_t> rouges;
    int bips;
  };
  const char* const stopLigne2 = "rrrr\nb\nxc\ncc\n";  // stops at line 2
  const std::vector<Cas> cas = {
      // F9: the next labelled line joins; a comment between stays.
      {kTexte, "Dn F9", {"rrr", "bbxc", "'note", "cc"}, {"1/1", "2/2", "", "3/3"}, 2, "bbxc", {1}, 0},
      {kTexte, "F9", {"rrrbb", "'note", "xc", "cc"}, {"1/1", "", "2/2", "3/3"}, 1, "rrrbb", {1}, 0},
      // A change typed in the box is joined too.
      {kTexte, "Dn ^2 'c F9", {"rrr", "bbcxc", "'note", "cc"}, {"1/1", "2/2", "", "3/3"}, 2, "bbcxc", {1}, 0},
      // The red line joined into the line above: its mark goes.
      {stopLigne2, "Up F9", {"rrrrb", "xc", "cc"}, {"1/1", "2/2", "3/3"}, 1, "rrrrb", {}, 0},
      // A line below the red one joined: the red line keeps its mark.
      {stopLigne2, "Dn F9", {"rrrr", "b", "xccc"}, {"1/1", "2/2", "3/3"}, 3, "xccc", {2}, 0},
      // No bar to join: a comment, the last bar.
      {kTexte, "Dn Dn F9", {"rrr", "bb", "'note", "xc", "cc"}, {"1/1", "2/2", "", "3/3", "4/4"}, 3, "'note", {1}, 1},
      {kTexte, "Dn Dn Dn Dn F9", {"rrr", "bb", "'note", "xc", "cc"}, {"1/1", "2/2", "", "3/3", "4/4"}, 5, "cc", {1}, 1},
      // F11: the first part stays on the line, the rest goes below with the
      // line's label and the red mark.
      {kTexte,
       "^1 F11",
       {"r", "rr", "bb", "'note", "xc", "cc"},
       {"1/1", "2/2", "3/3", "", "4/4", "5/5"},
       1,
       "r",
       {2},
       0},
      // An uncounted bar split: the second half stays uncounted.
      {kTexte,
       "Dn ? ^1 F11",
       {"rrr", "b", "b", "'note", "xc", "cc"},
       {"1/1", "2/2", "3/2?", "", "4/3", "5/4"},
       2,
       "b",
       {1},
       0},
      // A split after the text typed in the box splits the typed text.
      {kTexte,
       "Dn ^0 'xx ^3 F11",
       {"rrr", "xxb", "b", "'note", "xc", "cc"},
       {"1/1", "2/2", "3/3", "", "4/4", "5/5"},
       2,
       "xxb",
       {1},
       0},
      // No bar to split: a comment.
      {kTexte,
       "Dn Dn ^2 F11",
       {"rrr", "bb", "'note", "xc", "cc"},
       {"1/1", "2/2", "", "3/3", "4/4"},
       3,
       "'note",
       {1},
       1},
  };
  for (const Cas& k : cas) {
    Boite b;
    b.importer(k.texte);
    ASSERT_EQ(b.a.blocNotes.MessageBlocNotes, b.a.texts[631]) << k.texte;
    const int bips = b.t.dialogs.beeps;
    b.jouer(k.touches);
    EXPECT_EQ(b.lignes(), k.lignes) << k.touches;
    EXPECT_EQ(b.etiquettes(), k.etiquettes) << k.touches;
    EXPECT_EQ(b.c.LigneBlocNotes, k.ligne) << k.touches;
    EXPECT_EQ(b.a.grid.Fg2(1).Row(), k.ligne) << k.touches;
    EXPECT_EQ(b.boite(), k.boite) << k.touches;
    EXPECT_EQ(b.rouges(), k.rouges) << k.touches;
    EXPECT_EQ(b.t.dialogs.beeps - bips, k.bips) << k.touches;
  }
}

TEST(CorrectionPalm, PageDownAndPageUpMoveByTheNotepadGridsPage) {
  // Sixty lines: the merge stops at line 1.
  std::string texte = "rrr\n";
  for (int i = 2; i <= 60; ++i) texte += "bb\n";
  struct Cas {
    const char* touches;
    // The line reached and the top row, from V (the Notepad grid's visible
    // rows) and the top row before the keys.
    int32_t (*ligne)(int32_t V);
    int32_t (*haut)(int32_t V);
  };
  const std::vector<Cas> cas = {
      {"PgDn", [](int32_t V) { return 1 + V + V / 2; }, [](int32_t V) { return V + V / 2 - 4; }},
      {"PgDn PgDn", [](int32_t V) { return 2 * (V + V / 2) - 4; }, [](int32_t V) { return 2 * (V + V / 2) - 9; }},
      // At the end of the text: half a page of empty lines below it at most.
      {"PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn", [](int32_t V) { return 60 + V / 2 - 1; },
       [](int32_t V) { return 60 + V / 2 - 6; }},
      // Page Up goes to the first row shown, scrolled five rows down.
      {"PgDn PgUp", [](int32_t V) { return V + V / 2 - 4; }, [](int32_t V) { return std::max(1, V + V / 2 - 9); }},
      {"PgUp", [](int32_t) { return 1; }, [](int32_t) { return 1; }},
      // A refused line does not hold the page keys.
      {"'k PgDn", [](int32_t V) { return 1 + V + V / 2; }, [](int32_t V) { return V + V / 2 - 4; }},
  };
  for (const Cas& k : cas) {
    Boite b;
    b.importer(texte);
    ASSERT_EQ(b.a.grid.NbreLignesBlocNotes(), 60);
    const plat::GridControl& palm = b.a.grid.Fg2(1);
    ASSERT_EQ(palm.TopRow(), 1);
    int32_t V = 0;
    while (palm.RowIsVisible(1 + V)) ++V;
    ASSERT_GT(V, 5);
    b.jouer(k.touches);
    EXPECT_EQ(b.c.LigneBlocNotes, k.ligne(V)) << k.touches << " V=" << V;
    EXPECT_EQ(palm.Row(), k.ligne(V)) << k.touches;
    EXPECT_EQ(palm.TopRow(), k.haut(V)) << k.touches;
    EXPECT_TRUE(palm.RowIsVisible(b.c.LigneBlocNotes)) << k.touches;
    EXPECT_EQ(b.lignes()[0], "rrr") << k.touches;
  }
}

TEST(CorrectionPalm, F12AlignsBothGridsOnTheNextTrack) {
  struct Cas {
    const char* texte;
    const char* touches;
    int32_t ligne;   // the Notepad line the box goes to
    int32_t rangee;  // the song row where the merge resumes
  };
  const std::vector<Cas> cas = {
      // Both in track 1: both go to the first bar of track 2.
      {"rrr\nbb\np2\nbb\n", "F12", 4, 13},
      // The Notepad in track 2, the song in track 1: the song goes to the
      // "P" row of track 2, the Notepad back to its track line.
      {"rrr\nbb\np2\nbb\n", "Dn Dn Dn F12", 3, 11},
      // The Notepad in track 1, the song in track 2: the Notepad goes to the
      // first bar of track 2, the song back to the first bar of its track.
      {"rrrr\nbb\np2\nb\n", "Up Up Up F12", 4, 13},
  };
  for (const Cas& k : cas) {
    Boite b;
    b.importer(k.texte, "durees.txt", b.durDeuxPistes());
    ASSERT_EQ(b.a.blocNotes.MessageBlocNotes, b.a.texts[631]) << k.texte;
    b.jouer(k.touches);
    EXPECT_EQ(b.c.LigneBlocNotes, k.ligne) << k.touches;
    EXPECT_EQ(b.a.blocNotes.LigneRepriseBlocNotes, k.ligne) << k.touches;
    EXPECT_EQ(b.a.song.LigneCourante, k.rangee) << k.touches;
    EXPECT_EQ(b.a.grid.LigneModifPalm(), k.rangee) << k.touches;
    EXPECT_EQ(b.rouges(), std::vector<int32_t>{}) << k.touches;
    EXPECT_EQ(b.a.grid.FocusBlocNotes(), "txtPalm") << k.touches;
  }
  // A change typed in the box is stored before the box leaves the line.
  {
    Boite b;
    b.importer("rrr\nbb\np2\nbb\n", "durees.txt", b.durDeuxPistes());
    b.jouer("^3 'r F12");
    EXPECT_EQ(b.lignes(), (Lignes{"rrrr", "bb", "p2", "bb"}));
    EXPECT_EQ(b.c.LigneBlocNotes, 4);
  }
  // Track 1 passed over: Esc merges track 2 from there.
  Boite b;
  b.importer("rrr\nbb\np2\nbb\n", "durees.txt", b.durDeuxPistes());
  b.jouer("F12 Esc");
  EXPECT_EQ(b.col2(14, 15), (Lignes{"480", "480"}));
  EXPECT_EQ(b.col2(4, 7), (Lignes(4, ",,,,,,,")));
  EXPECT_TRUE(b.montre(622));
}

TEST(CorrectionPalm, AFullNotepadGridTakesNoNewLineAndLosesNone) {
  // As many lines as the grid holds: the merge stops at line 1.
  std::string texte = "rrr\n";
  for (int32_t i = 2; i <= notepad::kMaxRangeesPalm; ++i) texte += "bb\n";
  for (const char* touches : {"F4", "F6 Dn Ent", "^1 F11"}) {
    Boite b;
    b.importer(texte);
    ASSERT_EQ(b.a.grid.NbreLignesBlocNotes(), notepad::kMaxRangeesPalm);
    b.jouer(touches);
    EXPECT_TRUE(b.montre(621)) << touches;
    EXPECT_EQ(b.a.grid.NbreLignesBlocNotes(), notepad::kMaxRangeesPalm) << touches;
    const Lignes l = b.lignes();
    EXPECT_EQ(l[0], "rrr") << touches;
    EXPECT_EQ(l[1], "bb") << touches;
    EXPECT_EQ(l.back(), "bb") << touches;
    EXPECT_EQ(b.etiquettes()[1], "2/2") << touches;
  }
}
