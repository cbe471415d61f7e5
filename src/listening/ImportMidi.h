// The import of a finished standard MIDI file into the velocities screen:
// the open dialog, the reading (listening/LectureMidi), the conductor's
// signatures merged into the main track, the tracks merged (format 1) or the
// note-offs linked (format 0), bar lines and phrase starts at fixed
// intervals, the velocities screen, a default route and the *.Qvx command.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Song.h"
#include "listening/LectureMidi.h"

namespace listening {

class Ecoute;

// What the import asks of the main window.
class FenetreImportMidi {
 public:
  virtual ~FenetreImportMidi() = default;
  // The settings file read (once a run).
  virtual void lireReglages() = 0;
  // The program's open dialog: the path chosen, "" when cancelled.
  virtual std::string choisirFichier(const std::string& titre, const std::string& bouton, const std::string& filtre) = 0;
  // The file's folder and name become those of the work in hand; the window
  // caption names its *.Wek.
  virtual void nommerFichier(const std::string& chemin) = 0;
};

// A phrase start among the kinds of the velocities subsystem's event list.
inline constexpr int32_t kGenreFR = 1000;

// The track of 1..PisteCourante with the most note-ons below the marker
// pitch, the lowest on a tie; 0 when there is none.
int pisteReceveuse(const MidiImporte& f);
// The conductor's entries put into the song at their ticks: each in front
// of the song's first event at or after its tick, of any track, track
// `piste`'s on a tie. Returns those that fall after every event of the song
// (their `ticks` then counted from the file's start), which are left out.
std::vector<EntreeConducteur> insererConducteur(MidiImporte& f, int piste);
// What the user is told of the entries left out.
std::string texteHorsChanson(const std::vector<EntreeConducteur>& horsChanson, int langue);
// Format 0: note-ons become accompaniment notes, each note-off a link to the
// note-on it ends: the latest of its pitch still sounding that was struck
// before the note-off's instant, else the latest struck at that instant (a
// note of no length). A note-off that ends a note struck before its instant
// goes in front of the instant's first note-on (the durations stay in place).
void lierFormat0(tl::ListeEvenements& e, int32_t n);
// The time and key signatures of each instant (the entries of one tick)
// in the file's order, by their ranks (MidiImporte::origines), in the
// places they hold there; the time before the first note is cut after this,
// which puts the signatures of several ticks at one instant. Returns the
// new count; `e` is replaced when an entry moves.
int32_t signaturesEnOrdre(tl::ListeEvenements& e, int32_t n);
// Where the song starts: at its first note. Every entry before it stands at
// that note's instant, in its order, but the pedals: at each instant, each
// pedal as the file plays it there (sansPedalesEnDouble); the pedals down
// before the first note's instant and not played there are pressed at it;
// of what that instant plays of a pedal, a release first is left out
// (nothing is down there, or it lifts what was down before), the rest kept
// (a pedal tapped there is pressed, then released). The pedals stand in
// front of the instant's own entries. The tempo map loses the ticks cut.
// Returns the new count; `e` is replaced.
int32_t sansDureeEnTete(tl::ListeEvenements& e, int32_t n, std::vector<int32_t>& TempsImport,
                        const std::vector<OrigineImport>& origines);
// Each pedal at each instant as the file plays it, where its first entry
// stood. Its entries of one source (a chunk and channel, by their ranks)
// keep their order, a press or a release twice in a row kept once: a pedal
// tapped at one tick in one track is pressed, then released. Those of
// several sources (the tracks of both hands may each carry it) leave the
// pedal down when one source's last entry is a press: then a release and a
// press (a pedal change) when one of them releases it, else one press;
// else up: a press and a release when one of them presses it, else one
// release. Returns the new count; `e` is replaced when an entry goes or
// moves.
int32_t sansPedalesEnDouble(tl::ListeEvenements& e, int32_t n, const std::vector<OrigineImport>& origines);
// Time and key signatures lead their instant, in their order (those moved
// on from an instant before in front; signaturesEnOrdre put those of one
// instant in the file's order), after the note-offs that end the notes
// before it; the same signature twice at one instant is kept once (the
// last). A signature's row holds no time (the velocities table shows a time
// signature's denominator there, and a key signature's nothing): with
// nothing but note-offs after them, they go in front of the note-offs;
// alone at their instant, in front of the next instant's own. No other
// entry changes its tick. Returns the new count; `e` is replaced when an
// entry goes or moves.
int32_t signaturesDevant(tl::ListeEvenements& e, int32_t n);
// Bar lines every 6 x TempoGeneral ticks (one always in front of entry 1)
// and a phrase start after every eleventh; note-off links follow their
// note-ons. Returns the new count; `e` is replaced.
int32_t barresEtPhrases(tl::ListeEvenements& e, int32_t n, int32_t TempoGeneral);
// The tempo map without its first `ticks` ticks.
void avancerTempo(std::vector<int32_t>& TempsImport, int64_t ticks);
// The kinds as the velocities screen shows them (index from 1).
std::vector<std::string> textesGenresImport(const tl::ListeEvenements& e, int32_t n);
// The route "1@1 / 1", then one entry a "FR" row, with the bar text of the
// row before it; NbreParcours, and DebutPhrases by the rule of every route.
void parcoursParDefaut(tl::Song& s);

class ImportMidi {
 public:
  explicit ImportMidi(Ecoute& e) : e_(e) {}

  // The window's side (installed by the wiring).
  FenetreImportMidi* fenetre = nullptr;

  // Start button 13: the whole import, from the open dialog to the *.Qvx
  // command.
  void OuvrirMidDefinitif();

  // A file read turned into the velocities subsystem's merged event list,
  // with the track dialog for a format-1 file. False when the user closed
  // the dialog or the file holds no note (after its message); the song is
  // not touched.
  struct Chanson {
    tl::ListeEvenements evenements;
    std::vector<std::string> genres;
    int32_t NbreLignes = 0;
    std::vector<EntreeConducteur> horsChanson;  // conductor entries after the song's end
  };
  bool convertir(MidiImporte& f, Chanson& c);
  // The converted song replaces the one in hand and the velocities screen
  // shows it, with the file's tempo map in its tempo column.
  void remplacerChanson(MidiImporte& f, Chanson& c);

 private:
  Ecoute& e_;
  std::string enLangue(const char* fr, const char* nl, const char* en) const;
  std::string messageLecture(const ResultatLectureMidi& r) const;
  void message(const std::string& texte);
  void abandonner();
};

}  // namespace listening
