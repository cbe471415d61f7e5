/*
 * Turns a song's row table into the text of a .Qvx file, as quoted lines of fixed-width columns
 * that are scrambled with a key after the first two. ecrireQvx drives the writing: it works out
 * the counts, velocity bounds and mark pitches, then passes the rows one by one to an Ecrivain,
 * which gathers the whole text in a single buffer. The writing side takes the song as const,
 * whereas ordonnerMarqueurs and simplifierBarres rewrite its table in place. Rows are numbered
 * from 1, and a note-off names its note by row number, so code that moves rows must renumber those
 * references too.
 */
#include "phrases/FichierQvx.h"

#include <algorithm>
#include <bitset>
#include <unordered_map>

#include "common/Cp1252.h"
#include "common/FileNames.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "velocities/Brouilleur.h"
#include "velocities/DebutsPhrases.h"

namespace phrases {

namespace {

// "FM", "FM+", "FA", "FA+", "FA-".
bool estFonctionNote(std::string_view f) { return f == "FM" || f == "FM+" || f == "FA" || f == "FA+" || f == "FA-"; }

const std::string& cellule(const tl::Song& s, int32_t r, int c) { return s.table.get(r, c); }
// The view points into the table's cell, so it must not be used once that cell has been rewritten.
std::string_view fonction(const tl::Song& s, int32_t r) { return tl::trim(cellule(s, r, 2)); }

// A prefix test: a longer text that begins with "F1E" is a bar line as well, and simplifierBarres
// depends on that.
bool estBarre(std::string_view fct) { return tl::startsWithTrimmed(fct, "F1E"); }

// The row a note-off refers to (its code is that row's number); 0 for any
// other row.
int32_t noteOnDe(std::string_view fct, int32_t nbreLignes) {
  // Nine digits fit in an int32_t, so the conversion below cannot overflow.
  if (fct.empty() || fct.size() > 9) return 0;
  if (!std::all_of(fct.begin(), fct.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  const int32_t n = tl::ValInt(fct);
  return n >= 1 && n <= nbreLignes ? n : 0;
}

// A null vector, or a row beyond its end, reads as 0, so rows can be written without the computed
// arrays.
template <class V>
auto valeurDe(const V* v, int32_t r) -> typename V::value_type {
  return v && r >= 0 && static_cast<size_t>(r) < v->size() ? (*v)[static_cast<size_t>(r)] : 0;
}

// A field left-aligned, filled with blanks to its width.
void champ(std::string& ligne, std::string_view v, size_t largeur) {
  // A value wider than its column is not cut; it pushes the following columns to the right.
  ligne += v;
  if (v.size() < largeur) ligne.append(largeur - v.size(), ' ');
}

// Int(ticks × 500 / 240): the duration in ms.
int64_t enMs(int64_t ticks) {
  // Rounds down for negative values too, where plain division would round towards zero: 120 ticks
  // give 60000 / 240 = 250, and -1 tick gives -(739 / 240) = -3.
  const int64_t p = ticks * 500;
  return p >= 0 ? p / 240 : -((-p + 239) / 240);
}

// A key signature's velocity field: "#3" gives 3, "b2" gives -2.
std::string veloArmature(std::string_view velo) {
  velo = tl::trim(velo);
  if (velo.empty()) return {};
  std::string v(velo.substr(1));
  return velo.front() == 'b' ? "-" + v : v;
}

// Holds references and a view, not copies, so it must not outlive the content, song and key given
// to ecrireQvx. Text reaches `out` already converted to Windows-1252.
struct Ecrivain {
  const ContenuQvx& c;
  const tl::Song& s;
  std::string_view cle;
  std::string out;

  void plain(std::string_view ligne) {
    out += '"';
    out += ligne;
    out += "\"\r\n";
  }
  // Only the text between the quotes is scrambled; the quotes and the line end stay plain.
  void brouillee(std::string_view ligne) {
    out += '"';
    velocities::brouillerVers(out, ligne, cle);
    out += "\"\r\n";
  }

  // The row line of one row (20 characters; 10 for a bar line; an FI row
  // ends with its note text).
  void ligneLigne(std::string& l, int32_t r) {
    // The caller's buffer is reused from row to row, so it must be emptied first. The columns are
    // track 2, function 5, pitch 3, velocity 3 and duration 7, which makes the 20 characters.
    l.clear();
    const std::string_view piste = tl::trim(cellule(s, r, 1));
    champ(l, piste.empty() ? std::string_view("0") : piste, 2);
    const std::string_view fct = fonction(s, r);
    const std::string_view note = tl::trim(cellule(s, r, 3));
    const int32_t duree = valeurDe(c.DureeCalculee, r);
    const std::string ms = std::to_string(enMs(duree));
    // A duration below 1 leaves the column blank, except on a row with no function, note or
    // velocity, where the number is written even when it is 0.
    auto dureeCommune = [&] {
      const bool vide = fct.empty() && note.empty() && tl::trim(cellule(s, r, 4)).empty();
      champ(l, vide || duree >= 1 ? std::string_view(ms) : std::string_view(), 7);
    };
    if (estFonctionNote(fct)) {
      champ(l, fct, 5);
      champ(l, std::to_string(tl::ValInt(note)), 3);
      champ(l, std::to_string(valeurDe(c.VeloSortie, r)), 3);
      champ(l, ms, 7);
    } else if (const int32_t n = noteOnDe(fct, s.NbreLignes)) {
      // The file holds no row references: a note-off whose code is "12", with row 12 an "FM", is
      // written as "FMn".
      champ(l, std::string(fonction(s, n)) + "n", 5);
      champ(l, std::to_string(tl::ValInt(note)), 3);
      champ(l, "64", 3);
      champ(l, ms, 7);
    } else if (fct == "Ped" || fct == "Ped*") {
      champ(l, fct, 5);
      champ(l, note, 3);
      champ(l, fct == "Ped" ? "127" : "0", 3);
      dureeCommune();
    } else if (fct == "FMes") {
      champ(l, fct, 5);
      champ(l, "", 3);
      // Columns 4 and 5 of an FMes row are copied as they stand; column 5 is not a duration here
      // and is not converted to ms.
      champ(l, tl::trim(cellule(s, r, 4)), 3);
      champ(l, tl::trim(cellule(s, r, 5)), 7);
    } else if (fct == "FArm") {
      champ(l, fct, 5);
      champ(l, "", 3);
      champ(l, veloArmature(cellule(s, r, 4)), 3);
      dureeCommune();
    } else if (fct == "FLonB1" || fct == "FLonB2") {
      champ(l, fct.substr(1), 5);
      // The 6 blanks cover the pitch and velocity columns together.
      champ(l, "", 6);
      dureeCommune();
    } else if (estBarre(fct)) {
      champ(l, "F1E", 5);
      champ(l, std::to_string(tl::ValInt(cellule(s, r, 3))), 3);
    } else if (fct == "FI") {
      champ(l, fct, 5);
      // The text is neither trimmed nor padded, so the length of this line varies.
      l += cellule(s, r, 3);
    } else {
      champ(l, fct, 5);
      champ(l, "", 6);
      dureeCommune();
    }
  }

  // Same column widths as ligneLigne, with track 0; the two must change together.
  void ligneEntete(std::string_view fct, std::string_view note, std::string_view velo, std::string_view duree) {
    std::string l;
    champ(l, "0", 2);
    champ(l, fct, 5);
    champ(l, note, 3);
    champ(l, velo, 3);
    champ(l, duree, 7);
    brouillee(l);
  }

  // Two note-off style rows on one pitch, one for the melody and one for the accompaniment.
  void paireMarque(int32_t pitch) {
    for (std::string_view fct : {"FMn", "FAn"}) {
      std::string l;
      champ(l, velocities::kPisteMarqueQvx, 2);
      champ(l, fct, 5);
      champ(l, std::to_string(pitch), 3);
      champ(l, velocities::kVelociteMarqueQvx, 3);
      champ(l, velocities::kDureeMarqueQvx, 7);
      brouillee(l);
    }
  }
};

}  // namespace

// Counts the bytes as they will stand in the file: "é" takes two in UTF-8 but counts as one here.
size_t longueurQvx(std::string_view texte) { return tl::utf8ToCp1252(texte).size(); }

// Adds up the rows covered by each entry of the list, from its start to the start of the following
// phrase number, both included, or to the last row when that number is not found. With phrases 1,
// 2, 3 starting at rows 1, 11, 21 of 30, the last entry is not looked up, so the total is 11 + 20
// + 10 = 41.
int32_t compteLignesParcours(const tl::Song& s) {
  // Entry 0 is unused, hence the -1; an empty list gives -1 and neither loop runs.
  const int32_t n = std::min<int32_t>(s.NbreParcours, static_cast<int32_t>(s.ListeParcours.size()) - 1);
  auto phrase = [&](int32_t k) {
    return std::abs(static_cast<int64_t>(tl::ValInt(s.ListeParcours[static_cast<size_t>(k)])));
  };
  auto debut = [&](int32_t k) {
    return static_cast<size_t>(k) < s.DebutPhrases.size() ? int64_t{s.DebutPhrases[static_cast<size_t>(k)]} : 0;
  };
  // The first entry of each phrase among entries 1..n-1.
  std::unordered_map<int64_t, int32_t> premiere;
  // emplace keeps the entry already there, so a phrase that is repeated counts from its first
  // appearance.
  for (int32_t j = 1; j <= n - 1; ++j) premiere.emplace(phrase(j), j);
  int64_t total = 0;
  for (int32_t k = 1; k <= n; ++k) {
    const auto j = premiere.find(phrase(k) + 1);
    const int64_t fin = j != premiere.end() ? debut(j->second) : s.NbreLignes;
    // A phrase whose end lies before its start adds nothing instead of reducing the total.
    total += std::max<int64_t>(0, fin - debut(k) + 1);
  }
  return total == 0 ? s.NbreLignes : tl::clamp32(total);
}

// Lowest and highest velocity of all notes, then of the accompaniment alone. Melody notes at 40
// and 80 with one accompaniment note at 50 give 40, 80, 50, 50; equal bounds are spread by one, so
// the line reads "40 80 50 51", padded to 20 characters.
std::string ligneBornesVelocite(const tl::Song& s, const std::vector<int16_t>& veloSortie) {
  int32_t bas = 127, haut = 0, basA = 127, hautA = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const std::string_view fct = fonction(s, r);
    if (!estFonctionNote(fct)) continue;
    const int32_t v = valeurDe(&veloSortie, r);
    const bool accompagnement = fct.substr(0, 2) == "FA";
    // A velocity of 0 or less does not count as a lowest value; otherwise rows without a computed
    // velocity would pull the bound down to 0.
    if (v >= 1) {
      bas = std::min(bas, v);
      if (accompagnement) basA = std::min(basA, v);
    }
    haut = std::max(haut, v);
    if (accompagnement) hautA = std::max(hautA, v);
  }
  if (bas == haut) ++haut;
  if (basA == hautA) ++hautA;
  std::string l;
  for (int32_t v : {bas, haut, basA, hautA}) champ(l, std::to_string(v), 3);
  champ(l, "", 20 - l.size());
  return l;
}

// One pitch per pair of marks.
static_assert(velocities::kPairesMarqueQvx == 3);

// Walks down from the starting pitch and takes the first three that no note of the song uses.
// Places left unfilled keep the starting pitch, which must stay below 128 because the bitset's
// test throws beyond that.
std::array<int32_t, 3> pitchesMarque(const tl::Song& s) {
  std::bitset<128> pris;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    if (!estFonctionNote(fonction(s, r))) continue;
    const int32_t p = tl::ValInt(cellule(s, r, 3));
    if (p >= 0 && p < 128) pris.set(static_cast<size_t>(p));
  }
  std::array<int32_t, 3> pitches{velocities::kPitchMarqueQvx, velocities::kPitchMarqueQvx,
                                 velocities::kPitchMarqueQvx};
  size_t k = 0;
  for (int32_t p = velocities::kPitchMarqueQvx; p >= 0 && k < pitches.size(); --p)
    if (!pris.test(static_cast<size_t>(p))) pitches[k++] = p;
  return pitches;
}

// The order of the sections is part of the format: title and author, counts and bounds, the phrase
// list, header rows, the rows, then the instrumentation, with closing words between them. `c.song`
// must not be null; the velocity and duration arrays may be.
std::string ecrireQvx(const ContenuQvx& c, std::string_view cle) {
  const tl::Song& s = *c.song;
  Ecrivain e{c, s, cle, {}};
  const int32_t n = s.NbreLignes;
  e.out.reserve(static_cast<size_t>(std::max(n, 0)) * 26 + 4096);

  // The two plain lines; a double quote cannot stand in a quoted line.
  auto sansGuillemet = [](std::string t) {
    std::replace(t.begin(), t.end(), '"', '\'');
    return t;
  };
  e.plain(sansGuillemet(tl::utf8ToCp1252(s.TitreChanson) + "+=" + tl::utf8ToCp1252(c.Instrumentation)));
  std::string auteur = tl::utf8ToCp1252(s.AuteurChanson);
  // The cut comes after the conversion, when one byte is one character, so it cannot split an
  // accented letter.
  if (auteur.size() > 227) auteur = std::string(tl::trim(std::string_view(auteur).substr(0, 227)));
  e.plain(sansGuillemet(auteur));

  e.brouillee(std::string(velocities::kMotsMarqueurs) + std::to_string(int64_t{n} + velocities::kDecalageComptesQvx));
  e.brouillee(std::to_string(int64_t{compteLignesParcours(s)} + velocities::kDecalageComptesQvx));
  e.brouillee(ligneBornesVelocite(s, c.VeloSortie ? *c.VeloSortie : std::vector<int16_t>{}));
  e.brouillee("0");
  // The same limit as in compteLignesParcours, so the count written above and the entries listed
  // here cover the same list.
  const int32_t parcours = std::min<int32_t>(s.NbreParcours, static_cast<int32_t>(s.ListeParcours.size()) - 1);
  for (int32_t k = 1; k <= parcours; ++k) e.brouillee(tl::utf8ToCp1252(s.ListeParcours[static_cast<size_t>(k)]));
  e.brouillee(c.ParcoursEtoile ? "FinDePRM*" : "FinDePRM");

  // Header rows: the melody's range and the key signatures between two "FR".
  int32_t bas = 127, haut = 1;
  // Views into the table's cells, valid because nothing here modifies the song. Each distinct
  // signature is kept once, in order of appearance.
  std::vector<std::string_view> armatures;
  for (int32_t r = 1; r <= n; ++r) {
    const std::string_view fct = fonction(s, r);
    if (fct == "FM" || fct == "FM+") {
      const int32_t p = tl::ValInt(cellule(s, r, 3));
      bas = std::min(bas, p);
      haut = std::max(haut, p);
    } else if (fct == "FArm") {
      const std::string_view a = cellule(s, r, 4);
      if (std::find(armatures.begin(), armatures.end(), a) == armatures.end()) armatures.push_back(a);
    }
  }
  e.ligneEntete("FR", "", "", "");
  e.ligneEntete("FM", std::to_string(bas), "64", "120");
  e.ligneEntete("FM", std::to_string(haut), "64", "120");
  // A song without a key signature still gets one FArm row, with the value 0.
  if (armatures.empty()) e.ligneEntete("FArm", "", "0", "");
  for (std::string_view a : armatures) e.ligneEntete("FArm", "", veloArmature(a), "");
  e.ligneEntete("FR", "", "", "");

  // The rows, with the origin marks.
  const std::array<int32_t, velocities::kPairesMarqueQvx> seuils{n / 4, n / 3, n / 2};
  const std::array<int32_t, 3> pitches = pitchesMarque(s);
  size_t marque = 0;
  std::string ligne;
  ligne.reserve(64);
  // An "FR" in row 1 is skipped, since the header has just written one.
  for (int32_t r = fonction(s, 1) == "FR" ? 2 : 1; r <= n; ++r) {
    // With 100 rows the thresholds are 25, 33 and 50, so the pairs go before rows 26, 34 and 51. A
    // bar line there delays the pair to the next other row, and a row receives at most one pair.
    if (marque < seuils.size() && r > seuils[marque] && !estBarre(fonction(s, r))) {
      e.paireMarque(pitches[marque]);
      ++marque;
    }
    e.ligneLigne(ligne, r);
    e.brouillee(tl::utf8ToCp1252(ligne));
  }
  for (std::string_view l : {"FinDesNotes", "DebutDeNumMes", "FinDeNumMes", "DebutMultiPiste"}) e.brouillee(l);
  const std::string instrumentation = tl::utf8ToCp1252(c.Instrumentation);
  // Pieces of 5 characters, 53 at most: 12 characters make lines of 5, 5 and 2.
  for (size_t k = 0; k < 53 && k * 5 < instrumentation.size(); ++k) e.brouillee(instrumentation.substr(k * 5, 5));
  e.brouillee("FinMultiPiste");
  // `out` is a member, not a local variable, so without the move the whole text would be copied.
  return std::move(e.out);
}

// --- Marker rows ------------------------------------------------------------

namespace {

// Row numbers held in a mark (its leading number and the number after each
// "!") replaced through `nouvelle` (old row -> new row).
void renumeroterMarque(std::string& marque, const std::vector<int32_t>& nouvelle) {
  // Replaces the digits starting at `debut`. No digits, more than nine, or a number that is not a
  // row leaves the mark as it is.
  auto renumeroter = [&](size_t debut) {
    size_t fin = debut;
    while (fin < marque.size() && marque[fin] >= '0' && marque[fin] <= '9') ++fin;
    if (fin == debut || fin - debut > 9) return;
    const int64_t v = std::stoll(marque.substr(debut, fin - debut));
    if (v < 1 || static_cast<size_t>(v) >= nouvelle.size()) return;
    marque.replace(debut, fin - debut, std::to_string(nouvelle[static_cast<size_t>(v)]));
  };
  renumeroter(0);
  // The search runs on the text as already changed; a replacement lies after its "!", so position
  // `i` stays right even when the number grows longer.
  for (size_t i = marque.find('!'); i != std::string::npos; i = marque.find('!', i + 1)) renumeroter(i + 1);
}

// Per-row values put in the rows' new order (ordre[p]: the row now at place
// p); entries past the rows stay.
template <class T>
void suivreOrdre(std::vector<T>* v, const std::vector<int32_t>& ordre) {
  if (!v) return;
  // A copy is needed because places are overwritten while later ones still have to read the old
  // values.
  const std::vector<T> avant = *v;
  for (size_t p = 1; p < ordre.size() && p < v->size(); ++p) {
    const auto r = static_cast<size_t>(ordre[p]);
    (*v)[p] = r < avant.size() ? avant[r] : T{};
  }
}

}  // namespace

// Within each run of silent rows that holds a phrase mark, moves a bar line, an FMes and an FArm
// found before the last mark to just after it. Only the permutation `ordre` changes during the
// walk; the table, the marks and the per-row arrays follow at the end, so that they stay in step.
void ordonnerMarqueurs(tl::Song& s, const ValeursLignes& valeurs) {
  const int32_t n = s.NbreLignes;
  if (n < 2) return;
  // ordre[p]: the row now at place p. The table is rewritten once at the end.
  std::vector<int32_t> ordre(static_cast<size_t>(n) + 1);
  for (int32_t p = 0; p <= n; ++p) ordre[static_cast<size_t>(p)] = p;
  auto fct = [&](int32_t p) { return fonction(s, ordre[static_cast<size_t>(p)]); };
  // FMes is excluded because its column 5 is not a duration and would make the row seem to sound.
  auto sonne = [&](int32_t p) {
    const int32_t r = ordre[static_cast<size_t>(p)];
    return tl::Val(cellule(s, r, 5)) > 0 && fonction(s, r) != "FMes";
  };
  // The row at place `de` goes to place `a`; the rows between move up.
  auto deplacer = [&](int32_t de, int32_t a) {
    // Needs `de` <= `a`. Moving place 2 to 5 turns rows 2, 3, 4, 5 into 3, 4, 5, 2.
    std::rotate(ordre.begin() + de, ordre.begin() + de + 1, ordre.begin() + a + 1);
  };
  bool deplace = false;
  int32_t dernierSonne = 0;  // the last sounding row before the walk's place
  for (int32_t i = 2; i <= n; ++i) {
    if (!estMarquePhrase(fct(i))) {
      if (sonne(i)) dernierSonne = i;
      continue;
    }
    // Starts at 2 at the earliest, so row 1 never moves. The mark at `i` always lies between
    // `debut` and `fin`, which guarantees that `p` is set below.
    const int32_t debut = std::max(dernierSonne + 1, 2);
    int32_t fin = debut;
    while (fin < n && !sonne(fin)) ++fin;
    int32_t p = 0;
    for (int32_t q = debut; q <= fin; ++q)
      if (estMarquePhrase(fct(q))) p = q;
    // `p` stays fixed while the mark slides up, so each row moved lands behind the one before:
    // bar, FMes, FArm, mark becomes mark, bar, FMes, FArm. Changing the order of the kinds changes
    // that result.
    for (int genre = 0; genre < 3; ++genre) {
      int32_t trouve = 0;
      for (int32_t q = debut; q < p; ++q) {
        const std::string_view f = fct(q);
        const bool ok = genre == 0 ? estBarre(f) : genre == 1 ? f == "FMes" : f == "FArm";
        if (!ok) continue;
        trouve = q;
        if (genre == 0) break;  // the first bar line; the last of the others
      }
      if (trouve > 0) {
        deplacer(trouve, p);
        deplace = true;
      }
    }
    if (sonne(fin)) dernierSonne = fin;
    // The run is finished, so the walk resumes after it and does not treat a second mark in the
    // same run again.
    i = fin;
  }
  if (!deplace) return;

  std::vector<int32_t> nouvelle(static_cast<size_t>(n) + 1, 0);
  // The inverse of `ordre`: if row 2 went to place 5, nouvelle[2] is 5 and row 3 now has number 2.
  for (int32_t p = 1; p <= n; ++p) nouvelle[static_cast<size_t>(ordre[static_cast<size_t>(p)])] = p;
  // All cells are copied before any is written, because a place's new content may come from a row
  // that has already been overwritten.
  std::vector<std::array<std::string, 7>> lignes(static_cast<size_t>(n) + 1);
  std::vector<std::string> marques(static_cast<size_t>(n) + 1);
  for (int32_t r = 1; r <= n; ++r) {
    for (int c = 1; c <= 7; ++c) lignes[static_cast<size_t>(r)][static_cast<size_t>(c - 1)] = cellule(s, r, c);
    if (static_cast<size_t>(r) < s.MarquesLigne.size()) marques[static_cast<size_t>(r)] = s.MarquesLigne[static_cast<size_t>(r)];
  }
  for (int32_t p = 1; p <= n; ++p) {
    const auto r = static_cast<size_t>(ordre[static_cast<size_t>(p)]);
    std::array<std::string, 7>& l = lignes[r];
    // `l` counts from 0, so l[1] is column 2, the function. A note-off must follow its note to the
    // new row number, or it would end another note.
    if (const int32_t on = noteOnDe(tl::trim(l[1]), n)) l[1] = std::to_string(nouvelle[static_cast<size_t>(on)]);
    for (int c = 1; c <= 7; ++c) s.table.set(p, c, std::move(l[static_cast<size_t>(c - 1)]));
    if (static_cast<size_t>(p) < s.MarquesLigne.size()) {
      renumeroterMarque(marques[r], nouvelle);
      s.MarquesLigne[static_cast<size_t>(p)] = std::move(marques[r]);
    }
  }
  suivreOrdre(valeurs.VeloSortie, ordre);
  suivreOrdre(valeurs.DureeCalculee, ordre);
}

// Cuts longer bar-line functions in the table itself down to "F1E"; whatever followed those
// letters is lost. `f` points into the cell being replaced and must not be read after the set.
void simplifierBarres(tl::Song& s) {
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const std::string_view f = fonction(s, r);
    if (estBarre(f) && f.size() > 3) s.table.set(r, 2, "F1E");
  }
}

std::string cheminQvx(const std::string& choisi, bool* avertir) { return tl::withOwnExtension(choisi, ".Qvx", avertir); }

}  // namespace phrases
