// From the per-track event list to the merged list of the velocities
// screen: melody and accompaniment marked, tracks merged in time, keys
// struck again and keys shared by both parts resolved, events of one
// instant put in order, bar lines and signatures turned into their kinds.
//
// Each pass is linear (or n log n): moves go through a linked list or one
// relayout instead of shifting the arrays once per move, and the links are
// renumbered once per pass.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/Numbers.h"
#include "velocities/Evenements.h"

namespace velocities {

std::string texteGenre(int32_t genre) {
  if (genre < 0) return std::to_string(-static_cast<int64_t>(genre));
  switch (genre) {
    case GenreNoteOn: return "NoteOn";
    case GenreNoteOff: return "NoteOff";
    case GenrePed: return "Ped";
    case GenrePedRelache: return "Ped*";
    case GenreFM: return "FM";
    case GenreFMPlus: return "FM+";
    case GenreFA: return "FA";
    case GenreFAPlus: return "FA+";
    case GenreFAMoins: return "FA-";
    case GenreNoffM: return "NoffM";
    case GenreNoffA: return "NoffA";
    case GenreF1E: return "F1E";
    case GenreFMes: return "FMes";
    case GenreFArm: return "FArm";
    case GenreZero: return "0";
    default: return "";
  }
}

std::vector<std::string> textesGenres(const tl::ListeEvenements& e, int32_t n) {
  n = std::clamp(n, 0, e.count());
  std::vector<std::string> textes(static_cast<size_t>(n) + 1);
  for (int32_t i = 1; i <= n; ++i) textes[static_cast<size_t>(i)] = texteGenre(e.TypeEvenement[static_cast<size_t>(i)]);
  return textes;
}

void Swaper(tl::ListeEvenements& e, int32_t x, int32_t z, int mode, int32_t libre) {
  const auto n = e.count();
  if (x < 1 || z < 1 || libre < 0 || x > n || z > n || libre > n || x == z) return;
  auto echanger = [&](std::vector<int32_t>& v) {
    v[static_cast<size_t>(libre)] = v[static_cast<size_t>(x)];
    v[static_cast<size_t>(x)] = v[static_cast<size_t>(z)];
    v[static_cast<size_t>(z)] = v[static_cast<size_t>(libre)];
  };
  echanger(e.PisteEvenement);
  echanger(e.TypeEvenement);
  echanger(e.HauteurEvenement);
  echanger(e.VelociteEvenement);
  if (mode > 0) echanger(e.DureeEvenement);
}

namespace {

using Vec = std::vector<int32_t>;
inline size_t u(int32_t i) { return static_cast<size_t>(i); }

// The event columns of a list being merged, from 1.
struct Colonnes {
  Vec& T;  // kind
  Vec& P;  // track
  Vec& H;  // code
  Vec& V;  // velocity
  Vec& D;  // duration
  Vec& Tp; // tempo (the MIDI import: each event's place in the file, moved with it)
};

Colonnes colonnes(tl::ListeEvenements& e) {
  return {e.TypeEvenement, e.PisteEvenement, e.HauteurEvenement, e.VelociteEvenement, e.DureeEvenement,
          e.TempoEvenement};
}

void blanchir(Colonnes& c, int32_t k) {
  c.P[u(k)] = 0;
  c.T[u(k)] = GenreVide;
  c.H[u(k)] = 0;
  c.V[u(k)] = 0;
}

// Two events change places; their durations stay.
void echanger(Colonnes& c, int32_t x, int32_t z) {
  std::swap(c.T[u(x)], c.T[u(z)]);
  std::swap(c.P[u(x)], c.P[u(z)]);
  std::swap(c.H[u(x)], c.H[u(z)]);
  std::swap(c.V[u(x)], c.V[u(z)]);
  std::swap(c.Tp[u(x)], c.Tp[u(z)]);
}

bool estNoteOnNote(const Colonnes& c, int32_t k, int32_t bas = 0) {
  return estGenreNote(c.T[u(k)]) && c.H[u(k)] >= bas && c.H[u(k)] <= 126;
}
bool estBarreCode(int32_t code) { return code >= kCodeBarre && code <= kCodeBarreApresCadence; }

// Puts events 1..n in the order `ordre` (old indexes), every column moved
// with its event, the links following. `tampon`: scratch space, reused.
void reordonner(Colonnes& c, const Vec& ordre, bool avecDurees, Vec& tampon) {
  const auto n = static_cast<int32_t>(ordre.size());
  auto appliquer = [&](Vec& v) {
    tampon.assign(v.begin(), v.begin() + n + 1);
    for (int32_t k = 1; k <= n; ++k) v[u(k)] = tampon[u(ordre[u(k - 1)])];
  };
  appliquer(c.T);
  appliquer(c.P);
  appliquer(c.H);
  appliquer(c.V);
  appliquer(c.Tp);
  if (avecDurees) appliquer(c.D);
  tampon.assign(u(n) + 1, 0);  // new index of each old one
  for (int32_t k = 1; k <= n; ++k) tampon[u(ordre[u(k - 1)])] = k;
  for (int32_t k = 1; k <= n; ++k)
    if (estLien(c.T[u(k)]) && lienVers(c.T[u(k)]) <= n) c.T[u(k)] = genreLien(tampon[u(lienVers(c.T[u(k)]))]);
}

// Keeps the events of 1..n whose flag is false, in order; a link to a
// removed event takes the index of the next event kept. Returns the new n.
int32_t retirer(Colonnes& c, int32_t n, const std::vector<bool>& oter) {
  Vec nouvel(u(n) + 2, 0);
  int32_t w = 0;
  for (int32_t r = 1; r <= n; ++r) {
    nouvel[u(r)] = w + 1;
    if (oter[u(r)]) continue;
    ++w;
    if (w != r) {
      c.T[u(w)] = c.T[u(r)];
      c.P[u(w)] = c.P[u(r)];
      c.H[u(w)] = c.H[u(r)];
      c.V[u(w)] = c.V[u(r)];
      c.D[u(w)] = c.D[u(r)];
      c.Tp[u(w)] = c.Tp[u(r)];
    }
  }
  for (int32_t k = 1; k <= w; ++k)
    if (estLien(c.T[u(k)]) && lienVers(c.T[u(k)]) <= n) c.T[u(k)] = genreLien(nouvel[u(lienVers(c.T[u(k)]))]);
  for (int32_t k = w + 1; k <= n; ++k) {
    blanchir(c, k);
    c.D[u(k)] = 0;
    c.Tp[u(k)] = 0;
  }
  return w;
}

// Merges the tracks in time: the list built so far with each next track in
// turn; at equal times the side that gave the last event goes on.
// Returns the order of the events and their times.
Vec fusionner(const tl::ListeEvenements& e, int pistes, std::vector<int64_t>& temps, int64_t& fin) {
  const int32_t total = e.FinPiste[u(pistes)];
  temps.assign(u(total) + 1, 0);
  fin = 0;
  Vec ordre, suivant;
  for (int k = 1; k <= pistes; ++k) {
    const int32_t a = e.FinPiste[u(k - 1)] + 1, b = e.FinPiste[u(k)];
    if (a > b) continue;
    int64_t t = 0;
    for (int32_t i = a; i <= b; ++i) {
      temps[u(i)] = t;
      t += e.DureeEvenement[u(i)];
    }
    fin = std::max(fin, t);
    suivant.clear();
    suivant.reserve(ordre.size() + u(b - a + 1));
    size_t x = 0;
    int32_t y = a;
    bool courantLaListe = true;
    while (x < ordre.size() && y <= b) {
      const int64_t tx = temps[u(ordre[x])], ty = temps[u(y)];
      if (courantLaListe ? tx <= ty : ty <= tx) {
        if (courantLaListe) suivant.push_back(ordre[x++]);
        else suivant.push_back(y++);
      } else {
        courantLaListe = !courantLaListe;
      }
    }
    while (x < ordre.size()) suivant.push_back(ordre[x++]);
    while (y <= b) suivant.push_back(y++);
    ordre.swap(suivant);
  }
  return ordre;
}

// Notes of no length in the instant s..e: a note-on and, after it, a
// note-off of the same track and key. They go to the end of the instant in
// their order, so that each note-off stays after its own note-on while the
// others move ahead. Returns the last event of what is left in front.
int32_t sansLongueurAuBout(Colonnes& c, int32_t s, int32_t e, Vec& tampon) {
  auto noteOff = [&](int32_t k) { return c.T[u(k)] == GenreNoffM || c.T[u(k)] == GenreNoffA; };
  auto noteOn = [&](int32_t k) { return c.T[u(k)] == GenreFM || c.T[u(k)] == GenreFA; };
  int32_t k0 = s;
  while (k0 <= e && !noteOn(k0)) ++k0;
  int32_t k1 = e;
  while (k1 > k0 && !noteOff(k1)) --k1;
  if (k1 <= k0) return e;  // no note-off after a note-on
  // Per track and key, the note-ons of the instant not yet closed in it.
  std::unordered_map<int64_t, Vec> ouvertes;
  std::vector<bool> paire(u(e - s) + 1, false);
  bool aucune = true;
  for (int32_t k = k0; k <= k1; ++k) {
    if (!noteOn(k) && !noteOff(k)) continue;
    const int64_t cle = (static_cast<int64_t>(c.P[u(k)]) << 32) | static_cast<uint32_t>(c.H[u(k)]);
    if (noteOn(k)) {
      ouvertes[cle].push_back(k);
    } else if (const auto it = ouvertes.find(cle); it != ouvertes.end() && !it->second.empty()) {
      paire[u(it->second.back() - s)] = paire[u(k - s)] = true;
      it->second.pop_back();
      aucune = false;
    }
  }
  if (aucune) return e;
  tampon.clear();
  for (int pass = 0; pass < 2; ++pass)
    for (int32_t k = s; k <= e; ++k)
      if (paire[u(k - s)] == (pass == 1)) tampon.push_back(k);
  for (Vec* v : {&c.T, &c.P, &c.H, &c.V, &c.Tp}) {
    Vec copie(v->begin() + s, v->begin() + e + 1);
    for (size_t i = 0; i < tampon.size(); ++i) (*v)[u(s) + i] = copie[u(tampon[i] - s)];
  }
  return e - static_cast<int32_t>(std::count(paire.begin(), paire.end(), true));
}

// Note-offs ahead of the other events of their instant; the note-off of a
// note of no length stays after its own note-on.
void noteOffsDevant(Colonnes& c, int32_t n, Vec& tampon) {
  auto noteOff = [&](int32_t k) { return c.T[u(k)] == GenreNoffM || c.T[u(k)] == GenreNoffA; };
  auto parcourir = [&](int32_t s, int32_t e, auto&& cherche) {
    int32_t z = e;
    while (z >= s && !noteOff(z)) --z;
    if (z <= s) return;
    int32_t depart = z;
    for (;;) {
      int32_t y = depart;
      while (y > s && !cherche(y)) --y;
      if (y < z && cherche(y)) echanger(c, y, z);
      if (y == s) return;
      --z;
      if (z <= s) return;
      depart = std::min(z, y - 1);
    }
  };
  int32_t s = 1;
  while (s <= n) {
    int32_t e = s;
    while (e <= n && c.D[u(e)] <= 0) ++e;
    if (e >= n) break;
    const int32_t devant = sansLongueurAuBout(c, s, e, tampon);
    parcourir(s, devant, [&](int32_t k) { return !noteOff(k) && c.H[u(k)] <= 128; });
    parcourir(s, devant, [&](int32_t k) { return c.T[u(k)] == GenreFM; });
    s = e + 1;
  }
}

// Keys struck again while they sound. A linked list keeps the order while
// note-offs move; per part and key, a second list links the note-ons and
// note-offs of that key.
void refrappes(Colonnes& c, int32_t n, Vec& tampon) {
  std::vector<int64_t> temps(u(n) + 1, 0);
  for (int32_t k = 2; k <= n; ++k) temps[u(k)] = temps[u(k - 1)] + c.D[u(k - 1)];
  Vec suiv(u(n) + 2, 0), prec(u(n) + 2, 0);
  for (int32_t k = 1; k <= n; ++k) {
    suiv[u(k)] = k < n ? k + 1 : 0;
    prec[u(k)] = k - 1;
  }
  int32_t tete = n >= 1 ? 1 : 0;
  // The bound placeholders at the track starts (code 127) are no keys: those
  // of several tracks stand at one instant, and all of them are removed
  // further on. Taken for one key struck again, all but one would be
  // blanked instead, and stay as empty events holding the lead-in's time.
  auto part = [&](int32_t k) -> int {  // 1 melody, 2 accompaniment, 0 neither
    const int32_t t = c.T[u(k)], h = c.H[u(k)];
    if (h < 0 || h >= kCodeBorne) return 0;
    if (t == GenreFM || t == GenreNoffM) return 1;
    if (t == GenreFA || t == GenreNoffA) return 2;
    return 0;
  };
  auto noteOff = [&](int32_t k) { return c.T[u(k)] == GenreNoffM || c.T[u(k)] == GenreNoffA; };
  Vec ssuiv(u(n) + 2, 0), sprec(u(n) + 2, 0);
  {
    std::array<int32_t, 256> dernier{};
    for (int32_t k = 1; k <= n; ++k) {
      const int p = part(k);
      if (p == 0) continue;
      const size_t cle = u((p - 1) * 128 + c.H[u(k)]);
      if (dernier[cle] != 0) ssuiv[u(dernier[cle])] = k;
      sprec[u(k)] = dernier[cle];
      dernier[cle] = k;
    }
  }
  auto sOter = [&](int32_t k) {
    if (sprec[u(k)] != 0) ssuiv[u(sprec[u(k)])] = ssuiv[u(k)];
    if (ssuiv[u(k)] != 0) sprec[u(ssuiv[u(k)])] = sprec[u(k)];
    ssuiv[u(k)] = sprec[u(k)] = 0;
  };
  auto premierNoteOffDes = [&](int32_t k) {
    while (k != 0 && !noteOff(k)) k = ssuiv[u(k)];
    return k;
  };
  for (int32_t L = tete; L != 0; L = suiv[u(L)]) {
    const int32_t genre = c.T[u(L)];
    if ((genre != GenreFM && genre != GenreFA) || part(L) == 0) continue;
    for (;;) {
      const int32_t R = ssuiv[u(L)];
      if (R == 0 || noteOff(R)) break;
      if (temps[u(R)] == temps[u(L)]) {
        // The same key twice at one instant: one strike and one note-off go.
        const int32_t apres = ssuiv[u(R)];
        blanchir(c, R);
        sOter(R);
        const int32_t o1 = premierNoteOffDes(apres);
        if (o1 != 0) {
          const int32_t reste = ssuiv[u(o1)];
          blanchir(c, o1);
          sOter(o1);
          const int32_t o2 = premierNoteOffDes(reste);
          if (o2 != 0) c.P[u(o2)] = c.P[u(L)];
        }
        continue;
      }
      // Struck again later: the key is released as it is struck again.
      const int32_t o = premierNoteOffDes(ssuiv[u(R)]);
      if (o == 0) break;
      for (int32_t x = prec[u(o)]; x != 0; x = prec[u(x)]) {
        const int32_t t = c.T[u(x)];
        if (t == GenreFA || t == GenreNoffA || t == GenreFM || t == GenreNoffM) {
          c.D[u(x)] += c.D[u(o)];
          break;
        }
      }
      c.D[u(o)] = 0;
      // Out of the order...
      if (prec[u(o)] != 0) suiv[u(prec[u(o)])] = suiv[u(o)];
      else tete = suiv[u(o)];
      if (suiv[u(o)] != 0) prec[u(suiv[u(o)])] = prec[u(o)];
      // ...and in again just before R.
      prec[u(o)] = prec[u(R)];
      suiv[u(o)] = R;
      if (prec[u(R)] != 0) suiv[u(prec[u(R)])] = o;
      else tete = o;
      prec[u(R)] = o;
      sOter(o);
      ssuiv[u(o)] = R;
      sprec[u(o)] = L;
      ssuiv[u(L)] = o;
      sprec[u(R)] = o;
    }
  }
  Vec ordre;
  ordre.reserve(u(n));
  for (int32_t k = tete; k != 0; k = suiv[u(k)]) ordre.push_back(k);
  reordonner(c, ordre, true, tampon);
}

// One bar line per bar count; those of later tracks are blanked.
void barresPartagees(Colonnes& c, int32_t n) {
  std::vector<bool> vue(10223, false);
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t v = c.V[u(k)];
    if (!estBarreCode(c.H[u(k)]) || v < 1 || v > 10222) continue;
    if (!vue[u(v)]) {
      vue[u(v)] = true;
      continue;
    }
    blanchir(c, k);
    // Its time stays with the event before it.
    if (k > 1) c.D[u(k - 1)] += c.D[u(k)];
    c.D[u(k)] = 0;
  }
}

// An accompaniment note of a melody key in the same instant doubles it.
void doublures(Colonnes& c, int32_t n) {
  int32_t i = 1;
  while (i <= n) {
    int32_t s = i;
    while (s <= n && c.T[u(s)] != GenreFM && c.T[u(s)] != GenreFA) ++s;
    if (s > n) break;
    int32_t e = s;
    while (e < n && c.D[u(e)] <= 4) ++e;
    std::array<bool, 128> melodie{};
    for (int32_t k = s; k <= e; ++k)
      if (c.T[u(k)] == GenreFM && c.H[u(k)] >= 0 && c.H[u(k)] <= 127) melodie[u(c.H[u(k)])] = true;
    for (int32_t k = s; k <= e; ++k)
      if (c.T[u(k)] == GenreFA && c.H[u(k)] >= 0 && c.H[u(k)] <= 127 && melodie[u(c.H[u(k)])])
        c.T[u(k)] = GenreFAPlus;
    i = e + 1;
  }
}

// Every note-off names the nearest note-on of its part and code before it.
void lier(Colonnes& c, int32_t n) {
  std::array<int32_t, 256> fm{}, fa{};
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t h = c.H[u(k)];
    if (h < 0 || h > 255) continue;
    switch (c.T[u(k)]) {
      case GenreFM: fm[u(h)] = k; break;
      case GenreFA:
      case GenreFAPlus: fa[u(h)] = k; break;
      case GenreNoffM:
        if (fm[u(h)] != 0) c.T[u(k)] = genreLien(fm[u(h)]);
        break;
      case GenreNoffA:
        if (fa[u(h)] != 0) c.T[u(k)] = genreLien(fa[u(h)]);
        break;
      default: break;
    }
  }
}

