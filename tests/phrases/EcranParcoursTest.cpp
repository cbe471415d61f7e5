// The route screen on the App as it is wired: entered from the velocities
// screen by the menu "Parcours", phrases picked with Ctrl and Shift by mouse
// and keys, the buttons, the route established on the way back, shown again
// on re-entry, and unfolded for the MIDI export.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "platform/Keys.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"

using testing_support::TestApp;
namespace vk = plat::vk;

namespace {

// A song of phrases: phrase k opens with bar k (its bar line's text "k / k",
// as the bar numbering writes it); phrases 2 and on carry the mark given,
// then a note.
struct Chanson {
  std::vector<velo_test::Rangee> rangees;
  std::vector<int32_t> lignesMarques;  // [k] the row of phrase k's mark (k >= 2)
  std::vector<int32_t> premiereLigne;  // [k] the first row of phrase k
};

std::string mesure(int k) { return std::to_string(k) + " / " + std::to_string(k); }

Chanson chanson(const std::vector<std::string>& marques) {
  Chanson c;
  c.lignesMarques.assign(marques.size() + 2, 0);
  c.premiereLigne.assign(marques.size() + 2, 0);
  auto ajouter = [&](velo_test::Rangee r) {
    c.rangees.push_back(std::move(r));
    return static_cast<int32_t>(c.rangees.size());
  };
  c.premiereLigne[1] = ajouter({"1", "F1E", mesure(1), "", "0", "0", "0"});
  ajouter({"1", "FM", "60", "0", "240", "0", "0"});
  for (size_t i = 0; i < marques.size(); ++i) {
    const int k = static_cast<int>(i) + 2;
    ajouter({"1", "F1E", mesure(k), "", "0", "0", "0"});
    c.lignesMarques[static_cast<size_t>(k)] = c.premiereLigne[static_cast<size_t>(k)] =
        ajouter({"0", marques[i], "", "0", "0", "0", "0"});
    ajouter({"1", "FM", std::to_string(60 + k), "0", "240", "0", "0"});
  }
  return c;
}

class EcranParcours : public ::testing::Test {
 public:
  TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;
  Chanson c;

  EcranParcours() { t.startUp(); }

  void charger(const std::vector<std::string>& marques) {
    c = chanson(marques);
    velo_test::remplirTableVelocites(a, c.rangees);
    a.velocites.etat.MarquesLigne2.assign(c.rangees.size() + 2, "");
    s.clearRoute();
    s.Modifie = false;
  }
  void entrer() {
    t.dialogs.beeps = 0;
    t.dialogs.shown.clear();
    a.menuClick("mnuParcours");
    ASSERT_EQ(a.screen.EcranCourant, app::EcranParcours);
  }

  plat::Control& liste(int i) { return a.form.ctl("lstPiste", i); }
  void touche(int code, int shift) { a.controlKeyDown.at("lstPiste")(0, code, shift); }
  void relache(int code, int shift) { a.controlKeyUp.at("lstPiste")(0, code, shift); }
  void clicPhrase(int phrase) {
    liste(0).listIndex = phrase - 1;
    a.controlClicks.at("lstPiste")(0);
  }
  void choisirLigneRoute(int i) {
    liste(1).listIndex = i;
    a.controlClicks.at("lstPiste")(1);
  }
  // Ctrl + click: one phrase before the selected route line.
  void ctrlClic(int phrase) {
    touche(vk::Control, vk::CtrlMask);
    clicPhrase(phrase);
    relache(vk::Control, 0);
  }
  // Shift + clicks on a first and a last phrase, then Shift released.
  void plage(int premiere, int derniere) {
    touche(vk::Shift, vk::ShiftMask);
    clicPhrase(premiere);
    clicPhrase(derniere);
    relache(vk::Shift, 0);
  }
  std::vector<std::string> parcours() const {
    return {s.ListeParcours.begin() + 1, s.ListeParcours.begin() + 1 + s.NbreParcours};
  }
  std::vector<int32_t> debuts() const {
    return {s.DebutPhrases.begin() + 1, s.DebutPhrases.begin() + 1 + std::max(s.NbreParcours, 1)};
  }
  int32_t ligneMarque(int k) const { return c.lignesMarques[static_cast<size_t>(k)]; }

