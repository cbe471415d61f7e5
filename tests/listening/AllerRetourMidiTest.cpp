// A route written as a MIDI file by the "&Midi" command and imported back by
// start task 13: the same notes come back, at the same onsets, with the same
// lengths, whether or not the route starts with the signatures. And a file
// of any division imported, then written: the notes sound at the same
// seconds, as an outside reader (python3-mido) and our own import read the
// file written; a file as other programs write it (no signature at tick 0,
// notes of no length) keeps every note, start and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/Numbers.h"
#include "listening/EcritureMidiLecteurs.h"
#include "listening/ImportMidiOctets.h"
#include "listening/NotesTableau.h"
#include "support/TestApp.h"
#include "velocities/EcranVelocites.h"
#include "velocities/TableVelocites.h"

namespace {

using velo_test::Rangee;

// Two bars of 2/4: a melody over an accompaniment, a chord in the second bar.
const std::vector<Rangee> kTable = {
    {"1", "FMes", "", "2", "4", "", ""},    {"1", "F1E", "1", "", "", "", ""},
    {"1", "FM", "60", "", "0", "80", "120"}, {"2", "FA", "48", "", "240", "50", ""},
    {"1", "3", "60", "", "0", "", ""},      {"1", "FM", "62", "", "240", "70", ""},
    {"2", "4", "48", "", "0", "", ""},      {"1", "6", "62", "", "0", "", ""},
    {"1", "F1E", "2", "", "", "", ""},      {"1", "FM", "64", "", "0", "75", ""},
    {"2", "FA", "52", "", "0", "45", ""},   {"2", "FA", "55", "", "480", "45", ""},
    {"1", "10", "64", "", "0", "", ""},     {"2", "11", "52", "", "0", "", ""},
    {"2", "12", "55", "", "0", "", ""}};

// No signature: the file written has none at tick 0, and its first instant
// holds one note, alone for a quarter.
const std::vector<Rangee> kSansSignature = {
    {"1", "F1E", "1", "", "", "", ""},       {"1", "FM", "60", "", "240", "80", "120"},
    {"1", "2", "60", "", "0", "", ""},       {"1", "FM", "62", "", "0", "70", ""},
    {"2", "FA", "48", "", "240", "50", ""},  {"1", "4", "62", "", "0", "", ""},
    {"2", "5", "48", "", "0", "", ""},       {"1", "F1E", "2", "", "", "", ""},
    {"1", "FM", "64", "", "480", "75", ""},  {"1", "9", "64", "", "0", "", ""}};

// The pitches of the table's note-ons, grouped by onset (the table's
// durations summed), each group sorted.
std::vector<std::vector<int>> attaques(const tl::Song& s) {
  std::map<int64_t, std::vector<int>> parInstant;
  int64_t temps = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    if (velocities::estFonctionNote(s.table.get(r, 2))) parInstant[temps].push_back(tl::ValInt(s.table.get(r, 3)));
    temps += tl::ValInt(s.table.get(r, 5));
  }
  std::vector<std::vector<int>> v;
  for (auto& [instant, hauteurs] : parInstant) {
    std::sort(hauteurs.begin(), hauteurs.end());
    v.push_back(hauteurs);
  }
  return v;
}

// Onsets in milliseconds, each with its pitch, sorted.
using Attaques = std::vector<std::pair<int64_t, int>>;

// The note-ons of the table in milliseconds, as the program plays them: a
// tick lasts 250 / TempoGeneral ms at tempo 120, the tempo column's values
// stretch it from their row on.
Attaques attaquesMs(const tl::Song& s) {
  Attaques v;
  double ms = 0, tempo = 120;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    if (tl::Val(s.table.get(r, 7)) > 0) tempo = tl::Val(s.table.get(r, 7));
    if (velocities::estFonctionNote(s.table.get(r, 2)))
      v.emplace_back(std::llround(ms), tl::ValInt(s.table.get(r, 3)));
    if (s.table.get(r, 2) != "FMes") ms += tl::Val(s.table.get(r, 5)) * 250 / s.TempoGeneral * 120 / tempo;
  }
  std::sort(v.begin(), v.end());
  return v;
}

// The note-ons of a file in milliseconds as python3-mido plays it.
Attaques attaquesMido(const std::filesystem::path& f) {
  const std::filesystem::path script = f.string() + ".py", sortie = f.string() + ".txt";
  std::ofstream(script) << "import mido, sys\n"
                           "t = 0\n"
                           "for m in mido.MidiFile(sys.argv[1]):\n"
                           "    t += m.time\n"
                           "    if m.type == 'note_on' and m.velocity > 0:\n"
                           "        print(round(t * 1000), m.note)\n";
  const std::string commande =
      "/usr/bin/python3 '" + script.string() + "' '" + f.string() + "' >'" + sortie.string() + "'";
  EXPECT_EQ(std::system(commande.c_str()), 0) << commande;
  Attaques v;
  std::istringstream lu(midi_test::lireFichier(sortie));
  int64_t ms;
  int hauteur;
  while (lu >> ms >> hauteur) v.emplace_back(ms, hauteur);
  std::sort(v.begin(), v.end());
  return v;
}

// Events at absolute ticks into a track's bytes; at one tick, in the order given.
using testing_support::FichierMidi;
FichierMidi::Octets piste(std::vector<std::pair<uint32_t, FichierMidi::Octets>> evenements) {
  std::stable_sort(evenements.begin(), evenements.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  FichierMidi::Octets o;
  uint32_t avant = 0;
  for (const auto& [tick, message] : evenements) {
    const FichierMidi::Octets d = FichierMidi::longueur(tick - avant);
    o.insert(o.end(), d.begin(), d.end());
    o.insert(o.end(), message.begin(), message.end());
    avant = tick;
  }
  return o;
}

// A bar of 4/4 at tempo 120, then tempo 60: a melody of quarter, eighth and
// sixteenth notes over half-note chords, at `division` ticks a quarter note;
// and its onsets.
struct Morceau {
  std::string octets;
  Attaques attaques;
};
Morceau morceau(int division) {
  Morceau m;
  const uint32_t doubleCroche = static_cast<uint32_t>(division) / 4;
  std::vector<std::pair<uint32_t, FichierMidi::Octets>> conducteur = {
      {0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}},
      {0, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}},
      {16 * doubleCroche, {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}}};
  std::vector<std::pair<uint32_t, FichierMidi::Octets>> melodie, basse;
  auto note = [&](auto& v, int canal, uint32_t debut, uint32_t longueur, int hauteur, int velocite) {
    // A sixteenth lasts 125 ms in the first bar, 250 ms after it.
    m.attaques.emplace_back(debut < 16 ? debut * 125 : 2000 + (debut - 16) * 250, hauteur);
    const auto h = static_cast<uint8_t>(hauteur);
    v.push_back({debut * doubleCroche, {static_cast<uint8_t>(0x90 + canal), h, static_cast<uint8_t>(velocite)}});
    v.push_back({(debut + longueur) * doubleCroche, {static_cast<uint8_t>(0x80 + canal), h, 0x40}});
  };
  uint32_t debut = 0;
  int hauteur = 72;
  for (uint32_t longueur : {4, 2, 2, 4, 1, 1, 2, 4, 4, 2, 2, 8}) {
    note(melodie, 0, debut, longueur, hauteur++, 80);
    debut += longueur;
  }
  for (uint32_t accord = 0; accord < 32; accord += 8) {
    note(basse, 1, accord, 8, 48, 50);
    note(basse, 1, accord, 8, 55, 50);
  }
  note(basse, 1, 32, 4, 52, 50);
  // Within a tick the note-offs before the note-ons, as sequencers write them.
  for (auto* v : {&melodie, &basse})
    std::stable_sort(v->begin(), v->end(), [](const auto& x, const auto& y) {
      return x.first < y.first || (x.first == y.first && (x.second[0] & 0xF0) == 0x80 && (y.second[0] & 0xF0) == 0x90);
    });
  m.octets = FichierMidi(1, division).piste(piste(conducteur)).piste(piste(melodie)).piste(piste(basse)).octets();
  std::sort(m.attaques.begin(), m.attaques.end());
  return m;
}

