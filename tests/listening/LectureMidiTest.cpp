// The reader of finished MIDI files: what each message stores, the tempo
// map, the conductor's signatures, the chunk walk, and the files it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "listening/ImportMidiOctets.h"
#include "listening/LectureMidi.h"

using listening::ErreurLectureMidi;
using listening::MidiImporte;
using testing_support::FichierMidi;
using Octets = FichierMidi::Octets;

namespace {

// One stored event as the tests compare it.
struct Ev {
  // duree is the time from this entry to the next one stored, not the length of a note: with two
  // notes struck together, the first note-on has duree 0 and the second carries the wait.
  int32_t genre, piste, hauteur, velocite, duree;
  // Memberwise equality lets EXPECT_EQ compare whole vectors, so a missing, extra or misplaced
  // entry fails as surely as a wrong value.
  bool operator==(const Ev&) const = default;
};
// gtest finds this operator through the type's own namespace and prints entries in readable form
// when a comparison fails; without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& o, const Ev& e) {
  return o << "{" << e.genre << "," << e.piste << "," << e.hauteur << "," << e.velocite << "," << e.duree << "}";
}

// Entries count from 1, and the loop takes in NbreEvenements itself. Callers pass a later start to
// leave out fixed openings: 2 skips the entry that holds a format-0 file's first delta, 3 skips
// the marker pair of a format-1 track.
std::vector<Ev> evenements(const MidiImporte& f, int32_t depuis = 1) {
  std::vector<Ev> v;
  const tl::ListeEvenements& e = f.evenements;
  for (int32_t i = depuis; i <= f.NbreEvenements; ++i) {
    const auto k = static_cast<size_t>(i);
    v.push_back({e.TypeEvenement[k], e.PisteEvenement[k], e.HauteurEvenement[k], e.VelociteEvenement[k],
                 e.DureeEvenement[k]});
  }
  return v;
}

MidiImporte lire(const std::string& octets) {
  MidiImporte f;
  // A refused file is reported with EXPECT, since ASSERT needs a function returning void. The
  // caller therefore still gets f, in whatever state the reader left it, and its own checks run on
  // that.
  const listening::ResultatLectureMidi r = listening::lireMidiImport(octets, f);
  EXPECT_TRUE(r.ok()) << static_cast<int>(r.erreur) << " at " << r.position;
  return f;
}

// A format-0 file of one track holding `evenements`.
std::string format0(const Octets& evenements, int division = 96) {
  // piste closes the chunk with an end-of-track event unless its second argument is false, so the
  // cases built here list only the events before it.
  return FichierMidi(0, division).piste(evenements).octets();
}

constexpr int32_t On = listening::kImportNoteOn, Off = listening::kImportNoteOff, Ped = listening::kImportPed,
                  PedR = listening::kImportPedRelache, FMes = listening::kImportFMes, FArm = listening::kImportFArm;

}  // namespace

TEST(LectureMidi, DivisionGivesTheGeneralTempo) {
  struct Case {
    int division;
    int32_t tempo;
  };
  // Halved, a half to the even neighbour; never 0 (a file of division 0 is
  // refused).
  for (const Case& c : {Case{480, 240}, Case{96, 48}, Case{25, 12}, Case{27, 14}, Case{3, 2}, Case{1, 1}}) {
    // Ties show the rounding: 25 / 2 = 12.5 goes down to 12, while 27 / 2 = 13.5 goes up to 14.
    // Division 1 would give 0.5 and round to 0, but must come out as 1.
    const MidiImporte f = lire(format0(FichierMidi::note(0, 60, 10), c.division));
    EXPECT_EQ(f.division, c.division);
    EXPECT_EQ(f.TempoGeneral, c.tempo) << c.division;
  }
  // The reader refuses division 0 before a result exists, so the function is called directly to
  // pin its lower bound of 1.
  EXPECT_EQ(listening::tempoGeneralDeDivision(0), 1);
}

