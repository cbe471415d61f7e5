/*
 * Turns the bytes of a *.Sca file into pages, staves and entries, and back. Reading runs from
 * lireFichierSca, which limits the size and loads the bytes, through lireSca and its Lecteur, and
 * ends with the search for the page pictures. The Lecteur takes the values strictly in sequence
 * and checks the cross references last, when the counts are known. Writing goes through ecrireSca,
 * then an atomic replacement of the file. The order of values in ecrireSca must stay that of
 * entete, portees and notes, since nothing in the file names a value.
 */
#include "score/FichierSca.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "common/Cp1252.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/TextItems.h"

namespace score {

namespace {

// A whole number as an item holds it, within 32 bits; nullopt otherwise.
std::optional<int32_t> entier(std::string_view t) {
  // The number must fill the whole trimmed text, so "12a", "1.5" and an empty line are refused, as
  // is "+5", because from_chars takes no plus sign. Overflow comes back through ec.
  t = tl::trim(t);
  int32_t v = 0;
  const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || fin != t.data() + t.size()) return std::nullopt;
  return v;
}

bool codeConnu(int32_t c) { return c >= -3 && c <= 127; }
// 203 is clef 2 with accidental 3; 106 fails on its accidental and 400 on its clef. The test a >=
// 0 is needed because -95 would pass both others: -95 / 100 is 0 and -95 % 100 is negative.
bool alterationConnue(int32_t a) { return a >= 0 && a / 100 <= 3 && a % 100 <= 5; }
bool armatureConnue(int32_t k) { return (k >= -7 && k <= 7) || k == ArmatureAucune; }

class Lecteur {
 public:
  explicit Lecteur(std::string_view octets) : it_(octets) {
    // Every value ends its line: a last value without its line end was cut.
    std::string_view t = octets;
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    if (!t.empty() && t.back() != '\n') {
      // A copy does the counting, so it_ stays at the first value. "12", a line end, then "34"
      // gives coupe_ = 2: the 34 may be the start of a longer number.
      tl::TextItemReader tout = it_;
      while (tout.next()) ++coupe_;
    }
  }

  ResultatSca lire(FichierSca& f) {
    // The first stage to fail stops the chain and leaves its reason in r_.
    if (entete(f) && portees(f) && notes(f) && renvois(f)) r_ = {};
    return r_;
  }

 private:
  tl::TextItemReader it_;
  int64_t lus_ = 0;    // values read
  int64_t coupe_ = 0;  // the value cut by the end of the file, 0 when none
  ResultatSca r_;

  // Returns false so that a caller can record the failure and leave in one statement.
  bool echec(LectureSca r) {
    r_.raison = r;
    r_.item = lus_;
    return false;
  }
  std::optional<std::string> item() {
    auto v = it_.next();
    // lus_ + 1 is the number of the value just fetched. A cut value counts as absent, so it is
    // reported as Tronque and never parsed.
    if (!v || lus_ + 1 == coupe_) {
      r_.raison = LectureSca::Tronque;
      r_.item = lus_ + 1;
      return std::nullopt;
    }
    ++lus_;
    return v;
  }
  std::optional<int32_t> nombre() {
    auto t = item();
    if (!t) return std::nullopt;
    auto v = entier(*t);
    if (!v) echec(LectureSca::Invalide);
    return v;
  }
  // champ keeps its former value when the reading fails.
  bool nombreLu(int32_t& champ) {
    auto v = nombre();
    if (v) champ = *v;
    return v.has_value();
  }

  // The page count, the page shown, each page's first entry and first staff,
  // then the pictures. The tables grow as values come, so a count larger
  // than the file ends as a truncated file.
  bool entete(FichierSca& f) {
    auto n = nombre();
    if (!n) return false;
    if (*n < 1) return echec(LectureSca::Invalide);
    if (!nombreLu(f.PageSca)) return false;
    if (f.PageSca < 1 || f.PageSca > *n) return echec(LectureSca::Invalide);
    // The tables come one after another, not page by page: two pages are stored as first entry 1,
    // first entry 2, first staff 1, first staff 2, path 1, path 2.
    for (int32_t j = 0; j < *n; ++j) {
      PageSouris p;
      if (!nombreLu(p.PremiereNotePage)) return false;
      f.pages.push_back(std::move(p));
    }
    for (PageSouris& p : f.pages)
      if (!nombreLu(p.PremierePorteePage)) return false;
    for (PageSouris& p : f.pages) {
      auto chemin = item();
      if (!chemin) return false;
      if (chemin->empty()) return echec(LectureSca::Invalide);
      p.fichier = std::move(*chemin);
    }
    return true;
  }

