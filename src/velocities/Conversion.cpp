/*
 * Turns the durations table of a song into the merged event list of the velocities screen, or into
 * the per-track event list alone when it is asked for from the listening screen. After the user's
 * confirmations, mnuMidiClick rewrites the rests, runs the checks and rewrites of Passes in a
 * fixed order over the shared table, then builds the events per track, merges them with MidMem and
 * cleans the merged list through ListeFusionnee. Each pass relies on what the earlier ones checked
 * or normalised, so their order matters. Tracks to be left silent are collected as a string held
 * by GridKeys, and the result goes out through ValeurRelais. A copy of the table taken before the
 * first rewrite is put back when building or merging the events fails or the track dialog is left.
 */
#include "velocities/Conversion.h"

#include <algorithm>
#include <array>
#include <optional>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/Cellules.h"
#include "durations/Durees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "velocities/Evenements.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace {

using durations::kVirgules;
using plat::Answer;
using plat::Buttons;

const std::string kVirgulesMarquees = ",,,,,,, ??";
// Left in ValeurRelais when a check or a refused question stops the conversion.
constexpr int kRelaisRefus = -1;
// Left in ValeurRelais when the track dialog is left without a choice, so this exit can be told
// from a failed check.
constexpr int kRelaisPisteur = -5;

