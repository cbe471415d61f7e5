#include "durations/BarNumbering.h"

#include <algorithm>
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
  IndexBarres.clear();
  debutsPistes_.clear();
  DerniereBarre = 0;
  int32_t curseur = s.LigneCurseur;

  // Every bar line and track start into the index; a track whose first note,
  // rest or warning has no bar line before it gets one.
  int32_t piste = 0, numero = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    bool cadence = false;
    const std::string_view c1 = sansCadence(s.table.get(r, 1), cadence);
    const bool premierBarre = !c1.empty() && c1[0] == '!';
    if (premierBarre && (c1.size() < 2 || (c1[1] != '!' && c1[1] != '?'))) {
      ajouter(r, ++numero, cadence ? -1 : 1);
      DerniereBarre = r;
    } else if (c1.find("!!") != std::string_view::npos) {
      ajouter(r, ++numero, cadence ? -2 : 2);
      DerniereBarre = r;
    } else if (premierBarre) {
      ajouter(-r, numero == 0 ? 1 : numero, cadence ? -3 : 3);
      DerniereBarre = r;
    } else if (c1 == "P") {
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
  if (s.NbreLignes > 0) ChercherMesSansPointInterro(s, c.PartitionChargee);

  s.LigneCurseur = curseur;
  grille.PeintureGrilleEnCours(false);
}

void BarNumbering::comptageVelocites(tl::Song& s, GrillePort& grille) {
  IndexBarres.clear();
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
  ChercherMesSansPointInterro(s, c.PartitionChargee);
}

void BarNumbering::ChercherMesSansPointInterro(const tl::Song& s, bool PartitionChargee) {
  if (s.PisteReference <= 0) return;
  int32_t pistes = 0, r = 1;
  for (; r <= s.NbreLignes; ++r)
    if (estPiste(s.table.get(r, 1)) && ++pistes == s.PisteReference) break;
  if (r > s.NbreLignes) return;
  size_t k = 0;
  for (++r; r <= s.NbreLignes; ++r) {
    const std::string& c1 = s.table.get(r, 1);
    if (estPiste(c1)) break;
    if (c1.find('!') == std::string::npos || c1.find('?') != std::string::npos) continue;
    ++k;
    if (PartitionChargee) continue;
    if (NomsMesures.size() <= k) NomsMesures.resize(k + 1);
    NomsMesures[k] = s.table.get(r, 2);
  }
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
  auto apres = std::upper_bound(IndexBarres.begin(), IndexBarres.end(), ligne,
                                [](int32_t l, const EntreeBarre& e) { return l < std::abs(e.ligne); });
  if (apres == IndexBarres.begin()) return {};
  const size_t i = static_cast<size_t>(apres - IndexBarres.begin()) - 1;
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
  p.ligneBarre = std::abs(IndexBarres[i].ligne);
  return p;
}

}  // namespace durations
