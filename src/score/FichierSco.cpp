/*
 * Converts a score's pages and the marks placed on them to and from quoted text items, in two
 * layouts, A with seven items a mark and B with nine. Lecteur reads the header, the pages and the
 * marks in that order, each part giving the count that bounds the next. The layout is settled from
 * what is left in the file before the first mark is read. When writing, the zoom mode alone
 * selects the layout. The item order in ecrireSco must match marqueA and marqueB.
 */
#include "score/FichierSco.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "common/Cp1252.h"
#include "common/FileNames.h"
#include "common/Numbers.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/TextItems.h"

namespace score {

namespace {

// These must equal the number of items marqueA and marqueB read, since disposition tells the
// layouts apart by counting.
constexpr int kItemsA = 7;
constexpr int kItemsB = 9;

// A whole number as the file holds it (leading number of the text), within
// 32 bits.
std::optional<int32_t> entier32(std::string_view t) {
  // The range is tested in 64 bits before the cast, which would otherwise change a large number
  // without notice.
  const int64_t v = tl::CLng(tl::Val(t));
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(v);
}

// A fraction kept in single precision; nullopt when it does not fit.
std::optional<float> fraction(std::string_view t) {
  // The test comes before the narrowing, as converting a double beyond the float range is
  // undefined: 1e39 gives nullopt.
  const double v = tl::Val(t);
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}

bool zoomConnu(int32_t z) { return z == ZoomLargeur || z == ZoomQuatre || z == ZoomNeuf; }

// A reading step that fails stores the reason in r_ and returns false or nullopt, so its callers
// only have to pass the failure up.
class Lecteur {
 public:
  Lecteur(std::string_view octets, const std::filesystem::path& dossier, int32_t zoom)
      : it_(octets), dossier_(dossier), zoom_(zoom) {
    // An odd number of quotes: the file ends inside its last item.
    if (std::count(octets.begin(), octets.end(), '"') % 2 != 0) {
      // Counted on a copy, so it_ does not move. A closed "a" followed by an unclosed "b makes
      // three quotes and gives coupe_ = 2.
      tl::TextItemReader tout = it_;
      while (tout.next()) ++coupe_;
    }
  }

  ResultatSco lire(FichierSco& f) {
    // The order is fixed: pages needs the page count from entete, and marques needs the mark count
    // that pages reads last.
    if (entete(f) && pages(f) && marques(f)) r_ = {};
    return r_;
  }

 private:
  tl::TextItemReader it_;
  std::filesystem::path dossier_;
  int32_t zoom_;
  int64_t lus_ = 0;   // items read
  int64_t coupe_ = 0;  // the item cut by the end of the file, 0 when none
  ResultatSco r_;

  // lus_ already includes the offending item, so it serves as its 1-based number.
  bool echec(LectureSco r, int32_t page = 0) {
    r_ = {r, lus_, page, {}};
    return false;
  }
  // The next item; nullopt with Tronque at the end of the file.
  std::optional<std::string> item() {
    auto v = it_.next();
    // The item cut by the end of the file is treated as absent, even though the item reader
    // returned it.
    if (!v || lus_ + 1 == coupe_) {
      r_ = {LectureSco::Tronque, lus_ + 1, 0, {}};
      return std::nullopt;
    }
    ++lus_;
    return v;
  }
  std::optional<int32_t> entier() {
    auto t = item();
    if (!t) return std::nullopt;
    auto v = entier32(*t);
    if (!v) echec(LectureSco::Invalide);
    return v;
  }
  std::optional<float> reel() {
    auto t = item();
    if (!t) return std::nullopt;
    auto v = fraction(*t);
    if (!v) echec(LectureSco::Invalide);
    return v;
  }
  // A whole number within [lo, hi]; Invalide outside.
  bool entierEntre(int32_t& champ, int32_t lo, int32_t hi) {
    auto v = entier();
    if (!v) return false;
    // Both bounds are allowed, and champ is written only once the value has passed.
    if (*v < lo || *v > hi) return echec(LectureSco::Invalide);
    champ = *v;
    return true;
  }
  bool reelLu(float& champ) {
    auto v = reel();
    if (v) champ = *v;
    return v.has_value();
  }
  bool entierLu(int32_t& champ) {
    auto v = entier();
    if (v) champ = *v;
    return v.has_value();
  }

  int32_t nbrePages_ = 0;
  int32_t nbreInscriptions_ = 0;

  // The font name, then the page count with its optional factor.
  bool entete(FichierSco& f) {
    auto police = item();
    if (!police) return false;
    f.PoliceInscriptions = *police;
    auto ligne = item();
    if (!ligne) return false;
    std::string_view compte = *ligne;
    // The item is either the count alone or the count, kMarqueFacteur and the factor. Finding the
    // mark also settles the layout later, through avecFacteur.
    const size_t marque = ligne->find(kMarqueFacteur);
    if (marque != std::string::npos) {
      f.avecFacteur = true;
      compte = compte.substr(0, marque);
      auto facteur = fraction(std::string_view(*ligne).substr(marque + kMarqueFacteur.size()));
      if (!facteur) return echec(LectureSco::Invalide);
      f.FacteurReglage = *facteur;
    }
    const int64_t n = tl::CLng(tl::Val(compte));
    // The limits are applied to the 64-bit value, so the cast to nbrePages_ cannot overflow.
    if (n < 1) return echec(LectureSco::AucunePage);
    if (n > kMaxPagesSco) return echec(LectureSco::HorsLimites);
    nbrePages_ = static_cast<int32_t>(n);
    return true;
  }

