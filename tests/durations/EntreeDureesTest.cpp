// Enter's move on the durations grid (TouchesDurees::Descendre): on to the
// next row to look at, past bar lines and warnings, the bar just completed
// checked, and during a MIDI import the automatic bar line.
#include <algorithm>

#include "grid/GridFixture.h"
#include "midi/Voice.h"

namespace {

using grid_fixture::Ligne;

class EntreeDureesTest : public grid_fixture::GrilleTest {
 protected:
  void descendre() { app.portDurees.touchesDurees.Descendre(); }
};

TEST_F(EntreeDureesTest, EnterMovesToTheNextNoteWithAValue) {
  durees({{"P"}, {"M", "3/4"}, {"!", "1"}, {"60", "240", "240"}, {"62", "", ""}, {"64", "240", "240"}});
  app.song.ColonneCurseur = 2;
  positionner(4);
  descendre();
  // The note without a value is passed over.
  EXPECT_EQ(app.song.LigneCurseur, 6);
  EXPECT_EQ(g.LigneSuivante(), 6);
  EXPECT_EQ(g.LigneRetourEsc(), 4);
  EXPECT_EQ(affichee(fg.Row()), 6);
}

TEST_F(EntreeDureesTest, EnterOnTheLastRowStaysOnTheLastRow) {
  durees(grid_fixture::notes(8));
  positionner(8);
  descendre();
  EXPECT_EQ(g.LigneSuivante(), 9);
  EXPECT_EQ(app.song.LigneCurseur, 8);
}

TEST_F(EntreeDureesTest, EnterOnATimeSignatureStillToTypeAsksForIt) {
  durees({{"P"}, {"M", ""}, {"60", "240", "240"}});
  app.texts.at(857) = "Veuillez indiquer la valeur de la mesure (time signature)";
  positionner(2);
  g.commencerAccord();
  descendre();
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{app.texts[857]});
  EXPECT_EQ(app.song.LigneCurseur, 2);
}

TEST_F(EntreeDureesTest, EnterOntoARestUsesColumn3ThenComesBack) {
  durees({{"P"}, {"60", "240", "240"}, {"S", "", "240"}, {"62", "240", "240"}});
  app.song.ColonneCurseur = 2;
  positionner(2);
  descendre();
  EXPECT_EQ(app.song.LigneCurseur, 3);
  EXPECT_EQ(app.song.ColonneCurseur, 3);
  EXPECT_EQ(fg.Col(), 3);
  descendre();
  EXPECT_EQ(app.song.LigneCurseur, 4);
  EXPECT_EQ(app.song.ColonneCurseur, 2);
}

TEST_F(EntreeDureesTest, EnterAcrossAWrongBarLeavesTheCursor) {
  // Bar 2 a quarter too long: its last note lasts a half.
  durees(grid_fixture::morceau(3));
  const int32_t derniereNote = grid_fixture::barre(3) - 1;
  app.song.table.set(derniereNote, 3, "480");
  positionner(derniereNote);
  // The bar is checked whole, as the listening screen asks before it plays.
  g.setTexteTotalMesure("VoirSiEntier");
  descendre();
  EXPECT_EQ(app.song.table.get(grid_fixture::barre(2), 3), "Mes?");
  EXPECT_EQ(app.song.LigneCurseur, derniereNote);
  EXPECT_TRUE(g.TotalAffiche());
  EXPECT_EQ(g.TexteTotalMesure(), "");

  // A right bar: the cursor goes to the first note of the next bar.
  app.song.table.set(derniereNote, 3, "240");
  g.setTexteTotalMesure("VoirSiEntier");
  descendre();
  EXPECT_EQ(app.song.table.get(grid_fixture::barre(2), 3), "");
  EXPECT_EQ(app.song.LigneCurseur, grid_fixture::barre(3) + 1);
}

