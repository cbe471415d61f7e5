// The Notepad velocities import on the velocities screen of the App as it is
// wired: each line written at the row it names, lines that cannot be placed
// marked "error", accents, ramps, the arpeggio questions, and the files it
// will not read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"

namespace {

using velo_test::Rangee;

Rangee note(const char* fct, int h, int piste, int duree, const char* velo = "0") {
  return {std::to_string(piste), fct, std::to_string(h), "0", std::to_string(duree), velo, "0"};
}
Rangee barre(const char* etiquette) { return {"1", "F1E", etiquette, "", "0", "0", "0"}; }

// Bar 1 of four durations (the last a chord of two tracks), bar 2 of one,
// a bar 5, and a bar 5 after the second restart of the bar count.
std::vector<Rangee> chanson() {
  return {
      {"1", "FMes", "0", "4", "4", "0", "0"},  // 1
      barre("1 / 1"),                          // 2
      note("FA", 48, 2, 0, "30"),              // 3
      note("FM", 72, 1, 240, "30"),            // 4  duration 1
      note("FM", 74, 1, 240),                  // 5  duration 2
      note("FM", 76, 1, 240),                  // 6  duration 3
      note("FA", 50, 2, 0),                    // 7  duration 4: a chord
      note("FM", 77, 1, 240),                  // 8
      barre("2 / 2"),                          // 9
      note("FM", 79, 1, 960),                  // 10
      barre("3 / 5"),                          // 11
      note("FM", 60, 1, 480),                  // 12
      barre("4 / 5 !!2"),                      // 13
      note("FM", 62, 1, 480),                  // 14
  };
}

class ImportVeloTest : public ::testing::Test {
 protected:
  testing_support::TestApp t;
  app::App& a = *t;