TEST(LectureMidi, ChannelMessagesStoreTheirEvents) {
  struct Case {
    const char* nom;
    Octets octets;
    // Kinds other than notes reuse the same fields. A pedal has its number in hauteur (1 for
    // controller 64, 3 for controller 67; 66 stores nothing) and the controller's value in
    // velocite. A time signature has its two figures there: the bytes 06 03 give 6 and 2^3 = 8. A
    // key signature has its count of accidentals in hauteur: 0xFD is read as -3, yet 200 stays 200
    // and does not become -56.
    std::vector<Ev> attendus;  // from entry 2 (entry 1 holds the first delta)
  };
  // Time before a message that stores nothing must not be lost; it adds to the entry before. In
  // the held-note case the 0x20 = 32 ticks before the text event go to the second note-on, and
  // both strikes of pitch 60 then get their own note-off, with velocity 64. In the passed-over
  // messages, C0 and D0 take one data byte and the others two or a stated length; one miscount
  // would misread the final note-on.
  const std::vector<Case> cases = {
      {"running status: two note-ons at once",
       {0x00, 0x90, 0x3C, 0x40, 0x00, 0x3E, 0x40, 0x60, 0x80, 0x3C, 0x40, 0x00, 0x3E, 0x40},
       {{On, 0, 60, 64, 0}, {On, 0, 62, 64, 96}, {Off, 0, 60, 64, 0}, {Off, 0, 62, 64, 0}}},
      {"velocity 0 as a note-off",
       {0x00, 0x90, 0x3C, 0x50, 0x30, 0x90, 0x3C, 0x00},
       {{On, 0, 60, 80, 48}, {Off, 0, 60, 0, 0}}},
      {"a note-off of a pitch not held stores nothing",
       {0x00, 0x80, 0x40, 0x40, 0x10, 0x90, 0x3C, 0x50, 0x10, 0x80, 0x3C, 0x40},
       {{On, 0, 60, 80, 16}, {Off, 0, 60, 64, 0}}},
      {"a note still held is closed at the track's end",
       {0x00, 0x90, 0x3C, 0x50, 0x00, 0x90, 0x3C, 0x51, 0x20, 0xFF, 0x01, 0x01, 0x41},
       {{On, 0, 60, 80, 0}, {On, 0, 60, 81, 32}, {Off, 0, 60, 64, 0}, {Off, 0, 60, 64, 0}}},
      {"sustain and soft pedal of any channel",
       {0x00, 0xB0, 64, 100, 0x10, 0xB1, 64, 100, 0x10, 0xBF, 64, 0, 0x00, 0xB0, 67, 70, 0x00, 0xB2, 66, 127},
       {{Ped, 0, 1, 100, 16}, {Ped, 0, 1, 100, 16}, {PedR, 0, 1, 0, 0}, {Ped, 0, 3, 70, 0}}},
      {"other channel and system messages are passed by their bytes",
       {0x00, 0xA0, 1, 2, 0x01, 0xC0, 5, 0x01, 0xD0, 6, 0x01, 0xE0, 0, 64, 0x01, 0xF0, 0x02, 0x11, 0xF7,
        0x01, 0xFF, 0x03, 0x02, 'A', 'b', 0x01, 0x90, 0x3C, 0x40},
       {{On, 0, 60, 64, 0}, {Off, 0, 60, 64, 0}}},
      {"time and key signatures in a track",
       {0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08, 0x00, 0xFF, 0x59, 0x02, 0xFD, 0x00, 0x00, 0xFF, 0x59, 0x02,
        200, 0x00},
       {{FMes, 0, 6, 8, 0}, {FArm, 0, -3, 0, 0}, {FArm, 0, 200, 0, 0}}},
  };
  for (const Case& c : cases) {
    const MidiImporte f = lire(format0(c.octets));
    // Entry 1 must exist before the comparison starts at entry 2; the ASSERT stops the test here
    // if nothing was stored.
    ASSERT_GE(f.NbreEvenements, 1) << c.nom;
    EXPECT_EQ(evenements(f, 2), c.attendus) << c.nom;
    // FinPiste holds the index of a track's last entry, so in a file of one track it equals the
    // event count.
    EXPECT_EQ(f.evenements.FinPiste[0], f.NbreEvenements) << c.nom;
  }
}

