// The mouse-entry screen as the program is wired: opened by the start
// screen's task 3 from page pictures or a *.Sca, staves marked by their
// corners, pitches read from clicks, the *.Sca saved and read back, the
// flash of the clef pictures, leaving and closing, the hand-over to the
// durations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/NoteNames.h"
#include "platform/Keys.h"
#include "score/EcranSouris.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;
using plat::Answer;
using score::EcranSouris;
using score::FichierSca;
using score::NotePage;

std::string lire(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EcranSourisTest : public ::testing::Test {
 protected:
  testing_support::TestApp t;
  app::App& app = *t;
  EcranSouris& s = app.souris;
  plat::ScriptedDialogs& d = t.dialogs;
  fs::path dossier = t.dir.path() / "scans";

  EcranSourisTest() {
    fs::create_directories(dossier);
    t.startUp();
    app.cmdBoutonClick(0);  // the splash's OK: the start screen
  }

  fs::path page(const std::string& nom, int w = 1500, int h = 2000) {
    const fs::path p = dossier / nom;
    plat::FakePictures::writeBmp(p, w, h);
    return p;
  }

  // The Valse fixture beside its page picture.
  fs::path valse() {
    page("Page1.bmp");
    const fs::path sca = dossier / "Valse.sca";
    fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "sca" / "Valse.sca", sca);
    return sca;
  }

  // Task 3 with the answer of its open dialog (a picture: no further page).
  void tache3(const fs::path& choisi) {
    d.openSaveAnswers.push_back(choisi.string());
    if (choisi.extension() != ".sca") d.answers.push_back(Answer::No);
    app.cmdBoutonClick(3);
  }

  // A mouse click on the page view at a page point.
  void clic(int bouton, double x, double y, int shift = 0) {
    app.form.raiseMouse(app.form.mouseDownEvents, "Picture2", -1, {bouton, shift, s.versVueX(x), s.versVueY(y)});
  }

  // A staff at y 3000..3600 (interline 150), its clef, track 1 and no key signature.
  void portee(int clef = 0, int32_t y1 = 3000, int32_t y3 = 3000) {
    clic(2, 1000, y1);
    clic(2, 1000, y1 + 600);
    clic(2, 20000, y3);
    clic(2, 20000, y3 + 600);
    app.controlClicks["Image1"](clef);
    liste(0, 0);
    liste(1, 0);
    liste(2, 0);
  }

  void liste(int index, int ligne) {
    app.form.ctl("lstPiste", index).listIndex = ligne;
    app.controlClicks["lstPiste"](index);
  }

  // A series of two pages: on the first a staff with two notes, then the
  // second page turned to.
  void deuxPages() {
    for (const char* nom : {"p1.bmp", "p2.bmp"})
      if (!fs::exists(dossier / nom)) page(nom);
    d.openSaveAnswers = {(dossier / "p1.bmp").string(), (dossier / "p2.bmp").string()};
    d.answers = {Answer::Yes, Answer::No};
    app.cmdBoutonClick(3);
    portee();
    clic(1, 5000, 3000);
    clic(1, 6000, 3300);
    app.controlClicks["lblLabel"](5);
  }

  void touche(int code, int shift = 0) { app.controlKeyDown["Picture2"](-1, code, shift); }
  void lacher(int code, int shift = 0) { app.controlKeyUp["Picture2"](-1, code, shift); }

  std::vector<int32_t> codes() const {
    std::vector<int32_t> c;
    for (const NotePage& e : s.doc.notes) c.push_back(e.HauteursNotesPage);
    return c;
  }
};

