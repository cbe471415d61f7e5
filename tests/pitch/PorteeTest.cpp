// The staff diagram of the computer-keyboard screens: the lines and names of
// each clef, the ball of the note in hand, the clef picture's click.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "common/NoteNames.h"
#include "pitch/SaisieFixture.h"
#include "support/PortDoubles.h"

namespace {

using pitch_test::Saisie;
using Op = plat::DrawOp;

// Logical height of line i (1..23) and of the space below it, at 232 apart.
constexpr int32_t ligne(int i) { return 232 * i + 500; }
constexpr int32_t espace(int i) { return 232 * i + 116 + 500; }

std::vector<Op> ops(const plat::Form& f, Op::Kind kind, uint32_t colour) {
  std::vector<Op> v;
  for (const Op& op : f.drawing)
    if (op.kind == kind && op.color == colour) v.push_back(op);
  return v;
}

// The balls on the window: black filled circles.
std::vector<Op> boules(const plat::Form& f) { return ops(f, Op::Kind::FilledCircle, plat::kBlack); }

struct Diagramme : Saisie {
  // Letter names unless a case says otherwise (the screen starts in solfège).
  Diagramme() { a.grid.setNomsLettres(true); }
  // Row 2 holds `note` labelled as the grid labels it; the ball is drawn for it.
  void bouleDe(int note, bool lettres = true, bool bemols = false) {
    a.grid.setNomsLettres(lettres);
    a.song.table.set(2, 1, tl::libelleNote(note, lettres, bemols));
    a.portee.AfficherBouleKeyPC(2, "");
  }
  bool lignePresente(double y, double x1, double x2) const {
    for (const Op& op : a.form.drawing)
      if (op.kind == Op::Kind::Line && op.y1 == y && op.y2 == y && op.x1 == x1 && op.x2 == x2 &&
          op.color == plat::kBlack && op.lineWidth == 2)
        return true;
    return false;
  }
};

struct CasBoule {
  const char* nom;
  int clef;  // 1 G, 2 F, 3 C
  int note;
  bool lettres, bemols;
  int32_t y;
};
void PrintTo(const CasBoule& c, std::ostream* os) { *os << c.nom; }

class BouleTest : public ::testing::TestWithParam<CasBoule> {};

TEST_P(BouleTest, StandsOnTheLineOrSpaceOfTheNote) {
  const CasBoule& c = GetParam();
  Diagramme d;
  d.a.grid.setNomsLettres(c.lettres);
  d.a.portee.dessiner(c.clef);
  d.bouleDe(c.note, c.lettres, c.bemols);
  const auto b = boules(d.a.form);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].x1, 4950);
  EXPECT_EQ(b[0].y1, c.y);
  EXPECT_DOUBLE_EQ(b[0].x2, 0.35 * 232);
  EXPECT_EQ(d.a.etatKeyPC.BouleY, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BouleTest,
    ::testing::Values(
        // G clef: staff lines 10..14 (F D B G E), C of octave 5 on the first ledger line below.
        CasBoule{"G clef, 67 on the second line from the bottom", 1, 67, true, false, ligne(13)},
        CasBoule{"G clef, 60 on the first ledger line below", 1, 60, true, false, ligne(15)},
        CasBoule{"G clef solfege, 67", 1, 67, false, false, ligne(13)},
        CasBoule{"G clef solfege, 60", 1, 60, false, false, ligne(15)},
        CasBoule{"G clef, 61 in sharps at C's place", 1, 61, true, false, ligne(15)},
        CasBoule{"G clef solfege, 61 in sharps at Do's place", 1, 61, false, false, ligne(15)},
        CasBoule{"G clef, 61 in flats at D's place", 1, 61, true, true, espace(14)},
        CasBoule{"G clef, 70 in flats at B's place", 1, 70, true, true, ligne(12)},
        CasBoule{"G clef, the highest C", 1, 108, true, false, ligne(1)},
        CasBoule{"G clef, the lowest G", 1, 31, true, false, espace(23)},
        // F clef: staff lines A F D B G, A of octave 4 on top.
        CasBoule{"F clef, 57 on the top line", 2, 57, true, false, ligne(10)},
        CasBoule{"F clef, 48 in the second space from the bottom", 2, 48, true, false, espace(12)},
        CasBoule{"F clef solfege, 57", 2, 57, false, false, ligne(10)},
        CasBoule{"F clef solfege, 48", 2, 48, false, false, espace(12)},
        // C clef: staff lines E C A F D, C of octave 5 on the second line.
        CasBoule{"C clef, 60 on the second line", 3, 60, true, false, ligne(11)},
        CasBoule{"C clef, 50 on the bottom line", 3, 50, true, false, ligne(14)}));

