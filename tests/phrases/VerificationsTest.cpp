// The checks of the velocity table before the performance file, on the App
// as it is wired: the velocities screen built on a table, the checks run,
// the error list read from the error screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/App.h"
#include "common/Numbers.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"

namespace {

using velo_test::Rangee;

// The seven cells are the table's columns 1 to 7, with track, code, pitch and duration in columns
// 1, 2, 3 and 5. The checks read the cells as text, so the pitch is converted here.
Rangee note(const std::string& fct, int hauteur, const std::string& duree = "240", const std::string& piste = "1") {
  return {piste, fct, std::to_string(hauteur), "0", duree, "0", "0"};
}
Rangee fm(int hauteur) { return note("FM", hauteur); }
// `ligne` is the row of the note-on being closed, counted from 1. A note-off carries that number
// in column 2 where other rows have a code, so inserting a row into a test's table means
// renumbering the note-offs that point below it.
Rangee noteOff(int ligne, int hauteur, const std::string& piste = "1") {
  return {piste, std::to_string(ligne), std::to_string(hauteur), "0", "0", "0", "0"};
}
// Columns 4 and 5 are left empty on purpose, unlike in the note builders: the checks have to cope
// with empty cells in marker rows, and a test below watches them being filled in.
Rangee marque(const std::string& fct, const std::string& note = "0") { return {"1", fct, note, "", "", "0", "0"}; }
// The pedal kind travels in column 3, where a note has its pitch. The expected messages call kind
// 1 sustain and kind 3 soft.
Rangee ped(int genre) { return marque("Ped", std::to_string(genre)); }
Rangee pedOff(int genre) { return marque("Ped*", std::to_string(genre)); }

const std::string kCrLf = "\r\n";

// The App as it is wired, on the velocities screen of a table with a route.
struct Banc {
  // The declaration order matters: `a` is bound through `t`, and `s` through `a`, and members are
  // initialised from top to bottom.
  testing_support::TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;

