// The structure keys of the durations screen, as the duration key
// interpreter hands them over, ending with the common characters unless a
// key finishes there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "durations/FichierDurees.h"
#include "durations/TouchesStructure.h"
#include "grid/KeysFixture.h"

namespace {

using keys_test::Ligne;
using Suite = durations::TouchesStructure::Suite;

// Two bars of 3/4 on one track, each opened by its bar line.
std::vector<Ligne> deuxMesures() {
  return {{"P", "1", ""},
          {"M", "3/4", ""},
          {"!", "", ""},
          {"60 - C5", "240", "240"},
          {"62 - D5", "240", "240"},
          {"64 - E5", "240", "240"},
          {"!", "", ""},
          {"S", "", "720"},
          {"!", "", ""}};
}

// A bar line `avant`, a bar, the bar line `c1` under test (row 5), a bar.
std::vector<Ligne> autourDe(const std::string& avant, const std::string& c1) {
  return {{"P", "1", ""}, {"M", "3/4", ""},          {avant, "", ""}, {"60 - C5", "720", "720"},
          {c1, "", ""},   {"62 - D5", "720", "720"}, {"!", "", ""}};
}

class StructureTest : public keys_test::KeysTest {
 protected:
  durations::TouchesStructure& st = a.portDurees.structure;

  StructureTest() {
    a.texts.at(708) = "placez M en debut de mesure";
    a.texts.at(710) = "Indiquer la Mesure";
  }

  // One key as the interpreter hands it over: then on to the common
  // characters unless it finished here.
  Suite touche(std::string l) {
    int k = static_cast<unsigned char>(l[0]);
    const Suite s = st.lettre(l, k);
    if (s != Suite::Fin) a.gridKeys.VoirSuiteFg2KeyPress(l, k);
    return s;
  }

  std::vector<std::string> col1() const {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) v.push_back(a.song.table.get(r, 1));
    return v;
  }
};

TEST_F(StructureTest, BarLineKeyCyclesRestartsAndInsertsBarLines) {
  struct Cas {
    std::string c1;
    std::string attendu;  // column 1 of the row afterwards (what it begins with)
    int bips;
  };
  const std::vector<Cas> cas = {
      {"!", "!!", 0},
      {"!!1", "!", 0},
      {"!<>", "!!", 0},
      {"!?", "!?", 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.c1);
    charger(autourDe("!", c.c1), app::EcranDurees, 5, 2);
    t.dialogs.beeps = 0;
    touche("!");
    EXPECT_EQ(cellule(5, 1).rfind(c.attendu, 0), 0u) << cellule(5, 1);
    EXPECT_EQ(t.dialogs.beeps, c.bips);
    EXPECT_EQ(cellule(5, 1).find("<>") != std::string::npos, c.c1.find("<>") != std::string::npos);
    EXPECT_EQ(a.song.Modifie, c.bips == 0);
    EXPECT_EQ(a.song.NbreLignes, 7);
  }
  // On a note row: a new bar line before it.
  charger({{"P", "1", ""}, {"M", "3/4", ""}, {"!", "", ""}, {"60 - C5", "240", "240"}, {"62 - D5", "480", "480"}},
          app::EcranDurees, 5, 2);
  touche("!");
  EXPECT_EQ(a.song.NbreLignes, 6);
  EXPECT_EQ(cellule(5, 1), "!");
  EXPECT_EQ(cellule(6, 1), "62 - D5");
  EXPECT_TRUE(a.song.Modifie);
}

TEST_F(StructureTest, QuestionMarkAlternatesTheBarsNotCounted) {
  struct Cas {
    std::string avant, c1, attendu;
    int bips;
  };
  const std::vector<Cas> cas = {
      {"!?", "!", "!??", 0},  {"!??", "!", "!?", 0}, {"!", "!", "!?", 0},
      {"!", "!!1", "!!1", 1}, {"!", "!??", "!", 0},  {"!", "!<>", "!?<>", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.avant + " then " + c.c1);
    charger(autourDe(c.avant, c.c1), app::EcranDurees, 5, 2);
    t.dialogs.beeps = 0;
    touche("?");
    EXPECT_EQ(cellule(5, 1), c.attendu);
    EXPECT_EQ(t.dialogs.beeps, c.bips);
  }
  // A note row is no bar line.
  charger(keys_test::tableDurees(), app::EcranDurees, 3, 2);
  t.dialogs.beeps = 0;
  touche("?");
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_EQ(cellule(3, 1), "60 - C5");
}

