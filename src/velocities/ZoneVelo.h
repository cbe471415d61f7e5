// Zone copy and cut on the velocities grid: F6 (copy) or Ctrl+F6 (cut) arms
// it, the first Enter fixes the zone from the grid selection, the second
// Enter pastes it, once or several times, before the cursor row. Note-off
// references, row numbers in the marks and the route's phrase starts follow
// the rows; a cut then deletes the zone through the grid's F5.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velocities {

class Velocites;

class ZoneVelo {
 public:
  explicit ZoneVelo(Velocites& v) : v_(v) {}
  ZoneVelo(const ZoneVelo&) = delete;
  ZoneVelo& operator=(const ZoneVelo&) = delete;

  // Enter while WorkGrid::CopieZone is set.
  void entree();

 private:
  void fixerZone();
  void coller();
  // The copy mode given up; `message` (a text entry, 0 for none) shown first.
  void abandonner(int message);
  // The copy mode ended: its flags cleared.
  void terminer();
  // The standing hint back, the second message line hidden.
  void messagesRepos();
  // The number of copies asked; 0 when the answer is no whole number >= 1
  // (after its message), or empty or 0.
  int64_t nombreCopies();
  // An older-form arpeggio spanning the destination row is removed first.
  void arpegeALaDestination(int32_t d);
  // Zone rows of older-form arpeggios that the zone's limits cut: true at
  // offset i when row premiere + i is such a row with a positive Durée.
  std::vector<bool> arpegesCoupes(int32_t premiere, int32_t derniere);
  // The first row of an older "dh" arpeggio's chord.
  int32_t debutAccord(int32_t ligne) const;
  // The bar label above `ligne` for the note-off warning ("" for none).
  std::string etiquetteMesure(int32_t ligne);
  std::string titre() const;  // of the message boxes
  const std::string& marque(int32_t r) const;
  bool dureePositive(int32_t r) const;

  Velocites& v_;
};

}  // namespace velocities
