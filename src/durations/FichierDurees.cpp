#include "durations/FichierDurees.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>

#include "common/Cp1252.h"
#include "common/FileNames.h"
#include "common/Numbers.h"
#include "common/SafeFile.h"
#include "common/TextItems.h"
#include "durations/Cellules.h"

namespace durations {

namespace {

std::string versUtf8(std::string_view octets) {
  for (char c : octets)
    if (static_cast<unsigned char>(c) >= 0x80) return tl::cp1252ToUtf8(octets);
  return std::string(octets);
}

// The items of the file one by one: a quoted item runs to its closing quote,
// a bare one to the next comma or line end. A quote never closed means the
// file was cut.
class Items {
 public:
  explicit Items(std::string_view octets) : b_(octets) {}

  std::optional<std::string> suivant() {
    size_t p = pos_;
    while (p < b_.size() && (b_[p] == ' ' || b_[p] == '\t' || b_[p] == '\r' || b_[p] == '\n')) ++p;
    if (p >= b_.size()) {
      pos_ = p;
      return std::nullopt;
    }
    std::string_view item;
    if (b_[p] == '"') {
      const size_t fermante = b_.find('"', p + 1);
      if (fermante == std::string_view::npos) {
        tronque_ = true;
        pos_ = b_.size();
        return std::nullopt;
      }
      item = b_.substr(p + 1, fermante - p - 1);
      p = fermante + 1;
      while (p < b_.size() && b_[p] != ',' && b_[p] != '\n') ++p;
    } else {
      size_t e = p;
      while (e < b_.size() && b_[e] != ',' && b_[e] != '\r' && b_[e] != '\n') ++e;
      item = b_.substr(p, e - p);
      while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
      p = e;
    }
    if (p < b_.size() && b_[p] == ',') {
      ++p;
    } else {
      if (p < b_.size() && b_[p] == '\r') ++p;
      if (p < b_.size() && b_[p] == '\n') ++p;
    }
    pos_ = p;
    ++lus_;
    return versUtf8(item);
  }

  bool tronque() const { return tronque_; }
  size_t reste() const { return b_.size() - pos_; }
  int64_t lus() const { return lus_; }  // items read so far