  // The staves begun, then per staff and corner: x, y and the staff's last entry.
  bool portees(FichierSca& f) {
    auto n = nombre();
    if (!n) return false;
    if (*n < 0) return echec(LectureSca::Invalide);
    for (int32_t s = 0; s < *n; ++s) {
      PorteeSca p;
      // The staff's last entry is repeated with each corner, which makes twelve values a staff;
      // the fourth copy is the one kept.
      for (size_t c = 0; c < 4; ++c)
        if (!nombreLu(p.XCoinsPortees[c]) || !nombreLu(p.YCoinsPortees[c]) || !nombreLu(p.HauteurPorteePage))
          return false;
      f.portees.push_back(p);
    }
    return true;
  }

  // Six values an entry, to the end of the file.
  bool notes(FichierSca& f) {
    const auto nbrePortees = static_cast<int64_t>(f.portees.size());
    // The end is tested between entries only, so a file that stops inside an entry fails in
    // nombreLu as truncated.
    while (!it_.atEnd()) {
      NotePage e;
      if (!nombreLu(e.XNotesPage) || !nombreLu(e.HauteursNotesPage) || !nombreLu(e.PorteesNotesPage) ||
          !nombreLu(e.AlterationsNotesPage) || !nombreLu(e.ArmaturesNotesPage) || !nombreLu(e.PistesNotesPage))
        return false;
      // The staff number is checked against the staves already read, which is why portees comes
      // before notes.
      if (!codeConnu(e.HauteursNotesPage) || e.PorteesNotesPage < 1 || e.PorteesNotesPage > nbrePortees ||
          !alterationConnue(e.AlterationsNotesPage) || !armatureConnue(e.ArmaturesNotesPage) ||
          e.PistesNotesPage < 1 || e.PistesNotesPage > kMaxPistesSca)
        return echec(LectureSca::Invalide);
      f.notes.push_back(e);
    }
    return true;
  }

  // Every index into the entries and the staves lies within them. Pages not
  // reached yet (after the page shown) keep a start only when it is one.
  bool renvois(FichierSca& f) {
    const auto nbreNotes = static_cast<int64_t>(f.notes.size());
    const auto nbrePortees = static_cast<int64_t>(f.portees.size());
    // Indexes count from 1, so the number of entries is itself a valid index and 0 stands for
    // none.
    for (const PorteeSca& p : f.portees)
      if (p.HauteurPorteePage < 0 || p.HauteurPorteePage > nbreNotes) return echec(LectureSca::Invalide);
    for (size_t j = 0; j < f.pages.size(); ++j) {
      PageSouris& p = f.pages[j];
      // j counts from 0: with PageSca = 2, the pages at j = 0 and j = 1 are reached.
      const bool atteinte = static_cast<int64_t>(j) < f.PageSca;
      const int32_t bas = atteinte ? 1 : 0;
      // One past the end is accepted: a page begun after 10 entries, with none of its own yet,
      // starts at 11.
      const bool noteOk = p.PremiereNotePage >= bas && p.PremiereNotePage <= nbreNotes + 1;
      const bool porteeOk = p.PremierePorteePage >= bas && p.PremierePorteePage <= nbrePortees + 1;
      if (atteinte && !(noteOk && porteeOk)) return echec(LectureSca::Invalide);
      // Only a page after the one shown gets here with a bad start; it goes back to 0 instead of
      // failing the file.
      if (!noteOk) p.PremiereNotePage = 0;
      if (!porteeOk) p.PremierePorteePage = 0;
    }
    return true;
  }
};

// The line end after the number matters even for the last value, which the reader would otherwise
// take as cut.
void nombre(std::string& o, int64_t v) {
  o += std::to_string(v);
  o += "\r\n";
}

}  // namespace

ResultatSca lireSca(std::string_view octets, FichierSca& f) {
  FichierSca neuf;
  Lecteur lecteur(octets);
  ResultatSca r = lecteur.lire(neuf);
  if (r) f = std::move(neuf);
  return r;
}

