// Pitches picked with the mouse on scanned pages, tried as a new user would
// in the window: the start screen's task "Notes par Scanner", a two-page
// series chosen in the open dialog, the four corners of a staff marked with
// the right button, its clef, track and key signature, notes clicked left to
// right (two with Shift held: a chord; Ctrl alone: a bar line), the status
// line and the note-read box, the *.sca saved from the File menu and opened
// again, the next page, and "Encodage des durées": the durations screen with
// the notes in its grid. Then three things a user met on the way: a list's
// choice that did not show, the recent *.sca of the File menu, and Ctrl with
// "+" or "-".
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <filesystem>

#include "common/NoteNames.h"
#include "score/EcranSouris.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/PictureBoxView.h"
#include "views/Utilisateur.h"

namespace fs = std::filesystem;

namespace {

// The generated pages: 1000 x 1400 pixels, one staff of five lines 12 pixels
// apart from x 80 to 920, its top line at `kHautPage1` (page 1) or
// `kHautPage2` (page 2). Page units are pixels x 15.
constexpr int kLargeurPage = 1000, kHauteurPage = 1400, kInterligne = 12;
constexpr int kGauche = 80, kDroite = 920, kHautPage1 = 200, kHautPage2 = 400;
constexpr double u(double pixels) { return pixels * 15; }

// A note clicked on a staff: its pixel on the page, the pitch read (G clef)
// and where the note-read box draws its head (the box's staff lines at
// 1000 .. 1600).
struct Note {
  const char* nom;
  int x;   // page pixel
  int dy;  // page pixels below the top line
  int32_t hauteur;
  double yCase;
};
constexpr Note kMi4{"E4 on the bottom line", 200, 48, 64, 1600};
constexpr Note kSol4{"G4 on the fourth line", 300, 36, 67, 1450};
constexpr Note kDo5{"C5 in the third space", 400, 18, 72, 1225};
constexpr Note kMi5{"E5 in the top space", 400, 6, 76, 1075};
constexpr Note kRe5{"D5 on the second line", 600, 12, 74, 1150};
constexpr Note kFa4{"F4 in the bottom space", 300, 42, 65, 1525};

class Utilisateur : public view_test::Utilisateur {
 public:
  score::EcranSouris& s() { return t->souris; }
  fs::path dossier() const { return t.dir.path() / "home"; }

  // A scanned page: white, a staff, and the note heads the user will click.
  void ecrirePage(const std::string& nom, int haut, std::initializer_list<Note> notes) {
    QImage im(kLargeurPage, kHauteurPage, QImage::Format_RGB32);
    im.fill(Qt::white);
    QPainter p(&im);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int k = 0; k < 5; ++k) p.drawRect(kGauche, haut + k * kInterligne - 1, kDroite - kGauche, 2);
    for (const Note& n : notes) p.drawEllipse(QPointF(n.x, haut + n.dy), 7, 5);
    p.end();
    ASSERT_TRUE(im.save(QString::fromStdString(chemin(nom)), "BMP"));
  }

