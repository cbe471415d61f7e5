// Editing keys of the durations grid: clearing a cell, inserting and
// deleting rows, the cadence bar, sharps and flats, and the mute of the
// signal after a black key's name.
#include <algorithm>
#include <utility>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/GrilleDurees.h"
#include "durations/TouchesDurees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"

namespace durations {

namespace {
// The size test comes first because the subtraction is unsigned: an ending longer than the text
// would wrap round to a huge position.
bool finitPar(std::string_view s, std::string_view fin) {
  return s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}
}  // namespace

// Switches the naming of notes, then runs NoteString on each row whose column 1 is a positive
// number; the label it fills is dropped. LigneCourante follows the loop and must be put back
// afterwards, because PreparerEcranDurees takes the song's length from it.
void dieseBemol(app::Context& app, grid::WorkGrid& grille) {
  tl::Song& s = app.song;
  grille.basculerNomsBemols();
  const int32_t courante = s.LigneCourante;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    int32_t note = tl::ValInt(s.table.get(r, 1));
    if (note <= 0) continue;
    s.LigneCourante = r;
    std::string label;
    grille.NoteString(note, label);
  }
  s.LigneCourante = courante;
  grille.Positionner(int32_t(s.LigneCurseur));
}

void dieseBemolApresArmature(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches) {
  const int ecran = app.screen.EcranCourant;
  if (ecran == app::EcranDurees || ecran == app::EcranRechercheMK || ecran == app::EcranArpegeLiaisons)
    dieseBemol(app, grille);
  else
    touches.SuiteFg2KeyUp(plat::vk::F7, 0);
}

void GrilleDurees::rafraichirCompteurs() { app_.form.ctl("lblMax").caption = grille_.ligneCompteurs(); }

// Beeps and changes nothing when the cell is outside the table or its own text starts with "!", so
// a bar mark cannot be cleared from here.
void GrilleDurees::effacerCellule() {
  tl::Song& s = app_.song;
  const int32_t r = s.LigneCurseur;
  const int c = s.ColonneCurseur;
  if (!s.table.valid(r, c) || tl::startsWithTrimmed(s.table.get(r, c), "!")) {
    app_.svc.dialogs.beep();
    return;
  }
  s.table.set(r, c, "");
  grille_.Positionner(int32_t(r));
  s.Modifie = true;
  if (app_.ModeBlocNotes) grille_.modifiePalmDepuis(r);
}

// A cursor past the last row leaves the song as it is. Otherwise Comptage renumbers the song
// before the counters label is rebuilt and the cursor row is shown again.
void GrilleDurees::insererLigne() {
  tl::Song& s = app_.song;
  grid::WorkGrid& g = grille_;
  g.EffacerRougePaint();
  if (s.LigneCurseur > s.NbreLignes) return;
  if (app_.ModeBlocNotes) g.modifiePalmDepuis(s.LigneCurseur);
  g.Inserer();
  s.Modifie = true;
  g.ports().durations->Comptage();
  rafraichirCompteurs();
  g.Positionner(int32_t(s.LigneCurseur));
  situation(s.LigneCurseur);
}