TEST_F(EcranSourisTest, Task3OpensAScaWhosePictureStandsBesideItAndRestoresTheLastChoices) {
  const fs::path sca = valse();
  tache3(sca);
  ASSERT_EQ(app.screen.EcranCourant, app::EcranSaisieSouris);
  ASSERT_EQ(s.NbrePagesSca(), 1);
  // The Windows path of the file was found beside it.
  EXPECT_EQ(s.doc.pages[0].fichier, (dossier / "Page1.bmp").string());
  EXPECT_EQ(s.NbreNotesPartition(), 4);
  EXPECT_EQ(s.PorteeCourante(), 1);
  EXPECT_EQ(app.form.ctl("Picture2").picture, (dossier / "Page1.bmp").string());
  // The last entry's choices: track 2, one sharp, the G clef.
  EXPECT_EQ(app.form.ctl("lstPiste", 0).items, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(app.form.ctl("lstPiste", 0).listIndex, 1);
  EXPECT_EQ(app.form.ctl("lstPiste", 1).listIndex, 0);
  EXPECT_EQ(app.form.ctl("lstPiste", 2).listIndex, 1);
  EXPECT_TRUE(app.form.ctl("lblLabel", 7).visible);
  EXPECT_EQ(s.ClefAlterationChoisie, 100);
  // A one-page series hands over from its label 5.
  EXPECT_EQ(app.form.ctl("lblLabel", 5).caption, "Encodage des durées");
  EXPECT_NE(app.form.caption.find("Valse.sca"), std::string::npos);
  EXPECT_EQ(app.Recents[app::App::RecentsPartition][0], sca.string());
  EXPECT_EQ(app.form.focus, "Picture2");
  // The view zooms on the staff: its part is within the page.
  EXPECT_GT(s.HauteurPartie, 0);
  EXPECT_LE(s.PositionPage + s.HauteurPartie, s.HauteurPageSca);
  EXPECT_LE(s.PositionPage, 3000);
}

TEST_F(EcranSourisTest, NewSeriesAsksPageAfterPage) {
  const fs::path p1 = page("p1.bmp"), p2 = page("p2.bmp");
  d.openSaveAnswers = {p1.string(), p2.string()};
  d.answers = {Answer::Yes, Answer::No};
  app.cmdBoutonClick(3);
  ASSERT_EQ(app.screen.EcranCourant, app::EcranSaisieSouris);
  ASSERT_EQ(s.NbrePagesSca(), 2);
  EXPECT_EQ(s.doc.pages[1].fichier, p2.string());
  EXPECT_EQ(app.form.ctl("lblLabel", 5).caption, app.texts[10]);
  EXPECT_TRUE(app.form.ctl("VScroll1").visible);
  EXPECT_EQ(s.NbreColonnesPage, 2);
  EXPECT_EQ(s.NbreRangeesInitial, 4);  // 30000 x 6 / 40000 = 4.5 rounds down
}

TEST_F(EcranSourisTest, CancelledFirstDialogReturnsToTheStartScreen) {
  app.cmdBoutonClick(3);
  EXPECT_EQ(app.screen.EcranCourant, app::EcranDepart);
  EXPECT_FALSE(app.form.ctl("Picture2").visible);
  EXPECT_TRUE(app.form.ctl("cmdBouton", 1).visible);
}

// A click on a staff gives the white key of its height in the staff's clef.
TEST_F(EcranSourisTest, AClickGivesThePitchOfItsHeight) {
  struct Cas {
    const char* nom;
    int clef;      // picture 0 Sol, 1 Fa, 2 Ut
    double y;      // page y of the click on the staff 3000..3600
    int32_t hauteur;
  } cas[] = {
      {"top line, G clef", 0, 3000, 77},
      {"0.2 interline below it: the space", 0, 3030, 76},
      {"bottom line, G clef", 0, 3600, 64},
      {"ledger space above", 0, 2925, 79},
      {"top line, F clef", 1, 3000, 57},
      {"bottom line, F clef", 1, 3600, 43},
      {"top line, C clef", 2, 3000, 64},
      {"middle line, C clef", 2, 3300, 57},
  };
  const fs::path p1 = page("p1.bmp");
  tache3(p1);
  ASSERT_EQ(app.screen.EcranCourant, app::EcranSaisieSouris);
  portee();
  const size_t messages = d.messages().size();
  for (const Cas& c : cas) {
    app.controlClicks["Image1"](c.clef);
    const int32_t avant = s.NbreNotesPartition();
    clic(1, 5000, c.y);
    ASSERT_EQ(s.NbreNotesPartition(), avant + 1) << c.nom;
    EXPECT_EQ(s.doc.notes.back().HauteursNotesPage, c.hauteur) << c.nom;
    EXPECT_EQ(s.doc.notes.back().AlterationsNotesPage, 100 * (c.clef + 1)) << c.nom;
  }
  EXPECT_TRUE(app.song.Modifie);
  EXPECT_EQ(s.doc.portees[0].HauteurPorteePage, s.NbreNotesPartition());
  EXPECT_EQ(d.messages().size(), messages);
  // The note read is drawn in the note-read box.
  const auto& ops = app.form.ctl("Picture3").drawing;
  EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [](const plat::DrawOp& o) { return o.kind == plat::DrawOp::Kind::FilledCircle; }));
}

TEST_F(EcranSourisTest, ASlantedStaffIsReadBetweenItsCorners) {
  tache3(page("p1.bmp"));
  // Top line from y 3000 at x 1000 to 3950 at x 20000: at x 10500 it is at 3475.
  portee(0, 3000, 3950);
  clic(1, 10500, 3475);
  ASSERT_EQ(s.NbreNotesPartition(), 1);
  EXPECT_EQ(s.doc.notes.back().HauteursNotesPage, 77);
  // The corners clicked in any order are sorted.
  const auto& c = s.doc.portees[0];
  EXPECT_EQ(c.XCoinsPortees, (std::array<int32_t, 4>{1000, 1000, 20000, 20000}));
  EXPECT_EQ(c.YCoinsPortees, (std::array<int32_t, 4>{3000, 3600, 3950, 4550}));
}

