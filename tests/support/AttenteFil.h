// Waiting on a thread without an event loop (the sound server's tests and
// benchmarks) for what another thread brings: the condition is checked until
// it holds, for as long as a very busy machine may need. A test then checks
// what happened, never how long it took.
#pragma once
#include <chrono>
#include <thread>

namespace testing_support {

// Long enough for a very busy machine (every processor taken twice over,
// the sanitizers on): a step late by this much is no longer late but lost.
constexpr int kAttenteLongueMs = 30000;

template <class Condition>
bool attendreSansBoucle(Condition&& condition, int limiteMs = kAttenteLongueMs) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(limiteMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limite) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace testing_support
