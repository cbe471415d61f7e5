// The computer-keyboard entry screen: its set-up from the start screen, a new
// entry, the place label, the window caption, the record button's stages and
// the way back from the help pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pitch/SaisieFixture.h"

namespace {

using pitch_test::Saisie;

// The screen reached from the start screen, with readers and row writers.
struct Ecran {
  Saisie s;
  app::App& a = s.a;
  plat::Control& ctl(const char* nom, int index = -1) { return a.form.ctl(nom, index); }
  const std::string& texte(int n) const { return a.texts[n]; }
  void record() { a.controlClicks.at("cmdRecord")(0); }
  const std::string& grille(int r, int c) { return a.grid.Fg2(0).TextMatrix(r, c); }

  // One row of the entry, written as the key interpreter writes it.
  void ligne(int32_t r, int32_t hauteur, const std::string& nom, int32_t mesure = 0, int32_t piste = 0) {
    pitch::EntreesKeyPC& e = a.etatKeyPC.entrees;
    e.assurer(r);
    e.HauteurEvenement[static_cast<size_t>(r)] = hauteur;
    e.LignesKeyPC[static_cast<size_t>(r)] = mesure;
    e.MesuresKeyPC[static_cast<size_t>(r)] = piste;
    a.song.table.set(r, 0, std::to_string(r));
    a.song.table.set(r, 1, nom);
    a.song.NbreLignes = a.song.LigneCourante = r;
    a.etatKeyPC.NbreEntreesKeyPC = r;
  }

  // Two tracks: track 1 with one bar line, track 2 with three.
  void deuxPistes() {
    const int32_t note = 60;
    ligne(2, note, "Do5");
    ligne(3, pitch::CodeBarreMesure, "!", 2, 1);
    ligne(4, note, "Re5");
    ligne(5, pitch::CodeNouvellePiste, "P", 1, 2);
    ligne(6, note, "Mi5");
    ligne(7, pitch::CodeBarreMesure, "!", 2, 2);
    ligne(8, note, "Fa5");
    ligne(9, pitch::CodeBarreMesure, "!", 3, 2);
    ligne(10, note, "Sol5");
    ligne(11, pitch::CodeBarreMesure, "!", 4, 2);
    ligne(12, note, "La5");
  }

  // What every set-up leaves: one "P" row, track 1 bar 1, the G clef, the
  // letters stage with its texts, keys through the window first.
  void entreeNeuve() {
    EXPECT_EQ(a.screen.EcranCourant, app::EcranKeyPCNotes);
    EXPECT_EQ(a.song.NbreLignes, 1);
    EXPECT_EQ(a.song.LigneCourante, 1);
    EXPECT_EQ(a.song.LigneCurseur, 1);
    EXPECT_EQ(a.song.NbrePistes, 1);
    EXPECT_EQ(a.song.NumeroMesure, 1);
    EXPECT_EQ(grille(1, 0), "1");
    EXPECT_EQ(grille(1, 1), "P");
    EXPECT_EQ(grille(2, 1), "");
    EXPECT_EQ(s.hauteur(1), pitch::CodeNouvellePiste);
    EXPECT_EQ(a.etatKeyPC.entrees.LignesKeyPC[1], 1);
    EXPECT_EQ(a.etatKeyPC.entrees.MesuresKeyPC[1], 1);
    EXPECT_EQ(a.etatKeyPC.entrees.taille(), 1);
    EXPECT_EQ(ctl("lblEndroit").caption, "P = 1    ! = 1");
    EXPECT_TRUE(ctl("lblEndroit").visible);
    EXPECT_EQ(a.etatKeyPC.ClefKeyPC, 1);
    EXPECT_EQ(a.etatKeyPC.OctaveFlash, 5);
    EXPECT_EQ(a.etatKeyPC.ArmatureCourante, pitch::ArmatureInconnue);
    EXPECT_EQ(a.etatKeyPC.PlageF12Debut, 0);
    EXPECT_FALSE(a.etatKeyPC.ToucheKeyEnCours);
    EXPECT_TRUE(ctl("Image1", 0).visible);
    EXPECT_FALSE(ctl("Image1", 1).visible);
    EXPECT_FALSE(ctl("Image1", 2).visible);
    EXPECT_EQ(ctl("cmdBouton", 0).caption, texte(492));
    EXPECT_EQ(ctl("cmdRecord").caption, texte(544));
    EXPECT_EQ(ctl("lblMessage1").caption, texte(537));
    EXPECT_EQ(ctl("lblLabel", 0).caption, texte(538));
    EXPECT_TRUE(ctl("cmdRecord").visible);
    EXPECT_FALSE(ctl("lblMax").visible);
    EXPECT_TRUE(a.form.keyPreview);
    EXPECT_EQ(a.form.focus, "Fg2");
    EXPECT_FALSE(a.song.Modifie);
  }
};

struct EcranKeyPCTest : ::testing::Test, Ecran {};

}  // namespace