bool commencePar(std::string_view s, std::string_view debut) { return s.substr(0, debut.size()) == debut; }
// An empty text is not a number, and a sign fails too: "-3" is no link and no track number here.
bool estChiffres(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The row kinds as the conversion reads column 1.
bool estLigneNote(std::string_view c1) {
  // Stops at 126 on purpose: the border rows that lignesBornes writes start with 127 and rests are
  // rewritten as 177, and neither may pass for a playable note.
  const double v = tl::Val(c1);
  return v >= 1 && v <= 126;
}
// Wider than estLigneNote: a rest rewritten as "177" passes through its positive value, while "S"
// catches the rests that controleMesures adds later under their screen name.
bool estNoteOuSilence(std::string_view c1) { return tl::Val(c1) > 0 || tl::trim(c1) == "S"; }
bool estMesure(std::string_view c1) { return tl::trim(c1) == "M"; }
bool estArmature(std::string_view c1) { return commencePar(tl::trimLeft(c1), "K"); }
bool dureeOuAccord(std::string_view c) { return durations::positif(c) || c == kVirgules; }

// A time signature "n/d" with n and d at least 1; the bar's ticks in `ticks`.
bool fraction(std::string_view c, int64_t* ticks = nullptr) {
  // A cell without "/" or with a part below 1 returns false and leaves `ticks` untouched, so a
  // caller has to set its own starting value. For "3/4" the result is three quarters of
  // kTicksPerWhole.
  const size_t barre = c.find('/');
  if (barre == std::string_view::npos) return false;
  const int64_t n = tl::CLng(tl::Val(c.substr(0, barre)));
  const int64_t d = tl::CLng(tl::Val(c.substr(barre + 1)));
  if (n < 1 || d < 1) return false;
  if (ticks) *ticks = tl::CLng(static_cast<double>(n) * tl::kTicksPerWhole / static_cast<double>(d));
  return true;
}

// The track numbers of "2_5_".
std::vector<int32_t> numerosPistes(const std::string& muettes) {
  // Each number ends with "_", so the walk on "2_5_" finishes right after the 5; a piece that is
  // not all digits is skipped.
  std::vector<int32_t> pistes;
  size_t debut = 0;
  while (debut < muettes.size()) {
    size_t fin = muettes.find('_', debut);
    if (fin == std::string::npos) fin = muettes.size();
    const std::string_view n = std::string_view(muettes).substr(debut, fin - debut);
    if (estChiffres(n)) pistes.push_back(tl::ValInt(n));
    debut = fin + 1;
  }
  return pistes;
}
bool estMuette(const std::string& muettes, int piste) {
  // Compares whole numbers, not text: a search for "2_" in the string would also find track 12.
  const std::vector<int32_t> pistes = numerosPistes(muettes);
  return std::find(pistes.begin(), pistes.end(), piste) != pistes.end();
}

const char* enLangue(const app::Context& a, const char* fr, const char* nl, const char* en) {
  // 1 is Dutch, 2 is English, and any other value falls back to French.
  return a.Langue == 1 ? nl : a.Langue == 2 ? en : fr;
}

// Moves the grid to `ligne`; the cells the checks marked stay as the
// table holds them (the grid's cells still show them unmarked).
void deplacerGrille(Velocites& v, int32_t ligne) {
  tl::Song& s = v.app.song;
  const int32_t n = std::min(s.NbreLignes, s.table.upperRow());
  // Columns 1 to 3 are copied before the move and compared after it, because Positionner may write
  // the grid's older cells over the table. The copy is flat, three cells a row: row 2, column 3
  // sits at index (2 - 1) * 3 + 2 = 5.
  std::vector<std::string> garde;
  garde.reserve(static_cast<size_t>(n) * 3);
  for (int32_t r = 1; r <= n; ++r)
    for (int c = 1; c <= 3; ++c) garde.push_back(s.table.get(r, c));
  v.grille.Positionner(ligne);
  for (int32_t r = 1; r <= n; ++r)
    for (int c = 1; c <= 3; ++c) {
      const std::string& avant = garde[static_cast<size_t>(r - 1) * 3 + static_cast<size_t>(c - 1)];
      if (s.table.get(r, c) != avant) s.table.set(r, c, avant);
    }
}

// The conversion's passes over the durations table; each returns false when
// it stopped the conversion.
class Passes {
 public:
  explicit Passes(Velocites& v)
      : v_(v),
        a_(v.app),
        s_(v.app.song),
        t_(v.app.song.table),
        d_(v.app.svc.dialogs),
        x_(v.app.texts),
        k_(v.touchesGrille),
        muettes_(v.touchesGrille.PistesMuettes()) {}

  bool marquesAccords();
  bool cadences();
  void accordsApresBarre();
  bool premieresDurees();
  bool dureesSuivantes();
  bool lignesEtMesures();
  void lignesApresDerniereNote();
  bool debutPiste();
  bool tetesPistes();
  bool controleMesures();
  void dureesAutreMesure();
  void lignesBornes();

  // The result of the last stop of tetesPistes().
  int relaisArret = kRelaisRefus;
  // Rows the first-bar completion changed (for the tests of the caller).
  bool irreguliere = false;

  // Rests back as the durations screen shows them.
  void silencesRendus() {
    // Undoes the rewriting done at the start of mnuMidiClick. Column 2 had received a copy of the
    // duration in column 3, so it can be emptied without losing the length of the rest.
    for (int32_t r = 1; r <= s_.NbreLignes; ++r)
      if (tl::trim(t_.get(r, 1)) == "177") {
        t_.set(r, 1, "S");
        t_.set(r, 2, {});
      }
  }
  // What every stop after the confirmation does; `relais` is the result.
  void arret(int relais, bool messagesCaches = false) {
    silencesRendus();
    // The grid still shows the rests as the conversion rewrote them.
    deplacerGrille(v_, s_.LigneCurseur);
    if (messagesCaches) {
      for (const char* n : {"lblMessage1", "lblMessage2"}) {
        a_.form.ctl(n).caption.clear();
        a_.form.ctl(n).visible = false;
      }
    }
    // Both flags have to fall on a stop: with ConversionPourEcoute still up, the next call of
    // mnuMidiClick would just clear it and return.
    v_.etat.ConversionPourEcoute = false;
    v_.etat.TraitementEnCours = false;
    k_.setValeurRelais(relais);
  }

 private:
  Velocites& v_;
  app::Context& a_;
  tl::Song& s_;
  tl::TableGrille& t_;
  plat::Dialogs& d_;
  const app::Texts& x_;
  grid::GridKeys& k_;
  const std::string& muettes_;  // the tracks left silent, kept by k_

  const std::string& c(int32_t r, int col) const { return t_.get(r, col); }
  // The cursor row is set first because the position label is refreshed from it; the marks made by
  // the checks survive the move through deplacerGrille.
  void montrer(int32_t ligne) {
    s_.LigneCurseur = ligne;
    deplacerGrille(v_, ligne);
    if (v_.grille.ports().window) v_.grille.ports().window->Situation(s_.LigneCurseur);
  }
  void ajouterMarque(int32_t r, int col) { t_.set(r, col, c(r, col) + " ??"); }
  void muter(int piste) { k_.setPistesMuettes(muettes_ + std::to_string(piste) + "_"); }
  // The one question about muting a track (later tracks are muted silently):
  // only Yes mutes it and goes on; No, or the box closed unanswered, stops.
  bool questionMuette(int piste, int32_t ligne, int col, const std::string& texte, const std::string& titre) {
    // A non-empty list means the user has already agreed to one silent track, so this track joins
    // it without a question and without a mark in its cell.
    if (!muettes_.empty()) {
      muter(piste);
      return true;
    }
    // The mark is written before the question so that the cell can be recognised afterwards; it
    // stays there whatever the answer.
    t_.set(ligne, col, col == 2 || col == 3 ? kVirgulesMarquees : c(ligne, col));
    s_.LigneCurseur = ligne;
    if (d_.message(texte, Buttons::YesNo, titre) != Answer::Yes) return false;
    muter(piste);
    return true;
  }
  // Rows first..last of track k: calls f(k, first, last) for every track.
  template <class F>
  void pourChaquePiste(F&& f) {
    // Track numbers are the order of the track rows, from 1. With track rows at 1 and 10 in a
    // table of 15 rows, f gets (1, 1, 9) and then (2, 10, 15); the first row passed is the track
    // row itself. A false from f ends the walk.
    int piste = 0;
    for (int32_t r = 1; r <= s_.NbreLignes; ++r) {
      if (!durations::estPiste(c(r, 1))) continue;
      int32_t fin = r + 1;
      while (fin <= s_.NbreLignes && !durations::estPiste(c(fin, 1))) ++fin;
      if (!f(++piste, r, fin - 1)) return;
    }
  }
  // An "S" row of `duree` ticks opened before `ligne`.
  void insererLigne(int32_t ligne) {
    // The opened row is left empty, and the caller writes its kind and durations. Row numbers held
    // by the caller at or below `ligne` must be raised by one afterwards.
    const int32_t n = ++s_.NbreLignes;
    tl::AssurerCapacite(t_, s_.PaliersCapacite, n);
    // Copies from the bottom up, as going down would overwrite each row before it was moved.
    // Column 0 holds the row number and does not move; only the new last row needs one.
    for (int32_t r = n; r > ligne; --r)
      for (int col = 1; col < t_.columns(); ++col) t_.set(r, col, c(r - 1, col));
    for (int col = 1; col < t_.columns(); ++col) t_.set(ligne, col, {});
    t_.set(n, 0, std::to_string(n));
  }
  void supprimerLignes(int32_t premiere, int32_t derniere) {
    // Deleting rows 4 to 5 of 8 copies rows 6, 7, 8 onto 4, 5, 6, clears rows 7 and 8 with their
    // numbers in column 0, and leaves 6 rows.
    const int32_t nb = derniere - premiere + 1;
    for (int32_t r = premiere; r + nb <= s_.NbreLignes; ++r)
      for (int col = 1; col < t_.columns(); ++col) t_.set(r, col, c(r + nb, col));
    for (int32_t r = s_.NbreLignes - nb + 1; r <= s_.NbreLignes; ++r)
      for (int col = 0; col < t_.columns(); ++col) t_.set(r, col, {});
    s_.NbreLignes -= nb;
  }
};

// Makes sure that each note has a time: its own in column 2, and in column 3 either its own or one
// carried by a row below it in the same group. It runs first because it also turns "0" cells into
// the comma mark, which the later passes compare with exactly.
bool Passes::marquesAccords() {
  for (int32_t r = 1; r <= s_.NbreLignes; ++r) {
    if (estNoteOuSilence(c(r, 1))) {
      for (int col : {2, 3})
        if (tl::trim(c(r, col)) == "0") t_.set(r, col, std::string(kVirgules));
    }
    if (!estLigneNote(c(r, 1))) continue;
    if (!dureeOuAccord(c(r, 2))) {
      s_.LigneCurseur = r;
      d_.message(x_[577], Buttons::OK);
      return false;
    }
    if (dureeOuAccord(c(r, 3))) continue;
    // A row sounding with the rows below: one of them must carry the time.
    int32_t q = r + 1;
    for (;; ++q) {
      // Reached when the note with no time stands on the last row itself, so there is nothing
      // below it to carry one; a search that began higher up ends at the test for the last row
      // further down.
      if (q > s_.NbreLignes) {
        s_.LigneCurseur = s_.NbreLignes;
        d_.message(x_[577], Buttons::OK);
        return false;
      }
      const std::string& c1 = c(q, 1);
      // A group cannot reach across a bar line, a track row or a signature, so meeting one before
      // a time was found stops the conversion.
      if (durations::estBarre(c1) || durations::estPiste(c1) || estMesure(c1) || estArmature(c1)) {
        s_.LigneCurseur = q;
        d_.message(x_[577], Buttons::OK);
        return false;
      }
      if (dureeOuAccord(c(q, 3))) break;
      if (q == s_.NbreLignes) {
        s_.LigneCurseur = q;
        d_.message(x_[577], Buttons::OK);
        return false;
      }
    }
    // The loop's own step then lands on q, the row that carries the time. For a note on row 5 with
    // the time on row 7, r becomes 6 and row 7 is checked next; the row between is not checked on
    // its own.
    r = q - 1;
  }
  return true;
}

// A bar line holding "<>" must have at least one positive duration after it before the next bar
// line. Track and signature rows are passed over, and reaching the end of the table is not an
// error.
bool Passes::cadences() {
  for (int32_t r = 1; r <= s_.NbreLignes; ++r) {
    const std::string& c1 = c(r, 1);
    if (!durations::estBarre(c1) || c1.find("<>") == std::string::npos) continue;
    for (int32_t q = r + 1; q <= s_.NbreLignes; ++q) {
      const std::string& cq = c(q, 1);
      if (durations::estPiste(cq) || estMesure(cq)) continue;
      if (durations::estBarre(cq)) {
        montrer(r);
        d_.message(x_[877], Buttons::OK);
        return false;
      }
      if (durations::positif(c(q, 2)) || durations::positif(c(q, 3))) break;
    }
  }
  return true;
}

// Handles the first note or rest after each bar line when its column 2 holds the comma mark,
// meaning that no new duration starts there. Say row 4 has 480 in column 2 and 240 in column 3,
// row 5 is a bar line and row 6 has commas: 240 is not above 480, so row 6 gets 480 in column 2.
void Passes::accordsApresBarre() {
  bool nouvelleMesure = false;
  int32_t derniere = 0;
  for (int32_t r = 1; r <= s_.NbreLignes; ++r) {
    const std::string& c1 = c(r, 1);
    if (durations::estBarre(c1)) {
      nouvelleMesure = true;
      continue;
    }
    if (!estNoteOuSilence(c1)) continue;
    if (durations::positif(c(r, 2))) {
      nouvelleMesure = false;
      // The last row with a real duration in column 2. A row that merely receives a copied
      // duration does not become the new source.
      derniere = r;
    } else if (c(r, 2) == kVirgules && nouvelleMesure) {
      // A note held over the bar line continues with its own duration.
      if (derniere > 0) {
        int32_t q = derniere;
        while (q <= s_.NbreLignes && !dureeOuAccord(c(q, 3))) ++q;
        if (q <= s_.NbreLignes && tl::Val(c(q, 3)) <= tl::Val(c(derniere, 2))) t_.set(r, 2, c(derniere, 2));
      }
      // Cleared even when nothing was copied: only the first such row after a bar line is a
      // candidate.
      nouvelleMesure = false;
    }
  }
}

bool Passes::premieresDurees() {
  // The list of silent tracks starts afresh here, so this pass has to run before the others that
  // read it or add to it.
  k_.setPistesMuettes("");
  bool suite = true;
  pourChaquePiste([&](int piste, int32_t debut, int32_t fin) {
    for (int32_t r = debut + 1; r <= fin; ++r) {
      if (!estNoteOuSilence(c(r, 1))) continue;
      // Commas on the first note or rest of a track would continue something that has not begun.
      // Only that first row is looked at, hence the break right after.
      if (c(r, 2) == kVirgules && !questionMuette(piste, r, 2, x_[138] + x_[677], {})) suite = false;
      break;
    }
    return suite;
  });
  return suite;
}

bool Passes::dureesSuivantes() {
  bool suite = true;
  pourChaquePiste([&](int piste, int32_t debut, int32_t fin) {
    // A track silenced by premieresDurees is not asked about again; returning true goes on to the
    // next track.
    if (estMuette(muettes_, piste)) return true;
    for (int32_t r = debut + 1; r <= fin; ++r) {
      // At this point a comma mark left in column 3 means a note without a following time. One
      // such cell settles the track, so the walk stops there.
      if (c(r, 3) != kVirgules) continue;
      if (!questionMuette(piste, r, 3, x_[138] + x_[677], x_[139])) suite = false;
      break;
    }
    return suite;
  });
  return suite;
}

// Stops at the first row without a kind in column 1 or at the first "M" row with a bad time
// signature. Column 2 must hold a valid n/d, while column 3 may be empty. Both faults of one row
// are gathered into a single message.
bool Passes::lignesEtMesures() {
  for (int32_t r = 1; r <= s_.NbreLignes; ++r) {
    const std::string& c1 = c(r, 1);
    if (tl::trim(c1).empty()) {
      // The mark goes in before montrer, because deplacerGrille keeps the cells as they are at the
      // time of the move.
      ajouterMarque(r, 2);
      s_.ColonneCurseur = 1;
      d_.message(x_[143] + std::to_string(r), Buttons::OK, x_[139]);
      montrer(r);
      return false;
    }
    if (!estMesure(c1)) continue;
    std::string texte;
    if (!fraction(c(r, 2))) {
      ajouterMarque(r, 2);
      texte = x_[144] + std::to_string(r);
    }
    if (!c(r, 3).empty() && !fraction(c(r, 3))) {
      ajouterMarque(r, 3);
      texte += (texte.empty() ? "" : "\r\n\r\n") + x_[145] + std::to_string(r);
    }
    if (!texte.empty()) {
      d_.message(texte, Buttons::OK, x_[139]);
      montrer(r);
      return false;
    }
  }
  return true;
}

// Removes what follows the last note or rest of a track, such as a closing bar line. With a track
// on row 1, notes on 2 to 5, a bar line on 6 and the next track on 7, row 6 goes and the next
// track moves up to 6.
void Passes::lignesApresDerniereNote() {
  int32_t r = 2;
  for (;;) {
    int32_t p = r;
    while (p <= s_.NbreLignes && !durations::estPiste(c(p, 1))) ++p;
    const bool fin = p > s_.NbreLignes;
    int32_t q = p - 1;
    while (q > 1 && !estNoteOuSilence(c(q, 1))) --q;
    const int32_t premiere = q + 1, derniere = p - 1;
    if (derniere >= premiere) {
      supprimerLignes(premiere, derniere);
      if (fin) break;
      // The next track row has moved up to `premiere`; the following turn finds it there with
      // nothing left to remove before it and goes on below it.
      r = premiere;
    } else {
      if (fin) break;
      r = p + 1;
    }
  }
}

bool Passes::debutPiste() {
  if (durations::estPiste(c(1, 1))) return true;
  ajouterMarque(1, 2);
  montrer(1);
  d_.message(x_[147], Buttons::OK, x_[139]);
  return false;
}

bool Passes::tetesPistes() {
  bool suite = true;
  pourChaquePiste([&](int piste, int32_t debut, int32_t fin) {
    if (estMuette(muettes_, piste)) return true;
    // Adds 1 for each time signature and 3 for each key signature found before the first note or
    // rest. One of each gives 4; a total of 1 is a time signature alone, and a lone key signature
    // gives 3.
    int total = 0;
    int32_t r = debut + 1;
    for (; r <= fin; ++r) {
      const std::string& c1 = c(r, 1);
      if (tl::Val(c1) > 0 || commencePar(tl::trimLeft(c1), "S")) break;
      if (estMesure(c1)) total += 1;
      else if (estArmature(c1)) total += 3;
    }
    // The walk may have run past the end of the table; the mark needs an existing row.
    const int32_t ligneArret = std::min(r, s_.NbreLignes);
    // The answer to the question, none when the track was muted without one
    // (a track before it was). Only Yes lets the track go silent.
    auto manque = [&](int debutTexte, int finTexte) -> std::optional<Answer> {
      if (!muettes_.empty()) {
        muter(piste);
        return std::nullopt;
      }
      ajouterMarque(ligneArret, 2);
      montrer(ligneArret);
      return d_.message(x_[debutTexte] + std::to_string(piste) + x_[finTexte] + x_[677], Buttons::YesNo, x_[139]);
    };
    // No time signature: 0 when there is neither, 3 when there is just a key signature. The bar
    // lengths could not be worked out, so the track can only be silenced. During an export even a
    // Yes stops the conversion, with 0 as the result.
    if (total == 0 || total == 3) {
      const std::optional<Answer> rep = manque(148, 318);
      if (rep && (*rep != Answer::Yes || v_.etat.ExportDemande)) {
        relaisArret = 0;
        suite = false;
        return false;
      }
      // When an earlier track was already silent, the lambda has added this one itself; the test
      // keeps its number from entering the list twice.
      if (!estMuette(muettes_, piste)) muter(piste);
      return true;
    }
    // Only a total of 1 is left here: a time signature without a key signature.
    if (total < 2) {
      const std::optional<Answer> rep = manque(482, 483);
      if (rep && *rep != Answer::Yes) {
        relaisArret = kRelaisRefus;
        suite = false;
        return false;
      }
      if (!estMuette(muettes_, piste)) muter(piste);
    }
    return true;
  });
  return suite;
}

// Compares the summed durations of each bar with the length its time signature gives. Returns true
// if a bar did not match, including a short first bar that was completed on the spot, so the
// caller still puts its question in that case. Silent tracks are counted, to keep the numbering
// right, but not measured.
bool Passes::controleMesures() {
  grid::WorkGrid& g = v_.grille;
  g.EffacerRougePaint();
  s_.ColonneCurseur = 3;
  g.placerCol(3);
  // Marks left by an earlier attempt are removed first, or they would look like results of this
  // one.
  for (int32_t r = 1; r <= s_.NbreLignes; ++r)
    if (c(r, 3) == "Mes?") t_.set(r, 3, {});
  // The former value is kept and put back at the end instead of being forced to false.
  const bool peinture = g.PeintureGrilleEnCours();
  g.setPeintureGrilleEnCours(true);
  int pistes = 0;
  for (int32_t r = 1; r <= s_.NbreLignes; ++r)
    if (durations::estPiste(c(r, 1))) ++pistes;
  int piste = 0;
  int32_t r = 1;
  while (r <= s_.NbreLignes) {
    if (!durations::estPiste(c(r, 1))) {
      ++r;
      continue;
    }
    ++piste;
    const bool muette = estMuette(muettes_, piste);
    int64_t longueur = 0, somme = 0;
    int32_t barrePrecedente = 0, premiereBarre = 0;
    int testees = 0;
    // Closes the bar opened at barrePrecedente at row `fermeture` (past
    // the table: its end).
    auto fermer = [&](int32_t fermeture) {
      if (barrePrecedente > 0) {
        // A bar opened by a "<>" line may have any length, so its sum is taken as correct.
        if (tl::trimRight(c(barrePrecedente, 1)).ends_with("<>")) somme = longueur;
        if (somme != longueur) {
          irreguliere = true;
          t_.set(barrePrecedente, 3, "Mes?");
          s_.LigneCurseur = barrePrecedente;
          const bool cadenceFermante =
              fermeture <= s_.NbreLignes && tl::trimRight(c(fermeture, 1)).ends_with("<>");
          // Only the first bar tested in a track is filled up, and only when it is too short and
          // is not closed by a "<>" line. The other mismatches keep their "Mes?" mark.
          if (testees == 0 && somme < longueur && !cadenceFermante) {
            // The first bar made whole with a rest.
            int32_t x = premiereBarre + 1;
            while (x < s_.NbreLignes && !durations::estBarre(c(x, 1)) && !(tl::Val(c(x, 1)) > 0) &&
                   !durations::estSilence(c(x, 1)))
              ++x;
            // The missing time goes before the first note, so the notes of the opening bar keep
            // their place at its end. With a bar of 1920 ticks and a sum of 1440, 480 are missing:
            // a leading rest of 240 grows to 720, otherwise a new rest of 480 is inserted.
            const int64_t manque = longueur - somme;
            const std::string_view c1 = tl::trim(c(x, 1));
            if (c1 == "177" || c1 == "S") {
              t_.set(x, 3, std::to_string(durations::ticks(c(x, 3)) + manque));
              if (c1 == "S") t_.set(x, 2, c(x, 3));
            } else {
              insererLigne(x);
              t_.set(x, 1, "S");
              t_.set(x, 2, std::to_string(manque));
              t_.set(x, 3, std::to_string(manque));
              // The inserted row pushed the closing line one down; the new number is returned so
              // that the calling loop goes on from the right row.
              ++fermeture;
            }
            // The bar is whole now and loses its mark, but `irreguliere` stays true.
            t_.set(barrePrecedente, 3, {});
            d_.message(x_[545] + std::to_string(x) + x_[546], Buttons::OK, x_[547]);
            // Read later by nettoyer, which then drops the empty events before the first note.
            v_.etat.PremiereMesureCompletee = true;
          }
        }
        ++testees;
      } else {
        // What stands before the first bar line of the track is not measured; that line only opens
        // the first bar.
        premiereBarre = fermeture;
      }
      barrePrecedente = fermeture;
      somme = 0;
      return fermeture;
    };
    int32_t q = r + 1;
    for (; q <= s_.NbreLignes && !durations::estPiste(c(q, 1)); ++q) {
      if (muette) continue;
      const std::string& c1 = c(q, 1);
      if (estMesure(c1)) {
        // With a signature in both columns, the durations are still written in the one of column
        // 3, so the bar is measured with it; dureesAutreMesure converts them afterwards.
        const bool deux = c(q, 2).find('/') != std::string::npos && c(q, 3).find('/') != std::string::npos;
        // Reset first because fraction leaves its output alone when the cell is not a valid
        // signature.
        longueur = 0;
        fraction(deux ? c(q, 3) : c(q, 2), &longueur);
        somme = 0;
      } else if (estNoteOuSilence(c1)) {
        somme += durations::ticks(c(q, 3));
      } else if (durations::estBarre(c1)) {
        q = fermer(q);
      }
    }
    // The rows after the last note were removed, so no bar line closes the final bar of the table;
    // it is closed here at a row past the end. The last bar of an earlier track ends at the next
    // track row and is not measured.
    if (!muette && piste == pistes && q > s_.NbreLignes) fermer(s_.NbreLignes + 1);
    r = q;
  }
  g.setPeintureGrilleEnCours(peinture);
  return irreguliere;
}

// Rescales durations from the signature in column 3 to the one in column 2, up to the next "M"
// row. With 4/4 in column 2 and 3/4 in column 3 the factor is 4/3, and 360 becomes 480. This has
// to follow controleMesures, which measures the bars with the unconverted values.
void Passes::dureesAutreMesure() {
  for (int32_t r = 1; r <= s_.NbreLignes; ++r) {
    if (!estMesure(c(r, 1))) continue;
    int64_t l2 = 0, l3 = 0;
    if (!fraction(c(r, 2), &l2) || !fraction(c(r, 3), &l3) || l2 == l3) continue;
    const double facteur = static_cast<double>(l2) / static_cast<double>(l3);
    for (int32_t q = r + 1; q <= s_.NbreLignes && !estMesure(c(q, 1)); ++q) {
      if (!estNoteOuSilence(c(q, 1))) continue;
      if (durations::positif(c(q, 2))) t_.set(q, 2, std::to_string(tl::CLng(tl::Val(c(q, 2)) * facteur)));
      if (tl::Val(c(q, 3)) >= 1) t_.set(q, 3, std::to_string(tl::CLng(tl::Val(c(q, 3)) * facteur)));
    }
  }
}

// Gives tracks a border row, a "127" row with a label, when their first note or rest has no bar
// line before it. These rows have a positive value and would count as notes in the earlier passes,
// so they come last.
void Passes::lignesBornes() {
  const std::string borne = "127 " + x_[152];
  auto premiereDe = [&](int32_t debut, auto&& condition) {
    int32_t r = debut + 1;
    while (r <= s_.NbreLignes && !durations::estPiste(c(r, 1)) && !condition(c(r, 1))) ++r;
    // 0 stands for "none in this track", as rows count from 1.
    return r <= s_.NbreLignes && !durations::estPiste(c(r, 1)) ? r : 0;
  };
  for (int32_t p = 1; p <= s_.NbreLignes; ++p) {
    if (!durations::estPiste(c(p, 1))) continue;
    const int32_t r = premiereDe(p, [](std::string_view c1) {
      return durations::estBarre(c1) || tl::Val(c1) > 0 || durations::estSilence(c1);
    });
    if (r == 0 || r == s_.NbreLignes || durations::estBarre(c(r, 1))) continue;
    insererLigne(r);
    t_.set(r, 1, borne);
  }
  for (int32_t p = 1; p <= s_.NbreLignes; ++p) {
    if (!durations::estPiste(c(p, 1))) continue;
    for (int32_t r = p + 1; r <= s_.NbreLignes && !durations::estPiste(c(r, 1)); ++r) {
      // A note, a border row or a rest rewritten as 177 has a positive value and ends the search.
      // What gets past it is a rest still written by name, such as the one controleMesures inserts
      // into a short first bar; it becomes the border row and its length moves to column 2.
      if (tl::Val(c(r, 1)) > 0) break;
      if (durations::estSilence(c(r, 1))) {
        t_.set(r, 1, borne);
        t_.set(r, 2, c(r, 3));
        break;
      }
    }
  }
}

}  // namespace

}  // namespace velocities

