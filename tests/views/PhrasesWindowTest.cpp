// The phrases screen tried as a new user would, in the window: a durations
// file converted with "&Velo", "P&hrases" from the Traiter menu, the
// screen's lists, frames and button shown, a sound chosen, the way back with
// the button, the velocity table as it was. Then the whole last stretch:
// phrase starts typed by ear, the route, the performance file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/SafeFile.h"
#include "support/LecteurQvx.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace {

class Utilisateur : public view_test::Utilisateur {
 public:
  bool visible(const std::string& nom, int index = -1) {
    QWidget* w = this->w.widgetFor(nom, index);
    return w && w->isVisible();
  }
  std::vector<std::vector<std::string>> table() {
    std::vector<std::vector<std::string>> v;
    for (int32_t r = 1; r <= t->song.NbreLignes; ++r) {
      v.emplace_back();
      for (int c = 1; c <= 7; ++c) v.back().push_back(t->song.table.get(r, c));
    }
    return v;
  }
};

}  // namespace

TEST(PhrasesWindow, ThePhrasesScreenOpensFromTheVelocitiesAndGivesTheTableBack) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  u.ecrireValse();

  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Valse.Dur"));
  ASSERT_NO_FATAL_FAILURE(u.versVelocites("Valse.Wek"));
  const auto avant = u.table();

  u.menu("mnuPhrases");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranPhrases);
  EXPECT_FALSE(u.visible("Fg2", 0));
  for (const char* n : {"Frame1", "Frame5", "optK", "optM", "optPisteVierge", "optContinuerPiste", "cmdReset120"})
    EXPECT_TRUE(u.visible(n)) << n;
  for (int i : {0, 1, 2}) EXPECT_TRUE(u.visible("lstPiste", i)) << i;
  EXPECT_TRUE(u.visible("cmdBouton", 0));
  EXPECT_EQ(u.label("lblLabel", 1), t->texts[352]);
  EXPECT_EQ(u.label("lblMessage2"), t->texts[128] + "1");
  // The tempo list holds the focus and shows 120.
  auto* tempo = qobject_cast<QListWidget*>(u.w.widgetFor("lstPiste", 0));
  ASSERT_NE(tempo, nullptr);
  ASSERT_NE(tempo->currentItem(), nullptr);
  EXPECT_EQ(tempo->currentItem()->text().toStdString(), "120");
  EXPECT_TRUE(tempo->hasFocus());

  // The accordion for the melody.
  t.midiOut.sent.clear();
  u.cliquer("optM");
  EXPECT_EQ(t.midiOut.sent, std::vector<uint32_t>{193u + 21u * 256u});
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(u.w.widgetFor("optM"))->isChecked());
  EXPECT_FALSE(qobject_cast<QAbstractButton*>(u.w.widgetFor("optK"))->isChecked());

  // Back with the button.
  u.cliquer(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  EXPECT_TRUE(u.visible("Fg2", 0));
  EXPECT_FALSE(u.visible("Frame5"));
  EXPECT_FALSE(u.visible("cmdReset120"));
  EXPECT_EQ(u.w.widgetFor("lstPiste", 1), nullptr);
  EXPECT_EQ(t->ReglagesPhrases, "2d130");
  const auto apres = u.table();
  ASSERT_EQ(apres.size(), avant.size());
  for (size_t r = 0; r < avant.size(); ++r)
    for (size_t c = 0; c < avant[r].size(); ++c)
      EXPECT_EQ(apres[r][c], avant[r][c] == "" && c == 3 ? "0" : avant[r][c]) << "row " << r + 1 << " col " << c + 1;
  (void)s;
}

