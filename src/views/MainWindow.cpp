#include "views/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <functional>

#include "platform/qt/ImageEnAvance.h"
#include "platform/qt/PremierePeinture.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtPictures.h"
#include "views/Drawing.h"
#include "views/Views.h"

namespace app {

using views::couleur;
using views::dessinerOps;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// What a widget's font and colours were last made from (a property of the
// widget): the control's colours, font and kind, and the window's font size.
constexpr const char* kStyleApplique = "trelludioStyle";
QByteArray cleStyle(const plat::Control& c, int taillePolice) {
  QByteArray k;
  auto ajouter = [&k](const auto& v) { k.append(reinterpret_cast<const char*>(&v), sizeof v); };
  ajouter(c.foreColor);
  ajouter(c.backColor);
  ajouter(c.kind);
  ajouter(c.fontSize);
  ajouter(c.bold);
  ajouter(taillePolice);
  k.append(c.fontName.data(), static_cast<qsizetype>(c.fontName.size()));
  return k;
}

// A label that raises its click: a left button pressed and released on it.
class LabelCliquable : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> clic;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    appuye_ = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const bool clique = appuye_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    appuye_ = false;
    QLabel::mouseReleaseEvent(e);
    if (clique && clic) clic();
  }

 private:
  bool appuye_ = false;
};

// A label that keeps its picture stretched to its size; an image control
// raises its click.
class ImageLabel : public LabelCliquable {
 public:
  using LabelCliquable::LabelCliquable;
  QString path;
  QPixmap pix;
  void setPath(const QString& p) {
    if (p == path) return;
    path = p;
    pix = p.isEmpty() ? QPixmap() : QPixmap(p);
    refresh();
  }
  void refresh() {
    if (pix.isNull()) setPixmap(QPixmap());
    else setPixmap(pix.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  // The retained drawing and its scale.
  std::vector<plat::DrawOp> drawing;
  double scaleW = 1, scaleH = 1;
  void setDrawing(const plat::Control& c) {
    double w = c.scaleWidth > 0 ? c.scaleWidth : std::max(1, c.r.width);
    double h = c.scaleHeight > 0 ? c.scaleHeight : std::max(1, c.r.height);
    if (c.drawing == drawing && w == scaleW && h == scaleH) return;
    drawing = c.drawing;
    scaleW = w;
    scaleH = h;
    update();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    refresh();
  }
  void paintEvent(QPaintEvent* e) override {
    QLabel::paintEvent(e);
    if (drawing.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double sx = width() / scaleW, sy = height() / scaleH;
    dessinerOps(p, drawing, sx, sy, font());
  }
};

// A command button whose caption wraps over several lines when it is too
// long for one, as the program's buttons do; "&" marks the access key.
class WrapButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    QRect r = rect().adjusted(4, 2, -4, -2);
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    QFontMetrics fm(font());
    if (fm.boundingRect(r, flags, caption).height() > r.height()) flags = (flags & ~Qt::AlignVCenter) | Qt::AlignTop;
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(r, flags, caption);
  }
};

// The menu bar. In its keyboard mode (an entry highlighted after Esc closed
// one of its menus, or after Alt pressed alone) it has the keys; there a
// character typed without Alt picks no entry by its access key, so that a
// name typed for a dialog that is not there never runs an entry of the bar
// ("&Ecran de départ" would leave the screen at the next Enter). Alt with
// the letter still picks it.
class BarreMenus : public QMenuBar {
 public:
  using QMenuBar::QMenuBar;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const bool caractere = e->text().size() == 1 && e->text().at(0).isPrint();
    if (caractere && !(e->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
      e->accept();
      return;
    }
    QMenuBar::keyPressEvent(e);
  }
};

}  // namespace

