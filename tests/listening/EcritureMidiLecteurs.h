// What the MIDI file tests share: bytes from hex text, and the check that a
// file is read without complaint by two outside readers, python3-mido and
// midicsv.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace midi_test {

// "4D 54 68 64" -> the bytes; blanks and line breaks ignored.
inline std::string octets(std::string_view hex) {
  std::string s;
  int demi = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else continue;
    if (demi < 0) {
      demi = v;
    } else {
      s.push_back(static_cast<char>(demi * 16 + v));
      demi = -1;
    }
  }
  return s;
}

inline std::string hex(std::string_view s) {
  static const char* c = "0123456789ABCDEF";
  std::string h;
  for (unsigned char x : s) {
    if (!h.empty()) h.push_back(' ');
    h.push_back(c[x >> 4]), h.push_back(c[x & 15]);
  }
  return h;
}

inline std::string lireFichier(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

// Both readers are installed (make test-deps).
inline bool lecteursPresents() {
  return std::filesystem::exists("/usr/bin/midicsv") &&
         std::system("/usr/bin/python3 -c 'import mido' >/dev/null 2>&1") == 0;
}

// "" when python3-mido and midicsv both read the file with exit 0 and
// nothing on stderr; else what each said.
inline std::string lectureExterne(const std::filesystem::path& f) {
  const std::filesystem::path erreurs = f.string() + ".err";
  std::string bilan;
  auto lancer = [&](const std::string& nom, const std::string& commande) {
    const int rc = std::system((commande + " >/dev/null 2>'" + erreurs.string() + "'").c_str());
    const std::string dit = lireFichier(erreurs);
    const int code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    if (code != 0 || !dit.empty()) bilan += nom + ": exit " + std::to_string(code) + " " + dit + "\n";
  };
  lancer("mido", "/usr/bin/python3 -c 'import mido, sys; mido.MidiFile(sys.argv[1])' '" + f.string() + "'");
  lancer("midicsv", "/usr/bin/midicsv '" + f.string() + "'");
  std::filesystem::remove(erreurs);
  return bilan;
}

}  // namespace midi_test