// Start task 13 on `fichier`, the track dialog answered OK; the *.Qvx
// command that follows is left at its title.
void importer(testing_support::TestApp& t, const std::string& fichier) {
  t.dialogs.openSaveAnswers.push_back(fichier);
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
  t->cmdBoutonClick(13);
}

// The program started, on its start screen, with the file `nom` holding
// `octets` in its home folder; the file's path.
std::filesystem::path auDepart(testing_support::TestApp& t, const std::string& nom, const std::string& octets) {
  t.startUp();
  t->cmdBoutonClick(0);
  const std::filesystem::path f = t.dir.path() / "home" / nom;
  std::ofstream(f, std::ios::binary) << octets;
  return f;
}

// The "&Midi" command on the velocities screen: every track (No), the
// song's name, the file chosen.
void exporter(testing_support::TestApp& t, const std::string& fichier) {
  t.dialogs.answers.push_back(plat::Answer::No);
  t.dialogs.inputs.push_back("Aller");
  t.dialogs.openSaveAnswers.push_back(fichier);
  t->menuClick("mnuMidiFile");
}

// The marks a file written by "&Midi" holds of a song imported from a file
// whose marks and notes python3-mido read as `lu`: the same, and at the
// song's end the release of a pedal left down (the writer lifts it).
std::vector<midi_test::Marque> marquesEcrites(const midi_test::LuParMido& lu) {
  std::vector<midi_test::Marque> marques = lu.marques;
  int64_t fin = 0;
  for (const midi_test::NoteJouee& n : lu.notes) fin = std::max(fin, n.fin);
  for (const std::string pedale : {"1", "3"}) {
    const auto derniere = std::find_if(marques.rbegin(), marques.rend(), [&](const midi_test::Marque& m) {
      return m.texte == "Ped " + pedale || m.texte == "Ped* " + pedale;
    });
    if (derniere != marques.rend() && derniere->texte == "Ped " + pedale) marques.push_back({fin, "Ped* " + pedale});
  }
  midi_test::rangerMarques(marques);
  return marques;
}

// Files (name, bytes) each imported by start task 13: its notes, signatures
// and pedals as python3-mido plays the file (one run for all: it takes a
// while to start); written by "&Midi", read without a word by midicsv and
// by python3-mido with the same, and imported again with the same. One that
// stops does not hide the others.
void allerRetourDesMarques(const std::vector<std::pair<std::string, std::string>>& fichiers) {
  const testing_support::TempDir dossier;
  std::vector<std::filesystem::path> originaux, ecrits;
  for (size_t k = 0; k < fichiers.size(); ++k) {
    originaux.push_back(dossier.path() / ("dehors" + std::to_string(k) + ".mid"));
    ecrits.push_back(dossier.path() / ("ecrit" + std::to_string(k) + ".Mid"));
    std::ofstream(originaux.back(), std::ios::binary) << fichiers[k].second;
  }
  const std::vector<midi_test::LuParMido> attendus = midi_test::lireParMido(originaux);
  auto essayer = [&](size_t k) {
    const midi_test::LuParMido& attendu = attendus[k];
    ASSERT_EQ(attendu.erreur, "");
    ASSERT_FALSE(attendu.notes.empty());
    testing_support::TestApp t;
    const std::filesystem::path original = auDepart(t, "dehors.mid", fichiers[k].second);
    app::App& a = *t;
    tl::Song& s = a.song;
    // A pedal pressed in one hand's track while the other holds it down is
    // named by the check of the *.Qvx command: its list, then back.
    auto importerVers = [&](const std::filesystem::path& f) {
      importer(t, f.string());
      if (a.screen.EcranCourant == app::EcranErreursQvx) a.cmdBoutonClick(0);
    };
    importerVers(original);
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(midi_test::notesTable(s), attendu.notes);
    EXPECT_EQ(midi_test::marquesTable(s), attendu.marques);

    exporter(t, ecrits[k].string());
    ASSERT_TRUE(std::filesystem::exists(ecrits[k])) << ::testing::PrintToString(t.dialogs.messages());
    s.Modifie = false;
    a.menuClick("mnuEcran1");
    ASSERT_EQ(a.screen.EcranCourant, app::EcranDepart);
    importerVers(ecrits[k]);
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(midi_test::notesTable(s), attendu.notes);
    EXPECT_EQ(midi_test::marquesTable(s), marquesEcrites(attendu));
  };
  for (size_t k = 0; k < fichiers.size(); ++k) {
    SCOPED_TRACE(fichiers[k].first);
    essayer(k);
  }

  const std::vector<midi_test::LuParMido> relus = midi_test::lireParMido(ecrits);
  for (size_t k = 0; k < fichiers.size(); ++k) {
    SCOPED_TRACE(fichiers[k].first);
    if (!std::filesystem::exists(ecrits[k])) continue;  // said above
    EXPECT_EQ(relus[k].erreur, "");
    EXPECT_EQ(relus[k].notes, attendus[k].notes);
    EXPECT_EQ(relus[k].marques, marquesEcrites(attendus[k]));
    const std::filesystem::path dit = ecrits[k].string() + ".err";
    EXPECT_EQ(std::system(("/usr/bin/midicsv '" + ecrits[k].string() + "' >/dev/null 2>'" + dit.string() + "'").c_str()), 0);
    EXPECT_EQ(midi_test::lireFichier(dit), "");
  }
}

}  // namespace

