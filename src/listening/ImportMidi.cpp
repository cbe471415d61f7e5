#include "listening/ImportMidi.h"

#include <algorithm>
#include <array>
#include <map>
#include <cstdint>
#include <numeric>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "listening/Ecoute.h"
#include "phrases/EcranParcours.h"
#include "phrases/Phrases.h"
#include "pitch/FichierMidiPas.h"
#include "velocities/EcranVelocites.h"
#include "velocities/Evenements.h"
#include "velocities/Velocites.h"

namespace listening {

static_assert(kImportVide == velocities::GenreVide && kImportNoteOn == velocities::GenreNoteOn &&
              kImportNoteOff == velocities::GenreNoteOff && kImportPed == velocities::GenrePed &&
              kImportPedRelache == velocities::GenrePedRelache && kImportFMes == velocities::GenreFMes &&
              kImportFArm == velocities::GenreFArm);
static_assert(kGenreFR > velocities::GenreZero);

namespace {

inline size_t u(int32_t i) { return static_cast<size_t>(i); }

using Colonne = std::vector<int32_t> tl::ListeEvenements::*;
constexpr std::array<Colonne, 6> kColonnes = {
    &tl::ListeEvenements::TypeEvenement,     &tl::ListeEvenements::PisteEvenement,
    &tl::ListeEvenements::HauteurEvenement,  &tl::ListeEvenements::VelociteEvenement,
    &tl::ListeEvenements::DureeEvenement,    &tl::ListeEvenements::TempoEvenement};

// Appends entry i of `de` to `vers`.
void copier(const tl::ListeEvenements& de, int32_t i, tl::ListeEvenements& vers) {
  for (Colonne c : kColonnes) (vers.*c).push_back(u(i) < (de.*c).size() ? (de.*c)[u(i)] : 0);
}
void ajouter(tl::ListeEvenements& vers, int32_t genre, int32_t piste, int32_t hauteur, int32_t velocite) {
  vers.TypeEvenement.push_back(genre);
  vers.PisteEvenement.push_back(piste);
  vers.HauteurEvenement.push_back(hauteur);
  vers.VelociteEvenement.push_back(velocite);
  vers.DureeEvenement.push_back(0);
  vers.TempoEvenement.push_back(0);
}
// Entries 1..n put in the order `ordre` (old indexes), their durations
// left in place, as when each moves within its instant; note-off links
// follow their note-ons.
void reordonnerDansInstants(tl::ListeEvenements& e, int32_t n, const std::vector<int32_t>& ordre) {
  std::vector<int32_t> nouvel(u(n) + 1, 0), copie;
  for (int32_t k = 1; k <= n; ++k) nouvel[u(ordre[u(k - 1)])] = k;
  for (Colonne c : kColonnes) {
    if (c == &tl::ListeEvenements::DureeEvenement) continue;
    std::vector<int32_t>& v = e.*c;
    copie.assign(v.begin(), v.begin() + n + 1);
    for (int32_t k = 1; k <= n; ++k) v[u(k)] = copie[u(ordre[u(k - 1)])];
  }
  for (int32_t k = 1; k <= n; ++k) {
    int32_t& t = e.TypeEvenement[u(k)];
    if (velocities::estLien(t) && velocities::lienVers(t) <= n)
      t = velocities::genreLien(nouvel[u(velocities::lienVers(t))]);
  }
}
// An empty list with its entry 0.
tl::ListeEvenements nouvelleListe(size_t reserve) {
  tl::ListeEvenements l;
  for (Colonne c : kColonnes) {
    (l.*c).reserve(reserve + 1);
    (l.*c).push_back(0);
  }
  return l;
}

// A key signature among the conductor's entries (else a time signature,
// or a pedal).
bool estArmure(const EntreeConducteur& x) {
  return x.genre == kImportNoteOn && x.code >= velocities::kCodeArmure - 127 && x.code <= velocities::kCodeArmure + 127;
}

}  // namespace

int pisteReceveuse(const MidiImporte& f) {
  const tl::ListeEvenements& e = f.evenements;
  int meilleure = 0;
  int32_t plus = -1;
  for (int p = 1; p <= f.PisteCourante; ++p) {
    int32_t notes = 0;
    for (int32_t i = e.FinPiste[u(p - 1)] + 1; i <= e.FinPiste[u(p)]; ++i)
      if (e.TypeEvenement[u(i)] == kImportNoteOn && e.HauteurEvenement[u(i)] < kHauteurMarqueur) ++notes;
    if (notes > plus) {
      plus = notes;
      meilleure = p;
    }
  }
  return meilleure;
}

std::vector<EntreeConducteur> insererConducteur(MidiImporte& f, int piste) {
  tl::ListeEvenements& e = f.evenements;
  std::vector<EntreeConducteur> horsChanson;
  if (piste < 1 || piste > f.PisteCourante || f.conducteur.empty()) return horsChanson;
  // Each event's tick in the file: a track's first event (its marker's
  // note-on) stands before the track's tick 0, which its duration reaches.
  std::vector<int64_t> tick(u(f.NbreEvenements) + 1, 0);
  for (int p = 1; p <= f.PisteCourante; ++p) {
    const int32_t debut = e.FinPiste[u(p - 1)] + 1, fin = e.FinPiste[u(p)];
    if (debut > fin) continue;
    int64_t t = -int64_t{std::max(e.DureeEvenement[u(debut)], 0)};
    for (int32_t i = debut; i <= fin; ++i) {
      tick[u(i)] = t;
      t += std::max(e.DureeEvenement[u(i)], 0);
    }
  }
  // The first event of track p, after its first, at or after `t`; 0 when none.
  auto premierA = [&](int p, int64_t t) -> int32_t {
    const int32_t debut = e.FinPiste[u(p - 1)] + 2, fin = e.FinPiste[u(p)];
    if (debut > fin) return 0;
    const auto it = std::lower_bound(tick.begin() + debut, tick.begin() + fin + 1, t);
    return it == tick.begin() + fin + 1 ? 0 : static_cast<int32_t>(it - tick.begin());
  };
  // Each entry in front of the song's first event at or after its tick, of
  // any track (one held across it leaves the place to a track that plays
  // there), the receiving track's on a tie; past the song's end, left out.
  struct Place {
    int32_t devant;
    size_t entree;
    int64_t tick;
  };
  std::vector<Place> places;
  int64_t t = 0;
  for (size_t k = 0; k < f.conducteur.size(); ++k) {
    t += f.conducteur[k].ticks;
    int32_t devant = premierA(piste, t);
    for (int p = 1; p <= f.PisteCourante; ++p) {
      if (p == piste) continue;
      const int32_t i = premierA(p, t);
      if (i != 0 && (devant == 0 || tick[u(i)] < tick[u(devant)])) devant = i;
    }
    if (devant == 0) {
      horsChanson.push_back(f.conducteur[k]);
      horsChanson.back().ticks = t;
      continue;
    }
    places.push_back({devant, k, t});
  }
  if (places.empty()) return horsChanson;
  // Entries of one place keep their order.
  std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.devant < b.devant; });
  tl::ListeEvenements l = nouvelleListe(u(f.NbreEvenements) + places.size());
  l.FinPiste = e.FinPiste;
  // Each stands at its own tick: the event before it in that track (which
  // lies before the tick) gives up the ticks from there to the event it
  // goes in front of. It takes the kind a signature or a pedal of a note
  // track has: one that can hold no time (a time signature) is moved on
  // with those of the note tracks (signaturesDevant).
  size_t k = 0;
  for (int32_t i = 1; i <= f.NbreEvenements; ++i) {
    for (; k < places.size() && places[k].devant == i; ++k) {
      const Place& x = places[k];
      if (k == 0 || places[k - 1].devant != i) l.DureeEvenement.back() = tl::clamp32(x.tick - tick[u(i - 1)]);
      const EntreeConducteur& c = f.conducteur[x.entree];
      if (c.genre != kImportNoteOn) ajouter(l, c.genre, 0, c.code, c.velocite);
      else if (estArmure(c)) ajouter(l, kImportFArm, 0, c.code - velocities::kCodeArmure, 0);
      else ajouter(l, kImportFMes, 0, c.code - velocities::kCodeMesure, c.velocite);
      l.TempoEvenement.back() = c.rang;
      const bool dernier = k + 1 == places.size() || places[k + 1].devant != i;
      l.DureeEvenement.back() = tl::clamp32((dernier ? tick[u(i)] : places[k + 1].tick) - x.tick);
    }
    copier(e, i, l);
  }
  for (int p = 1; p <= f.PisteCourante; ++p) {
    int32_t n = 0;
    for (const Place& x : places) n += x.devant <= e.FinPiste[u(p)];
    l.FinPiste[u(p)] += n;
  }
  f.NbreEvenements += static_cast<int32_t>(places.size());
  e = std::move(l);
  return horsChanson;
}

