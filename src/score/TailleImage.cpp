/*
 * Finds a picture's width and height from its leading bytes. tailleFichierImage loads a prefix of
 * the file and hands it to tailleImage, which picks the bitmap or the JPEG reader by the opening
 * signature. An empty result can mean a wrong format or too few bytes, so the file reader tries
 * again with a longer prefix.
 */
#include "score/TailleImage.h"

#include <fstream>
#include <string>

namespace score {
namespace {

uint32_t le32(std::string_view o, size_t i) {
  return static_cast<uint32_t>(static_cast<unsigned char>(o[i])) |
         static_cast<uint32_t>(static_cast<unsigned char>(o[i + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(o[i + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(o[i + 3])) << 24;
}
uint32_t be16(std::string_view o, size_t i) {
  return static_cast<uint32_t>(static_cast<unsigned char>(o[i])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(o[i + 1]));
}

TailleImage bitmap(std::string_view o) {
  // The last byte read is at offset 25, the end of the height that starts at 22, so 26 bytes cover
  // both header forms.
  if (o.size() < 26) return {};
  const uint32_t entete = le32(o, 14);
  TailleImage t;
  if (entete == 12) {  // the old OS/2 header: 16-bit sizes
    t.largeur = static_cast<int32_t>(o[18] & 0xFF) | static_cast<int32_t>(o[19] & 0xFF) << 8;
    t.hauteur = static_cast<int32_t>(o[20] & 0xFF) | static_cast<int32_t>(o[21] & 0xFF) << 8;
  } else if (entete >= 40) {
    t.largeur = static_cast<int32_t>(le32(o, 18));
    const int32_t h = static_cast<int32_t>(le32(o, 22));
    t.hauteur = h == INT32_MIN ? 0 : (h < 0 ? -h : h);  // negative: stored top-down
  }
  if (t.largeur <= 0 || t.hauteur <= 0) return {};
  return t;
}

TailleImage jpeg(std::string_view o) {
  size_t i = 2;
  while (i + 4 <= o.size()) {
    if (static_cast<unsigned char>(o[i]) != 0xFF) return {};
    const unsigned char m = static_cast<unsigned char>(o[i + 1]);
    if (m == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // no length
      i += 2;
      continue;
    }
    // The length counts its own two bytes but not the marker's two: a segment of length 16 at
    // offset 2 puts the next marker at 20.
    const uint32_t longueur = be16(o, i + 2);
    if (longueur < 2) return {};
    const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (frame) {
      // The loop guarantees four bytes; the width ends at i + 8, so nine are needed here.
      if (i + 9 > o.size()) return {};
      TailleImage t{static_cast<int32_t>(be16(o, i + 7)), static_cast<int32_t>(be16(o, i + 5))};
      return t ? t : TailleImage{};
    }
    i += 2 + longueur;
  }
  return {};
}

}  // namespace

TailleImage tailleImage(std::string_view o) {
  if (o.size() >= 2 && o[0] == 'B' && o[1] == 'M') return bitmap(o);
  if (o.size() >= 3 && static_cast<unsigned char>(o[0]) == 0xFF && static_cast<unsigned char>(o[1]) == 0xD8)
    return jpeg(o);
  return {};
}

TailleImage tailleFichierImage(const std::filesystem::path& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  if (!in) return {};
  // The frame header of a JPEG may follow large metadata blocks: read
  // growing prefixes, up to 4 MiB.
  std::string o;
  for (size_t voulu = 4096; voulu <= (4u << 20); voulu *= 4) {
    o.resize(voulu);
    in.clear();
    in.seekg(0);
    in.read(o.data(), static_cast<std::streamsize>(voulu));
    o.resize(static_cast<size_t>(in.gcount()));
    if (TailleImage t = tailleImage(o)) return t;
    // A short read means the file has ended, so a longer prefix would bring nothing new.
    if (o.size() < voulu) break;
  }
  return {};
}

}  // namespace score
