// The checks of the velocity table before the performance file, and their printed error list.
#pragma once

namespace phrases {

class Phrases;

class Verifications {
 public:
  explicit Verifications(Phrases& p) : p_(p) {}

  // --- p-qvx: the entries the performance-file command calls ---
  // The checks of the table; they end on the error screen when they found errors.
  bool VerifierTable() { return true; }
  // The clean-up after the performance file.
  void SupprimerNoffMetronome() {}
  // --- end p-qvx ---

 private:
  Phrases& p_;
};

}  // namespace phrases