  QWidget* vue() { return w.widgetFor("Picture2"); }
  QImage grab(const char* nom, int index = -1) {
    w.sync();
    QWidget* x = w.widgetFor(nom, index);
    return x && x->isVisible() ? x->grab().toImage() : QImage();
  }
  // The widget pixel where the view shows the page point (x, y) (page units).
  QPoint pixel(double x, double y) {
    QWidget* v = vue();
    return QPointF(s().versVueX(x) * v->width() / s().largeurVue(), s().versVueY(y) * v->height() / s().hauteurVue())
        .toPoint();
  }
  // A mouse button pressed and released on a widget.
  void cliquerWidget(QWidget* cible, QPoint at, Qt::MouseButton b, Qt::KeyboardModifiers m = Qt::NoModifier) {
    ASSERT_NE(cible, nullptr);
    ASSERT_TRUE(cible->isVisible());
    QMouseEvent bas(QEvent::MouseButtonPress, at, cible->mapToGlobal(at), b, b, m);
    QApplication::sendEvent(cible, &bas);
    QMouseEvent haut(QEvent::MouseButtonRelease, at, cible->mapToGlobal(at), b, Qt::NoButton, m);
    QApplication::sendEvent(cible, &haut);
    w.sync();
  }
  // A click on the page view where it shows the page pixel (x, y).
  void cliquerPage(int x, int y, Qt::MouseButton b, Qt::KeyboardModifiers m = Qt::NoModifier) {
    const QPoint at = pixel(u(x), u(y));
    ASSERT_TRUE(vue()->rect().contains(at)) << "page pixel " << x << ", " << y << " is not in view";
    cliquerWidget(vue(), at, b, m);
  }
  void cliquerNote(const Note& n, int haut, Qt::KeyboardModifiers m = Qt::NoModifier) {
    cliquerPage(n.x, haut + n.dy, Qt::LeftButton, m);
  }
  // The four corners of the staff whose top line is at `haut`, in the order
  // a user might click them.
  void coins(int haut) {
    const int bas = haut + 4 * kInterligne;
    for (auto [x, y] : {std::pair{kGauche, haut}, {kDroite, haut}, {kDroite, bas}, {kGauche, bas}})
      cliquerPage(x, y, Qt::RightButton);
  }
  // A line of a list box clicked.
  void choisir(int liste, int ligne) {
    auto* l = qobject_cast<QListWidget*>(w.widgetFor("lstPiste", liste));
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->isVisible());
    ASSERT_LT(ligne, l->count());
    cliquerWidget(l->viewport(), l->visualItemRect(l->item(ligne)).center(), Qt::LeftButton);
  }
  void cliquerLabel(const char* nom, int index) {
    QWidget* l = w.widgetFor(nom, index);
    ASSERT_NE(l, nullptr);
    cliquerWidget(l, l->rect().center(), Qt::LeftButton);
  }
  // The clef (picture 0 Sol), track 1 and, when asked, no key signature.
  void choixPortee(bool armature) {
    cliquerLabel("Image1", 0);
    choisir(0, 0);
    if (armature) {
      choisir(1, 0);
      choisir(2, 0);
    }
  }
  // Task 3 on a one-page series, a staff marked and chosen, and its first
  // note (E4) clicked.
  void premiereNote() {
    ecrirePage("Page1.bmp", kHautPage1, {kMi4, kSol4});
    cliquer(0);
    t.dialogs.openSaveAnswers = {chemin("Page1.bmp")};
    t.dialogs.answers = {plat::Answer::No};
    cliquer(3);
    ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisieSouris);
    coins(kHautPage1);
    choixPortee(true);
    cliquerNote(kMi4, kHautPage1);
  }
  // A key pressed or released on the widget that has the focus (Shift,
  // Ctrl, F2).
  void touche(Qt::Key k, bool presse) {
    QWidget* cible = w.widgetFor(t->form.focus, t->form.focusIndex);
    ASSERT_NE(cible, nullptr) << t->form.focus;
    const Qt::KeyboardModifiers m = !presse                ? Qt::NoModifier
                                    : k == Qt::Key_Shift   ? Qt::ShiftModifier
                                    : k == Qt::Key_Control ? Qt::ControlModifier
                                                           : Qt::NoModifier;
    const quint32 scan = k == Qt::Key_Shift ? 50 : k == Qt::Key_Control ? 37 : 68;
    QKeyEvent e(presse ? QEvent::KeyPress : QEvent::KeyRelease, k, m, scan, 0, 0, QString());
    QApplication::sendEvent(cible, &e);
    w.sync();
  }
  std::vector<int32_t> codes() {
    std::vector<int32_t> v;
    for (const score::NotePage& e : s().doc.notes) v.push_back(e.HauteursNotesPage);
    return v;
  }
  // The status line as a note of the G clef, no key signature and track 1
  // leaves it.
  std::string ligneEtat() const {
    const app::Texts& x = t.app->texts;
    return x[192] + "néant" + x[193] + "Sol" + x[194] + "0#" + x[195] + "1";
  }
  // The head drawn in the note-read box: its y in the box's units, -1 when none.
  double teteLue() {
    double y = -1;
    for (const plat::DrawOp& o : t->form.ctl("Picture3").drawing)
      if (o.kind == plat::DrawOp::Kind::FilledCircle) y = o.y1;
    return y;
  }
  std::string nom(int touche) { return tl::libelleNote(touche, t->grid.NomsLettres(), t->grid.NomsBemols()); }
};

