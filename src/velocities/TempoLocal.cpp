/*
 * Turns local tempo changes and gradual accents into plain numbers in the velocity table. An entry
 * of the song's TempoLocal list holds a bar, a tempo and a ramp, and the ramp comes from counting
 * the onsets of the listening voices between the previous entry's bar and its own. The step that
 * writes tempos tests only whether the ramp is nonzero, so ramps must be set before it runs.
 * Gradual accents take a separate path, which reads and rewrites column 4 without the voices.
 */
#include "velocities/TempoLocal.h"

#include <algorithm>
#include <cstdlib>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "velocities/Evenements.h"
#include "velocities/TouchesVelocites.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace {

constexpr size_t kEntreesTempoLocal = 10000;

}  // namespace

// The last test takes in key signatures on both sides of 30000: 29997 passes as well as 30003. An
// event without duration is refused whatever its code.
bool compteCommeAttaque(int32_t code, int32_t duree) {
  if (duree <= 0) return false;
  return code < 128 || code == kCodeSilence || (code > 20000 && code < 21000) || code > 29000;
}

// Simulates the voices on local copies of their positions. Simultaneous starts count once: with
// one voice holding 480 ticks and another playing 240 + 240, the passes fall at 0 and 240 and give
// 2 onsets.
int32_t compterAttaques(const VoixEcoute& voix, const std::vector<PositionVoix>& depart,
                        const std::vector<int32_t>& fins) {
  const int n = voix.nbreVoix();
  // Index 0 is unused, so both lists need n + 1 entries; shorter ones give 0 onsets.
  if (n <= 0 || depart.size() <= static_cast<size_t>(n) || fins.size() <= static_cast<size_t>(n)) return 0;
  std::vector<int32_t> courant(static_cast<size_t>(n) + 1), attente(static_cast<size_t>(n) + 1),
      dernier(static_cast<size_t>(n) + 1);
  for (int v = 1; v <= n; ++v) {
    const auto i = static_cast<size_t>(v);
    courant[i] = depart[i].evenement;
    attente[i] = depart[i].attente;
    dernier[i] = voix.dernierEvenement(v);
  }
  // A wait of -1 marks a voice that has run out of events; it no longer takes part in the time
  // steps.
  auto finie = [&](size_t i) { return attente[i] < 0; };
  auto arrivees = [&] {
    for (int v = 1; v <= n; ++v)
      if (courant[static_cast<size_t>(v)] < fins[static_cast<size_t>(v)]) return false;
    return true;
  };
  int32_t compte = 0;
  while (!arrivees()) {
    // The voices due now start their event; one onset for the pass.
    bool attaque = false;
    for (int v = 1; v <= n; ++v) {
      const auto i = static_cast<size_t>(v);
      if (attente[i] != 0) continue;
      if (courant[i] >= dernier[i]) {
        attente[i] = -1;
      } else {
        // From here the wait is the time left in the event just started, no longer the delay
        // before it.
        attente[i] = std::max<int32_t>(0, voix.duree(courant[i]));
        if (!attaque) ++compte;
        attaque = true;
      }
    }
    // Time runs to the next voice due.
    int32_t pas = -1;
    for (int v = 1; v <= n; ++v) {
      const auto i = static_cast<size_t>(v);
      if (!finie(i) && (pas < 0 || attente[i] < pas)) pas = attente[i];
    }
    if (pas < 0) break;  // every voice finished: no end mark left to reach
    for (int v = 1; v <= n; ++v) {
      const auto i = static_cast<size_t>(v);
      if (!finie(i)) attente[i] -= pas;
    }
    // The voices due move on to their next event that starts an onset.
    for (int v = 1; v <= n; ++v) {
      const auto i = static_cast<size_t>(v);
      if (attente[i] != 0 || courant[i] >= dernier[i]) continue;
      // Events that start no onset are stepped over here, so they use up no time in the count.
      int32_t e = courant[i] + 1;
      while (e < dernier[i] && !compteCommeAttaque(voix.code(e), voix.duree(e))) ++e;
      courant[i] = e;
    }
  }
  return compte;
}

// From 120 to 90 over 12 onsets: 30 × 1000 / 12 = 2500, returned as -2500. The arithmetic is in
// double so that the product cannot overflow 32 bits before the clamp.
int32_t pasRampe(int32_t avant, int32_t apres, int32_t attaques) {
  if (attaques <= 0) return 0;
  const double ecart = std::abs(static_cast<double>(apres) - static_cast<double>(avant));
  const int32_t pas = tl::clamp32(tl::CLng(ecart * 1000.0 / attaques));
  return apres < avant ? -pas : pas;
}

int32_t TempoLocal::ligneDeMesure(int32_t a) const {
  const tl::Song& s = v_.app.song;
  if (a <= 0) return 0;
  int32_t vues = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    // The counter moves only on bar rows, because && skips the increment on the others.
    if (estFctBarre(s.table.get(r, 2)) && ++vues == a) return r;
  }
  return 0;
}

