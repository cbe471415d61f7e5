// The "&Velo" conversion of the durations table: its questions, checks and
// stops, the repairs it writes, and the velocities screen it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "support/TestApp.h"

using testing_support::TestApp;
using plat::Answer;

namespace {

using Ligne = std::array<std::string, 3>;
using Table = std::vector<Ligne>;

// One track of 4/4: two whole bars.
const Table kChanson = {{"P", "", ""},        {"M", "4/4", ""},     {"K#0", "", ""},      {"!", "", ""},
                        {"60", "480", "480"}, {"62", "480", "480"}, {"!", "", ""},        {"64", "960", "960"}};

// Takes its left table by value and appends to that copy, so a shared constant such as kChanson
// can be extended for one test and stay as it was for the next.
Table operator+(Table a, const Table& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Shared setup for the tests. The references a and s are bound from t, so t has to stay declared
// before them: members are initialised in order of declaration.
struct Conversion : ::testing::Test {
  TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;
  void SetUp() override {
    t.startUp();
    // Each text is replaced by its own number in angle brackets, so an expected message shows
    // which texts it is built from. "<138><677>" is text 138 followed directly by text 677, and
    // "<143>6" is text 143 followed by a row number. Texts are numbered from 1.
    for (int n = 1; n <= app::Texts::NbreTextes; ++n) t->texts.at(n) = "<" + std::to_string(n) + ">";
    t->cmdBoutonClick(0);
  }
  // The durations screen on `lignes`, as the user has it before "&Velo".
  void durees(const Table& lignes, int ecran = app::EcranDurees) {
    // The dialog record is emptied last, after typing the table and setting the screen, so that
    // the messages and beeps counted later come from the conversion alone. Queued answers are not
    // emptied here; the tests set them after this call.
    t.dureesTapees(lignes);
    a.screen.set(ecran);
    t.dialogs.shown.clear();
    t.dialogs.beeps = 0;
  }
  void convertir() { a.menuClick("mnuMidi"); }
  // The result the conversion leaves behind. In these tests it is -1 or 0 after a stop, -5 when
  // the track dialog is left, and positive when the conversion goes through on the
  // EcranCalculEvenements screen.
  int32_t relais() const { return a.gridKeys.ValeurRelais(); }
  // Copies the cells as text for a before-and-after comparison. It runs from row 0 to two rows
  // past NbreLignes, so stray writes just beyond the table show up, and a changed row count makes
  // the two copies differ in size.
  std::vector<std::vector<std::string>> cellules() const {
    std::vector<std::vector<std::string>> v;
    for (int32_t r = 0; r <= s.NbreLignes + 2; ++r) {
      v.emplace_back();
      for (int c = 0; c < s.table.columns(); ++c) v.back().push_back(s.table.get(r, c));
    }
    return v;
  }
  // The track dialog answered with OK, track 1 as melody.
  void melodieSurPiste1() {
    // Queues a script that presses OK in the next track dialog. It has to be called before
    // convertir(), because a dialog without a script counts as closed by its close box and the
    // conversion then ends with -5.
    t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
  }
};

TEST_F(Conversion, OneRowTableOnlyBeeps) {
  durees({{"P", "", ""}});
  s.NbreLignes = 1;
  // A value the conversion does not give here, so the 0 expected below proves that the result was
  // written and not merely left from before.
  a.gridKeys.setValeurRelais(77);
  const auto avant = cellules();
  convertir();
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(relais(), 0);
  EXPECT_EQ(cellules(), avant);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
}

// The stops before any change leave the table exactly as it was.
TEST_F(Conversion, QuestionsBeforeAnyChangeLeaveTheTable) {
  struct Cas {
    const char* nom;
    int ecran;
    bool modifie;
    std::vector<Answer> reponses;
    std::string message;
  };
  // On the durations screen a modified table brings question 385 first, and only No leads on to
  // 137. On the EcranCalculEvenements screen the first question is 969 instead, and No stops
  // there. An unmodified table goes straight to 137.
  for (const Cas& c : {Cas{"A: save first", app::EcranDurees, true, {Answer::Yes}, "<385>"},
                       Cas{"A: save first, the box closed unanswered", app::EcranDurees, true, {Answer::Cancel},
                           "<385>"},
                       Cas{"B: listening, No", app::EcranCalculEvenements, true, {Answer::No}, "<969>"},
                       Cas{"B: listening, the box closed unanswered", app::EcranCalculEvenements, true,
                           {Answer::Cancel}, "<969>"},
                       Cas{"C: Cancel", app::EcranDurees, false, {Answer::Cancel}, "<137>"},
                       Cas{"C: Cancel after No to saving", app::EcranDurees, true, {Answer::No, Answer::Cancel},
                           "<137>"}}) {
    // The added rest row puts a rest into the snapshot as well, so a stop that left rests in
    // another form would be noticed.
    durees(kChanson + Table{{"S", "", "240"}}, c.ecran);
    s.Modifie = c.modifie;
    a.gridKeys.setValeurRelais(77);
    const auto avant = cellules();
    t.dialogs.answers.assign(c.reponses.begin(), c.reponses.end());
    convertir();
    // Only the last message is compared, since the case answered No and then Cancel shows 385
    // before it reaches 137.
    EXPECT_EQ(t.dialogs.messages().back(), c.message) << c.nom;
    EXPECT_EQ(relais(), 0) << c.nom;
    EXPECT_EQ(cellules(), avant) << c.nom;
    EXPECT_EQ(a.screen.EcranCourant, c.ecran) << c.nom;
    EXPECT_FALSE(a.velocites.etat.TraitementEnCours) << c.nom;
    EXPECT_FALSE(a.velocites.etat.ConversionPourEcoute) << c.nom;
    // The next conversion is not swallowed by a flag left behind.
    t.dialogs.shown.clear();
    t.dialogs.answers = {Answer::Cancel};
    // With the table marked unmodified, 137 is the first question on either screen. Exactly one
    // message therefore means that the second click really started a new conversion and that its
    // Cancel stopped it.
    s.Modifie = false;
    convertir();
    EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{"<137>"}) << c.nom;
  }
}

// Every stop of the checks: its result, its message and the cell it marks.
// A question's box closed without a click (Cancel) stops as No does: no
// track is muted and the conversion goes no further.
TEST_F(Conversion, ChecksStopWithTheirResultAndMarkedCell) {
  // The row and column are those of the table, counted from 1, after the conversion has stopped.
  // The field marque is the end of the marked cell's text, not always the whole of it.
  struct Cas {
    const char* nom;
    Table table;
    std::vector<Answer> reponses;
    int32_t relais;
    std::vector<std::string> messages;
    int32_t ligne;
    int colonne;
    std::string marque;
  };
  // A case that asks no question on the way has an empty answer list: message 137 without a queued
  // answer lets the conversion go on. Where there is a question, the first answer, OK, is for 137
  // and the No is for the question of the case.
  const std::vector<Cas> cas = {
      {"D: own duration not a number",
       {{"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"60", "abc", "960"}},
       {},
       -1,
       {"<137>", "<577>"},
       5,
       2,
       "abc"},
      {"D: chord without a following duration before a bar line",
       {{"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"60", "960", ""}, {"!", "", ""},
        {"62", "960", "960"}},
       {},
       -1,
       {"<137>", "<577>"},
       6,
       1,
       "!"},
      {"E: cadence bar without a duration",
       {{"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"60", "960", "960"}, {"! <>", "", ""},
        {"62", ",,,,,,,", ",,,,,,,"}, {"!", "", ""}, {"64", "960", "960"}},
       {},
       -1,
       {"<137>", "<877>"},
       6,
       1,
       "! <>"},
      {"F: first note without its own duration, No",
       {{"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"60", ",,,,,,,", "960"}},
       {Answer::OK, Answer::No},
       -1,
       {"<137>", "<138><677>"},
       5,
       2,
       ",,,,,,, ??"},
      {"G: following duration missing, No",
       {{"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"60", "480", "480"},
        {"62", "480", ",,,,,,,"}},
       {Answer::OK, Answer::No},
       -1,
       {"<137>", "<138><677>"},
       6,
       3,
       ",,,,,,, ??"},
      {"H: empty first column",
       {{"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"60", "960", "960"}, {"", "5", ""}},
       {},
       -1,
       {"<137>", "<143>6"},
       6,
       2,
       "5 ??"},
      {"I: time signature without a fraction",
       {{"P", "", ""}, {"M", "4", "x"}, {"K#0", "", ""}, {"!", "", ""}, {"60", "960", "960"}},
       {},
       -1,
       {"<137>", "<144>2\r\n\r\n<145>2"},
       2,
       3,
       "x ??"},
      {"J: no track start on row 1",
       {{"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"60", "960", "960"}},
       {},
       0,
       {"<137>", "<147>"},
       1,
       2,
       "4/4 ??"},
      {"K: no time signature, No",
       {{"P", "", ""}, {"K#0", "", ""}, {"!", "", ""}, {"60", "960", "960"}},
       {Answer::OK, Answer::No},
       0,
       {"<137>", "<148>1<318><677>"},
       4,
       2,
       " ??"},
      {"L: no key signature, No",
       {{"P", "", ""}, {"M", "4/4", ""}, {"!", "", ""}, {"60", "960", "960"}, {"!", "", ""}, {"S", "", "960"},
        {"62", "960", "960"}},
       {Answer::OK, Answer::No},
       -1,
       {"<137>", "<482>1<483><677>"},
       4,
       2,
       " ??"},
      {"M: irregular bars, No",
       {{"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"60", "960", "960"}, {"!", "", ""},
        {"S", "", "480"}},
       {Answer::OK, Answer::No},
       0,
       {"<137>", "<149>", "<950>"},
       6,
       3,
       "Mes?"},
  };
  for (const Cas& c : cas) {
    // Cases that contain a No run twice, the second time with Cancel in its place. The others
    // would only repeat the same run, so their second round is skipped.
    for (const Answer pasOui : {Answer::No, Answer::Cancel}) {
      std::vector<Answer> reponses = c.reponses;
      if (pasOui == Answer::Cancel && std::find(reponses.begin(), reponses.end(), Answer::No) == reponses.end())
        continue;
      // Only the No is exchanged. The OK for message 137 has to stay, or the conversion would stop
      // before it reached the check under test.
      std::replace(reponses.begin(), reponses.end(), Answer::No, pasOui);
      SCOPED_TRACE(pasOui == Answer::No ? "No" : "closed unanswered");
      durees(c.table);
      t.dialogs.answers.assign(reponses.begin(), reponses.end());
      convertir();
      EXPECT_EQ(relais(), c.relais) << c.nom;
      EXPECT_EQ(t.dialogs.messages(), c.messages) << c.nom;
      EXPECT_EQ(a.gridKeys.PistesMuettes(), "") << c.nom;
      const std::string& cellule = s.table.get(c.ligne, c.colonne);
      EXPECT_EQ(cellule.substr(cellule.size() >= c.marque.size() ? cellule.size() - c.marque.size() : 0), c.marque)
          << c.nom << ": " << cellule;
      EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees) << c.nom;
      EXPECT_FALSE(a.velocites.etat.TraitementEnCours) << c.nom;
      // The rests are shown as the durations screen writes them again.
      for (int32_t r = 1; r <= s.NbreLignes; ++r) EXPECT_NE(s.table.get(r, 1), "177") << c.nom;
      // The grid is checked apart from the table, because the table can be right again while the
      // screen still shows the cells from before. Grid row 0 is left out.
      const plat::GridControl& fg = a.grid.Fg2(0);
      for (int r = 1; r < fg.Rows(); ++r) EXPECT_NE(fg.TextMatrix(r, 1), "177") << c.nom << ", grid row " << r;
    }
  }
}

TEST_F(Conversion, IrregularBarsNoKeepsTheMarksAndTheRests) {
  // A 4/4 bar lasts 960, so the second bar with its rest of 480 is only half full. The mark goes
  // on the bar line that opens it, row 6.
  durees({{"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"60", "960", "960"}, {"!", "", ""},
          {"S", "", "480"}});
  t.dialogs.answers = {Answer::OK, Answer::No};
  convertir();
  EXPECT_EQ(s.table.get(6, 3), "Mes?");
  EXPECT_EQ(s.table.get(7, 1), "S");
  EXPECT_EQ(s.table.get(7, 2), "");
  EXPECT_EQ(s.table.get(7, 3), "480");
  EXPECT_EQ(s.LigneCurseur, 1);
}

TEST_F(Conversion, ModifiedTableInListeningModeAsksQuestion969) {
  durees(kChanson, app::EcranCalculEvenements);
  s.Modifie = true;
  // Only question 969 gets a queued answer. The positive result shows that the rest of the
  // conversion ran through without another one.
  t.dialogs.answers = {Answer::Yes};
  convertir();
  EXPECT_EQ(t.dialogs.messages().front(), "<969>");
  EXPECT_GT(relais(), 0) << "Yes goes on";
}

// Repairs written into the durations table, seen in events-only mode.
TEST_F(Conversion, FirstBarOfThreeFourIsCompleted) {
  struct Cas {
    const char* nom;
    Table table;
    std::vector<Ligne> attendu;  // rows 5 on
    std::string message;
  };
  // A 3/4 bar lasts 720 and both first bars hold 480, so 240 is missing. Before a note this
  // becomes a new rest row of 240 and the note moves from row 5 to row 6; a leading rest grows
  // from 240 to 480 and no row is added.
  const std::vector<Cas> cas = {
      {"a note first: a rest row is inserted",
       {{"P", "", ""}, {"M", "3/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"60", "480", "480"}, {"!", "", ""},
        {"62", "720", "720"}},
       {{"S", "240", "240"}, {"60", "480", "480"}},
       "<545>5<546>"},
      {"a rest first: it lasts longer",
       {{"P", "", ""}, {"M", "3/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"S", "", "240"}, {"60", "240", "240"},
        {"!", "", ""}, {"62", "720", "720"}},
       {{"S", "", "480"}, {"60", "240", "240"}},
       "<545>5<546>"},
  };
  for (const Cas& c : cas) {
    durees(c.table);
    // The closing No ends the conversion while the table still holds durations, so the completed
    // bar can be read from it.
    t.dialogs.answers = {Answer::OK, Answer::OK, Answer::No};
    convertir();
    // This has to be an ASSERT: the next line reads the second dialog shown, which exists only if
    // the list of messages is as expected.
    ASSERT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<137>", c.message, "<149>", "<950>"})) << c.nom;
    EXPECT_EQ(t.dialogs.shown[1].title, "<547>") << c.nom;
    for (size_t i = 0; i < c.attendu.size(); ++i)
      for (int col = 1; col <= 3; ++col)
        EXPECT_EQ(s.table.get(5 + static_cast<int>(i), col), c.attendu[i][static_cast<size_t>(col - 1)])
            << c.nom << " row " << 5 + i << " col " << col;
    EXPECT_EQ(s.table.get(4, 3), "") << c.nom << ": that bar is whole now";
    EXPECT_TRUE(a.velocites.etat.PremiereMesureCompletee) << c.nom;
  }
}

TEST_F(Conversion, DurationsTypedInFourFourAreHalvedForTwoFour) {
  // The third cell of the "M" row names the signature the durations were typed in. 480 + 480 = 960
  // fills a bar of 4/4, while a bar of 2/4 lasts 480, so each duration is halved: 480 becomes 240
  // and 960 becomes 480.
  durees({{"P", "", ""}, {"M", "2/4", "4/4"}, {"K#0", "", ""}, {"!", "", ""}, {"60", "480", "480"},
          {"62", "480", "480"}, {"!", "", ""}, {"64", "960", "960"}},
         app::EcranCalculEvenements);
  convertir();
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{"<137>"}) << "the bars are whole in 4/4";
  // The result is the last index of the event arrays, past the events.
  EXPECT_EQ(relais(), s.evenements.count());
  EXPECT_GT(relais(), s.evenements.FinPiste[1]);
  // Row 7 is left out because it is the bar line between the two bars.
  for (const auto& [r, attendu] : {std::pair{5, "240"}, std::pair{6, "240"}, std::pair{8, "480"}}) {
    EXPECT_EQ(s.table.get(r, 2), attendu) << r;
    EXPECT_EQ(s.table.get(r, 3), attendu) << r;
  }
  EXPECT_EQ(a.screen.EcranCourant, app::EcranCalculEvenements);
  EXPECT_FALSE(a.velocites.etat.ConversionPourEcoute);
}

TEST_F(Conversion, RowsAfterTheLastNoteAndEmptyTracksGo) {
  // Sixteen rows in three tracks, the middle one without a note. The bar lines after the last
  // notes of the first and third tracks go, and so do the four rows of the empty track, which
  // leaves ten. The third track thus becomes track 2, the current track expected below.
  durees({{"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"60", "960", "960"}, {"!", "", ""},
          {"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"P", "", ""}, {"M", "4/4", ""},
          {"K#0", "", ""}, {"!", "", ""}, {"48", "960", "960"}, {"!", "", ""}},
         app::EcranCalculEvenements);
  convertir();
  std::vector<std::string> colonne1;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) colonne1.push_back(s.table.get(r, 1));
  EXPECT_EQ(colonne1, (std::vector<std::string>{"P", "M", "K#0", "!", "60", "P", "M", "K#0", "!", "48"}));
  EXPECT_EQ(s.PisteCourante, 2);
}

TEST_F(Conversion, TrackDialogLeftGivesTheTableBack) {
  // The table ends with a bar line after its last note, a row the conversion drops, and it holds a
  // rest. Giving the table back therefore has to restore the row count as well as the cells.
  durees(kChanson + Table{{"!", "", ""}, {"S", "", "960"}, {"!", "", ""}, {"65", "960", "960"}, {"!", "", ""}});
  const auto avant = cellules();
  const int32_t n = s.NbreLignes;
  convertir();  // the track dialog closed by its close box
  EXPECT_EQ(relais(), -5);
  EXPECT_EQ(s.NbreLignes, n);
  EXPECT_EQ(cellules(), avant);
  // The grid shows the table given back, its rests as rests.
  const plat::GridControl& fg = a.grid.Fg2(0);
  for (int r = 1; r < fg.Rows(); ++r) {
    // Grid row r shows the table row r - 1 below the first one displayed: with PremiereLigneGrille
    // at 1, grid row 3 is table row 3. Grid rows past the end of the table are not compared.
    const int32_t ligne = a.grid.PremiereLigneGrille() + r - 1;
    if (ligne > n) break;
    EXPECT_EQ(fg.TextMatrix(r, 1), s.table.get(ligne, 1)) << "row " << ligne;
  }
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_FALSE(a.velocites.etat.TraitementEnCours);
}

// More tracks than the event list holds: a message, and the table as it was.
TEST_F(Conversion, TooManyTracksStopWithAMessageAndTheTableBack) {
  // 129 tracks is one more than the limit, so this is the smallest table that has to be refused.
  Table table;
  for (int p = 0; p < 129; ++p)
    table = table + Table{{"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"S", "", "960"}};
  for (int ecran : {app::EcranDurees, app::EcranCalculEvenements}) {
    durees(table, ecran);
    const auto avant = cellules();
    const int32_t n = s.NbreLignes;
    convertir();
    EXPECT_EQ(t.dialogs.messages(),
              (std::vector<std::string>{"<137>", "Trop de pistes pour la conversion : au plus 128."}))
        << ecran;
    EXPECT_EQ(relais(), 0) << ecran;
    EXPECT_EQ(s.NbreLignes, n) << ecran;
    EXPECT_EQ(cellules(), avant) << ecran;
    EXPECT_EQ(a.screen.EcranCourant, ecran);
    EXPECT_FALSE(a.velocites.etat.TraitementEnCours) << ecran;
    EXPECT_FALSE(a.velocites.etat.ConversionPourEcoute) << ecran;
  }
}

// Two tracks merged in time: the melody track's notes "FM", the other's
// "FA", every note-off naming the row of its note-on, the time kept.
TEST_F(Conversion, TwoTracksMergeWithLinkedNoteOffs) {
  // Each track fills one 4/4 bar: 480 + 480 in the first and a single 960 in the second. Merged,
  // the bar must still last 960 and not the 1920 of both tracks added up.
  durees({{"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""}, {"72", "480", "480"},
          {"74", "480", "480"}, {"!", "", ""}, {"P", "", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"!", "", ""},
          {"48", "960", "960"}, {"!", "", ""}});
  melodieSurPiste1();
  convertir();
  ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  std::map<std::string, std::string> genreDe;  // pitch -> kind of its note-on
  std::map<std::string, int> noteOffs;          // pitch -> note-offs seen
  int64_t temps = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const std::string fct = s.table.get(r, 2), hauteur = std::to_string(tl::ValInt(s.table.get(r, 3)));
    // Column 5 holds the time since the previous event, so its sum is the length of the song.
    // "FMes" rows are left out because they keep part of the time signature there: 4/4 puts a 4 in
    // that column.
    if (fct != "FMes") temps += tl::ValInt(s.table.get(r, 5));
    if (fct == "FM" || fct == "FA") {
      genreDe[hauteur] = fct;
    } else if (!fct.empty() && fct.find_first_not_of("0123456789") == std::string::npos) {
      // A function cell made only of digits is a note-off, and the number is the row of its
      // note-on. That row has to come earlier, which is asserted before it is used as an index,
      // and both rows must carry the same pitch.
      const int32_t lien = tl::ValInt(fct);
      ASSERT_TRUE(lien >= 1 && lien < r) << "row " << r << " links to " << fct;
      EXPECT_EQ(s.table.get(lien, 3), s.table.get(r, 3)) << "row " << r;
      ++noteOffs[hauteur];
    }
  }
  EXPECT_EQ(genreDe, (std::map<std::string, std::string>{{"72", "FM"}, {"74", "FM"}, {"48", "FA"}}));
  // Exactly one note-off for each pitch: none is lost in the merge and none is written twice.
  EXPECT_EQ(noteOffs, (std::map<std::string, int>{{"72", 1}, {"74", 1}, {"48", 1}}));
  EXPECT_EQ(temps, 960) << "one bar of 4/4";
}

TEST_F(Conversion, MenuModeOpensTheVelocitiesScreen) {
  durees(kChanson);
  // A local tempo is set beforehand so that the check below can see it being emptied.
  s.TempoLocal[1] = {1, 90, 0};
  melodieSurPiste1();
  convertir();
  ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  std::vector<std::string> fct;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) fct.push_back(s.table.get(r, 2));
  // Rows 4 and 6 are the note-ons of 60 and 62, and rows 5 and 7 end them by naming rows 4 and 6.
  // An "F1E" opens each of the two bars, on rows 1 and 8, so 64 starts on row 9 and row 10 refers
  // back to 9.
  EXPECT_EQ(fct, (std::vector<std::string>{"F1E", "FMes", "FArm", "FM", "4", "FM", "6", "F1E", "FM", "9"}));
  EXPECT_EQ(s.table.get(2, 4), "4");
  EXPECT_EQ(s.table.get(2, 5), "4");
  EXPECT_EQ(s.table.get(3, 4), "#0");
  EXPECT_EQ(s.table.get(4, 6), "50");
  EXPECT_EQ(s.table.get(4, 1), "2") << "a one-track song's melody on track 2";
  EXPECT_EQ(s.table.get(1, 1), "1");
  EXPECT_TRUE(a.form.menu("mnuOuvrirWik").visible);
  EXPECT_FALSE(a.form.menu("mnuMidi").visible);
  EXPECT_FALSE(a.form.menu("mnuSousDur").visible);
  EXPECT_EQ(s.TempoGeneral, 120);
  EXPECT_EQ(s.TempoLocal[1].mesure, 0) << "the local tempi are emptied";
  EXPECT_EQ(s.NbreParcours, 0);
  // The automatic save did not write the table: it is still to be saved.
  EXPECT_TRUE(s.Modifie);
  // The stops can give 0 too, so here it is the velocities screen, asserted above, that tells a
  // finished conversion from a stopped one.
  EXPECT_EQ(relais(), 0);
  EXPECT_FALSE(a.velocites.etat.TraitementEnCours);
}

}  // namespace
