// The per-row marks beside the velocity table (arpeggios) and their
// display in the grid's cell fonts; gradual changes kept across a rewrite.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

class Marques {
 public:
  explicit Marques(Velocites& v) : v_(v) {}
  Marques(const Marques&) = delete;
  Marques& operator=(const Marques&) = delete;

  // The marks of the rows shown, as font styles of their Durée cells.
  void AfficherArpege();

  // Before rows a..b are rewritten in a new order: every value of Velo,
  // Tempo and Velo% that ends a gradual change gets the suffix "r", every
  // one that begins one the suffix "v".
  void MarquerGraduels(int32_t a, int32_t b);
  // After the rewrite: the ">" cells around the values of rows de..a
  // rebuilt from their suffixes, which go.
  void RebatirGraduels(int32_t de, int32_t a);

 private:
  Velocites& v_;
  // The versions of the two mark lists and the rows copied at the last copy
  // of the marks into the second list.
  struct Copie {
    size_t n = 0;
    uint64_t marques = 0, deuxieme = 0;
  } copie_;

  void afficherStyles();
};

}  // namespace velocities
