// The pop-up list lstFct (bar lists, extreme notes) and the side list lstBloc.
#include "grid/KeysFixture.h"

namespace keys_test {

namespace {
// Two tracks; the first has bars 1 to 12, the second bars 1 and 2.
std::vector<Ligne> deuxPistes() {
  // Table rows count from 1. After P and M, bar b has its note at row 2b + 1 and its bar line at
  // row 2b + 2, so bar 12 closes at row 26. The second track starts at row 27, its bar lines are
  // rows 29 and 31, and the table ends at row 32.
  std::vector<Ligne> rows = {{"P", "1", ""}, {"M", "4/4", ""}};
  for (int b = 1; b <= 12; ++b) {
    rows.push_back({"60 - C5", "960", "960"});
    rows.push_back({"!", std::to_string(b), ""});
  }
  rows.push_back({"P", "2", ""});
  rows.push_back({"62 - D5", "960", "960"});
  rows.push_back({"!", "1", ""});
  rows.push_back({"62 - D5", "960", "960"});
  rows.push_back({"!", "2", ""});
  rows.push_back({"62 - D5", "960", "960"});
  return rows;
}
// Reference search to measure the list against. Both premiere, which is itself searched, and the
// result are 1-based rows; 0 means the label was not found. Labels are compared whole, so "1" does
// not match "12".
int32_t ligneBarre(const std::vector<Ligne>& rows, int premiere, const std::string& label) {
  for (size_t i = static_cast<size_t>(premiere) - 1; i < rows.size(); ++i)
    if (rows[i][0] == "!" && rows[i][1] == label) return static_cast<int32_t>(i) + 1;
  return 0;
}
}  // namespace

class ListesTest : public KeysTest {
 protected:
  // The screen number tells lstFctKeyPress which list it is serving, so it has to be set before a
  // key is sent. choisi is the 0-based entry, or -1 when nothing is selected.
  void ouvrirListe(int ecran, std::vector<std::string> items, int choisi) {
    a.screen.set(ecran);
    plat::Control& l = a.form.ctl("lstFct");
    l.items = std::move(items);
    l.listIndex = choisi;
    l.visible = true;
    a.form.setFocus("lstFct");
  }
};

// The entries have blanks around the number while the table holds a bare "12", so the match must
// disregard them. Entry 11 leads to row 26; a search by first digit would stop at row 4.
TEST_F(ListesTest, DurationsBarListGoesToTheBarWithThatLabel) {
  const auto rows = deuxPistes();
  charger(rows, app::EcranDurees, 3, 2);
  std::vector<std::string> labels;
  for (int b = 1; b <= 12; ++b) labels.push_back(" " + std::to_string(b) + " ");
  ouvrirListe(app::EcranListeMesuresDurees, labels, 11);  // bar 12, not bar 1
  a.gridKeys.lstFctKeyPress(13);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.grid.LieuTrouve(), ligneBarre(rows, 1, "12"));
  EXPECT_EQ(a.song.LigneCurseur, ligneBarre(rows, 1, "12"));
  EXPECT_FALSE(a.form.ctl("lstFct").visible);
  EXPECT_EQ(a.form.focus, "Fg2");
  EXPECT_EQ(a.form.ctl("lblMax").caption.rfind("Max = " + std::to_string(rows.size()), 0), 0u);
}

// Bar 7 does exist in track 1, at row 16, so a search over the whole table would find it. With the
// cursor on row 29, in track 2, the search must end on the last row, 32, instead.
TEST_F(ListesTest, DurationsBarListSearchesTheCursorsTrackOnly) {
  const auto rows = deuxPistes();
  const int32_t piste2 = ligneBarre(rows, 1, "12") + 2;  // a row of the second track
  charger(rows, app::EcranDurees, piste2 + 1, 2);
  ouvrirListe(app::EcranListeMesuresDurees, {"7"}, -1);  // nothing selected: entry 0
  a.gridKeys.lstFctKeyPress(13);
  EXPECT_EQ(a.grid.LieuTrouve(), static_cast<int32_t>(rows.size()));  // bar 7 is not in track 2
  ouvrirListe(app::EcranListeMesuresDurees, {"2"}, 0);
  a.gridKeys.lstFctKeyPress(13);
  EXPECT_EQ(a.grid.LieuTrouve(), ligneBarre(rows, piste2, "2"));
}

