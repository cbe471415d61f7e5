/*
 * Leads the user through a transposition in three screens, zone, threshold and step by step, then
 * restores the durations screen. F3 opens the first; clic then sends each button number to the
 * method of the current screen, which prepares the next one. The order matters: clicZone fixes
 * debut_ and fin_, clicSeuil the threshold, side and interval, and clicPas moves notes with them,
 * marking rows in transposees_. The sequence ends in sortir, which relies on the row and the score
 * flag stored by F3. toucheEt is a separate route through the track dialog.
 */
#include "durations/Transposition.h"

#include <algorithm>
#include <string>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/Durees.h"
#include "durations/TouchesStructure.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"

namespace durations {

namespace vk = plat::vk;

namespace {

// The menus a side screen of the durations screen turns off.
constexpr const char* kMenusDurees[] = {"mnuOuvrirDur", "mnuSousDur", "mnuMidi", "mnuEcouterTop", "mnuSynth"};

// The help label beside the grid in its place while the score pane is away.
void aideSansPartition(plat::Form& f) {
  f.ctl("lblLabel", 0).r.height = 5650;
  plat::Control& endroit = f.ctl("lblEndroit");
  endroit.r.top = 7200;
  endroit.r.left = 5500;
}

}  // namespace

// Undoes the layout of the side screens. Buttons 1 to 3 are unloaded because F3 loads them again
// at each entry, while button 0 stays and is just hidden. mnuMidiFile remains disabled although
// the menus of kMenusDurees come back.
void RetourEcranDurees(app::Context& app, grid::WorkGrid& grille) {
  plat::Form& f = app.form;
  plat::Control& aide = f.ctl("lblLabel", 0);
  grille.afficherAideGrille(&aide);
  aide.alignment = 0;
  aide.fontSize = app.taille(7, 1);
  aide.r.height = 5650;
  f.ctl("lblMessage1").r.top = 5600;
  f.ctl("lblMessage2").r.top = 5900;
  for (int i = 1; i <= 3; ++i) f.unload("cmdBouton", i);
  f.ctl("lblMessage2").visible = false;
  f.ctl("lstPiste", 0).visible = false;
  f.ctl("cmdBouton", 0).visible = false;
  for (const char* m : kMenusDurees) f.menu(m).enabled = true;
  f.menu("mnuMidiFile").enabled = false;
  f.menu("mnuEcran1").visible = true;
  for (const char* m : {"mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuOuvrirVeloPalm"}) f.menu(m).visible = false;
  f.menu("mnuSousDurPalm").enabled = false;
  app.screen.set(app::EcranDurees);
}

Transposition::Transposition(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
                             TouchesStructure& structure)
    : app_(app), durees_(durees), grille_(grille), touches_(touches), structure_(structure) {
  (void)durees_;
}

// --- F3: the zone choice ------------------------------------------------------------

void Transposition::F3() {
  app::Context& a = app_;
  plat::Form& f = a.form;
  const app::Texts& t = a.texts;
  grid::WorkGrid& g = grille_;

  // Taken before the user moves the selection: sortir brings the cursor back to this row, except
  // when the zone choice is abandoned.
  LigneRetourTransposition = g.BoutSelection();
  // The score pane makes room for the buttons; the grid takes the full height.
  PartitionMasqueeTransposition = false;
  if (f.ctl("Picture4").visible) {
    // Records that F3 itself hid the pane, so that giving up at the threshold does not bring up a
    // pane that was already hidden.
    PartitionMasqueeTransposition = true;
    f.ctl("Picture4").visible = false;
    f.ctl("lblMessage1").visible = false;
    plat::Control& aide = f.ctl("lblLabel", 0);
    aide.fontSize = a.taille(7, 1);
    aide.backColor = plat::kWindowColour;
    aide.foreColor = plat::kBlack;
    aideSansPartition(f);
    f.ctl("lblMax").visible = false;
    f.ctl("Fg2", 0).r.height = 7800;
    g.CellEntieresFg2_7800();
    f.ctl("VScroll2").visible = false;
  }

  struct Bouton {
    int left;
    const std::string& caption;
    bool visible;
  };
  // Bouton refers to its captions instead of copying them, so these strings must live as long as
  // the table of buttons.
  static const std::string ok = "&OK", vide;
  const Bouton boutons[4] = {{5000, ok, true}, {6800, t[96], true}, {8500, t[62], true}, {10200, vide, false}};
  for (int i = 0; i < 4; ++i) {
    // Button 0 is looked up, the other three are loaded. The fourth stays hidden, with no caption
    // set here, until clicSeuil prepares it for the step screen.
    plat::Control& b = i == 0 ? f.ctl("cmdBouton", 0) : f.load("cmdBouton", i);
    b.r = {5000, boutons[i].left, 400, 1500};
    b.enabled = true;
    b.visible = boutons[i].visible;
    if (i < 3) b.caption = boutons[i].caption;
  }

  plat::Control& message = f.ctl("lblMessage2");
  message.r.top = 5500;
  message.r.height = 700;
  message.caption = t[97];
  message.border = false;
  message.visible = true;

  for (const char* m : kMenusDurees) f.menu(m).enabled = false;
  f.menu("mnuMidiFile").enabled = false;

  if (touches_.EtatListeBlocNotes() == "Visible") f.ctl("lstBloc").visible = false;
  // Must follow the lines above, because Notepad work reverses them: lblMessage2 is hidden again,
  // while lblMessage1 and lblMax, hidden along with the score pane, return.
  if (a.ModeBlocNotes || touches_.BlocNotesListeActive()) {
    f.ctl("Fg2", 1).visible = false;
    f.ctl("txtPalm").visible = false;
    f.ctl("lblMessage1").visible = true;
    f.ctl("lblMax").visible = true;
    message.visible = false;
  }

  f.ctl("lblLabel", 0).caption = t[98] + t[317];
  a.screen.set(app::EcranTranspositionZone);
}

// --- "&": a clef the user does not read -------------------------------------------

void Transposition::toucheEt() {
  app::Context& a = app_;
  // A key already dealt with is swallowed once: the flag is cleared here, so the next "&" asks the
  // question.
  if (touches_.ToucheTraitee()) {
    touches_.setToucheTraitee(false);
    return;
  }
  if (a.svc.dialogs.message(a.texts[689], plat::Buttons::YesNo, a.texts[690], plat::Icon::Question) !=
      plat::Answer::Yes)
    return;
  grille_.setSelectionDollar("Touche&");
  structure_.dialoguePistes->transpositionClef();
  // The first row the dialog transposed.
  if (touches_.DebutSelectionMesures() >= 1) grille_.Positionner(int32_t(touches_.DebutSelectionMesures()));
}

// --- Keys of screen 15 -------------------------------------------------------------

void Transposition::commandes(int keyCode, int shift) {
  (void)shift;
  if (keyCode == vk::Oem1) {
    structure_.selectionMesures();
  } else if (keyCode == vk::Escape) {
    // Stands for button 2, which gives up on the zone and threshold screens. On the step screen
    // the same number means &Tout.
    clic(2);
  }
}

// --- The buttons -------------------------------------------------------------------

void Transposition::clic(int index) {
  // A button number changes meaning from screen to screen, so the current screen decides first. On
  // other screens the click does nothing.
  switch (app_.screen.EcranCourant) {
    case app::EcranTranspositionZone: clicZone(index); break;
    case app::EcranTranspositionSeuil: clicSeuil(index); break;
    case app::EcranTranspositionPas: clicPas(index); break;
    default: break;
  }
}

void Transposition::clicZone(int index) {
  app::Context& a = app_;
  plat::Form& f = a.form;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  // Done before the button is looked at: a cursor still on the row stored by F3 switches the
  // active selection off.
  if (s.LigneCurseur == LigneRetourTransposition) g.setSelectionActive(false);
  if (index == 2) {
    sortir(Sortie::AbandonZone);
    return;
  }
  if (index == 1) {
    // The cursor's track: from its "P" row (row 1 above the first one) to
    // the row before the next "P", or the last row.
    const int32_t N = std::min(s.NbreLignes, s.table.upperRow());
    // The inner std::max keeps the bounds of the clamp in order for an empty song, where r becomes
    // 1.
    int32_t r = std::clamp(s.LigneCurseur, 1, std::max(N, 1));
    while (r > 1 && tl::trim(s.table.get(r, 1)) != "P") --r;
    // Selects down to the last row, then cuts back at the next track. With "P" on rows 1 and 40,
    // 90 rows and the cursor on 12, the selection is first 1 to 90, then ends at 39.
    g.selectionner(r, std::max(N, r));
    for (int32_t k = r + 1; k <= N; ++k) {
      if (tl::trim(s.table.get(k, 1)) == "P") {
        g.etendreSelection(k - 1);
        break;
      }
    }
  }
  // A zone chosen upwards is taken from its first row to its last, within
  // the table.
  const int32_t dernier = std::max(std::min(s.NbreLignes, s.table.upperRow()), 1);
  // Both ends are inclusive. An anchor on 30 and an end on 12 give debut_ = 12 and fin_ = 30; the
  // step screen counts on debut_ not exceeding fin_.
  debut_ = std::clamp(std::min(g.AncreSelection(), g.BoutSelection()), 1, dernier);
  fin_ = std::clamp(std::max(g.AncreSelection(), g.BoutSelection()), 1, dernier);
  g.selectionner(debut_, fin_);
  g.Positionner(int32_t(debut_));

  if (a.PartitionChargee) {
    f.ctl("Picture4").visible = false;
    aideSansPartition(f);
  }
  f.ctl("lblMessage2").caption = a.texts[54];
  plat::Control& liste = f.ctl("lstPiste", 0);
  // A scale of 0 or less cannot serve as a divisor, so it is taken as 1.
  const double facteur = a.surface.FacteurEchelle > 0 ? a.surface.FacteurEchelle : 1.0;
  liste.r = {6000, 6600, static_cast<int>(tl::CLng(480 / facteur)), 1800};
  liste.fontSize = a.taille(10, 1);
  liste.visible = true;
  f.ctl("cmdBouton", 1).visible = false;
  // On this screen the note labels land in the list: position p is note 127 - p.
  liste.items.clear();
  for (int32_t n = 127; n >= 1; --n) {
    int32_t note = n;
    std::string label;
    g.NoteString(note, label);
  }
  // Starts the list on note 127 - 67 = 60.
  liste.listIndex = 67;
  // Comes after the list is filled: the NoteString calls above run while the zone screen is still
  // current.
  a.screen.set(app::EcranTranspositionSeuil);
}

void Transposition::clicSeuil(int index) {
  app::Context& a = app_;
  plat::Form& f = a.form;
  const app::Texts& t = a.texts;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  if (s.LigneCurseur == LigneRetourTransposition) g.setSelectionActive(false);
  if (index == 2) {
    sortir(Sortie::AbandonSeuil);
    return;
  }
  const plat::Control& liste = f.ctl("lstPiste", 0);
  // The clamp keeps the threshold within 1 to 127: a negative index counts as position 0 and gives
  // note 127, and position 126 gives note 1.
  SeuilTransposition = 127 - std::clamp(liste.listIndex, 0, 126);

  // Yes takes the notes up to the threshold, No those from it upwards, the threshold note included
  // both times. Another answer gives up.
  switch (a.svc.dialogs.message(t[56], plat::Buttons::YesNoCancel, t[57])) {
    case plat::Answer::Yes: TransposerSousSeuil = true; break;
    case plat::Answer::No: TransposerSousSeuil = false; break;
    default:
      g.ports().score->AfficherEcranDureesPic4();
      sortir(Sortie::AbandonSeuil);
      return;
  }
  // A blank answer gives up as well. The sign sets the direction: the proposed -12 lowers the
  // notes by an octave.
  const std::string reponse(tl::trimLeft(a.svc.dialogs.input(t[58], t[57], "-12")));
  if (reponse.empty()) {
    sortir(Sortie::AbandonSeuil);
    return;
  }
  IntervalleTransposition = tl::ValInt(reponse);

  if (f.ctl("Picture4").visible) {
    f.ctl("Picture4").visible = false;
    aideSansPartition(f);
  }
  f.ctl("lblMessage2").caption.clear();
  f.ctl("cmdBouton", 0).caption = t[59];
  plat::Control& suivant = f.ctl("cmdBouton", 1);
  suivant.caption = t[60];
  suivant.visible = true;
  f.ctl("cmdBouton", 2).caption = t[61];
  plat::Control& abandon = f.ctl("cmdBouton", 3);
  abandon.caption = t[62];
  abandon.visible = true;

  // One flag per row of the zone, with debut_ at index 0: a zone from 12 to 30 has 19.
  transposees_.assign(static_cast<size_t>(std::max(fin_ - debut_ + 1, 0)), false);
  // The cursor on the zone's first row, the rows above it in view.
  a.screen.set(app::EcranTranspositionPas);
  s.LigneCurseur = debut_;
  g.Positionner(int32_t(debut_));
  // Set again after Positionner, so that the first press acts on debut_ whatever the move did to
  // the cursor.
  s.LigneCurseur = debut_;
  f.setFocus("Fg2", 0);
}

void Transposition::clicPas(int index) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  switch (index) {
    case 0: {  // Trans&poser
      // A row that does not qualify is passed over and the press just moves on. The second test
      // prevents another shift when the user returns to a row already done.
      if (eligible(s.LigneCurseur) && !dejaTransposee(s.LigneCurseur)) {
        transposer(s.LigneCurseur);
        // The cursor may have been moved out of the zone; this test keeps the index inside
        // transposees_. A row in the zone is marked even if transposer left it unchanged for lack
        // of range.
        if (s.LigneCurseur >= debut_ && s.LigneCurseur <= fin_)
          transposees_[static_cast<size_t>(s.LigneCurseur - debut_)] = true;
      }
      if (!suivante()) {
        sortir(Sortie::FinTransposer);
        return;
      }
      g.Positionner(int32_t(s.LigneCurseur));
      a.form.setFocus("Fg2", 0);
      g.placerPremiereLigne(s.LigneCurseur > 2 ? s.LigneCurseur - 4 : 1);
      break;
    }
    case 1:  // &Suivant
      if (!suivante()) {
        sortir(Sortie::FinPas);
        return;
      }
      a.form.setFocus("Fg2", 0);
      g.Positionner(int32_t(s.LigneCurseur));
      break;
    case 2:  // &Tout: the rows not moved yet in this run
      // Covers the whole zone, not just the rows from the cursor on. The flag matters: with
      // threshold 60, the lower side and -12, a 60 already moved to 48 still qualifies and would
      // otherwise drop to 36.
      for (int32_t r = debut_; r <= fin_; ++r) {
        if (dejaTransposee(r) || !eligible(r)) continue;
        s.LigneCurseur = r;
        transposer(r);
      }
      sortir(Sortie::Tout);
      break;
    default:  // &Abandon
      sortir(Sortie::FinPas);
      break;
  }
}