// The drawing surface: the window's own drawings (filled rectangles).
class Canvas : public QWidget {
 public:
  Canvas(App& app, MainWindow* fenetre) : QWidget(fenetre), app_(app), fenetre_(*fenetre) { setAutoFillBackground(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!fenetre_.peinte_) fenetre_.premierePeinture();
    QPainter p(this);
    double sx = width() / double(plat::kLogicalWidth), sy = height() / double(plat::kLogicalHeight);
    for (const auto& [r, c] : app_.form.filledRects)
      p.fillRect(QRectF(r.left * sx, r.top * sy, r.width * sx, r.height * sy), couleur(c));
    p.setRenderHint(QPainter::Antialiasing);
    dessinerOps(p, app_.form.drawing, sx, sy, font());
  }

 private:
  App& app_;
  MainWindow& fenetre_;
};

void MainWindow::premierePeinture() {
  peinte_ = true;
  // The widgets left for later are made once this paint is over.
  if (differes_) QTimer::singleShot(0, this, [this] { sync(); });
}

MainWindow::MainWindow(App& app) : app_(app) {
  canvas_ = new Canvas(app, this);
  setCentralWidget(canvas_);
  // A modal dialog opened with the window (the language dialog at start)
  // paints first.
  plat::ExpositionApresDialogue::installer(*this);
  // Its picture buffer's memory is taken on a worker from its showing.
  plat::ImageEnAvance::installer(*this);
  setWindowTitle("Trelado");
  QFont f("Liberation Serif", 12);
  setFont(f);
  registerFactory("Fg2", [](App& a, const plat::Control& c, QWidget* parent) {
    return views::gridView(a, c.index, parent);
  });
  registerFactory("txtEdit",
                  [](App& a, const plat::Control&, QWidget* parent) { return views::cellEditorView(a, parent); });
  // The Notepad correction box
  registerFactory("txtPalm",
                  [](App& a, const plat::Control&, QWidget* parent) { return views::txtPalmView(a, parent); });
  views::registerPictureBoxes(*this);
  views::suivreRelachesHorsFenetre(app_, *this);
}

void MainWindow::registerFactory(const std::string& name, Factory make) { factories_[name] = std::move(make); }

MainWindow::~MainWindow() = default;

QSize MainWindow::innerSize() const { return canvas_->size(); }

QWidget* MainWindow::widgetFor(const std::string& name, int index) const {
  auto it = widgets_.find({name, index});
  return it == widgets_.end() ? nullptr : it->second.data();
}

QAction* MainWindow::actionFor(const std::string& name, int index) const {
  auto it = actions_.find({name, index});
  return it == actions_.end() ? nullptr : it->second.data();
}

QRect MainWindow::toPixels(const plat::Rect& r, const plat::Control* parent) const {
  double sx = canvas_->width() / double(plat::kLogicalWidth);
  double sy = canvas_->height() / double(plat::kLogicalHeight);
  (void)parent;  // positions inside a frame are relative to it, in the same units
  return QRect(int(r.left * sx + 0.5), int(r.top * sy + 0.5), std::max(1, int(r.width * sx + 0.5)),
               std::max(1, int(r.height * sy + 0.5)));
}

void MainWindow::clicked(const std::string& name, int index) {
  if (syncing_) return;
  if (name == "cmdBouton") app_.cmdBoutonClick(index);
  else if (auto it = app_.controlClicks.find(name); it != app_.controlClicks.end() && it->second)
    it->second(index);
  sync();
}