TEST_F(StructureTest, TimeSignatureInTheMiddleOfABarWarnsAndStillInserts) {
  charger(deuxMesures(), app::EcranDurees, 5, 3);
  touche("M");
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, a.texts[708]);
  EXPECT_EQ(t.dialogs.shown[0].title, a.texts[710]);
  EXPECT_EQ(cellule(5, 1), "M");
  EXPECT_EQ(cellule(6, 1), "62 - D5");
  EXPECT_EQ(a.song.NbreLignes, 10);
  EXPECT_EQ(a.song.LigneCurseur, 5);
  EXPECT_EQ(a.song.ColonneCurseur, 2);
  EXPECT_TRUE(a.grid.AccordEnCours());
  EXPECT_TRUE(a.song.Modifie);
  // At the start of a bar: no warning; on a track start: a beep.
  charger(deuxMesures(), app::EcranDurees, 8, 3);
  t.dialogs.shown.clear();
  touche("M");
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(cellule(8, 1), "M");
  charger(deuxMesures(), app::EcranDurees, 1, 2);
  t.dialogs.beeps = 0;
  EXPECT_EQ(touche("M"), Suite::Fin);
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_EQ(a.song.NbreLignes, 9);
}

TEST_F(StructureTest, KeySignatureWithFlatsInUseTurnsTheNamingToSharps) {
  charger({{"P", "1", ""}, {"!", "1", ""}, {"70 - Bb5", "240", "240"}, {"61 - Db5", "240", "240"}}, app::EcranDurees, 3,
          2);
  a.grid.setNomsBemols(true);
  touche("K");
  EXPECT_EQ(cellule(3, 1), "K#0");
  EXPECT_FALSE(a.grid.NomsBemols());
  EXPECT_EQ(cellule(4, 1), "70 - A#5");
  EXPECT_EQ(cellule(5, 1), "61 - C#5");
  EXPECT_EQ(a.song.ColonneCurseur, 1);
  EXPECT_EQ(a.gridKeys.SaisieEnCours(), -1);
  // With sharps the names stay.
  charger({{"P", "1", ""}, {"!", "1", ""}, {"61 - C#5", "240", "240"}}, app::EcranDurees, 3, 2);
  touche("K");
  EXPECT_FALSE(a.grid.NomsBemols());
  EXPECT_EQ(cellule(4, 1), "61 - C#5");
}

TEST_F(StructureTest, TrackStartRestAndWarningKeys) {
  charger(deuxMesures(), app::EcranDurees, 5, 2);
  touche("S");
  EXPECT_EQ(cellule(5, 1), "S");
  EXPECT_EQ(cellule(5, 3), ",,,,,,,");
  EXPECT_EQ(cellule(6, 1), "62 - D5");
  EXPECT_TRUE(a.song.Modifie);
  charger(deuxMesures(), app::EcranDurees, 7, 2);
  touche("P");
  EXPECT_EQ(cellule(7, 1), "P");
  EXPECT_EQ(cellule(7, 2), "2");  // the second track
  EXPECT_EQ(cellule(8, 1), "!");
  charger({{"P", "1", ""},
           {"!", "1", ""},
           {"60 - C5", "240", "240"},
           {"@", "", ""},
           {"!", "2", ""},
           {"62 - D5", "240", "240"},
           {"@", "", ""},
           {"!", "3", ""}},
          app::EcranDurees, 3, 2);
  touche("@");
  EXPECT_EQ(a.song.LigneCurseur, 4);
  touche("@");
  EXPECT_EQ(a.song.LigneCurseur, 7);
}

