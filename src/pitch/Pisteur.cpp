/*
 * Puts the questions that share one track dialog: the extreme notes of an import, time signatures
 * that differ between tracks, the melody tracks, whole bars to select, and the transposition out
 * of an unfamiliar clef. Each entry method calls charger(), lays out model_, then calls montrer(),
 * which hands the dialog the model and this object as its controller. The dialog's answers come
 * back through ok(), cancel(), closeBox(), clefClicked() and checkClicked(), which leave their
 * results in members that the entry method reads once montrer() returns. The clef question runs
 * three steps in one open dialog, and the current screen tells ok() which step it is on. fermer()
 * goes back to the screen that charger() noted.
 */
#include "pitch/Pisteur.h"

#include <algorithm>
#include <cstdlib>

#include "context/Context.h"
#include "common/NoteNames.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace pitch {

namespace {

constexpr int kMaxCases = 90;
// The melody tracks: a box for each note track a MIDI import takes.
constexpr int kMaxCasesMelodie = 128;
// The clef note list holds these notes in order, so list index i stands for note 43 + i; index 28
// is note 71. The index tables in clefClicked() rely on this start.
constexpr int kPremiereNoteClef = 43, kDerniereNoteClef = 79;
// Indexed by the position in the clef list (Sol, Fa, Ut); the tables in clefClicked() and
// okClefConnue() use the same order, so a change here must be made in all of them.
const char* const kClefs[3] = {"sol", "fa", "ut"};

// The question of the unfamiliar-clef step when the choice is a familiar
// clef's own reference note.
const char* const kQuestionClefConnue =
    "Cette clef et cette note sont celles d'une clef connue. Continuer quand même ?";

int pct(double part, int total) { return static_cast<int>(part * total); }

bool noteNoire(int note) {
  const int c = note % 12;
  return c == 1 || c == 3 || c == 6 || c == 8 || c == 10;
}

// "K#n" gives n, "Kb n" gives -n; `lue` tells whether the row is one of them.
int armatureDeLigne(std::string_view col1, bool& lue) {
  // "K#2" gives 2 and "Kb 3" gives -3. A K row with no digit after the sign gives 0 with `lue`
  // false, which lets okTransposition() tell it from a real signature.
  std::string_view c = tl::trimLeft(col1);
  lue = false;
  if (c.size() < 2 || c[0] != 'K' || (c[1] != '#' && c[1] != 'b')) return 0;
  std::string_view reste = tl::trimLeft(c.substr(2));
  if (reste.empty() || reste[0] < '0' || reste[0] > '9') return 0;
  lue = true;
  const int n = static_cast<int>(tl::ValInt(reste));
  return c[1] == '#' ? n : -n;
}

// A bar number typed in a box: empty or not a number counts as 1.
int mesureTapee(const std::string& texte) {
  // The sign is stripped from a copy just to test that a digit follows; the value is read from the
  // full text, so "-3" stays -3 while "abc", "+" and "- 3" give 1.
  std::string_view t = tl::trimLeft(texte);
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  if (t.empty() || t[0] < '0' || t[0] > '9') return 1;
  return static_cast<int>(tl::ValInt(texte));
}

}  // namespace

Pisteur::Pisteur(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches)
    : app_(app), grille_(grille), touches_(touches) {
  // The key signature reached by going up 0 to 11 semitones from C, flats negative: 2 semitones
  // give D with 2 sharps, 3 give E flat with -3. The constructor repeats it four times over
  // indexes 1 to 48, so that Armat() can step either way from the second octave without wrapping.
  static constexpr int kTonalites[12] = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
  for (int i = 0; i < 48; ++i) ArmaturesChromatiques[static_cast<size_t>(i + 1)] = kTonalites[i % 12];
}

// --- Common -----------------------------------------------------------------

int Pisteur::largeurEcran() const {
  // Falls back to 18000 twips when the surface has no width yet, so that the layouts computed as
  // shares of the screen do not collapse to zero.
  return app_.surface.LargeurEcranTwips > 0 ? static_cast<int>(app_.surface.LargeurEcranTwips) : 1200 * 15;
}
int Pisteur::hauteurEcran() const {
  return app_.surface.HauteurEcranTwips > 0 ? static_cast<int>(app_.surface.HauteurEcranTwips) : 800 * 15;
}

std::string Pisteur::enLangue(const char* fr, const char* nl, const char* en) const {
  return app_.Langue == 1 ? nl : app_.Langue == 2 ? en : fr;
}

void Pisteur::charger(Mode mode) {
  model_ = plat::TrackDialogModel{};
  mode_ = mode;
  grille_.setFocusBlocNotes("");
  // Noted before a question changes the screen. fermer() returns to it, and the OK handlers read
  // it to know which screen the question was asked from.
  app_.screen.EcranRetourAide = app_.screen.EcranCourant;
  RappelFait = false;
  model_.iconPath = (app_.svc.paths.programDir / "Trelludio.ico").string();
  model_.clefs.visible = model_.notes.visible = false;
  model_.cancel.caption = app_.texts[495];
}

