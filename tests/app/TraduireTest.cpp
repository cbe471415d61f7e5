// Re-captioning: on each screen exactly the controls of that screen get
// their texts from the table, in every language; the menus on every screen.
#include <gtest/gtest.h>

#include <map>

#include "app/Languages.h"
#include "app/Traduire.h"
#include "app/WindowFixtures.h"
#include "support/PortDoubles.h"
#include "support/TestApp.h"

using testing_support::TestApp;

namespace {

// The leading control byte makes a clash with a real text unlikely. The letter o ends the hex
// escape; a digit or a letter from a to f there would be read as part of the number.
const std::string kAncien = "\x01old";
using Attendu = std::map<std::string, std::string>;  // "name(index)" or "window" -> caption

// A negative index marks a control outside an array: optK stays optK, while cmdBouton with 0
// becomes cmdBouton(0).
std::string cle(const std::string& nom, int index) {
  return index < 0 ? nom : nom + "(" + std::to_string(index) + ")";
}

// Every caption set to a sentinel; Traduire; what it wrote.
Attendu ecrits(app::App& a, int ecran) {
  // The names are collected first because the captions are marked and later compared in separate
  // passes over the same list. An empty text written by Traduire still counts, since it differs
  // from the sentinel; a caption left alone is missing from the result.
  std::vector<std::pair<std::string, int>> noms;
  for (const plat::Control& c : a.form.controls()) noms.emplace_back(c.name, c.index);
  for (auto& [n, i] : noms) a.form.find(n, i)->caption = kAncien;
  a.form.caption = kAncien;
  a.screen.set(ecran);
  a.Traduire();
  Attendu out;
  for (auto& [n, i] : noms)
    if (a.form.find(n, i)->caption != kAncien) out[cle(n, i)] = a.form.find(n, i)->caption;
  if (a.form.caption != kAncien) out["window"] = a.form.caption;
  return out;
}

// The expected texts are read from the table in use, so one function serves each language. The
// bare 2, 4 and 7 are not table texts: they come from the NbreMesures double, NumeroPhrase and
// NumeroMesure, which the test must set first.
Attendu attendu(app::App& a, int ecran) {
  const app::Texts& t = a.texts;
  // Joins texts without a separator: j({350, 351}) is text 350 directly followed by text 351.
  auto j = [&](std::initializer_list<int> ns) {
    std::string s;
    for (int n : ns) s += t[n];
    return s;
  };
  const std::string compteurs = t[74] + "0  -  0" + t[75] + "  -  2 mesures";
  const std::string aideGrille = t[186] + t[319];
  switch (ecran) {
    case app::EcranDepart: {
      Attendu e{{"window", t[108]}};
      // Text numbers do not follow the button indexes: 5 and 6 take 498 and 499, 7 goes back to
      // 162, and 15 and 16 take 1050 and 1051.
      const int b[17] = {157, 158, 159, 160, 161, 498, 499, 162, 163, 164, 165, 166, 167, 168, 169, 1050, 1051};
      for (int i = 0; i <= 16; ++i) e[cle("cmdBouton", i)] = t[b[i]];
      for (int i = 0; i <= 6; ++i) e[cle("lblLabel", i)] = t[170 + i];
      return e;
    }
    case app::EcranAccueil: return {{"window", "Trelludio"}};
    case app::EcranSaisiePiano:
      return {{"Frame5", "(1)"}, {"optContinuerPiste", t[2]}, {"optPisteVierge", t[3]},
              {"lblLabelPiste", t[5] + "\r\n" + t[6]}, {"cmdBouton(0)", t[29]}, {"cmdBouton(1)", t[177]},
              {"cmdBouton(2)", t[179]}, {"cmdBouton(3)", t[178]}, {"cmdBouton(4)", t[180]},
              {"cmdBouton(5)", t[181]}, {"cmdBouton(10)", t[1093]}, {"window", t[182]},
              {"FrameAide", t[183]}, {"lblLabelAide", t[184]}};
    case app::EcranDurees:
      return {{"lblMax", compteurs}, {"lblLabel(0)", aideGrille}, {"window", t[185]}};
    case app::EcranVelocites:
      return {{"lblLabel(0)", app::aideVelocites(t)}, {"window", t[33]}, {"lblMax", compteurs},
              {"cmdBouton(1)", t[207]}, {"lblEndroit", t[206]}, {"lblMessage1", t[208]}};
    case app::EcranExtremesBasses: {
      const std::string m(75, ' ');
      return {{"cmdBouton(5)", t[181]}, {"window", t[182]}, {"cmdBouton(3)", t[37]}, {"cmdBouton(1)", "&OK"},
              {"FrameAide", t[38]},
              {"lblLabelAide", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + m + t[39] + "\r\n\r\n\r\n" + m + t[40]}};
    }
    case app::EcranExtremesHautes:
      return {{"cmdBouton(5)", t[181]}, {"window", t[182]}, {"FrameAide", t[49]}, {"lblLabelAide", t[50]}};
    case app::EcranPhrases:
      return {{"cmdBouton(0)", t[346]}, {"lblLabel(0)", j({350, 351})}, {"lblLabel(1)", t[352]},
              {"lblLabel(2)", ""}, {"lblLabel(3)", t[876]}, {"lblMessage2", t[128] + "4"},
              {"lblEndroit", t[129] + "7"}, {"Frame1", t[348]}, {"optK", "Piano"}, {"optM", "Accordéon"},
              {"Frame5", t[347]}, {"optPisteVierge", "Piano"}, {"optContinuerPiste", "Accordéon"}};
    case app::EcranParcours:
      return {{"cmdBouton(0)", t[346]}, {"cmdBouton(1)", t[353]}, {"cmdBouton(2)", t[354]},
              {"lblMessage2", t[355]}, {"lblLabel(1)", t[356] + std::string(15, ' ') + t[310]},
              {"lblLabel(0)", t[357]}};
    case app::EcranEcoute:
      return {{"lblLabel(0)", t[131]}, {"lblEndroit", t[129] + "7"}, {"cmdBouton(0)", t[132]},
              {"lblLabel(1)", t[135]}, {"lblLabel(2)", t[136]}};
    case app::EcranTranspositionZone:
      return {{"cmdBouton(1)", t[96]}, {"cmdBouton(2)", t[62]}, {"lblMessage2", t[97]}, {"lblLabel(0)", j({98, 317})}};
    case app::EcranTranspositionPas:
      return {{"cmdBouton(0)", t[59]}, {"cmdBouton(1)", t[60]}, {"cmdBouton(2)", t[61]}, {"cmdBouton(3)", t[62]}};
    case app::EcranErreursQvx: return {{"cmdBouton(0)", t[315]}};
    case app::EcranListeMesuresDurees: return {{"lblMax", t[721]}, {"lblLabel(0)", aideGrille}};
    case app::EcranAideKeyPC:
      return {{"lblLabel(0)", j({500, 501, 502})}, {"cmdRecord", t[495]}, {"window", t[494]}};
    case app::EcranAideKeyPC2: return {{"window", t[494]}};
    case app::EcranAideKeyPC3:
      return {{"lblLabel(0)", j({531, 532, 671, 672})}, {"cmdRecord", t[495]}, {"window", t[494]}};
    case app::EcranKeyPCNotes:
      return {{"lblMessage1", t[537]}, {"lblLabel(0)", t[538]}, {"cmdRecord", t[544]}, {"window", t[494]},
              {"cmdBouton(0)", t[492]}};
    case app::EcranKeyPCOctaves:
      return {{"lblMessage1", t[533]}, {"lblLabel(0)", t[534]}, {"cmdRecord", t[543]}, {"window", t[494]},
              {"cmdBouton(0)", t[492]}};
    case app::EcranKeyPCAccords:
      return {{"lblMessage1", t[535]}, {"lblLabel(0)", t[536]}, {"cmdRecord", t[542]}, {"window", t[494]},
              {"cmdBouton(0)", t[492]}};
    case app::EcranAideVelocites: return {{"lblLabel(0)", j({675, 719})}};
    // A screen without its own case must write no control and no window caption; menus are outside
    // this comparison.
    default: return {};
  }
}

// Started, with the fixture tables of both translations in the program
// folder ("NL<n>", "EN<n>"), then in `langue`.
void demarrerEn(TestApp& t, int langue) {
  t.startUp();
  testing_support::ecrireTableFixture(t.programDir(), "TlxTaal.nl", "NL");
  testing_support::ecrireTableFixture(t.programDir(), "TlxTaal.uk", "EN");
  // The files must be in place by now, since the switch needs them. ASSERT_TRUE leaves only this
  // function, so after a failure the calling test still runs on. Language 0 is French, 1 Dutch and
  // 2 English.
  ASSERT_TRUE(app::changerLangue(*t, langue));
}

}  // namespace

