// The keys and clicks of the phrases screen's lists on the App as it is
// wired: Space starting and stopping the phrase-list player, letters and
// Enter recorded while it plays and turned into FR and pedal rows at the
// stop, the function keys, and the tempo, part and loudness lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "common/Text.h"
#include "platform/Keys.h"
#include "support/TestApp.h"

namespace {

namespace vk = plat::vk;

// One row of the phrases screen's arrays: code, pitch, playing duration, mark.
struct Ligne {
  // An empty code is a silence. A code made of digits is a note-off and names the row of the note
  // it ends: `{"2", 60, 240, {}}` ends the note of row 2.
  std::string code;
  int32_t hauteur = 0;
  // Zero on a note puts the next row on the same onset, which is how the cases build chords.
  int32_t duree = 0;
  // Either a text such as "4!5?", whose numbers are row numbers and must follow when rows shift,
  // or an arpeggio sign such as "dh", "h" or "fh".
  std::string marque;
};

Ligne note(int32_t hauteur, int32_t duree = 240, std::string marque = {}) { return {"FM", hauteur, duree, marque}; }
Ligne barre() { return {"F1E", 1, 0, {}}; }
Ligne fr() { return {"FR", 0, 0, {}}; }
Ligne silence(int32_t duree = 240) { return {"", 0, duree, {}}; }

// The tests write their input straight into the state and read the result back from it; between
// the two, the App's registered handlers are called as the window would call them.
class TouchesListesTest : public ::testing::Test {
 protected:
  // Must stay the first member: `a` is bound from it, and `s` and `e` from `a`, in declaration
  // order.
  testing_support::TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;
  phrases::EtatPhrases& e = a.phrases.etat;

  TouchesListesTest() { t.startUp(); }

  // The phrases screen holding `lignes`, the current row `courante`, the
  // arrays' room 1.5 times the rows, as the screen's entry leaves them.
  void ecran(const std::vector<Ligne>& lignes, int32_t courante = 1) {
    // The product is taken before the division and rounds down: 2 rows give room for 3, 5 rows
    // give room for 7. The capacity test relies on the first of these.
    const int32_t n = static_cast<int32_t>(lignes.size());
    e.Capacite = n * 3 / 2;
    // Rows count from 1, so index 0 is unused and the vectors need one element more than the room.
    const size_t taille = static_cast<size_t>(e.Capacite) + 1;
    // `assign` overwrites what an earlier call left, so a test may call `ecran` several times on
    // the same App.
    e.PisteEvenement.assign(taille, 0);
    e.TypeEvenement.assign(taille, {});
    e.HauteurEvenement.assign(taille, 0);
    e.VelociteEvenement.assign(taille, 0);
    e.DureeEvenement.assign(taille, 0);
    e.MesuresLignes.assign(taille, {});
    e.VeloPctLignes.assign(taille, {});
    e.ParamLigne.assign(taille, 0);
    e.DureeLignes.assign(taille, 0);
    e.VeloLignes.assign(taille, 0);
    e.TempoLignes.assign(taille, 0);
    e.MarquesLignesPhrases.assign(taille, {});
    for (int32_t r = 1; r <= n; ++r) {
      const Ligne& l = lignes[static_cast<size_t>(r - 1)];
      const size_t i = static_cast<size_t>(r);
      // Rows of the table get track 1. An FR row inserted at the stop is expected to carry 0,
      // which tells the two apart.
      e.PisteEvenement[i] = 1;
      e.TypeEvenement[i] = l.code;
      e.HauteurEvenement[i] = l.hauteur;
      e.VelociteEvenement[i] = l.code == "FM" ? 60 : 0;
      // The duration is held twice, here and in `DureeLignes`. Tests that check durations expect
      // both arrays to agree after rows are inserted or moved.
      e.DureeEvenement[i] = l.duree;
      e.DureeLignes[i] = l.duree;
      e.VeloPctLignes[i] = "0";
      e.MarquesLignesPhrases[i] = l.marque;
      // The bar's label is its own row number, so a bar line on row 3 reads "3". The F8 test finds
      // these texts again as the items of the bar list.
      if (l.code == "F1E") e.MesuresLignes[i] = std::to_string(r);
    }
    // The members the screen's entry creates.
    for (int i = 1; i <= 2; ++i) a.form.load("lstPiste", i);
    for (int i = 1; i <= 3; ++i) a.form.load("lblLabel", i);
    s.NbreLignes = n;
    s.LigneCourante = courante;
    a.screen.set(app::EcranPhrases);
    // Cleared last, so that a `Modifie` found true afterwards comes from the keys under test and
    // not from this setup.
    s.Modifie = false;
  }

  // Reads up to `NbreLignes` and not up to the vectors' size, so inserted rows are seen and the
  // spare room is left out.
  std::vector<std::string> codes() const {
    std::vector<std::string> c;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) c.push_back(e.TypeEvenement[static_cast<size_t>(r)]);
    return c;
  }

