#include "durations/BarNumbering.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "durations/Cellules.h"

namespace durations {

namespace {

const std::string kVide;

// Writes a cell only when its text changes, so that a numbering that changes
// nothing leaves the table's version (and the undo check) alone.
void ecrire(tl::Song& s, int32_t ligne, int col, std::string texte) {
  if (s.table.get(ligne, col) != texte) s.table.set(ligne, col, std::move(texte));
}

bool finitPar(std::string_view s, std::string_view fin) {
  return s.size() >= fin.size() && s.substr(s.size() - fin.size()) == fin;
}

// Column 1 (or 2 on the velocities screen) without its cadence mark: the
// text trimmed, and "<>" taken off its end.
std::string_view sansCadence(std::string_view texte, bool& cadence) {
  std::string_view t = tl::trim(texte);
  cadence = finitPar(t, "<>");
  if (cadence) t.remove_suffix(2);
  return t;
}

std::string nombre(int64_t n) { return std::to_string(n); }

// What column 1 makes of a row for the count.
enum Sorte { kRien, kComptee, kRelance, kNonComptee, kPiste };
Sorte sorteLigne(std::string_view texte, bool& cadence) {
  const std::string_view c1 = sansCadence(texte, cadence);
  const bool premierBarre = !c1.empty() && c1[0] == '!';
  if (premierBarre && (c1.size() < 2 || (c1[1] != '!' && c1[1] != '?'))) return kComptee;
  if (c1.find("!!") != std::string_view::npos) return kRelance;
  if (premierBarre) return kNonComptee;
  if (c1 == "P") return kPiste;
  return kRien;
}

// A row the index and the labelling see differently: a restart that does
// not begin with "!!", a bar line that does not begin with "!", a track
// start written "P<>". The count after edits leaves tables holding one to
// the whole count.
bool atypique(std::string_view texte, Sorte sorte) {
  if (sorte == kPiste) return !estPiste(texte);
  return !estBarre(texte) || (sorte == kRelance) != tl::startsWithTrimmed(texte, "!!");
}

// The reference track's labels read what column 1 holds so.
bool etiquetteLue(std::string_view texte) {
  return texte.find('!') != std::string_view::npos && texte.find('?') == std::string_view::npos;
}

// The first position of a list sorted by row whose row is `ligne` or more.
template <class LigneA>
size_t premierePosition(size_t taille, LigneA ligneA, int32_t ligne) {
  size_t bas = 0, haut = taille;
  while (bas < haut) {
    const size_t milieu = bas + (haut - bas) / 2;
    if (ligneA(milieu) < ligne) bas = milieu + 1;
    else haut = milieu;
  }
  return bas;
}

// Moves an entry of the bar index (a row negated for a bar not counted).
void decalerEntree(EntreeBarre& e, int32_t delta) { e.ligne += e.ligne > 0 ? delta : -delta; }

// A list sorted by row, read through `ligneA(position)`, with the rows read
// again laid back among the others: the entries at positions `otees`
// (sorted) leave, the rows `lues` come in. What changes is the run of
// positions [debut, fin) from the first entry touched to the last, given in
// `relues` as (row, where from: an old position, or -1 - i for lues[i]),
// sorted by row; false when the list would not keep its length there (an
// entry more or fewer).
template <class LigneA>
bool relaire(size_t taille, const std::vector<size_t>& otees, const std::vector<int32_t>& lues, LigneA ligneA,
             size_t& debut, size_t& fin, std::vector<std::pair<int32_t, int64_t>>& relues) {
  debut = taille;
  fin = 0;
  for (size_t p : otees) debut = std::min(debut, p), fin = std::max(fin, p + 1);
  for (int32_t r : lues) {
    const size_t p = premierePosition(taille, ligneA, r);
    debut = std::min(debut, p), fin = std::max(fin, p + 1);
  }
  fin = std::min(fin, taille);
  if (debut >= fin) return false;  // an entry past the last one: one more
  relues.clear();
  size_t o = 0;
  for (size_t p = debut; p < fin; ++p) {
    if (o < otees.size() && otees[o] == p) {
      ++o;
      continue;
    }
    relues.emplace_back(ligneA(p), static_cast<int64_t>(p));
  }
  for (size_t i = 0; i < lues.size(); ++i) relues.emplace_back(lues[i], -1 - static_cast<int64_t>(i));
  std::sort(relues.begin(), relues.end());
  return relues.size() == fin - debut;
}

// Moves entries [a, b) of `v` by `delta` rows through `decaler(entry,
// delta)`; a move of the rest of the list (b at its end) is left pending in
// `en` where it can be, so that moves back and forth at about the same
// place (an edit and its undo) touch only the entries between their places.
template <class T, class Attente, class Decaler>
void deplacer(std::vector<T>& v, Attente& en, size_t a, size_t b, int32_t delta, Decaler decaler) {
  auto tous = [&](size_t de, size_t jusque, int32_t d) {
    for (size_t k = de; k < jusque; ++k) decaler(v[k], d);
  };
  if (a >= b || delta == 0) return;
  if (b < v.size()) {
    tous(a, b, delta);
  } else if (!en.active()) {
    en = {a, delta};
  } else if (a >= en.depuis) {
    tous(en.depuis, a, en.delta);
    en = {a, en.delta + delta};
  } else {
    tous(a, en.depuis, delta);
    en.delta += delta;
  }
}

}  // namespace

void BarNumbering::ajouter(int32_t ligne, int32_t numero, int32_t genre) {
  IndexBarres.push_back({ligne, numero, genre});
}

void BarNumbering::Comptage(tl::Song& s, const Contexte& c) {
  GrillePort table;
  Comptage(s, c, table);
}

void BarNumbering::Comptage(tl::Song& s, const Contexte& c, GrillePort& grille) {
  if (c.EcranCourant == app::EcranDurees)
    comptageDurees(s, c, grille);
  else if (c.EcranCourant == app::EcranVelocites)
    comptageVelocites(s, grille);
}

void BarNumbering::comptageDurees(tl::Song& s, const Contexte& c, GrillePort& grille) {
  if (s.LigneCurseur < 1) return;
  grille.PeintureGrilleEnCours(true);
  if (comptageSuivi(s, c)) {
    grille.PeintureGrilleEnCours(false);
    return;
  }
  suivi_.valide = false;
  ++comptagesComplets_;
  IndexBarres.clear();
  attenteIndex_ = {};
  debutsPistes_.clear();
  DerniereBarre = 0;
  int32_t curseur = s.LigneCurseur;

  // Every bar line and track start into the index; a track whose first note,
  // rest or warning has no bar line before it gets one.
  int32_t piste = 0, numero = 0;
  atypiques_ = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    bool cadence = false;
    const std::string& texte = s.table.get(r, 1);
    const Sorte sorte = sorteLigne(texte, cadence);
    if (sorte != kRien && atypique(texte, sorte)) ++atypiques_;
    if (sorte == kComptee) {
      ajouter(r, ++numero, cadence ? -1 : 1);
      DerniereBarre = r;
    } else if (sorte == kRelance) {
      ajouter(r, ++numero, cadence ? -2 : 2);
      DerniereBarre = r;
    } else if (sorte == kNonComptee) {
      ajouter(-r, numero == 0 ? 1 : numero, cadence ? -3 : 3);
      DerniereBarre = r;
    } else if (sorte == kPiste) {
      ++piste;
      numero = 0;
      ecrire(s, r, 2, nombre(piste));
      debutsPistes_.push_back(IndexBarres.size());
      ajouter(r, -piste, 0);
      // The track's first bar line, note, rest or warning; signatures, empty
      // rows and a following "P" are passed over.
      int32_t f = r + 1;
      for (; f <= s.NbreLignes; ++f) {
        const std::string& t = s.table.get(f, 1);
        if (estBarre(t) || estNote(t) || estSilence(t) || tl::trim(t) == "@") break;
      }
      if ((f > s.NbreLignes || !estBarre(s.table.get(f, 1))) && c.EtatDurees != kEtatDureesSansBarres) {
        s.LigneCurseur = f;
        grille.EffacerRougePaint();
        grille.Inserer(s);
        s.table.set(f, 1, "!");
        if (f <= curseur) ++curseur;
      }
    }
  }

