// Cursor tracking and the multi-row selection: the grid's cell events turned
// into moves in the song table.
#include <algorithm>

#include "context/Context.h"
#include "grid/GridText.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace grid {

namespace {
// Turns the grids' cell, selection, click and focus events into the song's cursor, the selected
// row range and the scroll position in the song table. LeaveCell records the block being left;
// EnterCell uses that record to choose the new cursor row, then scrolls, updates the labels, turns
// the score pane and hands over to the key handler. SelChange derives the range from the grid's
// own selection. The cell, selection and click handlers return at once while GrilleOccupee_ is
// set. Anchor, end and previous row are table rows, so grid rows go through ligneAffichee first.
bool ecranKeyPC(int e) { return e >= app::EcranKeyPCNotes && e <= app::EcranKeyPCAccords; }
}  // namespace

// --- The cursor and the row window -------------------------------------------

void WorkGrid::selectionner(int32_t ancre, int32_t bout) {
  // The two ends are stored unsorted: an upward selection has its anchor greater than its end, so
  // users of the range take the min and max themselves.
  AncreSelection_ = ancre;
  BoutSelection_ = bout;
}

void WorkGrid::etendreSelection(int32_t bout) { selectionner(AncreSelection_, bout); }
void WorkGrid::selectionnerLigne(int32_t ligne) { selectionner(ligne, ligne); }

// Also sets the previous row, against which EnterCell measures the next move; a stale value there
// could pass for a page jump. The song's own cursor row is not touched.
void WorkGrid::poserCurseur(int32_t ligne) {
  selectionnerLigne(ligne);
  retenirLigne(ligne);
}

void WorkGrid::retenirLigne(int32_t ligne) { LignePrecedente_ = ligne; }
void WorkGrid::placerPremiereLigne(int32_t ligne) { PremiereLigneGrille_ = ligne; }
void WorkGrid::setSelectionActive(bool active) { SelectionActive_ = active; }
void WorkGrid::setEtatMaj(int etat) { EtatMaj_ = etat; }
void WorkGrid::setCopieZone(bool copie) { CopieZone_ = copie; }
void WorkGrid::setSelectionDollar(const std::string& s) { SelectionDollar_ = s; }
void WorkGrid::setLigneSortie(int32_t ligne) { LigneSortie_ = ligne; }
void WorkGrid::setLieuTrouve(int32_t ligne) { LieuTrouve_ = ligne; }
void WorkGrid::setColonneSauvee(int32_t colonne) { ColonneSauvee_ = colonne; }
void WorkGrid::setMesureDepartEcoute(int32_t mesure) { MesureDepartEcoute_ = mesure; }

// --- The grid's cell events ---------------------------------------------------

int32_t WorkGrid::ligneGrilleDe(int32_t ligneTable, int jusqua) const {
  // The scan starts at grid row 1, which leaves 0 free to mean that the table row is not on
  // display.
  for (int g = 1; g <= jusqua && g < fg2_.Rows(); ++g)
    if (ligneAffichee(g) == ligneTable) return g;
  return 0;
}

void WorkGrid::LeaveCell(int index) {
  if (GrilleOccupee_) return;
  // A single row leaves no block behind; the 0 tells EnterCell to take the grid's row as it is.
  if (AncreSelection_ == BoutSelection_) {
    AncreQuittee_ = 0;
  } else {
    AncreQuittee_ = AncreSelection_;
    BoutQuitte_ = BoutSelection_;
    // The grid row is kept as a table row, so it still compares correctly after the window has
    // scrolled.
    RangeeQuittee_ = ligneAffichee(fg2_.Row());
  }
  if (keys_) keys_->Fg2LeaveCell(index);
}

