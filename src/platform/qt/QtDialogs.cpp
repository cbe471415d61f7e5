/*
 * Puts the questions of the dialogs interface to the user in modal Qt windows and hands the
 * answers back as plain values. A call that opens a window first runs beforeModal, if one is set,
 * then blocks until the window closes and reads the outcome from the window, the request or the
 * model. Message boxes go through showMessageBox, which needs no QtDialogs object. Printing opens
 * no window here: it is passed to a module loaded once, whose failure to load is remembered for
 * later prints.
 */
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <optional>

#include "platform/ChargeurModule.h"
#include "platform/Form.h"
#include "platform/qt/ModulesQt.h"
#include "platform/qt/QtOpenSave.h"
#include "platform/qt/QtTrackDialog.h"

namespace plat {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
// A window's title: the program's name when there is none; an "&" of a
// caption used as a title marks no key there.
QString titre(const std::string& t) { return t.empty() ? QStringLiteral("Trelludio") : q(withoutAccessKeys(t)); }

QMessageBox::StandardButton bouton(Answer a) {
  switch (a) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
  }
  // Reached when a holds none of the four enumerators; NoButton then names no button.
  return QMessageBox::NoButton;
}

// A message box that Escape and the close box answer only as escapeAnswer
// says. Qt would take No for Escape in a Yes/No box; here such a box ignores
// both and shows no close box, so that only its buttons answer it.
class BoiteMessage : public QMessageBox {
 public:
  BoiteMessage(QWidget* parent, Buttons buttons) : QMessageBox(parent), echap_(escapeAnswer(buttons)) {
    switch (buttons) {
      case Buttons::OK: setStandardButtons(QMessageBox::Ok); break;
      case Buttons::OKCancel: setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
      case Buttons::YesNo: setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
      case Buttons::YesNoCancel: setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    }
    if (echap_) {
      // button() finds a button already in the box, so this has to come after setStandardButtons.
      setEscapeButton(button(bouton(*echap_)));
    } else {
      // CustomizeWindowHint makes Qt take the title bar's parts from the flags alone; without it
      // the platform could add the close box again. The title then has to be asked for by its own
      // flag.
      setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
    }
  }
  // The answer of the button clicked; the Escape answer (Cancel in a Yes/No
  // box) when the box went some other way.
  Answer reponse() {
    // With no button clicked, clickedButton() is null and standardButton() gives NoButton, which
    // lands in the default case.
    switch (standardButton(clickedButton())) {
      case QMessageBox::Ok: return Answer::OK;
      case QMessageBox::Cancel: return Answer::Cancel;
      case QMessageBox::Yes: return Answer::Yes;
      case QMessageBox::No: return Answer::No;
      default: return echap_.value_or(Answer::Cancel);
    }
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Returning without the base class leaves the event accepted, so Escape goes no further. Other
    // keys still reach QMessageBox.
    if (!echap_ && e->matches(QKeySequence::Cancel)) return;
    QMessageBox::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    if (!echap_) {
      // A window can be asked to close without a close box, by a window manager's shortcut for
      // instance; an ignored close event keeps it open.
      e->ignore();
      return;
    }
    QMessageBox::closeEvent(e);
  }

 private:
  // Empty when the box has no Escape answer; the key and close handlers test this to refuse both.
  std::optional<Answer> echap_;
};

}  // namespace

Answer showMessageBox(QWidget* parent, const QString& title, const std::string& text, Buttons buttons, Icon icon,
                      std::optional<Answer> firstFocus) {
  BoiteMessage box(parent, buttons);
  box.setWindowTitle(title);
  box.setText(q(text));
  switch (icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::None: break;
  }
  // Must follow the constructor, which adds the buttons: Qt ignores a default button that is not
  // in the box.
  if (firstFocus) box.setDefaultButton(bouton(*firstFocus));
  // The value of exec() is not used; reponse() works from the button clicked.
  box.exec();
  return box.reponse();
}

Answer QtDialogs::message(const std::string& text, Buttons buttons, const std::string& title, Icon icon) {
  // Calling an empty std::function throws, hence the test here and in the other calls.
  if (beforeModal) beforeModal();
  return showMessageBox(parent_, titre(title), text, buttons, icon);
}

// Cancel and an emptied field both give an empty string, so a caller cannot tell them apart.
std::string QtDialogs::input(const std::string& prompt, const std::string& title, const std::string& def) {
  if (beforeModal) beforeModal();
  bool ok = false;
  QString s = QInputDialog::getText(parent_, titre(title), q(prompt), QLineEdit::Normal, q(def), &ok);
  return ok ? s.toStdString() : std::string();
}

