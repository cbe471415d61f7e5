/*
 * Turns each character typed on the durations grid into a change of the song table, a cursor move
 * or a hand-over to other key handlers. The key is normalised, then passes through stages in a
 * fixed order, and each stage may end it. Entry rests on state kept in the grid: the last entry's
 * cell, the next row to time, the last value and the pending sum or difference. A plain duration
 * letter writes its cell and moves on; a later sum or dot returns to that entry, changes it, puts
 * the cursor back and checks the bar again.
 */
#include "durations/TouchesDurees.h"

#include <algorithm>
#include <cctype>

#include "context/Context.h"
#include "durations/BarNumbering.h"
#include "durations/Cellules.h"
#include "durations/DurationSteps.h"
#include "durations/Lookups.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"

namespace durations {

namespace vk = plat::vk;

namespace {

// The ticks of a duration letter; 0 for another character.
int32_t valeurLettre(const std::string& l) {
  if (l.size() != 1) return 0;
  switch (l[0]) {
    case 'X': return 960;
    case 'B': return 480;
    case 'R': return 240;
    case 'C': return 120;
    case 'D': return 60;
    case 'T': return 30;
    case 'Q': return 15;
    // These three are two thirds of C, D and T: 120 gives 80, 60 gives 40 and 30 gives 20.
    case 'V': return 80;
    case 'Z': return 40;
    case 'G': return 20;
    default: return 0;
  }
}

bool parmi(const std::string& l, std::initializer_list<const char*> liste) {
  return std::any_of(liste.begin(), liste.end(), [&](const char* c) { return l == c; });
}

// The letters that move no duration but act on the table's structure or
// on the screen: no row guard holds them back.
bool lettreCommande(const std::string& l) {
  // "N" is the only entry that can also be a duration letter, so it passes the row guards even
  // when it writes a duration. The letters of `valeurLettre` must stay out of this list, or they
  // could overwrite marker rows.
  return parmi(l, {"P", "!", "S", "M", "K", "W", "H", "J", "%", ":", "L", "Y", "U", "I", "O", "N", "$", "@"});
}

std::string nombre(int64_t v) { return std::to_string(v); }

}  // namespace

TouchesDurees::TouchesDurees(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
                             DurationSteps& pas, ZoneCopie& zone, BarresAuto& barresAuto)
    : totaux(app, grille),
      app_(app),
      durees_(durees),
      grille_(grille),
      touches_(touches),
      voix_(grille.voix()),
      pas_(pas),
      zone_(zone),
      barresAuto_(barresAuto) {}

// Typed on the durations grid, the durations' own steps run here, not
// through the grid's common characters and back.
bool TouchesDurees::pasDurees(const std::string& Lettre) {
  if (Lettre == "+" || Lettre == "=" || Lettre == "-" || Lettre == "_") pas_.plusMoinsCar(Lettre);
  else if (Lettre == "<" || Lettre == ">") pas_.staccato(Lettre);
  else return false;
  return true;
}

void TouchesDurees::remettre(const std::string& Lettre, int KeyAscii) {
  // The durations' steps get the first try, so the common characters see only what those steps
  // refused. The painting flag drops in both cases.
  if (!pasDurees(Lettre)) touches_.VoirSuiteFg2KeyPress(Lettre, KeyAscii);
  grille_.setPeintureGrilleEnCours(false);
}

void TouchesDurees::situation(int32_t ligne) { grille_.ports().window->Situation(ligne); }

void TouchesDurees::curseurSurLigne(int32_t ligne) {
  grid::WorkGrid& g = grille_;
  // Only rows on screen are searched; when none shows `ligne`, the grid's cursor stays where it
  // was.
  for (int rangee = 1; rangee <= g.NbreRangeesVisibles(); ++rangee) {
    if (g.ligneAffichee(rangee) == ligne) {
      g.placerRow(rangee);
      g.placerRowSel(rangee);
      return;
    }
  }
}

void TouchesDurees::TraiterToucheDurees(std::string& Lettre, int& KeyAscii) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;

  // The letter: capitals, the apostrophe as a bar line.
  if (KeyAscii >= 'a' && KeyAscii <= 'z') {
    // The code is raised along with the letter, because later stages compare either of them.
    KeyAscii = std::toupper(KeyAscii);
    Lettre = std::string(1, static_cast<char>(KeyAscii));
  } else if (KeyAscii == '\'') {
    Lettre = "!";
  } else if (KeyAscii == '$') {
    Lettre = "$";
  } else if (Lettre != "<" && Lettre != ">") {
    // Rebuilding from the code gives "\r" for Enter, which the test below needs. A code outside 1
    // to 255 gives an empty string, which matches no key.
    Lettre = KeyAscii > 0 && KeyAscii < 256 ? std::string(1, static_cast<char>(std::toupper(KeyAscii))) : std::string();
  }