  // Keys as the window hands them to the list that has the focus.
  void bas(int code, int shift = 0, int liste = 0) { a.controlKeyDown.at("lstPiste")(liste, code, shift); }
  // `at` throws when no handler is registered under the name, so a lost wiring fails the test
  // instead of passing unnoticed.
  void haut(int code, int shift = 0, int liste = 0) { a.controlKeyUp.at("lstPiste")(liste, code, shift); }
  void tape(int caractere, int liste = 0) { a.controlKeyPress.at("lstPiste")(liste, caractere); }
  // A key pressed and released.
  void espace() {
    // Down, character, up is the order of a real key. The release matters: a Space still held does
    // not start or stop a second time.
    bas(vk::Space);
    tape(' ');
    haut(vk::Space);
  }
  void lettre(char c) {
    // Clearing bit 0x20 turns a lower-case letter into its key code: 'a' (0x61) gives 0x41, the
    // code of the A key. The character itself goes unchanged to `tape`.
    bas(c & ~0x20);
    tape(c);
    haut(c & ~0x20);
  }
  // No character is sent between the two, since function keys do not produce one.
  void fonction(int code, int shift = 0) {
    bas(code, shift);
    haut(code, shift);
  }
};

// --- Space ----------------------------------------------------------------------------------------

TEST_F(TouchesListesTest, SpaceHeldStartsOrStopsOnceUntilReleased) {
  ecran({barre(), note(60), note(62), note(64), note(65)});
  // Held: the key repeats its presses but not its release.
  bas(vk::Space);
  // The count is even on purpose. If each repeat toggled the player, four of them would leave it
  // stopped here and playing at the second check, and both expectations would fail.
  for (int i = 0; i < 4; ++i) tape(' ');
  EXPECT_TRUE(e.EnLecture);
  EXPECT_FALSE(a.form.ctl("cmdBouton", 0).enabled);
  EXPECT_FALSE(a.form.ctl("lstPiste", 1).enabled);
  haut(vk::Space);
  s.LigneCourante = 3;  // the player's place
  bas(vk::Space);
  for (int i = 0; i < 4; ++i) tape(' ');
  EXPECT_FALSE(e.EnLecture);
  EXPECT_TRUE(a.form.ctl("cmdBouton", 0).enabled);
  haut(vk::Space);
  // The release just before has armed the key again, so this single press starts the player.
  tape(' ');
  EXPECT_TRUE(e.EnLecture);
}

TEST_F(TouchesListesTest, StopAtTheLastRowLetsTheNextSpaceStartAtOnce) {
  ecran({barre(), note(60), note(62)});
  tape(' ');
  EXPECT_TRUE(e.EnLecture);
  // The player's own Space at the end of the song, one row past the last.
  s.LigneCourante = 4;
  // No release is sent anywhere in this test, yet the stop takes effect with the row past the end,
  // and so does the next start. The row is brought back from 4 to 3, the last one.
  e.PauseLecture = false;
  tape(' ', 1);
  EXPECT_FALSE(e.EnLecture);
  EXPECT_FALSE(e.PauseLecture);
  EXPECT_EQ(s.LigneCourante, 3);
  tape(' ');
  EXPECT_TRUE(e.EnLecture);
}

TEST_F(TouchesListesTest, StartTakesThePedalStateOfTheTableAtTheStartRow) {
  // The start row 3 lies between the Ped of row 2 and the Ped* of row 5, so playing has to begin
  // with the pedal already down although Enter was not pressed.
  ecran({note(60), {"Ped", 1, 0, {}}, note(62), note(64), {"Ped*", 1, 0, {}}, note(65)}, 3);
  tape(' ');
  EXPECT_TRUE(e.PedaleOuverte);
  EXPECT_TRUE(e.PedaleEnfoncee);
  ASSERT_EQ(e.NbreEvenementsPedale, 1);
  // Negative, unlike the entries that Enter records while playing, which are plain row numbers
  // such as 2 and 4.
  EXPECT_EQ(e.EvenementsPedale[1], -2);
  EXPECT_EQ(a.form.ctl("lblLabel", 2).caption, a.texts[130]);
  EXPECT_TRUE(t.timer.enabled());
}

TEST_F(TouchesListesTest, StopSilencesBothChannels) {
  ecran({barre(), note(60), note(62), note(64)});
  // The output is marked ready and opened first; the check below reads the messages that reach the
  // test's MIDI device.
  a.midiOut.MidiOutPret = true;
  a.midiOut.ouvrirDepuisEcran();
  ASSERT_TRUE(a.midiOut.sortieOuverte());
  tape(' ');
  haut(vk::Space);
  // Drops what the start sent, so that the messages counted below come from the stop.
  t.midiOut.sent.clear();
  tape(' ');
  // The status sits in the low byte and the controller number in the next one: 176 and 177 are
  // control changes on the first and second channel, and controller 123 is All Notes Off, with
  // value 0.
  const std::vector<uint32_t> attendus = {176u | (123u << 8), 177u | (123u << 8)};
  int trouves = 0;
  for (uint32_t m : t.midiOut.sent)
    for (uint32_t x : attendus)
      if (m == x) ++trouves;
  EXPECT_GE(trouves, 2);
}

