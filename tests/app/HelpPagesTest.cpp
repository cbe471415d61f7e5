// The help pages, the help message boxes, the key help on the clipboard and
// the buttons that leave the pages and the error list.
#include <gtest/gtest.h>

#include "support/PortDoubles.h"
#include "support/TestApp.h"

using testing_support::TestApp;

namespace {

// Every text of the table marked with its number, so that a test can tell
// which texts were joined.
void marquerTextes(app::App& a) {
  // Text numbers start at 1 and include NbreTextes itself. A caption built from texts 185 and 673
  // then reads "<185><673>", which shows the choice of texts as well as their order.
  for (int n = 1; n <= app::Texts::NbreTextes; ++n) a.texts.at(n) = "<" + std::to_string(n) + ">";
}

// Starts the application first and marks the texts afterwards, so a test reads a caption only
// after a click or menu choice has written it from the marked table.
struct HelpFixture : ::testing::Test {
  TestApp t;
  void SetUp() override {
    t.startUp();
    marquerTextes(*t);
  }
  app::App& a() { return *t; }
  // Control 0 of lblLabel serves twice: it holds the text of a help page and, once the page is
  // left, the key help beside the grid.
  plat::Control& label() { return a().form.ctl("lblLabel", 0); }
};

}  // namespace

TEST_F(HelpFixture, DurationsHelpPageAndBack) {
  a().screen.set(app::EcranDurees);
  a().menuClick("mnuAide");
  EXPECT_EQ(a().screen.EcranCourant, app::EcranAideDurees);
  EXPECT_EQ(a().form.caption, "<185><673>");
  EXPECT_EQ(label().caption, "<675>\r\n\r\n<674>");
  EXPECT_TRUE(label().visible);
  // What the page hides or disables here must be undone by the OK button; the second half of the
  // test checks the same controls again.
  EXPECT_FALSE(a().form.ctl("Fg2", 0).visible);
  EXPECT_FALSE(a().form.menu("mnuEcran1").enabled);
  EXPECT_EQ(a().form.ctl("cmdBouton", 0).caption, "OK");
  ASSERT_EQ(a().form.filledRects.size(), 1u);
  EXPECT_EQ(a().form.filledRects[0].second, plat::kRed);

  // Leaving the page decides by caption which recent entries show. Entries 0 and 1 are filled here
  // and come back visible with the bar entry, while entry 2 gets no caption and stays hidden.
  a().form.menu("mnuFichierRecent", 0).caption = "/a/A.Dur";
  a().form.menu("mnuFichierRecent", 1).caption = "/a/B.Dur";
  a().cmdBoutonClick(0);
  EXPECT_EQ(a().screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(label().caption, "<186><319>");
  // The grid's own help text must match the label, so both are compared with the same pair of
  // texts.
  EXPECT_EQ(a().grid.TexteAideGrille(), "<186><319>");
  EXPECT_EQ(a().form.caption, "<185>");
  EXPECT_TRUE(a().form.ctl("Fg2", 0).visible);
  EXPECT_FALSE(a().form.ctl("cmdBouton", 0).visible);
  EXPECT_TRUE(a().form.menu("mnuEcran1").enabled);
  EXPECT_TRUE(a().form.menu("mnuFichierRecent", 0).visible);
  EXPECT_TRUE(a().form.menu("mnuFichierRecent", 1).visible);
  EXPECT_FALSE(a().form.menu("mnuFichierRecent", 2).visible);
  EXPECT_TRUE(a().form.menu("mnuBarreFichierRecent").visible);
  EXPECT_TRUE(a().form.filledRects.empty());
}

// The other outcome of the return: with Picture4 visible and a file named, the label shows text
// 829 instead of 186 and 319, and the window caption is folder, name and extension, "/m/" +
// "Chant" + ".Dur".
TEST_F(HelpFixture, LeavingDurationsHelpBesideTheScoreOrWithoutRecentFiles) {
  a().screen.set(app::EcranDurees);
  a().NomFichier = "Chant";
  a().DossierFichier = "/m/";
  a().form.ctl("Picture4").visible = true;
  // With no recent entry captioned, the bar entry has nothing to set apart and must stay hidden.
  for (int i = 0; i <= 3; ++i) a().form.menu("mnuFichierRecent", i).caption.clear();
  a().menuClick("mnuAide");
  a().cmdBoutonClick(0);
  EXPECT_EQ(label().caption, "<829>");
  EXPECT_EQ(a().form.caption, "/m/Chant.Dur");
  EXPECT_FALSE(a().form.menu("mnuBarreFichierRecent").visible);
}

TEST_F(HelpFixture, VelocitiesHelpPageAndBack) {
  // The list is made active as well as visible before the page opens, because the page hides it
  // and the return has to bring it back.
  a().gridKeys.setBlocNotesListeActive(true);
  a().screen.set(app::EcranVelocites);
  a().form.ctl("lstBloc").visible = true;
  a().menuClick("mnuAide");
  EXPECT_EQ(a().screen.EcranCourant, app::EcranAideVelocites);
  EXPECT_EQ(a().form.caption, "<718><673>");
  EXPECT_EQ(label().caption, "<675><719>");
  EXPECT_FALSE(a().form.ctl("lstBloc").visible);
  EXPECT_FALSE(a().form.menu("mnuTraiter").enabled);
  a().cmdBoutonClick(0);
  EXPECT_EQ(a().screen.EcranCourant, app::EcranVelocites);
  EXPECT_TRUE(a().form.ctl("lstBloc").visible);
  EXPECT_TRUE(a().form.menu("mnuTraiter").enabled);
  // The key help in its place beside the velocities grid (6000 wide), not
  // in the durations' place at 5000, under the grid.
  EXPECT_EQ(label().r, (plat::Rect{0, 6150, 3400, 5750}));
}

// EcranRetourAide keeps the screen the help was opened from, since the same button goes through
// three pages before returning: KeyPC, KeyPC2, KeyPC3, then back to EcranKeyPCOctaves.
TEST_F(HelpFixture, KeyboardHelpPagesTurnAndReturnToTheStage) {
  int portees = 0;
  testing_support::PortDoubles doubles(a());
  // Counts the calls in place of the real drawing; the whole round through the pages must end with
  // exactly one.
  doubles.dessinerPorteeKeyPC = [&] { ++portees; };
  a().song.NbreLignes = 20;
  a().screen.set(app::EcranKeyPCOctaves);
  a().menuClick("mnuAide");
  EXPECT_EQ(a().screen.EcranCourant, app::EcranAideKeyPC);
  EXPECT_EQ(a().screen.EcranRetourAide, app::EcranKeyPCOctaves);
  EXPECT_EQ(label().caption, "<500><501><502>");
  EXPECT_EQ(a().form.caption, "<494>");
  EXPECT_FALSE(a().form.ctl("cmdRecord").visible);

  a().cmdBoutonClick(0);
  EXPECT_EQ(a().screen.EcranCourant, app::EcranAideKeyPC2);
  EXPECT_EQ(label().caption, "<530><531><532>");
  a().cmdBoutonClick(0);
  EXPECT_EQ(a().screen.EcranCourant, app::EcranAideKeyPC3);
  EXPECT_EQ(label().caption, "<671><672>");
  a().cmdBoutonClick(0);
  EXPECT_EQ(a().screen.EcranCourant, app::EcranKeyPCOctaves);
  EXPECT_EQ(a().form.ctl("cmdRecord").caption, "<543>");
  EXPECT_EQ(a().form.ctl("lblMessage1").caption, "<533>");
  EXPECT_EQ(label().caption, "<534>");
  // The keyboard screens count neither notes nor bars in this line.
  EXPECT_EQ(a().form.ctl("lblMax").caption, "<74>20  -  0<75>  -   mesures");
  EXPECT_TRUE(a().form.ctl("cmdRecord").visible);
  EXPECT_TRUE(a().form.menu("mnuEcran1").enabled);
  EXPECT_EQ(a().form.ctl("cmdBouton", 0).caption, "<492>");
  EXPECT_EQ(portees, 1);
  EXPECT_TRUE(a().form.keyPreview);
}

TEST_F(HelpFixture, OtherScreensShowMessageBoxes) {
  a().screen.set(app::EcranEcoute);
  // Drops the boxes shown during start-up, so that the count below covers the help alone.
  t.dialogs.shown.clear();
  a().menuClick("mnuAide");
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown.back().text, "<445>");
  EXPECT_EQ(t.dialogs.shown.back().title, "<446>");
  EXPECT_EQ(a().screen.EcranCourant, app::EcranEcoute);

  t.dialogs.shown.clear();
  a().screen.set(app::EcranPhrases);
  a().menuClick("mnuAide");
  // Three boxes in this order, one text each and without a title, unlike the single titled box of
  // the listening screen.
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<350>", "<351>", "<1130>"}));
  for (const auto& s : t.dialogs.shown) EXPECT_EQ(s.title, "");
}