TEST_F(EcranSourisTest, RefusedClicksChangeNothing) {
  tache3(page("p1.bmp"));
  // Before any corner: text 198.
  clic(1, 5000, 3000);
  EXPECT_EQ(d.messages().back(), app.texts[198]);
  portee();
  // Far above the staff: text 401.
  clic(1, 5000, 3000 - 600 * 3);
  EXPECT_EQ(d.messages().back(), app.texts[401]);
  // A fifth corner: text 189.
  clic(2, 9000, 3300);
  EXPECT_EQ(d.messages().back(), app.texts[189]);
  EXPECT_EQ(s.NbreNotesPartition(), 0);
}

// Corners in one column or one row made the staff geometry divide by zero:
// such a line is horizontal, and a staff of no height reads no pitch.
TEST_F(EcranSourisTest, AStaffOfNoHeightReadsNoPitch) {
  score::PorteeSca p;
  p.XCoinsPortees = {1000, 1000, 1000, 1000};
  p.YCoinsPortees = {3000, 3600, 3200, 3800};
  const score::HauteurPortee h = score::calculerHauteurPortee(p, 5000);
  EXPECT_EQ(h.haut, 3000);
  EXPECT_EQ(h.bas, 3600);

  tache3(page("p1.bmp"));
  // Four corners on one line, each beyond another's reach.
  clic(2, 1000, 3000);
  clic(2, 1600, 3000);
  clic(2, 20000, 3000);
  clic(2, 19400, 3000);
  app.controlClicks["Image1"](0);
  liste(0, 0);
  liste(1, 0);
  liste(2, 0);
  clic(1, 5000, 3000);
  EXPECT_EQ(s.NbreNotesPartition(), 0);
  EXPECT_EQ(d.messages().back(), app.texts[191]);
}

TEST_F(EcranSourisTest, TheScaIsWrittenAndReadBack) {
  tache3(page("p1.bmp"));
  portee();
  clic(1, 5000, 3000);
  // A bar line (Shift alone), then a chord of two notes with Shift held.
  app.controlKeyDown["Picture2"](-1, 16, 1);
  app.controlKeyUp["Picture2"](-1, 16, 1);
  app.controlKeyDown["Picture2"](-1, 16, 1);
  clic(1, 6000, 3000);
  clic(1, 6000, 3300);
  app.controlKeyUp["Picture2"](-1, 16, 1);
  std::vector<int32_t> codes;
  for (const NotePage& e : s.doc.notes) codes.push_back(e.HauteursNotesPage);
  EXPECT_EQ(codes, (std::vector<int32_t>{77, 127, 3, 77, 71, -3}));
  const FichierSca ecrit = s.doc;

  d.openSaveAnswers.push_back((dossier / "Essai").string());
  app.menuClick("mnuSousSca");
  const fs::path sca = dossier / "Essai.sca";
  ASSERT_TRUE(fs::exists(sca));
  EXPECT_FALSE(app.song.Modifie);
  FichierSca relu;
  ASSERT_TRUE(score::lireFichierSca(sca, relu));
  EXPECT_EQ(relu, ecrit);

  // "Essai" typed again: the dialog asks about Essai.sca, the file it would
  // write, and "Non" keeps it as it is.
  const auto avant = fs::last_write_time(sca);
  d.shown.clear();
  d.answers.push_back(Answer::No);
  d.openSaveScripts.push_back([](plat::OpenSaveModel& m) {
    m.nameBox = "Essai";
    EXPECT_EQ(m.action(), plat::OpenSaveModel::Outcome::Stay);
  });
  app.menuClick("mnuSousSca");
  EXPECT_EQ(d.messages(),
            std::vector<std::string>{"Le fichier « Essai.sca » existe déjà.\r\nVoulez-vous le remplacer ?"});
  EXPECT_EQ(fs::last_write_time(sca), avant) << "not written again";
  EXPECT_FALSE(fs::exists(dossier / "Essai"));

  // Back to the start screen without a question, and in again from the file.
  app.menuClick("mnuEcran1");
  ASSERT_EQ(app.screen.EcranCourant, app::EcranDepart);
  tache3(sca);
  ASSERT_EQ(app.screen.EcranCourant, app::EcranSaisieSouris);
  EXPECT_EQ(s.doc, ecrit);
}

TEST_F(EcranSourisTest, NothingEnteredIsNotSaved) {
  tache3(page("p1.bmp"));
  app.menuClick("mnuSousSca");
  EXPECT_EQ(d.messages().back(), app.texts[404]);
  EXPECT_TRUE(d.openSaveRequests.size() == 1);  // only the set-up's
}

