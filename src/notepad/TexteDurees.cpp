#include "notepad/TexteDurees.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "common/Cp1252.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"

namespace notepad {

namespace {

constexpr std::string_view kAlphabet = "*fxbrcdtqvza+m-epl;.!yjhgn/ ";
const std::string kQuinzeBlancs(15, ' ');

std::string etiquette(int32_t k) { return std::to_string(k) + "/" + std::to_string(k); }

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// The whole character that starts at byte i of a line. The line is UTF-8,
// whatever the text it came from was stored in; a byte that starts no UTF-8
// character is taken as the Windows-1252 character it stands for.
std::string caractereEn(std::string_view t, size_t i) {
  const auto c = static_cast<unsigned char>(t[i]);
  const size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 1;
  bool entier = n > 1 && i + n <= t.size();
  for (size_t k = 1; entier && k < n; ++k) entier = (static_cast<unsigned char>(t[i + k]) & 0xC0) == 0x80;
  if (entier) return std::string(t.substr(i, n));
  return tl::cp1252ToUtf8(t.substr(i, 1));
}

// An item split into its text and its saved bar label. A bar loses its
// blanks and its capitals; a comment stays as typed, but for the "u" the
// writer put after it.
struct Morceau {
  std::string texte, etiquette;
  bool commentaire = false;
};
Morceau decouper(const std::string& item, bool ecritParLeProgramme) {
  Morceau m;
  if (!item.empty() && item[0] == '\'') {
    m.commentaire = true;
    m.texte = item;
    if (ecritParLeProgramme && m.texte.size() > 1 && m.texte.back() == 'u') m.texte.pop_back();
    return m;
  }
  const size_t u = item.find('u');
  m.texte = tl::lowerAscii(tl::withoutBlanks(item.substr(0, u)));
  std::erase(m.texte, '\t');
  if (u != std::string::npos) m.etiquette = item.substr(u + 1);
  return m;
}

class Lecture {
 public:
  Lecture(std::string texte, const std::string& seul) : items_(std::move(texte)), seul_(seul) {}

  LectureDurees lire(Encodage encodage) {
    LectureDurees r;
    r.texte.encodage = encodage;
    t_ = &r.texte;
    // Leading comments are not kept; the keyword of a written text gives
    // the rows where its merge resumes.
    std::optional<std::string> item;
    while ((item = items_.suivant()) && !item->empty() && (*item)[0] == '\'') {
    }
    if (item && *item == "LigneModifPalm") {
      t_->avecPositions = true;
      t_->LigneModifPalm = nombre(items_.suivant());
      t_->LigneRepriseBlocNotes = nombre(items_.suivant());
      item = items_.suivant();
    }
    while (item) {
      ++k_;
      if (items_.fin() && (item->empty() || *item == "p" || *item == "'")) break;
      if (!traiter(*item) && !trop_) break;
      if (trop_ || static_cast<int32_t>(t_->rangees.size()) > kMaxRangeesPalm) {
        r.erreur = ErreurLecture::TropDeLignes;
        break;
      }
      item = items_.suivant();
    }
    return r;
  }

 private:
  static int32_t nombre(const std::optional<std::string>& item) {
    if (!item) return 0;
    return static_cast<int32_t>(std::clamp<double>(tl::Val(tl::withoutBlanks(*item)), INT32_MIN, INT32_MAX));
  }

  void ajouter(std::string mesure, std::string texte) { t_->rangees.push_back({std::move(mesure), std::move(texte)}); }

