// The velocity key interpreter: the order in which a typed character is
// taken, the cell editor, Enter, Esc, "+"/"-" and the relative-velocity mode.
// The letter and sign commands are in TouchesVelocitesCommandes.cpp.
#include "velocities/TouchesVelocites.h"

#include <algorithm>
#include <string_view>

#include "context/Context.h"
#include "common/Cp1252.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/VeloCells.h"
#include "grid/WorkGrid.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace vk = plat::vk;

namespace {

constexpr int kEntreeRien = 15;  // "nothing" in the function list
// Choices 0 to 14 write their text and 15 writes an empty Fct. "-" can also step down from 16 or
// 17, but landing on 16 writes nothing.
constexpr int kDerniereEntree = 17;

bool parmi(std::string_view f, std::initializer_list<std::string_view> liste) {
  return std::find(liste.begin(), liste.end(), f) != liste.end();
}

// Rows that Enter passes in the Fct and Note columns: they take no value.
bool sansValeur(std::string_view f) {
  // The names in the list must match exactly, while anything may follow "F1E!!".
  return parmi(f, {"FR", "fs", "F1E", "F1E?", "F1E??", "FLonB1", "FLonB2"}) || tl::startsWithTrimmed(f, "F1E!!");
}

}  // namespace

// Note-offs fail this test, since their Fct holds the row number of their note-on. plusMoinsAccent
// adds a test on the number to take them in.
bool estFctNote(const std::string& fct) { return parmi(tl::trim(fct), {"FM", "FM+", "FA", "FA+", "FA-"}); }
bool estFctBarre(const std::string& fct) { return tl::startsWithTrimmed(fct, "F1E"); }
bool veloPctReserve(const std::string& fct) { return parmi(tl::trim(fct), {"FMes", "FArm", "FI"}); }

// --- Shared helpers ----------------------------------------------------------------

app::Context& TouchesVelocites::app() { return v_.app; }
tl::Song& TouchesVelocites::song() { return v_.app.song; }

// Returns a reference, not a copy: text needed after the cell is written must be copied first, as
// ecrireFonction does with the old Fct.
const std::string& TouchesVelocites::cellule(int32_t r, int c) { return song().table.get(r, c); }

void TouchesVelocites::ecrire(int32_t r, int c, const std::string& texte) { song().table.set(r, c, texte); }

// The old Fct is kept before the write because the Note, Velo% and duration cells are decided from
// both the old and the new one. A cell for which no value comes back is left as it is.
void TouchesVelocites::ecrireFonction(int32_t r, const std::string& fct) {
  const std::string avant = cellule(r, 2);
  ecrire(r, 2, fct);
  for (const int c : {3, 4, 5})
    if (const auto valeur = grid::valeurNouvelleFonction(c, avant, fct, cellule(r, c))) ecrire(r, c, *valeur);
}

void TouchesVelocites::beep() { app().svc.dialogs.beep(); }

void TouchesVelocites::situation(int32_t ligne) { v_.grille.ports().window->Situation(ligne); }

// The remembered row and the position label use LigneCurseur as it stands after Positionner, not
// the row asked for.
void TouchesVelocites::allerA(int32_t ligne) {
  v_.grille.Positionner(ligne);
  v_.grille.retenirLigne(song().LigneCurseur);
  situation(song().LigneCurseur);
}

// On the last row of the grid nothing moves, and there is no beep.
void TouchesVelocites::ligneSuivante() {
  plat::GridControl& fg = v_.grille.Fg2(0);
  if (fg.Row() >= fg.Rows() - 1) return;
  allerA(song().LigneCurseur + 1);
}

// Capacity is secured before any row is written, and the mark list grows with the table because
// both are indexed by row from 1. A row already inside the table changes nothing in NbreLignes.
void TouchesVelocites::agrandirJusqua(int32_t ligne) {
  tl::Song& s = song();
  tl::AssurerCapacite(s.table, s.PaliersCapacite, ligne + 1);
  if (s.MarquesLigne.size() <= static_cast<size_t>(ligne)) s.MarquesLigne.resize(static_cast<size_t>(ligne) + 1);
  while (s.NbreLignes < ligne) {
    ++s.NbreLignes;
    ecrire(s.NbreLignes, 0, std::to_string(s.NbreLignes));
  }
}

// --- The interpreter ---------------------------------------------------------------