// A *.Sca that cannot be used is said, with what its reader found and that
// the work in hand has not changed, and the program stays on the start
// screen with nothing changed.
TEST_F(EcranSourisTest, AMalformedScaGivesAMessageAndChangesNothing) {
  const fs::path sca = dossier / "Mauvais.sca";
  const std::string refus = app.texts[422] + "\r\n" + sca.string() + "\r\n";
  struct Cas {
    const char* nom;
    std::string contenu;
    std::string message;
  } cas[] = {
      {"cut in its header", "1\r\n1\r\n1\r\n", refus + "Le fichier est incomplet : il s'arrête à l'élément 4."},
      {"empty", "", refus + "Le fichier est vide."},
      {"a page shown past the series", "1\r\n5\r\n1\r\n1\r\n\"Page1.bmp\"\r\n0\r\n",
       refus + "Le fichier est abîmé : l'élément 2 n'est pas ce qui doit s'y trouver."},
      {"an entry on a staff that does not exist",
       "1\r\n1\r\n1\r\n1\r\n\"Page1.bmp\"\r\n0\r\n2000\r\n77\r\n3\r\n100\r\n0\r\n1\r\n",
       refus + "Le fichier est abîmé : l'élément 12 n'est pas ce qui doit s'y trouver."},
      {"a picture that is nowhere", "1\r\n1\r\n1\r\n1\r\n\"C:\\x\\Absente.bmp\"\r\n0\r\n",
       app.texts[421] + "\r\nC:\\x\\Absente.bmp\r\n\r\n" + app.texts[420] + "\r\n" + sca.string() + "\r\n\r\n" +
           app.texts[419]},
      {"not a number", "1\r\nun\r\n", refus + "Le fichier est abîmé : l'élément 2 n'est pas ce qui doit s'y trouver."},
  };
  page("Page1.bmp");
  const auto recents = app.Recents;
  for (const Cas& c : cas) {
    std::ofstream(sca, std::ios::binary | std::ios::trunc) << c.contenu;
    const size_t vus = d.messages().size();
    tache3(sca);
    EXPECT_EQ(app.screen.EcranCourant, app::EcranDepart) << c.nom;
    ASSERT_EQ(d.messages().size(), vus + 1) << c.nom;
    EXPECT_EQ(d.shown.back().text, c.message + "\r\nLe travail en cours n'a pas changé.") << c.nom;
    EXPECT_EQ(d.shown.back().title, app.texts[418]) << c.nom;
    EXPECT_EQ(s.NbrePagesSca(), 0) << c.nom;
    EXPECT_EQ(lire(sca), c.contenu) << c.nom;
    EXPECT_EQ(app.Recents, recents) << c.nom;
    EXPECT_FALSE(app.song.Modifie) << c.nom;
    EXPECT_FALSE(app.form.ctl("Picture2").visible) << c.nom;
  }
}

TEST_F(EcranSourisTest, TheClefPictureFlashesFor150Ms) {
  tache3(page("p1.bmp"));
  portee();
  app.controlClicks["Image1"](1);
  EXPECT_FALSE(app.form.ctl("Image1", 1).border);
  EXPECT_TRUE(app.form.ctl("lblLabel", 8).visible);
  EXPECT_FALSE(app.form.ctl("lblLabel", 7).visible);
  EXPECT_EQ(s.ClefAlterationChoisie, 200);
  EXPECT_EQ(app.form.ctl("lblLabel", 6).caption, app.texts[123]);
  app.form.setFocus("lstPiste", 0);
  for (int ms = 0; ms < 140; ms += 4) t.timer.tick();
  EXPECT_FALSE(app.form.ctl("Image1", 1).border);
  for (int ms = 0; ms < 20; ms += 4) t.timer.tick();
  EXPECT_TRUE(app.form.ctl("Image1", 1).border);
  EXPECT_FALSE(t.timer.on);
  EXPECT_EQ(app.form.focus, "Picture2");
}

// Leaving the screen or closing the window with entries not saved asks
// question 126 (title 127): Yes keeps the screen.
TEST_F(EcranSourisTest, UnsavedEntriesAreAskedAboutOnLeavingAndClosing) {
  struct Cas {
    const char* nom;
    bool fermer;  // the window's close box, else the menu "Ecran de départ"
    Answer reponse;
    bool reste;
  } cas[] = {
      {"menu, Yes", false, Answer::Yes, true},
      {"menu, No", false, Answer::No, false},
      {"close box, Yes", true, Answer::Yes, true},
      {"close box, No", true, Answer::No, false},
  };
  for (const Cas& c : cas) {
    testing_support::TestApp t2;
    t2.startUp();
    app::App& a = *t2;
    a.cmdBoutonClick(0);
    plat::FakePictures::writeBmp(t2.dir.path() / "p.bmp", 1500, 2000);
    t2.dialogs.openSaveAnswers.push_back((t2.dir.path() / "p.bmp").string());
    t2.dialogs.answers.push_back(Answer::No);
    a.cmdBoutonClick(3);
    ASSERT_EQ(a.screen.EcranCourant, app::EcranSaisieSouris) << c.nom;
    a.form.raiseMouse(a.form.mouseDownEvents, "Picture2", -1, {2, 0, 100, 100});
    ASSERT_TRUE(a.song.Modifie);
    t2.dialogs.answers.push_back(c.reponse);
    bool ferme = false;
    if (c.fermer) ferme = a.demanderFermeture();
    else a.menuClick("mnuEcran1");
    EXPECT_EQ(t2.dialogs.shown.back().title, a.texts[127]) << c.nom;
    EXPECT_EQ(t2.dialogs.shown.back().text, a.texts[126]) << c.nom;
    if (c.fermer) EXPECT_EQ(ferme, !c.reste) << c.nom;
    else EXPECT_EQ(a.screen.EcranCourant, c.reste ? app::EcranSaisieSouris : app::EcranDepart) << c.nom;
  }
}