  if (s.NbreLignes > 0) BarreMesMajorite("Ecouter", s, c);

  // The labels of the vote into every track; restarts numbered per track.
  int32_t relances = 0, ordinal = 1;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const std::string& c1 = s.table.get(r, 1);
    if (estPiste(c1)) {
      relances = 0;
      ordinal = 1;
      continue;
    }
    if (!estBarre(c1)) continue;
    if (tl::startsWithTrimmed(c1, "!!")) {
      ++relances;
      std::string texte = "!!" + nombre(relances);
      if (finitPar(tl::trim(c1), "<>")) texte += "<>";
      ecrire(s, r, 1, std::move(texte));
    }
    const size_t k = static_cast<size_t>(ordinal++);
    ecrire(s, r, 2, k < NomsMesuresPartition.size() ? NomsMesuresPartition[k] : kVide);
  }
  // The vote read the reference track's labels before they were written:
  // read them again so that they are this numbering's.
  if (s.NbreLignes > 0) {
    const int32_t noms = lireNomsReference(s, c.PartitionChargee);
    suivi_ = {true, s.table.mark(), c.EtatDurees, c.PartitionChargee, s.NbreLignes, s.PisteReference,
              DerniereMesureComptee, noms};
  }

  s.LigneCurseur = curseur;
  grille.PeintureGrilleEnCours(false);
}