void TouchesVelocites::VervolgFg2KeyPressTempo(const std::string& car, int keyAscii) {
  tl::Song& s = song();
  grid::GridKeys& touches = v_.touchesGrille;
  const std::string fct = std::string(tl::trim(cellule(s.LigneCurseur, 2)));

  // This test comes before the command letters: in the Note column of an FI row, a typed "A" or
  // "D" is text for the cell, not a command.
  if (fct == "FI" && s.ColonneCurseur == 3 && !touches.editeurVisible()) {
    ouvrirEditeur(car, keyAscii);
  } else if (touches.ModeVeloParNote()) {
    // While this mode is on, the letter commands below are out of reach, and Esc ends the mode
    // instead of going through echap.
    toucheModeVeloParNote(keyAscii);
  } else if (car == "N") {
    remettreAccents();
  } else if (car == "O") {
    touches.VoirSuiteFg2KeyPress("O", keyAscii);
  } else if (car == "W") {
    transposer();
  } else if (car == "$") {
    selectionnerMesures();
  } else if (car == "U") {
    basculerNomsNotes();
  } else if (car == "I") {
    v_.insertion.insererWek();
  } else if (car == "=" || keyAscii == 23 || keyAscii == 24 || car == "X" || car == "J") {
    // Commands of the key-up handler.
  } else if (car == "A") {
    arpegeVoisin();
  } else if (car == "K") {
    demanderNoteOff();
  } else if (car == "D") {
    retenirNoteOn();
  } else if (car == "M") {
    // nothing
  } else if (car == "+" || car == "-") {
    plusMoins(car == "+");
  } else if (car == "<" || car == ">") {
    graduel();
  } else if (car == "E" || car == "F") {
    glisser(car == "E");
  } else if (keyAscii == vk::Return) {
    // One Enter does one thing: a note-off waiting to be placed comes before a copied zone, and
    // both come before the move to the next cell.
    if (v_.etat.NoteOffAPoser)
      poserNoteOff();
    else if (v_.grille.CopieZone()) v_.zone.entree();
    else
      entreeNormale();
  } else if (keyAscii == vk::Escape) {
    echap();
  } else if (touches.drapeaux().ModeCtrlQ) {
    // the score pane's digits
  } else if (estFctBarre(fct) && s.ColonneCurseur != 6 && s.ColonneCurseur != 7) {
    // Bar rows can be edited only in columns 6 and 7; column 7 is where AppliquerTempoLocal writes
    // a bar's tempo.
    beep();
  } else {
    ouvrirEditeur(car, keyAscii);
  }
}

void TouchesVelocites::ouvrirEditeur(const std::string& car, int keyAscii) {
  (void)car;
  std::string texte;
  // The key code is one Windows-1252 byte, while the cells hold UTF-8: 233 becomes the two bytes
  // of "é". Backspace, or a code outside 1 to 255, opens the editor on empty text.
  if (keyAscii != vk::Back && keyAscii > 0 && keyAscii < 256)
    texte = tl::cp1252ToUtf8(std::string(1, static_cast<char>(keyAscii)));
  // The editor refuses a character its cell cannot hold and stays closed.
  v_.touchesGrille.ouvrirEditeur(texte);
  // The song counts as changed only if the editor did open.
  if (v_.touchesGrille.editeurVisible()) song().Modifie = true;
}

// --- Relative-velocity mode ----------------------------------------------------------

bool TouchesVelocites::noteDeLaPiste(int32_t r) {
  // A Fct that reads as a number above 0 is a note-off and is left out, as is a row whose pitch
  // reads 0.
  return tl::ValInt(cellule(r, 1)) == song().PisteCourante && tl::Val(cellule(r, 2)) == 0 && tl::Val(cellule(r, 3)) > 0;
}

// Looks strictly below r. When no note is left the result lies past NbreLignes, which
// toucheModeVeloParNote takes as the end of the mode.
int32_t TouchesVelocites::noteSuivanteDeLaPiste(int32_t r) {
  const int32_t n = song().NbreLignes;
  do {
    ++r;
  } while (r <= n && !noteDeLaPiste(r));
  return r;
}