// On the last page, Yes to saving the entries first keeps the screen, the
// entries and their unsaved state, so that the File menu saves them; the
// hand-over is not asked.
TEST_F(EcranSourisTest, YesToSavingOnTheLastPageKeepsTheEntriesForTheFileMenu) {
  tache3(page("p1.bmp"));
  portee();
  clic(1, 5000, 3000);
  ASSERT_TRUE(app.song.Modifie);
  const FichierSca entrees = s.doc;
  d.shown.clear();
  d.answers.push_back(Answer::Yes);
  app.controlClicks["lblLabel"](5);
  EXPECT_EQ(d.messages(), std::vector<std::string>{app.texts[126]});
  EXPECT_EQ(d.shown.back().title, app.texts[127]);
  EXPECT_EQ(app.screen.EcranCourant, app::EcranSaisieSouris);
  EXPECT_EQ(s.doc, entrees);
  EXPECT_TRUE(app.song.Modifie);
  EXPECT_TRUE(app.form.menu("mnuSousSca").visible);
  d.openSaveAnswers.push_back((dossier / "Gardees").string());
  app.menuClick("mnuSousSca");
  FichierSca relu;
  ASSERT_TRUE(score::lireFichierSca(dossier / "Gardees.sca", relu));
  EXPECT_EQ(relu, entrees);
  EXPECT_FALSE(app.song.Modifie);
}

TEST_F(EcranSourisTest, TheEntriesGrowByWholeStepsAndLoseNothing) {
  tache3(page("p1.bmp"));
  portee();
  EXPECT_EQ(s.capacite(), score::kPasEntrees);
  for (int i = 0; i < 31800; ++i) s.doc.notes.push_back({i + 1, 60, 1, 100, 0, 1});
  clic(1, 5000, 3000);
  EXPECT_EQ(s.NbreNotesPartition(), 31801);
  EXPECT_GE(s.capacite(), 2 * score::kPasEntrees);
  EXPECT_EQ(s.doc.notes[0].XNotesPage, 1);
  EXPECT_EQ(s.doc.notes[31799].XNotesPage, 31800);
  EXPECT_EQ(s.doc.notes.back().HauteursNotesPage, 77);
}

// F4 zooms in by whole parts until a staff would need 3000 parts, which is
// refused with text 191; F3 zooms out down to 1.1 parts. Neither key runs on.
TEST_F(EcranSourisTest, ZoomKeysStopAtTheirBounds) {
  tache3(page("p1.bmp"));
  portee();
  const size_t avant = d.messages().size();
  float rangees = s.NbreRangeesPage;
  int appuis = 0;
  while (d.messages().size() == avant && appuis < 200) {
    app.controlKeyDown["Picture2"](-1, 115, 0);
    ++appuis;
    if (d.messages().size() == avant) {
      EXPECT_GT(s.NbreRangeesPage, rangees) << appuis;
    }
    rangees = s.NbreRangeesPage;
  }
  ASSERT_EQ(d.messages().size(), avant + 1);
  EXPECT_EQ(d.messages().back(), app.texts[191]);
  for (int i = 0; i < 200 && s.NbreRangeesPage != 1.1f; ++i) app.controlKeyDown["Picture2"](-1, 114, 0);
  EXPECT_FLOAT_EQ(s.NbreRangeesPage, 1.1f);
  EXPECT_EQ(d.messages().size(), avant + 1);  // F3 searches silently
}

TEST(VerifAccord, RemovesTheBracketsThatOpenOrCloseNothing) {
  struct Cas {
    std::vector<int32_t> avant, apres;
  } cas[] = {
      {{2, 60, 3, 62, -3}, {60, 3, 62, -3}},
      {{3, 60, 62, -3}, {3, 60, 62, -3}},
      {{60, -2, 62}, {60, -2, 62}},  // closing preceded only by notes stays
      {{3, 60, -3, -3}, {3, 60, -3}},
      {{60, 2}, {60, 2}},  // a chord running to the end stays
      {{2, 127, 60}, {127, 60}},
  };
  for (const Cas& c : cas) {
    FichierSca f;
    f.pages.push_back({"p.bmp", 1, 1});
    f.portees.emplace_back();
    for (int32_t code : c.avant) f.notes.push_back({0, code, 1, 100, 0, 1});
    f.portees[0].HauteurPorteePage = static_cast<int32_t>(f.notes.size());
    score::verifAccord(f);
    std::vector<int32_t> codes;
    for (const NotePage& e : f.notes) codes.push_back(e.HauteursNotesPage);
    EXPECT_EQ(codes, c.apres);
    // The staff's last entry follows the removals.
    EXPECT_EQ(f.portees[0].HauteurPorteePage, static_cast<int32_t>(f.notes.size()));
  }
}

