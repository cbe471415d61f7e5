// The page pictures through Qt's readers: BMP and JPEG by their content,
// sizes from the headers, problems named, a part scaled smoothly from the
// cache, and the cache bounded in memory; the fake of the logic tests agrees
// with it on the same files. Then the picture boxes and scroll bars of the
// score pages in the window (offscreen): a box shows the part of its picture
// that its control names, with the drawing over it and never a white erase;
// the scroll bar follows the model and the user's moves raise its change;
// the mouse and the keys of a box reach the program in the box's scale.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QScrollBar>
#include <filesystem>
#include <fstream>

#include "platform/Fakes.h"
#include "platform/qt/QtPictures.h"
#include "support/TestApp.h"
#include "views/PictureBoxView.h"
#include "views/Utilisateur.h"

namespace {

namespace fs = std::filesystem;
using plat::PictureProblem;

// A picture in four coloured quarters: red, green / blue, black.
QImage quartiers(int w, int h) {
  QImage im(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      im.setPixel(x, y, y < h / 2 ? (x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                  : (x < w / 2 ? qRgb(0, 0, 255) : qRgb(0, 0, 0)));
  return im;
}

// A BMP whose header claims `w` x `h` pixels (its data are those of a 2 x 2).
void enTeteBmp(const fs::path& p, uint32_t w, uint32_t h) {
  plat::FakePictures::writeBmp(p, 2, 2);
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(18);
  for (uint32_t v : {w, h})
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

class ScorePictures : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ensureQtApp(); }
  testing_support::TempDir temp;
  std::string chemin(const char* nom) const { return (temp.path() / nom).string(); }
  void tronquer(const char* nom, double part) {
    fs::resize_file(temp.path() / nom, static_cast<uintmax_t>(fs::file_size(temp.path() / nom) * part));
  }
};

TEST_F(ScorePictures, EachFileGivesItsSizeOrItsProblemAndTheFakeAgrees) {
  ASSERT_TRUE(quartiers(80, 120).save(QString::fromStdString(chemin("Page1.bmp")), "BMP"));
  ASSERT_TRUE(quartiers(80, 120).save(QString::fromStdString(chemin("Page2.jpg")), "JPEG"));
  ASSERT_TRUE(quartiers(80, 120).save(QString::fromStdString(chemin("Page3.JPG")), "JPEG"));
  ASSERT_TRUE(quartiers(80, 120).save(QString::fromStdString(chemin("Png.bmp")), "PNG"));
  ASSERT_TRUE(quartiers(80, 120).save(QString::fromStdString(chemin("Court.bmp")), "BMP"));
  tronquer("Court.bmp", 0.5);
  ASSERT_TRUE(quartiers(400, 300).save(QString::fromStdString(chemin("Court.jpg")), "JPEG"));
  tronquer("Court.jpg", 0.6);
  plat::FakePictures::writeBmp(temp.path() / "Fausse.bmp", 33, 17);
  std::ofstream(temp.path() / "Vide.jpg") << "";
  enTeteBmp(temp.path() / "Enorme.bmp", 40000, 40000);
  struct Cas {
    const char* nom;
    PictureProblem taille, chargement;
    int largeur, hauteur;
    bool faussePareille;  // the fake gives the same answers
  };
  const Cas cas[] = {
      {"Page1.bmp", PictureProblem::None, PictureProblem::None, 80, 120, true},
      {"Page2.jpg", PictureProblem::None, PictureProblem::None, 80, 120, true},
      {"Page3.JPG", PictureProblem::None, PictureProblem::None, 80, 120, true},
      {"Png.bmp", PictureProblem::NotBmpOrJpeg, PictureProblem::NotBmpOrJpeg, 0, 0, true},
      {"Court.bmp", PictureProblem::None, PictureProblem::Corrupt, 80, 120, true},
      {"Court.jpg", PictureProblem::None, PictureProblem::Corrupt, 400, 300, false},
      {"Fausse.bmp", PictureProblem::None, PictureProblem::None, 33, 17, true},
      {"Vide.jpg", PictureProblem::NotBmpOrJpeg, PictureProblem::NotBmpOrJpeg, 0, 0, true},
      {"Absente.bmp", PictureProblem::Missing, PictureProblem::Missing, 0, 0, true},
      {"Enorme.bmp", PictureProblem::TooLarge, PictureProblem::TooLarge, 0, 0, false},
  };
  plat::QtPictures pics;
  plat::FakePictures fausse;
  for (const Cas& c : cas) {
    const plat::PictureInfo t = pics.size(chemin(c.nom));
    EXPECT_EQ(t.problem, c.taille) << c.nom << " " << t.reason;
    EXPECT_EQ(t.width, c.largeur) << c.nom;
    EXPECT_EQ(t.height, c.hauteur) << c.nom;
    const plat::PictureInfo l = pics.load(chemin(c.nom));
    EXPECT_EQ(l.problem, c.chargement) << c.nom << " " << l.reason;
    EXPECT_EQ(l.reason.empty(), l.ok()) << c.nom;
    if (!c.faussePareille) continue;
    EXPECT_EQ(fausse.size(chemin(c.nom)).problem, c.taille) << c.nom;
    EXPECT_EQ(fausse.size(chemin(c.nom)).width, c.largeur) << c.nom;
    EXPECT_EQ(fausse.load(chemin(c.nom)).problem, c.chargement) << c.nom;
  }
}

TEST_F(ScorePictures, AnA3ColourScanAt600DpiIsWithinQtsAllocationLimit) {
  plat::QtPictures pics;
  // 7016 x 9921 pixels of 4 bytes: about 280 MB.
  EXPECT_GE(QImageReader::allocationLimit(), 280);
  enTeteBmp(temp.path() / "A3.bmp", 7016, 9921);
  const plat::PictureInfo i = pics.size(chemin("A3.bmp"));
  EXPECT_TRUE(i.ok()) << i.reason;
  EXPECT_EQ(i.widthUnits(), 7016 * 15);
}

TEST_F(ScorePictures, APartIsScaledFromTheCacheToTheSizeAsked) {
  ASSERT_TRUE(quartiers(2400, 3200).save(QString::fromStdString(chemin("Page1.bmp")), "BMP"));
  plat::QtPictures pics;
  struct Cas {
    plat::Area source;  // page units
    QSize cible;
    QRgb milieu;
  };
  const double L = 2400 * 15, H = 3200 * 15;
  const Cas cas[] = {
      {{}, {300, 400}, qRgb(0, 0, 0)},                                  // the whole page: its centre is a corner
      {{L / 2, H / 2, L / 2, H / 2}, {200, 100}, qRgb(0, 0, 0)},        // the black quarter, enlarged across
      {{L / 2, 0, L / 2, H / 4}, {900, 300}, qRgb(0, 255, 0)},          // a band of the green quarter, enlarged
      {{0, H * 0.6, L / 4, H / 8}, {40, 20}, qRgb(0, 0, 255)},          // a small part, reduced
  };
  for (const Cas& c : cas) {
    const QImage im = pics.scaled(chemin("Page1.bmp"), c.source, c.cible);
    ASSERT_EQ(im.size(), c.cible);
    const QPoint m(c.cible.width() * 3 / 4, c.cible.height() * 3 / 4);
    EXPECT_EQ(QColor(im.pixel(m)).rgb(), QColor(c.milieu).rgb()) << c.cible.width();
  }
  EXPECT_TRUE(pics.scaled(chemin("Absente.bmp"), {}, {10, 10}).isNull());
}

TEST_F(ScorePictures, TheCacheKeepsThePageShownAndAsManyNeighboursAsItsBoundAllows) {
  for (const char* nom : {"P1.bmp", "P2.bmp", "P3.bmp", "P4.bmp"})
    ASSERT_TRUE(quartiers(1000, 1000).save(QString::fromStdString(chemin(nom)), "BMP"));
  // Each page holds about 4 MB and its halved copy 1 MB.
  plat::QtPictures pics(11u << 20);
  for (const char* nom : {"P1.bmp", "P2.bmp", "P3.bmp"}) ASSERT_TRUE(pics.load(chemin(nom)).ok());
  EXPECT_EQ(pics.cachedPaths().size(), 2u);  // the third did not fit with both others
  pics.keep({chemin("P2.bmp"), chemin("P1.bmp"), chemin("P3.bmp")});
  ASSERT_TRUE(pics.load(chemin("P1.bmp")).ok());
  pics.keep({chemin("P2.bmp"), chemin("P1.bmp"), chemin("P3.bmp")});
  EXPECT_EQ(pics.cachedPaths(), (std::vector<std::string>{chemin("P2.bmp"), chemin("P1.bmp")}));
  pics.keep({chemin("P4.bmp")});  // not decoded yet: the others go
  EXPECT_TRUE(pics.cachedPaths().empty());
  EXPECT_EQ(pics.cachedBytes(), 0u);
  // Pages kept before they are shown are decoded in the background, as many
  // as the bound holds, the first first.
  plat::QtPictures avance(11u << 20);
  avance.keep({chemin("P3.bmp"), chemin("P4.bmp"), chemin("P1.bmp")});
  avance.finishPrefetch();
  EXPECT_EQ(avance.cachedPaths(), (std::vector<std::string>{chemin("P3.bmp"), chemin("P4.bmp")}));
  // A page larger than the bound alone is still kept while it is shown.
  plat::QtPictures petite(1u << 20);
  ASSERT_TRUE(petite.load(chemin("P4.bmp")).ok());
  EXPECT_EQ(petite.cachedPaths(), std::vector<std::string>{chemin("P4.bmp")});
}

TEST_F(ScorePictures, TheMarksFontsOfferCourierNewWhenLiberationMonoStandsForIt) {
  plat::QtPictures pics;
  const std::vector<std::string> f = pics.fontFamilies();
  ASSERT_TRUE(QFontDatabase::hasFamily("Liberation Mono")) << "fonts-liberation2 is part of the stack";
  EXPECT_NE(std::find(f.begin(), f.end(), "Courier New"), f.end());
  EXPECT_EQ(plat::systemFamily("Courier New").toStdString(),
            QFontDatabase::families().contains("Courier New") ? "Courier New" : "Liberation Mono");
}

using view_test::Utilisateur;

class ScorePictureBox : public ::testing::Test {
 protected:
  Utilisateur u;
  std::string page = (u.t.dir.path() / "Page1.bmp").string();
  void SetUp() override { ASSERT_TRUE(quartiers(400, 600).save(QString::fromStdString(page), "BMP")); }
  // A box of the program's own, placed and shown.
  plat::Control& boite(const char* nom = "Picture4") {
    plat::Control& c = u.t->form.add(nom, plat::Kind::Picture);
    c.r = {4200, 600, 3600, 6000};
    c.visible = true;
    c.backColor = plat::kWindowColour;
    c.scaleToTwips(u.t->surface);
    return c;
  }
  QImage vue(const char* nom = "Picture4") {
    u.w.sync();
    QWidget* w = u.w.widgetFor(nom);
    return w ? w->grab().toImage() : QImage();
  }
  void souris(QEvent::Type type, const char* nom, QPointF at, Qt::MouseButton b, Qt::KeyboardModifiers m = {}) {
    QWidget* w = u.w.widgetFor(nom);
    ASSERT_NE(w, nullptr);
    QMouseEvent e(type, at, w->mapToGlobal(at), b, type == QEvent::MouseButtonRelease ? Qt::NoButton : b, m);
    QApplication::sendEvent(w, &e);
  }
};

TEST_F(ScorePictureBox, TheScorePicturesAreShownByThePictureBoxView) {
  for (const char* nom : {"Picture2", "Picture3", "Picture4"}) {
    boite(nom);
    u.w.sync();
    EXPECT_NE(dynamic_cast<views::PictureBoxView*>(u.w.widgetFor(nom)), nullptr) << nom;
  }
}

TEST_F(ScorePictureBox, TheBoxShowsThePartOfThePictureItsSourceNames) {
  plat::Control& c = boite();
  c.picture = page;
  const double L = 400 * 15, H = 600 * 15;
  struct Cas {
    plat::Area source;
    QRgb haut, bas;  // a quarter and three quarters down the box, at a quarter across
  };
  const Cas cas[] = {
      {{}, qRgb(255, 0, 0), qRgb(0, 0, 255)},
      {{L / 2, 0, L / 2, H / 2}, qRgb(0, 255, 0), qRgb(0, 255, 0)},
      {{0, H / 4, L / 2, H / 2}, qRgb(255, 0, 0), qRgb(0, 0, 255)},
      {{L / 2, H / 2, L / 2, H / 2}, qRgb(0, 0, 0), qRgb(0, 0, 0)},
  };
  for (const Cas& k : cas) {
    c.source = k.source;
    const QImage im = vue();
    ASSERT_FALSE(im.isNull());
    const int x = im.width() / 4;
    EXPECT_EQ(QColor(im.pixel(x, im.height() / 4)).rgb(), QColor(k.haut).rgb()) << k.source.left;
    EXPECT_EQ(QColor(im.pixel(x, im.height() * 3 / 4)).rgb(), QColor(k.bas).rgb()) << k.source.left;
  }
}

TEST_F(ScorePictureBox, TheDrawingGoesOverThePictureAndAClearShowsThePictureAgain) {
  plat::Control& c = boite();
  c.picture = page;
  c.source = {0, 0, 400 * 15 / 2.0, 600 * 15 / 2.0};  // the red quarter
  const double cx = c.scaleWidth / 2, cy = c.scaleHeight / 2;
  c.circle(cx, cy, c.scaleWidth / 10, plat::kBlue);
  c.drawWidth = 5;
  c.line(0, c.scaleHeight / 10, c.scaleWidth, c.scaleHeight / 10, plat::kBlack);
  QImage im = vue();
  EXPECT_EQ(QColor(im.pixel(im.width() / 2, im.height() / 2)).rgb(), QColor(0, 0, 255).rgb());
  EXPECT_EQ(QColor(im.pixel(im.width() / 3, im.height() / 10)).rgb(), QColor(0, 0, 0).rgb());
  EXPECT_EQ(QColor(im.pixel(im.width() / 4, im.height() * 3 / 4)).rgb(), QColor(255, 0, 0).rgb());
  c.cls();
  im = vue();
  EXPECT_EQ(QColor(im.pixel(im.width() / 2, im.height() / 2)).rgb(), QColor(255, 0, 0).rgb());
}

TEST_F(ScorePictureBox, ABoxWithoutPictureShowsItsBackColourNotWhite) {
  plat::Control& c = boite("Picture3");
  c.backColor = plat::kCyan;  // blue and green
  QImage im = vue("Picture3");
  EXPECT_EQ(QColor(im.pixel(im.width() / 2, im.height() / 2)).rgb(), QColor(0, 255, 255).rgb());
  c.backColor = plat::kWindowColour;
  im = vue("Picture3");
  EXPECT_EQ(QColor(im.pixel(im.width() / 2, im.height() / 2)).rgb(),
            u.w.palette().color(QPalette::Window).rgb());
  // A missing picture: the back colour still, no white box.
  c.picture = (u.t.dir.path() / "Absente.bmp").string();
  im = vue("Picture3");
  EXPECT_EQ(QColor(im.pixel(im.width() / 2, im.height() / 2)).rgb(),
            u.w.palette().color(QPalette::Window).rgb());
}

TEST_F(ScorePictureBox, TheScrollBarFollowsTheModelAndTheUsersMovesRaiseItsChange) {
  plat::Control& sb = u.t->form.add("VScroll2", plat::Kind::ScrollBar);
  sb.r = {600, 0, 6000, 360};
  sb.visible = true;
  sb.scrollMax = 30000;
  sb.largeChange = 4095;
  sb.smallChange = 409;
  std::vector<int> vus;
  u.t->form.changeEvents["VScroll2"] = [&](int) { vus.push_back(u.t->form.ctl("VScroll2").scrollValue); };
  u.w.sync();
  auto* w = qobject_cast<QScrollBar*>(u.w.widgetFor("VScroll2"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->orientation(), Qt::Vertical);
  EXPECT_EQ(w->maximum(), 30000);
  EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
  w->triggerAction(QAbstractSlider::SliderPageStepAdd);
  w->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(vus, (std::vector<int>{4095, 4504}));
  // A value set by the program moves the bar and raises no second change.
  u.t->form.setScrollValue("VScroll2", 12000);
  u.w.sync();
  EXPECT_EQ(w->value(), 12000);
  EXPECT_EQ(vus, (std::vector<int>{4095, 4504, 12000}));
  w->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(sb.scrollValue, 30000);
  EXPECT_EQ(vus.size(), 4u);
}

TEST_F(ScorePictureBox, MouseEventsComeInTheBoxsTwipsThenTheClickAndTheBoxTakesTheFocus) {
  plat::Control& c = boite();
  u.w.sync();
  std::vector<std::string> vus;
  auto noter = [&](const char* quoi) {
    return [&vus, quoi](int, const plat::MouseEvent& m) {
      vus.push_back(std::string(quoi) + " " + std::to_string(m.button) + " " + std::to_string(m.shift) + " " +
                    std::to_string(static_cast<int>(std::lround(m.x))) + " " +
                    std::to_string(static_cast<int>(std::lround(m.y))));
    };
  };
  u.t->form.mouseDownEvents["Picture4"] = noter("down");
  u.t->form.mouseMoveEvents["Picture4"] = noter("move");
  u.t->form.mouseUpEvents["Picture4"] = noter("up");
  u.t->controlClicks["Picture4"] = [&](int) { vus.push_back("click"); };
  QWidget* w = u.w.widgetFor("Picture4");
  ASSERT_NE(w, nullptr);
  // The middle of the box, in twips: half its width and height.
  const QPointF milieu(w->width() / 2.0, w->height() / 2.0);
  const int mx = static_cast<int>(std::lround(c.scaleWidth / w->width() * milieu.x()));
  const int my = static_cast<int>(std::lround(c.scaleHeight / w->height() * milieu.y()));
  const std::string at = std::to_string(mx) + " " + std::to_string(my);
  souris(QEvent::MouseMove, "Picture4", milieu, Qt::NoButton);
  souris(QEvent::MouseButtonPress, "Picture4", milieu, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(u.t->form.focus, "Picture4");
  souris(QEvent::MouseButtonRelease, "Picture4", milieu, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
  souris(QEvent::MouseButtonPress, "Picture4", milieu, Qt::RightButton, Qt::AltModifier);
  souris(QEvent::MouseButtonRelease, "Picture4", milieu, Qt::RightButton, Qt::AltModifier);
  EXPECT_EQ(vus, (std::vector<std::string>{"move 0 0 " + at, "down 1 3 " + at, "up 1 3 " + at, "click",
                                           "down 2 4 " + at, "up 2 4 " + at}));
  EXPECT_NEAR(mx, c.r.width * u.t->surface.FacteurLargeur / 2, 30);
}

TEST_F(ScorePictureBox, KeysTypedOnTheBoxReachItsHandlers) {
  boite();
  std::vector<int> vus;
  u.t->controlKeyPress["Picture4"] = [&](int, int ascii) { vus.push_back(ascii); };
  u.t->controlKeyUp["Picture4"] = [&](int, int code, int) { vus.push_back(-code); };
  u.t->form.setFocus("Picture4");
  u.w.sync();
  QWidget* w = u.w.widgetFor("Picture4");
  ASSERT_NE(w, nullptr);
  for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(type, Qt::Key_5, Qt::NoModifier, 14, 0, 0, "5");
    QApplication::sendEvent(w, &e);
  }
  EXPECT_EQ(vus, (std::vector<int>{'5', -'5'}));
}

}  // namespace