QWidget* MainWindow::create(const plat::Control& c, QWidget* parent) {
  if (auto it = factories_.find(c.name); it != factories_.end()) {
    QWidget* w = it->second(app_, c, parent);
    // A picture box given the focus gets its keys.
    if (c.kind == plat::Kind::Picture) w->installEventFilter(this);
    return w;
  }
  const std::string name = c.name;
  const int index = c.index;
  switch (c.kind) {
    case plat::Kind::Button: {
      auto* b = new WrapButton(parent);
      b->setAutoDefault(true);  // Enter presses the button that has the focus, as Space does
      connect(b, &QPushButton::clicked, this, [this, name, index] { clicked(name, index); });
      b->installEventFilter(this);  // its keys go to the buttons' key handlers
      return b;
    }
    case plat::Kind::Label: {
      auto* l = new LabelCliquable(parent);
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      l->clic = [this, name, index] { clicked(name, index); };
      return l;
    }
    case plat::Kind::ListBox: return views::listBoxView(app_, c, parent);
    case plat::Kind::ComboBox: {
      auto* co = new QComboBox(parent);
      co->installEventFilter(this);  // the window's key preview
      return co;
    }
    case plat::Kind::TextBox: {
      auto* le = new QLineEdit(parent);
      le->installEventFilter(this);
      return le;
    }
    case plat::Kind::Frame: return new QGroupBox(parent);
    case plat::Kind::Option: {
      auto* r = new QRadioButton(parent);
      r->setAutoExclusive(false);
      connect(r, &QRadioButton::clicked, this, [this, name, index] { clicked(name, index); });
      r->installEventFilter(this);
      return r;
    }
    case plat::Kind::CheckBox: {
      auto* r = new QCheckBox(parent);
      connect(r, &QCheckBox::clicked, this, [this, name, index] { clicked(name, index); });
      r->installEventFilter(this);
      return r;
    }
    case plat::Kind::Image:
    case plat::Kind::Picture: {
      auto* l = new ImageLabel(parent);
      l->setAutoFillBackground(c.kind == plat::Kind::Picture);
      if (c.kind == plat::Kind::Image) l->clic = [this, name, index] { clicked(name, index); };
      else l->installEventFilter(this);  // a picture given the focus gets its keys
      return l;
    }
    case plat::Kind::ScrollBar: {
      auto* sb = new QScrollBar(c.name.rfind("H", 0) == 0 ? Qt::Horizontal : Qt::Vertical, parent);
      // The scroll bars never keep the focus; the user's moves set the
      // model's value, which raises the change event.
      sb->setFocusPolicy(Qt::NoFocus);
      connect(sb, &QScrollBar::valueChanged, this, [this, name, index](int v) {
        if (syncing_) return;
        app_.form.setScrollValue(name, v, index);
        sync();
      });
      return sb;
    }
    case plat::Kind::Grid: {
      auto* fr = new QFrame(parent);
      fr->setFrameShape(QFrame::Box);
      return fr;
    }
  }
  return new QWidget(parent);
}

