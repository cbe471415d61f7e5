// The scanned score beside the durations grid, as the program is wired: the
// page series, the marks that follow the cursor's bar, the pane's keys and
// mouse, the automatic placement and the *.sco file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "durations/FichierDurees.h"
#include "grid/GridFixture.h"
#include "platform/Keys.h"
#include "score/Partition.h"
#include "velocities/FichierWek.h"

namespace {

namespace fs = std::filesystem;
using score::Inscription;
namespace vk = plat::vk;
using namespace grid_fixture;

// A bitmap of w x h pixels (24 bits, white), as a scanner leaves it.
void bitmap(const fs::path& chemin, int w, int h) {
  // Rows of a BMP are padded to a multiple of four bytes. A width of 40 gives 120 bytes with no
  // padding, so the 40 x 60 pages used here take 54 + 7200 bytes.
  const int ligne = (w * 3 + 3) / 4 * 4;
  std::string o(54 + static_cast<size_t>(ligne) * h, '\xFF');
  // Writes a 32-bit value low byte first, as the BMP headers want it.
  auto le = [&](size_t i, uint32_t v) {
    for (int k = 0; k < 4; ++k) o[i + k] = static_cast<char>(v >> (8 * k));
  };
  o[0] = 'B', o[1] = 'M';
  // File size, offset of the pixels (14 + 40 bytes of headers), size of the second header, then
  // width and height.
  le(2, static_cast<uint32_t>(o.size()));
  le(10, 54);
  le(14, 40);
  le(18, static_cast<uint32_t>(w));
  le(22, static_cast<uint32_t>(h));
  o[26] = 1, o[27] = 0, o[28] = 24, o[29] = 0;
  // The string was filled with 0xFF to make white pixels, so the header fields left over,
  // compression among them, must be set to zero.
  for (size_t i = 30; i < 54; ++i) o[i] = 0;
  std::ofstream(chemin, std::ios::binary) << o;
}

// The start of a JPEG up to its frame header.
void jpeg(const fs::path& chemin, int w, int h) {
  // Start of image, then a baseline frame header of 11 bytes: 8 bits a sample, height before width
  // with the high byte first, one component. No pixels follow, so the size can be read but the
  // picture cannot be decoded.
  std::string o = {'\xFF', '\xD8', '\xFF', '\xC0', 0, 11, 8, char(h >> 8), char(h & 0xFF), char(w >> 8),
                   char(w & 0xFF), 1, 1, 0x11, 0};
  std::ofstream(chemin, std::ios::binary) << o;
}

// A mark as full-width mode places it, by page, height fraction and scale; the fields not set keep
// their defaults.
Inscription marque(const std::string& texte, int32_t page, float y) {
  Inscription m;
  m.TexteInscription = texte;
  m.PageInscription = page;
  m.YInscription = y;
  m.EchelleInscription = 0.12f;
  return m;
}

// Shared ground for the pane tests: an application with a song and a scratch folder for pictures.
// The helpers open a series through the real menu, turn the pane to a bar and put the pointer at a
// place on the page, so that tests can speak in page fractions instead of screen units.
class PartitionTest : public GrilleTest {
 protected:
  score::Partition& pa = app.partition;
  plat::ScriptedDialogs& d = t.dialogs;
  // Built from the base class's test application, which is constructed before the members of this
  // class.
  fs::path dossier = t.dir.path() / "pages";

  void SetUp() override {
    fs::create_directories(dossier);
    app.texts.Babel();
    durees(morceau(80));
    // A known size for the pane: pointer() scales page fractions by this width and height.
    app.form.ctl("Picture4").r = {4250, 360, 4000, 11640};
  }