TEST(AllerRetourMidi, ARouteWrittenAndImportedBackGivesTheSameNotes) {
  struct Cas {
    const char* nom;
    const std::vector<Rangee>& table;
    std::vector<std::vector<int>> attaques;
  };
  for (const Cas& c : {Cas{"a time signature first", kTable, {{48, 60}, {62}, {52, 55, 64}}},
                       Cas{"no signature, one note first", kSansSignature, {{60}, {48, 62}, {64}}}}) {
    SCOPED_TRACE(c.nom);
    testing_support::TestApp t;
    t.startUp();
    app::App& a = *t;
    tl::Song& s = a.song;
    a.cmdBoutonClick(0);
    velo_test::remplirTableUnePhrase(a, c.table, "aller.Wek");
    ASSERT_EQ(attaques(s), c.attaques);
    const std::vector<midi_test::NoteJouee> notes = midi_test::notesTable(s);

    // Every track, the name, the file.
    const std::string fichier = (t.dir.path() / "home" / "aller.Mid").string();
    exporter(t, fichier);
    ASSERT_TRUE(std::filesystem::exists(fichier)) << ::testing::PrintToString(t.dialogs.messages());
    if (midi_test::lecteursPresents()) {
      EXPECT_EQ(midi_test::notesMido(fichier), notes);
      EXPECT_EQ(midi_test::notesAppariees(fichier), "");
    }

    // Back to the start screen without saving, then the import.
    s.Modifie = false;
    a.menuClick("mnuEcran1");
    ASSERT_EQ(a.screen.EcranCourant, app::EcranDepart);
    importer(t, fichier);
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(attaques(s), c.attaques);
    EXPECT_EQ(midi_test::notesTable(s), notes);
  }
}

TEST(AllerRetourMidi, AnImportedFileIsWrittenAtItsOwnSpeedWhateverItsDivision) {
  // The outside readers, when installed (make test-deps), read both files.
  const bool lecteurs = midi_test::lecteursPresents();
  for (int division : {96, 240, 480, 960, 1000}) {
    SCOPED_TRACE("division " + std::to_string(division));
    testing_support::TestApp t;
    const Morceau m = morceau(division);
    const std::filesystem::path original = auDepart(t, "original.mid", m.octets);
    app::App& a = *t;
    tl::Song& s = a.song;
    const std::filesystem::path maison = original.parent_path();
    const Attaques& attendues = m.attaques;
    ASSERT_EQ(attendues.size(), 21u);
    // The last note starts two bars in: a bar at 120, then one at 60.
    EXPECT_EQ(attendues.back(), (std::pair<int64_t, int>{6000, 52}));
    if (lecteurs) {
      EXPECT_EQ(attaquesMido(original), attendues);
    }

    importer(t, original.string());
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(s.TempoGeneral, division / 2);
    EXPECT_EQ(attaquesMs(s), attendues);

    // Every track, the name, the file.
    const std::filesystem::path ecrit = maison / "ecrit.Mid";
    exporter(t, ecrit.string());
    ASSERT_TRUE(std::filesystem::exists(ecrit)) << ::testing::PrintToString(t.dialogs.messages());
    if (lecteurs) {
      EXPECT_EQ(midi_test::lectureExterne(ecrit), "");
      EXPECT_EQ(attaquesMido(ecrit), attendues);
    }

    // And read back by our own import.
    s.Modifie = false;
    a.menuClick("mnuEcran1");
    ASSERT_EQ(a.screen.EcranCourant, app::EcranDepart);
    importer(t, ecrit.string());
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(s.TempoGeneral, 120);
    EXPECT_EQ(attaquesMs(s), attendues);
  }
}

// A file as other programs write it: a conductor with tempi and no
// signature, the first note alone at tick 0, notes of no length (note-on and
// note-off at one tick: alone, where a note of their key ends, beside a new
// note). Imported, every note keeps its start and end; written out again,
// python3-mido plays the same notes, and every note-off ends its own note
// but the three marks.
TEST(AllerRetourMidi, AFileFromAnotherProgramKeepsEveryNoteThereAndBack) {
  ASSERT_TRUE(midi_test::lecteursPresents()) << "python3-mido or midicsv is not installed (make test-deps)";
  using midi_test::NoteJouee;
  // Quarters 0 and 1 at tempo 120 (500 ms), then 60 (1000 ms).
  const std::vector<NoteJouee> attendues = {{0, 500, 72},       {500, 500, 74},   {500, 1000, 76},
                                            {500, 2000, 48},    {1000, 2000, 72}, {2000, 2000, 43},
                                            {2000, 2000, 72},   {2000, 3000, 77}};
  for (int division : {96, 240, 480, 960}) {
    SCOPED_TRACE("division " + std::to_string(division));
    const auto q = static_cast<uint32_t>(division);
    auto on = [](int canal, int h) {
      return FichierMidi::Octets{static_cast<uint8_t>(0x90 + canal), static_cast<uint8_t>(h), 0x50};
    };
    auto off = [](int canal, int h) {
      return FichierMidi::Octets{static_cast<uint8_t>(0x80 + canal), static_cast<uint8_t>(h), 0x40};
    };
    const std::string octets =
        FichierMidi(1, division)
            .piste(piste({{0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}}, {2 * q, {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}}}))
            .piste(piste({{0, on(0, 72)},
                          {q, off(0, 72)},
                          {q, on(0, 74)},
                          {q, off(0, 74)},
                          {q, on(0, 76)},
                          {2 * q, off(0, 76)},
                          {2 * q, on(0, 72)},
                          {3 * q, off(0, 72)},
                          {3 * q, on(0, 72)},
                          {3 * q, off(0, 72)},
                          {3 * q, on(0, 77)},
                          {4 * q, off(0, 77)}}))
            .piste(piste({{q, on(1, 48)}, {3 * q, off(1, 48)}, {3 * q, on(1, 43)}, {3 * q, off(1, 43)}}))
            .octets();
    testing_support::TestApp t;
    const std::filesystem::path original = auDepart(t, "dehors.mid", octets);
    app::App& a = *t;
    tl::Song& s = a.song;
    const std::filesystem::path maison = original.parent_path();
    ASSERT_EQ(midi_test::notesMido(original), attendues) << "the file as made";

    importer(t, original.string());
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(midi_test::notesTable(s), attendues);

    const std::filesystem::path ecrit = maison / "ecrit.Mid";
    exporter(t, ecrit.string());
    ASSERT_TRUE(std::filesystem::exists(ecrit)) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(midi_test::lectureExterne(ecrit), "");
    EXPECT_EQ(midi_test::notesAppariees(ecrit), "");
    EXPECT_EQ(midi_test::notesMido(ecrit), attendues);
  }
}