void MainWindow::update(QWidget* w, const plat::Control& c) {
  const plat::Control* parent = c.parent.empty() ? nullptr : app_.form.find(c.parent);
  w->setGeometry(toPixels(c.r, parent));
  w->setEnabled(c.enabled);
  // Font and colours are set again only when what they come from changed:
  // setting them costs far more than the rest of the sync.
  const QByteArray style = cleStyle(c, canvas_->font().pointSize());
  if (w->property(kStyleApplique).toByteArray() != style) {
    QFont f = canvas_->font();
    if (!c.fontName.empty()) f.setFamily(plat::systemFamily(c.fontName));
    if (c.fontSize > 0) f.setPointSizeF(std::max(4.0, c.fontSize));
    f.setBold(c.bold);
    w->setFont(f);
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, couleur(c.foreColor));
    pal.setColor(QPalette::ButtonText, couleur(c.foreColor));
    if (c.backColor != plat::kWindowColour) {
      pal.setColor(QPalette::Window, couleur(c.backColor));
      pal.setColor(QPalette::Button, couleur(c.backColor));
      w->setAutoFillBackground(true);
    } else if (c.kind == plat::Kind::Label) {
      w->setAutoFillBackground(false);
      pal.setColor(QPalette::Window, palette().color(QPalette::Window));
    }
    w->setPalette(pal);
    w->setProperty(kStyleApplique, style);
  }
  const QString cap = q(c.caption);
  if (auto* mv = dynamic_cast<views::ModelView*>(w)) {
    mv->refresh(c);
  } else if (auto* sb = qobject_cast<QScrollBar*>(w)) {
    const QSignalBlocker bloque(sb);
    sb->setRange(std::min(c.scrollMin, c.scrollMax), std::max(c.scrollMin, c.scrollMax));
    sb->setSingleStep(c.smallChange);
    sb->setPageStep(c.largeChange);
    sb->setValue(c.scrollValue);
  } else if (auto* b = qobject_cast<QPushButton*>(w)) {
    if (b->text() != cap) b->setText(cap);
  } else if (auto* il = dynamic_cast<ImageLabel*>(w)) {
    il->setPath(q(c.picture));
    il->setDrawing(c);
    const QFrame::Shape cadre = c.border ? QFrame::Box : QFrame::NoFrame;
    if (il->frameShape() != cadre) il->setFrameShape(cadre);
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    // A label marks no access key: its "&" is not shown ("&&" shows one).
    QString t = q(plat::withoutAccessKeys(c.caption));
    if (l->text() != t) l->setText(t);
    if (l->textFormat() != Qt::PlainText) l->setTextFormat(Qt::PlainText);
    const QFrame::Shape cadre = c.border ? QFrame::Box : QFrame::NoFrame;
    if (l->frameShape() != cadre) l->setFrameShape(cadre);
    Qt::Alignment a = c.alignment == 1 ? Qt::AlignRight : c.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (l->alignment() != (a | Qt::AlignTop)) l->setAlignment(a | Qt::AlignTop);
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(cap);
  } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
    r->setText(cap);
    r->setChecked(c.value);
  } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
    cb->setText(cap);
    cb->setChecked(c.value);
  } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
    if (le->text() != cap) le->setText(cap);
  } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
    QStringList items;
    for (const auto& s : c.items) items << q(s);
    QStringList have;
    for (int i = 0; i < lw->count(); ++i) have << lw->item(i)->text();
    if (have != items) {
      lw->clear();
      lw->addItems(items);
    }
    // (a list given the focus with nothing chosen makes its first entry
    // current without selecting it)
    const bool montree = c.listIndex < 0 || (lw->currentItem() && lw->currentItem()->isSelected());
    if (lw->currentRow() != c.listIndex || !montree) lw->setCurrentRow(c.listIndex);
  } else if (auto* co = qobject_cast<QComboBox*>(w)) {
    if (co->count() != static_cast<int>(c.items.size())) {
      co->clear();
      for (const auto& s : c.items) co->addItem(q(s));
    }
    co->setCurrentIndex(c.listIndex);
  }
  w->setVisible(c.visible && (!parent || parent->visible));
}