TEST_F(StructureTest, USwitchesBetweenLetterAndSolfegeNames) {
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  const std::string lettres = cellule(4, 1);
  touche("U");
  EXPECT_FALSE(a.grid.NomsLettres());
  EXPECT_NE(cellule(4, 1), lettres);
  EXPECT_EQ(cellule(4, 1).rfind("60 ", 0), 0u);
  EXPECT_EQ(cellule(7, 1), "!");
  EXPECT_EQ(a.song.LigneCurseur, a.song.NbreLignes);  // the grid goes to the end
  touche("U");
  EXPECT_TRUE(a.grid.NomsLettres());
  EXPECT_EQ(cellule(4, 1), lettres);
}

TEST_F(StructureTest, WholeBarSelectionClosedWithoutChoiceChangesNothing) {
  charger(keys_test::tableDurees(), app::EcranDurees, 4, 2);
  const size_t montres = t.dialogs.trackModels.size();
  touche("$");  // no answer scripted: the dialog closes without a choice
  EXPECT_EQ(t.dialogs.trackModels.size(), montres + 1);
  EXPECT_EQ(a.song.NbreLignes, 8);
  EXPECT_EQ(a.song.LigneCurseur, 4);
}

// Bars of different lengths: bar 3 opens at row 12, bar 6 at row 41.
std::vector<Ligne> mesuresInegales() {
  std::vector<Ligne> v = {{"P", "1", ""}, {"M", "3/4", ""}, {"K#0", "", ""}};
  int mesure = 0;
  for (int notes : {3, 3, 9, 9, 8, 1}) {
    v.push_back({"!", std::to_string(++mesure), ""});
    for (int i = 0; i < notes; ++i) v.push_back({"60 - C5", "80", "80"});
  }
  return v;
}

TEST_F(StructureTest, WholeBarSelectionTakesTheBarsTypedInTheTrackDialog) {
  a.texts.at(364) = "à";
  struct Cas {
    std::string premiere, derniere;
    int32_t ancre, bout;
    std::string lblMax;
  };
  const Cas cas[] = {
      {"3", "5", 12, 40, "Selection = 12 à 40"},
      {"6", "6", 41, 42, "Selection = 41 à 42"},  // the last bar: to the end of the track
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.premiere + "-" + c.derniere);
    charger(mesuresInegales(), app::EcranDurees, 6, 2);
    ASSERT_EQ(cellule(12, 1), "!");
    ASSERT_EQ(cellule(41, 1), "!");
    t.dialogs.trackScripts.push_back([c](plat::TrackDialogSession& s) {
      s.type(1, c.premiere);
      s.type(2, c.derniere);
      s.ok();
    });
    taper("$");
    EXPECT_EQ(a.grid.AncreSelection(), c.ancre);
    EXPECT_EQ(a.grid.BoutSelection(), c.bout);
    EXPECT_EQ(a.song.LigneCurseur, c.ancre);
    EXPECT_EQ(a.form.ctl("lblMax").caption, c.lblMax);
    EXPECT_EQ(a.song.NbreLignes, 42);
    EXPECT_FALSE(a.song.Modifie);
  }
}

TEST_F(StructureTest, ArpeggioWithTiesOpensItsModeOnOk) {
  a.texts.at(989) = "Voulez-vous calculer automatiquement un arpege avec liaisons ?";
  a.texts.at(990) = "Arpege avec liaisons";
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  a.grid.selectionner(4, 6);
  t.dialogs.answers.push_back(plat::Answer::Cancel);
  EXPECT_EQ(touche("A"), Suite::Fin);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(touche("A"), Suite::Transmettre);
  EXPECT_EQ(t.dialogs.shown.back().title, a.texts[990]);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranArpegeLiaisons);
  EXPECT_EQ(a.screen.EcranPrecedent, app::EcranDurees);
  EXPECT_EQ(a.grid.AncreSelectionSauvee(), 4);
  EXPECT_EQ(a.song.LigneCurseur, 6);
  // In column 1 "A" is no arpeggio.
  charger(deuxMesures(), app::EcranDurees, 4, 1);
  EXPECT_EQ(touche("A"), Suite::PasPourMoi);
}

