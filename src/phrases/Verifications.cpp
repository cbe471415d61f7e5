/*
 * Checks a song's table row by row and either opens the velocities screen or shows a list of
 * errors. Eteint3Bas clears the run's state and runs the passes in a fixed order: cell values
 * first, then pedals, note-off tracks and the route, then long passages, and last the notes left
 * on. The passes report through erreur, which gathers lines in texte_ up to a limit that their
 * loops also watch. The route walk fills derniereNoteOn_, which the last pass reads, so the walk
 * has to come first. SupprimerNoffMetronome stands apart and deletes rows through the grid's own
 * delete command.
 */
#include "phrases/Verifications.h"

#include <algorithm>
#include <vector>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "phrases/Phrases.h"
#include "velocities/Velocites.h"

namespace phrases {

namespace {

constexpr const char* kCrLf = "\r\n";
// The note kinds, in the order of the per-pitch tables and of the titles.
enum GenreNote { kFM, kFMPlus, kFA, kFAPlus, kFAMoins };

// The note kind of a code, or -1 when the code is no note-on.
int typeNote(std::string_view fct) {
  // The value returned also indexes derniereNoteOn_, kNoms and kTitres, so a new kind needs an
  // entry at the same place in each of them.
  if (fct == "FM") return kFM;
  if (fct == "FM+") return kFMPlus;
  if (fct == "FA") return kFA;
  if (fct == "FA+") return kFAPlus;
  if (fct == "FA-") return kFAMoins;
  return -1;
}

// A number after the blank that stands for its sign.
std::string signe(int64_t v) { return v < 0 ? std::to_string(v) : " " + std::to_string(v); }

bool marquePhrase(std::string_view fct) { return fct == "FR" || fct == "FS" || fct == "fs"; }

// The phrase number of a route entry: its leading number, the sign of the
// "first bar line not counted" flag left out.
int32_t phraseParcours(const std::string& entree) {
  // Blanks go before the sign is tested, so " -12" gives phrase 12 just as "12" does.
  std::string_view e = tl::trimLeft(entree);
  if (!e.empty() && e.front() == '-') e.remove_prefix(1);
  return tl::ValInt(e);
}

}  // namespace

void Verifications::erreur(const std::string& message, bool signalee) {
  // A message past the limit is dropped whole: it is neither counted nor does it set
  // erreurSignalee_.
  if (plein()) return;
  texte_ += message;
  texte_ += kCrLf;
  ++nbreErreurs_;
  if (signalee) erreurSignalee_ = true;
}

bool Verifications::Eteint3Bas() {
  // The object outlives a run, so everything is reset here; rows kept from the last run would
  // otherwise turn up as notes or pedals still open.
  texte_.clear();
  nbreErreurs_ = 0;
  erreurSignalee_ = false;
  pedaleOuverte_ = {};
  ligneOuverture_ = {};
  ligneFermeture_ = {};
  dansPassageLong_ = false;
  for (auto& t : derniereNoteOn_) t.fill(0);

  // Bad cells end the run at once, so the other passes see only a table whose pitches and
  // durations passed.
  if (!verifierNotes()) {
    montrer();
    return false;
  }
  verifierPedales();
  verifierPistesNoteOff();
  verifierParcours();
  // Only a full list stops here. With fewer messages the run goes on, so that long-passage errors
  // join the same list.
  if (plein()) {
    montrer();
    return false;
  }
  verifierPassagesLongs();
  if (!texte_.empty()) {
    montrer();
    return false;
  }
  // texte_ is empty at this point, so the list of notes left on is shown alone, never mixed with
  // other errors.
  notesSansNoteOff();
  if (erreurSignalee_) {
    montrer();
    return false;
  }
  p_.app.screen.set(app::EcranVelocites);
  return true;
}

// Bad pitches and durations; the marker rows' unused cells set to "0".
bool Verifications::verifierNotes() {
  tl::Song& s = p_.app.song;
  tl::TableGrille& t = s.table;
  auto verifierNote = [&](int32_t r) {
    const double hauteur = tl::Val(t.get(r, 3));
    // Pitch 0 is refused here, although the route walk's own range test lets it through.
    if (hauteur <= 0 || hauteur > 127)
      erreur("Note incorrect en ligne " + std::to_string(r) + " - tapez + ou - dans la case", false);
    // Only an empty cell is filled; a value already there is kept.
    if (t.get(r, 4).empty()) t.set(r, 4, "0");
    if (tl::Val(t.get(r, 5)) < 0) erreur("Duréee incorrecte en ligne " + std::to_string(r) + " - doit être >=0", false);
  };
  for (int32_t r = 1; r <= s.NbreLignes && !plein(); ++r) {
    const std::string_view fct = tl::trim(t.get(r, 2));
    if (typeNote(fct) >= 0) {
      verifierNote(r);
    } else if (fct == "FMes" || fct == "FArm") {
      t.set(r, 3, "0");
    } else if (fct == "FLonB1" || fct == "FLonB2" || fct == "FR" || fct == "fs" || fct == "F1E" || fct == "F1E?" ||
               fct == "F1E??" || fct.substr(0, 5) == "F1E!!") {
      t.set(r, 4, "0");
      t.set(r, 5, "0");
    } else if (fct == "Ped" || fct == "Ped*") {
      t.set(r, 4, "0");
    } else if (tl::Val(fct) > 0) {
      verifierNote(r);
    }
  }
  // The count started at 0 just before this pass, so it holds this pass's errors alone.
  return nbreErreurs_ == 0;
}

// Every sustain, sostenuto and soft pedal opened before it is closed again.
void Verifications::verifierPedales() {
  const app::Context& a = p_.app;
  const tl::Song& s = a.song;
  for (int32_t r = 1; r <= s.NbreLignes && !plein(); ++r) {
    const std::string_view fct = tl::trim(s.table.get(r, 2));
    if (fct != "Ped" && fct != "Ped*") continue;
    const std::string_view genre = tl::trim(s.table.get(r, 3));
    // Slot 0 means no known pedal kind, and such rows are skipped; slots 1 to 3 follow the cell's
    // text.
    const size_t k = genre == "1" ? 1 : genre == "2" ? 2 : genre == "3" ? 3 : 0;
    if (k == 0) continue;
    const std::string& nom = a.texts[k == 1 ? 978 : k == 2 ? 980 : 977];
    if (fct == "Ped") {
      if (!pedaleOuverte_[k]) {
        pedaleOuverte_[k] = true;
        ligneOuverture_[k] = r;
      } else {
        // The first opening row is kept. With "Ped" at rows 10 and 20 and "Ped*" at 30, row 20 is
        // reported against row 10, and row 30 then closes the pedal normally.
        erreur(nom + std::to_string(ligneOuverture_[k]) + " NON fermée en ligne " + std::to_string(r), true);
      }
    } else if (pedaleOuverte_[k]) {
      pedaleOuverte_[k] = false;
      ligneFermeture_[k] = r;
    } else {
      erreur(nom + std::to_string(r) + " DéJà fermée en ligne " + std::to_string(ligneFermeture_[k]), true);
    }
  }
}

// A note-off stays on the track of its note-on.
void Verifications::verifierPistesNoteOff() {
  const app::Context& a = p_.app;
  const tl::Song& s = a.song;
  const std::string& piste = a.texts[209];
  const std::string& ligne = a.texts[310];
  for (int32_t r = 1; r <= s.NbreLignes && !plein(); ++r) {
    const std::string& fct = s.table.get(r, 2);
    if (tl::Val(fct) <= 0) continue;
    const int32_t n = tl::ValInt(fct);
    // A reference outside the table is passed over, since its note-on row could not be read.
    if (n < 1 || n > s.NbreLignes) continue;
    if (tl::Val(s.table.get(r, 1)) == tl::Val(s.table.get(n, 1))) continue;
    erreur(piste + " Note On " + ligne + signe(n) + " <> " + piste + " Note Off " + ligne + signe(r), true);
  }
}

// The notes along the route: each entry walked from its start row to the
// end of its phrase, in play order.
void Verifications::verifierParcours() {
  const tl::Song& s = p_.app.song;
  // Entries count from 1 and element 0 is not used, so arrays of 5 elements give at most entries 1
  // to 4; empty arrays give -1 and the return below.
  const int32_t n = std::min<int32_t>(
      s.NbreParcours, static_cast<int32_t>(std::min(s.ListeParcours.size(), s.DebutPhrases.size())) - 1);
  if (n < 1) return;
  // Phrase q >= 2 starts at the (q - 1)-th phrase mark.
  std::vector<int32_t> marques;
  for (int32_t r = 1; r <= s.NbreLignes; ++r)
    if (marquePhrase(tl::trim(s.table.get(r, 2)))) marques.push_back(r);
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t debut = std::max(s.DebutPhrases[static_cast<size_t>(k)], 1);
    // A phrase ends on the row before the next one's mark. With marks at rows 10, 20 and 30, entry
    // "3" gives suivante 4, reads marques[2] and ends at row 29; entry "4" finds no further mark
    // and runs to the last row. Entry "0" gets fin 0, so nothing is walked.
    const int32_t suivante = phraseParcours(s.ListeParcours[static_cast<size_t>(k)]) + 1;
    int32_t fin = s.NbreLignes;
    if (suivante <= 1) fin = 0;
    else if (static_cast<size_t>(suivante - 1) <= marques.size()) fin = marques[static_cast<size_t>(suivante - 2)] - 1;
    // The notes on and the long-passage flag carry over from one entry to the next, so a note
    // begun in one phrase may be switched off in a later one.
    parcourirLignes(debut, fin);
    if (plein()) return;
  }
}