// The callers read their result members on the very next line, so this must not return before the
// dialog is answered.
void Pisteur::montrer() { app_.svc.dialogs.trackDialog(model_, *this); }

void Pisteur::fermer() { app_.screen.set(app_.screen.EcranRetourAide); }

// A row or column outside the table reads as an empty string, so the row walks below need no
// bounds test of their own. The result refers to the cell itself: take what is needed from it
// before that cell is rewritten.
const std::string& Pisteur::col(int32_t r, int c) const {
  static const std::string vide;
  const tl::TableGrille& t = app_.song.table;
  return t.valid(r, c) ? t.cell(r, c) : vide;
}

// --- Extreme notes of a MIDI file ---------------------------------------------

bool Pisteur::choisirBornes(const std::array<int, 6>& notesBasses, const std::array<int, 6>& notesHautes,
                            int& borneBasse, int& borneHaute) {
  charger(Mode::Extremes);
  // The bounds stay 0 until okExtremes() copies a selected note into them, so Cancel, or a frame
  // left without a choice, makes the function return false.
  BorneBasseImport = BorneHauteImport = 0;
  plat::TrackDialogModel& m = model_;
  const int W = pct(0.8, largeurEcran()), H = pct(0.9, hauteurEcran());
  // Rectangles in this model are given as top, left, height, width, in twips.
  m.window = {0, pct(0.05, largeurEcran()), H, W};
  m.caption = enLangue("Notes extrêmes du fichier importé", "Extreme noten van het geïmporteerde bestand",
                       "Extreme notes of the imported file");
  m.label = app_.texts[477];
  m.labelRect = {0, 100, 3000, W - 200};
  const int largeur1 = W / 2 - 400;
  m.frame1 = {app_.texts[478], true, {pct(0.4, H), 200, pct(0.55, H), largeur1}, {}, {}, app_.taille(10), -1};
  const int reste = W - (200 + largeur1);
  m.frame2 = {app_.texts[479], true, {pct(0.4, H), 200 + largeur1 + 200, pct(0.55, H), reste - 400}, {}, {},
              app_.taille(10), -1};
  // The notes kept go into these vectors in the order of their option buttons, because
  // okExtremes() finds the note by the selected index. Filter here, before remplir builds the
  // options, or the two would no longer line up.
  optionsBasses_.clear();
  optionsHautes_.clear();
  for (int n : notesBasses)
    if (n < 25000) optionsBasses_.push_back(n);
  for (int n : notesHautes)
    if (n >= 0) optionsHautes_.push_back(n);
  auto remplir = [this](plat::TrackDialogModel::Frame& f, const std::vector<int>& notes) {
    for (size_t k = 0; k < notes.size(); ++k) {
      f.options.push_back(tl::libelleNote(notes[k], grille_.NomsLettres(), grille_.NomsBemols()));
      f.optionRects.push_back({400 + 500 * static_cast<int>(k), 100, 300, f.r.width - 300});
    }
  };
  remplir(m.frame1, optionsBasses_);
  remplir(m.frame2, optionsHautes_);
  m.ok.r = {pct(0.25, H), pct(0.2, W), pct(0.1, H), pct(0.1, W)};
  m.cancel.r = {pct(0.25, H), pct(0.7, W), pct(0.1, H), pct(0.1, W)};
  montrer();
  borneBasse = BorneBasseImport;
  borneHaute = BorneHauteImport;
  return borneBasse != 0 && borneHaute != 0;
}

// The two frames are read separately: a selection of -1 leaves its own bound at 0 and does not
// stop the other from being set.
void Pisteur::okExtremes() {
  const int b = model_.frame1.selected, h = model_.frame2.selected;
  if (b >= 0 && b < static_cast<int>(optionsBasses_.size())) BorneBasseImport = optionsBasses_[static_cast<size_t>(b)];
  if (h >= 0 && h < static_cast<int>(optionsHautes_.size())) BorneHauteImport = optionsHautes_[static_cast<size_t>(h)];
}

// --- Time signatures ----------------------------------------------------------