bool sombre(QRgb p) { return qGray(p) < 100; }
bool clair(QRgb p) { return qGray(p) > 200; }
// Pixels of the note marks (red) and of the corner marks (violet).
int compter(const QImage& im, bool (*de)(QRgb)) {
  int n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) n += de(im.pixel(x, y));
  return n;
}
bool rouge(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool violet(QRgb p) { return qRed(p) > 150 && qGreen(p) < 60 && qBlue(p) > 150; }

}  // namespace

TEST(SaisieSourisWindow, NotesPickedOnScannedPagesAreSavedReopenedAndHandedToTheDurations) {
  Utilisateur us;
  testing_support::TestApp& t = us.t;
  score::EcranSouris& s = us.s();
  const app::Texts& tx = t->texts;
  us.ecrirePage("Page1.bmp", kHautPage1, {kMi4, kSol4, kDo5, kMi5, kRe5});
  us.ecrirePage("Page2.bmp", kHautPage2, {kFa4});

  // The start screen shows the task and its help, clear of the other buttons.
  us.cliquer(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  for (int b : {3, 4}) {
    QWidget* bouton = us.w.widgetFor("cmdBouton", b);
    ASSERT_TRUE(bouton && bouton->isVisible()) << "task button " << b;
    for (int autre = 1; autre <= 16; ++autre) {
      QWidget* a = us.w.widgetFor("cmdBouton", autre);
      if (autre == b || !a || !a->isVisible()) continue;
      EXPECT_FALSE(bouton->geometry().intersects(a->geometry())) << "buttons " << b << " and " << autre;
    }
  }
  EXPECT_EQ(qobject_cast<QAbstractButton*>(us.w.widgetFor("cmdBouton", 3))->text().toStdString(), tx[160]);

  // Its help first: the rules of the mouse entry, titled by the task.
  t.dialogs.shown.clear();
  us.cliquer(4);
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text.rfind(tx[393], 0), 0u);
  EXPECT_EQ(t.dialogs.shown[0].title, tx[160]);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);

  // "Notes par Scanner": Page1.bmp, Yes for another page, Page2.bmp, No.
  t.dialogs.openSaveAnswers = {us.chemin("Page1.bmp"), us.chemin("Page2.bmp")};
  t.dialogs.answers = {plat::Answer::Yes, plat::Answer::No};
  t.dialogs.shown.clear();
  us.cliquer(3);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisieSouris);
  ASSERT_EQ(s.NbrePagesSca(), 2);
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{tx[26], tx[26]}));
  ASSERT_NE(dynamic_cast<views::PictureBoxView*>(us.vue()), nullptr);
  ASSERT_TRUE(us.vue()->isVisible());
  for (const char* barre : {"VScroll1", "HScroll1"}) EXPECT_TRUE(us.w.widgetFor(barre)->isVisible()) << barre;
  EXPECT_EQ(us.label("lblLabel", 5), tx[10]);
  EXPECT_EQ(us.label("lblLabel", 6), tx[11]);
  // The screen's controls stand clear of each other (a pixel of rounding
  // allowed): no list covers the page label.
  {
    std::vector<std::pair<std::string, QWidget*>> vus;
    for (auto [nom, index] : std::initializer_list<std::pair<const char*, int>>{{"Picture2", -1},
                                                                                {"VScroll1", -1},
                                                                                {"HScroll1", -1},
                                                                                {"Picture3", -1},
                                                                                {"Image1", 0},
                                                                                {"Image1", 1},
                                                                                {"Image1", 2},
                                                                                {"lstPiste", 0},
                                                                                {"lstPiste", 1},
                                                                                {"lstPiste", 2},
                                                                                {"lblLabel", 5},
                                                                                {"lblLabel", 6}}) {
      QWidget* x = us.w.widgetFor(nom, index);
      ASSERT_TRUE(x && x->isVisible()) << nom << index;
      vus.emplace_back(std::string(nom) + std::to_string(index), x);
    }
    for (size_t i = 0; i < vus.size(); ++i)
      for (size_t j = i + 1; j < vus.size(); ++j)
        EXPECT_FALSE(vus[i].second->geometry().adjusted(1, 1, -1, -1).intersects(vus[j].second->geometry()))
            << vus[i].first << " and " << vus[j].first;
  }
  EXPECT_NE(t->form.caption.find("1/2"), std::string::npos) << t->form.caption;
  EXPECT_EQ(t->form.focus, "Picture2");
  // The view shows the page where the program reads it: a staff line dark,
  // the middle of a space white.
  QImage vu = us.grab("Picture2");
  const QPoint ligne = us.pixel(u(500), u(kHautPage1)), espace = us.pixel(u(500), u(kHautPage1 + kInterligne / 2));
  EXPECT_TRUE(sombre(vu.pixel(ligne))) << ligne.x() << "," << ligne.y();
  EXPECT_TRUE(clair(vu.pixel(espace)));

  // The four corners with the right button: the view zooms on the staff,
  // whose corners are marked in violet.
  us.coins(kHautPage1);
  ASSERT_EQ(s.PorteeCourante(), 1);
  ASSERT_TRUE(s.ClicPorteeAttendu);
  // Sorted, top-left first, each within a pixel of the view of where it was clicked.
  const std::array<int32_t, 4> xs{1200, 1200, 13800, 13800}, ys{3000, 3720, 3000, 3720};
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_NEAR(s.doc.portees[0].XCoinsPortees[c], xs[c], 20) << c;
    EXPECT_NEAR(s.doc.portees[0].YCoinsPortees[c], ys[c], 10) << c;
  }
  vu = us.grab("Picture2");
  EXPECT_GT(compter(vu, violet), 20);
  const QPoint haut = us.pixel(u(500), u(kHautPage1)), bas = us.pixel(u(500), u(kHautPage1 + 4 * kInterligne));
  EXPECT_GT(bas.y() - haut.y(), us.vue()->height() / 12) << "the staff is zoomed in";
  EXPECT_TRUE(sombre(vu.pixel(haut)));
  EXPECT_TRUE(sombre(vu.pixel(bas)));

  // A note before the staff's choices: the clef is asked for first.
  t.dialogs.shown.clear();
  us.cliquerNote(kMi4, kHautPage1);
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{tx[200]});
  EXPECT_EQ(s.NbreNotesPartition(), 0);

  // The G clef (its red bar shows), track 1, no sharp or flat.
  us.choixPortee(true);
  EXPECT_NE(us.label("lblLabel", 7), "(hidden)");
  EXPECT_EQ(us.label("lblLabel", 8), "(hidden)");
  EXPECT_EQ(us.label("lblLabel", 6), tx[123]);

  // Notes left to right; each shows in the status line and the note-read box.
  t.dialogs.shown.clear();
  for (const Note& n : {kMi4, kSol4}) {
    us.cliquerNote(n, kHautPage1);
    ASSERT_EQ(s.doc.notes.back().HauteursNotesPage, n.hauteur) << n.nom;
    EXPECT_EQ(us.label("lblLabel", 6), us.ligneEtat()) << n.nom;
    EXPECT_EQ(us.teteLue(), n.yCase) << n.nom;
    // The head in the box as the user sees it.
    QWidget* boite = us.w.widgetFor("Picture3");
    const QImage lu = us.grab("Picture3");
    ASSERT_FALSE(lu.isNull());
    const QPoint tete(int(700.0 / 1450 * boite->width()), int(n.yCase / 3000 * boite->height()));
    EXPECT_TRUE(sombre(lu.pixel(tete))) << n.nom;
  }
  // Shift held over two notes: a chord; Ctrl alone: a bar line.
  us.touche(Qt::Key_Shift, true);
  us.cliquerNote(kDo5, kHautPage1, Qt::ShiftModifier);
  us.cliquerNote(kMi5, kHautPage1, Qt::ShiftModifier);
  us.touche(Qt::Key_Shift, false);
  EXPECT_EQ(us.teteLue(), kMi5.yCase);
  us.touche(Qt::Key_Control, true);
  us.touche(Qt::Key_Control, false);
  EXPECT_EQ(us.label("lblLabel", 2), tx[155]);
  us.cliquerNote(kRe5, kHautPage1);
  EXPECT_EQ(us.label("lblLabel", 6), us.ligneEtat());
  EXPECT_EQ(us.teteLue(), kRe5.yCase);
  const std::vector<int32_t> saisis{64, 67, 3, 72, 76, -3, score::kMarqueCtrl, 74};
  ASSERT_EQ(us.codes(), saisis);
  EXPECT_TRUE(t.dialogs.messages().empty());
  EXPECT_TRUE(t->song.Modifie);
  // Each note is marked on the page, red and green.
  EXPECT_GT(compter(us.grab("Picture2"), rouge), 5 * 20);

  // Saved from the File menu.
  t.dialogs.openSaveAnswers = {us.chemin("Valse.Sca")};
  us.menu("mnuSousSca");
  const fs::path sca = us.dossier() / "Valse.sca";
  ASSERT_TRUE(fs::exists(sca));
  EXPECT_FALSE(t->song.Modifie);
  EXPECT_NE(t->form.caption.find("Valse.sca"), std::string::npos) << t->form.caption;

  // The start screen, then the task again on the saved file: the entries,
  // the staff, its choices and the marks are back.
  us.menu("mnuEcran1");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  EXPECT_FALSE(us.vue() && us.vue()->isVisible());
  t.dialogs.openSaveAnswers = {sca.string()};
  us.cliquer(3);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisieSouris);
  ASSERT_EQ(us.codes(), saisis);
  ASSERT_EQ(s.PorteeCourante(), 1);
  EXPECT_EQ(s.doc.pages[0].fichier, us.chemin("Page1.bmp"));
  EXPECT_NE(us.label("lblLabel", 7), "(hidden)");
  for (int liste : {0, 1, 2}) {
    auto* l = qobject_cast<QListWidget*>(us.w.widgetFor("lstPiste", liste));
    EXPECT_EQ(l->currentRow(), 0) << liste;
    EXPECT_EQ(t->form.ctl("lstPiste", liste).listIndex, 0) << liste;
    EXPECT_EQ(l->selectedItems().size(), 1) << "the choice shows in list " << liste;
  }
  // The lists' choices made again: the status line tells the next click.
  EXPECT_EQ(us.label("lblLabel", 6), tx[123]);
  EXPECT_EQ(us.teteLue(), kRe5.yCase);
  EXPECT_GT(compter(us.grab("Picture2"), rouge), 5 * 20);
  EXPECT_NE(t->form.caption.find("Valse.sca"), std::string::npos) << t->form.caption;

  // The next page: its own staff and choices, one note.
  us.cliquerLabel("lblLabel", 5);
  ASSERT_EQ(s.doc.PageSca, 2);
  EXPECT_NE(t->form.caption.find("2/2"), std::string::npos) << t->form.caption;
  EXPECT_EQ(us.label("lblLabel", 5), "Encodage des durées");
  us.coins(kHautPage2);
  ASSERT_EQ(s.PorteeCourante(), 2);
  us.choixPortee(false);
  t.dialogs.shown.clear();
  us.cliquerNote(kFa4, kHautPage2);
  ASSERT_EQ(s.doc.notes.back().HauteursNotesPage, kFa4.hauteur);
  EXPECT_EQ(s.doc.notes.back().PorteesNotesPage, 2);
  EXPECT_EQ(us.teteLue(), kFa4.yCase);

  // "Encodage des durées": not saved first (No), the durations (Yes).
  t.dialogs.answers = {plat::Answer::No, plat::Answer::Yes};
  us.cliquerLabel("lblLabel", 5);
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{tx[126], tx[125]}));
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  EXPECT_FALSE(us.vue() && us.vue()->isVisible());
  QWidget* grille = us.w.widgetFor("Fg2", 0);
  ASSERT_TRUE(grille && grille->isVisible());
  // The grid shows the notes in their order under the track row: the first
  // bar, the chord's two notes as one group (the first leaves it open), the
  // bar line, the note of page 2.
  const plat::GridControl& g = t->grid.Fg2(0);
  const std::vector<std::string> colonne1{"P",        "!", us.nom(64), us.nom(67), us.nom(72),
                                          us.nom(76), "!", us.nom(74), us.nom(65)};
  ASSERT_EQ(t->song.NbreLignes, static_cast<int32_t>(colonne1.size()));
  ASSERT_GE(g.Rows(), t->song.NbreLignes + 1);
  for (int r = 1; r <= t->song.NbreLignes; ++r) {
    EXPECT_EQ(g.TextMatrix(r, 1), colonne1[static_cast<size_t>(r - 1)]) << "row " << r;
    EXPECT_EQ(g.TextMatrix(r, 1), t->song.table.get(r, 1)) << "row " << r;
  }
  EXPECT_EQ(g.TextMatrix(7, 2), "2 / 2");
  EXPECT_TRUE(g.TextMatrix(5, 3).empty()) << "the chord goes on";
  EXPECT_FALSE(g.TextMatrix(6, 3).empty()) << "the chord ends";
  EXPECT_FALSE(t->song.Modifie);
}

