#include "platform/qt/QtPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace plat {

namespace {

PictureInfo probleme(PictureProblem p, std::string reason) {
  PictureInfo i;
  i.problem = p;
  i.reason = std::move(reason);
  return i;
}

// A JPEG whose data stop before the end-of-picture marker is truncated
// (Qt's reader would fill the rest with grey and call it a success).
bool jpegComplet(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const qint64 n = f.size();
  const qint64 queue = std::min<qint64>(n, 4096);
  f.seek(n - queue);
  QByteArray fin = f.read(queue);
  while (!fin.isEmpty() && (fin.back() == '\0' || fin.back() == '\n' || fin.back() == '\r')) fin.chop(1);
  return fin.endsWith("\xFF\xD9");
}

// The reader of a picture, by its content; the problem when it is none of
// ours or its header says nothing.
PictureInfo ouvrir(const QString& path, QImageReader& r) {
  if (!QFileInfo(path).isFile()) return probleme(PictureProblem::Missing, "fichier introuvable");
  r.setFileName(path);
  r.setDecideFormatFromContent(true);
  const QByteArray format = r.format();
  if (format.isEmpty() && !r.canRead()) {
    if (r.error() == QImageReader::FileNotFoundError || r.error() == QImageReader::DeviceError)
      return probleme(PictureProblem::Missing, "fichier illisible");
  }
  if (format != "bmp" && format != "jpeg") return probleme(PictureProblem::NotBmpOrJpeg, "ni BMP ni JPEG");
  const QSize s = r.size();
  if (!s.isValid() || s.isEmpty()) return probleme(PictureProblem::Corrupt, "image illisible");
  PictureInfo i;
  i.width = s.width();
  i.height = s.height();
  const double octets = 4.0 * s.width() * s.height();
  if (octets > QtPictures::kAllocationLimitMb * 1024.0 * 1024.0)
    return probleme(PictureProblem::TooLarge, "image trop grande (" + std::to_string(s.width()) + " x " +
                                                  std::to_string(s.height()) + " pixels)");
  return i;
}

size_t octets(const QImage& im) { return static_cast<size_t>(im.sizeInBytes()); }

}  // namespace

QString systemFamily(const std::string& name) {
  const QString n = QString::fromStdString(name);
  const char* remplacant = name == "Courier New" || name == "Courier" ? "Liberation Mono"
                           : name == "Arial"                          ? "Liberation Sans"
                           : name == "Times New Roman"                ? "Liberation Serif"
                                                                      : nullptr;
  if (remplacant && !QFontDatabase::hasFamily(n)) return QString::fromLatin1(remplacant);
  return n;
}

QtPictures::QtPictures(size_t budgetBytes) : budget_(budgetBytes) {
  if (QImageReader::allocationLimit() < kAllocationLimitMb) QImageReader::setAllocationLimit(kAllocationLimitMb);
}

PictureInfo QtPictures::size(const std::string& path) {
  if (const Page* p = trouver(path)) {
    PictureInfo i;
    i.width = p->levels.front().width();
    i.height = p->levels.front().height();
    return i;
  }
  QImageReader r;
  return ouvrir(QString::fromStdString(path), r);
}

QtPictures::Page* QtPictures::trouver(const std::string& path) {
  for (Page& p : pages_)
    if (p.path == path) return &p;
  return nullptr;
}

QtPictures::Page* QtPictures::charger(const std::string& path, PictureInfo& info) {
  if (Page* p = trouver(path)) {
    info = {};
    info.width = p->levels.front().width();
    info.height = p->levels.front().height();
    return p;
  }
  const QString chemin = QString::fromStdString(path);
  QImageReader r;
  info = ouvrir(chemin, r);
  if (!info.ok()) return nullptr;
  if (r.format() == "jpeg" && !jpegComplet(chemin)) {
    info = probleme(PictureProblem::Corrupt, "image tronquée");
    return nullptr;
  }
  QImage im = r.read();
  if (im.isNull()) {
    info = probleme(r.error() == QImageReader::InvalidDataError || r.error() == QImageReader::UnknownError
                        ? PictureProblem::Corrupt
                        : PictureProblem::TooLarge,
                    r.error() == QImageReader::InvalidDataError || r.error() == QImageReader::UnknownError
                        ? "image tronquée ou illisible"
                        : "image trop grande pour la mémoire");
    return nullptr;
  }
  // Smooth scaling works on 32-bit pixels: convert once here.
  if (im.format() != QImage::Format_RGB32 && im.format() != QImage::Format_ARGB32_Premultiplied &&
      im.format() != QImage::Format_Grayscale8)
    im = im.convertToFormat(im.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  Page p;
  p.path = path;
  p.levels.push_back(std::move(im));
  while (p.levels.back().width() > 600 && p.levels.back().height() > 600) {
    const QImage& l = p.levels.back();
    p.levels.push_back(l.scaled(l.width() / 2, l.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  for (const QImage& l : p.levels) p.bytes += octets(l);
  pages_.push_back(std::move(p));
  Page* nouvelle = &pages_.back();
  rogner();
  return trouver(path) ? nouvelle : nullptr;
}

PictureInfo QtPictures::load(const std::string& path) {
  PictureInfo info;
  charger(path, info);
  return info;
}

void QtPictures::keep(const std::vector<std::string>& paths) {
  std::list<Page> gardees;
  for (const std::string& chemin : paths)
    for (auto it = pages_.begin(); it != pages_.end(); ++it)
      if (it->path == chemin) {
        gardees.splice(gardees.end(), pages_, it);
        break;
      }
  pages_.swap(gardees);
  rogner();
}

void QtPictures::rogner() {
  // The least wanted go first; the most wanted page always stays.
  size_t total = cachedBytes();
  while (total > budget_ && pages_.size() > 1) {
    total -= pages_.back().bytes;
    pages_.pop_back();
  }
}

size_t QtPictures::cachedBytes() const {
  size_t n = 0;
  for (const Page& p : pages_) n += p.bytes;
  return n;
}

std::vector<std::string> QtPictures::cachedPaths() const {
  std::vector<std::string> v;
  for (const Page& p : pages_) v.push_back(p.path);
  return v;
}

std::vector<std::string> QtPictures::fontFamilies() {
  std::vector<std::string> v;
  const QStringList familles = QFontDatabase::families();
  for (const QString& f : familles) v.push_back(f.toStdString());
  if (!familles.contains("Courier New") && familles.contains("Liberation Mono")) v.push_back("Courier New");
  return v;
}

QImage QtPictures::scaled(const std::string& path, const Area& source, QSize target) {
  if (target.isEmpty()) return {};
  PictureInfo info;
  Page* p = charger(path, info);
  if (!p) return {};
  const QImage& plein = p->levels.front();
  QRectF r(0, 0, plein.width(), plein.height());
  if (source.width > 0 && source.height > 0)
    r = QRectF(source.left / kPageUnitsPerPixel, source.top / kPageUnitsPerPixel, source.width / kPageUnitsPerPixel,
               source.height / kPageUnitsPerPixel);
  // The smallest copy that still has as many pixels as the target.
  size_t niveau = 0;
  while (niveau + 1 < p->levels.size() && r.width() / double(1 << (niveau + 1)) >= target.width() &&
         r.height() / double(1 << (niveau + 1)) >= target.height())
    ++niveau;
  const QImage& im = p->levels[niveau];
  const double f = double(im.width()) / plein.width();
  QRect dans = QRectF(r.left() * f, r.top() * f, r.width() * f, r.height() * f).toAlignedRect();
  dans = dans.intersected(im.rect());
  if (dans.isEmpty()) return {};
  return im.copy(dans).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace plat
