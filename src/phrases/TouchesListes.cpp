/*
 * Handles the keys, clicks and scrolls of the phrase screen's three lists and turns them into
 * edits of the row table. During playback, typed letters and the Enter key only record row
 * numbers; arreterLecture then inserts the phrase rows first and the pedal rows second, because
 * the second step corrects its rows by what the first one inserted. When nothing plays, the
 * function keys move, shift or delete marks. Rows count from 1, and row changes go through
 * insererLigne, supprimerLigne and deplacerLigne, which keep the per-row arrays in step and
 * renumber the row references held in event codes and marks.
 */
#include "phrases/TouchesListes.h"

#include <algorithm>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"
#include "midi/TimerTick.h"
#include "phrases/Phrases.h"
#include "platform/Keys.h"

namespace phrases {

namespace vk = plat::vk;

namespace {

// The text shown when the per-row arrays hold no room for one more row.
constexpr int kTexteTableauxPleins = 134;
// The phrase list is being filled: its clicks wait.

bool contient(const std::string& s, const char* t) { return s.find(t) != std::string::npos; }

// The row numbers a mark holds (the leading number and every number between
// "!" and "?") given to `f`, which returns the new number.
template <typename F>
std::string renumeroterMarque(const std::string& marque, F f) {
  // With an `f` that adds 1 above 5, "12!7?" becomes "13!8?": the leading 12 is replaced first,
  // then the 7 found between "!" and "?".
  auto chiffre = [](char c) { return c >= '0' && c <= '9'; };
  std::string m = marque;
  auto remplacer = [&](size_t debut, size_t fin) {
    // Nine digits fit in an int32_t, so a longer run is kept as it is rather than converted.
    if (fin - debut > 9) return fin;  // too long for a row number
    const int32_t n = tl::ValInt(std::string_view(m).substr(debut, fin - debut));
    const int32_t v = f(n);
    if (v == n) return fin;
    const std::string t = std::to_string(v);
    m.replace(debut, fin - debut, t);
    // The new number may be longer or shorter than the old one (9 to 10), so the scan resumes from
    // its actual end.
    return debut + t.size();
  };
  size_t fin = 0;
  while (fin < m.size() && chiffre(m[fin])) ++fin;
  if (fin > 0) remplacer(0, fin);
  // After a replacement `i` stands on the closing "?", so the next search starts beyond it and
  // never reads the new digits again.
  for (size_t i = m.find('!'); i != std::string::npos; i = m.find('!', i + 1)) {
    size_t j = i + 1;
    while (j < m.size() && chiffre(m[j])) ++j;
    // A "!" without digits, or whose digits are not closed by "?", holds no row number and is
    // skipped.
    if (j > i + 1 && j < m.size() && m[j] == '?') i = remplacer(i + 1, j);
  }
  return m;
}

// Opens row `r` in an array whose rows are 1 to `n`, slot 0 being left alone. With n = 3 and r =
// 2, rows 2 and 3 go to 3 and 4 and row 2 takes `vide`. With r = n + 1 nothing moves and the row
// is appended.
template <typename T>
void inserer(std::vector<T>& v, size_t r, size_t n, T vide) {
  // Slot n + 1 must exist before the move, since the last row lands there.
  if (v.size() < n + 2) v.resize(n + 2);
  // The ranges overlap and the rows go up, so the copy runs from the end; a forward move would
  // overwrite rows not yet moved.
  std::move_backward(v.begin() + static_cast<std::ptrdiff_t>(r), v.begin() + static_cast<std::ptrdiff_t>(n + 1),
                     v.begin() + static_cast<std::ptrdiff_t>(n + 2));
  v[r] = std::move(vide);
}

// Closes the gap left by row `r`. The array keeps its size: the freed last slot `n` is reset to
// `vide`, so no stale copy of the last row stays behind the table.
template <typename T>
void supprimer(std::vector<T>& v, size_t r, size_t n, T vide) {
  if (v.size() < n + 1) v.resize(n + 1);
  std::move(v.begin() + static_cast<std::ptrdiff_t>(r + 1), v.begin() + static_cast<std::ptrdiff_t>(n + 1),
            v.begin() + static_cast<std::ptrdiff_t>(r));
  v[n] = std::move(vide);
}

// Takes row `de` out and puts it at index `vers`, the rows between sliding by one. From 2 to 5,
// old rows 3, 4 and 5 become 2, 3 and 4, and old row 2 becomes 5.
template <typename T>
void tourner(std::vector<T>& v, size_t de, size_t vers) {
  if (de < vers)
    std::rotate(v.begin() + static_cast<std::ptrdiff_t>(de), v.begin() + static_cast<std::ptrdiff_t>(de + 1),
                v.begin() + static_cast<std::ptrdiff_t>(vers + 1));
  else
    std::rotate(v.begin() + static_cast<std::ptrdiff_t>(vers), v.begin() + static_cast<std::ptrdiff_t>(de),
                v.begin() + static_cast<std::ptrdiff_t>(de + 1));
}

// Every per-row array of the screen, the same operation on each.
template <typename F>
void pourChaqueTableau(EtatPhrases& e, F f) {
  // The second argument is the value an empty row takes in that array. The default part is 1 and
  // the default percentage is the text "0"; a per-row array left out of this list would fall out
  // of step with the others at the first insertion.
  f(e.PisteEvenement, int32_t{1});
  f(e.TypeEvenement, std::string());
  f(e.HauteurEvenement, int32_t{0});
  f(e.VelociteEvenement, int32_t{0});
  f(e.DureeEvenement, int32_t{0});
  f(e.MesuresLignes, std::string());
  f(e.VeloPctLignes, std::string("0"));
  f(e.ParamLigne, int32_t{0});
  f(e.DureeLignes, int32_t{0});
  f(e.VeloLignes, int32_t{0});
  f(e.TempoLignes, int32_t{0});
  f(e.MarquesLignesPhrases, std::string());
}

}  // namespace

// --- Rows ---------------------------------------------------------------------------

std::string TouchesListes::code(int32_t r) const {
  // Row 0 and rows past the array give an empty code, so the tests below can be called one step
  // outside the table while a loop looks for its bound.
  const auto& t = p_.etat.TypeEvenement;
  return r >= 1 && static_cast<size_t>(r) < t.size() ? t[static_cast<size_t>(r)] : std::string();
}

// Only the first five characters count, trimmed, so a note code may be followed by more text from
// the sixth character on.
bool TouchesListes::estNote(int32_t r) const {
  const std::string c = code(r);
  const std::string_view partie = tl::trim(std::string_view(c).substr(0, std::min<size_t>(5, c.size())));
  return partie == "FM" || partie == "FM+" || partie == "FA" || partie == "FA+" || partie == "FA-";
}

// The first three forms must match the whole trimmed code, while "F1E!!" is a prefix and may carry
// text after it.
bool TouchesListes::estBarre(int32_t r) const {
  const std::string c = code(r);
  const std::string_view t = tl::trim(c);
  return t == "F1E" || t == "F1E?" || t == "F1E??" || tl::trimLeft(c).substr(0, 5) == "F1E!!";
}

bool TouchesListes::estMarquePhrase(int32_t r) const {
  const std::string c = code(r);
  const std::string_view t = tl::trim(c);
  return t == "FR" || t == "fs";
}

// A code that reads as a positive number is a note-off. The number is a row reference, which is
// why insertions, deletions and moves rewrite it.
bool TouchesListes::estNoteOff(int32_t r) const { return tl::ValInt(code(r)) > 0; }

// Compared whole, so "Ped*" is not taken for a press.
bool TouchesListes::estPed(int32_t r) const { return tl::trim(code(r)) == "Ped"; }
bool TouchesListes::estPedRelache(int32_t r) const { return tl::trim(code(r)) == "Ped*"; }

// A row outside the table has duration 0, like a row inside an onset. Loops that walk while the
// duration is 0 therefore need their own bound on the row.
int32_t TouchesListes::duree(int32_t r) const {
  const auto& d = p_.etat.DureeEvenement;
  return r >= 1 && static_cast<size_t>(r) < d.size() ? d[static_cast<size_t>(r)] : 0;
}

// Returns a reference into the array, or to a lasting empty string for a row outside it. An
// insertion, a move or a resize can change or invalidate what it refers to, so use it before
// touching the rows.
const std::string& TouchesListes::marque(int32_t r) const {
  static const std::string vide;
  const auto& m = p_.etat.MarquesLignesPhrases;
  return r >= 1 && static_cast<size_t>(r) < m.size() ? m[static_cast<size_t>(r)] : vide;
}

bool TouchesListes::partitionVisible() const {
  return p_.app.PartitionChargee && p_.app.form.ctl("Picture4").visible;
}

// Tells whether one more row fits, and shows the message itself when it does not, so callers just
// give up on false.
bool TouchesListes::placePourUneLigne() {
  app::Context& a = p_.app;
  if (a.song.NbreLignes < p_.etat.Capacite) return true;
  a.svc.dialogs.message(a.texts[kTexteTableauxPleins]);
  return false;
}

// An onset is a run of rows that ends at the first row with a duration. With durations 48, 0, 0,
// 24, 0 in rows 1 to 5 and the mark in row 6, the walk finds row 4, then row 1, and returns 2. No
// value comes back when there is no earlier onset or a row satisfying `bloque` is met on the way.
std::optional<int32_t> TouchesListes::attaquePrecedente(int32_t m,
                                                         const std::function<bool(int32_t)>& bloque) const {
  // First leg: out of the onset the mark stands in, back to the row that closes the one before.
  int32_t i = m - 1;
  while (i >= 1 && duree(i) <= 0) {
    if (bloque(i)) return std::nullopt;
    --i;
  }
  if (i < 1 || bloque(i)) return std::nullopt;
  // Second leg: back to the row that closes the onset before that one. Running out of rows leaves
  // 0, so the answer is then row 1.
  int32_t premiere = i - 1;
  while (premiere >= 1 && duree(premiere) <= 0) {
    if (bloque(premiere)) return std::nullopt;
    --premiere;
  }
  return premiere + 1;
}

// Splits the duration of row `r` off to a new row just below. Row `r` then has duration 0 and a
// mark can go between the two without changing when the following onset falls. On false nothing
// was changed.
bool TouchesListes::dureeSurLigneSuivante(int32_t r) {
  if (!insererLigne(r + 1)) return false;
  EtatPhrases& e = p_.etat;
  const size_t t = static_cast<size_t>(r);
  e.DureeEvenement[t + 1] = e.DureeEvenement[t];
  e.DureeLignes[t + 1] = e.DureeLignes[t];
  e.DureeEvenement[t] = 0;
  e.DureeLignes[t] = 0;
  return true;
}

// Accepts 1 to n + 1, the last one appending. A refused row or a full table returns false before
// anything is touched. LigneCourante is left alone: callers set it.
bool TouchesListes::insererLigne(int32_t ligne) {
  EtatPhrases& e = p_.etat;
  // A reference to the song's count: the arrays are shifted with the old count and the renumbering
  // below runs with the new one.
  int32_t& n = p_.app.song.NbreLignes;
  if (ligne < 1 || ligne > n + 1 || !placePourUneLigne()) return false;
  pourChaqueTableau(e, [&](auto& v, auto vide) {
    inserer(v, static_cast<size_t>(ligne), static_cast<size_t>(n), std::move(vide));
  });
  ++n;
  // Starting at the inserted row relies on a note-off standing below the row it names: codes above
  // the insertion are not looked at. For an insertion at row 5, a code "7" becomes "8" and a code
  // "4" stays.
  for (int32_t r = ligne; r <= n; ++r) {
    std::string& c = e.TypeEvenement[static_cast<size_t>(r)];
    const int32_t ref = tl::ValInt(c);
    if (ref > 0 && ref >= ligne) c = std::to_string(ref + 1);
  }
  decalerMarques(ligne, 1);
  return true;
}

// Rows out of range are ignored. Like insererLigne it leaves LigneCourante alone, so a caller that
// deletes near the end must clamp it.
void TouchesListes::supprimerLigne(int32_t ligne) {
  EtatPhrases& e = p_.etat;
  int32_t& n = p_.app.song.NbreLignes;
  if (ligne < 1 || ligne > n) return;
  pourChaqueTableau(e, [&](auto& v, auto vide) {
    supprimer(v, static_cast<size_t>(ligne), static_cast<size_t>(n), std::move(vide));
  });
  --n;
  // The count is already lowered, so this visits the remaining rows. A reference to 9 becomes 8
  // after row 5 is deleted.
  for (int32_t r = 1; r <= n; ++r) {
    std::string& c = e.TypeEvenement[static_cast<size_t>(r)];
    const int32_t ref = tl::ValInt(c);
    if (ref > ligne) c = std::to_string(ref - 1);
  }
  decalerMarques(ligne, -1);
}

// `vers` is the index the row has after the move, not a gap between rows. The count does not
// change, so no capacity check is needed.
void TouchesListes::deplacerLigne(int32_t de, int32_t vers) {
  EtatPhrases& e = p_.etat;
  const int32_t n = p_.app.song.NbreLignes;
  if (de == vers || de < 1 || vers < 1 || de > n || vers > n) return;
  pourChaqueTableau(e, [&](auto& v, auto) {
    // The rotation works in place up to row `n`, so that slot has to exist in every array.
    if (v.size() < static_cast<size_t>(n) + 1) v.resize(static_cast<size_t>(n) + 1);
    tourner(v, static_cast<size_t>(de), static_cast<size_t>(vers));
  });
  // Rows between the two places moved one place towards `de`.
  auto nouveau = [de, vers](int32_t ref) {
    // Moving 3 to 6 maps 3 to 6 and 4, 5, 6 to 3, 4, 5; moving 6 to 3 maps 6 to 3 and 3, 4, 5 to
    // 4, 5, 6. Other numbers stay.
    if (ref == de) return vers;
    if (de < vers && ref > de && ref <= vers) return ref - 1;
    if (vers < de && ref >= vers && ref < de) return ref + 1;
    return ref;
  };
  // All rows are scanned, not just those moved, since a row outside the range can refer to one
  // inside it.
  for (int32_t r = 1; r <= n; ++r) {
    std::string& c = e.TypeEvenement[static_cast<size_t>(r)];
    const int32_t ref = tl::ValInt(c);
    if (ref > 0 && nouveau(ref) != ref) c = std::to_string(nouveau(ref));
    std::string& m = e.MarquesLignesPhrases[static_cast<size_t>(r)];
    if (!m.empty()) m = renumeroterMarque(m, nouveau);
  }
}

// Adjusts the row numbers inside the marks after a row was added or removed. The comparison is
// strict: with `seuil` 10 and `delta` -1, 11 becomes 10 and 10 stays.
void TouchesListes::decalerMarques(int32_t seuil, int32_t delta) {
  EtatPhrases& e = p_.etat;
  // The mark array can be shorter than the table, so the smaller of the two limits the scan.
  const int32_t n = std::min<int32_t>(p_.app.song.NbreLignes, static_cast<int32_t>(e.MarquesLignesPhrases.size()) - 1);
  for (int32_t r = 1; r <= n; ++r) {
    std::string& m = e.MarquesLignesPhrases[static_cast<size_t>(r)];
    if (!m.empty()) m = renumeroterMarque(m, [&](int32_t v) { return v > seuil ? v + delta : v; });
  }
}

// Rewrites an existing row as a silent mark row without duration. It reads the row that follows,
// so it must run once the row is in its final place; that is also why a moved mark is passed
// through here again with its own code.
void TouchesListes::ligneMarque(int32_t r, const std::string& c, int32_t hauteur) {
  EtatPhrases& e = p_.etat;
  const size_t i = static_cast<size_t>(r);
  e.PisteEvenement[i] = 0;
  e.TypeEvenement[i] = c;
  e.HauteurEvenement[i] = hauteur;
  e.VelociteEvenement[i] = 0;
  e.DureeEvenement[i] = 0;
  e.MesuresLignes[i].clear();
  e.ParamLigne[i] = 0;
  e.DureeLignes[i] = 0;
  e.MarquesLignesPhrases[i].clear();
  // The ramps that run through the row after it are not broken.
  const bool suivante = r < p_.app.song.NbreLignes;
  e.VeloPctLignes[i] = suivante && e.VeloPctLignes[i + 1] == ">" ? ">" : "0";
  e.VeloLignes[i] = suivante && e.VeloLignes[i + 1] == kRampe ? kRampe : 0;
  e.TempoLignes[i] = suivante && e.TempoLignes[i + 1] == kRampe ? kRampe : 0;
}

// --- Entry points ------------------------------------------------------------------------

void TouchesListes::lstPisteKeyDown(int index, int keyCode, int shift) {
  const int ecran = p_.app.screen.EcranCourant;
  if (ecran != app::EcranPhrases) return;
  // Tested before the loudness list is turned away, so the mode can be entered from any of the
  // three lists. Shift or Alt held as well does not count as Ctrl+Q.
  if (keyCode == 'Q' && (shift & (vk::ShiftMask | vk::CtrlMask | vk::AltMask)) == vk::CtrlMask) {
    p_.touchesGrille.setModeCtrlQ(true);
    return;
  }
  if (index == 2) return;  // the loudness list takes no keys
  if (keyCode == vk::Return) {
    // A held key repeats its key-down; EntreeTenue lets the first one through, until the key-up
    // clears it.
    if (p_.etat.EnLecture && !p_.etat.EntreeTenue) entreeEnfoncee();
    return;
  }
  // F5 in Ctrl+Q mode is the score pane's (its page removal), not a move of
  // a phrase or pedal mark.
  if (p_.touchesGrille.drapeaux().ModeCtrlQ && grid::toucheCtrlQ(keyCode)) return;
  if (keyCode >= vk::F1 && keyCode <= vk::F9 && !p_.etat.EnLecture) touchesFonction(keyCode, shift);
}

void TouchesListes::lstPisteKeyPress(int index, int keyAscii) {
  app::Context& a = p_.app;
  const int ecran = a.screen.EcranCourant;
  if (ecran != app::EcranPhrases) return;
  // A digit typed in the tempo list may move its selection. The tempo in force is kept here first,
  // and lstPisteScroll selects it again. Index 1080 stands for tempo 120, as 1200 - 1080.
  if (index == 0 && keyAscii >= '0' && keyAscii <= '9') {
    const plat::Control& tempos = a.form.ctl("lstPiste", 0);
    if (tempos.listIndex >= 0) p_.etat.TempoAvantChiffre = 1200 - tempos.listIndex;
  }
  Executer_lstPiste_KeyPress(index, keyAscii);
}

void TouchesListes::lstPisteKeyUp(int index, int keyCode, int shift) {
  (void)index;
  app::Context& a = p_.app;
  const int ecran = a.screen.EcranCourant;
  if (ecran != app::EcranPhrases) return;
  EtatPhrases& e = p_.etat;
  // Releasing the space bar lifts the block set when playback started or stopped, so the next
  // press counts again.
  if (keyCode == vk::Space) e.PauseLecture = false;
  if (keyCode == vk::Return) entreeRelachee();
  grid::GridKeys& touches = p_.touchesGrille;
  if (!partitionVisible()) {
    // The release of Q ends the Ctrl+Q mode with the pane hidden too.
    if (keyCode == 'Q') touches.setModeCtrlQ(false);
    return;
  }
  if (touches.drapeaux().ModeCtrlQ) {
    p_.grille.ports().score->commandesCtrlQ(keyCode, shift);
  } else if ((shift & (vk::CtrlMask | vk::AltMask)) == (vk::CtrlMask | vk::AltMask)) {
    touches.Fg2KeyUp(0, keyCode, shift);
  }
}

// Handles a typed character: the score pane takes "%" and ":" when visible, then space toggles
// playback, letters mark phrase starts while playing, and "+" or "-" changes the part while
// stopped.
void TouchesListes::Executer_lstPiste_KeyPress(int index, int keyAscii) {
  EtatPhrases& e = p_.etat;
  if (index == 2) return;
  // In Ctrl+Q mode the keys are the score pane's, taken on key up: "+"
  // held with Q changes no part.
  if (p_.touchesGrille.drapeaux().ModeCtrlQ) return;
  if (partitionVisible()) {
    if (keyAscii == '%' || keyAscii == ':') {
      p_.touchesGrille.setReponseOui("Oui");
      if (keyAscii == '%') p_.grille.ports().score->Picture4KeyPress(keyAscii);
      else p_.grille.ports().score->Picture4KeyUp(vk::F8, vk::ShiftMask);
      return;
    }
    p_.touchesGrille.setReponseOui("Non");
  }
  if (keyAscii == vk::Space) {
    // Without this, the repeats of a held space bar would start and stop the playback in turn.
    if (e.PauseLecture) return;
    if (e.EnLecture) arreterLecture();
    else demarrerLecture();
  } else if (keyAscii >= 'A' && keyAscii <= 'z') {
    if (e.EnLecture) enregistrerDebutPhrase();
  } else if ((keyAscii == '+' || keyAscii == '-') && !e.EnLecture) {
    changerPartie(keyAscii == '+' ? 1 : -1);
  }
}

// --- Starting and stopping ---------------------------------------------------------------

void TouchesListes::demarrerLecture() {
  // The recording state is cleared before the player starts, so nothing from an earlier run mixes
  // in. PauseLecture stays set until the space bar is released.
  app::Context& a = p_.app;
  plat::Form& f = a.form;
  EtatPhrases& e = p_.etat;
  e.NbrePhrasesTapees = 0;
  e.PauseLecture = true;
  e.EnLecture = true;
  for (const char* c : {"Frame1", "Frame5"}) f.ctl(c).enabled = false;
  f.ctl("cmdBouton", 0).enabled = false;
  f.ctl("lstPiste", 1).enabled = false;
  e.NotesSoutenues.fill(false);
  e.ArretsLecture.clear();
  p_.lecteur.demarrer(a.song.LigneCourante);
}

void TouchesListes::arreterLecture() {
  app::Context& a = p_.app;
  plat::Form& f = a.form;
  tl::Song& s = a.song;
  EtatPhrases& e = p_.etat;
  // The playback stops on the row heard, not on a row handed over ahead.
  s.LigneCourante = p_.lecteur.ligneEntendue();
  e.EnLecture = false;
  e.PauseLecture = s.LigneCourante < s.NbreLignes;
  for (const char* c : {"Frame1", "Frame5"}) f.ctl(c).enabled = true;
  f.ctl("cmdBouton", 0).enabled = true;
  f.ctl("lstPiste", 1).enabled = true;
  // A pedal still held with Enter is released at the row reached.
  if (e.EntreeRecue) {
    e.ajouterEvenementPedale(s.LigneCourante);
    e.EntreeRecue = false;
    e.PedaleEnfoncee = false;
    p_.lecteur.indicateurPedale(false);
  }
  p_.lecteur.Interrompre();
  e.EntreeRecue = false;
  e.PedaleEnfoncee = false;
  e.EntreeTenue = false;
  // The player may stop one row past the end.
  s.LigneCourante = std::clamp(s.LigneCourante, std::min(1, s.NbreLignes), s.NbreLignes);
  // Controller 123 is "all notes off" in MIDI; 176 and 177 send it on the first two channels.
  p_.midiOut.EnvoyerMidi(176, 123, 0);
  p_.midiOut.EnvoyerMidi(177, 123, 0);
  f.ctl("lblMessage2").backColor = plat::kWindowColour;
  // The pedal rows were recorded before the phrase starts went in.
  inserePassagesPedale(inserePhrasesTapees());
}

// --- Recording while playing ----------------------------------------------------------

void TouchesListes::enregistrerDebutPhrase() {
  app::Context& a = p_.app;
  EtatPhrases& e = p_.etat;
  const int32_t n = a.song.NbreLignes;
  if (n < 1) return;
  // The onset being played: the group of rows that ends at the first row
  // with a duration from the current row on.
  int32_t k = std::clamp(p_.lecteur.ligneEntendue(), 1, n);
  while (k < n && duree(k) <= 0) ++k;
  int32_t debut = k - 1;
  while (debut >= 1 && duree(debut) <= 0) --debut;
  // The start goes on the first note of the onset, or on its first row when the onset has no note.
  int32_t ligne = debut + 1;
  for (int32_t r = debut + 1; r <= k; ++r) {
    if (estNote(r)) {
      ligne = r;
      break;
    }
  }
  std::vector<int32_t>& arrets = e.ArretsLecture;
  // The list stays sorted and free of duplicates, whatever the order of the keystrokes.
  // inserePhrasesTapees needs that order to work from the bottom up.
  const auto place = std::lower_bound(arrets.begin(), arrets.end(), ligne);
  if ((place == arrets.end() || *place != ligne) &&
      static_cast<int32_t>(arrets.size()) <= EtatPhrases::kMaxListesLecture - 5)
    arrets.insert(place, ligne);
  // Counts keystrokes, including one that falls on an onset already recorded.
  ++e.NbrePhrasesTapees;
  p_.ecran.afficherPosition(e.NbrePhrasesTapees);
  a.song.Modifie = true;
}

void TouchesListes::entreeEnfoncee() {
  EtatPhrases& e = p_.etat;
  // Set before the event is tried: if the event is refused, the repeats of the held key do not try
  // again.
  e.EntreeTenue = true;
  if (!e.ajouterEvenementPedale(p_.lecteur.ligneEntendue())) return;
  e.PedaleEnfoncee = true;
  e.EntreeRecue = true;
  // With PedaleOuverte set, the event is recorded but no notes are marked as sustained.
  if (e.PedaleOuverte) return;
  p_.lecteur.indicateurPedale(false);
  // Notes sounding at the press are remembered, and entreeRelachee ends those whose own playing
  // has finished by then.
  for (int h = 1; h <= 127; ++h)
    if (p_.midiOut.NotesEnCours[static_cast<size_t>(h)] >= 1) e.NotesSoutenues[static_cast<size_t>(h)] = true;
}

void TouchesListes::entreeRelachee() {
  EtatPhrases& e = p_.etat;
  // Cleared before the checks, so a key released after the stop does not block the next press.
  e.EntreeTenue = false;
  if (!e.EnLecture || !e.PedaleEnfoncee || !e.EntreeRecue) return;
  e.EntreeRecue = false;
  e.ajouterEvenementPedale(p_.lecteur.ligneEntendue());
  if (e.PedaleOuverte) return;
  e.PedaleEnfoncee = false;
  p_.lecteur.indicateurPedale(false);
  for (int h = 1; h <= 127; ++h) {
    const size_t i = static_cast<size_t>(h);
    if (!e.NotesSoutenues[i]) continue;
    // A note-on with velocity 0 ends a note in MIDI. A note still being played is left to its own
    // release.
    if (p_.midiOut.NotesEnCours[i] < 1) p_.midiOut.EnvoyerMidi(144, h, 0);
    e.NotesSoutenues[i] = false;
  }
}

// --- The stop: typed starts and recorded pedal passages into rows -------------------------

std::vector<int32_t> TouchesListes::inserePhrasesTapees() {
  app::Context& a = p_.app;
  EtatPhrases& e = p_.etat;
  std::vector<int32_t> inserees;
  int32_t precedente = 0;
  for (auto it = e.ArretsLecture.rbegin(); it != e.ArretsLecture.rend(); ++it) {
    int32_t s = *it;
    if (s < 1 || s > a.song.NbreLignes + 1) continue;
    // Inside an arpeggio the phrase starts at its first row.
    const std::string& m = marque(s);
    if (contient(m, "h") && !contient(m, "uh")) {
      while (s > 1 && !contient(marque(s), "dh")) --s;
    }
    // Two starts typed in one arpeggio make one phrase.
    if (s == precedente) continue;
    precedente = s;
    // A start never parts a note from its release: in an onset that ends
    // notes before it strikes any (a note's end and the silence after it),
    // the start goes after those note-offs. The last of them, when it carries
    // the onset's duration, hands it to a spacer row, so that the start keeps
    // its instant.
    int32_t fin = std::min(s, a.song.NbreLignes), noteOff = 0;
    while (fin < a.song.NbreLignes && duree(fin) <= 0) ++fin;
    for (int32_t r = s; r <= fin && !estNote(r); ++r)
      if (estNoteOff(r)) noteOff = r;
    if (noteOff > 0) {
      if (duree(noteOff) > 0) {
        // With a start on row 10, a zero-length note-off there and one of duration 24 on row 11, a
        // spacer goes in at 12 and takes the 24. The phrase row is then inserted at 12 and pushes
        // the spacer to 13; both insertions are recorded as 12.
        if (!dureeSurLigneSuivante(noteOff)) break;
        inserees.push_back(noteOff + 1);
      }
      s = noteOff + 1;
    }
    // On a full table the loop ends, but the rows already inserted are still returned, since the
    // pedal rows need them for their shift.
    if (!insererLigne(s)) break;
    ligneMarque(s, "FR", 0);
    inserees.push_back(s);
  }
  return inserees;
}

void TouchesListes::inserePassagesPedale(const std::vector<int32_t>& phrases) {
  app::Context& a = p_.app;
  EtatPhrases& e = p_.etat;
  // Events start at index 1, so the usable count is one less than the array size.
  const int32_t nbre = std::min<int32_t>(e.NbreEvenementsPedale, static_cast<int32_t>(e.EvenementsPedale.size()) - 1);
  if (nbre <= 0) return;
  if (!e.PedaleOuverte) p_.lecteur.indicateurPedale(false);
  bool ouverte = false;
  std::vector<int32_t> lignes;
  for (int32_t i = 1; i <= nbre; ++i) {
    const int32_t v = e.EvenementsPedale[static_cast<size_t>(i)];
    // A negative entry is no row: it flips the open state. The others are the press and release
    // rows, in turn.
    if (v < 0) ouverte = !ouverte;
    else lignes.push_back(v);
  }
  e.PedaleOuverte = ouverte;
  if (ouverte) return;  // the table's own pedal was down at the start
  // The rows were recorded before the phrase starts were inserted.
  auto decalage = [&](int32_t ligne) {
    // Counts the insertions at or before the recorded row. With insertions at 12, 12 and 30,
    // recorded row 20 is now row 22.
    int32_t d = 0;
    for (int32_t s : phrases)
      if (s <= ligne) ++d;
    return d;
  };
  bool relache = true;
  // Going from the last event to the first keeps the earlier recorded rows valid, and makes the
  // first one handled a release, the next a press, and so on.
  for (auto it = lignes.rbegin(); it != lignes.rend(); ++it, relache = !relache) {
    const int32_t ligne = *it + decalage(*it);
    // Walks back to the row that closes the previous onset, so the mark goes in front of the whole
    // onset. With a duration on row 8 and none on 9, an event at row 10 is inserted at row 9.
    int32_t r = ligne - 1;
    while (r > 1 && duree(r) <= 0) --r;
    const int32_t ici = std::clamp(r + 1, 1, a.song.NbreLignes + 1);
    if (!insererLigne(ici)) return;
    ligneMarque(ici, relache ? "Ped*" : "Ped", 1);
    a.song.Modifie = true;
  }
}

// --- Function keys ---------------------------------------------------------------------------

void TouchesListes::touchesFonction(int keyCode, int shift) {
  // Only Shift and Ctrl count; both together select no variant.
  int variante = shift & (vk::ShiftMask | vk::CtrlMask);
  if (variante == (vk::ShiftMask | vk::CtrlMask)) variante = 0;
  switch (keyCode) {
    case vk::F1:
    case vk::F2:
    case vk::F3:
    case vk::F4: deplacerLigneCourante(keyCode, variante == vk::CtrlMask); break;
    case vk::F5:
    case vk::F6:
      // F5 moves a mark later and F6 earlier. The plain key acts on the phrase mark, Shift on the
      // pedal release and Ctrl on the pedal press.
      if (variante == 0) deplacerMarquePhrase(keyCode == vk::F5);
      else deplacerMarquePedale(keyCode == vk::F5, variante == vk::ShiftMask);
      break;
    case vk::F7: supprimerPassagePedale(); break;
    case vk::F8: listeMesures(); break;
    case vk::F9: supprimerMarquePhrase(); break;
    default: break;
  }
}

void TouchesListes::deplacerLigneCourante(int keyCode, bool ctrl) {
  app::Context& a = p_.app;
  tl::Song& s = a.song;
  const int32_t n = s.NbreLignes;
  if (n < 1) return;
  const int32_t depart = std::clamp(s.LigneCourante, 1, n);
  int32_t r = depart;
  switch (keyCode) {
    case vk::F1:
      // The step comes before the test, so starting on a bar line goes to the next one. Without a
      // further bar line the last row is taken.
      do ++r;
      while (r < n && !estBarre(r));
      r = std::min(r, n);
      break;
    case vk::F2:
      do --r;
      while (r > 1 && !estBarre(r));
      // Nothing found above: the first bar line of the table is taken, or the last row when there
      // is none.
      if (r <= 1) {
        r = 1;
        while (r < n && !estBarre(r)) ++r;
      }
      break;
    case vk::F3: {
      int32_t t = depart + 1;
      while (t <= n && !(ctrl ? estPed(t) : estMarquePhrase(t))) ++t;
      if (t > n) {
        if (ctrl) a.svc.dialogs.beep();
        return;
      }
      r = t;
      break;
    }
    case vk::F4: {
      int32_t t = depart - 1;
      while (t >= 1 && !(ctrl ? estPed(t) : estMarquePhrase(t))) --t;
      if (t < 1) {
        // No earlier pedal press only beeps, while no earlier phrase mark goes to the first row.
        if (ctrl) {
          a.svc.dialogs.beep();
          return;
        }
        t = 1;
      }
      r = t;
      break;
    }
    default: return;
  }
  // Crossing a pedal row asks for the pedal colour to be changed. The starting row is left out, as
  // it was counted on arrival.
  for (int32_t i = std::min(r, depart); i <= std::max(r, depart); ++i)
    if (i != depart && (estPed(i) || estPedRelache(i))) p_.etat.ChangerCouleurPedale = true;
  s.LigneCourante = r;
  p_.ecran.afficherPosition();
}

void TouchesListes::deplacerMarquePhrase(bool plusTard) {
  app::Context& a = p_.app;
  tl::Song& s = a.song;
  const int32_t n = s.NbreLignes;
  auto bip = [&] { a.svc.dialogs.beep(); };
  // The mark acted on is the one on the current row or the nearest above it.
  int32_t m = std::min(s.LigneCourante, n);
  while (m >= 1 && !estMarquePhrase(m)) --m;
  if (m < 1) return bip();
  int32_t cible = 0;
  if (plusTard) {
    // Past the rest of the onset that follows the mark.
    int32_t i = m + 1;
    while (i <= n && duree(i) <= 0) {
      if (estMarquePhrase(i)) return bip();
      ++i;
    }
    // A mark must keep music after it, so an onset that closes on the last row stops the move.
    if (i >= n) return bip();
    if (estMarquePhrase(i)) return bip();
    ++i;
    // Rows that neither strike a note nor press the pedal, such as note-offs without duration, are
    // passed so that they stay before the mark.
    while (i <= n && duree(i) <= 0 && !estNote(i) && !estPed(i)) {
      if (estMarquePhrase(i)) return bip();
      ++i;
    }
    if (i >= n || estMarquePhrase(i)) return bip();
    cible = i;
    const std::string& mq = marque(cible);
    if (estNote(cible) && contient(mq, "h") && !contient(mq, "fh")) {
      // Past the arpeggio: the first note after its last row.
      while (cible <= n && !contient(marque(cible), "fh")) {
        if (estMarquePhrase(cible)) return bip();
        ++cible;
      }
      do ++cible;
      while (cible <= n && !estNote(cible) && !estMarquePhrase(cible));
    } else if (estNote(cible) && (contient(mq, "pg") || contient(mq, "so") || contient(mq, "f") || contient(mq, "k"))) {
      // Past the ornament: the first note after the row marked "f" or "k".
      while (cible <= n && !contient(marque(cible), "f") && !contient(marque(cible), "k")) {
        if (estMarquePhrase(cible)) return bip();
        ++cible;
      }
      do ++cible;
      while (cible <= n && !estNote(cible) && !estMarquePhrase(cible));
    }
    if (cible >= n || estMarquePhrase(cible)) return bip();
    if (duree(cible) > 0 && !estNote(cible) && !estPed(cible)) {
      // A silence: the mark goes after it, its duration on a spacer row.
      if (!dureeSurLigneSuivante(cible)) return;
      ++cible;
    }
    // Taking the mark out from above slides the rows up, so `cible - 1` puts it right in front of
    // the target. From row 5 with target 9, rows 6 to 8 become 5 to 7, the mark is row 8 and row 9
    // stays.
    deplacerLigne(m, cible - 1);
    // The call rebuilds the ramp values from the new neighbour below; the code itself is
    // unchanged.
    ligneMarque(cible - 1, code(cible - 1), 0);
    s.LigneCourante = cible - 1;
  } else {
    // Back to the onset before the mark.
    const std::optional<int32_t> premiere = attaquePrecedente(m, [this](int32_t r) { return estMarquePhrase(r); });
    if (!premiere || *premiere <= 1) return bip();
    cible = *premiere;
    while (cible < m && duree(cible) <= 0 && !estNote(cible) && !estPed(cible)) ++cible;
    const std::string& mq = marque(cible);
    if (estNote(cible) && contient(mq, "h") && !contient(mq, "dh")) {
      // The mark may not split an arpeggio, so it goes back to the row marked "dh"; an ornament is
      // likewise followed back to "pg" or "so".
      while (cible > 1 && !contient(marque(cible), "dh")) {
        if (estMarquePhrase(cible)) return bip();
        --cible;
      }
    } else if (estNote(cible) && (contient(mq, "pg") || contient(mq, "so") || contient(mq, "f") || contient(mq, "k"))) {
      while (cible > 1 && !contient(marque(cible), "pg") && !contient(marque(cible), "so")) {
        if (estMarquePhrase(cible)) return bip();
        --cible;
      }
    }
    if (cible <= 1 || cible >= m) return bip();
    if (duree(cible) > 0 && !estNote(cible) && !estPed(cible) && tl::ValInt(code(cible)) > 0) {
      // A note-off ending the onset: its duration on a spacer row.
      if (!dureeSurLigneSuivante(cible)) return;
      ++cible;
      ++m;
    }
    // Here the rows from `cible` to m - 1 slide down by one, so the mark takes the target's own
    // index and the target follows it.
    deplacerLigne(m, cible);
    ligneMarque(cible, code(cible), 0);
    s.LigneCourante = cible;
  }
  s.Modifie = true;
  p_.ecran.afficherPosition();
}

void TouchesListes::deplacerMarquePedale(bool plusTard, bool relachement) {
  app::Context& a = p_.app;
  tl::Song& s = a.song;
  const int32_t n = s.NbreLignes;
  auto bip = [&] { a.svc.dialogs.beep(); };
  auto pedale = [&](int32_t r) { return estPed(r) || estPedRelache(r); };
  // The mark at the current row, or the nearest one: forward for a release,
  // backward for a press.
  int32_t m = std::clamp(s.LigneCourante, 1, std::max(n, 1));
  if (relachement)
    while (m <= n && !pedale(m)) ++m;
  else
    while (m >= 1 && !pedale(m)) --m;
  // The search stops at the nearest pedal mark of either kind; if it is not the kind asked for,
  // nothing moves. Another pedal mark on the way also blocks the move, so presses and releases
  // keep their order.
  if (m < 1 || m > n || (relachement ? !estPedRelache(m) : !estPed(m))) return bip();
  int32_t vers = 0;
  if (plusTard) {
    int32_t i = m + 1;
    while (i <= n && duree(i) <= 0) {
      if (pedale(i)) return bip();
      ++i;
    }
    if (i > n || pedale(i)) return bip();
    // Row `i` closes the onset after the mark. Moving to that index slides it up by one, so the
    // mark ends up just behind it, at the start of the next onset.
    vers = i;
  } else {
    const std::optional<int32_t> debut = attaquePrecedente(m, pedale);
    if (!debut) return bip();
    vers = *debut;
  }
  // Saved before the move because ligneMarque overwrites the field, and `m` will hold another row
  // by then.
  const int32_t hauteur = p_.etat.HauteurEvenement[static_cast<size_t>(m)];
  deplacerLigne(m, vers);
  ligneMarque(vers, code(vers), hauteur);
  s.LigneCourante = vers;
  s.Modifie = true;
  p_.ecran.afficherPosition();
}

void TouchesListes::supprimerPassagePedale() {
  tl::Song& s = p_.app.song;
  EtatPhrases& e = p_.etat;
  const int32_t n = s.NbreLignes;
  if (n < 1) return;
  int32_t r = std::clamp(s.LigneCourante, 1, n);
  // On a release, one step up lets the search reach the press of that same passage; otherwise it
  // would stop where it is.
  if (estPedRelache(r)) --r;
  while (r >= 1 && !estPed(r) && !estPedRelache(r)) --r;
  if (r >= 1 && estPed(r)) {
    supprimerLigne(r);
    // The deletion moved the rows up, so the first row after the press is now `r` itself.
    int32_t fin = r;
    while (fin <= s.NbreLignes && !estPedRelache(fin)) ++fin;
    if (fin <= s.NbreLignes) supprimerLigne(fin);
    s.LigneCourante = fin <= s.NbreLignes ? fin : r;
    s.Modifie = true;
  } else if (r >= 1) {
    s.LigneCourante = r;
  }
  s.LigneCourante = std::clamp(s.LigneCourante, std::min(1, s.NbreLignes), s.NbreLignes);
  e.ChangerCouleurPedale = true;
  p_.ecran.afficherPosition();
}

void TouchesListes::supprimerMarquePhrase() {
  app::Context& a = p_.app;
  tl::Song& s = a.song;
  int32_t r = std::min(s.LigneCourante, s.NbreLignes);
  while (r >= 1 && !estMarquePhrase(r)) --r;
  if (r < 1) {
    a.svc.dialogs.beep();
    return;
  }
  supprimerLigne(r);
  // After deleting the last row `r` is past the end; the clamp brings it back, or to 0 when the
  // table is now empty.
  s.LigneCourante = std::clamp(r, std::min(1, s.NbreLignes), s.NbreLignes);
  s.Modifie = true;
  p_.ecran.afficherPosition();
}

// --- The bar list ------------------------------------------------------------------------------

void TouchesListes::listeMesures() {
  app::Context& a = p_.app;
  plat::Form& f = a.form;
  plat::Control& liste = f.ctl("lstFct");
  plat::Control& message = f.ctl("lblMessage1");
  // With the score visible, the phrase controls are hidden and the bar list goes beside the
  // position label. Otherwise they are mostly disabled in place and the list goes above the
  // message.
  if (partitionVisible()) {
    for (int i = 0; i <= 2; ++i) f.ctl("lstPiste", i).visible = false;
    for (int i = 0; i <= 3; ++i) f.ctl("lblLabel", i).visible = false;
    for (const char* c : {"lblMessage2", "Frame1", "Frame5", "optK", "optM", "optPisteVierge", "optContinuerPiste"})
      f.ctl(c).visible = false;
    f.ctl("cmdBouton", 0).visible = false;
    liste.r = {plat::kLogicalHeight - 1300 - 2000, 300, 2000, 4000};
    plat::Control& endroit = f.ctl("lblEndroit");
    endroit.r.left = 5650;
    endroit.r.top = liste.r.top;
    plat::Control& max = f.ctl("lblMax");
    max.caption = a.texts[721];
    max.r.left = 5650;
    max.r.top = endroit.r.top + endroit.r.height + 200;
    max.visible = true;
  } else {
    for (int i = 0; i <= 2; ++i) f.ctl("lblLabel", i).enabled = false;
    f.ctl("lstBloc").visible = false;
    f.menu("mnuSynth").visible = true;
    f.menu("mnuTraiter").visible = false;
    f.menu("mnuOuvrirWik").enabled = false;
    f.menu("mnuSousWik").enabled = false;
    for (const char* m : {"mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuOuvrirVeloPalm"}) f.menu(m).visible = false;
    for (int i = 0; i <= 3; ++i) f.menu("mnuFichierRecent", i).visible = false;
    f.menu("mnuBarreFichierRecent").visible = false;
    f.ctl("Fg2", 0).visible = false;
    f.ctl("cmdBouton", 0).enabled = false;
    for (int i = 0; i <= 1; ++i) f.ctl("lstPiste", i).enabled = false;
    for (const char* c : {"Frame1", "Frame5", "optK", "optM", "optPisteVierge", "optContinuerPiste"})
      f.ctl(c).enabled = false;
    const plat::Control& aide = f.ctl("lblLabel", 0);
    message.r.top = aide.r.top + aide.r.height - 100 - message.r.height;
    message.backColor = plat::kWhite;
    message.visible = true;
    // The list is 2100 high and starts 2200 above the message, which leaves a gap of 100 between
    // them.
    liste.r = {message.r.top - 100 - 2100, 6500, 2100, 5400};
  }
  liste.fontSize = a.taille(10);
  // Every bar line's text; the one of the position label chosen.
  const std::string& endroit = f.ctl("lblEndroit").caption;
  const size_t egal = endroit.find('=');
  // The text after "=" in the label is compared with the bar texts; without "=" it is empty and no
  // bar gets selected.
  const std::string ici = egal == std::string::npos ? std::string() : std::string(tl::trim(endroit.substr(egal + 1)));
  liste.items.clear();
  liste.listIndex = -1;
  for (int32_t r = 1; r <= a.song.NbreLignes; ++r) {
    if (!estBarre(r)) continue;
    const std::string& texte = p_.etat.MesuresLignes[static_cast<size_t>(r)];
    // The first bar text that begins the label's text is selected. Empty texts are excluded
    // because they would match any label. The index is taken before the push, so it is the item
    // about to be added.
    if (liste.listIndex < 0 && !texte.empty() && ici.rfind(texte, 0) == 0)
      liste.listIndex = static_cast<int>(liste.items.size());
    // A bar line with no text still gets an item, so item k always belongs to the k-th bar line.
    liste.items.push_back(texte);
  }
  liste.visible = true;
  message.caption = a.texts[721];
  message.fontSize = a.taille(10);
  // From here the list handlers above return at once, since the current screen is no longer
  // EcranPhrases.
  a.screen.set(app::EcranListeMesuresPhrases);
  f.setFocus("lstFct");
}

// --- The tempo, part and loudness lists ---------------------------------------------------------

void TouchesListes::changerPartie(int sens) {
  plat::Control& parties = p_.app.form.ctl("lstPiste", 1);
  const int dernier = std::max(static_cast<int>(parties.items.size()) - 1, 0);
  // An unselected list (-1) counts as index 0, and the ends do not wrap around.
  const int i = std::clamp(std::max(parties.listIndex, 0) + sens, 0, dernier);
  parties.listIndex = i;
  lstPisteClick(1);
}

void TouchesListes::lstPisteScroll(int index) {
  app::Context& a = p_.app;
  if (a.screen.EcranCourant != app::EcranPhrases) return;
  EtatPhrases& e = p_.etat;
  plat::Control& liste = a.form.ctl("lstPiste", index);
  if (index != 0) return;  // the part list's top line is its selected line
  const int derniere = static_cast<int>(liste.items.size()) - 1;
  // A pending digit puts the earlier tempo back and is consumed here, so the next scroll is a real
  // change.
  if (e.TempoAvantChiffre != 0) {
    // A digit typed on the list never changes the tempo.
    for (int i = 1; i <= std::min(1200, derniere); ++i) {
      if (tl::ValInt(liste.items[static_cast<size_t>(i)]) == e.TempoAvantChiffre) {
        liste.listIndex = i;
        break;
      }
    }
    e.TempoAvantChiffre = 0;
    return;
  }
  // A valid index sets the tempo, 1080 giving 120. Index 0 or one out of range is not accepted,
  // and the selection is put back to match the current tempo.
  if (liste.listIndex > 0 && liste.listIndex <= derniere) p_.app.song.TempoGeneral = 1200 - liste.listIndex;
  else liste.listIndex = std::clamp(1200 - p_.app.song.TempoGeneral, 0, std::max(derniere, 0));
  a.song.Modifie = true;
}

void TouchesListes::lstPisteClick(int index) {
  app::Context& a = p_.app;
  if (a.screen.EcranCourant != app::EcranPhrases) return;
  plat::Control& liste = a.form.ctl("lstPiste", index);
  EtatPhrases& e = p_.etat;
  switch (index) {
    case 0:
      // The one-line tempo list: a new selection is a new top line.
      lstPisteScroll(0);
      return;
    case 1:
      // Anything but the first and third entries, including no selection, plays "Mld".
      e.PartieJouee = liste.listIndex == 0 ? "Duo" : liste.listIndex == 2 ? "Accpt" : "Mld";
      break;
    case 2:
      if (liste.listIndex < 0 || liste.listIndex >= static_cast<int>(liste.items.size())) return;
      e.OffsetMelodie = std::clamp(tl::ValInt(liste.items[static_cast<size_t>(liste.listIndex)]), -30, 30);
      break;
    default: return;
  }
  // The loudness list ignores keys and the part list is disabled during playback, so the focus
  // returns to the tempo list, where the keys keep working.
  a.form.setFocus("lstPiste", 0);
}

}  // namespace phrases