TEST(Portee, EachClefNamesItsLinesAndSpacesFromTheTop) {
  struct Cas {
    int clef;
    bool lettres;
    int entree;
    const char* nom;
    int octave;
  };
  const Cas cas[] = {
      {1, true, 1, "C", 9},   {1, true, 2, "B", 8},   {1, true, 19, "F", 6},  {1, true, 27, "E", 5},
      {1, true, 29, "C", 5},  {1, true, 46, "G", 2},  {1, false, 19, "Fa", 6}, {1, false, 25, "Sol", 5},
      {2, true, 1, "E", 7},   {2, true, 19, "A", 4},  {2, true, 27, "G", 3},  {2, true, 46, "B", 0},
      {2, false, 22, "Mi", 4}, {3, true, 1, "B", 7},  {3, true, 19, "E", 5},  {3, true, 27, "D", 4},
      {3, true, 46, "F", 1},  {3, false, 21, "Do", 5},
  };
  Saisie s;
  for (const Cas& c : cas) {
    s.a.grid.setNomsLettres(c.lettres);
    s.a.portee.dessiner(c.clef);
    const pitch::PositionPortee& p = s.a.etatKeyPC.portee[static_cast<size_t>(c.entree)];
    EXPECT_EQ(p.nom, c.nom) << "clef " << c.clef << " entry " << c.entree;
    EXPECT_EQ(p.octave, c.octave) << "clef " << c.clef << " entry " << c.entree;
    const int i = (c.entree + 1) / 2;
    EXPECT_EQ(p.y, c.entree % 2 ? ligne(i) : espace(i)) << "clef " << c.clef << " entry " << c.entree;
    EXPECT_EQ(s.a.etatKeyPC.ClefKeyPC, c.clef);
  }
}

TEST(Portee, TheDiagramIsARedFramedStaffWithNamesBesideItsLines) {
  Diagramme d;
  plat::Form& f = d.a.form;
  f.filledRects.push_back({plat::Rect{0, 0, 10, 10}, plat::kBlue});  // an earlier screen's box
  d.a.portee.PorteeClefSol();
  EXPECT_TRUE(f.filledRects.empty());
  // The red box, then the white one within it, under everything else.
  ASSERT_GE(f.drawing.size(), 2u);
  EXPECT_EQ(f.drawing[0], (Op{Op::Kind::FilledRect, 3500, 100, 6500, 6400, plat::kRed, {}, 0}));
  EXPECT_EQ(f.drawing[1], (Op{Op::Kind::FilledRect, 3700, 300, 6300, 6200, plat::kWhite, {}, 0}));
  // 9 ledger lines, the 5 staff lines, 9 ledger lines; two pixels wide.
  EXPECT_EQ(ops(f, Op::Kind::Line, plat::kBlack).size(), 23u);
  EXPECT_TRUE(d.lignePresente(ligne(1), 4750, 5150));
  EXPECT_TRUE(d.lignePresente(ligne(9), 4750, 5150));
  EXPECT_TRUE(d.lignePresente(ligne(10), 4100, 5700));
  EXPECT_TRUE(d.lignePresente(ligne(14), 4100, 5700));
  EXPECT_TRUE(d.lignePresente(ligne(15), 4750, 5150));
  EXPECT_TRUE(d.lignePresente(ligne(23), 4750, 5150));
  // Names: 46, their tops 130 above their line or space, at the window's
  // text size 7 x FacteurEchelle + 1.
  const auto textes = ops(f, Op::Kind::Text, plat::kBlack);
  ASSERT_EQ(textes.size(), 46u);
  struct Nom {
    double x, y;
    const char* texte;
  };
  for (const Nom& n : {Nom{4400, ligne(1) - 130., "C"}, Nom{5300, espace(1) - 130., "B"},
                       Nom{3750, ligne(10) - 130., "F"}, Nom{5900, espace(10) - 130., "E"},
                       Nom{5900, espace(13) - 130., "F"}, Nom{3750, ligne(14) - 130., "E"},
                       Nom{5300, espace(14) - 130., "D"}, Nom{4400, ligne(15) - 130., "C"}}) {
    const bool trouve = std::any_of(textes.begin(), textes.end(), [&](const Op& op) {
      return op.x1 == n.x && op.y1 == n.y && op.text == n.texte && op.fontSize == d.a.taille(7, 1);
    });
    EXPECT_TRUE(trouve) << n.texte << " at " << n.x << ", " << n.y;
  }
}

