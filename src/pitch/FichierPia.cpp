#include "pitch/FichierPia.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>

#include "common/Cp1252.h"
#include "common/FileNames.h"
#include "common/Numbers.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/TextItems.h"
#include "durations/FichierDurees.h"

namespace pitch {

namespace {

using Enr = EnregistrementPiano;

// A whole number as an item holds it; nullopt for anything else.
std::optional<int64_t> entier(std::string_view t) {
  t = tl::trim(t);
  int64_t v = 0;
  const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || fin != t.data() + t.size()) return std::nullopt;
  return v;
}

class Lecteur {
 public:
  explicit Lecteur(std::string_view octets) : it_(octets), taille_(octets.size()) {}

  LecturePia lire(FichierPia& f) {
    if (!entete(f) || !codes(f)) return r_;
    // The empty text after the codes; the marks follow when the file goes on.
    if (!suivant() || it_.atEnd()) return LecturePia::Ok;
    return barres(f) ? LecturePia::Ok : r_;
  }
  // The item (from 1) read last, or missing where the reading stopped.
  int64_t item() const { return enAttente_ ? items_ - 1 : items_; }

 private:
  tl::TextItemReader it_;
  size_t taille_;  // of the file: a code takes at least three bytes
  LecturePia r_ = LecturePia::Ok;
  int64_t items_ = 0;                 // items taken from the file, a missing one included
  std::optional<int64_t> enAttente_;  // a value read ahead

  bool echec(LecturePia r) {
    r_ = r;
    return false;
  }
  std::optional<std::string> suivant() {
    ++items_;
    return it_.next();
  }
  // The next item as a number; nullopt with r_ set (Vide or Tronque at the
  // end of the file, Invalide for an item that is no number).
  std::optional<int64_t> nombre() {
    if (enAttente_) return std::exchange(enAttente_, std::nullopt);
    auto item = suivant();
    if (!item) {
      r_ = items_ == 1 ? LecturePia::Vide : LecturePia::Tronque;
      return std::nullopt;
    }
    auto v = entier(*item);
    if (!v) r_ = LecturePia::Invalide;
    return v;
  }

  // The optional score name and extreme notes, then the track count.
  bool entete(FichierPia& f) {
    auto v = nombre();
    if (v && *v == EtiquetteFormatPia) {
      auto nom = suivant();
      if (!nom) return echec(LecturePia::Tronque);
      f.NomPartition = durations::nomPartitionSimple(*nom);
      f.avecNomPartition = true;
      v = nombre();
    }
    if (v && *v == EtiquetteExtremes) {
      auto basse = nombre();
      auto haute = basse ? nombre() : std::nullopt;
      if (!haute) return false;
      if (*basse < 0 || *basse > 127 || *haute < 0 || *haute > 127) return echec(LecturePia::Invalide);
      f.NoteExtremeBasse = static_cast<int>(*basse);
      f.NoteExtremeHaute = static_cast<int>(*haute);
      f.avecExtremes = true;
      v = nombre();
    }
    if (!v) return false;
    if (*v < 1) return echec(LecturePia::Invalide);
    if (*v > kMaxPistesPia) return echec(LecturePia::HorsLimites);
    f.NbrePistes = static_cast<int>(*v);
    return true;
  }

  // Codes of tracks 1 to NbrePistes up to the end of the codes: 0 skipped,
  // the end of a track passes to the next.
  bool codes(FichierPia& f) {
    f.enr.vider();
    f.enr.assurerPistes(f.NbrePistes);
    int piste = 1;
    for (;;) {
      auto v = nombre();
      if (!v) return false;
      if (*v == FinPistes) return true;
      if (*v == 0) continue;
      if (*v == MarqueFinPiste) {
        piste = std::min(piste + 1, f.NbrePistes + 1);
        continue;
      }
      if (!tl::fits16(*v)) return echec(LecturePia::Invalide);
      if (piste > f.NbrePistes) return echec(LecturePia::HorsLimites);
      auto& liste = f.enr.CodesPiste[static_cast<size_t>(piste)];
      if (liste.empty()) liste.reserve(std::min<size_t>(Enr::kCodesParPiste, taille_ / 3));
      if (!f.enr.stocker(piste, static_cast<int16_t>(*v))) return echec(LecturePia::HorsLimites);
    }
  }

  std::optional<int32_t> valeur() {
    auto v = nombre();
    if (v && (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())) {
      r_ = LecturePia::Invalide;
      return std::nullopt;
    }
    return v ? std::optional<int32_t>(static_cast<int32_t>(*v)) : std::nullopt;
  }