  // `parcours`: phrase numbers in play order.
  explicit Banc(const std::vector<Rangee>& rows, const std::vector<std::string>& parcours = {"1"}) {
    // The App has to be started before the table is filled, and the table filled before the screen
    // is loaded from it. The tracks are put back last, because loading the screen is what moves
    // them.
    t.startUp();
    velo_test::remplirTableVelocites(a, rows);
    a.velocites.ecran.Load_Tempo();
    EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
    pistes = rows;
    remettrePistes();
    // The route as its screen establishes it: entry 1 from the first row,
    // the others from their phrase's mark.
    s.NbreParcours = static_cast<int>(parcours.size());
    // ListeParcours and DebutPhrases count from 1, `parcours` from 0.
    for (size_t k = 1; k <= parcours.size(); ++k) {
      s.ListeParcours[k] = parcours[k - 1];
      const int32_t p = tl::ValInt(parcours[k - 1]);
      int32_t debut = 1, marques = 0;
      // Phrase p starts at the (p-1)th FR or fs row, so the walk stops after p-1 marks. With marks
      // in rows 2 and 4, phrase 3 passes both and starts at row 4; phrase 1 passes none and keeps
      // row 1. If there are too few marks, the last one found is used.
      for (int32_t r = 1; r <= s.NbreLignes && marques < p - 1; ++r) {
        const std::string f = s.table.get(r, 2);
        if (f == "FR" || f == "fs") {
          ++marques;
          debut = r;
        }
      }
      // The first entry doesn't use `debut`: it is 0 when the route has several entries and 1 when
      // it has a single one.
      s.DebutPhrases[k] = k == 1 ? (parcours.size() > 1 ? 0 : 1) : debut;
    }
  }
  // The tracks as given: the velocities screen moves the melody of a
  // one-track table to a track of its own.
  std::vector<Rangee> pistes;
  // Writes column 1 alone, matching rows by position, so it must be called while the table still
  // has its original rows in their original order.
  void remettrePistes() {
    for (size_t r = 1; r <= pistes.size(); ++r) s.table.set(static_cast<int>(r), 1, pistes[r - 1][0]);
  }
  // True means that nothing was reported and the velocities screen stays; false means that the
  // error screen has taken its place.
  bool verifier() { return a.phrases.verifications.Eteint3Bas(); }
  // The error list shown, without its heading.
  std::string liste() const {
    // The heading is checked here, so that the tests compare just the messages. The std::min keeps
    // substr from throwing when the caption is shorter than the heading: the test then fails on
    // the comparison instead of on an exception.
    const std::string& l = a.form.ctl("lblLabel", 2).caption;
    const std::string entete = a.texts[438] + kCrLf;
    EXPECT_EQ(l.substr(0, entete.size()), entete);
    return l.substr(std::min(entete.size(), l.size()));
  }
};

// The last message gets its line end too. Where a check closes its list with a blank line, the
// expected text adds one more kCrLf after this.
std::string lignes(const std::vector<std::string>& messages) {
  std::string t;
  for (const std::string& m : messages) t += m + kCrLf;
  return t;
}

struct Cas {
  const char* nom;
  std::vector<Rangee> rows;
  std::vector<std::string> parcours;
  std::string attendu;  // the list after its heading; empty: no error screen
};

// The whole list is compared as one string, so the order of the messages, the accents and the
// final line ends all count.
TEST(Verifications, EachCheckReportsWordForWord) {
  std::vector<Rangee> trentePitches;
  std::vector<std::string> vingtEtUn;
  for (int r = 1; r <= 30; ++r) {
    // Odd rows get 0 and even rows 128, one value on each side of the accepted range, so both
    // bounds are tried.
    trentePitches.push_back(note("FM", r % 2 ? 0 : 128));
    // Thirty rows are wrong but 21 messages are expected: the list is cut off after the 21st.
    if (r <= 21) vingtEtUn.push_back("Note incorrect en ligne " + std::to_string(r) + " - tapez + ou - dans la case");
  }
  // The pedal left unpaired is not looked at: the first check stops the others.
  trentePitches.push_back(ped(1));
  trentePitches.push_back(ped(1));

  // Filler rows keep the interesting ones at known row numbers. Row 7 closes a soft pedal that was
  // never opened, hence "ligne 0" in its message. Row 5 is reported when row 9 opens sustain
  // again, so its message comes second. Rows 11 and 12 are a proper pair, and the sustain left
  // open at row 9 goes unreported.
  std::vector<Rangee> pedales(12, marque("0"));
  pedales[4] = ped(1);   // row 5
  pedales[6] = pedOff(3);  // row 7
  pedales[8] = ped(1);   // row 9
  pedales[10] = ped(2);  // row 11
  pedales[11] = pedOff(2);

  // The note of row 12 is still sounding when row 20 strikes the same pitch. Both notes do get a
  // note-off, in rows 21 and 22, so the repetition is the one error to report.
  std::vector<Rangee> repetee(22, marque("0"));
  repetee[11] = fm(60);          // row 12
  repetee[19] = fm(60);          // row 20
  repetee[20] = noteOff(20, 60);  // row 21
  repetee[21] = noteOff(12, 60);  // row 22

  // Again 21 messages for 25 faulty rows. A pedal list cut off this way lacks the blank line that
  // ends the shorter one.
  std::vector<Rangee> vingtCinqPedales(25, pedOff(1));
  std::vector<std::string> vingtEtUnePedales;
  for (int r = 1; r <= 21; ++r)
    vingtEtUnePedales.push_back("Pédale sustain en ligne " + std::to_string(r) + " DéJà fermée en ligne 0");

  // The route decides what counts as an error. With route 1, 3 the note-off in phrase 2 is never
  // reached, so the note of row 1 is reported as unclosed, while an unclosed note inside a skipped
  // phrase is ignored. A phrase played twice meets its note-offs twice without complaint, even one
  // whose note began in the phrase before. In the long-passage case, the FR of row 7 comes after
  // FLonB2 and is accepted.
  const std::vector<Cas> cas = {
      {"twenty-five pedals closed twice", vingtCinqPedales, {"1"}, lignes(vingtEtUnePedales)},
      {"thirty bad pitches", trentePitches, {"1"}, lignes(vingtEtUn)},
      {"a negative duration, on a note-off too",
       {fm(60), {"1", "1", "60", "0", "-5", "0", "0"}},
       {"1"},
       lignes({"Duréee incorrecte en ligne 2 - doit être >=0"})},
      {"pedals",
       pedales,
       {"1"},
       lignes({"Pédale soft en ligne 7 DéJà fermée en ligne 0", "Pédale sustain en ligne 5 NON fermée en ligne 9"}) +
           kCrLf},
      {"a note-off on another track",
       {marque("F1E"), note("FA", 48, "240", "2"), noteOff(2, 48, "1")},
       {"1"},
       lignes({"Piste Note On Ligne  2 <> Piste Note Off Ligne  3"}) + kCrLf},
      {"a note switched on twice", repetee, {"1"}, lignes({"Note FM (ligne  12) non éteinte répétée à la ligne  20"}) + kCrLf},
      {"accompaniment notes inside a long passage",
       {marque("FLonB1"), note("FA", 50), note("FA+", 52), noteOff(2, 50), noteOff(3, 52), marque("FLonB2")},
       {"1"},
       lignes({"Note FA (ligne  2) entre 2 F.Lon : interdit", "Note FA+ (ligne  3) entre 2 F.Lon : interdit",
               "NoteOff Accpt (ligne  4) entre 2 F.Lon : interdit",
               "NoteOff Accpt (ligne  3) entre 2 F.Lon : interdit"}) +
           kCrLf},
      {"phrase starts inside a long passage",
       {marque("FLonB1"), fm(60), noteOff(2, 60), marque("FR"), marque("fs"), marque("FLonB2"), marque("FR")},
       {"1", "2", "3", "4"},
       lignes({"F.R dans Passage Long - Constaté en ligne  4 (F.R)",
               "f.s dans Passage Long - Constaté en ligne  5 (f.s)"})},
      {"notes never switched off",
       {fm(60), note("FM+", 62), note("FA", 40), note("FA", 41), note("FA+", 43), note("FA-", 30), noteOff(1, 60)},
       {"1"},
       "Arrivé au bout du morceau, les notes FM+ ci-après n'ont pas de NoteOff : \r\nOrigine : Ligne  2 - \r\n"
       "Arrivé au bout du morceau, les notes FA ci-après n'ont pas de NoteOff : \r\nOrigine : Ligne  3 - Ligne  4 - "
       "\r\n"
       "Arrivé au bout du morceau, les notes FA+ ci-après n'ont pas de NoteOff : \r\nOrigine : Ligne  5 - \r\n"
       "Arrivé au bout du morceau, les notes FA- ci-après n'ont pas de NoteOff : \r\nOrigine : Ligne  6 - \r\n\r\n"},
      {"a note whose note-off lies in a phrase the route skips",
       {fm(60), marque("FR"), noteOff(1, 60), marque("FR"), fm(64), noteOff(5, 64)},
       {"1", "3"},
       "Arrivé au bout du morceau, les notes FM ci-après n'ont pas de NoteOff : \r\nOrigine : Ligne  1 - \r\n\r\n"},
      {"a note in a phrase the route never plays",
       {fm(60), noteOff(1, 60), marque("FR"), fm(64), marque("FR"), fm(67), noteOff(6, 67)},
       {"1", "3"},
       ""},
      {"a phrase played twice",
       {fm(60), noteOff(1, 60), marque("FR"), fm(64), noteOff(4, 64), marque("FR"), fm(67), noteOff(7, 67)},
       {"1", "2", "2", "3"},
       ""},
      {"a note held from one phrase into the next, the next one repeated",
       {fm(60), marque("FR"), noteOff(1, 60), fm(64), noteOff(4, 64)},
       {"1", "2", "2"},
       ""},
      {"a clean table", {marque("F1E"), marque("FMes", "4"), fm(60), noteOff(3, 60)}, {"1"}, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new App for each case, so no count or open pedal carries over from the case before.
    Banc b(c.rows, c.parcours);
    const bool bon = b.verifier();
    if (c.attendu.empty()) {
      EXPECT_TRUE(bon);
      EXPECT_EQ(b.a.screen.EcranCourant, app::EcranVelocites);
      EXPECT_EQ(b.a.phrases.verifications.TexteErreursQvx(), "");
    } else {
      EXPECT_FALSE(bon);
      EXPECT_EQ(b.a.screen.EcranCourant, app::EcranErreursQvx);
      EXPECT_EQ(b.liste(), c.attendu);
    }
  }
}

// The rows are chosen so that leftovers from run 1 would show in run 2: a pedal still held open
// would clash with the Ped of row 1, and a long passage still open would forbid the FA note of
// rows 2 and 3.
TEST(Verifications, ASecondRunCountsAfreshWithNoPedalOpenAndOutsideAnyLongPassage) {
  // Run 1 ends with a sustain pedal and a long passage left open (neither is
  // reported) and a note switched on twice.
  Banc b({ped(1), note("FA", 50), noteOff(2, 50), fm(60), fm(60), noteOff(5, 60), noteOff(4, 60), marque("FLonB1")});
  EXPECT_FALSE(b.verifier());
  EXPECT_EQ(b.a.phrases.verifications.NbreErreursQvx(), 1);
  EXPECT_EQ(b.liste(), lignes({"Note FM (ligne  4) non éteinte répétée à la ligne  5"}) + kCrLf);

  // The user goes back and mends the note; run 2 finds nothing.
  b.a.cmdBoutonClick(0);
  // Fatal on failure, because the repairs below are meant for the table of the velocities screen.
  ASSERT_EQ(b.a.screen.EcranCourant, app::EcranVelocites);
  b.remettrePistes();
  // Row 6 is the note-off of row 5, so both change pitch together. The 60 of row 4 then sounds
  // alone until row 7 closes it.
  b.s.table.set(5, 3, "62");
  b.s.table.set(6, 3, "62");
  EXPECT_TRUE(b.verifier());
  EXPECT_EQ(b.a.phrases.verifications.NbreErreursQvx(), 0);
  EXPECT_EQ(b.a.screen.EcranCourant, app::EcranVelocites);
}

TEST(Verifications, TheMarkerRowsAreTidied) {
  struct Attendu {
    Rangee row;
    std::array<const char*, 3> colonnes345;  // nullptr: as it was
  };
  // All the rows share one table, which must pass the checks as a whole, so their order matters:
  // the note-off "4" closes the FM of row 4, FLonB2 follows FLonB1 before the phrase starts come,
  // and Ped* follows Ped.
  const std::vector<Attendu> cas = {
      {{"1", "F1E", "1", "", "", "0", "0"}, {nullptr, "0", "0"}},
      {{"1", "FMes", "x", "3", "4", "0", "0"}, {"0", "3", "4"}},
      {{"1", "FArm", "x", "#2", "", "0", "0"}, {"0", "#2", ""}},
      {{"1", "FM", "60", "", "240", "0", "0"}, {"60", "0", "240"}},
      {{"1", "4", "60", "", "0", "0", "0"}, {"60", "0", "0"}},
      {{"1", "FLonB1", "", "7", "5", "0", "0"}, {"", "0", "0"}},
      {{"1", "FLonB2", "", "7", "5", "0", "0"}, {"", "0", "0"}},
      {{"1", "FR", "", "", "12", "0", "0"}, {"", "0", "0"}},
      {{"1", "fs", "", "", "12", "0", "0"}, {"", "0", "0"}},
      {{"1", "F1E?", "2", "x", "1", "0", "0"}, {nullptr, "0", "0"}},
      {{"1", "F1E??", "3", "x", "1", "0", "0"}, {nullptr, "0", "0"}},
      {{"1", " F1E!!x", "4", "x", "1", "0", "0"}, {nullptr, "0", "0"}},
      {{"1", "Ped", "1", "", "0", "0", "0"}, {"1", "0", "0"}},
      {{"1", "Ped*", "1", "9", "0", "0", "0"}, {"1", "0", "0"}},
      {{"1", "FI", "texte", "", "", "0", "0"}, {"texte", "", ""}},
  };
  std::vector<Rangee> rows;
  for (const Attendu& c : cas) rows.push_back(c.row);
  Banc b(rows);
  ASSERT_TRUE(b.verifier());
  for (size_t i = 0; i < cas.size(); ++i) {
    SCOPED_TRACE(cas[i].row[1]);
    const auto r = static_cast<int>(i) + 1;
    for (int c = 3; c <= 5; ++c) {
      // A null entry is not compared at all. Index 0 of the array stands for column 3, hence the c
      // - 3.
      if (const char* v = cas[i].colonnes345[static_cast<size_t>(c - 3)]) {
        EXPECT_EQ(b.s.table.get(r, c), v) << c;
      }
    }
  }
}

TEST(Verifications, TheErrorScreenShowsTheListPrintsItAndLeadsBack) {
  Banc b({ped(1), ped(1)});
  // Drops whatever the set-up may have shown, so that the check for no dialog further down speaks
  // of the verification alone.
  b.t.dialogs.shown.clear();
  ASSERT_FALSE(b.verifier());
  plat::Form& f = b.a.form;
  const std::string texte = b.a.texts[438] + kCrLf + "Pédale sustain en ligne 1 NON fermée en ligne 2" + kCrLf + kCrLf;
  EXPECT_EQ(b.a.screen.EcranCourant, app::EcranErreursQvx);
  EXPECT_EQ(f.ctl("lblLabel", 2).caption, texte);
  EXPECT_TRUE(f.ctl("lblLabel", 2).visible);
  EXPECT_EQ(f.ctl("cmdBouton", 0).caption, "OK et &Retour\r\nvers écran des vélocités");
  EXPECT_TRUE(f.ctl("cmdBouton", 0).visible);
  EXPECT_EQ(f.ctl("cmdBouton", 1).caption, "Imprimer");
  EXPECT_TRUE(f.ctl("cmdBouton", 1).visible);
  for (const char* n : {"lblMessage1", "lblMessage2", "lblMax", "lblEndroit"}) EXPECT_FALSE(f.ctl(n).visible) << n;
  EXPECT_FALSE(f.ctl("lblLabel", 0).visible);
  EXPECT_FALSE(f.ctl("Fg2", 0).visible);
  for (const char* n : {"mnuSynth", "mnuOuvrirWik", "mnuSousWik", "mnuTraiter"}) EXPECT_FALSE(f.menu(n).visible) << n;
  EXPECT_EQ(f.focus, "cmdBouton");
  EXPECT_EQ(f.focusIndex, 0);
  EXPECT_TRUE(b.t.dialogs.shown.empty());

  // Printing prints the list and leaves the screen as it was.
  b.a.cmdBoutonClick(1);
  EXPECT_EQ(b.t.dialogs.printed, std::vector<std::string>{texte});
  EXPECT_EQ(b.a.screen.EcranCourant, app::EcranErreursQvx);
  b.t.dialogs.printAnswer = plat::Dialogs::PrintResult::NoPrinter;
  b.a.cmdBoutonClick(1);
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(b.t.dialogs.shown.empty());
  EXPECT_EQ(b.t.dialogs.shown.back().text, "Veuillez installer une imprimante");
  EXPECT_EQ(f.ctl("lblLabel", 2).caption, texte);

  // Back to the velocities screen with its menus.
  b.a.cmdBoutonClick(0);
  EXPECT_EQ(b.a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_TRUE(f.ctl("Fg2", 0).visible);
  EXPECT_FALSE(f.ctl("cmdBouton", 0).visible);
  for (const char* n : {"mnuOuvrirWik", "mnuSousWik", "mnuTraiter"}) EXPECT_TRUE(f.menu(n).visible) << n;
  EXPECT_EQ(b.s.NbreLignes, 2);
}

// Rows 3 and 10 directly follow the note-on of pitch 1 that they close, and go. Row 8 closes row 6
// across a phrase mark and stays, and so does row 5, which belongs to an ordinary note.
TEST(Verifications, TheMetronomeNoteOffsThatFollowTheirNoteOnAreDeleted) {
  Banc b({marque("F1E"), fm(1), noteOff(2, 1), fm(60), noteOff(4, 60), fm(1), marque("FR"), noteOff(6, 1), fm(1),
          noteOff(9, 1)},
         {"1", "2"});
  ASSERT_EQ(b.s.DebutPhrases[2], 7);
  // The grid's selection is not what is deleted.
  b.a.grid.selectionnerLigne(4);
  b.t.dialogs.shown.clear();
  b.a.phrases.verifications.SupprimerNoffMetronome();
  std::vector<std::string> codes;
  for (int32_t r = 1; r <= b.s.NbreLignes; ++r) codes.push_back(b.s.table.get(r, 2));
  // Deleting row 3 moves the later rows up by one, and the references must follow: the note-off
  // that named row 4 now names 3, and the one that named 6 names 5. The start of phrase 2 moves
  // from 7 to 6 in the same way.
  EXPECT_EQ(codes, (std::vector<std::string>{"F1E", "FM", "FM", "3", "FM", "FR", "5", "FM"}));
  EXPECT_EQ(b.s.table.get(3, 3), "60");
  EXPECT_EQ(b.s.DebutPhrases[2], 6);
  EXPECT_TRUE(b.t.dialogs.shown.empty());
}

}  // namespace
