// The listen grid's keys: "+"/"-" on the track settings and the local tempo
// rows, Space, F5, F9 and the return button's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listening/EcranEcouteTest.h"
#include "platform/Keys.h"

namespace {

namespace vk = plat::vk;
using ecoute_test::EcouteTest;
using ecoute_test::piste;

// One track: its row is grid row 1, the first tempo entry grid row 5.
class TouchesEcoute : public EcouteTest {
 protected:
  static constexpr int kPremierTempo = 5;
  void SetUp() override {
    durees(piste(4));
    ecouter();
    ASSERT_EQ(a.screen.EcranCourant, app::EcranEcoute);
    ASSERT_EQ(s.PisteCourante, 1);
    oublier();
  }
};

TEST_F(TouchesEcoute, PlusMinusOnTrackSettingsStopAtTheirLimits) {
  struct Cas {
    int colonne;
    int depart;
    char touche;
    bool dix;
    int attendu;
  };
  const Cas cas[] = {
      {1, 127, '+', false, 127}, {1, -127, '-', false, -127}, {1, 0, '+', false, 1},    {1, 5, '-', true, 4},
      {2, 60, '+', false, 60},   {2, -60, '-', false, -60},   {2, 59, '+', false, 60},
      {3, 16, '+', false, 16},   {3, 1, '-', false, 1},       {3, 15, '+', true, 16},
      {4, 128, '+', false, 128}, {4, 125, '+', true, 128},    {4, 5, '-', true, 1},     {4, 1, '-', false, 1},
      {4, 100, '+', true, 110}};
  for (const Cas& c : cas) {
    tl::ReglagesEcoutePiste& r = s.ReglagesEcoute[1];
    int* valeur[] = {nullptr, &r.veloOffset, &r.transposition, &r.canal, &r.programme};
    *valeur[c.colonne] = c.depart;
    s.Modifie = false;
    a.ecoute.etat.ProgrammesAEnvoyer = false;
    aller(1, c.colonne);
    if (c.dix) appuyer('D');
    taper(c.touche);
    if (c.dix) relacher('D');
    const std::string nom = std::to_string(c.colonne) + " " + std::to_string(c.depart) + c.touche;
    EXPECT_EQ(*valeur[c.colonne], c.attendu) << nom;
    EXPECT_EQ(cellule(1, c.colonne), std::to_string(c.attendu)) << nom;
    EXPECT_TRUE(s.Modifie) << nom;
    EXPECT_EQ(a.ecoute.etat.ProgrammesAEnvoyer, c.colonne >= 3) << nom;
    if (c.colonne == 4) {
      EXPECT_EQ(a.form.ctl("lstPiste", 2).listIndex, c.attendu - 1) << nom;
    }
  }
  EXPECT_FALSE(a.gridKeys.drapeaux().PasDix);
  EXPECT_EQ(t.dialogs.beeps, 0);
}

TEST_F(TouchesEcoute, SoundColumnTogglesExceptForATrackWithoutDurations) {
  aller(1, 5);
  taper('+');
  EXPECT_EQ(cellule(1, 5), "<568>");
  EXPECT_TRUE(s.ReglagesEcoute[1].muet);
  taper('-');
  EXPECT_EQ(cellule(1, 5), "<569>");
  EXPECT_FALSE(s.ReglagesEcoute[1].muet);
  a.gridKeys.setPistesMuettes("11_1_");
  taper('+');
  taper('+');
  EXPECT_EQ(cellule(1, 5), "<568>");
  EXPECT_TRUE(s.ReglagesEcoute[1].muet);
}

// The tempo rows: what beeps and what changes; every change marks the work
// changed, since the *.Dur file keeps the local tempi.
TEST_F(TouchesEcoute, PlusMinusOnLocalTempoRows) {
  struct Cas {
    const char* nom;
    int rangee, colonne;
    char touche;
    bool dix;
    bool bip;
    std::string cellule;  // the cell afterwards
  };
  // Entry 1: bar 1, tempo 240. Entry 2 is typed on the first empty row.
  s.TempoLocal[1].tempo = 240;
  fg().setTextMatrix(kPremierTempo, 2, "240");
  const std::string mesure1 = cellule(kPremierTempo, 1);
  // "+" by 10 past the last bar: the last bar that has a label.
  std::string derniere;
  for (int32_t m = 11; m >= 1 && derniere.empty(); --m) derniere = a.durees.mesures.nomMesure(m, false);
  const Cas cas[] = {
      {"tempo above 240", kPremierTempo, 2, '+', false, true, "240"},
      {"bar of the first entry", kPremierTempo, 1, '+', false, true, mesure1},
      {"ramp of the first entry", kPremierTempo, 3, '-', false, true, ""},
      {"tempo of an entry without bar", kPremierTempo + 1, 2, '+', false, true, ""},
      {"second empty row below the table", kPremierTempo + 2, 1, '+', false, true, ""},
      {"a column without a value", kPremierTempo + 1, 4, '+', false, true, ""},
      {"tempo -10 at 240", kPremierTempo, 2, '-', true, false, "230"},
      {"new entry's bar", kPremierTempo + 1, 1, '+', false, false, mesure1},
      {"its tempo down to 1", kPremierTempo + 1, 2, '-', true, false, "1"},
      {"its tempo from 1 by 10", kPremierTempo + 1, 2, '+', true, false, "11"},
      {"bar past the last label", kPremierTempo + 1, 1, '+', true, false, derniere},
      {"a ramp placeholder", kPremierTempo + 1, 3, '+', false, false, ">"},
      {"the ramp removed", kPremierTempo + 1, 3, '+', false, false, ""},
  };
  for (const Cas& c : cas) {
    oublier();
    s.Modifie = false;
    aller(c.rangee, c.colonne);
    if (c.dix) appuyer('D');
    taper(c.touche);
    if (c.dix) relacher('D');
    EXPECT_EQ(t.dialogs.beeps, c.bip ? 1 : 0) << c.nom;
    EXPECT_EQ(s.Modifie, !c.bip) << c.nom;
    EXPECT_EQ(cellule(c.rangee, c.colonne), c.cellule) << c.nom;
  }
  EXPECT_EQ(s.TempoLocal[1].tempo, 230);
  EXPECT_EQ(s.TempoLocal[2].tempo, 11);
  EXPECT_EQ(s.TempoLocal[2].rampe, 0);
  EXPECT_GE(s.TempoLocal[2].mesure, 2);
}

TEST_F(TouchesEcoute, F5OnTheFirstTempoRowOrAboveBeeps) {
  for (int rangee : {1, 3, kPremierTempo}) {
    oublier();
    aller(rangee, 1);
    relacher(vk::F5);
    EXPECT_EQ(t.dialogs.beeps, 1) << rangee;
    EXPECT_EQ(s.TempoLocal[1].mesure, 1) << rangee;
    EXPECT_EQ(cellule(kPremierTempo, 2), "120") << rangee;
  }
}

// F5 deletes the entry on the cursor's row; a ramp mark on the first entry
// goes from the grid's Rall cell, and the song table is left alone.
TEST_F(TouchesEcoute, F5DeletesAnEntryAndTheFirstEntrysRampMark) {
  aller(kPremierTempo + 1, 1);
  taper('+');
  taper('+');
  aller(kPremierTempo + 2, 1);
  appuyer('D');
  taper('+');
  relacher('D');
  ASSERT_NE(s.TempoLocal[3].mesure, 0);
  // The row change sorts the entries and gives the new one tempo 120.
  aller(kPremierTempo + 1, 2);
  const tl::TempoLocalEntry troisieme = s.TempoLocal[3];
  const std::string rangee3 = cellule(kPremierTempo + 2, 1);
  s.TempoLocal[1].rampe = 7;
  fg().setTextMatrix(kPremierTempo, 3, ">");
  s.table.set(kPremierTempo, 3, "table");
  s.Modifie = false;

  aller(kPremierTempo + 1, 2);
  relacher(vk::F5);
  EXPECT_EQ(t.dialogs.beeps, 0);
  EXPECT_EQ(s.TempoLocal[2].mesure, troisieme.mesure);
  EXPECT_EQ(s.TempoLocal[3].mesure, 0);
  EXPECT_EQ(cellule(kPremierTempo + 1, 1), rangee3);
  EXPECT_EQ(cellule(kPremierTempo + 2, 1), "");
  EXPECT_EQ(s.TempoLocal[1].rampe, 0);
  EXPECT_EQ(cellule(kPremierTempo, 3), "");
  EXPECT_EQ(s.table.get(kPremierTempo, 3), "table");
  EXPECT_TRUE(s.Modifie);

  // On an empty row below the table: the last entry goes.
  aller(kPremierTempo + 4, 1);
  relacher(vk::F5);
  EXPECT_EQ(s.TempoLocal[2].mesure, 0);
  EXPECT_EQ(cellule(kPremierTempo + 1, 1), "");
  // Only the first entry left: a beep.
  oublier();
  relacher(vk::F5);
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_EQ(s.TempoLocal[1].mesure, 1);
}

TEST_F(TouchesEcoute, SpaceRefusesAnIncompleteTempoTable) {
  s.TempoLocal[2] = {2, 0, 0};
  taper(' ');
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{"<717>"});
  EXPECT_EQ(t.dialogs.shown[0].title, "<716>");
  EXPECT_FALSE(a.ecoute.etat.EnLecture);
  EXPECT_TRUE(a.form.ctl("cmdBouton", 0).enabled);
}

