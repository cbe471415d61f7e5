/*
 * Turns the bytes of a text into UTF-8 and back, and cuts decoded text into items. decoderTexte
 * tests the whole input and reports the encoding it settled on, which a caller hands to
 * encoderTexte when writing. LecteurItems keeps its own copy of the text and one position, so each
 * suivant() call resumes just after the separator where the previous one stopped.
 */
#include "notepad/TexteBlocNotes.h"

#include <cstdint>

#include "common/Cp1252.h"
#include "common/SafeFile.h"
#include "common/Text.h"

namespace notepad {

namespace {

// Whether `s` is well-formed UTF-8 (no overlong forms, no surrogates).
bool utf8Valide(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t v = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1, v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2, v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3, v = c & 0x07;
    } else {
      return false;
    }
    for (size_t k = 1; k <= n; ++k) {
      if (i + k >= s.size()) return false;
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      v = (v << 6) | (d & 0x3F);
    }
    // A value too small for its length is an overlong form: E0 80 80 passes the lead byte test but
    // gives v = 0, below 0x800. Two-byte forms need no such test, since the leads C0 and C1 are
    // already refused above.
    if ((n == 2 && v < 0x800) || (n == 3 && (v < 0x10000 || v > 0x10FFFF)) || (v >= 0xD800 && v <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

bool blanc(char c) { return c == ' ' || c == '\t'; }
bool finDeLigne(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::string decoderTexte(std::string_view octets, Encodage& encodage) {
  // Plain ASCII and empty input pass this test too, so they are reported as UTF-8.
  if (utf8Valide(octets)) {
    encodage = Encodage::Utf8;
    if (octets.substr(0, 3) == "\xEF\xBB\xBF") octets.remove_prefix(3);
    return std::string(octets);
  }
  encodage = Encodage::Windows1252;
  return tl::cp1252ToUtf8(octets);
}

std::string encoderTexte(std::string_view texte, Encodage encodage) {
  return encodage == Encodage::Utf8 ? std::string(texte) : tl::utf8ToCp1252(texte);
}

std::optional<std::string> LecteurItems::suivant() {
  if (fin()) return std::nullopt;
  const std::string& t = texte_;
  size_t i = pos_;
  while (i < t.size() && blanc(t[i])) ++i;
  std::string item;
  if (i < t.size() && t[i] == '"') {
    // Quoted: up to the closing quote or the line end, then to the item's end.
    size_t j = i + 1;
    while (j < t.size() && t[j] != '"' && !finDeLigne(t[j])) ++j;
    item = t.substr(i + 1, j - i - 1);
    // Whatever stands between the closing quote and the separator is dropped: "a,b"x,c gives the
    // items a,b and c.
    if (j < t.size() && t[j] == '"') ++j;
    while (j < t.size() && t[j] != ',' && !finDeLigne(t[j])) ++j;
    i = j;
  } else {
    size_t j = i;
    while (j < t.size() && t[j] != ',' && !finDeLigne(t[j])) ++j;
    size_t k = j;
    while (k > i && blanc(t[k - 1])) --k;
    item = t.substr(i, k - i);
    i = j;
  }
  // The item's end: a comma, or a line end (CR LF counts as one).
  if (i < t.size()) {
    // The separator is consumed with its item, so a text ending in a line end yields no extra
    // empty item, while two commas in a row do yield one.
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
      i += 2;
    else
      ++i;
  }
  pos_ = i;
  return item;
}

void ajouterLigneEntreGuillemets(std::string& sortie, std::string_view valeur) {
  sortie += '"';
  for (char c : valeur) sortie += c == '"' ? '\'' : c;
  sortie += "\"\r\n";
}

std::optional<std::string> lireFichierTexte(const std::string& chemin) {
  if (chemin.size() < 3 || tl::lowerAscii(chemin.substr(chemin.size() - 3)) != "txt") return std::nullopt;
  return tl::readWholeFile(chemin);
}

}  // namespace notepad