  // Three phrases, the route "3" then "1" established.
  void routeTroisPuisUn() {
    charger({"FR", "FR"});
    entrer();
    ctrlClic(3);
    ctrlClic(1);
    a.cmdBoutonClick(0);
  }
  // The checks walk the phrases the route 3, 1 plays: their notes (rows 8
  // and 2) are left sounding; phrase 2's note (row 5) is never played.
  void verifierRouteTroisPuisUn() {
    a.phrases.verifications.Eteint3Bas();
    ASSERT_EQ(a.screen.EcranCourant, app::EcranErreursQvx);
    const std::string& erreurs = a.form.ctl("lblLabel", 2).caption;
    const std::string ligne = a.texts[310];
    EXPECT_NE(erreurs.find(a.texts[309] + ligne + " 2 - " + ligne + " 8 - "), std::string::npos) << erreurs;
    EXPECT_EQ(erreurs.find(ligne + " 5 - "), std::string::npos) << erreurs;
  }
};

TEST_F(EcranParcours, ListsThePhrasesWithMarkBarAndRowInColumns) {
  charger({"fs", "FR", "FR"});
  entrer();
  // Bar texts take 5 characters and 5 blanks, then the mark's row in 9.
  const std::vector<std::string> attendu = {
      "    1        FR       1 / 1             0",
      "    2        fs       2 / 2             4",
      "    3        FR       3 / 3             7",
      "    4        FR       4 / 4            10",
  };
  EXPECT_EQ(liste(0).items, attendu);
  EXPECT_EQ(liste(0).listIndex, 0);
  EXPECT_EQ(liste(0).fontName, "Courier");
  EXPECT_EQ(liste(1).items, std::vector<std::string>{" "});
  EXPECT_EQ(liste(1).listIndex, 0);
  EXPECT_EQ(a.form.ctl("lblLabel", 1).caption, a.texts[356] + std::string(8, ' ') + "Ligne ");
  EXPECT_EQ(a.form.ctl("cmdBouton", 3).caption, "First F1E not visible");
  EXPECT_FALSE(a.form.ctl("Fg2", 0).visible);
  EXPECT_FALSE(a.form.menu("mnuTraiter").visible);
  EXPECT_EQ(a.form.focus, "lstPiste");
}

TEST_F(EcranParcours, EmptyTableOnlyBeeps) {
  charger({});
  s.NbreLignes = 0;
  a.menuClick("mnuParcours");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(t.dialogs.beeps, 1);
}

// The route built with the mouse, established by the return button.
TEST_F(EcranParcours, RouteExamplesGiveTheirEntries) {
  struct Cas {
    const char* nom;
    std::vector<std::string> marques;  // of phrases 2 and on
    void (*construire)(EcranParcours&);
    std::vector<std::string> lignes;
    std::vector<std::string> entrees;
  };
  const std::vector<Cas> cas = {
      {"range, single, single",
       {"FR", "fs", "FR"},
       [](EcranParcours& f) {
         f.plage(1, 3);
         f.ctrlClic(2);
         f.ctrlClic(4);
       },
       {"1 à 3", "2", "4", " "},
       {"1@1 / 1", "2@2 / 2", "3@3 / 3.", "2@2 / 2", "4@4 / 4"}},
      {"a flagged range",
       {"FR", "FR", "FR", "FR", "fs", "FR"},
       [](EcranParcours& f) {
         f.plage(5, 7);
         f.choisirLigneRoute(0);
         f.a.cmdBoutonClick(3);
       },
       {"5 à 7     F1E", " "},
       {"-5@5 / 5", "6@6 / 6.", "7@7 / 7"}},
      {"a range whose last phrase is not after its first is not taken",
       {"FR", "FR"},
       [](EcranParcours& f) {
         f.plage(3, 2);
         f.ctrlClic(1);
       },
       {"1", " "},
       {"1@1 / 1"}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    t.dialogs.shown.clear();
    charger(k.marques);
    entrer();
    k.construire(*this);
    EXPECT_EQ(liste(1).items, k.lignes);
    EXPECT_TRUE(s.Modifie);
    a.cmdBoutonClick(0);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
    EXPECT_EQ(parcours(), k.entrees);
  }
}

TEST_F(EcranParcours, StartRowsOfTheEntriesArePhraseMarks) {
  charger({"FR", "fs", "FR"});
  entrer();
  plage(1, 3);
  ctrlClic(2);
  ctrlClic(4);
  a.cmdBoutonClick(0);
  EXPECT_EQ(debuts(), (std::vector<int32_t>{0, ligneMarque(2), ligneMarque(3), ligneMarque(2), ligneMarque(4)}));

  // A route of one entry of a later phrase starts at that phrase's mark.
  entrer();
  for (int i = 0; i < 2; ++i) {
    choisirLigneRoute(0);
    a.cmdBoutonClick(2);
  }
  EXPECT_EQ(liste(1).items, (std::vector<std::string>{"4", " "}));
  a.cmdBoutonClick(0);
  EXPECT_EQ(parcours(), std::vector<std::string>{"4@4 / 4"});
  EXPECT_EQ(debuts(), std::vector<int32_t>{ligneMarque(4)});


  // No line: no route.
  entrer();
  choisirLigneRoute(0);
  a.cmdBoutonClick(2);
  a.cmdBoutonClick(0);
  EXPECT_EQ(s.NbreParcours, 0);
  EXPECT_EQ(s.DebutPhrases[1], 1);
}

TEST_F(EcranParcours, ReenteringShowsTheRouteAsLines) {
  struct Cas {
    std::vector<std::string> entrees;
    std::vector<std::string> lignes;
  };
  const std::vector<Cas> cas = {
      {{"1@1 / 1", "2@2 / 2", "3@3 / 3.", "2@2 / 2", "4@4 / 4"}, {"1 à 3", "2", "4", " "}},
      {{"1", "2", "3", "4", "5", "6", "7", "8"}, {"1 à 8", " "}},
      {{"-5@5 / 5", "6@6 / 6.", "7@7 / 7"}, {"5 à 7     F1E", " "}},
      // A flagged entry inside a run starts a line of its own, so that
      // leaving again keeps its flag where it was.
      {{"1", "2", "-3", "4"}, {"1 à 2", "3 à 4     F1E", " "}},
      {{"3", "3"}, {"3", "3", " "}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.lignes.front());
    charger({"FR", "fs", "FR", "FR", "FR", "FR", "FR"});
    s.NbreParcours = static_cast<int>(k.entrees.size());
    for (size_t i = 0; i < k.entrees.size(); ++i) s.ListeParcours[i + 1] = k.entrees[i];
    entrer();
    EXPECT_EQ(liste(1).items, k.lignes);
    EXPECT_EQ(liste(1).listIndex, static_cast<int>(k.lignes.size()) - 1);
  }
}

TEST_F(EcranParcours, EstablishedRouteSurvivesReentryUnchanged) {
  charger({"FR", "fs", "FR", "FR", "FR", "FR", "FR"});
  entrer();
  plage(1, 4);
  plage(5, 8);
  choisirLigneRoute(1);
  a.cmdBoutonClick(3);
  choisirLigneRoute(2);
  ctrlClic(3);
  a.cmdBoutonClick(0);
  const std::vector<std::string> avant = parcours();
  ASSERT_EQ(avant.size(), 9u);
  EXPECT_EQ(avant[4], "-5@5 / 5");
  s.Modifie = false;
  entrer();
  EXPECT_EQ(liste(1).items, (std::vector<std::string>{"1 à 4", "5 à 8     F1E", "3", " "}));
  a.cmdBoutonClick(0);
  EXPECT_EQ(parcours(), avant);
  EXPECT_FALSE(s.Modifie);  // nothing changed
}

TEST_F(EcranParcours, PhraseMissingFromTheListGivesItsNumberAlone) {
  charger({"FR"});
  s.NbreParcours = 2;
  s.ListeParcours[1] = "1@1 / 1";
  s.ListeParcours[2] = "9@33 / 1";
  entrer();
  EXPECT_EQ(liste(1).items, (std::vector<std::string>{"1", "9", " "}));
  a.cmdBoutonClick(0);
  EXPECT_EQ(parcours(), (std::vector<std::string>{"1@1 / 1", "9"}));
  EXPECT_EQ(debuts(), (std::vector<int32_t>{0, s.NbreLignes}));
}

TEST_F(EcranParcours, NoMarkAtAllGivesOnePhraseThatUnfoldsTheWholeSong) {
  charger({});
  entrer();
  EXPECT_EQ(liste(0).items.size(), 1u);
  ctrlClic(1);
  a.cmdBoutonClick(0);
  EXPECT_EQ(parcours(), std::vector<std::string>{"1@1 / 1"});
  EXPECT_EQ(debuts(), std::vector<int32_t>{1});
}

TEST_F(EcranParcours, RouteOfMoreThan2000EntriesIsRefused) {
  charger({"FR", "FR"});
  // A route read from a work file: phrases 1 and 3 alternating, one line each.
  s.ListeParcours.resize(2002);
  s.DebutPhrases.resize(2002);
  s.NbreParcours = 2001;
  for (int k = 1; k <= 2001; ++k) s.ListeParcours[static_cast<size_t>(k)] = k % 2 ? "1" : "3";
  entrer();
  ASSERT_EQ(liste(1).items.size(), 2002u);
  t.dialogs.shown.clear();
  a.cmdBoutonClick(0);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranParcours);
  ASSERT_EQ(t.dialogs.messages().size(), 1u);
  EXPECT_EQ(t.dialogs.messages()[0], a.texts[1113]);
  EXPECT_FALSE(a.texts[1113].empty());
  EXPECT_EQ(s.NbreParcours, 2001);
  EXPECT_EQ(s.ListeParcours[2], "3");  // the route kept as it was

  choisirLigneRoute(0);
  a.cmdBoutonClick(2);
  a.cmdBoutonClick(0);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(s.NbreParcours, 2000);
  EXPECT_EQ(s.ListeParcours[1], "3@3 / 3");
}

TEST_F(EcranParcours, KeysPickPhrasesAsTheMouseDoes) {
  charger({"FR", "FR", "FR", "FR"});
  entrer();
  // Ctrl held: the arrow's own click is ignored, Enter released picks.
  touche(vk::Control, vk::CtrlMask);
  touche(vk::Down, vk::CtrlMask);
  clicPhrase(2);  // the list's click after the selection moved
  relache(vk::Down, vk::CtrlMask);
  EXPECT_EQ(liste(1).items, std::vector<std::string>{" "});
  relache(vk::Return, vk::CtrlMask);
  relache(vk::Control, 0);
  EXPECT_EQ(liste(1).items, (std::vector<std::string>{"2", " "}));

  // Shift held: Enter on a first and a last phrase, then Shift released.
  touche(vk::Shift, vk::ShiftMask);
  liste(0).listIndex = 2;
  relache(vk::Return, vk::ShiftMask);
  touche(vk::Shift, vk::ShiftMask);  // the key repeating does not restart the range
  touche(vk::Down, vk::ShiftMask);
  clicPhrase(4);
  touche(vk::Down, vk::ShiftMask);
  clicPhrase(5);
  relache(vk::Return, vk::ShiftMask);
  relache(vk::Shift, 0);
  EXPECT_EQ(liste(1).items, (std::vector<std::string>{"2", "3 à 5", " "}));

  // A plain click adds nothing.
  clicPhrase(1);
  EXPECT_EQ(liste(1).items.size(), 3u);
}

TEST_F(EcranParcours, PicksGoBeforeTheSelectedRouteLine) {
  charger({"FR", "FR", "FR"});
  entrer();
  ctrlClic(1);
  ctrlClic(4);
  choisirLigneRoute(1);
  ctrlClic(2);
  plage(2, 3);
  EXPECT_EQ(liste(1).items, (std::vector<std::string>{"1", "2", "2 à 3", "4", " "}));
  // No route line selected: nothing added.
  liste(1).listIndex = -1;
  ctrlClic(3);
  EXPECT_EQ(liste(1).items.size(), 5u);
}

TEST_F(EcranParcours, ToggleButtonSwitchesTheMarkInListAndTable) {
  charger({"FR", "fs"});
  entrer();
  clicPhrase(2);
  a.cmdBoutonClick(1);
  EXPECT_EQ(liste(0).items[1].substr(13, 2), "fs");
  EXPECT_EQ(liste(0).listIndex, 1);
  EXPECT_EQ(s.table.get(ligneMarque(2), 2), "fs");
  EXPECT_TRUE(s.Modifie);
  clicPhrase(3);
  a.cmdBoutonClick(1);
  EXPECT_EQ(s.table.get(ligneMarque(3), 2), "FR");
  EXPECT_EQ(t.dialogs.beeps, 0);

  clicPhrase(1);
  a.cmdBoutonClick(1);
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_EQ(liste(0).items[0].substr(13, 2), "FR");

  // The toggled marks are what the route reads.
  ctrlClic(2);
  ctrlClic(3);
  a.cmdBoutonClick(0);
  EXPECT_EQ(parcours(), (std::vector<std::string>{"2@2 / 2.", "3@3 / 3"}));
}

TEST_F(EcranParcours, ARouteBeginningWithALaterPhraseIsCheckedAlongThePhrasesItPlays) {
  routeTroisPuisUn();
  ASSERT_EQ(parcours(), (std::vector<std::string>{"3@3 / 3", "1@1 / 1"}));
  verifierRouteTroisPuisUn();
  EXPECT_EQ(a.form.ctl("lblLabel", 2).caption.find("répétée"), std::string::npos);
}

TEST_F(EcranParcours, ARouteBeginningWithALaterPhraseKeepsItsStartsThroughTheWekFile) {
  // Phrases 3 then 1, saved and opened again through the File menu: the
  // route comes back starting at phrase 3's mark, not at the first row.
  routeTroisPuisUn();
  ASSERT_EQ(debuts(), (std::vector<int32_t>{ligneMarque(3), 1}));
  const std::string fichier = (t.dir.path() / "home" / "route.Wek").string();
  t.dialogs.openSaveAnswers.push_back(fichier);
  a.menuClick("mnuSousWik");
  ASSERT_TRUE(std::filesystem::exists(fichier));
  s.clearRoute();
  s.Modifie = false;
  t.dialogs.openSaveAnswers.push_back(fichier);
  a.menuClick("mnuOuvrirWik");
  ASSERT_EQ(parcours(), (std::vector<std::string>{"3@3 / 3", "1@1 / 1"}));
  EXPECT_EQ(debuts(), (std::vector<int32_t>{ligneMarque(3), 1}));
  verifierRouteTroisPuisUn();
}

TEST_F(EcranParcours, UpperCaseFSReadsAsHiddenAndIsNotToggled) {
  charger({"FS", "FR"});
  entrer();
  EXPECT_EQ(liste(0).items.size(), 3u);
  clicPhrase(2);
  a.cmdBoutonClick(1);
  EXPECT_EQ(s.table.get(ligneMarque(2), 2), "FS");
  ctrlClic(2);
  ctrlClic(3);
  a.cmdBoutonClick(0);
  EXPECT_EQ(parcours(), (std::vector<std::string>{"2@2 / 2.", "3@3 / 3"}));
  // A route that does not begin with phrase 1 begins at its first phrase's mark.
  EXPECT_EQ(debuts(), (std::vector<int32_t>{ligneMarque(2), ligneMarque(3)}));
}

TEST_F(EcranParcours, DeleteButtonKeepsTheClosingBlankLine) {
  charger({"FR", "FR"});
  entrer();
  ctrlClic(1);
  ctrlClic(2);
  choisirLigneRoute(2);
  a.cmdBoutonClick(2);
  EXPECT_EQ(liste(1).items, (std::vector<std::string>{"1", "2", " "}));
  choisirLigneRoute(0);
  a.cmdBoutonClick(2);
  EXPECT_EQ(liste(1).items, (std::vector<std::string>{"2", " "}));
  EXPECT_EQ(liste(1).listIndex, 0);
}

TEST_F(EcranParcours, FlagButtonExplainsOnceAndTogglesTheFlag) {
  charger({"FR", "FR"});
  entrer();
  ctrlClic(1);
  plage(2, 3);
  choisirLigneRoute(1);
  a.cmdBoutonClick(3);
  EXPECT_EQ(liste(1).items[1], "2 à 3     F1E");
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].title, "Ne pas compter le premier F1E ");
  EXPECT_EQ(t.dialogs.shown[0].text, a.texts[937]);
  EXPECT_FALSE(a.texts[937].empty());
  a.cmdBoutonClick(3);
  EXPECT_EQ(liste(1).items[1], "2 à 3");
  a.cmdBoutonClick(3);
  EXPECT_EQ(liste(1).items[1], "2 à 3     F1E");
  choisirLigneRoute(2);
  a.cmdBoutonClick(3);
  EXPECT_EQ(liste(1).items[2], " ");
  EXPECT_EQ(t.dialogs.shown.size(), 1u);
}

