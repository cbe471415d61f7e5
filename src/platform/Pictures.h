// The page pictures of a score (BMP and JPEG) as the program's logic sees
// them: sizes read from the headers, pages decoded into a cache that keeps
// the page shown and its neighbours, and the font families the marks can be
// written in. The Qt service is plat::QtPictures (platform/qt); the tests'
// one is plat::FakePictures (platform/Fakes.h).
#pragma once
#include <string>
#include <vector>

namespace plat {

// Page units: 15 to a pixel of the picture.
constexpr double kPageUnitsPerPixel = 15.0;

enum class PictureProblem {
  None,
  Missing,       // no such file, or it cannot be opened
  NotBmpOrJpeg,  // a file of another type (whatever its extension)
  Corrupt,       // unreadable header or truncated data
  TooLarge,      // more pixels than the program may hold in memory
};

struct PictureInfo {
  int width = 0, height = 0;  // pixels
  PictureProblem problem = PictureProblem::None;
  std::string reason;  // what went wrong, in a few words (French), for the messages
  bool ok() const { return problem == PictureProblem::None; }
  double widthUnits() const { return width * kPageUnitsPerPixel; }
  double heightUnits() const { return height * kPageUnitsPerPixel; }
};

class Pictures {
 public:
  virtual ~Pictures() = default;
  // The picture's size from its header, without decoding it.
  virtual PictureInfo size(const std::string& path) = 0;
  // Decodes the picture into the cache (at once when it is there already):
  // a truncated or corrupt picture gives its problem here.
  virtual PictureInfo load(const std::string& path) = 0;
  // The pages worth keeping decoded, the page shown first, then its
  // neighbours: the cache drops the others and keeps within its memory bound.
  virtual void keep(const std::vector<std::string>& paths) = 0;
  // The font families the marks can be written in: the system's, with
  // "Courier New" when a metric-compatible face stands for it.
  virtual std::vector<std::string> fontFamilies() = 0;
};

}  // namespace plat
