// Pedal rows on the velocities grid of the App as it is wired (Insert, the
// kind list with "+" and Enter, the refusal of a pedal already down), the
// completion of a row, the row insertion with the references it moves, and
// the check that no note sounds across a track switch.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "common/Numbers.h"
#include "grid/GridKeys.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"

namespace {

// Columns 1 to 7: Piste, Fct, Note, Velo%, Durée, Velo, Tempo.
using Rangee = std::array<std::string, 7>;

Rangee note(int hauteur, const std::string& piste = "1") {
  return {piste, "FM", std::to_string(hauteur) + " C", "0", "240", "0", "0"};
}
Rangee noteOff(int ligne, const std::string& piste = "1") { return {piste, std::to_string(ligne), "60 C", "0", "0", "0", "0"}; }
Rangee ped(int type) { return {"1", "Ped", std::to_string(type), "0", "0", "0", "0"}; }
Rangee pedOff(int type) { return {"1", "Ped*", std::to_string(type), "0", "0", "0", "0"}; }
Rangee barre() { return {"1", "F1E", "1", "0", "0", "0", "0"}; }
Rangee bascule(int piste, const std::string& fonction) {
  return {"1", "#" + std::to_string(piste) + "=" + fonction, "0", "0", "0", "0", "0"};
}

class PedalesTest : public ::testing::Test {
 protected:
  testing_support::TestApp t;
  app::App& a = *t;
  grid::WorkGrid& g = a.grid;
  tl::Song& s = a.song;

  PedalesTest() {
    t.startUp();
  }

  // The velocity table `rows` on the velocities screen, the cursor on (ligne, colonne).
  void charger(const std::vector<Rangee>& rows, int32_t ligne = 1, int colonne = 3) {
    velo_test::remplirTableVelocites(a, rows);
    aller(ligne, colonne);
    a.form.setFocus("Fg2", 0);
    s.Modifie = false;
    t.dialogs.shown.clear();
  }
  void aller(int32_t ligne, int colonne) {
    s.LigneCurseur = ligne;
    s.ColonneCurseur = colonne;
    g.selectionnerLigne(ligne);
    g.Positionner(int32_t(ligne));
  }

  void touche(int code) { a.gridKeys.Fg2KeyUp(0, code, 0); }
  void caractere(char c) { a.gridKeys.Fg2KeyPress(0, static_cast<unsigned char>(c)); }

  const std::string& cell(int32_t r, int c) { return s.table.get(r, c); }
  std::vector<std::string> colonne(int c) {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) v.push_back(cell(r, c));
    return v;
  }
  Rangee rangee(int32_t r) {
    Rangee v;
    for (int c = 1; c <= 7; ++c) v[static_cast<size_t>(c - 1)] = cell(r, c);
    return v;
  }
};

// --- Placing a pedal-down row ---------------------------------------------------------

struct CasPose {
  const char* nom;
  std::vector<Rangee> dessus;  // rows 1.. above the new Ped row
  int type;
  int refus;  // the text of the refusal, 0: accepted
};

TEST_F(PedalesTest, PedIsRefusedOnlyWhileAPedalOfItsKindIsDown) {
  const CasPose cas[] = {
      {"second open Sustain", {barre(), ped(1), note(60)}, 1, 971},
      {"second open Sostenuto", {barre(), ped(2), note(60)}, 2, 972},
      {"second open Soft", {barre(), ped(3), note(60)}, 3, 973},
      {"Sustain closed before", {barre(), ped(1), note(60), pedOff(1)}, 1, 0},
      {"kinds counted apart", {barre(), ped(1), note(60)}, 3, 0},
      {"Ped right after the first bar", {barre()}, 1, 0},
      {"row 1 not counted", {ped(1)}, 1, 0},
      {"a release of another kind closes nothing", {barre(), ped(1), pedOff(2)}, 1, 971},
  };
  for (const CasPose& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<Rangee> rows = c.dessus;
    rows.push_back(ped(c.type));
    rows.push_back(note(62));
    const int32_t x = static_cast<int32_t>(c.dessus.size()) + 1;
    charger(rows, x, 3);
    caractere('\r');
    if (c.refus) {
      ASSERT_EQ(t.dialogs.shown.size(), 1u);
      EXPECT_EQ(t.dialogs.shown[0].text, a.texts[c.refus]);
      EXPECT_NE(t.dialogs.shown[0].text.find("Ped"), std::string::npos);
      EXPECT_EQ(t.dialogs.shown[0].title, "Pédale");
      EXPECT_EQ(cell(x, 2), "");
      EXPECT_EQ(cell(x, 3), "");
      EXPECT_EQ(s.LigneCurseur, x);
    } else {
      EXPECT_TRUE(t.dialogs.shown.empty());
      EXPECT_EQ(rangee(x), ped(c.type));
      EXPECT_EQ(s.LigneCurseur, x + 1);
    }
    EXPECT_FALSE(a.form.ctl("lstBloc").visible);
  }
}

