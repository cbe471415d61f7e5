// The open/save dialog and the folder chooser as modal Qt windows, each
// showing its model (platform/OpenSave.h) and handing it the user's actions.
#pragma once
#include <QDialog>
#include <memory>

#include "platform/OpenSave.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace plat {

class OpenSaveDialog : public QDialog {
  Q_OBJECT
 public:
  OpenSaveDialog(OpenSaveRequest& request, QWidget* parent = nullptr);
  ~OpenSaveDialog() override;
  OpenSaveModel& model() { return *model_; }
  // Brings the widgets in line with the model.
  void sync();

 public slots:
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  std::unique_ptr<OpenSaveModel> model_;
  QLabel* hint_;
  QComboBox* places_;
  QListWidget* folders_;
  QListWidget* files_;
  QPushButton* newDir_;
  QLineEdit* name_;
  QPushButton* action_;
  QPushButton* cancel_;
  QListWidget* types_;
  QPushButton* kill_;
  bool syncing_ = false;
  void layoutControls();
  void finish(OpenSaveModel::Outcome o);
};

class DirListDialog : public QDialog {
  Q_OBJECT
 public:
  DirListDialog(const DirListRequest& request, QWidget* parent = nullptr);
  DirListModel& model() { return model_; }
  void sync();
  bool cancelled() const { return cancelled_; }
  std::string chosen() const { return chosen_; }

 public slots:
  void reject() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  DirListModel model_;
  QComboBox* places_;
  QListWidget* folders_;
  bool syncing_ = false;
  bool cancelled_ = true;
  std::string chosen_;
};

}  // namespace plat