  // A series of `n` pages Page1.bmp .. opened through the menu, the marks
  // then given.
  void serie(int n, const std::vector<Inscription>& marques = {}) {
    for (int i = 1; i <= n; ++i) bitmap(dossier / ("Page" + std::to_string(i) + ".bmp"), 40, 60);
    // The dialogs are answered from queues, so the picture chosen and the answers must be queued
    // before the menu is clicked. Since serie() replaces d.answers, a test sets its own answers
    // after calling it.
    d.openSaveAnswers.push_back((dossier / "Page1.bmp").string());
    d.answers = {plat::Answer::OK, plat::Answer::OK, plat::Answer::Yes, plat::Answer::OK};
    app.menuClick("mnuNouvelleSerie");
    // A failed assertion leaves this helper alone; the calling test goes on and fails at its own
    // checks.
    ASSERT_EQ(pa.NbrePages(), n);
    // The marks go straight into the list in the order given, without being sorted. A test that
    // gives them out of page order has to call classer() itself.
    pa.marques.liste = marques;
    avecPartition();
    // Drops the boxes shown while the series was opened, so that a test finds only those it
    // caused.
    d.shown.clear();
  }
  std::vector<std::string> textes() const {
    std::vector<std::string> v;
    for (const Inscription& m : pa.marques.liste) v.push_back(m.TexteInscription);
    return v;
  }
  // Turns the pane to bar n as a cursor move does.
  void tourner(int32_t n) {
    // Raised before the call, as the pane is asked to refresh for the new bar.
    g.setPartitionAActualiser(true);
    pa.AfficherPartitionEnNMes(n);
  }
  // The pointer at page fractions (x, y) of the band shown.
  void pointer(double x, double y) {
    const plat::Control& p = app.form.ctl("Picture4");
    // Page height in page units, 60 pixels x 15 = 900. It holds for the 40 x 60 pictures, not for
    // a page of another size.
    const double h = 60 * 15;
    pa.XPointeur = static_cast<int32_t>(x * p.r.width);
    // From page to band to pane: with a band starting at 0 and 450 units high, y = .25 is unit
    // 225, the middle of the band, and so half the pane's height. The band must have been computed
    // by an earlier display, as its height divides here.
    pa.YPointeur = static_cast<int32_t>((y * h - pa.HautBande) / pa.HauteurBande * p.r.height);
  }
  void clic(int bouton, int shift, double x, double y) {
    // The position is set first and then passed to the handler too, so the fields and the
    // arguments agree.
    pointer(x, y);
    pa.Picture4MouseUp(bouton, shift, pa.XPointeur, pa.YPointeur);
  }
};

TEST_F(PartitionTest, ASeriesTakesTheNumberedPicturesOfTheFolderInNumberOrder) {
  bitmap(dossier / "Page1.bmp", 40, 60);
  jpeg(dossier / "Page2.jpg", 40, 60);
  bitmap(dossier / "Page10.bmp", 40, 60);
  bitmap(dossier / "Pagex.bmp", 40, 60);
  d.openSaveAnswers.push_back((dossier / "Page1.bmp").string());
  d.answers = {plat::Answer::OK, plat::Answer::OK, plat::Answer::Yes, plat::Answer::OK};
  app.menuClick("mnuNouvelleSerie");
  ASSERT_EQ(pa.NbrePages(), 3);
  std::vector<std::string> noms;
  for (const auto& p : pa.pages) noms.push_back(fs::path(p.fichier).filename().string());
  // Sorted by number, not by text, which would put Page10 before Page2. The extension may change
  // along the series, and Pagex has no number and stays out.
  EXPECT_EQ(noms, (std::vector<std::string>{"Page1.bmp", "Page2.jpg", "Page10.bmp"}));
  EXPECT_TRUE(app.PartitionChargee);
  EXPECT_TRUE(pa.ScoModifie);
  EXPECT_EQ(pa.NomPartition, "Page1");
  EXPECT_EQ(pa.HauteursPages[0], 60 * 15) << "page units are pixels x 15";
  EXPECT_TRUE(app.form.ctl("Picture4").visible);
}

TEST_F(PartitionTest, ANameWithoutNumberOpensOnePageWithoutTheSeriesMessages) {
  bitmap(dossier / "Valse.bmp", 40, 60);
  d.openSaveAnswers.push_back((dossier / "Valse.bmp").string());
  // No answers are queued, because a name without digits is not taken as the start of a series and
  // raises no message.
  app.menuClick("mnuNouvelleSerie");
  EXPECT_EQ(pa.NbrePages(), 1);
  for (const auto& m : d.shown) EXPECT_NE(m.kind, "message") << m.text;
}

TEST_F(PartitionTest, CancellingOrAWrongTypeLeavesTheSeriesAndMarksInHand) {
  serie(2, {marque("1", 1, .1f), marque("5", 1, .3f)});
  std::ofstream(dossier / "notes.txt") << "x";
  for (const std::string& reponse : {std::string(), (dossier / "notes.txt").string()}) {
    // With nothing queued, the dialog counts as cancelled; the second round chooses a text file.
    if (!reponse.empty()) d.openSaveAnswers.push_back(reponse);
    app.menuClick("mnuNouvelleSerie");
    EXPECT_EQ(pa.NbrePages(), 2) << reponse;
    EXPECT_EQ(pa.NbreInscriptions(), 2) << reponse;
    EXPECT_TRUE(app.PartitionChargee) << reponse;
  }
}

// Every picture problem the pictures service finds, on the sizes of the
// series or on decoding the page to be shown, is said with its reason; the
// series and marks in hand stay.
TEST_F(PartitionTest, APictureThatFailsIsSaidWithItsReasonAndNothingIsReplaced) {
  serie(1, {marque("1", 1, .1f)});
  struct Cas {
    const char* quoi;
    std::function<void(const fs::path&)> ecrire;
    std::string raison;
  };
  const Cas cas[] = {
      {"a header of no size", [](const fs::path& f) { bitmap(f, 0, 0); }, "image tronquée ou illisible"},
      {"pixel data cut short",
       [](const fs::path& f) {
         bitmap(f, 40, 60);
         // Keeps 10 of the 60 rows: the header still announces the full size, so the fault appears
         // when the pixels are decoded and not when the size is read.
         fs::resize_file(f, 54 + 120 * 10);
       },
       "image tronquée ou illisible"},
      {"another type named .bmp", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "\x89PNG\r\n\x1a\n...."; },
       "ni BMP ni JPEG"},
      {"too large for memory",
       [this](const fs::path& f) {
         bitmap(f, 40, 60);
         // The file itself is sound; the pictures service is told to give this answer for its
         // path, which spares the test a huge picture.
         plat::PictureInfo trop;
         trop.problem = plat::PictureProblem::TooLarge;
         trop.reason = "image trop grande";
         t.pictures.answers[f.string()] = trop;
       },
       "image trop grande"},
  };
  for (const Cas& c : cas) {
    // A name without a number, so each case opens one picture without the series questions.
    const fs::path f = dossier / "Autre.bmp";
    c.ecrire(f);
    d.shown.clear();
    d.openSaveAnswers.push_back(f.string());
    app.menuClick("mnuNouvelleSerie");
    ASSERT_FALSE(d.shown.empty()) << c.quoi;
    EXPECT_EQ(d.shown.back().title, app.texts[827]) << c.quoi;
    EXPECT_NE(d.shown.back().text.find(c.raison), std::string::npos) << c.quoi << ": " << d.shown.back().text;
    EXPECT_TRUE(d.shown.back().text.ends_with("\r\nLa partition en cours n'a pas changé.")) << c.quoi;
    EXPECT_EQ(fs::path(pa.pages[0].fichier).filename(), "Page1.bmp") << c.quoi;
    EXPECT_EQ(pa.NbreInscriptions(), 1) << c.quoi;
    // Removes the scripted answer so that it cannot reach another case through the same path.
    t.pictures.answers.clear();
  }
}

// The sizes come from the pictures service, the page shown is decoded
// there and its neighbours are kept decoded as the pane turns.
TEST_F(PartitionTest, ThePagesAreMeasuredDecodedAndKeptByThePicturesService) {
  for (int i = 1; i <= 3; ++i) bitmap(dossier / ("Page" + std::to_string(i) + ".bmp"), 40, 60);
  plat::PictureInfo grande;
  grande.width = 2480;
  grande.height = 3508;
  // Set before the series is opened, since that is when sizes are asked for. It replaces the 40 x
  // 60 of the file, which is how the test can tell that the size came from the service.
  t.pictures.answers[(dossier / "Page2.bmp").string()] = grande;
  serie(3, {marque("1", 1, .1f), marque("5", 2, .1f), marque("9", 3, .1f)});
  EXPECT_EQ(pa.HauteursPages[1], 3508 * 15);
  EXPECT_EQ(pa.LargeursPages[1], 2480 * 15);
  // Forgets the pages decoded while opening, so that the list below shows this turn's work alone.
  t.pictures.loaded.clear();
  // Bar 6 falls between the marks 5 and 9, so the pane goes to mark 5, which is on page 2.
  tourner(6);
  EXPECT_EQ(pa.PageCourante, 2);
  EXPECT_EQ(t.pictures.loaded, std::vector<std::string>{(dossier / "Page2.bmp").string()});
  // The order is the page shown, then the one after it, then the one before it.
  EXPECT_EQ(t.pictures.kept, (std::vector<std::string>{(dossier / "Page2.bmp").string(), (dossier / "Page3.bmp").string(),
                                                       (dossier / "Page1.bmp").string()}));
  EXPECT_EQ(app.form.ctl("Picture4").picture, (dossier / "Page2.bmp").string());
}