TEST(LectureMidi, FormatZeroKeepsEntryOneEmptyWithTheFirstDelta) {
  const MidiImporte f = lire(format0(FichierMidi::note(100, 60, 50)));
  // The 100 ticks before the first note have no earlier event to rest on, so entry 1 is all zero
  // except for its duree.
  EXPECT_EQ(evenements(f), (std::vector<Ev>{{0, 0, 0, 0, 100}, {On, 0, 60, 64, 50}, {Off, 0, 60, 64, 0}}));
  EXPECT_EQ(f.format, 0);
  EXPECT_EQ(f.PisteCourante, 0);
}

TEST(LectureMidi, TempoEventsMakeTheTempoMap) {
  struct Case {
    Octets tempo;
    int32_t attendu;
  };
  // The three bytes are microseconds per quarter note, high byte first: 0x07A120 = 500000, and
  // 60000000 / 500000 = 120. Likewise 0x0F4240 = 1000000 gives 60 and 0x0927C0 = 600000 gives 100.
  for (const Case& c : {Case{{0x07, 0xA1, 0x20}, 120}, Case{{0x0F, 0x42, 0x40}, 60}, Case{{0x09, 0x27, 0xC0}, 100}}) {
    Octets conducteur = {0x00, 0xFF, 0x51, 0x03};
    conducteur.insert(conducteur.end(), c.tempo.begin(), c.tempo.end());
    // A second tempo event 192 ticks later.
    conducteur.insert(conducteur.end(), {0x81, 0x40, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    const MidiImporte f = lire(FichierMidi(1, 96).piste(conducteur).piste(FichierMidi::note(0, 60, 400)).octets());
    // Stretch 1 runs to the first tempo event, at 120.
    EXPECT_EQ(f.DureeImport, (std::vector<int32_t>{0, 120, c.attendu, 120}));
    // TempsImport holds each stretch's length in ticks and DureeImport its tempo, under the same
    // index, with index 0 unused. Stretch 1 has length 0 because the first tempo event stands at
    // tick 0; the last has length 0 because the first track ends on its tempo event, though the
    // note runs on to tick 400.
    EXPECT_EQ(f.TempsImport, (std::vector<int32_t>{0, 0, 192, 0}));
  }
}

TEST(LectureMidi, FormatZeroCountsItsTempoMapInItsOwnTrack) {
  Octets o = FichierMidi::note(0, 60, 96);
  o.insert(o.end(), {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});
  const Octets n = FichierMidi::note(48, 62, 96);
  o.insert(o.end(), n.begin(), n.end());
  const MidiImporte f = lire(format0(o));
  EXPECT_EQ(f.DureeImport, (std::vector<int32_t>{0, 120, 60}));
  // The tempo event falls at tick 96, where the first note ends, so stretch 1 is 96 ticks long.
  // The last stretch runs to the end of this same track: 48 ticks of wait and 96 of note make 144.
  EXPECT_EQ(f.TempsImport, (std::vector<int32_t>{0, 96, 144}));
}

TEST(LectureMidi, ConductorSignaturesBecomeEntries) {
  const Octets conducteur = {0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08, 0x00, 0xFF, 0x59, 0x02, 0xFD, 0x00,
                             0x83, 0x60, 0xFF, 0x59, 0x02, 0x02, 0x00};
  const MidiImporte f = lire(FichierMidi(1, 96).piste(conducteur).piste(FichierMidi::note(0, 60, 96)).octets());
  ASSERT_EQ(f.conducteur.size(), 3u);
  // Signature codes carry their kind in an offset: 20000 plus the upper figure for a time
  // signature, here 6 with the 8 in velocite, and 30000 plus the signed count of accidentals for a
  // key, so -3 gives 29997 and 2 gives 30002.
  EXPECT_EQ(f.conducteur[0].code, 20006);
  EXPECT_EQ(f.conducteur[0].velocite, 8);
  EXPECT_EQ(f.conducteur[1].code, 29997);
  EXPECT_EQ(f.conducteur[1].ticks, 0);
  EXPECT_EQ(f.conducteur[2].code, 30002);
  // The delta 83 60 is 3 * 128 + 96 = 480.
  EXPECT_EQ(f.conducteur[2].ticks, 480);
  // Nothing of the conductor is stored; the track after it opens with the
  // marker pair.
  EXPECT_EQ(f.evenements.FinPiste[0], 0);
  EXPECT_EQ(evenements(f), (std::vector<Ev>{{On, 1, 127, 63, 8}, {Off, 1, 127, 64, 0}, {On, 1, 60, 64, 96},
                                            {Off, 1, 60, 64, 0}}));
}

TEST(LectureMidi, EveryTrackAfterTheFirstOpensWithTheMarkerPair) {
  const MidiImporte f = lire(FichierMidi(1, 96)
                                 .piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})
                                 .piste(FichierMidi::note(10, 60, 96))
                                 .piste(FichierMidi::note(20, 48, 96))
                                 .octets());
  EXPECT_EQ(f.PisteCourante, 2);
  // Ends run on through the one shared list: track 1 fills entries 1 to 4 and track 2 entries 5 to
  // 8. A track's first entry is thus one past the end of the track before.
  EXPECT_EQ(f.evenements.FinPiste[1], 4);
  EXPECT_EQ(f.evenements.FinPiste[2], 8);
  // Before a track's first note the time waits on its marker.
  EXPECT_EQ(evenements(f), (std::vector<Ev>{{On, 1, 127, 63, 8}, {Off, 1, 127, 64, 10}, {On, 1, 60, 64, 96},
                                            {Off, 1, 60, 64, 0}, {On, 2, 127, 63, 8}, {Off, 2, 127, 64, 20},
                                            {On, 2, 48, 64, 96}, {Off, 2, 48, 64, 0}}));
}