// A list given the keyboard focus before anything was chosen in it makes its
// first entry current without selecting it (on the desktop this happens when
// the open dialog closes over the screen being set up). The choice the
// program then writes into the list's control (reopening a *.sca writes the
// key signature of the last entry) must show as selected.
TEST(SaisieSourisWindow, AChoiceTheProgramMakesShowsInAListThatHadTheFocus) {
  Utilisateur us;
  testing_support::TestApp& t = us.t;
  us.ecrirePage("Page1.bmp", kHautPage1, {});
  us.cliquer(0);
  t.dialogs.openSaveAnswers = {us.chemin("Page1.bmp")};
  t.dialogs.answers = {plat::Answer::No};
  us.cliquer(3);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisieSouris);
  auto* signe = qobject_cast<QListWidget*>(us.w.widgetFor("lstPiste", 1));
  ASSERT_NE(signe, nullptr);
  ASSERT_EQ(t->form.ctl("lstPiste", 1).listIndex, -1);
  QApplication::setActiveWindow(&us.w);
  signe->setFocus(Qt::OtherFocusReason);
  QFocusEvent entree(QEvent::FocusIn, Qt::OtherFocusReason);
  if (!signe->hasFocus()) QApplication::sendEvent(signe, &entree);  // offscreen: no active window
  ASSERT_EQ(signe->currentRow(), 0);
  ASSERT_TRUE(signe->selectedItems().empty());
  t->form.ctl("lstPiste", 1).listIndex = 0;  // "#"
  us.w.sync();
  EXPECT_EQ(signe->currentRow(), 0);
  EXPECT_EQ(signe->selectedItems().size(), 1) << "the choice shows";
}