TEST_F(PartitionTest, ThePaneFollowsTheBarToItsMarkNeverToAnEndOfPageMark) {
  serie(2, {marque("1", 1, .1f), marque("5", 1, .3f), marque("9", 1, .5f), marque("13%", 1, .9f),
            marque("13", 2, .1f), marque("17", 2, .3f)});
  struct Cas {
    int32_t mesure, marque, page;
  };
  // The mark chosen is the last one whose number does not exceed the bar, leaving out those with a
  // percent sign. Bar 12 gives mark 3 ("9"), and bar 13 gives mark 5 on page 2, not mark 4
  // ("13%"). Bar 0 falls back to the first mark and bar 99 to the last.
  for (const Cas& c : {Cas{12, 3, 1}, Cas{13, 5, 2}, Cas{0, 1, 1}, Cas{99, 6, 2}, Cas{6, 2, 1}}) {
    tourner(c.mesure);
    EXPECT_EQ(pa.InscriptionCourante, c.marque) << c.mesure;
    EXPECT_EQ(pa.PageCourante, c.page) << c.mesure;
  }
  // The same mark again is not redrawn; a forced turn is.
  tourner(99);
  // A witness value: a redraw computes the scroll position again, so 7 survives only if nothing
  // was redrawn.
  pa.Defilement = 7;
  tourner(99);
  EXPECT_EQ(pa.Defilement, 7);
  app.gridKeys.setChiffresCtrlQ("a");
  tourner(99);
  EXPECT_NE(pa.Defilement, 7);
}

TEST_F(PartitionTest, TheVelocityScreensFindTheBarRowsThroughAnIndexThatFollowsTheTable) {
  serie(1, {marque("1", 1, .1f)});
  tl::Song& s = app.song;
  // "F1E" marks a bar row and the cell set next holds its label; the number before the slash is
  // the one the lookup goes by.
  s.table.set(10, 2, "F1E");
  s.table.set(10, 3, "3 / 7");
  std::string label;
  ASSERT_TRUE(pa.etiquetteF1E(3, label));
  EXPECT_EQ(label, "3 / 7");
  s.table.set(10, 3, "4 / 8");
  // A lookup that kept its first index would still find bar 3 here and would miss bar 4 on the
  // next line.
  EXPECT_FALSE(pa.etiquetteF1E(3, label)) << "the index is rebuilt after a change of the table";
  EXPECT_TRUE(pa.etiquetteF1E(4, label));
}

TEST_F(PartitionTest, TypingOnTheClickedPaneCommitsTheMarkAndMovesTheGrid) {
  serie(2);
  // The mark is laid where the pointer is when the text is committed, so the pointer is placed
  // before anything is typed.
  pointer(.05, .2);
  pa.Picture4Click();
  // The 8 is backspace: it takes back the 2, so 1, 2, backspace, 4 leaves "14". The keys pass
  // through the handler the program registered, not straight to the pane.
  for (int c : {int('1'), int('2'), 8, int('4')}) app.controlKeyPress.at("Picture4")(-1, c);
  EXPECT_EQ(pa.TexteTape, "14");
  // Return commits the text typed as a mark.
  app.controlKeyPress.at("Picture4")(-1, 13);
  EXPECT_EQ(textes(), std::vector<std::string>{"14"});
  EXPECT_TRUE(pa.ScoModifie);
  EXPECT_EQ(app.song.LigneCurseur, barre(14)) << "the grid goes to the bar of the mark";
}

TEST_F(PartitionTest, AMarkFarBelowThePreviousSpacingAsksAndNoWithdrawsIt) {
  serie(1);
  // Two marks .1 apart set the spacing against which the third is measured.
  for (auto [texte, y] : {std::pair{"1", .1}, std::pair{"5", .2}}) {
    pointer(.05, y);
    pa.TexteTape = texte;
    pa.Picture4KeyPress13();
  }
  ASSERT_EQ(pa.NbreInscriptions(), 2);
  d.answers = {plat::Answer::No};
  // Puts the third mark 3.2 spacings below the second, at .52, far enough for the question to be
  // asked.
  pointer(.05, .2 + 3.2 * .1);
  pa.TexteTape = "9";
  pa.Picture4KeyPress13();
  ASSERT_FALSE(d.shown.empty());
  EXPECT_EQ(d.shown.back().title, "Distance entre systèmes de portées très grande");
  // The answer "No" leaves the list as it was before the mark.
  EXPECT_EQ(textes(), (std::vector<std::string>{"1", "5"}));
}

TEST_F(PartitionTest, CtrlRightClickOnAMarkRightAfterTheOneBeforeIsRefused) {
  serie(1, {marque("4", 1, .1f), marque("5", 1, .3f), marque("9", 1, .5f)});
  tourner(1);
  // The pane is brought to the top and drawn again, so that the band pointer() measures against
  // starts at the top of the page.
  pa.Defilement = 0;
  pa.AfficherPartitionJpeg();
  // Ctrl with the right button lowers a number by one. From 5 it would reach 4, the number of the
  // mark before, so it is refused; 9 can go down to 8 because the mark before it is 5.
  clic(2, vk::CtrlMask, 0, .3);
  ASSERT_FALSE(d.shown.empty());
  EXPECT_EQ(d.shown.back().title, app.texts[858]);
  EXPECT_EQ(textes(), (std::vector<std::string>{"4", "5", "9"}));
  clic(2, vk::CtrlMask, 0, .5);
  EXPECT_EQ(textes(), (std::vector<std::string>{"4", "5", "8"}));
}