// Gives the index of the button clicked, or -1 when the window is closed without a choice: with
// three captions, a click on the second gives 1.
int QtDialogs::chooseLanguage(const std::vector<std::string>& captions, const std::string& title) {
  if (beforeModal) beforeModal();
  QDialog d(parent_);
  d.setWindowTitle(titre(title));
  auto* lay = new QHBoxLayout(&d);
  int choice = -1;
  for (size_t i = 0; i < captions.size(); ++i) {
    auto* b = new QPushButton(q(captions[i]), &d);
    b->setMinimumWidth(140);
    lay->addWidget(b);
    // choice and d can be captured by reference because the clicks come during exec(), while both
    // are alive; i is copied because the loop goes on changing it.
    QObject::connect(b, &QPushButton::clicked, &d, [&choice, &d, i] {
      choice = static_cast<int>(i);
      d.accept();
    });
  }
  d.exec();
  return choice;
}

// The model's indices are written on OK alone; on Cancel, Escape or the close box the model stays
// as it was and the result is false.
bool QtDialogs::deviceDialog(DeviceDialogModel& m) {
  if (beforeModal) beforeModal();
  QDialog d(parent_);
  d.setWindowTitle(titre(m.caption));
  auto* grid = new QGridLayout(&d);
  auto* in = new QComboBox(&d);
  auto* out = new QComboBox(&d);
  for (const auto& s : m.inputs) in->addItem(q(s));
  for (const auto& s : m.outputs) out->addItem(q(s));
  // The lists must be filled first: the first item added to an empty combo box makes itself
  // current, and an index without an item cannot be selected.
  in->setCurrentIndex(m.inputIndex);
  out->setCurrentIndex(m.outputIndex);
  in->setMinimumWidth(260);
  out->setMinimumWidth(260);
  grid->addWidget(new QLabel(q(m.labelIn), &d), 0, 0);
  grid->addWidget(new QLabel(q(m.labelOut), &d), 0, 1);
  grid->addWidget(in, 1, 0);
  grid->addWidget(out, 1, 1);
  auto* ok = new QPushButton(q(m.okText), &d);
  auto* cancel = new QPushButton(q(m.cancelText.empty() ? std::string("&Annuler") : m.cancelText), &d);
  grid->setRowMinimumHeight(2, 40);
  grid->addWidget(ok, 3, 0, Qt::AlignCenter);
  grid->addWidget(cancel, 3, 1, Qt::AlignCenter);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
  if (d.exec() != QDialog::Accepted) return false;
  m.inputIndex = in->currentIndex();
  m.outputIndex = out->currentIndex();
  return true;
}

void QtDialogs::trackDialog(TrackDialogModel& model, TrackDialogController& controller) {
  if (beforeModal) beforeModal();
  // Declared before the window that works on it, so it is destroyed after the window.
  TrackDialogSession session(model, controller);
  TrackDialogWindow d(session, parent_);
  d.exec();
  session.closeBox();  // closed some other way than by the dialog's buttons
}

void QtDialogs::beep() { QApplication::beep(); }

// Each call with true pushes one cursor level and one call with false removes them together: after
// three true calls, a single false restores three levels and leaves busy_ at 0. A false with
// nothing pushed does nothing.
void QtDialogs::busyCursor(bool on) {
  if (on) {
    ++busy_;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    // Restore every level pushed, so the pointer always comes back.
    while (busy_ > 0) {
      QGuiApplication::restoreOverrideCursor();
      --busy_;
    }
  }
}

void QtDialogs::setClipboardText(const std::string& text) {
  if (auto* cb = QGuiApplication::clipboard()) cb->setText(q(text));
}

// The path comes back through request and not through exec(), whose result is ignored. It is read
// after the inner block, once the dialog's destructor has closed the model.
std::string QtDialogs::openSave(OpenSaveRequest& request) {
  if (beforeModal) beforeModal();
  {
    OpenSaveDialog d(request, parent_);
    d.exec();
  }  // the dialog's model closes with it: a cancel leaves no path
  return request.chosenPath;
}

// A cancel gives nullopt, so it cannot be mistaken for a path. The dialog counts as cancelled
// until its OK button is clicked.
std::optional<std::string> QtDialogs::chooseFolder(const DirListRequest& request) {
  if (beforeModal) beforeModal();
  DirListDialog d(request, parent_);
  d.exec();
  if (d.cancelled()) return std::nullopt;
  return d.chosen();
}

// Printing, by the print module loaded at the first print.
Dialogs::PrintResult QtDialogs::printText(const std::string& text) {
  // A static local is initialized once, at the first call. A load that fails is kept too: later
  // prints return Failed without another try or another message.
  static const ModuleCharge module = [] {
    ModuleCharge m = chargerModule(kFichierModuleImpression, kEntreeModuleImpression);
    if (!m.entree) std::fprintf(stderr, "Trelludio: no print module (%s).\n", m.erreur.c_str());
    return m;
  }();
  if (!module.entree) return PrintResult::Failed;
  // The cast must match the signature the module was built with; the version goes first in the
  // call. Results from 0 up are taken as PrintResult values unchanged, so the module's codes and
  // that enum must agree.
  const int r =
      reinterpret_cast<EntreeModuleImpression>(module.entree)(kVersionModulesQt, text.c_str(), printToPdf.c_str());
  if (r < 0) return PrintResult::Failed;
  return static_cast<PrintResult>(r);
}

}  // namespace plat