// Files as other programs write them, each imported through start task 13
// (the track dialog offering every track that holds notes), then written by
// the "&Midi" command and imported back: the melody in the first track beside
// the conductor's tempo, or all the notes there; a key struck again where its
// note ends, the new note-on written first, in format 0 and in format 1; a
// tempo change in a melody track, whether the first track ends before it or
// after it; running status, note-ons of velocity 0 and note-offs with a
// velocity among system-exclusive and unknown meta events; a note left
// sounding at its track's end. Every note keeps its start and its end, as
// python3-mido plays the file made and the file written.
TEST(AllerRetourMidi, FilesOfOtherProgramsKeepEveryNoteOfEveryTrackThereAndBack) {
  ASSERT_TRUE(midi_test::lecteursPresents()) << "python3-mido or midicsv is not installed (make test-deps)";
  using midi_test::NoteJouee;
  using Octets = FichierMidi::Octets;
  // The bytes of a track chunk's events, its end of track included.
  auto evenements = [](const std::string& fichier, size_t chunk) {
    size_t pos = 14;
    for (size_t k = 0; k < chunk; ++k) pos += 8 + static_cast<uint8_t>(fichier[pos + 7]);
    return Octets(fichier.begin() + static_cast<std::ptrdiff_t>(pos + 8),
                  fichier.begin() + static_cast<std::ptrdiff_t>(pos + 8 + static_cast<uint8_t>(fichier[pos + 7])));
  };
  const Octets tempo120 = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
  const Octets tempo60 = {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40};
  const Octets quatreQuatre = {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08};
  // Division 480 at 120: a quarter lasts 500 ms.
  const std::string premiereEtDeuxieme = midi_test::octets(
      "4D 54 68 64 00 00 00 06 00 01 00 02 01 E0 4D 54 72 6B 00 00 00 14 00 FF 51 03 07 A1 20 00 90 48 50 83 60 80 48 "
      "40 00 FF 2F 00 4D 54 72 6B 00 00 00 0D 00 90 30 50 83 60 80 30 40 00 FF 2F 00");
  const std::string toutEnPremiere = midi_test::octets(
      "4D 54 68 64 00 00 00 06 00 01 00 02 01 E0 4D 54 72 6B 00 00 00 0D 00 90 3C 50 83 60 80 3C 40 00 FF 2F 00 4D 54 "
      "72 6B 00 00 00 04 00 FF 2F 00");
  const std::string refrappesFormat0 = midi_test::octets(
      "4D 54 68 64 00 00 00 06 00 00 00 01 01 E0 4D 54 72 6B 00 00 00 2D 00 FF 51 03 07 A1 20 00 90 43 3C 83 60 43 3D "
      "00 80 43 40 83 60 90 43 3E 00 80 43 40 83 60 90 43 3F 00 80 43 40 83 60 43 40 00 FF 2F 00");
  std::string refrappesUnePiste = refrappesFormat0;
  refrappesUnePiste[9] = 1;
  const std::string refrappesConducteur =
      FichierMidi(1, 480).piste(tempo120).piste(evenements(refrappesFormat0, 0), false).octets();
  const std::vector<NoteJouee> refrappees = {{0, 500, 67}, {500, 1000, 67}, {1000, 1500, 67}, {1500, 2000, 67}};
  // Eight quarters, tempo 60 from the fifth.
  std::vector<std::pair<uint32_t, Octets>> huit;
  std::vector<NoteJouee> huitNotes;
  for (uint32_t k = 0; k < 8; ++k) {
    const auto h = static_cast<uint8_t>(60 + k);
    huit.push_back({480 * k, {0x90, h, 0x50}});
    huit.push_back({480 * (k + 1), {0x80, h, 0x40}});
    auto ms = [](uint32_t q) { return q <= 4 ? int64_t{500} * q : 2000 + int64_t{1000} * (q - 4); };
    huitNotes.push_back({ms(k), ms(k + 1), h});
  }
  huit.push_back({1920, tempo60});
  Octets conducteur = tempo120;
  conducteur.push_back(0x00);
  conducteur.insert(conducteur.end(), quatreQuatre.begin(), quatreQuatre.end());
  Octets conducteurLong = conducteur;
  conducteurLong.insert(conducteurLong.end(), {0x9E, 0x00, 0xFF, 0x01, 0x03, 'f', 'i', 'n'});  // a text at 3840
  const Octets divers = {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,  // system exclusive
                         0x00, 0xFF, 0x03, 0x04, 'P', 'i', 'a', 'n',       // track name
                         0x00, 0x90, 0x3C, 0x50, 0x83, 0x60, 0x3C, 0x00,   // running status, velocity 0
                         0x00, 0x3E, 0x50, 0x83, 0x60, 0x3E, 0x00,
                         0x00, 0xFF, 0x7F, 0x03, 0x00, 0x00, 0x41,         // sequencer-specific
                         0x00, 0x90, 0x40, 0x50, 0x83, 0x60, 0x80, 0x40, 0x7F};
  const Octets tenue = {0x00, 0x90, 0x3C, 0x50, 0x83, 0x60, 0x90, 0x3E, 0x50, 0x83, 0x60,
                        0x80, 0x3E, 0x40, 0x83, 0x60, 0xFF, 0x2F, 0x00};
  // Three chunks, division 24: C5 and D5 with a tempo of 60 at tick 24 in the
  // first, C3 in the second, G3 in the third.
  const std::string troisChunks = midi_test::octets(
      "4D 54 68 64 00 00 00 06 00 01 00 03 00 18 4D 54 72 6B 00 00 00 1B 00 90 48 50 14 80 48 40 00 90 4A 50 04 FF 51 "
      "03 0F 42 40 18 80 4A 40 00 FF 2F 00 4D 54 72 6B 00 00 00 0C 00 90 30 3C 30 80 30 40 00 FF 2F 00 4D 54 72 6B 00 "
      "00 00 0C 00 90 37 3C 30 80 37 40 00 FF 2F 00");
  // Tempo events at their ticks (division 480) and the notes that they time.
  using Tempi = std::vector<std::pair<uint32_t, int>>;  // tick, quarter notes a minute
  auto ms = [](const Tempi& tempi, uint32_t tick) {
    double t = 0, noires = 120;
    uint32_t avant = 0;
    for (const auto& [a, n] : tempi) {
      if (a > tick) break;
      t += (a - avant) * 60000.0 / noires / 480;
      avant = a;
      noires = n;
    }
    return std::llround(t + (tick - avant) * 60000.0 / noires / 480);
  };
  auto tempo = [](int noires) {
    const auto us = static_cast<uint32_t>(60000000 / noires);
    return Octets{0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8),
                  static_cast<uint8_t>(us)};
  };
  // Track k (from 0) of `n`: notes of 480 << k ticks from tick 0 to 5760,
  // its pitches from 48 + 12 k; the tempo events given to it.
  auto pistesDeNotes = [&](int n, const std::vector<std::vector<std::pair<uint32_t, Octets>>>& tempiParPiste,
                           const Tempi& tempi, std::vector<NoteJouee>& notes) {
    std::vector<Octets> v;
    for (int k = 0; k < n; ++k) {
      std::vector<std::pair<uint32_t, Octets>> e;
      const uint32_t longueur = 480u << k;
      for (uint32_t debut = 0, i = 0; debut < 5760; debut += longueur, ++i) {
        const auto h = static_cast<uint8_t>(48 + 12 * k + i % 12);
        e.push_back({debut, {0x90, h, 0x50}});
        e.push_back({debut + longueur, {0x80, h, 0x40}});
        notes.push_back({ms(tempi, debut), ms(tempi, debut + longueur), h});
      }
      if (static_cast<size_t>(k) < tempiParPiste.size())
        e.insert(e.end(), tempiParPiste[static_cast<size_t>(k)].begin(), tempiParPiste[static_cast<size_t>(k)].end());
      v.push_back(piste(e));
    }
    std::sort(notes.begin(), notes.end());
    return v;
  };
  const Tempi tempiConducteur = {{0, 100}, {1920, 80}, {3840, 160}};
  std::vector<NoteJouee> notesConducteur;
  FichierMidi conducteurEtTrois(1, 480);
  conducteurEtTrois.piste(piste({{0, tempo(100)}, {1920, tempo(80)}, {3840, tempo(160)}}));
  for (const Octets& o : pistesDeNotes(3, {}, tempiConducteur, notesConducteur)) conducteurEtTrois.piste(o);
  const Tempi tempiPartout = {{960, 100}, {2400, 80}, {3360, 160}, {4800, 60}};
  std::vector<NoteJouee> notesPartout;
  FichierMidi tempiDansChaquePiste(1, 480);
  for (const Octets& o : pistesDeNotes(3, {{{960, tempo(100)}, {4800, tempo(60)}}, {{2400, tempo(80)}}, {{3360, tempo(160)}}},
                                       tempiPartout, notesPartout))
    tempiDansChaquePiste.piste(o);
  struct Cas {
    const char* nom;
    std::string octets;
    std::vector<NoteJouee> notes;
    int pistes;                // tracks the dialog offers, 0 for none shown
    bool commeMido = true;     // python3-mido plays the file made so
    bool ligneDeTempo = false;  // a tempo change inside a note cuts its row
  };
  const std::vector<Cas> cas = {
      {"a melody in the first track beside a second track", premiereEtDeuxieme, {{0, 500, 48}, {0, 500, 72}}, 2},
      {"all the notes in the first track, then an empty track", toutEnPremiere, {{0, 500, 60}}, 2},
      {"a key struck again, its new note-on first, format 0", refrappesFormat0, refrappees, 0},
      {"the same events as the one track of a format-1 file", refrappesUnePiste, refrappees, 0},
      {"the same events after a conductor", refrappesConducteur, refrappees, 1},
      {"a tempo change in the melody, the first track ending before it",
       FichierMidi(1, 480).piste(conducteur).piste(piste(huit)).octets(), huitNotes, 1},
      {"a tempo change in the melody, the first track ending after it",
       FichierMidi(1, 480).piste(conducteurLong).piste(piste(huit)).octets(), huitNotes, 1},
      {"running status, velocity 0, a note-off velocity, system-exclusive and meta events",
       FichierMidi(1, 480).piste(tempo120).piste(divers).octets(), {{0, 500, 60}, {500, 1000, 62}, {1000, 1500, 64}},
       1},
      {"a note left sounding at its track's end", FichierMidi(0, 480).piste(tenue, false).octets(),
       {{0, 1500, 60}, {500, 1000, 62}}, 0, false},
      {"three chunks of notes, a tempo change in the first",
       troisChunks,
       {{0, 417, 72}, {0, 1500, 48}, {0, 1500, 55}, {417, 1500, 74}},
       3,
       true,
       true},
      {"a conductor's tempo changes before three note tracks", conducteurEtTrois.octets(), notesConducteur, 3},
      {"tempo changes in every one of three note tracks", tempiDansChaquePiste.octets(), notesPartout, 3},
  };
  // Each case on its own: one that stops does not hide the others.
  auto essayer = [&](const Cas& c) {
    testing_support::TestApp t;
    const std::filesystem::path original = auDepart(t, "dehors.mid", c.octets);
    app::App& a = *t;
    tl::Song& s = a.song;
    if (c.commeMido) {
      ASSERT_EQ(midi_test::notesMido(original), c.notes) << "the file as made";
    }

    importer(t, original.string());
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(midi_test::notesTable(s), c.notes);
    if (c.pistes == 0) {
      EXPECT_TRUE(t.dialogs.trackModels.empty());
    } else {
      ASSERT_EQ(t.dialogs.trackModels.size(), 1u);
      const auto& cases = t.dialogs.trackModels[0].checks;
      EXPECT_EQ(std::count_if(cases.begin(), cases.end(), [](const auto& k) { return k.visible; }), c.pistes);
    }
    // No row cut by a tempo change where it falls on a note, none left
    // empty by the tracks' start (format 0 keeps its empty first entry), no
    // time placeholder ("0").
    int coupees = 0;
    for (int32_t r = 1; r <= s.NbreLignes && c.pistes > 0; ++r) {
      coupees += s.table.get(r, 2).empty();
      EXPECT_NE(s.table.get(r, 2), "0") << "row " << r;
    }
    EXPECT_EQ(coupees, c.ligneDeTempo ? 1 : 0);

    const std::filesystem::path ecrit = original.parent_path() / "ecrit.Mid";
    exporter(t, ecrit.string());
    ASSERT_TRUE(std::filesystem::exists(ecrit)) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(midi_test::lectureExterne(ecrit), "");
    EXPECT_EQ(midi_test::notesAppariees(ecrit), "");
    EXPECT_EQ(midi_test::notesMido(ecrit), c.notes);

    // And read back by our own import.
    s.Modifie = false;
    a.menuClick("mnuEcran1");
    ASSERT_EQ(a.screen.EcranCourant, app::EcranDepart);
    importer(t, ecrit.string());
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(midi_test::notesTable(s), c.notes);
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    essayer(c);
  }
}