std::string texteHorsChanson(const std::vector<EntreeConducteur>& horsChanson, int langue) {
  auto enLangue = [langue](const char* fr, const char* nl, const char* en) { return langue == 1 ? nl : langue == 2 ? en : fr; };
  std::string t = enLangue("Ces indications du fichier MIDI tombent après sa dernière note ; elles ne sont pas dans le "
                           "tableau :",
                           "Deze aanwijzingen van het MIDI-bestand vallen na zijn laatste noot; ze staan niet in de "
                           "tabel:",
                           "These marks of the MIDI file fall after its last note; they are not in the table:");
  for (const EntreeConducteur& x : horsChanson) {
    t += "\r\n- ";
    if (x.genre == kImportPed || x.genre == kImportPedRelache) {
      // Which pedal: the sustain (controller 64) or the soft (67).
      t += (x.genre == kImportPed ? "Ped " : "Ped* ") + std::to_string(x.velocite) +
           (x.code == 1 ? enLangue(", pédale forte", ", sustainpedaal", ", sustain pedal")
                        : enLangue(", pédale douce", ", una-cordapedaal", ", soft pedal"));
    } else if (estArmure(x)) {
      t += enLangue("armure ", "voortekening ", "key signature ") +
           velocities::texteArmature(x.code - velocities::kCodeArmure);
    } else {
      t += enLangue("mesure ", "maatsoort ", "time signature ") + std::to_string(x.code - velocities::kCodeMesure) +
           "/" + std::to_string(x.velocite);
    }
    t += enLangue(" (tick ", " (tick ", " (tick ") + std::to_string(x.ticks) + ")";
  }
  return t;
}

