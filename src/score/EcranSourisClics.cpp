// The mouse-entry screen's clicks: the note heads and corners on the page,
// the clef pictures, the track list and the labels, the page turn and the
// passage of the entries to the durations screen.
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

// --- Mouse ----------------------------------------------------------------------

bool EcranSouris::VerifEntame() {
  const app::Texts& t = app_.texts;
  auto refus = [&](int n) {
    app_.svc.dialogs.message(t[n], plat::Buttons::OK);
    return false;
  };
  // The checks run from staff to corners, clef, track and key signature, and the first one missing
  // gives its message and stops. The later checks rely on the earlier ones: back() needs a staff
  // to exist.
  if (PorteeCourante() == 0) return refus(198);
  for (int32_t x : doc.portees.back().XCoinsPortees)
    if (x < 0) return refus(199);
  // Besides checking, this takes over the chosen clef for the note; clicGauche must call this
  // method before clef(), which reads the value set here.
  if (ClefAlterationChoisie > 0) ClefAlterationNote = ClefAlterationChoisie;
  else return refus(200);
  if (app_.form.ctl("lstPiste", 0).listIndex < 0) return refus(201);
  if (app_.form.ctl("lstPiste", 1).listIndex < 0 || app_.form.ctl("lstPiste", 2).listIndex < 0) return refus(202);
  return true;
}

void EcranSouris::appendEntree(const NotePage& e) {
  doc.notes.push_back(e);
  // The room grows by whole steps before it runs out.
  if (doc.notes.size() + kMargeEntrees > doc.notes.capacity()) doc.notes.reserve(doc.notes.capacity() + kPasEntrees);
}

NotePage EcranSouris::entreeChoisie(int32_t code) const {
  // The x position is left for the caller, because brackets and notes need different values.
  NotePage e;
  e.HauteursNotesPage = code;
  e.PorteesNotesPage = PorteeCourante();
  e.AlterationsNotesPage = ClefAlterationChoisie;
  e.ArmaturesNotesPage = ArmaturePage;
  e.PistesNotesPage = std::max(1, PisteNotesPage);
  return e;
}

void EcranSouris::Picture2MouseDown(const plat::MouseEvent& m) {
  if (app_.screen.EcranCourant != app::EcranSaisieSouris) return;
  // Set for each click on this screen, even one that is then refused.
  app_.song.Modifie = true;
  // The box of a deleted chord lasts until the next click; the page is repainted to remove it
  // before the click is handled.
  if (TraitsAffiches) {
    TraitsAffiches = false;
    peindre();
    AfficherTraits();
  }
  if (m.button == 1) clicGauche(m);
  else if (m.button == 2) clicDroit(m);
}