struct EnAttente {
  int32_t apres;  // the event it follows
  int32_t genre;  // GenreFAMoins, or the old index of the note-on a note-off closes (as a link)
  int32_t piste, code, velocite;
  int32_t rang;   // order of arrival
};

// Melody and accompaniment on one key at once: the held note is closed
// when the other part strikes, an "FA-" takes over its note-off. The
// events are queued, then inserted in one relayout.
int32_t chevauchements(Colonnes& c, int32_t n) {
  std::array<int32_t, 128> mel{}, acc{};
  std::vector<EnAttente> file;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t h = c.H[u(k)];
    if (h < 0 || h > 127) continue;
    const int32_t t = c.T[u(k)];
    if (estLien(t)) {
      const int32_t b = lienVers(t);
      if (b < 1 || b > n) continue;
      const int32_t tb = c.T[u(b)], hb = c.H[u(b)];
      if (hb < 0 || hb > 127) continue;
      if (tb == GenreFM || tb == GenreFMPlus) mel[u(hb)] = 0;
      else if (tb == GenreFA || tb == GenreFAPlus) acc[u(hb)] = 0;
    } else if (t == GenreFM) {
      mel[u(h)] = k;
      const int32_t e = acc[u(h)];
      if (e != 0 && c.T[u(e)] == GenreFA) {
        c.T[u(e)] = GenreFAPlus;
        file.push_back({e, GenreFAMoins, c.P[u(k)], h, c.V[u(e)], static_cast<int32_t>(file.size())});
        file.push_back({k, genreLien(e), c.P[u(k)], h, 64, static_cast<int32_t>(file.size())});
      }
    } else if (t == GenreFA) {
      acc[u(h)] = k;
      const int32_t m = mel[u(h)];
      if (m != 0 && c.T[u(m)] == GenreFM) {
        c.T[u(m)] = GenreFMPlus;
        file.push_back({m, GenreFAMoins, c.P[u(m)], h, c.V[u(m)], static_cast<int32_t>(file.size())});
        file.push_back({k, genreLien(m), c.P[u(m)], h, 64, static_cast<int32_t>(file.size())});
      }
    }
  }
  if (file.empty()) return n;
  // After one event: the note-offs first, the "FA-" last (it takes over the
  // event's own note-off).
  std::sort(file.begin(), file.end(), [](const EnAttente& a, const EnAttente& b) {
    if (a.apres != b.apres) return a.apres < b.apres;
    const bool fa = a.genre == GenreFAMoins, fb = b.genre == GenreFAMoins;
    if (fa != fb) return fb;
    return a.rang < b.rang;
  });
  const auto q = static_cast<int32_t>(file.size());
  const int32_t total = n + q;
  Vec nouvel(u(n) + 1, 0), releve(u(n) + 1, 0);  // new index; the "FA-" that takes over
  {
    size_t j = 0;
    int32_t decalage = 0;
    for (int32_t v = 1; v <= n; ++v) {
      nouvel[u(v)] = v + decalage;
      int32_t place = nouvel[u(v)];
      for (; j < file.size() && file[j].apres == v; ++j) {
        ++decalage;
        ++place;
        if (file[j].genre == GenreFAMoins) releve[u(v)] = place;
      }
    }
  }
  for (Vec* v : {&c.T, &c.P, &c.H, &c.V, &c.D, &c.Tp})
    if (v->size() < u(total) + 4) v->resize(u(total) + 4, 0);
  // From the end down, so that nothing is overwritten before it moves.
  size_t j = file.size();
  for (int32_t v = n; v >= 1; --v) {
    const int32_t dest = nouvel[u(v)];
    int32_t nb = 0;
    while (j > 0 && file[j - 1].apres == v) {
      --j;
      ++nb;
    }
    // The inserted events stand at the instant of the event they follow:
    // its time to the next event goes to the last of them.
    const int32_t duree = c.D[u(v)];
    for (int32_t i = 0; i < nb; ++i) {
      const EnAttente& a = file[j + u(i)];
      const int32_t k = dest + 1 + i;
      c.T[u(k)] = a.genre == GenreFAMoins ? GenreFAMoins : genreLien(nouvel[u(lienVers(a.genre))]);
      c.P[u(k)] = a.piste;
      c.H[u(k)] = a.code;
      c.V[u(k)] = a.velocite;
      c.D[u(k)] = i + 1 == nb ? duree : 0;
      c.Tp[u(k)] = 0;
    }
    if (dest != v) {
      c.T[u(dest)] = c.T[u(v)];
      c.P[u(dest)] = c.P[u(v)];
      c.H[u(dest)] = c.H[u(v)];
      c.V[u(dest)] = c.V[u(v)];
      c.Tp[u(dest)] = c.Tp[u(v)];
    }
    c.D[u(dest)] = nb > 0 ? 0 : duree;
  }
  // The list's own note-offs: to the "FA-" that took over, else to the
  // note-on's new place. The queued ones were set above.
  std::vector<bool> enFile(u(total) + 1, false);
  for (int32_t v = 1; v <= n; ++v)
    for (int32_t k = nouvel[u(v)] + 1; k <= (v < n ? nouvel[u(v + 1)] - 1 : total); ++k) enFile[u(k)] = true;
  for (int32_t k = 1; k <= total; ++k) {
    if (enFile[u(k)] || !estLien(c.T[u(k)])) continue;
    const int32_t b = lienVers(c.T[u(k)]);
    if (b > n) continue;
    c.T[u(k)] = genreLien(releve[u(b)] != 0 ? releve[u(b)] : nouvel[u(b)]);
  }
  return total;
}

