// A window's picture buffer made as it is first shown, its memory taken on a
// worker before the first paint.
//
// The first paint of a full-screen window writes its whole picture buffer
// (8 MB at 1920 x 1080), and the first write to each of its 2,000 pages asks
// the system for that page: some tens of milliseconds, most of the first
// paint. The window's buffer is made as soon as the window is shown (Qt
// would make it at that paint, at the same size), and a worker asks for all
// its pages at once (madvise MADV_POPULATE_WRITE, Linux 5.14 and later; on an
// older system nothing is done) while the main thread goes on with start-up.
// The pages' contents are left as they are; whichever thread reaches a page
// first gets it from the system, the other finds it there.
#pragma once
#include <QObject>
#include <thread>

class QWidget;

namespace plat {

class ImageEnAvance : public QObject {
 public:
  // Before the window is shown.
  static void installer(QWidget& fenetre);
  ~ImageEnAvance() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  explicit ImageEnAvance(QWidget& fenetre);
  QWidget& fenetre_;
  std::thread pages_;
};

}  // namespace plat