TEST(EcranKeyPC, TheStartTaskAndNouveauGiveAFreshEntry) {
  struct Cas {
    const char* nom;
    std::function<void(Ecran&)> action;
  };
  const Cas cas[] = {
      {"start task", [](Ecran&) {}},
      {"Nouveau after an entry on the chords stage",
       [](Ecran& f) {
         f.deuxPistes();
         f.a.song.Modifie = true;
         f.a.song.NbrePistes = 2;
         f.a.etatKeyPC.PlageF12Debut = 4;
         f.a.etatKeyPC.PlageF12Fin = 6;
         f.a.etatKeyPC.ToucheKeyEnCours = true;
         f.a.etatKeyPC.ArmatureCourante = 2;
         f.a.etatKeyPC.OctaveFlash = 3;
         f.a.screen.set(app::EcranKeyPCAccords);
         f.a.PartitionChargee = true;
         f.ctl("Picture4").visible = true;
         f.a.ecranKeyPC.nouvelleEntree();
         EXPECT_FALSE(f.a.PartitionChargee);
         EXPECT_FALSE(f.ctl("Picture4").visible);
         EXPECT_EQ(f.a.screen.EcranRetourAide, app::EcranKeyPCNotes);
         EXPECT_EQ(f.a.song.table.get(12, 1), "");
         EXPECT_EQ(f.a.song.table.get(5, 1), "");
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Ecran f;
    c.action(f);
    f.entreeNeuve();
    // Nothing to save: closing asks nothing.
    f.s.t.dialogs.shown.clear();
    EXPECT_TRUE(f.a.demanderFermeture());
    EXPECT_TRUE(f.s.t.dialogs.shown.empty());
  }
}

TEST_F(EcranKeyPCTest, TheScreenIsLaidOutBesideTheStaff) {
  EXPECT_EQ(ctl("Fg2", 0).r.width, 3300);
  EXPECT_EQ(ctl("Fg2", 0).r.height, 7800);
  EXPECT_EQ(a.grid.Fg2(0).Cols(), 3);
  EXPECT_EQ(a.song.NbreColonnes, 3);
  EXPECT_EQ(a.grid.Fg2(0).Rows(), 200);
  EXPECT_EQ(a.grid.Fg2(0).FixedCols(), 1);
  // The three columns fit in the grid on a window wider than the logical
  // surface (the view scales the widths with everything else).
  ASSERT_GT(a.surface.FacteurLargeur, 1.1f);
  EXPECT_EQ(a.grid.Fg2(0).ColWidth(0), 1000);
  EXPECT_EQ(a.grid.Fg2(0).ColWidth(1), 1300);
  EXPECT_EQ(a.grid.Fg2(0).ColWidth(2), 600);
  EXPECT_EQ(ctl("lblEndroit").r, (plat::Rect{7400, 3500, 400, 2500}));
  EXPECT_EQ(ctl("lblLabel", 0).r, (plat::Rect{50, 6800, 4000, 5200}));
  EXPECT_EQ(ctl("cmdBouton", 0).r, (plat::Rect{7400, 7000, 500, 2800}));
  EXPECT_EQ(ctl("cmdRecord").r, (plat::Rect{7400, 10000, 500, 1800}));
  EXPECT_EQ(ctl("lblMessage1").r, (plat::Rect{6500, 8000, 800, 2900}));
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(ctl("Image1", i).r, (plat::Rect{300, 3700, 800, 500}));
  for (const char* m : {"mnuOuvrirKeyPC", "mnuSousKeyPC", "mnuNouveauKeyPC", "mnuSynth", "mnuEcran1", "mnuAide"})
    EXPECT_TRUE(a.form.menu(m).visible) << m;
  for (const char* m : {"mnuOuvrirDur", "mnuSousDur", "mnuPiano", "mnuMidi", "mnuOuvrirDurPalm", "mnuOuvrirVeloPalm"})
    EXPECT_FALSE(a.form.menu(m).visible) << m;
  // The Notepad letters text is the letters screen's own entry.
  EXPECT_TRUE(a.form.menu("mnuOuvrirKeyPalm").visible);
  EXPECT_TRUE(a.form.menu("mnuSousKeyPC").enabled);
  EXPECT_EQ(a.form.caption, texte(491));
}

TEST_F(EcranKeyPCTest, TheClefPicturesComeFromTheProgramFolder) {
  // A missing picture leaves its image empty.
  for (const char* n : {"clefsol.bmp", "clefut.bmp"}) std::ofstream(s.t.programDir() / n) << "BM";
  a.ecranKeyPC.PreparerEcranKeyPC();
  EXPECT_EQ(ctl("Image1", 0).picture, (s.t.programDir() / "clefsol.bmp").string());
  EXPECT_EQ(ctl("Image1", 1).picture, "");
  EXPECT_EQ(ctl("Image1", 2).picture, (s.t.programDir() / "clefut.bmp").string());
  EXPECT_TRUE(ctl("Image1", 2).stretch);
}

TEST_F(EcranKeyPCTest, MidiOutIsOpenedOrTheDeviceDialogShown) {
  // The fixture's run had an output chosen: it was opened without a dialog.
  EXPECT_GE(s.t.midiOut.opens, 1);
  for (const auto& d : s.t.dialogs.shown) EXPECT_NE(d.kind, "device");

  a.midiOut.MidiOutPret = false;
  s.t.dialogs.shown.clear();
  a.ecranKeyPC.PreparerEcranKeyPC();
  ASSERT_EQ(s.t.dialogs.shown.size(), 1u);
  EXPECT_EQ(s.t.dialogs.shown[0].kind, "device");
}

TEST_F(EcranKeyPCTest, ThePlaceLabelNamesTrackAndBarOfTheCursorRow) {
  deuxPistes();
  struct Cas {
    int32_t ligne;
    const char* label;
    int32_t mesure;
  } const cas[] = {
      {1, "P = 1    ! = 1", 1},  {2, "P = 1    ! = 1", 1},  {3, "P = 1    ! = 2", 2},
      {4, "P = 1    ! = 2", 2},  {5, "P = 2    ! = 1", 1},  {6, "P = 2    ! = 1", 1},
      {10, "P = 2    ! = 3", 3}, {11, "P = 2    ! = 4", 4}, {12, "P = 2    ! = 4", 4},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    a.song.NumeroMesure = 0;
    a.grid.Positionner(int32_t(c.ligne));
    EXPECT_EQ(ctl("lblEndroit").caption, c.label);
    EXPECT_EQ(a.song.NumeroMesure, c.mesure);
    EXPECT_EQ(a.song.LigneCurseur, c.ligne);
  }
}

// On a long track the label still finds its bar hundreds of rows up, and
// looks no higher than the track's "P" row (spaces around it or not): a "P"
// row without numbers gives track 1, bar 1, whatever the track above holds.
TEST_F(EcranKeyPCTest, ThePlaceLabelLooksUpToTheTrackStartOnALongTrack) {
  ligne(1, pitch::CodeNouvellePiste, "P", 1, 1);
  ligne(2, pitch::CodeBarreMesure, "!", 7, 3);
  for (int32_t r = 3; r <= 700; ++r) ligne(r, 60, "Do5");
  ligne(701, pitch::CodeNouvellePiste, " P ");
  for (int32_t r = 702; r <= 1000; ++r) ligne(r, 60, "Re5");
  ligne(1001, pitch::CodeBarreMesure, "!", 2, 5);
  ligne(1002, 60, "Mi5");
  struct Cas {
    int32_t ligne;
    const char* label;
  } const cas[] = {{2, "P = 3    ! = 7"},   {257, "P = 3    ! = 7"},  {258, "P = 3    ! = 7"},
                   {700, "P = 3    ! = 7"}, {701, "P = 1    ! = 1"},  {1000, "P = 1    ! = 1"},
                   {1001, "P = 5    ! = 2"}, {1002, "P = 5    ! = 2"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    a.grid.Positionner(int32_t(c.ligne));
    EXPECT_EQ(ctl("lblEndroit").caption, c.label);
    EXPECT_EQ(a.song.LigneCurseur, c.ligne);
  }
}

TEST_F(EcranKeyPCTest, TheCaptionNamesTheKeyFileCutOnANarrowWindow) {
  const std::string dossier = "/musique/" + std::string(80, 'd') + "/";
  const std::string nom = "Sonate";
  const std::string chemin = dossier + nom + ".key";
  struct Cas {
    float echelle;
    std::string nom, legende;
  } const cas[] = {
      {1.0f, nom, chemin.substr(chemin.size() - 95)},
      {1.2f, nom, chemin},
      {1.0f, "", texte(491)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.echelle);
    a.surface.FacteurEchelle = c.echelle;
    a.DossierFichier = dossier;
    a.NomFichier = c.nom;
    a.ecranKeyPC.PreparerEcranKeyPC();
    EXPECT_EQ(a.form.caption, c.legende);
  }
  EXPECT_EQ(cas[0].legende.size(), 95u);
}

TEST_F(EcranKeyPCTest, TheRecordButtonStepsThroughTheThreeStages) {
  struct Cas {
    int ecran, record, message, aide;
  } const cas[] = {
      {app::EcranKeyPCOctaves, 543, 533, 534},
      {app::EcranKeyPCAccords, 542, 535, 536},
      {app::EcranKeyPCNotes, 544, 537, 538},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ecran);
    a.etatKeyPC.ClefKeyPC = 3;
    a.etatKeyPC.OctaveFlash = 7;
    a.etatKeyPC.ToucheKeyEnCours = true;
    ctl("Image1", 2).visible = true;
    record();
    EXPECT_EQ(a.screen.EcranCourant, c.ecran);
    EXPECT_EQ(a.screen.EcranRetourAide, c.ecran);
    EXPECT_EQ(ctl("cmdRecord").caption, texte(c.record));
    EXPECT_EQ(ctl("lblMessage1").caption, texte(c.message));
    EXPECT_EQ(ctl("lblLabel", 0).caption, texte(c.aide));
    EXPECT_EQ(a.etatKeyPC.ClefKeyPC, 1);
    EXPECT_EQ(a.etatKeyPC.OctaveFlash, 5);
    EXPECT_FALSE(a.etatKeyPC.ToucheKeyEnCours);
    EXPECT_TRUE(ctl("Image1", 0).visible);
    EXPECT_FALSE(ctl("Image1", 2).visible);
    EXPECT_EQ(a.form.focus, "Fg2");
  }
}

TEST_F(EcranKeyPCTest, OctaveEntryResumesOnItsRowInTheClefKeptThere) {
  deuxPistes();
  struct Cas {
    int32_t OctaveKeyPC, code, ligne, clef;
  } const cas[] = {
      {0, 0, 1, 1},        // not started: row 1
      {8, 2002, 8, 2},     // an F clef placed on that row
      {10, 3003, 10, 3},   // a C clef
      {6, 1001, 6, 1},     // a G clef
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    a.screen.set(app::EcranKeyPCNotes);
    a.etatKeyPC.OctaveKeyPC = c.OctaveKeyPC;
    if (c.code) a.etatKeyPC.entrees.AlterationsNotesPage[static_cast<size_t>(c.ligne)] = c.code;
    a.grid.Positionner(int32_t(12));
    record();
    EXPECT_EQ(a.screen.EcranCourant, app::EcranKeyPCOctaves);
    EXPECT_EQ(a.etatKeyPC.OctaveKeyPC, c.ligne);
    EXPECT_EQ(a.song.LigneCurseur, c.ligne);
    EXPECT_EQ(a.grid.AncreSelection(), c.ligne);
    EXPECT_EQ(a.grid.BoutSelection(), c.ligne);
    EXPECT_EQ(a.etatKeyPC.ClefKeyPC, c.clef);
  }
}

TEST_F(EcranKeyPCTest, OctavesBesideTheScorePaneTellHowToShowTheKeyHelp) {
  ctl("Picture4").visible = true;
  record();
  EXPECT_EQ(ctl("lblLabel", 0).caption, texte(829));
  EXPECT_EQ(ctl("lblLabel", 0).backColor, plat::kWindowColour);
}

TEST_F(EcranKeyPCTest, TheRecordButtonOfTheHelpPagesGoesToTheStartScreen) {
  struct Cas {
    const char* nom;
    int pages;  // pages turned with OK before the record button
    int ecran;
  } const cas[] = {{"first page", 0, app::EcranAideKeyPC}, {"last page", 2, app::EcranAideKeyPC3}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Saisie f;
    app::App& b = f.a;
    b.menuClick("mnuAide");
    for (int i = 0; i < c.pages; ++i) b.cmdBoutonClick(0);
    ASSERT_EQ(b.screen.EcranCourant, c.ecran);
    b.form.ctl("cmdRecord").visible = true;
    b.form.ctl("optKeyPC1").visible = true;
    b.form.ctl("cmdBouton", 0).bold = true;
    b.controlClicks.at("cmdRecord")(0);
    EXPECT_EQ(b.screen.EcranCourant, app::EcranDepart);
    EXPECT_FALSE(b.form.ctl("cmdRecord").visible);
    EXPECT_FALSE(b.form.ctl("optKeyPC1").visible);
    EXPECT_FALSE(b.form.ctl("optKeyPC2").visible);
    EXPECT_FALSE(b.form.ctl("lblEndroit").visible);
    EXPECT_FALSE(b.form.ctl("cmdBouton", 0).bold);
    EXPECT_TRUE(b.form.has("cmdBouton", 5));  // the start screen's task buttons
  }
}

TEST_F(EcranKeyPCTest, BackFromHelpTheStaffKeepsTheClefInUse) {
  record();  // octaves
  a.etatKeyPC.ClefKeyPC = 2;
  a.menuClick("mnuAide");
  for (int i = 0; i < 3; ++i) a.cmdBoutonClick(0);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranKeyPCOctaves);
  EXPECT_EQ(a.etatKeyPC.ClefKeyPC, 2);
  EXPECT_EQ(ctl("cmdRecord").caption, texte(543));
  EXPECT_EQ(ctl("lblMessage1").caption, texte(533));
  EXPECT_EQ(ctl("lblLabel", 0).r, (plat::Rect{50, 6800, 4000, 5200}));
  EXPECT_TRUE(a.form.keyPreview);
}

TEST_F(EcranKeyPCTest, EveryTextOfTheStagesReadsInFrench) {
  for (int n : {491, 492, 533, 534, 535, 536, 537, 538, 542, 543, 544, 829, 907})
    EXPECT_FALSE(texte(n).empty()) << n;
  EXPECT_EQ(texte(537), "Encodage\r\ndes notes A à G");
  EXPECT_EQ(texte(544), "Saisie des &octaves");
}

// The bar the score pane turns to from a row: that of the nearest entry at
// or above it with a bar number, read straight from the array, as an
// entry-by-entry walk finds it; rows past the array and rows 1
// and below have none.
TEST_F(EcranKeyPCTest, TheBarAboveARowIsTheNearestEntryWithOne) {
  deuxPistes();
  grid::PitchEntryPort& port = *a.grid.ports().pitch;  // as the wiring installed it
  // Entry by entry, as the port's single-entry look-up answers.
  auto pasAPas = [&](int32_t e) {
    for (; e > 1; --e)
      if (const int32_t m = port.mesureKeyPC(e); m > 0) return m;
    return 0;
  };
  struct Cas {
    int32_t ligne;
    int32_t mesure;
  } const cas[] = {{-4, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 2}, {4, 2}, {5, 1},
                   {6, 1},  {9, 3}, {12, 4}, {13, 4}, {1000000, 4}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    EXPECT_EQ(port.mesureKeyPCAuDessus(c.ligne), c.mesure);
    EXPECT_EQ(pasAPas(std::min(c.ligne, 20)), c.mesure);
  }
  a.etatKeyPC.entrees.LignesKeyPC.clear();
  EXPECT_EQ(port.mesureKeyPCAuDessus(5), 0);
}