// The standard buttons of the message boxes ("Oui", "Non", …) follow the
// language chosen; without Qt's translations they stay in English.
void MainWindow::suivreLangue() {
  if (app_.Langue == langueQt_) return;
  langueQt_ = app_.Langue;
  if (traductionQt_) {
    QCoreApplication::removeTranslator(traductionQt_.get());
    traductionQt_.reset();
  }
  static const char* const kLangues[] = {"fr", "nl", "en"};
  if (langueQt_ < 0 || langueQt_ > 2) return;
  auto t = std::make_unique<QTranslator>();
  if (t->load(QStringLiteral("qtbase_") + QLatin1String(kLangues[langueQt_]),
              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(t.get());
    traductionQt_ = std::move(t);
  }
}

void MainWindow::sync() {
  if (syncing_) return;
  syncing_ = true;
  app_.menusSiEcranChange();
  suivreLangue();
  setWindowTitle(q(app_.form.caption));
  if (canvas_->font().pointSize() != app_.windowFontSize) {
    QFont f = canvas_->font();
    f.setPointSize(app_.windowFontSize);
    canvas_->setFont(f);
  }
  // Widgets: create missing ones, drop those whose control went. Between
  // the window's showing and its first paint, the missing widgets after the
  // last control that has a size and no widget yet (before start-up places
  // the controls, all of them) are made only after that paint: the first
  // screen shows none of them, and making them would only hold it up. Made
  // then, they still come in the form's order, which is their stacking and
  // focus order.
  size_t aFaire = app_.form.controls().size();  // the missing widgets made now: those of the first aFaire controls
  if (!isHidden() && !peinte_) {
    aFaire = 0;
    size_t n = 0;
    for (const plat::Control& c : app_.form.controls()) {
      ++n;
      if (c.r.width > 0 && c.r.height > 0 && !widgetFor(c.name, c.index)) aFaire = n;
    }
  }
  // The widget that has the focus gives it up first when this sync hides it:
  // hidden with the focus, it would pass it on along the chain to a widget
  // the program did not choose (maybe one this sync hides next), whose focus
  // events would reach the program. The focus goes where the program says,
  // below.
  if (QWidget* fw = QApplication::focusWidget()) {
    for (const plat::Control& c : app_.form.controls()) {
      QWidget* w = widgetFor(c.name, c.index);
      if (!w || (w != fw && !w->isAncestorOf(fw))) continue;
      // A container shown goes on to the control inside it that has the focus.
      const plat::Control* parent = c.parent.empty() ? nullptr : app_.form.find(c.parent);
      if (!c.visible || (parent && !parent->visible)) {
        fw->clearFocus();
        break;
      }
      if (w == fw) break;
    }
  }
  differes_ = false;
  std::map<std::pair<std::string, int>, bool> alive;
  size_t n = 0;
  for (const plat::Control& c : app_.form.controls()) {
    ++n;
    auto key = std::make_pair(c.name, c.index);
    alive[key] = true;
    QWidget* w = widgetFor(c.name, c.index);
    if (!w) {
      if (n > aFaire) {
        differes_ = true;
        continue;
      }
      QWidget* parent = canvas_;
      if (!c.parent.empty())
        if (QWidget* pw = widgetFor(c.parent)) parent = pw;
      w = create(c, parent);
      // Labels are drawn on the form itself: they stay beneath the buttons,
      // lists and grids, whatever their order of creation, so a label
      // reaching over a button never takes its clicks.
      if (c.kind == plat::Kind::Label) w->lower();
      widgets_[key] = w;
    }
    update(w, c);
  }
  for (auto it = widgets_.begin(); it != widgets_.end();) {
    if (!alive.count(it->first)) {
      // Hidden at once: a modal dialog opened before the event loop comes
      // back would otherwise show it until then.
      if (it->second) {
        it->second->hide();
        it->second->deleteLater();
      }
      it = widgets_.erase(it);
    } else {
      ++it;
    }
  }
  // Focus.
  if (QWidget* fw = widgetFor(app_.form.focus, app_.form.focusIndex))
    if (fw->isVisible() && !fw->hasFocus()) fw->setFocus();
  // Menus.
  std::string sig;
  for (const plat::MenuItem& m : app_.form.menus()) sig += m.name + "#" + std::to_string(m.index) + ";";
  if (sig != menuSignature_) {
    menuSignature_ = sig;
    rebuildMenus();
  }
  for (const plat::MenuItem& m : app_.form.menus()) {
    QAction* a = actionFor(m.name, m.index);
    if (!a) continue;
    if (!m.separator && a->text() != q(m.caption)) a->setText(q(m.caption));
    a->setVisible(m.visible);
    a->setEnabled(m.enabled);
    if (m.checked) a->setCheckable(true);
    a->setChecked(m.checked);
  }
  canvas_->update();
  syncing_ = false;
}

void MainWindow::rebuildMenus() {
  // A fresh bar: the old one goes later, so that a menu action that changed
  // the menus is not deleted while it runs.
  setMenuBar(new BarreMenus(this));
  actions_.clear();
  std::map<std::string, QMenu*> menus;
  for (const plat::MenuItem& m : app_.form.menus()) {
    const std::string name = m.name;
    const int index = m.index;
    if (m.parent.empty()) {
      bool hasItems = false;
      for (const plat::MenuItem& c : app_.form.menus()) hasItems = hasItems || c.parent == m.name;
      if (!hasItems) {
        // A menu of the bar without items acts when clicked.
        QAction* a = menuBar()->addAction(q(m.caption));
        connect(a, &QAction::triggered, this, [this, name, index] {
          app_.menuClick(name, index);
          sync();
        });
        actions_[{m.name, m.index}] = a;
        continue;
      }
      QMenu* menu = menuBar()->addMenu(q(m.caption));
      // Opening a menu is a click on it too (some menus prepare their items).
      connect(menu, &QMenu::aboutToShow, this, [this, name, index] {
        app_.menuClick(name, index);
        sync();
      });
      menus[m.name] = menu;
      actions_[{m.name, m.index}] = menu->menuAction();
      continue;
    }
    QMenu* parent = menus.count(m.parent) ? menus[m.parent] : nullptr;
    if (!parent) continue;
    QAction* a = m.separator ? parent->addSeparator() : parent->addAction(q(m.caption));
    if (!m.separator)
      connect(a, &QAction::triggered, this, [this, name, index] {
        app_.menuClick(name, index);
        if (name == "mnuSortir") close();
        sync();
      });
    actions_[{m.name, m.index}] = a;
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::KeyPress;
  if (press || event->type() == QEvent::KeyRelease) {
    for (const auto& [key, w] : widgets_) {
      if (w.data() != watched) continue;
      // The refreshes below may drop entries of widgets_.
      const std::string name = key.first;
      const int index = key.second;
      const plat::KeyInput in = plat::keyInputFrom(static_cast<QKeyEvent*>(event), !press);
      const bool code = plat::translateKey(in).keyCode != 0;
      bool vu = false;
      const plat::KeyCodes k = views::toucheApresApercu(app_, in, &vu);
      // A code the window's handlers set to 0 keeps the key from the control
      // (a button held down by Space still gets its release).
      auto* bouton = qobject_cast<QAbstractButton*>(watched);
      const bool retenue = vu && code && k.keyCode == 0 && (press || !bouton || !bouton->isDown());
      if (name == "cmdBouton") {
        // Before the button's own handling, so that a key-up can drop the
        // click that the release of Space raises.
        boutonTouche(index, k, press);
      } else if (!k.drop) {
        // Key down, then the character typed; key up on release.
        auto lancer = [&](auto& handlers, auto&&... args) {
          auto it = handlers.find(name);
          if (it == handlers.end() || !it->second) return;
          it->second(index, args...);
          vu = true;
        };
        if (press && k.keyCode) lancer(app_.controlKeyDown, k.keyCode, k.shift);
        if (press && k.keyAscii > 0) lancer(app_.controlKeyPress, k.keyAscii);
        if (!press && k.keyCode) lancer(app_.controlKeyUp, k.keyCode, k.shift);
      }
      if (vu) sync();
      if (retenue) return true;
      break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::boutonTouche(int index, const plat::KeyCodes& k, bool press) {
  if (k.drop) return;
  if (press) {
    if (k.keyCode) app_.cmdBoutonKeyDown(index, k.keyCode, k.shift);
    if (k.keyAscii) app_.cmdBoutonKeyPress(index, k.keyAscii);
  } else if (k.keyCode) {
    app_.cmdBoutonKeyUp(index, k.keyCode, k.shift);
  }
  sync();
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (app_.demanderFermeture()) {
    e->accept();
  } else {
    e->ignore();
    sync();
  }
}

void MainWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  sync();
}

}  // namespace app
