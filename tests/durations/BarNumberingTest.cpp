/*
 * Checks how the bar lines of a song's table are numbered. A count gives a first bar line to a
 * track that lacks one, lets the tracks vote on each bar position and writes the resulting labels
 * into the table. Most tests build a table from rows or from the bar-line texts of each track, run
 * the count through a small holder of song, numbering and context, then compare labels, cursor,
 * index or grid calls. The last tests edit a table already counted and count again, because a
 * numbering that follows the edits must end with the same result as a fresh one that reads
 * everything.
 */
#include <gtest/gtest.h>

#include "durations/BarNumbering.h"
#include "durations/DurationsFixture.h"
#include "support/TestApp.h"

using namespace durations;
using dur_test::Ligne;

namespace {

// Keeps one numbering together with its song, so that a second comptage() starts from what the
// first one left; the tests that count again after edits depend on this. The constructor only
// fills the table, which leaves room to set the cursor, the reference track or the context before
// the first count.
struct Numerotation {
  tl::Song s;
  BarNumbering b;
  Contexte c;
  explicit Numerotation(const std::vector<Ligne>& lignes) { dur_test::remplir(s, lignes); }
  void comptage() { b.Comptage(s, c); }
  // Bar positions start at 1, so entry 0 of the vector is left out. DerniereMesureComptee sets the
  // end because the vector can hold more entries than the positions counted; call this after a
  // count.
  std::vector<std::string> etiquettes() const {
    return {b.NomsMesuresPartition.begin() + 1, b.NomsMesuresPartition.begin() + 1 + b.DerniereMesureComptee};
  }
};

struct CasVote {
  const char* nom;
  std::vector<std::vector<std::string>> barres;  // the bar lines of each track
  std::vector<std::string> etiquettes;           // the labels of the bar positions
  std::vector<std::string> barresPiste1;         // column 1 of track 1's bar lines afterwards
};

}  // namespace

// A label reads "position / number". The number stays behind the position when more than half of
// the tracks mark a bar "?", and the bars sharing a number then get " - 1", " - 2" and so on. A
// "!!" starts the number again at 1 and adds the rank of the restart to the label, as in "5 / 1
// !!2" for the second one.
TEST(BarNumbering, LabelsByMajorityWrittenIntoEveryTrack) {
  const std::vector<std::string> six = {"!", "!", "!", "!", "!", "!"};
  // Position 5 is marked as not counted. In two tracks of three this wins the vote, so positions 4
  // and 5 share the number 4 and position 6 gets 5; in one track of two it is a tie, and position
  // 6 keeps the number 6.
  const std::vector<std::string> cinquiemeNonComptee = {"!", "!", "!", "!", "!?", "!"};
  // The last list of each case shows that the count rewrites column 1 only for restarts, where it
  // adds the rank: "!!" becomes "!!1", and "!!<>" becomes "!!1<>" with the rank before the cadence
  // mark.
  const CasVote cas[] = {
      {"plain", {six}, {"1 / 1", "2 / 2", "3 / 3", "4 / 4", "5 / 5", "6 / 6"}, six},
      {"not counted in 2 of 3 tracks",
       {cinquiemeNonComptee, cinquiemeNonComptee, six},
       {"1 / 1", "2 / 2", "3 / 3", "4 / 4 - 1", "5 / 4 - 2", "6 / 5"},
       cinquiemeNonComptee},
      {"not counted in 1 of 2 tracks: a tie is no majority",
       {cinquiemeNonComptee, six},
       {"1 / 1", "2 / 2", "3 / 3", "4 / 4", "5 / 5", "6 / 6"},
       cinquiemeNonComptee},
      {"two restarts",
       {{"!", "!", "!!", "!", "!!", "!"}},
       {"1 / 1", "2 / 2", "3 / 1  !!1", "4 / 2  !!1", "5 / 1  !!2", "6 / 2  !!2"},
       {"!", "!", "!!1", "!", "!!2", "!"}},
      {"a restart on a cadence keeps its mark",
       {{"!", "!!<>", "!"}},
       {"1 / 1", "2 <> 1  !!1", "3 / 2  !!1"},
       {"!", "!!1<>", "!"}},
      {"an upbeat not counted", {{"!?", "!", "!"}}, {"1 / 0 - 1", "2 / 1", "3 / 2"}, {"!?", "!", "!"}},
      {"a run of bars not counted",
       {{"!", "!?", "!??", "!"}},
       {"1 / 1 - 1", "2 / 1 - 2", "3 / 1 - 3", "4 / 2"},
       {"!", "!?", "!??", "!"}},
      {"a cadence not counted", {{"!", "!?<>", "!"}}, {"1 / 1 - 1", "2 / 1 - 2 <> ", "3 / 2"}, {"!", "!?<>", "!"}},
      {"a run after a restart",
       {{"!", "!!", "!?", "!"}},
       {"1 / 1", "2 / 1 - 1!!1", "3 / 1 - 2  !!1", "4 / 2  !!1"},
       {"!", "!!1", "!?", "!"}},
      {"tracks of different lengths",
       {{"!", "!", "!"}, {"!", "!", "!", "!", "!"}},
       {"1 / 1", "2 / 2", "3 / 3", "4 / 4", "5 / 5"},
       {"!", "!", "!"}},
  };
  for (const CasVote& c : cas) {
    SCOPED_TRACE(c.nom);
    Numerotation n(dur_test::pistes(c.barres));
    n.comptage();
    EXPECT_EQ(n.etiquettes(), c.etiquettes);
    // The number of positions is that of the longest track: tracks of 3 and 5 bar lines give 5
    // labels.
    EXPECT_EQ(n.b.DerniereMesureComptee, static_cast<int32_t>(c.etiquettes.size()));
    for (size_t p = 1; p <= c.barres.size(); ++p) {
      // Every track shows the labels of the positions it has.
      const std::vector<std::string> attendu(c.etiquettes.begin(), c.etiquettes.begin() + c.barres[p - 1].size());
      // A short track takes a prefix of the common labels, so in the case of 3 and 5 bar lines
      // track 1 stops at "3 / 3".
      EXPECT_EQ(dur_test::etiquettesPiste(n.s, static_cast<int>(p)), attendu) << "track " << p;
    }
    std::vector<std::string> premiere;
    for (int32_t r = 1; r <= n.s.NbreLignes; ++r) {
      // Row 1 is itself a "P", so the scan stops at a "P" only once a bar line of track 1 has been
      // collected. This relies on each track in the cases having at least one bar line.
      if (n.s.table.get(r, 1) == "P" && !premiere.empty()) break;
      if (n.s.table.get(r, 1)[0] == '!') premiere.push_back(n.s.table.get(r, 1));
    }
    EXPECT_EQ(premiere, c.barresPiste1);
  }
}

