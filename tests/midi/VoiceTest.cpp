/*
 * Checks what the app says aloud by comparing the segments recorded by the test's wave player,
 * each a start and an end in milliseconds, with the expected list. A test usually fills a Given,
 * and speak() copies it into the app, writes the text of one row, empties the record and calls
 * Sonner. Only those switches, the cell and the record are renewed: the announced row,
 * AnnonceFaite and the dialogs shown carry over from one call to the next within a test, so the
 * order of calls matters. The last two tests build their own app, to control whether the voice
 * file exists.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "support/TestApp.h"

using testing_support::TestApp;
using Plays = std::vector<std::pair<int, int>>;

namespace {

// Segments of the voice file, in ms.
const std::pair<int, int> kWarning{361, 1119}, kBemol{15000, 16000}, kShort{28158, 28351},
    kLong{28158, 28707}, kSecond{28702, 29070}, kDo{1556, 1988}, kRest{19460, 19800};

// Lies inside the ten rows of SetUp and differs from row 1, so a reset to row 1 shows. It is also
// the default value passed to Sonner.
constexpr int kRow = 5;

// The defaults are the durations screen with sound on and the sharp signal muted, so a black key
// gives its name alone unless a test asks for more.
struct Given {
  int ecran = 3;
  int langue = 0;
  bool bemolMuet = true;
  bool toutMuet = false;
  // 2 means a bar warning is due before the name. 1 plays nothing while muted, but still marks an
  // "@" row in the help label.
  int etat = 0;           // EtatTotalMesure
  bool signal = false;    // SignalASonner
  bool blocNotes = false; // ModeBlocNotes
};

class VoiceTest : public ::testing::Test {
 protected:
  TestApp t;

  // The file must exist before ouvrir, or the player stays closed and every expected play would be
  // missing. Its content does not matter here, since plays are only recorded. Ten rows make 11 the
  // first value past the end of the song.
  void SetUp() override {
    std::ofstream(t.programDir() / "Zovivazi.wav") << "x";
    t->voice.ouvrir();
    t->song.NbreLignes = 10;
    t->song.LigneCurseur = kRow;
  }

  // Overwrites all seven switches, so nothing a previous call changed in them leaks into the next.
  // The cursor, LigneAnnoncee, AnnonceFaite and the table are left as they are.
  void apply(const Given& s) {
    t->screen.set(s.ecran);
    t->Langue = s.langue;
    t->voice.BemolMuet = s.bemolMuet;
    t->voice.ToutMuet = s.toutMuet;
    t->voice.EtatTotalMesure = s.etat;
    t->voice.SignalASonner = s.signal;
    t->ModeBlocNotes = s.blocNotes;
  }

  // Puts `text` in the spoken column of row kRow and speaks `value`.
  Plays speak(const Given& s, const std::string& text, int32_t value = kRow) {
    // The state goes in before the record is emptied, so only what Sonner plays is returned.
    apply(s);
    // The text always goes to row kRow, even when `value` names another row or a code. The
    // velocities screen (4) speaks column 3, the others are given column 1.
    t->song.table.set(kRow, s.ecran == 4 ? 3 : 1, text);
    t.wave.played.clear();
    t->voice.Sonner(value);
    return t.wave.played;
  }

  // Counts over all the dialogs since the app was built, as speak() does not clear them. A second
  // explanation would therefore raise the count to 2.
  int messages901() {
    int n = 0;
    for (const auto& m : t.dialogs.shown)
      if (m.kind == "message" && m.text == t->texts[901] && m.title == t->texts[902]) ++n;
    return n;
  }
};

// One app serves all the cases, each overwriting the same cell. A marker counts only when it is
// the whole cell, blanks aside: "P" speaks, "PP" does not. In "57 - A4" the letter is the sixth
// character, where it is looked for.
TEST_F(VoiceTest, RowTextsChooseTheirSegmentByLanguage) {
  struct Case {
    const char* text;
    int langue;
    Plays expected;
  } cases[] = {
      {"60  Do5", 0, {kDo}},
      {"62  Re5", 2, {{2178, 2559}}},
      {"64  Mi5", 0, {{2792, 3110}}},
      {"65  Fa5", 1, {{3457, 3690}}},
      {"67  Sol5", 0, {{3981, 4402}}},
      {"69  La5", 0, {{4671, 4997}}},
      {"71  Si5", 0, {{5187, 5579}}},
      {"  60  Do5", 0, {kDo}},  // leading blanks are passed over
      // Letters: A to F shared by French and Dutch, G different in all three.
      {"57 - A4", 0, {{5948, 6279}}},
      {"57 - A4", 1, {{5948, 6279}}},
      {"57 - A4", 2, {{11137, 11493}}},
      {"59 - B4", 2, {{11725, 12111}}},
      {"60 - C5", 0, {{7097, 7556}}},
      {"60 - C5", 1, {{7097, 7556}}},
      {"60 - C5", 2, {{12252, 12649}}},
      {"62 - D5", 1, {{7795, 8211}}},
      {"64 - E5", 2, {{13456, 13763}}},
      {"65 - F5", 1, {{9081, 9415}}},
      {"67 - G5", 0, {{9678, 10149}}},
      {"67 - G5", 1, {{10352, 10828}}},
      {"67 - G5", 2, {{14637, 15031}}},
      // Three digits or one shift the letter away from character 6: silent.
      {"100 - E8", 0, {}},
      {"9 - A0", 0, {}},
      // Markers.
      {"S", 2, {kRest}},
      {" S ", 1, {kRest}},
      {"@", 0, {{16956, 17664}}},
      {"@", 1, {{17674, 18366}}},
      {"@", 2, {{18366, 19167}}},
      {"M", 1, {{20000, 20296}}},
      {"K2#", 0, {{20576, 20875}}},
      {"K2#", 1, {{20576, 20875}}},
      {"K2#", 2, {{21171, 21571}}},
      {"P", 0, {{21701, 22982}}},
      {"P", 1, {{23110, 24409}}},
      {"P", 2, {{24543, 25807}}},
      {"! 4", 0, {kShort}},
      // The bound marker of a track, and rows with nothing to say.
      {"127 Borne", 0, {}},
      {"130", 0, {}},
      {"", 0, {}},
      {"PP", 0, {}},
  };
  for (const Case& c : cases) {
    Given s;
    s.langue = c.langue;
    EXPECT_EQ(speak(s, c.text), c.expected) << '"' << c.text << "\" language " << c.langue;
  }
}

// Here the value is a code and not a row number. The row holds a black key on purpose: if a code
// read it, Do would be heard or the explanation would appear.
TEST_F(VoiceTest, CodesPlayTheirSignals) {
  struct Case {
    int32_t code;
    int langue;
    Plays expected;
  } cases[] = {
      {31416, 0, {{29807, 32105}}},  {31416, 1, {{32569, 34891}}}, {31416, 2, {{35166, 37792}}},
      {-333000333, 0, {kLong}},      {-333000777, 1, {kSecond}},   {-444000888, 2, {kWarning}},
      {-555000999, 0, {kShort}},     {-218, 0, {kWarning}},
  };
  for (const Case& c : cases) {
    Given s;
    s.langue = c.langue;
    // Both rows are set again for each code, so the check after the loop sees the effect of the
    // last case alone. That case must stay -218, the one that moves them to row 1.
    t->song.LigneCurseur = kRow;
    t->voice.LigneAnnoncee = kRow;
    EXPECT_EQ(speak(s, "61  Do#5", c.code), c.expected) << c.code;
    EXPECT_EQ(messages901(), 0) << "codes never read the row: " << c.code;
  }
  // The soft-pedal warning puts the cursor and the announced row back on row 1.
  EXPECT_EQ(t->song.LigneCurseur, 1);
  EXPECT_EQ(t->voice.LigneAnnoncee, 1);
}

// With NbreLignes at 10, the value 11 is past the end and plays the closing words of the language.
// Sonner is called directly because no cell text is involved.
TEST_F(VoiceTest, EndOfTheSongBeyondTheLastRowByLanguage) {
  const Plays fin[] = {{{25941, 26479}}, {{26602, 27199}}, {{27219, 27757}}};
  for (int langue = 0; langue < 3; ++langue) {
    Given s;
    s.langue = langue;
    apply(s);
    t.wave.played.clear();
    t->voice.Sonner(11);
    EXPECT_EQ(t.wave.played, fin[langue]) << langue;
  }
  // A row inside the song with an empty cell says nothing; row 0 neither.
  Given s;
  // Row 3 was never filled, and speak() writes its empty text to row 5, so both are empty.
  EXPECT_EQ(speak(s, "", 3), Plays{});
  EXPECT_EQ(speak(s, "", 0), Plays{});
  // With the bar warning pending, the warning comes first.
  s.etat = 2;
  apply(s);
  t.wave.played.clear();
  t->voice.Sonner(11);
  EXPECT_EQ(t.wave.played, (Plays{kWarning, {25941, 26479}}));
}

// The calls build on each other: the first black key shows the explanation and sets AnnonceFaite,
// so the second one gets its name and the sharp signal but no new message.
TEST_F(VoiceTest, BlackKeysGetTheSharpSignalAndTheExplanationOnce) {
  Given sounding;
  sounding.bemolMuet = false;
  EXPECT_EQ(speak(sounding, "61  Do#5"), (Plays{kDo, kBemol}));
  EXPECT_EQ(messages901(), 1);
  EXPECT_TRUE(t->voice.AnnonceFaite);
  EXPECT_EQ(speak(sounding, "70 - A#5"), (Plays{{5948, 6279}, kBemol}));
  EXPECT_EQ(speak(sounding, "60  Do5"), Plays{kDo}) << "a white key";
  EXPECT_EQ(messages901(), 1) << "shown once in a run";

  Given muted;  // BemolMuet: only the name
  EXPECT_EQ(speak(muted, "66  Fa#5"), (Plays{{3457, 3690}}));
}

// Each test starts with a new app, so AnnonceFaite is still false and the first black key brings
// the explanation although only Do is heard.
TEST_F(VoiceTest, TheExplanationComesEvenWhenTheSignalIsMuted) {
  Given s;  // BemolMuet
  EXPECT_EQ(speak(s, "61  Do#5"), Plays{kDo});
  EXPECT_EQ(messages901(), 1);
}

TEST_F(VoiceTest, NoExplanationDuringANotepadCorrectionOrOutsideTheDurationsScreen) {
  Given blocNotes;
  blocNotes.blocNotes = true;
  blocNotes.bemolMuet = false;
  EXPECT_EQ(speak(blocNotes, "61  Do#5"), (Plays{kDo, kBemol}));
  Given velocites;
  velocites.ecran = 4;
  velocites.bemolMuet = false;
  EXPECT_EQ(speak(velocites, "61  Do#5"), Plays{kDo}) << "no sharp signal on the velocities screen";
  EXPECT_EQ(messages901(), 0);
  // The flag must stay false: a black key met in these two situations does not use up the single
  // explanation.
  EXPECT_FALSE(t->voice.AnnonceFaite);
}

TEST_F(VoiceTest, TheSpokenColumnDependsOnTheScreen) {
  for (int ecran : {29, 30, 31}) {
    Given s;
    s.ecran = ecran;
    EXPECT_EQ(speak(s, "60  Do5"), Plays{kDo}) << ecran;
  }
  // The velocities screen reads column 3, not column 1.
  Given v;
  v.ecran = 4;
  // Column 1 holds a note so that reading the wrong column would say Do instead of the "P"
  // segment.
  t->song.table.set(kRow, 1, "60  Do5");
  EXPECT_EQ(speak(v, "P"), (Plays{{21701, 22982}}));
  // Other screens have no text: only the end of the song can be heard.
  Given other;
  other.ecran = 2;
  EXPECT_EQ(speak(other, "60  Do5"), Plays{});
}

// The full order is warning, short signal, name, sharp signal. When both the warning and the short
// signal are due, the warning drops the latter before it can play.
TEST_F(VoiceTest, WarningAndShortSignalComeBeforeTheName) {
  Given s;
  s.etat = 2;
  s.signal = true;
  EXPECT_EQ(speak(s, "60  Do5"), (Plays{kWarning, kDo})) << "the warning clears the short signal";
  EXPECT_FALSE(t->voice.SignalASonner);

  Given signal;
  signal.signal = true;
  EXPECT_EQ(speak(signal, "60  Do5"), (Plays{kShort, kDo}));
  EXPECT_TRUE(t->voice.SignalASonner) << "left for its owner to clear";

  Given sharp;
  sharp.etat = 2;
  sharp.bemolMuet = false;
  EXPECT_EQ(speak(sharp, "61  Do#5"), (Plays{kWarning, kDo, kBemol}));

  Given mesure;
  mesure.etat = 2;
  EXPECT_EQ(speak(mesure, "M"), (Plays{kWarning, {20000, 20296}}));
  Given notice;
  notice.etat = 2;
  EXPECT_EQ(speak(notice, "", 31416), (Plays{{29807, 32105}})) << "the notice has no warning";
}

// ToutMuet silences names, signals and markers. The warning passes only with state 2, outside a
// Notepad correction, and not for "M" or "!" rows.
TEST_F(VoiceTest, EverythingMutedLetsOnlyTheBarWarningThrough) {
  struct Case {
    const char* text;
    int etat;
    bool blocNotes;
    Plays expected;
  } cases[] = {
      {"60  Do5", 2, false, {kWarning}},  // the warning, not the name
      {"S", 2, false, {kWarning}},
      {"M", 2, false, {}},                // time signatures only when sound is on
      {"60  Do5", 0, false, {}},
      {"60  Do5", 1, false, {}},
      {"60  Do5", 2, true, {}},           // not during a Notepad correction
      {"! 3", 2, false, {}},
  };
  for (const Case& c : cases) {
    Given s;
    s.toutMuet = true;
    // The sharp signal is left on, so the silence comes from ToutMuet and not from BemolMuet.
    s.bemolMuet = false;
    s.etat = c.etat;
    s.blocNotes = c.blocNotes;
    EXPECT_EQ(speak(s, c.text), c.expected) << c.text << " etat " << c.etat;
  }
  Given s;
  s.toutMuet = true;
  s.etat = 2;
  EXPECT_EQ(speak(s, "61  Do#5"), Plays{kWarning});
  EXPECT_EQ(messages901(), 0) << "no explanation while everything is muted";
}

// The label is independent of the sound: nothing is played, yet an "@" row in state 1 changes its
// text, colours and size.
TEST_F(VoiceTest, PianistErrorMarkShowsInTheHelpLabelEvenMuted) {
  Given s;
  s.toutMuet = true;
  s.etat = 1;
  EXPECT_EQ(speak(s, "@"), Plays{});
  const plat::Control& label = *t->form.find("lblLabel", 0);
  EXPECT_EQ(label.caption, t->texts[915]);
  EXPECT_EQ(label.foreColor, plat::kWhite);
  EXPECT_EQ(label.backColor, plat::kBlue);
  EXPECT_EQ(label.fontSize, 20);
}

TEST_F(VoiceTest, PianoScreenSaysTheRestForAnythingButTheSoftPedal) {
  // A filled row, row 0, a value past the end, the notice code and an unknown negative value all
  // give the same rest.
  for (int32_t value : {kRow, 0, 99999, 31416, -7}) {
    Given s;
    s.ecran = 1;
    s.etat = 2;
    s.signal = true;
    EXPECT_EQ(speak(s, "60  Do5", value), Plays{kRest}) << value;
    // The pending warning and short signal are cleared without being heard, otherwise the next
    // screen would play them late.
    EXPECT_EQ(t->voice.EtatTotalMesure, 0);
    EXPECT_FALSE(t->voice.SignalASonner);
  }
  Given s;
  s.ecran = 1;
  EXPECT_EQ(speak(s, "", -218), Plays{kWarning});
}

TEST_F(VoiceTest, APlayRemembersTheAnnouncedRow) {
  Given s;
  t->voice.LigneAnnoncee = 1;
  speak(s, "60  Do5");
  EXPECT_EQ(t->voice.LigneAnnoncee, kRow);
  // Put back to 1 because the first play left it at kRow; otherwise the silent row would seem to
  // have been remembered.
  t->voice.LigneAnnoncee = 1;
  speak(s, "130");  // nothing played: unchanged
  EXPECT_EQ(t->voice.LigneAnnoncee, 1);
}

// Done compares the cursor with LigneAnnoncee: equal rows (5 and 5) stay silent, while 7 against 5
// speaks row 7 and records it. FocusGrille is lowered before each call to show that Done raises it
// in both cases.
TEST_F(VoiceTest, CompletionSpeaksTheCursorRowOnlyWhenItMoved) {
  Given s;
  apply(s);
  t->song.table.set(7, 1, "67  Sol5");
  t->voice.LigneAnnoncee = kRow;
  t->song.LigneCurseur = kRow;
  t->voice.FocusGrille = false;
  t.wave.played.clear();
  t->voice.Done();
  EXPECT_EQ(t.wave.played, Plays{});
  EXPECT_TRUE(t->voice.FocusGrille);

  t->song.LigneCurseur = 7;
  t->voice.FocusGrille = false;
  t->voice.Done();
  EXPECT_EQ(t.wave.played, (Plays{{3981, 4402}}));
  EXPECT_EQ(t->voice.LigneAnnoncee, 7);
  EXPECT_TRUE(t->voice.FocusGrille);
}

// The entries behave like a choice of one: the mode in force is disabled and the two others stay
// enabled. Muting everything also sets BemolMuet, and mnuSonore clears both switches.
TEST_F(VoiceTest, MuteMenusSetTheSwitchesAndTheirEntries) {
  struct Case {
    void (midi::Voice::*menu)();
    bool bemolMuet, toutMuet, bemolEnabled, toutEnabled, sonoreEnabled;
  } cases[] = {
      {&midi::Voice::mnuBemolMuet, true, false, false, true, true},
      {&midi::Voice::mnuSonore, false, false, true, true, false},
      {&midi::Voice::mnuToutMuet, true, true, true, false, true},
  };
  for (const Case& c : cases) {
    (t->voice.*c.menu)();
    EXPECT_EQ(t->voice.BemolMuet, c.bemolMuet);
    EXPECT_EQ(t->voice.ToutMuet, c.toutMuet);
    EXPECT_EQ(t->form.menu("mnuBemolMuet").enabled, c.bemolEnabled);
    EXPECT_EQ(t->form.menu("mnuToutMuet").enabled, c.toutEnabled);
    EXPECT_EQ(t->form.menu("mnuSonore").enabled, c.sonoreEnabled);
  }
  // Through the menu dispatcher too.
  t->menuClick("mnuSonore");
  // The loop ended on mnuToutMuet, which left BemolMuet true, so false here shows that the click
  // reached mnuSonore.
  EXPECT_FALSE(t->voice.BemolMuet);
}

// Does without the fixture, whose SetUp would create the file. The notice code would be heard on
// this screen if the player were open; without the file there is neither a play nor a message.
TEST(VoiceFile, MissingFileLeavesThePlayerClosedAndSilent) {
  TestApp t;
  t->voice.ouvrir();
  EXPECT_FALSE(t.wave.opened);
  t->screen.set(3);
  t->voice.Sonner(31416);
  EXPECT_TRUE(t.wave.played.empty());
  EXPECT_TRUE(t.dialogs.shown.empty());
}

TEST(VoiceFile, OpensTheProgramFoldersFileAndClosesIt) {
  TestApp t;
  std::ofstream(t.programDir() / "Zovivazi.wav") << "x";
  t->voice.ouvrir();
  EXPECT_TRUE(t.wave.opened);
  EXPECT_EQ(t.wave.path, (t.programDir() / "Zovivazi.wav").string());
  t->voice.fermer();
  EXPECT_FALSE(t.wave.opened);
}

}  // namespace