// Once saved, the *.sca is listed in the File menu of the screen; choosing
// it there opens it again (after the question about the entries made since).
TEST(SaisieSourisWindow, TheScaListedInTheFileMenuOpensAgain) {
  Utilisateur us;
  testing_support::TestApp& t = us.t;
  score::EcranSouris& s = us.s();
  us.premiereNote();
  if (HasFatalFailure()) return;
  t.dialogs.openSaveAnswers = {us.chemin("Valse.sca")};
  us.menu("mnuSousSca");
  ASSERT_TRUE(fs::exists(us.dossier() / "Valse.sca"));
  // One more note, not saved; then "1  Valse" in the File menu, and No to
  // saving first.
  us.cliquerNote(kSol4, kHautPage1);
  ASSERT_EQ(us.codes(), (std::vector<int32_t>{64, 67}));
  QAction* recent = us.w.actionFor("mnuFichierRecent", 0);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->text().toStdString(), "1  Valse");
  t.dialogs.shown.clear();
  t.dialogs.answers = {plat::Answer::No};
  us.menu("mnuFichierRecent", 0);
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{t->texts[126]});
  EXPECT_TRUE(t.dialogs.openSaveRequests.size() == 2) << "no open dialog: the file chosen is opened";
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisieSouris);
  EXPECT_EQ(us.codes(), std::vector<int32_t>{64});
  EXPECT_EQ(s.PorteeCourante(), 1);
  EXPECT_FALSE(t->song.Modifie);
  EXPECT_NE(t->form.caption.find("Valse.sca"), std::string::npos) << t->form.caption;
  // The screen works as before: a note is read.
  us.cliquerNote(kSol4, kHautPage1);
  EXPECT_EQ(us.codes(), (std::vector<int32_t>{64, 67}));
}