// --- Insertion of a *.Dur file at the cursor ------------------------------------------

class InsertionTest : public StructureTest {
 protected:
  testing_support::TempDir dossier;

  // A file of `n` note rows 70, 71, ...; with or without its trailer; `e`
  // what it holds besides its rows.
  std::string fichier(int n, bool trailer = true, const std::string& nom = "insere.Dur",
                      const durations::EcritureDurees& e = {}) {
    tl::Song s;
    tl::AssurerCapacite(s.table, s.PaliersCapacite, n);
    for (int i = 1; i <= n; ++i) {
      s.table.set(i, 1, std::to_string(69 + i));
      s.table.set(i, 2, "120");
      s.table.set(i, 3, "120");
    }
    s.NbreLignes = n;
    s.ReglagesEcoute.assign(2, tl::ReglagesEcoutePiste{});
    std::string octets = durations::ecrireDurees(s, e);
    if (!trailer) octets.resize(octets.size() - 15);  // three items "4"
    const std::filesystem::path p = dossier.path() / nom;
    std::ofstream(p, std::ios::binary) << octets;
    return p.string();
  }

  // The two bars on the screen in the Notepad correction, the cursor on the
  // first note: the trill and staccato column holds `premiere` beside the
  // first note (row 4) and `troisieme` beside the third (row 6).
  std::vector<std::string>& colonneBlocNotes(const std::string& premiere, const std::string& troisieme) {
    charger(deuxMesures(), app::EcranDurees, 4, 2);
    std::vector<std::string>& colonne = *a.grid.TrilleStaccato();
    colonne.assign(32000, std::string());
    colonne[4] = premiere;
    colonne[6] = troisieme;
    a.ModeBlocNotes = true;
    a.grid.setFocusBlocNotes("fg2Dur");
    return colonne;
  }
};

TEST_F(InsertionTest, TenRowsAtRowFiveOfTwenty) {
  for (bool trailer : {true, false}) {
    SCOPED_TRACE(trailer ? "with its trailer" : "without a trailer");
    const std::vector<grid_fixture::Ligne> vingt = grid_fixture::notes(20);
    std::vector<Ligne> lignes;
    for (const auto& l : vingt) lignes.push_back({l.c1, l.c2, l.c3});
    charger(lignes, app::EcranDurees, 5, 2);
    a.song.ReglagesEcoute.assign(2, tl::ReglagesEcoutePiste{});
    a.song.ReglagesEcoute[1].programme = 7;
    t.dialogs.openSaveAnswers.push_back(fichier(10, trailer));
    EXPECT_EQ(touche("I"), Suite::Transmettre);
    ASSERT_EQ(a.song.NbreLignes, 30);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(cellule(5 + i, 1), std::to_string(70 + i));
    for (int r = 5; r <= 20; ++r) EXPECT_EQ(cellule(r + 10, 1), vingt[static_cast<size_t>(r - 1)].c1);
    EXPECT_EQ(cellule(30, 0), "30");
    EXPECT_TRUE(cellule(31, 1).empty());
    EXPECT_TRUE(a.song.Modifie);
    // The song's listening settings stay.
    EXPECT_EQ(a.song.ReglagesEcoute[1].programme, 7);
    EXPECT_EQ(a.song.LigneCurseur, 5);
  }
}

// Typed on the grid, "I" and "$" go through the duration key interpreter to
// the structure keys: the window's open dialog, and the track dialog.
TEST_F(InsertionTest, TypedOnTheGridTheLettersReachTheStructureKeys) {
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  const int32_t lignes = a.song.NbreLignes;
  t.dialogs.openSaveAnswers.push_back(fichier(10, true));
  const size_t dialogues = t.dialogs.openSaveRequests.size();
  taper("i");
  EXPECT_EQ(t.dialogs.openSaveRequests.size(), dialogues + 1);
  EXPECT_EQ(a.song.NbreLignes, lignes + 10);
  const size_t montres = t.dialogs.trackModels.size();
  taper("$");
  EXPECT_EQ(t.dialogs.trackModels.size(), montres + 1);
  EXPECT_EQ(a.song.NbreLignes, lignes + 10);
}

