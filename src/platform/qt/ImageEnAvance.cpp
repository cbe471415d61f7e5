#include "platform/qt/ImageEnAvance.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace plat {

void ImageEnAvance::installer(QWidget& fenetre) { fenetre.installEventFilter(new ImageEnAvance(fenetre)); }

ImageEnAvance::ImageEnAvance(QWidget& fenetre) : QObject(&fenetre), fenetre_(fenetre) {}

ImageEnAvance::~ImageEnAvance() {
  if (pages_.joinable()) pages_.join();
}

bool ImageEnAvance::eventFilter(QObject* o, QEvent* e) {
  if (o == &fenetre_ && e->type() == QEvent::Show) {
    fenetre_.removeEventFilter(this);
    QBackingStore* store = fenetre_.backingStore();
    if (!store) return false;
    // The size the first paint gives it, so that the paint keeps this one.
    store->resize(fenetre_.size());
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    if (!image || image->isNull()) return false;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto debut = reinterpret_cast<std::uintptr_t>(image->constBits()) & ~(page - 1);
    const auto fin =
        reinterpret_cast<std::uintptr_t>(image->constBits()) + static_cast<std::uintptr_t>(image->sizeInBytes());
    // The call writes nothing: were the buffer to go meanwhile, it would only
    // fail, or take pages for whatever has taken that place.
    pages_ = std::thread([debut, fin] { madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_POPULATE_WRITE); });
  }
  return false;
}

}  // namespace plat