void TempoLocal::AppliquerTempoLocal() {
  tl::Song& s = v_.app.song;
  // Entry 0 is not used, and the first entry with bar 0 ends the list.
  for (size_t k = 1; k < s.TempoLocal.size() && k <= kEntreesTempoLocal; ++k) {
    const tl::TempoLocalEntry entree = s.TempoLocal[k];
    if (entree.mesure == 0) break;
    const int32_t ligne = ligneDeMesure(entree.mesure);
    // A bar the table does not have is skipped, and the later entries are still applied.
    if (ligne == 0) continue;
    s.table.set(ligne, 7, std::to_string(entree.tempo));
    if (entree.rampe == 0) continue;
    // The rows above, back to the previous tempo, pass gradually: the ">"
    // key typed just above the bar row.
    s.ColonneCurseur = 7;
    // The key handler receives no row, so the cursor fields must be set before the call. They are
    // not put back afterwards.
    s.LigneCourante = s.LigneCurseur = ligne - 1;
    v_.touchesGrille.Fg2KeyPress(0, '>');
  }
}

// Borrows the real voices to find both bars, then puts them back. An entry below 2 has no previous
// tempo to start from, and voix must be installed before the call.
void TempoLocal::CompterNotesRallTempoLocal(int k) {
  tl::Song& s = v_.app.song;
  if (k < 2 || static_cast<size_t>(k) >= s.TempoLocal.size()) return;
  VoixEcoute& vx = *voix;
  const int n = vx.nbreVoix();
  std::vector<PositionVoix> gardees(static_cast<size_t>(std::max(n, 0)) + 1);
  for (int v = 1; v <= n; ++v) gardees[static_cast<size_t>(v)] = vx.position(v);

  // The end marks at the bar of entry k, then the start at the bar of k - 1.
  std::vector<int32_t> fins(gardees.size());
  s.NumeroMesure = s.TempoLocal[static_cast<size_t>(k)].mesure;
  vx.placerALaMesure(s.NumeroMesure);
  for (int v = 1; v <= n; ++v) fins[static_cast<size_t>(v)] = vx.position(v).evenement;
  std::vector<PositionVoix> depart(gardees.size());
  s.NumeroMesure = s.TempoLocal[static_cast<size_t>(k - 1)].mesure;
  vx.placerALaMesure(s.NumeroMesure);
  for (int v = 1; v <= n; ++v) depart[static_cast<size_t>(v)] = vx.position(v);

  const int32_t attaques = compterAttaques(vx, depart, fins);
  s.TempoLocal[static_cast<size_t>(k)].rampe =
      pasRampe(s.TempoLocal[static_cast<size_t>(k - 1)].tempo, s.TempoLocal[static_cast<size_t>(k)].tempo, attaques);

  for (int v = 1; v <= n; ++v) vx.retablir(v, gardees[static_cast<size_t>(v)]);
}

// Works from one value row to the next and interpolates by elapsed time, not by row count.
void TempoLocal::CalculerVeloCrescendo() {
  tl::Song& s = v_.app.song;
  const int32_t n = s.NbreLignes;
  if (n < 1) return;
  auto cellule = [&](int32_t r, int c) -> const std::string& { return s.table.get(r, c); };
  auto mesure = [&](int32_t r) { return tl::trim(cellule(r, 2)) == "FMes"; };
  // A value row: a nonzero accent that is not a time signature's numerator.
  auto valeur = [&](int32_t r) { return tl::Val(cellule(r, 4)) != 0 && !mesure(r); };
  // Column 5 of an FMes row belongs to the time signature, so it must not count as elapsed time.
  auto duree = [&](int32_t r) { return mesure(r) ? 0.0 : tl::Val(cellule(r, 5)); };

  int32_t debut = 1;
  while (debut < n && !valeur(debut)) ++debut;
  while (debut < n) {
    const double c = tl::Val(cellule(debut, 4));
    int32_t fin = debut + 1;
    bool graduel = false;
    while (true) {
      if (tl::trim(cellule(fin, 4)) == ">") graduel = true;
      // Without a further value the span ends on the last row, whose accent then reads as 0 unless
      // it holds a number.
      if (fin >= n || valeur(fin)) break;
      ++fin;
    }
    const double d = mesure(fin) ? 0.0 : tl::Val(cellule(fin, 4));
    v_.etat.DebutZone = debut;
    v_.etat.FinZone = fin;
    if (graduel) {
      double e = 0;
      for (int32_t r = debut; r < fin; ++r) e += duree(r);
      if (e > 0) {
        double g = 0;
        // With 40, ">", ">", 80 and 240 ticks on each of the first three rows, e is 720. The marks
        // are reached at g = 240 and 480, giving 53.3 and 66.7, written as 53 and 66.
        for (int32_t r = debut; r <= fin; ++r) {
          if (r > debut) g += duree(r - 1);
          if (tl::trim(cellule(r, 4)) != ">" || !estFctNote(cellule(r, 2))) continue;
          double v;
          if (c < d)
            v = (d - c) * (g / e) + c;
          else if (d < c)
            v = (c - d) * ((e - g) / e) + d;
          else
            v = c;
          s.table.set(r, 4, std::to_string(tl::clamp32(tl::Int(v))));
        }
      }
    }
    // The end value of this span is the start value of the next; fin is at least debut + 1, so the
    // loop advances.
    debut = fin;
  }
}

}  // namespace velocities