// A listed *.sca that can no longer be read (damaged since it was saved) is
// refused with its reason, and the entries in hand stay on the screen, still
// to be saved, even after No to saving them first.
TEST(SaisieSourisWindow, AListedScaThatIsRefusedLeavesTheEntriesInHand) {
  Utilisateur us;
  testing_support::TestApp& t = us.t;
  us.premiereNote();
  if (HasFatalFailure()) return;
  t.dialogs.openSaveAnswers = {us.chemin("Valse.sca")};
  us.menu("mnuSousSca");
  ASSERT_TRUE(fs::exists(us.dossier() / "Valse.sca"));
  {
    const auto taille = fs::file_size(us.dossier() / "Valse.sca");
    fs::resize_file(us.dossier() / "Valse.sca", taille / 2);
  }
  us.cliquerNote(kSol4, kHautPage1);
  ASSERT_EQ(us.codes(), (std::vector<int32_t>{64, 67}));
  const std::string titre = t->form.caption;
  t.dialogs.shown.clear();
  t.dialogs.answers = {plat::Answer::No, plat::Answer::OK};
  us.menu("mnuFichierRecent", 0);
  const std::vector<std::string> vus = t.dialogs.messages();
  ASSERT_EQ(vus.size(), 2u);
  EXPECT_EQ(vus[0], t->texts[126]);
  EXPECT_EQ(vus[1].rfind(t->texts[422], 0), 0u) << vus[1];
  EXPECT_NE(vus[1].find("Valse.sca"), std::string::npos) << vus[1];
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisieSouris);
  EXPECT_EQ(us.codes(), (std::vector<int32_t>{64, 67}));
  EXPECT_TRUE(t->song.Modifie) << "the entries are still to be saved";
  EXPECT_EQ(t->form.caption, titre);
  EXPECT_TRUE(t->form.ctl("Picture2").visible);
  // The screen works as before: a note is read.
  us.cliquerNote(kSol4, kHautPage1);
  EXPECT_EQ(us.codes(), (std::vector<int32_t>{64, 67, 67}));
}

