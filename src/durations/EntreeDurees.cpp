// Enter on the durations screens: what waits for it, else the move on to the
// next row that needs the user (`Descendre`), with the bar check of the bar
// just completed and, during a MIDI import, the automatic bar line.
#include <string>

#include "context/Context.h"
#include "durations/BarresAuto.h"
#include "durations/Cellules.h"
#include "durations/DurationSteps.h"
#include "durations/TouchesDurees.h"
#include "durations/TouchesStructure.h"
#include "durations/ZoneCopie.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"

namespace durations {

namespace {
bool commenceParSansBlancs(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
}  // namespace

void TouchesDurees::entree() {
  grid::WorkGrid& g = grille_;
  g.setSensSaisieDuree(0);
  if (g.Fg2(0).Row() == g.Fg2(0).RowSel()) g.setSelectionActive(false);
  if (g.CopieZone()) {
    zone_.entree();
  } else if (touches_.CopieCol2Demandee()) {
    pas_.entreeCopieCol2();
  } else if (touches_.drapeaux().ChevronEnCours) {
    barresAuto_.entree();
  } else {
    entreeEcranDurees();
  }
}

void TouchesDurees::entreeEcranDurees() {
  app::Context& a = app_;
  if (a.screen.EcranCourant != app::EcranDurees) {
    if (a.screen.EcranCourant == app::EcranArpegeLiaisons) pas_.entreeArpegeLiaisons();
    return;
  }
  if (touches_.EtatSaisieVelo() != 0) {
    a.svc.dialogs.message(a.texts[904], plat::Buttons::OK, a.texts[905]);
    return;
  }
  voix_.FocusGrille = true;
  voix_.SignalASonner = false;
  plat::Control& aide = a.form.ctl("lblLabel", 0);
  aide.caption.clear();
  aide.backColor = plat::kWindowColour;
  Descendre();
  touches_.ligneComptes();
  a.form.ctl("lblMax").visible = true;
  grille_.Fg2(0).SetFocus();
}

void TouchesDurees::Descendre() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  midi::Voice& voix = voix_;
  int32_t& LC = s.LigneCurseur;
  int& CC = s.ColonneCurseur;
  int32_t N = s.NbreLignes;
  auto col1 = [&](int32_t r) -> const std::string& { return s.table.get(r, 1); };
  const bool parler = !(a.ModeBlocNotes && g.FocusBlocNotes() != "fg2Dur");

