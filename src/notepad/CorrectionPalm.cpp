/*
 * Runs the one-row editor of the Notepad text: a row of Fg2(1) is loaded into the box, the key
 * handlers change the caption, then the line is checked, written to column 2 and the labels of
 * column 0 are renumbered. LigneBlocNotes ties the box to its row and EtatTxtPalm marks text not
 * yet checked, so a handler that leaves the row has to go through the check first. Renumbering
 * reads the grid, not the box, which is why text is stored before UpdateNMesPalm is called. Code
 * that inserts or removes rows also has to move the numbers that point at rows, such as the red
 * marker RangeeBlocNotes.
 */
#include "notepad/CorrectionPalm.h"

#include <algorithm>
#include <cmath>

#include "context/Context.h"
#include "common/Cp1252.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "notepad/BlocNotes.h"
#include "notepad/TexteDurees.h"

namespace notepad {

namespace {

bool finitPar(const std::string& s, std::string_view fin) {
  // The length test comes first: without it the subtraction would wrap for a text shorter than the
  // suffix, such as "5" against "!!".
  return s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}

// The bar number of a label ("12/11?" gives 11).
int32_t numeroMesure(const std::string& e) {
  // A label without a slash, such as the provisional "5" of a repeated line, gives bar 0.
  const size_t barre = e.find('/');
  return barre == std::string::npos ? 0 : tl::ValInt(std::string_view(e).substr(barre + 1));
}

}  // namespace

// --- The grid and the box ------------------------------------------------------

std::string& CorrectionPalm::texte() { return b_.app.form.ctl("txtPalm").caption; }

size_t CorrectionPalm::caret() {
  const std::string& t = texte();
  // The clamped value is stored back, because the caption can be replaced without SelStart being
  // touched. Characters and bytes differ in UTF-8: in "é5", caret 1 is byte 2.
  SelStart = std::clamp(SelStart, 0, tl::characterCount(t));
  return tl::byteOfCharacter(t, SelStart);
}

std::string CorrectionPalm::ligne(int32_t r) const { return b_.durees.textePalm(r); }
std::string CorrectionPalm::etiquette(int32_t r) const { return b_.durees.etiquettePalm(r); }

void CorrectionPalm::ecrire(int32_t r, const std::string& t) {
  plat::GridControl& g = b_.grille.Fg2(1);
  // Rows outside the grid, and the heading row 0, are ignored without a message.
  if (r >= 1 && r < g.Rows()) g.setTextMatrix(r, 2, t);
}

void CorrectionPalm::etiqueter(int32_t r, const std::string& e) {
  plat::GridControl& g = b_.grille.Fg2(1);
  if (r >= 1 && r < g.Rows()) g.setTextMatrix(r, 0, e);
}

bool CorrectionPalm::ligneDePiste(int32_t r) const {
  const std::string l = ligne(r);
  // The first character decides, with no trimming: a line that opens with a space is no track
  // line.
  return !l.empty() && (l.front() == 'p' || l.front() == 'P');
}

// Loads the row over whatever the box held, without storing it, so callers check a changed line
// beforehand.
void CorrectionPalm::PositionnerTxtPalm(int32_t r) {
  app::Context& a = b_.app;
  plat::GridControl& g = b_.grille.Fg2(1);
  r = std::clamp(r, 1, std::max(1, g.Rows() - 1));
  g.setRow(r);
  if (!g.RowIsVisible(r)) g.setTopRow(std::max(1, r - 4));
  const plat::Control& grille = a.form.ctl("Fg2", 1);
  plat::Control& box = a.form.ctl("txtPalm");
  const plat::Rect cell = g.cellRect(r, 2);
  // The cell's offset is scaled from the grid's own height to the height of its control on the
  // form: with a control top of 100, a cell top of 40 and a control twice as high as the grid's
  // Height(), the box goes to 180. The floor of 1 avoids a division by zero.
  box.r.top = std::round(grille.r.top + cell.top * grille.r.height / std::max(1.0, double(g.Height())));
  box.caption = g.TextMatrix(r, 2);
  SelStart = 0;
  LigneBlocNotes = r;
  box.visible = true;
  a.form.setFocus("txtPalm");
  GotFocus();
}

void CorrectionPalm::GotFocus() {
  app::Context& a = b_.app;
  plat::Form& f = a.form;
  grid::WorkGrid& g = b_.grille;
  g.setFocusBlocNotes("txtPalm");
  plat::Control& aide = f.ctl("lblLabel", 0);
  aide.r.left = 5000;
  if (!f.ctl("Picture4").visible) aide.caption = b_.MessageBlocNotes + "\r\n\r\n" + a.texts[625];
  else f.ctl("lblMessage1").caption = b_.MessageBlocNotes;
  plat::GridControl& fg = g.Fg2(0);
  // The green cell marks the grid in use: it is taken off column 0 of grid 0 and put on the corner
  // of the Notepad grid. Cells of another colour keep it.
  for (int rg = 0; rg <= g.NbreRangeesVisibles() + 10 && rg < fg.Rows(); ++rg)
    if (fg.cell(rg, 0).back == plat::kGreen) fg.cellAt(rg, 0).back = plat::kWindowColour;
  g.Fg2(1).cellAt(0, 0).back = plat::kGreen;
}

void CorrectionPalm::allerA(int32_t r) { PositionnerTxtPalm(r); }

// --- The check of a line -------------------------------------------------------

bool CorrectionPalm::VerifierModifPalm() {
  // A refusal leaves the grid untouched, a comment is stored as typed, a repetition becomes
  // several rows, and an accepted line is stored in the form the checker returns. True means "not
  // refused", not "stored": a row beyond N + 1, for example, is not written.
  BlocNotes& b = b_;
  app::Context& a = b.app;
  const app::Texts& t = a.texts;
  grid::WorkGrid& g = b.grille;
  int32_t N = g.NbreLignesBlocNotes();
  const int32_t r = LigneBlocNotes;
  const VerificationLigne v = verifierLignePalm(texte());
  LigneRefuseePalm = false;
  switch (v.issue) {
    case VerificationLigne::Refusee: {
      const std::string m = v.texte == 601 ? t[601] + v.caractere + t[602] : t[v.texte];
      a.svc.dialogs.message(m, plat::Buttons::OK);
      LigneRefuseePalm = true;
      return false;
    }
    case VerificationLigne::Commentaire:
      if (r >= 1 && r <= N) ecrire(r, texte());
      if (EtatTxtPalm) UpdateNMesPalm();
      EtatTxtPalm = false;
      return true;
    case VerificationLigne::Repetition: {
      // The line to repeat is the nearest one above that has text and is neither a comment nor a
      // "*" line. When there is none, nothing is written and the line still passes.
      int32_t source = r - 1;
      while (source >= 1 && (ligne(source).empty() || ligne(source)[0] == '\'' || ligne(source)[0] == '*')) --source;
      if (source < 1) return true;
      std::string s = ligne(source);
      // The track mark and its number are dropped, "p2cc" giving "cc", or each copy would open a
      // track of its own.
      if (s[0] == 'p' || s[0] == 'P') {
        size_t fin = 1;
        while (fin < s.size() && s[fin] >= '0' && s[fin] <= '9') ++fin;
        s.erase(0, fin);
      }
      // Cutting at the first ":" removes the suffix an earlier repetition added, so that repeating
      // a copy does not pile up suffixes.
      s = std::string(tl::trim(s.substr(0, s.find(':'))));
      // The row holding the command becomes the first copy, so n copies add n - 1 rows: with N =
      // 12 and n = 4 the grid needs 15. The sum is made in 64 bits so that a large count cannot
      // overflow before it is compared.
      const int64_t n = v.copies;
      // The copies must stay within the grid's rows.
      if (std::max<int64_t>(N, r) + n - 1 > kMaxRangeesPalm) {
        a.svc.dialogs.message(t[621], plat::Buttons::OK);
        LigneRefuseePalm = true;
        return false;
      }
      plat::GridControl& palm = g.Fg2(1);
      const int32_t decalage = static_cast<int32_t>(n - 1);
      // The rows move from the bottom up, so that each is read before another lands on it. Row r
      // itself is not moved, since the first copy replaces it.
      for (int32_t i = std::max(N, r); i > r; --i) {
        for (int c : {0, 2}) palm.setTextMatrix(i + decalage, c, palm.TextMatrix(i, c));
        palm.cellAt(i + decalage, 1).back = palm.cell(i, 1).back;
      }
      // The red marker follows its line: with four copies made at row 10, a marker on row 12 goes
      // to 15. A marker on row 10 itself ends on the last copy.
      if (b.RangeeBlocNotes >= r && decalage > 0) {
        palm.cellAt(b.RangeeBlocNotes, 1).back = plat::kWhite;
        b.RangeeBlocNotes += decalage;
        palm.cellAt(b.RangeeBlocNotes, 1).back = plat::kRed;
      }
      N = std::max(N, r) + decalage;
      // The new count has to be in the grid before UpdateNMesPalm, which reads its end row there.
      g.setNbreLignesBlocNotes(N);
      for (int32_t k = 1; k <= n; ++k) {
        // The merge cuts a row's text at ": ", so the copy number and the typed command after it
        // are not read as durations.
        ecrire(r + k - 1, s + std::string(15, ' ') + ": " + " " + std::to_string(k) + t[600] + v.ligne);
        // A plain provisional label wipes any "?" or "!!" left on the row; UpdateNMesPalm then
        // sets the final one.
        etiqueter(r + k - 1, "5");
      }
      UpdateNMesPalm();
      texte() = ligne(r);
      return true;
    }
    case VerificationLigne::Acceptee: break;
  }
  texte() = v.ligne;
  // A line accepted on the row right after the last one extends the text by a row, as long as the
  // limit allows it.
  if (r == N + 1 && N < kMaxRangeesPalm) g.setNbreLignesBlocNotes(++N);
  if (r < 1 || r > N) return true;
  ecrire(r, v.ligne);
  UpdateNMesPalm();
  // An edit above the row where the merge is to resume pulls that row back, so that the change is
  // read. A bar line becomes the resume row itself. A line with "n=" gives its value at once and
  // the resume row goes to the nearest row above that is neither "n=" nor a comment: for an edit
  // at row 8 with a comment at row 7, that is row 6.
  if (r < b.LigneRepriseBlocNotes) {
    const std::string l = ligne(r);
    if (l.find("n=") != std::string::npos) {
      if (const std::optional<int32_t> n = valeurN(l)) b.ValeurN = *n;
      int32_t i = std::max(1, r - 1);
      while (i > 1 && (ligne(i).find("n=") != std::string::npos || (!ligne(i).empty() && ligne(i)[0] == '\''))) --i;
      b.LigneRepriseBlocNotes = i;
    } else if (!etiquette(r).empty()) {
      b.LigneRepriseBlocNotes = r;
    }
  }
  return true;
}

bool CorrectionPalm::verifierLigne() {
  if (!EtatTxtPalm) return true;
  const bool ok = VerifierModifPalm();
  EtatTxtPalm = false;
  if (!ok) return false;
  UpdateNMesPalm();
  return true;
}

// A label is a running count of the track's rows, a slash, then the bar number. "?" advances the
// count but not the bar, and "!!" sets the bar back to 1. After "11/10" the rows may read "12/11",
// "13/11?", "14/12", "15/1!!", "16/2".
void CorrectionPalm::UpdateNMesPalm() {
  const int32_t N = b_.grille.NbreLignesBlocNotes();
  const int32_t r = LigneBlocNotes;
  if (r < 1) return;
  int32_t compte = 0, mesure = 0, debut = r;
  if (!ligneDePiste(r)) {
    // The starting values come from the nearest row above that is numbered; a track line met first
    // leaves both at 0, so its first bar becomes "1/1".
    int32_t i = r - 1;
    while (i > 1 && !(ligneDePiste(i) || finitPar(etiquette(i), "!!") || tl::Val(etiquette(i)) > 0)) --i;
    if (i < 1) i = 1;
    const std::string e = etiquette(i);
    if (finitPar(e, "!!")) {
      mesure = numeroMesure(e);
      compte = tl::ValInt(e);
    } else if (i == 1 && !ligneDePiste(1) && r > 1) {
      // Nothing above: the track starts at line 1.
      debut = 1;
    } else if (!ligneDePiste(i) && i > 1) {
      compte = tl::ValInt(e);
      mesure = numeroMesure(e);
    }
  }
  for (int32_t i = debut; i <= N; ++i) {
    const std::string t = ligne(i);
    const std::string e = etiquette(i);
    // The track line that opens the range is passed over without a number, and the next one ends
    // the walk, because each track counts on its own.
    if (i == debut && ligneDePiste(i)) continue;
    if (ligneDePiste(i)) break;
    if (finitPar(e, "!!")) {
      mesure = 1;
      etiqueter(i, std::to_string(++compte) + "/1!!");
    } else if ((!t.empty() && t.front() == '\'') || t.rfind("n=", 0) == 0) {
      // Comments and "n=" lines lose their label and do not advance the count. An empty row
      // without a mark matches no case and keeps its label as it is.
      etiqueter(i, {});
    } else if (finitPar(e, "?")) {
      etiqueter(i, std::to_string(++compte) + "/" + std::to_string(mesure) + "?");
    } else if (!t.empty()) {
      ++mesure;
      etiqueter(i, std::to_string(++compte) + "/" + std::to_string(mesure));
    }
  }
}

// --- Keys ------------------------------------------------------------------------

void CorrectionPalm::KeyDown(int keyCode, int shift) {
  (void)shift;
  b_.app.form.ctl("txtPalm").foreColor = plat::kBlack;
  plat::GridControl& palm = b_.grille.Fg2(1);
  const int32_t r = LigneBlocNotes;
  switch (keyCode) {
    case plat::vk::Up:
    case plat::vk::Down: {
      const bool bas = keyCode == plat::vk::Down;
      if (!bas && r <= 1) return;
      if (bas && r >= palm.Rows() - 1) return;
      if (!verifierLigne()) return;
      // An empty row left behind becomes "f", which the merge takes as a bar whose old durations
      // stay.
      if (texte().empty() && r <= b_.grille.NbreLignesBlocNotes()) ecrire(r, "f");
      allerA(bas ? r + 1 : r - 1);
      SelStart = 0;
      return;
    }
    case plat::vk::PageUp:
    case plat::vk::PageDown: lignePageSuivante(keyCode == plat::vk::PageDown); return;
    case plat::vk::Delete: EtatTxtPalm = true; return;
    default: return;
  }
}

void CorrectionPalm::lignePageSuivante(bool bas) {
  grid::WorkGrid& g = b_.grille;
  plat::GridControl& palm = g.Fg2(1);
  verifierLigne();
  // A page is the Notepad grid's own rows shown at once.
  int32_t V = 0;
  while (palm.RowIsVisible(palm.TopRow() + V)) ++V;
  V = std::max(1, V);
  // Page Up goes to the present top row and scrolls so that it has five rows above it. Page Down
  // moves a page and a half: with 10 rows shown from row 21 it aims at 36, but a text of 30 lines
  // holds it to 34.
  int32_t cible = palm.TopRow();
  if (bas) {
    cible += V + V / 2;
    if (cible >= g.NbreLignesBlocNotes() + V / 2) cible = g.NbreLignesBlocNotes() + V / 2 - 1;
  }
  cible = std::clamp(cible, 1, std::max(1, palm.Rows() - 1));
  palm.setTopRow(std::max(1, cible - 5));
  allerA(cible);
}

void CorrectionPalm::KeyPress(int keyAscii) {
  BlocNotes& b = b_;
  app::Context& a = b.app;
  a.ModeBlocNotes = true;
  b.touchesGrille.setBlocNotesListeActive(false);
  const bool dansBoite = b.grille.FocusBlocNotes() == "txtPalm";
  const int32_t r = LigneBlocNotes;
  switch (keyAscii) {
    // "?" and "!" are commands on the label and do not enter the text.
    case '?':
      if (dansBoite) nonCompte();
      return;
    case '!':
      if (dansBoite) recommence();
      return;
    case '\'':
      if (!dansBoite) return;
      // The apostrophe has two uses, so the user chooses: Yes toggles the count restart on the
      // label, No types the character, which makes a comment when it opens the line.
      if (a.svc.dialogs.message(a.texts[823], plat::Buttons::YesNo, a.texts[824]) == plat::Answer::Yes) {
        recommence();
      } else {
        std::string& t = texte();
        t.insert(caret(), "'");
        ++SelStart;
        EtatTxtPalm = true;
        // The row is stored at once because UpdateNMesPalm looks for the apostrophe in the grid,
        // not in the box.
        if (r <= b.grille.NbreLignesBlocNotes()) ecrire(r, t);
        UpdateNMesPalm();
      }
      return;
    case plat::vk::Return: {
      const int32_t dernier = b.grille.Fg2(1).Rows() - 1;
      // A pending F6 copy takes Return for itself; otherwise Return checks a changed line and
      // moves down.
      if (CopieLignePalm) {
        coller();
      } else if (EtatTxtPalm) {
        if (texte().empty()) texte() = "f";
        // The move may land on the empty row after the last line, which is how a new line is
        // begun; the grid's last row is the limit.
        if (verifierLigne()) allerA(std::min(r + 1, dernier));
      } else {
        if (texte().empty() && r <= b.grille.NbreLignesBlocNotes()) {
          ecrire(r, "f");
          UpdateNMesPalm();
        }
        allerA(std::min(r + 1, dernier));
      }
      return;
    }
    case 'o':
    case 'O':
      // The work grid's O shows or hides the Notepad grid.
      b.touchesGrille.Fg2KeyPress(0, keyAscii);
      return;
    case plat::vk::Back: {
      std::string& t = texte();
      // This call also brings SelStart within the text before it is tested. The end byte is taken
      // before the caret steps back, so that exactly one character goes, both bytes of an "é"
      // included.
      const size_t fin = caret();
      if (SelStart > 0) {
        --SelStart;
        const size_t debut = caret();
        t.erase(debut, fin - debut);
      }
      CopieLignePalm = false;
      EtatTxtPalm = true;
      return;
    }
    default: {
      if (keyAscii < 32 || keyAscii > 255) return;
      // The key is a Windows-1252 character; the box's text is UTF-8.
      texte().insert(caret(), tl::cp1252ToUtf8(std::string(1, static_cast<char>(keyAscii))));
      ++SelStart;
      // Typing gives up a pending copy, so that the next Return checks the line instead of pasting
      // over the user's work.
      CopieLignePalm = false;
      EtatTxtPalm = true;
      return;
    }
  }
}

void CorrectionPalm::KeyUp(int keyCode, int shift) {
  BlocNotes& b = b_;
  app::Context& a = b.app;
  if (keyCode == plat::vk::F8) {
    b.touchesGrille.Fg2KeyUp(0, plat::vk::F8, 0);
    return;
  }
  if (!a.ModeBlocNotes) return;
  // A changed line is checked and stored before the box leaves it or joins
  // it to the next; a refused line keeps the box.
  if ((keyCode == plat::vk::F3 || keyCode == plat::vk::F4 || keyCode == plat::vk::F9 || keyCode == plat::vk::F12) &&
      !verifierLigne())
    return;
  switch (keyCode) {
    case plat::vk::Escape: reprendre(); return;
    case plat::vk::F3: {
      CopieLignePalm = false;
      // F3 goes back to the red row; the floor of 1 covers a marker still at 0.
      b.grille.Fg2(1).setTopRow(std::max(1, b.RangeeBlocNotes - 4));
      allerA(std::max(1, b.RangeeBlocNotes));
      return;
    }
    case plat::vk::F4: insererLigne(LigneBlocNotes); return;
    case plat::vk::F5: supprimerLigne(LigneBlocNotes, shift != 0); return;
    case plat::vk::F6:
      // The changed text is stored first, because the paste reads its source from the grid.
      if (EtatTxtPalm) {
        EtatTxtPalm = false;
        VerifierModifPalm();
      }
      // What is remembered is a row number, not the text. Inserting or deleting a row therefore
      // cancels the copy, as the number could name another line afterwards.
      CopieLignePalm = true;
      LigneSourcePalm = LigneBlocNotes;
      return;
    case plat::vk::F9: joindre(); return;
    case plat::vk::F11: couper(); return;
    case plat::vk::F12: aligner(); return;
    default: return;
  }
}

// Esc: the line checked, then the merge resumes where it stopped.
void CorrectionPalm::reprendre() {
  BlocNotes& b = b_;
  grid::WorkGrid& g = b.grille;
  CopieLignePalm = false;
  if (EtatTxtPalm) {
    plat::GridControl& fg = g.Fg2(0);
    g.setGrilleOccupee(true);
    for (int rg = 1; rg <= g.NbreRangeesVisibles() + 10 && rg < fg.Rows(); ++rg) {
      fg.cellAt(rg, 0).back = plat::kWindowColour;
      if (rg <= g.NbreRangeesVisibles()) fg.cellAt(rg, 3).back = plat::kWhite;
    }
    g.setGrilleOccupee(false);
    // A refused line ends the command here, with the box still in place and the merge not
    // restarted.
    if (!VerifierModifPalm()) {
      EtatTxtPalm = false;
      return;
    }
  }
  EtatTxtPalm = false;
  b.ImportBlocNotesEnCours = true;
  b.durees.mnuOuvrirDurPalmClick();
}

// --- Lines inserted, deleted, copied, joined, split ----------------------------

void CorrectionPalm::insererLigne(int32_t r) {
  BlocNotes& b = b_;
  grid::WorkGrid& g = b.grille;
  plat::GridControl& palm = g.Fg2(1);
  int32_t N = g.NbreLignesBlocNotes();
  CopieLignePalm = false;
  if (r < 1 || r > N) return;
  // At the limit nothing changes but the cancelled copy. coller and couper detect this by
  // comparing the line count before and after the call.
  if (N >= kMaxRangeesPalm) {
    b.app.svc.dialogs.message(b.app.texts[621], plat::Buttons::OK, b.app.texts[733]);
    return;
  }
  // From the bottom up, so that no row is overwritten before it has been copied. Only the label
  // and the text move here; the red cell of column 1 is moved below.
  for (int32_t i = N; i >= r; --i)
    for (int c : {0, 2}) palm.setTextMatrix(i + 1, c, palm.TextMatrix(i, c));
  g.setNbreLignesBlocNotes(++N);
  etiqueter(r, {});
  ecrire(r, {});
  texte().clear();
  if (b.RangeeBlocNotes >= r && b.RangeeBlocNotes > 0) {
    palm.cellAt(b.RangeeBlocNotes, 1).back = plat::kWhite;
    ++b.RangeeBlocNotes;
    palm.cellAt(b.RangeeBlocNotes, 1).back = plat::kRed;
  }
  // The resume row keeps naming the same line: with a row inserted at 5, a resume row of 5 becomes
  // 6.
  if (b.LigneRepriseBlocNotes >= r) ++b.LigneRepriseBlocNotes;
  palm.setRow(r);
  palm.setCol(2);
  b.app.form.setFocus("txtPalm");
}

void CorrectionPalm::supprimerLigne(int32_t r, bool sansQuestion) {
  BlocNotes& b = b_;
  app::Context& a = b.app;
  const app::Texts& t = a.texts;
  grid::WorkGrid& g = b.grille;
  plat::GridControl& palm = g.Fg2(1);
  if (!sansQuestion &&
      a.svc.dialogs.message(t[731] + etiquette(r) + t[732], plat::Buttons::YesNo, t[733]) != plat::Answer::Yes)
    return;
  CopieLignePalm = false;
  int32_t N = g.NbreLignesBlocNotes();
  if (r < 1 || r > N) return;
  // From the top down this time, each row taking the content of the one below it.
  for (int32_t i = r; i < N; ++i)
    for (int c : {0, 2}) palm.setTextMatrix(i, c, palm.TextMatrix(i + 1, c));
  // The last row is blanked before the renumbering, which still runs over it: with neither text
  // nor label it is left alone and uses up no number.
  etiqueter(N, {});
  ecrire(N, {});
  UpdateNMesPalm();
  // Another line has moved up into row r, so the box is reloaded to match it.
  texte() = ligne(r);
  g.setNbreLignesBlocNotes(--N);
  if (b.RangeeBlocNotes == r) {
    palm.cellAt(r, 1).back = plat::kWhite;
  } else if (b.RangeeBlocNotes > r) {
    palm.cellAt(b.RangeeBlocNotes, 1).back = plat::kWhite;
    --b.RangeeBlocNotes;
    palm.cellAt(b.RangeeBlocNotes, 1).back = plat::kRed;
  }
  // The comparison is strict: when row 5 goes, a resume row of 8 becomes 7, while one of 5 stays
  // and names the line that moved up.
  if (b.LigneRepriseBlocNotes > r) --b.LigneRepriseBlocNotes;
  palm.setRow(r);
  palm.setCol(2);
  a.form.setFocus("txtPalm");
}

void CorrectionPalm::coller() {
  CopieLignePalm = false;
  // The text is read before the insertion, which pushes the source down a row when it stands at or
  // below r.
  std::string copie = ligne(LigneSourcePalm);
  if (copie.empty()) copie = "f";
  const int32_t r = LigneBlocNotes;
  grid::WorkGrid& g = b_.grille;
  const int32_t avant = g.NbreLignesBlocNotes();
  // Right after the last line the copy becomes the last line.
  if (r == avant + 1 && avant < kMaxRangeesPalm) g.setNbreLignesBlocNotes(avant + 1);
  else insererLigne(r);
  if (g.NbreLignesBlocNotes() == avant) return;  // no room: every line stays as it was
  if (r <= LigneSourcePalm) ++LigneSourcePalm;
  ecrire(r, copie);
  texte() = copie;
  UpdateNMesPalm();
  b_.grille.Fg2(1).setTopRow(std::max(1, r - 4));
  PositionnerTxtPalm(r);
}

void CorrectionPalm::nonCompte() {
  const int32_t r = LigneBlocNotes;
  const std::string e = etiquette(r);
  if (tl::Val(e) <= 0 || finitPar(e, "!!")) {
    b_.app.svc.dialogs.beep();
    return;
  }
  // Only the mark matters here, since the numbers are rewritten next. With "11/10", "12/11",
  // "13/12", marking the middle row gives "12/10?" and the following one becomes "13/11".
  etiqueter(r, finitPar(e, "?") ? e.substr(0, e.size() - 1) : e + "?");
  UpdateNMesPalm();
}

void CorrectionPalm::recommence() {
  const int32_t r = LigneBlocNotes;
  std::string e = etiquette(r);
  if (tl::Val(e) <= 0) {
    b_.app.svc.dialogs.beep();
    return;
  }
  if (!finitPar(e, "!!")) {
    // The two marks exclude each other, so a "?" is removed before the restart is set: "12/11?"
    // becomes "12/1!!" and the next bar "13/2".
    if (finitPar(e, "?")) e.pop_back();
    etiqueter(r, std::to_string(tl::ValInt(e)) + "/1!!");
  } else {
    // Taking the mark off leaves "12/1"; the renumbering then gives the bar number that follows
    // from the row above.
    etiqueter(r, e.substr(0, e.size() - 2));
  }
  UpdateNMesPalm();
}

void CorrectionPalm::joindre() {
  const int32_t i = LigneBlocNotes;
  const int32_t N = b_.grille.NbreLignesBlocNotes();
  if (etiquette(i).empty()) {
    b_.app.svc.dialogs.beep();
    return;
  }
  // The line to join is the next one with a label, so comments and "n=" lines in between are
  // skipped and stay where they are.
  int32_t r = i + 1;
  while (r < N && etiquette(r).empty()) ++r;
  if (r > N || etiquette(r).empty()) {
    b_.app.svc.dialogs.beep();
    return;
  }
  ecrire(i, ligne(i) + ligne(r));
  // supprimerLigne renumbers from LigneBlocNotes, so it names the removed row during the call and
  // is put back afterwards.
  LigneBlocNotes = r;
  supprimerLigne(r, true);
  LigneBlocNotes = i;
  UpdateNMesPalm();
  // The joined line is the current one again, in the grid and in the box.
  PositionnerTxtPalm(i);
}

void CorrectionPalm::couper() {
  const int32_t r = LigneBlocNotes;
  if (etiquette(r).empty()) {
    b_.app.svc.dialogs.beep();
    return;
  }
  // Text, caret and label are read before insererLigne, which empties the box and pushes the row
  // down. "ccde" with the caret at 2 leaves "cc" on row r and "de" on the row after it.
  const std::string t = texte();
  const size_t c = caret();
  const std::string e = etiquette(r);
  const int32_t avant = b_.grille.NbreLignesBlocNotes();
  insererLigne(r);
  if (b_.grille.NbreLignesBlocNotes() == avant) return;  // no room: the line stays whole
  ecrire(r, t.substr(0, c));
  ecrire(r + 1, t.substr(c));
  etiqueter(r + 1, e);
  texte() = t.substr(0, c);
  LigneBlocNotes = r;
  // The upper half stands on the inserted row, which has no label yet; it gets one here if it
  // holds text.
  UpdateNMesPalm();
}

void CorrectionPalm::aligner() {
  BlocNotes& b = b_;
  tl::Song& s = b.app.song;
  grid::WorkGrid& g = b.grille;
  const int32_t N = g.NbreLignesBlocNotes(), NL = s.NbreLignes;
  auto P = [&](int32_t r) { return s.table.get(r, 1) == "P"; };
  auto barre = [&](int32_t r) { return tl::startsWithTrimmed(s.table.get(r, 1), "!"); };
  // The track numbers of the Notepad text and of the song table. Both start at 1 and the loops at
  // row 2, so a track mark on row 1 is not counted twice.
  int32_t f = 1, gg = 1;
  for (int32_t r = 2; r <= std::min(LigneBlocNotes, N); ++r) f += ligneDePiste(r);
  for (int32_t r = 2; r <= std::min(s.LigneCourante, NL); ++r) gg += P(r);
  int32_t dur = std::clamp(s.LigneCourante, 1, std::max(1, NL)), palm = std::clamp(LigneBlocNotes, 1, std::max(1, N));
  // Goes to the next track line, then on to the first row with a number, passing the track line
  // itself and any comments.
  auto palmSuivante = [&] {
    ++palm;
    while (palm < N && !ligneDePiste(palm)) ++palm;
    while (palm < N && tl::Val(etiquette(palm)) <= 0) ++palm;
  };
  // With equal tracks both sides go to the first bar of the next one. When the text is ahead, it
  // returns to its track line and the song advances to its next "P". When the song is ahead, the
  // text moves on a track and the song goes back to a "P", then to the bar after it. The side that
  // is behind advances one track per key press.
  if (f >= gg) {
    if (f == gg) palmSuivante();
    else
      while (palm > 1 && !ligneDePiste(palm)) --palm;
    ++dur;
    while (dur < NL && !P(dur)) ++dur;
    if (f == gg)
      while (dur < NL && !barre(dur)) ++dur;
  } else {
    palmSuivante();
    dur = std::max(1, dur - 1);
    while (dur > 1 && !P(dur)) --dur;
    while (dur < NL && !barre(dur)) ++dur;
  }
  g.setPositionnerBloque(false);
  g.Positionner(dur);
  b.fenetre.Situation(dur);
  PositionnerTxtPalm(palm);
  g.EffacerRouge();
  // The text and the song now form a new pair of starting points for the merge, so the resume row
  // and the table's current row are set together.
  b.LigneRepriseBlocNotes = palm;
  s.LigneCourante = dur;
  g.reprendreSaisieA(dur);
  g.setLigneModifPalm(dur);
  // The zone is reduced to this one row because the merge looks for the end of the next bar from
  // FinZone() + 1: with dur at 10, from row 11.
  g.setZone(dur, dur);
  CopieLignePalm = false;
  b.app.form.setFocus("txtPalm");
}

}  // namespace notepad