// Space starts (the program changes first, read from the grid), a second
// Space while the key is held stops, a third waits for the key-up.
TEST_F(TouchesEcoute, SpaceStartsAndStopsWithTheProgramChangesFirst) {
  aller(1, 4);
  a.form.ctl("lstPiste", 2).listIndex = 40;
  a.controlClicks["lstPiste"](2);  // program 41
  aller(1, 3);
  taper('+');  // channel 2
  t.midiOut.sent.clear();
  taper(' ');
  const listening::EtatEcoute& et = a.ecoute.etat;
  EXPECT_TRUE(et.EnLecture);
  EXPECT_TRUE(et.PauseLecture);
  EXPECT_FALSE(a.form.ctl("cmdBouton", 0).enabled);
  ASSERT_FALSE(t.midiOut.messages().empty());
  EXPECT_EQ(t.midiOut.messages()[0], (plat::RecordingMidiOut::Msg{192 + 1, 40, 0}));
  EXPECT_FALSE(et.ProgrammesAEnvoyer);

  taper(' ');
  EXPECT_FALSE(et.EnLecture);
  EXPECT_TRUE(a.form.ctl("cmdBouton", 0).enabled);
  taper(' ');
  EXPECT_FALSE(et.EnLecture);
  relacher(vk::Space);
  taper(' ');
  EXPECT_TRUE(et.EnLecture);
  taper(' ');
}

