// The piano codes made ready for the durations screen: the three cleaning
// passes over a track's codes, and the replay into rows of the song table
// with the bars marked by the marking button labelled.
#include "pitch/Nettoyage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/App.h"
#include "common/NoteNames.h"
#include "support/TestApp.h"

namespace {

using Codes = std::vector<int16_t>;
// A keyboard calibrated on 24 and 106: keys 25..105 are notes.
constexpr pitch::BornesClavier kBornes{24, 106};

Codes nettoyer(const Codes& piste, pitch::BornesClavier bornes = kBornes) {
  pitch::EnregistrementPiano enr;
  enr.CodesPiste[1] = piste;
  pitch::NettoyerCodesPiano(enr, 2, bornes);
  return enr.CodesPiste[1];
}

TEST(Nettoyage, TheThreePassesOverATrack) {
  struct Cas {
    const char* nom;
    Codes avant, apres;
    pitch::BornesClavier bornes = kBornes;
  } cas[] = {
      {"a second press of a held key goes with the release that would be its own", {60, 60, -60, -60}, {60, -60}},
      {"a lone release goes", {-62}, {}},
      {"a release of a key not held goes, the notes around it stay", {60, -62, -60}, {60, -60}},
      {"a press never released goes", {64}, {}},
      {"presses never released go, the latest first", {64, 60, 67, -60, 62}, {60, -60}},
      {"a code 0 and keys beyond 127 go", {0, 60, 200, -60, -128}, {60, -60}},
      {"one sustain gesture stays whole", {3, -3, 3, -3}, {3, -3, 3, -3}},
      {"two gestures in a row keep five codes and the last", {3, -3, 3, -3, 3, -3, 3, -3}, {3, -3, 3, -3, 3, -3}},
      {"a run of six pedal codes loses its sixth", {3, -3, 3, -3, 3, -3, 60, -60}, {3, -3, 3, -3, 3, 60, -60}},
      {"codes around a run are never cut", {60, 3, -3, -60, 3, -3, 3, -3}, {60, 3, -3, -60, 3, -3, 3, -3}},
      {"a key held across a release and a later press is released at once",
       {60, 64, -64, 67, -67, -60},
       {60, -60, 64, -64, 67, -67}},
      {"a chord released in another order stays", {60, 64, 67, -64, -67, -60}, {60, 64, 67, -64, -67, -60}},
      {"a command key pressed after a release does not count", {60, 64, -64, 126, -126, -60}, {60, 64, -64, 126, -126, -60}},
      {"command keys move with the notes they were among",
       {60, 64, -64, 126, -126, 67, -67, -60},
       {60, -60, 64, -64, 126, -126, 67, -67}},
      {"a bass note held under a melody, then another",
       {40, 60, -60, 62, -62, -40, 43, 64, -64, 65, -65, -43},
       {40, -40, 60, -60, 62, -62, 43, -43, 64, -64, 65, -65}},
      {"a press followed by its release is passed over", {60, -60, 64, -64}, {60, -60, 64, -64}},
      {"an extreme key is never moved", {20, 64, -64, 67, -67, -20}, {20, 64, -64, 67, -67, -20}},
      // With the pedal codes among the notes, a run cut to five leaves a
      // press of key 3 with no release: it is dropped.
      {"a note left unreleased by the pedal pass is dropped",
       {3, -3, 3, -3, 3, -3, 60, -60},
       {3, -3, 3, -3, 60, -60},
       {2, 106}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(nettoyer(c.avant, c.bornes), c.apres);
  }
}

// The passes as a walk that removes and moves one code at a time, for
// comparison with the cleaning in one sweep per pass.
Codes nettoyerPasAPas(Codes v, pitch::BornesClavier b) {
  auto oter = [&](size_t p) { v.erase(v.begin() + static_cast<std::ptrdiff_t>(p)); };
  // Unbalanced codes.
  std::array<size_t, 128> tenue{};
  for (size_t k = 0; k < v.size();) {
    const int c = v[k], t = std::abs(c);
    if (c == 0 || t > 127 || (c > 0 && tenue[static_cast<size_t>(t)] > 0) ||
        (c < 0 && tenue[static_cast<size_t>(t)] == 0)) {
      oter(k);
      continue;
    }
    tenue[static_cast<size_t>(t)] = c > 0 ? k + 1 : 0;
    ++k;
  }
  for (;;) {
    auto it = std::max_element(tenue.begin(), tenue.end());
    if (*it == 0) break;
    oter(*it - 1);
    *it = 0;
  }
  // Runs of pedal codes.
  for (size_t k = 0; k < v.size(); ++k) {
    if (std::abs(v[k]) != 3) continue;
    size_t fin = k;
    while (fin < v.size() && std::abs(v[fin]) == 3) ++fin;
    const size_t n = fin - k;
    if (n == 6) oter(k + 5);
    else if (n >= 7)
      for (size_t i = 0; i < n - 6; ++i) oter(k + 5);
    const size_t reste = n <= 5 ? n : n == 6 ? 5 : 6;
    k += reste - 1;
  }
  // Keys held across a release and a later press.
  auto commande = [&](int t) { return t <= b.basse || t >= b.haute; };
  for (size_t k = 0; k < v.size(); ++k) {
    const int c = v[k];
    if (commande(std::abs(c))) continue;
    if (k + 1 < v.size() && v[k + 1] == -c) {
      ++k;
      continue;
    }
    if (c < 0) continue;
    size_t n = k + 1;
    while (n < v.size() && v[n] != -c) ++n;
    EXPECT_LT(n, v.size()) << "every note is released";
    bool relache = false, tot = false;
    for (size_t i = k + 1; i < n; ++i) {
      if (commande(std::abs(v[i]))) continue;
      if (v[i] < 0) relache = true;
      else if (relache) tot = true;
    }
    if (!tot) continue;
    for (size_t i = n; i > k + 1; --i) v[i] = v[i - 1];
    v[k + 1] = static_cast<int16_t>(-c);
  }
  return v;
}

TEST(Nettoyage, TheSweepsGiveWhatTheWalkCodeByCodeGives) {
  // Notes, pedal codes, extreme keys and faulty codes in any order.
  const int touches[] = {3, 3, 3, 20, 60, 62, 64, 67, 60, 64, 126, 0, 130};
  std::mt19937 alea(11);
  for (int cas = 0; cas < 3000; ++cas) {
    Codes v(alea() % 40);
    for (int16_t& c : v) {
      const int t = touches[alea() % std::size(touches)];
      c = static_cast<int16_t>(alea() % 2 ? t : -t);
    }
    SCOPED_TRACE(::testing::PrintToString(v));
    ASSERT_EQ(nettoyer(v), nettoyerPasAPas(v, kBornes));
  }
}

TEST(Nettoyage, EveryTrackIsCleanedTheFreeTrackAndTracksBeyondAreLeft) {
  pitch::EnregistrementPiano enr;
  enr.CodesPiste[1] = {60, 60, -60, -60};
  enr.CodesPiste[2] = {-62, 62, -62};
  enr.CodesPiste[3] = {64};  // the free track: not recorded
  pitch::NettoyerCodesPiano(enr, 3, kBornes);
  EXPECT_EQ(enr.CodesPiste[1], (Codes{60, -60}));
  EXPECT_EQ(enr.CodesPiste[2], (Codes{62, -62}));
  EXPECT_EQ(enr.CodesPiste[3], (Codes{64}));
  // More tracks declared than the table holds: those it holds are cleaned,
  // the others passed over.
  pitch::NettoyerCodesPiano(enr, 40, kBornes);
  EXPECT_EQ(enr.CodesPiste[3], Codes{});
}

}  // namespace

namespace {

const std::string V = ",,,,,,,";

// The replay through the decoder of the application as it is wired.
struct Replay {
  testing_support::TestApp t;
  app::App& a = *t;
  pitch::EnregistrementPiano enr;

