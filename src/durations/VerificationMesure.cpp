#include "durations/VerificationMesure.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "durations/Cellules.h"

namespace durations {

namespace {

// Adds up the rows of bars in row order. The pending value (a note whose
// time to the next onset is longer than its own duration) carries from one
// row to the next.
class Addition {
 public:
  explicit Addition(const tl::Song& s) : t_(s.table), n_(s.NbreLignes) {}

  // The rows `debut` (the bar line) to `fin` - 1.
  int64_t mesure(int32_t debut, int32_t fin) {
    int64_t total = 0;
    for (int32_t r = debut; r < fin; ++r) total += contribution(debut, r);
    return total;
  }

 private:
  const tl::TableGrille& t_;
  int32_t n_;
  int64_t enAttente_ = 0;  // 0: none

  const std::string& c1(int32_t r) const { return t_.get(r, 1); }
  const std::string& c2(int32_t r) const { return t_.get(r, 2); }
  const std::string& c3(int32_t r) const { return t_.get(r, 3); }
  bool suite(int32_t r) const { return positif(c3(r)) || c3(r) == kVirgules; }
  static bool signature(std::string_view c1) { return tl::startsWithTrimmed(c1, "M") || tl::startsWithTrimmed(c1, "K"); }

  int64_t contribution(int32_t barre, int32_t r) {
    if (c1(r) == "S") return silence(r);
    if (positif(c3(r))) {
      const int64_t v = ticks(c3(r));
      enAttente_ = tl::Val(c3(r)) > tl::Val(c2(r)) && positif(c2(r)) ? v : 0;
      return v;
    }
    if (c3(r) != kVirgules) return 0;
    return finDeGroupe(barre, r);
  }

  // A rest without its own time: the time of the onset it follows.
  int64_t silence(int32_t r) const {
    if (positif(c3(r))) return ticks(c3(r));
    int32_t R = r - 1;
    for (; R >= 1; --R) {
      if (c1(R) == "S" && positif(c3(R))) break;
      if (!estBarre(c1(R)) && positif(c2(R))) break;
    }
    if (R < 1) return 0;
    int32_t G = R;
    for (; G <= n_; ++G)
      if (suite(G) || tl::startsWithTrimmed(c1(G), "P")) break;
    if (G > n_) return 0;
    return c3(G) == kVirgules ? ticks(c2(R)) : ticks(c3(G));
  }

  // The row above `r` with a note and an own duration (N), and the row from
  // N down that carries a time to the next onset (G): the longer of the two.
  // `remplacant` stands for N's own duration when given.
  int64_t parLaNoteAuDessus(int32_t r, std::optional<int64_t> remplacant, bool& deG) const {
    deG = false;
    int32_t N = r - 1;
    while (N >= 1 && !(estNote(c1(N)) && positif(c2(N)))) --N;
    if (N < 1) return remplacant.value_or(0);
    const int64_t propre = remplacant.value_or(ticks(c2(N)));
    int32_t G = N;
    while (G <= n_ && !suite(G)) ++G;
    if (G <= n_ && tl::Val(c3(G)) > static_cast<double>(propre)) {
      deG = true;
      return ticks(c3(G));
    }
    return propre;
  }