TEST_F(EcranParcours, LineOverTenCharactersIsNotFlagged) {
  charger({"FR"});
  s.NbreParcours = 1001;
  s.ListeParcours.resize(1002);
  s.DebutPhrases.resize(1002);
  for (int k = 1; k <= 1001; ++k) s.ListeParcours[static_cast<size_t>(k)] = std::to_string(999 + k);
  entrer();
  ASSERT_EQ(liste(1).items, (std::vector<std::string>{"1000 à 2000", " "}));
  choisirLigneRoute(0);
  a.cmdBoutonClick(3);
  EXPECT_EQ(liste(1).items[0], "1000 à 2000");
  // Nothing else happens: no sound, nothing shown but the first press's
  // explanation.
  EXPECT_EQ(t.dialogs.beeps, 0);
  EXPECT_EQ(t.dialogs.shown.size(), 1u);
}

TEST_F(EcranParcours, LeavingRemovesTheScreensControls) {
  charger({"FR"});
  entrer();
  a.cmdBoutonClick(0);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_FALSE(a.form.has("lstPiste", 1));
  EXPECT_FALSE(a.form.has("cmdBouton", 2));
  EXPECT_FALSE(a.form.has("cmdBouton", 3));
  EXPECT_FALSE(liste(0).visible);
  EXPECT_EQ(liste(0).fontName, "");
  EXPECT_TRUE(a.form.ctl("Fg2", 0).visible);
  EXPECT_TRUE(a.form.menu("mnuTraiter").visible);
}

