// Cell commit and the per-screen cell actions: what the editor's text becomes
// when the cursor leaves the cell or the grid gets the focus back, and what
// each screen does when a cell is left or entered.
#include <algorithm>
#include <cstdlib>

#include "context/Context.h"
#include "common/Numbers.h"
#include "grid/GridText.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"

namespace grid {

namespace {
constexpr int kEntreeRien = 15;  // "nothing"
}  // namespace

// The order is a contract: entreeFonction returns positions in this list and lstFct uses them as
// its listIndex. Codes fill 0 to 14, "nothing" stands at 15, and texte497 comes last at 18, so a
// code inserted in the middle shifts every index after it.
std::vector<std::string> listeFonctions(const std::string& texte497) {
  return {"FM",  "FM+", "FA",  "FA+", "FA-", "F1E", "F1E!!",  "F1E?", "FMes", "FR",
          "fs",  "FArm", "Ped", "Ped*", "FI", "nothing", "", "", texte497};
}

int entreeFonction(const std::string& code) {
  if (code.rfind("F1E!!", 0) == 0) return 6;
  if (code == "F1E??") return 7;
  const std::vector<std::string> fonctions = listeFonctions({});
  // Stopping before 15 keeps the empty strings at 16 and 17 out of the search, so an empty cell
  // selects "nothing"; "Ped" stops at 12.
  for (int i = 0; i < kEntreeRien; ++i)
    if (fonctions[static_cast<size_t>(i)] == code) return i;
  return kEntreeRien;
}

void GridKeys::montrerListeFonctions(bool montrer) {
  plat::Control& lst = app_.form.ctl("lstFct");
  lst.visible = montrer;
  if (montrer) lst.listIndex = entreeFonction(col(app_.song.LigneCurseur, 2));
}

// --- Leaving a cell -------------------------------------------------------------

void GridKeys::Fg2LeaveCell(int index) {
  // What is left behind here steers Fg2EnterCell: LigneQuittee_, ColonneQuittee_, LigneSortie and
  // RangeeEcouteQuittee_ are all compared there with the new position.
  app::Context& a = app_;
  tl::Song& s = a.song;
  WorkGrid& g = grid_;
  plat::GridControl& fg = g.Fg2(0);
  const int ecran = a.screen.EcranCourant;
  const bool groupeDurees =
      ecran == app::EcranDurees || ecran == app::EcranRechercheMK || ecran == app::EcranArpegeLiaisons;

  if (ecran == app::EcranDurees) {
    voice_.EtatTotalMesure = 0;
    g.restaurerAideGrille();
  }
  if (index == 0 && (app_.ModeBlocNotes || BlocNotesListeActive_)) g.RougeBlocNotesClear();
  if ((ecran == app::EcranDurees || ecran == app::EcranRechercheMK) && g.RangeeCyan() > 0) {
    const int rangee = g.RangeeCyan();
    g.oublierRangeeCyan();
    plat::GridCell& c3 = fg.cellAt(rangee, 3);
    if (c3.back == plat::kCyan) {
      const size_t q = c3.text.find("??");
      if (q != std::string::npos) c3.text.erase(q);
      c3.back = plat::kWhite;
      c3.fore = plat::kBlack;
    }
  }
  // fg.Row() counts rows of the grid as displayed, while the table is addressed by r; mixing the
  // two breaks as soon as the grid is scrolled.
  const int32_t r = g.ligneAffichee(fg.Row());
  LigneQuittee_ = r;

  if (ecran == app::EcranVelocites) {
    if (EtatImportVeloPalm_ == 2 && (app_.ModeBlocNotes || BlocNotesListeActive_) && s.LigneCurseur == 1) {
      EtatImportVeloPalm_ = 0;
      app_.ModeBlocNotes = false;
      ports().velocities->Decor();
    }
    const std::string fct = col(r, 2);
    // DemandePedale_ carries the request, so it is set before each SuitePoserPed call. Leaving
    // column 3 hides the block and completes the row, with LigneCourante set first to name that
    // row.
    if (fct == "Ped" || fct == "Ped*") {
      if (s.ColonneCurseur == 3) {
        DemandePedale_ = "CacherBloc";
        ports().velocities->SuitePoserPed();
        s.LigneCourante = r;
        ports().velocities->CompleterLignePed();
        if (fct == "Ped") grid_.Positionner(int32_t(r));
      } else if (fg.Col() == 2) {
        // A pedal row left from column 2 with no value, or "0", in column 3 gets the block shown
        // and then hidden again; with a value there it is only hidden.
        const std::string c3 = col(r, 3);
        if (c3.empty() || c3 == "0") {
          DemandePedale_ = "AfficherBloc";
          ports().velocities->SuitePoserPed();
        }
        DemandePedale_ = "CacherBloc";
        ports().velocities->SuitePoserPed();
      }
    }
    // Only columns 2 and 4 are remembered here, because Fg2EnterCell reacts to just these two: 2
    // calls for a redraw, 4 ends the note-by-note velocity mode.
    if (s.ColonneCurseur == 4 || s.ColonneCurseur == 2) ColonneQuittee_ = s.ColonneCurseur;
    if (editeurVisible()) {
      // Left by the mouse: the value goes into the table as every other way
      // out of the cell stores it (a "0" typed over a velocity clears it),
      // and the grid shows it.
      const int c = s.ColonneCurseur;
      // Text typed in columns 1 and 2, or in column 3 of a row other than "FI", is dropped. The
      // grid is refilled from the table, not from the editor, since the stored value can differ
      // from the typed one; a refused text changes neither.
      if (((c == 3 && col(r, 2) == "FI") || c >= 4) && stockerTexteVelo(r, c, texteEditeur()))
        fg.setTextArray(g.fgi(fg.Row(), c), col(r, c));
      fermerEditeur();
    }
  }

  if (groupeDurees) {
    if (tl::startsWithTrimmed(col(r, 1), "K")) ports().durations->supprimerArmaturesDoubles(r);
    // Fg2EnterCell scans from this row to the new one for K rows that were crossed.
    g.setLigneSortie(s.LigneCurseur);
    if (editeurVisible()) {
      ports().durations->stockerTexteDurees(false);
      g.setPartitionAActualiser(true);
      g.setEtatMaj(0);
      fermerEditeur();
      // The cursor is frozen while Positionner redraws, then the earlier state is put back rather
      // than plain false, so a caller that had already frozen it keeps its freeze.
      const bool fige = g.CurseurFige();
      g.figerCurseur(true);
      grid_.Positionner(int32_t(s.LigneCurseur));
      g.figerCurseur(fige);
    }
  }

  if (ecran == app::EcranEcoute) {
    RangeeEcouteQuittee_ = fg.Row();
    if (fg.Col() == 4) {
      plat::Control& aide = a.form.ctl("lblLabel", 0);
      const plat::Rect& grille = a.form.ctl("Fg2", 0).r;
      // A Rect is top, left, height, width. The label starts 300 to the right of the grid's width
      // and ends 200 short of the logical width: with a grid 6000 wide, left is 6300.
      aide.r = {0, grille.width + 300, 5000, plat::kLogicalWidth - grille.width - 500};
      aide.caption = a.texts[122];
      aide.border = false;
      if (!pane()) {
        a.form.ctl("cmdBouton", 0).visible = true;
        a.form.ctl("lblEndroit").visible = true;
      }
    }
  }

  // A changed K row of the letters screen re-labels the notes it governs.
  if (ecran == app::EcranKeyPCNotes) ports().pitch->quitterLigneK(s.LigneCurseur);
}

// --- The grid gets the focus -------------------------------------------------------

void GridKeys::Fg2GotFocus(int index) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  WorkGrid& g = grid_;
  plat::Form& f = a.form;
  const int ecran = a.screen.EcranCourant;
  // A "$" mark swallows one focus event: it is cleared and nothing else runs, so a pending edit
  // stays pending for the next focus.
  if (g.SelectionDollar() == "$") {
    g.setSelectionDollar("");
    return;
  }
  if (g.GrilleOccupee()) return;
  // Read before any Positionner call below, so that a pending text is stored in the row it was
  // typed for even if the cursor moves.
  const int32_t ancre = g.AncreSelection();
  const bool ecranDurees = ecran == app::EcranDurees || ecran == app::EcranRechercheMK;

