#include "pitch/FichierKey.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

#include "common/Cp1252.h"
#include "common/FileNames.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/TextItems.h"
#include "durations/FichierDurees.h"

namespace pitch {

namespace {

constexpr auto& kTableaux = EntreesKeyPC::kTableaux;

// A whole number as the file holds it: an optional sign and digits, within
// [bas, haut]. Anything else is not a number of this file.
std::optional<int64_t> entier(std::string_view t, int64_t bas, int64_t haut) {
  t = tl::trim(t);
  if (t.size() > 1 && t[0] == '+' && t[1] != '-') t.remove_prefix(1);
  int64_t v = 0;
  const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || fin != t.data() + t.size() || v < bas || v > haut) return std::nullopt;
  return v;
}

constexpr int64_t kMin16 = std::numeric_limits<int16_t>::min();
constexpr int64_t kMax16 = std::numeric_limits<int16_t>::max();

// Reads the file into `f`; on failure `ou` tells the item and the row.
LectureKey lire(tl::TextItemReader& it, size_t taille, FichierKey& f, EndroitKey& ou) {
  // The next item, counted; a missing one is counted too, as the item the
  // reading stopped at.
  auto suivant = [&] {
    ++ou.item;
    return it.next();
  };
  // A number item: nullopt with `r` set when it is missing or not valid.
  LectureKey r = LectureKey::Ok;
  auto nombre = [&](int64_t bas, int64_t haut) -> std::optional<int64_t> {
    auto item = suivant();
    if (!item) {
      r = ou.item == 1 ? LectureKey::Vide : LectureKey::Tronque;
      return std::nullopt;
    }
    auto v = entier(*item, bas, haut);
    if (!v) r = LectureKey::Invalide;
    return v;
  };

  // The header holds what the screens write. The track being typed counts
  // from 1 and is a P or bar row's track, kept in the rows' 16 bits; the
  // bar being typed is a row's bar number, 16 bits as well. The row in hand
  // is taken within the rows when the entry is taken up.
  auto piste = nombre(1, kMax16);
  if (!piste) return r;
  f.NbrePistes = static_cast<int32_t>(*piste);
  auto mesure = nombre(kMin16, kMax16);
  if (!mesure) return r;
  f.NumeroMesure = static_cast<int32_t>(*mesure);
  auto courante = nombre(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (!courante) return r;
  f.LigneCourante = static_cast<int32_t>(*courante);
  auto n = nombre(0, kMaxLignesKey);
  if (!n) return r;
  f.NbreLignes = static_cast<int32_t>(*n);
  // Every row takes at least eleven bytes: room is made first for no more
  // rows than the file can hold, and grows with the rows a file that claims
  // more does hold, up to where it was cut.
  f.entrees.assurer(static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(f.NbreLignes), taille / 11)));
  for (int32_t ligne = 1; ligne <= f.NbreLignes; ++ligne) {
    ou.ligne = ligne;
    f.entrees.assurer(ligne);
    for (auto tableau : kTableaux) {
      auto v = nombre(kMin16, kMax16);
      if (!v) return r;
      (f.entrees.*tableau)[static_cast<size_t>(ligne)] = static_cast<int32_t>(*v);
    }
  }
  ou.ligne = 0;

  // The last four items may be missing; once the score block starts it is whole.
  auto octave = suivant();
  f.avecOctaveKeyPC = octave.has_value();
  f.avecNomPartition = false;
  if (!octave) return LectureKey::Ok;
  // The row octave entry resumes at: 0 before any, never below.
  auto o = entier(*octave, 0, kMaxLignesKey + 1);
  if (!o) return LectureKey::Invalide;
  f.OctaveKeyPC = static_cast<int32_t>(*o);

  auto mot = suivant();
  if (!mot || tl::trim(*mot) != "FichierSco") return LectureKey::Ok;
  auto nom = suivant();
  if (!nom) return LectureKey::Tronque;
  auto fin = suivant();  // the closing word, not checked
  if (!fin) return LectureKey::Tronque;
  f.NomPartition = durations::nomPartitionSimple(*nom);
  f.avecNomPartition = true;
  return LectureKey::Ok;
}

void nombre(std::string& o, int64_t v) {
  char tampon[24];
  const auto res = std::to_chars(tampon, tampon + sizeof tampon, v);
  o.append(tampon, res.ptr);
  o += "\r\n";
}