bool Pisteur::mesuresDifferentes(const MesuresPisteur& mesures) {
  charger(Mode::Mesures);
  mesures_ = mesures;
  // Entries beyond the arrays given do not exist.
  const int nEntrees = static_cast<int>(std::min({mesures_.LignesMesurePisteur.size(),
                                                  mesures_.NumerateursPisteur.size(),
                                                  mesures_.DenominateursPisteur.size()})) - 1;
  // Entries are used by index up to the count itself, so the shortest array sets the limit at its
  // size less one: 5 elements allow a count of 4. Empty arrays give -1, raised to 0 so that the
  // bounds of the clamp stay in order.
  mesures_.NbreMesuresPisteur = std::clamp(mesures_.NbreMesuresPisteur, 0, std::max(nEntrees, 0));
  mesuresRecrites_ = false;
  plat::TrackDialogModel& m = model_;
  m.caption = enLangue("M différents dans pistes différentes", "Verschillende M in verschillende sporen",
                       "Different M in different tracks");
  m.label = enLangue(
      "Si pour une même mesure, il y a un Time Signature (mesure) de valeurs différentes "
      "dans les différentes pistes, la durée de ces mesures n'est pas la même, et lorsque "
      "nous allons écouter, il y aura un décalage entre les pistes. \n\n"
      "Les cases à cocher ci-dessous donnent la ligne où vous avez tapé F7 sur un M ainsi que les M "
      "correspondants dans les autres pistes "
      "ainsi que la valeur du Time Signature (mesure) à cet endroit. \n\n"
      "Cochez la valeur de Time Signature qui doit être d'application "
      "dans toutes les pistes. \n\n"
      "Le menu Ecouter et le menu Velo adapteront les durées des notes.",
      "Als er voor eenzelfde maat in de verschillende sporen een Time Signature (maat) met verschillende "
      "waarden staat, is de duur van die maten niet gelijk, en bij het beluisteren zullen de sporen "
      "verschuiven. \n\n"
      "De selectievakjes hieronder geven de regel waar u F7 op een M hebt getypt, de overeenkomstige M "
      "in de andere sporen en de waarde van de Time Signature (maat) op die plaats. \n\n"
      "Vink de waarde van de Time Signature aan die in alle sporen moet gelden. \n\n"
      "Het menu Ecouter en het menu Velo zullen de duur van de noten aanpassen.",
      "If, for one bar, the tracks hold Time Signatures (bars) of different values, those bars do not last "
      "the same time, and when we listen the tracks will drift apart. \n\n"
      "The check boxes below give the row where you typed F7 on an M, the matching M in the other tracks "
      "and the value of the Time Signature (bar) there. \n\n"
      "Tick the Time Signature value that must apply in all tracks. \n\n"
      "The Ecouter menu and the Velo menu will adapt the durations of the notes.");
  m.labelRect = {50, 100, 2000, 10000};
  const int n = std::min(mesures_.NbreMesuresPisteur, kMaxCases);
  m.checks.assign(static_cast<size_t>(std::max(n, 0) + 1), {});
  // Boxes keep the index of their entry, starting at 2; okMesures() and checkClicked() start there
  // too.
  for (int i = 2; i <= n; ++i) {
    plat::TrackDialogModel::Check& c = m.checks[static_cast<size_t>(i)];
    const size_t e = static_cast<size_t>(i);
    c.caption = std::to_string(mesures_.LignesMesurePisteur[e]) + "  " +
                std::to_string(mesures_.NumerateursPisteur[e]) + "/" + std::to_string(mesures_.DenominateursPisteur[e]);
    c.visible = true;
    // Columns of ten boxes, filled downwards: box 12 has i - 1 = 11, so it sits in the second row
    // of the second column, at top 2500 and left 1100.
    c.r = {2000 + 500 * ((i - 1) % 10), 100 + 1000 * ((i - 1) / 10), 400, 1000};
    // The entry of a track lies one index past its number: with the cursor in track 3, box 4 opens
    // ticked.
    c.checked = i == mesures_.PisteCurseurMesures + 1;
  }
  const int W = 14000;
  m.window = {0, 0, 10000, W};
  m.placement = plat::TrackDialogModel::Placement::CentreOwner;
  m.ok.r = {50, W - 1400, 500, 1200};
  m.cancel.r = {700, W - 1400, 500, 1200};
  montrer();
  return mesuresRecrites_;
}

void Pisteur::okMesures() {
  const int n = std::min(mesures_.NbreMesuresPisteur, kMaxCases);
  int coche = 0;
  for (int i = 2; i <= n && coche == 0; ++i)
    if (model_.checks[static_cast<size_t>(i)].checked) coche = i;
  // With no box ticked the table is left alone and mesuresDifferentes() returns false.
  if (coche == 0) return;
  const std::string valeur = std::to_string(mesures_.NumerateursPisteur[static_cast<size_t>(coche)]) + "/" +
                             std::to_string(mesures_.DenominateursPisteur[static_cast<size_t>(coche)]);
  tl::Song& s = app_.song;
  // This goes through all the entries, not just the first 90 that have a box, so the chosen value
  // also reaches the tracks that could not be shown.
  for (int e = 2; e <= mesures_.NbreMesuresPisteur; ++e) {
    const int32_t ligne = mesures_.LignesMesurePisteur[static_cast<size_t>(e)];
    if (ligne <= 0 || ligne > s.NbreLignes || !s.table.valid(ligne, 3)) continue;
    // The old value moves to column 3 before column 2 is overwritten; the other way round it would
    // be lost.
    s.table.cell(ligne, 3) = s.table.cell(ligne, 2);
    s.table.cell(ligne, 2) = valeur;
    mesuresRecrites_ = true;
  }
  // The rewritten time signatures are work to save.
  if (mesuresRecrites_) s.Modifie = true;
}