// --- Letters: phrase starts -------------------------------------------------------------------------

struct CasLettres {
  const char* nom;
  // The table before playing starts; `lignesLettres` uses its row numbers, which do not shift
  // during the playing because the rows are inserted at the stop.
  std::vector<Ligne> lignes;
  std::vector<int32_t> lignesLettres;  // the player's row as each letter is typed
  std::vector<std::string> attendu;     // codes after the stop
};

class LettresTest : public TouchesListesTest, public ::testing::WithParamInterface<CasLettres> {};

TEST_P(LettresTest, GiveFrRowsAtTheStop) {
  const CasLettres& c = GetParam();
  ecran(c.lignes);
  espace();
  for (int32_t r : c.lignesLettres) {
    // The test puts the player's row where it wants it instead of letting the timer carry it
    // there.
    s.LigneCourante = r;
    lettre('a');
  }
  espace();
  EXPECT_EQ(codes(), c.attendu);
  // A start and a stop without a letter must leave the song unmodified.
  EXPECT_EQ(s.Modifie, !c.lignesLettres.empty());
}

// In the chord case row 3 lasts 0, so rows 3 and 4 share an onset and a letter at row 4 puts the
// FR before row 3. In the arpeggio the rows marked "dh", "h" and "fh" count as one onset, although
// their durations are not zero. After a note-off that lasts 240, the FR is followed by a new empty
// row; where the note-off lasts 0 and a silence already follows, no row is added.
INSTANTIATE_TEST_SUITE_P(
    Cas, LettresTest,
    ::testing::Values(
        CasLettres{"TwoLettersInOneOnsetGiveOneFr",
                   {barre(), note(60), note(62), note(64)},
                   {3, 3},
                   {"F1E", "FM", "FR", "FM", "FM"}},
        // A chord: the letter typed at its second row marks its first note.
        CasLettres{"ChordMarkedAtItsFirstNote",
                   {barre(), note(60), note(64, 0), note(67), note(69)},
                   {4, 4},
                   {"F1E", "FM", "FR", "FM", "FM", "FM"}},
        // Rows of a rest or bar line before the notes of the onset are passed.
        CasLettres{"OnsetOpeningWithABarLine",
                   {note(60), {"F1E", 2, 0, {}}, note(62), note(64)},
                   {2},
                   {"FM", "F1E", "FR", "FM", "FM"}},
        CasLettres{"LetterInAnArpeggioMarksItsFirstRow",
                   {barre(), note(59), note(60, 60, "dh"), note(64, 60, "h"), note(67, 120, "fh"), note(72)},
                   {4},
                   {"F1E", "FM", "FR", "FM", "FM", "FM", "FM"}},
        // A letter typed while a note sounds marks the next onset: its end.
        // The start goes after its note-off, never between the note and it.
        CasLettres{"TheEndOfANoteAndTheSilenceAfterIt",
                   {barre(), note(60), {"2", 60, 240, {}}, note(62)},
                   {3},
                   {"F1E", "FM", "2", "FR", "", "FM"}},
        CasLettres{"TheEndOfANoteThenARest",
                   {barre(), note(60), {"2", 60, 0, {}}, silence(), note(62)},
                   {3},
                   {"F1E", "FM", "2", "FR", "", "FM"}},
        CasLettres{"ThreeLettersGiveThreeFrRows",
                   {barre(), note(60), note(62), note(64), note(65), note(67)},
                   {2, 4, 6},
                   {"F1E", "FR", "FM", "FM", "FR", "FM", "FM", "FR", "FM"}},
        CasLettres{"NoLetterNoRow", {barre(), note(60), note(62)}, {}, {"F1E", "FM", "FM"}}),
    [](const auto& info) { return std::string(info.param.nom); });

// The note-off that carries the silence after a note hands it to a spacer
// row after the start, so that the phrase starts at the note's end; a pedal
// recorded after it lands after both rows.
TEST_F(TouchesListesTest, AStartAtTheEndOfANoteKeepsItsInstantAfterTheNoteOff) {
  // Rows are named as they stood at the start. The letter at row 3 puts FR and a spacer after the
  // note-off, Enter pressed at row 4 puts Ped before that note, and its release at row 6 puts Ped*
  // before the third. Three rows then precede the second note, which moves from 4 to 7, so its
  // note-off "4" becomes "7".
  ecran({barre(), note(60), {"2", 60, 240, {}}, note(62), {"4", 62, 240, {}}, note(64), note(65), note(67)});
  espace();
  s.LigneCourante = 3;
  lettre('a');
  s.LigneCourante = 4;
  bas(vk::Return);
  s.LigneCourante = 6;
  haut(vk::Return);
  espace();
  EXPECT_EQ(codes(),
            (std::vector<std::string>{"F1E", "FM", "2", "FR", "", "Ped", "FM", "7", "Ped*", "FM", "FM", "FM"}));
  std::vector<int32_t> durees, dureesLignes;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    durees.push_back(e.DureeEvenement[static_cast<size_t>(r)]);
    dureesLignes.push_back(e.DureeLignes[static_cast<size_t>(r)]);
  }
  // The 240 of the note-off on row 3 has moved to the spacer on row 5. The total stays 1680, so
  // later notes keep their instants.
  EXPECT_EQ(durees, (std::vector<int32_t>{0, 240, 0, 0, 240, 0, 240, 240, 0, 240, 240, 240}));
  EXPECT_EQ(dureesLignes, durees);
}

