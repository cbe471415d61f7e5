/*
 * Turns the incoming MIDI stream into signed codes at the end of the current track, positive for a
 * press and negative for a release. message() first settles which track is meant, then echoes the
 * event, then interprets it; the state carried between calls (first and second extreme key, held
 * key, tap count, chord state) lives in EtatPiano. Gestures are recognised late, so codes already
 * stored are often withdrawn or overwritten once the next event shows what was meant. A full track
 * ends the capture through stocker, after which message() must store nothing more. The button and
 * key handlers open and close the same MIDI input.
 */
#include "pitch/CapturePiano.h"

#include <algorithm>
#include <string>

#include "context/Context.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"
#include "midi/Voice.h"
#include "pitch/EcranPiano.h"
#include "platform/Keys.h"

namespace pitch {

namespace {

// The low four bits of a status byte are the channel, so each range of sixteen values accepts one
// kind of message on all channels.
bool noteOn(int s) { return s >= 144 && s <= 159; }
bool noteOff(int s) { return s >= 128 && s <= 143; }
bool controle(int s) { return s >= 176 && s <= 191; }
constexpr int kSustain = 64, kSourdine = 67;

}  // namespace

// --- Storing codes -----------------------------------------------------------

bool CapturePiano::stocker(int code) {
  // After a false return the input has been closed and the message shown, so a caller in the
  // middle of a sequence has to leave at once.
  if (etat_.enr.stocker(etat_.PisteCourante, static_cast<int16_t>(code))) return true;
  arreterCapture(app_.texts[424]);
  return false;
}

void CapturePiano::arreterCapture(const std::string& message) {
  app_.svc.dialogs.beep();
  // The input is closed before the message is shown: what still waits in
  // its queue is dropped instead of arriving while the box is up.
  fermerEntree();
  // Leaves the screen ready for another take: the free track is added if needed and the commands
  // are enabled. It may call fermerEntree a second time, which the state tests there allow.
  lblLabelClick(0);
  app_.svc.dialogs.message(message);
}

void CapturePiano::retirer(int32_t n) {
  EnregistrementPiano& enr = etat_.enr;
  const int p = etat_.PisteCourante;
  if (p < 1 || p >= static_cast<int>(enr.CodesPiste.size())) return;
  auto& v = enr.CodesPiste[static_cast<size_t>(p)];
  // Asking for more codes than the track holds empties it: with 3 codes and n = 5, max(0, -2)
  // gives 0.
  v.resize(static_cast<size_t>(std::max<int32_t>(0, static_cast<int32_t>(v.size()) - n)));
}

void CapturePiano::mesureChangee() {
  if (grille_.partitionVisible()) {
    grille_.setPartitionAActualiser(true);
    int32_t mesure = etat_.NumeroMesure;
    grille_.ports().score->AfficherPartitionEnNMes(mesure);
  }
  ecran_.AfficherEndroitPiano();
}

void CapturePiano::reconstruireListe() { ecran_.remplirListePistes(etat_.PisteCourante - 1); }

void CapturePiano::fermerEntree() {
  plat::MidiInBackend& in = app_.svc.midiIn;
  // State 2 is a started input, 1 or more an open one. The state is read again after stop(), so a
  // running input goes through both steps, stopping first; with state 0 neither call is made.
  if (in.state() == 2) in.stop();
  if (in.state() >= 1) in.close();
}

// --- The piano screen's messages ---------------------------------------------

void CapturePiano::message(int s, int d1, int d2) {
  EtatPiano& e = etat_;
  EnregistrementPiano& enr = e.enr;
  plat::Form& f = app_.form;
  // Both flags are taken from the velocity as received, before the echo below rewrites d2. A
  // note-on with velocity 0 counts as a release.
  const bool relache = noteOff(s) || (noteOn(s) && d2 == 0);
  const bool appui = noteOn(s) && d2 > 0;

  // The echo sounds at a fixed velocity, louder for the high command keys.
  if (s <= 160 && d2 > 0) d2 = d1 < e.NoteExtremeHaute ? 82 : 92;

  // Only noted here; the rebuild waits until the event has been echoed or the pedal handled.
  bool listeARefaire = false;
  if (s <= 191) {
    // The track chosen in the list is taken over.
    if (e.ChoixPisteEnAttente) {
      f.ctl("lblLabelPiste").caption = app_.texts[5] + "\r\n" + app_.texts[6];
      e.ChoixPisteEnAttente = false;
      // With nothing selected listIndex is -1, and max(1, 0) still gives track 1. Tracks count
      // from 1, list entries from 0.
      e.PisteCourante = std::max(1, f.ctl("lstListe").listIndex + 1);
      enr.assurerPistes(e.PisteCourante);
      if (f.ctl("optPisteVierge").value) enr.CodesPiste[static_cast<size_t>(e.PisteCourante)].clear();
    }
    // The bar tables and the work file hold 100 recorded tracks: a track
    // after them is refused before anything of it sounds or is stored.
    const bool pedale = controle(s) && (d1 == kSustain || d1 == kSourdine);
    if (e.PisteCourante > EnregistrementPiano::kPistesMarques && (s <= 160 || pedale)) {
      arreterCapture(app_.texts[525] + " (> " + std::to_string(EnregistrementPiano::kPistesMarques) + ")");
      return;
    }
    // The first release (or sustain pedal) in the free track opens it.
    if (relache || (controle(s) && d1 == kSustain)) {
      const plat::Control& liste = f.ctl("lstListe");
      const int i = liste.listIndex;
      // The index is checked before the text is read. The free track is recognised by its caption
      // containing text 1, not by its number.
      if (i >= 0 && i < static_cast<int>(liste.items.size()) &&
          liste.items[static_cast<size_t>(i)].find(app_.texts[1]) != std::string::npos) {
        app_.song.Modifie = true;
        ++e.NbrePistes;
        enr.assurerPistes(e.NbrePistes);
        e.IndexBarre = 1;
        e.NumeroMesure = 1;
        // Slot 0 of a track's bar table holds the number of marks and the slots from 1 on hold bar
        // numbers, so a new track starts with one mark, for bar 1.
        enr.setBarre(e.PisteCourante, 0, 1);
        enr.setBarre(e.PisteCourante, 1, 1);
        ecran_.AfficherEndroitPiano();
        f.ctl("optContinuerPiste").value = true;
        f.ctl("optPisteVierge").value = false;
        listeARefaire = true;
      }
    }
  }

  // Echo and pedals.
  if (s <= 160) {
    // A velocity of 0 was left alone above, so a release sent as a note-on still silences the note
    // in the echo.
    midiOut_.EnvoyerMidi(s, d1, d2);
    if (e.PremiereToucheExtreme < 0) voice_.Sonner(kSignalRepos);
  } else if (controle(s) && (d1 == kSustain || d1 == kSourdine)) {
    if (d1 == kSustain) {
      // The flag reduces a stream of pedal values to one press and one release: 70, 90, 127, 40
      // acts at 70 and at 40 only. A release without a noted press does nothing.
      if (d2 > 63 && !e.SustainEnfonce) {
        e.SustainEnfonce = true;
        voice_.Sonner(kSignalRepos);
      } else if (d2 < 64 && e.SustainEnfonce) {
        e.HauteurNoteEnCours = kGesteSustain;
        e.SustainEnfonce = false;
        // Two down-up pairs, the same shape as the rest made with two extreme keys;
        // Decodeur::ecrireGroupe writes a group of two taps as a rest.
        for (int c : {3, -3, 3, -3})
          if (!stocker(c)) return;
      }
    } else {
      if (d2 > 63) {
        e.SourdineEnfoncee = true;
        voice_.Sonner(midi::code_voix::AvertissementPiano);
      } else if (e.SourdineEnfoncee) {
        e.HauteurNoteEnCours = kGesteSourdine;
        e.SourdineEnfoncee = false;
        // Four down-up pairs, which as a group of four taps stand for a warning in
        // Decodeur::ecrireGroupe.
        for (int k = 0; k < 4; ++k)
          if (!stocker(kGesteSourdine) || !stocker(-kGesteSourdine)) return;
      }
    }
    if (listeARefaire) reconstruireListe();
    return;
  }

  const int p = e.PisteCourante;
  if (relache) {
    if (listeARefaire) {
      app_.song.Modifie = true;
      reconstruireListe();
    }
    const bool ordinaire = !extreme(d1);
    if (ordinaire) {
      // An ordinary note ends any run of taps, so the next extreme key starts counting from zero.
      e.HauteurNoteEnCours = d1;
      e.CompteurTapes = 0;
      if (d1 >= 1 && d1 <= 127) --e.ToucheEnfoncee[static_cast<size_t>(d1)];
      if (e.ToucheTenue != 0 && e.EtatAccordNonHomogene != AccordNonHomogene::Ferme) {
        // While a chord is held over an extreme key, each note released leaves it Ouvert if other
        // notes are still down; the last one makes it Relache, which triggers the closing codes
        // further on.
        const bool tenues = std::any_of(e.ToucheEnfoncee.begin() + 1, e.ToucheEnfoncee.end(), [](int32_t n) { return n > 0; });
        e.EtatAccordNonHomogene = tenues ? AccordNonHomogene::Ouvert : AccordNonHomogene::Relache;
      }
    } else if (e.ToucheTenue > 0) {
      // The minus sign records that the held extreme key has gone up, while its number stays
      // available for the closing code.
      e.ToucheTenue = -e.ToucheTenue;
    }
    // Taps on one extreme key: the first is a bar line, a second takes it
    // back, the fourth is a warning.
    if (!ordinaire && e.ToucheTenue == 0 && e.EtatAccordNonHomogene == AccordNonHomogene::Aucun &&
        e.PremiereToucheExtreme >= 0 && e.SecondeToucheExtreme == 0) {
      // Worked example from bar 4: the first tap moves to bar 5 and stores a mark, the second
      // removes the mark and returns to 4, the third only counts, the fourth sounds the warning. A
      // different key restarts the count.
      if (d1 != e.HauteurNoteEnCours) {
        e.CompteurTapes = 0;
      } else if (e.CompteurTapes == 1) {
        // The mark is removed only if the last one is for this bar. When the table was full the
        // first tap moved the counter alone, so here too only the counter goes back.
        if (p <= EnregistrementPiano::kPistesMarques && e.IndexBarre >= 1 && enr.barre(p, e.IndexBarre) == e.NumeroMesure) {
          enr.setBarre(p, e.IndexBarre, 0);
          enr.setBarre(p, 0, enr.barre(p, 0) - 1);
          --e.IndexBarre;
        }
        --e.NumeroMesure;
        mesureChangee();
      } else if (e.CompteurTapes == 3) {
        voice_.Sonner(midi::code_voix::AvertissementPiano);
      }
      e.HauteurNoteEnCours = d1;
      if (++e.CompteurTapes == 1) {
        ++e.NumeroMesure;
        // A mark beyond the bar tables is not recorded; the counter still moves.
        if (p <= EnregistrementPiano::kPistesMarques && e.IndexBarre < EnregistrementPiano::kMarquesParPiste) {
          ++e.IndexBarre;
          enr.setBarre(p, 0, enr.barre(p, 0) + 1);
          enr.setBarre(p, e.IndexBarre, e.NumeroMesure);
        }
        mesureChangee();
      }
    }
    // The release stored; a chord held with an extreme key closes with it.
    if (e.EtatAccordNonHomogene == AccordNonHomogene::Relache) {
      // The extreme key's release is stored together with the last note's, even if the key is
      // still down. Ferme then keeps its real release from being stored a second time.
      if (!stocker(-d1) || !stocker(-std::abs(e.ToucheTenue))) return;
      e.EtatAccordNonHomogene = AccordNonHomogene::Ferme;
    } else if (e.PremiereToucheExtreme >= 0 &&
               (e.ToucheTenue == 0 || e.EtatAccordNonHomogene == AccordNonHomogene::Ouvert)) {
      // A negative PremiereToucheExtreme means a rest has just been written and its second key is
      // coming up: that release gets no code.
      if (!stocker(-d1)) return;
    }
    if (e.EtatAccordNonHomogene == AccordNonHomogene::Aucun) {
      if (e.SecondeToucheExtreme < 1) {
        e.PremiereToucheExtreme = 0;
        const int h = e.HauteurNoteEnCours;
        if (ordinaire || (h > 0 && extreme(h) && h != d1)) {
          if (e.CompteurTapes == 2) retirer(3);
          else if (e.CompteurTapes == 3) retirer(5);
          e.CompteurTapes = 0;
        }
      } else if (d1 == e.PremiereToucheExtreme || d1 == e.SecondeToucheExtreme) {
        // Two extreme keys together: a rest, its gesture code alternating
        // so that two rests in a row stay apart.
        app_.song.Modifie = true;
        e.SecondeToucheExtreme = 0;
        // Negated rather than cleared, so that the remaining key's release is recognised as
        // belonging to the rest. Until then the echo also sounds the rest signal.
        e.PremiereToucheExtreme = -e.PremiereToucheExtreme;
        // The gesture has stored three codes, say a, b, -a. Two are removed, the remaining a is
        // overwritten with c, and three more follow, giving c, -c, c, -c: two taps of one gesture
        // code.
        if (enr.NbreCodesPiste(p) >= 3) retirer(2);
        int c;
        // HauteurNoteEnCours remembers which code was used last: 5 after kGesteRepos1, 6 after
        // kGesteRepos2. With a single code, two rests in a row would run together as four taps,
        // which Decodeur reads as a warning.
        if (e.HauteurNoteEnCours == 5) {
          c = kGesteRepos2;
          e.HauteurNoteEnCours = 6;
        } else {
          c = kGesteRepos1;
          e.HauteurNoteEnCours = 5;
        }
        auto& v = enr.CodesPiste[static_cast<size_t>(p)];
        if (!v.empty()) v.back() = static_cast<int16_t>(c);
        else if (!stocker(c)) return;
        for (int k : {-c, c, -c})
          if (!stocker(k)) return;
        e.CompteurTapes = 0;
      }
    }
    // The held key is up and the chord has begun to close, so the whole gesture state returns to
    // neutral and the next extreme key starts afresh.
    if (e.ToucheTenue < 0 && e.EtatAccordNonHomogene != AccordNonHomogene::Aucun) {
      e.EtatAccordNonHomogene = AccordNonHomogene::Aucun;
      e.ToucheTenue = e.PremiereToucheExtreme = e.HauteurNoteEnCours = e.CompteurTapes = 0;
    }
    return;
  }

  if (appui) {
    // A press while the second key of a rest is still down takes back the rest's last release code
    // and forgets the rest state, before the new code is stored.
    if (e.PremiereToucheExtreme < 0) {
      retirer(1);
      e.PremiereToucheExtreme = 0;
      e.HauteurNoteEnCours = 0;
    }
    if (!extreme(d1)) {
      if (d1 >= 1 && d1 <= 127) ++e.ToucheEnfoncee[static_cast<size_t>(d1)];
      // A note played while an extreme key is down turns that key into the holder of a chord
      // instead of a tap.
      if (e.PremiereToucheExtreme > 0) e.ToucheTenue = e.PremiereToucheExtreme;
    } else if (e.PremiereToucheExtreme != 0) {
      // Two extreme keys are now down; the rest is written when the first of them is released.
      e.SecondeToucheExtreme = d1;
    } else {
      e.PremiereToucheExtreme = d1;
    }
    // Two or three taps followed by another key were no command: withdrawn.
    const int h = e.HauteurNoteEnCours;
    if (h > 0 && extreme(h) && e.SecondeToucheExtreme == 0 && (d1 != h || !extreme(d1))) {
      // Each tap stored two codes, so two taps withdraw 4 and three withdraw 6. This comes before
      // d1 is stored, or the new press would be removed in their place: 2, -2, 2, -2 followed by
      // 60 leaves just 60. One tap stays as a bar line, four or more as a warning.
      if (e.CompteurTapes == 2) retirer(4);
      else if (e.CompteurTapes == 3) retirer(6);
      e.CompteurTapes = 0;
    }
    // The result can be ignored because nothing follows; a full track has already ended the
    // capture.
    stocker(d1);
  }
}

// --- The real pianist's log --------------------------------------------------

void CapturePiano::messageLog(int s, int d1, int d2) {
  const char* type = nullptr;
  int donnee1 = d1;
  if (noteOn(s) && d2 > 0) {
    type = "NoteOn";
  } else if (noteOff(s) || noteOn(s)) {
    type = "Noff";
  } else if (controle(s) && (d1 == kSustain || d1 == kSourdine)) {
    type = d2 >= 64 ? "Ped" : "Ped*";
    // Pedals are logged by number, 1 for sustain and 3 for soft, as Decodeur::Pedale also does.
    donnee1 = d1 == kSustain ? 1 : 3;
  }
  // Other messages leave the log and its clock untouched, so the next delay runs from the last
  // entry kept.
  if (!type) return;
  LogPianiste& log = etat_.log;
  // Raised before use, so a log counted from 0 has its first entry at index 1. That is why the
  // arrays below get one element more than the capacity.
  ++log.NbreLog;
  // Room is kept for 100 entries ahead.
  if (log.NbreLog + 100 > log.CapaciteLog) {
    // With a capacity of 20000, entry 19901 is the first to pass the limit (19901 + 100 = 20001)
    // and raises it to 40000. All five arrays must grow together, since they share one index.
    log.CapaciteLog += 20000;
    const size_t n = static_cast<size_t>(log.CapaciteLog) + 1;
    log.LogType.resize(n);
    log.LogData1.resize(n, 0);
    log.LogData2.resize(n, 0);
    log.LogDelai.resize(n, 0);
    log.LogTemps.resize(n, 0);
  }
  const auto i = static_cast<size_t>(log.NbreLog);
  log.LogType[i] = type;
  log.LogData1[i] = donnee1;
  log.LogData2[i] = d2;
  // The time since the previous entry in 4 ms units, fractions kept.
  const int64_t maintenant = app_.svc.clock.nowMs();
  // 10 ms is kept as 2.5 units. The first entry is measured from whatever tempsDernierLog held
  // when the log began.
  log.LogDelai[i] = static_cast<double>(maintenant - etat_.tempsDernierLog) / 4.0;
  etat_.tempsDernierLog = maintenant;
}

// --- The record button -------------------------------------------------------

void CapturePiano::activerCommandes(bool oui) {
  plat::Form& f = app_.form;
  // A menu that findMenu does not find is passed over; the buttons are taken as present.
  for (int i = 0; i <= 5; ++i) f.ctl("cmdBouton", i).enabled = oui;
  for (const char* n : {"mnuOuvrirPit", "mnuSousPit", "mnuSousSco", "mnuSynth", "mnuNouveauPia"})
    if (plat::MenuItem* m = f.findMenu(n)) m->enabled = oui;
  for (int i = 0; i <= 3; ++i)
    if (plat::MenuItem* m = f.findMenu("mnuFichierRecent", i)) m->enabled = oui;
}

void CapturePiano::cmdRecordClick() {
  plat::Form& f = app_.form;
  plat::Dialogs& d = app_.svc.dialogs;
  const app::Texts& t = app_.texts;
  plat::Control& rec = f.ctl("cmdRecord");
  // The button's colour is the recording state: green starts, red stops, and any other colour
  // makes the click do nothing.
  if (rec.backColor == kVertRecord) {
    if (!midiOut_.MidiInPresent) {
      d.message(t[574], plat::Buttons::OK, t[572]);
      return;
    }
    if (!midiOut_.MidiOutPret) midiOut_.mnuSynthClick();
    // Without known extreme keys no press could be told apart as note or command, so recording is
    // refused before the input is opened.
    if (!etat_.NotesExtremesConnues) {
      d.message(t[68], plat::Buttons::OK, t[67], plat::Icon::Warning);
      return;
    }
    plat::MidiInBackend& in = app_.svc.midiIn;
    if (in.state() == 0 && in.open()) in.start();
    fenetre_.finirComptagePartition();
    activerCommandes(false);
    rec.backColor = kRougeRecord;
    rec.caption = "Stop rec&ording";
  } else if (rec.backColor == kRougeRecord) {
    // The free track that got codes stays; a new free track follows it.
    if (etat_.PisteCourante == etat_.NbrePistes && etat_.enr.NbreCodesPiste(etat_.PisteCourante) >= 1) {
      ++etat_.NbrePistes;
      etat_.enr.assurerPistes(etat_.NbrePistes);
    }
    fermerEntree();
    activerCommandes(true);
    rec.backColor = kVertRecord;
    rec.caption = "Rec&ord";
  } else {
    return;
  }
  rec.visible = true;
  f.setFocus("cmdRecord");
}

void CapturePiano::lblLabelClick(int index) {
  (void)index;
  plat::Form& f = app_.form;
  if (etat_.PisteCourante == etat_.NbrePistes && etat_.enr.NbreCodesPiste(etat_.PisteCourante) >= 1) {
    ++etat_.NbrePistes;
    etat_.enr.assurerPistes(etat_.NbrePistes);
  }
  if (midiOut_.MidiInPresent) fermerEntree();
  f.ctl("lblLabel", 0).visible = false;
  f.ctl("cmdRecord").visible = true;
  activerCommandes(true);
  f.setFocus("cmdRecord");
}

void CapturePiano::cmdRecordKeyDown(int keyCode, int shift) {
  if (keyCode == 81 && shift == plat::vk::CtrlMask) touches_.setModeCtrlQ(true);
}

void CapturePiano::cmdRecordKeyUp(int keyCode, int shift) {
  // F8 opens the bar list only if some bar is marked; otherwise the key goes on to the score pane
  // like any other.
  if (keyCode == plat::vk::F8) {
    const int32_t derniere = fenetre_.derniereMesureMarquee();
    if (derniere > 0) {
      listeMesures(derniere);
      return;
    }
  }
  if (grille_.partitionVisible()) {
    grille_.ports().score->Picture4KeyUp(keyCode, shift);
    touches_.Fg2KeyUp(0, keyCode, shift);
  } else if (keyCode == 'Q') {
    touches_.setModeCtrlQ(false);  // the Ctrl+Q mode ends with the pane hidden too
  }
}

void CapturePiano::listeMesures(int32_t derniere) {
  plat::Form& f = app_.form;
  const app::Texts& t = app_.texts;
  f.ctl("Frame5").visible = false;
  plat::Control& rec = f.ctl("cmdRecord");
  rec.visible = false;
  for (int i : {0, 7, 8, 9}) f.ctl("cmdBouton", i).visible = false;
  f.ctl("cmdBouton", 1).caption = "OK";
  f.ctl("cmdBouton", 4).caption = t[37];
  app_.screen.EcranCourant = app::EcranListeMesuresPiano;
  plat::Control& liste = f.ctl("lstFct");
  liste.r = {rec.r.top, 6400, 2000, 4000};
  liste.fontSize = app_.taille(10);
  liste.items.clear();
  for (int32_t m = 1; m <= derniere; ++m) liste.items.push_back(std::to_string(m));
  // Bars count from 1 and list entries from 0. If the counter is past the last mark, the last bar
  // is selected: bar 12 with 8 marked gives index 7.
  liste.listIndex = static_cast<int>(std::min(etat_.NumeroMesure, derniere) - 1);
  liste.visible = true;
  plat::Control& max = f.ctl("lblMax");
  max.r.left = liste.r.left;
  max.r.height = liste.r.height;
  max.r.width = liste.r.width;
  max.border = false;
  max.caption = t[721];
  f.setFocus("lstFct");
}

void CapturePiano::cmdRecordKeyPress(int keyAscii) {
  plat::Form& f = app_.form;
  if (keyAscii == ' ') {
    f.ctl("cmdRecord").visible = false;
    f.ctl("Picture1").visible = true;
    f.setFocus("Picture1");
  } else if ((keyAscii == '+' || keyAscii == '-') && !touches_.drapeaux().ModeCtrlQ) {
    // (In Ctrl+Q mode they are the score pane's.)
    plat::Control& liste = f.ctl("lstListe");
    const int dernier = static_cast<int>(liste.items.size()) - 1;
    // At either end the clamp leaves the index unchanged and no click follows. The inner max keeps
    // the upper bound from falling below the lower one when the list is empty.
    const int i = std::clamp(liste.listIndex + (keyAscii == '+' ? 1 : -1), 0, std::max(0, dernier));
    if (dernier >= 0 && i != liste.listIndex) {
      liste.listIndex = i;
      // A new selection is the list's click.
      ecran_.lstListeClick();
    }
    f.setFocus("cmdRecord");
  } else if (keyAscii == '%') {
    if (app_.PartitionChargee) grille_.ports().score->PartitionKeyPress('%');
  }
}

void CapturePiano::Picture1KeyPress(int keyAscii) {
  if (keyAscii != plat::vk::Return && keyAscii != ' ') return;
  plat::Form& f = app_.form;
  // The input is closed on leaving the picture; the space key that opened it left the input as it
  // was.
  fermerEntree();
  f.ctl("Picture1").visible = false;
  f.ctl("cmdRecord").visible = true;
  f.setFocus("cmdRecord");
}

}  // namespace pitch