void WorkGrid::EnterCell(int index) {
  if (GrilleOccupee_) return;
  tl::Song& s = app_.song;
  const int e = app_.screen.EcranCourant;
  plat::GridControl& g = fg2_;
  if (index == 1) {
    if (keys_) keys_->Fg2EnterCell(index);
    return;
  }
  if (e == app::EcranTranspositionPas) {
    ports_.window->Situation(ligneAffichee(g.Row()));
    return;
  }
  if (e == app::EcranEcoute) {
    if (keys_) keys_->Fg2EnterCell(index);
    return;
  }
  // The new row.
  if (AncreSelection_ == BoutSelection_) {
    // With "VoirSiEntier" the cursor stays on its row, whatever row the grid has moved to.
    int32_t r = TexteTotalMesure_ == "VoirSiEntier" ? s.LigneCurseur : ligneAffichee(g.Row());
    s.LigneCourante = r;
    // Leaving a block puts the cursor just outside it, not one row from where the grid stood. For
    // a block from 5 to 9, a selection end below the row left gives 10, and one above it gives 4;
    // an equal row leaves r alone.
    if (AncreQuittee_ > 0) {
      if (AncreQuittee_ < BoutQuitte_) {
        if (BoutSelection_ > RangeeQuittee_) r = BoutQuitte_ + 1;
        else if (BoutSelection_ < RangeeQuittee_) r = AncreQuittee_ - 1;
      } else if (BoutQuitte_ < AncreQuittee_) {
        if (BoutSelection_ > RangeeQuittee_) r = AncreQuittee_ + 1;
        else if (BoutSelection_ < RangeeQuittee_) r = BoutQuitte_ - 1;
      }
    }
    // The durations and MK screens accept one row past the table: with 100 rows, 101 is valid
    // there but refused elsewhere. A refused row leaves the cursor where it was.
    const int32_t limite = (e == app::EcranDurees || e == app::EcranRechercheMK) ? s.NbreLignes + 1 : s.NbreLignes;
    if (r > 0 && r <= limite) {
      // Leaving the Velo% column ends the F9 item search.
      if (e == app::EcranVelocites && s.ColonneCurseur == 4 && g.Col() != 4) keys_->setEtatSaisieVelo(0);
      s.LigneCurseur = r;
      s.ColonneCurseur = g.Col();
    }
  }
  // Scrolling the window.
  const bool pane = partitionVisible();
  if (e == app::EcranDurees || e == app::EcranVelocites || e == app::EcranRechercheMK || e == app::EcranArpegeLiaisons || ecranKeyPC(e)) {
    PremiereLigneGrille_ = ligneAffichee(1);
    // A previous row of 0 means there is no move to measure, so the window is left alone.
    if (LignePrecedente_ > 0) {
      int32_t& LC = s.LigneCurseur;
      int32_t& P = LignePrecedente_;
      const int V = NbreRangeesVisibles_;
      const int32_t F = PremiereLigneGrille_;
      const int32_t N = s.NbreLignes;
      // The cursor was already placed beside the block above, so the window only has to follow.
      // Clearing AncreQuittee_ makes the block count once.
      if (AncreQuittee_ >= 1) {
        AncreQuittee_ = 0;
        P = LC;
        int32_t copie = LC;
        Positionner(copie);
      } else if (LC >= P + V - 2) {
        // A jump of nearly a window or more counts as a page down. With F = 10 and V = 20 the
        // cursor goes to 32 with the score pane and 39 without; a result two or more rows past the
        // end falls back to the last row.
        LC = F + V + (pane ? 2 : 9);
        if (LC >= N + 2) LC = N;
        Positionner(LC);
        P = LC;
      } else if (LC <= P && g.Row() == 1) {
        // Page up from the top grid row. With F = 40 and V = 20 the cursor goes to 25 with the
        // pane and 32 without; near the start the result would drop below 1, hence the floor.
        LC = std::max(F + (pane ? 5 : 12) - V, 1);
        Positionner(LC);
        P = LC;
      } else if (LC <= P && g.Row() == 2) {
        LC = F + 1;
        Positionner(LC);
        P = LC;
      } else if (LC <= 1) {
        LC = 1;
      } else if (LC >= F + V - 1) {
        P = LC;
        Positionner(LC);
      } else if (LC >= N + 2) {
        LC = N;
        P = N;
        Positionner(LC);
      } else {
        P = LC;
      }
      // A nonzero EtatMaj_ keeps the anchor, so that a selection being extended is not collapsed
      // by the cursor's move.
      if (EtatMaj_ == 0) AncreSelection_ = BoutSelection_ = s.LigneCurseur;
    }
  }
  // The position label.
  if (!PeintureGrilleEnCours_) {
    if (e == app::EcranDurees || e == app::EcranVelocites || e == app::EcranRechercheMK) {
      ports_.window->Situation(s.LigneCurseur);
    } else if (ecranKeyPC(e)) {
      ports_.pitch->AfficherEndroitKey();
      ports_.pitch->AfficherBouleKeyPC(s.LigneCurseur, "");
    }
  }
  // The cell to come back to when the grid gets the focus again.
  if (s.LigneCurseur > 0 && s.ColonneCurseur > 0) {
    // Both values are saved together and only when positive, so the place to return to is a real
    // cell.
    LieuTrouve_ = s.LigneCurseur;
    ColonneSauvee_ = s.ColonneCurseur;
  }
  // The score pane follows the cursor's bar.
  if (pane) {
    PartitionAActualiser_ = s.LigneCurseur != LigneSortie_;
    int32_t b = 0;
    bool tourner = false;
    if (e == app::EcranDurees || e == app::EcranRechercheMK || e == app::EcranArpegeLiaisons) {
      // The bar line (or "P" row) at or above the cursor; at a track's
      // start or above every one, the first bar line below.
      const tl::RowIndex& lignes = s.rowKinds();
      // The cursor may stand one row past the table, so the search starts no lower than the last
      // row.
      const int32_t depuis = std::min(s.LigneCurseur, s.NbreLignes);
      int32_t r = std::max(lignes.lastAtOrBefore(tl::Song::kBarLine, depuis),
                           lignes.lastAtOrBefore(tl::Song::kTrackStartExact, depuis));
      if (r < 1 || lignes.is(tl::Song::kTrackStartExact, r)) {
        r = lignes.firstAtOrAfter(tl::Song::kBarLine, std::max(r, 1));
        // With no bar line found, a row past the end fails the range test below and the score
        // keeps its page.
        if (r == 0) r = s.NbreLignes + 1;
      }
      if (r >= 1 && r <= s.NbreLignes) {
        b = tl::ValInt(s.table.get(r, 2));
        tourner = true;
      }
    } else if (e == app::EcranVelocites) {
      // The bar event at or above the cursor, else the first one.
      const tl::RowIndex& lignes = s.rowKinds();
      int32_t r = lignes.lastAtOrBefore(tl::Song::kBarEvent, std::min(s.LigneCurseur, s.NbreLignes));
      if (r < 1) {
        r = lignes.firstAtOrAfter(tl::Song::kBarEvent, 1);
        if (r == 0) r = s.NbreLignes + 1;
      }
      if (r <= s.NbreLignes) {
        b = numeroMesure(s.table.get(r, 3), app_.PartitionChargee);
        tourner = true;
      }
    } else if (ecranKeyPC(e)) {
      // These screens read the bar number from the song, with no search through the table.
      b = s.NumeroMesure;
      tourner = true;
    }
    if (tourner) ports_.score->AfficherPartitionEnNMes(b);
  }
  // The cell actions, after the end-of-table check.
  if (s.LigneCurseur == LigneSortie_) return;
  if (e == app::EcranVelocites || e == app::EcranArpegeLiaisons ||
      (!PeintureGrilleEnCours_ && (e == app::EcranDurees || e == app::EcranRechercheMK))) {
    // With 50 rows, a cursor on 60 is brought back to 50, while 59 is left alone. Tables of 10
    // rows or fewer skip this check.
    if (s.NbreLignes > 10 && s.LigneCurseur > s.NbreLignes + 9) {
      placerTopRow(1);
      s.LigneCurseur = s.NbreLignes;
    }
  }
  if (keys_) keys_->Fg2EnterCell(index);
}