// Settles which rows go, closes the gap in the table, then places the cursor and refreshes the
// screen. The refresh also runs when the selection ends past the last row and only a beep is
// given; a cancelled question or a first row past the end returns before it.
void GrilleDurees::supprimerLignes() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  grid::GridKeys& k = touches_;
  g.EffacerRougePaint();

  // With this relay value the rows already chosen in the key handler are used as they stand: no
  // question is asked and the grid selection does not replace them.
  const bool lignesDonnees = k.ValeurRelais() == -3322;
  // The anchor may lie below the other end of the selection, so the two are put in ascending order
  // first.
  auto depuisSelection = [&] {
    k.choisirLignes(std::min(g.AncreSelection(), g.BoutSelection()), std::max(g.AncreSelection(), g.BoutSelection()));
  };
  if (!(k.drapeaux().CouperZone || lignesDonnees || k.SaisieEnCours() >= 1)) {
    if (g.BoutSelection() < 1) {
      k.choisirLignes(s.LigneCurseur, s.LigneCurseur);
      g.selectionnerLigne(s.LigneCurseur);
    } else {
      depuisSelection();
    }
    if (!k.ArpegeModifie()) {
      const std::string texte = k.PremiereLigneSelection() == k.DerniereLigneSelection()
                                    ? a.texts[99] + a.texts[723] + std::to_string(k.PremiereLigneSelection())
                                    : a.texts[99] + a.texts[724] + std::to_string(k.PremiereLigneSelection()) +
                                          a.texts[725] + std::to_string(k.DerniereLigneSelection());
      if (a.svc.dialogs.message(texte, plat::Buttons::OKCancel, a.texts[100]) != plat::Answer::OK) return;
    }
  }

  int32_t premiereSupprimee = k.PremiereLigneSelection();
  if (g.BoutSelection() > s.NbreLignes && !lignesDonnees) {
    a.svc.dialogs.beep();
  } else {
    if (!lignesDonnees) depuisSelection();
    if (k.PremiereLigneSelection() > s.NbreLignes) {
      a.svc.dialogs.beep();
      return;
    }
    const int32_t premiere = std::max(k.PremiereLigneSelection(), 1);
    const int32_t derniere = std::min(k.DerniereLigneSelection(), s.NbreLignes);
    premiereSupprimee = premiere;
    if (derniere >= premiere) {
      // A pianist's warning had changed the help label: it comes back.
      for (int32_t r = premiere; r <= derniere; ++r)
        if (tl::startsWithTrimmed(s.table.get(r, 1), "@")) {
          g.restaurerAideGrille();
          break;
        }
      if (a.ModeBlocNotes) g.modifiePalmDepuis(premiere);
      if (tl::startsWithTrimmed(s.table.get(s.LigneCurseur, 1), "S")) s.ColonneCurseur = g.ColonneDureeSilence();

      // With 10 rows and rows 4 to 6 deleted, n is 3: rows 7 to 10 move up to 4 to 7, rows 8 to 10
      // are emptied and the song ends with 7 rows.
      const int32_t n = derniere - premiere + 1;
      const int32_t N = s.NbreLignes;
      // Columns 1 to 3 of the rows below move up over the rows deleted, as
      // one move of rows: the readers of the journal follow it without
      // reading the rows again.
      if (derniere < N) s.table.decalerLignes(derniere + 1, N, -n, 3);
      for (int32_t r = N - n + 1; r <= N; ++r)
        for (int c = 0; c <= 3; ++c) s.table.cell(r, c).clear();
      if (a.ModeBlocNotes && g.TrilleStaccato()) {
        auto& v = *g.TrilleStaccato();
        // Swapping upwards keeps the entries in step with the moved rows and pushes those of the
        // deleted rows to the tail, which the next loop clears. The size test is needed because
        // the vector may be shorter than the song.
        for (int32_t r = derniere + 1; r <= N && static_cast<size_t>(r) < v.size(); ++r)
          std::swap(v[static_cast<size_t>(r - n)], v[static_cast<size_t>(r)]);
        for (int32_t r = N - n + 1; r <= N && static_cast<size_t>(r) < v.size(); ++r) v[static_cast<size_t>(r)].clear();
      }
      s.NbreLignes = N - n;
      s.Modifie = true;
      g.ports().durations->Comptage();
      // The inner max keeps the bounds of clamp in order when the last row has gone: an empty song
      // puts the cursor on row 1.
      s.LigneCurseur = std::clamp(g.AncreSelection(), 1, std::max(s.NbreLignes, 1));
      if (s.LigneCurseur == g.BoutSelection()) g.setSelectionActive(false);
      k.setSaisieEnCours(0);
    }
  }

  g.selectionnerLigne(s.LigneCurseur);
  // While count updates are suspended, the counters, the repositioning and the situation display
  // are all skipped; the rows themselves are already deleted.
  if (durees_.MajComptesSuspendue()) return;
  rafraichirCompteurs();
  int32_t ligne = std::clamp(premiereSupprimee, 1, std::max(s.NbreLignes, 1));
  g.Positionner(ligne);
  g.selectionnerLigne(s.LigneCurseur);
  situation(s.LigneCurseur);
  // On a bar line the cursor is set one row back so that Descendre starts from the row above it.
  if (tl::startsWithTrimmed(s.table.get(s.LigneCurseur, 1), "!")) {
    --s.LigneCurseur;
    durees_.Descendre();
  }
}

void GrilleDurees::cadence() {
  if (!touches_.drapeaux().ToucheRepetee) return;
  tl::Song& s = app_.song;
  grid::WorkGrid& g = grille_;
  g.EffacerRougePaint();
  const std::string c1 = s.table.get(s.LigneCurseur, 1);
  // Toggles the "<>" ending: "!" becomes "!<>" and "!<>" becomes "!" again, with outer blanks
  // trimmed both ways. On any other row the text stays, but the numbering and the move down below
  // still run.
  if (tl::startsWithTrimmed(c1, "!")) {
    const std::string_view t = tl::trim(c1);
    if (finitPar(t, "<>")) {
      s.table.set(s.LigneCurseur, 1, std::string(t.substr(0, t.size() - 2)));
    } else {
      g.EffacerRougePaint();
      s.table.set(s.LigneCurseur, 1, std::string(t) + "<>");
      if (s.table.get(s.LigneCurseur, 3) == "Mes?") s.table.set(s.LigneCurseur, 3, "");
    }
    s.Modifie = true;
  }
  // The flag that let this call in is cleared here, so it has to be set again before another
  // toggle.
  touches_.setToucheRepetee(false);
  g.setPeintureGrilleEnCours(true);
  g.ports().durations->Comptage();
  g.setPeintureGrilleEnCours(false);
  durees_.Descendre();
}

void GrilleDurees::dieseBemolHorsMesure() {
  if (tl::trim(col(app_.song.LigneCurseur, 1)) != "M") dieseBemol(app_, grille_);
}

void GrilleDurees::bemolMuet() {
  voix_.AnnonceFaite = true;
  voix_.BemolMuet = !voix_.BemolMuet;
}

}  // namespace durations
