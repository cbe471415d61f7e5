// Fuzz target of the wave file reader: any bytes are read without a crash,
// and what is read can be sliced and measured anywhere.
#include <cstddef>
#include <cstdint>

#include "platform/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto wav = plat::parseWav(data, size);
  if (!wav) return 0;
  const int64_t ms = wav->durationMs();
  for (int64_t from : {int64_t{-5}, int64_t{0}, ms / 3, ms}) {
    for (int64_t to : {int64_t{0}, ms / 2, ms + 7, INT64_MAX}) {
      auto [offset, length] = wav->sliceBytes(from, to);
      if (offset + length > wav->data.size() || length % static_cast<size_t>(wav->frameBytes()) != 0)
        __builtin_trap();
      (void)wav->rms(from, to);
    }
  }
  return 0;
}
