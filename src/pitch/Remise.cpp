/*
 * Turns the notes entered from the computer keyboard into rows of the song table, in one of two
 * layouts: one row per entry with chord marks, or the durations layout, where a placeholder stands
 * wherever a duration must be typed. Both passes walk the entries once from row 1, carrying the
 * sharp or flat naming forward, then clear the rows left below. No state is kept between calls:
 * what a pass learns comes back in its result. The last two functions work on plain lists of
 * lines, dropping a help header and serialising what remains.
 */
#include "pitch/Remise.h"

#include <algorithm>

#include "common/NoteNames.h"
#include "common/TextItems.h"
#include "pitch/EtatKeyPC.h"

namespace pitch {

namespace {

// An index outside the vector reads 0, which estNote rejects, so vectors of unequal length do no
// harm.
int32_t valeur(const std::vector<int32_t>& v, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0;
}

bool estNote(int32_t h) { return h >= 1 && h <= 127; }
bool estArmature(int32_t h) { return h == CodeArmature || h == CodeArmatureEnAttente; }
bool marqueNonHomogene(int32_t m) { return m == AccordNonHomogeneA || m == AccordNonHomogeneB; }
bool marqueHomogene(int32_t m) { return m == AccordHomogeneA || m == AccordHomogeneB; }
bool marqueAccord(int32_t m) { return marqueNonHomogene(m) || marqueHomogene(m); }

// Both bounds are inclusive and clamped to the table, and row 0 is never touched.
void vider(tl::Song& s, int32_t de, int32_t a, int derniereColonne) {
  a = std::min(a, s.table.upperRow());
  for (int32_t r = std::max(de, 1); r <= a; ++r)
    for (int c = 0; c <= derniereColonne && c < s.table.columns(); ++c)
      if (!s.table.cell(r, c).empty()) s.table.cell(r, c).clear();
}

}  // namespace

std::string libelleArmature(int32_t armature) {
  // Widened to 64 bits before the sign change, since negating the smallest int32_t would overflow.
  // 0 gives "K#0", -3 gives "Kb3".
  return armature >= 0 ? "K#" + std::to_string(armature) : "Kb" + std::to_string(-static_cast<int64_t>(armature));
}

EtatLu afficherEntrees(const EntreesKeyPC& e, int32_t n, int32_t ligneCourante, bool nomsLettres,
                       const EtatLu& etat, tl::Song& s, int32_t effacerJusqua) {
  n = std::clamp(n, 0, e.taille());
  tl::AssurerCapacite(s.table, s.PaliersCapacite, std::max(n, effacerJusqua));
  EtatLu lu = etat;
  int32_t derniereMarque = 0;
  for (int32_t r = 1; r <= n; ++r) {
    const int32_t h = valeur(e.HauteurEvenement, r), v = valeur(e.VelociteEvenement, r);
    std::string c1, c2;
    if (h == CodeNouvellePiste) c1 = "P";
    else if (h == CodeBarreMesure) c1 = "!";
    else if (h == CodeSilence) c1 = "S";
    else if (estArmature(h)) {
      c1 = libelleArmature(v);
      // Applies to the notes that follow, so the entries must be read in order.
      lu.NomsBemols = v < 0;
    } else if (estNote(h)) {
      c1 = tl::libelleNote(h, nomsLettres, lu.NomsBemols);
      if (marqueNonHomogene(v)) c2 = "<>";
      else if (marqueHomogene(v)) c2 = "=";
      // An unmarked note leaves the last mark in place.
      if (marqueAccord(v)) derniereMarque = v;
    }
    s.table.set(r, 0, std::to_string(r));
    s.table.set(r, 1, std::move(c1));
    s.table.set(r, 2, std::move(c2));
  }
  vider(s, n + 1, effacerJusqua, 2);

  // The next chord takes the pair the last one did not.
  lu.AlternanceAccords = derniereMarque == AccordNonHomogeneA || derniereMarque == AccordHomogeneA;

  // The track in hand: its last note and key signature at or before the row
  // in hand.
  const int32_t depart = std::min(ligneCourante, n);
  // Stays 0 when the track has no note up to that row; OctaveFlash then keeps the value passed in.
  // Note 60 gives octave 5.
  lu.derniereNote = 0;
  for (int32_t r = depart; r >= 1; --r) {
    const int32_t h = valeur(e.HauteurEvenement, r);
    if (estNote(h)) {
      lu.derniereNote = r;
      lu.OctaveFlash = h / 12;
      break;
    }
    if (h == CodeNouvellePiste) break;
  }
  lu.ArmatureCourante = ArmatureInconnue;
  // A separate walk, because the signature may lie above the last note, where the first loop has
  // already stopped.
  for (int32_t r = depart; r >= 1; --r) {
    const int32_t h = valeur(e.HauteurEvenement, r);
    if (estArmature(h)) {
      lu.ArmatureCourante = valeur(e.VelociteEvenement, r);
      break;
    }
    if (h == CodeNouvellePiste) break;
  }
  return lu;
}

// Three notes marked AccordHomogeneA give columns 2 and 3 as V and empty, both empty, then empty
// and V. Marked AccordNonHomogeneA, each has V in column 2.
ResultatRemise remettreAuxDurees(const EntreesKeyPC& e, int32_t n, bool nomsLettres, bool nomsBemols, tl::Song& s,
                                 int32_t effacerJusqua) {
  n = std::clamp(n, 0, e.taille());
  tl::AssurerCapacite(s.table, s.PaliersCapacite, std::max(n, effacerJusqua));
  const std::string V = kDureeATaper;
  ResultatRemise res;
  int32_t o = 0;         // the last row written
  int32_t ouvert = 0;    // the mark of the chord open, 0 none
  bool silence = false;  // the last entry converted was a rest
  bool bemols = nomsBemols;  // the names of the key signature in force
  res.NomsBemols = nomsBemols;
  auto ligne = [&](std::string c1, std::string c2, std::string c3) {
    ++o;
    s.table.set(o, 0, std::to_string(o));
    s.table.set(o, 1, std::move(c1));
    s.table.set(o, 2, std::move(c2));
    s.table.set(o, 3, std::move(c3));
  };
  // The chord open ends on the row written last.
  auto fermer = [&] {
    // Writes on row o, so it must run before the next row is added.
    if (ouvert != 0 && o > 0) s.table.set(o, 3, V);
    ouvert = 0;
  };

  for (int32_t r = 1; r <= n; ++r) {
    const int32_t h = valeur(e.HauteurEvenement, r), m = valeur(e.VelociteEvenement, r);
    if (h == CodeNouvellePiste || h == CodeBarreMesure || h == CodeArmature) {
      fermer();
      ligne(h == CodeNouvellePiste ? "P" : h == CodeBarreMesure ? "!" : libelleArmature(m), {}, {});
      if (h == CodeArmature) bemols = m < 0;
      silence = false;
    } else if (h == CodeSilence) {
      // Consecutive rests share one row; a bar line between them starts a new one.
      if (!silence) {
        fermer();
        ligne("S", {}, V);
      }
      silence = true;
    } else if (estNote(h)) {
      silence = false;
      std::string c2 = V, c3;
      if (marqueHomogene(m) && ouvert == m) {
        // The chord goes on: one duration for all, the time to the next
        // onset on its last row.
        c2.clear();
        if (o > 0) s.table.set(o, 3, std::string());
      } else if (marqueAccord(m)) {
        // A different mark means a new chord, which is how two adjacent chords stay apart.
        if (ouvert != m && ouvert != 0) fermer();
      } else {
        fermer();
        c3 = V;
      }
      ligne(tl::libelleNote(h, nomsLettres, bemols), std::move(c2), std::move(c3));
      res.derniereNote = o;
      res.NomsBemols = bemols;
      ouvert = marqueAccord(m) ? m : 0;
    }
  }
  // Also ends a chord still open after the last entry.
  if (o > 0) s.table.set(o, 3, V);
  // Each entry writes at most one row, so o never exceeds n and the surplus rows are emptied.
  vider(s, o + 1, std::max(n, effacerJusqua), 3);
  res.NbreLignes = o;
  return res;
}

std::vector<std::string> lignesBlo(const std::vector<std::string>& liste, const std::string& aide1,
                                   const std::string& aide2) {
  // The header is dropped only when all three lines match; otherwise the list is returned whole.
  const bool entete = liste.size() >= 3 && liste[0] == aide1 && liste[1] == aide2 && liste[2].empty();
  return std::vector<std::string>(liste.begin() + (entete ? 3 : 0), liste.end());
}

std::string contenuBlo(const std::vector<std::string>& lignes) {
  tl::TextItemWriter w;
  for (const std::string& l : lignes) w.string(l);
  return w.bytes();
}

}  // namespace pitch
