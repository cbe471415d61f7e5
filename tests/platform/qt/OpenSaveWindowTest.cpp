// The real Qt open/save dialog and folder chooser, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/qt/QtDialogs.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;

namespace {

// Sends the key straight to the widget, whichever one has the focus. sendEvent returns only once
// the event is handled, so the effect of the key can be read on the next line.
void pressKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// Runs `check` on the modal dialog once it is shown.
void whenShown(std::function<void(QWidget*)> check) {
  // A dialog call blocks in its own event loop, so the check must be queued before that call and
  // runs from inside it. The function has returned by then, which is why the lambda keeps its own
  // copy of `check`.
  QTimer::singleShot(0, [check] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    check(w);
  });
}

QStringList items(QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

}  // namespace

// The expected list pins three rules: the filter leaves out notes.Wek, the match ignores case so
// air.DUR stays, and numbers sort by value, so Song2 comes before Song10.
TEST(OpenSaveWindow, ListsTheFolderByTypeAndEscapeCancels) {
  testing_support::ensureQtApp();
  testing_support::TempDir dir;
  for (const char* n : {"Song10.Dur", "Song2.Dur", "air.DUR", "notes.Wek"}) std::ofstream(dir.path() / n) << "x";
  plat::OpenSaveRequest r;
  r.title = "Ouvrir";
  r.button = "Ouvrir";
  r.filter = "&*.Dur";
  r.folder = dir.path().string();
  r.home = dir.path().string();
  r.places = {dir.path().string(), "/"};
  r.cancelCaption = "&Annuler";

  QStringList shown;
  QString title;
  // Capturing the locals by reference holds because openSave returns only after the dialog has
  // closed, while they are still alive.
  whenShown([&](QWidget* w) {
    title = w->windowTitle();
    auto* files = w->findChild<QListWidget*>("lstOpenSave2");
    ASSERT_NE(files, nullptr);
    shown = items(files);
    pressKey(w, Qt::Key_Escape);
  });
  plat::QtDialogs dialogs;
  EXPECT_EQ(dialogs.openSave(r), "");
  EXPECT_EQ(title, "Ouvrir");
  EXPECT_EQ(shown, (QStringList{"air.DUR", "Song2.Dur", "Song10.Dur"}));
}

// The proposed name takes the extension of the filter: Chanson.Dur with "&*.Wek" shows as
// Chanson.Wek, and the button returns that name joined to the folder. The folder is empty, so no
// replace question comes up.
TEST(OpenSaveWindow, ActionButtonReturnsTheTypedName) {
  testing_support::ensureQtApp();
  testing_support::TempDir dir;
  plat::OpenSaveRequest r;
  r.button = "Enregistrer";
  r.filter = "&*.Wek";
  r.name = "Chanson.Dur";
  r.folder = dir.path().string();
  r.home = dir.path().string();
  r.places = {dir.path().string()};
  r.saving = true;
  QString proposed;
  whenShown([&](QWidget* w) {
    auto* name = w->findChild<QLineEdit*>("txtOpenSave");
    auto* action = w->findChild<QPushButton*>("cmdOpenSave1");
    ASSERT_TRUE(name && action);
    proposed = name->text();
    action->click();
  });
  plat::QtDialogs dialogs;
  EXPECT_EQ(dialogs.openSave(r), (dir.path() / "Chanson.Wek").string());
  EXPECT_EQ(proposed, "Chanson.Wek");
}

// The question before a file is replaced offers Oui and Non only: it opens
// on Non, Escape and the close box leave it waiting, and Non keeps the
// dialog open with the file as it was.
TEST(OpenSaveWindow, TheReplaceQuestionIsAnsweredOnlyByItsButtons) {
  testing_support::ensureQtApp();
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "Chanson.Wek") << "x";
  plat::OpenSaveRequest r;
  r.button = "Enregistrer";
  r.filter = "&*.Wek";
  r.name = "Chanson.Wek";
  r.folder = dir.path().string();
  r.home = dir.path().string();
  r.places = {dir.path().string()};
  r.saving = true;
  // All four start false, so a question that never appears fails the expectations below.
  bool surNon = false, apresEchap = false, apresFermer = false, dialogueOuvert = false;
  whenShown([&](QWidget* w) {
    // Queued before the click on the action button, because that click does not return while the
    // question is open. The timer fires in the question's own event loop, where the question is
    // the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!question) return;
      surNon = question->defaultButton() == question->button(QMessageBox::No);
      // The key goes to the native window rather than to the widget, so it takes the path of a
      // real key press. Events are processed before the visibility is read, so that a closing
      // would already show.
      QTest::keyClick(question->windowHandle(), Qt::Key_Escape);
      QCoreApplication::processEvents();
      apresEchap = question->isVisible();
      question->windowHandle()->close();
      QCoreApplication::processEvents();
      apresFermer = question->isVisible();
      // Non is what ends the question's loop and lets the outer click return. It is pressed only
      // if neither earlier attempt closed the box.
      if (question->isVisible()) question->button(QMessageBox::No)->click();
    });
    // Returns once the question has been answered, so the next line reads whether the dialog
    // outlived the Non. Escape then closes the dialog itself, and openSave gives an empty string.
    w->findChild<QPushButton*>("cmdOpenSave1")->click();
    dialogueOuvert = w->isVisible();
    pressKey(w, Qt::Key_Escape);
  });
  plat::QtDialogs dialogs;
  EXPECT_EQ(dialogs.openSave(r), "");
  EXPECT_TRUE(surNon);
  EXPECT_TRUE(apresEchap) << "Escape answered the question";
  EXPECT_TRUE(apresFermer) << "the close box answered the question";
  EXPECT_TRUE(dialogueOuvert);
  std::ifstream f(dir.path() / "Chanson.Wek");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "x");
}