  // Per track its mark count, then its marks' bar numbers up to the track's
  // end. The first count tells whether every value comes with a second
  // one (the mark's PisteBarre): a negative count, or a count 0 followed
  // by 0, does.
  bool barres(FichierPia& f) {
    bool modeConnu = false, paires = false;
    for (int k = 1;; ++k) {
      auto compte = valeur();
      if (!compte) return false;
      if (*compte == FinBarres) break;
      if (k > Enr::kPistesMarques) return echec(LecturePia::HorsLimites);
      f.enr.BarresPiste[static_cast<size_t>(k)].clear();
      f.enr.PisteBarre[static_cast<size_t>(k)].clear();
      f.enr.setBarre(k, 0, 0);
      if (*compte == FinBarresPiste) continue;

      bool secondLu = false;
      if (!modeConnu && *compte == 0) {
        auto suivant = valeur();
        if (!suivant) return false;
        paires = secondLu = *suivant == 0;
        if (!paires) enAttente_ = *suivant;
      } else if (!modeConnu) {
        paires = *compte < 0;
      }
      modeConnu = true;
      const int64_t n = *compte < 0 ? -int64_t{*compte} : *compte;
      if (n > Enr::kMarquesParPiste) return echec(LecturePia::HorsLimites);
      if (paires && !secondLu && !valeur()) return false;

      f.enr.setBarre(k, 0, static_cast<int32_t>(n));
      for (int32_t j = 1;; ++j) {
        auto barre = valeur();
        if (!barre) return false;
        if (*barre == FinBarresPiste) break;
        if (*barre == FinBarres) return true;
        if (j > Enr::kMarquesParPiste) return echec(LecturePia::HorsLimites);
        f.enr.setBarre(k, j, *barre);
        if (!paires) continue;
        auto piste = valeur();
        if (!piste) return false;
        f.enr.setPisteBarre(k, j, *piste);
      }
    }
    return true;
  }
};

// One item a line, CR LF: numbers bare, texts quoted in the Windows code page.
class Ecrivain {
 public:
  explicit Ecrivain(size_t taille) { o_.reserve(taille); }
  void nombre(int64_t v) {
    char tampon[24];
    const auto fin = std::to_chars(tampon, tampon + sizeof tampon, v).ptr;
    o_.append(tampon, static_cast<size_t>(fin - tampon));
    o_ += "\r\n";
  }
  void texte(std::string_view t) { tl::appendQuotedItem(o_, t); }
  std::string octets() { return std::move(o_); }

 private:
  std::string o_;
};

// The last recorded track, at its last mark.
void reprise(FichierPia& f) {
  f.PisteCourante = std::max(f.NbrePistes - 1, 1);
  f.IndexBarre = f.enr.barre(f.PisteCourante, 0);
  const int32_t mesure = f.IndexBarre > 0 ? f.enr.barre(f.PisteCourante, f.IndexBarre) : 1;
  f.NumeroMesure = std::max(mesure, 1);
}

}  // namespace

LecturePia lirePia(std::string_view octets, FichierPia& f, EndroitPia* ou) {
  // No text holds a nul byte: the file is of another kind.
  if (const size_t nul = octets.find('\0'); nul != std::string_view::npos) {
    if (ou) *ou = EndroitPia{0, nul};
    return LecturePia::PasTexte;
  }
  FichierPia neuf;
  Lecteur lecteur(octets);
  const LecturePia r = lecteur.lire(neuf);
  if (r != LecturePia::Ok) {
    if (ou) *ou = EndroitPia{lecteur.item(), 0};
    return r;
  }
  reprise(neuf);
  f = std::move(neuf);
  return r;
}

LecturePia lireFichierPia(const std::filesystem::path& chemin, FichierPia& f, std::error_code* ec, EndroitPia* ou) {
  // A folder reads as no bytes, which is no file of this kind.
  auto octets = tl::readWholeFile(chemin, ec);
  if (!octets) return LecturePia::Illisible;
  return lirePia(*octets, f, ou);
}

std::string ecrirePia(const FichierPia& f) {
  const int pistes = std::max(f.NbrePistes, 1);
  size_t codes = 0;
  for (int t = 1; t <= pistes; ++t) codes += static_cast<size_t>(f.enr.NbreCodesPiste(t));
  Ecrivain w(codes * 6 + static_cast<size_t>(pistes) * 16 + f.NomPartition.size() + 64);
  w.nombre(EtiquetteFormatPia);
  w.texte(tl::trim(f.NomPartition));
  w.nombre(EtiquetteExtremes);
  w.nombre(f.NoteExtremeBasse);
  w.nombre(f.NoteExtremeHaute);
  w.nombre(pistes);
  for (int t = 1; t <= pistes; ++t) {
    if (t < static_cast<int>(f.enr.CodesPiste.size()))
      for (int16_t code : f.enr.CodesPiste[static_cast<size_t>(t)])
        if (code != 0 && code != MarqueFinPiste) w.nombre(code);
    w.nombre(MarqueFinPiste);
  }
  w.nombre(FinPistes);
  w.texte("");

  // The marks of the recorded tracks, in pairs (bar number, PisteBarre)
  // after the negated count; a count outside the table is written as what
  // the table can hold. Written even when every count is 0: without them
  // the reader would give track 1 its first mark back.
  const int marquees = pistes - 1;
  for (int t = 1; t <= marquees; ++t) {
    const int32_t n = std::clamp(f.enr.barre(t, 0), 0, Enr::kMarquesParPiste);
    w.nombre(-n);
    w.nombre(0);
    for (int32_t j = 1; j <= n; ++j) {
      w.nombre(f.enr.barre(t, j));
      w.nombre(f.enr.pisteBarre(t, j));
    }
    w.nombre(t < marquees ? FinBarresPiste : FinBarres);
  }
  return w.octets();
}

bool enregistrerPia(const std::filesystem::path& chemin, const FichierPia& f, std::error_code* ec) {
  // More tracks than a file may hold would be written but never read back.
  if (f.NbrePistes > kMaxPistesPia) {
    if (ec) *ec = std::make_error_code(std::errc::value_too_large);
    return false;
  }
  return tl::writeFileAtomically(chemin, ecrirePia(f), ec);
}

std::string cheminPia(const std::string& choisi, bool* avertir) { return tl::withOwnExtension(choisi, ".Pia", avertir); }

}  // namespace pitch
