// The event timeline of a durations table: one entry per row, the note-offs
// laid out where each note's own duration ends, then the per-track events.
//
// Every note-off is placed after the first entry, from its note's entry on,
// that ends at or after the note's end; inside one entry the note-offs come
// in order of their end, those ending together in reverse row order (the
// last row's first). The ends are found by binary search over the track's
// running times and the list is laid out once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/Numbers.h"
#include "common/Text.h"
#include "velocities/Evenements.h"

namespace velocities {

namespace {

enum Sorte : uint8_t {
  Avertissement,  // "@": no entry
  Note,           // leading number above 0: note, rest "177", bound "127 ..."
  SilenceS,       // "S"
  Piste,          // "P"
  Mesure,         // "M"
  Armure,         // "K..."
  Barre,          // "!..."
  Autre,
};

// `nombre`: the leading number of column 1.
Sorte sorteDe(std::string_view c1, double nombre) {
  const std::string_view t = tl::trim(c1);
  if (t == "@") return Avertissement;
  if (nombre > 0) return Note;
  if (t == "S") return SilenceS;
  if (t == "P") return Piste;
  if (t == "M") return Mesure;
  if (!t.empty() && t[0] == 'K') return Armure;
  if (!t.empty() && t[0] == '!') return Barre;
  return Autre;
}

bool estStructure(Sorte s) { return s == Barre || s == Piste || s == Mesure || s == Armure; }

// A note's own following duration, kept below the no-time mark even with
// the sentinel added.
int64_t dureeEntree(std::string_view c3) {
  const int64_t d = tl::CLng(tl::Val(c3));
  return std::clamp<int64_t>(d, 0, kSansDuree - kSentinelle - 1);
}

struct NoteOff {
  int32_t entree;  // the entry after which it stands (index into the entries)
  int64_t fin;     // its time in the track
  int32_t ligne;   // the row it ends
};

}  // namespace

ResultatChronologie ConstruireEvenements(tl::TableGrille& table, int32_t NbreLignes,
                                         const std::vector<int32_t>& PistesMuettes,
                                         tl::ListeEvenements& ev, Chronologie& chrono) {
  ResultatChronologie res;
  const int32_t N = std::min(NbreLignes, table.upperRow());
  if (N < 1) {
    res.statut = StatutEvenements::TableVide;
    return res;
  }
  auto c1 = [&](int32_t r) -> const std::string& { return table.get(static_cast<int>(r), 1); };
  auto c2 = [&](int32_t r) -> const std::string& { return table.get(static_cast<int>(r), 2); };
  auto c3 = [&](int32_t r) -> const std::string& { return table.get(static_cast<int>(r), 3); };

  // Row kinds; an "S" row of a cadence bar (a "<>" among the rows up to
  // the second bar line, track start or signature above it) becomes a rest.
  std::vector<Sorte> sorte(static_cast<size_t>(N) + 1, Autre);
  std::vector<double> nombre1(static_cast<size_t>(N) + 1, 0);  // leading number of column 1
  {
    std::vector<int32_t> cadences(static_cast<size_t>(N) + 1, 0);  // rows 1..r with "<>"
    int32_t s1 = 0, s2 = 0;  // the last two structure rows seen
    for (int32_t r = 1; r <= N; ++r) {
      double nombre = tl::Val(c1(r));
      Sorte s = sorteDe(c1(r), nombre);
      if (s == SilenceS) {
        const int32_t bas = s2 > 0 ? s2 : 1;
        if (r > 1 && cadences[static_cast<size_t>(r - 1)] - cadences[static_cast<size_t>(bas - 1)] > 0) {
          table.set(r, 1, "177");
          table.set(r, 2, "2");
          res.lignesConverties.push_back(r);
          s = Note;
          nombre = 177;
        }
      }
      sorte[static_cast<size_t>(r)] = s;
      nombre1[static_cast<size_t>(r)] = nombre;
      cadences[static_cast<size_t>(r)] =
          cadences[static_cast<size_t>(r - 1)] + (c1(r).find("<>") != std::string::npos ? 1 : 0);
      if (estStructure(s)) {
        s2 = s1;
        s1 = r;
      }
    }
  }
  std::vector<bool> convertie(static_cast<size_t>(N) + 1, false);
  for (int32_t r : res.lignesConverties) convertie[static_cast<size_t>(r)] = true;

  // Entries, with the sentinel on each track's last note or rest.
  std::vector<int32_t> ligne;  // entry -> row
  std::vector<int64_t> valeur;
  ligne.reserve(static_cast<size_t>(N));
  valeur.reserve(static_cast<size_t>(N));
  int32_t derniereNote = -1;
  int32_t nbrePistes = 0;
  for (int32_t r = 1; r <= N; ++r) {
    const Sorte s = sorte[static_cast<size_t>(r)];
    if (s == Avertissement) continue;
    if (s == Piste) {
      if (derniereNote >= 0) valeur[static_cast<size_t>(derniereNote)] += kSentinelle;
      derniereNote = -1;
      ++nbrePistes;
    }
    ligne.push_back(r);
    if (s == Note || s == SilenceS) {
      derniereNote = static_cast<int32_t>(valeur.size());
      valeur.push_back(dureeEntree(c3(r)));
    } else {
      valeur.push_back(s == Mesure || s == Armure ? 0 : kSansDuree);
    }
  }
  if (derniereNote >= 0) valeur[static_cast<size_t>(derniereNote)] += kSentinelle;
  // Rows before the first track start count as track 1.
  if (!ligne.empty() && sorte[static_cast<size_t>(ligne[0])] != Piste) ++nbrePistes;
  if (nbrePistes > static_cast<int32_t>(ev.FinPiste.size()) - 1) {
    res.statut = StatutEvenements::TropDePistes;
    return res;
  }
  const auto nEntrees = static_cast<int32_t>(ligne.size());

  // Note-offs, track by track: the running time of every entry that takes
  // time, then a binary search for each note's end.
  std::vector<NoteOff> noteOffs;
  noteOffs.reserve(static_cast<size_t>(nEntrees));
  std::vector<int64_t> debut(static_cast<size_t>(nEntrees), 0), fin(static_cast<size_t>(nEntrees), 0);
  {
    std::vector<int32_t> prises;  // entries of the track that take time
    std::vector<int64_t> fins;    // their ends
    int64_t duree = 0;            // own duration of the nearest row above with both values
    if (N >= 1) duree = tl::CLng(tl::Val(c2(1)));
    int32_t rangee = 2;  // rows before this one were looked at for the own duration
    int32_t e = 0;
    while (e < nEntrees) {
      int32_t f = e + 1;  // the track: entries e..f-1
      while (f < nEntrees && sorte[static_cast<size_t>(ligne[static_cast<size_t>(f)])] != Piste) ++f;
      prises.clear();
      fins.clear();
      int64_t t = 0;
      for (int32_t i = e; i < f; ++i) {
        debut[static_cast<size_t>(i)] = t;
        if (valeur[static_cast<size_t>(i)] < kSansDuree) {
          t += valeur[static_cast<size_t>(i)];
          prises.push_back(i);
          fins.push_back(t);
        }
        fin[static_cast<size_t>(i)] = t;
      }
      for (int32_t i = e; i < f; ++i) {
        const int32_t r = ligne[static_cast<size_t>(i)];
        for (; rangee <= r; ++rangee)
          if (nombre1[static_cast<size_t>(rangee)] > 0) {
            const double d = tl::Val(c2(rangee));
            if (d > 0) duree = tl::CLng(d);
          }
        if (sorte[static_cast<size_t>(r)] != Note || convertie[static_cast<size_t>(r)]) continue;
        const auto depart = std::lower_bound(prises.begin(), prises.end(), i) - prises.begin();
        if (depart == static_cast<std::ptrdiff_t>(prises.size())) continue;
        int64_t cible = debut[static_cast<size_t>(i)] + duree;
        auto k = std::lower_bound(fins.begin() + depart, fins.end(), cible);
        if (k == fins.end()) {
          // Sounding past its track's end: it stops with the track.
          cible = fins.back();
          k = std::lower_bound(fins.begin() + depart, fins.end(), cible);
        }
        noteOffs.push_back({prises[static_cast<size_t>(k - fins.begin())], cible, r});
      }
      e = f;
    }
  }
  std::sort(noteOffs.begin(), noteOffs.end(), [](const NoteOff& a, const NoteOff& b) {
    if (a.entree != b.entree) return a.entree < b.entree;
    if (a.fin != b.fin) return a.fin < b.fin;
    return a.ligne > b.ligne;
  });

  // The list, laid out once.
  // The arrays hold what the list needs: an entry per row and note-off
  // (not five a row), and the event arrays three slots more and the spare.
  const auto entrees = static_cast<int32_t>(static_cast<size_t>(nEntrees) + noteOffs.size());
  const int32_t E = entrees + 4;
  chrono.LignesNotes.assign(static_cast<size_t>(entrees) + 1, 0);
  chrono.LienNoteOff.assign(static_cast<size_t>(entrees) + 1, 0);
  std::vector<int64_t> dc(static_cast<size_t>(entrees) + 1, 0);
  int32_t n = 0;
  {
    size_t k = 0;
    for (int32_t i = 0; i < nEntrees; ++i) {
      ++n;
      chrono.LignesNotes[static_cast<size_t>(n)] = ligne[static_cast<size_t>(i)];
      dc[static_cast<size_t>(n)] = valeur[static_cast<size_t>(i)];
      if (k < noteOffs.size() && noteOffs[k].entree == i) {
        const int64_t finEntree = fin[static_cast<size_t>(i)];
        int64_t depuis = debut[static_cast<size_t>(i)];
        int32_t precedente = n;
        for (; k < noteOffs.size() && noteOffs[k].entree == i; ++k) {
          dc[static_cast<size_t>(precedente)] = noteOffs[k].fin - depuis;
          depuis = noteOffs[k].fin;
          ++n;
          chrono.LienNoteOff[static_cast<size_t>(n)] = noteOffs[k].ligne;
          precedente = n;
        }
        dc[static_cast<size_t>(precedente)] = finEntree - depuis;
      }
    }
  }
  auto sorteEntree = [&](int32_t j) {
    const int32_t r = chrono.LignesNotes[static_cast<size_t>(j)];
    return r == 0 ? Note : sorte[static_cast<size_t>(r)];
  };

  // "S" rows left: their ticks go to the nearest note, rest or note-off
  // before them in the track.
  {
    int32_t noteAvant = 0;
    for (int32_t j = 1; j <= n; ++j) {
      const Sorte s = sorteEntree(j);
      if (s == Piste) {
        noteAvant = 0;
      } else if (s == Note) {
        noteAvant = j;
      } else if (s == SilenceS && noteAvant > 0) {
        dc[static_cast<size_t>(noteAvant)] += dc[static_cast<size_t>(j)];
        dc[static_cast<size_t>(j)] = 0;
      }
    }
  }

  // The end: nothing after the last note, rest or note-off.
  while (n > 1 && sorteEntree(n) != Note) --n;

  // Track ends: the last time-taking entry gives back the sentinel.
  for (int32_t j = n; j >= 1;) {
    int32_t debutPiste = j;
    while (debutPiste > 1 && sorteEntree(debutPiste) != Piste) --debutPiste;
    for (int32_t i = j; i >= debutPiste; --i) {
      int64_t& v = dc[static_cast<size_t>(i)];
      if (v == kSansDuree) {
        v = 0;
      } else if (v > 0) {
        v = std::max<int64_t>(v - kSentinelle, 0);
        break;
      }
    }
    j = debutPiste - 1;
  }

  chrono.DureeCalculee.assign(static_cast<size_t>(entrees) + 1, 0);
  for (int32_t j = 1; j <= n; ++j) chrono.DureeCalculee[static_cast<size_t>(j)] = tl::clamp32(dc[static_cast<size_t>(j)]);
  chrono.NbreEntrees = n;

  // The reference track: the most bar lines, the first of equal ones;
  // track 1 when no track has any.
  {
    int32_t piste = 0, meilleure = 0, plus = 0, compte = 0;
    auto finir = [&] {
      if (piste > 0 && compte > plus) {
        plus = compte;
        meilleure = piste;
      }
    };
    for (int32_t r = 1; r <= N; ++r) {
      const Sorte s = sorte[static_cast<size_t>(r)];
      if (s == Piste) {
        finir();
        ++piste;
        compte = 0;
      } else if (s == Barre) {
        ++compte;
      }
    }
    finir();
    res.PisteReference = meilleure > 0 ? meilleure : 1;
  }

  // The events.
  res.Taille = E;
  res.LimiteEvenements = E - 3;
  ev.resize(E);
  ev.FinPiste.fill(0);
  int32_t m = 0;
  int piste = 0, barres = 0;
  bool cadence = false;
  auto ajouter = [&](int32_t genre, int32_t code, int32_t velocite, int32_t duree) {
    if (piste == 0) piste = 1;
    ++m;
    const auto k = static_cast<size_t>(m);
    ev.TypeEvenement[k] = genre;
    ev.PisteEvenement[k] = piste;
    ev.HauteurEvenement[k] = code;
    ev.VelociteEvenement[k] = velocite;
    ev.DureeEvenement[k] = duree;
  };
  auto code = [&](int32_t r) { return tl::clamp32(tl::CLng(nombre1[static_cast<size_t>(r)])); };
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t r = chrono.LignesNotes[static_cast<size_t>(j)];
    const int32_t duree = chrono.DureeCalculee[static_cast<size_t>(j)];
    if (r == 0) {
      ajouter(GenreNoteOff, code(chrono.LienNoteOff[static_cast<size_t>(j)]), 64, duree);
      continue;
    }
    switch (sorte[static_cast<size_t>(r)]) {
      case Piste:
        if (m > 0 && piste > 0) ev.FinPiste[static_cast<size_t>(piste)] = m;
        ++piste;
        barres = 0;
        cadence = false;
        break;
      case Mesure:
        if (piste == res.PisteReference) {
          const std::string& t = c2(r);
          const size_t barre = t.find('/');
          const int32_t d = barre == std::string::npos ? 0 : tl::ValInt(std::string_view(t).substr(barre + 1));
          ajouter(GenreNoteOn, kCodeMesure + tl::ValInt(t), d, 0);
        }
        break;
      case Armure:
        if (piste == res.PisteReference) {
          const std::string_view t = tl::trimLeft(c1(r));
          const int32_t nombre = t.size() > 2 ? tl::ValInt(t.substr(2, 1)) : 0;
          ajouter(GenreNoteOn, t.size() > 1 && t[1] == 'b' ? kCodeArmure - nombre : kCodeArmure + nombre, 0, 0);
        }
        break;
      case Barre: {
        int32_t code = kCodeBarre;
        const std::string_view t = tl::trim(c1(r));
        if (t.size() >= 2 && t.substr(t.size() - 2) == "<>") {
          code = kCodeBarreCadence;
          cadence = true;
        } else if (cadence) {
          code = kCodeBarreApresCadence;
          cadence = false;
        }
        ajouter(GenreNoteOn, code, ++barres, 0);
        break;
      }
      case Note:
        ajouter(GenreNoteOn, code(r), 63, duree);
        break;
      default:
        break;
    }
  }
  if (piste > 0) ev.FinPiste[static_cast<size_t>(piste)] = m;
  res.PisteCourante = piste;

  for (int32_t k : PistesMuettes) {
    if (k < 1 || k > piste) continue;
    for (int32_t i = ev.FinPiste[static_cast<size_t>(k - 1)] + 1; i <= ev.FinPiste[static_cast<size_t>(k)]; ++i)
      if (ev.DureeEvenement[static_cast<size_t>(i)] >= 1) ev.DureeEvenement[static_cast<size_t>(i)] = 2;
  }
  return res;
}

}  // namespace velocities