// Time and key signatures and pedals in any track of a file, before or after
// that track's first note, runs of them between two events, the same one in
// several tracks, two note tracks' own at one tick, a pedal changed in one
// hand while the other presses it, a pedal tapped at one tick in one track
// (on one channel or two) and in both hands; each file with its chunks in
// the order written and reversed, and the same events as a format-0 file:
// the song starts at the first note, with the pedals still down there; every
// note keeps its start and end, every pedal its time, every signature its
// tick or, where no event falls there, the time of the next event, in the
// file's order; the table's notes, pedals and signatures go out with the
// "&Midi" command as python3-mido reads them and come back from our own
// import.
TEST(AllerRetourMarquesMidi, SignaturesAndPedalsOfAnyTrackKeepTheirTimeThereAndBack) {
  ASSERT_TRUE(midi_test::lecteursPresents()) << "python3-mido or midicsv is not installed (make test-deps)";
  using Octets = FichierMidi::Octets;
  using Piste = std::vector<std::pair<uint32_t, Octets>>;
  auto on = [](int h) { return Octets{0x90, static_cast<uint8_t>(h), 0x50}; };
  auto off = [](int h) { return Octets{0x80, static_cast<uint8_t>(h), 0x40}; };
  auto notes = [&](Piste p, std::vector<std::tuple<uint32_t, uint32_t, int>> n) {
    for (const auto& [debut, fin, h] : n) {
      p.push_back({debut, on(h)});
      p.push_back({fin, off(h)});
    }
    return p;
  };
  auto mesure = [](uint8_t n, uint8_t exposant) { return Octets{0xFF, 0x58, 0x04, n, exposant, 0x18, 0x08}; };
  const Octets troisQuatre = mesure(3, 2), quatreQuatre = mesure(4, 2), deuxQuatre = mesure(2, 2),
               faMajeur = {0xFF, 0x59, 0x02, 0xFF, 0x00}, reMajeur = {0xFF, 0x59, 0x02, 0x02, 0x00},
               solMajeur = {0xFF, 0x59, 0x02, 0x01, 0x00};
  auto pedale = [](uint8_t controleur, uint8_t valeur, uint8_t canal = 0) {
    return Octets{static_cast<uint8_t>(0xB0 + canal), controleur, valeur};
  };
  const Octets tempo120 = {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, tempo60 = {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40};
  struct Cas {
    const char* nom;
    std::vector<Piste> pistes;  // the chunks of the format-1 file; all in one track for format 0
  };
  const std::vector<Cas> cas = {
      {"a 3/4 inside a held note", {{{0, tempo120}}, notes({{480, troisQuatre}}, {{0, 960, 72}, {960, 1440, 74}})}},
      {"signatures in a track of their own after a tempo track",
       {{{1440, tempo60}},
        {{0, troisQuatre}, {1440, quatreQuatre}},
        notes({}, {{0, 480, 72}, {480, 960, 74}, {960, 1440, 76}, {1440, 1920, 77}, {1920, 2400, 79}})}},
      {"a left hand holding a note across its own 3/4 while the right hand strikes",
       {{{0, tempo120}},
        notes({}, {{0, 480, 72}, {480, 960, 74}, {960, 1440, 76}}),
        notes({{480, troisQuatre}}, {{0, 1440, 48}})}},
      {"a 3/4 between two events of a note track",
       {{{0, tempo120}}, notes({{720, troisQuatre}}, {{0, 480, 72}, {1440, 1920, 74}})}},
      {"a key signature, then a 3/4, inside a held note",
       {{{0, tempo120}}, notes({{480, faMajeur}, {480, troisQuatre}}, {{0, 960, 72}, {960, 1440, 74}})}},
      {"the first chunk's pedal before its first note, a second track from 0",
       {notes({{0, pedale(64, 127)}, {240, pedale(64, 0)}}, {{480, 960, 72}}), notes({}, {{0, 960, 48}})}},
      {"a track of pedals alone",
       {{{0, tempo120}},
        notes({}, {{0, 480, 72}, {480, 960, 74}}),
        {{0, pedale(64, 127)}, {240, pedale(64, 0)}, {480, pedale(64, 127)}, {900, pedale(64, 0)},
         {0, pedale(67, 100)}, {720, pedale(67, 0)}}}},
      {"a hand entering late, its pedal pressed at 0",
       {{{0, tempo120}},
        notes({}, {{0, 480, 72}, {480, 960, 74}, {960, 1440, 76}, {1440, 1920, 77}}),
        notes({{0, pedale(64, 127)}, {1920, pedale(64, 0)}}, {{960, 1920, 48}})}},
      {"a conductor's pedal and key signature while a note is held",
       {{{0, tempo120}, {240, pedale(64, 127)}, {480, faMajeur}, {720, pedale(64, 0)}},
        notes({}, {{0, 960, 72}, {960, 1440, 74}})}},
      {"both hands' tracks carrying the pedal, each on its channel",
       {{{0, tempo120}},
        notes({{0, pedale(64, 127)}, {720, pedale(64, 0)}}, {{0, 480, 72}, {480, 960, 74}}),
        {{0, pedale(64, 127, 1)}, {720, pedale(64, 0, 1)}, {0, {0x91, 48, 0x50}}, {960, {0x81, 48, 0x40}}}}},
      {"pedals pressed, released and pressed again before the song's first note",
       {{{0, tempo120}},
        notes({{0, pedale(64, 127)}, {240, pedale(64, 0)}, {360, pedale(64, 127)}, {1200, pedale(64, 0)}},
              {{480, 960, 72}, {960, 1440, 74}})}},
      {"two time signatures inside a held note, in a track of their own",
       {{{0, tempo120}, {240, troisQuatre}, {480, deuxQuatre}}, notes({}, {{0, 960, 72}, {960, 1440, 74}})}},
      {"two time signatures at one tick inside a held note",
       {{{0, tempo120}}, notes({{480, troisQuatre}, {480, deuxQuatre}}, {{0, 960, 72}, {960, 1440, 74}})}},
      {"the same time signature in the first track and in the note track",
       {{{0, tempo120}, {480, troisQuatre}}, notes({{480, troisQuatre}}, {{0, 960, 72}, {960, 1440, 74}})}},
      {"a chord tied over a 3/4 bar line and a 2/4 bar line",
       {{{0, tempo120}, {0, quatreQuatre}, {1920, troisQuatre}, {3360, deuxQuatre}},
        notes({}, {{0, 960, 60}, {960, 4320, 64}, {960, 4320, 67}, {960, 4320, 72}, {4320, 4800, 74}})}},
      // Two ticks: one of the file "&Midi" writes (240 a quarter note).
      {"the metre change in every voice's track at its bar line, the next notes two ticks later",
       {{{0, tempo120}},
        notes({{0, quatreQuatre}, {1920, troisQuatre}}, {{0, 1920, 72}, {1922, 3360, 74}, {3362, 3842, 76}}),
        notes({{0, quatreQuatre}, {1920, troisQuatre}, {3360, deuxQuatre}},
              {{0, 1920, 48}, {1922, 3360, 55}, {3362, 3842, 53}})}},
      {"the pedal changed in the right hand where the left hand presses it",
       {{{0, tempo120}},
        notes({{0, pedale(64, 127)}, {480, pedale(64, 0)}, {480, pedale(64, 127)}, {960, pedale(64, 0)}},
              {{0, 960, 84}}),
        {{480, pedale(64, 127, 1)}, {960, pedale(64, 0, 1)}, {0, {0x91, 48, 0x50}}, {960, {0x81, 48, 0x40}}}}},
      {"the pedal handed from the right hand to the left",
       {{{0, tempo120}},
        notes({{0, pedale(64, 127)}, {480, pedale(64, 0)}}, {{0, 960, 84}}),
        {{480, pedale(64, 127, 1)}, {960, pedale(64, 0, 1)}, {0, {0x91, 48, 0x50}}, {960, {0x81, 48, 0x40}}}}},
      {"a sustain reset at tick 0 before a late first note",
       {{{0, tempo120}}, notes({{0, pedale(64, 0)}}, {{1920, 2400, 84}, {2400, 2880, 86}})}},
      {"a tempo, a 3/4 and a key signature at tick 0 before a late first note",
       {{{0, tempo120}, {0, troisQuatre}, {0, faMajeur}}, notes({}, {{1920, 2400, 72}, {2400, 2880, 74}})}},
      {"a time signature alone at tick 0 before a late first note",
       {{{0, tempo120}, {0, troisQuatre}}, notes({}, {{1920, 2400, 72}, {2400, 2880, 74}})}},
      {"a sustain tapped at one tick in the note track",
       {{{0, tempo120}}, notes({{480, pedale(64, 127)}, {480, pedale(64, 0)}}, {{0, 960, 84}, {960, 1440, 86}})}},
      {"a sustain tapped at one tick in each hand's track",
       {{{0, tempo120}},
        notes({{480, pedale(64, 127)}, {480, pedale(64, 0)}}, {{0, 960, 84}, {960, 1440, 86}}),
        {{480, pedale(64, 127, 1)}, {480, pedale(64, 0, 1)}, {0, {0x91, 48, 0x50}}, {1440, {0x81, 48, 0x40}}}}},
      {"a sustain tapped in one hand where the other presses it",
       {{{0, tempo120}},
        notes({{480, pedale(64, 127)}, {480, pedale(64, 0)}}, {{0, 960, 84}, {960, 1440, 86}}),
        {{480, pedale(64, 127, 1)}, {960, pedale(64, 0, 1)}, {0, {0x91, 48, 0x50}}, {1440, {0x81, 48, 0x40}}}}},
      {"a soft pedal tapped at the first note's tick, the sustain down before it and changed there",
       {{{0, tempo120}},
        notes({{0, pedale(64, 127)}, {480, pedale(67, 100)}, {480, pedale(67, 0)}, {480, pedale(64, 0)},
               {480, pedale(64, 127)}, {960, pedale(64, 0)}},
              {{480, 960, 72}, {960, 1440, 74}})}},
      {"a sustain tapped at the first note's tick",
       {{{0, tempo120}}, notes({{480, pedale(64, 127)}, {480, pedale(64, 0)}}, {{480, 960, 72}, {960, 1440, 74}})}},
      {"a sustain tapped on two channels at one tick in one track",
       {{{0, tempo120}},
        notes({{480, pedale(64, 127)}, {480, pedale(64, 0)}, {480, pedale(64, 127, 1)}, {480, pedale(64, 0, 1)}},
              {{0, 960, 84}, {960, 1440, 86}})}},
      {"the sustain handed from one channel to another at one tick in one track",
       {{{0, tempo120}},
        notes({{0, pedale(64, 127, 1)}, {480, pedale(64, 127)}, {480, pedale(64, 0, 1)}, {960, pedale(64, 0)}},
              {{0, 960, 84}, {960, 1440, 86}})}},
      {"two note tracks' time signatures at one tick, their notes struck together after tick 0",
       {{}, notes({{960, deuxQuatre}}, {{480, 1440, 74}}), notes({{960, troisQuatre}}, {{480, 1440, 50}})}},
      {"two note tracks' time signatures at one tick, their notes from tick 0",
       {{}, notes({{960, deuxQuatre}}, {{0, 1440, 74}}), notes({{960, troisQuatre}}, {{0, 1440, 50}})}},
      {"two note tracks' key signatures at one tick, their notes struck together after tick 0",
       {{}, notes({{960, reMajeur}}, {{480, 1440, 74}}), notes({{960, solMajeur}}, {{480, 1440, 50}})}},
      {"two note tracks' key signatures at one tick, their notes from tick 0",
       {{}, notes({{960, reMajeur}}, {{0, 1440, 74}}), notes({{960, solMajeur}}, {{0, 1440, 50}})}},
  };
  // Every file: the smallest of each kind, byte by byte (format 0, C5
  // 0..960 with 3/4 at 480, D5 960..1440; an empty first chunk, a 3/4 alone
  // in the second, C5 and D5 in the third; a pedal down at 0 and up at 240
  // before the first chunk's C5 at 480, C3 from 0 in the second; a tempo
  // chunk, C5 and D5, then a chunk of pedals alone: down 0, up 240, down 480,
  // up 900; 3/4 at 240 and 2/4 at 480 in the first chunk, C5 0..960 and D5
  // 960..1440 in the second; format 0, 3/4 and 2/4 both at 480 inside C5
  // 0..960; the same 3/4 at 480 in the first chunk and inside the second's
  // C5 0..960; an empty first chunk, then D5 480..1440 with 2/4 at 960, then
  // D3 480..1440 with 3/4 at 960; the same with D major and G major), then
  // each case in format 1 and in format 0, its chunks in the order written
  // and reversed.
  std::vector<std::pair<std::string, std::string>> fichiers;  // name, bytes
  for (const char* hex :
       {"4D 54 68 64 00 00 00 06 00 00 00 01 01 E0 4D 54 72 6B 00 00 00 1F 00 90 48 50 83 60 FF 58 04 03 02 18 08 83 "
        "60 80 48 40 00 90 4A 50 83 60 80 4A 40 00 FF 2F 00",
        "4D 54 68 64 00 00 00 06 00 01 00 03 01 E0 4D 54 72 6B 00 00 00 04 00 FF 2F 00 4D 54 72 6B 00 00 00 0C 00 FF "
        "58 04 03 02 18 08 00 FF 2F 00 4D 54 72 6B 00 00 00 16 00 90 48 50 83 60 80 48 40 00 90 4A 50 83 60 80 4A 40 "
        "00 FF 2F 00",
        "4D 54 68 64 00 00 00 06 00 01 00 02 01 E0 4D 54 72 6B 00 00 00 17 00 B0 40 7F 81 70 B0 40 00 81 70 90 48 50 "
        "83 60 80 48 40 00 FF 2F 00 4D 54 72 6B 00 00 00 0D 00 91 30 50 87 40 81 30 40 00 FF 2F 00",
        "4D 54 68 64 00 00 00 06 00 01 00 03 01 E0 4D 54 72 6B 00 00 00 0B 00 FF 51 03 07 A1 20 00 FF 2F 00 4D 54 72 "
        "6B 00 00 00 16 00 90 48 50 83 60 80 48 40 00 90 4A 50 83 60 80 4A 40 00 FF 2F 00 4D 54 72 6B 00 00 00 17 00 "
        "B0 40 7F 81 70 B0 40 00 81 70 B0 40 7F 83 24 B0 40 00 00 FF 2F 00",
        "4D 54 68 64 00 00 00 06 00 01 00 02 01 E0 4D 54 72 6B 00 00 00 16 81 70 FF 58 04 03 02 18 08 81 70 FF 58 04 "
        "02 02 18 08 00 FF 2F 00 4D 54 72 6B 00 00 00 16 00 90 48 50 87 40 80 48 40 00 90 4A 50 83 60 80 4A 40 00 FF "
        "2F 00",
        "4D 54 68 64 00 00 00 06 00 00 00 01 01 E0 4D 54 72 6B 00 00 00 27 00 90 48 50 83 60 FF 58 04 03 02 18 08 00 "
        "FF 58 04 02 02 18 08 83 60 80 48 40 00 90 4A 50 83 60 80 4A 40 00 FF 2F 00",
        "4D 54 68 64 00 00 00 06 00 01 00 02 01 E0 4D 54 72 6B 00 00 00 0D 83 60 FF 58 04 03 02 18 08 00 FF 2F 00 4D "
        "54 72 6B 00 00 00 1F 00 90 48 50 83 60 FF 58 04 03 02 18 08 83 60 80 48 40 00 90 4A 50 83 60 80 4A 40 00 FF "
        "2F 00",
        "4D 54 68 64 00 00 00 06 00 01 00 03 01 E0 4D 54 72 6B 00 00 00 04 00 FF 2F 00 4D 54 72 6B 00 00 00 17 83 60 "
        "90 4A 50 83 60 FF 58 04 02 02 18 08 83 60 80 4A 40 00 FF 2F 00 4D 54 72 6B 00 00 00 17 83 60 91 32 50 83 60 "
        "FF 58 04 03 02 18 08 83 60 81 32 40 00 FF 2F 00",
        "4D 54 68 64 00 00 00 06 00 01 00 03 01 E0 4D 54 72 6B 00 00 00 04 00 FF 2F 00 4D 54 72 6B 00 00 00 15 83 60 "
        "90 4A 50 83 60 FF 59 02 02 00 83 60 80 4A 40 00 FF 2F 00 4D 54 72 6B 00 00 00 15 83 60 91 32 50 83 60 FF 59 "
        "02 01 00 83 60 81 32 40 00 FF 2F 00"})
    fichiers.emplace_back(hex, midi_test::octets(hex));
  for (const Cas& c : cas) {
    for (const bool renverse : {false, true}) {
      std::vector<Piste> pistes = c.pistes;
      if (renverse) std::reverse(pistes.begin(), pistes.end());
      FichierMidi format1(1, 480);
      Piste toutes;
      for (const Piste& p : pistes) {
        format1.piste(piste(p));
        toutes.insert(toutes.end(), p.begin(), p.end());
      }
      const std::string ordre = renverse ? ", chunks reversed" : "";
      fichiers.emplace_back(std::string(c.nom) + ", format 1" + ordre, format1.octets());
      fichiers.emplace_back(std::string(c.nom) + ", format 0" + ordre, FichierMidi(0, 480).piste(piste(toutes)).octets());
    }
  }

  allerRetourDesMarques(fichiers);
}

// Seeded random files: one to three note tracks, some starting late, chords,
// a tempo change, and time and key signatures and both pedals, pressed and
// released in any order, in any track and on any channel, several at one
// tick, a pedal tapped or changed at one tick on one channel, the same
// signature or another of its kind in another track at its tick; format 0
// or 1, the chunks in any order. Each imported is the song python3-mido
// plays from the file (EcritureMidiLecteurs.h's rules), and so is the file
// "&Midi" writes of it, read by python3-mido and imported again.
TEST(AllerRetourMarquesMidi, RandomFilesOfSignaturesAndPedalsImportAsTheyPlay) {
  ASSERT_TRUE(midi_test::lecteursPresents()) << "python3-mido or midicsv is not installed (make test-deps)";
  using Octets = FichierMidi::Octets;
  using Piste = std::vector<std::pair<uint32_t, Octets>>;
  // Every time on a step of 24 ticks at division 480: 25 ms at tempo 120,
  // 50 ms at 60, so that both sides count whole milliseconds.
  constexpr uint32_t kPas = 24;
  std::mt19937 alea(20261218);
  auto tirer = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(alea); };
  std::vector<std::pair<std::string, std::string>> fichiers;
  for (int f = 0; f < 48; ++f) {
    const int pistesNotes = tirer(1, 3);
    std::vector<Piste> pistes(static_cast<size_t>(pistesNotes) + 1);  // 0: the conductor
    uint32_t fin = 0;
    for (int p = 1; p <= pistesNotes; ++p) {
      Piste& x = pistes[static_cast<size_t>(p)];
      uint32_t t = tirer(0, 2) == 0 ? kPas * static_cast<uint32_t>(tirer(1, 80)) : 0;
      const int base = 24 + 16 * p;
      int suivante = 0;
      for (int i = tirer(2, 8); i > 0; --i) {
        const uint32_t duree = kPas * static_cast<uint32_t>(tirer(1, 40));
        for (int c = tirer(1, 3); c > 0; --c) {
          // Pitches in turn: none struck again while it sounds.
          const auto h = static_cast<uint8_t>(base + suivante++ % 12);
          const auto canal = static_cast<uint8_t>(p - 1);
          x.push_back({t, {static_cast<uint8_t>(0x90 + canal), h, 0x50}});
          x.push_back({t + duree, {static_cast<uint8_t>(0x80 + canal), h, 0x40}});
        }
        fin = std::max(fin, t + duree);
        t += duree + (tirer(0, 2) == 0 ? kPas * static_cast<uint32_t>(tirer(1, 40)) : 0);
      }
    }
    pistes[0].push_back({0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}});
    if (tirer(0, 1)) pistes[0].push_back({kPas * static_cast<uint32_t>(tirer(1, 60)), {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}});
    // Signatures and pedals before the last note-off, so that none falls
    // after the song.
    // A time signature (0) or a key signature (1) drawn.
    auto signature = [&](int genre) -> Octets {
      if (genre == 1) return {0xFF, 0x59, 0x02, static_cast<uint8_t>(tirer(-2, 2)), 0x00};
      static const uint8_t kMesures[][2] = {{2, 2}, {3, 2}, {4, 2}, {6, 3}};
      const auto& k = kMesures[tirer(0, 3)];
      return {0xFF, 0x58, 0x04, k[0], k[1], 0x18, 0x08};
    };
    for (int m = tirer(2, 12); m > 0; --m) {
      const auto piste = static_cast<size_t>(tirer(0, pistesNotes));
      const uint32_t t = kPas * static_cast<uint32_t>(tirer(0, static_cast<int>(fin / kPas) - 1));
      const int genre = tirer(0, 3);
      const Octets o = genre < 2 ? signature(genre)
                                 : Octets{static_cast<uint8_t>(0xB0 + tirer(0, 3)),
                                          static_cast<uint8_t>(tirer(0, 3) ? 64 : 67),
                                          static_cast<uint8_t>(tirer(0, 1) ? 127 : 0)};
      pistes[piste].push_back({t, o});
      if (genre >= 2 && tirer(0, 2) == 0) {
        // Tapped (or changed) at once: the other value on its channel.
        pistes[piste].push_back({t, {o[0], o[1], static_cast<uint8_t>(o[2] ^ 127)}});
      } else if (genre < 2 && tirer(0, 1) == 0) {
        // The same signature in another track too, or another of its kind.
        pistes[static_cast<size_t>(tirer(0, pistesNotes))].push_back({t, tirer(0, 1) ? o : signature(genre)});
      }
    }
    std::shuffle(pistes.begin(), pistes.end(), alea);
    const int format = tirer(0, 1);
    FichierMidi fichier(format, 480);
    Piste toutes;
    for (const Piste& p : pistes) {
      if (format == 1) fichier.piste(piste(p));
      toutes.insert(toutes.end(), p.begin(), p.end());
    }
    if (format == 0) fichier.piste(piste(toutes));
    fichiers.emplace_back("file " + std::to_string(f) + ", format " + std::to_string(format), fichier.octets());
  }

  allerRetourDesMarques(fichiers);
}
