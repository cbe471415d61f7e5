// The row window: `Positionner`, the cell index, row heights and the count
// of visible rows, and the grid's set-up.
#include "grid/WorkGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "context/Context.h"
#include "grid/EtiquettesGrille.h"
#include "grid/GridText.h"
#include "grid/GridKeys.h"
#include "midi/Voice.h"

namespace grid {

namespace {

bool ecranPositionnable(int e) {
  switch (e) {
    case app::EcranDurees: case app::EcranVelocites: case app::EcranCalculEvenements: case app::EcranTranspositionPas:
    case app::EcranKeyPCNotes: case app::EcranKeyPCOctaves: case app::EcranKeyPCAccords: case app::EcranRechercheMK:
    case app::EcranArpegeLiaisons:
      return true;
    default: return false;
  }
}
bool groupeDurees(int e) { return e == app::EcranDurees || e == app::EcranRechercheMK || e == app::EcranArpegeLiaisons || e == app::EcranTranspositionPas; }
bool groupeKeyPC(int e) { return e >= app::EcranKeyPCNotes && e <= app::EcranKeyPCAccords; }

// Holds a flag set for the life of a scope and puts the old value back.
struct Tenir {
  bool& flag;
  bool avant;
  explicit Tenir(bool& f, bool v = true) : flag(f), avant(f) { flag = v; }
  ~Tenir() { flag = avant; }
};

}  // namespace

WorkGrid::WorkGrid(app::Context& app, midi::MidiOut& midiOut, midi::Voice& voice)
    : app_(app), midiOut_(midiOut), voice_(voice) {
  brancherEvenements();
}

void WorkGrid::entetesGrille(int ecran, const std::vector<std::pair<int, std::string>>& entetes) {
  plat::GridControl& fg = Fg2(0);
  if (fg.Rows() < 1) return;
  for (const auto& [colonne, texte] : entetes)
    if (colonne < fg.Cols()) fg.setTextMatrix(0, colonne, texte);
  if (ecran == app::EcranDurees && fg.Cols() > 3) {
    // The current cell goes to the header of column 3 without the grid's
    // own events acting on it.
    GrilleOccupee_ = true;
    fg.setRow(0);
    fg.setCol(3);
    GrilleOccupee_ = false;
  }
}

void WorkGrid::brancherEvenements() {
  for (int index : {0, 1}) {
    plat::GridControl& g = Fg2(index);
    g.EnterCell = [this, index] { EnterCell(index); };
    g.LeaveCell = [this, index] { LeaveCell(index); };
    g.SelChange = [this, index] { SelChange(index); };
    g.Click = [this, index] { Click(index); };
    g.MouseUp = [this, index](int b, int s, int x, int y) { MouseUp(index, b, s, x, y); };
    g.GotFocus = [this, index] { GotFocus(index); };
  }
}

long WorkGrid::fgi(long r, long c) const { return c + static_cast<long>(app_.song.NbreColonnes) * r; }

bool WorkGrid::partitionVisible() const {
  const plat::Control* p = app_.form.find("Picture4");
  return p && p->visible;
}

int32_t WorkGrid::ligneAffichee(int g) const {
  // Rows past the end of the table show no number: they stand for the rows
  // that follow the last numbered one.
  for (int k = g; k >= 1; --k) {
    const std::string& t = fg2_.TextMatrix(k, 0);
    if (!tl::trim(t).empty()) return tl::ValInt(t) + (g - k);
  }
  return 0;
}

void WorkGrid::placerRow(int r) {
  Tenir t(GrilleOccupee_);
  fg2_.setRow(r);
}
void WorkGrid::placerCol(int c) {
  Tenir t(GrilleOccupee_);
  fg2_.setCol(c);
}
void WorkGrid::placerRowSel(int r) {
  Tenir t(GrilleOccupee_);
  fg2_.setRowSel(r);
}
void WorkGrid::placerTopRow(int r) {
  Tenir t(GrilleOccupee_);
  fg2_.setTopRow(r);
}

void WorkGrid::miseEnPlaceDepart() {
  Tenir t(GrilleOccupee_);
  plat::GridControl& g = fg2_;
  g.setRows(1);
  g.setCols(4);
  g.setRows(200);
  g.setFixedCols(1);
  g.setFixedRows(1);
  const int largeurs[4] = {1000, 1300, 700, 700};
  for (int c = 0; c < 4; ++c) g.setColWidth(c, largeurs[c]);
  g.setRowHeight(0, 200);
  g.Visible = false;
  app_.form.ctl("Fg2", 0).visible = false;
  synchroniserHauteur();
}

void WorkGrid::preparerGrille(int nbreColonnes) {
  Tenir t(GrilleOccupee_);
  app_.song.NbreColonnes = nbreColonnes;
  fg2_.Clear();
  fg2_.setRows(200);
  fg2_.setCols(nbreColonnes);
  fg2_.setFixedRows(1);
  fg2_.setFixedCols(1);
  for (int r = 0; r < fg2_.Rows(); ++r)
    for (int c = 0; c < fg2_.Cols(); ++c) {
      plat::GridCell& cell = fg2_.cellAt(r, c);
      cell.back = (r == 0 || c == 0) ? plat::kWindowColour : plat::kWhite;
      cell.fore = plat::kBlack;
    }
  fg2_.setTopRow(1);
  fg2_.setRow(1);
}

void WorkGrid::synchroniserHauteur() {
  if (const plat::Control* c = app_.form.find("Fg2", 0)) {
    fg2_.setHeight(c->r.height);
    fg2_.setWidth(c->r.width);
  }
}

void WorkGrid::CellEntieresFg2_7800() {
  synchroniserHauteur();
  fg2_.setAllRowHeights(static_cast<int>(tl::CLng(fg2_.Height() / 26.0)));
  CompterNLignesFg2();
}

void WorkGrid::CellEntieresFg2_05() {
  synchroniserHauteur();
  fg2_.setAllRowHeights(static_cast<int>(tl::CLng(fg2_.Height() / 14.0)));
  CompterNLignesFg2();
}

void etiquettesVelocites(plat::Form& f) {
  plat::Control& m1 = f.ctl("lblMessage1");
  m1.r.top = 5500;
  m1.r.left = 6500;
  m1.visible = true;
  plat::Control& max = f.ctl("lblMax");
  max.r.top = 6800;
  max.r.left = 6500;
  max.visible = true;
  plat::Control& endroit = f.ctl("lblEndroit");
  endroit.r.top = 7300;
  endroit.r.left = 6500;
}

void WorkGrid::CompterNLignesFg2() {
  int j = 0, count = 0;
  bool visible;
  do {
    ++j;
    visible = fg2_.RowIsVisible(j);
    if (visible) ++count;
  } while (j < 46 && visible);
  if (count > 0) NbreRangeesVisibles_ = count;
}

// --- Positionner ------------------------------------------------------------

void WorkGrid::chargerFenetre(int32_t c) {
  tl::Song& s = app_.song;
  const int e = app_.screen.EcranCourant;
  if (e == app::EcranCalculEvenements) return;
  const bool pane = partitionVisible();
  const bool velo = e == app::EcranVelocites;
  const int cols = std::min({s.NbreColonnes, fg2_.Cols(), velo ? 8 : groupeKeyPC(e) ? 3 : 4});
  plat::GridControl& g = fg2_;
  Tenir redraw(GrilleOccupee_);

  auto copier = [&](int32_t t, int gr) {
    for (int col = 0; col < cols; ++col) {
      const std::string& v = s.table.get(t, col);
      if (velo && col == 3) {
        const std::string& f = s.table.get(t, 2);
        if (f == "Ped" || f == "Ped*") {
          if (v == "1") { g.setTextMatrix(gr, col, "Sustain"); continue; }
          if (v == "2") { g.setTextMatrix(gr, col, "Sostenuto"); continue; }
          if (v == "3") { g.setTextMatrix(gr, col, "Soft"); continue; }
        }
      }
      g.setTextMatrix(gr, col, v);
    }
  };

  const FenetreChargee chargee{c, s.NbreLignes, e, cols, g.Rows(), pane, s.table.version(), g.textVersion()};
  if (chargee == fenetre_) {
    // Already loaded from this table: the cells hold what the copy would write.
  } else if (!pane || groupeKeyPC(e)) {
    const int m = pane ? 10 : 3;
    if (c - m > 1) {
      for (int32_t t = c - m; t <= c + 150 - m; ++t) copier(t, t - c + m + 1);
    } else {
      for (int32_t t = 1; t <= (pane ? 50 : 150); ++t) copier(t, t);
    }
  } else if (!velo) {
    if (c - 10 > 1) {
      for (int32_t t = c - 10; t <= c + 140; ++t) copier(t, t - c + 11);
    } else {
      for (int32_t t = 1; t <= 50; ++t) copier(t, t);
    }
  } else {
    if (c - 10 > 1) {
      for (int32_t t = c - 10; t <= c + 140; ++t) {
        int gr = t - c + 11;
        copier(t, gr);
        if (tl::ValInt(s.table.get(t, 0)) == s.NbreLignes && !s.table.get(t, 0).empty()) {
          for (int k = gr + 1; k <= gr + 30 && k < g.Rows(); ++k)
            for (int col = 0; col < 8 && col < g.Cols(); ++col) g.setTextMatrix(k, col, "");
          break;
        }
      }
    } else {
      for (int32_t t = 1; t <= 50; ++t) copier(t, t);
    }
  }

  fenetre_ = chargee;
  fenetre_.textes = g.textVersion();
  if (velo || groupeKeyPC(e)) {
    const int32_t n0 = ligneAffichee(1);
    for (int gr = 1; gr < g.Rows(); ++gr) g.setTextMatrix(gr, 0, std::to_string(n0 + gr - 1));
  }
  if (groupeKeyPC(e) && g.Cols() > 2) {
    const int32_t n0 = ligneAffichee(1);
    for (int32_t k = n0; k <= n0 + NbreRangeesVisibles_ + 5; ++k) {
      int gr = k - n0 + 1;
      if (gr < 1 || gr >= g.Rows()) continue;
      int32_t marque = ports_.pitch->marqueAccordKeyPC(k);
      plat::GridCell& cell = g.cellAt(gr, 2);
      if (marque == -66 || marque == -55) {
        cell.back = plat::kGreen;
        cell.fore = plat::kBlack;
      } else if (marque == -88 || marque == -77) {
        cell.back = plat::kRed;
        cell.fore = plat::kWhite;
      } else {
        cell.back = plat::kWhite;
        cell.fore = plat::kBlack;
      }
    }
    g.setCol(s.ColonneCurseur);
  }
}

void WorkGrid::placerCurseur() {
  tl::Song& s = app_.song;
  const int e = app_.screen.EcranCourant;
  plat::GridControl& g = fg2_;
  // The grid row that shows the cursor row.
  const std::string_view cible = tl::trim(s.table.get(s.LigneCurseur, 0));
  int i = 1;
  while (i < 48 && tl::trim(g.TextMatrix(i, 0)) != cible) ++i;
  // The arpeggio marks of the velocities screen.
  if (e == app::EcranVelocites) {
    int col = g.Col();
    ports_.velocities->AfficherArpege();
    g.setCol(col);
  }
  // Row, TopRow and the first table row of the window.
  const bool pane = partitionVisible();
  const int m = pane ? 10 : 3;
  const bool focus = !(pane && FocusBlocNotes_ == "txtPalm");
  g.setRedraw(false);
  if (i - m >= 1) {
    g.setTopRow(i - m);
    placerPremiereLigne(s.LigneCurseur - m);
    g.setRow(i);
    if (focus) g.SetFocus();
  } else if (i > 1) {
    g.setTopRow(1);  // the window starts at table row 1: keep the cursor in view
    g.setRow(i);
    placerPremiereLigne(ligneAffichee(1));
  } else {
    g.setTopRow(1);
    placerPremiereLigne(1);
    g.setRow(1);
    if (focus) g.SetFocus();
  }
  g.setRedraw(true);
  // The cursor row and column.
  s.LigneCurseur = ligneAffichee(g.Row());
  retenirLigne(s.LigneCurseur);
  if ((e == app::EcranDurees || e == app::EcranRechercheMK) && s.ColonneCurseur > 3) s.ColonneCurseur = 2;
  const std::string& f = s.table.get(s.LigneCurseur, 2);
  if (!((f == "Ped" || f == "Ped*") && s.ColonneCurseur == 3)) g.setCol(s.ColonneCurseur);
}

int32_t WorkGrid::mesureAuDessus(int32_t depuis) const {
  const tl::Song& s = app_.song;
  const int32_t r = std::clamp(depuis, 1, std::max(s.NbreLignes, 1));
  // The nearest bar line or "P" row at or above it, row 1 at the highest.
  const tl::RowIndex& lignes = s.rowKinds();
  const int32_t trouve =
      std::max(lignes.lastAtOrBefore(tl::Song::kBarLine, r), lignes.lastAtOrBefore(tl::Song::kTrackStartExact, r));
  return std::max(trouve, 1);
}

void WorkGrid::suiviEcran(int32_t row) {
  tl::Song& s = app_.song;
  const int e = app_.screen.EcranCourant;
  const bool pane = partitionVisible();
  auto tourner = [&](int32_t b) {
    PartitionAActualiser_ = true;
    ports_.score->AfficherPartitionEnNMes(b);
  };
  if (e == app::EcranDurees || e == app::EcranRechercheMK || e == app::EcranTranspositionPas) {
    if (e == app::EcranDurees || e == app::EcranRechercheMK) {
      int r = fg2_.Row();
      RougePaint();
      fg2_.setRow(r);
    }
    int32_t trouve = mesureAuDessus(row);
    const std::string& c1 = s.table.get(trouve, 1);
    int32_t b = 1;
    if (tl::startsWithTrimmed(c1, "!")) {
      b = tl::ValInt(tl::trimLeft(s.table.get(trouve, 2)));
      if (b <= 0 && tl::trim(s.table.get(trouve, 2)).empty()) b = 1;
    }
    MesureDepartEcoute_ = b;
    if (pane) {
      PartitionAActualiser_ = true;
      if (b > 0) ports_.score->AfficherPartitionEnNMes(b);
    }
    ports_.window->Situation(trouve);
  } else if (e == app::EcranVelocites) {
    if (pane) {
      // The nearest bar event at or above the row, row 1 at the highest.
      int32_t r = std::min(row, s.NbreLignes);
      if (r > 1) r = std::max(s.rowKinds().lastAtOrBefore(tl::Song::kBarEvent, r), 1);
      int32_t b = r <= 1 ? 1 : numeroMesure(s.table.get(r, 3), app_.PartitionChargee);
      tourner(b);
    }
  } else if (groupeKeyPC(e)) {
    if (pane) {
      // The bar of the nearest entry at or above the row that has one.
      int32_t b = ports_.pitch->mesureKeyPCAuDessus(std::abs(row));
      if (b <= 0) b = row < 0 ? std::abs(row) : ports_.pitch->mesureKeyPC(1);
      tourner(b);
    }
    ports_.pitch->AfficherBouleKeyPC(s.LigneCurseur, "");
    ports_.pitch->AfficherEndroitKey();
    if (SonnerCurseurDemande_) {
      SonnerCurseurDemande_ = false;
      int32_t l = s.LigneCurseur;
      voice_.Sonner(l);
    }
  }
}

void WorkGrid::Positionner(int32_t& row) {
  tl::Song& s = app_.song;
  const int e = app_.screen.EcranCourant;
  // Not while the grid is busy or blocked, nor on a screen without a cursor.
  if (GrilleOccupee_ || PositionnerBloque_ || !ecranPositionnable(e)) return;
  // Only the grid cursor.
  if (row == 0) {
    int i = 1;
    while (i < NbreRangeesVisibles_ && ligneAffichee(i) != s.LigneCurseur) ++i;
    placerRow(i);
    return;
  }
  // A bar. (Any other row lies within the table's rows, either sign.)
  const bool barre = row < 0 && (e == app::EcranDurees || e == app::EcranRechercheMK || e == app::EcranVelocites);
  if (!barre) row = std::clamp(row, -s.table.upperRow(), s.table.upperRow());
  if (barre) {
    row = std::max(row, -std::numeric_limits<int32_t>::max());  // so that -row is a number
    const int32_t n = -row;
    auto tourner = [&](int32_t b) {
      ports_.score->AfficherPartitionEnNMes(b);
    };
    if (e != app::EcranVelocites) {
      int32_t r = std::min(s.LigneCurseur - 1, s.NbreLignes);
      while (r > 1 && !tl::startsWithTrimmed(s.table.get(r, 1), "P")) --r;
      if (r < 1) r = 1;
      int32_t trouve = 0;
      for (int32_t t = r + 1; t <= s.NbreLignes; ++t) {
        if (tl::startsWithTrimmed(s.table.get(t, 1), "!") &&
            numeroMesure(s.table.get(t, 2), app_.PartitionChargee) == n) {
          trouve = t;
          break;
        }
      }
      PartitionAActualiser_ = true;
      if (trouve == 0) {
        tourner(n);
        return;
      }
      row = trouve;
      LieuTrouve_ = trouve;
      tourner(n);
    } else {
      row = n;
      if (s.NbreLignes < 2) {
        tourner(n);
        return;
      }
      int32_t trouve = 0;
      for (int32_t t = 1; t <= s.NbreLignes; ++t) {
        if (tl::startsWithTrimmed(s.table.get(t, 2), "F1E") &&
            numeroMesure(s.table.get(t, 3), app_.PartitionChargee) == n) {
          trouve = t;
          break;
        }
      }
      if (trouve == 0) return;
      LieuTrouve_ = std::max(trouve, 1);
      row = trouve;
    }
  }
  // The red marks of an earlier move go.
  if (e == app::EcranDurees) EffacerRougePaint();
  // The first row shown before the move.
  LigneArpegeAffichee_ = ligneAffichee(1);
  // No row past the last one, except on the computer-keyboard notes screen.
  if (e != app::EcranKeyPCNotes && row > s.NbreLignes) row = s.NbreLignes;
  s.LigneCurseur = s.LigneCourante = row;
  // The window reloaded, the cursor placed and followed, with the grid's own
  // events held quiet.
  GrilleOccupee_ = true;
  chargerFenetre(row);
  if (!CurseurFige_) placerCurseur();
  suiviEcran(row);
  // The grid's events again; on the velocities screen column 2 shows the function list.
  GrilleOccupee_ = false;
  if (e == app::EcranVelocites) {
    if (s.ColonneCurseur == 2) s.LigneCourante = s.LigneCurseur;
    keys_->montrerListeFonctions(s.ColonneCurseur == 2);
  }
  // The undo snapshot.
  if (groupeDurees(e) || e == app::EcranVelocites) {
    // The table was compared with the snapshot shown at this version: no
    // need to read it again while it has not been touched.
    const bool verifie = e != app::EcranVelocites && numVerifie_ == NumInstantane_ &&
                         versionVerifiee_ == s.table.version() && nbreVerifie_ == s.NbreLignes;
    if (!verifie && instantaneDu()) prendreInstantane();
    numVerifie_ = NumInstantane_;
    versionVerifiee_ = s.table.version();
    nbreVerifie_ = s.NbreLignes;
    if (groupeDurees(e)) {
      // The rows as ligneAffichee() numbers them, in one pass down the grid:
      // the last number shown above, plus the rows since.
      int32_t numero = 0, depuis = 0;
      for (int k = 1; k <= 150; ++k) {
        const std::string& t = fg2_.TextMatrix(k, 0);
        if (!tl::trim(t).empty()) numero = tl::ValInt(t), depuis = k;
        const int32_t ligne = depuis == 0 ? 0 : numero + (k - depuis);
        Col3Affichee_[static_cast<size_t>(k)] = s.table.get(ligne, 3);
      }
    }
  }
  // The cursor row; a one-row selection follows it.
  s.LigneCurseur = row;
  retenirLigne(row);
  if (AncreSelection_ == BoutSelection_) selectionnerLigne(row);
  // The staff diagram: the row's clef on the octaves screen, its note on every computer-keyboard screen.
  if (e == app::EcranKeyPCOctaves) {
    int32_t code = ports_.pitch->codeKeyPC(s.LigneCurseur);
    code -= 1000 * (code / 1000);
    if (code == 1) ports_.pitch->PorteeClefSol();
    else if (code == 2) ports_.pitch->PorteeClefFa();
    else if (code == 3) ports_.pitch->PorteeClefUt();
  }
  if (groupeKeyPC(e)) ports_.pitch->AfficherBouleKeyPC(s.LigneCurseur, "");
}

}  // namespace grid
