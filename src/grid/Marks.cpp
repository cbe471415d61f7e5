// Coloured marks of the grid: wrong bars (red), doubtful durations (cyan),
// the selection, the Notepad error and correction-row marks. Colours belong
// to the grid's cells; the painters write them for the loaded window.
#include <algorithm>

#include "context/Context.h"
#include "grid/GridText.h"
#include "grid/WorkGrid.h"

namespace grid {

namespace {
void blanc(plat::GridCell& c) {
  c.back = plat::kWhite;
  c.fore = plat::kBlack;
}
}  // namespace

void WorkGrid::renumeroter() {
  tl::Song& s = app_.song;
  const int32_t n = std::min(s.NbreLignes, s.table.upperRow());
  const tl::TableGrille& lue = s.table;
  // Only the rows whose number is wrong, found through the index of rows.
  const tl::RowIndex& lignes = s.rowKinds();
  for (int32_t j = lignes.firstAtOrAfter(tl::Song::kNotNumbered, 1); j >= 1 && j <= n;
       j = lignes.firstAtOrAfter(tl::Song::kNotNumbered, j + 1))
    s.table.set(j, 0, std::to_string(j));
  numeroteesN_ = s.NbreLignes;
  numeroteesTable_ = lue.upperRow() >= 0 ? &lue.cell(0, 0) : nullptr;
}

void WorkGrid::RougePaint() {
  tl::Song& s = app_.song;
  plat::GridControl& g = fg2_;
  // Nothing to paint before the grid shows a row.
  if (PremiereLigneGrille_ <= 0) return;
  const int V = NbreRangeesVisibles_;
  const int32_t premiere = PremiereLigneGrille_, derniere = PremiereLigneGrille_ + V + 10;
  // Row numbers. The whole table is renumbered when its row count or the
  // table itself changed; otherwise rows keep their numbers and only the
  // rows of the window are checked.
  if (EtatDurees_ != 51) {
    const tl::TableGrille& lue = s.table;
    const void* id = lue.upperRow() >= 0 ? &lue.cell(0, 0) : nullptr;
    if (numeroteesN_ != s.NbreLignes || numeroteesTable_ != id) {
      renumeroter();
    } else {
      for (int32_t j = std::max(premiere - 160, 1); j <= std::min(derniere + 160, s.NbreLignes); ++j) {
        std::string v = std::to_string(j);
        if (s.table.get(j, 0) != v) s.table.set(j, 0, std::move(v));
      }
    }
  }
  // Cells left over from a longer table.
  {
    const tl::TableGrille& lue = s.table;
    for (int32_t j = s.NbreLignes + 1; j <= lue.upperRow() && !lue.cell(j, 0).empty(); ++j)
      for (int c = 1; c <= 3 && c < lue.columns(); ++c)
        if (!lue.cell(j, c).empty()) s.table.set(j, c, std::string());
  }
  // Column 3 of the window back to white.
  for (int gr = 1; gr <= V + 11 && gr < g.Rows(); ++gr) blanc(g.cellAt(gr, 3));
  // Red and cyan marks.
  PeintureGrilleEnCours_ = true;
  if (!app_.ModeBlocNotes) {
    GrilleOccupee_ = true;
    for (int32_t j = premiere; j <= derniere; ++j) {
      const int gr = j - premiere + 1;
      if (gr >= g.Rows()) break;
      const std::string& c3 = s.table.get(j, 3);
      if (c3 == "Mes?") {
        plat::GridCell& cell = g.cellAt(gr, 3);
        cell.back = plat::kRed;
        cell.fore = plat::kWhite;
        continue;
      }
      bool doute = false;
      for (int c : {2, 3}) {
        const std::string& v = s.table.get(j, c);
        if (size_t p = v.find(" ??"); p != std::string::npos) {
          doute = true;
          s.table.set(j, c, v.substr(0, p));
        }
      }
      if (doute) {
        g.cellAt(gr, 3).back = plat::kCyan;
        RangeeCyan_ = gr;
        s.Modifie = true;
      }
    }
  }
  g.repaint();
  PeintureGrilleEnCours_ = false;
}

void WorkGrid::EffacerRougePaint() {
  const tl::Song& s = app_.song;
  plat::GridControl& g = fg2_;
  if (DernierInstantane_ <= 0) return;
  bool avant = GrilleOccupee_;
  GrilleOccupee_ = true;
  // The table row of each grid row, as ligneAffichee() reads it, in one
  // pass: a row without a number follows the one above.
  int32_t ligne = 0;
  bool numerotee = false;
  for (int i = 1; i <= 150 && i < g.Rows(); ++i) {
    if (const std::string& t = g.TextMatrix(i, 0); !tl::trim(t).empty()) {
      ligne = tl::ValInt(t);
      numerotee = true;
    } else if (numerotee) {
      ++ligne;
    }
    const std::string& c3 = s.table.get(numerotee ? ligne : 0, 3);
    Col3Affichee_[static_cast<size_t>(i)] = c3;
    if (c3 == "Mes?" && g.cell(i, 3).back == plat::kRed) {
      blanc(g.cellAt(i, 3));
      g.setTextMatrix(i, 3, "");
    }
  }
  g.repaint();
  GrilleOccupee_ = avant;
}

void WorkGrid::MettreSelectionEnBleu() {
  const int e = app_.screen.EcranCourant;
  if (!(e == app::EcranDurees || e == app::EcranVelocites || (e >= app::EcranKeyPCNotes && e <= app::EcranKeyPCAccords))) return;
  CurseurFige_ = true;
  GrilleOccupee_ = true;
  const int V = NbreRangeesVisibles_;
  DebutZone_ = ligneAffichee(1);
  FinZone_ = DebutZone_ + V - 1;
  auto rangeePour = [&](int32_t ligne) -> int {
    if (ligne < DebutZone_) return 1;
    if (ligne > FinZone_) return V + 5;
    return static_cast<int>(ligneGrilleDe(ligne, V));
  };
  if (int r = rangeePour(AncreSelection_); r > 0) fg2_.setRow(r);
  if (int r = rangeePour(BoutSelection_); r > 0) fg2_.setRowSel(r);
  if (BoutSelection_ != AncreSelection_) labelSelection();
  CurseurFige_ = false;
  GrilleOccupee_ = false;
}

void WorkGrid::RougeBlocNotesClear() {
  if (LigneRougeBlocNotes_ <= 0) return;
  bool avant = GrilleOccupee_;
  GrilleOccupee_ = true;
  // The import painted the cell of its table row; find where it shows now.
  if (int gr = ligneGrilleDe(LigneRougeBlocNotes_, fg2_.Rows() - 1); gr > 0) {
    plat::GridCell& c = fg2_.cellAt(gr, ColonneRougeBlocNotes_);
    if (c.back == plat::kRed || c.back == plat::kCyan) blanc(c);
    fg2_.repaint();
  }
  LigneRougeBlocNotes_ = 0;
  GrilleOccupee_ = avant;
}

void WorkGrid::EffacerRouge() {
  PeintureGrilleEnCours_ = true;
  app_.song.ColonneCurseur = 3;
  plat::GridControl& g = fg2Notes_;
  for (int i = 1; i <= NbreLignesBlocNotes_ + 40 && i < g.Rows(); ++i) {
    if (g.Cols() > 1 && g.cell(i, 1).back != plat::kWhite) g.cellAt(i, 1).back = plat::kWhite;
  }
  g.repaint();
  PeintureGrilleEnCours_ = false;
}

void WorkGrid::MarquerLigneVerte() {
  plat::GridControl& g = fg2_;
  const int V = NbreRangeesVisibles_;
  for (int gr = 0; gr <= V + 10 && gr < g.Rows(); ++gr) {
    if (g.cell(gr, 0).back == plat::kGreen) {
      g.cellAt(gr, 0).back = plat::kWindowColour;
      g.cellAt(gr, 3).back = plat::kWhite;
    }
  }
  int32_t ligne = LigneModifPalm_;
  Positionner(ligne);
  if (int gr = ligneGrilleDe(LigneModifPalm_, g.Rows() - 1); gr > 0) g.cellAt(gr, 0).back = plat::kGreen;
  g.repaint();
}

}  // namespace grid
