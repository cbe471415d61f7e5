// The removals of the mouse-entry screen: the last note, a staff's
// corner, the whole staff, and the screen shown again after them.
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
#include "score/EcranSourisOutils.h"

namespace score {

using namespace souris;

// Shortens the entry list from its end, then brings staves, page and choices back in line with
// what remains. supprimer picks the removal from ObjetClic, while supprimerPortee works on its
// own. Each staff's HauteurPorteePage holds the number of its last entry, so cutting the entries
// to that number drops everything after the staff. The entry count must be taken before the cut,
// because revenirPage compares it with the new one. Entries and staves are shortened first, the
// page follows, and drawing comes last. etatDebutChanson covers the empty list and leaves the
// staves to its callers.
void EcranSouris::etatDebutChanson() {
  doc.notes.clear();
  ClicPorteeAttendu = true;
  TraitsAffiches = false;
  PremierClicPage = true;
  PisteSelectionPage = 0;
  noteLueVide = true;
  AfficherNoteLue();
  peindre();
  plat::Control& l = app_.form.ctl("lblLabel", 2);
  l.caption = "\n\n\n\n\n" + app_.texts[377] + "\n" + app_.texts[378];
  for (int i = 7; i <= 9; ++i) app_.form.ctl("lblLabel", i).visible = false;
}

void EcranSouris::styleSuppression() {
  plat::Control& l = app_.form.ctl("lblLabel", 2);
  l.alignment = 2;
  l.bold = true;
  l.foreColor = plat::kBlack;
  l.backColor = plat::kGreen;
}

// Tells in label 2 what the last entry now is, for the user who may delete again. apresAccord
// selects the shorter layout, since supprimerNote appends three more lines after a chord.
void EcranSouris::decrireDerniere(bool apresAccord) {
  const app::Texts& t = app_.texts;
  styleSuppression();
  plat::Control& l = app_.form.ctl("lblLabel", 2);
  if (doc.notes.empty()) return;
  const NotePage& e = doc.notes.back();
  const int32_t c = e.HauteursNotesPage;
  if (marqueur(c)) {
    const int32_t n = longueurMarqueurs();
    l.caption = t[366] + "\n\n\n" + (n == 1 ? t[383] + "\n" + t[367] : n == 2 ? t[368] : t[369]);
  } else if (c == -2) {
    l.caption = t[366] + "\n\n\n\n" + t[370] + "\n" + t[371] + "\n" + t[372];
  } else if (c == -3) {
    l.caption = t[366] + "\n\n\n\n" + t[370] + "\n" + t[371] + "\n" + (apresAccord ? t[379] : t[373] + "\n" + t[374]);
  } else {
    l.caption = t[366] + (apresAccord ? "\n\n\n\n" : "\n\n\n\n\n") + t[375] + "\n" + t[376];
    // The accidental shown must follow the entry that is now last, not the one just removed.
    ClefAlterationNote = e.AlterationsNotesPage;
    AfficherAlteration();
  }
}

// Searches backwards and returns a number counted from 1, or 0 when there is none. The search
// gives up at the first entry on a staff before porteeMin, so with 2 a note on staff 1 is never
// returned; 0 searches all staves.
int32_t EcranSouris::derniereNoteReelle(int32_t porteeMin) const {
  for (int32_t i = NbreNotesPartition(); i >= 1; --i) {
    const NotePage& e = doc.notes[static_cast<size_t>(i - 1)];
    if (e.PorteesNotesPage < porteeMin) return 0;
    if (noteReelle(e.HauteursNotesPage)) return i;
  }
  return 0;
}

// Goes back over pages whose first entry or first staff has been deleted. avant is the entry count
// before the deletion: if page 3 starts at entry 41, going from 41 to 40 returns to page 2. A page
// just turned to, with avant still 40, is kept unless a staff was removed.
void EcranSouris::revenirPage(int32_t avant, bool porteeRetiree) {
  const int32_t n = NbreNotesPartition();
  bool recule = false;
  while (doc.PageSca > 1 && doc.PageSca <= NbrePagesSca()) {
    PageSouris& p = doc.pages[static_cast<size_t>(doc.PageSca - 1)];
    const bool notesParties = n < p.PremiereNotePage && avant >= p.PremiereNotePage;
    const bool porteePartie = porteeRetiree && PorteeCourante() < p.PremierePorteePage;
    if (!notesParties && !porteePartie) break;
    // The page left counts as not reached until it is turned to again.
    p.PremiereNotePage = p.PremierePorteePage = 0;
    --doc.PageSca;
    recule = true;
  }
  if (!recule) return;
  // A chord box set by supprimerNote was measured on the page being left, so it must not be drawn
  // on this one.
  TraitsAffiches = false;
  app_.form.ctl("lblLabel", 5).caption = app_.texts[10];
  legende();
  AfficherPage();
  PremierClicPage = false;
}

void EcranSouris::reprendrePortee() {
  if (doc.notes.empty() || PorteeCourante() == 0) return;
  const NotePage& e = doc.notes.back();
  ClicPorteeAttendu = true;
  choixDepuisEntree(e);
  const int c = e.AlterationsNotesPage / 100;
  // Clefs 1 to 3 belong to pictures 0 to 2, so an entry of 203 replays a click on picture 1.
  if (c >= 1 && c <= 3) Image1Click(c - 1);
}

void EcranSouris::finSuppression(int32_t avant) {
  if (NbreNotesPartition() == 0) {
    // Nothing left: no staff either, the lists without a choice.
    doc.portees.clear();
    for (int i = 0; i <= 2; ++i) app_.form.ctl("lstPiste", i).listIndex = -1;
    revenirPage(avant, true);
    noteLueVide = true;
  } else {
    const int32_t n = NbreNotesPartition();
    // A staff left without entries goes: its predecessor is in hand again.
    bool retiree = false;
    // If the staff before ends at entry 12 and 12 entries remain, the last staff has none and
    // goes. The loop repeats because several staves in a row can be empty.
    while (PorteeCourante() >= 2 && n <= doc.portees[doc.portees.size() - 2].HauteurPorteePage) {
      doc.portees.pop_back();
      retiree = true;
    }
    if (PorteeCourante() > 0)
      doc.portees.back().HauteurPorteePage = std::min(doc.portees.back().HauteurPorteePage, n);
    // Runs after the staves have been removed, as it compares their new count with the page's
    // first staff.
    revenirPage(avant, retiree);
    if (retiree) {
      reprendrePortee();
      const int32_t x = doc.portees.back().XCoinsPortees[0];
      if (x >= 0) BonneTaille(x);
    }
    if (const int32_t i = derniereNoteReelle(0)) {
      const NotePage& e = doc.notes[static_cast<size_t>(i - 1)];
      if (e.PorteesNotesPage >= 1 && e.PorteesNotesPage <= PorteeCourante())
        mesure = calculerHauteurPortee(doc.portees[static_cast<size_t>(e.PorteesNotesPage - 1)], e.XNotesPage);
      HauteurNotePage = e.HauteursNotesPage;
      ClefAlterationNote = e.AlterationsNotesPage;
      noteLueVide = false;
    }
    Cadrer();
  }
  const int32_t dernier = doc.notes.empty() ? 0 : doc.notes.back().HauteursNotesPage;
  // The last entry is an opening bracket, so its chord holds no note any more and the count starts
  // again.
  if (dernier == 2 || dernier == 3) NbreNotesAccord = 0;
  peindre();
  AfficherTraits();
  AfficherNoteLue();
  app_.form.setFocus("Picture2");
}

void EcranSouris::supprimerNote() {
  const int32_t avant = NbreNotesPartition();
  if (!doc.notes.empty()) {
    const int32_t c = doc.notes.back().HauteursNotesPage;
    if (c == 2 || c == 3) return;  // an opening bracket stays
    bool accordRetire = false;
    if (marqueur(c)) {
      // Removes the whole run of markers at once, so that none of its entries is left behind.
      doc.notes.resize(doc.notes.size() - static_cast<size_t>(longueurMarqueurs()));
    } else if (c == -2 || c == -3) {
      // The whole chord, and a dotted box where it was.
      accordRetire = true;
      size_t i = doc.notes.size() - 1;
      int32_t xMin = std::numeric_limits<int32_t>::max(), xMax = -1, haute = -1, basse = 1000;
      const NotePage* derniere = nullptr;
      // Walks back from the closing bracket to its opening one, which has the opposite sign: -3
      // looks for 3. The lowest and highest pitch and x are gathered on the way.
      while (i > 0) {
        --i;
        const NotePage& e = doc.notes[i];
        if (e.HauteursNotesPage == -c) break;
        if (noteReelle(e.HauteursNotesPage)) {
          // Going backwards, the first real note met is the last one entered; its clef and staff
          // serve to place the box.
          if (!derniere) derniere = &e;
          xMin = std::min(xMin, e.XNotesPage);
          xMax = std::max(xMax, e.XNotesPage);
          haute = std::max(haute, e.HauteursNotesPage);
          basse = std::min(basse, e.HauteursNotesPage);
        }
      }
      if (derniere && derniere->PorteesNotesPage >= 1 && derniere->PorteesNotesPage <= PorteeCourante()) {
        const Gamme g(derniere->AlterationsNotesPage / 100,
                      calculerHauteurPortee(doc.portees[static_cast<size_t>(derniere->PorteesNotesPage - 1)],
                                            derniere->XNotesPage));
        int32_t yh = 0, yb = 0;
        // The box is set only if both the highest and the lowest pitch have a place on the staff.
        if (g.chercher(haute, yh) && g.chercher(basse, yb)) {
          CadreAccord[0] = xMin;
          CadreAccord[1] = xMax;
          CadreAccord[2] = yh;
          CadreAccord[3] = yb;
          TraitsAffiches = true;
        }
      }
      // i is the index of the opening bracket, which goes too: with a note, 2, 60, 64, -2 the
      // search stops at 1 and one entry remains.
      doc.notes.resize(i);
    } else {
      doc.notes.pop_back();
    }
    if (doc.notes.empty()) {
      etatDebutChanson();
    } else {
      decrireDerniere(accordRetire);
      if (accordRetire)
        app_.form.ctl("lblLabel", 2).caption +=
            "\n\n" + app_.texts[380] + "\n" + app_.texts[381] + "\n" + app_.texts[382];
    }
  }
  app_.song.Modifie = true;
  finSuppression(avant);
}

void EcranSouris::supprimerCoin() {
  PorteeSca& p = doc.portees.back();
  // Entries were placed against the staff's corners, so losing a corner costs all of this staff's
  // entries, and the user is asked first.
  if (p.HauteurPorteePage > 0) {
    if (app_.svc.dialogs.message(app_.texts[400], plat::Buttons::YesNo) != plat::Answer::Yes) return;
    // The previous staff's last entry number is the count to keep: 12 there and 20 here leaves 12.
    // The first staff leaves none.
    const int32_t avant = PorteeCourante() >= 2 ? doc.portees[doc.portees.size() - 2].HauteurPorteePage : 0;
    doc.notes.resize(static_cast<size_t>(std::clamp(avant, 0, NbreNotesPartition())));
    p.HauteurPorteePage = 0;
    for (int i = 7; i <= 9; ++i) app_.form.ctl("lblLabel", i).visible = false;
    ClefAlterationChoisie = 0;
    app_.form.ctl("lstPiste", 0).listIndex = -1;
    ClicPorteeAttendu = false;
  }
  for (size_t c = 0; c < 4; ++c)
    if (p.XCoinsPortees[c] == XDernierCoin && p.YCoinsPortees[c] == YDernierCoin) {
      p.XCoinsPortees[c] = p.YCoinsPortees[c] = -1;
      break;
    }
  app_.song.Modifie = true;
  const bool aucun = std::all_of(p.XCoinsPortees.begin(), p.XCoinsPortees.end(), [](int32_t x) { return x < 0; });
  if (!aucun) {
    ClicPorteeAttendu = false;
    // With nothing selected, another deletion only brings up the message in supprimer until
    // something is chosen again.
    ObjetClic.clear();
  } else if (PorteeCourante() >= 2) {
    if (doc.portees[doc.portees.size() - 2].HauteurPorteePage == 0) {
      ClicPorteeAttendu = false;
      ObjetClic.clear();
    } else {
      // Back to the staff before, as the deletion of this staff's last
      // entry would bring it back (also to its page).
      ClicPorteeAttendu = true;
      ObjetClic = "Note";
      NotePage e;
      e.HauteursNotesPage = 60;
      e.PorteesNotesPage = PorteeCourante();
      // A temporary entry lets supprimerNote do the whole return: after 12 entries it becomes the
      // 13th, its removal leaves 12 again, and finSuppression drops the empty staff and turns back
      // the page if needed.
      appendEntree(e);
      supprimerNote();
      // Everything has been redrawn by finSuppression, and p may refer to a staff that no longer
      // exists, so nothing more may follow.
      return;
    }
  }
  peindre();
  AfficherTraits();
  noteLueVide = true;
  AfficherNoteLue();
}

void EcranSouris::supprimer() {
  if (ObjetClic == "Note") supprimerNote();
  else if (ObjetClic == "Coin" && PorteeCourante() > 0) supprimerCoin();
  else app_.svc.dialogs.message(app_.texts[399], plat::Buttons::OK);
}

void EcranSouris::supprimerPortee() {
  if (PorteeCourante() == 0) return;
  const int32_t avant = NbreNotesPartition();
  doc.portees.pop_back();
  app_.song.Modifie = true;
  styleSuppression();
  if (PorteeCourante() == 0) {
    etatDebutChanson();
    revenirPage(avant, true);
  } else {
    // The new last staff tells how many entries stay; the clamp keeps the resize from ever adding
    // blank ones.
    const int32_t reste = std::clamp(doc.portees.back().HauteurPorteePage, 0, NbreNotesPartition());
    doc.notes.resize(static_cast<size_t>(reste));
    revenirPage(avant, true);
    if (doc.notes.empty()) {
      etatDebutChanson();
    } else {
      reprendrePortee();
      decrireDerniere();
    }
    const PorteeSca& p = doc.portees.back();
    if (p.XCoinsPortees[0] >= 0) BonneTaille(p.XCoinsPortees[0]);
    // The pitch in hand: the staff's last note, or 60 when it has none.
    if (const int32_t i = derniereNoteReelle(PorteeCourante())) {
      const NotePage& e = doc.notes[static_cast<size_t>(i - 1)];
      mesure = calculerHauteurPortee(p, e.XNotesPage);
      HauteurNotePage = e.HauteursNotesPage;
    } else {
      // Without a note to measure at, the x of the staff's third corner is used.
      mesure = calculerHauteurPortee(p, p.XCoinsPortees[2]);
      HauteurNotePage = 60;
    }
    noteLueVide = false;
    Cadrer();
  }
  ClicPorteeAttendu = true;
  // The next deletion then takes the last entry, without a new click.
  ObjetClic = "Note";
  peindre();
  AfficherTraits();
  AfficherNoteLue();
}

}  // namespace score