// A quoted item; a double quote inside would end it early and shift the
// items after it, so it is written as an apostrophe.
void texte(std::string& o, std::string_view t) {
  std::string s(t);
  std::replace(s.begin(), s.end(), '"', '\'');
  o += '"';
  o += tl::utf8ToCp1252(s);
  o += "\"\r\n";
}

}  // namespace

const std::array<std::vector<int32_t> EntreesKeyPC::*, 6> EntreesKeyPC::kTableaux = {
    &EntreesKeyPC::HauteurEvenement,   &EntreesKeyPC::VelociteEvenement, &EntreesKeyPC::AlterationsNotesPage,
    &EntreesKeyPC::ArmaturesNotesPage, &EntreesKeyPC::LignesKeyPC,       &EntreesKeyPC::MesuresKeyPC};

void EntreesKeyPC::poserLigne(int32_t ligne, const Ligne& v) {
  if (ligne < 0) return;
  assurer(ligne);
  for (size_t k = 0; k < kTableaux.size(); ++k) (this->*kTableaux[k])[static_cast<size_t>(ligne)] = v[k];
}

void EntreesKeyPC::assurer(int32_t ligne) {
  if (ligne < taille()) return;
  for (auto tableau : kTableaux) (this->*tableau).resize(static_cast<size_t>(ligne) + 1, 0);
}

LectureKey lireKey(std::string_view octets, FichierKey& f, EndroitKey* ou) {
  EndroitKey endroit;
  LectureKey r = LectureKey::PasTexte;
  // No text holds a nul byte: the file is of another kind.
  if (const size_t nul = octets.find('\0'); nul != std::string_view::npos) {
    endroit.octet = nul;
  } else {
    FichierKey neuf;
    neuf.OctaveKeyPC = f.OctaveKeyPC;
    neuf.NomPartition = f.NomPartition;
    tl::TextItemReader it(octets);
    r = lire(it, octets.size(), neuf, endroit);
    if (r == LectureKey::Ok) f = std::move(neuf);
  }
  if (ou && r != LectureKey::Ok) *ou = endroit;
  return r;
}

LectureKey lireFichierKey(const std::filesystem::path& chemin, FichierKey& f, std::error_code* ec, EndroitKey* ou) {
  std::error_code erreur;
  if (std::filesystem::is_directory(chemin, erreur)) {
    if (ec) *ec = std::make_error_code(std::errc::is_a_directory);
    return LectureKey::Illisible;
  }
  auto octets = tl::readWholeFile(chemin, ec);
  if (!octets) return LectureKey::Illisible;
  return lireKey(*octets, f, ou);
}

bool ecrireKey(const FichierKey& f, std::string& octets) {
  const int32_t n = std::max(f.NbreLignes, 0);
  // Nothing the reader would refuse as damaged.
  if (n > kMaxLignesKey || f.OctaveKeyPC < 0 || f.OctaveKeyPC > kMaxLignesKey + 1) return false;
  std::string o;
  o.reserve(static_cast<size_t>(n) * 6 * 4 + 64);
  for (int32_t v : {f.NbrePistes, f.NumeroMesure, f.LigneCourante, n}) nombre(o, v);
  for (int32_t ligne = 1; ligne <= n; ++ligne) {
    for (auto tableau : kTableaux) {
      const std::vector<int32_t>& t = f.entrees.*tableau;
      const int32_t v = static_cast<size_t>(ligne) < t.size() ? t[static_cast<size_t>(ligne)] : 0;
      if (v < kMin16 || v > kMax16) return false;
      nombre(o, v);
    }
  }
  nombre(o, f.OctaveKeyPC);
  texte(o, "FichierSco");
  texte(o, tl::trim(f.NomPartition));
  texte(o, "FinFichierSco");
  octets = std::move(o);
  return true;
}

EcritureKey enregistrerKey(const std::filesystem::path& chemin, const FichierKey& f, std::error_code* ec) {
  std::string octets;
  if (!ecrireKey(f, octets)) {
    if (ec) *ec = std::make_error_code(std::errc::value_too_large);
    return EcritureKey::HorsLimites;
  }
  return tl::writeFileAtomically(chemin, octets, ec) ? EcritureKey::Ok : EcritureKey::ErreurFichier;
}

std::string cheminKey(const std::string& choisi, bool* avertir) { return tl::withOwnExtension(choisi, ".Key", avertir); }

}  // namespace pitch
