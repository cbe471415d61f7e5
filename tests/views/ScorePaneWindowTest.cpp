// The scanned score beside the durations grid, tried as a new user would in
// the window: a durations file opened, a page series chosen through the menu
// "Partition_Papier", two bar-number marks typed on the pane (the second
// after scrolling the page with the pane's scroll bar), the cursor moved
// through the bars so that the pane follows, the *.Dur and its *.sco saved,
// then the start screen and the file opened again: the pane and its marks
// are back. The page cut in 2 x 2 parts from the same menu, a mark typed on
// a part, the *.sco saved in its part layout and read again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/PictureBoxView.h"
#include "views/Utilisateur.h"

namespace fs = std::filesystem;

namespace {

// The colours of the generated pages: page 1 blue above its middle, green
// below; page 2 yellow.
const QRgb kBleu = qRgb(40, 60, 200), kVert = qRgb(30, 160, 60), kJaune = qRgb(230, 220, 40);

class Utilisateur : public view_test::Utilisateur {
 public:
  fs::path dossier() const { return t.dir.path() / "home"; }
  std::string chemin(const std::string& nom) const { return (dossier() / nom).string(); }

  // A durations work file of one track in 4/4 and eight bars of two notes.
  void ecrireDur(const std::string& nom) {
    std::ofstream f(chemin(nom), std::ios::binary);
    auto ecrire = [&f](std::initializer_list<const char*> items) {
      for (const char* item : items) f << '"' << item << "\"\r\n";
    };
    ecrire({"0", "WegNomErrorKey", "", "Staccato@4", "120", "120", "120", "60", "40", "30", "20", "15", "8",
            "Ecouter", "1", "0", "0", "1", "0", "FinEcouter", "FichierSco", "", "FinFichierSco", "TempoLocal", "1",
            "120", "0", "FinTempoLocal"});
    ecrire({"P", "1", "", "M", "4/4", "", "K#0", "", ""});
    for (int b = 1; b <= 8; ++b) {
      const std::string barre = std::to_string(b) + " / " + std::to_string(b);
      ecrire({"!", barre.c_str(), "", "60 - C5", "960", "960", "62 - D5", "960", "960"});
    }
    ecrire({"4", "4", "4"});
  }
  // The page series Page1.bmp, Page2.jpg, as a scanner leaves them.
  void ecrirePages() {
    QImage p1(400, 560, QImage::Format_RGB32);
    for (int y = 0; y < p1.height(); ++y)
      for (int x = 0; x < p1.width(); ++x) p1.setPixel(x, y, y < p1.height() / 2 ? kBleu : kVert);
    ASSERT_TRUE(p1.save(QString::fromStdString(chemin("Page1.bmp")), "BMP"));
    QImage p2(400, 560, QImage::Format_RGB32);
    p2.fill(kJaune);
    ASSERT_TRUE(p2.save(QString::fromStdString(chemin("Page2.jpg")), "JPEG", 95));
  }

  QWidget* panneau() { return w.widgetFor("Picture4"); }
  QImage vuePanneau() {
    w.sync();
    QWidget* p = panneau();
    return p && p->isVisible() ? p->grab().toImage() : QImage();
  }
  // A left click on the pane at fractions (x, y) of its widget.
  void cliquerPanneau(double x, double y) {
    QWidget* p = panneau();
    ASSERT_NE(p, nullptr);
    const QPointF at(p->width() * x, p->height() * y);
    QMouseEvent bouge(QEvent::MouseMove, at, p->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(p, &bouge);
    QMouseEvent bas(QEvent::MouseButtonPress, at, p->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(p, &bas);
    QMouseEvent haut(QEvent::MouseButtonRelease, at, p->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(p, &haut);
    w.sync();
  }
  // Keys typed on the widget that has the program's focus.
  void taperSurFocus(const std::string& texte) {
    for (char c : texte) {
      const view_test::Touche* k = view_test::toucheDe(c);
      ASSERT_NE(k, nullptr) << c;
      QWidget* cible = w.widgetFor(t->form.focus, t->form.focusIndex);
      ASSERT_NE(cible, nullptr) << t->form.focus;
      for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, k->key, Qt::NoModifier, k->scan, 0, 0, QString::fromLatin1(k->texte));
        QApplication::sendEvent(cible, &e);
        w.sync();
      }
    }
  }
  // The bar the grid's cursor is in: the number of the last bar line at or
  // above its row.
  int32_t mesureDuCurseur() {
    const tl::Song& s = t->song;
    for (int32_t r = static_cast<int32_t>(s.LigneCurseur); r >= 1; --r)
      if (s.table.get(r, 1) == "!") return std::stoi(s.table.get(r, 2));
    return 0;
  }
  // The grid's cursor moved row by row, as the arrow keys move it, until
  // it stands in bar `mesure`.
  void curseurVersMesure(int32_t mesure) {
    for (int i = 0; i < 60 && mesureDuCurseur() != mesure; ++i) {
      if (mesureDuCurseur() < mesure) presser(Qt::Key_Down, QString(), 116);
      else presser(Qt::Key_Up, QString(), 111);
    }
    ASSERT_EQ(mesureDuCurseur(), mesure);
  }
};

bool proche(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 && std::abs(qBlue(a) - qBlue(b)) < 40;
}
// The share of the picture's pixels near colour c.
double part(const QImage& im, QRgb c) {
  if (im.isNull()) return 0;
  int n = 0, total = 0;
  for (int y = 0; y < im.height(); y += 2)
    for (int x = 0; x < im.width(); x += 2, ++total) n += proche(im.pixel(x, y), c);
  return double(n) / std::max(total, 1);
}
// Pixels of the marks' red.
int rouges(const QImage& im) {
  int n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      const QRgb p = im.pixel(x, y);
      n += qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
    }
  return n;
}

}  // namespace

