// Pedal rows (placement, completion, pairing), row insertion on the
// velocities grid and the check that every note is closed.
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

class Pedales {
 public:
  explicit Pedales(Velocites& v) : v_(v) {}
  Pedales(const Pedales&) = delete;
  Pedales& operator=(const Pedales&) = delete;

  // Insert: a pedal row.
  void pedaleInsert();
  // Completes the Ped* row LigneCourante.
  void CompleterLignePed();
  // Goes on with the pedal request (DemandePedale).
  void SuitePoserPed();
  // An empty row at LigneCurseur.
  void Inserer_Tempo();
  // Every note closed before a function change at `ligne`.
  void VerifierToutGesloten(int32_t& ligne);

 private:
  Velocites& v_;
};

}  // namespace velocities