  // The arpeggio with ties takes Enter only.
  if (a.screen.EcranCourant == app::EcranArpegeLiaisons && KeyAscii != vk::Return) {
    a.screen.EcranPrecedent = app::EcranArpegeLiaisons;
    return;
  }
  if (KeyAscii == vk::Return && Lettre == "\r") {
    entree();
    grille_.setPeintureGrilleEnCours(false);
    return;
  }
  if (aideSurPartition(Lettre)) return;

  // Note letters and octaves in column 1.
  if (s.ColonneCurseur == 1 && colonne1(Lettre)) return;
  // The toggle does not end the key: "H" still runs through the stages below.
  if (g.EtatMaj() == 1 && Lettre == "H") accord();

  // After a staccato, sums and dots work on the next-duration slot. That link survives only the
  // keys listed here; with no sum or difference pending, any other key cuts it, and the following
  // dot applies to the last entry again.
  if (!parmi(Lettre, {"\r", ">", "<", "+", "-", "E"}) && g.DureeAEnchainer() && g.SensSaisieDuree() == 0)
    g.setDureeAEnchainer(false);

  if (gardeLigne(Lettre, KeyAscii)) return;
  // A "0" does not raise this flag.
  if (Lettre.size() == 1 && Lettre[0] >= '1' && Lettre[0] <= '9') g.setChiffreTape(true);

  if (KeyAscii == vk::Back) {
    retourArriere();
    remettre(Lettre, KeyAscii);
    return;
  }

  // The structure keys ("A" only in the duration columns).
  if (auto it = structure_.find(Lettre);
      it != structure_.end() && (Lettre != "A" || s.ColonneCurseur == 2 || s.ColonneCurseur == 3)) {
    // The actions are looked up before the duration letters, so one registered under such a letter
    // takes precedence over its duration.
    if (it->second(Lettre, KeyAscii) == Issue::Fin) return;
    remettre(Lettre, KeyAscii);
    return;
  }
  // While `ValeurN` is below 1, "N" yields 0 and falls through to the hand-over at the end.
  const int32_t v = Lettre == "N" ? (ValeurN >= 1 ? ValeurN : 0) : valeurLettre(Lettre);
  if (v > 0) {
    if (lettreDuree(v)) remettre(Lettre, KeyAscii);
    return;
  }
  if (Lettre == "E") {
    point();
  } else if (Lettre == "." || Lettre == ";") {
    staccato(Lettre == ";");
  } else if (Lettre == "*") {
    // State 1 makes the next duration letter a term to add instead of a new entry.
    g.setSensSaisieDuree(1);
    remettre(Lettre, KeyAscii);
  } else if (Lettre == "J") {
    derniereDureeChanson();
    remettre(Lettre, KeyAscii);
  } else {
    remettre(Lettre, KeyAscii);
  }
}

// "U" over a shown score: the key help instead of the naming.
bool TouchesDurees::aideSurPartition(const std::string& Lettre) {
  app::Context& a = app_;
  if (Lettre != "U" || !a.PartitionChargee || !a.form.ctl("Picture4").visible) return false;
  // The grid having the notes' focus and the text box having it get different help; with any other
  // focus "U" keeps its usual action.
  if (grille_.FocusBlocNotes() == "fg2Dur") {
    touches_.caracterePourcent();
    return true;
  }
  if (grille_.FocusBlocNotes() == "txtPalm") {
    a.svc.dialogs.message(a.texts[625]);
    return true;
  }
  return false;
}

