// The pixel size of a page picture read from its header, without decoding
// it: Windows bitmaps (*.bmp) and JPEG (*.jpg). Qt-free.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace score {

struct TailleImage {
  int32_t largeur = 0, hauteur = 0;  // pixels; 0 when unreadable
  explicit operator bool() const { return largeur > 0 && hauteur > 0; }
};

// From the first bytes of the file (a bitmap's header, or a JPEG up to its
// frame header).
TailleImage tailleImage(std::string_view octets);
// Reads as much of the file as its header needs; {} when missing or not a
// bitmap or JPEG.
TailleImage tailleFichierImage(const std::filesystem::path& chemin);

// Page units per pixel (twips at 96 dots per inch).
inline constexpr int32_t kUnitesParPixel = 15;

}  // namespace score