// Track 1 has two bar lines and track 2 one, so a single small table covers a plain bar, one not
// counted and a restart on a cadence.
TEST(BarNumbering, TrackNumbersAndTheIndex) {
  Numerotation n(dur_test::pistes({{"!", "!?"}, {"!!<>"}}));
  n.comptage();
  // Rows: 1 P, 2 M, 3 !, 4 note, 5 !?, 6 note, 7 P, 8 M, 9 !!<>, 10 note.
  EXPECT_EQ(n.s.table.get(1, 2), "1");
  EXPECT_EQ(n.s.table.get(7, 2), "2");
  // The first field is a table row, negated for a bar line with "?": -5 stands for the "!?" in row
  // 5. A track start has minus its track number in the second field, as in {7, -2, 0} for the "P"
  // of track 2 in row 7.
  const std::vector<EntreeBarre> attendu = {
      {1, -1, 0}, {3, 1, 1}, {-5, 1, 3}, {7, -2, 0}, {9, 1, -2},
  };
  EXPECT_EQ(n.b.indexBarres(), attendu);
  EXPECT_EQ(n.b.DerniereBarre, 9);
}

// The missing bar line goes in front of the first note, rest or warning, below the signatures. A
// bar line further down does not replace it: in the first case the track already has a "!" before
// its second note and still gets one before the first.
TEST(BarNumbering, ATrackWithoutAFirstBarLineGetsOne) {
  struct Cas {
    const char* nom;
    std::vector<Ligne> lignes;
    int etatDurees;
    std::vector<std::string> colonne1;
  } cas[] = {
      {"before the first note, after the signatures",
       {{"P"}, {"M", "3/4"}, {"K#1"}, {"60 - C5", "240", "240"}, {"!"}, {"62 - D5", "240", "240"}},
       0,
       {"P", "M", "K#1", "!", "60 - C5", "!", "62 - D5"}},
      {"before a rest", {{"P"}, {"S", "", "240"}}, 0, {"P", "!", "S"}},
      {"before a warning", {{"P"}, {"@"}}, 0, {"P", "!", "@"}},
      {"a track that starts with a bar line",
       {{"P"}, {"M", "3/4"}, {"!"}, {"60 - C5", "240", "240"}},
       0,
       {"P", "M", "!", "60 - C5"}},
      {"an empty last track: at the end",
       {{"P"}, {"!"}, {"60 - C5", "240", "240"}, {"P"}, {"M", "3/4"}},
       0,
       {"P", "!", "60 - C5", "P", "M", "!"}},
      {"none while the table comes from a MIDI file",
       {{"P"}, {"M", "3/4"}, {"60 - C5", "240", "240"}},
       kEtatDureesSansBarres,
       {"P", "M", "60 - C5"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Numerotation n(c.lignes);
    // The context must be set before the count, since the insertion happens during it; with
    // kEtatDureesSansBarres the rows stay as loaded.
    n.c.EtatDurees = c.etatDurees;
    n.comptage();
    EXPECT_EQ(dur_test::colonne(n.s, 1), c.colonne1);
  }
}

TEST(BarNumbering, TheCursorStaysOnItsRowWhenABarLineGoesInAboveIt) {
  // P, M, then notes 60, 62, 64: the bar line goes in at row 3.
  const std::vector<Ligne> lignes = {
      {"P"}, {"M", "3/4"}, dur_test::noire(60), dur_test::noire(62), dur_test::noire(64)};
  // Cursor rows 1 and 2 lie above the insertion and stay put, while rows 3 and 5 are pushed down
  // to 4 and 6.
  struct Cas {
    int32_t avant, apres;
  } cas[] = {{1, 1}, {2, 2}, {3, 4}, {5, 6}};
  for (const Cas& c : cas) {
    Numerotation n(lignes);
    // The text is saved before the count so that the check follows the content of the row and not
    // only its number.
    const std::string contenu = n.s.table.get(c.avant, 1);
    n.s.LigneCurseur = c.avant;
    n.comptage();
    EXPECT_EQ(n.s.LigneCurseur, c.apres) << c.avant;
    EXPECT_EQ(n.s.table.get(n.s.LigneCurseur, 1), contenu);
  }
}

TEST(BarNumbering, NothingBeforeTheCursorIsPlacedOrOnOtherScreens) {
  Numerotation n(dur_test::pistes({{"!", "!"}}));
  // With the cursor at 0 the count returns without building an index or writing labels, which is
  // why column 2 of the first bar line, in row 3, is still empty.
  n.s.LigneCurseur = 0;
  n.comptage();
  EXPECT_TRUE(n.b.indexBarres().empty());
  EXPECT_EQ(n.s.table.get(3, 2), "");
  // The cursor is now valid, so only the other screen can hold the count back. The index must
  // still be empty from the first half for the last check to mean anything.
  n.s.LigneCurseur = 1;
  n.c.EcranCourant = 1;
  n.comptage();
  EXPECT_TRUE(n.b.indexBarres().empty());
}

namespace {
// Records what the numbering asks of the grid, in order.
struct GrilleEnregistree : GrillePort {
  std::vector<std::string> appels;
  void Inserer(tl::Song& s) override {
    // The cursor row is noted before the base class inserts, so the list shows the row at which
    // the insertion was asked for.
    appels.push_back("inserer " + std::to_string(s.LigneCurseur));
    GrillePort::Inserer(s);
  }
  // The three overrides below only record their call and do not forward it, unlike Inserer, which
  // must still change the table for the count to go on correctly.
  void EffacerRougePaint() override { appels.push_back("rouge"); }
  void Positionner(int32_t& ligne) override { appels.push_back("positionner " + std::to_string(ligne)); }
  void PeintureGrilleEnCours(bool enCours) override { appels.push_back(enCours ? "peinture" : "fin peinture"); }
};
}  // namespace

TEST(BarNumbering, TheGridClearsItsRedMarksBeforeEachInsertion) {
  // Neither track has a bar line. The first goes in at row 2, which moves the second track's note
  // from row 4 to row 5, hence "inserer 5". The painting calls enclose both insertions, and each
  // insertion is preceded by its own clearing of the red marks.
  Numerotation n({{"P"}, dur_test::noire(), {"P"}, dur_test::noire()});
  GrilleEnregistree g;
  n.b.Comptage(n.s, n.c, g);
  const std::vector<std::string> attendu = {"peinture", "rouge", "inserer 2", "rouge", "inserer 5", "fin peinture"};
  EXPECT_EQ(g.appels, attendu);
}

// The row insertion the numbering does on its own has the same effect as
// the work grid's, on the table and on the Notepad column.
TEST(BarNumbering, TheTableInsertionDoesWhatTheGridInsertionDoes) {
  testing_support::TestApp t;
  app::App& a = *t.app;
  const std::vector<Ligne> lignes = grid_fixture::morceau(2);
  // The rows tried are the first, one inside, the last, the one just after the end and one well
  // past it, so that both insertions must also agree when the row lies outside the table.
  for (int32_t ligne : {1, 4, static_cast<int32_t>(lignes.size()), static_cast<int32_t>(lignes.size()) + 1,
                        static_cast<int32_t>(lignes.size()) + 5}) {
    SCOPED_TRACE(ligne);
    a.song = tl::Song();
    dur_test::remplir(a.song, lignes);
    tl::Song seul;
    dur_test::remplir(seul, lignes);
    std::vector<std::string> colonneGrille, colonneSeule;
    // One text for each row and one for row 0, all different, so that a shift by one row or at the
    // wrong place shows in the comparison.
    for (size_t r = 0; r <= lignes.size(); ++r) colonneGrille.push_back("t" + std::to_string(r));
    colonneSeule = colonneGrille;
    a.ModeBlocNotes = true;
    a.grid.setTrilleStaccato(&colonneGrille);
    a.song.LigneCurseur = ligne;
    // Cleared after loading, so that the comparison of Modifie below shows what the insertion
    // itself does to the flag.
    a.song.Modifie = false;
    a.grid.Inserer();
    insererLigneVide(seul, ligne, &colonneSeule);
    EXPECT_EQ(seul.NbreLignes, a.song.NbreLignes);
    EXPECT_EQ(seul.ColonneCurseur, a.song.ColonneCurseur);
    EXPECT_EQ(seul.Modifie, a.song.Modifie);
    // Row 0 and the row after the last are compared too, to catch text left behind or moved
    // outside the table.
    for (int32_t r = 0; r <= a.song.NbreLignes + 1; ++r)
      for (int c = 0; c <= 3; ++c) EXPECT_EQ(seul.table.get(r, c), a.song.table.get(r, c)) << r << "," << c;
    EXPECT_EQ(colonneSeule, colonneGrille);
    // The grid holds a pointer to a vector local to this pass of the loop, so it must be taken
    // away before the vector is destroyed.
    a.grid.setTrilleStaccato(nullptr);
  }
}

TEST(BarNumbering, TheVoteKeepsTheLabelsItDoesNotWriteExceptFromListening) {
  Numerotation n(dur_test::pistes({{"!", "!"}}));
  n.comptage();
  // Entries filled by hand make it visible which ones the vote writes: with two bars it writes
  // entry 2, while entry 50 and the size of 100 stay.
  n.b.NomsMesuresPartition.assign(100, "x");
  n.b.BarreMesMajorite("", n.s, n.c);
  EXPECT_EQ(n.b.NomsMesuresPartition.size(), 100u);
  EXPECT_EQ(n.b.NomsMesuresPartition[2], "2 / 2");
  EXPECT_EQ(n.b.NomsMesuresPartition[50], "x");
  // Called with "Ecouter", the vote sizes the labels anew from the table. Its 6 rows give 7
  // entries, and those beyond the two bars, such as entry 3, are empty instead of "x".
  n.b.BarreMesMajorite("Ecouter", n.s, n.c);
  EXPECT_EQ(n.b.NomsMesuresPartition.size(), static_cast<size_t>(n.s.NbreLignes) + 1);
  EXPECT_EQ(n.b.NomsMesuresPartition[3], "");
}

// Here the vote writes its marks into a list of event types and leaves the labels alone. The "F1E"
// entries are the bars in order, at indices 2, 4, 5, 7, 8 and 10. Two tracks of three restart at
// bar 2 and do not count bar 5, so index 4 gets "!!" and index 8 gets "?".
TEST(BarNumbering, TheVoteForTheVelocitiesMarksTheBarEvents) {
  const std::vector<std::string> six = {"!", "!", "!", "!", "!", "!"};
  const std::vector<std::string> marquees = {"!", "!!", "!", "!", "!?", "!"};
  Numerotation n(dur_test::pistes({marquees, marquees, six}));
  n.comptage();
  // Kept to show that this vote resets DerniereMesureComptee to 0 without touching the labels of
  // the count before it.
  const std::vector<std::string> avant = n.b.NomsMesuresPartition;
  std::vector<std::string> types = {"", "#1=FM", "F1E", "FM", "F1E", "F1E", "FM", "F1E", "F1E", "FA", "F1E", "FM"};
  n.b.BarreMesMajorite("Velo", n.s, n.c, &types);
  const std::vector<std::string> attendu = {"",   "#1=FM", "F1E",  "FM", "F1E!!", "F1E",
                                            "FM", "F1E",   "F1E?", "FA", "F1E",   "FM"};
  EXPECT_EQ(types, attendu);
  EXPECT_EQ(n.b.DerniereMesureComptee, 0);
  EXPECT_EQ(n.b.NomsMesuresPartition, avant);
}

TEST(BarNumbering, AtMost1999TracksVote) {
  std::vector<Ligne> lignes;
  for (int p = 1; p <= 2000; ++p) {
    lignes.push_back({"P"});
    lignes.push_back({"!"});
    lignes.push_back(dur_test::noire());
  }
  // If track 2000 took part, the table would have two bar positions; the count of 1 shows that its
  // extra bar line is passed over.
  lignes.push_back({"!"});  // a second bar in track 2000 only
  lignes.push_back(dur_test::noire());
  Numerotation n(lignes);
  n.comptage();
  EXPECT_EQ(n.b.DerniereMesureComptee, 1);
}

// NbreMesures returns the last label of the reference track. With a reference of 0 it first
// chooses the track with the most bar lines, the first one on a tie, and stores it in the song; a
// reference already set is used as it is, even when another track is longer.
TEST(BarNumbering, BarCountAndReferenceTrack) {
  struct Cas {
    const char* nom;
    std::vector<std::vector<std::string>> barres;
    int32_t reference;  // before
    int ecran;
    std::string compte;
    int32_t referenceApres;
  } cas[] = {
      {"equal counts: the first track", {{"!", "!", "!"}, {"!", "!", "!"}}, 0, app::EcranDurees, "3 / 3", 1},
      {"the track with the most bar lines", {{"!", "!"}, {"!", "!", "!"}}, 0, app::EcranDurees, "3 / 3", 2},
      {"a reference kept", {{"!", "!"}, {"!", "!", "!"}}, 1, app::EcranDurees, "2 / 2", 1},
      {"listening", {{"!", "!"}}, 0, app::EcranEcoute, "2 / 2", 1},
      {"events-only conversion", {{"!", "!"}}, 0, app::EcranCalculEvenements, "2 / 2", 1},
      {"another screen", {{"!", "!"}}, 0, 1, "", 0},
      {"a reference past the last track", {{"!", "!"}}, 5, app::EcranDurees, "0", 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Numerotation n(dur_test::pistes(c.barres));
    n.comptage();
    // Set after the count, so that the choice of track seen below comes from NbreMesures itself.
    n.s.PisteReference = c.reference;
    EXPECT_EQ(n.b.NbreMesures(n.s, c.ecran), c.compte);
    EXPECT_EQ(n.s.PisteReference, c.referenceApres);
  }
  // No count is run on this song, so its track has no bar line at all: the answer is "0" and no
  // reference is stored.
  tl::Song sansBarre;
  dur_test::remplir(sansBarre, {{"P"}, {"M", "3/4"}, dur_test::noire()});
  BarNumbering b;
  EXPECT_EQ(b.NbreMesures(sansBarre, app::EcranDurees), "0");
  EXPECT_EQ(sansBarre.PisteReference, 0);
}

TEST(BarNumbering, TheReferenceTracksCountedBarsAndTheNameOfABar) {
  Numerotation n(dur_test::pistes({{"!", "!", "!", "!"}, {"!", "!?", "!", "!"}}));
  // The reference must be set before the count, which is when NomsMesures is filled from that
  // track.
  n.s.PisteReference = 2;
  n.comptage();
  // Track 2's bar lines without "?": the positions 1, 3 and 4.
  EXPECT_EQ(n.b.NomsMesures[1], "1 / 1");
  EXPECT_EQ(n.b.NomsMesures[2], "3 / 3");
  EXPECT_EQ(n.b.NomsMesures[3], "4 / 4");
  EXPECT_EQ(n.b.NomsMesures[4], "");
  // The flag selects the list. With false, entry 2 is the second counted bar of track 2, at
  // position 3; with true it is position 2 of the whole score. An index past the end gives an
  // empty text.
  EXPECT_EQ(n.b.nomMesure(2, false), "3 / 3");
  EXPECT_EQ(n.b.nomMesure(2, true), "2 / 2");
  EXPECT_EQ(n.b.nomMesure(999, false), "");

  // With a score loaded the reference track's labels are not taken.
  n.c.PartitionChargee = true;
  n.comptage();
  EXPECT_EQ(n.b.NomsMesures[1], "");
}

TEST(BarNumbering, TheBarOfARowFromTheIndex) {
  Numerotation n(grid_fixture::morceau(3, 2));
  n.comptage();
  // Two head rows and three bars of 4 rows make 14 rows, so the second track starts at row 15.
  const int32_t piste2 = 1 + 2 + 3 * 4;  // the second track's "P"
  struct Cas {
    int32_t ligne;
    PositionMesure attendu;
  } cas[] = {
      {0, {}},
      {2, {0, 1, 0}},
      {grid_fixture::barre(1), {grid_fixture::barre(1), 1, 1}},
      {grid_fixture::barre(2) + 2, {grid_fixture::barre(2), 1, 2}},
      {piste2 + 1, {0, 2, 0}},
      {grid_fixture::barre(3, piste2) + 3, {grid_fixture::barre(3, piste2), 2, 3}},
      {n.s.NbreLignes + 10, {grid_fixture::barre(3, piste2), 2, 3}},
  };
  for (const Cas& c : cas) {
    // A row belongs to the nearest bar line at or above it in its own track. Between a "P" and the
    // first bar line the track is known but row and ordinal are 0, and a row past the end gives
    // the last bar.
    const PositionMesure p = n.b.mesureDeLigne(c.ligne);
    EXPECT_EQ(p.ligneBarre, c.attendu.ligneBarre) << c.ligne;
    EXPECT_EQ(p.piste, c.attendu.piste) << c.ligne;
    EXPECT_EQ(p.ordinal, c.attendu.ordinal) << c.ligne;
  }
}

// On the velocities screen the bars are "F1E" events in column 2 and the labels go into column 3.
// Rows 3 to 5 share the number 2 because rows 4 and 5 carry "?", giving "2 / 2 - 1" to "4 / 2 -
// 3"; row 6 then gets 3.
TEST(BarNumbering, VelocitiesLayout) {
  const std::vector<Ligne> lignes = {
      {"1", "F1E"}, {"2", "FM"},      {"3", "F1E"}, {"4", "F1E?"}, {"5", "F1E??"},
      {"6", "F1E"}, {"7", "F1E!!<>"}, {"8", "F1E"}, {"9", "FR"},   {"10", "F1E?"},
  };
  Numerotation n(lignes);
  n.c.EcranCourant = app::EcranVelocites;
  n.s.LigneCurseur = 4;
  GrilleEnregistree g;
  n.b.Comptage(n.s, n.c, g);
  const std::vector<std::string> colonne3 = {"1 / 1", "",          "2 / 2 - 1",     "3 / 2 - 2", "4 / 2 - 3",
                                             "5 / 3", "6 / 1 !!1", "7 / 2 - 1 !!1", "",          "8 / 2 - 2 !!1"};
  EXPECT_EQ(dur_test::colonne(n.s, 3), colonne3);
  EXPECT_EQ(n.s.table.get(7, 2), "F1E!!1<>");
  // Rows with "?" are negated here too, and the second field is the bar's position. The "FR" in
  // row 9 is entered as a track, with -1.
  const std::vector<EntreeBarre> index = {{1, 1, 0}, {3, 2, 0}, {-4, 3, 0}, {-5, 4, 0}, {6, 5, 0},
                                          {7, 6, 1}, {8, 7, 0}, {9, -1, 0}, {-10, 8, 0}};
  EXPECT_EQ(n.b.indexBarres(), index);
  EXPECT_EQ(g.appels, std::vector<std::string>{"positionner 4"});
  // The label returned is that of row 8; the last bar, in row 10, is marked "?" and is passed
  // over.
  EXPECT_EQ(n.b.NbreMesures(n.s, app::EcranVelocites), "7 / 2 - 1 !!1");
}

TEST(BarNumbering, ANumberingThatChangesNothingLeavesTheTableUntouched) {
  Numerotation n(grid_fixture::morceau(4, 2));
  n.comptage();
  // Taken after the first count, which does write labels. The second must find every cell already
  // right and skip the write, so the version stays the same.
  const uint64_t version = n.s.table.version();
  n.comptage();
  EXPECT_EQ(n.s.table.version(), version);
}

// A count after edits gives what a whole count of the same table gives,
// whether it reads the table whole or only the rows the edits changed:
// a seeded run of row deletions (as F5 moves the rows), insertions, and
// writes of bar lines, track starts, notes and labels, each followed by a
// count of the song kept and by a whole count of a copy.
TEST(BarNumbering, CountsAfterEditsEqualAWholeCount) {
  const std::vector<std::string> textes1 = {"60 - C5", "62 - D5", "S", "@", "M", "", "!", "!?", "!!", "!<>",
                                            "P",       "x!y",     "4/4", " 61 - C#5 "};
  const std::vector<std::string> textes2 = {"240", "120", "", "3 / 3", "4/4"};
  for (const bool partition : {false, true}) {
    SCOPED_TRACE(partition ? "score loaded" : "no score");
    std::vector<Ligne> lignes;
    // Eight tracks of 3 + 15 * 4 = 63 rows give 504 rows, enough to keep the table from running
    // empty during the 400 edits.
    for (int p = 0; p < 8; ++p) {
      lignes.push_back({"P", "", ""});
      lignes.push_back({"M", "4/4", ""});
      lignes.push_back({"", "", ""});
      for (int b = 0; b < 15; ++b) {
        lignes.push_back({b == 7 ? "!!" : b == 12 ? "!?" : b == 20 ? "!<>" : "!", "", ""});
        for (int k = 0; k < 3; ++k) lignes.push_back(dur_test::noire(60 + k));
      }
    }
    Numerotation n(lignes);
    n.c.PartitionChargee = partition;
    n.s.PisteReference = 2;
    n.s.LigneCurseur = 10;
    n.comptage();

    uint32_t graine = 11;
    // The fixed seed makes each run identical, so a failing step can be reproduced. Unsigned
    // overflow wraps by definition, and the result lies between 0 and k - 1; k must not be 0.
    auto hasard = [&](int32_t k) {
      graine = graine * 1103515245u + 12345u;
      return static_cast<int32_t>((graine >> 16) % static_cast<uint32_t>(k));
    };
    int64_t suivis = 0;
    Numerotation entiere({});
    for (int pas = 0; pas < 400; ++pas) {
      tl::Song& s = n.s;
      const int32_t N = s.NbreLignes;
      int32_t r = 1 + hasard(N);
      int genre = hasard(10);
      if (pas % 20 == 0) {
        // Now and then right after a track start, before its first bar line.
        const int32_t p = s.rowKinds().firstAtOrAfter(tl::Song::kTrackStart, r);
        if (p > 0 && p < N) r = p + 1, genre = 5 + hasard(3);
      }
      std::string quoi;
      if (genre < 3) {
        // Rows deleted: those below move up over them, as F5 does.
        const int32_t k = std::min(1 + hasard(3) / 2, N - r + 1);
        quoi = "delete " + std::to_string(k) + " at " + std::to_string(r);
        // Example with 504 rows, r = 10 and k = 2: rows 12 to 504 move to 10 to 502, then rows 503
        // and 504 are cleared and the count becomes 502. There is nothing to move when the
        // deletion reaches the end.
        if (r + k <= N) s.table.decalerLignes(r + k, N, -k, 3);
        for (int32_t q = N - k + 1; q <= N; ++q)
          for (int c = 0; c <= 3; ++c) s.table.cell(q, c).clear();
        s.NbreLignes = N - k;
      } else if (genre < 5) {
        quoi = "insert at " + std::to_string(r);
        insererLigneVide(s, r);
      } else if (genre < 7 && r < N) {
        // Two rows exchanged by writing them, as an undo puts rows back.
        quoi = "exchange " + std::to_string(r) + " and " + std::to_string(r + 1);
        for (int c = 1; c <= 3; ++c) {
          // A copy is needed, because the next line overwrites the cell.
          const std::string t = s.table.get(r, c);
          s.table.set(r, c, s.table.get(r + 1, c));
          s.table.set(r + 1, c, t);
        }
      } else if (genre < 8) {
        // Mostly notes and durations, now and then a bar line or a track.
        const std::string& t = hasard(4) == 0 ? textes1[static_cast<size_t>(hasard(static_cast<int32_t>(textes1.size())))]
                               : pas % 20 == 0 ? textes1[static_cast<size_t>(hasard(4))]
                                               : textes1[static_cast<size_t>(hasard(2))];
        quoi = "column 1 of " + std::to_string(r) + " = " + t;
        s.table.set(r, 1, t);
      } else {
        const int c = 2 + hasard(2);
        const std::string& t = textes2[static_cast<size_t>(hasard(static_cast<int32_t>(textes2.size())))];
        quoi = "column " + std::to_string(c) + " of " + std::to_string(r) + " = " + t;
        s.table.set(r, c, t);
      }
      SCOPED_TRACE(std::to_string(pas) + ": " + quoi);
      // Deletions can leave the cursor beyond the last row; it is kept between 1 and that row so
      // that both songs are counted from a valid place.
      s.LigneCurseur = std::clamp(s.LigneCurseur, 1, std::max(s.NbreLignes, 1));

      // Another table, counted whole by a numbering of its own.
      for (int32_t q = 0; q <= std::max(s.NbreLignes, entiere.s.NbreLignes) + 1; ++q)
        for (int c = 0; c <= 3; ++c) entiere.s.table.set(q, c, s.table.get(q, c));
      entiere.s.NbreLignes = s.NbreLignes;
      entiere.s.LigneCurseur = s.LigneCurseur;
      entiere.s.PisteReference = s.PisteReference;
      entiere.c = n.c;
      // A new numbering remembers nothing of earlier steps, so it has to read the whole table.
      entiere.b = BarNumbering();
      const int64_t avant = n.b.comptagesComplets();
      n.comptage();
      entiere.comptage();
      // An unchanged number of whole counts means that this count followed the edits instead of
      // reading the table again.
      if (n.b.comptagesComplets() == avant) ++suivis;

      // ASSERT stops at the first difference, since later steps would only build on it; the trace
      // then names the step and the edit.
      ASSERT_EQ(s.NbreLignes, entiere.s.NbreLignes);
      ASSERT_EQ(s.LigneCurseur, entiere.s.LigneCurseur);
      for (int32_t q = 0; q <= s.NbreLignes + 1; ++q)
        for (int c = 0; c <= 3; ++c) ASSERT_EQ(s.table.get(q, c), entiere.s.table.get(q, c)) << q << "," << c;
      // The index read whole now and then only: between, the counts keep
      // the moves they follow as they would unread.
      if (pas % 8 == 0) {
        ASSERT_EQ(n.b.indexBarres(), entiere.b.indexBarres());
      }
      ASSERT_EQ(n.b.NomsMesuresPartition, entiere.b.NomsMesuresPartition);
      ASSERT_EQ(n.b.NomsMesures, entiere.b.NomsMesures);
      ASSERT_EQ(n.b.DerniereBarre, entiere.b.DerniereBarre);
      ASSERT_EQ(n.b.DerniereMesureComptee, entiere.b.DerniereMesureComptee);
      for (int32_t q = 1; q <= s.NbreLignes; ++q) {
        const PositionMesure a = n.b.mesureDeLigne(q), b = entiere.b.mesureDeLigne(q);
        // Compared field by field through std::tie, so that one statement covers bar row, track
        // and ordinal.
        ASSERT_EQ(std::tie(a.ligneBarre, a.piste, a.ordinal), std::tie(b.ligneBarre, b.piste, b.ordinal)) << q;
      }
    }
    // Most edits touch notes and durations only: those counts read the
    // changed rows alone.
    EXPECT_GT(suivis, 200);
  }
}

// The reference track's labels are read from every row whose column 1
// holds a "!" and no "?", a bar line or not: a label row rewritten is read
// again by the count that follows.
TEST(BarNumbering, AReferenceLabelRowRewrittenIsReadAgain) {
  // Rows 3, 5 and 7 are the bar lines. Once row 6 holds "x!y" it comes third among the rows read,
  // so its column 2 is NomsMesures[3].
  Numerotation n(dur_test::pistes({{"!", "!", "!"}}));
  n.s.table.set(6, 1, "x!y");  // the note of bar 2
  n.s.table.set(6, 2, "zz");
  n.s.PisteReference = 1;
  n.comptage();
  ASSERT_EQ(n.b.NomsMesures[3], "zz");
  n.s.table.set(6, 2, "ww");
  n.comptage();
  EXPECT_EQ(n.b.NomsMesures[3], "ww");
}

// A row deleted in the first track moves the reference track (the second)
// up; a bar line of the reference track then written one row further (as
// an undo puts rows back) is followed from the journal too, and the labels
// are those of a whole count.
TEST(BarNumbering, ABarLineRewrittenBelowAMoveOfRowsIsFollowed) {
  Numerotation n(dur_test::pistes({{"!", "!", "!"}, {"!", "!", "!", "!"}}));
  n.s.PisteReference = 2;
  n.comptage();
  // Read after the first count, which has to be whole; the two counts after the edits must leave
  // it unchanged.
  const int64_t complets = n.b.comptagesComplets();
  // The note of bar 1 of track 1 deleted, as F5 does.
  const int32_t N = n.s.NbreLignes;
  // Track 1 takes rows 1 to 8. Without row 4, track 2 starts at row 8 and its bar lines stand at
  // 10, 12 and on, so its second one is row 12 below.
  n.s.table.decalerLignes(5, N, -1, 3);
  for (int c = 0; c <= 3; ++c) n.s.table.cell(N, c).clear();
  n.s.NbreLignes = N - 1;
  n.comptage();
  // Track 2's second bar line and the note before it exchanged.
  const int32_t barre = 12;
  ASSERT_EQ(n.s.table.get(barre, 1), "!");
  for (int c = 1; c <= 3; ++c) {
    const std::string t = n.s.table.get(barre, c);
    n.s.table.set(barre, c, n.s.table.get(barre - 1, c));
    n.s.table.set(barre - 1, c, t);
  }
  n.comptage();
  EXPECT_EQ(n.b.comptagesComplets(), complets);

  Numerotation entiere({});
  for (int32_t r = 0; r <= n.s.NbreLignes; ++r)
    for (int c = 0; c <= 3; ++c) entiere.s.table.set(r, c, n.s.table.get(r, c));
  entiere.s.NbreLignes = n.s.NbreLignes;
  // The same reference track is needed, as the labels compared below are read from it.
  entiere.s.PisteReference = 2;
  entiere.comptage();
  EXPECT_EQ(dur_test::lignes(n.s), dur_test::lignes(entiere.s));
  EXPECT_EQ(n.b.NomsMesures, entiere.b.NomsMesures);
  EXPECT_EQ(n.b.indexBarres(), entiere.b.indexBarres());
}
