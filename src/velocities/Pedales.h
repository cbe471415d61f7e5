// Pedal rows (placement, completion, pairing), row insertion on the
// velocities grid and the check that every note is closed.
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

// The pedal kinds of the side list, in list order (kind 1, 2, 3).
inline constexpr const char* kTypesPedale[] = {"Sustain", "Sostenuto", "Soft"};

// A row mark with the row numbers it holds (its leading number, or the
// number between "!" and "?") that are greater than `seuil` moved by
// `delta`; the rest of the mark as it was.
std::string decalerMarque(const std::string& marque, int32_t seuil, int32_t delta);

class Pedales {
 public:
  explicit Pedales(Velocites& v) : v_(v) {}
  Pedales(const Pedales&) = delete;
  Pedales& operator=(const Pedales&) = delete;

  // Insert: a pedal row at the cursor, down or up as the last sustain
  // pedal above asks.
  void pedaleInsert();
  // Completes row LigneCourante: Piste "1" and "0" in the empty value cells.
  void CompleterLignePed();
  // Goes on with the pedal request (DemandePedale): "AfficherBloc" shows the
  // kind list, "PoserPed" checks and confirms a Ped row, "SortirEtoilePed"
  // leaves a Ped* row.
  void SuitePoserPed();
  // An empty row at LigneCurseur.
  void Inserer_Tempo();
  // After `n` rows were inserted at row `x`: in the marks of the rows below
  // x the row numbers greater than x, and the phrase starts (DebutPhrases)
  // at or after x, grow by n.
  void decalerReferences(int32_t x, int32_t n);
  // Every note of the track switched at `ligne` closed before the switch;
  // the first that is not is named in a message.
  void VerifierToutGesloten(int32_t& ligne);

 private:
  void afficherBloc();
  void poserPed();
  void quitterPedale();
  void ecrireType(int type);
  Velocites& v_;
};

}  // namespace velocities
