// The piano capture through the real window: the record button's keys, the
// pause picture and a click on a label reach the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "Utilisateur.h"
#include "support/PianoPret.h"

namespace {

// Drives a piano capture by sending Qt events to the window's own widgets, then checks the
// scripted MIDI input, the program's state and what the widgets show. The constructor prepares the
// controls in the form and syncs the window before a test looks widgets up. The helpers touche and
// clic sync again after their events, so the checks that follow read widgets brought up to date.
class PianoFenetre : public view_test::Utilisateur {
 public:
  PianoFenetre() {
    app::App& a = *t;
    testing_support::ecranPianoPret(t);
    plat::Control& aide = a.form.ctl("lblLabel", 0);
    aide.visible = true;
    aide.caption = "Aide";
    aide.r = {5000, 6000, 1500, 4000};
    for (int i = 1; i <= 5; ++i) a.form.load("cmdBouton", i).visible = true;
    w.sync();
  }
  void touche(const char* nom, QEvent::Type type, Qt::Key key, const QString& texte,
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* c = w.widgetFor(nom);
    // A fatal assertion leaves only this helper: the calling test goes on.
    ASSERT_NE(c, nullptr) << nom;
    QKeyEvent ev(type, key, mods, texte);
    // Sent straight to the named widget, whether or not it has the focus, and handled before the
    // call returns, so the local event outlives its use.
    QApplication::sendEvent(c, &ev);
    w.sync();
  }
  void clic(QWidget* c) {
    const QPointF centre = QRectF(c->rect()).center();
    QMouseEvent appui(QEvent::MouseButtonPress, centre, c->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(c, &appui);
    // The left button is the one that changed, but none is still held after the release, hence
    // NoButton.
    QMouseEvent relache(QEvent::MouseButtonRelease, centre, c->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(c, &relache);
    w.sync();
  }
};

TEST(PianoCaptureWindow, RecordKeysAndThePausePictureReachTheCapture) {
  PianoFenetre u;
  u.cliquer("cmdRecord");
  ASSERT_EQ(u.t.midiIn.state(), 2);
  u.t.midiIn.deliver(144, 60, 90);
  u.t.midiIn.deliver(128, 60, 0);
  // One key gives two codes: its press (144) and its release (128).
  EXPECT_EQ(u.t->etatPiano.enr.NbreCodesPiste(1), 2);

  // Ctrl+Q comes with its control character as text: Q is the 17th letter, hence 0x11.
  u.touche("cmdRecord", QEvent::KeyPress, Qt::Key_Q, "\x11", Qt::ControlModifier);
  EXPECT_TRUE(u.t->gridKeys.drapeaux().ModeCtrlQ);

  // Space pauses: the picture is shown and takes the keys.
  u.touche("cmdRecord", QEvent::KeyPress, Qt::Key_Space, " ");
  QWidget* image = u.w.widgetFor("Picture1");
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->isVisible());
  EXPECT_FALSE(u.w.widgetFor("cmdRecord")->isVisible());
  EXPECT_EQ(u.t->form.focus, "Picture1");
  // The press of Space moved the focus, so its release goes to the picture.
  u.touche("Picture1", QEvent::KeyRelease, Qt::Key_Space, " ");
  u.touche("Picture1", QEvent::KeyPress, Qt::Key_Return, "\r");
  EXPECT_EQ(u.t.midiIn.state(), 0);
  EXPECT_FALSE(image->isVisible());
  EXPECT_TRUE(u.w.widgetFor("cmdRecord")->isVisible());
}

TEST(PianoCaptureWindow, AClickOnTheHelpLabelEndsTheCapture) {
  PianoFenetre u;
  u.cliquer("cmdRecord");
  ASSERT_EQ(u.t.midiIn.state(), 2);
  EXPECT_FALSE(u.w.widgetFor("cmdBouton", 2)->isEnabled());
  QWidget* aide = u.w.widgetFor("lblLabel", 0);
  ASSERT_NE(aide, nullptr);
  // Shown beforehand, so the label found hidden below was hidden by the click.
  ASSERT_TRUE(aide->isVisible());
  u.clic(aide);
  EXPECT_EQ(u.t.midiIn.state(), 0);
  EXPECT_FALSE(aide->isVisible());
  EXPECT_TRUE(u.w.widgetFor("cmdBouton", 2)->isEnabled());
}

TEST(PianoCaptureWindow, RecordWithoutAnInputDeviceSays574) {
  PianoFenetre u;
  u.t->midiOut.MidiInPresent = false;
  // Emptied so that the count of one covers the record click alone.
  u.t.dialogs.shown.clear();
  u.cliquer("cmdRecord");
  ASSERT_EQ(u.t.dialogs.shown.size(), 1u);
  EXPECT_EQ(u.t.dialogs.shown[0].text, u.t->texts[574]);
  EXPECT_EQ(u.t.dialogs.shown[0].title, u.t->texts[572]);
  EXPECT_EQ(u.t.midiIn.state(), 0);
}

}  // namespace