// --- Unfolding ------------------------------------------------------------------

struct Colonnes {
  std::vector<std::string> type;
  std::vector<int32_t> piste, hauteur, velocite, duree, tempo, param;
  phrases::ColonnesDeveloppement vue() const {
    return {type, piste, hauteur, velocite, duree, tempo, param, static_cast<int32_t>(type.size()) - 1};
  }
};

// The table's columns as the export fills them: velocity 10 + row, parameter 100 + row.
Colonnes colonnes(const tl::Song& s) {
  Colonnes c;
  c.type.push_back({});
  for (auto* v : {&c.piste, &c.hauteur, &c.velocite, &c.duree, &c.tempo, &c.param}) v->push_back(0);
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    c.type.push_back(s.table.get(r, 2));
    c.piste.push_back(tl::ValInt(s.table.get(r, 1)));
    c.hauteur.push_back(tl::ValInt(s.table.get(r, 3)));
    c.velocite.push_back(10 + r);
    c.duree.push_back(tl::ValInt(s.table.get(r, 5)));
    c.tempo.push_back(120);
    c.param.push_back(100 + r);
  }
  return c;
}

TEST_F(EcranParcours, UnfoldingCopiesThePhrasesInRouteOrder) {
  charger({"FR", "fs"});
  entrer();
  plage(1, 3);
  plage(2, 3);
  a.cmdBoutonClick(0);
  ASSERT_EQ(parcours().size(), 5u);
  const Colonnes col = colonnes(s);
  a.phrases.parcours.Developper(col.vue());
  const tl::EvenementsDeveloppes& d = s.ListeDeveloppee;
  // Phrase 1: rows 1-3 (the bar line before phrase 2's mark included);
  // phrase 2: rows 4-6; phrase 3: rows 7-8.
  std::vector<int32_t> attendu;
  auto phrase = [&](int32_t de, int32_t a) {
    for (int32_t r = de; r <= a; ++r) attendu.push_back(r);
  };
  phrase(1, 3), phrase(4, 6), phrase(7, 8), phrase(4, 6), phrase(7, 8);
  EXPECT_EQ(d.NbreEvenementsDeveloppes, static_cast<int32_t>(attendu.size()));
  EXPECT_EQ(std::vector<int32_t>(d.LigneDeveloppe.begin() + 1, d.LigneDeveloppe.end()), attendu);
  EXPECT_EQ(d.TypeDeveloppe[4], "FR");
  EXPECT_EQ(d.VelociteDeveloppe[2], 12);
  EXPECT_EQ(d.HauteurDeveloppe[5], 62);
}