namespace velocities {

namespace {

// The merged list of the velocities screen, its kinds as texts, while the
// conversion cleans it up. Removals and insertions keep every note-off's
// link on its note-on.
class ListeFusionnee {
 public:
  ListeFusionnee(tl::ListeEvenements& e, std::vector<std::string>& genres, int32_t n) : e_(e), g_(genres), n_(n) {
    // Events are numbered from 1, so n of them need n + 1 places. The vectors are only ever
    // lengthened here.
    const size_t taille = static_cast<size_t>(n) + 1;
    for (auto* v : colonnes()) v->resize(std::max(v->size(), taille));
    g_.resize(std::max(g_.size(), taille));
  }
  int32_t n() const { return n_; }
  std::string& genre(int32_t i) { return g_[static_cast<size_t>(i)]; }
  int32_t& piste(int32_t i) { return e_.PisteEvenement[static_cast<size_t>(i)]; }
  int32_t& hauteur(int32_t i) { return e_.HauteurEvenement[static_cast<size_t>(i)]; }
  int32_t& velocite(int32_t i) { return e_.VelociteEvenement[static_cast<size_t>(i)]; }
  int32_t& duree(int32_t i) { return e_.DureeEvenement[static_cast<size_t>(i)]; }
  // The duration is left out on purpose: an event that only lets time pass counts as empty, and
  // callers that must keep that time test it themselves.
  bool vide(int32_t i) {
    return piste(i) == 0 && (genre(i).empty() || genre(i) == "0") && hauteur(i) == 0 && velocite(i) == 0;
  }
  // The duration stays, so the events that follow keep their moment in time.
  void blanchir(int32_t i) {
    piste(i) = 0;
    genre(i).clear();
    hauteur(i) = 0;
    velocite(i) = 0;
  }