void lierFormat0(tl::ListeEvenements& e, int32_t n) {
  n = std::clamp(n, 0, e.count());
  // The entries in their new order (old indexes).
  std::vector<int32_t> ordre;
  ordre.reserve(u(n));
  pitch::OrdreInstants<int32_t> instants(ordre);
  for (int32_t i = 1; i <= n; ++i) {
    int32_t& t = e.TypeEvenement[u(i)];
    const int32_t h = e.HauteurEvenement[u(i)];
    if (t == kImportNoteOn && h >= 0 && h <= 127) {
      t = velocities::GenreFA;
      instants.frapper(h, i, i);
    } else if (t == kImportNoteOff) {
      if (const std::optional<pitch::NotesSonnantes::Fermee> f = instants.relacher(h, i))
        t = velocities::genreLien(f->note);
    } else {
      instants.autre(i);
    }
    // An entry that lasts some time ends its instant.
    if (e.DureeEvenement[u(i)] > 0 || i == n) instants.finInstant();
  }
  if (instants.deplace()) reordonnerDansInstants(e, n, ordre);
}

void avancerTempo(std::vector<int32_t>& TempsImport, int64_t ticks) {
  for (size_t k = 1; k < TempsImport.size() && ticks > 0; ++k) {
    const int64_t pris = std::min<int64_t>(TempsImport[k], ticks);
    TempsImport[k] = static_cast<int32_t>(TempsImport[k] - pris);
    ticks -= pris;
  }
}

namespace {

// The merged list seen as instants: each holds the entries of one tick, in
// their order; the ticks count from entry 1.
struct Instant {
  int64_t tick = 0;
  std::vector<int32_t> entrees;  // indexes in the list
};
struct Instants {
  std::vector<Instant> v;
  int64_t fin = 0;  // the tick the last entry's duration reaches
};

Instants enInstants(const tl::ListeEvenements& e, int32_t n) {
  Instants r;
  int64_t t = 0;
  for (int32_t k = 1; k <= n; ++k) {
    if (r.v.empty() || r.v.back().tick != t) r.v.push_back({t, {}});
    r.v.back().entrees.push_back(k);
    t += std::max(e.DureeEvenement[u(k)], 0);
  }
  r.fin = t;
  return r;
}

// The list made again from its instants: their entries in their order (one
// left out is gone), the last entry of each holding the ticks to the next
// instant, the last one's to `fin`; note-off links follow their note-ons,
// and each track's end counts the entries kept. Returns the new count.
int32_t depuisInstants(tl::ListeEvenements& e, int32_t n, const Instants& is) {
  size_t total = 0;
  for (const Instant& x : is.v) total += x.entrees.size();
  tl::ListeEvenements l = nouvelleListe(total);
  std::vector<int32_t> nouvel(u(n) + 1, 0), gardesJusqua(u(n) + 1, 0);
  for (size_t j = 0; j < is.v.size(); ++j) {
    const Instant& x = is.v[j];
    if (x.entrees.empty()) continue;
    for (int32_t k : x.entrees) {
      copier(e, k, l);
      l.DureeEvenement.back() = 0;
      nouvel[u(k)] = static_cast<int32_t>(l.TypeEvenement.size()) - 1;
    }
    int64_t suivant = is.fin;
    for (size_t s = j + 1; s < is.v.size(); ++s)
      if (!is.v[s].entrees.empty()) {
        suivant = is.v[s].tick;
        break;
      }
    l.DureeEvenement.back() = tl::clamp32(std::max<int64_t>(suivant - x.tick, 0));
  }
  for (int32_t& t : l.TypeEvenement)
    if (velocities::estLien(t) && velocities::lienVers(t) <= n && nouvel[u(velocities::lienVers(t))] > 0)
      t = velocities::genreLien(nouvel[u(velocities::lienVers(t))]);
  for (int32_t k = 1; k <= n; ++k) gardesJusqua[u(k)] = gardesJusqua[u(k - 1)] + (nouvel[u(k)] > 0);
  l.FinPiste = e.FinPiste;
  for (int32_t& fin : l.FinPiste) fin = gardesJusqua[u(std::clamp(fin, 0, n))];
  e = std::move(l);
  return static_cast<int32_t>(total);
}

bool estPedale(int32_t genre) { return genre == kImportPed || genre == kImportPedRelache; }
bool estSignature(int32_t genre) { return genre == velocities::GenreFMes || genre == velocities::GenreFArm; }
bool estNoteOffImport(int32_t genre) { return velocities::estNoteOffFusion(genre) || genre == kImportNoteOff; }
bool estNoteOnImport(int32_t genre) { return velocities::estGenreNote(genre) || genre == kImportNoteOn; }

// An entry's rank in the file's order (0: an entry the import made).
int32_t rangDe(const tl::ListeEvenements& e, int32_t k) { return e.TempoEvenement[u(k)]; }

// The entries of pedal `pedale` at instant `x`, in their order.
std::vector<int32_t> entreesPedale(const tl::ListeEvenements& e, const Instant& x, int32_t pedale) {
  std::vector<int32_t> v;
  for (int32_t k : x.entrees)
    if (estPedale(e.TypeEvenement[u(k)]) && e.HauteurEvenement[u(k)] == pedale) v.push_back(k);
  return v;
}

// What the file plays of one pedal's entries at one instant. Each source (a
// chunk and channel; the entries of no known origin one) in the file's
// order, a press or a release repeated in a row kept once. One source gives
// its own (a pedal tapped at one tick: pressed, then released). Several
// (the tracks of both hands) leave the pedal down when one source's last
// entry is a press: a release, then that press (a pedal change) when one of
// them releases it, else the press; else up: a press, then the last
// release of its source, when one of them presses it, else a release. What
// it gives gives itself again.
std::vector<int32_t> pedaleALInstant(const tl::ListeEvenements& e, std::vector<int32_t> entrees,
                                     const std::vector<OrigineImport>& origines) {
  std::stable_sort(entrees.begin(), entrees.end(), [&](int32_t a, int32_t b) { return rangDe(e, a) < rangDe(e, b); });
  auto source = [&](int32_t k) -> int64_t {
    const int32_t r = rangDe(e, k);
    if (r < 1 || u(r) >= origines.size()) return -1;
    return int64_t{origines[u(r)].chunk} * 32 + origines[u(r)].canal + 1;
  };
  auto presse = [&](int32_t k) { return e.TypeEvenement[u(k)] == kImportPed; };
  std::vector<std::pair<int64_t, std::vector<int32_t>>> sources;  // by their first entry
  for (int32_t k : entrees) {
    const int64_t s = source(k);
    auto it = std::find_if(sources.begin(), sources.end(), [&](const auto& x) { return x.first == s; });
    if (it == sources.end()) it = sources.insert(sources.end(), {s, {}});
    if (it->second.empty() || presse(it->second.back()) != presse(k)) it->second.push_back(k);
  }
  if (sources.size() <= 1) return sources.empty() ? std::vector<int32_t>{} : sources.front().second;
  const auto enBas = std::find_if(sources.begin(), sources.end(), [&](const auto& x) { return presse(x.second.back()); });
  if (enBas != sources.end()) {
    const auto relache = std::find_if(entrees.begin(), entrees.end(), [&](int32_t k) { return !presse(k); });
    if (relache == entrees.end()) return {enBas->second.back()};
    return {*relache, enBas->second.back()};
  }
  const auto appui = std::find_if(entrees.begin(), entrees.end(), presse);
  if (appui == entrees.end()) return {sources.front().second.back()};
  const auto sienne = std::find_if(sources.begin(), sources.end(), [&](const auto& x) { return x.first == source(*appui); });
  return {*appui, sienne->second.back()};
}

}  // namespace

