// Languages: the translation files replace the text table only when read
// whole; a missing or short file changes nothing.
#include <gtest/gtest.h>

#include "app/Languages.h"
#include "context/LectureTraduction.h"
#include "app/WindowFixtures.h"
#include "support/TestApp.h"

using testing_support::itemsFichier;
using testing_support::tableFixture;
using testing_support::TestApp;

namespace {

// Puts the file in the program folder, the one the missing-file message names. `nom` has to be the
// exact name searched for, TlxTaal.nl or TlxTaal.uk, and the file must be there before the
// language is changed.
void ecrireTable(TestApp& t, const char* nom, const std::vector<std::string>& items) {
  testing_support::ecrireFichier(t.programDir() / nom, itemsFichier(items));
}

// The slash is added because the expected messages are compared whole, and the folder in them ends
// with one.
std::string dossierProgramme(TestApp& t) { return t.programDir().string() + "/"; }

}  // namespace

TEST(Languages, AMissingFileShowsItsMessageNamingTheProgramFolderAndChangesNothing) {
  struct Cas {
    int langue;
    std::string titre, texte;
  };
  // No translation file is written for this program, so both languages miss theirs.
  TestApp t;
  t.startUp();
  const std::vector<Cas> cas = {
      {2, "English captions",
       "We are looking for TlxTaal.uk in " + dossierProgramme(t) +
           "\r\nWe have not found it.\r\nWe will not make the translation. "},
      {1, "Onderschriften in het Nederlands zoeken",
       "Wij zoeken TlxTaal.nl in " + dossierProgramme(t) + "\r\nWerd niet gevonden.\r\nDe vertaling gaat niet door. "},
  };
  // A marker: re-captioning the form would overwrite it.
  t->form.caption = "kept";
  const auto table = t->texts.all();
  for (const Cas& c : cas) {
    // Emptied on each pass, so that the count of one and shown[0] belong to this language alone.
    t.dialogs.shown.clear();
    EXPECT_FALSE(app::changerLangue(*t, c.langue));
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].title, c.titre);
    EXPECT_EQ(t.dialogs.shown[0].text, c.texte);
    EXPECT_EQ(t->texts.all(), table);
    EXPECT_EQ(t->Langue, 0);
    EXPECT_EQ(t->form.caption, "kept") << "nothing re-captioned";
  }
}

TEST(Languages, AFileOfTooFewItemsChangesNothing) {
  TestApp t;
  t.startUp();
  // One item short: the whole table runs to entry 1139. Storing items as they are read would
  // already have changed 1138 entries before the end was noticed.
  ecrireTable(t, "TlxTaal.nl", tableFixture("NL", 1138));
  t->form.caption = "kept";
  const auto table = t->texts.all();
  t.dialogs.shown.clear();
  // The depth is compared with its value before the call, so an early return that skips the
  // restoring step shows up.
  const int sablier = t.dialogs.busyDepth;
  EXPECT_FALSE(app::Taal_N(*t));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, t->texts[66] + (t.programDir() / "TlxTaal.nl").string());
  EXPECT_EQ(t->texts.all(), table) << "no entry takes the partial file's text";
  EXPECT_EQ(t->Langue, 0);
  EXPECT_EQ(t->form.caption, "kept");
  EXPECT_EQ(t.dialogs.busyDepth, sablier) << "pointer restored";
}

TEST(Languages, AWholeFileReplacesTheTableSetsTheLanguageAndReCaptions) {
  TestApp t;
  t.startUp();
  auto items = tableFixture("EN");
  items.push_back("surplus item");  // not read, no message
  ecrireTable(t, "TlxTaal.uk", items);
  t.dialogs.shown.clear();
  t->menuClick("mnuAnglais");
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(t->Langue, 2);
  // The fixture's item n is its prefix followed by n. Entries 1 and 1139 are the two ends; 551 and
  // 888 are among those a French fill does not write.
  for (int n : {1, 551, 888, 1139}) EXPECT_EQ(t->texts[n], "EN" + std::to_string(n));
  EXPECT_EQ(t->form.menu("mnuFichier").caption, "EN327");
  EXPECT_EQ(t->midiOut.dialogue.caption, "EN389");
}

