// The event timeline of a durations table: note-offs where each note's own
// duration ends, track ends, signatures of the reference track, bar counts,
// muted tracks; and the same timeline as a plain entry-by-entry walk gives.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "common/Text.h"
#include "velocities/Evenements.h"
#include "velocities/EvenementsFixture.h"

namespace {

using evt_test::Ligne;
using Textes = std::vector<std::string>;

// One build with everything the tests look at: the event list, the timeline entries, the result,
// and the table itself. The table is kept because building rewrites it: an "S" row of a cadence
// bar turns into a 177 row, and the random comparison checks that too.
struct Construit {
  tl::TableGrille t;
  tl::ListeEvenements ev;
  velocities::Chronologie ch;
  velocities::ResultatChronologie res;
};

// The row count handed over is the size of the list, so the rows given are the whole table.
// muettes holds the numbers of the tracks to mute, none by default.
Construit construire(const std::vector<Ligne>& lignes, const std::vector<int32_t>& muettes = {}) {
  Construit c{evt_test::table(lignes), {}, {}, {}};
  c.res = velocities::ConstruireEvenements(c.t, static_cast<int32_t>(lignes.size()), muettes, c.ev, c.ch);
  return c;
}

// The head of a track: start, 4/4, one sharp, first bar line.
std::vector<Ligne> tete(int ordinal) { return {{"P", std::to_string(ordinal), ""}, {"M", "4/4", ""}, {"K#1", "", ""}, {"!", "", ""}}; }

// Takes its first list by value, so the caller's own vector changes only when the result is
// assigned back to it.
std::vector<Ligne> avec(std::vector<Ligne> a, const std::vector<Ligne>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Rows are written as code, own duration, time to the next row. In the expected texts the number
// after "d" is the time from that event to the following one, not the time before it.
struct Cas {
  const char* nom;
  std::vector<Ligne> lignes;
  Textes piste1;
};
// gtest finds this overload through the namespace of Cas, so the two must stay together. Without
// it a failing parameter would be printed as raw bytes.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }


class Timeline : public ::testing::TestWithParam<Cas> {};

// The status is asserted first, so a refused build stops here instead of failing with a confusing
// difference between event lists.
TEST_P(Timeline, Track1Events) {
  const Cas& cas = GetParam();
  const Construit c = construire(cas.lignes);
  ASSERT_EQ(c.res.statut, velocities::StatutEvenements::Ok);
  EXPECT_EQ(evt_test::piste(c.ev, 1), cas.piste1);
}

// The case names become test names, so they must be unique and hold only letters, digits or
// underscores. In NoteLongerThanTheGapSplitsTheNextEntry, note 60 lasts 600 but 62 starts after
// 480: the 480 that follow 62 split into 120 up to Off60 (600 - 480) and 360 up to Off62. In the
// chord case rows 64 and 67 have no duration of their own and take the 480 of row 60, so the three
// offs fall together.
INSTANTIATE_TEST_SUITE_P(
    Cases, Timeline,
    ::testing::Values(
        Cas{"ChordOffsAfterItsLastRowInReverseRowOrder",
            avec(tete(1), {{"60", "480", ""}, {"64", ",,,,,,,", ""}, {"67", ",,,,,,,", "480"}, {"72", "240", "240"}}),
            {"On20004/4 d0", "On30001/0 d0", "On24000/1 d0", "On60/63 d0", "On64/63 d0", "On67/63 d480", "Off67 d0",
             "Off64 d0", "Off60 d0", "On72/63 d240", "Off72 d0"}},
        Cas{"NoteLongerThanTheGapSplitsTheNextEntry",
            avec(tete(1), {{"60", "600", "480"}, {"62", "480", "480"}, {"64", "240", "240"}}),
            {"On20004/4 d0", "On30001/0 d0", "On24000/1 d0", "On60/63 d480", "On62/63 d120", "Off60 d360",
             "Off62 d0", "On64/63 d240", "Off64 d0"}},
        Cas{"LastNoteSoundsPastItsFollowingDuration",
            avec(tete(1), {{"60", "960", "240"}}),
            {"On20004/4 d0", "On30001/0 d0", "On24000/1 d0", "On60/63 d960", "Off60 d0"}},
        Cas{"LastNoteShorterThanItsFollowingDuration",
            avec(tete(1), {{"60", "120", "480"}}),
            {"On20004/4 d0", "On30001/0 d0", "On24000/1 d0", "On60/63 d120", "Off60 d360"}},
        Cas{"BoundRowGivesOnAndOff127",
            {{"P", "1", ""}, {"M", "4/4", ""}, {"K#1", "", ""}, {"127 Borne", "240", "240"}, {"!", "", ""}, {"60", "240", "240"}},
            {"On20004/4 d0", "On30001/0 d0", "On127/63 d240", "Off127 d0", "On24000/1 d0", "On60/63 d240",
             "Off60 d0"}},
        Cas{"FirstBarCompletedByAnSRow",
            {{"P", "1", ""}, {"M", "4/4", ""}, {"K#1", "", ""}, {"60", "240", "240"}, {"S", "", "240"}, {"!", "", ""},
             {"62", "960", "960"}},
            {"On20004/4 d0", "On30001/0 d0", "On60/63 d240", "Off60 d240", "On24000/1 d0", "On62/63 d960",
             "Off62 d0"}},
        Cas{"SRowOfACadenceBarIsARest",
            {{"P", "1", ""}, {"M", "4/4", ""}, {"K#1", "", ""}, {"! <>", "", ""}, {"60", "240", "240"},
             {"S", "", "240"}, {"!", "", ""}, {"62", "240", "240"}},
            {"On20004/4 d0", "On30001/0 d0", "On24001/1 d0", "On60/63 d240", "Off60 d0", "On177/63 d240",
             "On24002/2 d0", "On62/63 d240", "Off62 d0"}},
        Cas{"CadenceCodesOpenCloseThenPlain",
            avec(tete(1), {{"60", "240", "240"}, {"!<>", "", ""}, {"62", "240", "240"}, {"!", "", ""},
                           {"64", "240", "240"}, {"!", "", ""}, {"65", "240", "240"}}),
            {"On20004/4 d0", "On30001/0 d0", "On24000/1 d0", "On60/63 d240", "Off60 d0", "On24001/2 d0",
             "On62/63 d240", "Off62 d0", "On24002/3 d0", "On64/63 d240", "Off64 d0", "On24000/4 d0",
             "On65/63 d240", "Off65 d0"}},
        Cas{"FlatKeyAndRowsAfterTheLastNoteDropped",
            {{"P", "1", ""}, {"M", "3/8", ""}, {"Kb3", "", ""}, {"!", "", ""}, {"60", "240", "240"}, {"!", "", ""},
             {"M", "2/4", ""}},
            {"On20003/8 d0", "On29997/0 d0", "On24000/1 d0", "On60/63 d240", "Off60 d0"}},
        Cas{"WarningRowsTakeNoPart",
            avec(tete(1), {{"@", "", ""}, {"60", "240", "240"}, {"@", "", ""}, {"62", ",,,,,,,", "240"}}),
            {"On20004/4 d0", "On30001/0 d0", "On24000/1 d0", "On60/63 d240", "Off60 d0", "On62/63 d240",
             "Off62 d0"}}),
    [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.nom); });

TEST(Timeline, SignaturesOnlyFromTheReferenceTrackBarsCountedPerTrack) {
  // Track 2 has the most bar lines: its signatures become events.
  std::vector<Ligne> l = avec(tete(1), {{"60", "960", "960"}});
  // Two bar lines here against one in track 1. The signatures of the two tracks differ, so the
  // events show which track supplied them.
  l = avec(l, {{"P", "2", ""}, {"M", "3/4", ""}, {"Kb2", "", ""}, {"!", "", ""}, {"48", "720", "720"},
               {"!", "", ""}, {"50", "720", "720"}});
  const Construit c = construire(l);
  EXPECT_EQ(c.res.PisteReference, 2);
  EXPECT_EQ(c.res.PisteCourante, 2);
  EXPECT_EQ(evt_test::piste(c.ev, 1), (Textes{"On24000/1 d0", "On60/63 d960", "Off60 d0"}));
  EXPECT_EQ(evt_test::piste(c.ev, 2), (Textes{"On20003/4 d0", "On29998/0 d0", "On24000/1 d0", "On48/63 d720",
                                             "Off48 d0", "On24000/2 d0", "On50/63 d720", "Off50 d0"}));
  // These sizes depend on each other: the limit lies three below the size, and the last track must
  // end at least one entry below the limit.
  EXPECT_EQ(c.ev.count(), c.res.Taille);
  EXPECT_EQ(c.res.LimiteEvenements, c.res.Taille - 3);
  EXPECT_LE(c.ev.FinPiste[2], c.res.LimiteEvenements - 1);
}

// With zero bar lines on both sides the tie goes to the first track, and the 3/4 of track 2 gives
// no event.
TEST(Timeline, NoBarLineAnywhereMakesTrack1TheReference) {
  const Construit c = construire({{"P", "1", ""}, {"M", "4/4", ""}, {"K#0", "", ""}, {"60", "240", "240"},
                                  {"P", "2", ""}, {"M", "3/4", ""}, {"48", "240", "240"}});
  EXPECT_EQ(c.res.PisteReference, 1);
  EXPECT_EQ(evt_test::piste(c.ev, 1), (Textes{"On20004/4 d0", "On30000/0 d0", "On60/63 d240", "Off60 d0"}));
  EXPECT_EQ(evt_test::piste(c.ev, 2), (Textes{"On48/63 d240", "Off48 d0"}));
}

// Muting shortens each nonzero wait of the track to 2 ticks and leaves the zero waits alone, so
// 240, 240, 0, 0 becomes 2, 2, 0, 0 after the notes. The order of the events has to match the
// unmuted build, and track 1 must not change at all.
TEST(Timeline, MutedTrackKeepsItsOrderTwoTicksAnEvent) {
  std::vector<Ligne> l = avec(tete(1), {{"60", "480", "240"}, {"62", "240", "240"}});
  l = avec(l, avec(tete(2), {{"48", "480", "240"}, {"50", "240", "240"}}));
  const Construit normal = construire(l);
  const Construit muet = construire(l, {2});
  EXPECT_EQ(evt_test::piste(muet.ev, 1), evt_test::piste(normal.ev, 1));
  EXPECT_EQ(evt_test::piste(muet.ev, 2),
            (Textes{"On24000/1 d0", "On48/63 d2", "On50/63 d2", "Off50 d0", "Off48 d0"}));
  EXPECT_EQ(evt_test::piste(normal.ev, 2),
            (Textes{"On24000/1 d0", "On48/63 d240", "On50/63 d240", "Off50 d0", "Off48 d0"}));
}

TEST(Timeline, NotePastItsTrackEndStopsWithTheTrack) {
  // 40000 ticks reach beyond the sentinel: the note-off stays in track 1.
  std::vector<Ligne> l = avec(tete(1), {{"60", "40000", "240"}});
  l = avec(l, avec(tete(2), {{"48", "240", "240"}, {"50", "240", "240"}}));
  const Construit c = construire(l);
  // The note is cut at the 240 ticks its track still has, and track 2 starts without a stray
  // Off60.
  EXPECT_EQ(evt_test::piste(c.ev, 1),
            (Textes{"On20004/4 d0", "On30001/0 d0", "On24000/1 d0", "On60/63 d240", "Off60 d0"}));
  EXPECT_EQ(evt_test::piste(c.ev, 2), (Textes{"On24000/1 d0", "On48/63 d240", "Off48 d0", "On50/63 d240", "Off50 d0"}));
}

TEST(Timeline, TrailingTrackStartKeepsTheLastTrackWhole) {
  // A table ending on an empty "P" row: the last track with notes still ends
  // where its last note does, and the list knows where it ends.
  const Construit c = construire(avec(avec(tete(1), {{"60", "240", "480"}}), {{"P", "2", ""}}));
  // The empty track does not count as the current one. The off of note 60 keeps the 240 ticks left
  // of its 480.
  EXPECT_EQ(c.res.PisteCourante, 1);
  EXPECT_EQ(evt_test::piste(c.ev, 1),
            (Textes{"On20004/4 d0", "On30001/0 d0", "On24000/1 d0", "On60/63 d240", "Off60 d240"}));
}

// Entries are numbered from 1 and index 0 is not checked. A row entry holds its row number and
// link 0. A note-off entry holds row 0 and links to the row of the note it ends, here row 6 before
// row 5 because the later chord row is closed first.
TEST(Timeline, EntriesNameTheirRowsAndTheNotesTheyEnd) {
  const Construit c = construire(avec(tete(1), {{"60", "480", ""}, {"64", ",,,,,,,", "480"}}));
  const auto& ch = c.ch;
  ASSERT_EQ(ch.NbreEntrees, 8);
  const std::vector<int32_t> lignes{1, 2, 3, 4, 5, 6, 0, 0}, liens{0, 0, 0, 0, 0, 0, 6, 5};
  for (int32_t j = 1; j <= 8; ++j) {
    EXPECT_EQ(ch.LignesNotes[static_cast<size_t>(j)], lignes[static_cast<size_t>(j - 1)]) << j;
    EXPECT_EQ(ch.LienNoteOff[static_cast<size_t>(j)], liens[static_cast<size_t>(j - 1)]) << j;
  }
  // Bar lines in the middle keep the no-time mark; signatures take none.
  EXPECT_EQ(ch.DureeCalculee[2], 0);
  EXPECT_EQ(ch.DureeCalculee[4], velocities::kSansDuree);
  EXPECT_EQ(ch.DureeCalculee[5], 0);
  EXPECT_EQ(ch.DureeCalculee[6], 480);
}

// 129 tracks of one note each must be refused through the status.
TEST(Timeline, TooManyTracksIsRefused) {
  std::vector<Ligne> l;
  for (int k = 1; k <= 129; ++k) l = avec(l, {{"P", std::to_string(k), ""}, {"60", "240", "240"}});
  const Construit c = construire(l);
  EXPECT_EQ(c.res.statut, velocities::StatutEvenements::TropDePistes);
}

// ---------------------------------------------------------------------------
// The timeline as a plain walk: each note's entry found from the list's
// start, its note-off inserted where the walk ends; against random tables.

struct Plain {
  // Three parallel lists, one slot per entry: ln is the table row, or 0 for a note-off; lk is the
  // row of the note that a note-off ends, or 0; dc is the time up to the next entry. Inserting or
  // dropping an entry must touch all three.
  std::vector<int32_t> ln, lk;
  std::vector<int64_t> dc;
};

// Slow on purpose of clarity: one entry per row first, then the note-offs inserted row by row,
// then the tail trimmed and the added time removed. The table is taken by reference because
// cadence "S" rows are rewritten in it.
Plain marche(tl::TableGrille& t, int32_t N) {
  auto c1 = [&](int32_t r) -> const std::string& { return t.get(r, 1); };
  auto note = [&](int32_t r) { return tl::Val(c1(r)) > 0; };
  auto noteOuSilence = [&](int32_t r) { return note(r) || tl::trim(c1(r)) == "S"; };
  auto piste = [&](int32_t r) { return tl::trim(c1(r)) == "P"; };
  auto structure = [&](int32_t r) {
    const auto s = tl::trim(c1(r));
    return s == "P" || s == "M" || (!s.empty() && (s[0] == 'K' || s[0] == '!'));
  };
  Plain p;
  // Lengthens the last note or rest so far by 31000, so that a note sounding past its following
  // time still meets an entry long enough for its off. With 960 own and 240 following, the entry
  // holds 31240 and splits into 960 and 30280. Taking 31000 away later gives a negative number,
  // which is raised to 0.
  auto sentinelle = [&] {
    for (size_t j = p.ln.size(); j-- > 0;)
      if (j == 0 || (p.ln[j] > 0 && noteOuSilence(p.ln[j]))) {
        p.dc[j] += 31000;
        return;
      }
  };
  for (int32_t r = 1; r <= N; ++r) {
    const auto s = tl::trim(c1(r));
    if (s == "@") continue;
    p.ln.push_back(r);
    p.lk.push_back(0);
    // Notes and rests take their following time, signatures take 0, and track starts and bar lines
    // get the 900600 mark, which the walk steps over. The mark must equal the timeline's own,
    // since the entries are compared directly.
    if (noteOuSilence(r)) p.dc.push_back(tl::CLng(tl::Val(t.get(r, 3))));
    else p.dc.push_back(s == "M" || (!s.empty() && s[0] == 'K') ? 0 : 900600);
    // The track just finished is closed when the next "P" row arrives, or at the last row for the
    // final track.
    if ((piste(r) && tl::Val(t.get(r, 2)) > 1) || r == N) sentinelle();
  }
  // Searches without a bound, so it may only be asked for rows that have an entry; "@" rows have
  // none.
  auto entree = [&](int32_t r) {
    size_t j = 0;
    while (p.ln[j] != r) ++j;
    return j;
  };
  for (int32_t r = 1; r <= N; ++r) {
    if (tl::trim(c1(r)) == "S") {
      bool cadence = false;
      int vus = 0;
      // Looks back over at most two structure rows. With "! <>", 60, S the first one met already
      // carries the "<>", so this S belongs to a cadence bar.
      for (int32_t q = r - 1; q >= 1 && vus < 2; --q) {
        if (c1(q).find("<>") != std::string::npos) cadence = true;
        if (structure(q)) ++vus;
      }
      const size_t j = entree(r);
      // The row becomes a 177 note that keeps its own time. The continue skips the insertion
      // below, so it gets no note-off, unlike a row written as 177 from the start.
      if (cadence) {
        t.set(r, 1, "177");
        t.set(r, 2, "2");
        continue;
      }
      // Outside a cadence the rest gives its time to the nearest earlier note or note-off of the
      // same track and keeps 0. After 60 with 240/240, an S of 240 turns "Off60 d0" into "Off60
      // d240".
      for (size_t k = j; k-- > 0;) {
        if (p.ln[k] > 0 && piste(p.ln[k])) break;
        if (p.ln[k] == 0 || note(p.ln[k])) {
          p.dc[k] += p.dc[j];
          p.dc[j] = 0;
          break;
        }
      }
      continue;
    }
    if (!note(r)) continue;
    int64_t d = tl::CLng(tl::Val(t.get(1, 2)));
    // A row without a duration of its own, such as a chord row, takes that of the nearest note row
    // above that has one.
    for (int32_t q = r; q >= 2; --q)
      if (tl::Val(c1(q)) > 0 && tl::Val(t.get(q, 2)) > 0) {
        d = tl::CLng(tl::Val(t.get(q, 2)));
        break;
      }
    // Starts at the note's own entry and uses up its duration. For 600 against 480 then 480: 120
    // remain after the first entry, the second is cut to 120, and the off goes in behind it with
    // 360. An equal time also stops the walk, so a later row's off lands in front of one already
    // there, which gives chords their reverse order.
    for (size_t j = entree(r); j < p.ln.size(); ++j) {
      const int64_t v = p.dc[j];
      if (v >= 900600) continue;
      if (v < d) {
        d -= v;
        continue;
      }
      p.dc[j] = d;
      p.ln.insert(p.ln.begin() + static_cast<std::ptrdiff_t>(j + 1), 0);
      p.lk.insert(p.lk.begin() + static_cast<std::ptrdiff_t>(j + 1), r);
      p.dc.insert(p.dc.begin() + static_cast<std::ptrdiff_t>(j + 1), v - d);
      break;
    }
  }
  auto gardee = [&](size_t j) { return (p.ln[j] > 0 && note(p.ln[j])) || (p.ln[j] == 0 && note(p.lk[j])); };
  // Bar lines, signatures, rests and track starts after the last note or note-off are dropped, but
  // one entry stays whatever it is.
  while (p.ln.size() > 1 && !gardee(p.ln.size() - 1)) {
    p.ln.pop_back();
    p.lk.pop_back();
    p.dc.pop_back();
  }
  for (size_t fin = p.ln.size(); fin > 0;) {
    size_t debut = fin - 1;
    while (debut > 0 && !(p.ln[debut] > 0 && piste(p.ln[debut]))) --debut;
    // From the end of each track backwards, no-time marks become 0 until the first entry with
    // time, which loses the added 31000. Marks further up stay, so bar lines in the middle still
    // read 900600.
    for (size_t j = fin; j-- > debut;) {
      if (p.dc[j] == 900600) {
        p.dc[j] = 0;
      } else if (p.dc[j] > 0) {
        p.dc[j] = std::max<int64_t>(p.dc[j] - 31000, 0);
        break;
      }
    }
    fin = debut;
  }
  return p;
}

// Tracks of bars of notes, chords, rests, warnings and first-bar "S" rows.
std::vector<Ligne> hasard(std::mt19937& g) {
  // Plain remainder instead of a standard distribution: the numbers of mt19937 are fixed by the
  // standard, those of the distributions are not, so the same tables come up with any library.
  auto de = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
  // Own durations go up to 960 while the next row follows after 480 at most, so notes overlap
  // several entries. All stay far below 31000, so each off finds its place inside its track.
  const char* propres[] = {"120", "240", "480", "600", "960", "60"};
  const char* suivantes[] = {"120", "240", "480", "60"};
  std::vector<Ligne> l;
  const int pistes = 1 + de(3);
  for (int k = 1; k <= pistes; ++k) {
    l.push_back({"P", std::to_string(k), ""});
    l.push_back({"M", "4/4", ""});
    l.push_back({"K#" + std::to_string(de(4)), "", ""});
    if (de(3) == 0) {
      if (de(2) == 0) l.push_back({"!<>", "", ""});
      l.push_back({std::to_string(40 + de(40)), propres[de(6)], suivantes[de(4)]});
      l.push_back({"S", "", suivantes[de(4)]});
    }
    const int barres = 1 + de(4);
    for (int b = 0; b < barres; ++b) {
      l.push_back({de(5) == 0 ? "!<>" : "!", "", ""});
      const int notes = 1 + de(5);
      for (int i = 0; i < notes; ++i) {
        if (de(8) == 0) l.push_back({"@", "", ""});
        // The last note of a bar is never a chord member, so a chord ends on a row with time.
        // Likewise the commas appear only from the second note on, where a duration above exists
        // to be taken.
        const bool accord = de(3) == 0 && i + 1 < notes;
        const std::string code = de(10) == 0 ? "177" : std::to_string(30 + de(60));
        l.push_back({code, de(4) == 0 && i > 0 ? ",,,,,,," : propres[de(6)], accord ? "" : suivantes[de(4)]});
      }
    }
  }
  return l;
}

TEST(Timeline, SameEntriesAsTheEntryByEntryWalk) {
  std::mt19937 g(1234);
  for (int essai = 0; essai < 400; ++essai) {
    const std::vector<Ligne> l = hasard(g);
    const auto N = static_cast<int32_t>(l.size());
    // Each side gets its own table from the same rows, since both rewrite theirs.
    Construit c = construire(l);
    tl::TableGrille t = evt_test::table(l);
    const Plain p = marche(t, N);
    // Equal counts first, as the loop reads both sides up to the length of the walk; the timeline
    // is numbered from 1, hence the j + 1.
    ASSERT_EQ(c.ch.NbreEntrees, static_cast<int32_t>(p.ln.size())) << "case " << essai;
    for (size_t j = 0; j < p.ln.size(); ++j) {
      ASSERT_EQ(c.ch.LignesNotes[j + 1], p.ln[j]) << "case " << essai << " entry " << j + 1;
      ASSERT_EQ(c.ch.LienNoteOff[j + 1], p.lk[j]) << "case " << essai << " entry " << j + 1;
      ASSERT_EQ(c.ch.DureeCalculee[j + 1], p.dc[j]) << "case " << essai << " entry " << j + 1;
    }
    for (int32_t r = 1; r <= N; ++r) ASSERT_EQ(c.t.get(r, 1), t.get(r, 1)) << "case " << essai << " row " << r;
  }
}

}  // namespace