int32_t signaturesEnOrdre(tl::ListeEvenements& e, int32_t n) {
  n = std::clamp(n, 0, e.count());
  Instants is = enInstants(e, n);
  bool change = false;
  for (Instant& x : is.v) {
    std::vector<size_t> places;
    std::vector<int32_t> signatures;
    for (size_t i = 0; i < x.entrees.size(); ++i)
      if (estSignature(e.TypeEvenement[u(x.entrees[i])])) {
        places.push_back(i);
        signatures.push_back(x.entrees[i]);
      }
    std::stable_sort(signatures.begin(), signatures.end(),
                     [&](int32_t a, int32_t b) { return rangDe(e, a) < rangDe(e, b); });
    for (size_t i = 0; i < places.size(); ++i) {
      change = change || x.entrees[places[i]] != signatures[i];
      x.entrees[places[i]] = signatures[i];
    }
  }
  return change ? depuisInstants(e, n, is) : n;
}

int32_t sansDureeEnTete(tl::ListeEvenements& e, int32_t n, std::vector<int32_t>& TempsImport,
                        const std::vector<OrigineImport>& origines) {
  n = std::clamp(n, 0, e.count());
  Instants is = enInstants(e, n);
  size_t premier = 0;  // the instant of the first note
  auto aUneNote = [&](const Instant& x) {
    return std::any_of(x.entrees.begin(), x.entrees.end(), [&](int32_t k) { return estNoteOnImport(e.TypeEvenement[u(k)]); });
  };
  while (premier < is.v.size() && !aUneNote(is.v[premier])) ++premier;
  if (premier == is.v.size()) return n;
  const int64_t avance = is.v[premier].tick;
  // Each pedal's state before the first note's instant: what the last
  // instant before it that holds the pedal plays last (pedaleALInstant).
  auto presse = [&](int32_t k) { return e.TypeEvenement[u(k)] == kImportPed; };
  auto pedales = [&](const Instant& x) {
    std::set<int32_t> v;
    for (int32_t k : x.entrees)
      if (estPedale(e.TypeEvenement[u(k)])) v.insert(e.HauteurEvenement[u(k)]);
    return v;
  };
  std::map<int32_t, int32_t> enBas;  // pedal -> the press that holds it down (0: up)
  for (size_t j = 0; j < premier; ++j)
    for (int32_t pedale : pedales(is.v[j])) {
      const std::vector<int32_t> q = pedaleALInstant(e, entreesPedale(e, is.v[j], pedale), origines);
      enBas[pedale] = presse(q.back()) ? q.back() : 0;
    }
  // At the first note, what its instant plays of each pedal, a release first
  // left out (nothing is down there, or it lifts what was down before); a
  // pedal down before it and not played there is pressed there.
  std::map<int32_t, std::vector<int32_t>> aLaNote;
  for (int32_t pedale : pedales(is.v[premier])) {
    std::vector<int32_t> q = pedaleALInstant(e, entreesPedale(e, is.v[premier], pedale), origines);
    if (!presse(q.front())) q.erase(q.begin());
    aLaNote[pedale] = std::move(q);
  }
  for (const auto& [pedale, k] : enBas)
    if (k != 0) aLaNote.try_emplace(pedale, std::vector<int32_t>{k});
  // Everything up to the first note stands at it, in its order; the pedals
  // in front of the instant's own entries.
  Instant tete;
  std::vector<int32_t> propres;
  for (size_t j = 0; j <= premier; ++j)
    for (int32_t k : is.v[j].entrees) {
      if (estPedale(e.TypeEvenement[u(k)])) continue;
      (j < premier ? tete.entrees : propres).push_back(k);
    }
  for (const auto& [pedale, q] : aLaNote) tete.entrees.insert(tete.entrees.end(), q.begin(), q.end());
  tete.entrees.insert(tete.entrees.end(), propres.begin(), propres.end());
  is.v.erase(is.v.begin(), is.v.begin() + static_cast<std::ptrdiff_t>(premier) + 1);
  is.v.insert(is.v.begin(), std::move(tete));
  for (Instant& x : is.v) x.tick = std::max<int64_t>(x.tick - avance, 0);
  is.fin = std::max<int64_t>(is.fin - avance, 0);
  avancerTempo(TempsImport, avance);
  return depuisInstants(e, n, is);
}