// The number alone is ambiguous here, since rows 6 and 10 both carry a 2. The "!!1" after the
// blanks tells them apart: a plain "2" means row 6, the one with the suffix means row 10.
TEST_F(ListesTest, DurationsBarListFindsTheBarsAfterARestartOfTheCount) {
  // Bars 1, 2, then "!!" restarts the count at 1, then 2 again.
  const std::vector<Ligne> rows = {{"P", "1", ""},        {"M", "4/4", ""},      {"60 - C5", "960", "960"},
                                   {"!", "1", ""},        {"60 - C5", "960", "960"}, {"!", "2", ""},
                                   {"60 - C5", "960", "960"}, {" !!", "1", ""},   {"60 - C5", "960", "960"},
                                   {"!", "2", ""},        {"60 - C5", "960", "960"}};
  const std::string blancs(10, ' ');
  const std::vector<std::string> items = {"1", "2", "1" + blancs + "!!1", "2" + blancs + "!!1"};
  struct Cas {
    int choisi;
    int32_t ligne;
  };
  // The table is loaded again for each case so that the search starts with the cursor on row 3,
  // not on the previous find.
  for (const Cas& c : std::vector<Cas>{{0, 4}, {1, 6}, {2, 8}, {3, 10}}) {
    SCOPED_TRACE(items[static_cast<size_t>(c.choisi)]);
    charger(rows, app::EcranDurees, 3, 2);
    ouvrirListe(app::EcranListeMesuresDurees, items, c.choisi);
    a.gridKeys.lstFctKeyPress(13);
    EXPECT_EQ(a.grid.LieuTrouve(), c.ligne);
    EXPECT_EQ(a.song.LigneCurseur, c.ligne);
  }
}

TEST_F(ListesTest, DurationsBarListEscKeepsTheCursor) {
  charger(deuxPistes(), app::EcranDurees, 5, 2);
  a.gridKeys.setBlocAReafficher(true);
  ouvrirListe(app::EcranListeMesuresDurees, {"3"}, 0);
  a.gridKeys.lstFctKeyPress(27);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.song.LigneCurseur, 5);
  EXPECT_FALSE(a.gridKeys.BlocAReafficher());
  EXPECT_TRUE(a.form.ctl("lstBloc").visible);
  // Other keys leave the list alone.
  ouvrirListe(app::EcranListeMesuresDurees, {"3"}, 0);
  a.gridKeys.lstFctKeyPress('a');
  EXPECT_EQ(a.screen.EcranCourant, app::EcranListeMesuresDurees);
}

// Bar b has its F1E row at 2b, so "12" is row 24 and "1" is row 2. Enter puts the cursor, the
// start of the bar selection and the selection anchor on the same row.
TEST_F(ListesTest, VelocitiesBarListComparesTheWholeLabel) {
  std::vector<Ligne> rows;
  for (int b = 1; b <= 12; ++b) {
    rows.push_back({"1", "FM", "60 C5"});
    rows.push_back({"1", "F1E", std::to_string(b)});
  }
  charger(rows, app::EcranVelocites, 1, 2);
  ouvrirListe(app::EcranListeMesuresVelocites, {"1", "12"}, 1);
  a.gridKeys.lstFctKeyPress(13);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(a.gridKeys.DebutSelectionMesures(), 24);
  EXPECT_EQ(a.song.LigneCurseur, 24);
  EXPECT_EQ(a.grid.AncreSelection(), 24);
  // The list is the function list again, hidden.
  EXPECT_FALSE(a.form.ctl("lstFct").visible);
  EXPECT_EQ(a.form.ctl("lstFct").items.front(), "FM");
  EXPECT_EQ(a.form.ctl("lstFct").items.back(), "Tapez +/-, puis Enter");

  ouvrirListe(app::EcranListeMesuresVelocites, {"99"}, 0);
  a.gridKeys.lstFctKeyPress(13);
  EXPECT_EQ(a.song.LigneCurseur, 24);  // no such bar: the last row

  // The cursor is moved off row 24 so that Esc can be seen to leave it alone: bar 5 would be row
  // 10.
  aller(3, 2);
  ouvrirListe(app::EcranListeMesuresVelocites, {"5"}, 0);
  a.gridKeys.lstFctKeyPress(27);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(a.song.LigneCurseur, 3);
}

// Without a score, an entry such as "2/12" gives the number after the slash, 12, and "0" is raised
// to bar 1. The result must reach both NumeroMesure and the call that places the listening.
TEST_F(ListesTest, ListenBarListPlacesTheListening) {
  struct Cas {
    std::string item;
    bool partition;
    int32_t mesure;
  };
  for (const Cas& c : std::vector<Cas>{{"2/12", false, 12}, {"7", false, 7}, {"0", false, 1}, {"12", true, 12}}) {
    SCOPED_TRACE(c.item);
    charger(tableDurees(), app::EcranEcoute, 1, 1);
    a.PartitionChargee = c.partition;
    int32_t place = 0;
    doubles.NiemeF1EecouterDur = [&](int32_t m) { place = m; };
    ouvrirListe(app::EcranListeMesuresEcoute, {c.item}, 0);
    a.gridKeys.lstFctKeyPress(13);
    EXPECT_EQ(a.song.NumeroMesure, c.mesure);
    EXPECT_EQ(place, c.mesure);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranEcoute);
    EXPECT_TRUE(a.form.ctl("cmdBouton", 0).visible);
    EXPECT_FALSE(a.form.ctl("lstFct").visible);
  }
}