  // A row with ",,,,,,," in column 3 closes the onset group that runs from
  // the first row with an own duration after the previous onset.
  int64_t finDeGroupe(int32_t barre, int32_t r) {
    int32_t p = r - 1;
    while (p > barre && !suite(p)) --p;
    int32_t g = p + 1;
    for (; g < r; ++g) {
      const std::string& t1 = c1(g);
      if (estBarre(t1) || signature(t1)) continue;
      if (positif(c2(g)) || c2(g) == kVirgules) break;
    }
    const bool seul = g == r;
    int64_t valeur = 0;
    bool garder = false;  // the contribution becomes the pending value
    if (!seul && !c2(r).empty()) {
      // The shortest own duration of the group's rows that have their own.
      bool toutesVirgules = true, vide = false;
      int64_t plusCourte = std::numeric_limits<int64_t>::max();
      for (int32_t q = g; q <= r; ++q) {
        if (estBarre(c1(q)) || signature(c1(q)) || c2(q) == kVirgules) continue;
        toutesVirgules = false;
        if (!positif(c2(q)))
          vide = true;
        else
          plusCourte = std::min(plusCourte, ticks(c2(q)));
      }
      if (!toutesVirgules) {
        valeur = vide ? 0 : plusCourte;
      } else {
        bool deG = false;
        std::optional<int64_t> remplacant;
        if (enAttente_ > 0) remplacant = enAttente_;
        valeur = parLaNoteAuDessus(r, remplacant, deG);
        garder = deG || remplacant.has_value();
      }
    } else if (seul && positif(c2(r)) && estNote(c1(r))) {
      valeur = ticks(c2(r));
    } else if (seul && c2(r) == kVirgules && enAttente_ > 0) {
      valeur = enAttente_;
      garder = true;
    } else {
      bool deG = false;
      valeur = parLaNoteAuDessus(r, std::nullopt, deG);
      garder = deG;
    }
    enAttente_ = garder ? valeur : 0;
    return valeur;
  }
};

int64_t moyenne(int64_t somme, int n) { return tl::CLng(static_cast<double>(somme) / n); }

// The bar length of the time-signature row `sig`: numerator x 960 /
// denominator of column 2, or of column 3 when both columns hold a "/";
// none when the text gives no denominator.
std::optional<int64_t> longueurSignature(const tl::TableGrille& t, int32_t sig) {
  const std::string& a = t.get(sig, 2);
  const std::string& b = t.get(sig, 3);
  const std::string& texte = a.find('/') != std::string::npos && b.find('/') != std::string::npos ? b : a;
  const size_t barreOblique = texte.find('/');
  const double numerateur = tl::Val(texte);
  const double denominateur = barreOblique == std::string::npos ? 0 : tl::Val(texte.substr(barreOblique + 1));
  if (denominateur == 0) return std::nullopt;
  return tl::CLng(numerateur * tl::kTicksPerWhole / denominateur);
}

// The rows the bar check looks for upwards: time signatures, track starts.
uint8_t classerSignature(const tl::TableGrille& t, int32_t r) {
  const std::string& c1 = t.get(r, 1);
  if (c1.empty()) return 0;
  uint8_t bits = 0;
  const std::string_view v = tl::trim(c1);
  if (v == "M") bits |= 1 << RepereSignatures::kMesure;
  if (!v.empty() && v.front() == 'M') bits |= 1 << RepereSignatures::kMesurePrefixe;
  if (v == "P") bits |= 1 << RepereSignatures::kPiste;
  return bits;
}
}  // namespace

RepereSignatures::RepereSignatures() : index_(classerSignature, kKinds, 0, 1) {}  // column 1

const tl::RowIndex& RepereSignatures::lignes(const tl::Song& s) {
  index_.refresh(s.table);
  return index_;
}

VerificationMesure verifierMesure(const tl::Song& s, const DemandeVerification& d) {
  RepereSignatures repere;
  return verifierMesure(s, d, repere);
}

VerificationMesure verifierMesure(const tl::Song& s, const DemandeVerification& d, RepereSignatures& signatures) {
  VerificationMesure v;
  const tl::TableGrille& t = s.table;
  const int32_t N = s.NbreLignes;
  auto c1 = [&](int32_t r) -> const std::string& { return t.get(r, 1); };

  // Only a move that passed a bar line is checked.
  bool barrePassee = false;
  for (int32_t r = std::max(d.LigneNoteDepart, 1); r <= std::min(d.LigneSuivante, N + 1) && !barrePassee; ++r)
    barrePassee = estBarre(c1(r));
  if (!barrePassee) return v;

  // A time signature above, in the same track.
  const int32_t lieu = std::clamp(d.lieu, 1, std::max(N, 1));
  const tl::RowIndex& repere = signatures.lignes(s);
  auto auDessus = [&](RepereSignatures::Kind k, int32_t r) { return r < 1 ? 0 : repere.lastAtOrBefore(k, std::min(r, N)); };
  const int32_t m = std::max(auDessus(RepereSignatures::kMesure, lieu), auDessus(RepereSignatures::kPiste, lieu));
  if (m < 1 || estPiste(c1(m))) {
    v.issue = IssueVerification::MesureManque;
    v.ligneArret = std::max(m, 1);
    return v;
  }
  if (d.ColonneDureeNote == 1) {
    v.issue = IssueVerification::SaisieHauteurs;
    return v;
  }
  if (d.ModeBlocNotes) {
    v.issue = IssueVerification::BlocNotes;
    return v;
  }

  // The bar lines above: B0 at or above lieu, then up to three more, never
  // past a bar labelled "1 / 1" or a time signature.
  int32_t b0 = lieu;
  while (b0 >= 1 && !estBarre(c1(b0))) --b0;
  std::vector<int32_t> barres{std::max(b0, 1)};
  bool signaturePassee = false, debutPiste = false;
  int32_t arret = 0;
  while (barres.size() < 4) {
    const int32_t courante = barres.back();
    if (barres.size() > 1 && (tl::trim(t.get(courante, 2)) == "1 / 1" || signaturePassee)) break;
    int32_t q = courante - 1;
    for (; q >= 1; --q) {
      if (estBarre(c1(q)) || estPiste(c1(q))) break;
      if (tl::startsWithTrimmed(c1(q), "M")) signaturePassee = true;
    }
    if (q >= 1 && estBarre(c1(q))) {
      barres.push_back(q);
      continue;
    }
    debutPiste = true;
    arret = std::max(q, 0);
    break;
  }

  // A group of one bar whose search stopped at its opening bar line (labelled
  // "1 / 1", or with a time signature above it) is the track's first bar when
  // only the track's start rows stand above that bar line: the numbering lays
  // the first bar line right after the "P" and "M" rows, so an upbeat is
  // checked there.
  if (!debutPiste && barres.size() == 2) {
    int32_t q = barres[1] - 1;
    while (q >= 1 && !estBarre(c1(q)) && !estPiste(c1(q))) --q;
    if (q < 1 || estPiste(c1(q))) {
      debutPiste = true;
      arret = std::max(q, 0);
    }
  }

  // The group's bars, the first one first; `fin` ends the last one.
  std::vector<int32_t> ouvertures;
  int32_t fin = 0;
  if (debutPiste && barres.size() <= 2) {
    // The track's first bar alone.
    v.premiereMesure = true;
    int32_t f = arret + 1;
    while (f <= N && !estBarre(c1(f))) ++f;
    fin = f + 1;
    while (fin <= N && !estBarre(c1(fin))) ++fin;
    ouvertures.push_back(f);
  } else {
    // Reaching the track start past two bar lines keeps the bars found.
    ouvertures.assign(barres.rbegin(), barres.rend() - 1);
    fin = barres.front();
  }

  // The bar length by the time signature governing the group's first bar.
  const int32_t finPremiere = ouvertures.size() > 1 ? ouvertures[1] : fin;
  const int32_t sig =
      std::max(auDessus(RepereSignatures::kMesurePrefixe, finPremiere), auDessus(RepereSignatures::kPiste, finPremiere));
  if (sig >= 1 && tl::startsWithTrimmed(c1(sig), "M")) {
    const std::optional<int64_t> longueur = longueurSignature(t, sig);
    if (!longueur) {
      v.issue = IssueVerification::MesureIllisible;
      v.ligneArret = sig;
      return v;
    }
    v.longueur = *longueur;
  }

  // The totals, bar by bar.
  Addition addition(s);
  v.nbreMesures = static_cast<int>(ouvertures.size());
  for (size_t k = 0; k < ouvertures.size(); ++k) {
    const int32_t jusqua = k + 1 < ouvertures.size() ? ouvertures[k + 1] : fin;
    v.barres[k] = ouvertures[k];
    v.etiquettes[k] = t.get(ouvertures[k], 2);
    v.totaux[k] = addition.mesure(ouvertures[k], jusqua);
  }
  const int n = v.nbreMesures;
  v.total = v.totaux[static_cast<size_t>(n - 1)];
  if (n == 2) v.moyenne = moyenne(v.totaux[0] + v.totaux[1], 2);
  if (n == 3) {
    v.moyenne = moyenne(v.totaux[0] + v.totaux[1] + v.totaux[2], 3);
    v.moyenneDeuxDernieres = moyenne(v.totaux[1] + v.totaux[2], 2);
  }

  // The verdict.
  v.barreVerifiee = ouvertures.back();
  if (v.etiquettes[0].empty()) {
    v.issue = IssueVerification::NonNumerotee;
    return v;
  }
  const bool cadence = c1(v.barreVerifiee).find("<>") != std::string::npos;
  if (cadence || v.total == v.longueur)
    v.issue = IssueVerification::Juste;
  else
    v.issue = v.premiereMesure ? IssueVerification::PremiereMesure : IssueVerification::Fausse;
  return v;
}

MesureEnCours mesureEnCours(const tl::Song& s, int32_t ligne, RepereSignatures& signatures) {
  MesureEnCours m;
  const tl::TableGrille& t = s.table;
  const int32_t N = s.NbreLignes;
  if (ligne < 1 || ligne > N) return m;
  auto c1 = [&](int32_t r) -> const std::string& { return t.get(r, 1); };

  // The time signature in force: the nearest "M" row above, in the track.
  const tl::RowIndex& repere = signatures.lignes(s);
  const int32_t sig = std::max(repere.lastAtOrBefore(RepereSignatures::kMesurePrefixe, ligne),
                               repere.lastAtOrBefore(RepereSignatures::kPiste, ligne));
  if (sig < 1 || !tl::startsWithTrimmed(c1(sig), "M")) return m;
  const std::optional<int64_t> longueur = longueurSignature(t, sig);
  if (!longueur || *longueur < 1) return m;
  m.signature = true;
  m.longueur = *longueur;

  // The rows since the last bar line of the track (or since its start).
  int32_t debut = ligne;
  while (debut >= 1 && !estBarre(c1(debut)) && !estPiste(c1(debut))) --debut;
  m.total = Addition(s).mesure(std::max(debut, 1), ligne + 1);
  return m;
}

void marquerVerdict(tl::Song& s, const VerificationMesure& v) {
  const int32_t b = v.barreVerifiee;
  if (b < 1 || b > s.NbreLignes || !estBarre(s.table.get(b, 1))) return;
  if (v.issue == IssueVerification::Juste) {
    if (!s.table.get(b, 3).empty()) s.table.set(b, 3, "");
  } else if (v.issue == IssueVerification::Fausse) {
    s.table.set(b, 3, "Mes?");
  }
}

}  // namespace durations