TEST_F(PartitionTest, InsertAtTheLastMarksEndsThePageAndTheNextClickRepeatsTheNumber) {
  serie(2, {marque("13", 1, .1f), marque("17", 1, .3f), marque("21", 1, .5f)});
  tourner(21);
  // Turns the last mark into the end-of-page mark "21%" and moves on to page 2, where the next
  // click lays a plain "21".
  app.controlKeyUp.at("Picture4")(-1, vk::Insert, 0);
  EXPECT_EQ(textes().back(), "21%");
  EXPECT_EQ(pa.PageCourante, 2);
  EXPECT_EQ(pa.Defilement, 0) << "the next page from its top";
  clic(1, 0, .05, .05);
  EXPECT_EQ(textes(), (std::vector<std::string>{"13", "17", "21%", "21"}));
  // Marks are numbered from 1 here, so at(4) is the one the click has just added.
  EXPECT_EQ(pa.marques.at(4).PageInscription, 2);
}

TEST_F(PartitionTest, PageBackTurnsToTheFirstMarkOfThePageBefore) {
  serie(3, {marque("1", 1, .1f), marque("9", 2, .1f), marque("13", 2, .4f), marque("17%", 2, .9f),
            marque("17", 3, .1f)});
  tourner(17);
  ASSERT_EQ(pa.PageCourante, 3);
  app.controlKeyUp.at("Picture4")(-1, vk::Oem2, 0);
  // Mark 2 is "9", the first on page 2. Going back one mark at a time would have stopped at "17%"
  // instead.
  EXPECT_EQ(pa.InscriptionCourante, 2);
  EXPECT_EQ(pa.PageCourante, 2);
}

TEST_F(PartitionTest, PercentHidesThePaneAndGivesTheGridItsFullHeight) {
  serie(1, {marque("1", 1, .1f)});
  pa.PartitionKeyPress('%');
  EXPECT_FALSE(app.form.ctl("Picture4").visible);
  // With the pane gone, the grid takes the height it had to share.
  EXPECT_EQ(app.form.ctl("Fg2", 0).r.height, 7800);
  pa.PartitionKeyPress('%');
  EXPECT_TRUE(app.form.ctl("Picture4").visible) << "and brings it back";
}

// On the velocities screen the hidden pane gives the message, maximum and
// place labels their places under the grid; the place keeps its showing.
TEST_F(PartitionTest, PercentOnTheVelocitiesScreenPutsTheLabelsUnderTheGrid) {
  serie(1, {marque("1", 1, .1f)});
  app.screen.set(app::EcranVelocites);
  for (const char* n : {"lblMessage1", "lblMax", "lblEndroit"}) {
    // Places and showing are first set to something else, so that the checks prove the key sets
    // them.
    app.form.ctl(n).r.top = app.form.ctl(n).r.left = 100;
    app.form.ctl(n).visible = false;
  }
  pa.PartitionKeyPress('%');
  ASSERT_FALSE(app.form.ctl("Picture4").visible);
  struct Cas {
    const char* nom;
    int haut;
    bool montre;
  };
  // lblEndroit alone is expected to stay hidden: the key moves it but does not show it, unlike the
  // other two.
  for (const Cas& c : {Cas{"lblMessage1", 5500, true}, Cas{"lblMax", 6800, true}, Cas{"lblEndroit", 7300, false}}) {
    const plat::Control& l = app.form.ctl(c.nom);
    EXPECT_EQ(l.r.top, c.haut) << c.nom;
    EXPECT_EQ(l.r.left, 6500) << c.nom;
    EXPECT_EQ(l.visible, c.montre) << c.nom;
  }
}

TEST_F(PartitionTest, AutomaticPlacementNumbersEveryPageAndCountsAsAChange) {
  serie(3);
  // One answer, the 4 that separates successive marks. The second placement below finds no input
  // queued and has to reuse this one.
  d.inputs = {"4"};
  pa.ScoModifie = false;
  app.gridKeys.Fg2KeyUp(0, 'S', vk::CtrlMask);
  // Page 1 takes 7 marks and the later pages 8. Each page closes with the number that opens the
  // next: 1 + 7 x 4 = 29 gives "29%" and then "29", and 29 + 8 x 4 = 61 does the same for page 3.
  const std::vector<std::string> attendu = {"1",  "5",  "9",  "13", "17", "21", "25", "29%", "29",
                                            "33", "37", "41", "45", "49", "53", "57", "61%", "61",
                                            "65", "69", "73", "77", "81", "85", "89", "93%"};
  EXPECT_EQ(textes(), attendu);
  EXPECT_TRUE(pa.ScoModifie) << "placed marks are saved at closing";
  // Mark 9 is the "29" that opens page 2, after the seven marks of page 1 and its "29%".
  EXPECT_FLOAT_EQ(pa.marques.at(9).YInscription, score::PlacementAuto::premierePageN);
  // A second placement gives the same marks without asking again.
  const auto avant = pa.marques.liste;
  app.gridKeys.Fg2KeyUp(0, 'S', vk::CtrlMask);
  EXPECT_EQ(pa.marques.liste, avant);
  // "Slash1" on page 1 lowers its first mark by 2 %.
  pa.PageCourante = 1;
  pa.PoserNautomatiquement("Slash1");
  EXPECT_FLOAT_EQ(pa.marques.at(1).YInscription, score::PlacementAuto::premierePage1 * 1.02f);
}

TEST_F(PartitionTest, AnAdjustingKeyBeforeAnyPlacementDoesNothing) {
  serie(1, {marque("1", 1, .1f), marque("5", 1, .2f)});
  const auto avant = pa.marques.liste;
  // The adjusting keys correct an automatic placement; with none made yet, marks laid by hand must
  // not move.
  pa.PoserNautomatiquement("Slash2");
  EXPECT_EQ(pa.marques.liste, avant);
}

TEST_F(PartitionTest, CtrlQDigitsAboveTwentyAskAndNoClearsThem) {
  serie(1, {marque("1", 1, .1f)});
  app.gridKeys.setModeCtrlQ(true);
  d.answers = {plat::Answer::No};
  // Digits are gathered while the mode is on: "2" is applied at once, then "5" makes 25, which is
  // above twenty and brings the question.
  pa.commandesCtrlQ('2', 0);
  EXPECT_EQ(pa.NbreSystemesPage, 2);
  pa.commandesCtrlQ('5', 0);
  ASSERT_FALSE(d.shown.empty());
  EXPECT_EQ(d.shown.back().text, app.texts[930] + "25" + app.texts[931]);
  EXPECT_TRUE(app.gridKeys.ChiffresCtrlQ().empty());
  EXPECT_EQ(pa.NbreSystemesPage, 2);
  // The refusal emptied the digits, so this 0 stands alone and does not follow the 2.
  pa.commandesCtrlQ('0', 0);
  EXPECT_EQ(pa.NbreSystemesPage, 2) << "no staff system count of 0";
}