// A note letter on an empty row makes a note of the middle octave; H and L
// move the cursor's note an octave up or down. True when the key ends here.
bool TouchesDurees::colonne1(const std::string& Lettre) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  // MIDI note numbers indexed by letter minus 'A'. The octave starts at C, so A and B come out
  // above G: 'C' is index 2 and gives 60, 'A' is index 0 and gives 69.
  static constexpr int kNotes[] = {69, 71, 60, 62, 64, 65, 67};  // A to G
  if (Lettre.size() == 1 && Lettre[0] >= 'A' && Lettre[0] <= 'G') {
    const int32_t ligne = s.LigneCurseur;
    s.LigneCourante = ligne;
    if (!s.table.get(ligne, 1).empty()) {
      a.svc.dialogs.beep();
      return false;
    }
    // A row past the table's capacity is first made room for.
    tl::AssurerCapacite(s.table, s.PaliersCapacite, ligne + 1);
    int32_t note = kNotes[Lettre[0] - 'A'];
    std::string label;
    g.NoteString(note, label);
    s.table.set(ligne, 2, std::string(kVirgules));
    s.table.set(ligne, 3, std::string(kVirgules));
    s.Modifie = true;
    if (s.table.get(ligne + 1, 1).empty()) {
      // Only the row just below the last one lengthens the song: with 40 rows, a note on row 41
      // makes the count 41 and numbers the row. Filling an empty row further up leaves the count
      // alone.
      if (ligne == s.NbreLignes + 1) {
        s.NbreLignes = ligne;
        s.table.set(ligne, 0, nombre(ligne));
      }
      g.Positionner(int32_t(ligne + 1));
      if (s.LigneCurseur != ligne + 1) {
        // The row after the last one: the grid's empty row below it.
        s.LigneCurseur = ligne + 1;
        g.selectionnerLigne(ligne + 1);
        curseurSurLigne(ligne + 1);
      }
    } else {
      g.Positionner(int32_t(ligne));
    }
    return true;
  }
  if ((Lettre == "H" || Lettre == "L") && g.EtatMaj() == 0) {
    const int32_t ligne = s.LigneCurseur;
    s.LigneCourante = ligne;
    const std::string& c1 = s.table.get(ligne, 1);
    // A cell that is not a note counts as 0, so the range test below refuses it too.
    const int64_t n = estNote(c1) ? tl::CLng(tl::Val(c1)) : 0;
    // Only a note moves: a marker or an empty row beeps like a note out of range.
    if (n <= 0 || (Lettre == "H" && n > 114) || (Lettre == "L" && n < 24)) {
      a.svc.dialogs.beep();
      return true;
    }
    // The limits keep the result between 12 and 126: 114 may rise to 126 and 24 may fall to 12,
    // while 115 up or 23 down beeps.
    int32_t note = static_cast<int32_t>(Lettre == "H" ? n + 12 : n - 12);
    std::string label;
    g.NoteString(note, label);
    g.Positionner(int32_t(ligne));
    return true;
  }
  return false;
}

// Shift+H: the chord at the cursor becomes homogeneous (",,,,,,," in column
// 2 of its later notes) or gets back empty cells for durations of its own.
void TouchesDurees::accord() {
  tl::Song& s = app_.song;
  tl::TableGrille& t = s.table;
  const int32_t N = s.NbreLignes;
  // A cell counts as filled when it holds the commas or a positive number; the chord's limits are
  // found by this test alone.
  auto suite = [&](int32_t r, int c) { return t.get(r, c) == kVirgules || positif(t.get(r, c)); };
  // The row before the chord: the nearest onset above, bar lines and time
  // signatures ("3/4" may stand in column 3) passed over.
  int32_t r = std::min(s.LigneCurseur - 1, N);
  while (r >= 1) {
    const std::string& c1 = t.get(r, 1);
    if (!tl::startsWithTrimmed(c1, "!") && !tl::startsWithTrimmed(c1, "M") && suite(r, 3)) break;
    --r;
  }
  // The chord's first note.
  int32_t f = std::max(r + 1, 1);
  // Skips marker rows and stops at the first row with a filled column 2, which is where the
  // chord's own duration stands.
  for (; f < N; ++f) {
    const std::string c1(tl::trimLeft(t.get(f, 1)));
    if (!c1.empty() && (c1[0] == '!' || c1[0] == 'P' || c1[0] == 'M' || c1[0] == 'S')) continue;
    if (suite(f, 2)) break;
  }
  // Leaves at least one row after the first note, since the toggle changes only later notes.
  if (f >= 2 && f <= N - 1) {
    int32_t e = f;
    while (e < N && !suite(e, 3)) ++e;
    // Column 3 is filled on the chord's last row. When that is already the first note, it stands
    // alone and nothing changes.
    if (e != f) {
      // One filled later note is enough to empty them all. With the chord on rows 10 to 12 and
      // commas on 11 and 12, the first press clears both cells and the next press puts the commas
      // back.
      bool rempli = false;
      for (int32_t q = f + 1; q <= e; ++q) rempli = rempli || suite(q, 2);
      for (int32_t q = f + 1; q <= e; ++q) {
        if (rempli)
          t.set(q, 2, "");
        else if (tl::Val(t.get(q, 2)) == 0)
          t.set(q, 2, std::string(kVirgules));
      }
      s.Modifie = true;
    }
  }
  grille_.Positionner(int32_t(f));
}

