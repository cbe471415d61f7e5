// Row operations of the durations table: moving on to the next row that
// needs the user (Enter) and opening an empty row at the cursor.
#include <algorithm>

#include "context/Context.h"
#include "common/InsertionLigne.h"
#include "grid/GridText.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"

namespace grid {

namespace {
bool commenceParSansBlancs(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
}  // namespace

void WorkGrid::Descendre() {
  tl::Song& s = app_.song;
  midi::Voice& voix = voice_;
  int32_t& LC = s.LigneCurseur;
  int& CC = s.ColonneCurseur;
  int32_t N = s.NbreLignes;
  auto col1 = [&](int32_t r) -> const std::string& { return s.table.get(r, 1); };
  const bool parler = !(app_.ModeBlocNotes && FocusBlocNotes_ != "fg2Dur");

  // Where Esc comes back to; nothing to do past the last row.
  if (LC != LigneSuivante_ && DureeAEnchainer_) DureeAEnchainer_ = false;
  LigneRetourEsc_ = LC;
  ColonneRetourEsc_ = CC;
  if (LC > N) return;
  RougeBlocNotesClear();
  // A time signature still to be typed.
  if (AccordEnCours_ && col1(LC) == "M") {
    if (!EditionEnAttente_ && tl::Val(s.table.get(LC, 2)) == 0) {
      app_.svc.dialogs.message(app_.texts[857], plat::Buttons::OK);
      return;
    }
    if (EditionEnAttente_) EditionEnAttente_ = false;
  }
  // The row and column of the note being timed.
  {
    const std::string& c1 = col1(LC);
    if (!tl::startsWithTrimmed(c1, "!")) {
      LigneNoteDepart_ = LC;
      if (c1 != "S" && c1 != "@") ColonneDureeNote_ = CC;
    }
  }
  // The column for the move.
  if (Col3Attendue_) {
    CC = ColonneDureeCourante_;
    Col3Attendue_ = false;
  } else {
    const std::string& c1 = col1(LC);
    const bool marqueur = c1 == "S" || c1 == "@" || c1 == "M" || tl::startsWithTrimmed(c1, "!") || tl::startsWithTrimmed(c1, "K");
    if (marqueur) CC = ColonneDureeSilence_ != 0 ? ColonneDureeSilence_ : ColonneDureeNote_;
    else ColonneDureeSilence_ = CC;
  }
  placerCol(CC);
  // The last duration above is the one offered next.
  ports_.durations->RemonterSurItem();
  DerniereValeur_ = std::to_string(DerniereDuree_);
  // The next row to look at. The second search, past a bar line, passes
  // over bar lines and warnings and stops at a track start.
  auto chercher = [&](int32_t r, bool apresBarre) {
    for (;; ++r) {
      if (r > N) return r;
      const std::string& v = s.table.get(r, CC);
      const std::string& c1 = col1(r);
      if (v == ",,,,,,," || (tl::Val(v) > 0 && tl::Val(c1) > 0)) return r;
      if (c1 == "S") {
        ColonneDureeSilence_ = CC;
        CC = 3;
        return r;
      }
      if (!apresBarre && (c1 == "@" || c1 == "P")) return r;
      if (c1 == "M" || commenceParSansBlancs(c1, "K") || (apresBarre && c1 == "P")) return r;
      if (!apresBarre && tl::startsWithTrimmed(c1, "!")) return r;
    }
  };
  int32_t r = chercher(LC + 1, false);
  LigneSuivante_ = r;
  // Past a bar line: the first row of the next bar.
  bool barrePassee = false;
  if (r <= N && tl::startsWithTrimmed(col1(r), "!")) {
    voix.SignalASonner = true;
    barrePassee = true;
    r = chercher(r + 1, true);
    LigneSuivante_ = r;
  }
  // The automatic bar line of a MIDI import.
  if (app_.screen.EcranCourant == app::EcranImportMidi) {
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
      ports_.durations->AvertirBarreMes(ligne);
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
    ports_.durations->AfficherTotalDureesCol2(ligne);
    if (!TexteTotalMesure_.empty() && TexteTotalMesure_ != "OK") {
      TexteTotalMesure_.clear();
      TotalAffiche_ = true;
      voix.SignalASonner = false;
      return;
    }
  } else {
    restaurerAideGrille();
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
        plat::Control& aide = app_.form.ctl("lblLabel", 0);
        aide.caption = app_.texts[915];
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
  placerTopRow(1);
  LC = LigneSuivante_ = r;
  selectionnerLigne(r);
  ColonneDureeCourante_ = CC;
  if (parler) {
    int32_t ligne = r;
    Positionner(ligne);
  }
  fg2_.SetFocus();
}

void WorkGrid::Inserer() {
  // The table grows when the new row would pass its capacity: no row is lost.
  tl::insererLigneVide(app_.song, app_.song.LigneCurseur, app_.ModeBlocNotes ? TrilleStaccato_ : nullptr);
}

}  // namespace grid

namespace grid {

void WorkGrid::restaurerAideGrille() {
  plat::Control& aide = app_.form.ctl("lblLabel", 0);
  aide.backColor = plat::kWindowColour;
  aide.foreColor = plat::kBlack;
  aide.fontSize = 10;
  afficherAideGrille(&aide);
}

}  // namespace grid