// "+" on the kind of a Ped row shows the kind list, "+" again picks the next
// kind, and Enter places the pedal of that kind.
TEST_F(PedalesTest, PlusOnTheKindChoosesItFromTheList) {
  charger({barre(), ped(1), note(60), {"1", "Ped", "", "", "", "", ""}, note(62)}, 4, 3);
  caractere('+');
  const plat::Control& bloc = a.form.ctl("lstBloc");
  ASSERT_TRUE(bloc.visible);
  EXPECT_EQ(bloc.items, (std::vector<std::string>{"Sustain", "Sostenuto", "Soft"}));
  EXPECT_EQ(bloc.listIndex, 0);
  EXPECT_EQ(cell(4, 3), "1");
  EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, a.texts[1055]);
  caractere('+');
  caractere('\r');
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(cell(4, 3), "2");
  EXPECT_EQ(s.LigneCurseur, 5);
  EXPECT_FALSE(bloc.visible);
  EXPECT_NE(a.form.ctl("lblLabel", 0).caption, a.texts[1055]);
}

TEST_F(PedalesTest, EnterOnAPedalUpRowGoesOnWithoutACheck) {
  charger({barre(), pedOff(1), pedOff(1), note(60)}, 3, 3);
  caractere('\r');
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(s.LigneCurseur, 4);
  EXPECT_EQ(rangee(3), pedOff(1));
}

// --- Insert ------------------------------------------------------------------------------

// Insert pairs sustain pedals: down, then up, then down again; a pedal of
// another kind above does not count.
TEST_F(PedalesTest, InsertAlternatesSustainDownAndUp) {
  charger({barre(), note(60), note(62), note(64), note(65)}, 2, 4);
  touche(plat::vk::Insert);
  EXPECT_EQ(rangee(2), (Rangee{"2", "Ped", "1", "0", "0", "0", "0"}));
  EXPECT_EQ(s.LigneCurseur, 3);
  EXPECT_FALSE(a.form.ctl("lstBloc").visible);
  EXPECT_TRUE(s.Modifie);

  aller(5, 4);
  touche(plat::vk::Insert);
  EXPECT_EQ(cell(5, 2), "Ped*");
  aller(7, 4);
  touche(plat::vk::Insert);
  EXPECT_EQ(cell(7, 2), "Ped");
  EXPECT_EQ(colonne(2), (std::vector<std::string>{"F1E", "Ped", "FM", "FM", "Ped*", "FM", "Ped", "FM"}));

  charger({barre(), ped(2), note(60)}, 3, 4);
  touche(plat::vk::Insert);
  EXPECT_EQ(cell(3, 2), "Ped");
}

// Inserting at 5: a note-off naming 7 names 8, one naming 2 stays; in the
// marks of the rows moved down, 7 becomes 8 and 5 stays; the route's phrase
// starting at 5 starts at 6.
TEST_F(PedalesTest, InsertMovesEveryReferenceBelowTheNewRow) {
  charger({barre(), note(60), noteOff(2), note(62), note(64), note(65), note(67), noteOff(7), note(69)}, 5, 4);
  s.MarquesLigne[6] = "7dh!7?240-";
  s.MarquesLigne[7] = "5u";
  s.NbreParcours = 2;
  s.DebutPhrases[1] = 1;
  s.DebutPhrases[2] = 5;
  touche(plat::vk::Insert);
  EXPECT_EQ(s.NbreLignes, 10);
  EXPECT_EQ(cell(3, 2), "2");
  EXPECT_EQ(cell(9, 2), "8");
  EXPECT_EQ(cell(8, 2), "FM");
  EXPECT_EQ(s.MarquesLigne[7], "8dh!8?240-");
  EXPECT_EQ(s.MarquesLigne[8], "5u");
  EXPECT_EQ(s.MarquesLigne[5], "");
  EXPECT_EQ(s.DebutPhrases[1], 1);
  EXPECT_EQ(s.DebutPhrases[2], 6);
}

TEST_F(PedalesTest, MarkReferences) {
  struct Cas {
    const char* marque;
    const char* attendue;
  } cas[] = {
      {"12dh", "13dh"},        // leading number above the row
      {"10dh", "10dh"},        // the row itself stays
      {"9fh!11?240-", "9fh!12?240-"},
      {"fh!10?", "fh!10?"},
      {"!12", "!12"},          // no closing "?": no reference
      {"0", "0"},
      {"pg", "pg"},
      {"15", "16"},            // a number alone is a row too
      {"u!20?x!30?", "u!21?x!31?"},
  };
  for (const Cas& c : cas) EXPECT_EQ(velocities::decalerReferencesMarque(c.marque, 10, 1), c.attendue) << c.marque;
}

