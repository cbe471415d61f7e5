// The MIDI-file export tried as a new user would, in the window: a *.Dur
// opened, "&Velo", the route of its one phrase, then the menu "&Midi" with
// its options (every track or the melody alone), the song's name, the file
// proposed and written, and read back by the program's own MIDI reader and by
// python3-mido and midicsv.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/SafeFile.h"
#include "listening/EcritureMidiLecteurs.h"
#include "listening/LectureMidi.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace fs = std::filesystem;

namespace {

class Utilisateur : public view_test::Utilisateur {
 public:
  // The route screen: phrase `n` picked with Ctrl + click, then back.
  void parcours(int phrase) {
    menu("mnuParcours");
    ASSERT_EQ(t->screen.EcranCourant, app::EcranParcours);
    ctrlCliquerLigne("lstPiste", 0, phrase);
    cliquer(0);
    ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  }
  // "Valse.Dur" written, opened, and through "&Velo" saved as "Valse.Wek".
  void valseEnVelocites() {
    ecrireValse();
    ASSERT_NO_FATAL_FAILURE(ouvrirDurees("Valse.Dur"));
    ASSERT_NO_FATAL_FAILURE(versVelocites("Valse.Wek"));
  }
};

// The notes of every track, in the order read: +pitch a note-on, -pitch a
// note-off (the writer's spare note-offs of unused pitches left out).
std::vector<int32_t> notesLues(const listening::MidiImporte& f) {
  std::vector<int32_t> v;
  for (int32_t i = 1; i <= f.NbreEvenements; ++i) {
    const auto u = static_cast<size_t>(i);
    const int32_t h = f.evenements.HauteurEvenement[u];
    if (h < 60 || h > 64) continue;
    if (f.evenements.TypeEvenement[u] == listening::kImportNoteOn) v.push_back(h);
    else if (f.evenements.TypeEvenement[u] == listening::kImportNoteOff) v.push_back(-h);
  }
  return v;
}

}  // namespace

TEST(ExportMidiWindow, ADurationsFileGoesThroughTheVelocitiesToAMidiFile) {
  struct Cas {
    const char* nom;
    plat::Answer melodieSeule;
    std::string propose, choisi, ecrit;
  };
  const std::vector<Cas> cas = {
      {"every track", plat::Answer::No, "Valse.mid", "Valse.Mid", "Valse.Mid"},
      {"the melody alone", plat::Answer::Yes, "Valse$z.mid", "Valse$z.Mid", "Valse$z.Mid"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Utilisateur u;
    testing_support::TestApp& t = u.t;
    ASSERT_NO_FATAL_FAILURE(u.valseEnVelocites());

    // Without a route the menu says so and writes nothing.
    t.dialogs.shown.clear();
    u.menu("mnuMidiFile");
    ASSERT_EQ(t.dialogs.messages(), std::vector<std::string>{t->texts[939]});
    EXPECT_EQ(t->screen.EcranCourant, app::EcranVelocites);

    ASSERT_NO_FATAL_FAILURE(u.parcours(1));
    ASSERT_EQ(t->song.NbreParcours, 1);

    // The options: every track or the melody; the name announced; the song's
    // name; the file chosen in the save dialog.
    t.dialogs.shown.clear();
    t.dialogs.answers.push_back(c.melodieSeule);
    t.dialogs.inputs.push_back("Valse, Moi");
    t.dialogs.openSaveAnswers.push_back(u.chemin(c.choisi));
    const size_t demandes = t.dialogs.openSaveRequests.size();
    u.menu("mnuMidiFile");
    ASSERT_EQ(t.dialogs.openSaveRequests.size(), demandes + 1) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(t.dialogs.openSaveRequests.back().name, c.propose);
    const std::vector<std::string> messages = t.dialogs.messages();
    ASSERT_EQ(messages.size(), 3u) << ::testing::PrintToString(messages);
    EXPECT_EQ(messages[0], t->texts[1131]);
    EXPECT_NE(messages[1].find(c.propose), std::string::npos) << messages[1];
    const fs::path ecrit = u.chemin(c.ecrit);
    EXPECT_NE(messages[2].find(ecrit.string()), std::string::npos) << messages[2];
    EXPECT_EQ(t->screen.EcranCourant, app::EcranVelocites);
    EXPECT_TRUE(u.w.widgetFor("Fg2", 0)->isVisible());

    // Read back: C5 D5 E5, each ended, the song's name as the sequence name.
    const auto octets = tl::readWholeFile(ecrit);
    ASSERT_TRUE(octets);
    listening::MidiImporte f;
    const listening::ResultatLectureMidi r = listening::lireMidiImport(*octets, f);
    ASSERT_TRUE(r.ok()) << static_cast<int>(r.erreur) << " at " << r.position;
    EXPECT_EQ(notesLues(f), (std::vector<int32_t>{60, -60, 62, -62, 64, -64}));
    EXPECT_NE(octets->find("Valse, Moi"), std::string::npos);
    EXPECT_EQ(midi_test::lectureExterne(ecrit), "");
  }
}

// "Le nom du fichier enregistré est : " names a file written: after the
// writing, and not at all when the file could not be written.
TEST(ExportMidiWindow, TheNameWrittenIsToldOnceTheFileIsWritten) {
  struct Cas {
    const char* nom;
    std::string choisi;
    std::string fichier;  // the name of the file written
    bool ecrit;
  };
  const std::vector<Cas> cas = {
      {"written", "Valse", "Valse.Mid", true},
      {"another extension", "Valse.lente.mid", "Valse.Mid", true},
      {"a hidden file's name", ".valse", ".valse.Mid", true},
      {"a folder that is not there", "absent/Valse", "Valse.Mid", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Utilisateur u;
    testing_support::TestApp& t = u.t;
    ASSERT_NO_FATAL_FAILURE(u.valseEnVelocites());
    ASSERT_NO_FATAL_FAILURE(u.parcours(1));
    t.dialogs.shown.clear();
    t.dialogs.answers.push_back(plat::Answer::No);
    t.dialogs.inputs.push_back("Valse, Moi");
    t.dialogs.openSaveAnswers.push_back(u.chemin(c.choisi));
    u.menu("mnuMidiFile");
    const fs::path chemin = fs::path(u.chemin(c.choisi)).parent_path() / c.fichier;
    EXPECT_EQ(fs::exists(chemin), c.ecrit);
    const std::vector<std::string> messages = t.dialogs.messages();
    const auto nomDit = std::find(messages.begin(), messages.end(), t->texts[994] + c.fichier);
    if (!c.ecrit) {
      EXPECT_EQ(nomDit, messages.end()) << ::testing::PrintToString(messages);
      EXPECT_EQ(messages.back(), t->texts[66] + chemin.string());
      continue;
    }
    ASSERT_NE(nomDit, messages.end()) << ::testing::PrintToString(messages);
    // Right before the end of the writing is told.
    ASSERT_EQ(nomDit + 2, messages.end()) << ::testing::PrintToString(messages);
  }
}
