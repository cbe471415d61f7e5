/*
 * Plays the song's event list step by step on a timer, and moves the playing position by bar or by
 * note. Each track has an event index (IndexPiste) and a wait in ticks (AttentePiste): 0 means
 * due, -1 ended. PlayDur runs etape, which sends the due groups, takes the shortest wait as its
 * step, follows bar and tempo, then lets avancer move the due tracks on. demarrer first has a
 * silent pass turn the tempo ramps into steps. The positioning methods write the same indexes and
 * waits. dimensionner must come first, since pistes() counts just the tracks the arrays hold.
 */
#include "listening/LecteurDurees.h"

#include <algorithm>
#include <vector>

#include "context/Context.h"
#include "common/Numbers.h"
#include "grid/WorkGrid.h"
#include "listening/Ecoute.h"
#include "midi/MidiOut.h"
#include "midi/TimerTick.h"
#include "velocities/Evenements.h"

namespace listening {

namespace {

using velocities::GenreNoteOff;
using velocities::GenreNoteOn;
using velocities::kCodeArmure;
using velocities::kCodeBarre;
using velocities::kCodeBarreApresCadence;
using velocities::kCodeBarreCadence;
using velocities::kCodeMesure;
using velocities::kCodeSilence;

// The bar length, in ticks, wherever no signature gives a usable one.
constexpr int32_t kLongueurParDefaut = 480;
constexpr int32_t kPistesMax = 128;
constexpr int32_t kEntreesTempoMax = 10000;
// The tempo is a divisor in calculerAttente, so the lower bound also keeps that division away from
// zero.
constexpr int32_t kTempoMin = 1, kTempoMax = 240;
constexpr int32_t kTempoParDefaut = tl::kDefaultTempo;

// Both ends are excluded: a signature's code is kCodeMesure plus its numerator, so kCodeMesure
// itself would be a numerator of 0.
bool estSignature(int32_t code) { return code > kCodeMesure && code < kCodeBarre; }
bool estBarre(int32_t code) { return code >= kCodeBarre && code <= kCodeBarreApresCadence; }
// A note or a rest: what F3 and F4 step to.
bool estNoteOuSilence(int32_t code) { return code < 128 || code == kCodeSilence; }

size_t ix(int32_t i) { return static_cast<size_t>(i); }

}  // namespace

// --- Reading the event list -------------------------------------------------------

int32_t LecteurDurees::pistes() const {
  // Index 0 of the per-track arrays is unused, hence the size less one. The smallest of the five
  // arrays sets the limit, so a track number in 1..pistes() can index each of them even when the
  // song has more tracks than were sized.
  const EtatEcoute& s = e_.etat;
  const size_t n = std::min({s.IndexPiste.size(), s.AttentePiste.size(), e_.app.song.ReglagesEcoute.size(),
                             e_.midiOut.NotesEnCoursPiste.size(), e_.midiOut.CanalPiste.size()});
  return std::clamp<int32_t>(e_.app.song.PisteCourante, 0, std::min<int32_t>(kPistesMax, static_cast<int32_t>(n) - 1));
}

// The index just before the track's first event: its events are debut(t) + 1 to fin(t). With
// FinPiste[1] = 40 and FinPiste[2] = 95, track 2 holds 41 to 95. An empty track has debut equal to
// fin.
int32_t LecteurDurees::debut(int32_t t) const {
  if (t <= 1) return 0;
  const tl::ListeEvenements& ev = e_.app.song.evenements;
  return std::clamp<int32_t>(ev.FinPiste[ix(std::min(t - 1, kPistesMax))], 0, ev.count());
}

// The lower bound is debut(t), so an end that lies before the track's start gives an empty track
// and not a negative range.
int32_t LecteurDurees::fin(int32_t t) const {
  const tl::ListeEvenements& ev = e_.app.song.evenements;
  return std::clamp<int32_t>(ev.FinPiste[ix(std::clamp(t, 0, kPistesMax))], debut(t), ev.count());
}

// An index outside the list reads as 0. That is below 128 and so passes for a note code, but
// dureeEv gives 0 there too, and the searches for a note also ask for a duration above 0.
int32_t LecteurDurees::hauteur(int32_t i) const {
  const auto& v = e_.app.song.evenements.HauteurEvenement;
  return i >= 1 && ix(i) < v.size() ? v[ix(i)] : 0;
}

int32_t LecteurDurees::dureeEv(int32_t i) const {
  const auto& v = e_.app.song.evenements.DureeEvenement;
  return i >= 1 && ix(i) < v.size() ? v[ix(i)] : 0;
}

int32_t LecteurDurees::type(int32_t i) const {
  const auto& v = e_.app.song.evenements.TypeEvenement;
  return i >= 1 && ix(i) < v.size() ? v[ix(i)] : 0;
}

namespace {
// The bar length of a time-signature event; 0 when it gives none.
int32_t longueurSignature(int32_t code, int32_t denominateur) {
  // The numerator is in the code and the denominator in the event's velocity field. A 3 over 4
  // gives three quarters of kTicksPerWhole. Callers keep the length they had when this returns 0.
  const int32_t n = code - kCodeMesure;
  if (n <= 0 || denominateur <= 0) return 0;
  return tl::clamp32(tl::CLng(static_cast<double>(n) / denominateur * tl::kTicksPerWhole));
}
}  // namespace

// --- Settings and start state ------------------------------------------------------

void LecteurDurees::dimensionner(int32_t pistes) {
  // The arrays grow but do not shrink, and the values already there stay. One more than the track
  // count is needed because tracks are numbered from 1.
  const size_t n = ix(std::clamp(pistes, 0, kPistesMax)) + 1;
  EtatEcoute& s = e_.etat;
  auto agrandir = [n](auto& v, auto valeur) {
    if (v.size() < n) v.resize(n, valeur);
  };
  agrandir(s.IndexPiste, 0);
  agrandir(s.AttentePiste, 0);
  agrandir(e_.app.song.ReglagesEcoute, tl::ReglagesEcoutePiste{});
  agrandir(e_.midiOut.NotesEnCoursPiste, std::array<int32_t, 128>{});
  agrandir(e_.midiOut.CanalPiste, 1);
  agrandir(envois_, std::array<Envoi, 128>{});
  for (size_t t = 1; t < e_.midiOut.CanalPiste.size() && t < e_.app.song.ReglagesEcoute.size(); ++t)
    canal(static_cast<int32_t>(t));
}

// Not a plain getter: the clamped channel, 1 to 16, is also written to CanalPiste, so a changed
// setting reaches the MIDI side when a note is sent.
int32_t LecteurDurees::canal(int32_t t) {
  const int32_t c = std::clamp(e_.app.song.ReglagesEcoute[ix(t)].canal, 1, 16);
  e_.midiOut.CanalPiste[ix(t)] = c;
  return c;
}

void LecteurDurees::placerAuDebut() {
  tl::Song& song = e_.app.song;
  dimensionner(song.PisteCourante);
  std::fill(envois_.begin(), envois_.end(), std::array<Envoi, 128>{});
  EtatEcoute& s = e_.etat;
  const int32_t n = pistes();
  // Each track on its first note or rest that lasts.
  for (int32_t t = 1; t <= n; ++t) {
    int32_t i = debut(t) + 1;
    // Signatures passed on the way set the bar length, since nothing will step over them again.
    // The search stops on the track's last event whatever its kind; an empty track gets fin(t)
    // through the min below.
    while (i < fin(t) && !(estNoteOuSilence(hauteur(i)) && dureeEv(i) > 0)) {
      if (estSignature(hauteur(i))) {
        const int32_t l = longueurSignature(hauteur(i), song.evenements.VelociteEvenement[ix(i)]);
        if (l > 0) s.LongueurMesure = l;
      }
      ++i;
    }
    s.IndexPiste[ix(t)] = std::min(i, fin(t));
    s.AttentePiste[ix(t)] = 0;
  }
  // Every track as long as the longest: the last event of a shorter one lasts
  // the difference.
  std::vector<int64_t> longueur(ix(n) + 1, 0);
  int64_t plusLongue = 0;
  for (int32_t t = 1; t <= n; ++t) {
    // Codes from kCodeMesure up are left out of the sum, so time held by signatures and bar lines
    // does not count as length.
    for (int32_t i = debut(t) + 1; i <= fin(t); ++i)
      if (hauteur(i) < kCodeMesure && dureeEv(i) > 0) longueur[ix(t)] += dureeEv(i);
    plusLongue = std::max(plusLongue, longueur[ix(t)]);
  }
  for (int32_t t = 1; t <= n; ++t) {
    if (fin(t) <= debut(t) || longueur[ix(t)] >= plusLongue) continue;
    // The song's own event list is changed here. With tracks of 1920 and 1440 ticks, the last
    // event of the second becomes 480 ticks longer. Empty tracks were passed over above, as they
    // have no last event to lengthen.
    int32_t& d = song.evenements.DureeEvenement[ix(fin(t))];
    d = tl::clamp32(int64_t{d} + plusLongue - longueur[ix(t)]);
  }
}

// --- Start and stop -----------------------------------------------------------------

void LecteurDurees::demarrer() {
  // EnLecture has to be set before PlayDur, which otherwise just stops the timer and returns. The
  // bar length is zeroed so that the silent pass looks it up from the signatures. In the F9 mode
  // MesureSuspendue is kept, as bars are counted by their lines there.
  EtatEcoute& s = e_.etat;
  s.EnLecture = true;
  if (!s.MesuresParBarres) s.MesureSuspendue = 0;
  e_.app.form.ctl("cmdBouton", 0).enabled = false;
  s.LongueurMesure = 0;
  s.PasseSilencieuse = true;
  // The first step sounds at once; its wait counts from then.
  e_.tick.arreter();
  PlayDur();
  // PlayDur may have reached the end of the song already and called arreter; the timer must then
  // stay stopped.
  if (s.EnLecture) e_.tick.demarrer(e_.tick.AttenteMs);
}

void LecteurDurees::arreter() {
  EtatEcoute& s = e_.etat;
  s.EnLecture = false;
  s.PasseSilencieuse = false;
  e_.app.form.ctl("cmdBouton", 0).enabled = true;
  e_.tick.arreter();
  // The notes still sounding end where they began; the channels then take
  // the settings for what the screen silences.
  midi::MidiOut& out = e_.midiOut;
  for (int32_t t = 1; t <= pistes() && ix(t) < envois_.size(); ++t) {
    for (Envoi& envoi : envois_[ix(t)]) {
      // Channel 0 marks a pitch with no note sounding, real channels being 1 to 16.
      if (envoi.canal == 0) continue;
      int32_t& enCours = out.NotesEnCoursPiste[ix(t)][envoi.hauteur];
      if (enCours > 0) --enCours;
      // 143 plus the channel is the note-on status byte (144 for channel 1); with velocity 0 MIDI
      // takes it as a note-off.
      out.EnvoyerMidi(143 + envoi.canal, envoi.hauteur, 0);
      envoi = {};
    }
  }
  for (int32_t t = 1; t <= pistes(); ++t) canal(t);
  out.AllNoteOff();
}

void LecteurDurees::finDuMorceau() { arreter(); }

// --- The bar label --------------------------------------------------------------------

void LecteurDurees::afficherMesure(bool tournerPartition) {
  // `tournerPartition` is true from PlayDur, when the music reaches a bar, and false from the
  // positioning methods, which change the label without turning the pane. When the bar has no
  // name, the label and the song's bar number stay as they were.
  app::Context& a = e_.app;
  const int32_t mesure = e_.etat.NumeroMesure;
  std::string nom;
  if (!e_.grille.ports().durations->nomMesure(mesure, nom)) return;
  a.song.NumeroMesure = mesure;  // the re-captioning reads it
  std::string& legende = a.form.ctl("lblEndroit").caption;
  legende = a.texts[129] + nom;
  // With the pane magnified, the mark of the staff where the bar starts.
  std::string marque;
  if (e_.grille.ports().window && e_.grille.ports().window->marqueDebutPortee(mesure, marque))
    legende += "\r\n" + a.texts[907] + marque;
  // The bar the music has just reached (the pane finds its printed number):
  // the pane turns only at a staff's first bar.
  if (tournerPartition && a.PartitionChargee) e_.grille.ports().score->AfficherMesureJouee(mesure);
}

// --- The local tempo table -----------------------------------------------------------

int32_t LecteurDurees::nbreEntrees() const {
  // Entries count from 1, and the first one whose bar is 0 ends the table, so a gap hides what
  // follows it. The count stops at kEntreesTempoMax.
  const auto& tl = e_.app.song.TempoLocal;
  int32_t k = 0;
  while (k + 1 < static_cast<int32_t>(tl.size()) && k < kEntreesTempoMax && tl[ix(k + 1)].mesure != 0) ++k;
  return k;
}

int32_t LecteurDurees::tempoALaMesure(int32_t mesure, int32_t sinon) const {
  const auto& tl = e_.app.song.TempoLocal;
  // The entry with the highest bar not after `mesure` wins, the later one on a tie, in whatever
  // order the table stands. With 120 at bar 1 and 90 at bar 5, bar 4 gives 120 and bar 5 gives 90;
  // before the first entry `sinon` comes back.
  const int32_t n = nbreEntrees();
  int32_t meilleure = 0;
  for (int32_t k = 1; k <= n; ++k)
    if (tl[ix(k)].mesure <= mesure && (meilleure == 0 || tl[ix(k)].mesure >= tl[ix(meilleure)].mesure)) meilleure = k;
  return meilleure == 0 ? sinon : tl[ix(meilleure)].tempo;
}

void LecteurDurees::entrerMesure() {
  EtatEcoute& s = e_.etat;
  auto& table = e_.app.song.TempoLocal;
  // Finds the first entry at or after the current bar, which needs the table in ascending bar
  // order. An entry at this very bar sets the ramp's starting tempo; a later one tells, by its
  // rampe, whether the bar lies inside a ramp. EtatRall is -1 outside a ramp, otherwise the steps
  // taken in it.
  const int32_t n = nbreEntrees();
  int32_t k = 1;
  while (k <= n && table[ix(k)].mesure < s.NumeroMesure) ++k;
  if (k > n) return;
  tl::TempoLocalEntry& e = table[ix(k)];
  if (e.mesure == s.NumeroMesure) {
    s.TempoDebutRall = e.tempo;
    // rampe is in thousandths of a tempo unit per step. From 120 to 90 over 10 counted steps: -30
    // * 1000 / 10 = -3000. The count must be read before the lines below reset EtatRall for a ramp
    // that starts at this same bar.
    if (s.PasseSilencieuse && e.rampe != 0 && k >= 2) {
      // The ramp's step over the onsets counted; none counted: no step.
      const double ecart = static_cast<double>(e.tempo) - table[ix(k - 1)].tempo;
      e.rampe = s.EtatRall > 0 ? tl::clamp32(tl::CLng(ecart * 1000.0 / s.EtatRall)) : 0;
    }
    // A ramp belongs to the entry it leads to, so it is the next entry that tells whether one
    // starts here.
    if (k + 1 <= n && table[ix(k + 1)].rampe != 0) {
      s.EtatRall = 0;
      s.PasRall = table[ix(k + 1)].rampe;
    } else {
      s.EtatRall = -1;
    }
  } else if (e.rampe == 0) {
    s.EtatRall = -1;
  } else if (s.PasseSilencieuse && s.NumeroMesure >= 1) {
    // A bar inside a ramp keeps the number of steps taken before it, which passeSilencieuse uses
    // to start playing in the middle of the ramp.
    if (s.CompteRallMesure.size() <= ix(s.NumeroMesure)) s.CompteRallMesure.resize(ix(s.NumeroMesure) + 1, 0);
    s.CompteRallMesure[ix(s.NumeroMesure)] = s.EtatRall;
  }
}

void LecteurDurees::tempoDuPas() {
  EtatEcoute& s = e_.etat;
  // Runs once per completed step; the first part of a split step returns from etape before this,
  // so a split step counts once. The tempo is worked out from the ramp's start and not from the
  // last tempo, so rounding does not add up: start 120, rampe -3000, fourth step gives 120 - 12 =
  // 108.
  if (s.EtatRall < 0) {
    s.TempoEcoute = tempoALaMesure(s.NumeroMesure, s.TempoEcoute);
  } else if (s.NumeroMesure > 0) {
    ++s.EtatRall;
    const double pas = static_cast<double>(tl::Int(s.PasRall * s.EtatRall)) / 1000.0;
    s.TempoEcoute = tl::clamp32(int64_t{s.TempoDebutRall} + tl::CLng(pas));
  }
  s.TempoEcoute = std::clamp(s.TempoEcoute, kTempoMin, kTempoMax);
}

void LecteurDurees::calculerAttente(int32_t ticks) {
  // Milliseconds from ticks: 480 ticks at tempo 120 give 480 * 250 / 120 = 1000. The product is
  // taken in 64 bits so that a long step does not overflow.
  e_.tick.AttenteMs = tl::clamp32(tl::CLng(static_cast<double>(int64_t{ticks} * 250) / e_.etat.TempoEcoute));
}

// --- One step -------------------------------------------------------------------------

void LecteurDurees::envoyerGroupes() {
  EtatEcoute& s = e_.etat;
  midi::MidiOut& out = e_.midiOut;
  const int32_t n = std::min(pistes(), static_cast<int32_t>(envois_.size()) - 1);
  // Every note-off of the step, then every note-on; each group walked from
  // its last event back.
  for (const int32_t genre : {int32_t{GenreNoteOff}, int32_t{GenreNoteOn}}) {
    for (int32_t t = 1; t <= n; ++t) {
      const tl::ReglagesEcoutePiste& r = e_.app.song.ReglagesEcoute[ix(t)];
      if (s.AttentePiste[ix(t)] != 0) continue;
      // A muted track starts nothing; the notes it had started still end.
      if (r.muet && genre == GenreNoteOn) continue;
      const int32_t premier = debut(t) + 1;
      // IndexPiste stands on the group's last event, the one that lasts; the events of no duration
      // just before it share its instant. With durations 240, 0, 0, 480 and the index on the
      // fourth, events 4, 3 and 2 are sent, and the walk stops because event 1 lasts.
      for (int32_t i = std::min(s.IndexPiste[ix(t)], fin(t)); i >= premier; --i) {
        const int32_t h = hauteur(i);
        if (type(i) == genre && h >= 1 && h <= 126) {
          // Indexed by the written pitch, while the entry holds the pitch and channel really sent.
          // A transposition or channel changed during a note therefore still finds the note to
          // end.
          Envoi& envoi = envois_[ix(t)][ix(h)];
          if (genre == GenreNoteOff) {
            // The note ends on the channel and pitch it began with.
            Envoi fin = envoi;
            envoi = {};
            // No start was recorded for this note, so its note-off goes out with the present
            // settings. On a muted track nothing is sent in that case.
            if (fin.canal == 0 && !r.muet)
              fin = {static_cast<uint8_t>(canal(t)), static_cast<uint8_t>(std::clamp(h + r.transposition, 1, 127))};
            if (fin.canal != 0) {
              int32_t& enCours = out.NotesEnCoursPiste[ix(t)][fin.hauteur];
              if (enCours > 0) --enCours;
              out.EnvoyerMidi(143 + fin.canal, fin.hauteur, 0);
            }
          } else {
            envoi = {static_cast<uint8_t>(canal(t)), static_cast<uint8_t>(std::clamp(h + r.transposition, 1, 127))};
            ++out.NotesEnCoursPiste[ix(t)][envoi.hauteur];
            // The velocity is kept at 1 or more because a note-on with velocity 0 would end the
            // note: an offset of -70 gives 1, and one of 80 gives 127.
            out.EnvoyerMidi(143 + envoi.canal, envoi.hauteur, std::clamp(64 + r.veloOffset, 1, 127));
          }
        }
        if (i - 1 < premier || dureeEv(i - 1) != 0) break;
      }
    }
  }
}

void LecteurDurees::avancer() {
  EtatEcoute& s = e_.etat;
  const int32_t n = pistes();
  const int32_t reference = e_.app.song.PisteReference;
  for (int32_t t = 1; t <= n; ++t) {
    int32_t& i = s.IndexPiste[ix(t)];
    // Tracks still waiting stay on their event. The others move to the next event that lasts, or
    // to their last one; the events of no duration passed here are picked up by envoyerGroupes on
    // its walk back.
    if (s.AttentePiste[ix(t)] != 0 || i >= fin(t)) continue;
    i = std::max(i, debut(t));
    while (i < fin(t)) {
      ++i;
      const int32_t c = hauteur(i);
      if (estSignature(c)) {
        const int32_t l = longueurSignature(c, e_.app.song.evenements.VelociteEvenement[ix(i)]);
        if (l > 0) s.LongueurMesure = l;
      }
      if (t == reference) {
        // A cadence bar counts as one bar whatever its length; in the F9
        // mode every bar line ends a bar.
        if (c == kCodeBarreCadence) {
          // While MesureSuspendue is 1, etape adds no ticks to the bar position. The first cadence
          // line thus freezes the position at the bar's start, and the next line adds one whole
          // bar length, which makes etape count exactly one bar whatever time has passed.
          if (s.MesureSuspendue == 0) {
            s.PositionMesure = 0;
            s.MesureSuspendue = 1;
          } else {
            s.PositionMesure += s.LongueurMesure;
          }
        } else if (c == kCodeBarreApresCadence) {
          s.PositionMesure += s.LongueurMesure;
          if (!s.MesuresParBarres) s.MesureSuspendue = 0;
        }
      }
      if (dureeEv(i) > 0 && (c < 128 || c == kCodeSilence || estSignature(c) || c == kCodeBarre || c > 29000)) break;
    }
  }
}

void LecteurDurees::prochainPas() {
  EtatEcoute& s = e_.etat;
  const int32_t n = pistes();
  // The tracks due load their wait: -1 at their last event.
  int32_t pas = -1;
  for (int32_t t = 1; t <= n; ++t) {
    int32_t& a = s.AttentePiste[ix(t)];
    if (a == 0) a = s.IndexPiste[ix(t)] >= fin(t) ? -1 : std::max(0, dureeEv(s.IndexPiste[ix(t)]));
    if (a >= 0 && (pas < 0 || a < pas)) pas = a;
  }
  // The shortest wait is the step, and the tracks not ended lose it: waits of 240, 480 and -1 give
  // a step of 240 and leave 0, 240 and -1. A track left at 0 is due.
  s.ProchainPas = std::max(pas, 0);
  for (int32_t t = 1; t <= n; ++t)
    if (s.AttentePiste[ix(t)] >= 0) s.AttentePiste[ix(t)] -= s.ProchainPas;
}

// One step: its notes, the bar line it may cross, its tempo and wait, the
// advance to the next groups, and the end of the song.
LecteurDurees::Issue LecteurDurees::etape() {
  EtatEcoute& s = e_.etat;
  const int32_t n = pistes();
  bool reprise = false;
  if (s.ResteEnAttente) {
    // The part of the last step after the bar line.
    s.ResteEnAttente = false;
    // The split left in PositionMesure the ticks past the bar line, which are just the ones still
    // to wait. Nothing is sent and no wait is loaded, as the first part did both.
    s.ProchainPas = s.PositionMesure;
    reprise = true;
  } else {
    if (!s.PasseSilencieuse) envoyerGroupes();
    prochainPas();
    if (s.MesureSuspendue == 0) s.PositionMesure += s.ProchainPas;
  }

  // A length of 0 would keep the loop after avancer from ending.
  if (s.LongueurMesure <= 0) s.LongueurMesure = kLongueurParDefaut;
  // The rest of a split step starts in the bar the split reached, even when
  // it crosses another bar line: that bar's tempo entry is not passed over.
  if (reprise) entrerMesure();
  if (s.PositionMesure >= s.LongueurMesure) {
    s.PositionMesure -= s.LongueurMesure;
    ++s.NumeroMesure;
    s.EcouteArretee = true;
    // With bars of 480, position 360 and a step of 240, the position becomes 120 in the new bar
    // and 240 - 120 = 120 ticks remain before the line. They are waited at the old tempo, the
    // other 120 by the next call.
    const int32_t avantBarre = s.ProchainPas - s.PositionMesure;
    if (s.PositionMesure > 0 && avantBarre > 0) {
      // The step crosses the bar line: the wait to it, then the rest at the
      // new bar's tempo.
      s.ResteEnAttente = true;
      e_.tick.AttenteMs =
          std::max(12, tl::clamp32(tl::CLng(static_cast<double>(int64_t{avantBarre} * 250) / s.TempoEcoute)));
      return Issue::Attendre;
    }
    entrerMesure();
  }
  tempoDuPas();
  calculerAttente(s.ProchainPas);

  avancer();
  // A bar line that closed a cadence bar, or any bar line in the F9 mode,
  // starts the new bar at once: its first onset shows the label.
  while (s.PositionMesure >= s.LongueurMesure) {
    s.PositionMesure -= s.LongueurMesure;
    ++s.NumeroMesure;
    s.EcouteArretee = true;
    // Each bar passed has to go through entrerMesure, or a tempo entry or ramp count of a short
    // bar would be missed.
    entrerMesure();
  }
  bool resteDesEvenements = false, enCours = false;
  for (int32_t t = 1; t <= n; ++t) {
    resteDesEvenements = resteDesEvenements || s.IndexPiste[ix(t)] < fin(t);
    enCours = enCours || s.AttentePiste[ix(t)] >= 0;
  }
  // With no events left there is no further bar to announce, so the pending label is dropped.
  if (!resteDesEvenements) s.EcouteArretee = false;
  if (!enCours) return Issue::Fini;
  // A wait of 0 returns Suite, and PlayDur takes the next step at once without going back to the
  // timer.
  return e_.tick.AttenteMs != 0 ? Issue::Attendre : Issue::Suite;
}

void LecteurDurees::PlayDur() {
  EtatEcoute& s = e_.etat;
  if (s.PasseSilencieuse) passeSilencieuse();
  if (!s.EnLecture) {
    // A tick while nothing plays: the timer has nothing to step.
    e_.tick.arreter();
    return;
  }
  for (;;) {
    // The flag was raised when the previous step crossed the line. Showing the label here, before
    // etape sends anything, makes it appear with the bar's first notes.
    if (s.EcouteArretee) {
      afficherMesure(true);
      s.EcouteArretee = false;
    }
    switch (etape()) {
      case Issue::Attendre:
        return;
      case Issue::Fini:
        finDuMorceau();
        return;
      case Issue::Suite:
        break;
    }
  }
}

// --- The silent pass ----------------------------------------------------------------------

void LecteurDurees::mesureDepuisSignature() {
  EtatEcoute& s = e_.etat;
  const auto& velo = e_.app.song.evenements.VelociteEvenement;
  s.LongueurMesure = 0;
  // Looks back from where each track stands to its nearest signature with a usable length. The
  // first track that has one decides; the others are not asked.
  for (int32_t t = 1; t <= pistes() && s.LongueurMesure == 0; ++t) {
    for (int32_t i = std::min(s.IndexPiste[ix(t)], fin(t)); i > debut(t); --i) {
      if (!estSignature(hauteur(i))) continue;
      s.LongueurMesure = longueurSignature(hauteur(i), velo[ix(i)]);
      if (s.LongueurMesure > 0) break;
    }
  }
  if (s.LongueurMesure <= 0) s.LongueurMesure = kLongueurParDefaut;
}

void LecteurDurees::passeSilencieuse() {
  EtatEcoute& s = e_.etat;
  const int32_t n = pistes();
  // The pass walks the song through the same state that playing uses, so the position is copied
  // here and put back after the loop. What is meant to remain is the ramp steps in the tempo table
  // and the counts in CompteRallMesure.
  const std::vector<int32_t> index = s.IndexPiste, attente = s.AttentePiste;
  const int32_t mesure = s.NumeroMesure, position = s.PositionMesure;
  const bool reste = s.ResteEnAttente, arretee = s.EcouteArretee;

  std::fill(s.AttentePiste.begin(), s.AttentePiste.end(), 0);
  s.NumeroMesure = 1;
  s.ResteEnAttente = s.EcouteArretee = false;
  // NoteTrouvee silences the label at bar 1, and the non-empty text silences it in the F9 mode;
  // both are set so that the screen does not change.
  s.NoteTrouvee = true;
  std::string ecouter = "Ecouter";
  NiemeF1EecouterDur(ecouter);
  s.NoteTrouvee = false;

  // One count per bar; bars beyond the bar lines counted grow the array.
  int32_t barres = 0;
  const int32_t reference = std::clamp(e_.app.song.PisteReference, 1, std::max(n, 1));
  if (n >= 1)
    for (int32_t i = debut(reference) + 1; i <= fin(reference); ++i) barres += estBarre(hauteur(i)) ? 1 : 0;
  s.CompteRallMesure.assign(ix(barres) + 2, 0);

  if (s.LongueurMesure <= 0) {
    for (int32_t t = 1; t <= n && s.LongueurMesure <= 0; ++t)
      if (fin(t) > debut(t) && estSignature(hauteur(debut(t) + 1)))
        s.LongueurMesure =
            longueurSignature(hauteur(debut(t) + 1), e_.app.song.evenements.VelociteEvenement[ix(debut(t) + 1)]);
    if (s.LongueurMesure <= 0) s.LongueurMesure = kLongueurParDefaut;
  }
  // etape calls entrerMesure only when a bar line is crossed, so bar 1 needs its own call before
  // the loop.
  entrerMesure();
  while (etape() != Issue::Fini) {
  }

  s.PasseSilencieuse = false;
  s.IndexPiste = index;
  s.AttentePiste = attente;
  s.NumeroMesure = mesure;
  s.PositionMesure = position;
  s.ResteEnAttente = reste;
  s.EcouteArretee = arretee;
  mesureDepuisSignature();
  if (!s.MesuresParBarres) s.MesureSuspendue = 0;

  // The ramp state at the start bar.
  const auto& table = e_.app.song.TempoLocal;
  const int32_t entrees = nbreEntrees();
  // The counts are indexed by bar, and the start bar may lie past the last one reached; it then
  // has no count and is not taken as inside a ramp.
  const int32_t compte = ix(mesure) < s.CompteRallMesure.size() && mesure >= 1 ? s.CompteRallMesure[ix(mesure)] : 0;
  int32_t apres = 1;  // the first entry after the start bar
  while (apres <= entrees && table[ix(apres)].mesure <= mesure) ++apres;
  int32_t aLaMesure = 0;
  for (int32_t k = 1; k <= entrees; ++k)
    if (table[ix(k)].mesure == mesure) aLaMesure = k;
  // The start bar is inside a ramp, which goes on from the steps already taken. With 120 at the
  // ramp's start, a step of -3000 and 6 steps counted, the first step played is the seventh: 120 -
  // 21 = 99.
  if (compte >= 1 && apres <= entrees) {
    s.EtatRall = compte;
    s.PasRall = table[ix(apres)].rampe;
    s.TempoDebutRall = apres >= 2 ? table[ix(apres - 1)].tempo : kTempoParDefaut;
  } else if (aLaMesure != 0 && aLaMesure + 1 <= entrees && table[ix(aLaMesure + 1)].rampe != 0) {
    s.EtatRall = 0;
    s.PasRall = table[ix(aLaMesure + 1)].rampe;
    s.TempoDebutRall = table[ix(aLaMesure)].tempo;
  } else {
    s.EtatRall = -1;
    s.TempoDebutRall = tempoALaMesure(mesure, kTempoParDefaut);
  }
}

// --- Positioning --------------------------------------------------------------------------

void LecteurDurees::NiemeF1EecouterDur(std::string& origine) {
  // The target is NumeroMesure, raised to 1 if lower. Bar 1 takes a short way: each track goes on
  // its first event, due at once. Past bar 1 a non-empty `origine` keeps the label unchanged,
  // whereas bar 1 goes by NoteTrouvee.
  EtatEcoute& s = e_.etat;
  if (s.MesuresParBarres) {
    placerParBarres(origine.empty());
    return;
  }
  const int32_t n = pistes();
  s.NumeroMesure = std::max(1, s.NumeroMesure);
  const int32_t mesure = s.NumeroMesure;
  for (int32_t t = 1; t <= n; ++t) {
    s.IndexPiste[ix(t)] = debut(t);
    s.AttentePiste[ix(t)] = 0;
  }
  s.PositionMesure = 0;
  if (mesure == 1) {
    for (int32_t t = 1; t <= n; ++t)
      if (s.IndexPiste[ix(t)] < fin(t)) ++s.IndexPiste[ix(t)];
    if (!s.NoteTrouvee) afficherMesure(false);
    return;
  }

  // All tracks walked together until the reference track reaches the bar.
  const int32_t reference = std::clamp(e_.app.song.PisteReference, 1, std::max(n, 1));
  // `position` counts ticks since the last signature and `faites` the bars completed before it.
  // `cadence` marks a track inside a cadence bar, whose ticks are not counted, and `finie` one
  // that has reached its last event.
  std::vector<int64_t> position(ix(n) + 1, 0);
  std::vector<int32_t> longueur(ix(n) + 1, 0), faites(ix(n) + 1, 0);
  std::vector<char> cadence(ix(n) + 1, 0), finie(ix(n) + 1, 0);
  auto longueurDe = [&](int32_t t) {
    if (longueur[ix(t)] > 0) return longueur[ix(t)];
    return s.LongueurMesure > 0 ? s.LongueurMesure : kLongueurParDefaut;
  };
  bool arrivee = false;
  for (;;) {
    bool active = false;
    for (int32_t t = 1; t <= n; ++t) {
      if (finie[ix(t)]) continue;
      active = true;
      int32_t& i = s.IndexPiste[ix(t)];
      if (s.AttentePiste[ix(t)] != 0 || i >= fin(t)) continue;
      ++i;
      const int32_t c = hauteur(i);
      if (estSignature(c) && t == reference) {
        const int32_t l = longueurSignature(c, e_.app.song.evenements.VelociteEvenement[ix(i)]);
        if (l > 0) {
          // The ticks so far become whole bars at the old length before the new one applies. After
          // 1920 ticks in bars of 480, faites is 4 and position 0; with a new length of 360, bar 7
          // is reached at (7 - 4 - 1) * 360 = 720.
          if (longueur[ix(t)] > 0) {
            faites[ix(t)] += static_cast<int32_t>(position[ix(t)] / longueur[ix(t)]);
            position[ix(t)] %= longueur[ix(t)];
          }
          longueur[ix(t)] = l;
          s.LongueurMesure = l;
        }
      }
      if (c == kCodeBarreCadence) {
        if (!cadence[ix(t)]) {
          // Rounded down to the bar's start, where the position stays until the next cadence line
          // adds one bar length.
          position[ix(t)] -= position[ix(t)] % longueurDe(t);
          cadence[ix(t)] = 1;
        } else {
          position[ix(t)] += longueurDe(t);
        }
      } else if (c == kCodeBarreApresCadence) {
        position[ix(t)] += longueurDe(t) + s.AttentePiste[ix(t)];
        cadence[ix(t)] = 0;
      }
    }
    if (!active) break;
    int32_t pas = -1;
    for (int32_t t = 1; t <= n; ++t) {
      if (finie[ix(t)]) continue;
      int32_t& a = s.AttentePiste[ix(t)];
      const int32_t i = s.IndexPiste[ix(t)];
      if (a == 0 || i >= fin(t)) a = i >= fin(t) ? -1 : std::max(0, dureeEv(i));
      if (a < 0) {
        finie[ix(t)] = 1;
        continue;
      }
      if (pas < 0 || a < pas) pas = a;
    }
    if (pas < 0) break;
    for (int32_t t = 1; t <= n; ++t) {
      if (finie[ix(t)]) continue;
      s.AttentePiste[ix(t)] -= pas;
      if (!cadence[ix(t)]) position[ix(t)] += pas;
    }
    if (!finie[ix(reference)] &&
        position[ix(reference)] >= int64_t{mesure - faites[ix(reference)] - 1} * longueurDe(reference)) {
      arrivee = true;
      break;
    }
  }
  if (!arrivee && n >= 1) {
    // The song ends before the bar: the last bar reached.
    const int32_t l = longueurDe(reference);
    const int64_t p = position[ix(reference)];
    // A bar begun counts as reached: 1000 ticks in bars of 480 make 2 full bars and a rest, so bar
    // 3. NumeroMesure is changed, and the caller finds the real bar there.
    s.NumeroMesure = std::max<int32_t>(1, tl::clamp32(faites[ix(reference)] + p / l + (p % l != 0 ? 1 : 0)));
  }

  // Each track on the event after the one it stands on.
  int32_t plusPetite = -1;
  for (int32_t t = 1; t <= n; ++t) {
    if (s.AttentePiste[ix(t)] < 0) continue;
    if (s.IndexPiste[ix(t)] < fin(t)) ++s.IndexPiste[ix(t)];
    const int32_t a = s.AttentePiste[ix(t)];
    if (plusPetite < 0 || a < plusPetite) plusPetite = a;
  }
  s.PositionMesure = std::max(plusPetite, 0);
  for (int32_t t = 1; t <= n; ++t)
    if (s.AttentePiste[ix(t)] >= 0) s.AttentePiste[ix(t)] += std::max(0, dureeEv(s.IndexPiste[ix(t)]));

  s.TempoEcoute = std::clamp(tempoALaMesure(s.NumeroMesure, kTempoParDefaut), kTempoMin, kTempoMax);
  if (origine.empty()) afficherMesure(false);
}

void LecteurDurees::placerParBarres(bool montrer) {
  EtatEcoute& s = e_.etat;
  const int32_t n = pistes();
  s.NumeroMesure = std::max(1, s.NumeroMesure);
  // Each track counts its own cadence bar lines and stops on the one numbered NumeroMesure, so bar
  // 1 begins at the first line. `somme` is the time before that point, or before the last event
  // when the track has fewer lines.
  std::vector<int64_t> somme(ix(n) + 1, 0);
  int64_t plusPetite = -1;
  for (int32_t t = 1; t <= n; ++t) {
    int32_t barres = 0;
    int32_t i = debut(t) + 1;
    for (; i < fin(t); ++i) {
      const int32_t c = hauteur(i);
      if ((c == kCodeBarreCadence || c == kCodeBarreApresCadence) && ++barres == s.NumeroMesure) break;
      somme[ix(t)] += std::max(0, dureeEv(i));
    }
    s.IndexPiste[ix(t)] = std::min(i, fin(t));
    if (fin(t) > debut(t) && (plusPetite < 0 || somme[ix(t)] < plusPetite)) plusPetite = somme[ix(t)];
  }
  for (int32_t t = 1; t <= n; ++t)
    s.AttentePiste[ix(t)] = fin(t) > debut(t) ? tl::clamp32(somme[ix(t)] - std::max<int64_t>(plusPetite, 0)) : -1;
  s.PositionMesure = 0;
  s.MesureSuspendue = 1;
  if (montrer) afficherMesure(false);
}

void LecteurDurees::DureeSuivanteEcouterDur() {
  EtatEcoute& s = e_.etat;
  const int32_t n = pistes();
  // Consumes the shortest wait as a playing step would, but sends nothing and leaves the bar
  // number alone. Only the tracks that became due move on.
  prochainPas();
  for (int32_t t = 1; t <= n; ++t) {
    int32_t& i = s.IndexPiste[ix(t)];
    if (s.AttentePiste[ix(t)] != 0 || i >= fin(t)) continue;
    i = std::max(i, debut(t)) + 1;
    while (i < fin(t) && !(dureeEv(i) > 0 && estNoteOuSilence(hauteur(i)))) ++i;
  }
}

void LecteurDurees::DureePrecedenteEcouterDur() {
  EtatEcoute& s = e_.etat;
  const int32_t n = pistes();
  // An ended track stands after its last event.
  for (int32_t t = 1; t <= n; ++t) {
    if (s.AttentePiste[ix(t)] != -1) continue;
    // A wait of 0 one place past the end lets the search below find the last event as the previous
    // note, like any other track standing at the start of an event.
    s.AttentePiste[ix(t)] = 0;
    s.IndexPiste[ix(t)] = fin(t) + 1;
  }
  auto estNote = [&](int32_t i) { return dureeEv(i) > 0 && estNoteOuSilence(hauteur(i)); };
  // The step back: the shortest of the previous notes and of the parts of
  // the current notes already played.
  std::vector<int32_t> note(ix(n) + 1, 0);
  std::vector<char> concernee(ix(n) + 1, 0);
  int32_t recul = -1;
  for (int32_t t = 1; t <= n; ++t) {
    const int32_t i = s.IndexPiste[ix(t)];
    if (i <= debut(t) + 1) continue;
    int32_t candidat = -1;
    if (s.AttentePiste[ix(t)] == 0) {
      int32_t e = std::min(i, fin(t) + 1) - 1;
      while (e > debut(t) && !estNote(e)) --e;
      if (e > debut(t)) {
        note[ix(t)] = e;
        candidat = dureeEv(e);
      }
    } else if (i <= fin(t) && estNote(i)) {
      // The duration less the wait is the part already played, so such a track can go back at most
      // to the start of its own note.
      candidat = dureeEv(i) - s.AttentePiste[ix(t)];
    }
    if (candidat <= 0) continue;
    concernee[ix(t)] = 1;
    if (recul < 0 || candidat < recul) recul = candidat;
  }
  if (recul > 0) {
    for (int32_t t = 1; t <= n; ++t) {
      if (!concernee[ix(t)]) continue;
      if (s.AttentePiste[ix(t)] == 0) s.IndexPiste[ix(t)] = note[ix(t)];
      const int32_t i = s.IndexPiste[ix(t)];
      if (!estNote(i)) continue;
      // Suppose track 1 goes back to a note of 480 and track 2 has played 240 of its own 480: the
      // step back is 240. Track 1 then has 240 of the previous note left to wait, and track 2
      // stands at the start of its note with a wait of 0.
      if (dureeEv(i) - s.AttentePiste[ix(t)] == recul)
        s.AttentePiste[ix(t)] = 0;
      else
        s.AttentePiste[ix(t)] += recul;
    }
  }
  // A track with no note to go back to stays ended.
  for (int32_t t = 1; t <= n; ++t) {
    if (s.IndexPiste[ix(t)] <= fin(t)) continue;
    s.IndexPiste[ix(t)] = fin(t);
    s.AttentePiste[ix(t)] = -1;
  }
  // Comes last because it works the bar out from track 1's new index and wait.
  ChercherNMesEcouterDur(1);
}

void LecteurDurees::ChercherNMesEcouterDur(int apparent) {
  EtatEcoute& s = e_.etat;
  s.NumeroMesure = 1;
  if (pistes() < 1) {
    if (apparent == 1) afficherMesure(false);
    return;
  }
  // The bar number is worked out again from track 1 alone, without moving a track. `ticks` runs
  // from the last signature, `mesure` is the bar reached there, and `exces` is the cadence time to
  // take off.
  const auto& velo = e_.app.song.evenements.VelociteEvenement;
  int32_t longueur = s.LongueurMesure > 0 ? s.LongueurMesure : kLongueurParDefaut;
  const int32_t courant = std::min(s.IndexPiste[1], fin(1));
  int64_t ticks = 0, exces = 0, debutCadence = 0;
  bool dansCadence = false;
  int64_t mesure = 1;
  // Track 1 up to the start of its current event; a cadence bar counts as
  // one bar.
  for (int32_t i = debut(1) + 1; i <= courant; ++i) {
    const int32_t c = hauteur(i);
    if (estSignature(c)) {
      const int32_t l = longueurSignature(c, velo[ix(i)]);
      if (l > 0) {
        mesure += (ticks - exces) / longueur;
        // `ticks` restarts at 0, so the start of a cadence bar under way is moved to the same
        // origin; it may become negative.
        debutCadence -= ticks;
        ticks = 0;
        exces = 0;
        longueur = l;
      }
    } else if (c == kCodeBarreCadence || c == kCodeBarreApresCadence) {
      // The time beyond one bar length is surplus: a cadence bar of 1000 ticks in bars of 480 adds
      // 520, and so counts as 480.
      if (dansCadence) exces += ticks - debutCadence - longueur;
      dansCadence = c == kCodeBarreCadence;
      debutCadence = ticks;
    }
    if (i < courant) ticks += std::max(0, dureeEv(i));
  }
  // The part of the current event already played.
  const int32_t a = s.AttentePiste[1];
  const int64_t joue = a > 0 && courant > debut(1) ? std::max<int64_t>(0, dureeEv(courant) - int64_t{a}) : 0;
  // Inside a cadence bar: its start.
  if (dansCadence) exces += ticks + joue - debutCadence;
  const int64_t x = std::max<int64_t>(0, ticks + joue - exces);
  // With x = 1100 and bars of 480, two more bars are complete and the position is 140 in the
  // third.
  s.NumeroMesure = tl::clamp32(mesure + x / longueur);
  s.PositionMesure = static_cast<int32_t>(x % longueur);
  s.LongueurMesure = longueur;
  if (apparent == 1) afficherMesure(false);
}

// --- F9 -------------------------------------------------------------------------------------

void LecteurDurees::MesuresParBarresF9() {
  EtatEcoute& s = e_.etat;
  auto& hauteurs = e_.app.song.evenements.HauteurEvenement;
  // The codes are rewritten in the song itself: each bar line becomes a cadence line, and a
  // track's last one closes the cadence. With MesureSuspendue at 1, avancer then ends a bar at
  // each line of the reference track, whatever the bar's length in ticks.
  for (int32_t t = 1; t <= pistes(); ++t) {
    int32_t derniere = 0;
    for (int32_t i = debut(t) + 1; i <= fin(t); ++i) {
      if (!estBarre(hauteurs[ix(i)])) continue;
      hauteurs[ix(i)] = kCodeBarreCadence;
      derniere = i;
    }
    if (derniere != 0) hauteurs[ix(derniere)] = kCodeBarreApresCadence;
  }
  s.MesuresParBarres = true;
  s.MesureSuspendue = 1;
  e_.app.svc.dialogs.message(e_.app.texts[1112]);
}

// --- The voices of the ramp count -------------------------------------------------------

int VoixLecteur::nbreVoix() const { return l_.pistes(); }

void VoixLecteur::placerALaMesure(int32_t mesure) {
  if (nbreVoix() < 1) return;
  EtatEcoute& s = l_.e_.etat;
  // The reader's state is saved at the first call only, so several bars can be tried in a row and
  // retablir still goes back to where the reader stood before them. Indexes and waits are not in
  // it: the caller reads them with position() beforehand.
  if (!gardee_) {
    garde_ = {s.NumeroMesure, s.PositionMesure, s.LongueurMesure, s.TempoEcoute, s.MesureSuspendue};
    gardee_ = true;
  }
  s.NumeroMesure = mesure;
  const bool trouvee = s.NoteTrouvee;
  s.NoteTrouvee = true;
  std::string ecouter = "Ecouter";
  l_.NiemeF1EecouterDur(ecouter);
  s.NoteTrouvee = trouvee;
}

velocities::PositionVoix VoixLecteur::position(int voix) const {
  const EtatEcoute& s = l_.e_.etat;
  if (voix < 1 || voix > nbreVoix()) return {};
  return {s.IndexPiste[ix(voix)], s.AttentePiste[ix(voix)]};
}

void VoixLecteur::retablir(int voix, velocities::PositionVoix p) {
  EtatEcoute& s = l_.e_.etat;
  if (voix < 1 || voix > nbreVoix()) return;
  s.IndexPiste[ix(voix)] = p.evenement;
  s.AttentePiste[ix(voix)] = p.attente;
  // The shared state returns with the last voice, so the voices have to be restored up to that
  // one. Clearing gardee_ lets the next placerALaMesure save afresh.
  if (voix == nbreVoix() && gardee_) {
    s.NumeroMesure = garde_.NumeroMesure;
    s.PositionMesure = garde_.PositionMesure;
    s.LongueurMesure = garde_.LongueurMesure;
    s.TempoEcoute = garde_.TempoEcoute;
    s.MesureSuspendue = garde_.MesureSuspendue;
    gardee_ = false;
  }
}

int32_t VoixLecteur::dernierEvenement(int voix) const { return l_.fin(voix); }
int32_t VoixLecteur::code(int32_t evenement) const { return l_.hauteur(evenement); }
int32_t VoixLecteur::duree(int32_t evenement) const { return l_.dureeEv(evenement); }

}  // namespace listening