// The last stretch of the road: phrase starts typed while the table plays,
// the route picked from them, and the performance file written.
TEST(PhrasesWindow, PhrasesMarkedByEarMakeTheRouteAndThePerformanceFile) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  phrases::EtatPhrases& e = t->phrases.etat;
  u.ecrireValse();
  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Valse.Dur"));
  ASSERT_NO_FATAL_FAILURE(u.versVelocites("Valse.Wek"));
  u.menu("mnuPhrases");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranPhrases);

  // The screen opens at the bar the velocities screen showed, the first.
  EXPECT_EQ(s.LigneCourante, 1);
  // Space plays the table; a letter typed while a note sounds marks a phrase
  // start there. The ticks until the note of `hauteur` sounds: the last note played lies
  // above the row the player waits on.
  auto jouerJusqua = [&](int32_t hauteur) {
    auto sonne = [&] {
      for (auto r = static_cast<size_t>(s.LigneCourante) - 1; r >= 1; --r)
        if (e.TypeEvenement[r] == "FM") return e.HauteurEvenement[r] == hauteur;
      return false;
    };
    for (int n = 0; n < 5000 && t.timer.on; ++n) {
      if (sonne()) return;
      t.timer.tick();
    }
    FAIL() << "the player never played " << hauteur;
  };
  u.presser(Qt::Key_Space, " ", 65);
  ASSERT_TRUE(e.EnLecture);
  ASSERT_NO_FATAL_FAILURE(jouerJusqua(62));
  u.taper("x");
  ASSERT_NO_FATAL_FAILURE(jouerJusqua(64));
  u.taper("x");
  if (e.EnLecture) u.presser(Qt::Key_Space, " ", 65);
  EXPECT_FALSE(e.EnLecture);
  std::vector<std::string> types;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) types.push_back(e.TypeEvenement[static_cast<size_t>(r)]);
  EXPECT_EQ(std::count(types.begin(), types.end(), "FR"), 2);

  // Back on the velocities screen, the marks are rows of the table.
  u.cliquer(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  int marques = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) marques += s.table.get(r, 2) == "FR";
  EXPECT_EQ(marques, 2);

  // The route screen lists three phrases; Ctrl + clicks pick 3, then 1.
  u.menu("mnuParcours");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranParcours);
  auto* phrasesListe = qobject_cast<QListWidget*>(u.w.widgetFor("lstPiste", 0));
  ASSERT_NE(phrasesListe, nullptr);
  ASSERT_EQ(phrasesListe->count(), 3);
  u.ctrlCliquerLigne("lstPiste", 0, 3);
  u.ctrlCliquerLigne("lstPiste", 0, 1);
  auto* route = qobject_cast<QListWidget*>(u.w.widgetFor("lstPiste", 1));
  ASSERT_NE(route, nullptr);
  std::vector<std::string> lignes;
  for (int i = 0; i < route->count(); ++i) lignes.push_back(route->item(i)->text().toStdString());
  EXPECT_EQ(lignes, (std::vector<std::string>{"3", "1", " "}));
  u.cliquer(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  ASSERT_EQ(s.NbreParcours, 2);

  // The route plays phrase 3, from its mark to the end, then phrase 1, from
  // the first row to the row before phrase 2's mark: so "&Midi" unfolds it
  // (every track, no name, the save dialog cancelled).
  std::vector<int32_t> lignesFR;
  for (int32_t r = 1; r <= s.NbreLignes; ++r)
    if (s.table.get(r, 2) == "FR") lignesFR.push_back(r);
  ASSERT_EQ(lignesFR.size(), 2u);
  std::vector<int32_t> attendues;
  for (int32_t r = lignesFR[1]; r <= s.NbreLignes; ++r) attendues.push_back(r);
  for (int32_t r = 1; r < lignesFR[0]; ++r) attendues.push_back(r);
  t.dialogs.answers.push_back(plat::Answer::No);
  u.menu("mnuMidiFile");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  const tl::EvenementsDeveloppes& d = s.ListeDeveloppee;
  ASSERT_EQ(d.NbreEvenementsDeveloppes, static_cast<int32_t>(attendues.size()));
  EXPECT_EQ(std::vector<int32_t>(d.LigneDeveloppe.begin() + 1, d.LigneDeveloppe.end()), attendues);
  const int32_t lignesAvantQvx = s.NbreLignes;

  // The marks and the route saved, then "Faire *.qvx": the title, the
  // instrumentation and the author asked, the *.Wek saved with them, then the
  // file; the program goes back to the start screen.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse phrases.Wek"));
  u.menu("mnuSousWik");
  EXPECT_FALSE(s.Modifie);
  t.dialogs.answers.push_back(plat::Answer::No);  // no title taken from another song
  t.dialogs.inputs.push_back("Valse");
  t.dialogs.inputs.push_back("1 piano");
  t.dialogs.inputs.push_back("Moi");
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse phrases.Wek"));  // saved again with its new title
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse"));
  u.menu("mnuFichierSortie");
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDepart);
  const auto octets = tl::readWholeFile(u.chemin("Valse.Qvx"));
  ASSERT_TRUE(octets) << ::testing::PrintToString(t.dialogs.messages());
  const testing_support::LectureQvx q = testing_support::lireQvx(*octets);
  EXPECT_TRUE(q.guillemetsEtCrLf);
  EXPECT_EQ(q.titre, "Valse");
  // Each route entry names its phrase and the bar where it starts.
  EXPECT_EQ(q.parcours, (std::vector<std::string>{"3@2 / 2", "1@1 / 1"}));
  // The rows counted along the route: phrase 3 from its mark to the end; the
  // phrase after phrase 1 is not played, so phrase 1 counts to the end too.
  ASSERT_EQ(q.NbreLignes, lignesAvantQvx);
  EXPECT_EQ(q.lignesParcours, (lignesAvantQvx - lignesFR[1] + 1) + lignesAvantQvx);
}