  // One item; false when reading stops.
  bool traiter(const std::string& item) {
    Morceau m = decouper(item, t_->avecPositions);
    if (m.texte.empty()) {
      --k_;
      return true;
    }
    if (m.commentaire) {
      ajouter({}, m.texte);
      --k_;
      return true;
    }
    const std::string& x = m.texte;
    if (x[0] == 'p') return piste(m);
    if (x[0] == '*' || x[0] == 'y') {
      size_t fin = 1;
      if (x[0] == '*')
        while (fin < x.size() && chiffre(x[fin])) ++fin;
      if (fin < x.size()) {
        ajouter(etiquette(k_), x + kQuinzeBlancs + x.substr(0, fin) + seul_);
        return true;
      }
      return repetition(x[0] == 'y' ? "*1" : x);
    }
    if (!m.etiquette.empty())
      ajouter(m.etiquette, x);
    else
      ajouter(x[0] == 'n' && x.find('=') != std::string::npos ? std::string() : etiquette(k_), x);
    if (x.rfind("n=", 0) == 0) --k_;
    return true;
  }

  // A track row, then its first bar (on the same item or the next one).
  bool piste(const Morceau& m) {
    k_ = 1;
    size_t fin = 1;
    while (fin < m.texte.size() && chiffre(m.texte[fin])) ++fin;
    const int32_t numero = compteRepetition(m.texte.substr(1, fin - 1));
    const std::string prefixe = numero < 1 ? std::string("p") : "p" + std::to_string(numero);
    Morceau mesure;
    if (fin < m.texte.size()) {
      mesure.texte = m.texte.substr(fin);
      mesure.etiquette = m.etiquette;
    } else {
      std::optional<std::string> item;
      while ((item = items_.suivant()) &&
             (item->empty() || (*item)[0] == 'p' || (*item)[0] == 'P' || (*item)[0] == '*')) {
      }
      // A track with no bar after it is not kept. (One whose first bar is the
      // text's last item is.)
      if (!item) return false;
      mesure = decouper(*item, t_->avecPositions);
    }
    ajouter({}, prefixe);
    if (mesure.commentaire) {
      ajouter({}, mesure.texte);
      --k_;
    } else {
      ajouter(mesure.etiquette.empty() ? etiquette(k_) : mesure.etiquette, mesure.texte);
    }
    return true;
  }

  // "*N": N copies of the nearest bar above.
  bool repetition(const std::string& x) {
    const int32_t n = compteRepetition(x);
    if (n < 1) {
      --k_;
      return true;
    }
    const RangeePalm* source = nullptr;
    for (auto it = t_->rangees.rbegin(); it != t_->rangees.rend() && !source; ++it) {
      const std::string& s = it->texte;
      if (s.empty() || (s[0] != '\'' && s[0] != '*' && s[0] != 'y')) source = &*it;
    }
    if (!source) {
      ajouter({}, {});
      return true;
    }
    std::string texte = source->texte;
    if (!texte.empty() && texte[0] == 'p') {
      size_t fin = 1;
      while (fin < texte.size() && chiffre(texte[fin])) ++fin;
      texte.erase(0, fin);
    } else if (!texte.empty() && texte[0] == '/') {
      // The time signature is not copied.
      size_t dernier = texte.size();
      for (size_t i = 0; i < texte.size(); ++i)
        if (chiffre(texte[i])) dernier = i;
      if (dernier < texte.size()) texte.erase(0, dernier + 1);
    }
    if (static_cast<int64_t>(t_->rangees.size()) + n > kMaxRangeesPalm) {
      trop_ = true;
      return false;
    }
    for (int32_t i = 0; i < n; ++i) ajouter(etiquette(k_ + i), texte);
    k_ += n - 1;
    return true;
  }

