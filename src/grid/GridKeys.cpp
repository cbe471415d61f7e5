// Key-press dispatch of the work grid and the characters common to the grids.
#include "grid/GridKeys.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "context/Context.h"
#include "common/Cp1252.h"
#include "common/Numbers.h"
#include "grid/WorkGrid.h"

namespace grid {

namespace {
// Routes the grids' key presses to the current screen's handler and carries out the character
// commands the screens share. The constructor binds both grids' key events to this object, and
// Fg2KeyPress then chooses by screen, sometimes offering the key to the score pane as well. The
// shared commands take the cursor from the song and the selected rows from WorkGrid, write cells
// to the song table and reposition the grid afterwards. Work belonging to other screens goes
// through the ports.
const std::string kVirgules = ",,,,,,,";

std::string majuscule(int keyAscii) {
  // Codes outside 1 to 255 give an empty string, so callers must test for that before reading the
  // first character.
  if (keyAscii <= 0 || keyAscii > 255) return {};
  return std::string(1, static_cast<char>(std::toupper(keyAscii)));
}

bool estChiffre1a9(char c) { return c >= '1' && c <= '9'; }
}  // namespace

int32_t ajouter32(int64_t a, int64_t b) {
  const int64_t s = a + b;  // both within 32 bits: no 64-bit overflow
  // The sum is made in 64 bits so that it can be tested before narrowing: 2147483647 + 1 throws
  // instead of turning negative.
  if (s > std::numeric_limits<int32_t>::max() || s < std::numeric_limits<int32_t>::min()) throw Debordement();
  return static_cast<int32_t>(s);
}

int32_t vers32(double v) {
  // The negated test also rejects NaN, for which every comparison is false. The limits follow
  // half-to-even rounding: -2147483648.5 rounds to a value that fits, while 2147483647.5 would
  // round up out of range.
  if (!(v >= -2147483648.5 && v < 2147483647.5)) throw Debordement();
  const int64_t r = tl::CLng(v);
  if (r > std::numeric_limits<int32_t>::max() || r < std::numeric_limits<int32_t>::min()) throw Debordement();
  return static_cast<int32_t>(r);
}

GridKeys::GridKeys(app::Context& app, WorkGrid& grid, midi::Voice& voice) : app_(app), grid_(grid), voice_(voice) {
  // The grid controls' key events and the work grid's cell actions meet here.
  grid.brancherTouches(*this);
  for (int i = 0; i <= 1; ++i) {
    plat::GridControl& fg = grid.Fg2(i);
    // The handlers capture this object's address, so it must outlive the grids' use of them.
    fg.KeyDown = [this, i](int& keyCode, int shift) { Fg2KeyDown(i, keyCode, shift); };
    fg.KeyPress = [this, i](int& keyAscii) { Fg2KeyPress(i, keyAscii); };
    // The result is written back to the widget's key code, so a 0 reaches it as a consumed key.
    // Key-down and key-press get their code by value and leave the widget's alone.
    fg.KeyUp = [this, i](int& keyCode, int shift) { keyCode = Fg2KeyUp(i, keyCode, shift); };
  }
}

const Ports& GridKeys::ports() const { return grid_.ports(); }

std::string GridKeys::col(int32_t row, int c) const { return app_.song.table.get(row, c); }

bool GridKeys::pane() const { return app_.form.ctl("Picture4").visible && app_.PartitionChargee; }

void GridKeys::situation(int32_t row) {
  grid_.ports().window->Situation(row);
}

// --- Key-press dispatch -------------------------------------------------------

void GridKeys::Fg2KeyPress(int index, int keyAscii) {
  app::Context& a = app_;
  const int ecran = a.screen.EcranCourant;
  // In Ctrl+Q mode the keys are the score pane's, which takes them on key
  // up: the character typed ("+" while Q is held) reaches no screen.
  if (drapeaux_.ModeCtrlQ) return;
  std::string car = majuscule(keyAscii);
  switch (ecran) {
    case app::EcranVelocites:
      if (a.PartitionChargee) {
        const bool visible = a.form.ctl("Picture4").visible;
        // With the score loaded but hidden, only "%" goes to the pane; other characters carry on
        // to the velocities handler.
        if (!visible && car == "%") {
          ports().score->PartitionKeyPress('%');
          return;
        }
        if (visible) {
          if (!car.empty()) ports().score->PartitionKeyPress(car[0]);
          // Read after the pane has had the key: "Oui" keeps the velocities handler from acting on
          // it too.
          if (ReponseOui_ == "Oui") return;
        }
      }
      // The current row is brought level with the cursor before the velocities handler runs.
      a.song.LigneCourante = a.song.LigneCurseur;
      ports().velocities->VervolgFg2KeyPressTempo(car, keyAscii);
      return;
    case app::EcranDurees: {
      if ((keyAscii == vk::Return || keyAscii == 'e' || keyAscii == '+' || keyAscii == '-') &&
          col(a.song.LigneCurseur, 1) == "@") {
        a.svc.dialogs.beep();
        return;
      }
      // With no rows there is nothing for a key to act on, so it is refused with a beep.
      if (a.song.NbreLignes == 0) {
        a.svc.dialogs.beep();
        return;
      }
      if (index == 0) {
        if (car == "1") ToucheTraitee_ = true;
        int code = keyAscii;
        ports().durations->TraiterToucheDurees(car, code);
      } else {
        if (keyAscii == vk::Return || keyAscii == vk::Escape || keyAscii == vk::Back) return;
        // The grid's character code is in the Windows code page, while the caption takes UTF-8; a
        // code outside one byte empties the caption.
        a.form.ctl("txtPalm").caption =
            keyAscii > 0 && keyAscii < 256 ? tl::cp1252ToUtf8(std::string(1, static_cast<char>(keyAscii))) : "";
      }
      return;
    }
    case app::EcranRechercheMK: {
      // Only Enter, M, K, the signs and digits act on this screen; anything else is dropped here
      // without a beep.
      const bool pris = keyAscii == vk::Return || car == "M" || car == "K" || car == "+" || car == "-" ||
                        (car.size() == 1 && car[0] >= '0' && car[0] <= '9');
      if (!pris) return;
      int code = keyAscii;
      ports().durations->TraiterToucheDurees(keyAscii == vk::Return ? std::string("\r") : car, code);
      if (car == "M" || car == "K") grid_.Positionner(int32_t(a.song.LigneCurseur));
      return;
    }
    case app::EcranArpegeLiaisons: {
      if (keyAscii != vk::Return) return;
      int code = vk::Return;
      ports().durations->TraiterToucheDurees("\r", code);
      return;
    }
    case app::EcranEcoute:
      // The listen screen handles the key first; the score pane then gets the same character,
      // shown or not.
      ports().listening->ecouteKeyPress(keyAscii);
      if (a.PartitionChargee && !car.empty()) ports().score->PartitionKeyPress(car[0]);
      return;
    default:
      return;
  }
}

// --- Characters common to the grids --------------------------------------------

void GridKeys::VoirSuiteFg2KeyPress(const std::string& caractere, int keyAscii) {
  app::Context& a = app_;
  // Characters are tested before Enter and Escape, and whatever is left counts as the start of a
  // typed entry.
  if (caractere == "O") {
    caractereO();
  } else if (caractere == "%") {
    caracterePourcent();
  } else if (caractere == "N") {
    caractereN();
  } else if (caractere == ">") {
    ports().durations->staccato(caractere);
  } else if (caractere == "+" || caractere == "=") {
    ports().durations->plusMoinsCar(caractere);
  } else if (caractere == "<") {
    ports().durations->staccato(caractere);
  } else if (caractere == "-" || caractere == "_") {
    ports().durations->plusMoinsCar(caractere);
  } else if (caractere == ",") {
    caractereVirgule();
  } else if (caractere == ":" || caractere == "*") {
    // 58 and 42 are the character codes of ":" and "*"; with the pane hidden both keys do nothing.
    if (a.form.ctl("Picture4").visible) ports().score->Picture4KeyPress(caractere == ":" ? 58 : 42);
  } else if (keyAscii == vk::Return) {
    // Enter is the durations screens' own (TouchesDurees takes it whole).
  } else if (keyAscii == vk::Escape) {
    escCommun();
  } else {
    saisieNombre(caractere, keyAscii);
  }
}

void GridKeys::caractereN() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  const int c = s.ColonneCurseur;
  if (c < 2) return;
  // Sorting the ends lets the loop run downwards for either direction: anchor 9 and end 4 clear
  // rows 4 to 9.
  PremiereLigneSelection_ = std::min(grid_.AncreSelection(), grid_.BoutSelection());
  DerniereLigneSelection_ = std::max(grid_.AncreSelection(), grid_.BoutSelection());
  for (int32_t r = PremiereLigneSelection_; r <= DerniereLigneSelection_; ++r) {
    if (!(tl::Val(col(r, c)) > 0)) continue;
    const std::string c1 = col(r, 1);
    // A cell is cleared only if it holds a positive number, on a row whose first column is a
    // positive number, or on an "S" row in column 3. Other rows in the range stay as they are.
    if (tl::Val(c1) > 0 || (c1 == "S" && c == 3)) {
      s.table.set(r, c, kVirgules);
      s.Modifie = true;
    }
  }
  if (app_.ModeBlocNotes) grid_.modifiePalmDepuis(PremiereLigneSelection_);
  grid_.Positionner(int32_t(PremiereLigneSelection_));
  // Done after repositioning, so the selection closes on the row where the cursor ended up.
  grid_.selectionnerLigne(s.LigneCurseur);
}