// On a page after the last mark the Ctrl+Q keys do nothing, but the release
// of Q still ends the mode: left on, it would keep every character typed
// later from the grid.
TEST_F(PartitionTest, TheReleaseOfQEndsCtrlQModeOnAPageAfterTheLastMark) {
  serie(2, {marque("1", 1, .1f)});
  pa.PageCourante = 2;
  app.gridKeys.setModeCtrlQ(true);
  // Ignored, because page 2 holds no mark: the count stays at 3 instead of going to 4.
  pa.commandesCtrlQ('4', 2);
  EXPECT_EQ(pa.NbreSystemesPage, 3);
  pa.commandesCtrlQ('Q', 2);
  EXPECT_FALSE(app.gridKeys.drapeaux().ModeCtrlQ);
}

TEST_F(PartitionTest, RemovingAPageRenumbersOnlyNumberedMarksAndOnlyWhenItHeldMarks) {
  struct Cas {
    const char* nom;
    std::vector<Inscription> marques;
    int32_t page;
    std::vector<std::string> attendu;
  };
  // When the removed page held marks, later numbers drop by the bars it covered. Page 2 starts at
  // 9 and page 3 at 17, so 8 bars go: "17" becomes "9" and "21%" becomes "13%", while "Stop" has
  // no number to change. Without marks on the page, the bars it covered are unknown and the
  // numbers stay.
  const std::vector<Cas> cas = {
      {"marks on the removed page", {marque("1", 1, .1f), marque("9%", 1, .9f), marque("9", 2, .1f),
                                     marque("Stop", 3, .1f), marque("17", 3, .2f), marque("21%", 3, .9f)},
       2, {"1", "9%", "Stop", "9", "13%"}},
      {"no mark on the removed page", {marque("1", 1, .1f), marque("5", 3, .1f)}, 2, {"1", "5"}},
      {"the last page", {marque("1", 1, .1f), marque("5", 3, .1f)}, 3, {"1"}},
  };
  for (const Cas& c : cas) {
    serie(3, c.marques);
    pa.retirerPage(c.page);
    EXPECT_EQ(textes(), c.attendu) << c.nom;
    EXPECT_EQ(pa.NbrePages(), 2) << c.nom;
    // Marks of page 3 must move to page 2 with their picture, or they would point past the end of
    // the series.
    for (const Inscription& m : pa.marques.liste) EXPECT_LE(m.PageInscription, 2) << c.nom;
  }
}

TEST_F(PartitionTest, DDeletesOnlyAStopMarkUnderThePointer) {
  serie(1, {marque("Stop", 1, .3f), marque("1", 1, .1f)});
  // The Stop mark was given first though it lies lower on the page; sorting puts the list in page
  // order before the pane uses it.
  pa.marques.classer();
  tourner(1);
  pa.Defilement = 0;
  pa.AfficherPartitionJpeg();
  // The pointer is on the bar number first: the key must leave that one alone, and take the Stop
  // mark at .3 afterwards.
  pointer(0, .1);
  g.setPartitionAActualiser(false);
  pa.effacerMarqueStop();
  EXPECT_EQ(pa.NbreInscriptions(), 2) << "a bar number is no Stop mark";
  pointer(0, .3);
  pa.effacerMarqueStop();
  EXPECT_EQ(textes(), std::vector<std::string>{"1"});
  EXPECT_TRUE(pa.ScoModifie);
}

TEST_F(PartitionTest, TheScoreFileIsSavedAndReadBackWithItsMarks) {
  serie(2, {marque("1", 1, .1f), marque("5%", 1, .9f), marque("5", 2, .1f)});
  // The extension typed is replaced, so the score lands in Valse.sco.
  d.openSaveAnswers.push_back((dossier / "Valse.txt").string());
  app.menuClick("mnuSousSco2");
  EXPECT_FALSE(pa.ScoModifie);
  ASSERT_TRUE(fs::exists(dossier / "Valse.sco"));
  const auto marques = pa.marques.liste;
  // Emptied so that the marks compared below can only come from the file.
  pa.marques.liste.clear();
  pa.NomPartition = "Valse";
  // The work's folder is kept with its final slash; together with NomPartition it tells OuvrirSco
  // which file to read.
  app.DossierFichier = dossier.string() + "/";
  // Two marks carry the number 5. The end-of-page "5%" on page 1 is passed over, so the pane must
  // open on page 2.
  app.song.NumeroMesure = 5;
  pa.OuvrirSco();
  EXPECT_EQ(pa.marques.liste, marques);
  EXPECT_EQ(pa.NbrePages(), 2);
  EXPECT_EQ(pa.PageCourante, 2) << "the pane turned to the work's bar";
}

// Saved under a name of the user's own, the score is that file from then
// on: the work names it, and opening the work again brings its marks back.
TEST_F(PartitionTest, AScoreSavedUnderAnotherNameIsTheOneTheWorkFindsAgain) {
  serie(1, {marque("1", 1, .1f), marque("3", 1, .6f)});
  ASSERT_EQ(pa.NomPartition, "Page1");
  app.DossierFichier = dossier.string() + "/";
  d.openSaveAnswers.push_back((dossier / "Nocturne.sco").string());
  app.menuClick("mnuSousSco");
  ASSERT_TRUE(fs::exists(dossier / "Nocturne.sco"));
  // The save has to update this name: OuvrirSco builds the path from it, and with "Page1" still
  // there it would not look for Nocturne.sco.
  EXPECT_EQ(pa.NomPartition, "Nocturne");
  const auto marques = pa.marques.liste;
  pa.marques.liste.clear();
  pa.OuvrirSco();
  EXPECT_EQ(pa.marques.liste, marques);
}

