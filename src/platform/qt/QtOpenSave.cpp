/*
 * Shows the open/save dialog and the folder chooser as views of their models: a user's action goes
 * to the model, and sync() then refills the widgets from it. Refilling sets off some of the same
 * signals as the user does, so syncing_ is raised meanwhile and the handlers concerned do nothing.
 * In the open/save dialog, actions that may end it return an outcome to finish(), which closes the
 * window or refreshes it. Its controls are placed again at each resize, while the folder chooser
 * has a fixed size.
 */
#include "platform/qt/QtOpenSave.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "platform/Form.h"
#include "platform/qt/QtDialogs.h"

namespace plat {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
// A table text shown as a window title or a plain label: its "&" marks no key.
QString plain(const std::string& s) { return q(withoutAccessKeys(s)); }
// Twips to pixels at 15 to the pixel, rounded to the nearest for sizes from 0 up: 100 twips are
// 6.67, so 7 pixels.
int px(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }

// Changes the size in a copy of the widget's own font, so that family and style stay.
QFont font10(const QWidget* w) {
  QFont f = w->font();
  f.setPointSize(10);
  return f;
}

// Row n shows entries[n], which lets the handlers pass a row number straight to the model. The
// indent is two spaces a level, so a folder at depth 2 starts after four. Clearing and selecting
// emit currentRowChanged, so callers raise syncing_ first.
void fillFolders(QListWidget* list, const std::vector<FolderEntry>& entries, int current) {
  list->clear();
  for (const FolderEntry& e : entries) {
    // Built with the list as its parent, the item is appended to it at once and deleted by its
    // clear().
    auto* it = new QListWidgetItem(QString(e.depth * 2, ' ') + (e.open ? "▾ " : "▸ ") + q(e.label), list);
    it->setToolTip(q(e.path));
  }
  list->setCurrentRow(current);
}

void fillPlaces(QComboBox* box, const std::vector<std::string>& places, int current) {
  box->clear();
  for (const auto& p : places) box->addItem(q(p));
  // Comes after the filling, because the first item added to an empty box becomes current by
  // itself.
  box->setCurrentIndex(current);
}

}  // namespace

// --- Open/save ---------------------------------------------------------------

