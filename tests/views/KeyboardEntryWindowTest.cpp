// The computer-keyboard screens at the window: keys go to the window's own
// handlers before the grid (key preview), the main keyboard's "-" and "+"
// arrive by the character typed, the clef picture takes clicks and the
// window paints the staff.
#include <QApplication>
#include <QImage>
#include <QFocusEvent>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "pitch/FichierKey.h"
#include "support/PortDoubles.h"
#include "views/Utilisateur.h"

namespace {

using view_test::Utilisateur;

struct SaisieFenetre : Utilisateur {
  std::vector<int> basGrille, caracteresGrille;  // what reached the grid's own handlers
  std::vector<int> etatMajVuParLaGrille;         // EtatMaj when the grid's key-down began

  explicit SaisieFenetre(QSize taille = QSize(1200, 860)) : Utilisateur(taille) {
    versClavier();
    t->form.keyPreview = true;  // as the screen's set-up leaves it
    t->portee.PorteeClefSol();
    w.sync();
    // The grid's own handlers, as the program installed them, watched.
    plat::GridControl& fg = t->grid.Fg2(0);
    auto bas = fg.KeyDown;
    fg.KeyDown = [this, bas](int& code, int shift) {
      basGrille.push_back(code);
      etatMajVuParLaGrille.push_back(t->grid.EtatMaj());
      bas(code, shift);
    };
    auto car = fg.KeyPress;
    fg.KeyPress = [this, car](int& ascii) {
      caracteresGrille.push_back(ascii);
      car(ascii);
    };
  }