// --- Completing a row --------------------------------------------------------------------

TEST_F(PedalesTest, CompletionFillsOnlyEmptyCells) {
  struct Cas {
    Rangee avant, apres;
  } cas[] = {
      {{"", "Ped*", "", "", "", "", ""}, {"1", "Ped*", "0", "0", "0", "0", "0"}},
      {{"3", "Ped", "2", " ", "", ">", ">"}, {"3", "Ped", "2", "0", "0", ">", ">"}},
      {{"2", "Ped", "1", "5", "240", "70", "90"}, {"2", "Ped", "1", "5", "240", "70", "90"}},
  };
  for (const Cas& c : cas) {
    charger({barre(), c.avant, note(60)}, 2, 1);
    s.LigneCourante = 2;
    a.velocites.pedales.CompleterLignePed();
    EXPECT_EQ(rangee(2), c.apres);
    EXPECT_EQ(s.Modifie, c.avant != c.apres);
  }
}

// Choosing "Ped*" in the function list with Enter completes the row.
TEST_F(PedalesTest, PedalUpChosenFromTheFunctionListIsCompleted) {
  charger({barre(), {"", "", "", "", "", "", ""}, note(60)}, 2, 2);
  plat::Control& lst = a.form.ctl("lstFct");
  lst.listIndex = grid::entreeFonction("Ped*");
  caractere('\r');
  EXPECT_EQ(rangee(2), (Rangee{"1", "Ped*", "0", "0", "0", "0", "0"}));
}

// A pedal chosen in the function list while a Notepad import's lines stand
// beside the grid: Enter takes the cursor on to its kind, and the kinds take
// the lines' place under their heading; the lines come back once the kind is
// placed with Enter, or once the cursor leaves it.
TEST_F(PedalesTest, APedalChosenInTheFunctionListShowsItsKindsInPlaceOfTheNotepadLines) {
  a.cmdBoutonClick(0);
  const Rangee vide{"", "", "", "", "", "", ""};
  charger({barre(), note(60), vide, note(62), vide, note(64)}, 3, 2);
  const std::string chemin = (t.dir.path() / "velo.txt").string();
  std::ofstream(chemin, std::ios::binary) << "98*1=40\r\n99*1=45\r\n";  // bars the song has not
  t.dialogs.openSaveAnswers.push_back("");
  t.dialogs.openSaveAnswers.push_back(chemin);
  a.menuClick("mnuOuvrirVeloPalm");
  const plat::Control& bloc = a.form.ctl("lstBloc");
  ASSERT_TRUE(bloc.visible);
  const std::vector<std::string> lignes = bloc.items;
  ASSERT_EQ(lignes.size(), 3u);
  const std::vector<std::string> types{"Sustain", "Sostenuto", "Soft"};
  plat::Control& fct = a.form.ctl("lstFct");

  for (const int32_t ligne : {3, 5}) {
    SCOPED_TRACE("row " + std::to_string(ligne));
    aller(ligne, 2);
    a.form.setFocus("Fg2", 0);
    fct.listIndex = grid::entreeFonction("Ped");
    caractere('\r');
    touche(13);  // its key up, on the grid
    EXPECT_EQ(cell(ligne, 2), "Ped");
    EXPECT_EQ(s.LigneCurseur, ligne);
    EXPECT_EQ(s.ColonneCurseur, 3);
    EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, a.texts[1055]);
    EXPECT_TRUE(bloc.visible);
    EXPECT_EQ(bloc.items, types);
    if (ligne == 3) {
      // "+" the next kind, Enter places it.
      caractere('+');
      caractere('\r');
      EXPECT_EQ(cell(ligne, 3), "2");
    } else {
      // A click on the next row.
      for (int r = 1; r < g.Fg2(0).Rows(); ++r)
        if (g.ligneAffichee(r) == ligne + 1) g.Fg2(0).setRow(r);
      EXPECT_EQ(cell(ligne, 3), "1");
    }
    EXPECT_EQ(s.LigneCurseur, ligne + 1);
    EXPECT_TRUE(bloc.visible);
    EXPECT_EQ(bloc.items, lignes);
  }
}

// --- Row insertion ---------------------------------------------------------------------

