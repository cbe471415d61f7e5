// Arpeggios of the velocity table: a block chord spread into an arpeggio
// before the beat (F3), and its removal bringing the chord back.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velocities {

class Velocites;

class Arpeges {
 public:
  explicit Arpeges(Velocites& v) : v_(v) {}
  Arpeges(const Arpeges&) = delete;
  Arpeges& operator=(const Arpeges&) = delete;

  // Placement (or removal with Shift) at the cursor.
  void F3Arpege(int shift);
  // Removes the arpeggio at LigneCourante.
  void SupprimerArpege();
  // Clean-up after a refused placement: empties the scratch rows past the song.
  void RestaurerArpege();
  // Row jj to kk, rows between up by one; durations stay.
  void PlacerJJenKKSupprArpege(int32_t jj, int32_t kk);

 private:
  Velocites& v_;

  // One row of a stretch being rewritten: columns 1 to 7, its mark, the row
  // it came from and its onset in ticks from the stretch's start row.
  struct Rangee {
    std::array<std::string, 8> c;  // 1..7
    std::string marque;            // the row's own mark (its list mark in a placement)
    int32_t origine = 0;
    int64_t temps = 0;
    int rang = 0;  // track order of a removal's merge
  };

  // Placement, once the chord and the gap are known.
  struct Accord {
    int32_t premiere = 0, derniere = 0;  // the chord range
    int32_t finZone = 0;
    bool melodie = false;
    std::vector<int32_t> pistes;  // the chord's tracks
    int32_t premiereNote = 0;     // the slice's first note row of the kind
    int j = 0;                    // notes to spread
  };
  void placer(Accord& ac);
  void premiereTranche(int32_t finZone);
  void finCommune(int32_t ligneAmorce);
  void supprimerDoublons(int32_t debutZone, int32_t& finZone);
  bool dansArpegeExistant();
  bool selectionBlocNotes(Accord& ac);

  // Removal.
  void supprimerFormeCourante();
  void supprimerDebutDeChanson(int32_t ligne);
  void supprimerFormeAncienne();
  void refuserAncienne();

  // The stretch debut+1..fin-1 read into rows with their onsets, and written
  // back (the row after the last entry starting at `fin`, the chord's time T).
  std::vector<Rangee> lireZone(int32_t debut, int32_t fin, int64_t& tempsFin);
  void ecrireZone(int32_t debut, int32_t fin, std::vector<Rangee>& rangees, int64_t tempsFin);
  // Note-off references to the rows of the stretch follow them.
  void renumeroter(int32_t debut, const std::vector<Rangee>& rangees);
  // Within each onset, the rows that are not notes first, then the notes by
  // rising pitch (F1E rows first and accompaniment before melody when
  // `ordreComplet`).
  static void ordonnerTranches(std::vector<Rangee>& rangees, bool ordreComplet);
};

}  // namespace velocities