  // Where Esc comes back to; nothing to do past the last row.
  if (LC != g.LigneSuivante() && g.DureeAEnchainer()) g.setDureeAEnchainer(false);
  g.retenirRetourEsc(LC, CC);
  if (LC > N) return;
  g.RougeBlocNotesClear();
  // A time signature still to be typed.
  if (g.AccordEnCours() && col1(LC) == "M") {
    if (!g.EditionEnAttente() && tl::Val(s.table.get(LC, 2)) == 0) {
      a.svc.dialogs.message(a.texts[857], plat::Buttons::OK);
      return;
    }
    if (g.EditionEnAttente()) g.setEditionEnAttente(false);
  }
  // The row and column of the note being timed.
  {
    const std::string& c1 = col1(LC);
    if (!tl::startsWithTrimmed(c1, "!")) {
      if (c1 != "S" && c1 != "@") g.retenirNoteDepart(LC, CC);
      else g.retenirLigneNoteDepart(LC);
    }
  }
  // The column for the move.
  if (g.Col3Attendue()) {
    CC = g.ColonneDureeCourante();
    g.setCol3Attendue(false);
  } else {
    const std::string& c1 = col1(LC);
    const bool marqueur =
        c1 == "S" || c1 == "@" || c1 == "M" || tl::startsWithTrimmed(c1, "!") || tl::startsWithTrimmed(c1, "K");
    if (marqueur) CC = g.ColonneDureeSilence() != 0 ? g.ColonneDureeSilence() : g.ColonneDureeNote();
    else g.setColonneDureeSilence(CC);
  }
  g.placerCol(CC);
  // The last duration above is the one offered next.
  RemonterSurItem();
  g.setDerniereValeur(std::to_string(g.DerniereDuree()));
  // The next row to look at. The second search, past a bar line, passes
  // over bar lines and warnings and stops at a track start.
  auto chercher = [&](int32_t r, bool apresBarre) {
    for (;; ++r) {
      if (r > N) return r;
      const std::string& v = s.table.get(r, CC);
      const std::string& c1 = col1(r);
      if (v == ",,,,,,," || (tl::Val(v) > 0 && tl::Val(c1) > 0)) return r;
      if (c1 == "S") {
        g.setColonneDureeSilence(CC);
        CC = 3;
        return r;
      }
      if (!apresBarre && (c1 == "@" || c1 == "P")) return r;
      if (c1 == "M" || commenceParSansBlancs(c1, "K") || (apresBarre && c1 == "P")) return r;
      if (!apresBarre && tl::startsWithTrimmed(c1, "!")) return r;
    }
  };
  int32_t r = chercher(LC + 1, false);
  g.setLigneSuivante(r);
  // Past a bar line: the first row of the next bar.
  bool barrePassee = false;
  if (r <= N && tl::startsWithTrimmed(col1(r), "!")) {
    voix.SignalASonner = true;
    barrePassee = true;
    r = chercher(r + 1, true);
    g.setLigneSuivante(r);
  }
  // The automatic bar line of a MIDI import.
  if (a.screen.EcranCourant == app::EcranImportMidi) {
    EtatBarreAuto_ = 4;
    bool barreComptee = false;
    for (int32_t t = LC + 1; t < N; ++t) {
      const std::string& c1 = col1(t);
      if (c1 == "P") break;
      if (tl::startsWithTrimmed(c1, "!") && tl::Val(s.table.get(t, 2)) > 1) {
        barreComptee = true;
        break;
      }
    }
    if (barreComptee) {
      EtatBarreAuto_ = 5;
    } else {
      int32_t ligne = LC;
      AvertirBarreMes(ligne);
      if (ligne > 0) {
        // A bar line was inserted after the note: the table grew by a row.
        r = ligne;
        N = s.NbreLignes;
        voix.SignalASonner = false;
      }
      EtatBarreAuto_ = 0;
    }
  }
  // The bar just completed.
  if (voix.SignalASonner) {
    int32_t ligne = r;
    AfficherTotalDureesCol2(ligne);
    if (!g.TexteTotalMesure().empty() && g.TexteTotalMesure() != "OK") {
      g.setTexteTotalMesure("");
      g.setTotalAffiche(true);
      voix.SignalASonner = false;
      return;
    }
  } else {
    g.restaurerAideGrille();
  }
  // Speak the row reached.
  if (barrePassee) {
    voix.LigneAnnoncee = r;
    LC = r;
    if (parler) {
      int32_t signal = -333000333;
      voix.Sonner(signal);
      int32_t ligne = r;
      voix.Sonner(ligne);
    }
  } else {
    int32_t dernierAvertissement = 0;
    for (int32_t t = r; t <= N; ++t) {
      const std::string& c1 = col1(t);
      if (c1 == "P" || tl::startsWithTrimmed(c1, "!")) break;
      if (c1 == "@") dernierAvertissement = t;
    }
    if (dernierAvertissement > 0) {
      r = dernierAvertissement;
      if (voix.ToutMuet) {
        plat::Control& aide = a.form.ctl("lblLabel", 0);
        aide.caption = a.texts[915];
        aide.foreColor = plat::kWhite;
        aide.backColor = plat::kBlue;
        aide.fontSize = 20;
      }
    }
    if (voix.FocusGrille) {
      voix.FocusGrille = tl::ValInt(col1(r)) == 127;
      voix.LigneAnnoncee = r;
      LC = r;
      if (parler) {
        int32_t ligne = r;
        voix.Sonner(ligne);
      }
    }
  }
  // The cursor and the selection settle on the row reached.
  voix.SignalASonner = false;
  g.placerTopRow(1);
  LC = r;
  g.setLigneSuivante(r);
  g.selectionnerLigne(r);
  g.retenirLigneSuivante(r, CC);
  if (parler) {
    int32_t ligne = r;
    g.Positionner(ligne);
  }
  g.Fg2(0).SetFocus();
}

void TouchesDurees::AvertirBarreMes(int32_t& ligne) {
  tl::Song& s = app_.song;
  const int32_t note = ligne;
  ligne = 0;
  if (note < 1 || note > s.NbreLignes) return;
  const MesureEnCours m = mesureEnCours(note);
  if (!m.signature || m.total < m.longueur) return;
  if (m.total > m.longueur) {
    voix_.Sonner(midi::code_voix::Avertissement);
    return;
  }
  // A bar line already there: nothing to add.
  if (note < s.NbreLignes && estBarre(s.table.get(note + 1, 1))) return;
  s.LigneCurseur = note + 1;
  grille_.Inserer();
  s.table.set(s.LigneCurseur, 1, "!");
  comptageGrille(app_, durees_, grille_);
  voix_.Sonner(midi::code_voix::SignalCourt);
  // The numbering keeps the cursor on the new bar line.
  ligne = s.LigneCurseur + 1;
}

}  // namespace durations
