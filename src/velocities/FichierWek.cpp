#include "velocities/FichierWek.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>

#include "common/Cp1252.h"
#include "common/FileNames.h"
#include "common/Numbers.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/TextItems.h"
#include "velocities/Brouilleur.h"
#include "velocities/DebutsPhrases.h"

namespace velocities {

namespace {

bool ascii(std::string_view s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A row reference: a whole positive number, as a note-off's Fct holds it.
std::optional<int32_t> numeroLigne(std::string_view t) {
  t = tl::trim(t);
  int32_t v = 0;
  const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || fin != t.data() + t.size() || v < 1) return std::nullopt;
  return v;
}

bool ligneBarre(const LigneWek& l) { return tl::trimLeft(l.col(2)).substr(0, 3) == "F1E"; }

class Lecteur {
 public:
  Lecteur(std::string_view octets, UsageWek usage)
      : usage_(usage),
        items_(octets),
        quotesImpaires_(std::count(octets.begin(), octets.end(), '"') % 2 != 0),
        lignesPossibles_(std::min<size_t>(octets.size() / kOctetsParLigneMin, kMaxLignesWek)) {}

  LectureWek lire(FichierWek& f) {
    if (!entete(f) || !parametres(f) || !lignes(f)) return r_;
    retirerFin(f);
    if (usage_ == UsageWek::Ouverture) reparer(f);
    return r_;
  }

 private:
  UsageWek usage_;
  tl::TextItemReader items_;
  LectureWek r_;
  std::optional<std::string> cle_;
  bool quotesImpaires_;  // a quoted item is left open: the file was cut inside it
  // A first guess at the row count: a row written here takes at least eight
  // quoted one-character items of five bytes.
  static constexpr size_t kOctetsParLigneMin = 8 * 5;
  size_t lignesPossibles_;

  bool echec(ErreurWek e) {
    r_.erreur = e;
    return false;
  }

  // The next item, unscrambled when the file is; nullopt at the end.
  std::optional<std::string> suivant() {
    auto item = items_.next();
    if (!item) return item;
    ++r_.item;
    if (!cle_) return item;
    if (ascii(*item)) {
      ExtraireA1(*item, *cle_);
      return ascii(*item) ? std::move(*item) : tl::cp1252ToUtf8(*item);
    }
    std::string octets = tl::utf8ToCp1252(*item);
    ExtraireA1(octets, *cle_);
    return tl::cp1252ToUtf8(octets);
  }
  // The same where the file must go on.
  bool requis(std::string& sortie) {
    auto item = suivant();
    if (!item) {
      ++r_.item;  // the item that is missing
      return echec(ErreurWek::Tronque);
    }
    sortie = std::move(*item);
    return true;
  }

  // The tempo, the header with the title and the instrumentation, the author.
  bool entete(FichierWek& f) {
    auto tempo = items_.next();
    auto titre = tempo ? items_.next() : std::nullopt;
    r_.item = tempo ? 2 : 1;
    if (!titre) return echec(tempo ? ErreurWek::Tronque : ErreurWek::Vide);
    f.TempoGeneral = tl::ValInt(*tempo);
    if (f.TempoGeneral == 0) f.TempoGeneral = 120;

    const std::string octets = tl::utf8ToCp1252(*titre);
    cle_ = cleEntete(octets);
    f.brouille = cle_.has_value();
    if (cle_) {
      std::string clair = octets;
      ExtraireA1(clair, *cle_);
      *titre = tl::cp1252ToUtf8(std::string_view(clair).substr(kMotsMarqueurs.size()));
    }
    const size_t separation = titre->find("+=");
    if (separation != std::string::npos) {
      f.TitreChanson = titre->substr(0, separation);
      f.Instrumentation = titre->substr(separation + 2);
      f.InstrumentationLue = true;
    } else {
      f.TitreChanson = std::move(*titre);
    }
    if (!requis(f.AuteurChanson)) return false;
    if (f.AuteurChanson == "0") f.AuteurChanson.clear();
    return true;
  }

  // The score name and the route up to the end-of-route item, with the
  // star and the cursor row it holds.
  bool parametres(FichierWek& f) {
    std::string item;
    bool blocSco = false;
    // A plain file in which neither the score block nor the end of the
    // route ever came does not read as this format: it is scrambled in a
    // way this program does not know, or is no *.Wek.
    auto sansFin = [&](ErreurWek e) { return echec(!cle_ && !blocSco ? ErreurWek::AutreVersion : e); };
    for (int32_t n = 1;; ++n) {
      if (n >= kMaxItemsParcours) return sansFin(ErreurWek::SansFinRoute);
      if (!requis(item)) return sansFin(ErreurWek::Tronque);
      // The score block; the item after it takes its place.
      while (tl::withoutBlanks(item) == "FichierSco") {
        blocSco = true;
        std::string fin;
        if (!requis(f.NomPartition) || !requis(fin) || !requis(item)) return false;
      }
      if (item.find("FinDePRM") != std::string::npos) break;
      f.ListeParcours.emplace_back(tl::trimLeft(item));
    }
    f.ParcoursEtoile = tl::trimLeft(item).substr(0, 1) == "*";
    const size_t arobase = item.find('@');
    f.LigneCurseur = arobase == std::string::npos ? 1 : tl::ValInt(std::string_view(item).substr(arobase + 1));
    return true;
  }