// Space passes a note unchanged, Enter shifts it and moves on, "/" shifts the whole selection at
// once. Other keys leave the current row alone, and Esc ends the mode.
void TouchesVelocites::toucheModeVeloParNote(int keyAscii) {
  tl::Song& s = song();
  grid::GridKeys& touches = v_.touchesGrille;
  const int32_t decalage = v_.etat.DecalageVelo;
  auto ajouter = [&](int32_t r) {
    // The shift is added to the accent already there: -6 with a shift of 10 becomes 4.
    ecrire(r, 4, std::to_string(tl::ValInt(cellule(r, 4)) + decalage));
    s.Modifie = true;
  };
  if (keyAscii == ' ') {
    s.LigneCourante = noteSuivanteDeLaPiste(s.LigneCourante);
  } else if (keyAscii == vk::Return) {
    if (noteDeLaPiste(s.LigneCourante)) ajouter(s.LigneCourante);
    s.LigneCourante = noteSuivanteDeLaPiste(s.LigneCourante);
    // Keeps the cursor close to the selection: if it ends at row 20 and the track's next note is
    // on row 35, the cursor goes to 21, which is enough to end the mode.
    if (s.LigneCourante > touches.DerniereLigneSelection()) s.LigneCourante = touches.DerniereLigneSelection() + 1;
  } else if (keyAscii == '/') {
    // Starts from the first selected row wherever the cursor stands.
    for (int32_t r = touches.PremiereLigneSelection(); r <= touches.DerniereLigneSelection() && r <= s.NbreLignes;
         ++r) {
      const std::string& f = cellule(r, 2);
      if (!noteDeLaPiste(r) || estFctBarre(f) || tl::startsWithTrimmed(f, "Ped")) continue;
      if (parmi(tl::trim(f), {"FArm", "FMes"})) continue;
      ajouter(r);
    }
    s.LigneCourante = touches.DerniereLigneSelection() + 1;
  }
  // The row is kept across allerA so that the next key goes on from exactly here, whatever the
  // move does to LigneCourante.
  const int32_t ligne = s.LigneCourante;
  allerA(ligne);
  s.LigneCourante = ligne;
  if (keyAscii == vk::Escape || ligne > touches.DerniereLigneSelection() || ligne > s.NbreLignes) finModeVeloParNote();
}

// Undoes what relief set up for a single track: the mode, the selection and the Shift state go off
// together, and lblMessage1 loses the track number.
void TouchesVelocites::finModeVeloParNote() {
  app::Context& a = app();
  v_.touchesGrille.setModeVeloParNote(false);
  v_.grille.setSelectionActive(false);
  v_.grille.setEtatMaj(0);
  plat::Control& m2 = a.form.ctl("lblMessage2");
  m2.caption.clear();
  m2.visible = false;
  plat::Control& m1 = a.form.ctl("lblMessage1");
  m1.caption = a.texts[109];
  m1.foreColor = plat::kRed;
  m1.border = false;
  m1.r = {5200, 6500, 1400, 5400};
  m1.fontSize = a.taille(7, 1);
  // The label shows only while Picture4 is hidden; echap keeps the same rule.
  m1.visible = !a.form.ctl("Picture4").visible;
}

// --- Enter -------------------------------------------------------------------------------

void TouchesVelocites::entreeNormale() {
  tl::Song& s = song();
  grid::WorkGrid& g = v_.grille;
  // Enter on the row just past the end appends that row and puts the cursor in its Fct column.
  if (s.LigneCourante == s.NbreLignes + 1) {
    agrandirJusqua(s.NbreLignes + 1);
    s.LigneCurseur = s.NbreLignes;
    s.ColonneCurseur = 2;
    g.Positionner(int32_t(s.LigneCurseur));
  } else {
    const std::string fct = std::string(tl::trim(cellule(s.LigneCurseur, 2)));
    // On an FM row, Enter goes through columns 2, 3, 4 and 5, then to column 2 of the next row.
    // FMes goes from 2 to 4 and 5, FArm from 2 to 4 and then down. Columns 6 and 7 go straight
    // down and keep their column.
    switch (s.ColonneCurseur) {
      case 1:
        s.ColonneCurseur = 2;
        break;
      case 2:
        entreeFonction();
        break;
      case 3:
        if (sansValeur(fct) || fct == "FI") {
          if (fct == "FI") s.ColonneCurseur = 2;
          ligneSuivante();
        } else if (fct == "Ped" || fct == "Ped*") {
          // SuitePoserPed takes no argument, so the request has to be set before the call.
          v_.touchesGrille.setDemandePedale(fct == "Ped" ? "PoserPed" : "SortirEtoilePed");
          v_.pedales.SuitePoserPed();
        } else {
          s.ColonneCurseur = 4;
        }
        break;
      case 4:
        if (sansValeur(fct) || parmi(fct, {"FS", "FArm", "Ped", "Ped*", "FI"})) {
          s.ColonneCurseur = 2;
          ligneSuivante();
        } else {
          s.ColonneCurseur = 5;
        }
        break;
      case 5:
        s.ColonneCurseur = 2;
        ligneSuivante();
        break;
      case 6:
      case 7:
        ligneSuivante();
        break;
      default:
        break;
    }
  }
  // The grid's column follows; the cell events stay quiet on a pedal's kind.
  const std::string fct = std::string(tl::trim(cellule(s.LigneCurseur, 2)));
  if ((fct == "Ped" || fct == "Ped*") && s.ColonneCurseur == 3) {
    g.placerCol(s.ColonneCurseur);
  } else {
    g.Fg2(0).setCol(s.ColonneCurseur);
  }
  // Clearing the choice along with the list matters: entreeFonction writes any choice from 0 to
  // 14, so one left over would overwrite the Fct of another row.
  if (s.ColonneCurseur != 2) {
    plat::Control& lst = app().form.ctl("lstFct");
    lst.visible = false;
    lst.listIndex = -1;
  }
  g.setGrilleOccupee(false);
}

