// The transposition of a zone and of an unfamiliar clef tried as a new user
// would, in the window: a work file opened, a zone selected, F3 and its
// buttons; "&" and the track dialog's real window.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "common/Numbers.h"
#include "platform/qt/QtTrackDialog.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace fs = std::filesystem;

namespace {

// Derives from the shared user of the same name, so the base and its `t` are already built when
// the constructor copies the fixture into the test's own home folder. Each test thus changes a
// fresh copy, and a second copy to the same path would throw.
class Utilisateur : public view_test::Utilisateur {
 public:
  Utilisateur() { fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "premiers_pas.Dur", fichier()); }

  std::string fichier() const { return (t.dir.path() / "home" / "Premiers pas.Dur").string(); }

  // Start screen, durations task, File > Open of the fixture: rows P, M, !,
  // 60, 64, 67, !, 72, the cursor on row 4.
  void ouvrirLeFichier() {
    // Splash, then the task button. The file's path is queued before the menu runs, because the
    // open dialog takes its answer during that call.
    cliquer(0);
    cliquer(7);
    t.dialogs.openSaveAnswers.push_back(fichier());
    menu("mnuOuvrirDur");
    ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
    ASSERT_EQ(t->song.NbreLignes, 8);
    ASSERT_EQ(t->song.LigneCurseur, 4);
  }
  int note(int32_t r) { return tl::ValInt(t->song.table.get(r, 1)); }
  // Reads the row number displayed in column 0 of the grid's current row, so the display is
  // checked apart from `LigneCurseur`.
  int32_t ligneMontree() {
    plat::GridControl& g = t->grid.Fg2(0);
    return tl::ValInt(g.TextMatrix(g.Row(), 0));
  }
  // A missing widget, one that is not a push button and an invisible one all give "(hidden)".
  // Otherwise the text keeps its "&" shortcut mark.
  std::string legende(int bouton) {
    auto* b = qobject_cast<QPushButton*>(w.widgetFor("cmdBouton", bouton));
    return b && b->isVisible() ? b->text().toStdString() : std::string("(hidden)");
  }
};

// A digit typed into a text box of the dialog.
void taperDans(QLineEdit* boite, Qt::Key touche, const char* texte) {
  // `sendEvent` delivers at once and takes no ownership, so both events can live on the stack and
  // the box has handled the digit on return.
  boite->setFocus();
  QKeyEvent bas(QEvent::KeyPress, touche, Qt::NoModifier, QString::fromLatin1(texte));
  QApplication::sendEvent(boite, &bas);
  QKeyEvent haut(QEvent::KeyRelease, touche, Qt::NoModifier, QString::fromLatin1(texte));
  QApplication::sendEvent(boite, &haut);
}

}  // namespace

// F3 leads through three screens, zone, threshold and step, which reuse the same button indexes:
// button 2 is "&Abandon" on the first and "&Tout" on the last.
TEST(TranspositionWindow, F3ThenOkThresholdYesMinusTwelveAndAllComesBackOnTheRowOfF3) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.ouvrirLeFichier();
  // The zone: rows 4 to 6, selected with Shift + Down.
  u.appuyer(Qt::Key_Shift, QString(), 50, Qt::ShiftModifier);
  u.presser(Qt::Key_Down, QString(), 116, Qt::ShiftModifier);
  u.presser(Qt::Key_Down, QString(), 116, Qt::ShiftModifier);
  u.relacher(Qt::Key_Shift, QString(), 50, Qt::NoModifier);
  ASSERT_EQ(t->grid.AncreSelection(), 4);
  ASSERT_EQ(t->grid.BoutSelection(), 6);

  u.presser(Qt::Key_F3, QString(), 69);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranTranspositionZone);
  EXPECT_EQ(u.legende(0), "&OK");
  EXPECT_EQ(u.legende(1), "Toute la &piste");
  EXPECT_EQ(u.legende(2), "&Abandon");
  EXPECT_EQ(u.legende(3), "(hidden)");
  EXPECT_EQ(t->form.ctl("lblMessage2").caption, t->texts[97]);
  EXPECT_NE(u.label("lblMessage2"), "(hidden)");
  EXPECT_FALSE(u.w.actionFor("mnuOuvrirDur")->isEnabled());

  u.cliquer(0);  // OK
  ASSERT_EQ(t->screen.EcranCourant, app::EcranTranspositionSeuil);
  auto* liste = qobject_cast<QListWidget*>(u.w.widgetFor("lstPiste", 0));
  ASSERT_NE(liste, nullptr);
  EXPECT_TRUE(liste->isVisible());
  EXPECT_EQ(liste->count(), 127);
  // Row 67 showing 60 fits a list going down from 127: 127 - 67 = 60.
  EXPECT_EQ(liste->currentRow(), 67);
  EXPECT_TRUE(liste->currentItem()->text().startsWith("60"));

  // The threshold as offered; Yes: the notes below it; -12 as proposed.
  t.dialogs.answers.push_back(plat::Answer::Yes);
  // Both replies must be queued before the click, which asks the question and then the interval
  // before it returns.
  t.dialogs.inputs.push_back("-12");
  u.cliquer(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranTranspositionPas);
  EXPECT_EQ(t.dialogs.shown.back().text, t->texts[58]);
  EXPECT_EQ(u.legende(0), "Trans&poser");
  EXPECT_EQ(u.legende(1), "&Suivant");
  EXPECT_EQ(u.legende(2), "&Tout");
  EXPECT_EQ(u.legende(3), "&Abandon");
  EXPECT_EQ(u.ligneMontree(), 4);

  u.cliquer(2);  // &Tout
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDurees);
  // The note equal to the threshold moves too: 60 - 12 = 48. 64 and 67 lie above it and stay; 72
  // is outside the zone.
  EXPECT_EQ(u.note(4), 48);
  EXPECT_EQ(u.note(5), 64);
  EXPECT_EQ(u.note(6), 67);
  EXPECT_EQ(u.note(8), 72);
  EXPECT_TRUE(t->song.Modifie);
  // The cursor ends on row 6, where F3 was pressed, not on row 4, where the walk began.
  EXPECT_EQ(t->song.LigneCurseur, 6);
  EXPECT_EQ(u.ligneMontree(), 6);
  EXPECT_EQ(u.w.widgetFor("cmdBouton", 1), nullptr);
  EXPECT_FALSE(liste->isVisible());
  EXPECT_TRUE(u.w.actionFor("mnuOuvrirDur")->isEnabled());
}