  QWidget* canevas() { return w.centralWidget(); }
  // The pixel of the window at logical point (x, y).
  QPoint pixel(double x, double y) {
    return QPoint(static_cast<int>(x * canevas()->width() / 12000.0),
                  static_cast<int>(y * canevas()->height() / 8295.0));
  }
  // The darkest grey within two pixels above and below a logical point.
  static int plusSombre(const QImage& img, QPoint p) {
    int m = 255;
    for (int dy = -2; dy <= 2; ++dy) m = std::min(m, qGray(img.pixel(p.x(), p.y() + dy)));
    return m;
  }
};

TEST(KeyboardEntryWindow, KeysGoToTheWindowsHandlersBeforeTheGrid) {
  SaisieFenetre u;
  // Without a score a writing key of the letters stage ends with its code
  // set to 0: the grid's key-down does not see it.
  u.presser(Qt::Key_Z, "z", 52);
  EXPECT_TRUE(u.basGrille.empty());
  // Moves are the grid's.
  u.presser(Qt::Key_Down, "", 116);
  EXPECT_EQ(u.basGrille, std::vector<int>{plat::vk::Down});
  u.basGrille.clear();
  u.etatMajVuParLaGrille.clear();

  // With a score loaded the key goes on to the grid, after the window's
  // handler has seen it (Ctrl: EtatMaj 9 before the grid's key-down ran).
  u.t->PartitionChargee = true;
  u.appuyer(Qt::Key_Control, "", 37, Qt::ControlModifier);
  ASSERT_EQ(u.basGrille.size(), 1u);
  EXPECT_EQ(u.basGrille[0], plat::vk::Control);
  EXPECT_EQ(u.etatMajVuParLaGrille[0], 9);
  u.relacher(Qt::Key_Control, "", 37);
}

TEST(KeyboardEntryWindow, TheMainKeyboardsMinusAndPlusArriveByTheCharacterTyped) {
  SaisieFenetre u;
  u.t->PartitionChargee = true;  // the codes then reach the grid, where the test reads them
  struct Cas {
    Qt::Key key;
    const char* texte;
    quint32 scan;
    Qt::KeyboardModifiers mods;
    int attendu;
  };
  const Cas cas[] = {
      {Qt::Key_Minus, "-", 15, Qt::NoModifier, 189},     // French: the 6 key
      {Qt::Key_Plus, "+", 21, Qt::ShiftModifier, 187},   // French: Shift and the = key
      {Qt::Key_Minus, "-", 82, Qt::KeypadModifier, 109},
      {Qt::Key_Plus, "+", 86, Qt::KeypadModifier, 107},
      {Qt::Key_Apostrophe, "'", 13, Qt::NoModifier, 52},  // the bar line by its key
  };
  // A key signature first: without one the bar line is refused.
  u.presser(Qt::Key_K, "k", 45);
  for (const Cas& c : cas) {
    u.basGrille.clear();
    u.presser(c.key, QString::fromLatin1(c.texte), c.scan, c.mods);
    ASSERT_EQ(u.basGrille.size(), 1u) << c.texte;
    EXPECT_EQ(u.basGrille[0], c.attendu) << c.texte;
  }
  // Elsewhere the French "-" stays the 6 key.
  u.t->form.keyPreview = false;
  u.basGrille.clear();
  u.presser(Qt::Key_Minus, "-", 15);
  ASSERT_EQ(u.basGrille.size(), 1u);
  EXPECT_EQ(u.basGrille[0], '6');
}

TEST(KeyboardEntryWindow, ACharacterTheWindowTakesDoesNotReachTheGrid) {
  SaisieFenetre u;
  testing_support::PortDoubles doubles(*u.t);
  int volet = 0;
  doubles.AfficherEcranKeyPcPic4 = [&] { ++volet; };
  u.presser(Qt::Key_Percent, "%", 48, Qt::ShiftModifier);
  EXPECT_EQ(volet, 1);
  for (int c : u.caracteresGrille) EXPECT_NE(c, '%');
}

// Ctrl+Q is the score pane's mode, not Q's move to the next key signature:
// after it the cursor is still on the note just typed, and "-" lowers that
// note again rather than take a sharp off the key signature.
TEST(KeyboardEntryWindow, CtrlQLeavesTheCursorOnTheNoteJustTyped) {
  SaisieFenetre u;
  const tl::Song& s = u.t->song;
  u.taper("k+c-");  // one sharp; C lowered to B
  ASSERT_EQ(s.table.get(2, 1).substr(0, 3), "K#1");
  ASSERT_EQ(s.LigneCurseur, 3);
  ASSERT_EQ(s.table.get(3, 1).substr(0, 2), "59");
  u.appuyer(Qt::Key_Control, "", 37, Qt::ControlModifier);
  u.appuyer(Qt::Key_Q, "\x11", 24, Qt::ControlModifier);
  u.relacher(Qt::Key_Q, "\x11", 24, Qt::ControlModifier);
  u.relacher(Qt::Key_Control, "", 37);
  EXPECT_EQ(s.LigneCurseur, 3);
  u.taper("-");
  EXPECT_EQ(s.table.get(2, 1).substr(0, 3), "K#1");
  EXPECT_EQ(s.table.get(3, 1).substr(0, 2), "58");
  // Q alone still goes to the key signature.
  u.taper("q");
  EXPECT_EQ(s.LigneCurseur, 2);
}

// The octave stage: Ctrl held, Enter stacks E above C as a chord, and "+"
// typed while Ctrl is still down raises the stacked note a semitone; the
// keypad's "-" then lowers it again, and Ctrl let go closes the chord.
TEST(KeyboardEntryWindow, TheNoteStackedWithCtrlIsCorrectedWhileCtrlIsDown) {
  SaisieFenetre u;
  const tl::Song& s = u.t->song;
  auto hauteur = [&s](int32_t r) { return std::stoi(s.table.get(r, 1)); };
  u.taper("kce");
  u.cliquer("cmdRecord");
  ASSERT_EQ(u.t->screen.EcranCourant, app::EcranKeyPCOctaves);
  u.taper("\r");  // C
  ASSERT_EQ(s.LigneCurseur, 3);
  u.appuyer(Qt::Key_Control, "", 37, Qt::ControlModifier);
  u.presser(Qt::Key_Return, "\r", 36, Qt::ControlModifier);  // E stacked above C
  ASSERT_EQ(s.LigneCurseur, 4);
  ASSERT_EQ(hauteur(4), 64);
  u.appuyer(Qt::Key_Shift, "", 50, Qt::ControlModifier | Qt::ShiftModifier);
  u.presser(Qt::Key_Plus, "+", 21, Qt::ControlModifier | Qt::ShiftModifier);
  u.relacher(Qt::Key_Shift, "", 50, Qt::ControlModifier);
  EXPECT_EQ(hauteur(4), 65);
  u.presser(Qt::Key_Minus, "-", 82, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(hauteur(4), 64);
  u.presser(Qt::Key_Plus, "+", 86, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(hauteur(4), 65);
  u.relacher(Qt::Key_Control, "", 37);
  EXPECT_EQ(hauteur(3), 60);
  EXPECT_EQ(s.table.get(3, 2), "=");
  EXPECT_EQ(s.table.get(4, 2), "=") << "one chord";
  EXPECT_EQ(u.t.dialogs.beeps, 0);
}

TEST(KeyboardEntryWindow, AClickOnTheClefPictureTurnsToTheNextClef) {
  SaisieFenetre u;
  u.t->screen.set(app::EcranKeyPCOctaves);
  u.t->portee.PorteeClefSol();
  u.w.sync();
  QWidget* image = u.w.widgetFor("Image1", 0);
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->isVisible());
  const QPointF centre = QRectF(image->rect()).center();
  QMouseEvent appui(QEvent::MouseButtonPress, centre, image->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(image, &appui);
  QMouseEvent relache(QEvent::MouseButtonRelease, centre, image->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(image, &relache);
  EXPECT_EQ(u.t->etatKeyPC.ClefKeyPC, 2);
  EXPECT_EQ(u.t->etatKeyPC.OctaveFlash, 4);
  EXPECT_FALSE(image->isVisible());
  QWidget* fa = u.w.widgetFor("Image1", 1);
  ASSERT_NE(fa, nullptr);
  EXPECT_TRUE(fa->isVisible());
  EXPECT_FALSE(qobject_cast<QLabel*>(fa)->pixmap().isNull());  // cleffa.bmp from the program folder
}

TEST(KeyboardEntryWindow, TheWindowPaintsTheStaffAndTheBall) {
  SaisieFenetre u;
  const double s = u.t->portee.ecart();
  auto ligne = [s](int i) { return s * i + 500; };
  // The ball on the first ledger line below the staff, then on the G line.
  u.t->song.table.set(1, 1, "60 - C5");
  u.t->grid.setNomsLettres(true);
  u.t->portee.AfficherBouleKeyPC(1, "");
  u.w.sync();
  QImage img = u.canevas()->grab().toImage();
  EXPECT_LT(SaisieFenetre::plusSombre(img, u.pixel(4950, ligne(15))), 60);  // the ball
  EXPECT_LT(SaisieFenetre::plusSombre(img, u.pixel(4300, ligne(10))), 80);  // the top staff line
  EXPECT_GT(qGray(img.pixel(u.pixel(4950, ligne(10) + s / 2))), 200);      // the space below it
  EXPECT_EQ(QColor(img.pixel(u.pixel(3600, 2000))), QColor(Qt::red));     // the frame

  u.t->song.table.set(1, 1, "67 - G5");
  u.t->portee.AfficherBouleKeyPC(1, "");
  u.w.sync();
  img = u.canevas()->grab().toImage();
  EXPECT_LT(SaisieFenetre::plusSombre(img, u.pixel(4950, ligne(13))), 60);
  // The ledger line is whole where the ball stood; white above and below it.
  for (double x : {4800.0, 4950.0, 5100.0})
    EXPECT_LT(SaisieFenetre::plusSombre(img, u.pixel(x, ligne(15))), 80) << x;
  EXPECT_GT(qGray(img.pixel(u.pixel(4950, ligne(15) - 0.25 * s))), 200);
  EXPECT_GT(qGray(img.pixel(u.pixel(4950, ligne(15) + 0.25 * s))), 200);
}

// Beside the score pane the staff is drawn small enough to stay above it,
// with the ball of the cursor row; without the pane it is drawn whole
// again. The pane shown by a new page series, by "%" (which hides the pane
// and shows it again on these screens), by a *.Key whose score opens with
// it and by "Ouvrir_Partition"; hidden by a new entry. At the test's usual
// size and at 1366 x 768.
TEST(KeyboardEntryWindow, BesideTheScorePaneTheStaffIsDrawnSmallAboveIt) {
  for (const QSize taille : {QSize(1200, 860), QSize(1366, 768)}) {
    SCOPED_TRACE(std::to_string(taille.width()) + " x " + std::to_string(taille.height()));
    SaisieFenetre u(taille);
    const pitch::EtatKeyPC& e = u.t->etatKeyPC;
    // The window as painted, compared with the drawing: with the pane, the
    // red frame, the lowest line and the ball all lie above the pane's top
    // edge; F5, the note of the cursor row, in the lowest space of the staff.
    auto verifier = [&](bool volet, bool boule, const char* quand) {
      SCOPED_TRACE(quand);
      u.w.sync();
      QWidget* panneau = u.w.widgetFor("Picture4");
      ASSERT_EQ(panneau && panneau->isVisible(), volet);
      const double s = u.t->portee.ecart();
      EXPECT_EQ(s, volet ? 153 : 232);
      double cadre = 0, ligne = 0, bas = 0;
      for (const plat::DrawOp& op : u.t->form.drawing) {
        if (op.kind == plat::DrawOp::Kind::FilledRect && op.color == plat::kRed) cadre = std::max(cadre, op.y2);
        if (op.kind == plat::DrawOp::Kind::Line) ligne = std::max(ligne, op.y1);
        if (op.kind == plat::DrawOp::Kind::FilledCircle && op.color == plat::kBlack) bas = op.y1 + op.x2;
      }
      EXPECT_EQ(cadre, volet ? 6400 * 0.66 : 6400);
      EXPECT_EQ(ligne, 23 * s + 500) << "the lowest ledger line";
      const QImage img = u.canevas()->grab().toImage();
      EXPECT_EQ(QColor(img.pixel(u.pixel(3600, cadre - 60))), QColor(Qt::red)) << "the frame's bottom edge";
      if (boule) {
        EXPECT_NEAR(e.BouleY, 13.5 * s + 500, 1) << "F5 in the lowest space of the staff";
        EXPECT_LT(SaisieFenetre::plusSombre(img, u.pixel(4950, e.BouleY)), 60) << "the ball";
      }
      if (volet) {
        const int haut = panneau->mapTo(u.canevas(), QPoint(0, 0)).y();
        for (double y : {cadre, ligne, bas}) EXPECT_LT(u.pixel(0, y).y(), haut) << y;
      }
    };
    u.taper("kcdef");
    ASSERT_EQ(u.t->song.LigneCurseur, 6);
    verifier(false, true, "no score");
    ASSERT_NO_FATAL_FAILURE(u.ouvrirPartition());
    verifier(true, true, "a new page series");
    u.presser(Qt::Key_Percent, "%", 48, Qt::ShiftModifier);
    verifier(true, true, "\"%\"");

    // The score and the entry saved, then a new entry: no pane.
    u.t.dialogs.openSaveAnswers.push_back(u.chemin("Pages.sco"));
    u.menu("mnuSousSco2");
    u.t.dialogs.openSaveAnswers.push_back(u.chemin("Saisie.Key"));
    u.menu("mnuSousKeyPC");
    ASSERT_FALSE(u.t->song.Modifie);
    u.menu("mnuNouveauKeyPC");
    verifier(false, false, "a new entry");
    u.t.dialogs.openSaveAnswers.push_back(u.chemin("Saisie.Key"));
    u.menu("mnuOuvrirKeyPC");
    ASSERT_EQ(u.t->song.LigneCurseur, 6);
    verifier(true, true, "the *.Key opened with its score");

    u.menu("mnuNouveauKeyPC");
    verifier(false, false, "a new entry again");
    u.t.dialogs.openSaveAnswers.push_back(u.chemin("Pages.sco"));
    u.menu("mnuOuvrirPartition");
    verifier(true, false, "Ouvrir_Partition");
  }
}

}  // namespace

// "Nouveau" of the File menu starts a new computer-keyboard entry: it stays
// with those screens and is not left in the durations screen's menu.
TEST(KeyboardEntryWindow, TheNewEntryItemStaysWithTheComputerKeyboardScreens) {
  Utilisateur u;
  auto nouveau = [&u] {
    const std::vector<std::string> vues = u.entrees(u.t->texts[327]);
    for (int n : {548, 669})
      if (std::find(vues.begin(), vues.end(), Utilisateur::lu(u.t->texts[n])) != vues.end()) return true;
    return false;
  };
  u.cliquer(0);
  u.cliquer(5);
  ASSERT_EQ(u.t->screen.EcranCourant, app::EcranKeyPCNotes);
  EXPECT_TRUE(nouveau());
  u.menu("mnuEcran1");
  EXPECT_FALSE(nouveau()) << "the start screen";
  u.cliquer(7);
  ASSERT_EQ(u.t->screen.EcranCourant, app::EcranDurees);
  EXPECT_FALSE(nouveau()) << "the durations screen";
}

// With the score shown beside the grid, the grid takes the cursor back to
// its row each time it gets the focus again (after a menu or a dialog). A
// row clicked, then a *.Key opened: the keys go on from the row in hand
// that the file gives; a note typed, a menu looked at, then "-" twice lowers
// that note twice. The row clicked before the opening stays as it was, and
// the row in hand saved is the note's. Without a score the same.
TEST(KeyboardEntryWindow, AfterAFileIsOpenedTheKeysChangeTheRowInHand) {
  for (bool partition : {true, false}) {
    SCOPED_TRACE(partition ? "score shown" : "no score");
    SaisieFenetre u;
    const tl::Song& s = u.t->song;
    const plat::GridControl& fg = u.t->grid.Fg2(0);
    QWidget* grille = u.w.widgetFor("Fg2", 0);
    // A menu or a dialog takes the focus from the grid, which gets it back
    // once it is closed.
    auto ailleurs = [&](const std::function<void()>& geste) {
      QFocusEvent sortie(QEvent::FocusOut, Qt::PopupFocusReason);
      QApplication::sendEvent(grille, &sortie);
      geste();
      QFocusEvent retour(QEvent::FocusIn, Qt::PopupFocusReason);
      QApplication::sendEvent(grille, &retour);
      u.w.sync();
    };
    u.taper("kcdef");
    ASSERT_EQ(s.NbreLignes, 6);
    if (partition) {
      ASSERT_NO_FATAL_FAILURE(u.ouvrirPartition());
    }
    u.t.dialogs.openSaveAnswers.push_back(u.chemin("Ouverte.Key"));
    ailleurs([&] { u.menu("mnuSousKeyPC"); });
    ASSERT_FALSE(s.Modifie);
    // Up to the first row, then a click on C.
    ASSERT_NO_FATAL_FAILURE(u.allerA(1, 1));
    ASSERT_NO_FATAL_FAILURE(u.cliquerCellule(3, 1));
    ASSERT_EQ(s.LigneCurseur, 3);
    ASSERT_EQ(s.table.get(3, 1).substr(0, 2), "60");

    u.t.dialogs.openSaveAnswers.push_back(u.chemin("Ouverte.Key"));
    ailleurs([&] { u.menu("mnuOuvrirKeyPC"); });
    ASSERT_EQ(s.NbreLignes, 6);
    EXPECT_EQ(u.w.widgetFor("Picture4")->isVisible(), partition);
    EXPECT_EQ(s.LigneCurseur, 6) << "the row in hand";
    EXPECT_EQ(fg.TextMatrix(fg.Row(), 0), "6");

    u.taper("c");
    ailleurs([&] { EXPECT_FALSE(u.entrees(u.t->texts[327]).empty()); });
    u.taper("--");
    ASSERT_EQ(s.NbreLignes, 7);
    EXPECT_EQ(s.table.get(7, 1).substr(0, 2), "58");
    EXPECT_EQ(s.table.get(3, 1).substr(0, 2), "60") << "the row clicked before the opening";
    EXPECT_EQ(s.LigneCurseur, 7);
    EXPECT_EQ(fg.TextMatrix(fg.Row(), 0), "7");

    u.t.dialogs.openSaveAnswers.push_back(u.chemin("Ouverte.Key"));
    ailleurs([&] { u.menu("mnuSousKeyPC"); });
    pitch::FichierKey lu;
    ASSERT_EQ(pitch::lireFichierKey(u.chemin("Ouverte.Key"), lu), pitch::LectureKey::Ok);
    EXPECT_EQ(lu.LigneCourante, 7);
  }
}
