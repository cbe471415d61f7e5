// A standard MIDI file of step-entered notes, read whole into memory: the
// variable-length numbers, the events skipped by their length, the six
// lowest and highest notes of the file, and its tracks' note and controller
// events in order for the decoders. Qt-free.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace pitch {

// A read position in bytes held in memory, up to a limit (the end of the
// data or of a chunk). A read past the limit fails and moves nothing.
class CurseurMidi {
 public:
  CurseurMidi(std::string_view octets, size_t debut = 0, size_t fin = SIZE_MAX)
      : octets_(octets), pos_(debut), fin_(fin < octets.size() ? fin : octets.size()) {}

  size_t position() const { return pos_; }
  bool fin() const { return pos_ >= fin_; }
  size_t reste() const { return fin_ - pos_; }
  bool octet(uint8_t& b) {
    if (fin()) return false;
    b = static_cast<uint8_t>(octets_[pos_++]);
    return true;
  }
  // Moves on by n bytes; false (not moved) when fewer remain.
  bool sauter(uint64_t n) {
    if (n > reste()) return false;
    pos_ += static_cast<size_t>(n);
    return true;
  }

  // A variable-length number (1 to 4 bytes, 7 bits each, the first the most
  // significant) into DeltaLu; false when the data end inside it or a fourth
  // byte still announces a further one.
  bool Tijd(uint32_t& DeltaLu);
  // An event given by its length (a variable-length number) and that many
  // bytes: passes over it; false when the length runs past the end.
  bool Avancer();

 private:
  std::string_view octets_;
  size_t pos_;
  size_t fin_;
};

// The six lowest distinct keys of a file in ascending order (25000 empty)
// and its six highest in descending order (-1 empty).
struct NotesExtremesMidi {
  static constexpr int kVideBasse = 25000;
  static constexpr int kVideHaute = -1;
  std::array<int, 6> NotesBasses{kVideBasse, kVideBasse, kVideBasse, kVideBasse, kVideBasse, kVideBasse};
  std::array<int, 6> NotesHautes{kVideHaute, kVideHaute, kVideHaute, kVideHaute, kVideHaute, kVideHaute};

  // Takes a key into both lists; keys outside 1..127 are ignored.
  void LageHogeNoten(int HauteurNoteEnCours);
  // No key was taken.
  bool aucuneNote() const { return NotesBasses[0] == kVideBasse && NotesHautes[0] == kVideHaute; }
};

// The notes of one track that sound, key by key, told apart by when they
// were struck: before the instant the reading stands at, or at it. A
// release closes the latest note of its key struck before its own instant
// while one sounds, else the latest struck at that instant (a note of no
// length: its note-on and its note-off at one tick). So a key struck again
// where its note ends, its new note-on written first, still ends the note
// before it. Each note is known by a number its caller gives.
class NotesSonnantes {
 public:
  // The time moves on: the notes struck so far were struck before it.
  void avancer();
  // A note-on of `key` (0..127; others are ignored).
  void frapper(int key, int32_t note = 0);
  struct Fermee {
    int32_t note;
    bool avant;  // struck before the release's instant
  };
  // The note a release of `key` closes, no longer sounding; none when no
  // note of the key sounds.
  std::optional<Fermee> relacher(int key);

 private:
  // Per key, the notes sounding that were struck before the instant, and
  // those struck at it, each in the order struck.
  std::array<std::vector<int32_t>, 128> avant_, instant_;
  std::vector<uint8_t> frappees_;  // the keys struck at the instant
};

// The events of one track put in order instant by instant, into `sortie`:
// the releases of notes struck before an instant go in front of the
// instant's first note-on, as the keys were played; everything else, a
// release of a note struck at its instant (a note of no length) among it,
// keeps its order. `T` is what the caller orders: an event, an index.
template <class T>
class OrdreInstants {
 public:
  explicit OrdreInstants(std::vector<T>& sortie) : sortie_(sortie) {}

  // A note-on of `key`, known as `note`.
  void frapper(int key, int32_t note, T e) {
    sonnent_.frapper(key, note);
    if (premier_ == kAucun) premier_ = sortie_.size();
    sortie_.push_back(std::move(e));
  }
  // A release of `key`: the note it ends (see NotesSonnantes).
  std::optional<NotesSonnantes::Fermee> relacher(int key, T e) {
    const std::optional<NotesSonnantes::Fermee> f = sonnent_.relacher(key);
    (f && f->avant && premier_ != kAucun ? devant_ : sortie_).push_back(std::move(e));
    return f;
  }
  void autre(T e) { sortie_.push_back(std::move(e)); }
  // The time moves on (and at the track's end).
  void finInstant() {
    if (!devant_.empty()) {
      sortie_.insert(sortie_.begin() + static_cast<std::ptrdiff_t>(premier_), devant_.begin(), devant_.end());
      devant_.clear();
      deplace_ = true;
    }
    premier_ = kAucun;
    sonnent_.avancer();
  }
  // Some event left its place.
  bool deplace() const { return deplace_; }

 private:
  static constexpr size_t kAucun = SIZE_MAX;
  std::vector<T>& sortie_;
  NotesSonnantes sonnent_;
  size_t premier_ = kAucun;  // where the instant's first note-on stands
  std::vector<T> devant_;    // the releases that go in front of it
  bool deplace_ = false;
};

// An event the decoders take: a note-on (velocity 0 included), a note-off,
// or another message of two data bytes (controllers, pitch bend...).
struct EvenementMidiPas {
  enum Genre : uint8_t { NoteOn, NoteOff, DeuxOctets };
  Genre genre;
  uint8_t statut;
  uint8_t donnee1, donnee2;
};

// The file's track chunks in order: the first is the tempo track; the notes
// of the first two belong to track 1, each later chunk is a track of its
// own. With one chunk (format 0) every note is in track 1. Within one
// instant of a chunk, a release of a note struck before that instant comes
// ahead of the instant's first note-on, as the keys were played; the
// release of a note of no length stays after its note-on.
struct FichierMidiPas {
  // Track chunks a file may hold: the tempo track and 128 tracks.
  static constexpr size_t kMaxChunks = 129;
  int format = 0;
  std::vector<std::vector<EvenementMidiPas>> chunks;
  NotesExtremesMidi notes;
  // The file's first key signature: the number of sharps (above 0) or of
  // flats (below 0); none when the file gives none.
  std::optional<int> armature;

  // The track of chunk i (from 0).
  static int piste(size_t chunk) { return chunk < 2 ? 1 : static_cast<int>(chunk); }
};

// Where a reading that failed stopped.
struct EchecMidiPas {
  bool sansEntete = false;  // the data do not begin with a MIDI header
  size_t octet = 0;         // the byte (from 0) at which the reading stopped
  size_t pistes = 0;        // more track chunks than kMaxChunks: how many the file holds
  bool divisionNulle = false;  // the header gives 0 ticks a quarter note
};

// Reads a whole file: the header chunk, then every chunk by its declared
// length (those other than "MTrk" skipped) up to the end of the data. False,
// `f` left as it was and `echec` set, when the data are no MIDI file, a
// length or a variable-length number runs past its chunk, the data end
// inside an event, the header's division is 0, or there are more track
// chunks than kMaxChunks.
bool lireMidiPas(std::string_view octets, FichierMidiPas& f, EchecMidiPas* echec = nullptr);

// The track chunks ("MTrk") of a MIDI file from byte `debut` (a chunk's
// start) on, as far as the chunks' lengths lead; one cut short counts.
size_t compterChunksPiste(std::string_view octets, size_t debut);

}  // namespace pitch