// newFolderMode is told of each change: the first click gives true, Escape false, the second click
// true and the close box false. Escape also puts the action button's caption back to "Ouvrir" and
// leaves the dialog visible.
TEST(OpenSaveWindow, EscapeInNewFolderModeOnlyLeavesTheMode) {
  testing_support::ensureQtApp();
  testing_support::TempDir dir;
  plat::OpenSaveRequest r;
  r.button = "Ouvrir";
  r.filter = "*.*";
  r.folder = dir.path().string();
  r.home = dir.path().string();
  r.places = {dir.path().string()};
  std::vector<bool> modes;
  r.newFolderMode = [&](bool on) { modes.push_back(on); };
  QString captionAfter;
  whenShown([&](QWidget* w) {
    w->findChild<QPushButton*>("cmdNewDir")->click();
    pressKey(w, Qt::Key_Escape);
    captionAfter = w->findChild<QPushButton*>("cmdOpenSave1")->text();
    EXPECT_TRUE(w->isVisible());
    w->findChild<QPushButton*>("cmdNewDir")->click();
    w->close();  // the close box in the mode: the mode ends and nothing is chosen
  });
  plat::QtDialogs dialogs;
  EXPECT_EQ(dialogs.openSave(r), "");
  EXPECT_EQ(captionAfter, "Ouvrir");
  EXPECT_EQ(modes, (std::vector<bool>{true, false, true, false}));
}

// Cancelling gives nullopt here, whereas openSave gives an empty string. Each whenShown serves one
// dialog only, so it is set again before every call.
TEST(FolderChooserWindow, OkReturnsTheOpenFolderAndEscapeCancels) {
  testing_support::ensureQtApp();
  testing_support::TempDir dir;
  plat::DirListRequest r;
  r.caption = "Dossier";
  r.folder = dir.path().string();
  r.home = dir.path().string();
  r.places = {dir.path().string()};
  plat::QtDialogs dialogs;
  whenShown([](QWidget* w) { w->findChild<QPushButton*>("cmdDirList")->click(); });
  EXPECT_EQ(dialogs.chooseFolder(r), dir.path().string());
  // The key is sent to the folder list, not the window, so this covers Escape pressed while the
  // list has the focus.
  whenShown([](QWidget* w) { pressKey(w->findChild<QListWidget*>("dirDirList"), Qt::Key_Escape); });
  EXPECT_EQ(dialogs.chooseFolder(r), std::nullopt);
  whenShown([](QWidget* w) { w->close(); });
  EXPECT_EQ(dialogs.chooseFolder(r), std::nullopt);
}

// A caption of the text table used as a window title, or as the folder
// chooser's label, shows without its access-key mark ("&&" one "&").
TEST(DialogTitles, ShowACaptionWithoutItsAccessKeyMark) {
  testing_support::ensureQtApp();
  testing_support::TempDir dir;
  plat::QtDialogs dialogs;
  QString titre, etiquette;
  // The label exists only in the folder chooser. For the message and input boxes the lookup finds
  // nothing and etiquette keeps its value.
  auto lire = [&](QWidget* w) {
    titre = w->windowTitle();
    if (auto* l = w->findChild<QLabel*>("lblDirList")) etiquette = l->text();
  };

  whenShown([&](QWidget* w) {
    lire(w);
    pressKey(w, Qt::Key_Escape);
  });
  plat::Dialogs& d = dialogs;
  // The mark is dropped from inside the word and the rest is kept, so "Enre&gistrer" reads
  // "Enregistrer".
  d.message("Texte", plat::Buttons::OK, "Enre&gistrer sous *.Pia");
  EXPECT_EQ(titre, "Enregistrer sous *.Pia");

  whenShown([&](QWidget* w) {
    lire(w);
    pressKey(w, Qt::Key_Escape);
  });
  d.input("Nom ?", "Créer Dire&ctory");
  EXPECT_EQ(titre, "Créer Directory");

  plat::DirListRequest r;
  r.caption = "Créer Dire&ctory";
  r.label = "Dossier && sous-dossier";
  r.folder = dir.path().string();
  r.home = dir.path().string();
  r.places = {dir.path().string()};
  whenShown([&](QWidget* w) {
    lire(w);
    pressKey(w, Qt::Key_Escape);
  });
  d.chooseFolder(r);
  EXPECT_EQ(titre, "Créer Directory");
  EXPECT_EQ(etiquette, "Dossier & sous-dossier");
}