void TouchesVelocites::entreeFonction() {
  tl::Song& s = song();
  grid::WorkGrid& g = v_.grille;
  plat::Control& lst = app().form.ctl("lstFct");
  const int choix = lst.listIndex;
  // With no choice, or one from 15 up, the Fct already in the cell stays and only the cursor
  // moves.
  if (choix >= 0 && choix < kEntreeRien && static_cast<size_t>(choix) < lst.items.size()) {
    ecrireFonction(s.LigneCurseur, lst.items[static_cast<size_t>(choix)]);
    s.Modifie = true;
    if (lst.items[static_cast<size_t>(choix)] == "FI") {
      v_.etat.SaisieNoteFI = true;
      s.ColonneCurseur = 3;
      lst.visible = false;
    }
  }
  s.LigneCourante = s.LigneCurseur;
  v_.pedales.CompleterLignePed();
  plat::GridControl& fg = g.Fg2(0);
  // The cursor row is taken back from the number shown in column 0 of the grid's current row; a
  // cell that gives no positive number leaves it unchanged.
  const int32_t lue = tl::ValInt(fg.TextMatrix(fg.Row(), 0));
  if (lue > 0) s.LigneCurseur = lue;
  const std::string fct = std::string(tl::trim(cellule(s.LigneCurseur, 2)));
  if (parmi(fct, {"FR", "fs", "F1E", "FLonB1", "FLonB2"}) || tl::startsWithTrimmed(fct, "F1E!!")) {
    s.ColonneCurseur = 2;
    ligneSuivante();
  } else if (fct == "FMes" || fct == "FArm") {
    // These rows have nothing to enter in the Note column, so the cursor skips it.
    s.ColonneCurseur = 4;
  } else {
    s.ColonneCurseur = 3;
  }
  if (fct != "Ped" && fct != "Ped*") {
    g.ports().durations->Comptage();
  } else if (const plat::Control& bloc = app().form.ctl("lstBloc"); bloc.visible && !listeDesTypes(bloc)) {
    // The cursor goes on to the pedal's kind: the kinds take the place of
    // the lines beside the grid (a Notepad import's), which come back once
    // the kind is placed or the cursor leaves it.
    v_.touchesGrille.setDemandePedale("AfficherBloc");
    v_.pedales.SuitePoserPed();
  }
}

// --- "+" and "-" ------------------------------------------------------------------------