void EcranSouris::clicGauche(const plat::MouseEvent& m) {
  if (!VerifEntame()) return;
  plat::Control& aide = app_.form.ctl("lblLabel", 2);
  aide.caption = app_.texts[187];
  aide.border = false;
  aide.bold = false;
  aide.alignment = 0;
  aide.foreColor = plat::kBlack;
  aide.backColor = plat::kWindowColour;
  // Without four corners there are no staff lines to measure a pitch against.
  if (!ClicPorteeAttendu) return;
  const int32_t x = versPageX(m.x), y = versPageY(m.y);
  const PorteeSca& p = doc.portees.back();
  // Measured at the clicked x, since the lines of a slanted staff have another y at each x.
  mesure = calculerHauteurPortee(p, x);
  if (mesure.taille <= 0) {
    // A staff of no height: no pitch can be read on it.
    app_.svc.dialogs.message(app_.texts[191], plat::Buttons::OK, {}, plat::Icon::Warning);
    return;
  }
  // Accepts 2.2 staff heights below and 2.6 above: for lines at 2000 and 2500, y may run from 700
  // to 3600.
  if (y > mesure.bas + mesure.taille * 11.0 / 5 || y < mesure.haut - mesure.taille * 13.0 / 5) {
    app_.svc.dialogs.message(app_.texts[401], plat::Buttons::OK);
    return;
  }
  const Gamme gamme(clef(), mesure);
  int32_t hauteur = 0, yTrace = 0;
  if (!gamme.lire(y, hauteur, yTrace)) return;
  HauteurNotePage = hauteur;
  noteLueVide = false;
  // The message does not end the click: a real note is still entered, and the flag makes the next
  // AfficherTraits skip its drawing.
  if (!gamme.dansRegistre(hauteur)) {
    app_.svc.dialogs.message(app_.texts[190], plat::Buttons::OK);
    NoteHorsPortee = true;
  }
  if (m.shift & 4) {
    // Alt: the last chord again at this x.
    int32_t fin = 0;
    // Searches backwards for the last closing bracket, then for the opening one before it; both
    // brackets are copied along with the notes. With no closed chord there is nothing to repeat.
    for (int32_t i = NbreNotesPartition(); i >= 1 && fin == 0; --i) {
      const int32_t c = doc.notes[static_cast<size_t>(i - 1)].HauteursNotesPage;
      if (c == -2 || c == -3) fin = i;
    }
    if (fin == 0) {
      app_.svc.dialogs.beep();
      return;
    }
    int32_t debut = 1;
    for (int32_t i = fin - 1; i >= 1; --i) {
      const int32_t c = doc.notes[static_cast<size_t>(i - 1)].HauteursNotesPage;
      if (c == 2 || c == 3) {
        debut = i;
        break;
      }
    }
    for (int32_t i = debut; i <= fin; ++i) {
      // Copied by value, because appendEntree may move the vector. The bound fin is fixed
      // beforehand, so the loop does not run on into its own copies. Notes take the clicked x,
      // while the brackets get 0.
      NotePage e = doc.notes[static_cast<size_t>(i - 1)];
      e.XNotesPage = (i == debut || i == fin) ? 0 : x;
      appendEntree(e);
    }
    // Keeps the number of the staff's last entry; clicDroit takes a value below 1 as a staff still
    // without entries.
    doc.portees.back().HauteurPorteePage = NbreNotesPartition();
    // The entry before the closing bracket is the chord's last note; the note-read box shows its
    // pitch, not the clicked one.
    const NotePage& avant = doc.notes[static_cast<size_t>(std::max(1, fin - 1) - 1)];
    HauteurNotePage = avant.HauteursNotesPage;
    PisteSelectionPage = avant.PistesNotesPage;
  } else {
    if (!noteReelle(hauteur)) return;  // such a code would read as a bracket or a marker
    NotePage e = entreeChoisie(hauteur);
    e.XNotesPage = x;
    appendEntree(e);
    doc.portees.back().HauteurPorteePage = NbreNotesPartition();
    PisteSelectionPage = e.PistesNotesPage;
    sonner(hauteur);
    // Notes are counted only while a chord key is held.
    if (MajPage == 1 || MajPage == 2) ++NbreNotesAccord;
  }
  AfficherNoteLue();
  AfficherTraits();
  AfficherAlteration();
  ObjetClic = "Note";
}

void EcranSouris::nouvellePortee() {
  // The clef marks, clef and track are cleared, so VerifEntame asks for them again on the new
  // staff; the key signature stays chosen.
  for (int i = 7; i <= 9; ++i) app_.form.ctl("lblLabel", i).visible = false;
  ClefAlterationChoisie = 0;
  app_.form.ctl("lstPiste", 0).listIndex = -1;
  ClicPorteeAttendu = false;
  PremierClicPage = false;
  doc.portees.emplace_back();
}