  LecteurItems items_;
  const std::string& seul_;
  TexteDurees* t_ = nullptr;
  int32_t k_ = 0;
  bool trop_ = false;  // a copy would pass the grid's rows
};

}  // namespace

int32_t compteRepetition(std::string_view texte) {
  for (size_t i = 0; i < texte.size(); ++i) {
    const double v = tl::Val(texte.substr(i));
    if (v > 0) return static_cast<int32_t>(std::min<double>(v, INT32_MAX));
  }
  return 0;
}

std::optional<ChiffragePalm> chiffrageEnTete(std::string_view ligne) {
  if (ligne.empty() || ligne[0] != '/') return std::nullopt;
  const size_t second = ligne.find('/', 1);
  if (second == std::string_view::npos) return std::nullopt;
  size_t fin = second + 1;
  while (fin < ligne.size() && chiffre(ligne[fin])) ++fin;
  ChiffragePalm c;
  c.texte = std::string(ligne.substr(1, fin - 1));
  c.longueur = fin;
  if (!tl::chiffrageValide(c.texte)) return std::nullopt;
  return c;
}

std::optional<int32_t> valeurN(std::string_view ligne) {
  const size_t egal = ligne.find('=');
  if (egal == std::string_view::npos) return std::nullopt;
  const int64_t v = tl::CLng(tl::Val(ligne.substr(egal + 1)));
  if (v < 1 || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

LectureDurees lireTexteDurees(std::string_view octets, const std::string& seulSurLaLigne) {
  Encodage encodage;
  std::string texte = decoderTexte(octets, encodage);
  Lecture l(std::move(texte), seulSurLaLigne);
  return l.lire(encodage);
}

std::string ecrireTexteDurees(const TexteDurees& t) {
  std::string sortie;
  ajouterLigneEntreGuillemets(sortie, "LigneModifPalm");
  ajouterLigneEntreGuillemets(sortie, std::to_string(t.LigneModifPalm));
  ajouterLigneEntreGuillemets(sortie, std::to_string(t.LigneRepriseBlocNotes));
  for (const RangeePalm& r : t.rangees) {
    // A comment is written whole: the program never puts a message after
    // one, and a ":" in it is the user's.
    if (!r.texte.empty() && r.texte[0] == '\'')
      ajouterLigneEntreGuillemets(sortie, r.texte + "u");
    else
      ajouterLigneEntreGuillemets(sortie, std::string(tl::trim(r.texte.substr(0, r.texte.find(':')))) + "u" + r.mesure);
  }
  return encoderTexte(sortie, t.encodage);
}

VerificationLigne verifierLignePalm(std::string_view typee) {
  VerificationLigne v;
  std::string ligne(typee);
  if (ligne.empty()) ligne = "f";
  if (ligne == "y") ligne = "*1";
  if (ligne[0] == '\'') {
    v.issue = VerificationLigne::Commentaire;
    v.ligne = ligne;
    return v;
  }
  // A message after ": " is kept, not checked.
  std::string queue;
  if (const size_t deux = ligne.find(": "); deux != std::string::npos) {
    queue = ligne.substr(deux);
    ligne = std::string(tl::trim(ligne.substr(0, deux)));
  }
  ligne = tl::lowerAscii(tl::withoutBlanks(ligne));
  v.ligne = ligne + queue;
  auto refuser = [&v](int texte, std::string caractere = {}) {
    v.issue = VerificationLigne::Refusee;
    v.texte = texte;
    v.caractere = std::move(caractere);
    return v;
  };
  const bool piste = !ligne.empty() && ligne[0] == 'p';
  const bool n = !ligne.empty() && ligne[0] == 'n';
  if (n && ligne.rfind("n=", 0) == 0 && !valeurN(ligne)) return refuser(601, ligne);
  // A time signature opens the bar and is followed by its durations.
  size_t debut = 0;
  if (!ligne.empty() && ligne[0] == '/') {
    const std::optional<ChiffragePalm> chiffrage = chiffrageEnTete(ligne);
    if (!chiffrage || chiffrage->longueur >= ligne.size()) return refuser(1077);
    debut = chiffrage->longueur;
  }
  for (size_t i = debut; i < ligne.size(); ++i) {
    const char c = ligne[i];
    if (i > 0 && c == 'p') return refuser(597);
    if (c == '*') {
      if (i > 0) return refuser(599);
      const int32_t copies = compteRepetition(ligne);
      // A "*" line needs its count.
      if (copies < 1) return refuser(599);
      v.issue = VerificationLigne::Repetition;
      v.copies = copies;
      return v;
    }
    if (piste || n) continue;
    if (c == '/') return refuser(1077);
    if (kAlphabet.find(c) == std::string_view::npos) return refuser(601, caractereEn(ligne, i));
  }
  return v;
}

}  // namespace notepad
