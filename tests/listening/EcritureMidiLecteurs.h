// What the MIDI file tests share: bytes from hex text, the check that a
// file is read without complaint by two outside readers, python3-mido and
// midicsv, a strict count of its notes and pedals through python3-mido, and
// its notes with their times as python3-mido plays them.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

// The marks that tell a file is this program's: the route writer puts three
// note-offs on pitches no note uses into its first note chunk; the
// durations' writer none.
inline constexpr int kMarquesParcours = 3;

// "" when every chunk of the file switches off exactly the notes it
// switches on and lifts the pedals it holds down: read by python3-mido, a
// note-off (or a note-on of velocity 0) needs a note of its channel and
// pitch sounding in its own chunk, and no note is left sounding nor a pedal
// (sustain, sostenuto, soft) down at the chunk's end. The only note-offs
// allowed without their note-on are exactly `marques` marks, in the first
// note chunk, on pitches no note-on of the file uses. Else the faults, one
// a line.
inline std::string notesAppariees(const std::filesystem::path& f, int marques = kMarquesParcours) {
  const std::filesystem::path script = f.string() + ".py", sortie = f.string() + ".txt";
  std::ofstream(script) << R"(import mido, sys
pistes = mido.MidiFile(sys.argv[1]).tracks
jouees = {m.note for p in pistes for m in p if m.type == 'note_on' and m.velocity > 0}
marques = 0
for k, piste in enumerate(pistes):
    sonnent = {}
    pedales = {}
    for m in piste:
        if m.type == 'control_change' and m.control in (64, 66, 67):
            pedales[(m.channel, m.control)] = m.value >= 64
        if m.type not in ('note_on', 'note_off'):
            continue
        cle = (m.channel, m.note)
        if m.type == 'note_on' and m.velocity > 0:
            sonnent[cle] = sonnent.get(cle, 0) + 1
        elif sonnent.get(cle, 0) > 0:
            sonnent[cle] -= 1
        elif k == 1 and m.type == 'note_off' and m.note not in jouees:
            marques += 1
        else:
            print('chunk %d: a note-off without its note-on, channel %d pitch %d' % (k, m.channel, m.note))
    for (canal, hauteur), n in sorted(sonnent.items()):
        if n:
            print('chunk %d: %d note(s) still sounding at the end, channel %d pitch %d' % (k, n, canal, hauteur))
    for (canal, numero), bas in sorted(pedales.items()):
        if bas:
            print('chunk %d: pedal %d still down at the end, channel %d' % (k, numero, canal))
if marques != int(sys.argv[2]):
    print('%d note-off(s) on pitches no note uses, %s expected' % (marques, sys.argv[2]))
)";
  const int rc = std::system(("/usr/bin/python3 '" + script.string() + "' '" + f.string() + "' " +
                              std::to_string(marques) + " >'" + sortie.string() + "' 2>&1")
                                 .c_str());
  std::string bilan = lireFichier(sortie);
  if (rc != 0) bilan += "exit " + std::to_string(rc) + "\n";
  std::filesystem::remove(script);
  std::filesystem::remove(sortie);
  return bilan;
}