TEST(LectureMidi, OtherChunksAndTrailingBytesAreWalkedOver) {
  const std::string simple = FichierMidi(1, 96).piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})
                                 .piste(FichierMidi::note(0, 60, 96)).octets();
  // The plain file is read once as the reference, so each variant below must give the same entries
  // whatever bytes surround its tracks.
  const MidiImporte attendu = lire(simple);
  struct Case {
    const char* nom;
    std::string octets;
  };
  // octets(2) fixes the number of tracks the header announces, so the extra XFIH chunk is not
  // counted as one. Strings with NUL bytes are built with an explicit length, since a plain
  // literal would stop at the first NUL.
  const std::vector<Case> cases = {
      {"a chunk of another kind between the tracks",
       FichierMidi(1, 96).piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}).chunk("XFIH", {1, 2, 3, 4, 5})
           .piste(FichierMidi::note(0, 60, 96)).octets(2)},
      {"bytes after the last track", simple + std::string("\x00\x01\x02garbage", 10)},
      {"a chunk after the last track whose length runs past the end", simple + "MTrk" + std::string("\x7F\0\0\0", 4)},
      {"bytes after the end-of-track inside its chunk",
       FichierMidi(1, 96).piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})
           .piste([] {
             Octets o = FichierMidi::note(0, 60, 96);
             // The end-of-track is written by hand, with two stray bytes after it, and the false
             // below keeps the builder from adding its own. Read as events, 90 90 would be an
             // unfinished delta, so the reader must stop at the end-of-track and go on from the
             // chunk's stated length.
             o.insert(o.end(), {0, 0xFF, 0x2F, 0, 0x90, 0x90});
             return o;
           }(), false).octets()},
      {"junk before the header", "RIFF1234" + simple},
  };
  for (const Case& c : cases) {
    const MidiImporte f = lire(c.octets);
    EXPECT_EQ(evenements(f), evenements(attendu)) << c.nom;
    EXPECT_EQ(f.PisteCourante, 1) << c.nom;
  }
}

TEST(LectureMidi, FormatOneOfOneTrackIsReadAsFormatZero) {
  const MidiImporte f = lire(FichierMidi(1, 96).piste(FichierMidi::note(0, 60, 96)).octets());
  // The format reported is the one the file was read as, not the 1 in its header; the list then
  // opens with the entry for the first delta instead of a marker pair.
  EXPECT_EQ(f.format, 0);
  EXPECT_EQ(evenements(f, 2), (std::vector<Ev>{{On, 0, 60, 64, 96}, {Off, 0, 60, 64, 0}}));
}

