// Fuzz target of the score file reader: any bytes read without a crash or a
// hang, in either zoom mode; a refused file leaves the object as it was; a
// file read, written in its own layout and read again writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "score/FichierSco.h"

namespace {

void essayer(std::string_view octets, int32_t zoom) {
  score::FichierSco f;
  f.PoliceInscriptions = "\x01";  // a mark no file can give
  if (!score::lireSco(octets, "/d", zoom, f)) {
    if (f.PoliceInscriptions != "\x01" || !f.pages.empty()) __builtin_trap();
    return;
  }
  if (f.pages.empty() || f.pages.size() > score::kMaxPagesSco) __builtin_trap();
  if (f.Inscriptions.size() > score::kMaxInscriptions) __builtin_trap();
  for (const auto& m : f.Inscriptions)
    if (m.PageInscription < 1 || m.PageInscription > static_cast<int32_t>(f.pages.size())) __builtin_trap();
  const int32_t ecrit = f.disposition == score::DispositionSco::A ? score::ZoomLargeur : score::ZoomQuatre;
  const std::string premier = score::ecrireSco(f, ecrit);
  score::FichierSco relu;
  if (!score::lireSco(premier, "/d", ecrit, relu)) __builtin_trap();
  if (score::ecrireSco(relu, ecrit) != premier) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view octets(reinterpret_cast<const char*>(data), size);
  essayer(octets, score::ZoomLargeur);
  essayer(octets, score::ZoomNeuf);
  return 0;
}