  Replay() { enr.vider(); }
  // Tracks 1..n recorded (the free track n + 1 not replayed).
  pitch::ResultatRejeu rejouer(int n) { return pitch::RejouerCodesPiano(enr, n + 1, kBornes, a.song, a.grid); }
  std::string note(int touche) const { return tl::libelleNote(touche, a.grid.NomsLettres(), a.grid.NomsBemols()); }
  std::vector<std::string> colonne(int c) const {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= a.song.LigneCourante; ++r) v.push_back(a.song.table.get(r, c));
    return v;
  }
  // A mark of track t: bar `mesure`, made with the marking button or not.
  void marque(int t, int32_t j, int32_t mesure, bool bouton) {
    enr.setBarre(t, 0, std::max(enr.barre(t, 0), j));
    enr.setBarre(t, j, mesure);
    enr.setPisteBarre(t, j, bouton ? t : 0);
  }
};

struct Rejeu : ::testing::Test, Replay {};

TEST_F(Rejeu, ANoteOpensAndClosesItsGroupUnderTheTrackRow) {
  enr.CodesPiste[1] = {60, -60};
  const pitch::ResultatRejeu r = rejouer(1);
  EXPECT_EQ(r.pistes, 1);
  EXPECT_EQ(a.song.LigneCourante, 2);
  EXPECT_EQ(colonne(0), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(colonne(1), (std::vector<std::string>{"P", note(60)}));
  EXPECT_EQ(colonne(2), (std::vector<std::string>{"1", V}));
  EXPECT_EQ(colonne(3), (std::vector<std::string>{"", V}));
  EXPECT_EQ(a.song.NbreColonnes, 4);
}

TEST_F(Rejeu, ATrackEndingOnACommandKeyIsClosedByKeyTwo) {
  // The bar mark of the last bar is written only by the press of key 2.
  enr.CodesPiste[1] = {60, -60, 126, -126};
  const pitch::ResultatRejeu r = rejouer(1);
  EXPECT_EQ(colonne(1), (std::vector<std::string>{"P", note(60), "!"}));
  EXPECT_EQ(r.HauteurNoteEnCours, 2);
  EXPECT_EQ(r.NumeroMesure, 2);
  // A track ending on a note gets no extra key.
  enr.CodesPiste[1] = {126, -126, 60, -60};
  EXPECT_EQ(rejouer(1).HauteurNoteEnCours, 60);
}

TEST_F(Rejeu, EachTrackOpensWithItsNumberAndEarlierRowsAreEmptied) {
  for (int32_t r = 1; r <= 30; ++r)
    for (int c = 0; c <= 3; ++c) a.song.table.set(r, c, "x");
  a.song.NbreLignes = a.song.LigneCourante = 30;
  enr.CodesPiste[1] = {60, -60};
  enr.CodesPiste[2] = {64, -64};
  const pitch::ResultatRejeu r = rejouer(2);
  EXPECT_EQ(r.pistes, 2);
  EXPECT_EQ(colonne(1), (std::vector<std::string>{"P", note(60), "P", note(64)}));
  EXPECT_EQ(a.song.table.get(3, 2), "2");
  for (int c = 0; c <= 3; ++c) EXPECT_EQ(a.song.table.get(5, c), "") << c;
}

TEST_F(Rejeu, BarsMarkedWithTheButtonAreLabelled) {
  struct Cas {
    const char* nom;
    bool bouton;
    std::string ligne;
  } cas[] = {{"marked with the button", true, "! piano=12"}, {"tapped at the keyboard", false, "!"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Replay f;
    // Bar 11, a bar line, bar 12.
    f.enr.CodesPiste[1] = {60, -60, 126, -126, 62, -62};
    f.marque(1, 1, 11, false);
    f.marque(1, 2, 12, c.bouton);
    f.rejouer(1);
    EXPECT_EQ(f.colonne(1), (std::vector<std::string>{"P", f.note(60), c.ligne, f.note(62)}));
  }
}

TEST_F(Rejeu, MarksBeyondATracksBarLinesAreNotPlacedAndLeaveTheNextTrack) {
  // Track 1 has one bar line but four marks; track 2 one bar line, marked.
  enr.CodesPiste[1] = {60, -60, 126, -126, 62, -62};
  for (int32_t j = 1; j <= 4; ++j) marque(1, j, j, true);
  enr.CodesPiste[2] = {64, -64, 126, -126, 65, -65};
  marque(2, 1, 1, false);
  marque(2, 2, 7, true);
  rejouer(2);
  EXPECT_EQ(colonne(1), (std::vector<std::string>{"P", note(60), "! piano=2", note(62), "P", note(64),
                                                  "! piano=7", note(65)}));
}

// The labels over rows written by hand: column 1 of each row, the "P" rows
// of the tracks found in it.
TEST_F(Rejeu, TheLabelsWalkEachTrackFromItsOwnRow) {
  struct Cas {
    const char* nom;
    std::vector<std::string> lignes;
    std::vector<std::vector<std::pair<int32_t, bool>>> marques;  // per track: bar, made with the button
    std::vector<std::string> attendu;
  } cas[] = {
      {"mark 1 is the start of the track",
       {"P", "n", "!", "n", "!", "n"},
       {{{1, true}, {2, true}, {3, false}}},
       {"P", "n", "! piano=2", "n", "!", "n"}},
      {"a track that opens on a bar line: that line is mark 1",
       {"P", "!", "n", "!", "n"},
       {{{1, true}, {2, true}}},
       {"P", "! piano=1", "n", "! piano=2", "n"}},
      {"blanks before the bar line are passed over",
       {"P", "n", "  !", "n"},
       {{{1, false}, {5, true}}},
       {"P", "n", "  ! piano=5", "n"}},
      {"two marks too many stay unplaced; the next track is labelled all the same",
       {"P", "n", "!", "n", "P", "n", "!", "n", "!"},
       {{{1, true}, {2, true}, {3, true}, {4, true}}, {{1, false}, {8, true}, {9, true}}},
       {"P", "n", "! piano=2", "n", "P", "n", "! piano=8", "n", "! piano=9"}},
      {"a track with no mark", {"P", "!", "P", "n", "!"}, {{}, {{1, false}, {3, true}}}, {"P", "!", "P", "n", "! piano=3"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Replay f;
    std::vector<int32_t> debuts;
    for (size_t i = 0; i < c.lignes.size(); ++i) {
      const auto r = static_cast<int32_t>(i) + 1;
      f.a.song.table.set(r, 1, c.lignes[i]);
      if (c.lignes[i] == "P") debuts.push_back(r);
    }
    f.a.song.LigneCourante = static_cast<int32_t>(c.lignes.size());
    f.enr.viderBarres();
    f.enr.setBarre(1, 0, 0);
    for (size_t t = 0; t < c.marques.size(); ++t)
      for (size_t j = 0; j < c.marques[t].size(); ++j)
        f.marque(static_cast<int>(t) + 1, static_cast<int32_t>(j) + 1, c.marques[t][j].first, c.marques[t][j].second);
    pitch::etiqueterMesures(f.enr, debuts, f.a.song);
    EXPECT_EQ(f.colonne(1), c.attendu);
  }
}

}  // namespace