TEST(LectureMidi, HostileFilesAreRefusedAndLeaveTheResultAsItWas) {
  const std::string bon = FichierMidi(1, 96).piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})
                              .piste(FichierMidi::note(0, 60, 96)).octets();
  std::string menteur = bon;
  // The last chunk's data is 12 bytes, 8 of note and 4 of end-of-track, and its length field is
  // the 4 bytes before them. Size - 16 is therefore the field's high byte, and the length becomes
  // 0x4000000C.
  menteur[bon.size() - 16] = 0x40;  // the last track's length, far past the end
  struct Case {
    const char* nom;
    std::string octets;
    ErreurLectureMidi erreur;
  };
  // Each case breaks one rule, so the error code shows which check answered. Format 256 has a low
  // byte of 0 and would pass for format 0 if the high byte were ignored. Division 0xE728 has its
  // top bit set, which marks SMPTE time. The missing-track file is cut after 14 bytes of header, 8
  // of chunk header and 11 of data, exactly at a chunk boundary, so no length is wrong. A header
  // announcing 130 tracks without chunks is a missing track, not too many.
  const std::vector<Case> cases = {
      {"no header", std::string("MTrk\0\0\0\0", 8), ErreurLectureMidi::PasDEntete},
      {"empty", "", ErreurLectureMidi::PasDEntete},
      {"a header cut short", std::string("MThd\0\0\0\6\0\1", 10), ErreurLectureMidi::LongueurTrompeuse},
      {"a header of 4 bytes", std::string("MThd\0\0\0\4\0\1\0\1", 12), ErreurLectureMidi::EnteteCourt},
      {"format 2", FichierMidi(2, 96).piste(FichierMidi::note(0, 60, 96)).octets(), ErreurLectureMidi::FormatNonPris},
      {"format 256", FichierMidi(256, 96).piste(FichierMidi::note(0, 60, 96)).octets(),
       ErreurLectureMidi::FormatNonPris},
      {"SMPTE division", FichierMidi(0, 0xE728).piste(FichierMidi::note(0, 60, 96)).octets(),
       ErreurLectureMidi::DivisionSmpte},
      {"no track", FichierMidi(0, 96).octets(0), ErreurLectureMidi::AucunePiste},
      {"tempo 0", format0({0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00}), ErreurLectureMidi::TempoNul},
      {"a chunk length that lies", menteur, ErreurLectureMidi::LongueurTrompeuse},
      {"truncated inside a track", bon.substr(0, bon.size() - 6), ErreurLectureMidi::LongueurTrompeuse},
      {"a missing track", bon.substr(0, 14 + 8 + 11), ErreurLectureMidi::PisteManquante},
      {"no end of track", FichierMidi(0, 96).piste(FichierMidi::note(0, 60, 96), false).octets(),
       ErreurLectureMidi::PisteSansFin},
      {"an event cut at the chunk's end", FichierMidi(0, 96).piste({0x00, 0x90, 0x3C}, false).octets(),
       ErreurLectureMidi::EvenementCoupe},
      {"a status byte where a data byte belongs", format0({0x00, 0x90, 0x3C, 0x90}), ErreurLectureMidi::EvenementCoupe},
      {"a meta length past the chunk", format0({0x00, 0xFF, 0x01, 0x7F, 'a'}), ErreurLectureMidi::EvenementCoupe},
      {"a header announcing tracks the file lacks", FichierMidi(1, 96).octets(130), ErreurLectureMidi::PisteManquante},
      {"division 0", FichierMidi(0, 0).piste(FichierMidi::note(0, 60, 96)).octets(), ErreurLectureMidi::DivisionNulle},
      {"130 chunks", [] {
         FichierMidi m(1, 96);
         // The first chunk has no notes and counts as conductor, which leaves 129 tracks, one more
         // than the 128 allowed.
         for (int k = 0; k < 130; ++k) m.piste({});
         return m.octets();
       }(), ErreurLectureMidi::TropDePistes},
      {"129 chunks, the first with a note", [] {
         FichierMidi m(1, 96);
         // A note in the first chunk makes it a track as well, so 129 chunks are already one too
         // many.
         m.piste(FichierMidi::note(0, 60, 96));
         for (int k = 1; k < 129; ++k) m.piste({});
         return m.octets();
       }(), ErreurLectureMidi::TropDePistes},
  };
  for (const Case& c : cases) {
    MidiImporte f;
    // The value must survive the call: a reader that filled the caller's object as it went, and
    // not only after success, would overwrite it before meeting the error.
    f.NbreEvenements = -7;  // a mark no file gives
    const listening::ResultatLectureMidi r = listening::lireMidiImport(c.octets, f);
    EXPECT_EQ(r.erreur, c.erreur) << c.nom;
    EXPECT_EQ(f.NbreEvenements, -7) << c.nom;
    EXPECT_TRUE(f.conducteur.empty() && f.evenements.TypeEvenement.empty()) << c.nom;
    // The position may equal the size, for a file that stops too early, but must not point beyond
    // it.
    EXPECT_LE(r.position, c.octets.size()) << c.nom;
  }
}