TEST_F(HelpFixture, KeyHelpGoesToTheClipboardOnlyWhenAccepted) {
  a().screen.set(app::EcranVelocites);
  t.dialogs.clipboard = "avant";
  // Only the first question takes this answer. The second call finds none queued, and the dialogs'
  // default lets the copy go ahead.
  t.dialogs.answers.push_back(plat::Answer::Cancel);
  a().aide.LabelAideDansClipboard();
  EXPECT_EQ(t.dialogs.clipboard, "avant");
  EXPECT_EQ(t.dialogs.shown.back().text, "<769>");
  EXPECT_EQ(t.dialogs.shown.back().title, "<770>");

  a().aide.LabelAideDansClipboard();
  // A reference, so the later checks on c read whatever the next call puts on the clipboard.
  const std::string& c = t.dialogs.clipboard;
  EXPECT_EQ(c.rfind("<216>\r\n", 0), 0u);
  EXPECT_EQ(c.substr(c.size() - 5), "<570>");
  // Texts 218 and 219 run on without a line break between them, and text 221 is left out of the
  // help.
  EXPECT_NE(c.find("<218><219>"), std::string::npos);
  EXPECT_EQ(c.find("<221>"), std::string::npos);

  a().screen.set(app::EcranDurees);
  a().aide.LabelAideDansClipboard();
  // The same two texts as the durations label, but here separated by a line break.
  EXPECT_EQ(c, "<186>\r\n<319>");

  a().screen.set(app::EcranEcoute);
  // This screen has no key help to copy, so not even the question may appear.
  const size_t n = t.dialogs.shown.size();
  a().aide.LabelAideDansClipboard();
  EXPECT_EQ(t.dialogs.shown.size(), n);
}

