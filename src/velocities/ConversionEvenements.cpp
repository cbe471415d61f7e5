// TODO(events): a plain stand-in for the event timeline and the merged list
// of the velocities screen, enough for simple songs (notes, rests, chords
// ending together, bar lines and signatures); the events library replaces it.
#include <algorithm>
#include <map>

#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/Cellules.h"
#include "velocities/Conversion.h"

namespace velocities {

namespace {

// Signatures and bar lines carry kNoteOn as well, so only the pitch range (20000 and up) tells
// them from real notes.
constexpr int32_t kNoteOn = 1, kNoteOff = 2;

// Times count from the start of the track and become gaps between events once sorted. For markers,
// velocite holds other data: the figure after the slash of a time signature, or the rank of a bar
// line.
struct Evt {
  int64_t temps = 0;
  int ordre = 0;  // note-offs first within an instant, then the rows in order
  int32_t piste = 0, genre = kNoteOn, hauteur = 0, velocite = 0;
};

// The underscore put in front of both strings makes the match cover a whole number: in "12_3_",
// track 3 is found but track 2 is not.
bool estMuette(const std::string& muettes, int piste) {
  const std::string cle = std::to_string(piste) + "_";
  return ("_" + muettes).find("_" + cle) != std::string::npos;
}

}  // namespace

// Picks the reference track, collects each track's events at absolute ticks, then sorts them and
// writes them to s.evenements as 1-based arrays holding gaps instead of times. Returns false,
// leaving s and r untouched, when the song has no rows.
bool construireEvenements(tl::Song& s, const std::string& pistesMuettes, EvenementsPistes& r) {
  const tl::TableGrille& t = s.table;
  const int32_t n = s.NbreLignes;
  if (n < 1) return false;
  // The reference track: the most bar lines.
  std::vector<int> barres(1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    if (durations::estPiste(t.get(i, 1))) barres.push_back(0);
    else if (durations::estBarre(t.get(i, 1)) && barres.size() > 1) ++barres.back();
  }
  int reference = 0;
  // On a tie the earlier track stays the reference; with no bar line at all, track 1 is taken.
  for (size_t p = 1; p < barres.size(); ++p)
    if (barres[p] > 0 && (reference == 0 || barres[p] > barres[static_cast<size_t>(reference)]))
      reference = static_cast<int>(p);
  if (reference == 0) reference = 1;

  std::vector<std::vector<Evt>> pistes(1);
  std::vector<int64_t> fins(1, 0);
  int64_t temps = 0;
  int compteBarres = 0;
  bool cadence = false;
  int32_t ligneDuree = 0;  // the chord's first own duration
  for (int32_t i = 1; i <= n; ++i) {
    const std::string& c1 = t.get(i, 1);
    const int piste = static_cast<int>(pistes.size()) - 1;
    if (durations::estPiste(c1)) {
      pistes.emplace_back();
      fins.push_back(0);
      temps = 0;
      compteBarres = 0;
      cadence = false;
      continue;
    }
    if (piste < 1) continue;
    std::vector<Evt>& ev = pistes.back();
    // Note-ons and markers sort by row within an instant; note-offs use -i below, so they come out
    // in reverse row order.
    const int ordre = 2 * i + 1;
    if (tl::trim(c1) == "M") {
      if (piste == reference) {
        const std::string& c2 = t.get(i, 2);
        const size_t barre = c2.find('/');
        // Signatures are taken from the reference track alone, so the merged list doesn't repeat
        // them. The 20000 offset is taken off again in fusionnerEvenements.
        ev.push_back({temps, ordre, piste, kNoteOn, 20000 + tl::ValInt(c2),
                      barre == std::string::npos ? 0 : static_cast<int32_t>(tl::CLng(tl::Val(c2.substr(barre + 1))))});
      }
    } else if (tl::startsWithTrimmed(c1, "K")) {
      if (piste == reference) {
        const std::string k(tl::trim(c1));
        const int32_t nb = k.size() > 2 ? k[2] - '0' : 0;
        // Flats go below 30000 and other signs above: "Kb3" gives 29997, "K#2" gives 30002.
        ev.push_back({temps, ordre, piste, kNoteOn, k.size() > 1 && k[1] == 'b' ? 30000 - nb : 30000 + nb, 0});
      }
    } else if (durations::estBarre(c1)) {
      // 24001 marks a bar ending in "<>", 24002 the next bar without it, 24000 the others.
      int32_t code = 24000;
      if (tl::trimRight(c1).ends_with("<>")) {
        code = 24001;
        cadence = true;
      } else if (cadence) {
        code = 24002;
        cadence = false;
      }
      ev.push_back({temps, ordre, piste, kNoteOn, code, ++compteBarres});
    } else if (tl::Val(c1) > 0) {
      // A row without its own duration in column 2 reuses the last one found, which lets chord
      // notes end together. Column 3 alone moves the clock: with 480 then 0 ticks, the next row
      // starts at the same instant.
      if (durations::positif(t.get(i, 2))) ligneDuree = i;
      const int64_t propre = ligneDuree > 0 ? durations::ticks(t.get(ligneDuree, 2)) : 0;
      const int32_t code = tl::ValInt(c1);
      ev.push_back({temps, ordre, piste, kNoteOn, code, 63});
      ev.push_back({temps + propre, -i, piste, kNoteOff, code, 64});
      temps += durations::ticks(t.get(i, 3));
      fins.back() = std::max(fins.back(), temps);
    }
  }
  tl::ListeEvenements& e = s.evenements;
  // A row adds two events at most, so 5 * n slots are enough and the k < taille test below is only
  // a guard.
  const int32_t taille = 5 * n;
  e.clear();
  e.resize(taille);
  int32_t k = 0;
  for (size_t p = 1; p < pistes.size(); ++p) {
    std::vector<Evt>& ev = pistes[p];
    std::stable_sort(ev.begin(), ev.end(), [](const Evt& x, const Evt& y) {
      if (x.temps != y.temps) return x.temps < y.temps;
      const bool offX = x.genre == kNoteOff, offY = y.genre == kNoteOff;
      if (offX != offY) return offX;
      return x.ordre < y.ordre;
    });
    // Nothing after the track's last note.
    while (!ev.empty() && ev.back().hauteur >= 20000) ev.pop_back();
    const bool muette = estMuette(pistesMuettes, static_cast<int>(p));
    for (size_t j = 0; j < ev.size() && k < taille; ++j) {
      ++k;
      // The gap runs to the next event, and for the last one to the end of the track. A note held
      // from 0 to 480 in a track ending at 960 gives 480 for its note-on and 480 for its note-off.
      const int64_t suivant = j + 1 < ev.size() ? ev[j + 1].temps : std::max(fins[p], ev[j].temps);
      int32_t duree = static_cast<int32_t>(suivant - ev[j].temps);
      // A muted track keeps its events but runs through them at 2 ticks each; zero gaps stay zero
      // so chords remain together.
      if (muette && duree >= 1) duree = 2;
      e.PisteEvenement[static_cast<size_t>(k)] = ev[j].piste;
      e.TypeEvenement[static_cast<size_t>(k)] = ev[j].genre;
      e.HauteurEvenement[static_cast<size_t>(k)] = ev[j].hauteur;
      e.VelociteEvenement[static_cast<size_t>(k)] = ev[j].velocite;
      e.DureeEvenement[static_cast<size_t>(k)] = duree;
    }
    // An empty track repeats the previous end, which gives the merge an empty range.
    if (p < e.FinPiste.size()) e.FinPiste[p] = k;
  }
  r.taille = taille;
  r.pisteCourante = static_cast<int>(pistes.size()) - 1;
  r.pisteReference = reference;
  return true;
}

// Needs the per-track list from construireEvenements and replaces it with the merged one, so that
// list must be rebuilt before another merge. genres is 1-based, in step with the event arrays.
bool fusionnerEvenements(tl::Song& s, int pisteCourante, const std::vector<int>& pistesChoisies,
                         std::vector<std::string>& genres, int32_t& nbre) {
  tl::ListeEvenements& e = s.evenements;
  struct Fusion {
    int64_t temps;
    int32_t piste, genre, hauteur, velocite, index;
    int64_t fin;
  };
  std::vector<Fusion> tous;
  int32_t debut = 1;
  for (int p = 1; p <= pisteCourante && static_cast<size_t>(p) < e.FinPiste.size(); ++p) {
    // Summing the gaps restores absolute times, because a track's first event is at tick 0.
    int64_t temps = 0;
    for (int32_t i = debut; i <= e.FinPiste[static_cast<size_t>(p)]; ++i) {
      const size_t u = static_cast<size_t>(i);
      tous.push_back({temps, p, e.TypeEvenement[u], e.HauteurEvenement[u], e.VelociteEvenement[u], i,
                      temps + e.DureeEvenement[u]});
      temps += e.DureeEvenement[u];
    }
    debut = e.FinPiste[static_cast<size_t>(p)] + 1;
  }
  // Note-offs come first so that a pitch struck again at the same instant is closed before it
  // reopens. The stable sort otherwise keeps track order.
  std::stable_sort(tous.begin(), tous.end(), [](const Fusion& x, const Fusion& y) {
    if (x.temps != y.temps) return x.temps < y.temps;
    return (x.genre == kNoteOff) > (y.genre == kNoteOff);
  });
  // Bound notes and repeated bar counts go; the song starts with its first note.
  std::vector<Fusion> garde;
  std::map<int32_t, bool> barresVues;
  for (const Fusion& f : tous) {
    if (f.hauteur == 127) continue;
    // Here velocite is the bar's rank in its track, so bar 3 is kept from the first track that
    // reaches it and dropped from the others.
    if (f.hauteur >= 24000 && f.hauteur <= 24002 && f.velocite >= 1) {
      if (barresVues[f.velocite]) continue;
      barresVues[f.velocite] = true;
    }
    garde.push_back(f);
  }
  const int32_t n = static_cast<int32_t>(garde.size());
  genres.assign(static_cast<size_t>(n) + 1, std::string());
  tl::ListeEvenements fusion;
  fusion.resize(std::max(n, 1));
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> ouvertes;  // (track, pitch) -> note-ons sounding
  const int64_t premiereNote = [&] {
    for (const Fusion& f : garde)
      if (f.hauteur < 128 && f.genre == kNoteOn) return f.temps;
    return int64_t{0};
  }();
  for (int32_t i = 1; i <= n; ++i) {
    const Fusion& f = garde[static_cast<size_t>(i - 1)];
    const size_t u = static_cast<size_t>(i);
    const bool melodie = f.piste < static_cast<int>(pistesChoisies.size()) && pistesChoisies[static_cast<size_t>(f.piste)] == 1;
    int32_t hauteur = f.hauteur, velocite = f.velocite;
    std::string genre;
    // The ranges are tested from the top down; a key signature would otherwise fall into the bar
    // line branch. 29997 becomes -3.
    if (f.hauteur >= 30000 - 7 && f.hauteur <= 30000 + 7) {
      genre = "FArm";
      hauteur = f.hauteur - 30000;
    } else if (f.hauteur >= 24000) {
      genre = "F1E";
      hauteur = 0;
      velocite = 0;
    } else if (f.hauteur >= 20000) {
      genre = "FMes";
      hauteur = f.hauteur - 20000;
    } else if (f.genre == kNoteOn) {
      genre = melodie ? "FM" : "FA";
      ouvertes[{f.piste, f.hauteur}].push_back(i);
    } else {
      // A note-off gets as its genre the index of the oldest open note-on of the same track and
      // pitch: with note-ons at 4 and 9, the first note-off gets "4".
      auto& pile = ouvertes[{f.piste, f.hauteur}];
      if (!pile.empty()) {
        genre = std::to_string(pile.front());
        pile.erase(pile.begin());
      } else {
        genre = melodie ? "NoffM" : "NoffA";
      }
    }
    genres[u] = genre;
    fusion.PisteEvenement[u] = f.piste;
    fusion.HauteurEvenement[u] = hauteur;
    fusion.VelociteEvenement[u] = velocite;
    // garde is 0-based and i 1-based, so garde[u] is already the next event.
    const int64_t suivant = i < n ? garde[u].temps : std::max(f.temps, f.fin);
    // Events ahead of the first note take no time, which removes any leading silence.
    fusion.DureeEvenement[u] = f.temps < premiereNote ? 0 : static_cast<int32_t>(suivant - f.temps);
  }
  fusion.FinPiste[1] = n;
  e = std::move(fusion);
  nbre = n;
  return true;
}

}  // namespace velocities
