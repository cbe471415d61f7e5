// MIDI files of step-entered notes made byte by byte: the variable-length
// numbers, skipped events, the lowest and highest notes, the chunks and
// their events; the rows they give through the decoders.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/NoteNames.h"
#include "common/Numbers.h"
#include "common/SafeFile.h"
#include "pitch/Decodeur.h"
#include "pitch/FichierMidiPas.h"
#include "pitch/FichierMidiPasOctets.h"
#include "pitch/Pisteur.h"
#include "support/TestApp.h"

namespace {

using testing_support::MidiPas;
using testing_support::TestApp;
using Octets = std::vector<uint8_t>;

std::string texte(const Octets& o) { return {o.begin(), o.end()}; }

TEST(FichierMidiPas, VariableLengthNumbers) {
  struct Cas {
    Octets octets;
    uint32_t valeur;
    size_t lus;
  };
  for (const Cas& c : {Cas{{0}, 0, 1}, Cas{{127}, 127, 1}, Cas{{129, 0}, 128, 2}, Cas{{255, 127}, 16383, 2},
                       Cas{{129, 128, 0}, 16384, 3}, Cas{{255, 255, 255, 127}, 0x0FFFFFFF, 4},
                       Cas{{0x40, 0x7F}, 0x40, 1}}) {
    const std::string o = texte(c.octets);
    pitch::CurseurMidi cur(o);
    uint32_t v = 12345;
    ASSERT_TRUE(cur.Tijd(v)) << c.valeur;
    EXPECT_EQ(v, c.valeur);
    EXPECT_EQ(cur.position(), c.lus);
  }
  // Cut short, or a fourth byte that announces a fifth: refused, nothing read.
  for (const Octets& faux : {Octets{}, Octets{0x81}, Octets{0xFF, 0xFF, 0xFF}, Octets{0x81, 0x80, 0x80, 0x80, 0x00}}) {
    const std::string o = texte(faux);
    pitch::CurseurMidi cur(o);
    uint32_t v = 7;
    EXPECT_FALSE(cur.Tijd(v)) << faux.size();
    EXPECT_EQ(v, 7u);
    EXPECT_EQ(cur.position(), 0u);
  }
}

TEST(FichierMidiPas, AvancerSkipsAnEventByItsLength) {
  {
    const std::string o = texte({3, 'a', 'b', 'c', 0x2A});
    pitch::CurseurMidi cur(o);
    ASSERT_TRUE(cur.Avancer());
    EXPECT_EQ(cur.position(), 4u) << "3 bytes after the length byte";
  }
  {
    // Longer than 32767 bytes: skipped too.
    Octets o = MidiPas::longueur(40000);
    const size_t tete = o.size();
    o.resize(tete + 40000, 0x55);
    o.push_back(0x2A);
    const std::string s = texte(o);
    pitch::CurseurMidi cur(s);
    ASSERT_TRUE(cur.Avancer());
    EXPECT_EQ(cur.position(), tete + 40000);
  }
  {
    // A length that runs past the end: refused, the position kept.
    const std::string o = texte({5, 'a', 'b'});
    pitch::CurseurMidi cur(o);
    EXPECT_FALSE(cur.Avancer());
    EXPECT_EQ(cur.position(), 0u);
  }
}

TEST(FichierMidiPas, LowestAndHighestNotes) {
  using L = std::array<int, 6>;
  const int B = 25000, H = -1;
  struct Cas {
    const char* nom;
    L basses, hautes;
    std::vector<int> keys;
    L basses2, hautes2;
  };
  const L videB{B, B, B, B, B, B}, videH{H, H, H, H, H, H};
  const std::vector<Cas> cas = {
      {"60, 62, 60", videB, videH, {60, 62, 60}, {60, 62, B, B, B, B}, {62, 60, H, H, H, H}},
      {"95 into a full high list", videB, {100, 90, 80, 70, 60, 50}, {95}, {95, B, B, B, B, B},
       {100, 95, 90, 80, 70, 60}},
      {"35 into a full low list", {30, 40, 50, 60, 70, 80}, videH, {35}, {30, 35, 40, 50, 60, 70}, {35, H, H, H, H, H}},
      {"a key already in full lists", {30, 40, 50, 60, 70, 80}, {80, 70, 60, 50, 40, 30}, {50},
       {30, 40, 50, 60, 70, 80}, {80, 70, 60, 50, 40, 30}},
      {"beyond a full list", {30, 40, 50, 60, 70, 80}, {80, 70, 60, 50, 40, 30}, {90, 20},
       {20, 30, 40, 50, 60, 70}, {90, 80, 70, 60, 50, 40}},
      {"keys outside 1..127", videB, videH, {0, 128, -3, 25000}, videB, videH},
      {"seven keys in disorder", videB, videH, {64, 1, 127, 30, 90, 2, 126},
       {1, 2, 30, 64, 90, 126}, {127, 126, 90, 64, 30, 2}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    pitch::NotesExtremesMidi n;
    n.NotesBasses = c.basses;
    n.NotesHautes = c.hautes;
    for (int k : c.keys) n.LageHogeNoten(k);
    EXPECT_EQ(n.NotesBasses, c.basses2);
    EXPECT_EQ(n.NotesHautes, c.hautes2);
  }
  EXPECT_TRUE(pitch::NotesExtremesMidi{}.aucuneNote());
}

// The events of each chunk, as "on 60 64", "off 60 0", "2o 176 64 127".
std::vector<std::vector<std::string>> evenements(const pitch::FichierMidiPas& f) {
  std::vector<std::vector<std::string>> v;
  for (const auto& c : f.chunks) {
    v.emplace_back();
    for (const auto& e : c) {
      const char* g = e.genre == pitch::EvenementMidiPas::NoteOn    ? "on"
                      : e.genre == pitch::EvenementMidiPas::NoteOff ? "off"
                                                                    : "2o";
      std::string s = std::string(g) + " ";
      if (e.genre == pitch::EvenementMidiPas::DeuxOctets) s += std::to_string(e.statut) + " ";
      v.back().push_back(s + std::to_string(e.donnee1) + " " + std::to_string(e.donnee2));
    }
  }
  return v;
}

TEST(FichierMidiPas, EveryChunkIsWalkedByItsLength) {
  MidiPas m(1);
  m.piste(MidiPas::tempo());
  m.chunk("XFIH", {1, 2, 3, 4, 5});  // another kind of chunk: skipped
  m.piste({0, 0x90, 60, 64, 10, 0x80, 60, 0});
  // Bytes after the end of track inside its chunk are not events.
  m.piste({0, 0x90, 62, 64, 0, 0xFF, 0x2F, 0, 0x99, 0x99});
  pitch::FichierMidiPas f;
  ASSERT_TRUE(pitch::lireMidiPas(m.octets(), f));
  EXPECT_EQ(f.format, 1);
  EXPECT_EQ(evenements(f), (std::vector<std::vector<std::string>>{{}, {"on 60 64", "off 60 0"}, {"on 62 64"}}));
  EXPECT_EQ(f.notes.NotesBasses[1], 62);
}

TEST(FichierMidiPas, OneChunkIsReadWhole) {
  // The header says one track; every event of it is read, and a chunk the
  // header did not count too.
  MidiPas m(0);
  m.piste({0, 0x90, 60, 64, 10, 0x90, 60, 0, 0, 0x90, 62, 64, 10, 0x80, 62, 0});
  // A meta event longer than 32767 bytes is passed over by its length.
  Octets longue = {0, 0xFF, 0x01};
  for (uint8_t b : MidiPas::longueur(40000)) longue.push_back(b);
  longue.resize(longue.size() + 40000, 'x');
  longue.insert(longue.end(), {0, 0x90, 64, 64});
  m.piste(longue);
  pitch::FichierMidiPas f;
  ASSERT_TRUE(pitch::lireMidiPas(m.octets(), f));
  EXPECT_EQ(evenements(f),
            (std::vector<std::vector<std::string>>{{"on 60 64", "on 60 0", "on 62 64", "off 62 0"}, {"on 64 64"}}));
}

TEST(FichierMidiPas, RunningStatus) {
  MidiPas m(0);
  m.piste({0,    0x90, 60,   64,                         // note-on
           0,    62,   64,                               // running status
           0,    0,    64,                               // key 0 under running status: two bytes, no more
           0,    0xC0, 5,                                // program change
           0,    6,                                      // program change in running status: one byte
           0,    0xB0, 64,   127,  0, 64, 0,             // controller, then in running status
           0,    0xFF, 0x51, 3,    7, 0xA1, 0x20,        // a meta event ends the running status
           0,    0x80, 60,   0,    0, 62, 0,   0, 0, 0,  // note-offs in running status
           0,    0xF0, 2,    1,    2,                    // system exclusive skipped by length
           0,    0x90, 64,   1});
  pitch::FichierMidiPas f;
  ASSERT_TRUE(pitch::lireMidiPas(m.octets(), f));
  EXPECT_EQ(evenements(f), (std::vector<std::vector<std::string>>{
                               {"on 60 64", "on 62 64", "on 0 64", "2o 176 64 127", "2o 176 64 0", "off 60 0",
                                "off 62 0", "off 0 0", "on 64 1"}}));
}

TEST(FichierMidiPas, BadDataAreRefusedAndTheFileInHandKept) {
  MidiPas bon(1);
  bon.piste(MidiPas::tempo());
  bon.piste({0, 0x90, 60, 64});
  pitch::FichierMidiPas f;
  ASSERT_TRUE(pitch::lireMidiPas(bon.octets(), f));

  struct Cas {
    const char* nom;
    std::string octets;
  };
  std::string ment = bon.octets();
  ment[ment.size() - 9] += 1;  // the last chunk's length one byte more than there is
  std::string entete = bon.octets();
  entete.resize(12);
  auto piste = [](Octets evenements) {
    MidiPas m(0);
    m.piste(std::move(evenements), false);
    return m.octets();
  };
  MidiPas tropDePistes(1);
  for (size_t i = 0; i <= pitch::FichierMidiPas::kMaxChunks; ++i) tropDePistes.piste({});
  const std::vector<Cas> cas = {
      {"empty", ""},
      {"more tracks than the song takes", tropDePistes.octets()},
      {"not a MIDI file", std::string("RIFF\0\0\0\6abcdef", 14)},
      {"a chunk longer than the data", ment},
      {"a header cut short", entete},
      {"a chunk header cut short", bon.octets() + "MTr"},
      {"a variable-length delta of five bytes", piste({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 64})},
      {"a meta length of five bytes", piste({0, 0xFF, 0x01, 0x81, 0x80, 0x80, 0x80, 0x00})},
      {"a meta length past its chunk", piste({0, 0xFF, 0x01, 10, 'a'})},
      {"data ending inside a note", piste({0, 0x90, 60})},
      {"data ending inside a delta", piste({0, 0x90, 60, 64, 0x81})},
      {"data ending after a status", piste({0, 0x90})},
      {"a data byte with no status", piste({0, 60, 64})},
      {"a data byte after a meta event", piste({0, 0x90, 60, 64, 0, 0xFF, 0x01, 0, 0, 62, 64})},
      {"a status byte where a key should be", piste({0, 0x90, 0x90, 64})},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_FALSE(pitch::lireMidiPas(c.octets, f));
    EXPECT_EQ(evenements(f), (std::vector<std::vector<std::string>>{{}, {"on 60 64"}}));
  }
  MidiPas assez(1);
  for (size_t i = 0; i < pitch::FichierMidiPas::kMaxChunks; ++i) assez.piste({});
  EXPECT_TRUE(pitch::lireMidiPas(assez.octets(), f));
}

// Rows of the decoders: a step-entered file against the same notes replayed
// as piano codes.
struct Lignes {
  TestApp t;
  pitch::Decodeur d{t->song, t->grid};
  Lignes() {
    d.BorneBasse = 23;
    d.BorneHaute = 106;
  }
  std::vector<std::string> lignes() {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= t->song.LigneCourante; ++r)
      v.push_back(t->song.table.get(r, 0) + "|" + t->song.table.get(r, 1) + "|" + t->song.table.get(r, 2) + "|" +
                  t->song.table.get(r, 3));
    return v;
  }
};

std::vector<std::string> lignesMidi(const std::string& octets) {
  pitch::FichierMidiPas f;
  EXPECT_TRUE(pitch::lireMidiPas(octets, f));
  Lignes l;
  l.t->screen.EcranCourant = 9;
  l.d.ecrireMidiPas(f);
  return l.lignes();
}

std::vector<std::string> lignesCodes(const std::vector<std::vector<int>>& pistes) {
  Lignes l;
  l.t->screen.EcranCourant = 1;
  tl::Song& s = l.t->song;
  for (size_t p = 0; p < pistes.size(); ++p) {
    const int32_t r = ++s.LigneCourante;
    s.table.set(r, 0, std::to_string(r));
    s.table.set(r, 1, "P");
    s.table.set(r, 2, std::to_string(p + 1));
    for (int c : pistes[p]) c > 0 ? l.d.NoteOn(c) : l.d.NoteOff(-c);
  }
  return l.lignes();
}

TEST(FichierMidiPas, StepEnteredFilesGiveTheRowsOfTheirPianoCodes) {
  // Track 1: a note, a bar line, a chord, two taps (a rest), a note.
  const std::vector<int> piste1 = {60, -60, 2, -2, 60, 64, 67, -60, -64, -67, 126, -126, 126, -126, 62, -62};
  // Track 2: a chord over a held command key, a warning, a note.
  const std::vector<int> piste2 = {6, 48, 52, -48, -52, -6, 4, -4, 4, -4, 4, -4, 4, -4, 50, -50};
  // As MIDI events: note-on, note-off or note-on at velocity 0, running status.
  auto evenements = [](const std::vector<int>& codes, bool velociteNulle) {
    Octets o;
    uint8_t courant = 0;
    for (int c : codes) {
      const uint8_t statut = c > 0 || velociteNulle ? 0x90 : 0x80;
      o.push_back(5);
      if (statut != courant) o.push_back(statut);
      courant = statut;
      o.push_back(static_cast<uint8_t>(c > 0 ? c : -c));
      o.push_back(c > 0 ? 80 : 0);
    }
    return o;
  };
  const auto attendu = lignesCodes({piste1, piste2});
  ASSERT_EQ(attendu.size(), 13u);

  MidiPas format1(1);
  format1.piste(MidiPas::tempo());
  format1.piste(evenements(piste1, false));
  format1.piste(evenements(piste2, true));
  EXPECT_EQ(lignesMidi(format1.octets()), attendu);

  // One chunk: one track.
  std::vector<int> tout = piste1;
  tout.insert(tout.end(), piste2.begin(), piste2.end());
  MidiPas format0(0);
  format0.piste(evenements(tout, true));
  EXPECT_EQ(lignesMidi(format0.octets()), lignesCodes({tout}));
  // Notes in the tempo track belong to track 1 with the second chunk's.
  MidiPas tempoAvecNotes(1);
  tempoAvecNotes.piste(evenements(piste1, false));
  tempoAvecNotes.piste({});
  tempoAvecNotes.piste(evenements(piste2, false));
  EXPECT_EQ(lignesMidi(tempoAvecNotes.octets()), attendu);
}

// Keys released where new keys are struck, written new note-on first at the
// shared tick (as some writers do), reach the decoders as they were played:
// the releases of the notes struck before the instant first, then the new
// notes; a note of no length keeps its release after its press. The same
// rows as the release-first piano codes, in format 0 and in format 1.
TEST(FichierMidiPas, ReleasesAtTheTickOfNewNotesComeBeforeThem) {
  struct Ev {
    uint32_t delta;
    uint8_t statut, hauteur, velocite;
  };
  const std::vector<Ev> evenements = {
      {0, 0x90, 60, 80},
      {10, 0x90, 60, 80}, {0, 0x80, 60, 64},                      // struck again
      {10, 0x90, 60, 80}, {0, 0x90, 60, 0},                       // a velocity-0 release
      {10, 0x90, 60, 80}, {0, 0x90, 64, 80}, {0, 0x80, 60, 64},   // a chord where the note ends
      {10, 0x90, 62, 80}, {0, 0x90, 65, 80}, {0, 0x80, 60, 64}, {0, 0x80, 64, 64},  // a chord after a chord
      {10, 0x80, 62, 64}, {0, 0x80, 65, 64},
      {10, 0x90, 67, 80}, {0, 0x80, 67, 64},                      // a note of no length
  };
  const std::vector<int> codes = {60, -60, 60, -60, 60, -60, 60, 64, -60, -64, 62, 65, -62, -65, 67, -67};
  Octets piste;
  for (const Ev& e : evenements) {
    const Octets d = MidiPas::longueur(e.delta);
    piste.insert(piste.end(), d.begin(), d.end());
    piste.insert(piste.end(), {e.statut, e.hauteur, e.velocite});
  }
  MidiPas format0(0);
  format0.piste(piste);
  EXPECT_EQ(lignesMidi(format0.octets()), lignesCodes({codes}));
  MidiPas format1(1);
  format1.piste(MidiPas::tempo());
  format1.piste(piste);
  EXPECT_EQ(lignesMidi(format1.octets()), lignesCodes({codes}));
}

// Start button 9 on a file that gives no rows: a message, back to the
// start screen, the song in hand as it was.
struct Bornes : pitch::ChoixBornesImport {
  bool reponse = true;
  int bas = 23, haut = 106;
  int appels = 0;
  bool choisirBornes(const std::array<int, 6>&, const std::array<int, 6>&, int& b, int& h) override {
    ++appels;
    b = bas;
    h = haut;
    return reponse;
  }
};

TEST(FichierMidiPas, FilesThatGiveNoRowsLeaveTheSongInHand) {
  auto piste = [](Octets evenements, bool fin = true) {
    MidiPas m(1);
    m.piste(MidiPas::tempo());
    m.piste(std::move(evenements), fin);
    return m.octets();
  };
  const Octets note = {0, 0x90, 60, 64, 10, 0x80, 60, 0};
  std::string longueurFausse = piste(note);
  longueurFausse[longueurFausse.size() - 13] = 40;  // the last chunk's length
  // A sound file of 130 chunks, one more than a song takes: the tempo
  // track, then a note in each.
  MidiPas cent30(1);
  cent30.piste(MidiPas::tempo());
  for (int k = 1; k < 130; ++k) cent30.piste(note);
  // A note in a file that gives no ticks a quarter note (division 0).
  std::string divisionNulle = piste(note);
  divisionNulle[12] = divisionNulle[13] = 0;
  struct Cas {
    const char* nom;
    std::string octets;
    bool reponse;
    int bas, haut;
    int texte, titre;  // 0: no title
    bool dialogue;     // the track dialog was shown
    // With text 66: what the reader found, after the file's path.
    std::string raison = {};
  };
  const std::vector<Cas> cas = {
      {"no note", piste({0, 0xB0, 64, 127, 0, 0xC0, 3}), true, 23, 106, 472, 473, false},
      {"no bounds chosen", piste(note), false, 0, 0, 474, 475, true},
      {"a bound outside 1..127", piste(note), true, 0, 106, 474, 475, true},
      {"bounds the wrong way round", piste(note), true, 106, 23, 474, 475, true},
      {"a chunk length that lies", longueurFausse, true, 23, 106, 66, 0, false,
       "Ce fichier MIDI est abîmé ou incomplet (octet " + std::to_string(longueurFausse.size() - 16) + ")."},
      // The delta, the first byte of the events.
      {"a variable-length delta that lies", piste({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 64}), true, 23, 106, 66, 0,
       false, "Ce fichier MIDI est abîmé ou incomplet (octet 55)."},
      // The end of the data, where the second note's velocity should be.
      {"data ending inside an event", piste({0, 0x90, 60, 64, 0, 0x90, 62}, false), true, 23, 106, 66, 0, false,
       "Ce fichier MIDI est abîmé ou incomplet (octet 62)."},
      {"130 track chunks", cent30.octets(), true, 23, 106, 66, 0, false,
       "Ce fichier MIDI a trop de pistes pour Trelludio, qui en lit au plus 129 : il en a 130."},
      {"division 0", divisionNulle, true, 23, 106, 66, 0, false,
       "Ce fichier MIDI ne dit pas combien de ticks dure une noire : sa division est 0."},
      {"no MIDI file", "Bonjour", true, 23, 106, 66, 0, false,
       "Ce fichier n'est pas un fichier MIDI : il n'a pas d'en-tête MThd."},
      {"empty", "", true, 23, 106, 66, 0, false, "Ce fichier n'est pas un fichier MIDI : il n'a pas d'en-tête MThd."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TestApp t;
    t.startUp();
    t->cmdBoutonClick(0);  // the splash's OK: the start screen
    Bornes bornes;
    bornes.reponse = c.reponse;
    bornes.bas = c.bas;
    bornes.haut = c.haut;
    t->midiNotesSaisies.choixBornes = &bornes;
    tl::Song& s = t->song;
    for (int32_t r = 1; r <= 2; ++r)
      for (int col = 0; col <= 3; ++col) s.table.set(r, col, "keep");
    s.NbreLignes = s.LigneCourante = 2;
    const tl::TableGrille avant = s.table;
    const std::filesystem::path chemin = t.dir.path() / "pas.mid";
    ASSERT_TRUE(tl::writeFileAtomically(chemin, c.octets));
    t.dialogs.shown.clear();
    t.dialogs.openSaveAnswers = {chemin.string()};
    t->cmdBoutonClick(9);
    const std::string attendu = c.raison.empty() ? t->texts[c.texte]
                                                 : t->texts[c.texte] + chemin.string() + "\r\n" + c.raison +
                                                       "\r\nLe travail en cours n'a pas changé.";
    ASSERT_EQ(t.dialogs.messages(), std::vector<std::string>{attendu});
    EXPECT_EQ(t.dialogs.shown.back().title, c.titre ? t->texts[c.titre] : std::string());
    EXPECT_EQ(bornes.appels, c.dialogue ? 1 : 0);
    EXPECT_EQ(t->screen.EcranCourant, app::EcranDepart);
    EXPECT_TRUE(t->form.ctl("cmdBouton", 9).visible);
    EXPECT_EQ(s.NbreLignes, 2);
    EXPECT_EQ(s.LigneCourante, 2);
    for (int32_t r = 0; r <= 4; ++r)
      for (int col = 0; col <= 3; ++col) EXPECT_EQ(s.table.get(r, col), avant.get(r, col)) << r << "," << col;
  }
}

// The notes of a step-entered file are named with the sharps or the flats
// of its key signature, whatever names were in use before: in the track
// dialog's extreme notes and in the rows. A file without a key signature
// keeps the names in use. Only the first key signature counts.
TEST(FichierMidiPas, NotesAreNamedByTheFileKeySignature) {
  auto fichier = [](std::optional<int8_t> dieses, std::optional<int8_t> ensuite = std::nullopt) {
    Octets tempo = {0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20};
    for (auto k : {dieses, ensuite})
      if (k) tempo.insert(tempo.end(), {0, 0xFF, 0x59, 2, static_cast<uint8_t>(*k), 0});
    Octets notes;
    for (int k : {21, 61, 66, 70, 108}) notes.insert(notes.end(), {0, 0x90, static_cast<uint8_t>(k), 80, 5, 0x80,
                                                                  static_cast<uint8_t>(k), 0});
    MidiPas m(1);
    m.piste(tempo);
    m.piste(notes);
    return m.octets();
  };
  struct Cas {
    const char* nom;
    std::string octets;
    bool avant;  // the names in use before: flats
    std::optional<int> armature;
    bool bemols;  // the names expected
  };
  const Cas cas[] = {
      {"D major, flats in use", fichier(2), true, 2, false},
      {"F major, sharps in use", fichier(-1), false, -1, true},
      {"C major, flats in use", fichier(0), true, 0, false},
      {"D major then F major", fichier(2, -1), true, 2, false},
      {"no key signature, flats in use", fichier(std::nullopt), true, std::nullopt, true},
      {"no key signature, sharps in use", fichier(std::nullopt), false, std::nullopt, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    pitch::FichierMidiPas f;
    ASSERT_TRUE(pitch::lireMidiPas(c.octets, f));
    EXPECT_EQ(f.armature, c.armature);

    TestApp t;
    t.startUp();
    t->cmdBoutonClick(0);  // the splash's OK: the start screen
    t->grid.setNomsBemols(c.avant);
    const std::filesystem::path chemin = t.dir.path() / "pas.mid";
    ASSERT_TRUE(tl::writeFileAtomically(chemin, c.octets));
    t.dialogs.openSaveAnswers = {chemin.string()};
    std::vector<std::string> basses, hautes;
    t.dialogs.trackScripts.push_back([&](plat::TrackDialogSession& s) {
      basses = s.model.frame1.options;
      hautes = s.model.frame2.options;
      s.option(1, 0);  // 21
      s.option(2, 0);  // 108
      s.ok();
    });
    t->cmdBoutonClick(9);
    const auto nom = [&](int n) { return tl::libelleNote(n, t->grid.NomsLettres(), c.bemols); };
    EXPECT_EQ(basses, (std::vector<std::string>{nom(21), nom(61), nom(66), nom(70), nom(108)}));
    EXPECT_EQ(hautes, (std::vector<std::string>{nom(108), nom(70), nom(66), nom(61), nom(21)}));
    std::vector<std::string> notes;
    for (int32_t r = 1; r <= t->song.NbreLignes; ++r) {
      const int32_t n = tl::ValInt(t->song.table.get(r, 1));
      if (n >= 1 && n <= 126) notes.push_back(t->song.table.get(r, 1));
    }
    EXPECT_EQ(notes, (std::vector<std::string>{nom(61), nom(66), nom(70)}));
    EXPECT_EQ(t->grid.NomsBemols(), c.bemols) << "the names go on as the file has them";
  }
}

}  // namespace