void WorkGrid::SelChange(int index) {
  if (SelectionDollar_ == "$" || GrilleOccupee_ || index != 0) return;
  tl::Song& s = app_.song;
  const int e = app_.screen.EcranCourant;
  plat::GridControl& g = fg2_;
  // A, B, P and N are references: assigning to them changes the selection, the previous row and
  // the song's row count directly.
  int32_t& A = AncreSelection_;
  int32_t& B = BoutSelection_;
  int32_t& P = LignePrecedente_;
  const int V = NbreRangeesVisibles_;
  int32_t& N = s.NbreLignes;
  auto rangee = [&](int gr) { return ligneAffichee(gr); };
  // Pulls the grid's own selection back to the last table row, if that row is on display;
  // otherwise it does nothing.
  auto rowSelSurDerniere = [&](int jusqua) {
    if (int gr = ligneGrilleDe(N, jusqua); gr > 0) placerRowSel(gr);
  };

  // After a zone copy the selection starts on the row below it.
  if (CopieZone_) {
    int32_t v = B + 1;
    s.LigneCurseur = B = A = v;
  }
  if (g.RowSel() > g.Row()) {
    // Extending downwards.
    if (A == B) A = rangee(g.Row());
    const int32_t S = rangee(g.RowSel());
    if (S < A) {
      B = PremiereLigneGrille_ + V + 9;
      {
        // The earlier value is restored rather than false, so a caller that already holds the
        // cursor fixed still does afterwards.
        bool avant = CurseurFige_;
        CurseurFige_ = true;
        Positionner(B);
        CurseurFige_ = avant;
      }
      PremiereLigneGrille_ = rangee(1);
      MettreSelectionEnBleu();
      placerTopRow(1);
      PremiereLigneGrille_ = rangee(1);
      s.LigneCurseur = P = B;
    } else if (g.RowSel() < V - 1) {
      if (EtatMaj_ == 0) {
        B = S;
        P = B;
      } else if (EtatMaj_ == 1) {
        if (S >= rangee(V) - 1) {
          // The end has reached the window's bottom, so it moves on by nearly a window: from
          // cursor row 30 with V = 20 it goes to 48.
          B = s.LigneCurseur + V - 2;
          Positionner(B);
          MettreSelectionEnBleu();
          P = B;
        } else if (rangee(2) >= S) {
          if (S < A) B = B - 2;
          else if (P == S + 1) B = S;
          else B = S - V + 11;
          Positionner(B);
          MettreSelectionEnBleu();
          P = B;
        } else {
          B = S;
          P = B;
          MettreSelectionEnBleu();
        }
      }
      if (B >= N) rowSelSurDerniere(V + 1);
    } else {
      if (s.LigneCurseur < N) {
        // A step of one row extends by one; a larger jump takes the table row at grid row V + 10.
        B = (S == P + 1) ? B + 1 : rangee(V + 10);
        Positionner(B);
        P = B;
        MettreSelectionEnBleu();
      } else {
        rowSelSurDerniere(V + 1);
      }
    }
  } else if (g.RowSel() < g.Row()) {
    // Extending upwards.
    if (A == B) A = rangee(g.Row());
    const int32_t S = rangee(g.RowSel());
    if (g.RowSel() > 1) {
      if (S >= rangee(V) - 1) {
        int32_t copie = S;
        Positionner(copie);
        B = S;
        MettreSelectionEnBleu();
      } else {
        B = S;
        P = B;
      }
    } else {
      int32_t L = S;
      // At the top grid row a one-row step stops at S, but a longer jump goes further up: with P =
      // 60, S = 40 and V = 20 the end becomes 31. The floor of 1 covers the table's start.
      if (P - S > 1) L += 11 - V;
      B = std::max(L, 1);
      Positionner(B);
      P = B;
      MettreSelectionEnBleu();
    }
  } else {
    // A single row.
    if (g.Row() == 1 && A != B) {
      // A block collapsing at the top grid row leaves the cursor on its upper end, whichever way
      // it was selected: 12 to 5 gives 5.
      int32_t v = std::min(A, B);
      s.LigneCurseur = A = B = v;
      int32_t copie = v;
      Positionner(copie);
    } else if (!CopieZone_) {
      s.LigneCurseur = A = B = rangee(g.Row());
      // Making the two ends equal disables EnterCell's step out of a block, since neither of its
      // comparisons can then hold.
      BoutQuitte_ = AncreQuittee_;
    }
    // On an empty table the cursor row becomes the row count, which also keeps the check below
    // from pulling the cursor back.
    if (ecranKeyPC(e) && N == 0) N = s.LigneCurseur;
    // One row past the end is allowed: with 50 rows, 51 stays and 52 returns to 50.
    if (s.LigneCurseur > N + 1) {
      s.LigneCurseur = A = B = N;
      placerTopRow(1);
      {
        bool avant = CurseurFige_;
        CurseurFige_ = true;
        int32_t copie = N;
        Positionner(copie);
        CurseurFige_ = avant;
      }
      if (int gr = ligneGrilleDe(N, V); gr > 0) {
        placerRow(gr);
        placerRowSel(gr);
      }
    }
  }
  // The labels.
  if (A == B) {
    ports_.window->Situation(s.LigneCurseur);
    afficherCompteurs();
  } else {
    SelectionActive_ = true;
    labelSelection();
  }
}