  // Removes the events `retirer` names (index from 1).
  void retirer(const std::vector<bool>& ote) {
    // Maps old numbers to new ones, 0 meaning removed. Removing event 2 of 5 gives 1, 0, 2, 3, 4,
    // and a note-off whose text is "3" is rewritten as "2".
    std::vector<int32_t> nouvel(static_cast<size_t>(n_) + 1, 0);
    int32_t k = 0;
    for (int32_t i = 1; i <= n_; ++i)
      if (!ote[static_cast<size_t>(i)]) nouvel[static_cast<size_t>(i)] = ++k;
    if (k == n_) return;
    for (int32_t i = 1; i <= n_; ++i) {
      const int32_t j = nouvel[static_cast<size_t>(i)];
      if (j == 0 || j == i) continue;
      // Moving in rising order is enough: the new place is below the old one, so nothing is
      // overwritten before it has been read.
      for (auto* v : colonnes()) (*v)[static_cast<size_t>(j)] = (*v)[static_cast<size_t>(i)];
      g_[static_cast<size_t>(j)] = std::move(g_[static_cast<size_t>(i)]);
    }
    n_ = k;
    for (int32_t i = 1; i <= n_; ++i) {
      std::string& t = g_[static_cast<size_t>(i)];
      // Only a kind made of digits is a link to a note-on; texts such as "F1E" are left alone.
      if (!estChiffres(t)) continue;
      const int32_t lien = tl::ValInt(t);
      if (lien >= 1 && static_cast<size_t>(lien) < nouvel.size() && nouvel[static_cast<size_t>(lien)] > 0)
        t = std::to_string(nouvel[static_cast<size_t>(lien)]);
    }
  }
  // An event at index i (the events from i move one later).
  void inserer(int32_t i) {
    ++n_;
    for (auto* v : colonnes()) v->insert(v->begin() + i, 0);
    g_.insert(g_.begin() + i, std::string());
    for (int32_t k = 1; k <= n_; ++k) {
      std::string& t = g_[static_cast<size_t>(k)];
      // Links at or after the insertion point follow their events: after an insertion at 1, "4"
      // becomes "5".
      if (estChiffres(t) && tl::ValInt(t) >= i) t = std::to_string(tl::ValInt(t) + 1);
    }
  }
  void retirerUn(int32_t i) {
    std::vector<bool> ote(static_cast<size_t>(n_) + 1, false);
    ote[static_cast<size_t>(i)] = true;
    retirer(ote);
  }