  if (ecranDurees && (app_.ModeBlocNotes || BlocNotesListeActive_)) {
    // The second grid only passes the focus on: to the durations grid if the text box had it,
    // otherwise to the text box, which is made visible first.
    if (index == 1) {
      if (g.FocusBlocNotes() == "txtPalm") {
        voice_.FocusGrille = false;
        f.setFocus("Fg2", 0);
      } else if (g.FocusBlocNotes() == "fg2Dur") {
        voice_.FocusGrille = true;
        f.ctl("txtPalm").visible = true;
        f.setFocus("txtPalm");
      }
    } else {
      grid_.setTexteAideGrille(pane() ? std::string() : a.texts[186] + a.texts[319]);
      plat::Control& aide = f.ctl("lblLabel", 0);
      aide.backColor = plat::kWindowColour;
      aide.fontSize = 10;
      if (!BlocNotesListeActive_) aide.caption = grid_.TexteAideGrille();
      g.setFocusBlocNotes("fg2Dur");
      voice_.FocusGrille = true;
      plat::GridControl& fg = g.Fg2(0);
      // Old green row marks and column 3 colours are wiped over the visible rows plus 10, bounded
      // by the grid's row count, before the new mark is set.
      for (int rg = 0; rg <= g.NbreRangeesVisibles() + 10 && rg < fg.Rows(); ++rg) {
        if (fg.cellAt(rg, 0).back == plat::kGreen) fg.cellAt(rg, 0).back = plat::kWindowColour;
        fg.cellAt(rg, 3).back = plat::kWhite;
      }
      int32_t ligne = g.LigneModifPalm();
      g.Positionner(ligne);
      // The grid row showing LigneModifPalm is looked up only after Positionner, which settles
      // what is displayed; if no visible row shows it, none turns green.
      for (int rg = 1; rg <= g.NbreRangeesVisibles() && rg < fg.Rows(); ++rg) {
        if (g.ligneAffichee(rg) == g.LigneModifPalm()) {
          g.placerRow(rg);
          fg.cellAt(rg, 0).back = plat::kGreen;
          break;
        }
      }
      g.placerCol(2);
      g.Fg2(1).cellAt(0, 0).back = plat::kWindowColour;
    }
  }