// --- Rows --------------------------------------------------------------------------

int32_t Transposition::valeur(int32_t ligne) const {
  const tl::Song& s = app_.song;
  // A row outside the table yields 0, which eligible refuses, so its callers need no bounds test
  // of their own.
  if (!s.table.valid(ligne, 1)) return 0;
  return tl::ValInt(s.table.cell(ligne, 1));
}

bool Transposition::eligible(int32_t ligne) const {
  const int32_t v = valeur(ligne);
  // With threshold 60, the lower side takes 1 to 60 and the upper side 60 to 126.
  if (v < 1 || v > 126) return false;
  return TransposerSousSeuil ? v <= SeuilTransposition : v >= SeuilTransposition;
}

bool Transposition::dejaTransposee(int32_t ligne) const {
  // The 64-bit difference cannot overflow. A row outside the zone counts as not moved, as does any
  // row once sortir has emptied the list.
  const int64_t i = int64_t{ligne} - debut_;
  return i >= 0 && i < static_cast<int64_t>(transposees_.size()) && transposees_[static_cast<size_t>(i)];
}

void Transposition::transposer(int32_t ligne) {
  const int64_t resultat = int64_t{valeur(ligne)} + IntervalleTransposition;
  // A result out of range leaves the row as it is: 120 raised by 12 would be 132. The sum is 64
  // bits wide because the interval is a number typed by the user.
  if (resultat < 1 || resultat > 126) return;
  tl::Song& s = app_.song;
  const int32_t curseur = s.LigneCurseur;
  // NoteString finds its row through the cursor, so the cursor is lent for the call and put back,
  // which lets suivante go on from the right row.
  s.LigneCurseur = ligne;
  int32_t note = static_cast<int32_t>(resultat);
  std::string label = "incrementer";
  // Writes the label at the cursor row; the work is marked changed when the
  // label differs.
  grille_.NoteString(note, label);
  s.LigneCurseur = curseur;
}