void GridKeys::caractereVirgule() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  const int c = s.ColonneCurseur;
  if (c != 2 && c != 3) return;
  const std::string c1 = col(s.LigneCurseur, 1);
  // A first character of 0 does not count as a note row, nor does an empty cell.
  const bool note = !c1.empty() && estChiffre1a9(c1[0]);
  if (!note && !(c1 == "S" && c == 3)) return;
  s.table.set(s.LigneCurseur, c, kVirgules);
  s.Modifie = true;
  if (app_.ModeBlocNotes) {
    const int32_t shown = tl::ValInt(grid_.Fg2(0).TextMatrix(grid_.Fg2(0).Row(), 0));
    // The mark only ever moves up, to the earliest changed row: from 40, a change on 25 lowers it
    // to 25 and one on 60 leaves it.
    if (shown < grid_.LigneModifPalm()) grid_.setLigneModifPalm(shown);
  }
  grid_.Positionner(int32_t(s.LigneCurseur));
}

void GridKeys::escCommun() {
  app::Context& a = app_;
  plat::Form& f = a.form;
  auto viderMessages = [&] {
    for (const char* n : {"lblMessage1", "lblMessage2"}) {
      f.ctl(n).caption.clear();
      f.ctl(n).visible = false;
    }
  };
  // One press gives up one thing: a zone copy comes before a column copy, and that before the
  // Notepad.
  if (grid_.CopieZone()) {
    drapeaux_.ZoneChoisie = false;
    grid_.setCopieZone(false);
    // A cut given up leaves F5 asking again
    drapeaux_.CouperZone = false;
    viderMessages();
    ports().notepad->AfficherErreurKeyOuFg2PalmDurees();
    if (a.PartitionChargee) ports().score->AfficherEcranDureesPic4();
  } else if (CopieCol2Demandee_) {
    CopieCol2Demandee_ = false;
    ports().score->AfficherEcranDureesPic4();
    drapeaux_.EscAttendu = true;
    viderMessages();
    ports().notepad->AfficherErreurKeyOuFg2PalmDurees();
  } else if (grid_.FocusBlocNotes() == "fg2Dur" && (app_.ModeBlocNotes || BlocNotesListeActive_)) {
    ports().notepad->txtPalmKeyUp(vk::Escape, 0);
  }
  // The pending answer is dropped on every Escape, even when nothing above was under way.
  Reponse_.clear();
}