// The guards of the cursor's row: true when the key ends there.
bool TouchesDurees::gardeLigne(const std::string& Lettre, int KeyAscii) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  if (KeyAscii == vk::Return || KeyAscii == vk::Escape || lettreCommande(Lettre) || touches_.drapeaux().ModeCtrlQ)
    return false;
  const std::string& c1 = s.table.get(s.LigneCurseur, 1);
  const int col = s.ColonneCurseur;
  // True while no term is awaited: nothing pending (0), or a sum (2) or difference (-2) already
  // completed. An awaited term goes to the last entry and not to the cursor's row, so most guards
  // step aside for it.
  const bool sansSomme = g.SensSaisieDuree() == 0 || g.SensSaisieDuree() == 2 || g.SensSaisieDuree() == -2;
  const bool lettre = valeurLettre(Lettre) > 0 || Lettre == "E";
  if (estPiste(c1)) {
    // "-" passes like "+": the common characters decide what it does there.
    return !parmi(Lettre, {"*", "+", "-", ".", ";", "E"}) && g.SensSaisieDuree() == 0;
  }
  if (tl::startsWithTrimmed(c1, "!") || tl::startsWithTrimmed(c1, "@")) {
    const bool altC = Lettre == "C" && touches_.drapeaux().ToucheRepetee;
    // On a bar line or "@" row a duration would overwrite the marker's own cells, hence the beep.
    if (lettre && !altC && sansSomme) {
      a.svc.dialogs.beep();
      return true;
    }
    return false;
  }
  // A rest carries its duration in column 3, so the columns before it take no keys.
  if (estSilence(c1)) return col < 3;
  if (tl::trim(c1) == "M") {
    // This guard also has a side effect: on an "M" row the number-typed flag follows the key, off
    // for a duration letter, "E" or Backspace and on for the rest.
    g.setChiffreTape(!(lettre || KeyAscii == vk::Back));
    return lettre && Lettre != "E" && (col == 2 || col == 3) && sansSomme;
  }
  if (tl::startsWithTrimmed(c1, "K"))
    return !parmi(Lettre, {"+", "-", "*", "E"}) && (col == 2 || col == 3) && sansSomme;
  return false;
}

void TouchesDurees::allerSurCible() {
  tl::Song& s = app_.song;
  grid::WorkGrid& g = grille_;
  if (g.DureeAEnchainer()) {
    // When no slot is found, the last value stays as it was.
    if (auto valeur = durations::RemonterItemStaccato(s, g.LigneSuivante())) g.setDerniereValeur(*valeur);
    return;
  }
  // The cursor really moves to the target cell, so callers must bring it back to `LigneSuivante`
  // once they have written.
  s.LigneCurseur = g.LigneNoteDepart();
  s.ColonneCurseur = estSilence(s.table.get(g.LigneNoteDepart(), 1)) ? 3 : g.ColonneDureeNote();
}

