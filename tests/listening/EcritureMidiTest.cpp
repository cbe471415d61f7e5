// The MIDI file writers on event lists built by hand: delta times, chunk
// lengths, signatures, channels, the durations rescaled to tempo 120, what
// writer B leaves out, and two whole files against bytes worked out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/SafeFile.h"
#include "listening/EcritureMidi.h"
#include "listening/EcritureMidiLecteurs.h"
#include "support/TestApp.h"

namespace {

using namespace listening;
using midi_test::hex;
using midi_test::octets;
namespace fs = std::filesystem;

// --- Event lists by hand -----------------------------------------------------------

constexpr int32_t On = 1, Off = 2;
struct Ev {
  int32_t type, hauteur, velocite, duree;
};

// Tracks one after the other, FinPiste set.
tl::ListeEvenements liste(const std::vector<std::vector<Ev>>& pistes) {
  size_t n = 0;
  for (const auto& p : pistes) n += p.size();
  tl::ListeEvenements e;
  e.resize(static_cast<int>(n));
  size_t i = 0;
  for (size_t k = 0; k < pistes.size(); ++k) {
    for (const Ev& v : pistes[k]) {
      ++i;
      e.TypeEvenement[i] = v.type, e.HauteurEvenement[i] = v.hauteur, e.VelociteEvenement[i] = v.velocite;
      e.DureeEvenement[i] = v.duree, e.PisteEvenement[i] = static_cast<int32_t>(k) + 1;
    }
    e.FinPiste[k + 1] = static_cast<int32_t>(i);
  }
  return e;
}

struct Dev {
  std::string type;
  int32_t piste = 1, hauteur = 0, velocite = 0, duree = 0, param = 0, tempo = 0;
};

// The unfolded list of a route that plays rows 1..n in order.
tl::EvenementsDeveloppes developpee(const std::vector<Dev>& v) {
  tl::EvenementsDeveloppes d;
  d.TypeDeveloppe.assign(1, "");
  for (auto* c : {&d.PisteDeveloppe, &d.HauteurDeveloppe, &d.VelociteDeveloppe, &d.DureeDeveloppe, &d.ParamDeveloppe,
                  &d.TempoDeveloppe, &d.LigneDeveloppe})
    c->assign(1, 0);
  int32_t r = 0;
  for (const Dev& x : v) {
    d.TypeDeveloppe.push_back(x.type);
    d.PisteDeveloppe.push_back(x.piste);
    d.HauteurDeveloppe.push_back(x.hauteur);
    d.VelociteDeveloppe.push_back(x.velocite);
    d.DureeDeveloppe.push_back(x.duree);
    d.ParamDeveloppe.push_back(x.param);
    d.TempoDeveloppe.push_back(x.tempo);
    d.LigneDeveloppe.push_back(++r);
  }
  d.NbreEvenementsDeveloppes = r;
  return d;
}

std::string ecrireA(const tl::ListeEvenements& e, int pistes, int reference) {
  std::string s;
  EXPECT_EQ(MidiSurHD(e, pistes, reference, s), StatutEcriture::Ecrit);
  return s;
}

std::string ecrireB(const std::vector<Dev>& v, ParametresParcours p = {}) {
  if (p.NbrePistes == 0) p.NbrePistes = 1;
  std::string s;
  EXPECT_EQ(MidiSurHD_Tempo_Pistes(developpee(v), p, s), StatutEcriture::Ecrit);
  return s;
}

bool contient(const std::string& s, std::string_view h) { return s.find(octets(h)) != std::string::npos; }

// The note chunks' bytes (after the conductor chunk), by chunk.
std::vector<std::string> morceaux(const std::string& s) {
  std::vector<std::string> m;
  for (size_t i = 14; i + 8 <= s.size();) {
    const size_t n = (static_cast<unsigned char>(s[i + 4]) << 24) | (static_cast<unsigned char>(s[i + 5]) << 16) |
                     (static_cast<unsigned char>(s[i + 6]) << 8) | static_cast<unsigned char>(s[i + 7]);
    m.push_back(s.substr(i + 8, n));
    i += 8 + n;
  }
  return m;
}

// --- Delta times and chunks ------------------------------------------------------------

TEST(EcritureMidi, DeltaTimesAsVariableLengthQuantities) {
  struct Cas {
    uint32_t ticks;
    const char* attendu;
    int octets;
  };
  for (const Cas& c : {Cas{0, "00", 1}, Cas{127, "7F", 1}, Cas{128, "81 00", 2}, Cas{240, "81 70", 2},
                       Cas{16383, "FF 7F", 2}, Cas{16384, "81 80 00", 3}, Cas{2097151, "FF FF 7F", 3},
                       Cas{2097152, "81 80 80 00", 4}, Cas{(1u << 28) - 1, "FF FF FF 7F", 4},
                       Cas{1u << 28, "FF FF FF 7F", 4}}) {
    SCOPED_TRACE(c.ticks);
    EXPECT_EQ(Delta(c.ticks).octets, c.octets);
    std::string s;
    Morceau m(s, "MTrk");
    m.delta(c.ticks);
    EXPECT_EQ(hex(s.substr(8)), c.attendu);
  }
  // The groups lowest first, bit 7 on every group above the lowest.
  const Quantite q = Delta(16384);
  EXPECT_EQ(q.groupes[0], 0x00);
  EXPECT_EQ(q.groupes[1], 0x80);
  EXPECT_EQ(q.groupes[2], 0x81);
}

TEST(EcritureMidi, ChunkLengthIsFilledInBigEndian) {
  for (const auto& [taille, attendu] : {std::pair{200, "00 00 00 C8"}, std::pair{300, "00 00 01 2C"},
                                        std::pair{0, "00 00 00 00"}, std::pair{70000, "00 01 11 70"}}) {
    std::string s = "avant";
    Morceau m(s, "MTrk");
    for (int i = 0; i < taille; ++i) m.octet(i);
    EXPECT_EQ(m.fermer(), static_cast<uint32_t>(taille));
    EXPECT_EQ(s.substr(0, 9), "avantMTrk");
    EXPECT_EQ(hex(s.substr(9, 4)), attendu);
  }
}

// --- Writer A -------------------------------------------------------------------------------

TEST(EcritureMidi, SignaturesOfBothWriters) {
  struct Cas {
    const char* nom;
    int32_t codeA, veloA;   // writer A: the code and velocity of the event
    Dev b;                  // writer B: the event
    const char* attendu;   // in both files, but the clocks byte
    const char* horlogesA;  // the message in writer A
    const char* horlogesB;
  };
  const std::vector<Cas> cas = {
      {"6/8", 20006, 8, {"FMes", 1, 0, 0, 8, 6}, "", "FF 58 04 06 03 0C 08", "FF 58 04 06 03 24 08"},
      {"3/4", 20003, 4, {"FMes", 1, 0, 0, 4, 3}, "", "FF 58 04 03 02 0C 08", "FF 58 04 03 02 24 08"},
      {"3 flats", 29997, 0, {"FArm", 1, 0, 0, 0, -3}, "FF 59 02 FD 00", "", ""},
      {"2 sharps", 30002, 0, {"FArm", 1, 0, 0, 0, 2}, "FF 59 02 02 00", "", ""},
      {"no accidental", 30000, 0, {"FArm", 1, 0, 0, 0, 0}, "FF 59 02 00 00", "", ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string a = ecrireA(liste({{{On, c.codeA, c.veloA, 0}, {On, 60, 63, 240}, {Off, 60, 64, 0}}}), 1, 1);
    const std::string b = ecrireB({c.b, {"FM", 1, 60, 80, 240}, {"2", 1, 60, 0, 0}});
    for (const std::string* s : {&a, &b}) EXPECT_TRUE(contient(*s, c.attendu)) << hex(*s);
    EXPECT_TRUE(contient(a, c.horlogesA)) << hex(a);
    EXPECT_TRUE(contient(b, c.horlogesB)) << hex(b);
  }
}

TEST(EcritureMidi, ThreeTracksGiveFourChunksAndTrackThreePlaysOnChannelTwo) {
  const tl::ListeEvenements e = liste({{{On, 60, 63, 240}, {Off, 60, 64, 0}},
                                       {{On, 62, 63, 240}, {Off, 62, 64, 0}},
                                       {{On, 64, 63, 240}, {Off, 64, 64, 0}}});
  const std::string s = ecrireA(e, 3, 1);
  EXPECT_EQ(hex(s.substr(0, 14)), "4D 54 68 64 00 00 00 06 00 01 00 04 00 F0");
  const std::vector<std::string> m = morceaux(s);
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(hex(m[3]), "00 92 40 3F 81 70 82 40 40 00 FF 2F 00");
  EXPECT_EQ(hex(m[0].substr(0, 7)), "00 FF 51 03 07 A1 20") << "tempo 120 first";
}

TEST(EcritureMidi, TracksBeyondTheSixteenthStartTheChannelsAgain) {
  std::vector<std::vector<Ev>> pistes(18, std::vector<Ev>{{On, 60, 63, 240}, {Off, 60, 64, 0}});
  const std::vector<std::string> m = morceaux(ecrireA(liste(pistes), 18, 1));
  ASSERT_EQ(m.size(), 19u);
  for (const auto& [piste, statut] : {std::pair{1, 0x90}, std::pair{16, 0x9F}, std::pair{17, 0x90}, std::pair{18, 0x91}})
    EXPECT_EQ(static_cast<unsigned char>(m[static_cast<size_t>(piste)][1]), statut) << piste;
}

TEST(EcritureMidi, RestsLengthenTheNextDeltaInWriterABarLinesDoNot) {
  // A bar line that carried ticks would still not count.
  const std::vector<std::string> m = morceaux(ecrireA(
      liste({{{On, 60, 63, 240}, {Off, 60, 64, 0}, {On, 177, 63, 120}, {Off, 177, 64, 0}, {On, 24000, 1, 999},
              {On, 62, 63, 240}, {Off, 62, 64, 0}}}),
      1, 1));
  EXPECT_EQ(hex(m[1]), "00 90 3C 3F 81 70 80 3C 40 78 90 3E 3F 81 70 80 3E 40 00 FF 2F 00");
}

TEST(EcritureMidi, SignaturesComeFromTheReferenceTrack) {
  // Track 1 ends on the shortest event but holds no signature: the reference
  // track 2 does, as the conversion leaves it.
  const tl::ListeEvenements e = liste({{{On, 60, 63, 240}, {Off, 60, 64, 0}},
                                       {{On, 20006, 8, 0}, {On, 29997, 0, 0}, {On, 62, 63, 720}, {Off, 62, 64, 5}}});
  const std::string s = ecrireA(e, 2, 2);
  EXPECT_TRUE(contient(s, "00 FF 58 04 06 03 0C 08 00 FF 59 02 FD 00")) << hex(s);
}

TEST(EcritureMidi, PaddingLengthensEachTracksLastEventToTheLongest) {
  tl::ListeEvenements e = liste({{{On, 60, 63, 240}, {Off, 60, 64, 0}},
                                 {{On, 20003, 4, 0}, {On, 62, 63, 480}, {On, 24000, 1, 0}, {On, 177, 63, 240},
                                  {Off, 177, 64, 0}}});
  BourrerPistes(e, 2);
  EXPECT_EQ(e.DureeEvenement[2], 480);
  EXPECT_EQ(e.DureeEvenement[7], 0);
}

TEST(EcritureMidi, NoTrackOrTooManyTracksWriteNothing) {
  std::string s = "x";
  EXPECT_EQ(MidiSurHD(tl::ListeEvenements{}, 0, 0, s), StatutEcriture::AucuneNote);
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(MidiSurHD(liste({{{On, 60, 63, 240}}}), 255, 1, s), StatutEcriture::TropDePistes);
  EXPECT_TRUE(s.empty());
}

// --- Durations at tempo 120 --------------------------------------------------------------------

TEST(EcritureMidi, DurationsAreRescaledToTempo120) {
  struct Cas {
    const char* nom;
    std::vector<Dev> liste;
    std::vector<bool> rampes;  // by table row from 1: ">" in the tempo column
    std::vector<int32_t> attendu;
    int32_t tempoGeneral = 120;  // an imported file's division / 2
  };
  auto note = [](int32_t duree, int32_t tempo = 0) { return Dev{"FM", 1, 60, 64, duree, 0, tempo}; };
  const std::vector<Cas> cas = {
      {"tempo 60 doubles", {note(240, 60), note(100), note(0), note(240)}, {}, {480, 200, 0, 240}},
      {"tempo 240 halves, Int rounds down", {note(241, 240), note(3), note(240)}, {}, {120, 1, 240}},
      {"no tempo on the first event: 120", {note(240), note(120), note(240)}, {}, {240, 120, 240}},
      {"60, then 120 from the third event", {note(240, 60), note(240), note(240, 120), note(240)}, {},
       {480, 480, 240, 240}},
      {"60 to 120 gradually", {note(240, 60), note(240), note(0, 120)}, {false, true, false}, {480, 320, 0}},
      {"120 to 60 gradually", {note(240, 120), note(240), note(0, 60)}, {false, true, false}, {240, 320, 0}},
      {"a time signature keeps its denominator",
       {note(240, 60), Dev{"FMes", 1, 0, 0, 8, 6}, note(240)},
       {},
       {480, 8, 240}},
      // The ticks of an imported file at its division: a quarter note is
      // 2 x TempoGeneral ticks, 240 once written; the last event too.
      {"division 480", {note(480, 120), note(960), note(240)}, {}, {240, 480, 120}, 240},
      {"division 96", {note(96, 120), note(48), note(1), note(96)}, {}, {240, 120, 2, 240}, 48},
      {"division 960 at tempo 60", {note(960, 60), note(480), note(0), note(960)}, {}, {480, 240, 0, 240}, 480},
      {"division 480, 60 to 120 gradually", {note(480, 60), note(480), note(0, 120)}, {false, true, false},
       {480, 320, 0}, 240},
      {"division 480 and a time signature", {note(480, 120), Dev{"FMes", 1, 0, 0, 8, 6}, note(480)}, {},
       {240, 8, 240}, 240},
      {"no general tempo reads as 120", {note(240, 120), note(240)}, {}, {240, 240}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    tl::EvenementsDeveloppes d = developpee(c.liste);
    std::vector<bool> rampes(c.rampes);
    rampes.insert(rampes.begin(), false);  // row 0
    Durees2reelles(d, rampes, c.tempoGeneral);
    EXPECT_EQ(std::vector<int32_t>(d.DureeDeveloppe.begin() + 1, d.DureeDeveloppe.end()), c.attendu);
  }
}

TEST(EcritureMidi, AGradualChangeIsKnownByTheTableRowOfTheSpan) {
  // A route that plays row 5 (tempo 60) then row 6: the ">" on row 6 makes
  // it gradual, whatever the positions in the list.
  tl::EvenementsDeveloppes d = developpee({{"FM", 1, 60, 64, 240, 0, 60}, {"FM", 1, 62, 64, 240}, {"FM", 1, 64, 64, 0, 0, 120}});
  d.LigneDeveloppe = {0, 5, 6, 7};
  std::vector<bool> rampes(8, false);
  rampes[6] = true;
  Durees2reelles(d, rampes, 120);
  EXPECT_EQ(d.DureeDeveloppe[1], 480);
  EXPECT_EQ(d.DureeDeveloppe[2], 320);
}

TEST(EcritureMidi, EmptyEventsGiveTheirTimeToTheNoteOrPedalBefore) {
  struct Cas {
    const char* nom;
    std::vector<Dev> liste;
    std::vector<int32_t> attendu;
  };
  const std::vector<Cas> cas = {
      {"to the note", {{"F1E"}, {"FM", 1, 60, 64, 240}, {"0", 0, 0, 0, 120}}, {0, 360, 0}},
      {"past a bar line, to a note-off", {{"F1E"}, {"2", 1, 60, 0, 240}, {"F1E"}, {""}, {"", 0, 0, 0, 60}}, {0, 300, 0, 0, 0}},
      {"the nearest note lasts nothing: kept", {{"F1E"}, {"FA", 2, 48, 64, 0}, {"0", 0, 0, 0, 120}}, {0, 0, 120}},
      {"nothing above the first event: kept", {{"FM", 1, 60, 64, 240}, {"0", 0, 0, 0, 120}}, {240, 120}},
      {"a time signature is no note", {{"F1E"}, {"FM", 1, 60, 64, 240}, {"FMes", 1, 0, 0, 4, 3}, {"0", 0, 0, 0, 120}},
       {0, 360, 4, 0}},
      {"a pedal after the note keeps its time",
       {{"F1E"}, {"FM", 1, 60, 64, 216}, {"Ped", 1, 3, 127, 24}, {"", 0, 0, 0, 624}},
       {0, 216, 648, 0}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    tl::EvenementsDeveloppes d = developpee(c.liste);
    DeplacerEvenementsVides(d);
    EXPECT_EQ(std::vector<int32_t>(d.DureeDeveloppe.begin() + 1, d.DureeDeveloppe.end()), c.attendu);
  }
}

// --- Writer B -------------------------------------------------------------------------------

TEST(EcritureMidi, WhatWriterBWritesOfEachEvent) {
  // The cases play on track 2, beside a note of track 1: the note-offs that
  // mark the file go into the first chunk only.
  struct Cas {
    const char* nom;
    std::vector<Dev> liste;
    bool melodie;
    std::vector<std::string> attendu;  // note chunks from the `premier`-th
    size_t premier = 2;
  };
  const std::vector<Dev> piste1 = {{"FM", 1, 60, 80, 0}, {"1", 1, 60, 0, 0}};
  auto avec = [&](std::vector<Dev> v) {
    v.insert(v.begin(), piste1.begin(), piste1.end());
    return v;
  };
  const std::vector<Cas> cas = {
      {"FA- is not written, nor its note-off",
       avec({{"FA-", 2, 60, 70, 0}, {"FA", 2, 48, 50, 240}, {"3", 2, 60}, {"4", 2, 48}}),
       false,
       {"00 91 30 32 81 70 81 30 40 00 FF 2F 00"}},
      {"a rest, a bar line or a phrase mark lengthens the next delta",
       avec({{"FA", 2, 48, 50, 240}, {"3", 2, 48}, {"F1E", 2, 2, 0, 10}, {"FR", 2, 0, 0, 20}, {"0", 0, 0, 0, 30},
             {"FA", 2, 50, 50, 240}, {"8", 2, 50}}),
       false,
       {"00 91 30 32 81 70 81 30 40 3C 91 32 32 81 70 81 32 40 00 FF 2F 00"}},
      {"pedals: sustain, sostenuto, soft, kind 0 none, in the accompaniment's chunk; the one left down lifted at "
       "the end",
       avec({{"FA", 2, 48, 50, 240}, {"Ped", 1, 1}, {"Ped*", 1, 1}, {"Ped", 1, 2}, {"Ped*", 1, 3}, {"Ped", 1, 0},
             {"3", 2, 48}}),
       false,
       {"00 91 30 32 81 70 B1 40 7F 00 B1 40 00 00 B1 42 7F 00 B1 43 00 00 81 30 40 00 B1 42 00 00 FF 2F 00"}},
      {"a note-on of velocity 0 (a ramp run down to nothing) is written with 1",
       avec({{"FA", 2, 48, 0, 240}, {"3", 2, 48}}),
       false,
       {"00 91 30 01 81 70 81 30 40 00 FF 2F 00"}},
      {"pitches 0 and 127 are not written",
       avec({{"FA", 2, 0, 80, 0}, {"FA", 2, 127, 80, 0}, {"FA", 2, 48, 50, 240}, {"5", 2, 48}, {"3", 2, 0}}),
       false,
       {"00 91 30 32 81 70 81 30 40 00 FF 2F 00"}},
      {"a gap in the track numbers gets a chunk of its own",
       {{"FM", 1, 60, 80, 240}, {"FA", 3, 48, 50, 240}, {"1", 1, 60}, {"2", 3, 48}},
       false,
       {"00 FF 2F 00", "81 70 92 30 32 81 70 82 30 40 00 FF 2F 00"}},
      // Seven events: the marks, note-offs on pitches 126, 125 and 124, go
      // before events 2, 3 and 4, each restarting the delta; the pedal left
      // down is lifted at the end.
      {"the melody alone: FM and FM+ of every track, the pedals, and the marks",
       {{"FM", 1, 60, 80, 240}, {"FA", 2, 48, 50, 240}, {"FM+", 3, 72, 90, 0}, {"Ped", 2, 1}, {"1", 1, 60},
        {"2", 2, 48}, {"3", 3, 72}},
       true,
       {"00 90 3C 50 81 70 80 7E 40 81 70 80 7D 40 00 90 48 5A 00 80 7C 40 00 B0 40 7F 00 80 3C 40 00 80 48 40 "
        "00 B0 40 00 00 FF 2F 00"},
       1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ParametresParcours p;
    p.melodieSeule = c.melodie;
    for (const Dev& x : c.liste) p.NbrePistes = std::max(p.NbrePistes, x.piste);
    p.PisteReference = 1;
    const std::vector<std::string> m = morceaux(ecrireB(c.liste, p));
    ASSERT_EQ(m.size(), c.premier + c.attendu.size());
    for (size_t k = 0; k < c.attendu.size(); ++k) EXPECT_EQ(hex(m[c.premier + k]), c.attendu[k]) << k;
    if (!c.melodie) {
      EXPECT_EQ(m[1].find('\xB0'), std::string::npos) << "no pedal in track 1's chunk";
    }
  }
}

// The note chunk, in hex, of a one-track route that plays the rows
// `lignes` of `table` in that order.
std::string morceauParcours(const std::vector<Dev>& table, const std::vector<int32_t>& lignes) {
  std::vector<Dev> v;
  for (int32_t r : lignes) v.push_back(table[static_cast<size_t>(r - 1)]);
  tl::EvenementsDeveloppes d = developpee(v);
  for (size_t i = 0; i < lignes.size(); ++i) d.LigneDeveloppe[i + 1] = lignes[i];
  ParametresParcours p;
  p.NbrePistes = 1;
  p.PisteReference = 1;
  std::string s;
  EXPECT_EQ(MidiSurHD_Tempo_Pistes(d, p, s), StatutEcriture::Ecrit);
  const std::vector<std::string> m = morceaux(s);
  EXPECT_EQ(m.size(), 2u);
  return m.size() == 2 ? hex(m[1]) : "";
}

// Where the route jumps, what sounds is switched off; a note-off whose
// note-on the chunk did not play is left out; a note ends with its own
// pitch, and what sounds at the end is switched off there.
TEST(EcritureMidi, WriterBSwitchesOffWhatSoundsAtAJumpAndOnlyThat) {
  struct Cas {
    const char* nom;
    std::vector<int32_t> lignes;  // the table row of each event, in route order
    std::string attendu;          // the note chunk, the marks (80 7E 40, 80 7D 40, 80 7C 40) among it
  };
  // Rows: 1 a note-on, 2 a phrase mark, 3 its note-off (pitch 61 by
  // mistake), 4 a note whose note-off the table lacks.
  const std::vector<Dev> table = {{"FM", 1, 60, 80, 240}, {"FR"}, {"1", 1, 61, 0, 240}, {"FM", 1, 62, 70, 240}};
  const std::vector<Cas> cas = {
      {"in order", {1, 2, 3, 4},
       "00 90 3C 50 81 70 80 7E 40 00 80 7D 40 00 80 7C 40 00 80 3C 40 81 70 90 3E 46 81 70 80 3E 40 00 FF 2F 00"},
      {"the first phrase twice", {1, 2, 1, 2, 3, 4},
       "00 90 3C 50 81 70 80 7E 40 00 80 3C 40 00 80 7D 40 00 90 3C 50 81 70 80 7C 40 00 80 3C 40 "
       "81 70 90 3E 46 81 70 80 3E 40 00 FF 2F 00"},
      {"the second phrase first", {2, 3, 4, 1},
       "00 80 7E 40 00 80 7D 40 81 70 80 7C 40 00 90 3E 46 81 70 80 3E 40 00 90 3C 50 81 70 80 3C 40 00 FF 2F 00"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(morceauParcours(table, c.lignes), c.attendu);
  }
}

// The pedals a chunk holds down are lifted where the route jumps, after the
// notes that still sound, and at the chunk's end: a phrase that presses the
// sustain and never releases it ends the file with the pedal up.
TEST(EcritureMidi, WriterBLiftsThePedalsItHoldsAtAJumpAndAtTheEnd) {
  struct Cas {
    const char* nom;
    std::vector<int32_t> lignes;  // the table row of each event, in route order
    std::string attendu;          // the note chunk
  };
  // Rows: 1 the sustain pressed, 2 a note, 3 its note-off, 4 a phrase mark,
  // 5 the sustain released.
  const std::vector<Dev> table = {{"Ped", 1, 1}, {"FA", 1, 48, 50, 240}, {"2", 1, 48}, {"FR"}, {"Ped*", 1, 1}};
  const std::vector<Cas> cas = {
      {"in order, the pedal released by its row", {1, 2, 3, 4, 5},
       "00 B0 40 7F 00 80 7E 40 00 80 7D 40 00 90 30 32 81 70 80 7C 40 00 80 30 40 00 B0 40 00 00 FF 2F 00"},
      {"the first phrase alone: lifted at the end", {1, 2, 3},
       "00 80 7E 40 00 B0 40 7F 00 80 7D 40 00 80 7C 40 00 90 30 32 81 70 80 30 40 00 B0 40 00 00 FF 2F 00"},
      {"the first phrase twice: lifted at the jump and at the end", {1, 2, 3, 1, 2, 3},
       "00 B0 40 7F 00 80 7E 40 00 90 30 32 81 70 80 7D 40 00 80 30 40 00 B0 40 00 00 80 7C 40 00 B0 40 7F "
       "00 90 30 32 81 70 80 30 40 00 B0 40 00 00 FF 2F 00"},
      {"a jump while the note sounds: the note, then the pedal", {1, 2, 1, 2, 3},
       "00 B0 40 7F 00 80 7E 40 00 80 7D 40 00 90 30 32 81 70 80 30 40 00 B0 40 00 00 80 7C 40 00 B0 40 7F "
       "00 90 30 32 81 70 80 30 40 00 B0 40 00 00 FF 2F 00"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(morceauParcours(table, c.lignes), c.attendu);
  }
}

// Writer A: a note-off with no note of its pitch sounding is left out, a
// note still sounding at the track's end is switched off there, and a
// silent track's chunk holds no note.
TEST(EcritureMidi, WriterASwitchesOffOnlyWhatItSwitchedOn) {
  const tl::ListeEvenements e = liste({{{Off, 62, 64, 0}, {On, 60, 63, 240}, {Off, 60, 64, 0}, {On, 64, 63, 480}},
                                       {{On, 48, 63, 960}, {Off, 48, 64, 0}}});
  std::vector<std::string> m = morceaux(ecrireA(e, 2, 1));
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(hex(m[1]), "00 90 3C 3F 81 70 80 3C 40 00 90 40 3F 83 60 80 40 40 00 FF 2F 00");
  EXPECT_EQ(hex(m[2]), "00 91 30 3F 87 40 81 30 40 00 FF 2F 00");
  std::string s;
  const std::vector<int32_t> muettes = {1};
  ASSERT_EQ(MidiSurHD(e, 2, 1, s, muettes), StatutEcriture::Ecrit);
  m = morceaux(s);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(hex(m[1]), "00 FF 2F 00");
  EXPECT_EQ(hex(m[2]), "00 91 30 3F 87 40 81 30 40 00 FF 2F 00");
}

TEST(EcritureMidi, SongNameIsTheFirstEventCutTo127Bytes) {
  const std::vector<Dev> v = {{"FM", 1, 60, 80, 240}, {"1", 1, 60}};
  ParametresParcours p;
  p.nomChanson = "Do ré";
  std::string s = ecrireB(v, p);
  EXPECT_EQ(hex(s.substr(22, 9)), "00 FF 03 05 44 6F 20 72 E9") << "the name in Windows-1252";
  p.nomChanson = std::string(300, 'a');
  s = ecrireB(v, p);
  EXPECT_EQ(hex(s.substr(22, 4)), "00 FF 03 7F");
  EXPECT_EQ(s.substr(26, 129), std::string(127, 'a') + "\x81\x70") << "then the end of the song";
  p.nomChanson.clear();
  s = ecrireB(v, p);
  EXPECT_EQ(hex(s.substr(22, 4)), "81 70 FF 2F") << "no name: the conductor holds the end alone";
}

TEST(EcritureMidi, WriterBWithoutANoteChunkWritesNothing) {
  struct Cas {
    const char* nom;
    std::vector<Dev> liste;
    bool melodie;
    StatutEcriture statut;
  };
  std::vector<Dev> loin = {{"FM", 1, 60, 80, 240}, {"FA", 300, 48, 50, 240}};
  const std::vector<Cas> cas = {
      {"no note-on", {{"F1E"}, {"FA-", 1, 60, 80, 240}}, false, StatutEcriture::AucuneNote},
      {"melody alone, no melody note on any track", {{"FA", 1, 48, 50, 240}, {"FA+", 2, 52, 50, 240}}, true,
       StatutEcriture::AucuneNote},
      {"chunks from track 1 to 300", loin, false, StatutEcriture::TropDePistes},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ParametresParcours p;
    p.melodieSeule = c.melodie;
    p.NbrePistes = 300;
    std::string s = "x";
    EXPECT_EQ(MidiSurHD_Tempo_Pistes(developpee(c.liste), p, s), c.statut);
    EXPECT_TRUE(s.empty());
  }
}

// --- Whole files against hand-made bytes, read by the outside readers --------------------------

// One 3/4 track with 2 sharps: a note, a rest, a bar line, a note.
tl::ListeEvenements listeDurees() {
  return liste({{{On, 20003, 4, 0}, {On, 30002, 0, 0}, {On, 24000, 1, 0}, {On, 60, 63, 240}, {Off, 60, 64, 0},
                 {On, 177, 63, 240}, {Off, 177, 64, 0}, {On, 24000, 2, 100}, {On, 64, 63, 480}, {Off, 64, 64, 0}}});
}
// A 2/4 bar in 3 flats, named "Test": a melody note over an accompaniment note.
const std::vector<Dev> kParcours = {{"FMes", 1, 0, 0, 4, 2},  {"FArm", 1, 0, 0, 0, -3}, {"F1E", 1, 1},
                                    {"FM", 1, 60, 80, 0},     {"FA", 2, 48, 50, 240},   {"4", 1, 60, 0, 0},
                                    {"5", 2, 48, 0, 240},     {"F1E", 1, 2}};
ParametresParcours parametresParcours() {
  ParametresParcours p;
  p.NbrePistes = 2;
  p.PisteReference = 1;
  p.nomChanson = "Test";
  return p;
}

fs::path fixture(const char* nom) { return fs::path(TRELLUDIO_FIXTURES_DIR) / "midi" / nom; }

TEST(EcritureMidi, WholeFilesAreTheBytesWorkedOutByHand) {
  EXPECT_EQ(hex(ecrireA(listeDurees(), 1, 1)), hex(midi_test::lireFichier(fixture("durees.mid"))));
  EXPECT_EQ(hex(ecrireB(kParcours, parametresParcours())), hex(midi_test::lireFichier(fixture("parcours.mid"))));
}

TEST(EcritureMidi, EveryFileWrittenIsReadWithoutComplaintByMidoAndMidicsv) {
  ASSERT_TRUE(midi_test::lecteursPresents()) << "python3-mido or midicsv is not installed (make test-deps)";
  testing_support::TempDir dir;
  struct Fichier {
    std::string nom, octets;
    int marques;  // the route writer's three, writer A's none
  };
  std::vector<Fichier> fichiers = {
      {"durees", ecrireA(listeDurees(), 1, 1), 0},
      {"parcours", ecrireB(kParcours, parametresParcours()), midi_test::kMarquesParcours},
      {"dix-huit pistes",
       ecrireA(liste(std::vector<std::vector<Ev>>(18, std::vector<Ev>{{On, 60, 63, 240}, {Off, 60, 64, 0}})), 18, 1),
       0},
  };
  ParametresParcours melodie = parametresParcours();
  melodie.melodieSeule = true;
  melodie.nomChanson = std::string(300, 'n');
  fichiers.push_back({"mélodie, nom long", ecrireB(kParcours, melodie), midi_test::kMarquesParcours});
  for (const Fichier& x : fichiers) {
    const fs::path f = dir.path() / (x.nom + ".mid");
    ASSERT_TRUE(tl::writeFileAtomically(f, x.octets));
    EXPECT_EQ(midi_test::lectureExterne(f), "") << x.nom;
    EXPECT_EQ(midi_test::notesAppariees(f, x.marques), "") << x.nom;
  }
  for (const auto& [nom, marques] : {std::pair{"durees.mid", 0}, std::pair{"parcours.mid", midi_test::kMarquesParcours}}) {
    EXPECT_EQ(midi_test::lectureExterne(fixture(nom)), "") << nom;
    EXPECT_EQ(midi_test::notesAppariees(fixture(nom), marques), "") << nom;
  }
}

}  // namespace
