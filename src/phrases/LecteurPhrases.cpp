/*
 * Plays the phrase list as a chain of timed steps sent to the MIDI output. demarrer sets the
 * playback state and runs the first step; after that the tick calls PlayMldAccpt whenever the wait
 * left in AttenteMs is over. Within a step, jouee classifies a row and sets StatutMidi, and
 * EmettreMidi sends that row on the next pass, which may belong to the next step. The row and its
 * pending action therefore survive between steps in LigneCourante, EtatLecturePhrases and
 * StatutMidi. Interrompre clears EnLecture, without which PlayMldAccpt does nothing.
 */
#include "phrases/LecteurPhrases.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"
#include "midi/TimerTick.h"
#include "phrases/Phrases.h"

namespace phrases {

namespace {

// A row outside the vector reads as 0, or as an empty text in texte below, so callers may look at
// row r - 1 or at a stale reference without testing the range.
int32_t entier(const std::vector<int32_t>& v, int32_t r) {
  return r >= 0 && static_cast<size_t>(r) < v.size() ? v[static_cast<size_t>(r)] : 0;
}

const std::string& texte(const std::vector<std::string>& v, int32_t r) {
  static const std::string vide;
  return r >= 0 && static_cast<size_t>(r) < v.size() ? v[static_cast<size_t>(r)] : vide;
}

// These tests compare the whole string, so the caller passes a code already trimmed; estBarre
// trims for itself.
bool estCodeNote(std::string_view c) { return c == "FM" || c == "FM+" || c == "FA" || c == "FA+" || c == "FA-"; }
bool estMelodie(std::string_view c) { return c == "FM" || c == "FM+"; }
bool estDebutPhrase(std::string_view c) { return c == "FR" || c == "fs"; }

// A bar line: F1E, F1E?, F1E?? or a code whose first five characters after
// leading blanks are F1E!!.
bool estBarre(std::string_view type) {
  const std::string_view c = tl::trim(type);
  return c == "F1E" || c == "F1E?" || c == "F1E??" || tl::startsWithTrimmed(type, "F1E!!");
}

// Rows whose duration a skipped step does not count as time.
bool sansDuree(std::string_view type) {
  const std::string_view c = tl::trim(type);
  return estBarre(type) || estDebutPhrase(c) || c == "FMes";
}

int32_t enMs(int64_t v) {
  // A long run of skipped rows is summed in 64 bits; the result is held at the 32-bit limits
  // instead of wrapping to a negative wait.
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

const std::string& LecteurPhrases::type(int32_t r) const { return texte(p_.etat.TypeEvenement, r); }

std::string LecteurPhrases::codePartie(int32_t r) const {
  // The cut to five characters comes before the trim: "FA+  12" becomes "FA+  " and then "FA+".
  return std::string(tl::trim(std::string_view(type(r)).substr(0, 5)));
}

bool LecteurPhrases::partieEntendue(const std::string& c) const {
  const EtatPhrases& e = p_.etat;
  // Any other value of PartieJouee plays both parts. FA- is heard only then, and only when both
  // parts share one sound; with different sounds FM+ and FA+ are heard instead.
  if (e.PartieJouee == "Mld") return estMelodie(c);
  if (e.PartieJouee == "Accpt") return c == "FA" || c == "FA+";
  if (e.SonsDifferents) return estMelodie(c) || c == "FA" || c == "FA+";
  return c == "FM" || c == "FA" || c == "FA-";
}

int32_t LecteurPhrases::ligneNoteOn(int32_t r) const {
  const std::string& t = type(r);
  // A note-off row carries the row number of its note-on as its type: "12" gives 12, while "FM"
  // and "0" give 0.
  return tl::Val(t) > 0 ? tl::ValInt(t) : 0;
}

// With durations 480, 0, 0, 240 on rows 4 to 7 and r = 6, the search goes back to row 5 and on to
// row 7. The accent is dropped when that slice holds an FA+ of the same pitch and no FM+ of that
// pitch.
bool LecteurPhrases::sansAccentFAMoins(int32_t r) const {
  const EtatPhrases& e = p_.etat;
  const int32_t n = p_.app.song.NbreLignes;
  // The time slice: back to the row after the previous duration, on to the
  // next row with a duration.
  int32_t debut = r, fin = r;
  while (debut > 1 && entier(e.DureeEvenement, debut - 1) <= 0) --debut;
  while (fin < n && entier(e.DureeEvenement, fin) <= 0) ++fin;
  const int32_t hauteur = entier(e.HauteurEvenement, r);
  bool faPlus = false, fmPlus = false;
  for (int32_t k = debut; k <= fin; ++k) {
    if (entier(e.HauteurEvenement, k) != hauteur) continue;
    const std::string c = codePartie(k);
    faPlus = faPlus || c == "FA+";
    fmPlus = fmPlus || c == "FM+";
  }
  return faPlus && !fmPlus;
}

bool LecteurPhrases::jouee(int32_t r) {
  EtatPhrases& e = p_.etat;
  // Reset for each row, because EmettreMidi reads the flag later for the row classified last.
  e.FAMoinsSansAccent = false;
  const std::string c = codePartie(r);
  if (estCodeNote(c)) {
    if (!partieEntendue(c)) return false;
    e.StatutMidi = 144;
    if (c == "FA-") e.FAMoinsSansAccent = sansAccentFAMoins(r);
    return true;
  }
  // A note-off follows the part of its note-on, so no release is sent for a note that was not
  // played.
  if (const int32_t on = ligneNoteOn(r); on > 0) {
    const std::string cOn = codePartie(on);
    if (!estCodeNote(cOn) || !partieEntendue(cOn)) return false;
    e.StatutMidi = 128;
    return true;
  }
  // A rest only marks time.
  const std::string_view t = tl::trim(type(r));
  // Counted as played so that it ends the step like a note and its duration becomes the next wait;
  // EmettreMidi sends nothing for pitch 0.
  if ((t.empty() || t == "0") && entier(e.HauteurEvenement, r) == 0) {
    e.StatutMidi = 128;
    return true;
  }
  return false;
}

void LecteurPhrases::indicateurPedale(bool enfoncee) {
  app::Context& a = p_.app;
  if (!a.form.has("lblLabel", 2)) return;
  plat::Control& l = a.form.ctl("lblLabel", 2);
  if (enfoncee) {
    l.backColor = p_.etat.CouleurPedaleRouge ? plat::kRed : plat::kBlue;
    l.foreColor = plat::kWhite;
    l.caption = a.texts[130];
  } else {
    l.backColor = plat::kWindowColour;
    l.foreColor = plat::kBlack;
    l.caption.clear();
  }
}

void LecteurPhrases::demarrer(int32_t ligne) {
  EtatPhrases& e = p_.etat;
  tl::Song& s = p_.app.song;
  // An empty list still gives row 1; the first step then finds it beyond NbreLignes and goes
  // straight to the end of the list.
  ligne = std::clamp<int32_t>(ligne, 1, std::max(1, s.NbreLignes));
  s.LigneCourante = ligne;
  e.EnLecture = true;
  // No action is pending yet, so the first pass only classifies the start row.
  e.PremierPasLecture = true;
  e.EtatLecturePhrases = EtatPhrases::Sauter;
  e.EntreeRecue = false;
  e.FAMoinsSansAccent = false;

  // The table's own pedal marks up to the start row.
  e.viderEvenementsPedale();
  e.PedaleOuverte = e.PedaleEnfoncee = false;
  for (int32_t r = 1; r <= ligne; ++r) {
    const std::string_view c = tl::trim(type(r));
    if (c != "Ped" && c != "Ped*") continue;
    // Negative numbers are marks of the table, here row 12 as -12; Interrompre adds its row as a
    // positive number. The last mark passed decides whether the pedal starts down.
    e.ajouterEvenementPedale(-r);
    e.PedaleOuverte = e.PedaleEnfoncee = c == "Ped";
  }
  indicateurPedale(e.PedaleOuverte);

  lignesEnAvance_.clear();
  p_.tick.demarrer(0);
  PlayMldAccpt();
  // The wait the first step left counts from now.
  if (e.EnLecture) p_.tick.demarrer(p_.tick.AttenteMs);
}

void LecteurPhrases::PlayMldAccpt() {
  EtatPhrases& e = p_.etat;
  app::Context& a = p_.app;
  tl::Song& s = a.song;
  if (!e.EnLecture) return;
  int64_t attente = 0;
  int32_t pause = 0;
  int32_t r = s.LigneCourante;

  for (;;) {
    // Each pass first carries out the action left on row r, then moves on and classifies the next
    // row. When that row has to wait, the loop breaks and its action stays pending for the next
    // step.
    if (!e.PremierPasLecture) {
      // The pending action on row r.
      if (estDebutPhrase(tl::trim(type(r - 1)))) a.form.ctl("lblMessage2").backColor = plat::kWindowColour;
      const std::string& t = type(r);
      const int32_t duree = entier(e.DureeEvenement, r);
      switch (e.EtatLecturePhrases) {
        case EtatPhrases::Note:
          EmettreMidi();
          attente = duree;
          break;
        case EtatPhrases::Pedale: {
          const std::string_view c = tl::trim(t);
          if (c == "Ped" || c == "Ped*") {
            e.StatutMidi = 176;
            EmettreMidi();
            e.PedaleEnfoncee = c == "Ped";
            // The colour flips at each pedal press, so two pedals in a row can be told apart.
            if (e.PedaleEnfoncee) e.CouleurPedaleRouge = !e.CouleurPedaleRouge;
            indicateurPedale(e.PedaleEnfoncee);
          }
          attente = duree;
          break;
        }
        case EtatPhrases::Marqueur:
          attente = duree;
          if (tl::startsWithTrimmed(t, "F1E")) {
            const std::string& mesure = texte(e.MesuresLignes, r);
            a.form.ctl("lblMessage2").caption = a.texts[128] + std::to_string(p_.app.song.NumeroPhrase);
            a.form.ctl("lblEndroit").caption = a.texts[129] + mesure;
            // Local copies, so nothing done to these arguments can reach MesuresLignes.
            std::string etiquette(tl::trim(mesure));
            p_.grille.ports().score->AfficherMesureEtPortee(etiquette);
            p_.grille.setPartitionAActualiser(true);
            int32_t numero = tl::ValInt(mesure);
            p_.grille.ports().score->AfficherPartitionEnNMes(numero);
          } else if (estDebutPhrase(tl::trim(t))) {
            ++p_.app.song.NumeroPhrase;
            plat::Control& m2 = a.form.ctl("lblMessage2");
            m2.caption = a.texts[128] + std::to_string(p_.app.song.NumeroPhrase);
            m2.backColor = plat::kGreen;
            // Any positive value would do: it makes the next played row, pedal or mark end the
            // step. The time actually waited is the pause of 2000 ms, which the tempo does not
            // change.
            attente = 100;
            pause = 2000;
          }
          break;
        default:
          // Rows not heard add to the wait: a note of 480 followed by skipped rows of 240 and 240
          // waits 960 before the next heard row.
          if (!sansDuree(t)) attente += duree;
          break;
      }
      ++r;
    }

    if (r > s.NbreLignes) {
      // The end of the list: the part list takes a Space, which stops the
      // playback. Should it not (Space still held), the next step hands it
      // over again.
      s.LigneCourante = std::max(1, s.NbreLignes);
      noterLigne();
      // The next step then passes the last row without sounding it again and comes back here.
      e.EtatLecturePhrases = EtatPhrases::Sauter;
      p_.tick.AttenteMs = 4;
      p_.touches.lstPisteKeyPress(1, 32);
      return;
    }
    s.LigneCourante = r;

    bool suite = true;
    if (jouee(r)) {
      e.EtatLecturePhrases = EtatPhrases::Note;
      // Rows with no duration go out in the same step: notes of 0, 0 and 480 sound together, and
      // the fourth row waits 480.
      suite = attente <= 0;
    } else {
      const std::string& t = type(r);
      const std::string_view c = tl::trim(t);
      if (c == "Ped" || c == "Ped*") {
        e.EtatLecturePhrases = EtatPhrases::Pedale;
        suite = attente == 0;
      } else if (estBarre(t) || estDebutPhrase(c)) {
        // The first step passes a mark at the start row without showing it.
        if (e.PremierPasLecture) {
          e.EtatLecturePhrases = EtatPhrases::Sauter;
        } else {
          e.EtatLecturePhrases = EtatPhrases::Marqueur;
          suite = attente == 0;
        }
      } else if (pause == 2000 && e.PartieJouee == "Mld") {
        // After a phrase start the melody waits for this row's duration in
        // the next step (the action stays "marker").
        suite = false;
      } else {
        e.EtatLecturePhrases = EtatPhrases::Sauter;
      }
    }
    if (!suite) break;
    // The first pass always gets here, since both the wait and the pause are still 0.
    e.PremierPasLecture = false;
  }

  noterLigne();
  if (pause != 0) {
    p_.tick.AttenteMs = pause;
  } else if (p_.app.song.TempoGeneral > 0) {
    // At a tempo of 250 durations are milliseconds; at 125 a duration of 480 waits 960 ms. Without
    // a tempo they are taken as milliseconds too.
    p_.tick.AttenteMs = enMs(tl::CLng(static_cast<double>(attente) * 250.0 / p_.app.song.TempoGeneral));
  } else {
    p_.tick.AttenteMs = enMs(attente);
  }
}

void LecteurPhrases::noterLigne() {
  if (p_.midiOut.avanceMs() <= 0) return;
  lignesEnAvance_.emplace_back(p_.midiOut.echeanceEnCours(), p_.app.song.LigneCourante);
  // The rows before the last one due by the clock are of no more use.
  const int64_t horloge = p_.app.svc.clock.nowMs();
  while (lignesEnAvance_.size() > 1 && lignesEnAvance_[1].first <= horloge) lignesEnAvance_.pop_front();
}

int32_t LecteurPhrases::ligneEntendue() const {
  const int32_t courante = p_.app.song.LigneCourante;
  if (p_.midiOut.avanceMs() <= 0 || lignesEnAvance_.empty()) return courante;
  const int64_t maintenant = p_.midiOut.echeanceEnCours();
  int32_t ligne = lignesEnAvance_.front().second;
  // Entries stand in the order of the steps, so the last one due wins; when none is due yet, the
  // front row stands.
  for (const auto& [du, r] : lignesEnAvance_)
    if (du <= maintenant) ligne = r;
  return ligne;
}

void LecteurPhrases::EmettreMidi() {
  EtatPhrases& e = p_.etat;
  const int32_t r = p_.app.song.LigneCourante;
  const std::string_view c = tl::trim(type(r));
  const int32_t on = ligneNoteOn(r);

  // The melody goes to channel 2 when its sound differs.
  const bool melodie = estMelodie(c) || (on > 0 && estMelodie(tl::trim(type(on))));
  // This raises the stored status, 144 to 145 or 128 to 129, so StatutMidi must be set afresh
  // before each call; a second call would move on to channel 3.
  if (melodie && e.SonsDifferents) ++e.StatutMidi;

  const bool ped = c == "Ped", pedFin = c == "Ped*";
  // On a pedal row this column holds the pedal number, 1 to 3, not a pitch.
  int32_t data1 = entier(e.HauteurEvenement, r);
  int32_t data2 = 0;
  if (ped || pedFin) {
    switch (data1) {
      case 1: data1 = 64; break;  // sustain
      case 2: data1 = 66; break;  // sostenuto
      case 3: data1 = 67; break;  // soft
      default: return;            // no such pedal
    }
    data2 = ped ? 127 : 0;
  } else if (data1 == 0) {
    return;
  } else if (on > 0) {
    data2 = entier(e.VelociteEvenement, on);
  } else {
    data2 = entier(e.VelociteEvenement, r);
    if (estMelodie(c)) {
      data2 += e.SonsDifferents ? e.OffsetMelodie : 15;
      // 120 + 15 is held at 127. The floor of 5 matters because OffsetMelodie can lower the value,
      // and a MIDI note-on with velocity 0 acts as a note-off.
      if (data2 >= 128) data2 = 127;
      if (data2 <= 0) data2 = 5;
    } else if (c == "FA-" && !e.FAMoinsSansAccent) {
      if (!e.SonsDifferents) data2 += 15;
      if (data2 >= 128) data2 = 127;
    }
  }
  p_.midiOut.EnvoyerMidi(e.StatutMidi, data1, data2);

  // Guards the indexing below. Pedal messages pass it too, but their status 176 touches no
  // counter.
  if (data1 < 0 || data1 > 127) return;
  auto& enCours = p_.midiOut.NotesEnCours[static_cast<size_t>(data1)];
  auto& enCours2 = p_.midiOut.NotesEnCours2[static_cast<size_t>(data1)];
  switch (e.StatutMidi) {
    // Counters rather than flags, since one pitch can be struck again before its release.
    case 144: ++enCours; break;
    case 145: ++enCours2; break;
    case 128: if (enCours > 0) --enCours; break;
    case 129: if (enCours2 > 0) --enCours2; break;
    default: break;
  }
}

void LecteurPhrases::Interrompre() {
  EtatPhrases& e = p_.etat;
  if (e.EntreeRecue) {
    // The pedal passage held with Enter ends here.
    e.ajouterEvenementPedale(p_.app.song.LigneCourante);
    plat::Control& l = p_.app.form.ctl("lblLabel", 2);
    l.backColor = plat::kWindowColour;
    l.caption.clear();
  }
  e.EntreeRecue = false;
  e.PedaleEnfoncee = false;
  p_.midiOut.AllNoteOff();
  // demarrer tests this after its first step, so a stop from within that step keeps the timer off.
  e.EnLecture = false;
  p_.tick.arreter();
}

}  // namespace phrases