TEST_F(EcranParcours, UnfoldingTakesTheParameterAsVelocityOfSignatureRows) {
  charger({"FR"});
  entrer();
  ctrlClic(2);
  ctrlClic(1);
  a.cmdBoutonClick(0);
  Colonnes col = colonnes(s);
  col.type[1] = "FMes";
  col.type[2] = "FArm";
  a.phrases.parcours.Developper(col.vue());
  const tl::EvenementsDeveloppes& d = s.ListeDeveloppee;
  // Entry 1 (phrase 2) starts at its mark: rows 4-5, then phrase 1, rows 1-3.
  EXPECT_EQ(std::vector<int32_t>(d.LigneDeveloppe.begin() + 1, d.LigneDeveloppe.end()),
            (std::vector<int32_t>{4, 5, 1, 2, 3}));
  EXPECT_EQ(d.VelociteDeveloppe[3], 101);
  EXPECT_EQ(d.VelociteDeveloppe[4], 102);
  EXPECT_EQ(d.VelociteDeveloppe[5], 13);
  EXPECT_EQ(d.ParamDeveloppe[3], 101);
}

TEST(LignesRoute, ReadAndWrite) {
  struct Cas {
    std::string ligne;
    phrases::LigneRoute l;
  };
  const std::vector<Cas> cas = {
      {"9", {9, 9, false}},
      {"1 à 8", {1, 8, false}},
      {"5 à 7     F1E", {5, 7, true}},
      {"12        F1E", {12, 12, true}},
      {"100 à 200 F1E", {100, 200, true}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.ligne);
    const phrases::LigneRoute l = phrases::lireLigneRoute(k.ligne, "à");
    EXPECT_EQ(l.premiere, k.l.premiere);
    EXPECT_EQ(l.derniere, k.l.derniere);
    EXPECT_EQ(l.drapeau, k.l.drapeau);
    EXPECT_EQ(phrases::ecrireLigneRoute(k.l, "à"), k.ligne);
  }
  EXPECT_EQ(phrases::lireLigneRoute(" ", "à").premiere, 0);
  EXPECT_EQ(phrases::ecrireLigneRoute({1000, 2000, true}, "à"), "1000 à 2000 F1E");
}

}  // namespace