// --- Melody tracks --------------------------------------------------------------

bool Pisteur::pistesMelodie(int DernierePisteMidi) {
  charger(Mode::Melodie);
  melodieChoisie_ = false;
  plat::TrackDialogModel& m = model_;
  const int n = std::clamp(DernierePisteMidi, 0, kMaxCasesMelodie);
  // One flag per track, indexed by track number, with index 0 unused. The flags stay 0 unless
  // okMelodie() copies the boxes.
  PistesChoisies.assign(static_cast<size_t>(n + 1), 0);
  m.caption = enLangue("Pistes FM et FA", "Sporen FM en FA", "FM and FA tracks");
  m.cancel.visible = false;
  m.label = app_.texts[316];
  m.labelRect = {0, 100, 700, 3000};
  m.checks.assign(static_cast<size_t>(n + 1), {});
  for (int i = 1; i <= n; ++i) {
    plat::TrackDialogModel::Check& c = m.checks[static_cast<size_t>(i)];
    c.caption = std::to_string(i);
    c.visible = true;
    c.r = {900 + 500 * ((i - 1) % 10), 100 + 1000 * ((i - 1) / 10), 400, 1000};
    c.checked = i == 1;
  }
  // 60 tracks give 1000 * 4 + 3000 = 7000. Up to 12 tracks the formula gives 3000, and the width
  // is set to 5000 instead.
  int W = 1000 * ((n - 1) / 12) + 3000;
  if (W < 4000) W = 5000;
  // Past 90 tracks the columns of ten boxes outgrow that width: the window
  // takes them all (13 columns, 880 pixels, for 128 tracks).
  if (n > kMaxCases) W = std::max(W, 1000 * ((n + 9) / 10) + 200);
  m.window = {0, 0, 6500, W};
  m.placement = plat::TrackDialogModel::Placement::CentreScreen;
  m.ok.r = {0, W - 1400, 500, 1200};
  montrer();
  return melodieChoisie_;
}

void Pisteur::okMelodie() {
  const int e = app_.screen.EcranRetourAide;
  // Asked from another screen, OK records no track: the dialog still closes, and pistesMelodie()
  // returns false.
  if (e != app::EcranDurees && e != app::EcranImportMidi) return;
  for (size_t i = 1; i < PistesChoisies.size() && i < model_.checks.size(); ++i)
    PistesChoisies[i] = model_.checks[i].checked ? 1 : 0;
  grille_.setFocusBlocNotes("Bon");
  melodieChoisie_ = true;
}

// --- Whole bars -------------------------------------------------------------------

bool Pisteur::selectionMesures() {
  charger(Mode::Selection);
  selectionFaite_ = false;
  disposerSelection();
  montrer();
  return selectionFaite_;
}

// Also the last step of the clef question, reached with that dialog still open. This is why it
// hides the lists and replaces the buttons and label that the earlier steps laid out.
void Pisteur::disposerSelection() {
  plat::TrackDialogModel& m = model_;
  m.caption = enLangue("Sélectionner des mesures entières", "Volledige maten selecteren", "Select whole bars");
  m.frame1.visible = m.frame2.visible = false;
  m.checks.clear();
  m.clefs.visible = m.notes.visible = false;
  const int H = pct(0.6, hauteurEcran()), W = pct(0.3, largeurEcran());
  m.window = {500, pct(0.6, largeurEcran()), H, W};
  m.placement = plat::TrackDialogModel::Placement::Absolute;
  m.label = app_.texts[682];
  m.labelRect = {0, pct(0.05, W), H / 2, pct(0.75, W)};
  m.labelBorder = false;
  m.cancel = {app_.texts[495], true, {pct(0.7, H), pct(0.7, W), pct(0.1, H), pct(0.2, W)}};
  m.ok = {"ok", true, {pct(0.55, H), pct(0.7, W), pct(0.1, H), pct(0.2, W)}};
  m.debut = {"", true, {pct(0.55, H), pct(0.05, W), pct(0.1, H), pct(0.2, W)}, app_.texts[683], true,
             {pct(0.65, H), pct(0.05, W), pct(0.2, H), pct(0.2, W)}};
  m.fin = {"", true, {pct(0.55, H), pct(0.4, W), pct(0.1, H), pct(0.2, W)}, app_.texts[684], true,
           {pct(0.65, H), pct(0.4, W), pct(0.2, H), pct(0.2, W)}};
  // When a range of rows is already chosen, the boxes open with the bars of its two ends. A bar of
  // 0 means that no bar line was found above, and the box is left empty, which mesureTapee() reads
  // as 1.
  if (touches_.DebutSelectionMesures() >= 1 && touches_.FinSelectionMesures() >= 1) {
    m.debut.text = std::to_string(mesureDeLigne(touches_.DebutSelectionMesures()));
    m.fin.text = std::to_string(mesureDeLigne(touches_.FinSelectionMesures()));
    if (m.debut.text == "0") m.debut.text.clear();
    if (m.fin.text == "0") m.fin.text.clear();
  }
}

