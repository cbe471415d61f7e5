// The Qt view of the main window: paints the window model (plat::Form) on a
// canvas scaled from the logical 12000 x 8295 surface, builds the menu bar
// from the menu model, and hands clicks, menu choices and the command
// buttons' keys to the App.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/App.h"
#include "platform/Keys.h"

class QAction;
class QMenu;
class QTranslator;

namespace app {

class Canvas;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(App& app);
  ~MainWindow() override;

  // Brings every widget and menu in line with the model.
  void sync();
  // The inner size in device-independent pixels (the logical surface).
  QSize innerSize() const;
  // The widget that shows a control, or nullptr.
  QWidget* widgetFor(const std::string& name, int index = -1) const;
  QAction* actionFor(const std::string& name, int index = -1) const;

  // The maker of the widgets of the controls of one name (the grid, the
  // cell editor, the picture boxes of the score pages): used in place of the
  // plain widget of their kind for the controls created after. A widget that
  // is a views::ModelView is brought in line with its control at each sync.
  using Factory = std::function<QWidget*(App& app, const plat::Control& c, QWidget* parent)>;
  void registerFactory(const std::string& name, Factory make);

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  App& app_;
  Canvas* canvas_;
  std::map<std::pair<std::string, int>, QPointer<QWidget>> widgets_;
  std::map<std::pair<std::string, int>, QPointer<QAction>> actions_;
  std::string menuSignature_;
  std::map<std::string, Factory> factories_;
  // Qt's own texts (the message boxes' standard buttons) in the program's
  // language; the language they were loaded for, -1 none yet.
  std::unique_ptr<QTranslator> traductionQt_;
  int langueQt_ = -1;
  void suivreLangue();
  bool syncing_ = false;
  // The canvas has been painted; some controls' widgets wait for that paint.
  bool peinte_ = false;
  bool differes_ = false;
  friend class Canvas;
  void premierePeinture();  // the canvas's first paint

  // The widget of a control: the grid, the cell editor and the list boxes
  // have views of their own (views/Views.h), the others a Qt widget of their
  // kind.
  QWidget* create(const plat::Control& c, QWidget* parent);
  void update(QWidget* w, const plat::Control& c);
  void rebuildMenus();
  QRect toPixels(const plat::Rect& r, const plat::Control* parent) const;
  void clicked(const std::string& name, int index);
  // A key pressed or released on command button `index`.
  void boutonTouche(int index, const plat::KeyCodes& k, bool press);
};

}  // namespace app
