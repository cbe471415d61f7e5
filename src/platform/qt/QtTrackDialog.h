// The track dialog as a modal Qt window: built from its model, each user
// action handed to the dialog's session, then the widgets brought back in
// line with the model.
#pragma once
#include <QDialog>
#include <vector>

#include "platform/TrackDialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace plat {

class TrackDialogWindow : public QDialog {
 public:
  // Shows the session's model; the user's actions go to the session.
  explicit TrackDialogWindow(TrackDialogSession& session, QWidget* parent = nullptr);
  TrackDialogSession& session() { return session_; }
  // Brings the widgets in line with the model.
  void sync();

  void reject() override;

 private:
  TrackDialogSession& session_;
  QLabel* label_;
  QGroupBox* frames_[2];
  std::vector<QRadioButton*> options_[2];
  QButtonGroup* groups_[2];
  std::vector<QCheckBox*> checks_;
  QLineEdit* texts_[2];
  QLabel* textLabels_[2];
  QListWidget* clefs_;
  QListWidget* notes_;
  QPushButton* ok_;
  QPushButton* cancel_;
  bool syncing_ = false;
  bool placed_ = false;

  void syncFrame(int f);
  void syncList(QListWidget* w, const TrackDialogModel::List& l);
  void place();
  void after();
};

}  // namespace plat