bool TouchesDurees::lettreDuree(int32_t v) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  s.Modifie = true;
  touches_.choisirLignes(touches_.PremiereLigneSelection(), s.LigneCurseur);
  // The columns before 2 hold no durations; the key is still handed on after the beep.
  if (s.ColonneCurseur < 2) {
    a.svc.dialogs.beep();
    return true;
  }
  // Column 3 without F11: the user may go back to column 2.
  if (Col3SansF11(0) == 7) {
    // The answer was No: the cursor changes column and the letter is dropped without being
    // written.
    s.ColonneCurseur = 2;
    g.placerCol(2);
    return false;
  }
  if (g.SensSaisieDuree() == 0 || g.SensSaisieDuree() == 2 || g.SensSaisieDuree() == -2) {
    s.table.set(s.LigneCurseur, s.ColonneCurseur, nombre(v));
    g.setDerniereValeur(nombre(v));
    // The entry must be remembered before `Descendre` moves the cursor, and the next row after it.
    // "B" on row 12 writes 480 and keeps row 12 as the entry, so a later dot or sum can find it
    // again.
    g.retenirNoteDepart(s.LigneCurseur, s.ColonneCurseur);
    Descendre();
    g.retenirLigneSuivante(s.LigneCurseur, s.ColonneCurseur);
    g.setSensSaisieDuree(0);
    return true;
  }
  // A sum or a difference: the letter is the next term.
  allerSurCible();
  const std::string& cible = s.table.get(s.LigneCurseur, s.ColonneCurseur);
  // Taken as a number now, because `cible` refers to the cell that is overwritten below.
  const double avant = tl::Val(cible);
  bool fait = true;
  if (g.SensSaisieDuree() == 1) {
    // An empty cell counts as the last duration above: with 240 above, adding "D" writes 300.
    if (avant == 0) RemonterSurItem();
    const int64_t base = avant != 0 ? tl::CLng(avant) : g.DerniereDuree();
    s.table.set(s.LigneCurseur, s.ColonneCurseur, nombre(base + v));
    g.setSensSaisieDuree(2);
  } else {
    const int64_t base = avant != 0 ? tl::CLng(avant) : g.DerniereDuree();
    // A difference must leave at least one tick: 240 less 120 is written, 240 less 240 beeps and
    // leaves the cell alone.
    if (base - v >= 1) {
      s.table.set(s.LigneCurseur, s.ColonneCurseur, nombre(base - v));
    } else {
      a.svc.dialogs.beep();
      fait = false;
    }
    g.setSensSaisieDuree(-2);
  }
  // A refused term is not remembered, so "E" keeps halving the last one that was applied.
  if (fait) g.setDerniereValeur(nombre(v));
  // The cursor returns before the check, because the check may move it to the row where it
  // stopped; the final `Positionner` then follows it there.
  s.LigneCurseur = g.LigneSuivante();
  s.ColonneCurseur = g.ColonneDureeCourante();
  // A copy, since the check may rewrite its argument.
  int32_t lieu = g.LigneSuivante();
  AfficherTotalDureesCol2(lieu);
  voix_.Sonner(g.LigneSuivante());
  g.Positionner(int32_t(s.LigneCurseur));
  return true;
}

// "E": half of the last increment more (or less, after a difference).
void TouchesDurees::point() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  const int32_t N = s.NbreLignes;
  if (s.LigneCurseur == g.LigneSuivante()) {
    // On the next row to time, "E" acts as a dot only in the expected duration column; elsewhere
    // it is an ordinary character.
    if (s.ColonneCurseur != g.ColonneDureeCourante() || (s.ColonneCurseur != 2 && s.ColonneCurseur != 3)) {
      remettre("E", 'E');
      return;
    }
  } else {
    // Another row: it becomes the last entry.
    g.retenirNoteDepart(s.LigneCurseur, s.ColonneCurseur);
    // The next row to time is the next note, rest or track start. From the last row the search
    // starts one past the end, and the bound below brings it back to the last row.
    int32_t r = s.LigneCurseur + 1;
    while (r < N && !(estNote(s.table.get(r, 1)) || estSilence(s.table.get(r, 1)) || estPiste(s.table.get(r, 1)))) ++r;
    g.setLigneSuivante(std::min(r, std::max(N, 1)));
    voix_.LigneAnnoncee = g.LigneSuivante();
    // The cell's own value becomes the last increment, so "E" on a 240 adds 120.
    g.setDerniereValeur(s.table.get(s.LigneCurseur, s.ColonneCurseur));
    if (s.ColonneCurseur != 2 && s.ColonneCurseur != 3) {
      remettre("E", 'E');
      return;
    }
  }
  // An empty target first takes the last duration above.
  const int32_t depart = g.LigneNoteDepart();
  const bool silence = estSilence(s.table.get(depart, 1));
  const int colDepart = silence ? 3 : g.ColonneDureeNote();
  if (tl::Val(s.table.get(depart, colDepart)) == 0 && !g.DureeAEnchainer()) {
    RemonterSurItem();
    // The filled-in duration is also the value to halve: an empty cell under a 240 first becomes
    // 240, then 360.
    s.table.set(depart, colDepart, nombre(g.DerniereDuree()));
    g.setDerniereValeur(nombre(g.DerniereDuree()));
  }
  allerSurCible();
  // Each press halves again: 240 becomes 360, then 420 with 60 more. Halves round down, so 15
  // gives 7. After a difference the half is taken off instead.
  const int64_t h = static_cast<int64_t>(tl::Int(tl::Val(g.DerniereValeur()) * 0.5));
  g.setDerniereValeur(nombre(h));
  const int64_t cellule = tl::CLng(tl::Val(s.table.get(s.LigneCurseur, s.ColonneCurseur)));
  if (g.SensSaisieDuree() == 0 || g.SensSaisieDuree() == 2) {
    s.table.set(s.LigneCurseur, s.ColonneCurseur, nombre(cellule + h));
    g.setSensSaisieDuree(2);
    s.Modifie = true;
  } else if (g.SensSaisieDuree() == -2) {
    s.table.set(s.LigneCurseur, s.ColonneCurseur, nombre(cellule - h));
    s.Modifie = true;
  }
  s.LigneCurseur = g.LigneSuivante();
  s.ColonneCurseur = g.ColonneDureeCourante();
  int32_t lieu = g.LigneSuivante();
  AfficherTotalDureesCol2(lieu);
  // The row is spoken only when the check has left a right or wrong verdict, and for a wrong bar
  // the waiting signal is dropped first.
  if (voix_.EtatTotalMesure == 1) {
    voix_.Sonner(g.LigneSuivante());
  } else if (voix_.EtatTotalMesure == 2) {
    voix_.SignalASonner = false;
    voix_.Sonner(g.LigneSuivante());
  }
  g.Positionner(int32_t(s.LigneCurseur));
  g.selectionnerLigne(s.LigneCurseur);
  remettre("E", 'E');
}