TEST(Portee, BesideTheScorePaneTheDiagramIsSmaller) {
  Diagramme d;
  testing_support::PortDoubles doubles(d.a);
  std::vector<size_t> opsAvantLePanneau;
  doubles.AfficherEcranKeyPcPic4 = [&] { opsAvantLePanneau.push_back(d.a.form.drawing.size()); };
  d.a.form.ctl("Picture4").visible = true;
  d.a.portee.PorteeClefSol();
  // The pane is laid out first, before the window is cleared and drawn.
  ASSERT_EQ(opsAvantLePanneau.size(), 1u);
  EXPECT_EQ(d.a.portee.ecart(), 153);
  EXPECT_EQ(d.a.form.drawing[0], (Op{Op::Kind::FilledRect, 3500, 100, 6500, 6400 * 0.66, plat::kRed, {}, 0}));
  EXPECT_TRUE(d.lignePresente(153 + 500, 4750, 5150));
  EXPECT_TRUE(d.lignePresente(153 * 2 + 500, 4750, 5150));
  EXPECT_TRUE(d.lignePresente(153 * 13 + 500, 4100, 5700));
  d.bouleDe(67);
  const auto b = boules(d.a.form);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].y1, 153 * 13 + 500);
  EXPECT_DOUBLE_EQ(b[0].x2, 0.35 * 153);
  // Hidden again: full size.
  d.a.form.ctl("Picture4").visible = false;
  d.a.portee.PorteeClefSol();
  EXPECT_EQ(opsAvantLePanneau.size(), 1u);
  EXPECT_EQ(d.a.portee.ecart(), 232);
}

TEST(Portee, AMovedBallLeavesTheLedgerLineWholeAndTheDrawingDoesNotGrow) {
  Diagramme d;
  d.a.portee.PorteeClefSol();
  d.bouleDe(60);  // on the first ledger line below the staff
  const size_t taille = d.a.form.drawing.size();
  for (int note : {67, 72, 60, 48, 84, 67}) d.bouleDe(note);
  EXPECT_EQ(d.a.form.drawing.size(), taille);
  const auto b = boules(d.a.form);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].y1, ligne(13));
  EXPECT_TRUE(d.lignePresente(ligne(15), 4750, 5150));
  // Only the ball's own drawing went: the rest is as the diagram drew it.
  Diagramme neuf;
  neuf.a.portee.PorteeClefSol();
  std::vector<Op> sansBoule = d.a.form.drawing;
  sansBoule.erase(std::remove_if(sansBoule.begin(), sansBoule.end(),
                                 [](const Op& op) { return op.kind == Op::Kind::FilledCircle; }),
                  sansBoule.end());
  EXPECT_EQ(sansBoule, neuf.a.form.drawing);
}