  // Rows of eight items to the end of the file, after the older files'
  // instrumentation block.
  bool lignes(FichierWek& f) {
    auto premier = suivant();
    if (premier && tl::trim(*premier) == "MultiPiste") {
      std::string passe;
      if (!requis(f.Instrumentation) || !requis(passe)) return false;
      if (f.Instrumentation == "Rien") f.Instrumentation.clear();
      f.InstrumentationLue = true;
      premier = suivant();
    }
    f.lignes.reserve(lignesPossibles_);
    while (premier) {
      if (f.NbreLignes() >= kMaxLignesWek) return echec(ErreurWek::TropDeLignes);
      r_.ligne = f.NbreLignes() + 1;
      LigneWek& l = f.lignes.emplace_back();
      l.colonnes[0] = tl::trimLeft(*premier);
      for (size_t c = 1; c < 7; ++c) {
        if (!requis(l.colonnes[c])) return false;
        l.colonnes[c].erase(0, l.colonnes[c].size() - tl::trimLeft(l.colonnes[c]).size());
      }
      if (!requis(l.marque)) return false;
      if (l.marque == "0" || (usage_ == UsageWek::Insertion && numeroLigne(l.marque))) l.marque.clear();
      if (l.col(2) == "FS") l.col(2) = "fs";
      premier = suivant();
    }
    if (quotesImpaires_) return echec(ErreurWek::Tronque);
    r_.ligne = 0;
    return true;
  }

  // The trailer row: all seven columns 2 (flats) or 4 (sharps); the Fct is
  // not looked at when rows are inserted.
  void retirerFin(FichierWek& f) {
    if (f.lignes.empty()) return;
    const LigneWek& fin = f.lignes.back();
    for (int marque : {2, 4}) {
      bool tous = true;
      for (int c = 1; c <= 7; ++c)
        tous = tous && ((c == 2 && usage_ == UsageWek::Insertion) || tl::Val(fin.col(c)) == marque);
      if (tous) {
        f.NomsBemols = marque == 2;
        f.lignes.pop_back();
        return;
      }
    }
  }

  // What older files need once every row is in, the bar row on top, the
  // cursor row within the table and the phrase starts.
  void reparer(FichierWek& f) {
    auto& lignes = f.lignes;
    for (LigneWek& l : lignes) {
      std::string& fct = l.col(2);
      if (fct.substr(0, 1) == "#") {
        const size_t fleche = fct.find("-->");
        if (fleche != std::string::npos) fct.replace(fleche, 3, "->");
      }
    }
    // Older files: after the note-on of the first note-off, the note-offs
    // of Note "1" are placeholders.
    auto premiereFin = std::find_if(lignes.begin(), lignes.end(),
                                    [](const LigneWek& l) { return numeroLigne(l.col(2)).has_value(); });
    if (premiereFin != lignes.end()) {
      const size_t note = static_cast<size_t>(*numeroLigne(premiereFin->col(2)));
      for (size_t r = note + 1; r <= lignes.size(); ++r) {
        LigneWek& l = lignes[r - 1];
        if (!numeroLigne(l.col(2)) || l.col(3) != "1") continue;
        for (int c : {1, 2, 3, 4, 6, 7}) l.col(c) = "0";
      }
    }
    for (LigneWek& l : lignes) {
      if (l.col(2) == "F1E*") l.col(2) = "F1E";
      else if (l.col(2) == "F.I") l.col(2) = "FI";
    }
    if (lignes.empty() || !ligneBarre(lignes.front())) {
      // Everything moves down one row, and the references with it.
      for (LigneWek& l : lignes) {
        if (auto r = numeroLigne(l.col(2))) l.col(2) = std::to_string(int64_t{*r} + 1);
        decalerMarque(l.marque, 1, 1);
      }
      LigneWek barre;
      barre.colonnes = {"1", "F1E", "0", "0", "0", "0", "0"};
      lignes.insert(lignes.begin(), std::move(barre));
      f.ligneBarreAjoutee = true;
    }
    f.LigneCurseur = std::clamp(f.LigneCurseur, 1, std::max(f.NbreLignes(), 1));
    f.DebutPhrases = debutsPhrases(f.ListeParcours, lignes);
  }
};

ErreurWek erreurSysteme(const std::error_code& ec) {
  if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return ErreurWek::Introuvable;
  if (ec == std::errc::no_such_device || ec == std::errc::no_such_device_or_address ||
      ec == std::errc::resource_unavailable_try_again || ec.value() == ENOMEDIUM)
    return ErreurWek::Indisponible;
  return ErreurWek::ErreurFichier;
}

// One item a line, CR LF: the tempo bare, the rest quoted.
class Ecrivain {
 public:
  Ecrivain(std::string_view cle, size_t taille) : cle_(cle) { o_.reserve(taille); }