TEST_F(TouchesListesTest, TheShownPhraseNumberCountsTheLettersTyped) {
  ecran({barre(), note(60), note(62), note(64), note(65), note(67)});
  espace();
  for (int32_t r : {2, 4, 5}) {
    s.LigneCourante = r;
    lettre('x');
  }
  // Three letters on three different onsets, so the number shown runs three ahead of the song's
  // own.
  EXPECT_EQ(a.form.ctl("lblMessage2").caption, a.texts[128] + std::to_string(s.NumeroPhrase + 3));
  EXPECT_EQ(e.ArretsLecture, (std::vector<int32_t>{2, 4, 5}));
}

TEST_F(TouchesListesTest, LettersWhileStoppedAndSignsOutsideTheRangeRecordNothing) {
  ecran({barre(), note(60), note(62)});
  // Typed before the start, so it must leave no trace in `ArretsLecture` once the player runs.
  lettre('a');
  espace();
  s.LigneCourante = 2;
  // '@' and '{' are the direct neighbours of 'A' and 'z' in ASCII, so they test both ends of the
  // accepted range.
  for (int c : {'@', '{', '1', '!'}) tape(c);
  EXPECT_TRUE(e.ArretsLecture.empty());
  for (int c : {'[', '`', 'z', 'A'}) tape(c);  // the six signs between Z and a count as letters
  // Four accepted characters on the same row leave a single entry.
  EXPECT_EQ(e.ArretsLecture, (std::vector<int32_t>{2}));
}

TEST_F(TouchesListesTest, FrRowsRenumberNoteOffsAndMarksAndKeepRamps) {
  // Row 5 is the note-off of row 3; row 2's mark names row 4.
  ecran({barre(), note(60, 240, "4!4?"), note(62), note(64), {"3", 62, 240, {}, }, {"", 0, 0, "3!5?"}});
  // The ramp sits on the very row in front of which the FR will be inserted.
  e.VeloLignes[3] = phrases::kRampe;
  e.VeloPctLignes[3] = ">";
  espace();
  s.LigneCourante = 3;
  lettre('a');
  espace();
  // The FR takes row 3 and pushes rows 3 to 6 down by one, so the note-off "3" now reads "4".
  EXPECT_EQ(codes(), (std::vector<std::string>{"F1E", "FM", "FR", "FM", "FM", "4", ""}));
  EXPECT_EQ(e.MarquesLignesPhrases[2], "5!5?");
  // The first number names the row where the FR was inserted and stays 3, while the 5 behind it
  // becomes 6. In row 2's mark both numbers lie beyond the insertion and move from 4 to 5.
  EXPECT_EQ(e.MarquesLignesPhrases[7], "3!6?");
  // The ramp stays at index 3, which is now the FR row, instead of moving down with the note.
  EXPECT_EQ(e.VeloLignes[3], phrases::kRampe);
  EXPECT_EQ(e.VeloPctLignes[3], ">");
  EXPECT_EQ(e.PisteEvenement[3], 0);
}

// --- Enter: pedal passages ------------------------------------------------------------------------------

TEST_F(TouchesListesTest, EnterHeldAcrossTheStopGivesPedAndPedStarOfKindOne) {
  ecran({note(60), note(62), note(64), note(65), note(67), note(69), {"4", 65, 0, {}}, {"", 0, 0, "6!7?"}});
  espace();
  s.LigneCourante = 3;
  bas(vk::Return);
  bas(vk::Return);  // held: the key repeats
  s.LigneCourante = 5;
  // Stopping while Enter is still down ends the passage at the player's row: the Ped* goes before
  // the old row 5. The release that follows must add nothing.
  espace();
  haut(vk::Return);
  EXPECT_EQ(codes(), (std::vector<std::string>{"FM", "FM", "Ped", "FM", "FM", "Ped*", "FM", "FM", "5", ""}));
  EXPECT_EQ(e.HauteurEvenement[3], 1);
  EXPECT_EQ(e.HauteurEvenement[6], 1);
  // Both named rows lie after the two inserted ones, so 6 and 7 each grow by 2. The note-off's "4"
  // lies after the Ped alone and grows by 1.
  EXPECT_EQ(e.MarquesLignesPhrases[10], "8!9?");
  EXPECT_TRUE(s.Modifie);
  EXPECT_FALSE(e.EntreeRecue);
  EXPECT_FALSE(e.PedaleEnfoncee);
}

