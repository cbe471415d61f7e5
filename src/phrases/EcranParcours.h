// The route screen and the route list.
#pragma once

// --- p-keys: the range picked with the mouse and the keys ---
#include <cstdint>
// --- end p-keys ---

namespace phrases {

class Phrases;

class EcranParcours {
 public:
  explicit EcranParcours(Phrases& p) : p_(p) {}

  // --- p-keys: the range picked with the mouse and the keys ---
  // The range being picked: Shift-clicks counted, its first and last phrase;
  // the next click of the phrase list ignored once.
  int32_t ProfondeurParcours = 0, DebutPlageParcours = 0, FinPlageParcours = 0;
  bool IgnorerClicParcours = false;
  // --- end p-keys ---

 private:
  Phrases& p_;
};

}  // namespace phrases