bool BarNumbering::comptageSuivi(tl::Song& s, const Contexte& c) {
  const Suivi& v = suivi_;
  const int32_t N = s.NbreLignes;
  if (!v.valide || N <= 0 || atypiques_ > 0 || c.EtatDurees != v.EtatDurees ||
      c.PartitionChargee != v.PartitionChargee || s.PisteReference != v.pisteReference)
    return false;
  // A long run of edits is read whole: following it would cost as much.
  constexpr int64_t kEntreesMax = 64;
  constexpr size_t kLignesMax = 256;
  const int64_t entrees = s.table.journalSince(v.marque);
  if (entrees < 0 || entrees > kEntreesMax) return false;

  // The rows of the index's entries and of the reference track's label
  // rows, by position, with the moves still pending.
  auto ligneIndex = [&](size_t k) { return std::abs(IndexBarres[k].ligne) + attenteIndex_.de(k); };
  auto ligneNom = [&](size_t k) { return lignesNoms_[k] + attenteNoms_.de(k); };
  auto posIndex = [&](int32_t l) { return premierePosition(IndexBarres.size(), ligneIndex, l); };
  auto posNom = [&](int32_t l) { return premierePosition(lignesNoms_.size(), ligneNom, l); };

  // The index and the label rows as the moves left them (moved in place:
  // when this gives up, the whole count rebuilds both), and the rows to
  // read again: those written, those a move uncovered, and those past the
  // counted rows (rows up to `connues` were counted or are in `lire`).
  std::vector<int32_t> lire;
  int32_t connues = v.lignes;
  bool possible = true;
  s.table.changesSince(
      v.marque, [&](int32_t r) { lire.push_back(r); },
      [&](const tl::TableGrille::Decalage& d) {
        if (!possible) return;
        // The labels (column 2) must move with the bar lines (column 1).
        if (d.derniere < 2 || static_cast<size_t>(std::abs(d.delta)) > kLignesMax) {
          possible = false;
          return;
        }
        const int32_t couvertDebut = d.delta > 0 ? d.fin + 1 : d.debut + d.delta;
        const int32_t couvertFin = d.delta > 0 ? d.fin + d.delta : d.debut - 1;
        // A bar line, track start or label row written over: the count changes.
        const size_t premier = posIndex(couvertDebut), nom = posNom(couvertDebut);
        if ((premier < IndexBarres.size() && ligneIndex(premier) <= couvertFin) ||
            (nom < lignesNoms_.size() && ligneNom(nom) <= couvertFin)) {
          possible = false;
          return;
        }
        deplacer(IndexBarres, attenteIndex_, posIndex(d.debut), posIndex(d.fin + 1), d.delta, decalerEntree);
        deplacer(lignesNoms_, attenteNoms_, posNom(d.debut), posNom(d.fin + 1), d.delta,
                 [](int32_t& r, int32_t delta) { r += delta; });
        std::erase_if(lire, [&](int32_t r) { return r >= couvertDebut && r <= couvertFin; });
        for (int32_t& r : lire)
          if (r >= d.debut && r <= d.fin) r += d.delta;
        // The rows the move uncovered hold what it covered.
        const int32_t decouvert = d.delta > 0 ? d.debut : d.fin + d.delta + 1;
        for (int32_t r = decouvert; r < decouvert + std::abs(d.delta); ++r) lire.push_back(r);
        // Rows past the counted ones that moved up come in below `connues`.
        if (d.delta < 0 && d.fin > connues) connues = std::min(connues, std::max(d.debut, connues + 1) + d.delta - 1);
        if (lire.size() > kLignesMax) possible = false;
      });
  if (!possible) return false;
  for (int32_t r = std::max(connues, 0) + 1; r <= N; ++r) {
    lire.push_back(r);
    if (lire.size() > kLignesMax) return false;
  }
  std::sort(lire.begin(), lire.end());
  lire.erase(std::unique(lire.begin(), lire.end()), lire.end());
  std::erase_if(lire, [&](int32_t r) { return r < 1 || r > N; });
  // Rows no longer counted must hold no bar line, track start or label.
  if ((!IndexBarres.empty() && ligneIndex(IndexBarres.size() - 1) > N) ||
      (!lignesNoms_.empty() && ligneNom(lignesNoms_.size() - 1) > N))
    return false;

  // The rows read again, as the whole count would see them: the entries
  // they held (`otees`, positions in the index) and those they hold now.
  std::vector<size_t> otees;
  std::vector<int32_t> lignesNouvelles, genresNouveaux;
  std::vector<int32_t> contenus;  // notes, rests and warnings
  for (int32_t r : lire) {
    if (const size_t k = posIndex(r); k < IndexBarres.size() && ligneIndex(k) == r) otees.push_back(k);
    bool cadence = false;
    const std::string& texte = s.table.get(r, 1);
    const Sorte sorte = sorteLigne(texte, cadence);
    if (sorte == kRien) {
      if (estNote(texte) || estSilence(texte) || tl::trim(texte) == "@") contenus.push_back(r);
      continue;
    }
    if (sorte == kPiste || atypique(texte, sorte)) return false;
    lignesNouvelles.push_back(r);
    genresNouveaux.push_back(cadence ? -static_cast<int32_t>(sorte) : static_cast<int32_t>(sorte));
  }

  // Bar lines that moved by being written elsewhere (an undo puts rows back
  // so) keep the count when the bar lines keep their kinds in their order:
  // the entries from the first one touched to the last are laid again.
  std::vector<std::pair<int32_t, int64_t>> relues;
  if (!otees.empty() || !lignesNouvelles.empty()) {
    size_t lo = 0, hi = 0;
    if (!relaire(IndexBarres.size(), otees, lignesNouvelles, ligneIndex, lo, hi, relues)) return false;
    // Nothing next to a track start: its first bar line decides an insertion.
    if (lo > 0 && IndexBarres[lo - 1].numero < 0) return false;
    for (size_t k = 0; k < relues.size(); ++k) {
      const int64_t de = relues[k].second;
      const int32_t genre = de >= 0 ? IndexBarres[static_cast<size_t>(de)].genre : genresNouveaux[static_cast<size_t>(-1 - de)];
      if (genre != IndexBarres[lo + k].genre || IndexBarres[lo + k].numero < 0) return false;
    }
    for (size_t k = 0; k < relues.size(); ++k) {
      EntreeBarre& e = IndexBarres[lo + k];
      const int32_t l = relues[k].first - attenteIndex_.de(lo + k);
      e.ligne = std::abs(e.genre) == kNonComptee ? -l : l;
    }
  }
  // A note, rest or warning now first in its track wants a bar line before it.
  for (int32_t r : contenus)
    if (const size_t k = posIndex(r); k > 0 && IndexBarres[k - 1].numero < 0) return false;

  // The reference track's label rows (NomsMesures is read from them).
  int32_t refDebut = 0, refFin = 0;
  if (v.nomsReference >= 0 && s.PisteReference >= 1 &&
      static_cast<size_t>(s.PisteReference) <= debutsPistes_.size()) {
    refDebut = ligneIndex(debutsPistes_[static_cast<size_t>(s.PisteReference - 1)]);
    refFin = static_cast<size_t>(s.PisteReference) < debutsPistes_.size()
                 ? ligneIndex(debutsPistes_[static_cast<size_t>(s.PisteReference)]) - 1
                 : N;
  }
  // Those read again are laid again among the others, as the bar lines
  // above; their number must stay.
  std::vector<size_t> nomsOtes;
  std::vector<int32_t> nomsLus;
  for (int32_t r : lire) {
    if (r <= refDebut || r > refFin) continue;
    const std::string& texte = s.table.get(r, 1);
    if (const size_t k = posNom(r); k < lignesNoms_.size() && ligneNom(k) == r) nomsOtes.push_back(k);
    // A restart is written "!!n" before the labels are read.
    if (etiquetteLue(texte) || tl::startsWithTrimmed(texte, "!!")) nomsLus.push_back(r);
  }
  size_t nomsDebut = 0, nomsFin = 0;
  if (!nomsOtes.empty() || !nomsLus.empty()) {
    if (!relaire(lignesNoms_.size(), nomsOtes, nomsLus, ligneNom, nomsDebut, nomsFin, relues)) return false;
    for (size_t k = 0; k < relues.size(); ++k)
      lignesNoms_[nomsDebut + k] = relues[k].first - attenteNoms_.de(nomsDebut + k);
  }

  // Done: the bar lines read again get their labels, as the whole count
  // writes them.
  for (int32_t r : lignesNouvelles) {
    const size_t k = posIndex(r);
    auto debut = std::upper_bound(debutsPistes_.begin(), debutsPistes_.end(), k);
    const size_t d = debut == debutsPistes_.begin() ? 0 : *(debut - 1) + 1;  // the track's first bar line
    const size_t ordinal = k - d + 1;
    const std::string& texte = s.table.get(r, 1);
    if (tl::startsWithTrimmed(texte, "!!")) {
      int32_t relances = 0;
      for (size_t q = d; q <= k; ++q) relances += std::abs(IndexBarres[q].genre) == kRelance;
      std::string t = "!!" + nombre(relances);
      if (finitPar(tl::trim(texte), "<>")) t += "<>";
      ecrire(s, r, 1, std::move(t));
    }
    ecrire(s, r, 2, ordinal < NomsMesuresPartition.size() ? NomsMesuresPartition[ordinal] : kVide);
  }
  if (!c.PartitionChargee)
    for (size_t p = nomsDebut; p < nomsFin; ++p) NomsMesures[p + 1] = s.table.get(ligneNom(p), 2);

  DerniereBarre = 0;
  for (size_t k = IndexBarres.size(); k-- > 0;)
    if (IndexBarres[k].genre != 0) {
      DerniereBarre = ligneIndex(k);
      break;
    }
  // The labels as the whole count leaves them: one per row at least, the
  // vote's and the reference track's, nothing else.
  DerniereMesureComptee = v.mesuresVotees;
  NomsMesuresPartition.resize(static_cast<size_t>(std::max(N, v.mesuresVotees)) + 1);
  NomsMesures.resize(static_cast<size_t>(std::max(N, v.nomsReference)) + 1);
  suivi_.marque = s.table.mark();
  suivi_.lignes = N;
  return true;
}