void Verifications::parcourirLignes(int32_t debut, int32_t fin) {
  const tl::Song& s = p_.app.song;
  const tl::TableGrille& t = s.table;
  static const char* const kNoms[] = {"Note FM (ligne ", "Note FM+ (ligne ", "Note FA (ligne ", "Note FA+ (ligne ",
                                      "Note FA- (ligne "};
  for (int32_t r = debut; r <= fin && !plein(); ++r) {
    const std::string_view fct = tl::trim(t.get(r, 2));
    if (fct == "FLonB1") {
      dansPassageLong_ = true;
      continue;
    }
    if (fct == "FLonB2") {
      dansPassageLong_ = false;
      continue;
    }
    const int32_t hauteur = tl::ValInt(t.get(r, 3));
    // The pitch is used as an index into the 128 places of each kind's table, so anything outside
    // is skipped.
    if (hauteur < 0 || hauteur > 127) continue;
    const auto p = static_cast<size_t>(hauteur);
    const int genre = typeNote(fct);
    if (genre >= 0) {
      if (dansPassageLong_ && (genre == kFA || genre == kFAPlus))
        erreur(std::string(genre == kFA ? "Note FA (ligne " : "Note FA+ (ligne ") + signe(r) +
                   ") entre 2 F.Lon : interdit",
               false);
      int32_t& precedente = derniereNoteOn_[static_cast<size_t>(genre)][p];
      if (precedente != 0)
        erreur(kNoms[genre] + signe(precedente) + ") non éteinte répétée à la ligne " + signe(r), true);
      // The newer row replaces the older even after an error, so from here on only a note-off that
      // refers to r clears this pitch.
      precedente = r;
    } else if (tl::Val(fct) > 0) {
      const int32_t n = tl::ValInt(fct);
      if (n < 1 || n > s.NbreLignes) continue;
      // The kind comes from the note-on row referred to, while the pitch p is the note-off's own.
      const int genreNoteOn = typeNote(tl::trim(t.get(n, 2)));
      if (genreNoteOn < 0) continue;
      int32_t& allumee = derniereNoteOn_[static_cast<size_t>(genreNoteOn)][p];
      // With note-ons of one kind and pitch at rows 5 and 9, a note-off referring to 5 leaves row
      // 9 on.
      if (allumee == n) allumee = 0;
      if (dansPassageLong_ && genreNoteOn == kFA)
        erreur("NoteOff Accpt (ligne " + signe(r) + ") entre 2 F.Lon : interdit", false);
      else if (dansPassageLong_ && genreNoteOn == kFAPlus)
        erreur("NoteOff Accpt (ligne " + signe(n) + ") entre 2 F.Lon : interdit", false);
    }
  }
}