void WorkGrid::afficherCompteurs() {
  // Shares lblMax with labelSelection, so returning to a single row replaces the selection text.
  app_.form.ctl("lblMax").caption = ligneCompteurs();
}

void WorkGrid::labelSelection() {
  if (ecranKeyPC(app_.screen.EcranCourant)) return;
  plat::Control& mx = app_.form.ctl("lblMax");
  mx.visible = true;
  // The ends appear as anchor then end, so an upward selection shows the larger number first.
  mx.caption =
      "Selection = " + std::to_string(AncreSelection_) + " " + app_.texts[364] + " " + std::to_string(BoutSelection_);
  const plat::Control* endroit = app_.form.find("lblEndroit");
  if (!endroit) return;
  // The new place is tried on a copy; if it would overlap the Notepad grid, the label keeps its
  // old place but still has its new text.
  plat::Rect r = mx.r;
  r.top = endroit->r.top - 200 - mx.r.height;
  // Not behind a Notepad grid standing there (the Notepad import then keeps
  // the line in sight elsewhere).
  const plat::Control* blocNotes = app_.form.find("Fg2", 1);
  if (blocNotes && blocNotes->visible && plat::overlaps(r, blocNotes->r)) return;
  mx.r = r;
}

void WorkGrid::Click(int index) {
  if (GrilleOccupee_) return;
  tl::Song& s = app_.song;
  const int e = app_.screen.EcranCourant;
  if (index == 1) {
    app_.form.ctl("txtPalm").foreColor = plat::kBlack;
    // The grid may have more rows than the Notepad text has lines, so a click below the text
    // counts as its last line.
    int32_t r = std::min<int32_t>(fg2Notes_.Row(), NbreLignesBlocNotes_);
    ports_.notepad->PositionnerTxtPalm(r);
    return;
  }
  if (ecranKeyPC(e)) {
    if (tl::Val(s.table.get(s.LigneCurseur, 1)) > 0) ports_.pitch->AfficherBouleKeyPC(s.LigneCurseur, "");
  } else if (e == app::EcranDurees || e == app::EcranVelocites) {
    // The clicked row becomes the previous row, so the next EnterCell measures its move from here.
    LignePrecedente_ = s.LigneCurseur;
    s.ColonneCurseur = fg2_.Col();
    int32_t copie = s.LigneCurseur;
    Positionner(copie);
  }
}

void WorkGrid::MouseUp(int index, int button, int shift, int x, int y) {
  if (GrilleOccupee_ || index != 0) return;
  // Button 2 is the right button; its release goes to the score pane only when a score is loaded
  // and showing.
  if (app_.PartitionChargee && partitionVisible() && button == 2)
    ports_.score->Picture4MouseUp(button, shift, x, y);
}

void WorkGrid::GotFocus(int index) {
  // The form learns the focus first, so the key handler's work starts with it already recorded.
  app_.form.setFocus("Fg2", index);
  if (keys_) keys_->Fg2GotFocus(index);
}

}  // namespace grid