OpenSaveDialog::OpenSaveDialog(OpenSaveRequest& request, QWidget* parent) : QDialog(parent) {
  setObjectName("frmOpenSaveTlx");
  // Built before the handlers and the first sync(), which both use it. The callback captures this,
  // which holds as long as the model is owned by the dialog. A request for buttons other than
  // Yes/No is shown with OK alone.
  model_ = std::make_unique<OpenSaveModel>(request, [this](const std::string& text, Buttons b,
                                                           const std::string& title) {
    // Its questions (replace, delete) open on No.
    return showMessageBox(this, title.empty() ? QStringLiteral("Trelludio") : plain(title), text,
                          b == Buttons::YesNo ? Buttons::YesNo : Buttons::OK, Icon::None,
                          b == Buttons::YesNo ? std::optional<Answer>(Answer::No) : std::nullopt);
  });
  hint_ = new QLabel(this);
  hint_->setObjectName("lblOpenSave1");
  hint_->setFrameShape(QFrame::Box);
  hint_->setWordWrap(true);
  hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Keeps a "<" in the text from being read as markup.
  hint_->setTextFormat(Qt::PlainText);
  // The place list shows the open folder in full: the folder whose files
  // are listed, where a typed name is looked up and a file is written. A
  // folder's path typed there and Enter open that folder.
  places_ = new QComboBox(this);
  places_->setObjectName("drvOpenSave");
  places_->setEditable(true);
  // Otherwise Enter could add the typed text as an item, and the rows would no longer match the
  // model's places.
  places_->setInsertPolicy(QComboBox::NoInsert);
  places_->setCompleter(nullptr);  // the path as typed, not a place it begins like
  folders_ = new QListWidget(this);
  folders_->setObjectName("dirOpenSave");
  files_ = new QListWidget(this);
  files_->setObjectName("lstOpenSave2");
  newDir_ = new QPushButton("New directory", this);
  newDir_->setObjectName("cmdNewDir");
  name_ = new QLineEdit(this);
  name_->setObjectName("txtOpenSave");
  action_ = new QPushButton(this);
  action_->setObjectName("cmdOpenSave1");
  cancel_ = new QPushButton(this);
  cancel_->setObjectName("cmdOpenSave2");
  types_ = new QListWidget(this);
  types_->setObjectName("lstOpenSave1");
  kill_ = new QPushButton("Delete file", this);
  kill_->setObjectName("cmdKillFile");
  for (QWidget* w : std::initializer_list<QWidget*>{hint_, places_, folders_, files_, newDir_, name_, action_,
                                                    cancel_, types_, kill_})
    w->setFont(font10(w));
  // Enter presses this button from the name box. The others have autoDefault off, so that having
  // the focus does not make them the default button in its place.
  action_->setDefault(true);
  action_->setAutoDefault(true);
  cancel_->setAutoDefault(false);
  newDir_->setAutoDefault(false);
  kill_->setAutoDefault(false);
  folders_->installEventFilter(this);
  // An editable combo box has a line edit inside that takes the typing; both are watched, so Enter
  // is caught whichever of them receives it.
  places_->installEventFilter(this);
  places_->lineEdit()->installEventFilter(this);

  connect(places_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (syncing_) return;
    model_->choosePlace(i);
    sync();
  });
  // This signal also comes when the program changes the row. Without the test, emptying the list
  // in sync() would overwrite the model's highlighted folder. No sync() is needed afterwards, as
  // the list already shows the row.
  connect(folders_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!syncing_) model_->highlightFolder(row);
  });
  connect(folders_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
    // openHighlightedFolder() takes no row, so the model must be told of the one clicked first.
    model_->highlightFolder(folders_->row(it));
    model_->openHighlightedFolder();
    sync();
  });
  connect(files_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
    // The row is taken from the item before sync(), whose clear() deletes the items.
    model_->clickFile(files_->row(it));
    sync();
  });
  connect(files_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* it) { finish(model_->doubleClickFile(files_->row(it))); });
  connect(types_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
    model_->chooseType(types_->row(it));
    sync();
  });
  // textEdited comes from typing and not from setText(), so sync() can fill the box without this
  // handler running and without a test of syncing_.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& s) { model_->nameBox = s.toStdString(); });
  connect(action_, &QPushButton::clicked, this, [this] { finish(model_->action()); });
  // Escape ends in the same virtual reject(), so the model hears of both in the same way.
  connect(cancel_, &QPushButton::clicked, this, &OpenSaveDialog::reject);
  connect(newDir_, &QPushButton::clicked, this, [this] {
    model_->newFolder();
    sync();
  });
  connect(kill_, &QPushButton::clicked, this, [this] {
    model_->deleteFile();
    sync();
  });

  setWindowTitle(plain(model_->title()));
  QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                  : QRect(0, 0, 1280, 800);
  // On the fallback screen of 1280 x 800 this asks for 1152 x 760, and the move then leaves 64
  // pixels on the left.
  resize(static_cast<int>(screen.width() * 0.9), static_cast<int>(screen.height() * 0.95));
  move(screen.left() + (screen.width() - width()) / 2, screen.top());
  sync();
}

// Runs however the dialog ended, so the model is also closed after an accepted choice. After the
// close box this is its second close().
OpenSaveDialog::~OpenSaveDialog() { model_->close(); }