// The score is written as the name typed with ".sco": "Nocturne" typed while
// Nocturne.sco is there asks first, and "Non" writes nothing.
TEST_F(PartitionTest, ANameTypedWithoutItsExtensionAsksBeforeThatScoreIsReplaced) {
  serie(1, {marque("1", 1, .1f)});
  app.DossierFichier = dossier.string() + "/";
  // Content that is no score, easy to recognise if the file is left as it was.
  std::ofstream(dossier / "Nocturne.sco", std::ios::binary) << "old";
  d.shown.clear();
  d.answers = {plat::Answer::OK, plat::Answer::No};  // the box before the dialog, then the question
  // Plays the user inside the dialog: the name is typed without its extension and confirmed. Stay
  // means that the dialog remains open after the answer "No".
  d.openSaveScripts.push_back([](plat::OpenSaveModel& m) {
    m.nameBox = "Nocturne";
    EXPECT_EQ(m.action(), plat::OpenSaveModel::Outcome::Stay);
  });
  app.menuClick("mnuSousSco");
  const std::vector<std::string> boites = d.messages();
  EXPECT_NE(std::find(boites.begin(), boites.end(),
                      "Le fichier « Nocturne.sco » existe déjà.\r\nVoulez-vous le remplacer ?"),
            boites.end());
  std::ifstream lu(dossier / "Nocturne.sco", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lu), {}), "old");
  // Writing under the bare name would get round the question, so that file must not exist either.
  EXPECT_FALSE(fs::exists(dossier / "Nocturne"));
}

TEST_F(PartitionTest, AFailedWriteIsSaidAndTheMarksStayUnsaved) {
  serie(1, {marque("1", 1, .1f)});
  const std::string dossierTravail = app.DossierFichier;
  // The folder does not exist, so the file cannot be created.
  d.openSaveAnswers.push_back((dossier / "absent" / "Valse.sco").string());
  app.menuClick("mnuSousSco");
  EXPECT_TRUE(pa.ScoModifie);
  EXPECT_EQ(app.DossierFichier, dossierTravail) << "not the folder where nothing was written";
  ASSERT_FALSE(d.shown.empty());
  EXPECT_NE(d.shown.back().text.find("Valse.sco"), std::string::npos);
  // A cancelled dialog clears the flag.
  app.menuClick("mnuSousSco");
  EXPECT_FALSE(pa.ScoModifie);
}

// A score file refused from the menu says what its reader found and that
// the score in hand has not changed; the series and marks stay, and so do
// the staff systems a page and the magnifier set from the keys. A score
// accepted starts again at the start-up scale.
TEST_F(PartitionTest, AScoreFileThatLiesChangesNothing) {
  serie(1, {marque("1", 1, .1f)});
  // Ctrl+Q held: 4 systems a page, then magnified twice.
  app.gridKeys.Fg2KeyDown(0, 'Q', vk::CtrlMask);
  // Each key is pressed and released while Q is held; the 4 sets the systems a page and the two
  // plus keys enlarge.
  for (int k : {int('4'), int(vk::Add), int(vk::Add)}) {
    app.gridKeys.Fg2KeyDown(0, k, vk::CtrlMask);
    app.gridKeys.Fg2KeyUp(0, k, vk::CtrlMask);
  }
  app.gridKeys.Fg2KeyUp(0, 'Q', vk::CtrlMask);
  // Kept so that each refused file can be checked against the exact scale in use, not the start-up
  // one.
  const double loupe = pa.LoupePartition, echelle = pa.EchelleSystemes;
  ASSERT_EQ(pa.NbreSystemesPage, 4);
  ASSERT_GT(loupe, 1.3);
  const fs::path faux = dossier / "Faux.sco";
  // The start of the message when the score itself is at fault: a text of the program and the
  // path. A missing picture has its own wording.
  const std::string ouvrir = app.texts[66] + faux.string() + "\r\n";
  struct Cas {
    const char* nom;
    std::string octets;
    std::string message;
  };
  // The reader's item number reaches the user: the truncated file holds font, page count and one
  // name, so item 4 is missing. In the last case the name "../x.bmp" is item 3.
  for (const Cas& c :
       {Cas{"missing picture", "\"F\"\r\n\"1\"\r\n\"Absent1.bmp\"\r\n\"0\"\r\n\"0\"\r\n",
            app.texts[825] + (dossier / "Absent1.bmp").string() + app.texts[826]},
        Cas{"truncated", "\"F\"\r\n\"2\"\r\n\"Page1.bmp\"\r\n",
            ouvrir + "Le fichier est incomplet : il s'arrête à l'élément 4."},
        Cas{"empty", "", ouvrir + "Le fichier est vide."},
        Cas{"leaves the folder", "\"F\"\r\n\"1\"\r\n\"../x.bmp\"\r\n\"0\"\r\n\"0\"\r\n",
            ouvrir + "Le fichier est abîmé : l'élément 3 n'est pas ce qui doit s'y trouver."}}) {
    std::ofstream(faux, std::ios::binary | std::ios::trunc) << c.octets;
    d.shown.clear();
    d.openSaveAnswers.push_back(faux.string());
    app.menuClick("mnuOuvrirPartition");
    // Exactly one message: a refusal must not be followed by a second box from the code that opens
    // the score.
    ASSERT_EQ(d.messages().size(), 1u) << c.nom;
    EXPECT_EQ(d.messages()[0], c.message + "\r\nLa partition en cours n'a pas changé.") << c.nom;
    EXPECT_EQ(d.shown.back().title, app.texts[827]) << c.nom;
    EXPECT_EQ(pa.NbreInscriptions(), 1) << c.nom;
    EXPECT_EQ(fs::path(pa.pages[0].fichier).filename(), "Page1.bmp") << c.nom;
    EXPECT_EQ(pa.NbreSystemesPage, 4) << c.nom;
    EXPECT_EQ(pa.EchelleSystemes, echelle) << c.nom;
    EXPECT_EQ(pa.LoupePartition, loupe) << c.nom;
  }

  // A sound file for comparison: one page, whose picture is already in the folder, and no marks.
  std::ofstream(dossier / "Bon.sco", std::ios::binary) << "\"F\"\r\n\"1\"\r\n\"Page1.bmp\"\r\n\"0\"\r\n\"0\"\r\n";
  d.openSaveAnswers.push_back((dossier / "Bon.sco").string());
  app.menuClick("mnuOuvrirPartition");
  ASSERT_TRUE(app.PartitionChargee);
  EXPECT_EQ(pa.NbreInscriptions(), 0) << "the score accepted";
  EXPECT_EQ(pa.NbreSystemesPage, 3);
  EXPECT_EQ(pa.EchelleSystemes, 1);
  EXPECT_EQ(pa.LoupePartition, 1);
}

