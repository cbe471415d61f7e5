// The message boxes' own buttons speak the program's language: a French
// question ("Oui : restez sur cet écran…") shows "Oui" and "Non". Escape and
// the close box answer only what a box offers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "platform/qt/QtDialogs.h"
#include "views/Utilisateur.h"

TEST(MessageButtons, FollowTheProgramsLanguage) {
  const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  ASSERT_TRUE(QFileInfo::exists(dossier + "/qtbase_fr.qm")) << "Qt's translations (qt6-translations-l10n) are missing";
  view_test::Utilisateur u;  // started in French
  QMessageBox box(&u.w);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&').toStdString(), "Oui");
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&').toStdString(), "Non");
}

namespace {

QMessageBox::StandardButton bouton(plat::Answer a) {
  switch (a) {
    case plat::Answer::OK: return QMessageBox::Ok;
    case plat::Answer::Cancel: return QMessageBox::Cancel;
    case plat::Answer::Yes: return QMessageBox::Yes;
    case plat::Answer::No: return QMessageBox::No;
  }
  return QMessageBox::NoButton;
}

// What the user did in the real box, gesture by gesture, until it went.
struct Vu {
  plat::Answer reponse = plat::Answer::OK;
  size_t gestesPris = 0;
  bool boutonFermer = false;  // the window shows a close box
};

// The message box of QtDialogs shown for real: each gesture made on it as
// the user makes it (Escape typed in the box, the window manager's close
// request, a click on a button) while it stays open.
Vu parQt(plat::Buttons boutons, const std::vector<plat::Reply>& gestes) {
  plat::QtDialogs dialogues;
  Vu vu;
  QTimer::singleShot(0, [&] {
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(boite, nullptr);
    QWindow* fenetre = boite->windowHandle();
    ASSERT_NE(fenetre, nullptr);
    vu.boutonFermer = boite->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    for (const plat::Reply& g : gestes) {
      if (!boite->isVisible()) break;
      ++vu.gestesPris;
      switch (g.gesture) {
        case plat::Reply::Gesture::Escape: QTest::keyClick(fenetre, Qt::Key_Escape); break;
        case plat::Reply::Gesture::CloseBox: fenetre->close(); break;
        case plat::Reply::Gesture::Button: boite->button(bouton(g.button))->click(); break;
      }
      QCoreApplication::processEvents();
    }
    if (boite->isVisible()) {
      ADD_FAILURE() << "the box is still open after every gesture";
      boite->buttons().front()->click();
    }
  });
  vu.reponse = dialogues.message("Sauver ?", boutons, "Titre", plat::Icon::Question);
  return vu;
}

}  // namespace

// Escape and the close box answer a box by its Cancel button, a box of OK
// alone by OK; a box of Oui and Non only by one of them, as the system's own
// Yes/No box, which shows no close box. The test dialogs answer each gesture
// as the real box does.
TEST(MessageButtons, EscapeAndTheCloseBoxAnswerOnlyWhatTheBoxOffers) {
  testing_support::ensureQtApp();
  using plat::Answer;
  using plat::Buttons;
  using plat::Reply;
  struct Cas {
    Buttons boutons;
    std::vector<Reply> gestes;
    Answer reponse;
    size_t gestesPris;
  };
  const Cas cas[] = {
      {Buttons::YesNo, {Reply::escape(), Answer::Yes}, Answer::Yes, 2},
      {Buttons::YesNo, {Reply::escape(), Reply::closeBox(), Answer::Yes}, Answer::Yes, 3},
      {Buttons::YesNo, {Reply::closeBox(), Reply::escape(), Answer::No}, Answer::No, 3},
      {Buttons::YesNoCancel, {Reply::escape()}, Answer::Cancel, 1},
      {Buttons::YesNoCancel, {Reply::closeBox()}, Answer::Cancel, 1},
      {Buttons::OKCancel, {Reply::escape()}, Answer::Cancel, 1},
      {Buttons::OKCancel, {Reply::closeBox()}, Answer::Cancel, 1},
      {Buttons::OK, {Reply::escape()}, Answer::OK, 1},
      {Buttons::OK, {Reply::closeBox()}, Answer::OK, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE("buttons " + std::to_string(static_cast<int>(c.boutons)) + ", case " +
                 std::to_string(&c - cas));
    const Vu vu = parQt(c.boutons, c.gestes);
    EXPECT_EQ(vu.reponse, c.reponse);
    EXPECT_EQ(vu.gestesPris, c.gestesPris);
    EXPECT_EQ(vu.boutonFermer, c.boutons != Buttons::YesNo);

    plat::ScriptedDialogs script;
    script.answers.assign(c.gestes.begin(), c.gestes.end());
    EXPECT_EQ(script.message("Sauver ?", c.boutons, "Titre", plat::Icon::Question), c.reponse) << "test dialogs";
    EXPECT_EQ(c.gestes.size() - script.answers.size(), c.gestesPris) << "test dialogs";
  }
}

// Unsaved velocities, "Quitter" and then "Ecran de départ": the save
// question is the program's real box, and Escape typed there and its close
// box leave it waiting; "Oui" keeps the program, the screen and the edit.
TEST(MessageButtons, EscapeOnTheSaveQuestionKeepsTheUnsavedVelocities) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  u.ecrireValse();
  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Valse.Dur"));
  ASSERT_NO_FATAL_FAILURE(u.versVelocites("Valse.Wek"));
  // Velo% 60 on the first note.
  for (int i = 0; i < 3; ++i) u.presser(Qt::Key_Down, QString(), 116);
  for (int i = 0; i < 2; ++i) u.presser(Qt::Key_Left, QString(), 113);
  ASSERT_EQ(s.LigneCurseur, 4);
  ASSERT_EQ(s.ColonneCurseur, 4);
  u.taper("60\r");
  ASSERT_EQ(s.table.get(4, 4), "60");
  ASSERT_TRUE(s.Modifie);

  plat::QtDialogs fenetres{&u.w};
  fenetres.beforeModal = [&u] { u.w.sync(); };
  t.dialogs.messageWindow = &fenetres;
  for (const char* menu : {"mnuSortir", "mnuEcran1"}) {
    SCOPED_TRACE(menu);
    std::string titre;
    bool apresEchap = false, apresFermer = false;
    QTimer::singleShot(0, [&] {
      auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!boite) return;
      titre = boite->windowTitle().toStdString();
      QTest::keyClick(boite->windowHandle(), Qt::Key_Escape);
      QCoreApplication::processEvents();
      apresEchap = boite->isVisible();
      boite->windowHandle()->close();
      QCoreApplication::processEvents();
      apresFermer = boite->isVisible();
      if (boite->isVisible()) boite->button(QMessageBox::Yes)->click();
    });
    u.menu(menu);
    EXPECT_EQ(titre, t->texts[388]);
    EXPECT_TRUE(apresEchap) << "Escape answered the question";
    EXPECT_TRUE(apresFermer) << "the close box answered the question";
    EXPECT_TRUE(u.w.isVisible());
    EXPECT_EQ(t->screen.EcranCourant, app::EcranVelocites);
    EXPECT_TRUE(s.Modifie);
    EXPECT_EQ(s.table.get(4, 4), "60");
  }
  t.dialogs.messageWindow = nullptr;
}