  // Per page its picture's name, plain, in the score's folder, and its number.
  bool pages(FichierSco& f) {
    for (int32_t j = 1; j <= nbrePages_; ++j) {
      auto nom = item();
      if (!nom) return false;
      // A name that is not plain stops the reading, with j reporting the page, counted from 1.
      if (!tl::isPlainName(*nom)) return echec(LectureSco::NomRefuse, j);
      PageSco p;
      // Without a folder the bare name is kept, otherwise p.fichier becomes a path inside
      // dossier_.
      p.fichier = dossier_.empty() ? *nom : (dossier_ / *nom).string();
      if (!entierLu(p.ValeurSco)) return false;
      f.pages.push_back(std::move(p));
    }
    // The mark count stands right after the last page, which leaves it_ on the first mark when
    // disposition looks ahead.
    auto compte = entier();
    if (!compte) return false;
    if (*compte < 0) return echec(LectureSco::Invalide);
    if (*compte > kMaxInscriptions) return echec(LectureSco::HorsLimites);
    nbreInscriptions_ = *compte;
    return true;
  }

  // The layout of a file without the factor: the one whose items a mark
  // match exactly what is left, else the only one whose marks fit in it;
  // the zoom mode on a tie.
  DispositionSco disposition(const FichierSco& f) const {
    // ecrireSco writes the factor with layout A alone, so its presence is enough to decide.
    if (f.avecFacteur) return DispositionSco::A;
    // Looks ahead on a copy; moving it_ itself would use up the marks.
    tl::TextItemReader reste = it_;
    int64_t n = 0;
    while (reste.next()) ++n;
    const int64_t m = nbreInscriptions_;
    // With 2 marks, 14 items left mean A and 18 mean B.
    bool a = n == kItemsA * m, b = n == kItemsB * m;
    if (a == b) {
      // Without an exact match, the layout that fits wins: for 2 marks, 16 items hold A's 14 but
      // not B's 18. With 20 both fit and with 10 neither does, so the zoom mode decides, as it
      // does for a file without marks.
      a = n >= kItemsA * m;
      b = n >= kItemsB * m;
    }
    if (a != b) return a ? DispositionSco::A : DispositionSco::B;
    return zoom_ == ZoomLargeur ? DispositionSco::A : DispositionSco::B;
  }

  bool marques(FichierSco& f) {
    f.disposition = disposition(f);
    // The count was held to kMaxInscriptions in pages, which bounds this allocation.
    f.Inscriptions.reserve(static_cast<size_t>(nbreInscriptions_));
    for (int32_t i = 1; i <= nbreInscriptions_; ++i) {
      Inscription m;
      if (!(f.disposition == DispositionSco::A ? marqueA(m) : marqueB(m))) return false;
      f.Inscriptions.push_back(std::move(m));
    }
    return true;
  }

  bool zoom(Inscription& m) {
    auto z = entier();
    if (!z) return false;
    if (!zoomConnu(*z)) return echec(LectureSco::Invalide);
    m.ZoomInscription = *z;
    return true;
  }
  bool texte(Inscription& m) {
    auto t = item();
    if (t) m.TexteInscription = std::string(tl::trim(*t));
    return t.has_value();
  }

  bool marqueA(Inscription& m) {
    // The && chain reads from left to right, so the order of the calls is the order in the file.
    // The page must be one of those just read.
    return zoom(m) && entierEntre(m.PageInscription, 1, nbrePages_) && texte(m) && reelLu(m.XInscription) &&
           reelLu(m.YInscription) && entierLu(m.EcartInscription) && reelLu(m.EchelleInscription);
  }
  bool marqueB(Inscription& m) {
    return zoom(m) && entierEntre(m.RangeeInscription, 0, 3) && entierEntre(m.ColonneInscription, 0, 3) &&
           entierEntre(m.PageInscription, 1, nbrePages_) && texte(m) && entierLu(m.XPointInscription) &&
           entierLu(m.YPointInscription) && entierLu(m.LargeurZoneInscription) &&
           entierLu(m.HauteurZoneInscription);
  }
};

// One quoted item a line, CR LF, in the Windows code page.
class Ecrivain {
 public:
  // Numbers pass through here too, so each item is quoted and an odd number of quotes reveals a
  // cut file.
  void texte(std::string_view t) { tl::appendQuotedItem(o_, t); }
  void entier(int64_t v) { texte(std::to_string(v)); }
  // Moves the buffer out, so it is to be called last.
  std::string octets() { return std::move(o_); }