void BarNumbering::comptageVelocites(tl::Song& s, GrillePort& grille) {
  suivi_.valide = false;
  IndexBarres.clear();
  attenteIndex_ = {};
  debutsPistes_.clear();
  int32_t ordinal = 0, numero = 0, rang = 0, relances = 0, phrases = 0;
  auto suffixe = [&] { return relances > 0 ? " !!" + nombre(relances) : std::string(); };
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    bool cadence = false;
    const std::string_view c2 = sansCadence(s.table.get(r, 2), cadence);
    if (c2 == "F1E") {
      ++ordinal;
      ++numero;
      rang = 0;
      ecrire(s, r, 3, nombre(ordinal) + " / " + nombre(numero) + suffixe());
      ajouter(r, ordinal, 0);
    } else if (c2.substr(0, 5) == "F1E!!") {
      ++ordinal;
      ++relances;
      numero = 1;
      rang = 0;
      // The cadence mark stays after the restart's number.
      ecrire(s, r, 2, "F1E!!" + nombre(relances) + (cadence ? "<>" : ""));
      ecrire(s, r, 3, nombre(ordinal) + " / 1" + suffixe());
      ajouter(r, ordinal, 1);
    } else if (c2 == "F1E?" || c2 == "F1E??") {
      ++ordinal;
      if (ordinal == 1) {
        numero = 0;
        rang = 1;
      } else {
        rang = rang == 0 ? 2 : rang + 1;
      }
      ecrire(s, r, 3, nombre(ordinal) + " / " + nombre(numero) + " - " + nombre(rang) + suffixe());
      ajouter(-r, ordinal, 0);
      if (rang == 2) {
        // The counted bar before the run becomes its first member.
        for (int32_t q = r - 1; q >= 1; --q) {
          const std::string& t = s.table.get(q, 2);
          if (!tl::startsWithTrimmed(t, "F1E")) continue;
          if (!finitPar(tl::trim(t), "!!"))
            ecrire(s, q, 3, nombre(ordinal - 1) + " / " + nombre(numero) + " - 1" + suffixe());
          break;
        }
      }
    } else if (c2 == "FR" || c2 == "fs") {
      ajouter(r, -(++phrases), 0);
    }
  }
  int32_t ligne = s.LigneCurseur;
  grille.Positionner(ligne);
}