TEST_F(EcranSourisTest, TheLastPageHandsTheNotesOverToTheDurations) {
  tache3(page("p1.bmp"));
  portee();
  // F5 (one sharp in the key), F5 again with a flat (F5 key), a bar line
  // (Shift alone), and F5 once more.
  liste(2, 1);  // one sharp
  clic(1, 5000, 3000);
  clic(1, 6000, 3000);
  app.controlKeyDown["Picture2"](-1, 116, 0);  // F5 on the last note: a flat
  app.controlKeyDown["Picture2"](-1, 16, 1);
  app.controlKeyUp["Picture2"](-1, 16, 1);
  clic(1, 7000, 3000);
  d.answers = {Answer::No, Answer::Yes};  // not saved first; yes, the durations
  app.controlClicks["lblLabel"](5);
  ASSERT_EQ(app.screen.EcranCourant, app::EcranDurees);
  EXPECT_FALSE(app.song.Modifie);
  EXPECT_FALSE(app.form.ctl("Picture2").visible);
  EXPECT_FALSE(app.form.has("lstPiste", 1));
  std::vector<std::string> colonne1;
  for (int32_t r = 1; r <= app.song.NbreLignes; ++r) colonne1.push_back(app.song.table.get(r, 1));
  // The durations screen's first bar line; F#5 by the key signature, F5
  // flat, the bar line, F#5 again: the flat lasted to the bar line only.
  auto nom = [&](int touche) { return tl::libelleNote(touche, app.grid.NomsLettres(), app.grid.NomsBemols()); };
  EXPECT_EQ(colonne1, (std::vector<std::string>{"P", "!", nom(78), nom(76), "!", nom(78)}));
}

// Deleting back past the first entry or the first staff of a page shows the
// page before again, with its last staff and choices in hand; the page left
// is turned to afresh.
TEST_F(EcranSourisTest, DeletingBackPastAPagesBeginningReturnsToThePageBefore) {
  struct Cas {
    const char* nom;
    int touche;       // F1 or F2
    int coins;        // corners set on page 2
    bool note;        // a note clicked on page 2
  } cas[] = {
      {"F1 on the page's only note", 112, 4, true},
      {"F2 on the page's staff with a note", 113, 4, true},
      {"F2 on the page's staff without entries", 113, 4, false},
      {"F1 on the only corner of the page's staff", 112, 1, false},
  };
  for (const Cas& c : cas) {
    if (app.screen.EcranCourant == app::EcranSaisieSouris) {
      d.answers.push_back(Answer::No);  // not saved
      app.menuClick("mnuEcran1");
    }
    deuxPages();
    ASSERT_EQ(s.doc.PageSca, 2) << c.nom;
    const int32_t coins[4][2] = {{1000, 3000}, {1000, 3600}, {20000, 3000}, {20000, 3600}};
    for (int k = 0; k < c.coins; ++k) clic(2, coins[k][0], coins[k][1]);
    if (c.coins == 4) {
      app.controlClicks["Image1"](1);
      liste(0, 0);
      liste(1, 0);
      liste(2, 0);
    }
    if (c.note) clic(1, 5000, 3300);
    ASSERT_EQ(s.PorteeCourante(), 2) << c.nom;
    touche(c.touche);
    EXPECT_EQ(s.doc.PageSca, 1) << c.nom;
    EXPECT_EQ(s.PorteeCourante(), 1) << c.nom;
    EXPECT_EQ(codes(), (std::vector<int32_t>{77, 71})) << c.nom;
    EXPECT_EQ(app.form.ctl("Picture2").picture, (dossier / "p1.bmp").string()) << c.nom;
    EXPECT_EQ(app.form.ctl("lblLabel", 5).caption, app.texts[10]) << c.nom;
    EXPECT_TRUE(app.form.caption.ends_with("1/2")) << c.nom << ": " << app.form.caption;
    EXPECT_EQ(s.doc.pages[1].PremiereNotePage, 0) << c.nom;
    // The staff of page 1 is in hand with its clef, track and key.
    EXPECT_TRUE(app.form.ctl("lblLabel", 7).visible) << c.nom;
    EXPECT_FALSE(app.form.ctl("lblLabel", 8).visible) << c.nom;
    EXPECT_EQ(app.form.ctl("lstPiste", 0).listIndex, 0) << c.nom;
    EXPECT_EQ(s.HauteurNotePage, 71) << c.nom;
    // A click goes on that staff, and the page turns again after it.
    clic(1, 7000, 3000);
    ASSERT_EQ(s.NbreNotesPartition(), 3) << c.nom;
    EXPECT_EQ(s.doc.notes.back().PorteesNotesPage, 1) << c.nom;
    app.controlClicks["lblLabel"](5);
    EXPECT_EQ(s.doc.PageSca, 2) << c.nom;
    EXPECT_EQ(s.doc.pages[1].PremiereNotePage, 4) << c.nom;
    EXPECT_EQ(s.doc.pages[1].PremierePorteePage, 2) << c.nom;
  }
}