// "." and ";": the last own duration becomes its staccato length, the full
// value going to the next-duration slot.
void TouchesDurees::staccato(bool pointVirgule) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  const std::string Lettre = pointVirgule ? ";" : ".";
  const int KeyAscii = pointVirgule ? ';' : '.';
  const int32_t N = s.NbreLignes;
  // Works only straight after an entry, with the cursor still on the next row to time. Elsewhere
  // the key gets an explanation, muted in Notepad mode, and is handed on.
  if (s.LigneCurseur != g.LigneSuivante() || s.ColonneCurseur != g.ColonneDureeCourante()) {
    if (!a.ModeBlocNotes) a.svc.dialogs.message(a.texts[692], plat::Buttons::OK, a.texts[691]);
    remettre(Lettre, KeyAscii);
    return;
  }
  if (s.ColonneCurseur != 2 && s.ColonneCurseur != 3) {
    remettre(Lettre, KeyAscii);
    return;
  }
  const int32_t depart = g.LigneNoteDepart();
  const std::string& cellule = s.table.get(depart, g.ColonneDureeNote());
  if (tl::Val(cellule) != 0) {
    g.setDerniereValeur(cellule);
  } else {
    // An empty entry first takes the last duration above, so there is a value to shorten.
    RemonterSurItem();
    s.table.set(depart, g.ColonneDureeNote(), nombre(g.DerniereDuree()));
    g.setDerniereValeur(nombre(g.DerniereDuree()));
  }
  // Only an own duration in column 2 can be shortened; an entry made in column 3 has none.
  if (g.ColonneDureeNote() != 2) {
    a.svc.dialogs.beep();
  } else {
    // The slot of the next onset: the first row from the note down that
    // carries a next duration.
    auto slot = [&](int32_t jusqua) {
      // Returns `jusqua` + 1 when no row qualifies, so callers test the row before writing to it.
      int32_t r = depart;
      while (r <= jusqua && !(s.table.get(r, 3) == kVirgules || positif(s.table.get(r, 3)))) ++r;
      return r;
    };
    auto aUneSuite = [&](int32_t r) { return s.table.get(r, 3) == kVirgules || positif(s.table.get(r, 3)); };
    const auto& VD = s.ValeursDurees;
    const double L = tl::Val(g.DerniereValeur());
    int i = 0;
    // Looks for the full length among entries 1 to 9 of `VD[1]`; the first match gives the
    // staccato length at the same index in `VD[3]`.
    for (int k = 1; k <= 9 && i == 0; ++k)
      if (L == VD[1][static_cast<size_t>(k)]) i = k;
    if (i > 0) {
      const int64_t court = VD[3][static_cast<size_t>(i)];
      s.table.set(depart, 2, nombre(pointVirgule ? tl::CLng(court * 1.5) : court));
      const int32_t r = slot(N);
      // The full length goes to the next onset, so the note gets shorter while the following one
      // keeps its place in time.
      if (r <= N && aUneSuite(r)) s.table.set(r, 3, nombre(VD[1][static_cast<size_t>(i)]));
      g.setDerniereValeur(nombre(court));
      // From now on a sum or a dot changes that slot and no longer the shortened note.
      g.setDureeAEnchainer(true);
      s.Modifie = true;
    } else {
      const int64_t propre = tl::CLng(tl::Val(s.table.get(depart, 2)));
      // Lengths outside the table are halved, with 120 as the result for anything above 240: 300
      // gives 120 and 201 gives 100, or 150 with ";". A length of 8 or less stays unchanged.
      if (propre > 8) {
        // An odd half rounds down.
        int64_t court = propre > 240 ? 120 : propre / 2;
        if (pointVirgule) court = tl::CLng(court * 1.5);
        // Stopping at N - 1 makes the result N at most, and the test below then decides whether
        // the last row has a slot.
        const int32_t r = slot(N - 1);
        if (r <= N && aUneSuite(r)) s.table.set(r, 3, nombre(propre));
        s.table.set(depart, 2, nombre(court));
        g.setDerniereValeur(nombre(court));
        g.setDureeAEnchainer(true);
        g.setSensSaisieDuree(0);
        s.Modifie = true;
      }
    }
    if (!(a.ModeBlocNotes && g.FocusBlocNotes() != "fg2Dur")) voix_.Sonner(midi::code_voix::SignalSecond);
  }
  g.Positionner(int32_t(s.LigneCurseur));
  remettre(Lettre, KeyAscii);
}