void BarNumbering::BarreMesMajorite(std::string_view origine, const tl::Song& s, const Contexte& c,
                                    std::vector<std::string>* TypeEvenement) {
  suivi_.valide = false;
  const int32_t N = s.NbreLignes;
  const bool velo = origine == "Velo";
  if (origine == "Ecouter" || c.EtatDurees == kEtatDureesSansBarres) {
    NomsMesuresPartition.assign(static_cast<size_t>(std::max(N, 0)) + 1, std::string());
    NomsMesures.assign(static_cast<size_t>(std::max(N, 0)) + 1, std::string());
  }

  // The tracks: the entries between one start and the next (at most 1999).
  struct Piste {
    size_t debut = 0, nbre = 0;
  };
  std::vector<Piste> pistes;
  for (size_t i = 0; i < IndexBarres.size(); ++i) {
    if (IndexBarres[i].numero < 0) {
      if (pistes.size() == 1999) break;
      pistes.push_back({i + 1, 0});
    } else if (!pistes.empty()) {
      ++pistes.back().nbre;
    }
  }
  // Longest tracks first: the tracks that have an l-th bar line are a prefix.
  std::vector<size_t> ordre(pistes.size());
  std::iota(ordre.begin(), ordre.end(), size_t{0});
  std::stable_sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) { return pistes[a].nbre > pistes[b].nbre; });

  std::vector<size_t> evenementsBarre;
  if (velo && TypeEvenement) {
    const size_t taille = TypeEvenement->empty() ? 0 : TypeEvenement->size() - 1;
    const size_t fin = std::min(static_cast<size_t>(std::max(N, 0)), taille);
    for (size_t i = 1; i <= fin; ++i) {
      const std::string& t = (*TypeEvenement)[i];
      if (t == "F1E" || t.rfind("F1E!!", 0) == 0 || t == "F1E?" || t == "F1E??") evenementsBarre.push_back(i);
    }
  }

  int32_t o = 0, n = 0, rang = 0, relances = 0;
  size_t actives = ordre.size();
  for (size_t l = 0;; ++l) {
    while (actives > 0 && pistes[ordre[actives - 1]].nbre <= l) --actives;
    if (actives == 0) break;
    size_t U = 0, R = 0, C = 0;
    for (size_t k = 0; k < actives; ++k) {
      const EntreeBarre& e = IndexBarres[pistes[ordre[k]].debut + l];
      if (e.ligne < 0) ++U;
      if (e.genre == 2 || e.genre == -2) ++R;
      if (e.genre < 0) ++C;
    }
    const bool nonComptee = 2 * U > actives, relance = 2 * R > actives, cadence = 2 * C > actives;

    if (velo) {
      if (l < evenementsBarre.size() && (nonComptee || relance))
        (*TypeEvenement)[evenementsBarre[l]] = nonComptee ? "F1E?" : "F1E!!";
      continue;
    }

    std::string etiquette;
    if (nonComptee) {
      ++o;
      ++rang;
      if (o > 1) {
        // The bar before the run becomes its first member.
        std::string& avant = NomsMesuresPartition[static_cast<size_t>(o - 1)];
        std::string refait = nombre(o - 1) + " / " + nombre(n) + " - " + nombre(rang - 1);
        if (avant.find(" <> ") != std::string::npos) refait += " <> ";
        if (size_t p = avant.find("!!"); p != std::string::npos) refait += avant.substr(p);
        avant = std::move(refait);
      }
      etiquette = nombre(o) + " / " + nombre(n) + " - " + nombre(rang) + (cadence ? " <> " : "");
    } else if (relance) {
      ++o;
      n = 1;
      rang = 1;
      ++relances;
      etiquette = nombre(o) + (cadence ? " <> " : " / ") + "1";
    } else {
      ++o;
      ++n;
      rang = 1;
      etiquette = nombre(o) + " / " + nombre(n);
    }
    if (relances >= 1) etiquette += "  !!" + nombre(relances);
    if (NomsMesuresPartition.size() <= static_cast<size_t>(o)) NomsMesuresPartition.resize(static_cast<size_t>(o) + 1);
    NomsMesuresPartition[static_cast<size_t>(o)] = std::move(etiquette);
  }

  DerniereMesureComptee = velo ? 0 : o;
  lireNomsReference(s, c.PartitionChargee);
}