// Places the controls by hand in two columns: folders on the left, files on the right, with the
// name and buttons under the files. At a width of 1152 the hint gets 1094 pixels; the right column
// then starts at 547 + 13 = 560 and is 547 - 7 = 540 wide.
void OpenSaveDialog::layoutControls() {
  const double W = width(), H = height();
  const int hintTop = px(100), hintLeft = px(100);
  const int hintH = static_cast<int>(0.1 * H), hintW = static_cast<int>(0.95 * W);
  hint_->setGeometry(hintLeft, hintTop, hintW, hintH);
  const int drvTop = hintTop + static_cast<int>(1.05 * hintH);
  const int drvH = places_->sizeHint().height();
  places_->setGeometry(hintLeft, drvTop, hintW, drvH);
  const int fileLeft = hintW / 2 + px(200);
  const int fileH = static_cast<int>(0.6 * H);
  const int fileW = hintW / 2 - px(100);
  const int dirTop = drvTop + static_cast<int>(1.05 * drvH);
  const int dirH = fileH + px(220);
  folders_->setGeometry(hintLeft, dirTop, fileW, dirH);
  files_->setGeometry(fileLeft, dirTop, fileW, fileH);
  // The size hint sets a floor, so that the caption still fits when the window is low.
  const int btnH = std::max(static_cast<int>(hintH / 2.5), newDir_->sizeHint().height());
  const int btnW = static_cast<int>(0.3 * fileW);
  const int newTop = dirTop + static_cast<int>(1.05 * dirH);
  newDir_->setGeometry(hintLeft, newTop, btnW, btnH);
  name_->setGeometry(fileLeft, newTop, fileW, btnH);
  const int actTop = newTop + static_cast<int>(1.2 * btnH);
  // The action button, Cancel and the type list start at 0, 0.35 and 0.7 of the column and are 0.3
  // wide, which leaves gaps of 0.05. The delete button sits below Cancel, beside the taller type
  // list.
  action_->setGeometry(fileLeft, actTop, btnW, btnH);
  const int cancelLeft = fileLeft + static_cast<int>(0.35 * fileW);
  cancel_->setGeometry(cancelLeft, actTop, btnW, btnH);
  types_->setGeometry(fileLeft + static_cast<int>(0.7 * fileW), actTop, btnW, 4 * btnH);
  kill_->setGeometry(cancelLeft, actTop + static_cast<int>(2.6 * btnH), btnW, btnH);
}

// There is no QLayout, so the controls get their places here; Qt also sends this event when the
// window is first shown.
void OpenSaveDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  layoutControls();
}

void OpenSaveDialog::sync() {
  // Stays raised through the whole refill, since clear() and setCurrentRow() emit signals at
  // several points. It is a plain flag, not a count, so sync() must not be nested.
  syncing_ = true;
  const OpenSaveModel& m = *model_;
  hint_->setText(plain(m.hint()));
  fillPlaces(places_, m.places(), m.placeIndex());
  // Has to follow fillPlaces, because selecting a place writes that place's text into the edit
  // field.
  places_->setEditText(q(m.folder()));
  places_->setToolTip(q(m.folder()));
  fillFolders(folders_, m.folders(), m.folderIndex());
  files_->clear();
  for (const auto& f : m.files()) files_->addItem(q(f));
  files_->setCurrentRow(m.fileIndex());
  // Follows setCurrentRow, which may scroll by itself. The bounds matter because item() gives null
  // past the end of the list.
  if (m.fileTop() > 0 && m.fileTop() < files_->count())
    files_->scrollToItem(files_->item(m.fileTop()), QAbstractItemView::PositionAtTop);
  types_->clear();
  for (const auto& t : m.types()) types_->addItem(q(t));
  types_->setCurrentRow(m.typeIndex());
  // Setting the text moves the cursor to the end and drops the selection, so a box that already
  // agrees is left alone.
  if (name_->text().toStdString() != m.nameBox) name_->setText(q(m.nameBox));
  action_->setText(q(m.actionCaption()));
  cancel_->setText(q(m.cancelCaption()));
  switch (m.focus()) {
    case OpenSaveModel::Focus::Name:
      name_->setFocus();
      if (m.nameSelected()) name_->selectAll();
      break;
    case OpenSaveModel::Focus::Action: action_->setFocus(); break;
    case OpenSaveModel::Focus::Folders: folders_->setFocus(); break;
    case OpenSaveModel::Focus::Files: files_->setFocus(); break;
    case OpenSaveModel::Focus::Places:
      places_->setFocus();
      places_->lineEdit()->selectAll();
      break;
  }
  syncing_ = false;
}

// An outcome other than these two keeps the dialog open and shows what the model has changed. The
// cancelled case names QDialog::reject(), since the class's own reject() would ask the model to
// cancel again and come back here.
void OpenSaveDialog::finish(OpenSaveModel::Outcome o) {
  if (o == OpenSaveModel::Outcome::Accepted) {
    accept();
  } else if (o == OpenSaveModel::Outcome::Cancelled) {
    QDialog::reject();
  } else {
    sync();
  }
}