  void SetUp() override {
    t.startUp();
    a.cmdBoutonClick(0);
    velo_test::remplirTableVelocites(a, chanson());
    a.song.Modifie = false;
  }
  std::string texte(const std::string& nom, const std::string& contenu) {
    const std::string chemin = (t.dir.path() / nom).string();
    std::ofstream(chemin, std::ios::binary) << contenu;
    return chemin;
  }
  // The import of `chemin`, the *.Wek dialog cancelled: the table on the
  // screen takes the text.
  void importer(const std::string& chemin) {
    t.dialogs.openSaveAnswers.push_back("");
    t.dialogs.openSaveAnswers.push_back(chemin);
    a.menuClick("mnuOuvrirVeloPalm");
  }
  const std::string& cell(int32_t r, int c) { return a.song.table.get(r, c); }
  const std::vector<std::string>& liste() { return a.form.ctl("lstBloc").items; }
  bool erreurs() {
    for (const std::string& m : t.dialogs.messages())
      if (m.find(a.texts[646]) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST_F(ImportVeloTest, EachLineLandsOnTheRowItNames) {
  struct Cas {
    const char* ligne;
    int32_t ligneCible;
    int colonne;
    const char* valeur;
  } cas[] = {
      {"1*3=40", 6, 6, "40"},
      {"1 * 4 = 41", 7, 6, "41"},
      {"1*-1=42", 7, 6, "42"},
      {"2*1=043", 10, 6, "43"},
      {"5*1=60", 12, 6, "60"},
      {"2;5*1=61", 14, 6, "61"},
      {"1*9=44", 7, 6, "44"},  // past the bar's durations: its last chord
      {"1*3=10/", 6, 4, "10"},
      {"1*3=-7/", 6, 4, "-7"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    SetUp();
    t.dialogs.shown.clear();
    importer(texte("velo.txt", std::string("'Mon morceau\r\n\r\n") + c.ligne + "\r\n"));
    EXPECT_EQ(cell(c.ligneCible, c.colonne), c.valeur);
    EXPECT_FALSE(erreurs());
    EXPECT_TRUE(a.song.Modifie);
    EXPECT_FALSE(a.ModeBlocNotes);
    EXPECT_TRUE(a.gridKeys.BlocNotesListeActive());
    ASSERT_EQ(liste().size(), 3u);
    EXPECT_EQ(liste()[1], "'Mon morceau");
  }
}

TEST_F(ImportVeloTest, AccentsGoToTheChordsNotesOrToTheTrackAsked) {
  importer(texte("velo.txt", "1*4=-7/\r\n"));
  EXPECT_EQ(cell(7, 4), "-7");
  EXPECT_EQ(cell(8, 4), "-7");
  SetUp();
  importer(texte("velo.txt", "1*4=10/2\r\n"));
  EXPECT_EQ(cell(7, 4), "10");
  EXPECT_EQ(cell(8, 4), "0");
  EXPECT_FALSE(erreurs());
  // No note of track 2 at the second duration: the nearest chord of the bar
  // that has one, said in the list.
  SetUp();
  t.dialogs.shown.clear();
  importer(texte("velo.txt", "1*2=10/2\r\n"));
  EXPECT_EQ(cell(3, 4), "10");
  EXPECT_EQ(cell(5, 4), "0");
  EXPECT_EQ(liste().at(1), "1*2=10/2" + std::string(17, ' ') + a.texts[773] + "3" + a.texts[774] + "1");
  EXPECT_TRUE(erreurs());
}

TEST_F(ImportVeloTest, ARampJoinsThePreviousVelocity) {
  importer(texte("velo.txt", "2*1=50<\r\n"));
  EXPECT_EQ(cell(10, 6), "50");
  for (int32_t r = 5; r <= 9; ++r) EXPECT_EQ(cell(r, 6), ">") << r;
  EXPECT_EQ(cell(4, 6), "30");
}

TEST_F(ImportVeloTest, LinesThatCannotBePlacedAreMarkedAndTold) {
  const std::string texte_ = "99*1=40\r\n1*-9=40\r\nxx\r\n1*3=40x\r\n'garder *1=0\r\n1*3=45\r\n";
  importer(texte("velo.txt", texte_));
  const std::string erreur = std::string(18, ' ') + "error";
  ASSERT_EQ(liste().size(), 7u);
  EXPECT_EQ(liste()[0], a.texts[742]);
  EXPECT_EQ(liste()[1], "99*1=40" + erreur);
  EXPECT_EQ(liste()[2], "1*-9=40" + erreur);
  EXPECT_EQ(liste()[3], "xx" + std::string(23, ' ') + "error");
  EXPECT_EQ(liste()[4], "1*3=40x");  // an unknown suffix: ignored, not marked
  EXPECT_EQ(liste()[5], "'garder *1=0");
  EXPECT_EQ(cell(6, 6), "45");
  EXPECT_TRUE(erreurs());
}

TEST_F(ImportVeloTest, NumbersTooLongAreMarkedAndWriteNothing) {
  const std::vector<std::string> lignes = {"1*1=99999999999", "1*99999999999=40", "1*3=40/99999999999"};
  std::string contenu;
  for (const std::string& l : lignes) contenu += l + "\r\n";
  std::vector<std::string> velocites, accents;
  for (int32_t r = 1; r <= a.song.NbreLignes; ++r) velocites.push_back(cell(r, 6)), accents.push_back(cell(r, 4));
  importer(texte("velo.txt", contenu));
  ASSERT_EQ(liste().size(), lignes.size() + 1);
  for (size_t i = 0; i < lignes.size(); ++i)
    EXPECT_EQ(liste()[i + 1], lignes[i] + std::string(25 - lignes[i].size(), ' ') + "error");
  for (int32_t r = 1; r <= a.song.NbreLignes; ++r) {
    EXPECT_EQ(cell(r, 6), velocites[static_cast<size_t>(r - 1)]) << "row " << r;
    EXPECT_EQ(cell(r, 4), accents[static_cast<size_t>(r - 1)]) << "row " << r;
  }
  EXPECT_TRUE(erreurs());
}

TEST_F(ImportVeloTest, AnswerAStopsTheArpeggiosLeft) {
  t.dialogs.inputs.push_back("a");
  importer(texte("velo.txt", "1*4=w\r\n2*1=w\r\n1*3=40\r\n"));
  size_t questions = 0;
  for (const auto& s : t.dialogs.shown) questions += s.kind == "input";
  EXPECT_EQ(questions, 1u);
  EXPECT_EQ(cell(6, 6), "40");
  EXPECT_TRUE(a.velocites.etat.LigneArpegeBlocNotes.empty());
}

TEST_F(ImportVeloTest, AFileThatIsNoTextOrCannotBeReadIsToldAndChangesNothing) {
  for (const std::string& chemin : {texte("velo.Wek", "1*3=40\r\n"), (t.dir.path() / "absent.txt").string()}) {
    SCOPED_TRACE(chemin);
    SetUp();
    t.dialogs.shown.clear();
    importer(chemin);
    EXPECT_EQ(cell(6, 6), "0");
    EXPECT_FALSE(a.song.Modifie);
    EXPECT_FALSE(a.ModeBlocNotes);
    EXPECT_FALSE(a.form.ctl("lstBloc").visible);
    ASSERT_FALSE(t.dialogs.messages().empty());
    EXPECT_NE(t.dialogs.messages().back().find(chemin), std::string::npos);
    EXPECT_EQ(t.dialogs.messages().back().find(a.texts[645]), std::string::npos);
  }
}

// The list after the import: in sight when it holds lines marked (or placed
// elsewhere), put away when the text went in whole; "O" on the grid hides
// it or shows it again from either state.
TEST_F(ImportVeloTest, TheListOfLinesMarkedStaysInSightAndOTogglesIt) {
  struct Cas {
    const char* texte;
    bool enVue;
  } cas[] = {
      {"99*1=40\r\n1*3=45\r\n", true},
      {"1*2=10/2\r\n", true},
      {"1*3=45\r\n", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    SetUp();
    t.dialogs.shown.clear();
    importer(texte("velo.txt", c.texte));
    const plat::Control& lst = a.form.ctl("lstBloc");
    EXPECT_EQ(lst.visible, c.enVue);
    EXPECT_EQ(erreurs(), c.enVue);
    a.gridKeys.Fg2KeyPress(0, 'o');
    EXPECT_EQ(lst.visible, !c.enVue) << "the first O";
    a.gridKeys.Fg2KeyPress(0, 'o');
    EXPECT_EQ(lst.visible, c.enVue) << "the second O";
  }
}

// A pedal's kinds take the side list while they are chosen; once the pedal
// is placed, the import's lines are back as they were (in sight or put away
// with "O"), and "O" still toggles them.
TEST_F(ImportVeloTest, APedalsKindsGiveTheListOfLinesBackOnceChosen) {
  for (const bool cacheeAvant : {false, true}) {
    SCOPED_TRACE(cacheeAvant ? "the list put away first" : "the list in sight");
    SetUp();
    std::vector<Rangee> rangees = chanson();
    rangees.push_back({"1", "Ped", "", "", "", "", ""});  // 15
    rangees.push_back(note("FM", 64, 1, 480));             // 16
    velo_test::remplirTableVelocites(a, rangees);
    a.song.Modifie = false;
    importer(texte("velo.txt", "99*1=40\r\n1*3=45\r\n"));
    const plat::Control& lst = a.form.ctl("lstBloc");
    ASSERT_TRUE(lst.visible);
    const std::vector<std::string> lignes = lst.items;
    ASSERT_EQ(lignes.size(), 3u);
    if (cacheeAvant) a.gridKeys.Fg2KeyPress(0, 'o');
    ASSERT_EQ(lst.visible, !cacheeAvant);
    a.song.LigneCurseur = 15;
    a.song.ColonneCurseur = 3;
    a.grid.selectionnerLigne(15);
    a.grid.Positionner(15);
    a.form.setFocus("Fg2", 0);
    a.gridKeys.Fg2KeyPress(0, '+');
    ASSERT_TRUE(lst.visible);
    ASSERT_EQ(lst.items, (std::vector<std::string>{"Sustain", "Sostenuto", "Soft"}));
    a.gridKeys.Fg2KeyPress(0, '\r');
    EXPECT_EQ(cell(15, 3), "1");
    EXPECT_EQ(a.song.LigneCurseur, 16);
    EXPECT_EQ(lst.items, lignes);
    EXPECT_EQ(lst.visible, !cacheeAvant);
    a.gridKeys.Fg2KeyPress(0, 'o');
    EXPECT_EQ(lst.visible, cacheeAvant) << "O";
    EXPECT_EQ(lst.items, lignes);
  }
}