void EcranSouris::clicDroit(const plat::MouseEvent& m) {
  const int32_t x = versPageX(m.x), y = versPageY(m.y);
  const bool plein = PorteeCourante() >= static_cast<int32_t>(kMaxPorteesSouris);
  auto commencer = [&] {
    // A full staff table gives a beep, and false makes the caller drop the click.
    if (plein) {
      app_.svc.dialogs.beep();
      return false;
    }
    nouvellePortee();
    return true;
  };
  if (PorteeCourante() == 0) {
    if (!commencer()) return;
  } else if (ClicPorteeAttendu) {
    const PorteeSca& p = doc.portees.back();
    const int32_t h = mesure.taille;
    const auto& Y = p.YCoinsPortees;
    // After a page turn the current staff belongs to the earlier page, so its corners say nothing
    // about this click and a new staff begins.
    if (PremierClicPage) {
      if (!commencer()) return;
    } else if (p.HauteurPorteePage < 1 || (Y[0] - h < y && Y[2] - h < y && y < Y[1] + h && y < Y[3] + h)) {
      // a corner of the current staff
    } else if (y >= Y[0] || y >= Y[2] - h) {
      // A chord still held is ended as if its key were released, while the old staff is the
      // current one; after commencer the new staff would be.
      if (MajPage == 1) Picture2KeyUp(16);
      else if (MajPage == 2) Picture2KeyUp(17);
      if (!commencer()) return;
    } else {
      app_.svc.dialogs.message(app_.texts[188], plat::Buttons::OK);
      return;
    }
  }
  // Taken again here because adding a staff may have moved the vector, leaving earlier references
  // invalid.
  PorteeSca& p = doc.portees.back();
  auto& X = p.XCoinsPortees;
  auto& Y = p.YCoinsPortees;
  int proche = -1;
  for (int j = 0; j < 4 && proche < 0; ++j)
    if (X[j] >= 0 && x - 500 < X[j] && X[j] < x + 500 && y - 100 < Y[j] && Y[j] < y + 100) proche = j;
  if (proche < 0)
    for (int j = 0; j < 4 && proche < 0; ++j)
      if (X[j] < 0) proche = j;
  if (proche < 0) {
    app_.svc.dialogs.message(app_.texts[189], plat::Buttons::OK);
    return;
  }
  X[static_cast<size_t>(proche)] = x;
  Y[static_cast<size_t>(proche)] = y;
  // The corners may be clicked in any order; sorting them gives the indexes the meaning that the
  // staff measurement expects.
  classerCoins(p);
  XDernierCoin = x;
  YDernierCoin = y;
  peindre();
  if (std::all_of(X.begin(), X.end(), [](int32_t v) { return v >= 0; })) {
    ClicPorteeAttendu = true;
    // The measuring x leans to the right: corners at 1000, 1000, 9000 and 9000 give 1000, then
    // 5000, then 7000.
    BonneTaille(arrondi((((X[0] + X[1]) / 2.0 + X[2]) / 2.0 + X[3]) / 2.0));
  }
  AfficherTraits();
  ObjetClic = "Coin";
}

// --- Clef pictures, lists and labels ----------------------------------------------

void EcranSouris::clignoter(plat::Control& c) {
  c.border = false;
  tick_.demarrer(150);
}

void EcranSouris::Image1Click(int index) {
  if (index < 0 || index > 2 || !ClicPorteeAttendu) return;
  for (int i = 0; i <= 2; ++i) app_.form.ctl("lblLabel", 7 + i).visible = i == index;
  // Pictures 0, 1 and 2 give 100, 200 and 300: the clef in the hundreds and no accidental in the
  // units.
  ClefAlterationChoisie = 100 * (index + 1);
  app_.form.ctl("lblLabel", 6).caption = app_.texts[123];
  clignoter(app_.form.ctl("Image1", index));
}

