// The listening screen as the user reaches it from the durations screen:
// the entry checks, the start bar, the listen grid, the *.Dur settings, the
// instrument list and the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "listening/EcranEcouteTest.h"

namespace {

using ecoute_test::EcouteTest;
using ecoute_test::Table;
using ecoute_test::piste;
using ecoute_test::operator+;

TEST_F(EcouteTest, StartBarComesFromTheCursorsBarLabel) {
  struct Cas {
    const char* nom;
    bool partition;
    std::string label;  // of the 15th bar line ("" keeps the numbering's)
    bool curseurAvantBarres;
    int32_t attendue;
  };
  for (const Cas& c : {Cas{"no score: the number after /", false, "12 / 15", false, 15},
                       Cas{"score: the leading number", true, "12", false, 12},
                       Cas{"above the first bar line", false, "", true, 1}}) {
    durees(piste(16));
    a.PartitionChargee = c.partition;
    const int32_t barre15 = ligneBarre(15);
    if (!c.label.empty()) s.table.set(barre15, 2, c.label);
    s.LigneCurseur = c.curseurAvantBarres ? 2 : barre15 + 1;
    ecouter();
    EXPECT_EQ(a.screen.EcranCourant, app::EcranEcoute) << c.nom;
    EXPECT_EQ(a.ecoute.etat.NumeroMesure, c.attendue) << c.nom;
    EXPECT_EQ(s.NumeroMesure, c.attendue) << c.nom;
    quitter();
  }
}

TEST_F(EcouteTest, TooFewRowsOrAConversionUnderWayOnlyBeep) {
  durees({{"P", "", ""}});
  s.NbreLignes = 1;
  ecouter();
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);

  durees(piste(2));
  a.screen.set(app::EcranCalculEvenements);
  ecouter();
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(a.screen.EcranCourant, app::EcranCalculEvenements);
}

// The table's faults stop the entry with their message, the cursor on the
// row at fault and the table untouched.
TEST_F(EcouteTest, EntryChecksStopWithTheirMessage) {
  struct Cas {
    const char* nom;
    Table table;
    std::string message, titre;
    int32_t curseur;  // 0: not checked
  };
  const Table deuxP = {{"P", "", ""},       {"M", "4/4", ""},     {"!", "", ""},  {"60", "960", "960"},
                       {"!", "", ""},       {"62", "960", "960"}, {"P", "", ""},  {"P", "", ""},
                       {"M", "4/4", ""},    {"!", "", ""},        {"64", "960", "960"}};
  const Table mApresDeuxBarres = {{"P", "", ""},       {"!", "", ""},  {"60", "960", "960"}, {"!", "", ""},
                                  {"M", "4/4", ""},    {"62", "960", "960"}};
  for (const Cas& c : {Cas{"two track starts on rows 7 and 8", deuxP, "<575>7", "<576>", 0},
                       Cas{"time signature after the second bar line", mApresDeuxBarres, "<148>", "", 1}}) {
    durees(c.table);
    s.LigneCurseur = 3;
    const auto avant = lignes();
    ecouter();
    ASSERT_EQ(t.dialogs.shown.size(), 1u) << c.nom;
    EXPECT_EQ(t.dialogs.shown[0].text, c.message) << c.nom;
    EXPECT_EQ(t.dialogs.shown[0].title, c.titre) << c.nom;
    if (c.curseur) {
      EXPECT_EQ(s.LigneCurseur, c.curseur) << c.nom;
    }
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees) << c.nom;
    EXPECT_EQ(lignes(), avant) << c.nom;
  }
}

TEST_F(EcouteTest, TimeSignatureAfterTheFirstBarLineIsAccepted) {
  durees({{"P", "", ""},
          {"!", "", ""},
          {"M", "4/4", ""},
          {"K#0", "", ""},
          {"60", "960", "960"},
          {"!", "", ""},
          {"62", "960", "960"}});
  ecouter();
  EXPECT_EQ(a.screen.EcranCourant, app::EcranEcoute);
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{"<137>"});
}