TEST(Languages, ThePairC4C5BecomesALineBreak) {
  struct Cas {
    std::string dansLeFichier, lu;
  };
  // The strings are UTF-8: C3 84 is U+00C4 and C3 85 is U+00C5. Only the two in that order, side
  // by side, make a break, so in the last case the first C4 stays. The literal before "b" is split
  // because a hex escape would take the b as another digit.
  const std::vector<Cas> cas = {
      {"deux\xC3\x84\xC3\x85lignes", "deux\r\nlignes"},
      {"a\xC3\x84\xC3\x85\xC3\x84\xC3\x85" "b", "a\r\n\r\nb"},
      {"seul \xC3\x84 et \xC3\x85 restent", "seul \xC3\x84 et \xC3\x85 restent"},
      {"\xC3\x84\xC3\x84\xC3\x85", "\xC3\x84\r\n"},
  };
  for (const Cas& c : cas) {
    auto items = tableFixture("NL");
    // Items count from 0 and entries from 1.
    items[4] = c.dansLeFichier;  // entry 5
    app::LectureTraduction r = app::lireTraduction(itemsFichier(items));
    ASSERT_TRUE(r.complete());
    EXPECT_EQ(r.entrees[5], c.lu);
  }
}

TEST(Languages, DutchThenFrenchKeepsTheEntriesTheFrenchFillLeavesAlone) {
  TestApp t;
  t.startUp();
  ecrireTable(t, "TlxTaal.nl", tableFixture("NL"));
  ASSERT_TRUE(app::Taal_N(*t));
  t->menuClick("mnuFrancais");
  EXPECT_EQ(t->Langue, 0);
  // A table filled by Babel alone gives the expected French, with no Dutch beneath it.
  app::Texts francais;
  francais.Babel();
  for (int n = 1; n <= app::Texts::NbreTextes; ++n) {
    // Nine entries keep the earlier language: 551 is expected as "NL551", while 558 must equal
    // Babel's own text.
    const bool garde = (n >= 551 && n <= 557) || n == 810 || n == 888;
    EXPECT_EQ(t->texts[n], garde ? "NL" + std::to_string(n) : francais[n]) << n;
  }
  // Dutch again reads the file again.
  ecrireTable(t, "TlxTaal.nl", tableFixture("NL2-"));
  // The new prefix tells a fresh read from a remembered table, which would give "NL1".
  t->menuClick("mnuFlamand");
  EXPECT_EQ(t->texts[1], "NL2-1");
  EXPECT_EQ(t->Langue, 1);
}

TEST(Languages, TheLanguageDialogAtStartUp) {
  // A stored English: the English table is built before the dialog, and its
  // close box keeps it.
  {
    TestApp t;
    ecrireTable(t, "TlxTaal.uk", tableFixture("EN"));
    t->Langue = 2;
    t->ReglagesLus = true;
    // Called without startUp, so the language and its file have to be in place already.
    t->Inleiding(1200, 800);  // no answer: the close box
    EXPECT_EQ(t->Langue, 2);
    EXPECT_EQ(t->texts[771], "EN771");
    ASSERT_FALSE(t.dialogs.shown.empty());
    EXPECT_EQ(t.dialogs.shown.back().text, "EN771");
    // Searched by kind, since the language dialog need not be the first one shown.
    auto langue = std::find_if(t.dialogs.shown.begin(), t.dialogs.shown.end(),
                               [](const auto& s) { return s.kind == "language"; });
    ASSERT_NE(langue, t.dialogs.shown.end());
    EXPECT_EQ(langue->title, "");
  }
  // A button whose file is missing: its message, then the program goes on
  // in French.
  {
    TestApp t;
    // Queues the answer 2, English, for the language dialog; no TlxTaal.uk was written.
    t.dialogs.languages.push_back(2);
    t->Inleiding(1200, 800);
    EXPECT_EQ(t->Langue, 0);
    auto msgs = t.dialogs.messages();
    ASSERT_GE(msgs.size(), 1u);
    // A result of 0 from rfind at position 0 means the message begins with this text; the folder
    // after it varies.
    EXPECT_EQ(msgs[0].rfind("We are looking for TlxTaal.uk in ", 0), 0u);
  }
}