TEST_F(InsertionTest, AFileWithoutRowsChangesNothing) {
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  t.dialogs.openSaveAnswers.push_back(fichier(0, false));
  touche("I");
  EXPECT_EQ(a.song.NbreLignes, 9);
  EXPECT_EQ(cellule(4, 1), "60 - C5");
  EXPECT_FALSE(a.song.Modifie);
}

TEST_F(InsertionTest, BadChoicesAndFilesChangeNothing) {
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  t.dialogs.shown.clear();
  a.texts.at(66) = "Impossible d'ouvrir le fichier ";
  // Cancelled; a name that is no durations file; a file cut short.
  EXPECT_EQ(touche("I"), Suite::Fin);
  t.dialogs.openSaveAnswers.push_back((dossier.path() / "autre.txt").string());
  touche("I");
  std::vector<std::string> messages;
  auto lire = [&] {
    messages.clear();
    for (const auto& m : t.dialogs.shown)
      if (m.kind == "message") messages.push_back(m.text);
  };
  lire();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], a.texts[153]);
  const std::string chemin = fichier(5);
  std::filesystem::resize_file(chemin, std::filesystem::file_size(chemin) - 7);
  t.dialogs.openSaveAnswers.push_back(chemin);
  EXPECT_EQ(touche("I"), Suite::Fin);
  lire();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], a.texts[66] + "  " + chemin +
                            "\r\nLe fichier est incomplet : il s'arrête à l'élément 41, ligne 6 du tableau."
                            "\r\nLe travail en cours n'a pas changé.");
  EXPECT_EQ(a.song.NbreLignes, 9);
  EXPECT_FALSE(a.song.Modifie);
}

TEST_F(InsertionTest, TracksAreCountedInTheMergedTable) {
  charger(deuxMesures(), app::EcranDurees, 9, 2);
  a.song.LigneCurseur = 10;  // after the last row
  tl::Song s;
  const std::vector<std::vector<std::string>> rows = {{"P", "", ""},         {"!", "", ""}, {"65", "240", "240"},
                                                      {"127 Borne", "", ""}, {"P", "", ""}, {"!", "", ""},
                                                      {"66", "240", "240"}};
  for (size_t i = 0; i < rows.size(); ++i)
    for (int c = 1; c <= 3; ++c) s.table.set(static_cast<int>(i) + 1, c, rows[i][static_cast<size_t>(c - 1)]);
  s.NbreLignes = static_cast<int>(rows.size());
  const std::filesystem::path p = dossier.path() / "deux.Dur";
  std::ofstream(p, std::ios::binary) << durations::ecrireDurees(s, durations::EcritureDurees{});
  t.dialogs.openSaveAnswers.push_back(p.string());
  touche("I");
  // The bound row is left out: six rows more, three tracks in all.
  EXPECT_EQ(a.song.NbreLignes, 15);
  EXPECT_EQ(cellule(10, 1), "P");
  EXPECT_EQ(cellule(15, 1), "66");
  EXPECT_EQ(a.song.PisteCourante, 3);
  EXPECT_GE(a.song.ReglagesEcoute.size(), 4u);
}