 private:
  std::string o_;
};

}  // namespace

// Seven significant digits, without the zero before the point: 0.25 gives ".25", -0.5 gives "-.5"
// and 1234567.89 gives "1234568". A value that is not finite is written as "0".
std::string fractionCourte(double v) {
  if (!std::isfinite(v) || v == 0) return "0";
  char tampon[32];
  std::snprintf(tampon, sizeof tampon, "%.7G", v);
  std::string s = tampon;
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  return s;
}

// zoom serves only to break a tie between the two layouts; f changes only on success.
ResultatSco lireSco(std::string_view octets, const std::filesystem::path& dossier, int32_t zoom, FichierSco& f) {
  FichierSco neuf;
  Lecteur lecteur(octets, dossier, zoom);
  const ResultatSco r = lecteur.lire(neuf);
  if (r) f = std::move(neuf);
  return r;
}

ResultatSco lireFichierSco(const std::filesystem::path& chemin, int32_t zoom, FichierSco& f, std::error_code* ec) {
  std::error_code taille;
  const auto n = std::filesystem::file_size(chemin, taille);
  if (!taille && n > kMaxOctetsSco) return {LectureSco::HorsLimites, 0, 0, {}};
  auto octets = tl::readWholeFile(chemin, ec);
  if (!octets) return {LectureSco::Illisible, 0, 0, {}};
  FichierSco neuf;
  const ResultatSco r = lireSco(*octets, chemin.parent_path(), zoom, neuf);
  if (!r) return r;
  for (size_t j = 0; j < neuf.pages.size(); ++j) {
    std::error_code e;
    // Stops at the first missing picture and returns its page number and path; f has not been
    // touched yet.
    if (!std::filesystem::is_regular_file(neuf.pages[j].fichier, e))
      return {LectureSco::ImageManquante, 0, static_cast<int32_t>(j + 1), neuf.pages[j].fichier};
  }
  f = std::move(neuf);
  return r;
}

std::string ecrireSco(const FichierSco& f, int32_t zoom) {
  Ecrivain w;
  w.texte(f.PoliceInscriptions);
  const auto nbrePages = static_cast<int64_t>(f.pages.size());
  // f.disposition is not consulted: a file read in layout A and saved under another zoom mode
  // comes out in layout B, with that layout's fields taken from the marks as they stand.
  const bool a = zoom == ZoomLargeur;
  if (a) {
    // A factor that is not finite is written as 0, because fraction would refuse it on reading.
    const double facteur = std::isfinite(f.FacteurReglage) ? f.FacteurReglage : 0.0;
    w.texte(std::to_string(nbrePages) + std::string(kMarqueFacteur) + tl::Str(facteur));
  } else {
    w.entier(nbrePages);
  }
  for (const PageSco& p : f.pages) {
    // The folder is dropped here and put back from the file's own location on reading, so a score
    // can move together with its pictures.
    w.texte(std::filesystem::path(p.fichier).filename().string());
    w.entier(p.ValeurSco);
  }
  w.entier(static_cast<int64_t>(f.Inscriptions.size()));
  for (const Inscription& m : f.Inscriptions) {
    w.entier(m.ZoomInscription);
    if (a) {
      w.entier(m.PageInscription);
      w.texte(tl::trim(m.TexteInscription));
      w.texte(fractionCourte(m.XInscription));
      w.texte(fractionCourte(m.YInscription));
      w.entier(m.EcartInscription);
      w.texte(fractionCourte(m.EchelleInscription));
    } else {
      w.entier(m.RangeeInscription);
      w.entier(m.ColonneInscription);
      w.entier(m.PageInscription);
      w.texte(tl::trim(m.TexteInscription));
      w.entier(m.XPointInscription);
      w.entier(m.YPointInscription);
      w.entier(m.LargeurZoneInscription);
      w.entier(m.HauteurZoneInscription);
    }
  }
  return w.octets();
}

bool enregistrerSco(const std::filesystem::path& chemin, const FichierSco& f, int32_t zoom, std::error_code* ec) {
  // A file the reader would refuse is not written.
  if (f.pages.empty() || f.pages.size() > static_cast<size_t>(kMaxPagesSco) ||
      f.Inscriptions.size() > static_cast<size_t>(kMaxInscriptions)) {
    if (ec) *ec = std::make_error_code(std::errc::value_too_large);
    return false;
  }
  // Tests the name as ecrireSco will write it, without its folder, since pages would refuse one
  // that is not plain. This runs before any writing, so the old file stays as it was.
  for (const PageSco& p : f.pages)
    if (!tl::isPlainName(std::filesystem::path(p.fichier).filename().string())) {
      if (ec) *ec = std::make_error_code(std::errc::invalid_argument);
      return false;
    }
  return tl::writeFileAtomically(chemin, ecrireSco(f, zoom), ec);
}

std::string cheminSco(const std::string& choisi, bool* avertir) { return tl::withOwnExtension(choisi, ".sco", avertir); }

std::string nomPartitionDePage(const std::string& chemin) { return tl::bareName(chemin); }

}  // namespace score