// The bar number of a row: that of the nearest bar line at or above it; 0
// when a track start or row 1 comes first.
int Pisteur::mesureDeLigne(int32_t ligne) const {
  for (int32_t r = std::min(ligne, app_.song.NbreLignes); r >= 1; --r) {
    if (tl::startsWithTrimmed(col(r, 1), "!")) return static_cast<int>(tl::ValInt(col(r, 2)));
    if (tl::trim(col(r, 1)) == "P") return 0;
  }
  return 0;
}

int32_t Pisteur::debutPiste(int32_t ligne) const {
  // Row 1 is the answer when no "P" row lies above. The upper bound is kept at 1 or more because
  // std::clamp needs its bounds in order even when the song has no rows.
  int32_t r = std::clamp<int32_t>(ligne, 1, std::max(app_.song.NbreLignes, 1));
  while (r > 1 && tl::trim(col(r, 1)) != "P") --r;
  return r;
}

bool Pisteur::trouverMesures(int premiere, int derniere, int mesureDepart, int32_t& debut, int32_t& fin) const {
  const tl::Song& s = app_.song;
  const int32_t N = std::min(s.NbreLignes, s.table.upperRow());
  // On the velocity screen the walk covers the whole table, with "F1E" in column 2 and the bar
  // number in column 3. Elsewhere it stays inside the cursor's track, with "!" in column 1 and the
  // number in column 2.
  const bool velocites = app_.screen.EcranRetourAide == app::EcranVelocites;
  const int32_t p = velocites ? 1 : debutPiste(s.LigneCurseur);
  // The row that starts bar `mesure`: found, or where the walk stopped (the
  // next track start or past the table) when not.
  auto chercher = [&](int mesure, int32_t& ligne) {
    // The starting bar is not searched for: it begins on the row after the track start.
    // okSelection() passes 1 for it and okTransposition() passes 0, so there bar 0 is the music
    // before the first bar line.
    if (mesure == mesureDepart) {
      ligne = p + 1;
      return true;
    }
    for (int32_t r = p + 1; r <= N; ++r) {
      if (!velocites && tl::trim(col(r, 1)) == "P") {
        ligne = r;
        return false;
      }
      const bool barre = velocites ? tl::startsWithTrimmed(col(r, 2), "F1E") : tl::startsWithTrimmed(col(r, 1), "!");
      if (barre && tl::ValInt(col(r, velocites ? 3 : 2)) == mesure) {
        ligne = r;
        return true;
      }
    }
    ligne = N + 1;
    return false;
  };
  if (!chercher(premiere, debut)) return false;
  // The end: the bar after the last, else the end of the track or table.
  if (!chercher(derniere + 1, fin) && velocites) return false;
  return true;
}

void Pisteur::okSelection() {
  tl::Song& s = app_.song;
  grid::WorkGrid& g = grille_;
  const bool velocites = app_.screen.EcranRetourAide == app::EcranVelocites;
  if (!velocites) g.selectionnerLigne(s.LigneCurseur);
  int32_t debut = 0, fin = 0;
  const bool trouve = trouverMesures(mesureTapee(model_.debut.text), mesureTapee(model_.fin.text), 1, debut, fin);
  // Bars typed in reverse order, such as 8 to 3, are both found but give an empty range, which
  // ends in the beep below. Outside the velocity screen a first bar that is not found changes
  // nothing more and makes no sound.
  if (trouve && debut < fin) {
    g.selectionner(debut, fin - 1);
    selectionFaite_ = true;
  } else if (trouve || velocites) {
    app_.svc.dialogs.beep();
  }
}

// --- Clef transposition ---------------------------------------------------------------

void Pisteur::transpositionClef() {
  charger(Mode::Clef);
  disposerClef();
  montrer();
}

