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

// The rows as read: their kinds and the leading numbers of column 1.
struct Lignes {
  const tl::TableGrille& table;
  int32_t N;
  std::vector<Sorte> sorte;      // by row
  std::vector<double> nombre1;   // leading number of column 1
  std::vector<bool> convertie;   // an "S" row turned into a rest

  const std::string& c1(int32_t r) const { return table.get(static_cast<int>(r), 1); }
  const std::string& c2(int32_t r) const { return table.get(static_cast<int>(r), 2); }
  const std::string& c3(int32_t r) const { return table.get(static_cast<int>(r), 3); }
  Sorte de(int32_t r) const { return sorte[static_cast<size_t>(r)]; }
};

// Row kinds; an "S" row of a cadence bar (a "<>" among the rows up to
// the second bar line, track start or signature above it) becomes a rest.
Lignes classerLignes(tl::TableGrille& table, int32_t N, std::vector<int32_t>& lignesConverties) {
  Lignes l{table, N, std::vector<Sorte>(static_cast<size_t>(N) + 1, Autre),
           std::vector<double>(static_cast<size_t>(N) + 1, 0), std::vector<bool>(static_cast<size_t>(N) + 1, false)};
  std::vector<int32_t> cadences(static_cast<size_t>(N) + 1, 0);  // rows 1..r with "<>"
  int32_t s1 = 0, s2 = 0;  // the last two structure rows seen
  for (int32_t r = 1; r <= N; ++r) {
    double nombre = tl::Val(l.c1(r));
    Sorte s = sorteDe(l.c1(r), nombre);
    if (s == SilenceS) {
      const int32_t bas = s2 > 0 ? s2 : 1;
      if (r > 1 && cadences[static_cast<size_t>(r - 1)] - cadences[static_cast<size_t>(bas - 1)] > 0) {
        table.set(r, 1, "177");
        table.set(r, 2, "2");
        lignesConverties.push_back(r);
        s = Note;
        nombre = 177;
      }
    }
    l.sorte[static_cast<size_t>(r)] = s;
    l.nombre1[static_cast<size_t>(r)] = nombre;
    cadences[static_cast<size_t>(r)] =
        cadences[static_cast<size_t>(r - 1)] + (l.c1(r).find("<>") != std::string::npos ? 1 : 0);
    if (estStructure(s)) {
      s2 = s1;
      s1 = r;
    }
  }
  for (int32_t r : lignesConverties) l.convertie[static_cast<size_t>(r)] = true;
  return l;
}

// The entries: every row but the warnings, with the sentinel on each
// track's last note or rest.
struct Entrees {
  std::vector<int32_t> ligne;  // entry -> row
  std::vector<int64_t> valeur;
  int32_t nbrePistes = 0;
  int32_t taille() const { return static_cast<int32_t>(ligne.size()); }
};

Entrees listerEntrees(const Lignes& l) {
  Entrees en;
  en.ligne.reserve(static_cast<size_t>(l.N));
  en.valeur.reserve(static_cast<size_t>(l.N));
  int32_t derniereNote = -1;
  for (int32_t r = 1; r <= l.N; ++r) {
    const Sorte s = l.de(r);
    if (s == Avertissement) continue;
    if (s == Piste) {
      if (derniereNote >= 0) en.valeur[static_cast<size_t>(derniereNote)] += kSentinelle;
      derniereNote = -1;
      ++en.nbrePistes;
    }
    en.ligne.push_back(r);
    if (s == Note || s == SilenceS) {
      derniereNote = static_cast<int32_t>(en.valeur.size());
      en.valeur.push_back(dureeEntree(l.c3(r)));
    } else {
      en.valeur.push_back(s == Mesure || s == Armure ? 0 : kSansDuree);
    }
  }
  if (derniereNote >= 0) en.valeur[static_cast<size_t>(derniereNote)] += kSentinelle;
  // Rows before the first track start count as track 1.
  if (!en.ligne.empty() && l.de(en.ligne[0]) != Piste) ++en.nbrePistes;
  return en;
}

// The note-offs and each entry's start and end in its track.
struct Temps {
  std::vector<NoteOff> noteOffs;  // in the order they are laid out
  std::vector<int64_t> debut, fin;
};

