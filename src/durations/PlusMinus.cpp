// "+" and "-" on the durations grid, and the staccato lengths "<" and ">".
#include <string_view>

#include "context/Context.h"
#include "common/NoteNames.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/DurationSteps.h"
#include "durations/GrilleDurees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"
#include "midi/TimerTick.h"
#include "midi/Voice.h"

namespace durations {

namespace {
bool estNote(std::string_view c1) { return tl::Val(c1) > 0; }
bool positif(std::string_view cellule) { return tl::Val(cellule) > 0; }
}  // namespace

DurationSteps::DurationSteps(app::Context& app, grid::WorkGrid& grid, grid::GridKeys& keys, midi::Voice& voice,
                             midi::MidiOut& midiOut, midi::TimerTick& tick)
    : app_(app), grid_(grid), keys_(keys), voice_(voice), midiOut_(midiOut), tick_(tick) {}

void DurationSteps::plusMoinsCar(const std::string& car) {
  const int sens = car == "+" || car == "=" ? 1 : -1;
  tl::Song& s = app_.song;
  if (s.ColonneCurseur == 1) {
    // In Ctrl+Q mode "+" only repositions; "-" still lowers.
    if (!(sens == 1 && keys_.drapeaux().ModeCtrlQ)) plusMoinsNote(sens);
  } else if (s.ColonneCurseur == 2 || s.ColonneCurseur == 3) {
    plusMoinsDuree(sens);
  } else {
    return;
  }
  grid_.Positionner(int32_t(s.LigneCurseur));
}

// Column 1: a semitone, the note 60 on an empty row, a sharp or a flat.
void DurationSteps::plusMoinsNote(int sens) {
  tl::Song& s = app_.song;
  const int32_t r = s.LigneCurseur;
  if (r > s.NbreLignes + 1) {
    app_.svc.dialogs.beep();
    return;
  }
  if (r == s.NbreLignes + 1) {
    tl::AssurerCapacite(s.table, s.PaliersCapacite, r);
    s.table.set(r, 0, std::to_string(r));
    s.NbreLignes = r;
  }
  const std::string c1 = s.table.get(r, 1);
  if (estNote(c1)) {
    const int32_t h = tl::ValInt(c1);
    int32_t nouvelle = h;
    if (sens > 0 && h < 127) nouvelle = h + 1;
    if (sens < 0 && h > 1) nouvelle = h - 1;
    // A number beyond the notes stays as it is.
    if (nouvelle == h || nouvelle > 127) return;
    keys_.setHauteurNoteEnCours(nouvelle);
    std::string label = "incrementer";
    grid_.NoteString(nouvelle, label);
    grid_.Fg2(0).SetFocus();
    s.Modifie = true;
  } else if (tl::trim(c1).empty()) {
    s.table.set(r, 1, tl::libelleNote(60, grid_.NomsLettres(), false));
    s.Modifie = true;
  } else if (c1[0] == 'K') {
    plusMoinsArmature(c1, sens);
  }
}

// A key-signature row: "+" adds a sharp or takes a flat away, "-" the
// reverse. The note names follow the key signature changed: flats under
// flats, sharps otherwise (switched with F7 when they were the others).
void DurationSteps::plusMoinsArmature(const std::string& c1, int sens) {
  tl::Song& s = app_.song;
  std::string nouveau;
  if (c1 == "K") {
    nouveau = "K#0";
  } else if (c1.size() >= 2 && (c1[1] == '#' || c1[1] == 'b')) {
    const int n = static_cast<int>(tl::Val(c1.substr(2, 1)));
    if (c1[1] == '#') {
      if (sens > 0 && n >= 0 && n <= 6) nouveau = "K#" + std::to_string(n + 1);
      if (sens < 0 && n >= 1 && n <= 7) nouveau = "K#" + std::to_string(n - 1);
      if (sens < 0 && n == 0) nouveau = "Kb1";
    } else if (n == 1) {
      nouveau = sens > 0 ? "K#0" : "Kb2";
    } else {
      if (sens > 0 && n >= 2 && n <= 7) nouveau = "Kb" + std::to_string(n - 1);
      if (sens < 0 && n >= 2 && n <= 6) nouveau = "Kb" + std::to_string(n + 1);
    }
  }
  if (nouveau.empty()) return;
  s.table.set(s.LigneCurseur, 1, nouveau);
  s.Modifie = true;
  if ((nouveau[1] == 'b') != grid_.NomsBemols()) dieseBemolApresArmature(app_, grid_, keys_);
}

// Columns 2 and 3: the start of a sum or a difference of durations, whose
// next term the duration keys add or subtract; on a "Y" row, column 2 by one.
void DurationSteps::plusMoinsDuree(int sens) {
  tl::Song& s = app_.song;
  const tl::TableGrille& t = s.table;
  const int32_t R = s.LigneCurseur;
  if (t.get(R, 1) == "Y") {
    s.table.set(R, 2, std::to_string(int64_t{tl::ValInt(t.get(R, 2))} + sens));
    s.Modifie = true;
    return;
  }
  int32_t m = R;
  if (R != grid_.LigneSuivante()) {
    grid_.retenirNoteDepart(R, s.ColonneCurseur);
    int32_t suivante = R + 1;
    while (suivante < s.NbreLignes) {
      const std::string& c1 = t.get(suivante, 1);
      if (estNote(c1) || c1 == "S" || c1 == "P") break;
      ++suivante;
    }
    if (suivante > s.NbreLignes) suivante = s.NbreLignes;
    grid_.setLigneSuivante(suivante);
    voice_.LigneAnnoncee = suivante;
    m = suivante;
  }
  int32_t trouvee = m;
  if (m > 1) {
    // The note (or the rest, the track start) whose value the sum starts from.
    int32_t r = m - 1;
    for (; r > 1; --r) {
      const std::string& c1 = t.get(r, 1);
      if (estNote(c1) || c1 == "P") break;
      if ((c1 == "S" || grid_.DureeAEnchainer()) && positif(t.get(r, 3))) break;
      if (tl::startsWithTrimmed(c1, "!")) voice_.SignalASonner = true;
    }
    trouvee = r;
    const std::string& c1 = t.get(r, 1);
    const bool col3 = (c1 == "S" || grid_.DureeAEnchainer()) && positif(t.get(r, 3));
    if (col3) {
      grid_.setDerniereValeur(t.get(r, 3));
      grid_.setSensSaisieDuree(sens);
    } else {
      grid_.setDerniereValeur(t.get(r, s.ColonneCurseur));
    }
    s.Modifie = true;
  }
  if (estNote(t.get(trouvee, 1))) grid_.setSensSaisieDuree(sens);
}

// "<" and ">" walk the staccato lengths offered (row 2 of ValeursDurees) of
// the note that just received one, and keep the choice for its note value.
void DurationSteps::staccato(const std::string& car) {
  if (!grid_.DureeAEnchainer()) return;
  tl::Song& s = app_.song;
  const tl::TableGrille& t = s.table;
  const auto& valeurs = s.ValeursDurees;
  // The note value: column 3 of the note's last row.
  int32_t r = grid_.LigneNoteDepart();
  while (r <= s.NbreLignes && !positif(t.get(r, 3))) ++r;
  const int64_t v = tl::CLng(tl::Val(t.get(r, 3)));
  int k = 10;
  for (int i = 1; i <= 9 && k == 10; ++i)
    if (valeurs[1][static_cast<size_t>(i)] == v) k = i;
  // The length in hand among the lengths offered.
  const int64_t longueur = tl::CLng(tl::Val(grid_.DerniereValeur()));
  const bool plusCourt = car == "<";
  int j = 10;
  for (int i = plusCourt ? 3 : 1; i <= 9 && j == 10; ++i)
    if (valeurs[2][static_cast<size_t>(i)] == longueur) j = i;
  if (plusCourt ? (j >= 9) : (j == 1 || j == 10)) {
    app_.svc.dialogs.beep();
    return;
  }
  const int32_t nouvelle = valeurs[2][static_cast<size_t>(plusCourt ? j + 1 : j - 1)];
  const std::string texte = std::to_string(nouvelle);
  s.table.set(grid_.LigneNoteDepart(), 2, texte);
  s.Modifie = true;
  grid_.setDerniereValeur(texte);
  if (k < 10) s.ValeursDurees[3][static_cast<size_t>(k)] = nouvelle;
  // A short cluster lets the user hear the new length; the tick ends it.
  for (int p : {60, 61, 62}) midiOut_.EnvoyerMidi(144, p, 64);
  tick_.demarrer(30);
  grid_.Positionner(int32_t(grid_.LigneNoteDepart()));
}

}  // namespace durations
