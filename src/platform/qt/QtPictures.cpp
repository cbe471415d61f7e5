/*
 * Decodes BMP and JPEG pages, keeps them with halved copies in a cache held to a byte budget, and
 * cuts and scales parts of them for display. load() and scaled() go through charger(), which takes
 * a page from the cache or decodes it at once. keep() names the wanted pages and queues their
 * decoding on one background thread. That thread touches just the shared Partage, under its mutex;
 * recolter() moves finished pages into pages_ on the caller's side. pages_, voulues_ and horloge_
 * have no lock, so the calls must come from a single thread.
 */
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

// A JPEG whose data stop before the end-of-picture marker is truncated.
bool jpegComplet(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const qint64 n = f.size();
  // The tail is enough to find the marker, and a shorter file is read whole. Zeros and line ends
  // after the marker are dropped first, so a file ending in FF D9 00 0A counts as complete.
  const qint64 queue = std::min<qint64>(n, 4096);
  f.seek(n - queue);
  QByteArray fin = f.read(queue);
  while (!fin.isEmpty() && (fin.back() == '\0' || fin.back() == '\n' || fin.back() == '\r')) fin.chop(1);
  return fin.endsWith("\xFF\xD9");
}

// The header of a BMP: its size and how much data it says it holds.
struct EnTeteBmp {
  // attendu stays 0 when the length cannot be worked out; no file is smaller than that, so none is
  // then called truncated.
  qint64 largeur = 0, hauteur = 0, attendu = 0;
  bool lu = false;
};
EnTeteBmp lireEnTeteBmp(const QString& path) {
  EnTeteBmp e;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return e;
  // 34 bytes reach the end of the last field used, four bytes at offset 30.
  const QByteArray h = f.read(34);
  if (h.size() < 34 || !h.startsWith("BM")) return e;
  // Little-endian number of n bytes, built from the highest byte down: 58 02 00 00 gives 0x258, or
  // 600. The cast to quint8 keeps a byte of 0x80 or more from being extended as a negative number.
  auto le = [&h](int at, int n) {
    quint32 v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<quint8>(h[at + i]);
    return v;
  };
  e.largeur = static_cast<qint32>(le(18, 4));
  // A negative height marks rows stored from the top down. It is widened before abs(), since the
  // lowest 32-bit value has no positive counterpart in 32 bits.
  e.hauteur = std::abs(static_cast<qint64>(static_cast<qint32>(le(22, 4))));
  // Rows are padded to four bytes: 601 pixels of 24 bits take 1803 bytes, and (601 * 24 + 31) / 32
  // * 4 gives 1804. The expected size is the offset of the pixel data plus that for each row.
  const quint32 bits = le(28, 2), compression = le(30, 4);
  // Uncompressed rows (plain or with bit fields) have a known length.
  if (compression == 0 || compression == 3)
    e.attendu = le(10, 4) + (e.largeur * bits + 31) / 32 * 4 * e.hauteur;
  e.lu = true;
  return e;
}

// The reader of a picture, by its content; the problem when it is none of
// ours or its header says nothing.
PictureInfo ouvrir(const QString& path, QImageReader& r) {
  // Reads headers and no pixels, so it is cheap enough for size() and keep(). On success r is left
  // ready for decoder() to call read().
  if (!QFileInfo(path).isFile()) return probleme(PictureProblem::Missing, "fichier introuvable");
  r.setFileName(path);
  // The file's bytes decide and not its extension, so a JPEG named .bmp is read as a JPEG.
  r.setDecideFormatFromContent(true);
  const QByteArray format = r.format();
  // Tells a file that cannot be read from one of an unknown kind; the latter goes on to the format
  // test below.
  if (format.isEmpty() && !r.canRead()) {
    if (r.error() == QImageReader::FileNotFoundError || r.error() == QImageReader::DeviceError)
      return probleme(PictureProblem::Missing, "fichier illisible");
  }
  if (format != "bmp" && format != "jpeg") return probleme(PictureProblem::NotBmpOrJpeg, "ni BMP ni JPEG");
  qint64 largeur = 0, hauteur = 0;
  if (format == "bmp") {
    // Read here: Qt's reader gives no size for a very large BMP.
    const EnTeteBmp e = lireEnTeteBmp(path);
    largeur = e.largeur;
    hauteur = e.hauteur;
  } else {
    const QSize s = r.size();
    if (s.isValid()) {
      largeur = s.width();
      hauteur = s.height();
    }
  }
  if (largeur <= 0 || hauteur <= 0) return probleme(PictureProblem::Corrupt, "image illisible");
  // Counts four bytes a pixel, so 10000 x 10000 makes about 381 MB. The leading 4.0 turns the
  // product into a double, which the largest header sizes cannot overflow.
  if (4.0 * largeur * hauteur > QtPictures::kAllocationLimitMb * 1024.0 * 1024.0)
    return probleme(PictureProblem::TooLarge, "image trop grande (" + std::to_string(largeur) + " x " +
                                                  std::to_string(hauteur) + " pixels)");
  PictureInfo i;
  i.width = static_cast<int>(largeur);
  i.height = static_cast<int>(hauteur);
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
  // The substitute is used when the family asked for is not installed; a name outside the table is
  // returned unchanged.
  if (remplacant && !QFontDatabase::hasFamily(n)) return QString::fromLatin1(remplacant);
  return n;
}