// The order inside each instant: note-offs first, accompaniment in rising
// keys, the melody last in rising keys; note-on velocities 63.
void ordreDansInstants(Colonnes& c, int32_t n) {
  auto noteOff = [&](int32_t k) { return estNoteOffFusion(c.T[u(k)]); };
  auto barre = [&](int32_t k) { return estBarreCode(c.H[u(k)]); };
  auto finTranche = [&](int32_t s) {
    int32_t e = s;
    while (e < n && !(c.D[u(e)] > 0 && !barre(e))) ++e;
    return e;
  };
  // Who stands where, to renumber the links at the end.
  Vec id(u(n) + 1);
  for (int32_t k = 0; k <= n; ++k) id[u(k)] = k;
  auto echangerId = [&](int32_t x, int32_t z) {
    echanger(c, x, z);
    std::swap(id[u(x)], id[u(z)]);
  };

  // 1. Note-offs before the note-ons (the first instant stays).
  for (int32_t s = 1, premiere = 1; s <= n; premiere = 0) {
    const int32_t e = finTranche(s);
    if (!premiere) {
      int32_t f = s;
      while (f <= e && !estNoteOnNote(c, f)) ++f;
      int32_t j = f + 1;
      while (j <= e && !noteOff(j)) ++j;
      while (f <= e && j <= e) {
        echangerId(f, j);
        ++f;
        while (f <= e && !estNoteOnNote(c, f)) ++f;
        ++j;
        while (j <= e && !noteOff(j)) ++j;
      }
    }
    s = e + 1;
  }

  // 2. Melody to the end of its instant, each part in rising keys.
  int32_t pistes = 0;
  for (int32_t k = 1; k <= n; ++k) pistes = std::max(pistes, c.P[u(k)]);
  Vec dernierGenre(u(pistes) + 1, 0);  // per track, the kind of its last note-on so far
  auto noteOnPiste = [&](int32_t k) {
    const int32_t t = c.T[u(k)];
    return (t == GenreFM || t == GenreFMPlus || t == GenreFA || t == GenreFAPlus) && c.H[u(k)] >= 1 &&
           c.H[u(k)] <= 126;
  };
  Vec tranche, devant, fin, places;
  Vec dansTranche(u(pistes) + 1, 0);
  struct Ev {
    int32_t t, p, h, v, tp, id;
  };
  std::vector<Ev> copie;
  for (int32_t i = 1; i <= n;) {
    int32_t s = i;
    while (s <= n && (noteOff(s) || barre(s))) ++s;
    if (s > n) break;
    const int32_t e = finTranche(s);
    // The last note-on of each track up to the slice's end.
    for (int32_t k = s; k <= e; ++k)
      if (noteOnPiste(k) && c.P[u(k)] >= 0) dansTranche[u(c.P[u(k)])] = c.T[u(k)];
    auto melodique = [&](int32_t k) {
      const int32_t t = c.T[u(k)];
      if ((t == GenreFM || t == GenreFMPlus) && c.H[u(k)] >= 1 && c.H[u(k)] <= 126) return true;
      if (t != GenreFAMoins || c.P[u(k)] < 0) return false;
      const auto pk = u(c.P[u(k)]);
      const int32_t g = dansTranche[pk] != 0 ? dansTranche[pk] : dernierGenre[pk];
      return g == GenreFM || g == GenreFMPlus;
    };
    devant.clear();
    fin.clear();
    for (int32_t k = s; k <= e; ++k) (melodique(k) ? fin : devant).push_back(k);
    if (!fin.empty()) {
      std::reverse(fin.begin(), fin.end());
      copie.clear();
      for (int32_t k = s; k <= e; ++k)
        copie.push_back({c.T[u(k)], c.P[u(k)], c.H[u(k)], c.V[u(k)], c.Tp[u(k)], id[u(k)]});
      int32_t k = s;
      for (const Vec* part : {&devant, &fin})
        for (int32_t x : *part) {
          const Ev& a = copie[u(x - s)];
          c.T[u(k)] = a.t;
          c.P[u(k)] = a.p;
          c.H[u(k)] = a.h;
          c.V[u(k)] = a.v;
          c.Tp[u(k)] = a.tp;
          id[u(k)] = a.id;
          ++k;
        }
    }
    // Rising keys among the places of each part.
    const auto milieu = s + static_cast<int32_t>(devant.size());
    auto trier = [&](int32_t a, int32_t b, auto&& membre) {
      places.clear();
      for (int32_t k = a; k < b; ++k)
        if (membre(k)) places.push_back(k);
      if (places.size() < 2) return;
      copie.clear();
      for (int32_t k : places) copie.push_back({c.T[u(k)], c.P[u(k)], c.H[u(k)], c.V[u(k)], c.Tp[u(k)], id[u(k)]});
      std::stable_sort(copie.begin(), copie.end(), [](const Ev& x, const Ev& y) { return x.h < y.h; });
      for (size_t i2 = 0; i2 < places.size(); ++i2) {
        const int32_t k = places[i2];
        c.T[u(k)] = copie[i2].t;
        c.P[u(k)] = copie[i2].p;
        c.H[u(k)] = copie[i2].h;
        c.V[u(k)] = copie[i2].v;
        c.Tp[u(k)] = copie[i2].tp;
        id[u(k)] = copie[i2].id;
      }
    };
    trier(s, milieu, [&](int32_t k) {
      const int32_t t = c.T[u(k)];
      return (t == GenreFA || t == GenreFAPlus || t == GenreFAMoins) && c.H[u(k)] >= 0 && c.H[u(k)] <= 126;
    });
    trier(milieu, e + 1, [&](int32_t k) {
      const int32_t t = c.T[u(k)];
      return (t == GenreFM || t == GenreFMPlus) && c.H[u(k)] >= 0 && c.H[u(k)] <= 126;
    });
    for (int32_t k = s; k <= e; ++k)
      if (noteOnPiste(k) && c.P[u(k)] >= 0) {
        dernierGenre[u(c.P[u(k)])] = c.T[u(k)];
        dansTranche[u(c.P[u(k)])] = 0;
      }
    i = e + 1;
  }

  Vec place(u(n) + 1, 0);
  for (int32_t k = 1; k <= n; ++k) {
    place[u(id[u(k)])] = k;
    if (estNoteOnNote(c, k)) c.V[u(k)] = 63;
  }
  for (int32_t k = 1; k <= n; ++k)
    if (estLien(c.T[u(k)]) && lienVers(c.T[u(k)]) <= n) c.T[u(k)] = genreLien(place[u(lienVers(c.T[u(k)]))]);
}