TEST(TranspositionWindow, AmpersandWalksTheTrackDialogAndLowersTheNotes) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.ouvrirLeFichier();
  t.dialogs.answers.push_back(plat::Answer::Yes);
  // The index the next dialog shown will have, used below to find the question asked first.
  const size_t montres = t.dialogs.shown.size();
  std::vector<int> ecrans;
  t.dialogs.trackScripts.push_back([&](plat::TrackDialogSession& s) {
    plat::TrackDialogWindow fenetre(s);
    // The zero timer fires once `exec` runs its event loop; `exec` blocks, so the user's actions
    // have to be scheduled before it.
    QTimer::singleShot(0, &fenetre, [&] {
      auto* clefs = fenetre.findChild<QListWidget*>("lstClef");
      auto* notes = fenetre.findChild<QListWidget*>("lstNotes");
      auto* ok = fenetre.findChild<QPushButton*>("Command1");
      ASSERT_TRUE(clefs && notes && ok);
      // The screen is noted before the first OK and after the next two stages begin, as one button
      // serves them all.
      ecrans.push_back(t->screen.EcranCourant);
      clefs->setCurrentRow(1);  // written in the F clef: its note 74
      EXPECT_TRUE(notes->currentItem()->text().startsWith("74"));
      ok->click();
      ecrans.push_back(t->screen.EcranCourant);
      clefs->setCurrentRow(0);  // read as the G clef: 67
      EXPECT_TRUE(notes->currentItem()->text().startsWith("67"));
      ok->click();
      ecrans.push_back(t->screen.EcranCourant);
      auto* debut = fenetre.findChild<QLineEdit*>("txtNMesDebut");
      auto* fin = fenetre.findChild<QLineEdit*>("txtNMesFin");
      ASSERT_TRUE(debut && fin);
      EXPECT_TRUE(debut->isVisible());
      // Bars 1 to 2 take in both "!" rows, which is why the 72 on row 8 is lowered as well.
      taperDans(debut, Qt::Key_1, "1");
      taperDans(fin, Qt::Key_2, "2");
      ok->click();
      // If the last OK left the window open, `exec` would never return and the test would hang.
      if (fenetre.isVisible()) fenetre.reject();
    });
    fenetre.exec();
  });
  u.presser(Qt::Key_Ampersand, "&", 10);
  ASSERT_GT(t.dialogs.shown.size(), montres);
  const auto& question = t.dialogs.shown[montres];
  EXPECT_EQ(question.title, "Avez-vous placé les armatures ?");
  EXPECT_EQ(question.text, t->texts[689]);
  EXPECT_FALSE(question.text.empty());
  EXPECT_EQ(ecrans, (std::vector<int>{app::EcranClefInconnue, app::EcranClefConnue, app::EcranMesuresTransposition}));
  // 21 semitones down; a note landing on a black key goes up to the white
  // one (E-flat major reached).
  EXPECT_EQ(u.note(4), 40);  // 60 -> 39 -> 40
  EXPECT_EQ(u.note(5), 43);  // 64 -> 43
  EXPECT_EQ(u.note(6), 47);  // 67 -> 46 -> 47
  EXPECT_EQ(u.note(8), 52);  // 72 -> 51 -> 52
  EXPECT_TRUE(t->song.Modifie);
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(t->song.LigneCurseur, 3);
}
