// Standard MIDI files made byte by byte for the import tests: a header of
// any format, track count and division, track chunks of the events given
// (closed by an end of track unless told not to), other chunks and bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class FichierMidi {
 public:
  using Octets = std::vector<uint8_t>;
  FichierMidi(int format, int division) : format_(format), division_(division) {}

  static std::string grandBoutiste(uint32_t v, int n = 4) {
    std::string o;
    for (int i = n - 1; i >= 0; --i) o += static_cast<char>((v >> (8 * i)) & 0xFF);
    return o;
  }
  // A variable-length number.
  static Octets longueur(uint32_t n) {
    Octets o{static_cast<uint8_t>(n & 0x7F)};
    while (n >>= 7) o.insert(o.begin(), static_cast<uint8_t>(0x80 | (n & 0x7F)));
    return o;
  }
  // A note-on at `delta` ticks, its note-off `duree` ticks later.
  static Octets note(uint32_t delta, int hauteur, uint32_t duree, int velocite = 64) {
    Octets o = longueur(delta);
    o.insert(o.end(), {0x90, static_cast<uint8_t>(hauteur), static_cast<uint8_t>(velocite)});
    const Octets d = longueur(duree);
    o.insert(o.end(), d.begin(), d.end());
    o.insert(o.end(), {0x80, static_cast<uint8_t>(hauteur), 0x40});
    return o;
  }

  FichierMidi& piste(Octets evenements, bool finDePiste = true) {
    if (finDePiste) evenements.insert(evenements.end(), {0, 0xFF, 0x2F, 0});
    chunk("MTrk", evenements);
    ++pistes_;
    return *this;
  }
  FichierMidi& chunk(const std::string& type, const Octets& donnees) {
    chunks_ += type + grandBoutiste(static_cast<uint32_t>(donnees.size()));
    chunks_.append(donnees.begin(), donnees.end());
    return *this;
  }
  FichierMidi& brut(const std::string& o) {
    chunks_ += o;
    return *this;
  }
  // The header counts the track chunks given unless told otherwise.
  std::string octets(int pistesEntete = -1) const {
    return "MThd" + grandBoutiste(6) + grandBoutiste(static_cast<uint32_t>(format_), 2) +
           grandBoutiste(static_cast<uint32_t>(pistesEntete < 0 ? pistes_ : pistesEntete), 2) +
           grandBoutiste(static_cast<uint32_t>(division_), 2) + chunks_;
  }

 private:
  int format_, division_;
  int pistes_ = 0;
  std::string chunks_;
};

}  // namespace testing_support