// In each run of note-offs, those of "FA" notes go last.
void relachementsAccompagnement(Colonnes& c, int32_t n) {
  auto noteOff = [&](int32_t k) { return estNoteOffFusion(c.T[u(k)]); };
  auto deFA = [&](int32_t k) {
    const int32_t t = c.T[u(k)];
    return estLien(t) && lienVers(t) <= n && c.T[u(lienVers(t))] == GenreFA;
  };
  struct Ev {
    int32_t t, p, h, v, tp;
  };
  std::vector<Ev> autres, fa;
  for (int32_t k = 1; k <= n;) {
    if (!noteOff(k)) {
      ++k;
      continue;
    }
    int32_t e = k;
    while (e < n && c.D[u(e)] <= 0 && noteOff(e + 1)) ++e;
    autres.clear();
    fa.clear();
    for (int32_t x = k; x <= e; ++x)
      (deFA(x) ? fa : autres).push_back({c.T[u(x)], c.P[u(x)], c.H[u(x)], c.V[u(x)], c.Tp[u(x)]});
    if (!fa.empty() && !autres.empty()) {
      int32_t x = k;
      for (const auto* part : {&autres, &fa})
        for (const Ev& a : *part) {
          c.T[u(x)] = a.t;
          c.P[u(x)] = a.p;
          c.H[u(x)] = a.h;
          c.V[u(x)] = a.v;
          c.Tp[u(x)] = a.tp;
          ++x;
        }
    }
    k = e + 1;
  }
}