TEST_F(PedalesTest, InsertedRowCarriesGradualChangesAndMovesNoteOffs) {
  struct Cas {
    const char* nom;
    int32_t p;
    std::vector<std::string> fct;   // column 2 after
    std::vector<std::string> velo;  // column 6 after
  } cas[] = {
      {"inside a ramp", 3, {"FM", "FM", "", "FM", "4", "2"}, {"60", ">", ">", ">", "80", "0"}},
      {"at a ramp's first row", 2, {"FM", "", "FM", "FM", "4", "3"}, {"60", ">", ">", ">", "80", "0"}},
      {"at the last row", 5, {"FM", "FM", "FM", "3", "", "2"}, {"60", ">", ">", "80", "", "0"}},
      {"after the last row", 6, {"FM", "FM", "FM", "3", "2", ""}, {"60", ">", ">", "80", "0", ""}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger({note(60), note(62), note(64), noteOff(3), noteOff(2)}, 1, 4);
    for (int32_t r = 1; r <= 5; ++r) s.table.set(r, 6, std::vector<std::string>{"60", ">", ">", "80", "0"}[r - 1]);
    s.MarquesLigne[3] = "5u";
    s.NbreParcours = 1;
    s.DebutPhrases[1] = 4;
    s.LigneCurseur = c.p;
    a.velocites.pedales.Inserer_Tempo();
    EXPECT_EQ(s.NbreLignes, 6);
    EXPECT_EQ(cell(6, 0), "6");
    EXPECT_EQ(s.LigneCourante, c.p);
    EXPECT_EQ(s.ColonneCurseur, 1);
    EXPECT_EQ(colonne(2), c.fct);
    EXPECT_EQ(colonne(6), c.velo);
    // The mark moves with its row, its references and the route are the caller's.
    EXPECT_EQ(s.MarquesLigne[c.p <= 3 ? 4 : 3], "5u");
    EXPECT_EQ(s.MarquesLigne[static_cast<size_t>(c.p)], "");
    EXPECT_EQ(s.DebutPhrases[1], 4);
    EXPECT_FALSE(s.Modifie);
  }
}

// The inserted row holds only the ">" of the columns running through it.
TEST_F(PedalesTest, InsertedRowInsideAVeloRampHoldsOnlyTheRamp) {
  charger({note(60), note(62), note(64)}, 2, 4);
  s.table.set(2, 6, ">");
  a.velocites.pedales.Inserer_Tempo();
  EXPECT_EQ(rangee(2), (Rangee{"", "", "", "", "", ">", ""}));
}

// --- The closing check of a track switch --------------------------------------------------

TEST_F(PedalesTest, TrackSwitchNamesTheFirstNoteStillSounding) {
  struct Cas {
    const char* nom;
    int32_t noteOffEn;  // the note-off row of the track-2 note at row 10
    int32_t bascule;
    int piste;
    bool signale;
  } cas[] = {
      {"note-off after the switch", 20, 15, 2, true},
      {"note-off before the switch", 14, 15, 2, false},
      {"switch of another track", 20, 15, 3, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<Rangee> rows(21, note(72, "1"));
    rows[0] = barre();
    rows[4] = note(50, "3");
    rows[5] = noteOff(5, "3");
    rows[9] = note(60, "2");
    rows[static_cast<size_t>(c.noteOffEn - 1)] = noteOff(10, "2");
    rows[static_cast<size_t>(c.bascule - 1)] = bascule(c.piste, "FA");
    charger(rows, 1, 2);
    int32_t z = c.bascule;
    a.velocites.pedales.VerifierToutGesloten(z);
    if (!c.signale) {
      EXPECT_TRUE(t.dialogs.shown.empty());
      EXPECT_EQ(s.LigneCurseur, 1);
      continue;
    }
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].title, "Veuillez déplacer ce changement de piste");
    EXPECT_EQ(t.dialogs.shown[0].text,
              "La note  60 en ligne  10 n'est pas fermée en ligne  15\r\n"
              "Cette note appartient à la piste  2\r\n\r\n"
              "Si, maintenant, vous devez encore taper j pour modifier ce changement de piste en ligne  15"
              " ne tenez pas compte du présent avis.");
    EXPECT_EQ(s.LigneCurseur, 14);
  }
}

// A note still sounding past a change to the function it already has, or a
// switch row naming no track, gives no message.
TEST_F(PedalesTest, TrackSwitchWithoutAChangeOrATrackIsSilent) {
  std::vector<Rangee> rows(8, note(72, "1"));
  rows[1] = note(60, "2");
  rows[3] = bascule(2, "FM");
  rows[5] = noteOff(2, "2");
  charger(rows, 1, 2);
  int32_t z = 4;
  a.velocites.pedales.VerifierToutGesloten(z);
  EXPECT_TRUE(t.dialogs.shown.empty());

  s.table.set(4, 2, "#=FA");
  a.velocites.pedales.VerifierToutGesloten(z);
  s.table.set(4, 2, "#17=FA");
  a.velocites.pedales.VerifierToutGesloten(z);
  EXPECT_TRUE(t.dialogs.shown.empty());
}

}  // namespace