int32_t sansPedalesEnDouble(tl::ListeEvenements& e, int32_t n, const std::vector<OrigineImport>& origines) {
  n = std::clamp(n, 0, e.count());
  Instants is = enInstants(e, n);
  bool change = false;
  for (Instant& x : is.v) {
    std::vector<int32_t> garde;
    std::vector<int32_t> faites;  // the pedals already placed
    for (int32_t k : x.entrees) {
      if (!estPedale(e.TypeEvenement[u(k)])) {
        garde.push_back(k);
        continue;
      }
      const int32_t pedale = e.HauteurEvenement[u(k)];
      if (std::find(faites.begin(), faites.end(), pedale) != faites.end()) continue;
      faites.push_back(pedale);
      // What the file plays of it, where it first stands.
      const std::vector<int32_t> q = pedaleALInstant(e, entreesPedale(e, x, pedale), origines);
      garde.insert(garde.end(), q.begin(), q.end());
    }
    if (garde != x.entrees) {
      x.entrees = std::move(garde);
      change = true;
    }
  }
  return change ? depuisInstants(e, n, is) : n;
}

int32_t signaturesDevant(tl::ListeEvenements& e, int32_t n) {
  n = std::clamp(n, 0, e.count());
  Instants is = enInstants(e, n);
  auto genre = [&](int32_t k) { return e.TypeEvenement[u(k)]; };
  bool change = false;
  std::vector<int32_t> reportees;  // signatures moved on to the next instant
  for (size_t j = 0; j < is.v.size(); ++j) {
    Instant& x = is.v[j];
    std::vector<int32_t> signatures = std::move(reportees), reste;
    reportees.clear();
    for (int32_t k : x.entrees) (estSignature(genre(k)) ? signatures : reste).push_back(k);
    if (signatures.empty()) continue;
    // The same signature twice at one instant (several tracks may carry it):
    // the last one stays, so that the one in force after them is the file's.
    std::vector<int32_t> uniques;
    std::set<std::array<int32_t, 3>> vues;
    for (auto k = signatures.rbegin(); k != signatures.rend(); ++k)
      if (vues.insert({genre(*k), e.HauteurEvenement[u(*k)], e.VelociteEvenement[u(*k)]}).second) uniques.push_back(*k);
    std::reverse(uniques.begin(), uniques.end());
    // After the empty entry of a format-0 file and the note-offs that end
    // the notes before the instant, so that they stay in the bar they end.
    size_t vides = 0, tete = 0;
    while (vides < reste.size() && genre(reste[vides]) == kImportVide) ++vides;
    tete = vides;
    while (tete < reste.size() && estNoteOffImport(genre(reste[tete]))) ++tete;
    // A signature's row holds no time: the instant's must go to an entry
    // after them.
    const bool tenue = tete < reste.size();
    std::vector<int32_t> ordre(reste.begin(), reste.begin() + static_cast<std::ptrdiff_t>(vides));
    if (!tenue && tete == vides && j + 1 < is.v.size()) {
      // Signatures alone at their instant: in front of the next one.
      reportees = std::move(uniques);
    } else if (!tenue) {
      // Nothing but note-offs after them: in front of the note-offs.
      ordre.insert(ordre.end(), uniques.begin(), uniques.end());
      uniques.clear();
    }
    ordre.insert(ordre.end(), reste.begin() + static_cast<std::ptrdiff_t>(vides),
                 reste.begin() + static_cast<std::ptrdiff_t>(tete));
    ordre.insert(ordre.end(), uniques.begin(), uniques.end());
    ordre.insert(ordre.end(), reste.begin() + static_cast<std::ptrdiff_t>(tete), reste.end());
    if (ordre != x.entrees) {
      x.entrees = std::move(ordre);
      change = true;
    }
  }
  return change ? depuisInstants(e, n, is) : n;
}

