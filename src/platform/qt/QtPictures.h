// The page pictures through Qt's image readers: BMP and JPEG only, sizes
// from the headers, decoded pages kept in a cache bounded in memory (the page
// shown and its neighbours), each with halved copies so that a part of it is
// scaled smoothly to a pane in a few milliseconds.
#pragma once
#include <QImage>
#include <QString>
#include <cstddef>
#include <list>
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

 private:
  struct Page {
    std::string path;
    std::vector<QImage> levels;  // the picture, then each half of the one before
    size_t bytes = 0;
  };
  size_t budget_;
  std::list<Page> pages_;  // the most wanted first
  Page* trouver(const std::string& path);
  Page* charger(const std::string& path, PictureInfo& info);
  void rogner();
};

}  // namespace plat