bool Transposition::suivante() {
  tl::Song& s = app_.song;
  // Steps at least once, so the present row is left even if it qualifies. When none remains the
  // cursor is beyond fin_, and the callers go to sortir, which places it again.
  do {
    ++s.LigneCurseur;
  } while (s.LigneCurseur <= fin_ && !eligible(s.LigneCurseur));
  return s.LigneCurseur <= fin_;
}

// --- Back to the durations screen ---------------------------------------------------

void Transposition::sortir(Sortie sortie) {
  // Common to the ways out. The sortie value decides whether the cursor returns to the row of F3,
  // how the Notepad panels come back and whether the score is shown.
  app::Context& a = app_;
  plat::Form& f = a.form;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  const grid::Ports& ports = g.ports();
  g.setSelectionActive(false);
  transposees_.clear();

  if (sortie == Sortie::AbandonZone) {
    // The cursor stays where the selection left it.
    ports.notepad->AfficherErreurKeyOuFg2PalmDurees();
    RetourEcranDurees(a, g);
    if (a.PartitionChargee) ports.score->AfficherEcranDureesPic4();
    return;
  }

  if (sortie == Sortie::FinTransposer) {
    // The side panels of the Notepad work come back.
    const bool liste = touches_.EtatListeBlocNotes() == "Visible";
    if (liste || a.ModeBlocNotes || touches_.BlocNotesListeActive()) {
      if (liste) f.ctl("lstBloc").visible = true;
      // The list excludes the second grid and its text box: one side is shown and the other
      // hidden.
      f.ctl("Fg2", 1).visible = !liste;
      f.ctl("txtPalm").visible = !liste;
      for (const char* n : {"lblMessage1", "lblMessage2", "lblMax"}) f.ctl(n).visible = false;
    }
  } else {
    ports.notepad->AfficherErreurKeyOuFg2PalmDurees();
  }
  s.LigneCurseur = LigneRetourTransposition;
  RetourEcranDurees(a, g);

  switch (sortie) {
    case Sortie::AbandonSeuil:
      // The pane returns here if F3 had hidden it; the flag is then cleared, as its work is done.
      if (PartitionMasqueeTransposition) {
        PartitionMasqueeTransposition = false;
        f.ctl("Picture4").visible = true;
        ports.score->AfficherEcranDureesPic4();
      }
      break;
    case Sortie::FinPas:
      // This way out does not make the pane visible; it just redraws the score when the pane is
      // already showing.
      if (f.ctl("Picture4").visible) ports.score->AfficherEcranDureesPic4();
      break;
    case Sortie::Tout:
      // After &Tout a loaded score is shown even if the pane was hidden when F3 was pressed.
      if (a.PartitionChargee) {
        PartitionMasqueeTransposition = false;
        f.ctl("Picture4").visible = true;
        ports.score->AfficherEcranDureesPic4();
      }
      break;
    default: break;
  }

  // The grid shows the cursor back on the row where F3 was pressed.
  g.selectionnerLigne(LigneRetourTransposition);
  g.Positionner(int32_t(LigneRetourTransposition));
}

}  // namespace durations
