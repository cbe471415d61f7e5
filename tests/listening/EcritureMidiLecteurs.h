// What the MIDI file tests share: bytes from hex text, the check that a
// file is read without complaint by two outside readers, python3-mido and
// midicsv, and a strict count of its notes through python3-mido.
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

// "" when every chunk of the file switches off exactly the notes it
// switches on: read by python3-mido, a note-off (or a note-on of velocity 0)
// needs a note of its channel and pitch sounding in its own chunk, and no
// note is left sounding at the chunk's end. Else the faults, one a line.
inline std::string notesAppariees(const std::filesystem::path& f) {
  const std::filesystem::path script = f.string() + ".py", sortie = f.string() + ".txt";
  std::ofstream(script) << R"(import mido, sys
for k, piste in enumerate(mido.MidiFile(sys.argv[1]).tracks):
    sonnent = {}
    for m in piste:
        if m.type not in ('note_on', 'note_off'):
            continue
        cle = (m.channel, m.note)
        if m.type == 'note_on' and m.velocity > 0:
            sonnent[cle] = sonnent.get(cle, 0) + 1
        elif sonnent.get(cle, 0) == 0:
            print('chunk %d: a note-off without its note-on, channel %d pitch %d' % (k, m.channel, m.note))
        else:
            sonnent[cle] -= 1
    for (canal, hauteur), n in sorted(sonnent.items()):
        if n:
            print('chunk %d: %d note(s) still sounding at the end, channel %d pitch %d' % (k, n, canal, hauteur))
)";
  const int rc = std::system(("/usr/bin/python3 '" + script.string() + "' '" + f.string() + "' >'" + sortie.string() +
                              "' 2>&1")
                                 .c_str());
  std::string bilan = lireFichier(sortie);
  if (rc != 0) bilan += "exit " + std::to_string(rc) + "\n";
  std::filesystem::remove(script);
  std::filesystem::remove(sortie);
  return bilan;
}

}  // namespace midi_test