 private:
  std::string_view b_;
  size_t pos_ = 0;
  int64_t lus_ = 0;
  bool tronque_ = false;
};

bool estMot(const std::optional<std::string>& item, std::string_view mot) {
  return item && tl::trim(*item) == mot;
}

// A number as item 1 holds it: a sign, digits, at most one decimal point.
bool estNombre(std::string_view t) {
  t = tl::trim(t);
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
  bool chiffre = false, point = false;
  for (char c : t) {
    if (c >= '0' && c <= '9')
      chiffre = true;
    else if (c == '.' && !point)
      point = true;
    else
      return false;
  }
  return chiffre;
}

bool trois(const std::vector<std::string>& c, size_t debut, double v) {
  return tl::Val(c[debut]) == v && tl::Val(c[debut + 1]) == v && tl::Val(c[debut + 2]) == v;
}

// The items of a block up to its closing word, each handed to `prendre`
// (false: past the limits). A file that ends first was cut.
template <class Prendre>
LectureDurees bloc(Items& it, std::string_view fin, Prendre prendre) {
  for (;;) {
    auto item = it.suivant();
    if (!item) return LectureDurees::Tronque;
    if (estMot(item, fin)) return LectureDurees::Ok;
    if (!prendre(*item)) return LectureDurees::HorsLimites;
  }
}

// Reads the file into `f`; on failure `ou.ligne` names the row being read
// (the caller adds the item).
LectureDurees lire(Items& it, FichierDurees& f, EndroitDurees& ou) {
  auto premier = it.suivant();
  if (!premier) return it.tronque() ? LectureDurees::Tronque : LectureDurees::Vide;
  if (!estNombre(*premier)) return LectureDurees::Invalide;
  const int64_t tempo = tl::clamp32(tl::CLng(tl::Val(*premier)));
  const int64_t plusGrand = std::numeric_limits<int32_t>::max();
  f.TempoGeneral = static_cast<int32_t>(-std::min(tempo < 0 ? -tempo : tempo, plusGrand));

  // The blocks in their order, one item always in hand; a block that is not
  // there is passed over.
  std::optional<std::string> main = it.suivant();
  if (estMot(main, "WegNomErrorKey")) {
    auto chemin = it.suivant();
    if (!chemin) return LectureDurees::Tronque;
    f.avecCheminErreurs = true;
    f.FichierErreursBlo = std::move(*chemin);
    main = it.suivant();
  }
  if (main && tl::startsWithTrimmed(*main, "Staccato")) {
    if (size_t at = main->find('@'); at != std::string::npos) f.LigneLue = tl::ValInt(main->substr(at + 1));
    for (int32_t& v : f.Staccato) {
      auto item = it.suivant();
      if (!item) return LectureDurees::Tronque;
      v = tl::ValInt(*item);
    }
    f.avecStaccato = true;
    main = it.suivant();
  }
  if (estMot(main, "Trille&Staccato")) {
    f.avecTrilleStaccato = true;
    f.TrilleStaccato.assign(1, std::string());
    const LectureDurees r = bloc(it, "FinDeTrille&Staccato", [&](std::string& item) {
      f.TrilleStaccato.emplace_back(tl::trim(item));
      return f.TrilleStaccato.size() <= static_cast<size_t>(kMaxLignesDurees) + 1;
    });
    if (r != LectureDurees::Ok) return r;
    main = it.suivant();
  }
  if (estMot(main, "Ecouter")) {
    f.avecEcoute = true;
    const LectureDurees r = bloc(it, "FinEcouter", [&](std::string& item) {
      f.ValeursEcoute.push_back(tl::ValInt(item));
      return f.ValeursEcoute.size() <= static_cast<size_t>(kMaxLignesDurees);
    });
    if (r != LectureDurees::Ok) return r;
    main = it.suivant();
  }
  if (estMot(main, "FichierSco")) {
    auto nom = it.suivant();
    auto fin = it.suivant();  // the closing word, not checked
    if (!nom || !fin) return LectureDurees::Tronque;
    f.NomPartition = nomPartitionSimple(*nom);
    main = it.suivant();
  }
  if (estMot(main, "TempoLocal")) {
    f.avecTempoLocal = true;
    for (;;) {
      auto mesure = it.suivant();
      if (!mesure) return LectureDurees::Tronque;
      if (estMot(mesure, "FinTempoLocal")) break;
      // More entries than the table holds.
      if (f.TempoLocal.size() == static_cast<size_t>(kMaxEntreesTempoLocal)) return LectureDurees::HorsLimites;
      // An entry cut short by the closing word.
      auto tempoLocal = it.suivant();
      if (!tempoLocal) return LectureDurees::Tronque;
      if (estMot(tempoLocal, "FinTempoLocal")) return LectureDurees::Invalide;
      auto rampe = it.suivant();
      if (!rampe) return LectureDurees::Tronque;
      if (estMot(rampe, "FinTempoLocal")) return LectureDurees::Invalide;
      f.TempoLocal.push_back({tl::ValInt(*mesure), tl::ValInt(*tempoLocal), tl::ValInt(*rampe)});
    }
    main = it.suivant();
  } else {
    f.FichierErreursBlo.clear();
  }

  // The rows, three items each, up to the end of the file. Every file
  // written has at least one (the trailer): one without any was cut.
  ou.ligne = 1;
  if (!main) return LectureDurees::Tronque;
  f.cellules.reserve(it.reste() / 8);
  // The trill and staccato column has an entry per row of the file: a bound
  // row that is not kept takes its entry with it, so that the entries of the
  // rows after it stay on their rows.
  std::vector<size_t> lignesOtees;
  size_t ligneFichier = 0;
  auto ligneSuivante = [&] {
    ou.ligne = static_cast<int32_t>(std::min<size_t>(ligneFichier + 1, std::numeric_limits<int32_t>::max()));
  };
  while (main) {
    ligneSuivante();
    const bool borne = tl::Val(*main) == 127;  // a bound row is not kept
    if (!borne && f.cellules.size() >= static_cast<size_t>(kMaxLignesDurees) * 3) return LectureDurees::HorsLimites;
    auto c2 = it.suivant();
    auto c3 = it.suivant();
    if (!c2 || !c3) return LectureDurees::Tronque;
    ++ligneFichier;
    if (borne) {
      lignesOtees.push_back(ligneFichier);
    } else {
      for (std::string* c : {&*main, &*c2, &*c3}) {
        const size_t blancs = c->find_first_not_of(' ');
        c->erase(0, blancs == std::string::npos ? c->size() : blancs);
        f.cellules.push_back(std::move(*c));
      }
    }
    main = it.suivant();
  }
  ligneSuivante();
  if (it.tronque()) return LectureDurees::Tronque;
  ou.ligne = 0;
  if (!lignesOtees.empty() && f.avecTrilleStaccato) {
    size_t garde = 1, k = 0;  // entry 0 is not a row
    for (size_t i = 1; i < f.TrilleStaccato.size(); ++i) {
      if (k < lignesOtees.size() && lignesOtees[k] == i) {
        ++k;
        continue;
      }
      if (garde != i) f.TrilleStaccato[garde] = std::move(f.TrilleStaccato[i]);
      ++garde;
    }
    f.TrilleStaccato.resize(garde);
  }

  // The trailer: flats 2,2,2, sharps 4,4,4; any other last row is a row.
  const size_t n = f.cellules.size();
  if (n >= 3 && (trois(f.cellules, n - 3, 2) || trois(f.cellules, n - 3, 4))) {
    f.NomsBemols = tl::Val(f.cellules[n - 3]) == 2;
    f.cellules.resize(n - 3);
  }
  return LectureDurees::Ok;
}

// The whole file in one read of its known size.
std::optional<std::string> lireOctets(const std::filesystem::path& chemin, std::error_code& ec) {
  const auto taille = std::filesystem::file_size(chemin, ec);
  if (ec) return std::nullopt;
  std::ifstream in(chemin, std::ios::binary);
  std::string octets(static_cast<size_t>(taille), '\0');
  if (!in || !in.read(octets.data(), static_cast<std::streamsize>(taille))) {
    ec = std::make_error_code(std::errc::io_error);
    return std::nullopt;
  }
  return octets;
}

LectureDurees erreurFichier(const std::error_code& ec) {
  switch (ec.value()) {
    case ENOENT:
    case ENOTDIR:
      return LectureDurees::Introuvable;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case EAGAIN:
      return LectureDurees::Indisponible;
    default:
      return LectureDurees::ErreurFichier;
  }
}

// Items are written quoted; a double quote inside would end the item early
// and shift every later one, so it is written as an apostrophe.
std::string pourItem(std::string_view t) {
  std::string s(t);
  std::replace(s.begin(), s.end(), '"', '\'');
  return s;
}

}  // namespace

LectureDurees lireDurees(std::string_view octets, FichierDurees& f, EndroitDurees* ou) {
  f = FichierDurees{};
  EndroitDurees endroit;
  // No text holds a nul byte: the file is of another kind.
  if (const size_t nul = octets.find('\0'); nul != std::string_view::npos) {
    endroit.octet = nul;
    if (ou) *ou = endroit;
    return LectureDurees::PasTexte;
  }
  Items it(octets);
  const LectureDurees r = lire(it, f, endroit);
  if (r == LectureDurees::Ok) return r;
  f = FichierDurees{};
  // A file cut ends at the item it was reading; the other failures stop
  // at the item just read.
  endroit.item = r == LectureDurees::Tronque ? it.lus() + 1 : it.lus();
  if (ou) *ou = endroit;
  return r;
}

LectureDurees lireFichierDurees(const std::filesystem::path& chemin, FichierDurees& f, EndroitDurees* ou) {
  f = FichierDurees{};
  std::error_code ec;
  const auto statut = std::filesystem::status(chemin, ec);
  if (ec) return erreurFichier(ec);
  if (statut.type() == std::filesystem::file_type::not_found) return LectureDurees::Introuvable;
  if (statut.type() != std::filesystem::file_type::regular) return LectureDurees::ErreurFichier;
  auto octets = lireOctets(chemin, ec);
  if (!octets) return erreurFichier(ec);
  return lireDurees(*octets, f, ou);
}

void installerDurees(FichierDurees& f, tl::Song& neuf) {
  const int32_t n = f.nbreLignes();
  // A fresh song's table holds nothing yet: when the rows need a larger
  // one, it is made anew at that size rather than grown (which would move
  // every empty cell).
  if (n + 3000 > neuf.table.upperRow()) {
    tl::TableGrille taille(0, 1);
    tl::AssurerCapacite(taille, neuf.PaliersCapacite, n);
    neuf.table.create(taille.upperRow(), neuf.table.columns());
  }
  tl::AssurerCapacite(neuf.table, neuf.PaliersCapacite, n);
  for (int32_t r = 1; r <= n; ++r) {
    neuf.table.cell(r, 0) = std::to_string(r);
    for (int c = 1; c <= 3; ++c)
      neuf.table.cell(r, c) = std::move(f.cellules[static_cast<size_t>(r - 1) * 3 + static_cast<size_t>(c - 1)]);
  }
  f.cellules.clear();
  neuf.NbreLignes = n;

  // Time signatures of the older form: numerator and denominator apart.
  for (int32_t r = 1; r <= n; ++r) {
    if (tl::trim(neuf.table.cell(r, 1)) != "M") continue;
    const std::string& a = neuf.table.cell(r, 2);
    const std::string& b = neuf.table.cell(r, 3);
    if (!positif(a) || !positif(b) || a.find('/') != std::string::npos || b.find('/') != std::string::npos) continue;
    std::string texte = std::to_string(tl::ValInt(a)) + "/" + std::to_string(tl::ValInt(b));
    neuf.table.cell(r, 2) = std::move(texte);
    neuf.table.cell(r, 3).clear();
  }

  neuf.TempoGeneral = f.TempoGeneral;
  if (f.avecStaccato)
    for (size_t i = 0; i < f.Staccato.size(); ++i) neuf.ValeursDurees[3][i + 1] = f.Staccato[i];
  neuf.TempoLocal.assign(static_cast<size_t>(kMaxEntreesTempoLocal) + 1, tl::TempoLocalEntry{});
  std::copy(f.TempoLocal.begin(), f.TempoLocal.end(), neuf.TempoLocal.begin() + 1);

  int32_t pistes = 0;
  for (int32_t r = 1; r <= n; ++r)
    if (estPiste(neuf.table.cell(r, 1))) ++pistes;
  neuf.PisteCourante = std::max(static_cast<int32_t>(f.ValeursEcoute.size() / 5), pistes);
  neuf.ReglagesEcoute.assign(static_cast<size_t>(neuf.PisteCourante) + 1, tl::ReglagesEcoutePiste{});

  neuf.LigneCurseur = n < 1 ? 1 : std::clamp(f.LigneLue, 1, n);
  neuf.ColonneCurseur = 2;
  neuf.Modifie = false;
}

std::string ecrireDurees(const tl::Song& s, const EcritureDurees& e) {
  tl::TextItemWriter w;
  auto nombre = [&](int64_t v) { w.string(std::to_string(v)); };
  const int32_t n = s.NbreLignes;

  w.string("0");
  w.string("WegNomErrorKey");
  w.string(pourItem(e.FichierErreursBlo));
  w.string("Staccato@" + std::to_string(s.LigneCurseur));
  for (int i = 1; i <= 9; ++i) nombre(s.ValeursDurees[3][static_cast<size_t>(i)]);

  if (e.TrilleStaccato) {
    w.string("Trille&Staccato");
    const auto& v = *e.TrilleStaccato;
    for (int32_t r = 1; r <= n; ++r)
      w.string(pourItem(static_cast<size_t>(r) < v.size() ? tl::trim(v[static_cast<size_t>(r)]) : ""));
    w.string("FinDeTrille&Staccato");
  }

  w.string("Ecouter");
  const std::vector<int32_t>* lues = e.ValeursEcouteLues;
  for (int32_t p = 1; p <= s.PisteCourante; ++p) {
    const tl::ReglagesEcoutePiste r = static_cast<size_t>(p) < s.ReglagesEcoute.size()
                                          ? s.ReglagesEcoute[static_cast<size_t>(p)]
                                          : tl::ReglagesEcoutePiste{};
    const int32_t valeurs[5] = {r.canal, r.veloOffset, r.transposition, r.programme, r.muet ? -1 : 0};
    for (size_t k = 0; k < 5; ++k) {
      const size_t i = static_cast<size_t>(p - 1) * 5 + k;
      nombre(lues && i < lues->size() ? (*lues)[i] : valeurs[k]);
    }
  }
  w.string("FinEcouter");

  w.string("FichierSco");
  w.string(pourItem(tl::trim(e.NomPartition)));
  w.string("FinFichierSco");

  w.string("TempoLocal");
  for (size_t i = 1; i < s.TempoLocal.size() && i <= static_cast<size_t>(kMaxEntreesTempoLocal); ++i) {
    const tl::TempoLocalEntry& t = s.TempoLocal[i];
    if (t.mesure == 0) break;
    nombre(t.mesure);
    nombre(t.tempo);
    nombre(t.rampe);
  }
  w.string("FinTempoLocal");

  for (int32_t r = 1; r <= n; ++r) {
    w.string(pourItem(s.table.get(r, 1)));
    w.string(pourItem(s.table.get(r, 2)));
    const std::string& c3 = s.table.get(r, 3);
    w.string(c3 == "Mes?" ? std::string() : pourItem(c3));
  }
  const char* fin = e.NomsBemols ? "2" : "4";
  for (int i = 0; i < 3; ++i) w.string(fin);
  return w.bytes();
}

bool enregistrerDurees(const std::filesystem::path& chemin, const tl::Song& s, const EcritureDurees& e,
                       std::error_code* ec) {
  return tl::writeFileAtomically(chemin, ecrireDurees(s, e), ec);
}

std::string cheminDur(const std::string& choisi, bool* avertir) { return tl::withOwnExtension(choisi, ".Dur", avertir); }

bool estCheminDur(std::string_view chemin) {
  if (chemin.size() < 3) return false;
  std::string fin(chemin.substr(chemin.size() - 3));
  for (char& c : fin) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return fin == "dur";
}

std::string nomPartitionSimple(std::string_view nom) {
  nom = tl::trim(nom);
  if (size_t p = nom.find_last_of("/\\"); p != std::string_view::npos) nom = tl::trim(nom.substr(p + 1));
  if (nom == "." || nom == ".." || nom.find('\0') != std::string_view::npos) return std::string();
  return std::string(nom);
}

void EcouteLue::lu(const FichierDurees& f) {
  ValeursEcoute = f.ValeursEcoute;
  NbreReglagesEcouteLus = f.avecEcoute ? static_cast<int32_t>(f.ValeursEcoute.size()) : 0;
}

void EcouteLue::appliquer(tl::Song& s) {
  s.ReglagesEcoute.assign(static_cast<size_t>(std::max(s.PisteCourante, 0)) + 1, tl::ReglagesEcoutePiste{});
  if (NbreReglagesEcouteLus > 0) {
    for (size_t p = 1; p < s.ReglagesEcoute.size(); ++p) {
      const size_t i = (p - 1) * 5;
      if (i + 5 > ValeursEcoute.size()) break;
      tl::ReglagesEcoutePiste& r = s.ReglagesEcoute[p];
      r.canal = ValeursEcoute[i];
      r.veloOffset = ValeursEcoute[i + 1];
      r.transposition = ValeursEcoute[i + 2];
      r.programme = ValeursEcoute[i + 3];
      r.muet = ValeursEcoute[i + 4] != 0;
    }
  }
  NbreReglagesEcouteLus = kAppliquee;
}

}  // namespace durations