 private:
  std::array<std::vector<int32_t>*, 5> colonnes() {
    return {&e_.TypeEvenement, &e_.PisteEvenement, &e_.HauteurEvenement, &e_.VelociteEvenement, &e_.DureeEvenement};
  }
  tl::ListeEvenements& e_;
  std::vector<std::string>& g_;
  int32_t n_;
};

// Rests blanked, empty events gone, the song starting on a bar event.
int32_t nettoyer(tl::ListeEvenements& e, std::vector<std::string>& genres, int32_t n, bool premiereMesureCompletee) {
  ListeFusionnee l(e, genres, n);
  for (int32_t i = 1; i <= l.n(); ++i)
    if (l.hauteur(i) == 177) l.blanchir(i);
  std::vector<bool> ote(static_cast<size_t>(l.n()) + 1, false);
  // An empty event goes only if it takes no time; one with a duration still separates its
  // neighbours.
  for (int32_t i = 1; i <= l.n(); ++i) ote[static_cast<size_t>(i)] = l.vide(i) && l.duree(i) == 0;
  l.retirer(ote);
  if (premiereMesureCompletee) {
    ote.assign(static_cast<size_t>(l.n()) + 1, false);
    // After a completed first bar, the empty events before the first note go even if they carry
    // time, so the rest added to fill that bar does not delay the start.
    for (int32_t i = 1; i <= l.n() && !estFonctionNote(l.genre(i)); ++i) ote[static_cast<size_t>(i)] = l.vide(i);
    l.retirer(ote);
  }
  // The first event must be a bar line. The inserted one is put on track 1 and takes no time.
  if (l.n() >= 1 && !commencePar(l.genre(1), "F1E")) {
    l.inserer(1);
    l.genre(1) = "F1E";
    l.piste(1) = 1;
  }
  // Bar events with no time before them go.
  int64_t somme = 0;
  // Starts at 2 to keep the opening bar line. Other bar lines met before any time has passed are
  // removed; the index then stays put because the next event has moved into its place. Durations
  // of "FMes" events do not count as time.
  for (int32_t i = 2; i <= l.n();) {
    if (commencePar(l.genre(i), "F1E")) {
      if (somme != 0) break;
      l.retirerUn(i);
      continue;
    }
    if (l.genre(i) != "FMes") somme += l.duree(i);
    if (somme > 0) break;
    ++i;
  }
  return l.n();
}

}  // namespace

void Conversion::mnuMidiClick() {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  plat::Form& f = a.form;
  plat::Dialogs& d = a.svc.dialogs;
  const app::Texts& t = a.texts;
  EtatVelocites& etat = v_.etat;
  grid::WorkGrid& g = v_.grille;
  grid::GridKeys& k = v_.touchesGrille;

  // The flag still being up makes this call merely take it down; no conversion is started.
  if (etat.ConversionPourEcoute) {
    etat.ConversionPourEcoute = false;
    return;
  }
  if (s.NbreLignes <= 1) {
    d.beep();
    k.setValeurRelais(0);
    return;
  }
  const bool ecoute = a.screen.EcranCourant == app::EcranCalculEvenements;
  etat.TraitementEnCours = true;

  // Unsaved durations: the user may save them first. Yes stops for that, and
  // so does the box closed unanswered, as going on would lose them. Before
  // listening the question is whether to go on with the changes: only Yes
  // goes on.
  if (s.Modifie) {
    if (!ecoute) {
      std::string texte = t[385];
      if (f.menu("mnuSousDurPalm").enabled) texte += "\r\n\r\n" + t[603] + t[666];
      if (d.message(texte, Buttons::YesNo, t[386]) != Answer::No) {
        etat.TraitementEnCours = false;
        k.setValeurRelais(0);
        return;
      }
    } else if (d.message(t[969], Buttons::YesNo, t[386]) != Answer::Yes) {
      etat.TraitementEnCours = false;
      k.setValeurRelais(0);
      return;
    }
  }
  f.ctl("lstBloc").visible = false;
  if (!k.EtatListeBlocNotes().empty()) k.setEtatListeBlocNotes("Invisible");
  if (ecoute) etat.ConversionPourEcoute = true;
  k.setValeurRelais(0);
  if (d.message(t[137], Buttons::OKCancel) == Answer::Cancel) {
    etat.TraitementEnCours = false;
    etat.ConversionPourEcoute = false;
    return;
  }

  // The table as it was, given back when the track dialog is left.
  const int32_t nAvant = s.NbreLignes;
  // Copied before the rests are rewritten, so that giving it back also restores their original
  // form. Row 0 is included.
  std::vector<std::string> avant;
  avant.reserve(static_cast<size_t>(nAvant + 1) * static_cast<size_t>(s.table.columns()));
  for (int32_t r = 0; r <= nAvant; ++r)
    for (int c = 0; c < s.table.columns(); ++c) avant.push_back(s.table.get(r, c));

  // Gives the durations table back as it was before the conversion.
  auto rendreTable = [&] {
    // The passes may have added or removed rows, so the larger count is covered. With 10 rows
    // before and 12 now, rows 11 and 12 are emptied.
    for (int32_t r = 0; r <= std::max(nAvant, s.NbreLignes); ++r)
      for (int c = 0; c < s.table.columns(); ++c)
        s.table.set(r, c, r <= nAvant ? avant[static_cast<size_t>(r) * s.table.columns() + c] : std::string());
    s.NbreLignes = nAvant;
  };

  plat::BusyCursor sablier(d);
  // Rests get a number as their kind, so the passes can treat them like notes with a positive
  // value, and column 2 takes their length. Passes::silencesRendus is the reverse.
  for (int32_t r = 1; r <= s.NbreLignes; ++r)
    if (durations::estSilence(s.table.get(r, 1))) {
      s.table.set(r, 1, "177");
      s.table.set(r, 2, s.table.get(r, 3));
    }

  Passes p(v_);
  auto refus = [&] { p.arret(kRelaisRefus); };
  // The short-circuit matters: a pass runs only if the one before it succeeded, and a stop leaves
  // the cursor on the row concerned.
  if (!p.marquesAccords() || !p.cadences()) return refus();
  p.accordsApresBarre();
  if (!p.premieresDurees() || !p.dureesSuivantes() || !p.lignesEtMesures()) return refus();
  p.lignesApresDerniereNote();
  // Rows may just have been removed, so the displayed counts are refreshed.
  f.ctl("lblMax").caption = g.ligneCompteurs();
  if (!p.debutPiste()) return p.arret(0, true);
  if (!p.tetesPistes()) return p.arret(p.relaisArret, true);
  // True also when the only irregular bar was a first bar that has been filled up.
  if (p.controleMesures()) {
    f.setFocus("Fg2", 0);
    const Answer rep = d.message(t[149], Buttons::YesNo, t[150]);
    plat::Control& fg = f.ctl("Fg2", 0);
    if (!a.PartitionChargee) fg.r.height = 7800;
    else if (f.ctl("Picture4").visible) fg.r.height = plat::kLogicalHeight / 2;
    g.synchroniserHauteur();
    g.Positionner(int32_t(s.LigneCurseur));
    if (g.ports().window) g.ports().window->Situation(s.LigneCurseur);
    if (rep != Answer::Yes) {  // No, or the box closed unanswered: correct first
      s.LigneCurseur = 1;
      g.Positionner(int32_t(1));
      if (g.ports().window) g.ports().window->Situation(1);
      d.message(t[950], Buttons::OK);
      return p.arret(0, true);
    }
    g.EffacerRougePaint();
    // The user chose to go on: the marks must leave column 3, which the next passes read as
    // durations.
    for (int32_t r = 1; r <= s.NbreLignes; ++r)
      if (s.table.get(r, 3) == "Mes?") s.table.set(r, 3, {});
  }
  p.dureesAutreMesure();
  p.lignesBornes();

  // The per-track event list.
  Chronologie chronologie;
  const ResultatChronologie pistes =
      ConstruireEvenements(s.table, s.NbreLignes, numerosPistes(k.PistesMuettes()), s.evenements, chronologie);
  if (pistes.statut != StatutEvenements::Ok) {
    // The stop comes first, as it moves the grid and rewrites rests; the saved table is then
    // written over the result.
    p.arret(0);
    rendreTable();
    if (pistes.statut == StatutEvenements::TropDePistes) {
      const std::string au = std::to_string(s.evenements.FinPiste.size() - 1);
      d.message(enLangue(a, "Trop de pistes pour la conversion : au plus ",
                         "Te veel sporen voor de omzetting: hoogstens ", "Too many tracks to convert: at most ") +
                    au + ".",
                Buttons::OK);
    }
    return;
  }
  // A finished build reports its size through ValeurRelais; the later exits by failure or by
  // leaving the dialog replace it.
  k.setValeurRelais(pistes.Taille);
  s.PisteCourante = pistes.PisteCourante;
  s.PisteReference = pistes.PisteReference;
  // Listening needs just the per-track events, so it ends before the track dialog, and the screen
  // stays as it is.
  if (ecoute) {
    etat.TraitementEnCours = false;
    etat.ConversionPourEcoute = false;
    return;
  }

  // Melody and accompaniment: the track dialog, then the merge.
  std::vector<int> choisies;
  const int listees = std::min(pistes.PisteCourante, 90);
  // Leaving the dialog is not an error: the table is put back whole and a result of its own is
  // reported.
  if (!v_.fenetre.choisirPistesMelodie(listees, choisies)) {
    rendreTable();
    etat.TraitementEnCours = false;
    k.setValeurRelais(kRelaisPisteur);
    return;
  }
  ParametresMidMem parametres;
  parametres.PisteCourante = pistes.PisteCourante;
  parametres.PistesChoisies.assign(choisies.begin(), choisies.end());
  parametres.NbreLignesPisteur = listees;
  const ResultatMidMem fusion = MidMem(s.evenements, parametres);
  if (fusion.statut != StatutMidMem::Ok) {
    // The durations table stays the song: nothing of it is lost.
    p.arret(0);
    rendreTable();
    d.message(
        enLangue(a,
                 "La liste des événements n'a pas pu être fusionnée ; la table des durées reste telle qu'elle était.",
                 "De lijst van gebeurtenissen kon niet worden samengevoegd; de tabel van de duren blijft zoals ze was.",
                 "The event list could not be merged; the durations table stays as it was."),
        Buttons::OK);
    return;
  }
  // A reference into the shared state: the kind texts stay available there after the conversion.
  std::vector<std::string>& genres = etat.GenresEvenements;
  genres = textesGenres(s.evenements, fusion.NbreLignes);
  int32_t n = fusion.NbreLignes;
  durations::Contexte ctx{a.screen.EcranCourant, g.EtatDurees(), a.PartitionChargee};
  // The kinds must already be texts at this point, and the bar events must be settled before
  // nettoyer looks for "F1E" at the head of the list.
  v_.durees.mesures.BarreMesMajorite("Velo", s, ctx, &genres);
  n = nettoyer(s.evenements, genres, n, etat.PremiereMesureCompletee);

  // The velocities screen in place of the durations screen.
  for (const char* m : {"lblMessage1", "lblMessage2"}) {
    f.ctl(m).caption.clear();
    f.ctl(m).visible = false;
  }
  for (const char* m : {"mnuSousDur", "mnuOuvrirDur", "mnuMidi", "mnuMidiFile", "mnuEcouterTop", "mnuOuvrirDurPalm",
                        "mnuSousDurPalm", "mnuOuvrirVeloPalm"})
    f.menu(m).visible = false;
  s.Modifie = false;
  g.setPeintureGrilleEnCours(false);
  if (a.ModeBlocNotes || k.BlocNotesListeActive()) {
    a.ModeBlocNotes = false;
    k.setBlocNotesListeActive(false);
    f.ctl("txtPalm").visible = false;
  }
  s.TempoGeneral = tl::kDefaultTempo;
  // From here on the count is that of the merged events and no longer of the durations rows, so it
  // is set before Load_Tempo runs.
  s.NbreLignes = n;
  v_.ecran.Load_Tempo();
  v_.tempo.AppliquerTempoLocal();

  // The first save of the velocity work file.
  if (!v_.fenetre.enregistrerWek()) {
    k.setValeurRelais(0);
    // The table was not written anywhere: it stays marked as changed.
    s.Modifie = true;
  } else {
    const std::string legende = v_.fenetre.legendeFichierWek();
    if (!legende.empty()) f.caption = legende;
    v_.fenetre.montrerRecentsWek();
  }
  // Emptied only after AppliquerTempoLocal and the save have run.
  s.TempoLocal.assign(10001, tl::TempoLocalEntry{});

  g.Positionner(int32_t(1));
  k.choisirMesures(1, 1);
  // The route's phrase starts are row numbers of the former table and would point at unrelated
  // rows in the new one.
  s.NbreParcours = 0;
  if (f.ctl("Picture4").visible) {
    if (g.ports().window) g.ports().window->Situation(1);
    if (g.ports().score) g.ports().score->AfficherEcranTempoPic4();
    f.ctl("lblLabel", 0).r.left = a.screen.EcranCourant == app::EcranVelocites ? 6500 : 5000;
    f.setFocus("Fg2", 0);
  }
  etat.TraitementEnCours = false;
}

}  // namespace velocities