// F2 on a page turned to before its first staff deletes the last staff of
// the page before: that page shows again (here with nothing left).
TEST_F(EcranSourisTest, F2BeforeAPagesFirstStaffShowsThePageBeforeAgain) {
  deuxPages();
  touche(113);
  EXPECT_EQ(s.doc.PageSca, 1);
  EXPECT_EQ(s.PorteeCourante(), 0);
  EXPECT_TRUE(codes().empty());
  EXPECT_EQ(app.form.ctl("Picture2").picture, (dossier / "p1.bmp").string());
  EXPECT_EQ(app.form.ctl("lblLabel", 2).caption, "\n\n\n\n\n" + app.texts[377] + "\n" + app.texts[378]);
  // The next staff is the first of page 1.
  portee();
  clic(1, 5000, 3000);
  EXPECT_EQ(s.doc.notes.back().PorteesNotesPage, 1);
  app.controlClicks["lblLabel"](5);
  EXPECT_EQ(s.doc.PageSca, 2);
  EXPECT_EQ(s.doc.pages[1].PremiereNotePage, 2);
}

// F1 on a note, a marker run or a chord: what goes, and what the help label
// then describes.
TEST_F(EcranSourisTest, F1RemovesTheLastSignAndDescribesWhatIsLeft) {
  tache3(page("p1.bmp"));
  portee();
  clic(1, 5000, 3000);
  // A rest (Shift twice), then a chord of Shift.
  for (int k = 0; k < 2; ++k) {
    touche(16, 1);
    lacher(16, 1);
  }
  touche(16, 1);
  clic(1, 6000, 3000);
  clic(1, 6000, 3300);
  lacher(16, 1);
  ASSERT_EQ(codes(), (std::vector<int32_t>{77, 127, 127, 3, 77, 71, -3}));
  const app::Texts& t = app.texts;
  const plat::Control& aide = app.form.ctl("lblLabel", 2);
  touche(112);
  EXPECT_EQ(codes(), (std::vector<int32_t>{77, 127, 127}));
  EXPECT_EQ(aide.caption, t[366] + "\n\n\n" + t[368] + "\n\n" + t[380] + "\n" + t[381] + "\n" + t[382]);
  EXPECT_TRUE(s.TraitsAffiches);
  touche(112);
  EXPECT_EQ(codes(), (std::vector<int32_t>{77}));
  EXPECT_EQ(aide.caption, t[366] + "\n\n\n\n\n" + t[375] + "\n" + t[376]);
  EXPECT_EQ(s.PorteeCourante(), 1);
  // The song's only note: nothing is left, not even the staff.
  touche(112);
  EXPECT_TRUE(codes().empty());
  EXPECT_EQ(aide.caption, "\n\n\n\n\n" + t[377] + "\n" + t[378]);
  EXPECT_EQ(s.PorteeCourante(), 0);
  EXPECT_EQ(app.form.ctl("lstPiste", 0).listIndex, -1);
  EXPECT_TRUE(app.song.Modifie);
}

// Shift pressed within 0.25 s of a "+" or "-" that corrected the chord just
// closed opens that chord again, so that notes can be added to it.
TEST_F(EcranSourisTest, ShiftRightAfterAChordCorrectionReopensTheChord) {
  struct Cas {
    const char* nom;
    int cle;            // 16 Shift, 17 Ctrl: the chord's key
    int correction;     // character typed after the chord
    int64_t attente;    // ms before Shift goes down again
    std::vector<int32_t> apres;
  } cas[] = {
      {"+ then Shift at once", 16, '+', 100, {3, 77, 72, 64, -3}},
      {"- then Shift at once", 16, '-', 249, {3, 77, 69, 64, -3}},
      // Otherwise Shift opens a new chord, and its single note stays alone.
      {"+ then Shift too late", 16, '+', 250, {3, 77, 72, -3, 64}},
      {"a letter, then Shift", 16, 'a', 100, {3, 77, 71, -3, 64}},
      {"a chord of Ctrl is not reopened", 17, '+', 100, {2, 77, 72, -2, 64}},
  };
  tache3(page("p1.bmp"));
  portee();
  for (const Cas& c : cas) {
    s.doc.notes.clear();
    touche(c.cle, c.cle == 16 ? 1 : 2);
    clic(1, 6000, 3000);
    clic(1, 6000, 3300);
    lacher(c.cle, c.cle == 16 ? 1 : 2);
    app.controlKeyPress["Picture2"](-1, c.correction);
    t.clock.now += c.attente;
    // A third note with Shift held.
    touche(16, 1);
    clic(1, 6000, 3600);
    lacher(16, 1);
    EXPECT_EQ(codes(), c.apres) << c.nom;
    EXPECT_EQ(s.MajPage, 0) << c.nom;
    EXPECT_EQ(s.doc.portees[0].HauteurPorteePage, s.NbreNotesPartition()) << c.nom;
    t.clock.now += 1000;
  }
}