// Backspace right after an own duration: the cursor goes to column 3 of the
// row that holds that note's next duration.
void TouchesDurees::retourArriere() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  const bool auPoste = s.LigneCurseur == g.LigneSuivante() && s.ColonneCurseur == g.ColonneDureeCourante();
  // Allowed from column 2 after a note, or when the last entry or the next row is a rest.
  const bool permis = (s.ColonneCurseur == 2 && estNote(s.table.get(g.LigneNoteDepart(), 1))) ||
                      estSilence(s.table.get(g.LigneSuivante(), 1)) || estSilence(s.table.get(g.LigneNoteDepart(), 1));
  if (!auPoste || !permis) {
    a.svc.dialogs.beep();
    return;
  }
  // With the last value at 0, a dot typed next has nothing to add.
  g.setDerniereValeur("0");
  g.setGrilleOccupee(true);
  s.ColonneCurseur = 3;
  g.placerCol(3);
  g.setGrilleOccupee(false);
  int32_t r = std::max(g.LigneNoteDepart(), 1);
  while (r <= s.NbreLignes && !(s.table.get(r, 3) == kVirgules || positif(s.table.get(r, 3)))) ++r;
  s.LigneCurseur = r;
  // The two flags together let the next letter into column 3 without signal or question;
  // `Col3SansF11` then clears the second, so the warning is ready again.
  g.setCol3Attendue(true);
  Col3SansF11Averti = true;
  if (a.ModeBlocNotes) {
    // The Notepad import does not reload the grid: only its cursor moves.
    curseurSurLigne(r);
  } else {
    g.Positionner(int32_t(r));
  }
}

// "J": the last row of the song that holds a duration.
void TouchesDurees::derniereDureeChanson() {
  tl::Song& s = app_.song;
  const tl::TableGrille& t = s.table;
  // Row 1 is the answer for a song without durations.
  int32_t trouve = 1;
  for (int32_t r = s.NbreLignes; r >= 1; --r) {
    const std::string& c1 = t.get(r, 1);
    const std::string_view v = tl::trimLeft(c1);
    // Numbers in column 2 of these rows are not note durations, so they must not stop the search.
    const bool marqueur = (!v.empty() && (v[0] == '!' || v[0] == 'K')) || c1 == "P" || c1 == "M";
    const bool propre = positif(t.get(r, 2)) && !marqueur;
    // Column 3 counts only when column 2 reads as 0. An "M" row is left out because its column 3
    // may hold a time signature such as "3/4".
    const bool suivante = tl::Val(t.get(r, 2)) == 0 && positif(t.get(r, 3)) && c1 != "M";
    if (propre || suivante) {
      trouve = r;
      break;
    }
  }
  grille_.Positionner(int32_t(trouve));
  situation(s.LigneCurseur);
}