// A first chunk that holds notes is read as a track too, track 1 with its
// marker pair, the later chunks after it; its tempi and signatures still make
// the tempo map and the conductor entries. A first chunk without notes
// stores nothing, as a conductor.
TEST(LectureMidi, NotesOfTheFirstChunkAreReadAsTrackOne) {
  const Octets tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
  // The first argument is taken by value, so the shared tempo bytes stay unchanged from one case
  // to the next.
  auto avec = [](Octets a, const Octets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* nom;
    std::string octets;
    std::vector<Ev> attendus;
    // An empty track still stores its marker pair, so its end moves on by 2: in the second case 4
    // is followed by 6.
    std::vector<int32_t> fins;  // FinPiste of tracks 0..PisteCourante
    // Tempo events count for nothing here, as they go to the tempo map. A first chunk with notes
    // sends its signatures here but keeps its pedals in the event list; one without notes sends
    // its pedals here too.
    size_t conducteur;          // conductor entries
  };
  // The marker pair of track t, the time before its first note on the note-off.
  auto marqueurs = [](int32_t t) {
    return std::vector<Ev>{{On, t, 127, 63, 8}, {Off, t, 127, 64, 0}};
  };
  auto plus = [](std::vector<Ev> a, const std::vector<Ev>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Case> cases = {
      {"a melody beside the tempo, a second track",
       FichierMidi(1, 480).piste(avec(tempo, {0x00, 0x90, 0x48, 0x50, 0x83, 0x60, 0x80, 0x48, 0x40}))
           .piste(FichierMidi::note(0, 48, 480, 0x50)).octets(),
       plus(plus(marqueurs(1), {{On, 1, 72, 80, 480}, {Off, 1, 72, 64, 0}}),
            plus(marqueurs(2), {{On, 2, 48, 80, 480}, {Off, 2, 48, 64, 0}})),
       {0, 4, 8}, 0},
      {"every note in the first chunk, then an empty one",
       FichierMidi(1, 480).piste(FichierMidi::note(0, 60, 480, 0x50)).piste({}).octets(),
       plus(plus(marqueurs(1), {{On, 1, 60, 80, 480}, {Off, 1, 60, 64, 0}}), marqueurs(2)), {0, 4, 6}, 0},
      {"signatures, a pedal and a late note in the first chunk",
       FichierMidi(1, 96).piste({0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08, 0x00, 0xB0, 0x40, 0x7F, 0x10, 0x90,
                                 0x3C, 0x50, 0x60, 0x80, 0x3C, 0x40})
           .piste(FichierMidi::note(0, 48, 96)).octets(),
       plus(plus(marqueurs(1), {{Ped, 1, 1, 127, 16}, {On, 1, 60, 80, 96}, {Off, 1, 60, 64, 0}}),
            plus(marqueurs(2), {{On, 2, 48, 64, 96}, {Off, 2, 48, 64, 0}})),
       {0, 5, 9}, 1},
      {"a pedal and a note-off but no note in the first chunk: the pedal as conductor entries",
       FichierMidi(1, 96).piste(avec(tempo, {0x00, 0xB0, 0x40, 0x7F, 0x10, 0x80, 0x3C, 0x40, 0x10, 0xB0, 0x40, 0x00}))
           .piste(FichierMidi::note(0, 48, 96)).octets(),
       plus(marqueurs(1), {{On, 1, 48, 64, 96}, {Off, 1, 48, 64, 0}}), {0, 4}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    const MidiImporte f = lire(c.octets);
    EXPECT_EQ(f.format, 1);
    EXPECT_EQ(evenements(f), c.attendus);
    // The sizes must agree before the next check, which slices FinPiste up to PisteCourante.
    ASSERT_EQ(f.PisteCourante + 1, static_cast<int>(c.fins.size()));
    EXPECT_EQ(std::vector<int32_t>(f.evenements.FinPiste.begin(), f.evenements.FinPiste.begin() + f.PisteCourante + 1),
              c.fins);
    EXPECT_EQ(f.conducteur.size(), c.conducteur);
    // The pedal of a first chunk without notes: pressed at 0, released 32
    // ticks later.
    if (f.conducteur.size() == 2 && f.conducteur[0].genre != On) {
      EXPECT_EQ(f.conducteur[0].genre, Ped);
      EXPECT_EQ(f.conducteur[0].ticks, 0);
      EXPECT_EQ(f.conducteur[0].velocite, 127);
      EXPECT_EQ(f.conducteur[1].genre, listening::kImportPedRelache);
      // The two deltas of 0x10 add up to 32: the note-off between the pedal messages stores
      // nothing, but its time still counts.
      EXPECT_EQ(f.conducteur[1].ticks, 32);
      EXPECT_EQ(f.conducteur[1].code, 1);
    }
  }
  // As many tracks as the event list holds: 128 chunks after the first's notes.
  FichierMidi plein(1, 96);
  plein.piste(FichierMidi::note(0, 60, 96));
  // With the chunk that holds the note, these 127 empty ones make 128 tracks, the most the reader
  // takes.
  for (int k = 1; k < 128; ++k) plein.piste({});
  const MidiImporte f = lire(plein.octets());
  EXPECT_EQ(f.PisteCourante, 128);
  EXPECT_EQ(f.evenements.FinPiste[1], 4);
}

// The tempo map takes the tempo events of every track, each at its own tick
// in its track; those of one tick make one stretch, the last read holding.
TEST(LectureMidi, TempoEventsOfEveryTrackTakeEffectAtTheirOwnTick) {
  // The tempo for 90 is not exact: 0x0A2C2B = 666667 microseconds gives 89.99996, so it is the
  // rounding that yields 90.
  const Octets t120 = {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, t60 = {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40},
               t100 = {0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0}, t80 = {0xFF, 0x51, 0x03, 0x0B, 0x71, 0xB0},
               t90 = {0xFF, 0x51, 0x03, 0x0A, 0x2C, 0x2B};
  // Events at their ticks into a track's bytes.
  auto piste = [](const std::vector<std::pair<uint32_t, Octets>>& evenements) {
    Octets o;
    uint32_t avant = 0;
    for (const auto& [tick, message] : evenements) {
      // A track stores the distance from the event before, so absolute ticks are turned into
      // differences: 0, 1920, 3840 become 0, 1920, 1920. Ticks must not go down within a list, as
      // the unsigned difference would wrap round.
      const Octets d = FichierMidi::longueur(tick - avant);
      o.insert(o.end(), d.begin(), d.end());
      o.insert(o.end(), message.begin(), message.end());
      avant = tick;
    }
    return o;
  };
  // The text event stores nothing; placed at a late tick, it only moves the end of its track.
  const Octets on = {0x90, 0x3C, 0x40}, off = {0x80, 0x3C, 0x40}, texte = {0xFF, 0x01, 0x01, 'x'};
  struct Case {
    const char* nom;
    std::vector<std::pair<uint32_t, Octets>> conducteur, melodie;
    // temps and tempi run in parallel from index 1, where stretch 1 is the 120 before any tempo
    // event. The last length is measured to the end of the first track: with the text at 3840 and
    // the tempo at 1920 it is 1920, and it is 0 when that track ends sooner. At a shared tick the
    // melody's 90 replaces the conductor's 120, as its chunk is read later.
    std::vector<int32_t> temps, tempi;
  };
  const std::vector<Case> cases = {
      {"in the melody, the first track ending before it",
       {{0, t120}},
       {{0, on}, {1920, t60}, {3840, off}},
       {0, 0, 1920, 0},
       {0, 120, 120, 60}},
      {"in the melody, the first track ending after it",
       {{0, t120}, {3840, texte}},
       {{0, on}, {1920, t60}, {3840, off}},
       {0, 0, 1920, 1920},
       {0, 120, 120, 60}},
      {"in two tracks, in turn",
       {{0, t100}, {1000, t80}},
       {{0, on}, {500, t60}, {3840, off}},
       {0, 0, 500, 500, 0},
       {0, 120, 100, 60, 80}},
      {"at one tick in two tracks",
       {{0, t120}, {960, t60}},
       {{0, on}, {0, t90}, {3840, off}},
       {0, 0, 960, 0},
       {0, 120, 90, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    const MidiImporte f = lire(FichierMidi(1, 480).piste(piste(c.conducteur)).piste(piste(c.melodie)).octets());
    EXPECT_EQ(f.TempsImport, c.temps);
    EXPECT_EQ(f.DureeImport, c.tempi);
    // The notes keep their ticks.
    EXPECT_EQ(evenements(f, 3), (std::vector<Ev>{{On, 1, 60, 64, 3840}, {Off, 1, 60, 64, 0}}));
  }
}

// Every event stored and every conductor entry has its rank in the file's
// order, chunk by chunk, and the chunk and channel it came from: the import
// puts one instant's signatures and pedals in the file's order by them.
TEST(LectureMidi, EveryEventKeepsItsPlaceInTheFileWithItsChunkAndChannel) {
  // A first chunk without notes: 3/4, then the sustain pedal on channel 3,
  // pressed and released. The second: C4 on channel 2 with the sustain on
  // channel 5 and G major, all at tick 0.
  const MidiImporte f = lire(FichierMidi(1, 96)
                                 .piste({0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08, 0x00, 0xB2, 0x40, 0x7F, 0x60,
                                         0xB2, 0x40, 0x00})
                                 .piste({0x00, 0x91, 0x3C, 0x50, 0x00, 0xB4, 0x40, 0x7F, 0x00, 0xFF, 0x59, 0x02, 0x01,
                                         0x00, 0x60, 0x81, 0x3C, 0x40})
                                 .octets());
  using Origine = std::pair<int32_t, int32_t>;  // chunk, channel (-1: none)
  auto origine = [&](int32_t rang) {
    EXPECT_GT(rang, 0);
    EXPECT_LT(static_cast<size_t>(rang), f.origines.size());
    // A rank is an index into origines, with 0 left out. The EXPECT checks above do not stop the
    // lambda, so at() turns a rank out of range into an exception instead of a stray read.
    const listening::OrigineImport& o = f.origines.at(static_cast<size_t>(rang));
    return Origine{o.chunk, o.canal};
  };
  std::vector<Origine> conducteur, entrees;
  std::vector<int32_t> rangs;
  for (const listening::EntreeConducteur& x : f.conducteur) {
    conducteur.push_back(origine(x.rang));
    rangs.push_back(x.rang);
  }
  for (int32_t i = 1; i <= f.NbreEvenements; ++i) {
    // In an imported list TempoEvenement holds the entry's rank in the file, not a tempo.
    const int32_t rang = f.evenements.TempoEvenement[static_cast<size_t>(i)];
    entrees.push_back(origine(rang));
    rangs.push_back(rang);
  }
  // Channels are kept as the low four bits of the status byte, counting from 0: B2 gives 2, the
  // channel called 3 above. A signature belongs to no channel and has -1.
  EXPECT_EQ(conducteur, (std::vector<Origine>{{0, -1}, {0, 2}, {0, 2}}));
  // The marker pair, the note-on, the pedal, the key signature, the note-off.
  EXPECT_EQ(entrees, (std::vector<Origine>{{1, -1}, {1, -1}, {1, 1}, {1, 4}, {1, -1}, {1, 1}}));
  // Strictly rising: the conductor's entries first, then the list's.
  EXPECT_EQ(std::adjacent_find(rangs.begin(), rangs.end(), std::greater_equal<>()), rangs.end())
      << ::testing::PrintToString(rangs);
}