void EcranSouris::lstPisteClick(int index) {
  plat::Form& f = app_.form;
  plat::Control& l = f.ctl("lstPiste", index);
  const app::Texts& t = app_.texts;
  if (index == 0) {
    const auto lignes = static_cast<int>(l.items.size());
    // Choosing the last row adds the next track, so with 4 rows a click on the fourth adds 5. The
    // list stops at 64 rows.
    if (l.listIndex >= 0 && l.listIndex == lignes - 1 && lignes <= 63) l.items.push_back(std::to_string(lignes + 1));
    if (l.listIndex >= 0) {
      const int ligne = l.listIndex + 1;
      bool question = false;
      if (PisteSelectionPage == -44) question = false;
      else if (PisteSelectionPage < 1) question = l.listIndex != 0;
      else
        question = l.listIndex != PisteSelectionPage &&
                   !(l.listIndex == 0 && static_cast<int>(l.items.size()) == PisteSelectionPage + 1);
      if (question &&
          app_.svc.dialogs.message(t[417] + std::to_string(ligne), plat::Buttons::YesNo, t[416]) != plat::Answer::Yes) {
        // A refusal leaves no track selected, so VerifEntame stops note clicks until one is
        // chosen.
        l.listIndex = -1;
        f.setFocus("Picture2");
        return;
      }
      PisteNotesPage = ligne;
      f.ctl("lblLabel", 6).caption = t[123];
      // The opening bracket was entered before this choice and gets the new track too.
      // passerAuxDurees reads one track at a time and would pass over a bracket left on another.
      if (MajPage == 1 || MajPage == 2) {
        const int32_t ouvrant = MajPage == 1 ? 3 : 2;
        int32_t i = NbreNotesPartition();
        while (i > 1 && doc.notes[static_cast<size_t>(i - 1)].HauteursNotesPage != ouvrant) --i;
        if (i >= 1) doc.notes[static_cast<size_t>(i - 1)].PistesNotesPage = ligne;
      }
    }
  } else if (index == 1 || index == 2) {
    const int signe = f.ctl("lstPiste", 1).listIndex, nombre = f.ctl("lstPiste", 2).listIndex;
    if (signe >= 0 && nombre >= 0) {
      // Row 1 of the sign list means flats, stored as negative: row 1 with number 3 gives -3, row
      // 0 with number 3 gives 3. Nothing is stored until both lists have a selection.
      ArmaturePage = signe == 1 ? -nombre : nombre;
      f.ctl("lblLabel", 6).caption = t[123];
    }
  }
  f.setFocus("Picture2");
}

void EcranSouris::lblLabelClick(int index) {
  if (app_.screen.EcranCourant != app::EcranSaisieSouris) return;
  if (index == 5) tournerPage();
  // The label flashes while the screen stays.
  if (app_.screen.EcranCourant == app::EcranSaisieSouris && app_.form.has("lblLabel", index))
    clignoter(app_.form.ctl("lblLabel", index));
}

void EcranSouris::legende() {
  if (doc.pages.empty()) return;
  std::string c = fenetre ? fenetre->legendeFichier(".sca") : std::string();
  if (c.empty()) c = app_.texts[124];
  else c += app_.texts[30];
  c += std::to_string(doc.PageSca) + "/" + std::to_string(NbrePagesSca());
  app_.form.caption = c;
}

void EcranSouris::tournerPage() {
  const app::Texts& t = app_.texts;
  plat::Dialogs& d = app_.svc.dialogs;
  if (doc.PageSca < 1 || doc.PageSca > NbrePagesSca()) return;
  // The page's first entry number was set one past the count when the page was reached: after 40
  // entries it is 41, so the page cannot be left before entry 41 exists.
  if (NbreNotesPartition() < doc.pages[static_cast<size_t>(doc.PageSca - 1)].PremiereNotePage) {
    d.message(t[410], plat::Buttons::OK, t[409]);
    return;
  }
  if (doc.PageSca == NbrePagesSca()) {
    // Only No lets the unsaved work go.
    if (app_.song.Modifie && d.message(t[126], plat::Buttons::YesNo, t[127]) != plat::Answer::No) return;
    if (d.message(t[125], plat::Buttons::YesNo, {}) != plat::Answer::Yes) return;
    TraitsAffiches = false;
    passerAuxDurees();
    return;
  }
  TraitsAffiches = false;
  ++doc.PageSca;
  PageSouris& p = doc.pages[static_cast<size_t>(doc.PageSca - 1)];
  // Both numbers point just past what exists now, so AfficherTraits draws no staff or note of the
  // earlier page here.
  p.PremiereNotePage = NbreNotesPartition() + 1;
  p.PremierePorteePage = PorteeCourante() + 1;
  PremierClicPage = true;
  app_.form.caption = t[124] + std::to_string(doc.PageSca) + "/" + std::to_string(NbrePagesSca());
  if (doc.PageSca == NbrePagesSca()) app_.form.ctl("lblLabel", 5).caption = sansEsperluette(t[29]);
  AfficherPage();
  // Needed although the new page has no staff yet: clicDroit looks at PremierClicPage only when
  // this is true, and would otherwise try to place a corner on the earlier page's staff.
  ClicPorteeAttendu = true;
  HauteurNotePage = 0;
  noteLueVide = true;
  AfficherNoteLue();
  app_.form.setFocus("Picture2");
}