void TouchesVelocites::plusMoins(bool plus) {
  tl::Song& s = song();
  s.Modifie = true;
  const int32_t r = s.LigneCurseur;
  const std::string fct = std::string(tl::trim(cellule(r, 2)));
  const int32_t n = tl::ValInt(cellule(r, s.ColonneCurseur));
  switch (s.ColonneCurseur) {
    case 1: {
      // Track 1 is the lowest: "-" on 1 beeps and leaves the cell alone.
      if (!plus && n < 2) {
        beep();
        break;
      }
      const std::string piste = std::to_string(plus ? n + 1 : n - 1);
      ecrire(r, 1, piste);
      // The note-off follows its note-on. If row 12 goes from track 2 to 3, the first row below
      // whose Fct reads 12 gets track 3 too; the search stops there.
      for (int32_t k = r + 1; k <= s.NbreLignes; ++k) {
        if (tl::ValInt(cellule(k, 2)) == r) {
          ecrire(k, 1, piste);
          break;
        }
      }
      break;
    }
    case 2:
      if (tl::Val(fct) > 0) {
        // A note-off: its note-on's row.
        if (plus) {
          // The new target must stay above the last row: with 50 rows, 48 can become 49, but 49
          // beeps.
          if (n + 1 < s.NbreLignes)
            ecrire(r, 2, std::to_string(n + 1));
          else
            beep();
        } else {
          // The lowest target is the first note row, searched from row 2. If that is row 4, "5"
          // can become "4", and "4" beeps.
          int32_t premiere = 0;
          for (int32_t k = 2; k <= s.NbreLignes && premiere == 0; ++k)
            if (estFctNote(cellule(k, 2))) premiere = k;
          if (premiere == 0 || n - 1 < premiere)
            beep();
          else
            ecrire(r, 2, std::to_string(n - 1));
        }
      } else {
        plusMoinsFonction(plus);
      }
      break;
    case 3:
      plusMoinsNote(plus);
      break;
    case 4:
      plusMoinsAccent(plus);
      break;
    case 5:
      // The lower figure of a time signature doubles or halves: 4 becomes 8 or 2. 128 is too high
      // to double and 1 too low to halve; both beep, as do rows other than FMes.
      if (fct == "FMes" && plus && n <= 127) {
        ecrire(r, 5, std::to_string(n * 2));
      } else if (fct == "FMes" && !plus && n >= 2) {
        ecrire(r, 5, std::to_string(tl::CLng(n / 2.0)));
      } else {
        beep();
      }
      break;
    default:
      beep();
      break;
  }
  v_.grille.Positionner(int32_t(s.LigneCurseur));
}

// The choice moves in a ring over 0 to 15: "+" on 15 returns to 0, and "-" on 0 goes to 15.
void TouchesVelocites::plusMoinsFonction(bool plus) {
  tl::Song& s = song();
  plat::Control& lst = app().form.ctl("lstFct");
  int choix = lst.listIndex;
  if (plus) {
    if (choix >= 0 && choix < kEntreeRien) ++choix;
    else if (choix == kEntreeRien) choix = 0;
    else return;  // another choice does not move
  } else {
    if (choix == 0) choix = kEntreeRien;
    else if (choix >= 1 && choix <= kDerniereEntree) --choix;
    else return;
    if (s.LigneCurseur == s.NbreLignes + 1) agrandirJusqua(s.LigneCurseur);
  }
  lst.listIndex = choix;
  // The highlight has already moved at this point; a choice above 15 or past the end of the list
  // leaves the cell untouched.
  if (choix > kEntreeRien || static_cast<size_t>(choix) >= lst.items.size()) return;
  const std::string texte = choix == kEntreeRien ? std::string() : lst.items[static_cast<size_t>(choix)];
  // "+" past the last row appends it as "-" does.
  if (s.LigneCurseur == s.NbreLignes + 1) agrandirJusqua(s.LigneCurseur);
  ecrireFonction(s.LigneCurseur, texte);
}

void TouchesVelocites::plusMoinsNote(bool plus) {
  tl::Song& s = song();
  const int32_t r = s.LigneCurseur;
  const std::string fct = std::string(tl::trim(cellule(r, 2)));
  grid::GridKeys& touches = v_.touchesGrille;
  // On pedal rows the Note column holds a kind rather than a pitch, so the keys move through the
  // side list, which stops at both ends.
  if (fct == "Ped" || fct == "Ped*") {
    plat::Control& bloc = app().form.ctl("lstBloc");
    // (The side list may hold a Notepad import's lines instead of the kinds.)
    if (bloc.visible && listeDesTypes(bloc)) {
      const int dernier = static_cast<int>(bloc.items.size()) - 1;
      if (plus && bloc.listIndex < dernier) ++bloc.listIndex;
      if (!plus && bloc.listIndex > 0) --bloc.listIndex;
    } else if (plus) {
      app().form.ctl("lstFct").visible = false;
      touches.setDemandePedale("AfficherBloc");
      v_.pedales.SuitePoserPed();
    }
    return;
  }
  int32_t n = tl::ValInt(cellule(r, 3));
  // From an empty cell both keys arrive at 60: 59 + 1 or 61 - 1.
  if (n == 0) n = plus ? 59 : 61;
  // Pitches stay within 1 to 127. Going down to 0 would make the row stop counting as a note in
  // noteDeLaPiste.
  if ((plus && n > 126) || (!plus && n < 2)) {
    beep();
    return;
  }
  n += plus ? 1 : -1;
  ecrireNote(r, n, "incrementer");
  // The matching note-off must carry the same pitch, so it is rewritten too, this time with an
  // empty mode.
  for (int32_t k = r + 1; k <= s.NbreLignes; ++k) {
    if (tl::ValInt(cellule(k, 2)) == r) {
      ecrireNote(k, n, "");
      break;
    }
  }
}