void BarNumbering::ChercherMesSansPointInterro(const tl::Song& s, bool PartitionChargee) {
  suivi_.valide = false;
  lireNomsReference(s, PartitionChargee);
}

int32_t BarNumbering::lireNomsReference(const tl::Song& s, bool PartitionChargee) {
  lignesNoms_.clear();
  attenteNoms_ = {};
  if (s.PisteReference <= 0) return -1;
  int32_t pistes = 0, r = 1;
  for (; r <= s.NbreLignes; ++r)
    if (estPiste(s.table.get(r, 1)) && ++pistes == s.PisteReference) break;
  if (r > s.NbreLignes) return -1;
  size_t k = 0;
  for (++r; r <= s.NbreLignes; ++r) {
    const std::string& c1 = s.table.get(r, 1);
    if (estPiste(c1)) break;
    if (!etiquetteLue(c1)) continue;
    ++k;
    lignesNoms_.push_back(r);
    if (PartitionChargee) continue;
    if (NomsMesures.size() <= k) NomsMesures.resize(k + 1);
    NomsMesures[k] = s.table.get(r, 2);
  }
  return static_cast<int32_t>(k);
}

// The rows of track `piste` (from 1): its "P" row and the last row before the
// next one (or NbreLignes); {0, 0} when the song has no such track. From the
// song's row index: the count line asks at every cursor move.
static std::pair<int32_t, int32_t> lignesPiste(const tl::Song& s, int32_t piste) {
  const tl::RowIndex& index = s.rowKinds();
  const int32_t n = s.NbreLignes;
  int32_t p = index.firstAtOrAfter(tl::Song::kTrackStart, 1);
  for (int32_t k = 1; p > 0 && p <= n && k < piste; ++k) p = index.firstAtOrAfter(tl::Song::kTrackStart, p + 1);
  if (p <= 0 || p > n) return {0, 0};
  const int32_t suivante = index.firstAtOrAfter(tl::Song::kTrackStart, p + 1);
  return {p, suivante > 0 && suivante <= n ? suivante - 1 : n};
}