// Bar lines and signatures take their kinds; their time goes to the note
// event before them.
void barresEtSignatures(Colonnes& c, int32_t n) {
  int32_t note = 0;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t h = c.H[u(k)];
    if (h >= kCodeMesure && !estLien(c.T[u(k)]) && c.T[u(k)] != GenreVide) {
      if (h < kCodeBarre) {
        c.T[u(k)] = GenreFMes;
        c.H[u(k)] = h - kCodeMesure;
      } else if (estBarreCode(h)) {
        c.T[u(k)] = GenreF1E;
        c.H[u(k)] = 0;
        c.V[u(k)] = 0;
      } else {
        c.T[u(k)] = GenreFArm;
        c.H[u(k)] = h - kCodeArmure;
        c.V[u(k)] = 0;
      }
      const int32_t cible = note != 0 ? note : 1;
      if (cible != k) {
        c.D[u(cible)] = tl::clamp32(static_cast<int64_t>(c.D[u(cible)]) + c.D[u(k)]);
        c.D[u(k)] = 0;
      }
    } else if (estGenreNote(c.T[u(k)]) || estNoteOffFusion(c.T[u(k)])) {
      note = k;
    }
  }
}

// Bound events near the start go; their time to the note event before them.
int32_t bornes(Colonnes& c, int32_t n) {
  std::vector<bool> oter(u(n) + 1, false);
  int32_t gardes = 0, note = 0;
  for (int32_t r = 1; r <= n; ++r) {
    const int32_t t = c.T[u(r)];
    const bool borne = gardes + 1 <= 200 && c.H[u(r)] == kCodeBorne;
    // A note-off whose note-on went goes too.
    const bool orpheline = estLien(t) && lienVers(t) < r && oter[u(lienVers(t))];
    if (borne || orpheline) {
      oter[u(r)] = true;
      if (c.D[u(r)] >= 1 && note != 0) c.D[u(note)] = tl::clamp32(static_cast<int64_t>(c.D[u(note)]) + c.D[u(r)]);
      continue;
    }
    ++gardes;
    if (c.H[u(r)] >= 1 && c.H[u(r)] <= 126 && (estGenreNote(t) || estNoteOffFusion(t))) note = r;
  }
  return retirer(c, n, oter);
}