ResultatSca lireFichierSca(const std::filesystem::path& chemin, FichierSca& f, std::error_code* ec) {
  std::error_code taille;
  const auto n = std::filesystem::file_size(chemin, taille);
  // When the size cannot be had, the reading goes on and readWholeFile settles whether the file is
  // readable.
  if (!taille && n > kMaxOctetsSca) return {LectureSca::HorsLimites, 0, {}};
  auto octets = tl::readWholeFile(chemin, ec);
  if (!octets) return {LectureSca::Illisible, 0, {}};
  FichierSca neuf;
  ResultatSca r = lireSca(*octets, neuf);
  if (!r) return r;
  const std::filesystem::path dossier = chemin.parent_path();
  // The loop does not stop at the first missing picture, so the caller receives the full list in
  // manquantes.
  for (PageSouris& p : neuf.pages) {
    auto trouve = trouverImageSca(p.fichier, dossier);
    if (trouve) p.fichier = std::move(*trouve);
    else r.manquantes.push_back(p.fichier);
  }
  if (!r.manquantes.empty()) {
    r.raison = LectureSca::ImageManquante;
    return r;
  }
  f = std::move(neuf);
  return r;
}

std::string nomImageSca(std::string_view ecrit) {
  // Both separators are looked for on any platform, as the path may have been written on another
  // one.
  const size_t sep = ecrit.find_last_of("/\\");
  std::string_view nom = sep == std::string_view::npos ? ecrit : ecrit.substr(sep + 1);
  // "C:Page1.bmp": a drive with no folder.
  if (nom.size() > 2 && nom[1] == ':' && ((nom[0] >= 'A' && nom[0] <= 'Z') || (nom[0] >= 'a' && nom[0] <= 'z')))
    nom.remove_prefix(2);
  return tl::isPlainName(nom) ? std::string(nom) : std::string();
}

std::optional<std::string> trouverImageSca(const std::string& ecrit, const std::filesystem::path& dossier,
                                           const std::function<bool(const std::string&)>& existe) {
  // Only a path starting with '/' is tried as written; "C:\x\Page1.bmp" goes straight to the
  // search by name in dossier.
  if (!ecrit.empty() && ecrit[0] == '/' && existe(ecrit)) return ecrit;
  const std::string nom = nomImageSca(ecrit);
  if (nom.empty()) return std::nullopt;
  std::string candidat = (dossier / nom).string();
  if (existe(candidat)) return candidat;
  return std::nullopt;
}

std::optional<std::string> trouverImageSca(const std::string& ecrit, const std::filesystem::path& dossier) {
  return trouverImageSca(ecrit, dossier, [](const std::string& p) {
    // With an error code the test does not throw: a path that cannot be examined counts as
    // missing.
    std::error_code e;
    return std::filesystem::is_regular_file(p, e);
  });
}

std::string ecrireSca(const FichierSca& f) {
  std::string o;
  // An estimate that saves reallocations; the text may grow past it.
  o.reserve(64 + f.pages.size() * 48 + f.portees.size() * 72 + f.notes.size() * 30);
  nombre(o, static_cast<int64_t>(f.pages.size()));
  nombre(o, f.PageSca);
  for (const PageSouris& p : f.pages) nombre(o, p.PremiereNotePage);
  for (const PageSouris& p : f.pages) nombre(o, p.PremierePorteePage);
  for (const PageSouris& p : f.pages) {
    // A double quote inside would end the path early and shift what follows.
    std::string s = p.fichier;
    std::replace(s.begin(), s.end(), '"', '\'');
    o += '"';
    o += tl::utf8ToCp1252(s);
    o += "\"\r\n";
  }
  nombre(o, static_cast<int64_t>(f.portees.size()));
  // The last entry is written once per corner, four times a staff, because the reader expects it
  // after each x and y.
  for (const PorteeSca& p : f.portees)
    for (size_t c = 0; c < 4; ++c) {
      nombre(o, p.XCoinsPortees[c]);
      nombre(o, p.YCoinsPortees[c]);
      nombre(o, p.HauteurPorteePage);
    }
  for (const NotePage& e : f.notes) {
    nombre(o, e.XNotesPage);
    nombre(o, e.HauteursNotesPage);
    nombre(o, e.PorteesNotesPage);
    nombre(o, e.AlterationsNotesPage);
    nombre(o, e.ArmaturesNotesPage);
    nombre(o, e.PistesNotesPage);
  }
  return o;
}

bool enregistrerSca(const std::filesystem::path& chemin, const FichierSca& f, std::error_code* ec) {
  // A file the reader would refuse is not written.
  if (f.pages.empty() || f.PageSca < 1 || static_cast<size_t>(f.PageSca) > f.pages.size()) {
    // Set before any writing, so the file at chemin is untouched by this refusal.
    if (ec) *ec = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  return tl::writeFileAtomically(chemin, ecrireSca(f), ec);
}

}  // namespace score