TEST_F(TouchesListesTest, EnterPressedAndReleasedWhilePlayingRecordsOnePassage) {
  ecran({note(60), note(62), note(64), note(65), note(67)});
  espace();
  s.LigneCourante = 2;
  bas(vk::Return);
  s.LigneCourante = 4;
  haut(vk::Return);
  // An ASSERT, because the lines below index the entries and make no sense if fewer were recorded.
  ASSERT_EQ(e.NbreEvenementsPedale, 2);
  EXPECT_EQ(e.EvenementsPedale[1], 2);
  // The rows are recorded as they stand while playing. At the stop the Ped goes before row 2 and
  // pushes the old row 4 to 5, where the Ped* then lands.
  EXPECT_EQ(e.EvenementsPedale[2], 4);
  EXPECT_FALSE(e.PedaleEnfoncee);
  s.LigneCourante = 5;
  espace();
  // The release came at row 4, so the Ped* stands there and not at row 5, where the player was
  // stopped.
  EXPECT_EQ(codes(), (std::vector<std::string>{"FM", "Ped", "FM", "FM", "Ped*", "FM", "FM"}));
}

TEST_F(TouchesListesTest, PedalRowsLandAfterThePhraseStartsTypedBeforeThem) {
  ecran({note(60), note(62), note(64), note(65), note(67), note(69)});
  espace();
  s.LigneCourante = 2;
  lettre('a');
  s.LigneCourante = 3;
  bas(vk::Return);
  s.LigneCourante = 4;
  haut(vk::Return);
  espace();
  // The pedal rows 3 and 4 were recorded before the FR existed. The FR at row 2 shifts them by
  // one, and the Ped itself shifts its Ped* once more: they land on rows 4 and 6.
  EXPECT_EQ(codes(), (std::vector<std::string>{"FM", "FR", "FM", "Ped", "FM", "Ped*", "FM", "FM", "FM"}));
}

TEST_F(TouchesListesTest, PassageRecordedInsideTheTablesOwnPedalIsNotInserted) {
  // The table already holds the pedal down from row 1 to row 5. The passage from 3 to 4 lies
  // within it, so the stop leaves the table as it was.
  ecran({{"Ped", 1, 0, {}}, note(60), note(62), note(64), {"Ped*", 1, 0, {}}, note(65)}, 2);
  espace();
  s.LigneCourante = 3;
  bas(vk::Return);
  s.LigneCourante = 4;
  haut(vk::Return);
  espace();
  EXPECT_EQ(codes(), (std::vector<std::string>{"Ped", "FM", "FM", "FM", "Ped*", "FM"}));
}

TEST_F(TouchesListesTest, EnterWhileStoppedRecordsNothing) {
  ecran({note(60), note(62), note(64)});
  bas(vk::Return);
  haut(vk::Return);
  EXPECT_EQ(e.NbreEvenementsPedale, 0);
  // A press while stopped must not count as held either, or a later start could take it for a
  // pedal already down.
  EXPECT_FALSE(e.EntreeTenue);
}

// --- Capacity ---------------------------------------------------------------------------------------------

TEST_F(TouchesListesTest, ARowBeyondTheArraysRoomIsRefusedWithAMessage) {
  ecran({note(60), note(62)});  // room for 3 rows
  espace();
  // Two phrase starts would need 4 rows. One is inserted, the other is refused, and a single
  // message is expected.
  for (int32_t r : {1, 2}) {
    s.LigneCourante = r;
    lettre('a');
  }
  t.dialogs.shown.clear();
  espace();
  EXPECT_EQ(s.NbreLignes, 3);
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, a.texts[134]);
  // Guards the comparison above, which would also hold if both texts were empty.
  EXPECT_FALSE(a.texts[134].empty());
}

// --- Function keys --------------------------------------------------------------------------------------

struct CasDeplacement {
  const char* nom;
  int touche, shift;
  // The current row before the key and the one expected after it.
  int32_t depart, arrivee;
  int bips;
};

class DeplacementsTest : public TouchesListesTest, public ::testing::WithParamInterface<CasDeplacement> {};

TEST_P(DeplacementsTest, MoveTheCurrentRow) {
  const CasDeplacement& c = GetParam();
  //      1        2          3          4       5      6        7          8         9
  ecran({note(60), barre(), note(62), fr(), note(64), barre(), {"Ped", 1, 0, {}}, note(65), fr()},
        c.depart);
  // Earlier beeps are dropped, so the count belongs to the key alone.
  t.dialogs.beeps = 0;
  fonction(c.touche, c.shift);
  EXPECT_EQ(s.LigneCourante, c.arrivee);
  EXPECT_EQ(t.dialogs.beeps, c.bips);
}