// The score a work file just written names, as its reader finds it.
std::string scoNomme(const fs::path& fichier) {
  // The extension chooses the reader, as the two work files have different formats. A file that
  // cannot be read gives a text that matches no score name, so the caller's comparison fails.
  if (fichier.extension() == ".Wek") {
    velocities::FichierWek f;
    return velocities::lireFichierWek(fichier, f).ok() ? f.NomPartition : "(unreadable)";
  }
  durations::FichierDurees f;
  return durations::lireFichierDurees(fichier, f) == durations::LectureDurees::Ok ? f.NomPartition : "(unreadable)";
}

// A score file refused from the menu, in another folder, leaves the work
// as it was: the *.Dur and the *.Wek written next name the score in hand
// and are proposed in the work's folder; the bar being typed stays.
TEST(PartitionRefusee, TheWorkFilesWrittenNextNameTheScoreInHand) {
  // Uses its own application instead of the fixture, because the whole path from start-up to the
  // saved work files is followed.
  testing_support::TestApp t;
  app::App& app = *t;
  plat::ScriptedDialogs& d = t.dialogs;
  t.startUp();
  app.cmdBoutonClick(0);
  // Typed durations give the work something to save, and the velocities screen opened at the end
  // something to show.
  t.dureesTapees({{"P", "", ""}, {"M", "4/4", ""}, {"!", "", ""}, {"60", "480", "480"}, {"62", "480", "480"},
                  {"!", "", ""}, {"64", "960", "960"}});
  const fs::path travail = t.dir.path() / "home", ailleurs = t.dir.path() / "ailleurs";
  fs::create_directories(ailleurs);
  // The score in hand: Bon.sco, one page, opened from the menu.
  bitmap(travail / "Valse.bmp", 40, 60);
  std::ofstream(travail / "Bon.sco", std::ios::binary) << "\"F\"\r\n\"1\"\r\n\"Valse.bmp\"\r\n\"0\"\r\n\"0\"\r\n";
  d.openSaveAnswers.push_back((travail / "Bon.sco").string());
  app.menuClick("mnuOuvrirPartition");
  ASSERT_TRUE(app.PartitionChargee);
  ASSERT_EQ(app.partition.NomPartition, "Bon");
  // Taken once the good score is open; each refusal below must leave the folder at this value.
  const std::string dossierTravail = app.DossierFichier;
  ASSERT_EQ(dossierTravail, travail.string() + "/");
  // A bar number unlike a fresh one, so that a reset by a refused file would show.
  app.song.NumeroMesure = 7;
  // Whatever the menu's state is now, a refusal must not change it, so it is recorded instead of
  // assumed.
  const bool enregistrable = app.form.menu("mnuSousSco").enabled;

  // Headers without a size: the file exists, so this is a failure to read and not a missing
  // picture.
  bitmap(ailleurs / "Illisible.bmp", 0, 0);
  struct Cas {
    const char* nom;
    const char* menu;
    std::string octets;  // of Faux.sco in the other folder; none: a picture chosen there
  };
  for (const Cas& c :
       {Cas{"a score cut in half", "mnuOuvrirPartition", "\"F\"\r\n\"2\"\r\n\"Page1.bmp\"\r\n"},
        Cas{"a score naming a missing picture", "mnuOuvrirPartition",
            "\"F\"\r\n\"1\"\r\n\"Absent.bmp\"\r\n\"0\"\r\n\"0\"\r\n"},
        Cas{"a score naming a picture that cannot be read", "mnuOuvrirPartition",
            "\"F\"\r\n\"1\"\r\n\"Illisible.bmp\"\r\n\"0\"\r\n\"0\"\r\n"},
        Cas{"a new series of a picture that cannot be read", "mnuNouvelleSerie", ""}}) {
    fs::path choisi = ailleurs / "Illisible.bmp";
    // No bytes means the picture itself is chosen, for the new series; the other cases write
    // Faux.sco again and choose that.
    if (!c.octets.empty()) {
      choisi = ailleurs / "Faux.sco";
      std::ofstream(choisi, std::ios::binary | std::ios::trunc) << c.octets;
    }
    d.shown.clear();
    d.openSaveAnswers.push_back(choisi.string());
    app.menuClick(c.menu);
    ASSERT_FALSE(d.messages().empty()) << c.nom;
    EXPECT_TRUE(d.messages().back().ends_with("La partition en cours n'a pas changé.")) << c.nom;
    EXPECT_EQ(app.partition.NomPartition, "Bon") << c.nom;
    EXPECT_EQ(app.DossierFichier, dossierTravail) << c.nom;
    EXPECT_EQ(app.song.NumeroMesure, 7) << c.nom;
    EXPECT_EQ(app.form.menu("mnuSousSco").enabled, enregistrable) << c.nom;
    EXPECT_EQ(fs::path(app.partition.pages.at(0).fichier).filename(), "Valse.bmp") << c.nom;
  }

  // "Enregistrer sous ... *.Dur", then "&Velo" and its first save.
  d.openSaveRequests.clear();
  d.openSaveAnswers.push_back((travail / "Travail.Dur").string());
  app.menuClick("mnuSousDur");
  // The velocities screen asks for tracks on the way; the script accepts the dialog as it stands.
  d.trackScripts.push_back([](plat::TrackDialogSession& s) { s.ok(); });
  d.openSaveAnswers.push_back((travail / "Travail.Wek").string());
  app.menuClick("mnuMidi");
  ASSERT_EQ(app.screen.EcranCourant, app::EcranVelocites);
  ASSERT_EQ(d.openSaveRequests.size(), 2u);
  const char* const ecrits[] = {"Travail.Dur", "Travail.Wek"};
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(ecrits[k]);
    EXPECT_EQ(d.openSaveRequests[k].folder, dossierTravail) << "proposed in the work's folder";
    ASSERT_TRUE(fs::exists(travail / ecrits[k]));
    // Read back from disk: had a refused file left its name behind, the work would look for the
    // wrong score when opened again.
    EXPECT_EQ(scoNomme(travail / ecrits[k]), "Bon");
  }
}

