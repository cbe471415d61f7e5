// The piano recording: per track the key codes played (+k press, -k
// release, low codes for the gestures of the extreme keys and pedals) and
// the bar marks. Shared by the capture, the piano screen, the *.Pia file and
// the replay into rows. Qt-free; the file reader builds one of its own and
// hands it over only when the whole file was read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pitch {

// Gesture codes stored beside the key codes.
constexpr int16_t kGesteSustain = 3;    // a rest: 3, -3, 3, -3
constexpr int16_t kGesteSourdine = 4;   // a warning: 4, -4 four times
constexpr int16_t kGesteRepos1 = 6;     // a rest with two extreme keys: 6, -6, 6, -6
constexpr int16_t kGesteRepos2 = 7;     // the next such rest: 7, -7, 7, -7
constexpr int16_t kMarqueBouton = 126;  // the button "Marquer cette mesure ...": 126, -126

struct EnregistrementPiano {
  // A track holds at most this many codes; the next one is refused.
  static constexpr int32_t kCodesParPiste = 95999;
  // Tracks of the bar tables, and marks per track.
  static constexpr int kPistesMarques = 100;
  static constexpr int32_t kMarquesParPiste = 10000;

  // Per track from 1 (entry 0 unused): its codes in order; the size is
  // NbreCodesPiste. Tracks are added as the recording needs them.
  std::vector<std::vector<int16_t>> CodesPiste = std::vector<std::vector<int16_t>>(6);
  // Per track 1..100, entries 0..10000: entry 0 the mark count, entry k the
  // bar number of mark k (BarresPiste); the track's own number for a mark
  // set with the marking button, else 0 (PisteBarre). Read beyond what was
  // written: 0.
  std::vector<std::vector<int32_t>> BarresPiste = std::vector<std::vector<int32_t>>(kPistesMarques + 1);
  std::vector<std::vector<int32_t>> PisteBarre = std::vector<std::vector<int32_t>>(kPistesMarques + 1);

  int32_t NbreCodesPiste(int piste) const {
    return piste >= 1 && piste < static_cast<int>(CodesPiste.size())
               ? static_cast<int32_t>(CodesPiste[static_cast<size_t>(piste)].size())
               : 0;
  }
  // The code table holds tracks 1..n (codes kept).
  void assurerPistes(int n) {
    if (n + 1 > static_cast<int>(CodesPiste.size())) CodesPiste.resize(static_cast<size_t>(n) + 1);
  }
  // Appends a code to a track; false (nothing stored) when the track is full.
  bool stocker(int piste, int16_t code) {
    if (piste < 1) return false;
    assurerPistes(piste);
    auto& v = CodesPiste[static_cast<size_t>(piste)];
    if (static_cast<int32_t>(v.size()) >= kCodesParPiste) return false;
    v.push_back(code);
    return true;
  }

  static int32_t lire(const std::vector<std::vector<int32_t>>& t, int piste, int32_t k) {
    if (piste < 1 || piste >= static_cast<int>(t.size()) || k < 0) return 0;
    const auto& v = t[static_cast<size_t>(piste)];
    return k < static_cast<int32_t>(v.size()) ? v[static_cast<size_t>(k)] : 0;
  }
  // false when the place lies outside the tables (track 1..100, entry 0..10000).
  static bool ecrire(std::vector<std::vector<int32_t>>& t, int piste, int32_t k, int32_t valeur) {
    if (piste < 1 || piste > kPistesMarques || k < 0 || k > kMarquesParPiste) return false;
    auto& v = t[static_cast<size_t>(piste)];
    if (k >= static_cast<int32_t>(v.size())) v.resize(static_cast<size_t>(k) + 1, 0);
    v[static_cast<size_t>(k)] = valeur;
    return true;
  }
  int32_t barre(int piste, int32_t k) const { return lire(BarresPiste, piste, k); }
  int32_t pisteBarre(int piste, int32_t k) const { return lire(PisteBarre, piste, k); }
  bool setBarre(int piste, int32_t k, int32_t v) { return ecrire(BarresPiste, piste, k, v); }
  bool setPisteBarre(int piste, int32_t k, int32_t v) { return ecrire(PisteBarre, piste, k, v); }

  // The bar tables emptied; track 1 gets one mark, bar 1.
  void viderBarres() {
    for (auto& v : BarresPiste) v.clear();
    for (auto& v : PisteBarre) v.clear();
    setBarre(1, 0, 1);
    setBarre(1, 1, 1);
  }
  // An empty recording for five tracks, bar tables as viderBarres leaves them.
  void vider() {
    CodesPiste.assign(6, {});
    viderBarres();
  }
};

}  // namespace pitch