// The inserted file names the computer-keyboard error list of its rows: the
// song names it from then on (the next save writes it) and the side list
// shown with O holds its lines. A file that names none leaves the song's.
TEST_F(InsertionTest, TheErrorListOfTheInsertedFileIsTakenOver) {
  const std::filesystem::path liste = dossier.path() / "erreurs.blo";
  std::ofstream(liste, std::ios::binary) << "\"mesure 3 : Fa#\"\r\n\"mesure 5 : Sib\"\r\n";
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  durations::EcritureDurees e;
  e.FichierErreursBlo = liste.string();
  t.dialogs.openSaveAnswers.push_back(fichier(3, true, "avecListe.Dur", e));
  touche("I");
  ASSERT_EQ(a.song.NbreLignes, 12);
  EXPECT_EQ(a.dureesEcran.FichierErreursBlo, liste.string());
  const plat::Control& bloc = a.form.ctl("lstBloc");
  EXPECT_EQ(bloc.items,
            (std::vector<std::string>{a.texts[652], a.texts[653], "", "mesure 3 : Fa#", "mesure 5 : Sib"}));
  EXPECT_FALSE(bloc.visible);
  EXPECT_EQ(a.gridKeys.EtatListeBlocNotes(), "Invisible");
  taper("O");
  EXPECT_TRUE(bloc.visible);

  // Saved, the song names the list.
  t.dialogs.openSaveAnswers.push_back((dossier.path() / "chanson.Dur").string());
  ASSERT_TRUE(a.menusDurees.MenuSousDurClick());
  durations::FichierDurees relu;
  ASSERT_EQ(durations::lireFichierDurees(dossier.path() / "chanson.Dur", relu), durations::LectureDurees::Ok);
  EXPECT_EQ(relu.FichierErreursBlo, liste.string());

  // A file without a list keeps the song's.
  t.dialogs.openSaveAnswers.push_back(fichier(2, true, "sansListe.Dur"));
  touche("I");
  EXPECT_EQ(a.dureesEcran.FichierErreursBlo, liste.string());
  EXPECT_EQ(bloc.items.size(), 5u);
}

// In the Notepad correction the per-row trill and staccato column runs
// beside the rows: the inserted rows bring the file's entries, the song's
// rows below keep theirs.
TEST_F(InsertionTest, TheTrillAndStaccatoColumnOfTheInsertedFileComesWithItsRows) {
  std::vector<std::string>& colonne = colonneBlocNotes("T", "S1");
  const std::vector<std::string> duFichier = {"", "", "S2", "T"};  // rows 1 to 3 of the file
  durations::EcritureDurees e;
  e.TrilleStaccato = &duFichier;
  t.dialogs.openSaveAnswers.push_back(fichier(3, true, "trilles.Dur", e));
  touche("I");
  ASSERT_EQ(a.song.NbreLignes, 12);
  EXPECT_EQ(cellule(4, 1), "70");
  EXPECT_EQ(cellule(7, 1), "60 - C5");
  EXPECT_EQ((std::vector<std::string>(colonne.begin() + 1, colonne.begin() + 13)),
            (std::vector<std::string>{"", "", "", "", "S2", "T", "T", "", "S1", "", "", ""}));
}

// A bound row ("127 Borne") is written with its trill and staccato entry but
// not inserted: the entries of the rows after it stay beside their rows.
TEST_F(InsertionTest, ABoundRowLeftOutTakesItsTrillAndStaccatoEntryWithIt) {
  std::vector<std::string>& colonne = colonneBlocNotes("t", "s");
  // Rows P, !, C5, the bound row, D5, E5 with the entries "", "", T, B, S1, S2.
  const std::filesystem::path p = dossier.path() / "borne_trilles.Dur";
  std::filesystem::copy_file(std::filesystem::path(TRELLUDIO_FIXTURES_DIR) / "borne_trilles.Dur", p);
  t.dialogs.openSaveAnswers.push_back(p.string());
  taper("i");
  ASSERT_EQ(a.song.NbreLignes, 14);
  const std::vector<std::string> lignes = col1();
  EXPECT_EQ((std::vector<std::string>(lignes.begin() + 3, lignes.begin() + 9)),
            (std::vector<std::string>{"P", "!", "60 - C5", "62 - D5", "64 - E5", "60 - C5"}));
  EXPECT_EQ((std::vector<std::string>(colonne.begin() + 1, colonne.begin() + 15)),
            (std::vector<std::string>{"", "", "", "", "", "T", "S1", "S2", "t", "", "s", "", "", ""}));
}

}  // namespace