TEST_F(TouchesEcoute, FunctionKeysWaitWhilePlaying) {
  a.ecoute.etat.NumeroMesure = 2;
  a.ecoute.etat.EnLecture = true;
  for (int k : {vk::F1, vk::F2}) relacher(k);
  EXPECT_EQ(a.ecoute.etat.NumeroMesure, 2);
  a.ecoute.etat.EnLecture = false;
  relacher(vk::F1);
  EXPECT_EQ(a.ecoute.etat.NumeroMesure, 3);
  relacher(vk::F2);
  relacher(vk::F2);
  EXPECT_EQ(a.ecoute.etat.NumeroMesure, 1);
  relacher(vk::F2);
  EXPECT_EQ(a.ecoute.etat.NumeroMesure, 1);
  relacher(vk::F8);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranListeMesuresEcoute);
  EXPECT_FALSE(a.form.ctl("cmdBouton", 0).visible);
}

TEST_F(TouchesEcoute, F9CountsBarsByTheBarLines) {
  const tl::ListeEvenements& ev = s.evenements;
  relacher(vk::F9);
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{"<1112>"});
  EXPECT_EQ(t.dialogs.shown[0].title, "");
  std::vector<int32_t> barres;
  for (int i = 1; i <= ev.FinPiste[1]; ++i)
    if (ev.HauteurEvenement[static_cast<size_t>(i)] >= 24000 && ev.HauteurEvenement[static_cast<size_t>(i)] <= 24002)
      barres.push_back(ev.HauteurEvenement[static_cast<size_t>(i)]);
  ASSERT_GE(barres.size(), 2u);
  for (size_t i = 0; i + 1 < barres.size(); ++i) EXPECT_EQ(barres[i], 24001) << i;
  EXPECT_EQ(barres.back(), 24002);
  EXPECT_TRUE(a.ecoute.etat.EcouteDepuisCurseur);
  EXPECT_TRUE(a.ecoute.etat.MesuresParBarres);
}

// The return button: Space starts listening, F1 goes on to the grid, and
// the click that follows a Space key-up is not taken.
TEST_F(TouchesEcoute, ReturnButtonPassesItsKeysToTheGrid) {
  a.cmdBoutonKeyPress(0, vk::Space);
  EXPECT_TRUE(a.ecoute.etat.EnLecture);
  a.cmdBoutonKeyPress(0, vk::Space);
  EXPECT_FALSE(a.ecoute.etat.EnLecture);
  a.cmdBoutonKeyUp(0, vk::Space, 0);
  quitter();  // the click that comes with the key-up
  EXPECT_EQ(a.screen.EcranCourant, app::EcranEcoute);
  a.ecoute.etat.NumeroMesure = 1;
  a.cmdBoutonKeyUp(0, vk::F1, 0);
  EXPECT_EQ(a.ecoute.etat.NumeroMesure, 2);
  EXPECT_EQ(a.form.focus, "Fg2");
  EXPECT_EQ(a.form.focusIndex, 0);
  quitter();
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
}

}  // namespace
