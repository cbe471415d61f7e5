// The keys of the mouse-entry screen's page view: scrolling, chords,
// accidentals, moving a note, zoom; Delete goes to the removals.
#include "score/EcranSouris.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "context/Context.h"
#include "common/Numbers.h"
#include "grid/WorkGrid.h"
#include "midi/TimerTick.h"
#include "midi/Voice.h"
#include "pitch/Decodeur.h"
#include "platform/Keys.h"
#include "score/EcranSourisOutils.h"

namespace score {

using namespace souris;

// --- Keys of the page view ------------------------------------------------------------

void EcranSouris::defiler(const char* barre, int valeur) {
  // Callers may pass a value past either end, such as scrollValue minus largeChange: the clamp to
  // the bar's own range stops it there.
  plat::Control& c = app_.form.ctl(barre);
  app_.form.setScrollValue(barre, std::clamp(valeur, c.scrollMin, c.scrollMax));
}

// Counts the run of identical markers at the end of the entries, walking backwards until the code
// or the track changes. Three trailing kMarqueMaj entries on tracks 1, 2, 2 give 2. It is 0 with
// no entry or when the last one is no marker.
int32_t EcranSouris::longueurMarqueurs() const {
  if (doc.notes.empty() || !marqueur(doc.notes.back().HauteursNotesPage)) return 0;
  const NotePage& d = doc.notes.back();
  int32_t n = 0;
  for (auto it = doc.notes.rbegin(); it != doc.notes.rend(); ++it, ++n)
    if (it->HauteursNotesPage != d.HauteursNotesPage || it->PistesNotesPage != d.PistesNotesPage) break;
  return n;
}

// Needs at least one entry, since the colours come from doc.notes.back(); fermerAccord calls it
// just after storing a marker.
void EcranSouris::messageMarqueurs() {
  const int32_t n = longueurMarqueurs();
  plat::Control& l = app_.form.ctl("lblLabel", 2);
  l.caption = app_.texts[n == 1 ? 155 : n == 2 ? 156 : 146];
  l.alignment = 2;
  l.bold = true;
  const bool maj = doc.notes.back().HauteursNotesPage == kMarqueMaj;
  l.foreColor = maj ? plat::kBlack : plat::kWhite;
  l.backColor = maj ? rgb(255, 255, 0) : plat::kBlue;
}

// MajPage remembers which key opened the chord, 1 for Shift and 2 for Ctrl, so that the release of
// the other key does not close it.
void EcranSouris::ouvrirAccord(int majPage) {
  NotePage e = entreeChoisie(majPage == 2 ? 2 : 3);
  appendEntree(e);
  NbreNotesAccord = 0;
  MajPage = majPage;
}

// The flag is used up first, so one correction allows one reopening at most.
void EcranSouris::rouvrirAccord() {
  ToucheRepetee = false;
  // Only a chord of Shift closes with -3: another one is not reopened.
  if (doc.notes.empty() || doc.notes.back().HauteursNotesPage != -3) {
    ouvrirAccord(1);
    return;
  }
  // Takes off the closing bracket, then whatever follows the last real note, so that new notes
  // join the chord directly.
  doc.notes.pop_back();
  while (doc.notes.size() > 1 && !noteReelle(doc.notes.back().HauteursNotesPage)) doc.notes.pop_back();
  // fermerAccord had set the count to 0, so it is rebuilt back to the opening 3. Entries 3, 60, 64
  // give 2; left at 0, the next release would turn the chord into a marker.
  NbreNotesAccord = 0;
  for (auto it = doc.notes.rbegin(); it != doc.notes.rend() && it->HauteursNotesPage != 3; ++it)
    if (noteReelle(it->HauteursNotesPage)) ++NbreNotesAccord;
  MajPage = 1;
}

// The note count decides the result: with none the brackets shrink to a marker, with one they
// shrink to that note, and with two or more both brackets stay.
void EcranSouris::fermerAccord(int majPage) {
  const int32_t ouvrant = majPage == 1 ? 3 : 2;
  NotePage fin = entreeChoisie(majPage == 1 ? -3 : -2);
  appendEntree(fin);
  PisteSelectionPage = fin.PistesNotesPage;
  // Goes back to the opening bracket, overwrites it with the marker and cuts the list after it, so
  // the pair 3, -3 leaves a single kMarqueMaj entry.
  if (NbreNotesAccord == 0) {
    int32_t i = NbreNotesPartition();
    while (i > 1 && doc.notes[static_cast<size_t>(i - 1)].HauteursNotesPage != ouvrant) --i;
    NotePage& o = doc.notes[static_cast<size_t>(i - 1)];
    o.HauteursNotesPage = majPage == 1 ? kMarqueMaj : kMarqueCtrl;
    // A track below 1 would be refused when the *.Sca file is read back.
    o.PistesNotesPage = std::max(1, PisteNotesPage);
    o.PorteesNotesPage = PorteeCourante();
    doc.notes.resize(static_cast<size_t>(i));
    ObjetClic = "Note";
    ClicPorteeAttendu = true;
    messageMarqueurs();
  } else if (NbreNotesAccord == 1) {
    // One note: the bracket gives way to it.
    const size_t n = doc.notes.size();
    // The last three entries are bracket, note, bracket. The note is copied over the first and the
    // other two are dropped: 3, 60, -3 becomes 60.
    if (n >= 3) {
      NotePage note = doc.notes[n - 2];
      note.PorteesNotesPage = PorteeCourante();
      doc.notes[n - 3] = note;
      doc.notes.resize(n - 2);
    }
  }
  // The cases above may have shortened the list, so the staff's last entry is set again from the
  // final count.
  if (PorteeCourante() > 0) doc.portees.back().HauteurPorteePage = NbreNotesPartition();
  // MajPage has to return to 0, or Picture2KeyDown would open no further chord.
  NbreNotesAccord = 0;
  MajPage = 0;
}

// Changes the latest real note, passing over brackets and markers behind it; without one nothing
// happens.
void EcranSouris::alteration(int a) {
  for (auto it = doc.notes.rbegin(); it != doc.notes.rend(); ++it)
    if (noteReelle(it->HauteursNotesPage)) {
      // The integer division keeps the clef in the hundreds and replaces the accidental: 203 with
      // a = 1 becomes 201.
      it->AlterationsNotesPage = it->AlterationsNotesPage / 100 * 100 + a;
      ClefAlterationNote = it->AlterationsNotesPage;
      AfficherAlteration();
      app_.song.Modifie = true;
      return;
    }
}

void EcranSouris::deplacerNote(bool monter) {
  plat::Dialogs& d = app_.svc.dialogs;
  if (doc.notes.empty()) {
    d.beep();
    return;
  }
  int32_t cible = NbreNotesPartition();
  const int32_t derniere = doc.notes.back().HauteursNotesPage;
  // After a closed chord the target is its last note. The time and the flag are what let a quick
  // Shift reopen the chord in Picture2KeyDown.
  if (derniere == -2 || derniere == -3) {
    while (cible > 1 && !noteReelle(doc.notes[static_cast<size_t>(cible - 1)].HauteursNotesPage)) --cible;
    HeureCorrectionAccord = app_.svc.clock.nowMs();
    ToucheRepetee = true;
  }
  NotePage& e = doc.notes[static_cast<size_t>(cible - 1)];
  // Reached when the last entry is an opening bracket or a marker, which has no pitch to move.
  if (!noteReelle(e.HauteursNotesPage)) {
    d.beep();
    return;
  }
  ClefAlterationNote = e.AlterationsNotesPage;
  // Limits by clef, indexed 0 to 3; the clamp below keeps the index inside both tables.
  static constexpr int32_t kHaut[4] = {121, 121, 100, 107};
  static constexpr int32_t kBas[4] = {26, 26, 5, 12};
  const int c = std::clamp(clef(), 0, 3);
  const int32_t p = e.HauteursNotesPage;
  int32_t nouvelle = p;
  if (monter) {
    if (p > kHaut[c]) return d.beep();
    // Steps along the white keys: E and B have a semitone above them, the others a tone. So 64
    // goes to 65 and 60 to 62.
    nouvelle = p + ((p % 12 == 4 || p % 12 == 11) ? 1 : 2);
  } else {
    if (p <= kBas[c]) return d.beep();
    // The same going down, where F and C have the semitone: 65 goes to 64, 60 to 59.
    nouvelle = p - ((p % 12 == 5 || p % 12 == 0) ? 1 : 2);
  }
  if (!noteReelle(nouvelle)) return d.beep();
  sonner(nouvelle);
  peindre();
  e.HauteursNotesPage = nouvelle;
  e.PorteesNotesPage = PorteeCourante();
  doc.portees.back().HauteurPorteePage = cible;
  HauteurNotePage = nouvelle;
  noteLueVide = false;
  app_.song.Modifie = true;
  AfficherNoteLue();
  AfficherTraits();
  app_.form.setFocus("Picture2");
}

void EcranSouris::zoom(bool plus) {
  // The zoom is anchored on the first corner of the last staff, so that corner must have been set.
  if (PorteeCourante() == 0 || doc.portees.back().XCoinsPortees[0] < 0) {
    app_.svc.dialogs.message(app_.texts[423], plat::Buttons::OK);
    return;
  }
  // The loop below ends once this rounded row count changes.
  const int32_t r0 = entierProche(NbreRangeesPage);
  redimensionner_ = true;
  zoomSilencieux_ = !plus;
  const int32_t x = doc.portees.back().XCoinsPortees[0];
  // Each press changes the zoom by a whole part; bounded, whatever the staff.
  for (int essai = 0; essai < 200; ++essai) {
    const int32_t accepte = HauteurCible;
    // The steps compound from one try to the next: 500 grows to 550, then 605.
    HauteurCible = arrondi(plus ? HauteurCible * 1.1 : HauteurCible / 1.1);
    BonneTaille(x);
    // The flag was raised before the loop, so finding it lowered after BonneTaille is the sign of
    // a refusal.
    if (plus && !redimensionner_) {
      // Refused (text 191): the zoom stays where it was.
      HauteurCible = accepte;
      break;
    }
    if (entierProche(NbreRangeesPage) != r0) break;
    if (!plus && NbreRangeesPage == 1.1f) break;
    if (HauteurCible <= 1) break;
  }
  // Both flags go down before the last BonneTaille, which also applies the height put back after a
  // refusal.
  redimensionner_ = false;
  zoomSilencieux_ = false;
  BonneTaille(x);
  AfficherTraits();
}

// "+" and "-" typed with Ctrl or Shift held
namespace {
// The chord key held for "+" or "-" (Ctrl as the help says, Shift for the
// "+" of a French keyboard) served as a modifier: the bracket it opened goes
// and its release makes no marker.
void toucheAccordModificateur(EcranSouris& s, int shift) {
  // The key must both have opened the chord and still be held; otherwise ouvrant is 0 and nothing
  // is undone.
  const int32_t ouvrant = s.MajPage == 1 && (shift & 1) ? 3 : s.MajPage == 2 && (shift & 2) ? 2 : 0;
  // A chord that already has a note, or whose bracket is no longer the last entry, is kept.
  if (ouvrant == 0 || s.NbreNotesAccord != 0 || s.doc.notes.empty() || s.doc.notes.back().HauteursNotesPage != ouvrant)
    return;
  // With MajPage back at 0, Picture2KeyUp finds no chord to close.
  s.doc.notes.pop_back();
  s.MajPage = 0;
}
}  // namespace

void EcranSouris::Picture2KeyDown(int keyCode, int shift) {
  if (app_.screen.EcranCourant != app::EcranSaisieSouris) return;
  plat::Form& f = app_.form;
  const plat::Control& hs = f.ctl("HScroll1");
  const plat::Control& vs = f.ctl("VScroll1");
  // A chord opens only with a staff begun, a clef chosen and a selection in each of the three
  // lists.
  const bool choix = PorteeCourante() > 0 && ClefAlterationChoisie > 0 && f.ctl("lstPiste", 0).listIndex >= 0 &&
                     f.ctl("lstPiste", 1).listIndex >= 0 && f.ctl("lstPiste", 2).listIndex >= 0;
  switch (keyCode) {
    case 112: supprimer(); break;
    case 113: supprimerPortee(); break;
    case 114: zoom(false); break;
    case 115: zoom(true); break;
    // Keys 116 to 120 give accidentals 1 to 5.
    case 116: case 117: case 118: case 119: case 120: alteration(keyCode - 115); break;
    // The chord key held for "+" or "-" opens no chord. Ctrl with them
    // types no character: the key is the character.
    case 107: case 187: case 109: case 189:
      // Must come before the move: with the bracket still last, deplacerNote would beep instead of
      // reaching the note before it.
      toucheAccordModificateur(*this, shift);
      // AltGr reports Ctrl and Alt together and can type a character, so the move is then left to
      // the key press event.
      if ((shift & plat::vk::CtrlMask) && !(shift & plat::vk::AltMask))
        Picture2KeyPress(keyCode == 107 || keyCode == 187 ? '+' : '-');
      break;
    case 16:
      // MajPage == 0 also keeps the auto-repeat of a held key from adding a bracket each time.
      if (choix && MajPage == 0) {
        // Shift right after a correction of the chord just closed opens it again.
        if (ToucheRepetee && app_.svc.clock.nowMs() - HeureCorrectionAccord < kDelaiReouverture) rouvrirAccord();
        else ouvrirAccord(1);
        app_.song.Modifie = true;
      }
      break;
    case 17: if (choix && MajPage == 0) { ouvrirAccord(2); app_.song.Modifie = true; } break;
    case 123: {
      std::string liste = app_.texts[403] + "\r\n";
      for (const PageSouris& p : doc.pages) liste += "\r\n" + p.fichier;
      app_.svc.dialogs.message(liste, plat::Buttons::OK, app_.texts[402]);
      break;
    }
    case 36: defiler("HScroll1", hs.scrollMin); break;
    case 35: defiler("HScroll1", hs.scrollMax); break;
    case 33: defiler("VScroll1", vs.scrollValue - vs.largeChange); break;
    case 34: defiler("VScroll1", vs.scrollValue + vs.largeChange); break;
    case 38: defiler("VScroll1", vs.scrollValue - 2 * vs.smallChange); break;
    case 40: defiler("VScroll1", vs.scrollValue + 2 * vs.smallChange); break;
    case 37: defiler("HScroll1", hs.scrollValue - hs.largeChange); break;
    case 39: defiler("HScroll1", hs.scrollValue + hs.largeChange); break;
    default: break;
  }
}

void EcranSouris::Picture2KeyPress(int keyAscii) {
  if (app_.screen.EcranCourant != app::EcranSaisieSouris) return;
  if (keyAscii == '+') deplacerNote(true);
  else if (keyAscii == '-') deplacerNote(false);
  else {
    peindre();
    AfficherTraits();
  }
}

void EcranSouris::Picture2KeyUp(int keyCode) {
  if (app_.screen.EcranCourant != app::EcranSaisieSouris) return;
  // Releasing Shift during a Ctrl chord, or the reverse, leaves the chord open.
  if ((keyCode == 16 && MajPage == 1) || (keyCode == 17 && MajPage == 2)) {
    fermerAccord(MajPage);
    peindre();
    AfficherTraits();
  }
}

}  // namespace score