int32_t BarNumbering::choisirPisteReference(const tl::Song& s) {
  const tl::RowIndex& index = s.rowKinds();
  int32_t meilleure = 0, plus = 0;
  for (int32_t piste = 1;; ++piste) {
    const auto [debut, fin] = lignesPiste(s, piste);
    if (debut == 0) break;
    const int32_t compte = index.count(tl::Song::kBarLine, debut + 1, fin);
    if (compte > plus) {
      plus = compte;
      meilleure = piste;
    }
  }
  return meilleure;
}

std::string BarNumbering::NbreMesures(tl::Song& s, int EcranCourant) const {
  const tl::RowIndex& index = s.rowKinds();
  if (EcranCourant == app::EcranDurees || EcranCourant == app::EcranEcoute || EcranCourant == app::EcranCalculEvenements) {
    if (s.PisteReference == 0) s.PisteReference = choisirPisteReference(s);
    if (s.PisteReference <= 0) return "0";
    const auto [debut, fin] = lignesPiste(s, s.PisteReference);
    const int32_t derniere = debut > 0 ? index.lastAtOrBefore(tl::Song::kBarLine, fin) : 0;
    return derniere > debut ? s.table.get(derniere, 2) : "0";
  }
  if (EcranCourant == app::EcranVelocites) {
    for (int32_t r = index.lastAtOrBefore(tl::Song::kBarEvent, s.NbreLignes); r >= 1;
         r = index.lastAtOrBefore(tl::Song::kBarEvent, r - 1)) {
      const std::string& c2 = s.table.get(r, 2);
      if (c2.find("F1E?") == std::string::npos) return s.table.get(r, 3);
    }
    return "0";
  }
  return std::string();
}

