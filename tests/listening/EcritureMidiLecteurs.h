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
// "Ped* 3" the soft pedal (67), "FArm #2" / "FArm b1" / "FArm #0" a key
// signature by its sharps or flats (as the velocities table writes it),
// "FMes 3/4".
struct Marque {
  int64_t ms;
  std::string texte;
  auto operator<=>(const Marque&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Marque& m) { return o << m.texte << "@" << m.ms; }

// The order in which marks are compared: by time, then time signatures,
// key signatures, the sustain pedal, the soft pedal; marks of one kind at
// one time keep their order (the metre or key in force after two
// signatures, a pedal's release before its press, or its press before its
// release).
inline void rangerMarques(std::vector<Marque>& v) {
  auto rang = [](const Marque& m) {
    if (m.texte.rfind("FMes", 0) == 0) return 0;
    if (m.texte.rfind("FArm", 0) == 0) return 1;
    return m.texte.back() == '1' ? 2 : 3;
  };
  std::stable_sort(v.begin(), v.end(), [&](const Marque& a, const Marque& b) {
    return a.ms != b.ms ? a.ms < b.ms : rang(a) < rang(b);
  });
}

// A file as python3-mido plays it and as the import makes it a song, which
// starts at the file's first note: its notes, each note-off (or note-on of
// velocity 0) ending the earliest sounding note of its channel and pitch
// (one that ends none left out, one never ended ending at -1), and its
// signatures and pedals (rangerMarques). The messages go in the file's
// order: by tick, then chunk, then place in the chunk (as python3-mido
// merges the chunks, its times too). The pedal messages of one pedal at one
// tick: those of one chunk and channel (a source) in their order, a press
// or a release repeated in a row once; one source gives its own (a pedal
// tapped at one tick is pressed, then released); several (the tracks of
// both hands) leave the pedal down when one source's last is a press, with
// a release and a press (a pedal change) when one source releases it, else
// a press; else up, with a press and a release when one source presses it,
// else a release. Before the first note's tick only the pedals' state
// counts: there, a release first is dropped (nothing is down, or it lifts
// what was down before), and a pedal down before with nothing at the tick
// is pressed. A time or key signature is given the time of the file's
// first note (on or off) or pedal at or after its tick (a signature's table
// row holds no time: it stands in front of the next event); the same
// signature twice at one time is one, the last. `erreur`: what python3-mido
// said when it could not read the file.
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
DIESES = {'Cb': -7, 'Gb': -6, 'Db': -5, 'Ab': -4, 'Eb': -3, 'Bb': -2, 'F': -1, 'C': 0, 'G': 1, 'D': 2, 'A': 3,
          'E': 4, 'B': 5, 'F#': 6, 'C#': 7, 'Abm': -7, 'Ebm': -6, 'Bbm': -5, 'Fm': -4, 'Cm': -3, 'Gm': -2, 'Dm': -1,
          'Am': 0, 'Em': 1, 'Bm': 2, 'F#m': 3, 'C#m': 4, 'G#m': 5, 'D#m': 6, 'A#m': 7}
def armure(cle):
    n = DIESES[cle]
    return 'FArm %s%d' % ('#' if n >= 0 else 'b', abs(n))
def reduire(entrees):
    # One pedal's (down, source) at one tick, in the file's order.
    sources = {}
    for bas, source in entrees:
        s = sources.setdefault(source, [])
        if not s or s[-1] != bas:
            s.append(bas)
    suites = list(sources.values())
    if len(suites) <= 1:
        return suites[0] if suites else []
    if any(s[-1] for s in suites):
        return ([False] if any(False in s for s in suites) else []) + [True]
    return ([True] if any(True in s for s in suites) else []) + [False]
for k, f in enumerate(sys.argv[1:]):
    print('F', k)
    try:
        fichier = mido.MidiFile(f)
        messages = []
        for p, piste in enumerate(fichier.tracks):
            tick = 0
            for m in piste:
                tick += m.time
                if m.type != 'end_of_track':
                    messages.append((tick, p, m))
        messages.sort(key=lambda x: x[0])
        t, avant, tempo = 0, 0, 500000
        sonnent, evenements, notes, instants, signatures, secondes = {}, [], [], {}, [], {}
        for tick, p, m in messages:
            if tick > avant:
                t += mido.tick2second(tick - avant, fichier.ticks_per_beat, tempo)
                avant = tick
            secondes[tick] = t
            if m.type == 'set_tempo':
                tempo = m.tempo
            elif m.type in ('note_on', 'note_off'):
                cle = (m.channel, m.note)
                if m.type == 'note_on' and m.velocity > 0:
                    evenements.append(tick)
                    sonnent.setdefault(cle, []).append((t, tick))
                elif sonnent.get(cle):
                    evenements.append(tick)
                    notes.append((sonnent[cle].pop(0), t, m.note))
            elif m.type == 'control_change' and m.control in (64, 67):
                evenements.append(tick)
                code = 1 if m.control == 64 else 3
                instants.setdefault(tick, {}).setdefault(code, []).append((m.value >= 64, (p, m.channel)))
            elif m.type == 'key_signature':
                signatures.append((tick, armure(m.key)))
            elif m.type == 'time_signature':
                signatures.append((tick, 'FMes %d/%d' % (m.numerator, m.denominator)))
        for (canal, hauteur), debuts in sonnent.items():
            for d in debuts:
                notes.append((d, None, hauteur))
        t0, tick0 = min((n[0] for n in notes), default=(0, 0))
        ms = lambda x: round((max(x, t0) - t0) * 1000)
        for (debut, _), fin, hauteur in notes:
            print('N', ms(debut), -1 if fin is None else ms(fin), hauteur)
        texte = lambda bas, code: ('Ped %d' if bas else 'Ped* %d') % code
        enBas = {}
        for tp in sorted(x for x in instants if x < tick0):
            for code, entrees in instants[tp].items():
                enBas[code] = reduire(entrees)[-1]
        marques = []
        premier = instants.get(tick0, {})
        for code in sorted(set(enBas) | set(premier)):
            q = reduire(premier.get(code, []))
            if q and not q[0]:
                q = q[1:]
            elif not q and enBas.get(code):
                q = [True]
            marques += [(0, texte(bas, code)) for bas in q]
        for tp in sorted(x for x in instants if x > tick0):
            for code in sorted(instants[tp]):
                marques += [(ms(secondes[tp]), texte(bas, code)) for bas in reduire(instants[tp][code])]
        for ts, nom in signatures:
            apres = [e for e in evenements if e >= ts]
            if apres:
                marques.append((ms(secondes[min(apres)]), nom))
        gardees = [x for i, x in enumerate(marques)
                   if x[1].startswith('Ped') or x not in marques[i + 1:]]
        for m_, nom in gardees:
            print('M', m_, nom)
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
    rangerMarques(x.marques);
  }
  std::filesystem::remove(script);
  std::filesystem::remove(sortie);
  return lus;
}

// The notes of a file as python3-mido plays them, sorted.
inline std::vector<NoteJouee> notesMido(const std::filesystem::path& f) { return lireParMido({f}).front().notes; }

}  // namespace midi_test