#ifndef NDEBUG
// Whether some linked note-off does not name a note-on of its code.
bool lienRompu(const Colonnes& c, int32_t n) {
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t t = c.T[u(k)];
    if (!estLien(t)) continue;
    const int32_t b = lienVers(t);
    if (b < 1 || b > n || !estGenreNote(c.T[u(b)]) || c.H[u(b)] != c.H[u(k)]) return true;
  }
  return false;
}
#endif

}  // namespace

int32_t LigneZero(tl::ListeEvenements& e, int32_t n) {
  Colonnes c = colonnes(e);
  n = std::clamp(n, 0, e.count());
  std::vector<bool> oter(u(n) + 1, false);
  bool aucun = true;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t t = c.T[u(k)];
    if (!((t == GenreVide || t == GenreZero) && c.H[u(k)] == 0 && c.V[u(k)] == 0)) continue;
    if (c.D[u(k)] >= 1) {
      c.P[u(k)] = 0;
      c.T[u(k)] = GenreZero;
    } else {
      oter[u(k)] = true;
      aucun = false;
    }
  }
  return aucun ? n : retirer(c, n, oter);
}

ResultatMidMem MidMem(tl::ListeEvenements& ev, const ParametresMidMem& p) {
  ResultatMidMem res;
  const int pistes = p.PisteCourante;
  if (pistes < 1 || pistes >= static_cast<int>(ev.FinPiste.size()) || ev.FinPiste[0] != 0) {
    res.statut = StatutMidMem::ListeInvalide;
    return res;
  }
  for (int k = 1; k <= pistes; ++k)
    if (ev.FinPiste[u(k)] < ev.FinPiste[u(k - 1)]) {
      res.statut = StatutMidMem::ListeInvalide;
      return res;
    }
  int32_t n = ev.FinPiste[u(pistes)];
  if (n > ev.count()) {
    res.statut = StatutMidMem::ListeInvalide;
    return res;
  }
  Colonnes c = colonnes(ev);
  {
    size_t taille = 0;
    for (Vec* v : {&c.T, &c.P, &c.H, &c.V, &c.D, &c.Tp}) taille = std::max(taille, v->size());
    for (Vec* v : {&c.T, &c.P, &c.H, &c.V, &c.D, &c.Tp}) v->resize(taille, 0);
  }

  // Melody or accompaniment, by track.
  for (int k = 1; k <= pistes; ++k) {
    const bool melodie = k <= p.NbreLignesPisteur && u(k) < p.PistesChoisies.size() && p.PistesChoisies[u(k)] == 1;
    for (int32_t i = ev.FinPiste[u(k - 1)] + 1; i <= ev.FinPiste[u(k)]; ++i) {
      c.P[u(i)] = k;
      int32_t& t = c.T[u(i)];
      if (t == GenreNoteOn) t = melodie ? GenreFM : GenreFA;
      else if (t == GenreNoteOff) t = melodie ? GenreNoffM : GenreNoffA;
    }
  }

  Vec tampon;
  // The tracks merged in time; each duration then leads to the next event
  // of the list, the last one to the end of the longest track.
  if (n > 0) {
    std::vector<int64_t> temps;
    int64_t fin = 0;
    const Vec ordre = fusionner(ev, pistes, temps, fin);
    Vec durees(u(n) + 1, 0);
    for (int32_t k = 1; k <= n; ++k) {
      const int64_t t = temps[u(ordre[u(k - 1)])];
      const int64_t suivant = k < n ? temps[u(ordre[u(k)])] : fin;
      durees[u(k)] = tl::clamp32(suivant - t);
    }
    reordonner(c, ordre, false, tampon);
    std::copy(durees.begin() + 1, durees.end(), c.D.begin() + 1);
  }

  int passe = 0;
  auto verifier = [&] {
    ++passe;
#ifndef NDEBUG
    if (res.passeLiensRompus == 0 && lienRompu(c, n)) res.passeLiensRompus = passe;
#endif
  };
  if (!p.ImportGardeOrdre) noteOffsDevant(c, n, tampon);
  verifier();  // 1
  refrappes(c, n, tampon);
  verifier();  // 2
  barresPartagees(c, n);
  doublures(c, n);
  lier(c, n);
  verifier();  // 3
  if (p.instrumentationVide) n = chevauchements(c, n);
  verifier();  // 4
  if (!p.importMidi) ordreDansInstants(c, n);
  verifier();  // 5
  if (p.instrumentationVide) relachementsAccompagnement(c, n);
  verifier();  // 6
  barresEtSignatures(c, n);
  while (n > 1 && c.T[u(n)] == GenreF1E) --n;
  verifier();  // 7

  // A blank event in front.
  for (Vec* v : {&c.T, &c.P, &c.H, &c.V, &c.D, &c.Tp})
    if (v->size() < u(n) + 5) v->resize(u(n) + 5, 0);
  for (Vec* v : {&c.T, &c.P, &c.H, &c.V, &c.D, &c.Tp}) {
    std::move_backward(v->begin() + 1, v->begin() + n + 1, v->begin() + n + 2);
    (*v)[1] = 0;
  }
  ++n;
  for (int32_t k = 1; k <= n; ++k)
    if (estLien(c.T[u(k)])) c.T[u(k)] = genreLien(lienVers(c.T[u(k)]) + 1);

  verifier();  // 8
  n = bornes(c, n);
  verifier();  // 9
  if (!p.importMidi) {
    int32_t k = 1;
    while (k <= n && !estNoteOnNote(c, k)) ++k;
    if (k <= n)
      for (int32_t j = 1; j < k; ++j) c.D[u(j)] = 0;
  }
  n = LigneZero(ev, n);
  verifier();  // 10

  // Past the list: nothing.
  const auto taille = static_cast<int32_t>(c.T.size()) - 1;
  for (int32_t k = n + 1; k <= taille; ++k) {
    blanchir(c, k);
    c.D[u(k)] = 0;
    c.Tp[u(k)] = 0;
  }
  ev.FinPiste.fill(0);
  ev.FinPiste[1] = n;
  res.NbreLignes = n;
  return res;
}

}  // namespace velocities