const std::string& BarNumbering::nomMesure(int32_t mesure, bool PartitionChargee) const {
  const auto& noms = PartitionChargee ? NomsMesuresPartition : NomsMesures;
  return mesure >= 0 && static_cast<size_t>(mesure) < noms.size() ? noms[static_cast<size_t>(mesure)] : kVide;
}

PositionMesure BarNumbering::mesureDeLigne(int32_t ligne) const {
  auto ligneIndex = [&](size_t k) { return std::abs(IndexBarres[k].ligne) + attenteIndex_.de(k); };
  const size_t apres = premierePosition(IndexBarres.size(), ligneIndex, ligne + 1);
  if (apres == 0) return {};
  const size_t i = apres - 1;
  auto debut = std::upper_bound(debutsPistes_.begin(), debutsPistes_.end(), i);
  PositionMesure p;
  if (debut == debutsPistes_.begin()) {
    p.ordinal = static_cast<int32_t>(i) + 1;
  } else {
    const size_t d = *(debut - 1);
    p.piste = -IndexBarres[d].numero;
    p.ordinal = static_cast<int32_t>(i - d);
    if (i == d) return p;  // the track start itself: no bar line yet
  }
  p.ligneBarre = ligneIndex(i);
  return p;
}

const std::vector<EntreeBarre>& BarNumbering::indexBarres() {
  if (attenteIndex_.active()) {
    for (size_t k = attenteIndex_.depuis; k < IndexBarres.size(); ++k) decalerEntree(IndexBarres[k], attenteIndex_.delta);
    attenteIndex_ = {};
  }
  return IndexBarres;
}

}  // namespace durations