TEST_F(HelpFixture, ErrorListButtons) {
  a().screen.set(app::EcranErreursQvx);
  // The label and the second button are loaded at run time for the list; leaving it must unload
  // both, as the last two checks show.
  a().form.load("lblLabel", 2).caption = "Ligne 12 : note sans fin";
  a().form.load("cmdBouton", 1);
  // The depth is compared after a print that found no printer: a busy state entered for printing
  // has to be left on failure too.
  const int busy = t.dialogs.busyDepth;
  t.dialogs.printAnswer = plat::Dialogs::PrintResult::NoPrinter;
  a().cmdBoutonClick(1);
  EXPECT_EQ(t.dialogs.printed, std::vector<std::string>{"Ligne 12 : note sans fin"});
  EXPECT_EQ(t.dialogs.shown.back().text, "<480>");
  EXPECT_EQ(t.dialogs.busyDepth, busy);
  t.dialogs.printAnswer = plat::Dialogs::PrintResult::Failed;
  a().cmdBoutonClick(1);
  EXPECT_EQ(t.dialogs.shown.back().text, "<481>");
  EXPECT_EQ(a().screen.EcranCourant, app::EcranErreursQvx);

  int vitesses = 0;
  testing_support::PortDoubles doubles(a());
  // The double stands in for the real loading and so sets the velocities screen itself; the screen
  // check below depends on that.
  doubles.Load_Tempo = [&] {
    ++vitesses;
    a().screen.set(app::EcranVelocites);
  };
  a().cmdBoutonClick(0);
  EXPECT_EQ(vitesses, 1);
  EXPECT_EQ(a().screen.EcranCourant, app::EcranVelocites);
  EXPECT_FALSE(a().form.has("lblLabel", 2));
  EXPECT_FALSE(a().form.has("cmdBouton", 1));
}

// Works without the fixture, so the texts keep their real words instead of number marks.
TEST(FrenchHelp, VelocitiesPageAndKeyHelpReadInFrench) {
  TestApp t;
  t.startUp();
  app::App& a = *t;
  a.screen.set(app::EcranVelocites);
  a.menuClick("mnuAide");
  // The page's caption: the screen's own words, then "   -   Aide".
  const std::string suffixe = "   -   Aide";
  const std::string& legende = a.form.caption;
  // Must stop the test when the caption is too short: the unsigned subtraction below would wrap
  // round and substr would throw.
  ASSERT_GT(legende.size(), suffixe.size()) << legende;
  EXPECT_EQ(legende.substr(legende.size() - suffixe.size()), suffixe);
  a.cmdBoutonClick(0);

  // Alt+I: the question, then the key help line by line.
  t.dialogs.shown.clear();
  a.aide.LabelAideDansClipboard();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_FALSE(t.dialogs.shown[0].text.empty());
  EXPECT_FALSE(t.dialogs.shown[0].title.empty());
  std::vector<std::string> lignes;
  const std::string& c = t.dialogs.clipboard;
  // The piece after the last separator is stored before the loop ends, so 12 line breaks give 13
  // lines and an empty text would give one empty line.
  for (size_t debut = 0;;) {
    const size_t fin = c.find("\r\n", debut);
    lignes.push_back(c.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
    if (fin == std::string::npos) break;
    debut = fin + 2;
  }
  ASSERT_EQ(lignes.size(), 13u) << c;
  EXPECT_EQ(lignes[0], "F1=F1E suivant - F2=F1E précédent - avec Ctrl : F1E!! suivant/précédent");
  // The fourth line ends text 218 and goes straight on with text 219.
  EXPECT_NE(lignes[3].find("W = TransposerF11 = Velo en relief"), std::string::npos) << lignes[3];
  EXPECT_EQ(lignes[5], "Ecrire NoteOff = Sur ligne NoteOn, tapez K. Sur ligne NoteOff, tapez Enter.");
  EXPECT_EQ(lignes[12], "j = FM/FA ou changer piste  -  Ctrl + j = Aide   -  Alt + j = changement suivant ");
}
