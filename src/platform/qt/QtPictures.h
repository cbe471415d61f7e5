// The page pictures through Qt's image readers: BMP and JPEG only, sizes
// from the headers, decoded pages kept in a cache bounded in memory (the page
// shown and its neighbours, decoded in the background once kept), each with
// halved copies so that a part of it is scaled smoothly to a pane in a few
// milliseconds.
#pragma once
#include <QImage>
#include <QString>
#include <QThreadPool>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/Pictures.h"

namespace plat {

// The system family that draws a font name of the program ("Courier New",
// "Arial", "Times New Roman" by their Liberation faces when missing).
QString systemFamily(const std::string& name);

class QtPictures : public Pictures {
 public:
  // Qt's own limit on a decoded picture (a 600 dpi A3 colour scan holds
  // about 280 MB).
  static constexpr int kAllocationLimitMb = 1024;
  explicit QtPictures(size_t budgetBytes = size_t{900} << 20);
  ~QtPictures() override;

  PictureInfo size(const std::string& path) override;
  PictureInfo load(const std::string& path) override;
  void keep(const std::vector<std::string>& paths) override;
  std::vector<std::string> fontFamilies() override;

  // The part `source` of a picture (page units; width 0: the whole picture)
  // smoothly scaled to `target` pixels; a null image when it cannot be
  // loaded.
  QImage scaled(const std::string& path, const Area& source, QSize target);
  // Bytes held by the decoded pages, and their paths (the most wanted first).
  size_t cachedBytes() const;
  std::vector<std::string> cachedPaths() const;
  // Waits for the pages being decoded in the background and takes them in.
  void finishPrefetch();

 private:
  struct Page {
    std::string path;
    std::vector<QImage> levels;  // the picture, then each half of the one before
    size_t bytes = 0;
    uint64_t usage = 0;  // when it was last asked for
  };
  size_t budget_;
  std::list<Page> pages_;  // the most wanted first
  std::vector<std::string> voulues_;  // the last keep
  uint64_t horloge_ = 0;
  // What the background decoding hands over: the pages being decoded and
  // those ready.
  struct Partage {
    std::mutex mutex;
    std::condition_variable fini;
    std::set<std::string> enCours;
    std::vector<Page> prets;
  };
  std::shared_ptr<Partage> partage_;
  QThreadPool pool_;
  static Page decoder(const std::string& path, PictureInfo& info);
  // Takes in the pages decoded in the background, after waiting for
  // `attendue` when it is being decoded.
  void recolter(const std::string& attendue);
  Page* trouver(const std::string& path);
  Page* charger(const std::string& path, PictureInfo& info);
  // Orders the pages (those kept in their order, then the last asked for
  // first) and drops the least wanted over the bound, never `garder`.
  void rogner(const Page* garder);
};

}  // namespace plat