// Esc disregards the selected entry and goes by the caption: "Mesure = 12" leads to the F1E row 4,
// although entry 0 is bar 1. Enter takes the entry instead, bar 2 at row 3, and rewrites the
// caption to match.
TEST_F(ListesTest, PhrasesBarListEscReturnsToTheBarShown) {
  std::vector<Ligne> rows = {{"1", "F1E", "1"}, {"1", "Ped", ""}, {"1", "F1E", "2"}, {"1", "F1E", "12"}};
  charger(rows, app::EcranPhrases, 1, 1);
  a.song.LigneCourante = 1;
  a.texts.at(128) = "Phrase # ";
  a.form.ctl("lblEndroit").caption = "Mesure = 12";
  ouvrirListe(app::EcranListeMesuresPhrases, {"1", "2"}, 0);
  a.gridKeys.lstFctKeyPress(27);
  EXPECT_EQ(a.song.LigneCourante, 4);
  EXPECT_TRUE(a.gridKeys.FinListePhrases());  // a pedal row lies between
  EXPECT_EQ(a.screen.EcranCourant, app::EcranPhrases);
  EXPECT_EQ(a.form.focus, "lstPiste");
  EXPECT_FALSE(a.form.ctl("lstFct").visible);

  a.gridKeys.setFinListePhrases(false);
  ouvrirListe(app::EcranListeMesuresPhrases, {"1", "2"}, 1);
  a.gridKeys.lstFctKeyPress(13);
  EXPECT_EQ(a.song.LigneCourante, 3);
  EXPECT_EQ(a.form.ctl("lblEndroit").caption, "Mesure = 2");
}

// On this screen the keys are passed on as button presses: Enter becomes piano button 1 and Esc
// button 4.
TEST_F(ListesTest, PianoBarListPressesThePianoButtons) {
  charger(tableDurees());
  std::vector<int> boutons;
  doubles.boutonPiano = [&](int i) { boutons.push_back(i); };
  ouvrirListe(app::EcranListeMesuresPiano, {"1"}, 0);
  a.gridKeys.lstFctKeyPress(13);
  a.gridKeys.lstFctKeyPress(27);
  EXPECT_EQ(boutons, (std::vector<int>{1, 4}));
}

TEST_F(ListesTest, ExtremeNoteClicksAndVelocitiesKeys) {
  charger(tableDurees(), app::EcranVelocites);
  const int32_t avant = a.song.LigneCurseur;
  ouvrirListe(app::EcranVelocites, {"FM", "FM+"}, 1);
  a.gridKeys.lstFctKeyPress(13);
  a.gridKeys.lstFctKeyPress(27);
  EXPECT_EQ(a.song.LigneCurseur, avant);
  EXPECT_TRUE(a.form.ctl("lstFct").visible);
  ouvrirListe(app::EcranExtremesBasses, {"1", "2", "3"}, 2);
  a.gridKeys.lstFctClick();
  EXPECT_EQ(a.gridKeys.NoteExtremeChoisie(), 3);
}

// The list index counts from 0 and the pedal code from 1, so entry 2 is stored as "3". The table
// keeps the code while the grid cell shows the name, Soft.
TEST_F(ListesTest, PedalKindClickWritesTheKind) {
  charger({{"1", "FM", "60 C5"}, {"1", "Ped*", "0"}}, app::EcranVelocites, 2, 3);
  plat::Control& bloc = a.form.ctl("lstBloc");
  bloc.items = {"Sustain", "Sostenuto", "Soft"};
  bloc.listIndex = 2;
  a.gridKeys.lstBlocClick();
  EXPECT_EQ(cellule(2, 3), "3");
  EXPECT_TRUE(a.song.Modifie);
  plat::GridControl& g = a.grid.Fg2(0);
  EXPECT_EQ(g.TextMatrix(g.Row(), 3), "Soft");

  // In column 2 a click must write nothing. Modifie is cleared first because the write above left
  // it set.
  aller(2, 2);
  a.song.Modifie = false;
  bloc.listIndex = 0;
  a.gridKeys.lstBlocClick();
  EXPECT_EQ(cellule(2, 3), "3");
  EXPECT_FALSE(a.song.Modifie);
}

TEST_F(ListesTest, NotepadVelocityLineIsAppliedAgainOnClick) {
  charger({{"1", "FM", "60 C5"}}, app::EcranVelocites, 1, 4);
  a.gridKeys.setBlocNotesListeActive(true);
  std::string ligne;
  doubles.NmesureNdureePalmVelo = [&](std::string& l) { ligne = l; };
  plat::Control& bloc = a.form.ctl("lstBloc");
  bloc.items = {"3 ; 2 = 80", "4 ; 1 = 70"};
  bloc.listIndex = 1;
  a.gridKeys.lstBlocClick();
  EXPECT_EQ(ligne, "4;1=70");
}

// The key is handed on to Picture4 once a score is loaded and the pane is visible; before that it
// has no effect on the pages.
TEST_F(ListesTest, KeyUpInTheListTurnsTheScorePages) {
  charger(tableDurees());
  int pages = 0;
  doubles.Picture4KeyUp = [&](int, int) { ++pages; };
  a.gridKeys.lstFctKeyUp(34, 0);
  EXPECT_EQ(pages, 0);
  a.PartitionChargee = true;
  a.form.ctl("Picture4").visible = true;
  a.gridKeys.lstFctKeyUp(34, 0);
  EXPECT_EQ(pages, 1);
}

}  // namespace keys_test
