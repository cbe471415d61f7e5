// A route written as a MIDI file by the "&Midi" command and imported back by
// start task 13: the same notes come back, at the same onsets, in the same
// order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "support/TestApp.h"
#include "velocities/EcranVelocites.h"
#include "velocities/TableVelocites.h"

namespace {

using velo_test::Rangee;

// Two bars of 2/4: a melody over an accompaniment, a chord in the second bar.
const std::vector<Rangee> kTable = {
    {"1", "FMes", "", "2", "4", "", ""},    {"1", "F1E", "1", "", "", "", ""},
    {"1", "FM", "60", "", "0", "80", "120"}, {"2", "FA", "48", "", "240", "50", ""},
    {"1", "4", "60", "", "0", "", ""},      {"1", "FM", "62", "", "240", "70", ""},
    {"2", "5", "48", "", "0", "", ""},      {"1", "7", "62", "", "0", "", ""},
    {"1", "F1E", "2", "", "", "", ""},      {"1", "FM", "64", "", "0", "75", ""},
    {"2", "FA", "52", "", "0", "45", ""},   {"2", "FA", "55", "", "480", "45", ""},
    {"1", "11", "64", "", "0", "", ""},     {"2", "12", "52", "", "0", "", ""},
    {"2", "13", "55", "", "0", "", ""}};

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

}  // namespace

TEST(AllerRetourMidi, ARouteWrittenAndImportedBackGivesTheSameNotes) {
  testing_support::TestApp t;
  t.startUp();
  app::App& a = *t;
  tl::Song& s = a.song;
  a.cmdBoutonClick(0);
  velo_test::remplirTableVelocites(a, kTable);
  s.ListeParcours.assign(2, "");
  s.DebutPhrases.assign(2, 0);
  s.ListeParcours[1] = "1";
  s.NbreParcours = 1;
  s.PisteReference = 1;
  a.NomFichier = "aller.Wek";
  const std::vector<std::vector<int>> avant = attaques(s);
  ASSERT_EQ(avant, (std::vector<std::vector<int>>{{48, 60}, {62}, {52, 55, 64}}));

  // Every track, the name, the file.
  const std::string fichier = (t.dir.path() / "home" / "aller.Mid").string();
  t.dialogs.answers.push_back(plat::Answer::No);
  t.dialogs.inputs.push_back("Aller");
  t.dialogs.openSaveAnswers.push_back(fichier);
  a.menuClick("mnuMidiFile");
  ASSERT_TRUE(std::filesystem::exists(fichier)) << ::testing::PrintToString(t.dialogs.messages());

  // Back to the start screen without saving, then the import.
  s.Modifie = false;
  a.menuClick("mnuEcran1");
  ASSERT_EQ(a.screen.EcranCourant, app::EcranDepart);
  t.dialogs.openSaveAnswers.push_back(fichier);
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
  a.cmdBoutonClick(13);
  ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
  EXPECT_EQ(attaques(s), avant);
}