QtPictures::QtPictures(size_t budgetBytes) : budget_(budgetBytes), partage_(std::make_shared<Partage>()) {
  // Qt's limit holds for the whole process, so a larger one already set is left alone.
  if (QImageReader::allocationLimit() < kAllocationLimitMb) QImageReader::setAllocationLimit(kAllocationLimitMb);
  // One thread runs the jobs in the order keep() queued them and holds one background decoding in
  // memory at a time.
  pool_.setMaxThreadCount(1);
}

QtPictures::~QtPictures() {
  // Jobs not yet started are dropped; the one running cannot be stopped and is waited for.
  pool_.clear();
  pool_.waitForDone();
}

PictureInfo QtPictures::size(const std::string& path) {
  // An empty path collects what is ready without waiting. A page not in the cache then has its
  // header read, without being decoded or stored.
  recolter({});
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
    if (p.path == path) {
      // Finding a page counts as using it, which ranks it before older ones among pages of equal
      // rank in rogner().
      p.usage = ++horloge_;
      return &p;
    }
  return nullptr;
}

// Also runs on the background thread, so it must not touch the cache. When info reports a problem
// the page has no levels, and callers must test info before using it.
QtPictures::Page QtPictures::decoder(const std::string& path, PictureInfo& info) {
  Page p;
  p.path = path;
  const QString chemin = QString::fromStdString(path);
  QImageReader r;
  info = ouvrir(chemin, r);
  if (!info.ok()) return p;
  // Qt's readers fill what a truncated file lacks and call it a success.
  const bool tronquee = r.format() == "jpeg" ? !jpegComplet(chemin)
                                             : QFileInfo(chemin).size() < lireEnTeteBmp(chemin).attendu;
  if (tronquee) {
    info = probleme(PictureProblem::Corrupt, "image tronquée");
    return p;
  }
  QImage im = r.read();
  if (im.isNull()) {
    // After a good header, these two errors are put down to the data; another failure is reported
    // as lack of memory.
    const bool illisible =
        r.error() == QImageReader::InvalidDataError || r.error() == QImageReader::UnknownError;
    info = illisible ? probleme(PictureProblem::Corrupt, "image tronquée ou illisible")
                     : probleme(PictureProblem::TooLarge, "image trop grande pour la mémoire");
    return p;
  }
  // Smooth scaling works on 32-bit pixels: convert once here.
  if (im.format() != QImage::Format_RGB32 && im.format() != QImage::Format_ARGB32_Premultiplied &&
      im.format() != QImage::Format_Grayscale8)
    im = im.convertToFormat(im.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  p.levels.push_back(std::move(im));
  // Halves while both sides exceed 600: 2480 x 3508 gives 1240 x 1754, 620 x 877 and 310 x 438,
  // then stops. scaled() later starts from the copy nearest its target.
  while (p.levels.back().width() > 600 && p.levels.back().height() > 600) {
    const QImage& l = p.levels.back();
    p.levels.push_back(l.scaled(l.width() / 2, l.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  for (const QImage& l : p.levels) p.bytes += octets(l);
  return p;
}

QtPictures::Page* QtPictures::charger(const std::string& path, PictureInfo& info) {
  // If the page is queued or being decoded in the background, this waits for it instead of
  // decoding it twice.
  recolter(path);
  if (Page* p = trouver(path)) {
    info = {};
    info.width = p->levels.front().width();
    info.height = p->levels.front().height();
    return p;
  }
  Page p = decoder(path, info);
  if (!info.ok()) return nullptr;
  p.usage = ++horloge_;
  pages_.push_back(std::move(p));
  Page* nouvelle = &pages_.back();
  // The new page is spared even if it exceeds the budget alone. Sorting a list relinks its nodes,
  // so the pointer stays good.
  rogner(nouvelle);
  return nouvelle;
}

void QtPictures::recolter(const std::string& attendue) {
  std::unique_lock verrou(partage_->mutex);
  if (!attendue.empty())
    partage_->fini.wait(verrou, [&] { return partage_->enCours.count(attendue) == 0; });
  std::vector<Page> prets;
  // Swapped out under the lock and handled after it, so the background thread is not held up by
  // the sorting and trimming.
  prets.swap(partage_->prets);
  verrou.unlock();
  for (Page& p : prets) {
    // A page no longer wanted, or decoded meanwhile, goes.
    if (trouver(p.path) || std::find(voulues_.begin(), voulues_.end(), p.path) == voulues_.end()) continue;
    // Not used yet, so it ranks behind used pages of equal rank.
    p.usage = 0;
    pages_.push_back(std::move(p));
  }
  // Moving the pages out leaves the vector's length unchanged, so this still tells whether
  // something had arrived.
  if (!prets.empty()) rogner(nullptr);
}

void QtPictures::finishPrefetch() {
  pool_.waitForDone();
  recolter({});
}

PictureInfo QtPictures::load(const std::string& path) {
  PictureInfo info;
  charger(path, info);
  return info;
}

void QtPictures::keep(const std::vector<std::string>& paths) {
  // Set first, because recolter() and rogner() both judge pages by this list. Its order is the
  // order of priority.
  voulues_ = paths;
  recolter({});
  pages_.remove_if(
      [&](const Page& p) { return std::find(paths.begin(), paths.end(), p.path) == paths.end(); });
  rogner(nullptr);
  // The wanted pages that fit within the bound are decoded in the
  // background, one at a time, the page shown first.
  size_t total = cachedBytes();
  for (const std::string& chemin : paths) {
    if (trouver(chemin)) continue;
    {
      std::lock_guard verrou(partage_->mutex);
      if (partage_->enCours.count(chemin)) continue;
    }
    QImageReader r;
    const PictureInfo info = ouvrir(QString::fromStdString(chemin), r);
    if (!info.ok()) continue;
    // The page and its halved copies, in 32-bit pixels.
    const size_t prevu = size_t{4} * static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4 / 3;
    // Stops at the first page that does not fit, so a smaller page of lower priority does not get
    // in before it.
    if (total + prevu > budget_) break;
    total += prevu;
    {
      std::lock_guard verrou(partage_->mutex);
      // Entered before the job starts, so that a charger() called right afterwards finds the path
      // and waits.
      partage_->enCours.insert(chemin);
    }
    // The job holds its own share of Partage and does not use this.
    std::shared_ptr<Partage> partage = partage_;
    pool_.start([partage, chemin] {
      PictureInfo i;
      Page p = decoder(chemin, i);
      // Decoding is done outside the lock. The path is removed and the page added under one lock,
      // so a waiter that sees the path gone finds the page ready. A failed job adds nothing but
      // still wakes the waiter, which then decodes the file itself and gets the problem.
      std::lock_guard verrou(partage->mutex);
      partage->enCours.erase(chemin);
      if (i.ok()) partage->prets.push_back(std::move(p));
      partage->fini.notify_all();
    });
  }
}

// Sorts wanted pages first in their order, then the others by latest use, and drops from the end
// until the budget is met. One page remains even if it is over the budget.
void QtPictures::rogner(const Page* garder) {
  // A path not wanted gets the list's length as its rank, behind the wanted ones.
  auto rang = [this](const Page& p) {
    return static_cast<size_t>(std::find(voulues_.begin(), voulues_.end(), p.path) - voulues_.begin());
  };
  pages_.sort([&](const Page& a, const Page& b) {
    const size_t ra = rang(a), rb = rang(b);
    return ra != rb ? ra < rb : a.usage > b.usage;
  });
  size_t total = cachedBytes();
  while (total > budget_ && pages_.size() > 1) {
    auto victime = std::prev(pages_.end());
    // With at least two pages there is one before the last to drop instead.
    if (&*victime == garder) --victime;
    total -= victime->bytes;
    pages_.erase(victime);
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
  // Offers the name when systemFamily() would have an installed family to put in its place.
  if (!familles.contains("Courier New") && familles.contains("Liberation Mono")) v.push_back("Courier New");
  return v;
}

QImage QtPictures::scaled(const std::string& path, const Area& source, QSize target) {
  if (target.isEmpty()) return {};
  PictureInfo info;
  Page* p = charger(path, info);
  if (!p) return {};
  const QImage& plein = p->levels.front();
  // A source without width or height means the whole page; otherwise it is turned from page units
  // into pixels of the full picture.
  QRectF r(0, 0, plein.width(), plein.height());
  if (source.width > 0 && source.height > 0)
    r = QRectF(source.left / kPageUnitsPerPixel, source.top / kPageUnitsPerPixel, source.width / kPageUnitsPerPixel,
               source.height / kPageUnitsPerPixel);
  // The smallest copy that still has as many pixels as the target.
  size_t niveau = 0;
  // For a whole page of 2480 x 3508 and a target of 600 x 800, the copies of 1240 x 1754 and 620 x
  // 877 are large enough and 310 x 438 is not, so level 2 is used.
  while (niveau + 1 < p->levels.size() && r.width() / double(1 << (niveau + 1)) >= target.width() &&
         r.height() / double(1 << (niveau + 1)) >= target.height())
    ++niveau;
  const QImage& im = p->levels[niveau];
  // Taken from the real widths and not from the level, because halving an odd width rounds down.
  const double f = double(im.width()) / plein.width();
  QRect dans = QRectF(r.left() * f, r.top() * f, r.width() * f, r.height() * f).toAlignedRect();
  // toAlignedRect() rounds outwards to take in pixels partly covered, which can pass the edge;
  // without the cut the read below would leave the image. A source wholly outside the picture
  // leaves nothing.
  dans = dans.intersected(im.rect());
  if (dans.isEmpty()) return {};
  // The part read in place, without a copy.
  const int octetsPixel = im.depth() / 8;
  const QImage part(im.constBits() + qsizetype(dans.top()) * im.bytesPerLine() + dans.left() * octetsPixel,
                    dans.width(), dans.height(), im.bytesPerLine(), im.format());
  return part.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace plat