TEST(Portee, ABallWhoseDrawingWasRedoneIsPaintedOverAndItsLineDrawnAgain) {
  Diagramme d;
  d.a.portee.PorteeClefSol();
  d.bouleDe(60);
  // Someone else redid the window's drawing and left out the ball.
  auto& dessin = d.a.form.drawing;
  dessin.erase(std::remove_if(dessin.begin(), dessin.end(),
                              [](const Op& op) { return op.kind == Op::Kind::FilledCircle; }),
               dessin.end());
  const size_t avant = dessin.size();
  d.bouleDe(67);
  ASSERT_EQ(dessin.size(), avant + 3);
  EXPECT_EQ(dessin[avant], (Op{Op::Kind::FilledCircle, 4950, ligne(15), 0.35 * 232, 0.35 * 232, plat::kWhite, {}, 0}));
  EXPECT_EQ(dessin[avant + 1].kind, Op::Kind::Line);
  EXPECT_EQ(dessin[avant + 1].y1, ligne(15));
  EXPECT_EQ(dessin[avant + 1].x1, 4750);
  EXPECT_EQ(dessin[avant + 1].x2, 5150);
  EXPECT_EQ(dessin[avant + 2].kind, Op::Kind::FilledCircle);
  EXPECT_EQ(dessin[avant + 2].y1, ligne(13));
  // A space: painted over, no line.
  dessin.pop_back();
  const size_t avant2 = dessin.size();
  d.bouleDe(64);  // E5 on the bottom staff line, from G5 on line 13: line again
  EXPECT_EQ(dessin.size(), avant2 + 3);
  dessin.pop_back();
  d.a.etatKeyPC.BouleY = espace(14);
  const size_t avant3 = dessin.size();
  d.bouleDe(67);
  EXPECT_EQ(dessin.size(), avant3 + 2);
  EXPECT_EQ(dessin[avant3].color, plat::kWhite);
}

TEST(Portee, LabelsWithoutAPlaceLeaveTheBallWhereItIs) {
  Diagramme d;
  d.a.portee.PorteeClefSol();
  d.bouleDe(67);
  for (const char* label : {"S", "P", "!", "K#2", "", "120 - C10", "12 - C1"}) {
    d.a.song.table.set(2, 1, label);
    d.a.portee.AfficherBouleKeyPC(2, "");
    const auto b = boules(d.a.form);
    ASSERT_EQ(b.size(), 1u) << label;
    EXPECT_EQ(b[0].y1, ligne(13)) << label;
  }
}

TEST(Portee, TheNewNoteTakesTheLabelTheGridJustBuilt) {
  Diagramme d;
  d.a.portee.PorteeClefSol();
  d.a.song.table.set(2, 1, "67 - G5");
  d.a.grid.setNomNoteCourante("60 - C5");
  d.a.portee.AfficherBouleKeyPC(2, "nouveau");
  EXPECT_EQ(d.a.etatKeyPC.BouleY, ligne(15));
}

TEST(Portee, DuringANotepadImportNoBallIsDrawn) {
  Diagramme d;
  d.a.portee.PorteeClefSol();
  d.a.ModeBlocNotes = true;
  d.bouleDe(67);
  EXPECT_TRUE(boules(d.a.form).empty());
  EXPECT_EQ(d.a.etatKeyPC.BouleY, 0);
}

TEST(Portee, OnTheChordsStageEachNoteShowsInTheClefItWasPlacedIn) {
  struct Cas {
    int32_t code;  // accidental key x 1000 + clef
    int clef;
  };
  for (const Cas& c : {Cas{2, 2}, Cas{2002, 2}, Cas{3, 3}, Cas{1, 1}, Cas{0, 1}, Cas{5001, 1}}) {
    Diagramme d;
    d.a.screen.set(app::EcranKeyPCAccords);
    d.a.portee.PorteeClefUt();
    d.a.etatKeyPC.entrees.assurer(2);
    d.a.etatKeyPC.entrees.AlterationsNotesPage[2] = c.code;
    d.bouleDe(57);
    EXPECT_EQ(d.a.etatKeyPC.ClefKeyPC, c.clef) << c.code;
    EXPECT_TRUE(d.a.form.ctl("Image1", c.clef - 1).visible) << c.code;
    const int32_t y = c.clef == 2 ? ligne(10) : c.clef == 3 ? ligne(12) : ligne(16);
    EXPECT_EQ(d.a.etatKeyPC.BouleY, y) << c.code;
  }
  // On the octaves stage the clef in use stays.
  Diagramme d;
  d.a.screen.set(app::EcranKeyPCOctaves);
  d.a.portee.PorteeClefUt();
  d.a.etatKeyPC.entrees.assurer(2);
  d.a.etatKeyPC.entrees.AlterationsNotesPage[2] = 2;
  d.bouleDe(57);
  EXPECT_EQ(d.a.etatKeyPC.ClefKeyPC, 3);
}