  if (ecranDurees && editeurVisible()) {
    bool refusee = false;
    // A sum the editor wrote keeps the cursor on its cell.
    const bool somme = SommeAppliquee_;
    // Column 1 text is not stored here. On an "M" row an incomplete signature such as "3/" sets
    // refusee, which closes the editor without moving the cursor down.
    if (s.ColonneCurseur > 1) {
      const bool mesure = col(s.LigneCurseur, 1) == "M";
      if (mesure && !mesureValide(std::string(tl::trimLeft(texteEditeur())))) refusee = true;
      ports().durations->stockerTexteDurees(true);
    }
    fermerEditeur();
    if (!refusee && !somme) ports().durations->Descendre();
  }

  if (ecran == app::EcranOptionsExportMidi) {
    // The screen changes here but ecran keeps its value from entry, so the tests below still treat
    // this call as coming from the export options.
    a.screen.set(app::EcranVelocites);
    f.ctl("Frame1").visible = false;
    ports().velocities->Decor();
    f.ctl("lblMessage1").visible = true;
  } else if (ecran == app::EcranListeMesuresDurees || ecran == app::EcranListeMesuresVelocites) {
    f.setFocus("lstFct");
  }

  if (pane() && !g.EditionEnAttente()) {
    int32_t ligne;
    switch (ecran) {
      case app::EcranTranspositionPas: ligne = s.LigneCourante; break;
      case app::EcranEcoute: ligne = 1; break;
      // The computer-keyboard screens move their cursor with the keys and
      // the file they open, not through the grid's cells: the row kept at
      // the last cell entered may be one the user has long left, and the
      // next "+" or "-" would change it out of sight.
      case app::EcranKeyPCNotes:
      case app::EcranKeyPCOctaves:
      case app::EcranKeyPCAccords:
      case app::EcranDurees:
      case app::EcranVelocites: ligne = s.LigneCurseur; break;
      default: ligne = g.LieuTrouve(); break;
    }
    // The saved column is restored before Positionner and situation run, so both see the row and
    // column together.
    s.ColonneCurseur = g.ColonneSauvee();
    g.Positionner(ligne);
    situation(ligne);
  }

  // This is the path of an edit left pending by Enter or by the editor opened on an "FI" row. "FI"
  // text leads to column 2 of the next row; an "FMes" row goes from column 4 to 5, then on to the
  // next row.
  if (g.EditionEnAttente() && ecran == app::EcranVelocites) {
    // (Each cell keeps what it holds: no letter in a number, no 0 in a time
    // signature.)
    const std::string texte = texteEditeur();
    const std::string fct = col(ancre, 2);
    if (fct == "FI" && s.ColonneCurseur == 3) {
      stockerTexteVelo(ancre, 3, texte);
      grid_.Positionner(s.LigneCurseur + 1);
      situation(s.LigneCurseur);
      g.placerCol(2);
    } else if (fct == "FMes" && s.ColonneCurseur == 4) {
      stockerTexteVelo(ancre, 4, texte);
      g.placerCol(5);
      grid_.Positionner(int32_t(ancre));
    } else if (s.ColonneCurseur == 5) {
      stockerTexteVelo(ancre, 5, texte);
      g.placerCol(2);
      grid_.Positionner(s.LigneCurseur + 1);
      situation(s.LigneCurseur);
    }
  }
  // Both flags are cleared only by a full run; the early returns above leave them untouched.
  g.setEditionEnAttente(false);
  g.setGrilleOccupee(false);
}