TEST(ScorePaneWindow, MarksTypedOnThePaneFollowTheCursorAndComeBackWithTheFiles) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  score::Partition& pa = t->partition;
  u.ecrireDur("Valse.Dur");
  u.ecrirePages();

  // The durations screen on the file.
  u.cliquer(0);
  u.cliquer(7);
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Dur"));
  u.menu("mnuOuvrirDur");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);

  // "Partition_Papier", "Nouvelle série": Page1.bmp, the series messages
  // (the first button: OK, and Yes for the series).
  u.menu("mnuPartition");
  t.dialogs.openSaveAnswers.push_back(u.chemin("Page1.bmp"));
  t.dialogs.shown.clear();
  u.menu("mnuNouvelleSerie");
  ASSERT_EQ(pa.NbrePages(), 2);
  EXPECT_EQ(t->texts[991] + "2" + t->texts[992], t.dialogs.messages().back());
  ASSERT_TRUE(t->PartitionChargee);
  ASSERT_NE(dynamic_cast<views::PictureBoxView*>(u.panneau()), nullptr);
  ASSERT_TRUE(u.panneau()->isVisible());
  // The pane stands below the grid; its scroll bar at its left.
  QWidget* grille = u.w.widgetFor("Fg2", 0);
  EXPECT_GE(u.panneau()->y(), grille->y() + grille->height());
  auto* defilement = qobject_cast<QScrollBar*>(u.w.widgetFor("VScroll2"));
  ASSERT_NE(defilement, nullptr);
  ASSERT_TRUE(defilement->isVisible());
  EXPECT_EQ(defilement->maximum(), 30000);
  // The top band of page 1: blue.
  EXPECT_GT(part(u.vuePanneau(), kBleu), 0.9);

  // Mark 1 near the top: a click on the pane, "1", Enter.
  u.cliquerPanneau(0.05, 0.15);
  ASSERT_EQ(t->form.focus, "Picture4");
  u.taperSurFocus("1\r");
  ASSERT_EQ(pa.NbreInscriptions(), 1);
  EXPECT_EQ(pa.marques.at(1).TexteInscription, "1");
  EXPECT_TRUE(pa.ScoModifie);

  // The scroll bar moved down to the green half, then mark 5 there.
  defilement->setValue(18000);
  u.w.sync();
  EXPECT_EQ(pa.Defilement, 18000);
  EXPECT_GT(part(u.vuePanneau(), kVert), 0.9);
  u.cliquerPanneau(0.05, 0.4);
  u.taperSurFocus("5\r");
  ASSERT_EQ(pa.NbreInscriptions(), 2);
  EXPECT_EQ(pa.marques.at(2).TexteInscription, "5");
  EXPECT_GT(pa.marques.at(2).YInscription, 0.5f);
  // The grid went to bar 5.
  EXPECT_EQ(u.mesureDuCurseur(), 5);

  // The cursor back to bar 2: the pane turns to mark 1 (blue, its red mark);
  // on to bar 6: mark 5 (green, its red mark).
  u.curseurVersMesure(2);
  EXPECT_EQ(pa.InscriptionCourante, 1);
  QImage vu = u.vuePanneau();
  EXPECT_GT(part(vu, kBleu), 0.4);
  EXPECT_GT(rouges(vu), 20) << "the mark 1 drawn in red";
  u.curseurVersMesure(6);
  EXPECT_EQ(pa.InscriptionCourante, 2);
  vu = u.vuePanneau();
  EXPECT_GT(part(vu, kVert), 0.4);
  EXPECT_LT(part(vu, kBleu), 0.05);
  EXPECT_GT(rouges(vu), 20) << "the mark 5 drawn in red";
  const int defilementBarre6 = defilement->value();
  EXPECT_GT(defilementBarre6, 15000) << "the bar follows the band";

  // Saved: the *.Dur, then its marks (message 808, the *.sco dialog).
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse2.Dur"));
  t.dialogs.openSaveAnswers.push_back(u.chemin("Page1.sco"));
  u.menu("mnuSousDur");
  ASSERT_TRUE(fs::exists(u.chemin("Valse2.Dur")));
  ASSERT_TRUE(fs::exists(u.chemin("Page1.sco")));
  EXPECT_FALSE(pa.ScoModifie);

  // The start screen, the durations screen, the saved file: the pane and
  // both marks are back, and it still follows the cursor.
  u.menu("mnuEcran1");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  EXPECT_FALSE(u.panneau() && u.panneau()->isVisible());
  u.cliquer(7);
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse2.Dur"));
  u.menu("mnuOuvrirDur");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  ASSERT_TRUE(t->PartitionChargee);
  ASSERT_EQ(pa.NbreInscriptions(), 2);
  EXPECT_EQ(pa.marques.at(1).TexteInscription, "1");
  EXPECT_EQ(pa.marques.at(2).TexteInscription, "5");
  ASSERT_TRUE(u.panneau() && u.panneau()->isVisible());
  u.curseurVersMesure(6);
  vu = u.vuePanneau();
  EXPECT_GT(part(vu, kVert), 0.4);
  EXPECT_GT(rouges(vu), 20);
}