int32_t barresEtPhrases(tl::ListeEvenements& e, int32_t n, int32_t TempoGeneral) {
  const int64_t mesure = 6 * int64_t{std::max(TempoGeneral, 1)};
  tl::ListeEvenements l = nouvelleListe(u(n) + u(n) / 8 + 2);
  std::vector<int32_t> nouvel(u(n) + 1, 0);
  int64_t somme = 0;
  int32_t barres = 0;
  auto barre = [&] { ajouter(l, velocities::GenreF1E, 1, 0, 0); };
  auto noteOff = [](int32_t t) { return velocities::estNoteOffFusion(t) || t == kImportNoteOff; };
  for (int32_t k = 1; k <= n; ++k) {
    // somme: the ticks from the last bar line to event k.
    if (k == 1) {
      barre();
    } else if (somme >= mesure && !(noteOff(e.TypeEvenement[u(k)]) && e.DureeEvenement[u(k)] == 0)) {
      // Note-offs of the bar's last instant stay in the bar they end.
      barre();
      if (++barres % 11 == 0) ajouter(l, kGenreFR, 1, 0, 0);
      somme = 0;
    }
    somme += e.DureeEvenement[u(k)];
    nouvel[u(k)] = static_cast<int32_t>(l.TypeEvenement.size());
    copier(e, k, l);
  }
  // Note-off links follow their note-ons.
  for (int32_t& t : l.TypeEvenement) {
    if (!velocities::estLien(t)) continue;
    const int32_t ancien = velocities::lienVers(t);
    if (ancien >= 1 && ancien <= n && velocities::estGenreNote(e.TypeEvenement[u(ancien)]))
      t = velocities::genreLien(nouvel[u(ancien)]);
  }
  const auto total = static_cast<int32_t>(l.TypeEvenement.size()) - 1;
  l.FinPiste.fill(0);
  l.FinPiste[1] = total;
  e = std::move(l);
  return total;
}

std::vector<std::string> textesGenresImport(const tl::ListeEvenements& e, int32_t n) {
  std::vector<std::string> textes = velocities::textesGenres(e, n);
  for (size_t i = 1; i < textes.size(); ++i)
    if (e.TypeEvenement[i] == kGenreFR) textes[i] = "FR";
  return textes;
}

void parcoursParDefaut(tl::Song& s) {
  s.clearRoute();
  const auto place = static_cast<int32_t>(s.ListeParcours.size()) - 1;
  int32_t n = 1;
  s.ListeParcours[1] = "1@1 / 1";
  for (int32_t r = 2; r <= s.NbreLignes && n < place; ++r) {
    if (tl::trim(s.table.get(r, 2)) != "FR") continue;
    ++n;
    s.ListeParcours[u(n)] = std::to_string(n) + "@" + s.table.get(r - 1, 3);
  }
  s.NbreParcours = n;
  // The start rows as for a route established on the route screen.
  phrases::EcranParcours::calculerDebutsPhrases(s);
}

// --- The command --------------------------------------------------------------

std::string ImportMidi::enLangue(const char* fr, const char* nl, const char* en) const {
  const int l = e_.app.Langue;
  return l == 1 ? nl : l == 2 ? en : fr;
}

void ImportMidi::message(const std::string& texte) {
  app::Context& a = e_.app;
  a.svc.dialogs.message(texte, plat::Buttons::OK, std::string(tl::trim(a.texts[168])));
}

void ImportMidi::abandonner() {
  app::Context& a = e_.app;
  a.screen.set(app::EcranDepart);
  a.screen.EcranRetourAide = app::EcranDepart;
}