// Note-offs, track by track: the running time of every entry that takes
// time, then a binary search for each note's end.
Temps placerNoteOffs(const Lignes& l, const Entrees& en) {
  const int32_t nEntrees = en.taille();
  Temps tp{{}, std::vector<int64_t>(static_cast<size_t>(nEntrees), 0), std::vector<int64_t>(static_cast<size_t>(nEntrees), 0)};
  std::vector<NoteOff>& noteOffs = tp.noteOffs;
  noteOffs.reserve(static_cast<size_t>(nEntrees));
  std::vector<int32_t> prises;  // entries of the track that take time
  std::vector<int64_t> fins;    // their ends
  int64_t duree = 0;            // own duration of the nearest row above with both values
  if (l.N >= 1) duree = tl::CLng(tl::Val(l.c2(1)));
  int32_t rangee = 2;  // rows before this one were looked at for the own duration
  int32_t e = 0;
  while (e < nEntrees) {
    int32_t f = e + 1;  // the track: entries e..f-1
    while (f < nEntrees && l.de(en.ligne[static_cast<size_t>(f)]) != Piste) ++f;
    prises.clear();
    fins.clear();
    int64_t t = 0;
    for (int32_t i = e; i < f; ++i) {
      tp.debut[static_cast<size_t>(i)] = t;
      if (en.valeur[static_cast<size_t>(i)] < kSansDuree) {
        t += en.valeur[static_cast<size_t>(i)];
        prises.push_back(i);
        fins.push_back(t);
      }
      tp.fin[static_cast<size_t>(i)] = t;
    }
    for (int32_t i = e; i < f; ++i) {
      const int32_t r = en.ligne[static_cast<size_t>(i)];
      for (; rangee <= r; ++rangee)
        if (l.nombre1[static_cast<size_t>(rangee)] > 0) {
          const double d = tl::Val(l.c2(rangee));
          if (d > 0) duree = tl::CLng(d);
        }
      if (l.de(r) != Note || l.convertie[static_cast<size_t>(r)]) continue;
      const auto depart = std::lower_bound(prises.begin(), prises.end(), i) - prises.begin();
      if (depart == static_cast<std::ptrdiff_t>(prises.size())) continue;
      int64_t cible = tp.debut[static_cast<size_t>(i)] + duree;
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
  std::sort(noteOffs.begin(), noteOffs.end(), [](const NoteOff& a, const NoteOff& b) {
    if (a.entree != b.entree) return a.entree < b.entree;
    if (a.fin != b.fin) return a.fin < b.fin;
    return a.ligne > b.ligne;
  });
  return tp;
}

// The list, laid out once: the rows and note-offs of the timeline and the
// ticks from each to the next (dc). Returns the number of entries laid.
int32_t etaler(const Entrees& en, const Temps& tp, Chronologie& chrono, std::vector<int64_t>& dc) {
  const int32_t nEntrees = en.taille();
  const std::vector<NoteOff>& noteOffs = tp.noteOffs;
  int32_t n = 0;
  size_t k = 0;
  for (int32_t i = 0; i < nEntrees; ++i) {
    ++n;
    chrono.LignesNotes[static_cast<size_t>(n)] = en.ligne[static_cast<size_t>(i)];
    dc[static_cast<size_t>(n)] = en.valeur[static_cast<size_t>(i)];
    if (k < noteOffs.size() && noteOffs[k].entree == i) {
      const int64_t finEntree = tp.fin[static_cast<size_t>(i)];
      int64_t depuis = tp.debut[static_cast<size_t>(i)];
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
  return n;
}

// The laid-out ticks brought to their final shape. Returns the number of
// entries kept.
int32_t ajusterDurees(const Lignes& l, const Chronologie& chrono, std::vector<int64_t>& dc, int32_t n) {
  auto sorteEntree = [&](int32_t j) {
    const int32_t r = chrono.LignesNotes[static_cast<size_t>(j)];
    return r == 0 ? Note : l.de(r);
  };

  // "S" rows left: their ticks go to the nearest note, rest or note-off
  // before them in the track.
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
  return n;
}

// The reference track: the most bar lines, the first of equal ones;
// track 1 when no track has any.
int32_t pisteReference(const Lignes& l) {
  int32_t piste = 0, meilleure = 0, plus = 0, compte = 0;
  auto finir = [&] {
    if (piste > 0 && compte > plus) {
      plus = compte;
      meilleure = piste;
    }
  };
  for (int32_t r = 1; r <= l.N; ++r) {
    const Sorte s = l.de(r);
    if (s == Piste) {
      finir();
      ++piste;
      compte = 0;
    } else if (s == Barre) {
      ++compte;
    }
  }
  finir();
  return meilleure > 0 ? meilleure : 1;
}

// The events of the laid-out timeline, the track ends noted. Returns the
// last track.
int32_t remplirEvenements(const Lignes& l, const Chronologie& chrono, int32_t reference, tl::ListeEvenements& ev) {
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
  auto code = [&](int32_t r) { return tl::clamp32(tl::CLng(l.nombre1[static_cast<size_t>(r)])); };
  for (int32_t j = 1; j <= chrono.NbreEntrees; ++j) {
    const int32_t r = chrono.LignesNotes[static_cast<size_t>(j)];
    const int32_t duree = chrono.DureeCalculee[static_cast<size_t>(j)];
    if (r == 0) {
      ajouter(GenreNoteOff, code(chrono.LienNoteOff[static_cast<size_t>(j)]), 64, duree);
      continue;
    }
    switch (l.de(r)) {
      case Piste:
        if (m > 0 && piste > 0) ev.FinPiste[static_cast<size_t>(piste)] = m;
        ++piste;
        barres = 0;
        cadence = false;
        break;
      case Mesure:
        if (piste == reference) {
          const std::string& t = l.c2(r);
          const size_t barre = t.find('/');
          const int32_t d = barre == std::string::npos ? 0 : tl::ValInt(std::string_view(t).substr(barre + 1));
          ajouter(GenreNoteOn, kCodeMesure + tl::ValInt(t), d, 0);
        }
        break;
      case Armure:
        if (piste == reference) {
          const std::string_view t = tl::trimLeft(l.c1(r));
          const int32_t nombre = t.size() > 2 ? tl::ValInt(t.substr(2, 1)) : 0;
          ajouter(GenreNoteOn, t.size() > 1 && t[1] == 'b' ? kCodeArmure - nombre : kCodeArmure + nombre, 0, 0);
        }
        break;
      case Barre: {
        int32_t code = kCodeBarre;
        const std::string_view t = tl::trim(l.c1(r));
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
  return piste;
}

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
  const Lignes lignes = classerLignes(table, N, res.lignesConverties);
  const Entrees entrees = listerEntrees(lignes);
  if (entrees.nbrePistes > static_cast<int32_t>(ev.FinPiste.size()) - 1) {
    res.statut = StatutEvenements::TropDePistes;
    return res;
  }
  const Temps temps = placerNoteOffs(lignes, entrees);

  // The arrays hold what the list needs: an entry per row and note-off
  // (not five a row), and the event arrays three slots more and the spare.
  const auto taille = static_cast<int32_t>(static_cast<size_t>(entrees.taille()) + temps.noteOffs.size());
  const int32_t E = taille + 4;
  chrono.LignesNotes.assign(static_cast<size_t>(taille) + 1, 0);
  chrono.LienNoteOff.assign(static_cast<size_t>(taille) + 1, 0);
  std::vector<int64_t> dc(static_cast<size_t>(taille) + 1, 0);
  int32_t n = etaler(entrees, temps, chrono, dc);
  n = ajusterDurees(lignes, chrono, dc, n);

  chrono.DureeCalculee.assign(static_cast<size_t>(taille) + 1, 0);
  for (int32_t j = 1; j <= n; ++j) chrono.DureeCalculee[static_cast<size_t>(j)] = tl::clamp32(dc[static_cast<size_t>(j)]);
  chrono.NbreEntrees = n;
  res.PisteReference = pisteReference(lignes);

  // The events.
  res.Taille = E;
  res.LimiteEvenements = E - 3;
  ev.resize(E);
  ev.FinPiste.fill(0);
  const int32_t piste = remplirEvenements(lignes, chrono, res.PisteReference, ev);
  res.PisteCourante = piste;

  for (int32_t k : PistesMuettes) {
    if (k < 1 || k > piste) continue;
    for (int32_t i = ev.FinPiste[static_cast<size_t>(k - 1)] + 1; i <= ev.FinPiste[static_cast<size_t>(k)]; ++i)
      if (ev.DureeEvenement[static_cast<size_t>(i)] >= 1) ev.DureeEvenement[static_cast<size_t>(i)] = 2;
  }
  return res;
}

}  // namespace velocities