TEST(Portee, AClickOnTheClefPictureTurnsToTheNextClefOnTheOctavesAndChordsStages) {
  struct Cas {
    int ecran;
    int clic;  // the picture shown and clicked
    int clef, octave;
  };
  for (const Cas& c : {Cas{30, 0, 2, 4}, Cas{30, 1, 3, 5}, Cas{30, 2, 1, 5}, Cas{31, 0, 2, 4}, Cas{31, 1, 3, 5},
                       Cas{31, 2, 1, 5}}) {
    Diagramme d;
    d.a.screen.set(c.ecran);
    d.a.portee.dessiner(c.clic + 1);
    d.bouleDe(67);
    d.a.etatKeyPC.OctaveFlash = 7;
    d.a.form.setFocus("cmdRecord");
    d.a.controlClicks.at("Image1")(c.clic);  // as the window raises it
    EXPECT_EQ(d.a.etatKeyPC.ClefKeyPC, c.clef) << c.ecran << " " << c.clic;
    EXPECT_EQ(d.a.etatKeyPC.OctaveFlash, c.octave) << c.ecran << " " << c.clic;
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(d.a.form.ctl("Image1", i).visible, i == c.clef - 1) << i;
    EXPECT_EQ(d.a.etatKeyPC.BouleY, 0);
    EXPECT_TRUE(boules(d.a.form).empty());
    EXPECT_EQ(d.a.form.focus, "Fg2");
    EXPECT_EQ(d.a.form.focusIndex, 0);
  }
}

TEST(Portee, OnTheLettersStageTheClefCannotBeChanged) {
  Diagramme d;
  ASSERT_EQ(d.a.screen.EcranCourant, app::EcranKeyPCNotes);
  d.a.portee.PorteeClefSol();
  d.bouleDe(67);
  const std::vector<Op> avant = d.a.form.drawing;
  d.a.controlClicks.at("Image1")(0);
  EXPECT_EQ(d.a.etatKeyPC.ClefKeyPC, 1);
  EXPECT_EQ(d.a.etatKeyPC.OctaveFlash, 5);
  EXPECT_TRUE(d.a.form.ctl("Image1", 0).visible);
  EXPECT_FALSE(d.a.form.ctl("Image1", 1).visible);
  EXPECT_EQ(d.a.form.drawing, avant);
}

TEST(Portee, EachClefShowsItsOwnPictureAlone) {
  Diagramme d;
  const char* images[] = {"clefsol.bmp", "cleffa.bmp", "clefut.bmp"};
  for (const char* nom : images)
    std::filesystem::copy_file(std::filesystem::path(TRELLUDIO_SOURCE_DATA_DIR) / nom, d.t.programDir() / nom);
  d.a.ecranKeyPC.PreparerEcranKeyPC();  // the pictures found in the program folder
  for (int clef = 1; clef <= 3; ++clef) {
    d.a.portee.dessiner(clef);
    for (int i = 0; i <= 2; ++i) {
      const plat::Control& img = d.a.form.ctl("Image1", i);
      EXPECT_EQ(img.visible, i == clef - 1) << clef << " " << i;
      EXPECT_EQ(img.picture, (d.t.programDir() / images[i]).string());
    }
  }
}

}  // namespace