std::string ImportMidi::messageLecture(const ResultatLectureMidi& r) const {
  const std::string octet = " (" + enLangue("octet ", "byte ", "byte ") + std::to_string(r.position) + ").";
  std::string cause;
  switch (r.erreur) {
    case ErreurLectureMidi::PasDEntete:
      cause = enLangue("Ce fichier n'est pas un fichier MIDI : il n'a pas d'en-tête MThd.",
                       "Dit bestand is geen MIDI-bestand: het heeft geen MThd-kop.",
                       "This file is no MIDI file: it has no MThd header.");
      break;
    case ErreurLectureMidi::FormatNonPris:
      cause = enLangue("Seuls les fichiers MIDI de format 0 ou 1 s'importent ; celui-ci est de format ",
                       "Alleen MIDI-bestanden van formaat 0 of 1 kunnen worden ingevoerd; dit is formaat ",
                       "Only MIDI files of format 0 or 1 can be imported; this one is of format ") +
              std::to_string(r.format) + ".";
      break;
    case ErreurLectureMidi::DivisionSmpte:
      cause = enLangue("Ce fichier MIDI compte le temps en images SMPTE ; seuls les fichiers qui le comptent "
                       "en fractions de noire s'importent.",
                       "Dit MIDI-bestand telt de tijd in SMPTE-beelden; alleen bestanden die hem in delen van "
                       "een kwartnoot tellen, kunnen worden ingevoerd.",
                       "This MIDI file counts time in SMPTE frames; only files that count it in parts of a "
                       "quarter note can be imported.");
      break;
    case ErreurLectureMidi::DivisionNulle:
      cause = app::causeRefus({app::RefusFichier::Raison::MidiDivisionNulle}, e_.app.Langue);
      break;
    case ErreurLectureMidi::TempoNul:
      cause = enLangue("Ce fichier MIDI donne un tempo de 0 microseconde par noire",
                       "Dit MIDI-bestand geeft een tempo van 0 microseconden per kwartnoot",
                       "This MIDI file gives a tempo of 0 microseconds a quarter note") +
              octet;
      break;
    case ErreurLectureMidi::TropDePistes:
      cause = enLangue("Ce fichier MIDI a ", "Dit MIDI-bestand heeft ", "This MIDI file has ") +
              std::to_string(r.pistes) +
              enLangue(" pistes de notes : Trelludio en importe au plus ", " nootsporen: Trelludio voert er hoogstens ",
                       " note tracks: Trelludio imports at most ") +
              std::to_string(kMaxPistesImport) + enLangue(".", " in.", ".");
      break;
    case ErreurLectureMidi::AucunePiste:
      cause = enLangue("Ce fichier MIDI n'annonce aucune piste.", "Dit MIDI-bestand kondigt geen spoor aan.",
                       "This MIDI file announces no track.");
      break;
    case ErreurLectureMidi::PisteSansFin:
      cause = enLangue("Une piste de ce fichier MIDI n'a pas de fin de piste", "Een spoor van dit MIDI-bestand heeft "
                       "geen einde van spoor", "A track of this MIDI file has no end-of-track event") +
              octet;
      break;
    default:
      cause = enLangue("Ce fichier MIDI est abîmé ou incomplet", "Dit MIDI-bestand is beschadigd of onvolledig",
                       "This MIDI file is damaged or incomplete") +
              octet;
      break;
  }
  return cause + "\r\n" +
         enLangue("Le travail en cours n'a pas changé.", "Het werk in uitvoering is niet veranderd.",
                  "The work in hand has not changed.");
}

bool ImportMidi::convertir(MidiImporte& f, Chanson& c) {
  tl::ListeEvenements& e = f.evenements;
  bool note = false;
  for (int32_t i = 1; i <= f.NbreEvenements && !note; ++i)
    note = e.TypeEvenement[u(i)] == kImportNoteOn && e.HauteurEvenement[u(i)] < kHauteurMarqueur;
  if (!note) {
    message(enLangue("Ce fichier MIDI ne contient aucune note.\r\nLe travail en cours n'a pas changé.",
                     "Dit MIDI-bestand bevat geen enkele noot.\r\nHet werk in uitvoering is niet veranderd.",
                     "This MIDI file holds no note.\r\nThe work in hand has not changed."));
    return false;
  }
  int32_t n = 0;
  if (f.format == 1) {
    c.horsChanson = insererConducteur(f, pisteReceveuse(f));
    // Melody and accompaniment: the track dialog, then the merge.
    std::vector<int> choisies;
    const int listees = std::min(f.PisteCourante, kMaxPistesImport);
    if (!e_.velocites.fenetre.choisirPistesMelodie(listees, choisies)) return false;
    velocities::ParametresMidMem p;
    p.PisteCourante = f.PisteCourante;
    p.PistesChoisies.assign(choisies.begin(), choisies.end());
    p.NbreLignesPisteur = listees;
    p.ImportGardeOrdre = e_.velocites.etat.ImportGardeOrdre;
    p.importMidi = true;
    // The merge drops the time before the first note (the markers' among
    // it): the tempo map loses the same stretch of the file.
    int64_t avant = 0, apres = 0;
    for (int k = 1; k <= f.PisteCourante; ++k) {
      int64_t piste = 0;
      for (int32_t i = e.FinPiste[u(k - 1)] + 1; i <= e.FinPiste[u(k)]; ++i) piste += e.DureeEvenement[u(i)];
      avant = std::max(avant, piste);
    }
    const velocities::ResultatMidMem fusion = velocities::MidMem(e, p);
    if (fusion.statut != velocities::StatutMidMem::Ok) {
      message(enLangue("Les pistes de ce fichier MIDI n'ont pas pu être fusionnées.\r\nLe travail en cours n'a pas changé.",
                       "De sporen van dit MIDI-bestand konden niet worden samengevoegd.\r\nHet werk in uitvoering is "
                       "niet veranderd.",
                       "The tracks of this MIDI file could not be merged.\r\nThe work in hand has not changed."));
      return false;
    }
    n = fusion.NbreLignes;
    for (int32_t i = 1; i <= n; ++i) apres += e.DureeEvenement[u(i)];
    avancerTempo(f.TempsImport, avant - apres - kDureeMarqueur);
  } else {
    n = f.NbreEvenements;
    lierFormat0(e, n);
  }
  n = signaturesEnOrdre(e, n);
  n = sansDureeEnTete(e, n, f.TempsImport, f.origines);
  n = sansPedalesEnDouble(e, n, f.origines);
  n = signaturesDevant(e, n);
  n = barresEtPhrases(e, n, f.TempoGeneral);
  // The ranks in the file's order are of no use to the song.
  std::fill(e.TempoEvenement.begin(), e.TempoEvenement.end(), 0);
  c.genres = textesGenresImport(e, n);
  c.evenements = std::move(e);
  c.NbreLignes = n;
  return true;
}

