/*
 * Shows a dialog whose content lives wholly in the session's model. A user action goes to the
 * session, then `after()` either closes the window or runs `sync()`, which copies the model back
 * into the widgets; typing in a text box reaches the session without that second step. The fixed
 * widgets are created once in the constructor, while radio buttons and check boxes are pools that
 * `sync()` resizes to the model. `syncing_` is up during the copy, so signals raised by the copy
 * itself do not return to the session as user actions.
 */
#include "platform/qt/QtTrackDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace plat {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
// 15 twips make one pixel. Adding 0.5 before the cast rounds sizes from zero up to the nearest:
// 127 twips give 8 pixels, 128 give 9.
int px(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }
void setRect(QWidget* w, const Rect& r) { w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height)); }

// Grows or shrinks a pool of buttons to `n`, each new one made by `make(index)`.
template <class B, class Make>
void resizePool(std::vector<B*>& pool, size_t n, Make make) {
  // Shrinks from the end, so the surviving buttons keep the index they were made with. Deleting a
  // widget also takes it out of its parent and its button group.
  while (pool.size() > n) {
    delete pool.back();
    pool.pop_back();
  }
  while (pool.size() < n) pool.push_back(make(static_cast<int>(pool.size())));
}

}  // namespace

TrackDialogWindow::TrackDialogWindow(TrackDialogSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  const TrackDialogModel& model = session.model;
  setObjectName("frmPisteur");
  setModal(true);
  if (!model.iconPath.empty() && QFileInfo::exists(q(model.iconPath))) setWindowIcon(QIcon(q(model.iconPath)));
  label_ = new QLabel(this);
  label_->setObjectName("lblNPiste");
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const char* frameNames[2] = {"Frame1", "Frame2"};
  for (int f = 0; f < 2; ++f) {
    frames_[f] = new QGroupBox(this);
    frames_[f]->setObjectName(frameNames[f]);
    groups_[f] = new QButtonGroup(this);
    groups_[f]->setExclusive(true);
  }
  const char* textNames[2] = {"txtNMesDebut", "txtNMesFin"};
  const char* labelNames[2] = {"Label1", "Label2"};
  for (int b = 0; b < 2; ++b) {
    texts_[b] = new QLineEdit(this);
    texts_[b]->setObjectName(textNames[b]);
    textLabels_[b] = new QLabel(this);
    textLabels_[b]->setObjectName(labelNames[b]);
    textLabels_[b]->setWordWrap(true);
    textLabels_[b]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // `textEdited` comes from typing only, not from `setText`. The session numbers the boxes from
    // 1, hence `b + 1`.
    connect(texts_[b], &QLineEdit::textEdited, this, [this, b](const QString& t) {
      if (syncing_) return;
      session_.type(b + 1, t.toStdString());
    });
  }
  clefs_ = new QListWidget(this);
  clefs_->setObjectName("lstClef");
  notes_ = new QListWidget(this);
  notes_->setObjectName("lstNotes");
  connect(clefs_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Refilling a list or setting its row raises this signal too, and an emptied list reports row
    // -1; neither is a choice of the user.
    if (syncing_ || row < 0) return;
    session_.clef(row);
    after();
  });
  connect(notes_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (syncing_ || row < 0) return;
    session_.note(row);
    after();
  });
  ok_ = new QPushButton(this);
  ok_->setObjectName("Command1");
  ok_->setDefault(true);
  ok_->setAutoDefault(true);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName("cmdCancel");
  // Otherwise this button would become the default when focused, and Enter would press it instead
  // of `ok_`.
  cancel_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, [this] {
    session_.ok();
    after();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    session_.cancel();
    after();
  });
  sync();
}

// Ends each action except typing. The dialog result is Accepted even when the session was closed
// by `cancel()`, so it does not tell the two apart.
void TrackDialogWindow::after() {
  if (session_.closed()) {
    QDialog::accept();
    return;
  }
  sync();
}

// Escape and the window's close button arrive here; the session is told before the dialog ends.
void TrackDialogWindow::reject() {
  session_.closeBox();
  QDialog::reject();
}

void TrackDialogWindow::syncFrame(int f) {
  const TrackDialogModel::Frame& m = f == 0 ? session_.model.frame1 : session_.model.frame2;
  QGroupBox* box = frames_[f];
  box->setVisible(m.visible);
  if (!m.visible) return;
  box->setTitle(q(m.caption));
  setRect(box, m.r);
  std::vector<QRadioButton*>& opts = options_[f];
  // `make` runs only for missing buttons, so each one is connected once however often the model is
  // copied.
  resizePool(opts, m.options.size(), [&](int i) {
    auto* r = new QRadioButton(box);
    r->setObjectName(f == 0 ? "optNoteBasse" : "optNoteHaute");
    r->setProperty("index", i);
    groups_[f]->addButton(r, i);
    connect(r, &QRadioButton::clicked, this, [this, f, i] {
      if (syncing_) return;
      session_.option(f + 1, i);
      after();
    });
    return r;
  });
  for (size_t i = 0; i < opts.size(); ++i) {
    QFont font = opts[i]->font();
    font.setBold(true);
    font.setPointSizeF(m.optionFontSize);
    opts[i]->setFont(font);
    opts[i]->setText(q(m.options[i]));
    if (i < m.optionRects.size()) setRect(opts[i], m.optionRects[i]);
    opts[i]->setChecked(static_cast<int>(i) == m.selected);
    // A child added to a parent already on screen stays hidden until shown.
    opts[i]->show();
  }
}