// A note as it sounds: its start and end in milliseconds, its pitch.
struct NoteJouee {
  int64_t debut, fin;
  int hauteur;
  auto operator<=>(const NoteJouee&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const NoteJouee& n) {
  return o << n.hauteur << "@" << n.debut << ".." << n.fin;
}

// A time or key signature, or a pedal, with its time in milliseconds:
// "Ped 1" / "Ped* 1" the sustain pedal (controller 64) down or up, "Ped 3" /
// "Ped* 3" the soft pedal (67), "FArm", "FMes 3/4".
struct Marque {
  int64_t ms;
  std::string texte;
  auto operator<=>(const Marque&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Marque& m) { return o << m.texte << "@" << m.ms; }

// A file as python3-mido plays it: its notes, each note-off (or note-on of
// velocity 0) ending the earliest sounding note of its channel and pitch
// (one that ends none left out, one never ended ending at -1), and its
// signatures and pedals, sorted, one pedal of one kind at one time
// (of any channel: the tracks of both hands may each carry it). A time
// signature is given the time of the file's first note, pedal or key
// signature at or after it (a table row of a time signature holds no time:
// it stands in front of the next event). `erreur`: what python3-mido said
// when it could not read the file.
struct LuParMido {
  std::vector<NoteJouee> notes;
  std::vector<Marque> marques;
  std::string erreur;
};

// Several files read by one python3-mido run, in their order.
inline std::vector<LuParMido> lireParMido(const std::vector<std::filesystem::path>& fichiers) {
  std::vector<LuParMido> lus(fichiers.size());
  if (fichiers.empty()) return lus;
  const std::filesystem::path script = fichiers[0].string() + ".lot.py", sortie = fichiers[0].string() + ".lot.txt";
  std::ofstream(script) << R"(import mido, sys
for k, f in enumerate(sys.argv[1:]):
    print('F', k)
    try:
        t = 0
        sonnent, evenements, mesures, pedales = {}, [], [], set()
        for m in mido.MidiFile(f):
            t += m.time
            if m.type in ('note_on', 'note_off'):
                evenements.append(t)
                cle = (m.channel, m.note)
                if m.type == 'note_on' and m.velocity > 0:
                    sonnent.setdefault(cle, []).append(t)
                elif sonnent.get(cle):
                    print('N', round(sonnent[cle].pop(0) * 1000), round(t * 1000), m.note)
            elif m.type == 'control_change' and m.control in (64, 67):
                evenements.append(t)
                pedale = (round(t * 1000), ('Ped' if m.value >= 64 else 'Ped*') + (' 1' if m.control == 64 else ' 3'))
                if pedale not in pedales:
                    pedales.add(pedale)
                    print('M', *pedale)
            elif m.type == 'key_signature':
                evenements.append(t)
                print('M', round(t * 1000), 'FArm')
            elif m.type == 'time_signature':
                mesures.append((t, '%d/%d' % (m.numerator, m.denominator)))
        for (canal, hauteur), debuts in sonnent.items():
            for d in debuts:
                print('N', round(d * 1000), -1, hauteur)
        for tm, texte in mesures:
            apres = [e for e in evenements if e >= tm]
            if apres:
                print('M', round(min(apres) * 1000), 'FMes ' + texte)
    except Exception as e:
        print('E', str(e).replace('\n', ' '))
)";
  std::string commande = "/usr/bin/python3 '" + script.string() + "'";
  for (const std::filesystem::path& f : fichiers) commande += " '" + f.string() + "'";
  std::system((commande + " >'" + sortie.string() + "' 2>&1").c_str());
  std::istringstream lu(lireFichier(sortie));
  LuParMido* courant = nullptr;
  std::string ligne;
  while (std::getline(lu, ligne)) {
    std::istringstream l(ligne);
    std::string sorte;
    l >> sorte;
    if (sorte == "F") {
      size_t k = 0;
      l >> k;
      courant = k < lus.size() ? &lus[k] : nullptr;
    } else if (!courant) {
      continue;
    } else if (sorte == "N") {
      NoteJouee n{};
      if (l >> n.debut >> n.fin >> n.hauteur) courant->notes.push_back(n);
    } else if (sorte == "M") {
      Marque m{};
      if (l >> m.ms && std::getline(l >> std::ws, m.texte)) courant->marques.push_back(m);
    } else {
      courant->erreur += ligne + "\n";
    }
  }
  for (LuParMido& x : lus) {
    std::sort(x.notes.begin(), x.notes.end());
    std::sort(x.marques.begin(), x.marques.end());
  }
  std::filesystem::remove(script);
  std::filesystem::remove(sortie);
  return lus;
}

// The notes of a file as python3-mido plays them, sorted.
inline std::vector<NoteJouee> notesMido(const std::filesystem::path& f) { return lireParMido({f}).front().notes; }

}  // namespace midi_test