void Pisteur::disposerClef() {
  plat::TrackDialogModel& m = model_;
  m.caption = "Transposer un encodage au piano (ou clavier du PC) fait dans une clef peu connue";
  const int H = pct(0.8, hauteurEcran()), W = pct(0.8, largeurEcran());
  m.window = {500, 500, H, W};
  m.frame1.visible = m.frame2.visible = false;
  m.cancel = {app_.texts[495], true, {pct(0.7, H), pct(0.8, W), 700, 1000}};
  m.ok = {"ok", true, {pct(0.6, H), pct(0.8, W), 700, 1000}};
  m.clefs = {{"Sol", "Fa", "Ut"}, true, {pct(0.6, H), pct(0.2, W), pct(0.2, H), pct(0.2, W)}, -1, 0};
  m.notes = {{}, true, {pct(0.6, H), pct(0.5, W), pct(0.2, H), pct(0.2, W)}, -1, 0};
  m.debut = {};
  m.fin = {};
  m.debut.label = app_.texts[713];
  m.checks.clear();
  m.label = app_.texts[685] + "\n" + app_.texts[686] + "\n" + app_.texts[687];
  m.labelRect = {100, 100, pct(0.55, H), pct(0.9, W)};
  m.labelBorder = true;
  // Must come before the loop that fills the note list, and it also makes ok() treat the next
  // click as the answer to the unfamiliar-clef step.
  app_.screen.set(app::EcranClefInconnue);
  // The grid's note labels land in the note list on this screen.
  for (int32_t k = kPremiereNoteClef; k <= kDerniereNoteClef; ++k) {
    int32_t note = k;
    std::string label;
    grille_.NoteString(note, label);
  }
  // A first use preselects Ut with note 71, index 28, the list scrolled to index 24. Later uses
  // recall the last choice, again with four lines above it.
  if (ClefPeuConnueChoisie < 0)
    selectionnerClefNote(2, 71 - kPremiereNoteClef, 24);
  else
    selectionnerClefNote(ClefPeuConnueChoisie, NotePeuConnueChoisie, NotePeuConnueChoisie - 4);
  m.focus = "lstClef";
}

// Out-of-range indexes are brought back into the lists: recalling note index 2 asks for a first
// line of -2 and gets 0. An empty note list leaves no selection.
void Pisteur::selectionnerClefNote(int clef, int note, int premiere) {
  model_.clefs.selected = std::clamp(clef, 0, 2);
  const int n = static_cast<int>(model_.notes.items.size());
  model_.notes.selected = n == 0 ? -1 : std::clamp(note, 0, n - 1);
  model_.notes.topIndex = std::clamp(premiere, 0, std::max(n - 1, 0));
}

void Pisteur::clefClicked() {
  if (mode_ != Mode::Clef) return;
  const int c = model_.clefs.selected;
  if (c < 0 || c > 2) return;
  // The note and first line preselected by each clef: on the unfamiliar
  // step, and on the familiar one when nothing was chosen there before.
  static constexpr int kInconnue[3][2] = {{4, 0}, {31, 27}, {28, 24}};
  static constexpr int kConnue[3][2] = {{24, 20}, {10, 6}, {17, 13}};
  const int e = app_.screen.EcranCourant;
  // On the familiar step an earlier choice is recalled once, whatever clef was clicked; RappelFait
  // then lets later clicks through, until charger() clears it for the next dialog.
  if (e == app::EcranClefConnue && ClefConnueChoisie < 0) {
    selectionnerClefNote(c, kConnue[c][0], kConnue[c][1]);
  } else if (e == app::EcranClefConnue && !RappelFait) {
    selectionnerClefNote(ClefConnueChoisie, NoteConnueChoisie, NoteConnueChoisie - 4);
    RappelFait = true;
  } else if (e == app::EcranClefInconnue || e == app::EcranClefConnue) {
    selectionnerClefNote(c, kInconnue[c][0], kInconnue[c][1]);
  }
}

bool Pisteur::okClefInconnue() {
  const int c = model_.clefs.selected, n = model_.notes.selected;
  if (c < 0 || c > 2 || n < 0 || n >= static_cast<int>(model_.notes.items.size())) return false;
  NotePeuConnue = static_cast<int>(tl::ValInt(model_.notes.items[static_cast<size_t>(n)]));
  ClefPeuConnue = kClefs[c];
  if ((ClefPeuConnue == "sol" && NotePeuConnue == 67) || (ClefPeuConnue == "fa" && NotePeuConnue == 53)) {
    // Only Yes goes on; No, or the box closed unanswered, stays on this step.
    if (app_.svc.dialogs.message(kQuestionClefConnue, plat::Buttons::YesNo, app_.texts[679], plat::Icon::Question) !=
        plat::Answer::Yes)
      return false;
  }
  // Stored after the confirmation, so a refused choice is not the one recalled next time.
  // okClefConnue() also needs this index to pick its correction row.
  ClefPeuConnueChoisie = c;
  NotePeuConnueChoisie = n;
  model_.label = app_.texts[681];
  app_.screen.set(app::EcranClefConnue);
  // Selecting "Sol" preselects as a click on it does.
  model_.clefs.selected = 0;
  model_.focus = "lstClef";
  clefClicked();
  // False keeps the dialog open: the same window now shows the familiar-clef step.
  return false;
}