void TouchesVelocites::plusMoinsAccent(bool plus) {
  tl::Song& s = song();
  const int32_t r = s.LigneCurseur;
  const std::string& cell = cellule(r, 4);
  const std::string fct = std::string(tl::trim(cellule(r, 2)));
  const int32_t n = tl::ValInt(cell);
  // The limits are tested on the value before the step, so the reachable range goes one further:
  // pas(126, -126) allows -127 to 127, and pas(49, 2) allows 1 to 50.
  auto pas = [&](int32_t haut, int32_t bas) {
    if ((plus && n > haut) || (!plus && n < bas)) {
      beep();
      return;
    }
    ecrire(r, 4, std::to_string(plus ? n + 1 : n - 1));
  };
  if (fct == "FArm") {
    // Key signatures: "b7" ... "b1", "#0" ... "#7".
    const std::string texte = std::string(tl::trim(cell));
    // The count is a single digit, so the last character is enough: "b3" gives 3.
    const int k = texte.empty() ? 0 : tl::ValInt(texte.substr(texte.size() - 1));
    const bool diese = !texte.empty() && texte[0] == '#';
    const bool bemol = !texte.empty() && texte[0] == 'b';
    std::string nouveau;
    // "+" climbs from b7 to b1, then #0 to #7, and "-" goes back the same way; either end beeps.
    // An empty cell starts at #0 with "+" and at b1 with "-".
    if (plus) {
      if (bemol) nouveau = k <= 1 ? "#0" : "b" + std::to_string(k - 1);
      else if (diese) nouveau = k >= 7 ? "" : "#" + std::to_string(k + 1);
      else nouveau = "#0";
    } else {
      if (diese) nouveau = k <= 0 ? "b1" : "#" + std::to_string(k - 1);
      else nouveau = bemol && k >= 7 ? "" : "b" + std::to_string((bemol ? k : 0) + 1);
    }
    if (nouveau.empty()) beep();
    else ecrire(r, 4, nouveau);
  } else if (fct == "FMes") {
    pas(49, 2);
  } else if (fct == "FI") {
    pas(253, 2);
  } else if (estFctNote(fct) || tl::Val(fct) > 0) {
    // Notes and note-offs share this range. Rows of other kinds fall through without a change or a
    // beep.
    pas(126, -126);
  }
}

// Points LigneCourante at the row to write for the length of the call, then puts it back, so that
// a note-off can be rewritten without moving the current row. The mode is passed as a local copy,
// so the caller's text stays unchanged.
void TouchesVelocites::ecrireNote(int32_t ligne, int32_t hauteur, const std::string& mode) {
  tl::Song& s = song();
  const int32_t avant = s.LigneCourante;
  s.LigneCourante = ligne;
  std::string texte = mode;
  v_.ecran.NoteString_Tempo(hauteur, texte);
  s.LigneCourante = avant;
}

// --- Esc -----------------------------------------------------------------------------

void TouchesVelocites::echap() {
  // A pending note-off and a copied zone are separate states, and one Esc cancels both if both are
  // on. The zone's caption is then the one that remains in lblMessage1.
  app::Context& a = app();
  grid::WorkGrid& g = v_.grille;
  v_.etat.InsertionArmee = false;
  if (v_.etat.NoteOffAPoser) {
    a.form.ctl("lblMessage1").caption.clear();
    v_.etat.NoteOffAPoser = false;
  }
  if (g.CopieZone()) {
    // Only a selection of a single row is dropped; one spanning several rows outlives the end of
    // the copy.
    if (g.Fg2(0).Row() == g.Fg2(0).RowSel()) g.setSelectionActive(false);
    v_.etat.ZoneFixee = false;
    g.setCopieZone(false);
    // A cut given up leaves F5 asking again
    v_.touchesGrille.setCouperZone(false);
    g.ports().score->AfficherEcranTempoPic4();
    plat::Control& m1 = a.form.ctl("lblMessage1");
    m1.caption = a.texts[208];
    m1.r.height = 1200;
    m1.visible = !a.form.ctl("Picture4").visible;
    a.form.ctl("lblMessage2").visible = false;
  }
}

}  // namespace velocities