void TrackDialogWindow::syncList(QListWidget* w, const TrackDialogModel::List& l) {
  w->setVisible(l.visible);
  if (!l.visible) return;
  setRect(w, l.r);
  // The list is refilled only when its count or a text differs, which spares the scroll position
  // when nothing has changed.
  bool same = w->count() == static_cast<int>(l.items.size());
  for (int i = 0; same && i < w->count(); ++i) same = w->item(i)->text() == q(l.items[static_cast<size_t>(i)]);
  if (!same) {
    w->clear();
    for (const auto& s : l.items) w->addItem(q(s));
  }
  w->setCurrentRow(l.selected);
  // Comes after `setCurrentRow`, which may scroll by itself. An index outside the list leaves the
  // view where it is.
  if (l.topIndex >= 0 && l.topIndex < w->count()) w->scrollToItem(w->item(l.topIndex), QAbstractItemView::PositionAtTop);
}

void TrackDialogWindow::place() {
  const TrackDialogModel& m = session_.model;
  resize(px(m.window.width), px(m.window.height));
  // The size follows the model at each call, but the position is set once, so a window the user
  // has moved stays there.
  if (placed_) return;
  placed_ = true;
  QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1200, 800);
  switch (m.placement) {
    case TrackDialogModel::Placement::Absolute:
      move(area.left() + px(m.window.left), area.top() + px(m.window.top));
      break;
    case TrackDialogModel::Placement::CentreScreen:
      // Relies on the `resize` above. On an area of 1200 by 800 at the origin, the centre is (599,
      // 399), and a 400 by 300 window goes to (399, 249).
      move(area.center() - QPoint(width() / 2, height() / 2));
      break;
    case TrackDialogModel::Placement::CentreOwner: {
      const QRect owner = parentWidget() ? parentWidget()->window()->geometry() : area;
      move(owner.center() - QPoint(width() / 2, height() / 2));
      break;
    }
  }
}

void TrackDialogWindow::sync() {
  syncing_ = true;
  const TrackDialogModel& m = session_.model;
  setWindowTitle(q(m.caption));
  place();
  label_->setText(q(m.label));
  setRect(label_, m.labelRect);
  label_->setFrameShape(m.labelBorder ? QFrame::Box : QFrame::NoFrame);
  syncFrame(0);
  syncFrame(1);
  resizePool(checks_, m.checks.size(), [this](int i) {
    auto* c = new QCheckBox(this);
    c->setObjectName("Check");
    c->setProperty("index", i);
    connect(c, &QCheckBox::clicked, this, [this, i] {
      if (syncing_) return;
      session_.check(i);
      after();
    });
    return c;
  });
  for (size_t i = 0; i < checks_.size(); ++i) {
    const TrackDialogModel::Check& c = m.checks[i];
    checks_[i]->setVisible(c.visible);
    checks_[i]->setText(q(c.caption));
    checks_[i]->setChecked(c.checked);
    setRect(checks_[i], c.r);
  }
  const TrackDialogModel::TextBox* boxes[2] = {&m.debut, &m.fin};
  for (int b = 0; b < 2; ++b) {
    texts_[b]->setVisible(boxes[b]->visible);
    // Setting an equal text would still move the cursor to the end.
    if (texts_[b]->text() != q(boxes[b]->text)) texts_[b]->setText(q(boxes[b]->text));
    setRect(texts_[b], boxes[b]->r);
    textLabels_[b]->setVisible(boxes[b]->labelVisible);
    textLabels_[b]->setText(q(boxes[b]->label));
    setRect(textLabels_[b], boxes[b]->labelRect);
  }
  syncList(clefs_, m.clefs);
  syncList(notes_, m.notes);
  ok_->setText(q(m.ok.caption));
  ok_->setVisible(m.ok.visible);
  setRect(ok_, m.ok.r);
  cancel_->setText(q(m.cancel.caption));
  cancel_->setVisible(m.cancel.visible);
  setRect(cancel_, m.cancel.r);
  // `isVisibleTo` also answers before the dialog itself is on screen, as in the constructor's
  // call, when `isVisible` would be false.
  if (m.focus == "lstClef" && clefs_->isVisibleTo(this)) clefs_->setFocus();
  else if (m.focus == "txtNMesDebut" && texts_[0]->isVisibleTo(this)) texts_[0]->setFocus();
  syncing_ = false;
}

}  // namespace plat