bool Pisteur::okClefConnue() {
  const int c = model_.clefs.selected, n = model_.notes.selected;
  if (c < 0 || c > 2 || n < 0 || n >= static_cast<int>(model_.notes.items.size())) return false;
  NoteConnue = static_cast<int>(tl::ValInt(model_.notes.items[static_cast<size_t>(n)]));
  ClefConnue = kClefs[c];
  // The same note written in the two clefs: rows unfamiliar, columns familiar
  // (sol, fa, ut).
  static constexpr int kCorrection[3][3] = {{0, 14, 7}, {-14, 0, -7}, {-7, 7, 0}};
  // Example: note 71 in Ut against note 67 in Sol takes the correction -7, so the familiar note
  // becomes 60 and the gap is 71 - 60 = 11. okTransposition() subtracts that gap from each note.
  NoteConnue += kCorrection[ClefPeuConnueChoisie][c];
  EcartTransposition = NotePeuConnue - NoteConnue;
  // The same clef, or notes that are already the same: nothing to transpose.
  if (ClefPeuConnueChoisie == c || EcartTransposition == 0) {
    fermer();
    return true;
  }
  ClefConnueChoisie = c;
  NoteConnueChoisie = n;
  grille_.setSelectionDollar("$");
  disposerSelection();
  model_.focus = "txtNMesDebut";
  // From here ok() calls okTransposition() with the bars typed in the boxes just laid out.
  app_.screen.set(app::EcranMesuresTransposition);
  return false;
}

int16_t Pisteur::Armat(int32_t ArmatureOriginale, int32_t Transposition) const {
  if (Transposition == 0) return static_cast<int16_t>(ArmatureOriginale);
  int32_t a = ArmatureOriginale;
  // The table holds signatures from -5 to 6, so the three others are replaced by their enharmonic
  // equals, or the search below would find nothing.
  if (a == -6) a = 6;
  else if (a == 7) a = -5;
  else if (a == -7) a = 5;
  // Starting in the second octave leaves room to go down 12 semitones. Example: 2 sharps moved up
  // 3 are found at index 15, and index 18 holds -1, which is D going to F. A step outside the
  // table returns the original signature.
  for (int j = 13; j <= 48; ++j) {
    if (ArmaturesChromatiques[static_cast<size_t>(j)] != a) continue;
    const int64_t k = int64_t{j} + Transposition;
    if (k >= 1 && k <= 48) return static_cast<int16_t>(ArmaturesChromatiques[static_cast<size_t>(k)]);
    break;
  }
  return static_cast<int16_t>(ArmatureOriginale);
}

// NoteString takes no row and works on song.LigneCourante, so the row is lent to it for the call
// and then put back.
void Pisteur::relabel(int32_t ligne, int32_t note) {
  tl::Song& s = app_.song;
  const int32_t courante = s.LigneCourante;
  s.LigneCourante = ligne;
  std::string label;
  grille_.NoteString(note, label);
  s.LigneCourante = courante;
}