// The model decides: if cancel() gives another outcome than Cancelled, the window may stay open.
void OpenSaveDialog::reject() { finish(model_->cancel()); }

void OpenSaveDialog::closeEvent(QCloseEvent* e) {
  // The close box cancels, whatever mode the dialog is in.
  model_->close();
  e->accept();
  // The base version is called because the override leaves it to the model whether to close.
  QDialog::reject();
}

bool OpenSaveDialog::eventFilter(QObject* o, QEvent* e) {
  if ((o == places_ || o == places_->lineEdit()) && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Enter opens the folder typed; it does not press the action button.
      model_->typePlace(places_->currentText().toStdString());
      sync();
      return true;
    }
  }
  if (o == folders_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Right) {
      // The model is given the current row again, then the key: 39 for Right, 13 for either Enter
      // key. Returning true stops the event here, so Enter does not go on to the default button.
      model_->highlightFolder(folders_->currentRow());
      model_->folderKey(k->key() == Qt::Key_Right ? 39 : 13);
      sync();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// --- Folder chooser ----------------------------------------------------------

DirListDialog::DirListDialog(const DirListRequest& request, QWidget* parent)
    : QDialog(parent), model_(request) {
  setObjectName("frmDirList");
  setWindowTitle(plain(request.caption));
  // 6945 x 4005 twips make 463 x 267 pixels. The size is fixed, so the positions below are set
  // once and no resize handler is needed.
  setFixedSize(px(6945), px(4005));
  auto* label = new QLabel(plain(request.label), this);
  label->setTextFormat(Qt::PlainText);
  label->setObjectName("lblDirList");
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(px(240), px(360), px(5295), px(975));
  places_ = new QComboBox(this);
  places_->setObjectName("drvDriveList");
  // 315 twips are 21 pixels, which may be too low for a style's combo box; its size hint then
  // wins.
  places_->setGeometry(px(840), px(1560), px(1575), std::max(px(315), places_->sizeHint().height()));
  folders_ = new QListWidget(this);
  folders_->setObjectName("dirDirList");
  folders_->setGeometry(px(2880), px(1560), px(2655), px(2115));
  auto* ok = new QPushButton(q(request.okCaption), this);
  ok->setObjectName("cmdDirList");
  ok->setGeometry(px(5760), px(240), px(975), px(735));
  ok->setDefault(true);
  auto* cancel = new QPushButton(q(request.cancelCaption), this);
  cancel->setObjectName("cmdCancel");
  cancel->setGeometry(px(5760), px(1200), px(975), px(750));
  cancel->setAutoDefault(false);
  folders_->installEventFilter(this);

  connect(places_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (syncing_) return;
    model_.choosePlace(i);
    sync();
  });
  connect(folders_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!syncing_) model_.highlightFolder(row);
  });
  connect(folders_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
    model_.highlightFolder(folders_->row(it));
    model_.openHighlightedFolder();
    sync();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    // The path and the flag are set before accept(), which ends the exec() the caller waits in
    // before reading both.
    chosen_ = model_.ok();
    cancelled_ = false;
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &DirListDialog::reject);
  sync();
}

void DirListDialog::sync() {
  syncing_ = true;
  fillPlaces(places_, model_.places(), model_.placeIndex());
  fillFolders(folders_, model_.folders(), model_.folderIndex());
  // The focus returns to the list after each change, so the arrow keys can go on from one folder
  // to the next.
  folders_->setFocus();
  syncing_ = false;
}

// Cancel, Escape and the close box all come here, through QDialog's virtual reject().
void DirListDialog::reject() {
  cancelled_ = true;
  QDialog::reject();
}

bool DirListDialog::eventFilter(QObject* o, QEvent* e) {
  if (o == folders_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Right alone is taken over to open a folder; Enter passes on to the dialog, where OK is the
    // default button.
    if (k->key() == Qt::Key_Right) {
      model_.highlightFolder(folders_->currentRow());
      model_.openHighlightedFolder();
      sync();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace plat