void GridKeys::saisieNombre(const std::string& caractere, int keyAscii) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  if (grid_.SensSaisieDuree() == 1 || grid_.SensSaisieDuree() == -1) {
    // The present cell is recorded before the cursor moves back to the starting note; the other
    // order would record the wrong cell.
    grid_.retenirLigneSuivante(s.LigneCurseur, s.ColonneCurseur);
    s.LigneCurseur = grid_.LigneNoteDepart();
    s.ColonneCurseur = grid_.ColonneDureeNote();
  }
  // The cursor move above stands even when the entry is refused here.
  if (!grid_.ChiffreTape() || drapeaux_.ModeCtrlQ) return;
  if (col(s.LigneCurseur, 1) == "M" && caractere == "E") return;
  // Backspace opens the editor on the text it already holds; any other key replaces that text with
  // its own character.
  if (keyAscii != vk::Back) setTexteEditeur(tl::cp1252ToUtf8(caractere));
  ouvrirEditeur(texteEditeur());
  // Marks the text to be stored when the grid gets the focus back, which ouvrirEditeur leaves to
  // its caller.
  grid_.setEditionEnAttente(true);
}

// The count label: "Max = " rows "  -  " notes " notes" "  -  " bars " mesures".
void GridKeys::ligneComptes() {
  app::Context& a = app_;
  plat::Control& m = a.form.ctl("lblMax");
  m.caption = grid_.ligneCompteurs();
  // The height is set again each time, so the label returns to this size whatever changed it
  // before.
  m.r.height = 300;
}

}  // namespace grid