// Each note picked or moved is spoken by its name, as the grid names notes;
// a name the voice file lacks is not spoken (and is no end of the song).
TEST_F(EcranSourisTest, PickedAndMovedPitchesAreSpoken) {
  using Plays = std::vector<std::pair<int, int>>;
  struct Cas {
    const char* nom;
    bool lettres;
    double y;       // click on the staff 3000..3600, G clef
    int touche;     // then this character, or 0
    Plays joue;
  } cas[] = {
      {"F5 by letter", true, 3000, 0, {{9081, 9415}}},
      {"F5 in solfège", false, 3000, 0, {{3457, 3690}}},
      {"E4 moved up to F4", true, 3600, '+', {{8477, 8836}, {9081, 9415}}},
      {"E7: no letter for 100", true, 3000 - 975, 0, {}},
      {"E7 in solfège", false, 3000 - 975, 0, {{2792, 3110}}},
  };
  std::ofstream(t.programDir() / "Zovivazi.wav") << "x";
  app.voice.ouvrir();
  tache3(page("p1.bmp"));
  portee();
  for (const Cas& c : cas) {
    app.grid.setNomsLettres(c.lettres);
    t.wave.played.clear();
    clic(1, 5000, c.y);
    if (c.touche) app.controlKeyPress["Picture2"](-1, c.touche);
    EXPECT_EQ(t.wave.played, c.joue) << c.nom;
  }
}

// A track's last bar line or rest is handed over also when entries of a
// later track follow it: the decoder writes a marker only at the next key,
// and the next key of that track never came.
TEST_F(EcranSourisTest, ATracksClosingMarkersAreHandedOverBeforeTheNextTrack) {
  tache3(page("p1.bmp"));
  portee();
  auto marqueurs = [&](int n) {
    for (int k = 0; k < n; ++k) {
      touche(16, 1);
      lacher(16, 1);
    }
  };
  clic(1, 5000, 3000);
  marqueurs(1);  // track 1: a bar line
  liste(0, 1);
  clic(1, 6000, 3300);
  marqueurs(2);  // track 2: a rest
  liste(0, 2);
  clic(1, 7000, 3600);
  d.answers = {Answer::No, Answer::Yes};
  app.controlClicks["lblLabel"](5);
  ASSERT_EQ(app.screen.EcranCourant, app::EcranDurees);
  std::vector<std::string> colonne1;
  for (int32_t r = 1; r <= app.song.NbreLignes; ++r) colonne1.push_back(app.song.table.get(r, 1));
  auto nom = [&](int touche) { return tl::libelleNote(touche, app.grid.NomsLettres(), app.grid.NomsBemols()); };
  EXPECT_EQ(colonne1, (std::vector<std::string>{"P", "!", nom(77), "!", "P", "!", nom(71), "S", "P", "!", nom(64)}));
}

// A note at the edge of the range whose accidental would move it onto a
// key the decoder takes as a command (a bar line, a chord mark) is handed
// over as a note, on the nearest key.
TEST_F(EcranSourisTest, AnAccidentalNeverTurnsANoteIntoACommand) {
  struct Cas {
    const char* nom;
    int32_t code, alteration;  // clef x 100 + accidental
    int touche;                // the key written
  } cas[] = {
      {"F clef's lowest note double flat", 5, 204, 4},
      {"lowest note flat", 4, 201, 4},
      {"highest note sharp", 125, 102, 125},
      {"an ordinary note double sharp", 60, 103, 62},
  };
  for (const Cas& c : cas) {
    if (app.screen.EcranCourant != app::EcranDepart) app.menuClick("mnuEcran1");
    tache3(page("p1.bmp"));
    ASSERT_EQ(app.screen.EcranCourant, app::EcranSaisieSouris) << c.nom;
    portee();
    clic(1, 5000, 3000);
    s.doc.notes.push_back({6000, c.code, 1, c.alteration, 0, 1});
    s.doc.portees[0].HauteurPorteePage = s.NbreNotesPartition();
    d.answers = {Answer::No, Answer::Yes};
    app.controlClicks["lblLabel"](5);
    ASSERT_EQ(app.screen.EcranCourant, app::EcranDurees) << c.nom;
    std::vector<std::string> colonne1;
    for (int32_t r = 1; r <= app.song.NbreLignes; ++r) colonne1.push_back(app.song.table.get(r, 1));
    auto nom = [&](int touche) { return tl::libelleNote(touche, app.grid.NomsLettres(), app.grid.NomsBemols()); };
    EXPECT_EQ(colonne1, (std::vector<std::string>{"P", "!", nom(77), nom(c.touche)})) << c.nom;
  }
}

}  // namespace