// --- Entering a cell ----------------------------------------------------------

void GridKeys::Fg2EnterCell(int index) {
  if (index != 0) return;
  app::Context& a = app_;
  tl::Song& s = a.song;
  WorkGrid& g = grid_;
  plat::Form& f = a.form;
  plat::GridControl& fg = g.Fg2(0);
  const int ecran = a.screen.EcranCourant;

  // Arriving on an "FI" row from the row just above or below opens the editor at once, and the
  // release of the arrow key would then reach it. The flag makes editeurKeyUpVelocites discard
  // that one key up.
  if (ecran == app::EcranVelocites && (LigneQuittee_ == s.LigneCurseur + 1 || LigneQuittee_ == s.LigneCurseur - 1) &&
      col(s.LigneCurseur, 2) == "FI")
    IgnorerToucheSuivante_ = true;
  // A positive SaisieEnCours_ is the row of the chord being entered: with 12, moving to row 13
  // finishes the chord. The editor also uses -1, which the > 0 test leaves alone.
  if (SaisieEnCours_ > 0 && g.AccordEnCours() && SaisieEnCours_ != s.LigneCurseur) {
    SaisieEnCours_ = 0;
    g.finirAccord();
  }

  if (ecran == app::EcranEcoute) {
    plat::Control& aide = f.ctl("lblLabel", 0);
    const plat::Rect& grille = f.ctl("Fg2", 0).r;
    if (fg.Col() == 4) {
      aide.r.top = 4500;
      aide.r.height = 500;
      aide.r.width = plat::kLogicalWidth - grille.width - 500;
      aide.caption = a.texts[365];
      aide.border = true;
      plat::Control& instruments = f.ctl("lstPiste", 2);
      instruments.visible = true;
      const int rangee = fg.Row();
      if (rangee <= s.PisteCourante) {
        // Rows outside ReglagesEcoute, and row 0, give -1 instead of reading past the table.
        auto programme = [&](int rg) {
          return rg >= 1 && rg < static_cast<int>(s.ReglagesEcoute.size()) ? s.ReglagesEcoute[static_cast<size_t>(rg)].programme : -1;
        };
        // Programmes count from 1 and list entries from 0, so programme 41 selects entry 40. The
        // list moves only if the programme differs from that of the row just left.
        if (programme(rangee) != programme(RangeeEcouteQuittee_)) instruments.listIndex = programme(rangee) - 1;
        else RangeeEcouteQuittee_ = s.LigneCurseur;
      }
      if (pane()) {
        f.ctl("cmdBouton", 0).visible = false;
        f.ctl("lblEndroit").visible = false;
      }
    } else {
      f.ctl("lstPiste", 2).visible = false;
    }
    // Sorting waits until the row changes, so entries do not move while the user is still going
    // across the columns of one row.
    if (fg.Row() != RangeeEcouteQuittee_) trierTempoLocal();
    return;
  }

  const bool principal = ecran == app::EcranDurees || ecran == app::EcranVelocites || ecran == app::EcranRechercheMK ||
                         ecran == app::EcranArpegeLiaisons ||
                         (ecran >= app::EcranKeyPCNotes && ecran <= app::EcranKeyPCAccords);
  if (!principal) return;
  if (s.LigneCurseur == g.LigneSortie()) return;
  // The range works in both directions: leaving row 12 for row 8 scans rows 8 to 12. The scan
  // below starts at 1 even if LigneSortie is lower.
  const int32_t lo = std::min(g.LigneSortie(), s.LigneCurseur), hi = std::max(g.LigneSortie(), s.LigneCurseur);
  bool armature = false;
  for (int32_t r = std::max(lo, 1); r <= hi && !armature; ++r) armature = tl::startsWithTrimmed(col(r, 1), "K");
  if (armature && !g.CopieZone()) {
    // From the cursor the search climbs to the nearest K or P row, stopping at row 1. If a P row
    // comes first, the note names stay as they are.
    int32_t r = s.LigneCurseur;
    while (r > 1 && !tl::startsWithTrimmed(col(r, 1), "K") && !tl::startsWithTrimmed(col(r, 1), "P")) --r;
    const std::string c1 = std::string(tl::trimLeft(col(r, 1)));
    if (!c1.empty() && c1[0] == 'K') {
      const bool bemols = c1.size() > 1 && c1[1] == 'b';
      // F7 is replayed only when the key and the current naming disagree: a K row starting "Kb"
      // while flat names are off triggers it, and with flats already on nothing happens.
      if (bemols != g.NomsBemols()) SuiteFg2KeyUp(vk::F7, 0);
    }
  }

  if (ecran != app::EcranVelocites) return;
  plat::Control& lst = f.ctl("lstFct");
  lst.visible = false;
  const std::string fct = col(s.LigneCurseur, 2);
  const int colonne = fg.Col();
  if (colonne == 2) {
    s.LigneCourante = s.LigneCurseur;
    montrerListeFonctions(true);
  } else if (colonne == 3 && fct == "FI") {
    // The editor opens on arrival with ColonneEdition_ cleared, so a first arrow press at the edge
    // only arms the exit. The pending flag lets Fg2GotFocus store the text.
    ouvrirEditeur(col(s.LigneCurseur, 3));
    ColonneEdition_ = false;
    g.setEditionEnAttente(true);
  } else if (colonne == 3 && (fct == "Ped" || fct == "Ped*")) {
    lst.visible = false;
    DemandePedale_ = "AfficherBloc";
    ports().velocities->SuitePoserPed();
  } else if (ColonneQuittee_ == 2) {
    // Overwriting the remembered column keeps Decor from running again on the next cell entered.
    ColonneQuittee_ = colonne;
    ports().velocities->Decor();
  }
  if (colonne != 4 && ColonneQuittee_ == 4 && ModeVeloParNote_) {
    ModeVeloParNote_ = false;
    g.setSelectionActive(false);
    g.setEtatMaj(0);
    plat::Control& m1 = f.ctl("lblMessage1");
    plat::Control& m2 = f.ctl("lblMessage2");
    m1.caption.clear();
    m2.caption.clear();
    m2.visible = false;
    m1.r = {5200, 6500, 1400, 5400};
    m1.foreColor = plat::kRed;
    m1.border = false;
    m1.fontSize = a.taille(7, 1);
    m1.caption = a.texts[109];
    m1.visible = !pane();
  }
}