TEST(ScorePaneWindow, AMarkTypedOnAPartOfThePageIsSavedAndReadBackInThePartLayout) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  score::Partition& pa = t->partition;
  const app::Texts& tx = t->texts;
  u.ecrireDur("Valse.Dur");
  u.ecrirePages();
  const std::string largeur = "Agrandir largeur écran";
  auto zooms = [&] {
    std::vector<std::string> vues = u.entrees(tx[793]), out;
    for (const std::string& n : {tx[814], tx[815], largeur})
      if (std::find(vues.begin(), vues.end(), view_test::Utilisateur::lu(n)) != vues.end()) out.push_back(n);
    return out;
  };
  using Noms = std::vector<std::string>;

  // The durations screen on the file: no page series, no zoom entries.
  u.cliquer(0);
  u.cliquer(7);
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Dur"));
  u.choisir(tx[327], tx[328]);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(zooms(), Noms{});

  // A new series: the three zoom entries, the screen's width ticked.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Page1.bmp"));
  u.choisir(tx[793], tx[811]);
  ASSERT_EQ(pa.NbrePages(), 2);
  EXPECT_EQ(zooms(), (Noms{tx[814], tx[815], largeur}));
  EXPECT_TRUE(u.w.actionFor("mnuLargeurEcran")->isChecked());

  // 2 x 2: the whole page in the pane, then End on the pane takes the
  // part at row 1, column 1 (the blue top of page 1 fills the pane).
  u.choisir(tx[793], tx[814]);
  EXPECT_EQ(pa.ZoomPartition, score::ZoomQuatre);
  EXPECT_TRUE(u.w.actionFor("mnu4parties")->isChecked());
  EXPECT_FALSE(u.w.actionFor("mnuLargeurEcran")->isChecked());
  ASSERT_TRUE(u.panneau() && u.panneau()->isVisible());
  QWidget* grille = u.w.widgetFor("Fg2", 0);
  EXPECT_GE(u.panneau()->x(), grille->x() + grille->width()) << "the pane beside the grid";
  EXPECT_FALSE(u.w.widgetFor("VScroll2")->isVisible());
  EXPECT_GT(part(u.vuePanneau(), kVert), 0.3) << "the whole page";
  u.cliquerPanneau(0.5, 0.5);
  for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent fin(type, Qt::Key_End, Qt::NoModifier, 115, 0, 0, QString());
    QApplication::sendEvent(u.panneau(), &fin);
    u.w.sync();
  }
  EXPECT_EQ(pa.RangeePartie, 1);
  EXPECT_EQ(pa.ColonnePartie, 1);
  // The top left part: 0.625 of the page's height, its upper 0.5 blue.
  QImage vu = u.vuePanneau();
  EXPECT_GT(part(vu, kBleu), 0.75) << "the top left part";
  EXPECT_LT(part(vu, kVert), 0.25);

  // A click on the part, "3", Enter: the mark keeps its part.
  u.cliquerPanneau(0.25, 0.5);
  ASSERT_EQ(t->form.focus, "Picture4");
  u.taperSurFocus("3\r");
  ASSERT_EQ(pa.NbreInscriptions(), 1);
  const score::Inscription m = pa.marques.at(1);
  EXPECT_EQ(m.TexteInscription, "3");
  EXPECT_EQ(m.ZoomInscription, score::ZoomQuatre);
  EXPECT_EQ(m.RangeeInscription, 1);
  EXPECT_EQ(m.ColonneInscription, 1);
  EXPECT_GT(m.LargeurZoneInscription, 0);
  EXPECT_GT(rouges(u.vuePanneau()), 20) << "the mark drawn in red";
  EXPECT_EQ(u.mesureDuCurseur(), 3) << "the grid went to bar 3";

  // Saved from the menu: the part layout, the page count alone on line 2
  // and nine items for the mark.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Parties.sco"));
  u.choisir(tx[793], tx[928]);
  std::ifstream f(u.chemin("Parties.sco"), std::ios::binary);
  const std::string ecrit((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<std::string> lignes;
  for (size_t debut = 0, fin; (fin = ecrit.find("\r\n", debut)) != std::string::npos; debut = fin + 2)
    lignes.push_back(ecrit.substr(debut, fin - debut));
  ASSERT_EQ(lignes.size(), 1u + 1 + 2 * 2 + 1 + 9) << ecrit;
  EXPECT_EQ(lignes[1], "\"2\"");
  EXPECT_EQ(lignes[6], "\"1\"");
  EXPECT_EQ(std::vector<std::string>(lignes.begin() + 7, lignes.begin() + 12),
            (std::vector<std::string>{"\"4\"", "\"1\"", "\"1\"", "\"1\"", "\"3\""}));
  EXPECT_FALSE(pa.ScoModifie);

  // 3 x 3 keeps the part at row 1, column 1; the screen's width brings the
  // band below the grid and its scroll bar back.
  u.choisir(tx[793], tx[815]);
  EXPECT_EQ(pa.ZoomPartition, score::ZoomNeuf);
  EXPECT_EQ(std::make_pair(pa.RangeePartie, pa.ColonnePartie), std::make_pair(1, 1));
  EXPECT_TRUE(u.w.actionFor("mnu9parties")->isChecked());
  EXPECT_FALSE(u.w.actionFor("mnu4parties")->isChecked());
  u.choisir(tx[793], largeur);
  EXPECT_EQ(pa.ZoomPartition, score::ZoomLargeur);
  EXPECT_TRUE(u.w.widgetFor("VScroll2")->isVisible());
  EXPECT_GE(u.panneau()->y(), grille->y() + grille->height());
  u.choisir(tx[793], tx[814]);

  // The start screen, the durations screen, "Ouvrir_Partition": the mark
  // is back with its part; in 2 x 2, on the part still chosen, it is drawn
  // again.
  u.menu("mnuEcran1");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  u.cliquer(7);
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Dur"));
  u.choisir(tx[327], tx[328]);
  EXPECT_EQ(zooms(), Noms{});
  t.dialogs.openSaveAnswers.push_back(u.chemin("Parties.sco"));
  u.choisir(tx[793], tx[921]);
  ASSERT_TRUE(t->PartitionChargee);
  ASSERT_EQ(pa.NbreInscriptions(), 1);
  {
    const score::Inscription& r = pa.marques.at(1);
    EXPECT_EQ(std::tie(r.ZoomInscription, r.RangeeInscription, r.ColonneInscription, r.PageInscription,
                       r.TexteInscription, r.XPointInscription, r.YPointInscription, r.LargeurZoneInscription,
                       r.HauteurZoneInscription),
              std::tie(m.ZoomInscription, m.RangeeInscription, m.ColonneInscription, m.PageInscription,
                       m.TexteInscription, m.XPointInscription, m.YPointInscription, m.LargeurZoneInscription,
                       m.HauteurZoneInscription));
  }
  EXPECT_EQ(zooms(), (Noms{tx[814], tx[815], largeur}));
  u.choisir(tx[793], tx[814]);
  ASSERT_EQ(pa.ZoomPartition, score::ZoomQuatre);
  ASSERT_EQ(pa.RangeePartie, 1);
  ASSERT_EQ(pa.ColonnePartie, 1);
  vu = u.vuePanneau();
  EXPECT_GT(part(vu, kBleu), 0.75);
  EXPECT_GT(rouges(vu), 20) << "the mark drawn again";
}