TEST(Traduire, EachScreenReCaptionsExactlyItsOwnControlsInEachLanguage) {
  TestApp t;
  demarrerEn(t, 0);
  // Buttons and labels are loaded up front so that a text written to a control of another screen
  // shows up as an extra entry.
  for (int i = 1; i <= 16; ++i) t->form.load("cmdBouton", i);
  for (int i = 1; i <= 9; ++i) t->form.load("lblLabel", i);
  testing_support::PortDoubles doubles(*t);
  doubles.NbreMesures = [] { return std::string("2"); };
  t->etatPiano.NbrePistes = 3;
  t->song.NumeroPhrase = 4;
  t->song.NumeroMesure = 7;
  const int ecrans[] = {0, 1, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 26, 28, 29, 30, 31,
                        38, 39, 44, 45, 46, 60};
  // French comes last so that the return from a translation is covered too; the check after the
  // loop relies on it.
  for (int langue : {1, 2, 0}) {
    ASSERT_TRUE(app::changerLangue(*t, langue));
    for (int ecran : ecrans) {
      SCOPED_TRACE("language " + std::to_string(langue) + ", screen " + std::to_string(ecran));
      EXPECT_EQ(ecrits(*t, ecran), attendu(*t, ecran));
    }
  }
  app::Texts francais;
  francais.Babel();
  EXPECT_EQ(t->texts[29], francais[29]) << "back in French";
}