// Before each time-signature change the bar check runs on the bar above
// it: a whole bar passes quietly; a short one is marked and shown by the
// check itself, and the conversion then asks about the marked bars.
TEST_F(EcouteTest, TimeSignatureChangeIsCheckedOnTheBarBeforeIt) {
  struct Cas {
    const char* nom;
    std::string duree;  // of the bar before the change
    bool question;
  };
  for (const Cas& c : {Cas{"whole bar", "960", false}, Cas{"short bar", "720", true}}) {
    durees({{"P", "", ""},
            {"M", "4/4", ""},
            {"K#0", "", ""},
            {"!", "", ""},
            {"60", "960", "960"},
            {"!", "", ""},
            {"62", c.duree, c.duree},
            {"!", "", ""},
            {"M", "3/4", ""},
            {"64", "720", "720"},
            {"!", "", ""}});
    ecouter();
    const std::vector<std::string> m = t.dialogs.messages();
    EXPECT_EQ(std::count(m.begin(), m.end(), "<149>"), c.question ? 1 : 0) << c.nom << testing::PrintToString(m);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranEcoute) << c.nom;
    EXPECT_FALSE(a.grid.GrilleOccupee()) << c.nom;
    EXPECT_FALSE(a.grid.PositionnerBloque()) << c.nom;
    quitter();
    EXPECT_EQ(s.table.get(8, 3), "") << c.nom;
  }
}

TEST_F(EcouteTest, ListenGridShowsTracksAndLocalTempi) {
  durees(piste(3) + piste(3));
  s.TempoLocal.assign(4, tl::TempoLocalEntry{});
  s.TempoLocal[1] = {1, 100, 0};
  s.TempoLocal[2] = {3, 80, 5};
  ecouter();
  ASSERT_EQ(a.screen.EcranCourant, app::EcranEcoute);
  ASSERT_EQ(s.PisteCourante, 2);
  EXPECT_EQ(fg().Cols(), 6);
  EXPECT_EQ(fg().Rows(), 10050);
  EXPECT_EQ(ligneGrille(0), (std::vector<std::string>{"<209>", "Velo", "Transpo", "<670>", "PrgChg", "<358>"}));
  EXPECT_EQ(ligneGrille(1), (std::vector<std::string>{"<133>1", "0", "0", "1", "1", "<569>"}));
  EXPECT_EQ(ligneGrille(2), (std::vector<std::string>{"<133>2", "0", "0", "1", "1", "<569>"}));
  EXPECT_EQ(cellule(5, 1), "<136>");
  EXPECT_EQ(cellule(5, 2), "Tempo");
  EXPECT_EQ(cellule(6, 2), "100");
  EXPECT_EQ(cellule(6, 3), "");
  EXPECT_EQ(cellule(7, 1), a.durees.mesures.nomMesure(3, false));
  EXPECT_EQ(cellule(7, 2), "80");
  EXPECT_EQ(cellule(7, 3), ">");
  EXPECT_EQ(cellule(8, 1), "");
  // The instrument list and the captions.
  const plat::Control& instruments = a.form.ctl("lstPiste", 2);
  ASSERT_EQ(instruments.items.size(), 128u);
  EXPECT_EQ(instruments.items.front(), "Acoustic Grand Piano");
  EXPECT_EQ(instruments.items[21], "Accordion");
  EXPECT_EQ(instruments.items.back(), "Gunshot");
  EXPECT_FALSE(instruments.visible);
  EXPECT_EQ(a.form.ctl("cmdBouton", 0).caption, "<132>");
  EXPECT_TRUE(a.form.ctl("cmdBouton", 0).visible);
  EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, "<131>");
  EXPECT_EQ(a.form.ctl("lblEndroit").caption, "<129>" + a.durees.mesures.nomMesure(1, false));
  EXPECT_FALSE(a.form.menu("mnuEcouterTop").visible);
  // Traduire re-captions the same controls.
  a.form.ctl("cmdBouton", 0).caption.clear();
  a.form.ctl("lblLabel", 0).caption.clear();
  a.Traduire();
  EXPECT_EQ(a.form.ctl("cmdBouton", 0).caption, "<132>");
  EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, "<131>");
}

