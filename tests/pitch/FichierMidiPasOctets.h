// Standard MIDI files made byte by byte for the tests: a header, track
// chunks of the events given (closed by an end of track unless told not to),
// other chunks.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class MidiPas {
 public:
  using Octets = std::vector<uint8_t>;
  explicit MidiPas(int format) : format_(format) {}

  // A variable-length number.
  static Octets longueur(uint32_t n) {
    Octets o{static_cast<uint8_t>(n & 0x7F)};
    while (n >>= 7) o.insert(o.begin(), static_cast<uint8_t>(0x80 | (n & 0x7F)));
    return o;
  }
  // The events of a tempo track: tempo, time and key signatures.
  static Octets tempo() {
    return {0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0, 0xFF, 0x58, 4, 4, 2, 24, 8, 0, 0xFF, 0x59, 2, 0, 0};
  }

  void piste(Octets evenements, bool finDePiste = true) {
    if (finDePiste) evenements.insert(evenements.end(), {0, 0xFF, 0x2F, 0});
    chunk("MTrk", evenements);
    ++pistes_;
  }
  void chunk(const std::string& type, const Octets& donnees) {
    chunks_ += type;
    chunks_ += grandBoutiste(static_cast<uint32_t>(donnees.size()));
    chunks_.append(donnees.begin(), donnees.end());
  }
  std::string octets() const {
    const int n = format_ == 0 ? 1 : pistes_;
    std::string o = "MThd" + grandBoutiste(6);
    for (int v : {format_, n, 96}) o += {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
    return o + chunks_;
  }

 private:
  int format_;
  int pistes_ = 0;
  std::string chunks_;
  static std::string grandBoutiste(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  }
};

}  // namespace testing_support