// The local tempo table in bar order, tempo 0 taken as 120, shown in the
// listen grid from DebutZone on.
void GridKeys::trierTempoLocal() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  WorkGrid& g = grid_;
  auto& t = s.TempoLocal;
  // Entry 0 is not used, and the first entry with mesure 0 ends the table; fin is one past the
  // last used entry, or 1 when there is none.
  size_t fin = 1;
  while (fin < t.size() && t[fin].mesure != 0) ++fin;
  bool change = false;
  // After each inner pass t[i] holds the lowest remaining bar, so the tempo default is applied to
  // an entry already in its final place. Bars 9, 4, 6 become 4, 9, 6, then 4, 6, 9.
  for (size_t i = 1; i < fin; ++i) {
    for (size_t j = i + 1; j < fin; ++j) {
      if (t[j].mesure < t[i].mesure) {
        std::swap(t[i], t[j]);
        change = true;
      }
    }
    if (t[i].tempo == 0) {
      t[i].tempo = 120;
      change = true;
    }
  }
  // The first entry has no earlier tempo to ramp from, so its ramp is removed. This must follow
  // the sort, which decides which entry is first.
  if (fin > 1 && t[1].rampe != 0) {
    t[1].rampe = 0;
    change = true;
  }
  // The song is marked modified only if something moved or was corrected, so merely browsing a
  // sorted table does not ask for a save.
  if (change) s.Modifie = true;
  plat::GridControl& fg = g.Fg2(0);
  const int32_t debut = g.DebutZone();
  for (size_t k = 1; k < fin; ++k) {
    // Entry 1 goes one row below DebutZone: with a start of 5 it lands on row 6. Entries beyond
    // the grid's last row are not displayed but stay in the table.
    const int rangee = static_cast<int>(debut + static_cast<int32_t>(k));
    if (rangee >= fg.Rows()) break;
    std::string nom;
    // A bar for which nomMesure finds no name is shown by its number.
    if (!ports().durations->nomMesure(t[k].mesure, nom)) nom = std::to_string(t[k].mesure);
    fg.setTextMatrix(rangee, 1, nom);
    fg.setTextMatrix(rangee, 2, std::to_string(t[k].tempo));
    fg.setTextMatrix(rangee, 3, t[k].rampe != 0 ? ">" : "");
  }
  fg.setTextMatrix(s.PisteCourante + 4, 3, "");
}

}  // namespace grid