// The help beside the view says "Ctrl + et Ctrl - : la monter ou la
// descendre": the last note moves by one staff step, once a press, and the
// Ctrl held for it leaves no bar line (Ctrl with them types no character:
// the key does it). The same with the "+" typed with Shift on a French
// keyboard, with the keypad's "-" alone, with the French "-" of the 6 key and
// with the keypad's "+" under Ctrl.
TEST(SaisieSourisWindow, PlusAndMinusWithTheirModifiersMoveTheLastNoteAndAddNoMarker) {
  Utilisateur us;
  testing_support::TestApp& t = us.t;
  us.premiereNote();
  if (HasFatalFailure()) return;
  us.cliquerNote(kSol4, kHautPage1);
  ASSERT_EQ(us.codes(), (std::vector<int32_t>{64, 67}));
  struct Cas {
    const char* nom;
    Qt::Key modificateur;  // held around the key; Key_unknown: none
    Qt::Key touche;
    Qt::KeyboardModifiers mods;
    const char* texte;
    quint32 scan;
    int32_t attendu;  // the last note's pitch after the key
    double yCase;
  } cas[] = {
      {"Ctrl and +", Qt::Key_Control, Qt::Key_Plus, Qt::ControlModifier, "+", 21, 69, 1375},
      {"Ctrl and -", Qt::Key_Control, Qt::Key_Minus, Qt::ControlModifier, "-", 20, 67, 1450},
      {"+ typed with Shift", Qt::Key_Shift, Qt::Key_Plus, Qt::ShiftModifier, "+", 21, 69, 1375},
      {"the keypad's -", Qt::Key_unknown, Qt::Key_Minus, Qt::KeypadModifier, "-", 82, 67, 1450},
      {"Ctrl and the French - of the 6 key", Qt::Key_Control, Qt::Key_Minus, Qt::ControlModifier, "-", 15, 65, 1525},
      {"Ctrl and the keypad's +", Qt::Key_Control, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+", 86,
       67, 1450},
  };
  for (const Cas& c : cas) {
    if (c.modificateur != Qt::Key_unknown) us.touche(c.modificateur, true);
    QWidget* vue = us.w.widgetFor(t->form.focus, t->form.focusIndex);
    ASSERT_EQ(vue, us.vue()) << c.nom;
    for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(type, c.touche, c.mods, c.scan, 0, 0, QString::fromLatin1(c.texte));
      QApplication::sendEvent(vue, &e);
      us.w.sync();
    }
    if (c.modificateur != Qt::Key_unknown) us.touche(c.modificateur, false);
    EXPECT_EQ(us.codes(), (std::vector<int32_t>{64, c.attendu})) << c.nom;
    EXPECT_EQ(us.teteLue(), c.yCase) << c.nom;
  }
}
