// Key-press dispatch of the work grid and the characters common to the grids.
#include "grid/KeyPress.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "app/App.h"
#include "app/Traduire.h"
#include "common/Cp1252.h"
#include "common/Numbers.h"

namespace grid {

namespace {
// Turns characters typed in the work grid into actions for the current screen. The constructor
// connects the controls to GridKeys, and Fg2KeyPress then chooses by screen. Where no durations
// interpreter is plugged in, characters go straight to VoirSuiteFg2KeyPress, which handles the
// common commands and passes the rest to number entry. The handlers share the song's cursor, the
// grid's selection and entry state, and the flags recorded at key-down.
const std::string kVirgules = ",,,,,,,";

// Gives an empty string for codes outside 1 to 255, so callers must test for empty before reading
// the first character. The range check also keeps the argument valid for std::toupper. Code 109
// (m) gives "M".
std::string majuscule(int keyAscii) {
  if (keyAscii <= 0 || keyAscii > 255) return {};
  return std::string(1, static_cast<char>(std::toupper(keyAscii)));
}

bool estChiffre1a9(char c) { return c >= '1' && c <= '9'; }
}  // namespace

// Drops only the space character, wherever it stands; tabs stay. "3 / 4" becomes "3/4".
std::string sansAucunBlanc(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

int32_t ajouter32(int64_t a, int64_t b) {
  const int64_t s = a + b;  // both within 32 bits: no 64-bit overflow
  // The sum is tested in 64 bits before it is narrowed: 2147483647 + 1 gives 2147483648 and
  // throws.
  if (s > std::numeric_limits<int32_t>::max() || s < std::numeric_limits<int32_t>::min()) throw Debordement();
  return static_cast<int32_t>(s);
}

int32_t vers32(double v) {
  // The bounds differ because halves round to even: -2147483648.5 rounds to -2147483648 and fits,
  // while 2147483647.5 would round to 2147483648. Written as a negated test, it also rejects NaN,
  // for which both comparisons are false.
  if (!(v >= -2147483648.5 && v < 2147483647.5)) throw Debordement();
  const int64_t r = tl::CLng(v);
  if (r > std::numeric_limits<int32_t>::max() || r < std::numeric_limits<int32_t>::min()) throw Debordement();
  return static_cast<int32_t>(r);
}

GridKeys::GridKeys(app::App& app) : app_(app) {
  // The one place where the grid controls' key events, the work grid's cell
  // actions and the application's internal key entry points meet.
  WorkGrid& g = app.grid;
  // The callbacks hold this object's address, so it must still exist whenever one of them runs.
  for (int i = 0; i <= 1; ++i) {
    plat::GridControl& fg = g.Fg2(i);
    fg.KeyDown = [this, i](int& keyCode, int shift) { Fg2KeyDown(i, keyCode, shift); };
    fg.KeyPress = [this, i](int& keyAscii) { Fg2KeyPress(i, keyAscii); };
    // Key-up alone writes a code back to the control, so a 0 from Fg2KeyUp reaches it; key-down
    // and key-press get copies.
    fg.KeyUp = [this, i](int& keyCode, int shift) { keyCode = Fg2KeyUp(i, keyCode, shift); };
  }
  g.actionsEntree = [this](int index) { Fg2EnterCell(index); };
  g.actionsSortie = [this](int index) { Fg2LeaveCell(index); };
  g.actionsFocus = [this](int index) { Fg2GotFocus(index); };
  app.grilleKeyPress = [this](int keyAscii) { Fg2KeyPress(0, keyAscii); };
  app.grilleKeyUp = [this](int keyCode, int shift) { Fg2KeyUp(0, keyCode, shift); };
  app.controlClicks["lstFct"] = [this](int) { lstFctClick(); };
  app.controlClicks["lstBloc"] = [this](int) { lstBlocClick(); };
  // One handler serves all these buttons, so each closure keeps its own copy of the name to tell
  // optKeyPress which one had the key.
  for (const char* opt : {"optNoteOnP1", "optNoteOnP2", "optNoteOnP3", "optI", "optFirstNote", "optAcroll", "optS",
                          "optPed", "optP"})
    app.controlKeyPress[opt] = [this, name = std::string(opt)](int, int keyAscii) { optKeyPress(name, keyAscii); };
  enregistrerEditeurCellule(app);
  enregistrerListes(app);
}

std::string GridKeys::col(int32_t row, int c) const { return app_.song.table.get(row, c); }

bool GridKeys::pane() const { return app_.form.ctl("Picture4").visible && app_.PartitionChargee; }

void GridKeys::positionner(int32_t row) { app_.grid.Positionner(row); }

void GridKeys::situation(int32_t row) {
  if (app_.grid.Situation) app_.grid.Situation(row);
}

// --- Key-press dispatch -------------------------------------------------------

void GridKeys::Fg2KeyPress(int index, int keyAscii) {
  app::App& a = app_;
  const int ecran = a.screen.EcranCourant;
  std::string car = majuscule(keyAscii);
  switch (ecran) {
    case app::EcranVelocites:
      // With a score loaded, its handler gets the character first. While Picture4 is hidden only
      // "%" goes there, and it ends the key press.
      if (a.PartitionChargee) {
        const bool visible = a.form.ctl("Picture4").visible;
        if (!visible && car == "%") {
          if (a.PartitionKeyPress) a.PartitionKeyPress('%');
          return;
        }
        if (visible) {
          if (a.PartitionKeyPress && !car.empty()) a.PartitionKeyPress(car[0]);
          // Tested after the score's handler has run, so an answer set during that call counts.
          // Any value but "Oui" lets the character go on to the tempo hook as well.
          if (ReponseOui == "Oui") return;
        }
      }
      a.song.LigneCourante = a.song.LigneCurseur;
      if (hooks.VervolgFg2KeyPressTempo) hooks.VervolgFg2KeyPressTempo(car, keyAscii);
      return;
    case app::EcranDurees: {
      // Enter, e, + and - are refused with a beep when column 1 of the cursor row is "@".
      if ((keyAscii == 13 || keyAscii == 101 || keyAscii == 43 || keyAscii == 45) &&
          col(a.song.LigneCurseur, 1) == "@") {
        a.svc.dialogs.beep();
        return;
      }
      if (a.song.NbreLignes == 0) {
        a.svc.dialogs.beep();
        return;
      }
      if (index == 0) {
        if (car == "1") ToucheTraitee = true;
        int code = keyAscii;
        if (hooks.TraiterToucheDurees) {
          hooks.TraiterToucheDurees(car, code);
        } else {
          // Until the durations interpreter is plugged in: digits start a
          // number and every character goes to the common characters.
          if (car.size() == 1 && estChiffre1a9(car[0])) a.grid.ChiffreTape = true;
          VoirSuiteFg2KeyPress(keyAscii == 13 ? std::string("\r") : car, code);
        }
      } else {
        // In the second grid Enter, Esc and Backspace do nothing. Any other code replaces the
        // whole caption of txtPalm, converted from Windows-1252: 233 (é) becomes two UTF-8 bytes.
        if (keyAscii == 13 || keyAscii == 27 || keyAscii == 8) return;
        a.form.ctl("txtPalm").caption =
            keyAscii > 0 && keyAscii < 256 ? tl::cp1252ToUtf8(std::string(1, static_cast<char>(keyAscii))) : "";
      }
      return;
    }
    case app::EcranRechercheMK: {
      // Only Enter, M, K, +, - and the digits act here; m and k count too, since car is
      // upper-cased. A 0 is let through but does not set ChiffreTape below, which needs 1 to 9.
      const bool pris = keyAscii == 13 || car == "M" || car == "K" || car == "+" || car == "-" ||
                        (car.size() == 1 && car[0] >= '0' && car[0] <= '9');
      if (!pris) return;
      int code = keyAscii;
      if (hooks.TraiterToucheDurees) {
        hooks.TraiterToucheDurees(keyAscii == 13 ? std::string("\r") : car, code);
      } else {
        if (car.size() == 1 && estChiffre1a9(car[0])) a.grid.ChiffreTape = true;
        VoirSuiteFg2KeyPress(keyAscii == 13 ? std::string("\r") : car, code);
      }
      if (car == "M" || car == "K") positionner(a.song.LigneCurseur);
      return;
    }
    case app::EcranArpegeLiaisons: {
      if (keyAscii != 13) return;
      int code = 13;
      if (hooks.TraiterToucheDurees) hooks.TraiterToucheDurees("\r", code);
      else VoirSuiteFg2KeyPress("\r", code);
      return;
    }
    case app::EcranEcoute:
      if (hooks.ecouteKeyPress) hooks.ecouteKeyPress(keyAscii);
      // Runs after the listen hook and whether or not that hook is set, so one key can act on
      // both.
      if (a.PartitionChargee && a.PartitionKeyPress && !car.empty()) a.PartitionKeyPress(car[0]);
      return;
    default:
      return;
  }
}

// --- Characters common to the grids --------------------------------------------

void GridKeys::VoirSuiteFg2KeyPress(const std::string& caractere, int keyAscii) {
  app::App& a = app_;
  // Characters are matched before key codes, and the last branch takes all that is left, digits
  // and Backspace included. A new command character must be tested above that branch or it ends up
  // in number entry.
  if (caractere == "O") {
    caractereO();
  } else if (caractere == "%") {
    caracterePourcent();
  } else if (caractere == "N") {
    caractereN();
  } else if (caractere == ">") {
    if (hooks.staccato) hooks.staccato(caractere);
  } else if (caractere == "+" || caractere == "=") {
    if (hooks.plusMoinsCar) hooks.plusMoinsCar(caractere);
  } else if (caractere == "<") {
    if (hooks.staccato) hooks.staccato(caractere);
  } else if (caractere == "-" || caractere == "_") {
    if (hooks.plusMoinsCar) hooks.plusMoinsCar(caractere);
  } else if (caractere == ",") {
    caractereVirgule();
  } else if (caractere == ":" || caractere == "*") {
    // Passed on only while Picture4 is visible, as the character codes of ":" (58) and "*" (42);
    // otherwise the key is dropped without opening the editor.
    if (a.form.ctl("Picture4").visible && hooks.Picture4KeyPress) hooks.Picture4KeyPress(caractere == ":" ? 58 : 42);
  } else if (keyAscii == 13) {
    entreeCommune();
  } else if (keyAscii == 27) {
    escCommun();
  } else {
    saisieNombre(caractere, keyAscii);
  }
}

void GridKeys::caractereN() {
  app::App& a = app_;
  tl::Song& s = a.song;
  const int c = s.ColonneCurseur;
  // Columns 0 and 1 are never overwritten; column 1 is what decides below whether a row qualifies.
  if (c < 2) return;
  // The selection may have been made upwards, so the ends are put in order: anchor 9 and end 4
  // give rows 4 to 9.
  PremiereLigneSelection = std::min(a.grid.AncreSelection, a.grid.BoutSelection);
  DerniereLigneSelection = std::max(a.grid.AncreSelection, a.grid.BoutSelection);
  for (int32_t r = PremiereLigneSelection; r <= DerniereLigneSelection; ++r) {
    if (!(tl::Val(col(r, c)) > 0)) continue;
    const std::string c1 = col(r, 1);
    // A row qualifies if column 1 is a positive number, or if it is "S" and the cursor is in
    // column 3. Other rows in the selection stay as they are.
    if (tl::Val(c1) > 0 || (c1 == "S" && c == 3)) {
      s.table.set(r, c, kVirgules);
      s.Modifie = true;
    }
  }
  // LigneModifPalm only ever moves up the table here: 12 becomes 8 when the selection starts at
  // row 8, but 5 stays 5.
  if (a.grid.ModeBlocNotes && PremiereLigneSelection < a.grid.LigneModifPalm) a.grid.LigneModifPalm = PremiereLigneSelection;
  positionner(PremiereLigneSelection);
  // Read after positionner, so the selection shrinks to the row the cursor is on by then.
  a.grid.AncreSelection = s.LigneCurseur;
  a.grid.BoutSelection = s.LigneCurseur;
}

void GridKeys::caractereVirgule() {
  app::App& a = app_;
  tl::Song& s = a.song;
  const int c = s.ColonneCurseur;
  if (c != 2 && c != 3) return;
  const std::string c1 = col(s.LigneCurseur, 1);
  const bool note = !c1.empty() && estChiffre1a9(c1[0]);
  // The row test resembles that of caractereN, but this acts on the cursor cell alone and does not
  // look at what the cell holds.
  if (!note && !(c1 == "S" && c == 3)) return;
  s.table.set(s.LigneCurseur, c, kVirgules);
  s.Modifie = true;
  if (a.grid.ModeBlocNotes) {
    // Compares the number displayed in column 0 of the grid's current row, not the table row
    // LigneCurseur.
    const int32_t shown = tl::ValInt(a.grid.Fg2(0).TextMatrix(a.grid.Fg2(0).Row(), 0));
    if (shown < a.grid.LigneModifPalm) a.grid.LigneModifPalm = shown;
  }
  positionner(s.LigneCurseur);
}

void GridKeys::entreeCommune() {
  app::App& a = app_;
  a.grid.SensSaisieDuree = 0;
  // A selection of a single row no longer counts as one.
  if (a.grid.Fg2(0).Row() == a.grid.Fg2(0).RowSel()) a.grid.SelectionActive = false;
  // The order sets the priority: an open zone copy takes Enter before a column copy, and both
  // before a pending chevron. Only when none is pending does Enter reach the screen's own action.
  if (a.grid.CopieZone) {
    if (hooks.entreeCopieZone) hooks.entreeCopieZone();
  } else if (CopieCol2Demandee) {
    if (hooks.entreeCopieCol2) hooks.entreeCopieCol2();
  } else if (drapeaux.ChevronEnCours) {
    if (hooks.entreeBarreAuto) hooks.entreeBarreAuto();
  } else {
    entreeEcranDurees();
  }
}

void GridKeys::escCommun() {
  app::App& a = app_;
  plat::Form& f = a.form;
  auto viderMessages = [&] {
    for (const char* n : {"lblMessage1", "lblMessage2"}) {
      f.ctl(n).caption.clear();
      f.ctl(n).visible = false;
    }
  };
  // Esc cancels one mode per press, in the same priority as Enter. Each copy flag is cleared
  // before the display hooks run, so they already see the mode closed.
  if (a.grid.CopieZone) {
    drapeaux.ZoneChoisie = false;
    a.grid.CopieZone = false;
    viderMessages();
    if (hooks.AfficherErreurKeyOuFg2PalmDurees) hooks.AfficherErreurKeyOuFg2PalmDurees();
    if (a.PartitionChargee && hooks.AfficherEcranDureesPic4) hooks.AfficherEcranDureesPic4();
  } else if (CopieCol2Demandee) {
    CopieCol2Demandee = false;
    if (hooks.AfficherEcranDureesPic4) hooks.AfficherEcranDureesPic4();
    drapeaux.EscAttendu = true;
    viderMessages();
    if (hooks.AfficherErreurKeyOuFg2PalmDurees) hooks.AfficherErreurKeyOuFg2PalmDurees();
  } else if (a.grid.FocusBlocNotes == "fg2Dur" && (a.grid.ModeBlocNotes || BlocNotesListeActive)) {
    if (hooks.txtPalmKeyUp) hooks.txtPalmKeyUp(27, 0);
  }
  // Reached by every branch, so Reponse is emptied even when there was nothing to cancel.
  Reponse.clear();
}

void GridKeys::saisieNombre(const std::string& caractere, int keyAscii) {
  app::App& a = app_;
  tl::Song& s = a.song;
  // With a direction of 1 or -1, the cursor position is saved and the cursor goes back to the note
  // where the entry began. This comes before the tests below, so it happens even if no editor
  // opens.
  if (a.grid.SensSaisieDuree == 1 || a.grid.SensSaisieDuree == -1) {
    a.grid.LigneSuivante = s.LigneCurseur;
    a.grid.ColonneDureeCourante = s.ColonneCurseur;
    s.LigneCurseur = a.grid.LigneNoteDepart;
    s.ColonneCurseur = a.grid.ColonneDureeNote;
  }
  // The editor opens only once a number has been started, and not in Ctrl+Q mode.
  if (!a.grid.ChiffreTape || drapeaux.ModeCtrlQ) return;
  if (col(s.LigneCurseur, 1) == "M" && caractere == "E") return;
  // A typed character replaces the editor's text, while Backspace reopens the editor on the text
  // it already had.
  if (keyAscii != 8) setTexteEditeur(tl::cp1252ToUtf8(caractere));
  ouvrirEditeur(texteEditeur());
  a.grid.EditionEnAttente = true;
}

// Enter of the durations screens when nothing else is pending.
void GridKeys::entreeEcranDurees() {
  app::App& a = app_;
  if (a.screen.EcranCourant != app::EcranDurees) {
    if (a.screen.EcranCourant == app::EcranArpegeLiaisons && hooks.entreeArpegeLiaisons) hooks.entreeArpegeLiaisons();
    return;
  }
  // While a velocity entry is pending, Enter only shows the message; the cursor does not move.
  if (EtatSaisieVelo != 0) {
    a.svc.dialogs.message(a.texts[904], plat::Buttons::OK, a.texts[905]);
    return;
  }
  a.voice.FocusGrille = true;
  a.voice.SignalASonner = false;
  plat::Control& aide = a.form.ctl("lblLabel", 0);
  aide.caption.clear();
  aide.backColor = plat::kWindowColour;
  a.grid.Descendre();
  // Refreshed after Descendre, so the counts reflect the state once the cursor has moved.
  ligneComptes();
  a.form.ctl("lblMax").visible = true;
  a.grid.Fg2(0).SetFocus();
}

// The count label: "Max = " rows "  -  " notes " notes" "  -  " bars " mesures".
void GridKeys::ligneComptes() {
  app::App& a = app_;
  plat::Control& m = a.form.ctl("lblMax");
  // Sets only text and height; showing the label is left to the caller.
  m.caption = app::ligneCompteurs(a);
  m.r.height = 300;
}

}  // namespace grid