TEST_F(EntreeDureesTest, EnterFindsAPianistsWarningLaterInTheBar) {
  durees({{"P"}, {"!", "1"}, {"60", "240", "240"}, {"62", "240", "240"}, {"@"}, {"64", "240", "240"},
          {"!", "2"}});
  app.texts.at(915) = "Erreur au piano";
  app.voice.ToutMuet = true;
  positionner(3);
  descendre();
  EXPECT_EQ(app.song.LigneCurseur, 5);
  const plat::Control* aide = app.form.find("lblLabel", 0);
  ASSERT_NE(aide, nullptr);
  EXPECT_EQ(aide->caption, "Erreur au piano");
  EXPECT_EQ(aide->foreColor, plat::kWhite);
  EXPECT_EQ(aide->backColor, plat::kBlue);
}

// During a MIDI import, Enter after a note whose bar is full lays the bar
// line after it, renumbers the bars and plays the short signal; a note that
// runs over the bar gets the warning and no bar line; a bar not yet full,
// or a counted bar line further down, leaves the table as it is.
TEST_F(EntreeDureesTest, EnterDuringAMidiImportLaysTheBarLineOfAFullBar) {
  const std::pair<int, int> court{midi::segmentVoix(midi::ItemVoix::SignalCourt, 0).debut,
                                  midi::segmentVoix(midi::ItemVoix::SignalCourt, 0).fin};
  const std::pair<int, int> avertissement{midi::segmentVoix(midi::ItemVoix::Avertissement, 0).debut,
                                          midi::segmentVoix(midi::ItemVoix::Avertissement, 0).fin};
  struct Cas {
    const char* nom;
    std::string derniere;  // column 3 of the note Enter is pressed on (row 5)
    Ligne suite;           // row 6
    bool barre;            // a bar line laid after row 5
    std::vector<std::pair<int, int>> signaux;
    int32_t curseur;
  } cas[] = {
      {"the bar is full", "240", {"65", "240", "240"}, true, {court}, 7},
      {"the note runs over the bar", "480", {"65", "240", "240"}, false, {avertissement}, 6},
      {"the bar is not full yet", "120", {"65", "240", "240"}, false, {}, 6},
      {"a bar line stands after the note already", "240", {"!"}, false, {}, 7},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    durees({{"P", "1"},
            {"M", "3/4"},
            {"60", "240", "240"},
            {"62", "240", "240"},
            {"64", "240", c.derniere},
            c.suite,
            {"67", "240", "240"}},
           app::EcranImportMidi);
    t.wave.open("voix");
    t.wave.played.clear();
    app.voice.FocusGrille = true;
    app.song.LigneCurseur = 5;
    descendre();
    const tl::Song& s = app.song;
    for (const auto& signal : c.signaux)
      EXPECT_NE(std::find(t.wave.played.begin(), t.wave.played.end(), signal), t.wave.played.end());
    if (!c.barre) {
      EXPECT_EQ(std::find(t.wave.played.begin(), t.wave.played.end(), court), t.wave.played.end());
    }
    EXPECT_EQ(s.NbreLignes, c.barre ? 8 : 7);
    if (c.barre) {
      EXPECT_EQ(s.table.get(6, 1), "!");
      EXPECT_EQ(s.table.get(7, 1), "65");
      EXPECT_EQ(s.table.get(8, 0), "8");
      EXPECT_TRUE(s.Modifie);
    } else {
      EXPECT_EQ(s.table.get(6, 1), c.suite.c1);
    }
    EXPECT_EQ(s.LigneCurseur, c.curseur);
    EXPECT_EQ(app.portDurees.touchesDurees.EtatBarreAuto(), 0);
  }
  // A counted bar line further down in the track: nothing is laid.
  durees({{"P", "1"}, {"M", "3/4"}, {"!", "1"}, {"60", "720", "720"}, {"62", "240", "240"}, {"!", "2"},
          {"64", "240", "240"}},
         app::EcranImportMidi);
  app.song.LigneCurseur = 4;
  descendre();
  EXPECT_EQ(app.song.NbreLignes, 7);
  EXPECT_EQ(app.portDurees.touchesDurees.EtatBarreAuto(), 5);
}

}  // namespace