void ImportMidi::OuvrirMidDefinitif() {
  app::Context& a = e_.app;
  const app::Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  plat::Form& fo = a.form;
  tl::Song& s = a.song;
  if (!fenetre) {
    d.beep();
    return;
  }
  fenetre->lireReglages();
  const std::string chemin = fenetre->choisirFichier(t[407], t[1027], "&*.mid");
  if (chemin.empty()) return abandonner();
  if (chemin.size() < 3 || tl::lowerAscii(chemin.substr(chemin.size() - 3)) != "mid") {
    message(enLangue("Seul un fichier dont le nom finit par « mid » s'importe : ",
                     "Alleen een bestand waarvan de naam op \"mid\" eindigt, kan worden ingevoerd: ",
                     "Only a file whose name ends in \"mid\" can be imported: ") +
            chemin);
    return abandonner();
  }

  // The whole file is read and converted before the song changes.
  MidiImporte f;
  ResultatLectureMidi lu;
  std::optional<std::string> octets;
  std::error_code ec;
  {
    plat::BusyCursor sablier(d);
    octets = tl::readWholeFile(chemin, &ec);
    if (octets) lu = lireMidiImport(*octets, f);
  }
  if (!octets) {
    message(t[66] + chemin);
    return abandonner();
  }
  if (!lu.ok()) {
    message(messageLecture(lu) + "\r\n" + chemin);
    return abandonner();
  }
  a.screen.EcranRetourAide = app::EcranImportMidi;
  a.screen.set(app::EcranImportMidi);
  Chanson c;
  bool converti;
  {
    plat::BusyCursor sablier(d);
    converti = convertir(f, c);
  }
  if (!converti) return abandonner();
  remplacerChanson(f, c);
  if (!c.horsChanson.empty()) message(texteHorsChanson(c.horsChanson, a.Langue));
  e_.phrases.etat.SortieApresImport = true;
  parcoursParDefaut(s);
  fo.menu("mnuBarreQuitter").visible = true;
  fo.ctl("lblEndroit").caption = t[129] + "1";
  fenetre->nommerFichier(chemin);
  e_.phrases.commandeQvx.mnuFichierSortieClick();
}

void ImportMidi::remplacerChanson(MidiImporte& f, Chanson& c) {
  app::Context& a = e_.app;
  plat::Form& fo = a.form;
  tl::Song& s = a.song;
  velocities::Velocites& v = e_.velocites;
  s.evenements = std::move(c.evenements);
  s.NbreLignes = c.NbreLignes;
  s.PisteCourante = f.PisteCourante;
  s.TempoGeneral = f.TempoGeneral;
  s.Modifie = true;
  v.etat.GenresEvenements = std::move(c.genres);
  v.etat.TempsImport = std::move(f.TempsImport);
  v.etat.DureeImport = std::move(f.DureeImport);

  // The start screen makes way for the velocities screen.
  for (int i = 1; i <= 16; ++i) fo.unload("cmdBouton", i);
  for (int i = 1; i <= 6; ++i) fo.unload("lblLabel", i);
  fo.ctl("cmdBouton", 0).visible = false;
  fo.ctl("lblLabel", 0).visible = true;
  for (const char* m : {"lblMessage1", "lblMessage2"}) {
    fo.ctl(m).caption.clear();
    fo.ctl(m).visible = false;
  }
  for (const char* m : {"mnuSousDur", "mnuOuvrirDur", "mnuMidi", "mnuMidiFile", "mnuEcouterTop", "mnuOuvrirDurPalm",
                        "mnuSousDurPalm", "mnuOuvrirVeloPalm"})
    fo.menu(m).visible = false;
  a.screen.set(app::EcranImportMidi);
  v.ecran.Load_Tempo();
  a.screen.EcranRetourAide = app::EcranVelocites;
}

}  // namespace listening
