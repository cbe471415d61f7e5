// The first screen: the main window shown, then, in the same turn of the
// event loop, the language dialog over it (as main.cpp and start-up do). The
// dialog paints first, the window right after; the dialog keeps the focus.
// The window's picture buffer is made as the window shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QDialog>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/qt/QtDialogs.h"
#include "support/Attente.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"

using testing_support::TestApp;

namespace {

// The windows in the order of their first paint.
class PremieresPeintures : public QObject {
 public:
  std::vector<QWidget*> ordre;
  PremieresPeintures() { qApp->installEventFilter(this); }
  ~PremieresPeintures() override { qApp->removeEventFilter(this); }
  bool peinte(QWidget* f) const { return std::find(ordre.begin(), ordre.end(), f) != ordre.end(); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      if (auto* w = qobject_cast<QWidget*>(o); w && !peinte(w->window())) ordre.push_back(w->window());
    return false;
  }
};

struct PremierEcran {
  TestApp t;
  app::MainWindow w{*t};
  plat::QtDialogs dialogs{&w};
  PremieresPeintures peintures;
  int choix = -2;

  // Shows the window and opens the language dialog in the next turn of the
  // event loop; `pendant` runs from the dialog's loop until it returns true,
  // and closes it then.
  void ouvrir(const std::function<bool(QDialog&)>& pendant) {
    dialogs.beforeModal = [this] { w.sync(); };
    w.resize(1200, 830);
    w.show();
    QTimer::singleShot(0, &w, [this] { choix = dialogs.chooseLanguage({"Français", "Nederlands", "English"}, ""); });
    QTimer garde;
    QObject::connect(&garde, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (d && pendant(*d)) d->reject();
    });
    garde.start(0);
    testing_support::attendreQue([this] { return choix != -2; });
    garde.stop();
  }
};

}  // namespace

TEST(FirstScreen, LanguageDialogPaintsBeforeTheWindowAndKeepsTheFocus) {
  PremierEcran e;
  QWidget* actif = nullptr;
  QWidget* focus = nullptr;
  e.ouvrir([&](QDialog& d) {
    if (!e.peintures.peinte(&e.w) || !e.peintures.peinte(&d)) return false;
    actif = QApplication::activeWindow();
    focus = QApplication::focusWidget();
    EXPECT_EQ(e.peintures.ordre, (std::vector<QWidget*>{&d, &e.w}));
    EXPECT_EQ(actif, &d);
    auto* b = qobject_cast<QAbstractButton*>(focus);
    EXPECT_TRUE(b && b->text() == "Français");
    return true;
  });
  EXPECT_EQ(e.choix, -1);  // closed by its close box
  EXPECT_NE(actif, nullptr);
}

// A dialog closed before it could paint (here, as it is exposed) lets the
// window paint at once.
TEST(FirstScreen, WindowPaintsWhenTheDialogClosesUnpainted) {
  PremierEcran e;
  struct FermerAExposition : QObject {
    PremierEcran& e;
    explicit FermerAExposition(PremierEcran& e) : e(e) { qApp->installEventFilter(this); }
    ~FermerAExposition() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* ev) override {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (ev->type() == QEvent::Expose && d && o == d->windowHandle()) d->reject();
      return false;
    }
  } fermer(e);
  e.ouvrir([](QDialog&) { return false; });
  EXPECT_EQ(e.choix, -1);
  // From the events already posted, without waiting for the window's time
  // limit (a wait would make a slow machine look like a missing release).
  for (int i = 0; i < 50 && !e.peintures.peinte(&e.w); ++i) QCoreApplication::processEvents();
  EXPECT_EQ(e.peintures.ordre, std::vector<QWidget*>{&e.w});
}

// The window's picture buffer is made as it is shown, at the window's size,
// before its first paint, which keeps it.
TEST(FirstScreen, WindowBufferIsMadeAsTheWindowShows) {
  TestApp t;
  app::MainWindow w(*t);
  w.resize(1200, 830);
  PremieresPeintures peintures;
  w.show();
  ASSERT_NE(w.backingStore(), nullptr);
  EXPECT_FALSE(peintures.peinte(&w));
  EXPECT_EQ(w.backingStore()->size(), w.size());
  const QPaintDevice* avant = w.backingStore()->paintDevice();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testing_support::kAttenteLongueMs));
  ASSERT_TRUE(testing_support::attendreQue([&] { return peintures.peinte(&w); }));
  EXPECT_EQ(w.backingStore()->paintDevice(), avant);
}
