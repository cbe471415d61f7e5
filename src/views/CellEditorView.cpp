// The window's cell editor: a line edit over txtEdit whose keys, translated
// to the program's codes, go to the editor's key press and key up; the model
// (the control's caption and the caret) stays the editor's text.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "app/App.h"
#include "grid/GridKeys.h"
#include "platform/qt/QtKeys.h"
#include "views/MainWindow.h"
#include "views/Views.h"

namespace views {

namespace {

class EditeurCellule : public QLineEdit {
 public:
  EditeurCellule(app::App& a, QWidget* parent) : QLineEdit(parent), app_(a) {
    // What the line edit changes itself (a paste from Ctrl+V, Shift+Insert,
    // its context menu or the middle button, a drop, Delete) goes to the
    // editor, which takes only what typing could give.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
      grid::GridKeys& gk = app_.gridKeys;
      if (gk.txtEditTexteModifie(t.toStdString(), cursorPosition())) return;
      const int caret = gk.CaretEdition();
      setText(QString::fromStdString(gk.texteEditeur()));
      setCursorPosition(caret);
    });
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const plat::KeyInput in = plat::keyInputFrom(e, false);
    const bool caractere = plat::translateKey(in).keyAscii != 0;
    const plat::KeyCodes k = toucheApresApercu(app_, in);
    if (k.drop) return;
    grid::GridKeys& gk = app_.gridKeys;
    gk.setCaretEdition(cursorPosition());
    if (caractere ? k.keyAscii == 0 : k.keyCode == 0) {
      // The window's handlers kept the key from the editor.
    } else if (e->matches(QKeySequence::Paste) ||
               (k.keyAscii == 0 && (e->text().isEmpty() || !e->text().at(0).isPrint()))) {
      // A paste, caret moves and Delete are the line edit's own (its text
      // reaches the editor as it changes). A character the translation
      // dropped (a chord with Alt) is typed by neither.
      QLineEdit::keyPressEvent(e);
      gk.setCaretEdition(cursorPosition());
    } else if (k.keyAscii != 0) {
      int code = k.keyAscii;
      gk.txtEditKeyPress(code);
    }
    fini();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    bool vu = false;
    const plat::KeyCodes k = toucheApresApercu(app_, plat::keyInputFrom(e, true), &vu);
    if (k.drop || (k.keyCode == 0 && !vu)) return;
    if (k.keyCode == 0) {
      fini();
      return;
    }
    app_.gridKeys.setCaretEdition(cursorPosition());
    app_.gridKeys.txtEditKeyUp(k.keyCode, k.shift);
    fini();
  }

 private:
  app::App& app_;
  void fini() {
    const int caret = app_.gridKeys.CaretEdition();
    if (auto* mw = qobject_cast<app::MainWindow*>(window())) mw->sync();
    setCursorPosition(caret);
  }
};

// txtPalm: the keys go to the box's key down, key press and key up; the text
// and the caret are the model's (the box's caption and its SelStart). Caret
// moves and Delete are the line edit's own.
class BoitePalm : public QLineEdit {
 public:
  BoitePalm(app::App& a, QWidget* parent) : QLineEdit(parent), app_(a) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const plat::KeyInput in = plat::keyInputFrom(e, false);
    const plat::KeyCodes k = toucheApresApercu(app_, in);
    if (k.drop) return;
    notepad::CorrectionPalm& c = app_.blocNotes.correction;
    c.SelStart = cursorPosition();
    if (k.keyCode != 0) appeler(app_.controlKeyDown, k.keyCode, k.shift);
    if (k.keyAscii != 0) {
      appeler(app_.controlKeyPress, k.keyAscii);
    } else if (k.keyCode == plat::vk::Left || k.keyCode == plat::vk::Right || k.keyCode == plat::vk::Home ||
               k.keyCode == plat::vk::End || k.keyCode == plat::vk::Delete) {
      QLineEdit::keyPressEvent(e);
      c.SelStart = cursorPosition();
      app_.form.ctl("txtPalm").caption = text().toStdString();
    }
    fini();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    const plat::KeyCodes k = toucheApresApercu(app_, plat::keyInputFrom(e, true));
    if (k.drop || k.keyCode == 0) return;
    app_.blocNotes.correction.SelStart = cursorPosition();
    appeler(app_.controlKeyUp, k.keyCode, k.shift);
    fini();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QLineEdit::mouseReleaseEvent(e);
    app_.blocNotes.correction.SelStart = cursorPosition();
  }

 private:
  app::App& app_;
  template <class Handlers, class... Args>
  void appeler(Handlers& handlers, Args... args) {
    auto it = handlers.find("txtPalm");
    if (it != handlers.end() && it->second) it->second(-1, args...);
  }
  void fini() {
    const int caret = app_.blocNotes.correction.SelStart;
    if (auto* mw = qobject_cast<app::MainWindow*>(window())) mw->sync();
    setCursorPosition(caret);
  }
};

}  // namespace

// The Notepad correction box
QWidget* txtPalmView(app::App& app, QWidget* parent) { return new BoitePalm(app, parent); }

QWidget* cellEditorView(app::App& app, QWidget* parent) { return new EditeurCellule(app, parent); }

}  // namespace views