// A track without its key signature is muted by the conversion (Yes to its
// question): it shows "Muet" and "+" cannot make it sound.
TEST_F(EcouteTest, TracksTheConversionMutesStayMuted) {
  Table sansArmature = piste(2);
  sansArmature.erase(sansArmature.begin() + 2);
  durees(piste(2) + sansArmature + piste(2));
  ecouter();
  ASSERT_EQ(a.screen.EcranCourant, app::EcranEcoute);
  EXPECT_EQ(a.gridKeys.PistesMuettes(), "2_");
  EXPECT_EQ(cellule(1, 5), "<569>");
  EXPECT_EQ(cellule(2, 5), "<568>");
  EXPECT_EQ(cellule(3, 5), "<569>");
  EXPECT_TRUE(s.ReglagesEcoute[2].muet);
  aller(2, 5);
  taper('+');
  EXPECT_EQ(cellule(2, 5), "<568>");
  quitter();
  EXPECT_TRUE(a.gridKeys.PistesMuettes().empty());
}

// A *.Dur file with the settings of three tracks: channel, velocity,
// transposition and program come from it; every track sounds.
TEST_F(EcouteTest, DurFileSettingsOfThreeTracksAreApplied) {
  const Table table = piste(2) + piste(2) + piste(2);
  const std::vector<int> valeurs = {3, 10, -12, 41, -1,   // track 1 (muted in the file)
                                    10, -5, 7, 1, 0,      // track 2
                                    16, 127, -60, 128, 0};  // track 3
  ouvrirDur(table, valeurs);
  ASSERT_EQ(a.screen.EcranCourant, app::EcranDurees);
  ecouter();
  ASSERT_EQ(a.screen.EcranCourant, app::EcranEcoute);
  EXPECT_EQ(ligneGrille(1), (std::vector<std::string>{"<133>1", "10", "-12", "3", "41", "<569>"}));
  EXPECT_EQ(ligneGrille(2), (std::vector<std::string>{"<133>2", "-5", "7", "10", "1", "<569>"}));
  EXPECT_EQ(ligneGrille(3), (std::vector<std::string>{"<133>3", "127", "-60", "16", "128", "<569>"}));
  EXPECT_EQ(s.ReglagesEcoute[3].canal, 16);
  EXPECT_FALSE(s.ReglagesEcoute[1].muet);
  // Changed settings survive the next listening.
  aller(2, 1);
  taper('+');
  quitter();
  ecouter();
  EXPECT_EQ(cellule(2, 1), "-4");
}

TEST_F(EcouteTest, InstrumentListSetsTheTracksProgram) {
  durees(piste(2) + piste(2));
  ecouter();
  aller(2, 4);
  plat::Control& instruments = a.form.ctl("lstPiste", 2);
  EXPECT_TRUE(instruments.visible);
  instruments.listIndex = 40;
  a.controlClicks["lstPiste"](2);
  EXPECT_EQ(s.ReglagesEcoute[2].programme, 41);
  EXPECT_EQ(cellule(2, 4), "41");
  EXPECT_TRUE(a.ecoute.etat.ProgrammesAEnvoyer);
  EXPECT_EQ(a.form.focus, "Fg2");
  EXPECT_EQ(a.form.focusIndex, 0);
}

// The return button: the table as it was (a "Mes?" mark dropped), the
// durations screen, the cursor on the bar reached, listening next time
// from there.
TEST_F(EcouteTest, ReturnRestoresTheTableAtTheBarReached) {
  Table table = piste(4);
  table.push_back({"S", "", "960"});
  durees(table);
  const int32_t barre3 = ligneBarre(3);
  s.table.set(barre3, 3, "Mes?");
  auto avant = lignes();
  avant[static_cast<size_t>(barre3 - 1)][2] = "";
  ecouter();
  ASSERT_EQ(a.screen.EcranCourant, app::EcranEcoute);
  a.ecoute.etat.NumeroMesure = 3;  // where the player stopped
  quitter();
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(lignes(), avant);
  EXPECT_EQ(s.LigneCurseur, barre3);
  EXPECT_EQ(a.grid.MesureDepartEcoute(), 3);
  EXPECT_EQ(a.song.evenements.count(), 0);
  EXPECT_FALSE(a.form.has("lstPiste", 2));
  EXPECT_FALSE(a.form.ctl("cmdBouton", 0).visible);
  EXPECT_TRUE(a.gridKeys.PistesMuettes().empty());
  EXPECT_EQ(a.grid.Fg2(0).Cols(), 4);
}

TEST_F(EcouteTest, CancelledConversionGivesTheRestsBack) {
  Table table = piste(2);
  table.push_back({"S", "", "960"});
  durees(table);
  const auto avant = lignes();
  t.dialogs.answers = {plat::Answer::Cancel};
  ecouter();
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(lignes(), avant);
}

}  // namespace
