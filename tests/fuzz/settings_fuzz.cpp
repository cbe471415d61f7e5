// Fuzz target of the settings file reader: any bytes read without a crash
// or a hang, and a file written from what was read reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ReglagesFichier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  app::ReglagesFichier r;
  const int lus = app::lireReglagesFichier(bytes, r);
  if (lus < 0 || lus > app::kNbreItemsReglages) __builtin_trap();

  bool stockable = app::texteStockable(r.DossierFichier) && app::texteStockable(r.ReglagesPhrases);
  for (const auto& liste : r.Recents)
    for (const auto& e : liste) stockable = stockable && app::texteStockable(e);
  if (stockable) {
    app::ReglagesFichier relu;
    if (app::lireReglagesFichier(app::ecrireReglagesFichier(r), relu) != app::kNbreItemsReglages) __builtin_trap();
    if (!(relu == r)) __builtin_trap();
  }
  return 0;
}
