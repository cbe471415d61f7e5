// Note labels in the song table, the counts line under the grid and the
// durations grid's help label.
#include "context/Context.h"
#include "common/NoteNames.h"
#include "grid/GridText.h"
#include "grid/WorkGrid.h"

namespace grid {

// The label works both ways. Coming in, the text "incrementer" asks for the cursor's row; any
// other text means LigneCourante. Going out, it holds the note's name. The request is kept in
// EcrireAuCurseur_ first, because the name then overwrites it. A note of 128 or more returns at
// once, its label untouched.
void WorkGrid::NoteString(int32_t& note, std::string& label) {
  if (note >= 128) return;
  tl::Song& s = app_.song;
  const int e = app_.screen.EcranCourant;
  EcrireAuCurseur_ = label == "incrementer";
  if (note == 127 && (e == app::EcranDurees || e == app::EcranCalculEvenements)) {
    label = "127 " + app_.texts[152];
  } else {
    label = tl::libelleNote(note, NomsLettres_, NomsBemols_);
  }
  NomNoteCourante_ = label;
  if (e == app::EcranExtremesBasses) {
    // no destination
  } else if (e == app::EcranTranspositionZone) {
    app_.form.ctl("lstPiste", 0).items.push_back(label);
  } else if (e == app::EcranClefInconnue) {
    ports_.pitch->ajouterNoteClefInconnue(label);
  } else {
    const int32_t ligne = EcrireAuCurseur_ ? s.LigneCurseur : s.LigneCourante;
    // An equal label is not rewritten, so that showing a note again does not mark the song as
    // modified. A row outside the table is skipped.
    if (s.table.valid(ligne, 1) && s.table.cell(ligne, 1) != label) {
      s.table.cell(ligne, 1) = label;
      s.Modifie = true;
    }
  }
  EcrireAuCurseur_ = false;
}

int32_t WorkGrid::NbreNote() const {
  const tl::Song& s = app_.song;
  const int e = app_.screen.EcranCourant;
  // The row count can exceed what the table holds, so the smaller of the two bounds the count.
  const int32_t n = std::min(s.NbreLignes, s.table.upperRow());
  // From the song's row index: the count line asks at every cursor move and
  // after every edit.
  if (e == app::EcranVelocites) return s.rowKinds().count(tl::Song::kNoteEvent, 1, n);
  if (e == app::EcranDurees || e == app::EcranEcoute || e == app::EcranCalculEvenements ||
      e == app::EcranSaisieSouris || e == app::EcranSaisiePiano)
    return s.rowKinds().count(tl::Song::kNoteNumber, 1, n);
  return 0;
}

std::string WorkGrid::ligneCompteurs() {
  const app::Texts& t = app_.texts;
  return t[74] + std::to_string(app_.song.NbreLignes) + "  -  " + std::to_string(NbreNote()) + t[75] + "  -  " +
         ports_.durations->NbreMesures() + " mesures";
}

// The label may be null: with the pane hidden, TexteAideGrille_ is still refreshed. With the pane
// visible it keeps its former text.
void WorkGrid::afficherAideGrille(plat::Control* label) {
  if (app_.form.ctl("Picture4").visible) {
    if (label) label->caption = app_.texts[829];
    return;
  }
  TexteAideGrille_ = app_.texts[186] + app_.texts[319];
  if (label) {
    label->r.height = 5650;
    label->caption = TexteAideGrille_;
  }
}

}  // namespace grid