void EcranSouris::passerAuxDurees() {
  tl::Song& s = app_.song;
  plat::Form& f = app_.form;
  // Unmatched brackets must go before the replay, which jumps from a closing bracket back to its
  // opening one.
  verifAccord(doc);
  s.NbreColonnes = 4;
  plat::GridControl& fg2 = grille_.Fg2(0);
  fg2.setCols(4);
  fg2.setRows(200);
  f.menu("mnuEcran1").visible = false;
  // The rows of an earlier song are emptied.
  tl::TableGrille& table = s.table;
  const int32_t avant = std::min(std::max(s.NbreLignes, s.LigneCourante), table.upperRow());
  for (int32_t r = 1; r <= avant; ++r)
    for (int c = 0; c < table.columns(); ++c) table.set(r, c, std::string());
  int32_t pistes = 1;
  for (const NotePage& e : doc.notes) pistes = std::max(pistes, e.PistesNotesPage);
  // Room for the rows: each entry writes at most two, each track one more.
  const int64_t lignes = 2 * int64_t{NbreNotesPartition()} + pistes + 2;
  if (lignes > table.upperRow())
    tl::AssurerCapacite(table, s.PaliersCapacite, static_cast<int>(std::min<int64_t>(lignes, 1 << 30)));

  pitch::Decodeur dec(s, grille_);
  dec.ecran = 1;
  // The decoder's limits match noteReelle: 4 to 125 are notes, while 126 and 127 are the marker
  // keys.
  dec.BorneBasse = 3;
  dec.BorneHaute = 126;
  dec.NumeroMesure = 1;
  s.LigneCourante = 1;
  s.PisteCourante = 1;
  table.set(1, 0, "1");
  table.set(1, 1, "P");
  table.set(1, 2, "1");
  // The order of the accidentals of a key signature, as pitch classes.
  static constexpr int kBemols[7] = {11, 4, 9, 2, 7, 0, 5};
  const auto n = static_cast<size_t>(NbreNotesPartition());
  // The whole entry list is walked once for each track, and entries of other tracks are passed
  // over. A track without entries still gets its opening row.
  for (int32_t t = 1; t <= pistes; ++t) {
    dec.CompteurTouche.fill(0);
    if (t > 1) {
      ++s.PisteCourante;
      const int32_t r = ++s.LigneCourante;
      table.set(r, 0, std::to_string(r));
      table.set(r, 1, "P");
      table.set(r, 2, std::to_string(t));
    }
    // Accidentals in force in the current bar, kept by exact pitch, so one octave does not affect
    // another. etat holds the last sign handled, 15 meaning a single note that is still pressed.
    std::array<int, 128> locales{};
    int etat = 0;
    int visitesDerniere = 0;
    size_t i = 0;
    while (i < n) {
      const NotePage& e = doc.notes[i];
      const int32_t c = e.HauteursNotesPage;
      if (i + 1 == n) ++visitesDerniere;
      const bool secondeVisite = i + 1 == n && visitesDerniere >= 2;
      size_t suivant = i + 1;
      if (e.PistesNotesPage == t) {
        if (noteReelle(c)) {
          static constexpr int kDecalage[6] = {0, -1, 1, 2, -2, 0};
          const int a = e.AlterationsNotesPage % 100;
          int touche = c;
          // The note's own accidental comes first, then one given earlier in the bar, then the key
          // signature. A sharp on 65 plays 66, as does a plain 65 later in that bar. Accidental 5
          // shifts by 0 but is still remembered, so it overrides the key signature until the bar
          // ends.
          if (a >= 1 && a <= 5) {
            locales[static_cast<size_t>(c)] = a;
            touche += kDecalage[a];
          } else if (locales[static_cast<size_t>(c)] != 0) {
            touche += kDecalage[locales[static_cast<size_t>(c)]];
          } else if (e.ArmaturesNotesPage != kArmatureNonChoisie && e.ArmaturesNotesPage != 0) {
            // Flats read the table forwards and sharps backwards: signature 2 raises classes 5 and
            // 0, so 65 becomes 66; signature -1 lowers class 11, so 71 becomes 70.
            const int k = std::min(std::abs(e.ArmaturesNotesPage), 7), classe = c % 12;
            for (int j = 0; j < k; ++j)
              if ((e.ArmaturesNotesPage > 0 ? kBemols[6 - j] : kBemols[j]) == classe) {
                touche += e.ArmaturesNotesPage > 0 ? 1 : -1;
                break;
              }
          }
          // An accidental never turns a note into a command key of the
          // decoder (a bar line or a chord mark): the note keeps the
          // nearest key of the keyboard.
          touche = std::clamp(touche, dec.BorneBasse + 1, dec.BorneHaute - 1);
          // The state decides between press and release: a single note is pressed, then released
          // on its second visit, while chord notes are all pressed on the first pass and all
          // released on the second.
          switch (etat) {
            case 15: etat = 0; dec.NoteOff(touche); break;
            case 2: case 3: dec.NoteOn(touche, 50); break;
            case -2: case -3: dec.NoteOff(touche); break;
            default: etat = 15; dec.NoteOn(touche, 50); break;
          }
        } else if (c == 2 || c == 3) {
          etat = c;
          if (c == 3) dec.NoteOn(kMarqueCtrl, 50);
        } else if (c == -2 || c == -3) {
          // For the entries 2, 60, 64, -2, the first arrival here goes back to 60 with state -2,
          // so both notes are released. The second arrival finds state -2 and ends the chord.
          // Chords opened with 3 also hold the kMarqueCtrl key from start to end.
          if (etat == -c) {
            // Back to the chord's opening bracket: its notes are released.
            size_t j = i;
            while (j > 0 && doc.notes[j].HauteursNotesPage != -c) --j;
            etat = c;
            suivant = j + 1;
          } else if (etat == c) {
            etat = 0;
            if (c == -3) dec.NoteOff(kMarqueCtrl);
          }
        } else if (marqueur(c)) {
          // A single marker is a bar line: the accidentals of the bar end.
          const bool seul = i > 0 && doc.notes[i - 1].HauteursNotesPage != c &&
                            (i + 1 >= n || doc.notes[i + 1].HauteursNotesPage != c);
          if (seul) locales.fill(0);
          etat = c;
          const int touche = secondeVisite ? (c == kMarqueMaj ? kMarqueCtrl : kMarqueMaj) : c;
          dec.NoteOn(touche, 50);
          dec.NoteOff(touche);
        }
      }
      // A single note is visited twice (pressed, then released); the last
      // entry is visited twice in any case.
      if (etat == 15) suivant = i;
      // Keeps the walk from ending after one visit to the last entry; a closing marker there is
      // sent as itself first and as the other marker key on the second visit.
      if (suivant >= n && visitesDerniere < 2) suivant = n - 1;
      i = suivant;
    }
    // A track whose last sign is a marker before the last entry: its bar
    // line, rest or warning is written by the other marker key, as the
    // second visit of the last entry does.
    size_t derniere = n;
    while (derniere > 0 && doc.notes[derniere - 1].PistesNotesPage != t) --derniere;
    // The last entry of the list is excluded, as its second visit has already sent the other key.
    if (derniere > 0 && derniere < n && marqueur(doc.notes[derniere - 1].HauteursNotesPage)) {
      const int autre = doc.notes[derniere - 1].HauteursNotesPage == kMarqueMaj ? kMarqueCtrl : kMarqueMaj;
      dec.NoteOn(autre, 50);
      dec.NoteOff(autre);
    }
  }
  s.NbreLignes = s.LigneCourante;
  quitter();
  f.ctl("lblLabel", 0).visible = true;
  f.menu("mnuSousSca").visible = false;
  f.menu("mnuSousDur").visible = true;
  // One place more than there are tracks, so a track number counted from 1 can serve as the index.
  s.ReglagesEcoute.assign(static_cast<size_t>(s.PisteCourante) + 1, tl::ReglagesEcoutePiste{});
  app_.screen.set(app::EcranDurees);
  if (fenetre) fenetre->ecranDurees();
  s.Modifie = false;
}

}  // namespace score
