// The import of a finished MIDI file tried as a new user would, in the
// window: the start screen's "Importer un *.mid", the file, the track dialog,
// the velocities screen with the song, the *.Qvx command asking for the
// title at once and again from its menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/TrackDialog.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace fs = std::filesystem;

namespace {

class Utilisateur : public view_test::Utilisateur {
 public:
  std::string chemin(const std::string& nom) const { return (t.dir.path() / "home" / nom).string(); }
  // The times the *.Qvx command asked for the song's title.
  int titresDemandes() {
    int n = 0;
    for (const auto& m : t.dialogs.shown) n += m.kind == "input" && m.text.rfind(t->texts[235], 0) == 0;
    return n;
  }
};

}  // namespace

TEST(ImportMidiWindow, AFinishedFileGoesFromTheStartScreenToTheQvxCommand) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "midi-import" / "chanson.mid", u.chemin("chanson.mid"));

  u.cliquer(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  auto* bouton = qobject_cast<QAbstractButton*>(u.w.widgetFor("cmdBouton", 13));
  ASSERT_NE(bouton, nullptr);
  EXPECT_EQ(bouton->text().toStdString(), t->texts[168]);

  // The file, then the track dialog: track 1 the melody.
  t.dialogs.openSaveAnswers.push_back(u.chemin("chanson.mid"));
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
  u.cliquer(13);
  ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  EXPECT_EQ(t.dialogs.openSaveRequests[0].title, t->texts[407]);
  EXPECT_FALSE(t.dialogs.trackModels.empty());

  // The velocities screen shows the song; the *.Qvx command asked for the
  // title (left empty: back on the screen).
  EXPECT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(u.titresDemandes(), 1);
  EXPECT_EQ(t->song.table.get(1, 2), "F1E");
  EXPECT_GT(t->song.NbreLignes, 100);
  EXPECT_TRUE(u.w.widgetFor("Fg2", 0)->isVisible());
  EXPECT_EQ(u.w.widgetFor("cmdBouton", 13), nullptr) << "the start screen's buttons are gone";
  EXPECT_NE(u.w.windowTitle().toStdString().find("chanson.Wek"), std::string::npos);

  // The command again from its menu: the imported song is not saved yet
  // (No: go on without saving), its bars of 1440 ticks stay longer than 6/8
  // (No), no title taken from another file (No), then the title is asked
  // once more.
  for (int i = 0; i < 3; ++i) t.dialogs.answers.push_back(plat::Answer::No);
  const size_t avant = t.dialogs.shown.size();
  u.menu("mnuFichierSortie");
  ASSERT_GT(t.dialogs.shown.size(), avant);
  EXPECT_EQ(t.dialogs.shown[avant].text, t->texts[387]);
  EXPECT_EQ(u.titresDemandes(), 2);
  EXPECT_EQ(t->screen.EcranCourant, app::EcranVelocites);
}