int TouchesDurees::Col3SansF11(int YesNo) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  if (s.ColonneCurseur != 3) {
    // Leaving column 3 rearms the signal for the next visit.
    Col3SansF11Averti = false;
    return YesNo;
  }
  if (Col3SansF11Averti) {
    // The warning was already given, so this pass stays silent; if column 3 was expected, the
    // signal is rearmed for the letter after this one.
    if (grille_.Col3Attendue()) Col3SansF11Averti = false;
    return YesNo;
  }
  // Column 3 is the normal place for a rest's duration, so there is nothing to warn about.
  if (estSilence(s.table.get(s.LigneCurseur, 1))) return YesNo;
  voix_.Sonner(midi::code_voix::Colonne3);
  Col3SansF11Averti = true;
  if (!QuestionCol3Posee) {
    // Set before the dialog opens, so the question counts as asked whatever the answer.
    QuestionCol3Posee = true;
    if (a.svc.dialogs.message(a.texts[528], plat::Buttons::YesNo, a.texts[529]) == plat::Answer::Yes) {
      YesNo = 6;
    } else {
      YesNo = 7;
      // After a No the cursor goes back to column 2, so the next stay in column 3 must signal
      // again.
      Col3SansF11Averti = false;
    }
  }
  return YesNo;
}

void TouchesDurees::RemonterSurItem() {
  grid::WorkGrid& g = grille_;
  // The result is stored in the grid; callers read `DerniereDuree` right after the call.
  g.setDerniereDuree(durations::RemonterSurItem(app_.song, g.LigneNoteDepart(), g.ColonneDureeNote(),
                                               g.ColonneDureeCourante(), g.DerniereDuree()));
}

void TouchesDurees::ConvertirDureesEn240(int32_t ValeurNoire) {
  tl::Song& s = app_.song;
  // When nothing was converted, the imported state, the cursor and the focus stay as they are.
  if (!durations::ConvertirDureesEn240(s, ValeurNoire)) return;
  grille_.setEtatDurees(0);
  grille_.Positionner(int32_t(s.LigneCurseur));
  grille_.Fg2(0).SetFocus();
}

void TouchesDurees::recadrerMidi() {
  app::Context& a = app_;
  if (a.svc.dialogs.message(a.texts[845], plat::Buttons::OKCancel, a.texts[846]) != plat::Answer::OK) return;
  const std::string reponse = a.svc.dialogs.input(a.texts[1064], " ", "120");
  // Marked as imported before the answer is read, so an empty or unusable answer leaves the table
  // in that state.
  grille_.setEtatDurees(kEtatDureesSansBarres);
  const double v = tl::Val(reponse);
  // The upper bound keeps the rounded value within an int; the test after the rounding still stops
  // a 0.
  if (v >= 0.5 && v < 2147483647.0) {
    const int noire = static_cast<int>(tl::CLng(v));
    if (noire > 0) {
      ConvertirDureesEn240(noire);
      grille_.setEtatDurees(0);
    }
  }
}

void TouchesDurees::echapSaisieImport() {
  app::Context& a = app_;
  if (grille_.EtatDurees() != kEtatDureesSansBarres) return;
  // The editor closes before the grid takes the focus and the cursor is placed again.
  touches_.fermerEditeur();
  a.form.setFocus("Fg2", 0);
  grille_.Positionner(int32_t(a.song.LigneCurseur));
  grille_.setChiffreTape(false);
  a.screen.set(app::EcranDurees);
}

void TouchesDurees::copierMesure(int index, bool depuisMesureACopier) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  switch (DuplicateMesDur(s, depuisMesureACopier, MesureACopier)) {
    // Bars that differ stop the command here, with neither a copy nor a move.
    case CopieMesure::Differentes:
      a.svc.dialogs.message(a.texts[638], plat::Buttons::OK, a.texts[639]);
      return;
    case CopieMesure::RienACopier:
      a.svc.dialogs.beep();
      // Y alone still moves on to the next bar.
      if (depuisMesureACopier) return;
      break;
    case CopieMesure::Copiee:
      grille_.Positionner(int32_t(s.LigneCurseur));
      break;
  }
  // The move to the next bar reuses the grid's own F1 key-up handling.
  touches_.Fg2KeyUp(index, vk::F1, 0);
}

void TouchesDurees::choisirMesureACopier() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  int32_t r = std::min(s.LigneCurseur, s.NbreLignes);
  while (r > 1 && !estBarre(s.table.get(r, 1)) && !estPiste(s.table.get(r, 1))) --r;
  // The nearest bar line or track start at or above the cursor, the cursor's own row included;
  // without one, or in an empty table, it is row 1.
  MesureACopier = std::max(r, 1);
  a.svc.dialogs.message(a.texts[752], plat::Buttons::OK, a.texts[753]);
}

}  // namespace durations