  void nombre(int64_t v) { o_ += std::to_string(v) + "\r\n"; }
  // An empty text is written as "0".
  void texte(std::string_view t) {
    if (t.empty()) t = "0";
    o_ += '"';
    if (cle_.empty()) {
      clair(t);
    } else if (ascii(t)) {
      brouillerVers(o_, t, cle_);
    } else {
      brouillerVers(o_, tl::utf8ToCp1252(t), cle_);
    }
    o_ += "\"\r\n";
  }
  std::string octets() { return std::move(o_); }

 private:
  std::string_view cle_;
  std::string o_;

  // A plain item cannot hold a double quote: it is written as an apostrophe.
  void clair(std::string_view t) {
    const size_t debut = o_.size();
    o_ += ascii(t) ? std::string(t) : tl::utf8ToCp1252(t);
    std::replace(o_.begin() + static_cast<std::ptrdiff_t>(debut), o_.end(), '"', '\'');
  }
};

}  // namespace

void decalerMarque(std::string& marque, int32_t depuis, int32_t n) {
  auto decaler = [&](size_t debut) {
    size_t fin = debut;
    while (fin < marque.size() && marque[fin] >= '0' && marque[fin] <= '9') ++fin;
    if (fin == debut || fin - debut > 9) return fin;
    const int64_t v = std::stoll(marque.substr(debut, fin - debut));
    if (v < depuis) return fin;
    const std::string nouveau = std::to_string(v + n);
    marque.replace(debut, fin - debut, nouveau);
    return debut + nouveau.size();
  };
  decaler(0);
  for (size_t i = marque.find('!'); i != std::string::npos; i = marque.find('!', i + 1)) decaler(i + 1);
}

std::vector<int32_t> debutsPhrases(const std::vector<std::string>& parcours, const std::vector<LigneWek>& lignes) {
  return phrases::debutsPhrases(parcours, static_cast<int32_t>(lignes.size()),
                                [&](int32_t r) -> std::string_view { return lignes[static_cast<size_t>(r) - 1].col(2); });
}

LectureWek lireWek(std::string_view octets, FichierWek& f, UsageWek usage) {
  // No text holds a nul byte (a scrambled item neither): the file is of
  // another kind.
  if (const size_t nul = octets.find('\0'); nul != std::string_view::npos) {
    LectureWek r{ErreurWek::PasTexte};
    r.octet = nul;
    return r;
  }
  FichierWek neuf;
  Lecteur lecteur(octets, usage);
  const LectureWek r = lecteur.lire(neuf);
  if (r.ok()) f = std::move(neuf);
  return r;
}

LectureWek lireFichierWek(const std::filesystem::path& chemin, FichierWek& f, UsageWek usage) {
  std::error_code ec;
  auto octets = tl::readWholeFile(chemin, &ec);
  if (!octets) return LectureWek{erreurSysteme(ec)};
  return lireWek(*octets, f, usage);
}

std::string ecrireWek(const FichierWek& f, std::string_view cle) {
  Ecrivain w(cle, f.lignes.size() * 64 + 256);
  w.nombre(f.TempoGeneral);
  std::string titre = cle.empty() ? std::string() : std::string(kMotsMarqueurs);
  titre += f.TitreChanson;
  if (!f.Instrumentation.empty()) titre += "+=" + f.Instrumentation;
  w.texte(titre);
  w.texte(f.AuteurChanson);
  w.texte("FichierSco");
  w.texte(tl::trim(f.NomPartition));
  w.texte("FinFichierSco");
  for (const std::string& e : f.ListeParcours) w.texte(tl::trim(e));
  w.texte((f.ParcoursEtoile ? "*FinDePRM@" : "FinDePRM@") + std::to_string(f.LigneCurseur));
  for (const LigneWek& l : f.lignes) {
    for (const std::string& c : l.colonnes) w.texte(c);
    w.texte(tl::trim(l.marque));
  }
  const char* fin = f.NomsBemols.value_or(false) ? "2" : "4";
  for (int i = 0; i < 8; ++i) w.texte(fin);
  return w.octets();
}

bool enregistrerWek(const std::filesystem::path& chemin, const FichierWek& f, std::error_code* ec) {
  return tl::writeFileAtomically(chemin, ecrireWek(f, tirerCle()), ec);
}

std::string cheminWek(const std::string& choisi, bool* avertir) { return tl::withOwnExtension(choisi, ".Wek", avertir); }

}  // namespace velocities