TEST_F(PartitionTest, TheHelpChainStoppedEarlyLeavesTheClipboardAlone) {
  d.clipboard = "avant";
  // The third box is cancelled, which stops the chain before the text is copied.
  d.answers = {plat::Answer::OK, plat::Answer::OK, plat::Answer::Cancel};
  app.menuClick("mnuAidePartition");
  EXPECT_EQ(d.clipboard, "avant");
  d.answers.clear();
  app.menuClick("mnuAidePartition");
  EXPECT_NE(d.clipboard, "avant");
  // The last occurrence of the text starts at the clipboard's length minus its own, which means
  // the clipboard ends with it.
  EXPECT_EQ(d.clipboard.rfind(app.texts[948]), d.clipboard.size() - app.texts[948].size());
}

TEST_F(PartitionTest, EachPlacementRunTwiceGivesTheSameLayout) {
  serie(1, {marque("1", 1, .1f)});
  // Pairs a screen with the method that lays it out, so that one loop runs them all.
  struct Cas {
    int ecran;
    void (score::Partition::*placement)();
  };
  for (const Cas& c : {Cas{app::EcranDurees, &score::Partition::AfficherEcranDureesPic4},
                       Cas{app::EcranVelocites, &score::Partition::AfficherEcranTempoPic4},
                       Cas{app::EcranKeyPCNotes, &score::Partition::AfficherEcranKeyPcPic4},
                       Cas{app::EcranSaisiePiano, &score::Partition::AfficherEcranPianoPic4},
                       Cas{app::EcranPhrases, &score::Partition::AfficherEcranPhrasesPic4},
                       Cas{app::EcranParcours, &score::Partition::AfficherEcranParcoursPic4}}) {
    app.screen.set(c.ecran);
    (pa.*c.placement)();
    // Rectangles after the first run. A placement that shifted a control by an amount instead of
    // setting its place would move it again on the second run.
    std::vector<plat::Rect> premier;
    for (const auto& ctl : app.form.controls()) premier.push_back(ctl.r);
    (pa.*c.placement)();
    // Steps through the saved rectangles alongside the controls, which relies on the form listing
    // them in the same order both times.
    size_t k = 0;
    for (const auto& ctl : app.form.controls()) {
      EXPECT_EQ(ctl.r.top, premier[k].top) << c.ecran << " " << ctl.name;
      EXPECT_EQ(ctl.r.height, premier[k].height) << c.ecran << " " << ctl.name;
      ++k;
    }
    EXPECT_TRUE(app.form.ctl("Picture4").visible) << c.ecran;
  }
}

}  // namespace

// The pane's scroll bar and mouse as the program wires them: the bar's
// change turns the band (the pane's source follows), the pointer kept by a
// move, a Shift + left release on the pane lays a Stop mark there.
TEST_F(PartitionTest, TheScrollBarAndThePanesMouseReachTheScoreAsWired) {
  serie(1, {marque("1", 1, .1f)});
  plat::Form& f = app.form;
  const plat::Control& v = f.ctl("VScroll2");
  EXPECT_TRUE(v.visible);
  EXPECT_EQ(v.scrollMax, score::kMaxDefilement);
  EXPECT_EQ(v.largeChange, score::kGrandPas);
  EXPECT_EQ(v.smallChange, score::kPetitPas);
  // Moves the bar as a user would, through the form, so the wired handler has to pass the value on
  // to the pane.
  f.setScrollValue("VScroll2", 15000);
  EXPECT_EQ(pa.Defilement, 15000);
  const plat::Control& p = f.ctl("Picture4");
  // This position puts the top of the band near the middle of the page, 450 of its 900 units; the
  // margin of 2 allows for rounding.
  EXPECT_NEAR(pa.HautBande, 60 * 15 / 2, 2);
  // The part of the picture shown, in page units: full width, 40 x 15 = 600, and the band's own
  // top and height.
  EXPECT_EQ(p.source, (plat::Area{0, double(pa.HautBande), 40 * 15, double(pa.HauteurBande)}));
  // The pane turned by the program moves the bar with it.
  tourner(1);
  EXPECT_EQ(v.scrollValue, pa.Defilement);
  EXPECT_LT(pa.Defilement, 15000);

  // The four numbers are button, shift state, x and y; a move with no button just records the
  // pointer.
  f.raiseMouse(f.mouseMoveEvents, "Picture4", -1, {0, 0, 500, 1200});
  EXPECT_EQ(pa.XPointeur, 500);
  EXPECT_EQ(pa.YPointeur, 1200);
  f.raiseMouse(f.mouseUpEvents, "Picture4", -1, {1, vk::ShiftMask, 500, 1200});
  ASSERT_EQ(pa.NbreInscriptions(), 2);
  // The Stop mark comes first because it was laid higher on the page than the mark at .1: the list
  // is kept in page order, not in order of entry.
  EXPECT_EQ(textes(), (std::vector<std::string>{"Stop", "1"}));
  EXPECT_TRUE(pa.ScoModifie);
  EXPECT_EQ(f.focus, "Fg2");
}

// A plain click on the pane leaves the keys with it, so that the number
// typed next is the mark's; a click that acted on a mark (Ctrl renumbers)
// gives them back to the grid, as a committed mark does.
TEST_F(PartitionTest, APlainClickKeepsTheKeysOnThePaneUntilTheMarkIsCommitted) {
  serie(1, {marque("1", 1, .1f)});
  plat::Form& f = app.form;
  // Repeats what a real click sets off, in order: focus, button release, click event. The focus
  // left at the end depends on all three, so calling one handler alone would not show it.
  auto cliquer = [&](int shift, double x, double y) {
    pointer(x, y);
    f.setFocus("Picture4");
    f.raiseMouse(f.mouseUpEvents, "Picture4", -1, {1, shift, double(pa.XPointeur), double(pa.YPointeur)});
    app.controlClicks.at("Picture4")(-1);
  };
  cliquer(0, .5, .25);
  EXPECT_EQ(f.focus, "Picture4");
  // The digit and then Return: committing the mark is what hands the keys back to the grid.
  for (int c : {int('5'), 13}) app.controlKeyPress.at("Picture4")(-1, c);
  EXPECT_EQ(textes(), (std::vector<std::string>{"1", "5"}));
  EXPECT_EQ(f.focus, "Fg2");
  // Ctrl with the left button raises the number by one, from 5 to 6.
  cliquer(vk::CtrlMask, .5, .25);
  EXPECT_EQ(textes(), (std::vector<std::string>{"1", "6"}));
  EXPECT_EQ(f.focus, "Fg2");
}