TEST(Traduire, MenusAndTheDeviceDialogOnEveryScreen) {
  TestApp t;
  demarrerEn(t, 0);
  t->screen.set(app::EcranAideDurees);
  // Taal_N switches the language and re-captions by itself: no Traduire call stands between it and
  // the checks.
  ASSERT_TRUE(app::Taal_N(*t));
  auto& f = t->form;
  // A fixture entry is its prefix plus its number, so NL327 proves that Dutch text 327 was used.
  EXPECT_EQ(f.menu("mnuFichier").caption, "NL327");
  EXPECT_EQ(f.menu("mnuSortir").caption, "NL335");
  EXPECT_EQ(f.menu("mnuSousSco2").caption, "NL928");
  EXPECT_EQ(f.menu("mnuSavePartition").caption, "NL839");
  EXPECT_EQ(f.menu("mnuOuvrirKeyPC").caption, "NL488");
  EXPECT_EQ(f.menu("mnuSousKeyPC").caption, "NL489");
  EXPECT_EQ(t->midiOut.dialogue.caption, "NL389");
  // Never translated here: the language menu, the recent items, the help
  // menus of Notepad outside their screens.
  EXPECT_EQ(f.menu("mnuFrancais").caption, "Français");
  EXPECT_EQ(f.menu("mnuAnglais").caption, "English");
  EXPECT_EQ(f.menu("mnuLangue").caption, "F/&N/E");
  EXPECT_EQ(f.menu("mnuAideDurPalm").caption, "Aide_ Bloc-Notes.Dur");

  t->screen.set(app::EcranKeyPCOctaves);
  t->Traduire();
  // On this screen the same two menu items take texts 539 and 540 in place of 488 and 489.
  EXPECT_EQ(f.menu("mnuOuvrirKeyPC").caption, "NL539");
  EXPECT_EQ(f.menu("mnuSousKeyPC").caption, "NL540");
  EXPECT_EQ(f.menu("mnuNouveauKeyPC").caption, "NL548");

  t->screen.set(app::EcranDurees);
  t->Traduire();
  EXPECT_EQ(f.menu("mnuAideDurPalm").caption, "NL883");
  t->screen.set(app::EcranVelocites);
  t->Traduire();
  EXPECT_EQ(f.menu("mnuAideVeloPalm").caption, "NL887");
}

TEST(Traduire, GridHeadersPerScreen) {
  TestApp t;
  demarrerEn(t, 2);
  // The header row as the grid shows it after the re-captioning.
  std::map<int, std::vector<std::pair<int, std::string>>> recu;
  for (int e : {app::EcranDurees, app::EcranVelocites, app::EcranEcoute, app::EcranDepart}) {
    t->screen.set(e);
    // The grid is prepared before Traduire fills its header row. The arguments 8, 6 and 4 agree
    // with the last headings expected below, in columns 7, 5 and 3.
    t->grid.preparerGrille(e == app::EcranVelocites ? 8 : e == app::EcranEcoute ? 6 : 4);
    t->Traduire();
    const plat::GridControl& fg = t->grid.Fg2(0);
    for (int c = 0; c < fg.Cols(); ++c)
      if (!fg.TextMatrix(0, c).empty()) recu[e].emplace_back(c, fg.TextMatrix(0, c));
  }
  using V = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(recu[app::EcranDurees], (V{{0, "1=Ctrl+Home"}, {1, "Max=Ctrl+End"}, {2, "EN647"}, {3, "EN648"}}));
  EXPECT_EQ(recu[app::EcranVelocites], (V{{1, "EN209"}, {2, "EN210"}, {3, "EN211"}, {4, "EN212"}, {5, "EN213"},
                                          {6, "EN214"}, {7, "EN215"}}));
  EXPECT_EQ(recu[app::EcranEcoute], (V{{0, "EN209"}, {1, "Velo"}, {2, "Transpo"}, {3, "EN670"}, {4, "PrgChg"},
                                       {5, "EN358"}}));
  // The loop adds an entry only for a heading that is not empty. count looks without inserting,
  // which the index operator would do.
  EXPECT_EQ(recu.count(app::EcranDepart), 0u);
}