// No phrase starts inside a long passage, walking the table in row order.
void Verifications::verifierPassagesLongs() {
  const tl::Song& s = p_.app.song;
  // A blank line sets these messages apart from those of the earlier passes.
  if (!texte_.empty()) texte_ += kCrLf;
  int32_t profondeur = 0;
  for (int32_t r = 1; r <= s.NbreLignes && !plein(); ++r) {
    const std::string_view fct = tl::trim(s.table.get(r, 2));
    if (fct == "FLonB1") ++profondeur;
    else if (fct == "FLonB2") --profondeur;
    else if (fct == "FR" && profondeur >= 1)
      erreur("F.R dans Passage Long - Constaté en ligne " + signe(r) + " (F.R)", true);
    else if (fct == "fs" && profondeur >= 1)
      erreur("f.s dans Passage Long - Constaté en ligne " + signe(r) + " (f.s)", true);
  }
}

// The notes still on at the end of the route, by kind.
void Verifications::notesSansNoteOff() {
  const app::Texts& t = p_.app.texts;
  static constexpr int kTitres[] = {309, 311, 312, 313, 314};
  for (size_t genre = 0; genre < derniereNoteOn_.size(); ++genre) {
    const auto& lignes = derniereNoteOn_[genre];
    // A kind with no note left on gets no title.
    if (std::all_of(lignes.begin(), lignes.end(), [](int32_t l) { return l == 0; })) continue;
    texte_ += t[kTitres[genre]];
    // Rows come out in order of pitch, not of row number.
    for (int32_t l : lignes)
      if (l != 0) texte_ += "Ligne " + signe(l) + " - ";
    texte_ += kCrLf;
    erreurSignalee_ = true;
  }
  if (!texte_.empty()) texte_ += kCrLf;
}