// The bar lines are rows 2 and 6, the FR rows 4 and 9, the one Ped row 7. F1 from row 6 finds no
// further bar line and goes to the last row, 9. Ctrl with F3 or F4 looks for a Ped instead of an
// FR and beeps without moving when there is none that way. With Shift added, F3 behaves as without
// modifiers: from row 1 it stops at 4, not at 7.
INSTANTIATE_TEST_SUITE_P(
    Cas, DeplacementsTest,
    ::testing::Values(CasDeplacement{"F1NextBar", vk::F1, 0, 2, 6, 0},
                      CasDeplacement{"F1LastRow", vk::F1, 0, 6, 9, 0},
                      CasDeplacement{"F2PreviousBar", vk::F2, 0, 8, 6, 0},
                      CasDeplacement{"F2BackToTheFirstBar", vk::F2, 0, 2, 2, 0},
                      CasDeplacement{"F3NextMark", vk::F3, 0, 4, 9, 0},
                      CasDeplacement{"F3NoMarkAfter", vk::F3, 0, 9, 9, 0},
                      CasDeplacement{"CtrlF3NextPed", vk::F3, vk::CtrlMask, 1, 7, 0},
                      CasDeplacement{"CtrlF3NoPedBeeps", vk::F3, vk::CtrlMask, 8, 8, 1},
                      CasDeplacement{"F4PreviousMark", vk::F4, 0, 8, 4, 0},
                      // Row 1 lies before the first bar line: the position shown is that bar line's.
                      CasDeplacement{"F4RowOneShowsTheFirstBar", vk::F4, 0, 3, 2, 0},
                      CasDeplacement{"CtrlF4NoPedBeeps", vk::F4, vk::CtrlMask, 5, 5, 1},
                      CasDeplacement{"ShiftCtrlIsPlain", vk::F3, vk::CtrlMask | vk::ShiftMask, 1, 4, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(TouchesListesTest, FunctionKeysWaitForTheStop) {
  ecran({note(60), barre(), note(62), barre()});
  espace();
  ASSERT_TRUE(e.EnLecture);
  // Read after the start and not assumed to be 1, since the player may already have moved on.
  const int32_t pendant = s.LigneCourante;  // where the player's first step left it
  fonction(vk::F1);
  EXPECT_EQ(s.LigneCourante, pendant);
}

struct CasMarque {
  const char* nom;
  std::vector<Ligne> lignes;
  int32_t courante;
  int touche, shift;
  std::vector<std::string> attendu;
  // The row expected to be current after the key; when the move is refused it equals `courante`.
  int32_t arrivee;
  int bips;
};

class MarquesTest : public TouchesListesTest, public ::testing::WithParamInterface<CasMarque> {};

TEST_P(MarquesTest, MoveOrDeleteAMark) {
  const CasMarque& c = GetParam();
  ecran(c.lignes, c.courante);
  t.dialogs.beeps = 0;
  fonction(c.touche, c.shift);
  EXPECT_EQ(codes(), c.attendu);
  EXPECT_EQ(s.LigneCourante, c.arrivee);
  EXPECT_EQ(t.dialogs.beeps, c.bips);
  // A refused key beeps and leaves the song unmodified; an accepted one does the reverse. F7 away
  // from a pedal does neither and has a test of its own.
  EXPECT_EQ(s.Modifie, c.bips == 0);
}

// Plain F5 and F6 move an FR, Ctrl a Ped and Shift a Ped*, by one onset. Rows 3 and 4 of the chord
// case share an onset, so the FR goes past both and lands on row 4. A move is refused when another
// FR already stands there, when no onset is left, when it would reach row 1, or when a Ped* would
// meet its Ped. F7 removes rows 2 and 5 together, and the current row becomes 4, the note that
// followed the Ped*.
INSTANTIATE_TEST_SUITE_P(
    Cas, MarquesTest,
    ::testing::Values(
        CasMarque{"F5OneOnsetLater",
                  {barre(), fr(), note(60), note(62), note(64)}, 2, vk::F5, 0,
                  {"F1E", "FM", "FR", "FM", "FM"}, 3, 0},
        CasMarque{"F5PastAChord",
                  {barre(), fr(), note(60, 0), note(64), note(62), note(64)}, 2, vk::F5, 0,
                  {"F1E", "FM", "FM", "FR", "FM", "FM"}, 4, 0},
        CasMarque{"F5BeforeASilenceAddsASpacer",
                  {barre(), fr(), note(60), silence(), note(62), note(64)}, 2, vk::F5, 0,
                  {"F1E", "FM", "", "FR", "", "FM", "FM"}, 4, 0},
        CasMarque{"F5TowardsAnotherMarkBeeps",
                  {barre(), fr(), note(60), fr(), note(62), note(64)}, 2, vk::F5, 0,
                  {"F1E", "FR", "FM", "FR", "FM", "FM"}, 2, 1},
        CasMarque{"F5AtTheEndBeeps",
                  {barre(), note(60), fr(), note(62)}, 3, vk::F5, 0,
                  {"F1E", "FM", "FR", "FM"}, 3, 1},
        CasMarque{"F6OneOnsetEarlier",
                  {barre(), note(59), note(60), fr(), note(62)}, 4, vk::F6, 0,
                  {"F1E", "FM", "FR", "FM", "FM"}, 3, 0},
        CasMarque{"F6TowardsRowOneBeeps",
                  {note(60), fr(), note(62)}, 2, vk::F6, 0,
                  {"FM", "FR", "FM"}, 2, 1},
        CasMarque{"F9DeletesTheMarkBefore",
                  {barre(), note(60), fr(), note(62), note(64)}, 4, vk::F9, 0,
                  {"F1E", "FM", "FM", "FM"}, 3, 0},
        CasMarque{"F9WithoutAMarkBeeps",
                  {barre(), note(60), note(62), fr()}, 3, vk::F9, 0,
                  {"F1E", "FM", "FM", "FR"}, 3, 1},
        CasMarque{"CtrlF5PedOneOnsetLater",
                  {note(60), {"Ped", 1, 0, {}}, note(62), note(64), {"Ped*", 1, 0, {}}, note(65)}, 2, vk::F5,
                  vk::CtrlMask, {"FM", "FM", "Ped", "FM", "Ped*", "FM"}, 3, 0},
        CasMarque{"ShiftF6PedStarOneOnsetEarlier",
                  {note(60), {"Ped", 1, 0, {}}, note(62), note(64), {"Ped*", 1, 0, {}}, note(65)}, 5, vk::F6,
                  vk::ShiftMask, {"FM", "Ped", "FM", "Ped*", "FM", "FM"}, 4, 0},
        CasMarque{"ShiftF6CannotPassItsPed",
                  {note(60), {"Ped", 1, 0, {}}, note(62), {"Ped*", 1, 0, {}}, note(65)}, 4, vk::F6,
                  vk::ShiftMask, {"FM", "Ped", "FM", "Ped*", "FM"}, 4, 1},
        CasMarque{"F7DeletesThePassage",
                  {note(60), {"Ped", 1, 0, {}}, note(62), note(64), {"Ped*", 1, 0, {}}, note(65)}, 3, vk::F7, 0,
                  {"FM", "FM", "FM", "FM"}, 4, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

// A mark moved past a silence (F5) or onto an onset a note-off opens (F6)
// leaves that row's time on a spacer row after it: the row itself keeps none.
TEST_F(TouchesListesTest, TheSpacerRowTakesOverTheDurationOfTheRowBeforeTheMark) {
  struct Cas {
    const char* nom;
    std::vector<Ligne> lignes;
    int32_t courante;
    int touche;
    std::vector<int32_t> durees;  // of rows 1..
  };
  // In the first case the silence keeps 0 and its 180 goes to the row after the FR. In the second
  // the note-off on row 3 gives up its 120 in the same way. The sum of the durations is unchanged
  // in both.
  const std::vector<Cas> cas = {
      {"F5PastASilence", {barre(), fr(), note(60), silence(180), note(62)}, 2, vk::F5, {0, 240, 0, 0, 180, 240}},
      {"F6OntoANoteOff", {barre(), note(60), {"2", 60, 120, {}}, fr()}, 4, vk::F6, {0, 240, 0, 0, 120}},
  };
  for (const Cas& c : cas) {
    // The cases share one App, so the whole table is filled again before each key.
    ecran(c.lignes, c.courante);
    fonction(c.touche);
    std::vector<int32_t> evenements, lignes;
    for (size_t r = 1; r <= c.durees.size(); ++r) {
      evenements.push_back(e.DureeEvenement[r]);
      lignes.push_back(e.DureeLignes[r]);
    }
    // The case's name is printed on failure, as the loop gives no other hint of which one failed.
    EXPECT_EQ(evenements, c.durees) << c.nom;
    EXPECT_EQ(lignes, c.durees) << c.nom;
  }
}

TEST_F(TouchesListesTest, AMovedMarkRenumbersTheNoteOffsBetween) {
  // Row 7 is the note-off of row 4, row 6's mark names rows 4 and 5.
  ecran({note(59), barre(), fr(), note(60), note(62), {"", 0, 0, "4!5?"}, {"4", 60, 240, {}}}, 3);
  fonction(vk::F5);
  // The FR and the note of row 4 change places, so references to 4 become 3. Row 5 lies outside
  // the exchange, and the 5 in the mark stays.
  EXPECT_EQ(codes(), (std::vector<std::string>{"FM", "F1E", "FM", "FR", "FM", "", "3"}));
  EXPECT_EQ(e.MarquesLignesPhrases[6], "3!5?");
  // F6 undoes the move exactly, references included.
  fonction(vk::F6);
  EXPECT_EQ(codes(), (std::vector<std::string>{"FM", "F1E", "FR", "FM", "FM", "", "4"}));
  EXPECT_EQ(e.MarquesLignesPhrases[6], "4!5?");
}

TEST_F(TouchesListesTest, F7AwayFromAnyPedOnlyRefreshesTheDisplay) {
  ecran({barre(), note(60), note(62)}, 3);
  t.dialogs.beeps = 0;
  fonction(vk::F7);
  EXPECT_EQ(codes(), (std::vector<std::string>{"F1E", "FM", "FM"}));
  EXPECT_EQ(t.dialogs.beeps, 0);
  EXPECT_FALSE(s.Modifie);
  // `rfind` with position 0 can match at the start alone, so this checks that the caption begins
  // with the text, whatever bar follows it.
  EXPECT_EQ(a.form.ctl("lblEndroit").caption.rfind(a.texts[129], 0), 0u);
}

TEST_F(TouchesListesTest, F8OpensTheBarListAtTheBarShown) {
  ecran({barre(), note(60), barre(), note(62), barre(), note(64)}, 4);
  // Set by hand so that the bar shown is known: the list must open on the item reading "3".
  a.form.ctl("lblEndroit").caption = a.texts[129] + "3";
  fonction(vk::F8);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranListeMesuresPhrases);
  const plat::Control& liste = a.form.ctl("lstFct");
  EXPECT_EQ(liste.items, (std::vector<std::string>{"1", "3", "5"}));
  // The position in the list counts from 0: "3" is the second of "1", "3", "5".
  EXPECT_EQ(liste.listIndex, 1);
  EXPECT_TRUE(liste.visible);
  EXPECT_EQ(a.form.focus, "lstFct");
  EXPECT_FALSE(a.form.ctl("cmdBouton", 0).enabled);
}

// --- The lists --------------------------------------------------------------------------------------------

TEST_F(TouchesListesTest, PlusAndMinusWalkThePartList) {
  ecran({note(60)});
  plat::Control& parties = a.form.ctl("lstPiste", 1);
  parties.items = {"Duo", "Mélodie", "Accompagnement"};
  parties.listIndex = 0;
  // Each sign is repeated once at the end of the list, where the choice must stay put instead of
  // wrapping round.
  const std::vector<std::pair<int, std::string>> pas = {
      {'+', "Mld"}, {'+', "Accpt"}, {'+', "Accpt"}, {'-', "Mld"}, {'-', "Duo"}, {'-', "Duo"}};
  for (const auto& [signe, partie] : pas) {
    // The signs are typed in list 0, yet the choice moves in list 1; the focus is expected on list
    // 0 at the end.
    tape(signe);
    EXPECT_EQ(e.PartieJouee, partie) << static_cast<char>(signe);
  }
  EXPECT_EQ(a.form.focus, "lstPiste");
  EXPECT_EQ(a.form.focusIndex, 0);
}

TEST_F(TouchesListesTest, LoudnessClickSetsTheOffset) {
  ecran({note(60)});
  plat::Control& offsets = a.form.ctl("lstPiste", 2);
  for (int v = -30; v <= 30; ++v) offsets.items.push_back(std::to_string(v));
  // The items run from -30 upwards, so index 7 is -30 + 7 = -23.
  offsets.listIndex = 7;
  a.controlClicks.at("lstPiste")(2);
  EXPECT_EQ(e.OffsetMelodie, -23);
}

TEST_F(TouchesListesTest, TempoListSetsTheTempoButDigitsNeverChangeIt) {
  ecran({note(60)});
  plat::Control& tempos = a.form.ctl("lstPiste", 0);
  for (int v = 1200; v >= 10; --v) tempos.items.push_back(std::to_string(v));
  // The items run down from 1200, so a tempo stands at index 1200 minus itself: 90 is at 1110.
  tempos.listIndex = 1200 - 90;
  a.controlClicks.at("lstPiste")(0);
  EXPECT_EQ(s.TempoGeneral, 90);
  // A digit typed: the list jumps to a line beginning with it, then back.
  tape('5');
  // Imitates the jump the list makes by itself, here to 500, the click it raises being the next
  // line.
  tempos.listIndex = 1200 - 500;
  a.controlClicks.at("lstPiste")(0);
  EXPECT_EQ(s.TempoGeneral, 90);
  // Keeping the tempo is not enough: the list must also return to its line, or it would show a
  // tempo that is not in force.
  EXPECT_EQ(tempos.listIndex, 1200 - 90);
  // The top line 1200 cannot be chosen.
  tempos.listIndex = 0;
  a.controlClicks.at("lstPiste")(0);
  EXPECT_EQ(s.TempoGeneral, 90);
  EXPECT_EQ(tempos.listIndex, 1200 - 90);
}

TEST_F(TouchesListesTest, ScorePaneKeysPassThroughTheList) {
  ecran({barre(), note(60), note(62)});
  // With a score loaded and its pane visible, a key typed in the list is offered to the pane
  // first.
  a.PartitionChargee = true;
  a.form.ctl("Picture4").visible = true;
  tape('%');
  EXPECT_EQ(a.gridKeys.ReponseOui(), "Oui");
  // The key was taken by the pane and must not reach the player as well.
  EXPECT_FALSE(e.EnLecture);
  // "%" put the pane away; shown again, the next key is no pane key.
  a.form.ctl("Picture4").visible = true;
  tape(' ');
  EXPECT_EQ(a.gridKeys.ReponseOui(), "Non");
  EXPECT_TRUE(e.EnLecture);
  // Key-down codes go through to the pane too, not just typed characters.
  bas('Q', vk::CtrlMask);
  EXPECT_TRUE(a.gridKeys.drapeaux().ModeCtrlQ);
}

TEST_F(TouchesListesTest, OtherScreensAreLeftAlone) {
  ecran({barre(), note(60), barre()});
  // Set after `ecran`, which selects the phrases screen itself. The table has a bar line at row 3,
  // so an F1 handled by mistake would move the row and show up below.
  a.screen.set(app::EcranVelocites);
  tape(' ');
  fonction(vk::F1);
  EXPECT_FALSE(e.EnLecture);
  EXPECT_EQ(s.LigneCourante, 1);
}

}  // namespace