TEST(Traduire, WorkScreensFollowTheScorePaneTheFileAndTheTable) {
  TestApp t;
  demarrerEn(t, 1);
  auto& f = t->form;
  // Durations with the score pane shown: text 829, the grid help kept.
  t->grid.setTexteAideGrille("kept");
  f.ctl("Picture4").visible = true;
  t->screen.set(app::EcranDurees);
  t->Traduire();
  // Text 829 takes the place of the joined texts 186 and 319 that this label shows without the
  // score pane.
  EXPECT_EQ(f.ctl("lblLabel", 0).caption, "NL829");
  EXPECT_EQ(t->grid.TexteAideGrille(), "kept");
  // Rows in the table: the caption is left alone.
  t->song.NbreLignes = 12;
  // A marker that must survive now that the table has rows; with an empty table the window takes
  // text 185.
  f.caption = "file caption";
  t->Traduire();
  EXPECT_EQ(f.caption, "file caption");
  // Velocities: messages hidden under the score pane, shown without it.
  t->screen.set(app::EcranVelocites);
  t->Traduire();
  EXPECT_FALSE(f.ctl("lblMessage1").visible);
  f.ctl("Picture4").visible = false;
  t->Traduire();
  EXPECT_TRUE(f.ctl("lblMessage1").visible);
  EXPECT_TRUE(f.ctl("lblMessage2").visible);
  // The caption names the work file, cut to 95 characters on a small screen.
  t->DossierFichier = "/" + std::string(100, 'd') + "/";
  t->NomFichier = "Song";
  t->surface.FacteurEchelle = 1.0f;
  t->Traduire();
  // The folder has 102 characters and Song.Wek 8, so 110 are cut to 95. The 15 dropped come from
  // the front, which keeps the file name.
  EXPECT_EQ(f.caption.size(), 95u);
  EXPECT_EQ(f.caption.substr(f.caption.size() - 9), "/Song.Wek");
  // At factor 1.2 the same 110 characters are kept whole.
  t->surface.FacteurEchelle = 1.2f;
  t->Traduire();
  EXPECT_EQ(f.caption, t->DossierFichier + "Song.Wek");
  // Characters are counted, not bytes: a folder of accented letters.
  auto e = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\u00e9";
    return s;
  };
  t->surface.FacteurEchelle = 1.0f;
  t->DossierFichier = "/" + e(110) + "/";  // the path is 120 characters long
  t->Traduire();
  // 25 characters go: the leading slash and 24 of the 110 accented letters, leaving 86 plus the 9
  // of /Song.Wek.
  EXPECT_EQ(f.caption, e(86) + "/Song.Wek");
  t->DossierFichier = "/" + e(80) + "/";  // 90 characters, 170 bytes
  t->Traduire();
  // 90 characters are within the limit of 95; a limit applied to the 170 bytes would have cut the
  // path.
  EXPECT_EQ(f.caption, t->DossierFichier + "Song.Wek");
  // The velocities key help: 218 and 219 on one line.
  EXPECT_NE(app::aideVelocites(t->texts).find("NL218NL219\r\nNL220"), std::string::npos);
}

TEST(Traduire, ThePianoTrackListIsRebuiltKeepingTheSelection) {
  TestApp t;
  demarrerEn(t, 1);
  t->etatPiano.NbrePistes = 3;
  auto& liste = t->form.ctl("lstListe");
  liste.items = {"a", "b", "c"};
  // The items are replaced, so the selected index has to survive the rebuilding; 2 is still valid
  // in the longer list.
  liste.listIndex = 2;
  t->screen.set(app::EcranSaisiePiano);
  t->Traduire();
  ASSERT_EQ(liste.items.size(), 32u);
  // With NbrePistes at 3, rows 1 and 2 carry text 360 after a dash, row 3, equal to the count,
  // gets text 1 joined directly, and the later rows checked hold a bare number. One-digit numbers
  // have three leading spaces, two-digit ones a single space.
  EXPECT_EQ(liste.items[0], "   1 - NL360");
  EXPECT_EQ(liste.items[1], "   2 - NL360");
  EXPECT_EQ(liste.items[2], "   3NL1");
  EXPECT_EQ(liste.items[3], "   4");
  EXPECT_EQ(liste.items[9], " 10");
  EXPECT_EQ(liste.items[31], " 32");
  EXPECT_EQ(liste.listIndex, 2);
}