void Pisteur::okTransposition() {
  tl::Song& s = app_.song;
  grid::WorkGrid& g = grille_;
  int32_t debut = 0, fin = 0;
  bool trouve = false;
  // Rows already chosen win over the bars typed in the boxes. Their end is inclusive, hence the 1
  // added to match the exclusive end that trouverMesures() gives.
  if (touches_.DebutSelectionMesures() >= 1 && touches_.FinSelectionMesures() >= 1) {
    // The rows offered, the last one included.
    debut = touches_.DebutSelectionMesures();
    fin = touches_.FinSelectionMesures() + 1;
    touches_.choisirMesures(0, 0);
    g.selectionnerLigne(g.AncreSelection());
    trouve = true;
  } else {
    trouve = trouverMesures(mesureTapee(model_.debut.text), mesureTapee(model_.fin.text), 0, debut, fin);
  }
  if (trouve) touches_.choisirMesures(debut, touches_.FinSelectionMesures());
  fin = std::min(fin, s.NbreLignes + 1);
  if (!trouve || debut >= fin || debut < 1) {
    // Nothing has been changed in the notes at this point; ok() still closes the dialog after the
    // beep.
    app_.svc.dialogs.beep();
    return;
  }
  // The transposition within an octave, toward C, and the key it reaches.
  int t = std::abs(EcartTransposition);
  while (t > 12) t -= 12;
  // The sign is turned round because the notes go down by a positive gap. A gap of 14 becomes 2,
  // then -2, and Armat(0, -2) gives -2, the signature of B flat.
  if (EcartTransposition >= 0) t = -t;
  TranspositionReduite = t;
  ArmatureAtteinte = Armat(0, t);
  const int a = ArmatureAtteinte;

  auto noteDe = [&](int32_t r) { return static_cast<int32_t>(tl::CLng(tl::Val(col(r, 1)))); };
  // First pass: move the notes by the gap and bring them onto white keys, so that the second pass
  // can add the accidentals of the key signature from a clean start. Rows whose first column does
  // not read as 1 to 126 are passed over.
  for (int32_t r = debut; r < fin; ++r) {
    const int32_t k = noteDe(r);
    if (k < 1 || k > 126) continue;
    int32_t nk = k - EcartTransposition;
    if (nk < 1 || nk > 126) continue;
    // A black key goes to the white key above when the key reached has flats, otherwise to the one
    // below. With a gap of 11, whose key is -5, note 72 lands on 61 and becomes 62.
    if (noteNoire(nk)) nk += a < 0 ? 1 : -1;
    // Note 126 is a black key: raised to 127 it would leave the range, so it comes back to 125,
    // the white key below.
    if (nk > 126) nk -= 2;
    relabel(r, nk);
    s.Modifie = true;
  }

  // The key signature in force at the first row, then those of the range.
  int armature = 0;
  // The walk up ends at the nearest K row, track start or row 1; the last two count as no
  // accidentals unless row 1 is itself a signature.
  for (int32_t r = debut; r >= 1; --r) {
    const std::string_view c1 = tl::trimLeft(col(r, 1));
    if (r == 1 || c1.substr(0, 1) == "K" || tl::trim(c1) == "P") {
      bool lue = false;
      armature = armatureDeLigne(c1, lue);
      break;
    }
  }
  static constexpr int kDieses[5] = {5, 0, 7, 2, 9};   // F C G D A
  static constexpr int kBemols[5] = {11, 4, 9, 2, 7};  // B E A D G
  // Second pass: a K row inside the range takes effect for the rows after it, so the rows must be
  // read from top to bottom.
  for (int32_t r = debut; r < fin; ++r) {
    bool lue = false;
    const int k = armatureDeLigne(col(r, 1), lue);
    if (lue) {
      armature = k;
      continue;
    }
    const int32_t note = noteDe(r);
    if (note < 1 || note > 126) continue;
    const int classe = note % 12;
    int32_t nouvelle = note;
    // Limited to the length of the two tables, so the search cannot run past their end.
    const int nb = std::min(std::abs(armature), 5);
    const int* ordre = armature > 0 ? kDieses : kBemols;
    // With two sharps the first two classes are F and C: 65 becomes 66 and 60 becomes 61, while 67
    // stays. With one flat, 71 becomes 70.
    if (armature != 0 && std::find(ordre, ordre + nb, classe) != ordre + nb) nouvelle += armature > 0 ? 1 : -1;
    if (nouvelle != note && nouvelle >= 1 && nouvelle <= 126) relabel(r, nouvelle);
  }
}

// --- Controller --------------------------------------------------------------------------

bool Pisteur::ok() {
  switch (mode_) {
    case Mode::Extremes: okExtremes(); break;
    case Mode::Mesures: okMesures(); break;
    case Mode::Melodie: okMelodie(); break;
    case Mode::Selection: okSelection(); break;
    case Mode::Clef: {
      const int e = app_.screen.EcranCourant;
      if (e == app::EcranClefInconnue) return okClefInconnue();
      if (e == app::EcranClefConnue) return okClefConnue();
      okTransposition();
      break;
    }
  }
  fermer();
  return true;
}

bool Pisteur::cancel() {
  // The melody-track question has no Cancel: it waits for OK.
  if (mode_ == Mode::Melodie) return false;
  fermer();
  return true;
}

// Unlike cancel(), this restores the screen in the melody question too; pistesMelodie() then
// returns false, since okMelodie() alone sets its flag.
void Pisteur::closeBox() { fermer(); }

// Makes the time-signature boxes act as a single choice: the others are cleared and the clicked
// one is ticked again, even if the click had just unticked it. CocheEnCours ignores a call that
// arrives while the ticks are being changed. The melody boxes stay independent.
void Pisteur::checkClicked(int index) {
  if (mode_ != Mode::Mesures || CocheEnCours) return;
  CocheEnCours = true;
  const int n = std::min(mesures_.NbreMesuresPisteur, static_cast<int>(model_.checks.size()) - 1);
  for (int i = 2; i <= n; ++i) model_.checks[static_cast<size_t>(i)].checked = false;
  if (index >= 0 && index < static_cast<int>(model_.checks.size())) model_.checks[static_cast<size_t>(index)].checked = true;
  CocheEnCours = false;
}

}  // namespace pitch
