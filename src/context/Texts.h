// The numbered text table: entries 1..1139, one language at a time.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class Texts {
 public:
  static constexpr int NbreTextes = 1139;

  Texts() : e_(NbreTextes + 1) {}
  // Entry n in the current language; "" outside 1..1139.
  const std::string& operator[](int n) const;
  std::string& at(int n);  // writable entry (n must be in 1..1139)
  void clear() { e_.assign(NbreTextes + 1, std::string()); }
  const std::vector<std::string>& all() const { return e_; }
  void replaceAll(std::vector<std::string> entries);  // entries[0] unused, size 1140

  // The French fill: every entry but 551-557, 810 and 888.
  void Babel();
  // Entries the French fill leaves alone (a translation's text stays there).
  static bool horsBabel(int n) { return (n >= 551 && n <= 557) || n == 810 || n == 888; }

  // A text as read from a text-table file (already decoded to UTF-8): every
  // "ÄÅ" pair (bytes C4 C5 in the file) becomes a line break CR LF, left to
  // right; a lone Ä or Å stays.
  static std::string depuisFichier(std::string text);

 private:
  std::vector<std::string> e_;
};

// Why the content of a work file was refused, as its reader found it.
struct RefusFichier {
  enum class Raison {
    Vide,             // no item at all
    PasTexte,         // a byte no text holds (at `octet`)
    Tronque,          // the file ends at item `element`
    Invalide,         // item `element` is not what belongs there
    TropGrand,        // more rows, tracks or values than can be read, at `element`
    SansFinParcours,  // no end of the route up to item `element`
    PasMidi,          // no MIDI header
    MidiAbime,        // a MIDI file damaged or cut short at `octet`
    MidiTropDePistes,  // a MIDI file of `element` track chunks, more than can be read
    MidiDivisionNulle,  // a MIDI file whose division (ticks a quarter note) is 0
    AutreVersion,     // its items do not read as this program writes them (another scrambling)
    TropVolumineux,   // bigger than any such file: refused unread
  };
  Raison raison = Raison::Invalide;
  int64_t element = 0;  // the item (from 1) where the reading stopped
  int32_t ligne = 0;    // the row of the file's table being read; 0 outside the rows
  int64_t octet = 0;    // the byte (from 0) where the reading stopped
};

// The reason of a reader's refusal, for readers whose results name these
// cases `Tronque` and, when they have them, `Vide`, `PasTexte` and
// `HorsLimites`; any other refusal of the content is `Invalide`. A reader
// without `Vide` that stops at its first item found the file empty; limits
// passed before any item (`element` 0) mean a file too big to read.
template <class Lecture>
RefusFichier refusLecture(Lecture r, int64_t element, int32_t ligne, size_t octet) {
  using R = RefusFichier::Raison;
  RefusFichier refus{R::Invalide, element, ligne, static_cast<int64_t>(octet)};
  if (r == Lecture::Tronque) refus.raison = R::Tronque;
  if constexpr (requires { Lecture::Vide; }) {
    if (r == Lecture::Vide) refus.raison = R::Vide;
  } else {
    if (r == Lecture::Tronque && element <= 1) refus.raison = R::Vide;
  }
  if constexpr (requires { Lecture::PasTexte; })
    if (r == Lecture::PasTexte) refus.raison = R::PasTexte;
  if constexpr (requires { Lecture::HorsLimites; })
    if (r == Lecture::HorsLimites) refus.raison = element > 0 ? R::TropGrand : R::TropVolumineux;
  return refus;
}

// What a reader that can also fail to open a file, or miss a page picture,
// found in a file it refused for its content; nullopt for those two cases,
// which the caller says otherwise.
template <class Resultat>
std::optional<RefusFichier> refusContenu(const Resultat& r) {
  using Lecture = decltype(r.raison);
  if (r.raison == Lecture::Illisible || r.raison == Lecture::ImageManquante) return std::nullopt;
  return refusLecture(r.raison, r.item, 0, 0);
}

// The program's own texts, in language `langue` (0 French, 1 Dutch, 2 English).
// What a reader found in a refused work file, one line.
std::string causeRefus(const RefusFichier& r, int langue);
// The line that ends every message about a refused work file.
std::string travailInchange(int langue);
// The same for a refused score file: the score pages and marks in hand stay.
std::string partitionInchangee(int langue);
// The lines that follow the first line of the message about a refused work
// file: what its reader found, and that the work in hand has not changed.
std::string raisonRefus(const RefusFichier& r, int langue);
// A Notepad text that was read and refused for holding more rows than the
// Notepad grid (`lignesMax`).
std::string texteBlocNotesRefuse(const std::string& chemin, int32_t lignesMax, int langue);
// No MIDI input to listen to from the start screen: plug the keyboard in,
// then choose the entry `entree` of the menu `menu` again.
std::string texteSansEntreeMidi(const std::string& entree, const std::string& menu, int langue);

}  // namespace app