// The heading is added only for display, so texte_ keeps the messages alone.
void Verifications::montrer() { SortirEteint3Erreur(p_.app.texts[438] + kCrLf + texte_); }

void Verifications::SortirEteint3Erreur(const std::string& texte) {
  app::Context& a = p_.app;
  plat::Form& f = a.form;
  a.screen.set(app::EcranErreursQvx);
  if (plat::Control* bloc = f.find("lstBloc"); bloc && bloc->visible) bloc->visible = false;
  plat::Control& retour = f.ctl("cmdBouton", 0);
  retour.caption = a.texts[315];
  retour.visible = true;
  // The print button and the list's label come with the velocities screen.
  plat::Control* imprimer = f.find("cmdBouton", 1);
  // The button is loaded and captioned only once; later calls find it and just show it again.
  if (!imprimer) {
    imprimer = &f.load("cmdBouton", 1);
    imprimer->caption = a.texts[207];
  }
  imprimer->visible = true;
  plat::Control* liste = f.find("lblLabel", 2);
  if (!liste) liste = &f.load("lblLabel", 2);
  liste->caption = texte;
  liste->visible = true;
  f.ctl("lblLabel", 0).visible = false;
  for (const char* n : {"lblMessage1", "lblMessage2", "lblMax", "lblEndroit"}) f.ctl(n).visible = false;
  for (const char* n : {"mnuSynth", "mnuOuvrirWik", "mnuSousWik", "mnuTraiter"}) f.menu(n).visible = false;
  f.ctl("Fg2", 0).visible = false;
  f.setFocus("cmdBouton", 0);
}

void Verifications::SupprimerNoffMetronome() {
  tl::Song& s = p_.app.song;
  grid::GridKeys& k = p_.touchesGrille;
  const int32_t n = s.NbreLignes;
  // n is the row count at the start, and the second test follows the count as rows are deleted, so
  // row i + 1 always exists when read.
  for (int32_t i = 1; i <= n && i < s.NbreLignes; ++i) {
    const std::string& fct = s.table.get(i + 1, 2);
    // If row 5 holds code "4" and pitch "1", it is deleted when i is 4. A note-off that refers to
    // a row further up is kept.
    if (tl::Val(fct) <= 0 || tl::ValInt(fct) != i || tl::trim(s.table.get(i + 1, 3)) != "1") continue;
    // Exactly row i + 1, given to the delete command, which then asks nothing.
    const int32_t relais = k.ValeurRelais();
    k.setValeurRelais(-3322);
    k.choisirLignes(i + 1, i + 1);
    p_.velocites.commandes.supprimerLignes();
    // The earlier value returns after each deletion, so the special one is in force for that
    // single command only.
    k.setValeurRelais(relais);
  }
}

}  // namespace phrases
