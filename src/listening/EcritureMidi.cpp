/*
 * Builds Standard MIDI Files in memory, as bytes appended to a string, from either the durations'
 * event list or the route unfolded. Both writers follow the same path: a header, a conductor chunk
 * with the signatures, then one chunk per track. Within a chunk, `temps` gathers the ticks of
 * events that write nothing, and the next message written spends them as its delta. Notes and
 * pedals still held are remembered so that they can be released at the end of the chunk. The other
 * functions prepare the durations beforehand, since the files carry no tempo changes.
 */
#include "listening/EcritureMidi.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "common/Cp1252.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "phrases/CommandeQvx.h"

namespace listening {

namespace {

// A data byte above 127 would have its top bit set and be read as a status byte.
int donnee(int v) { return std::clamp(v, 0, 127); }

// Per-track event codes of the durations' list.
constexpr int32_t kNoteOn = 1, kNoteOff = 2;
// Signatures and keys carry their value as a distance from these bases: 20003 is a numerator of 3,
// 30002 is two sharps and 29998 two flats.
constexpr int32_t kCodeSignature = 20000, kCodeArmure = 30000;
bool estBarre(int32_t code) { return code >= 24000 && code <= 24002; }

// Waiting time is summed in 64 bits and capped here, so a very long silence is shortened instead
// of wrapping round to a small number.
uint32_t enTicks(uint64_t t) { return static_cast<uint32_t>(std::min<uint64_t>(t, kDeltaMax)); }

}  // namespace

Quantite Delta(uint32_t ticks) {
  // Cuts the value into groups of 7 bits, lowest first; each group but the lowest has its top bit
  // set to say that more follow. For 200 the groups are 0x48 and 0x81, and `octets` is 2. All four
  // groups are filled, so a reader must go by `octets`.
  const uint32_t v = std::min(ticks, kDeltaMax);
  Quantite q;
  q.octets = v < 128 ? 1 : v < 16384 ? 2 : v < 2097152 ? 3 : 4;
  for (int i = 0; i < 4; ++i) {
    uint8_t g = static_cast<uint8_t>((v >> (7 * i)) & 0x7F);
    if (i > 0) g |= 0x80;
    q.groupes[static_cast<size_t>(i)] = g;
  }
  return q;
}

Morceau::Morceau(std::string& sortie, std::string_view type) : s_(sortie) {
  s_.append(type);
  // Remembers where the length field starts. It is an offset and not a pointer, because the string
  // may move as it grows.
  debut_ = s_.size();
  s_.append(4, '\0');
}

void Morceau::delta(uint32_t ticks) {
  const Quantite q = Delta(ticks);
  // The groups are stored lowest first but written highest first: 200 goes out as 81 48.
  for (int i = q.octets - 1; i >= 0; --i) octet(q.groupes[static_cast<size_t>(i)]);
}

void Morceau::noteOn(int canal, int hauteur, int velocite) {
  // The velocity is at least 1, because MIDI reads a note-on of velocity 0 as a note-off.
  octet(0x90 + (canal & 0x0F)), octet(donnee(hauteur)), octet(std::clamp(velocite, 1, 127));
}

void Morceau::noteOff(int canal, int hauteur) { octet(0x80 + (canal & 0x0F)), octet(donnee(hauteur)), octet(64); }

void Morceau::controleur(int canal, int numero, int valeur) {
  octet(0xB0 + (canal & 0x0F)), octet(donnee(numero)), octet(donnee(valeur));
}

void Morceau::signatureTemps(int numerateur, int denominateur, int horloges) {
  // The file format wants the denominator as a power of two: 4 is written as 2 and 8 as 3. Zero or
  // a negative value is written as 0, a whole note.
  const int dd = denominateur > 0 ? static_cast<int>(std::lround(std::log2(static_cast<double>(denominateur)))) : 0;
  octet(0xFF), octet(0x58), octet(0x04);
  octet(std::clamp(numerateur, 0, 255)), octet(dd), octet(horloges), octet(0x08);
}

// Flats are negative and the mask gives their two's-complement byte: -2 becomes 0xFE. The last
// byte declares the key as major.
void Morceau::armure(int dieses) { octet(0xFF), octet(0x59), octet(0x02), octet(dieses & 0xFF), octet(0x00); }

uint32_t Morceau::fermer() {
  // The length leaves out the type and the length field itself, and goes in highest byte first:
  // 300 is 00 00 01 2C. It measures to the end of the string, so the chunk has to be closed before
  // another is begun.
  const uint32_t n = static_cast<uint32_t>(s_.size() - debut_ - 4);
  for (int i = 0; i < 4; ++i) s_[debut_ + static_cast<size_t>(i)] = static_cast<char>((n >> (8 * (3 - i))) & 0xFF);
  return n;
}

void enTete(std::string& sortie, int morceaux) {
  sortie.append("MThd");
  // These bytes are a header length of 6 and format 1, in which the chunks play together. The
  // count that follows must include the conductor, and the final two bytes set 240 ticks to the
  // quarter note.
  for (int b : {0, 0, 0, 6, 0, 1}) sortie.push_back(static_cast<char>(b));
  sortie.push_back(static_cast<char>((morceaux >> 8) & 0xFF));
  sortie.push_back(static_cast<char>(morceaux & 0xFF));
  sortie.push_back(0);
  sortie.push_back(static_cast<char>(0xF0));
}

namespace {

// The notes a chunk has switched on and not yet off, each known by what its
// note-off names: its pitch (the durations' list) or the table row of its
// note-on (the route).
class NotesSonnantes {
 public:
  // The same key may be entered twice; each entry then needs a note-off of its own.
  void allumer(int32_t cle, int hauteur) { notes_.push_back({cle, hauteur}); }
  // The pitch of the latest sounding note `cle` names, no longer sounding;
  // none when no such note sounds.
  std::optional<int> eteindre(int32_t cle) {
    for (auto it = notes_.rbegin(); it != notes_.rend(); ++it) {
      if (it->cle != cle) continue;
      const int h = it->hauteur;
      // A reverse iterator's base lies one element further on, so the step to the next one gives
      // the forward iterator of the very note found.
      notes_.erase(std::next(it).base());
      return h;
    }
    return std::nullopt;
  }
  // Every sounding note switched off, the first `temps` ticks on; `temps`
  // restarts at 0 when one was.
  void toutEteindre(Morceau& m, int canal, uint64_t& temps) {
    // The first note-off takes the waiting time and the others follow at once: with 240 ticks and
    // three notes the deltas are 240, 0 and 0. With no note sounding, `temps` stays as it was for
    // the next message.
    for (const Note& n : notes_) {
      m.delta(enTicks(temps));
      m.noteOff(canal, n.hauteur);
      temps = 0;
    }
    notes_.clear();
  }

 private:
  struct Note {
    int32_t cle;
    int hauteur;
  };
  std::vector<Note> notes_;
};

// The pedals a chunk holds down, by controller.
class PedalesBaissees {
 public:
  void ecrire(Morceau& m, int canal, int numero, bool baissee) {
    m.controleur(canal, numero, baissee ? 127 : 0);
    if (baissee) {
      // A pedal pressed again while down is written again but listed once, so a single lift at the
      // end is enough.
      if (std::find(bas_.begin(), bas_.end(), numero) == bas_.end()) bas_.push_back(numero);
    } else {
      bas_.erase(std::remove(bas_.begin(), bas_.end(), numero), bas_.end());
    }
  }
  // Every pedal down lifted, the first `temps` ticks on; `temps` restarts
  // at 0 when one was.
  void toutLever(Morceau& m, int canal, uint64_t& temps) {
    for (int numero : bas_) {
      m.delta(enTicks(temps));
      m.controleur(canal, numero, 0);
      temps = 0;
    }
    bas_.clear();
  }

 private:
  std::vector<int> bas_;
};

}  // namespace

// --- From the durations' event list -----------------------------------------------

namespace {

// Events debut..fin of track k (fin 0: none).
struct Plage {
  // The default runs from 1 to 0, so a loop over it does nothing; unknown and silent tracks rely
  // on this.
  int32_t debut = 1, fin = 0;
};
Plage plagePiste(const tl::ListeEvenements& e, int k) {
  if (k < 1 || k >= static_cast<int>(e.FinPiste.size())) return {};
  // The end of the previous track plus one begins this one: ends of 0, 12 and 20 give 13..20 for
  // track 2. The end is also held to the number of events present.
  return {e.FinPiste[static_cast<size_t>(k - 1)] + 1, std::min(e.FinPiste[static_cast<size_t>(k)], e.count())};
}

}  // namespace

void BourrerPistes(tl::ListeEvenements& e, int PisteCourante) {
  const int n = std::min<int>(PisteCourante, static_cast<int>(e.FinPiste.size()) - 1);
  // Lengths are summed per track in 64 bits, with index 0 unused; codes from 20000 up and
  // durations of zero or less are left out.
  std::vector<int64_t> longueurs(static_cast<size_t>(std::max(n, 0)) + 1, 0);
  int64_t plusLongue = 0;
  for (int k = 1; k <= n; ++k) {
    const Plage p = plagePiste(e, k);
    int64_t l = 0;
    for (int32_t i = p.debut; i <= p.fin; ++i) {
      const size_t u = static_cast<size_t>(i);
      if (e.HauteurEvenement[u] < kCodeSignature && e.DureeEvenement[u] > 0) l += e.DureeEvenement[u];
    }
    longueurs[static_cast<size_t>(k)] = l;
    plusLongue = std::max(plusLongue, l);
  }
  for (int k = 1; k <= n; ++k) {
    const Plage p = plagePiste(e, k);
    // A track without events has nothing that could be lengthened.
    if (p.fin < p.debut) continue;
    int32_t& d = e.DureeEvenement[static_cast<size_t>(p.fin)];
    // The last event takes up the whole difference: lengths of 960 and 720 add 240 to the second
    // track's last event. The result is held to the 32-bit range.
    d = tl::clamp32(d + plusLongue - longueurs[static_cast<size_t>(k)]);
  }
}

StatutEcriture MidiSurHD(const tl::ListeEvenements& e, int PisteCourante, int PisteReference, std::string& sortie,
                         std::span<const int32_t> muettes) {
  // Emptied before the checks, so a refusal leaves no bytes of an earlier file behind.
  sortie.clear();
  if (PisteCourante < 1) return StatutEcriture::AucuneNote;
  if (PisteCourante > kMaxPistesMidi) return StatutEcriture::TropDePistes;
  enTete(sortie, PisteCourante + 1);

  // Conductor: tempo 120, then the signatures of the reference track, the
  // one span where the conversion puts them.
  {
    Morceau m(sortie, "MTrk");
    m.delta(0);
    // The three last bytes are 500000, the microseconds of a quarter note at 120 to the minute.
    for (int b : {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) m.octet(b);
    const Plage p = plagePiste(e, PisteReference);
    uint64_t temps = 0;
    for (int32_t i = p.debut; i <= p.fin; ++i) {
      const size_t u = static_cast<size_t>(i);
      const int32_t code = e.HauteurEvenement[u];
      const int32_t duree = std::max(e.DureeEvenement[u], 0);
      // The numerator is in the code and the denominator in the velocity: code 20003 with velocity
      // 4 writes 3/4. The event's own duration then starts the wait for the next message.
      if (code > kCodeSignature && code < 21000) {
        m.delta(enTicks(temps));
        m.signatureTemps(code - kCodeSignature, e.VelociteEvenement[u], 0x0C);
        temps = static_cast<uint64_t>(duree);
      } else if (code >= 29001) {
        m.delta(enTicks(temps));
        m.armure(code - kCodeArmure);
        temps = static_cast<uint64_t>(duree);
      } else {
        temps += static_cast<uint64_t>(duree);
      }
    }
    m.finPiste();
    m.fermer();
  }

  for (int k = 1; k <= PisteCourante; ++k) {
    Morceau m(sortie, "MTrk");
    // The channel follows from the track's place and not from any setting of the track.
    const int canal = canalMorceau(k);
    // A silent track: its chunk ends at once.
    const Plage p = std::find(muettes.begin(), muettes.end(), k) == muettes.end() ? plagePiste(e, k) : Plage{};
    NotesSonnantes sonnent;
    uint64_t temps = 0;
    for (int32_t i = p.debut; i <= p.fin; ++i) {
      const size_t u = static_cast<size_t>(i);
      const int32_t code = e.HauteurEvenement[u];
      const int32_t genre = e.TypeEvenement[u];
      // Other pitches write nothing, but their duration is still added below, so what follows
      // keeps its time.
      if (code >= 1 && code <= 126 && genre == kNoteOn) {
        m.delta(enTicks(temps));
        m.noteOn(canal, code, e.VelociteEvenement[u]);
        sonnent.allumer(code, code);
        temps = 0;
      } else if (code >= 1 && code <= 126 && genre == kNoteOff && sonnent.eteindre(code)) {
        m.delta(enTicks(temps));
        m.noteOff(canal, code);
        temps = 0;
      }
      // Bar lines are the one kind of event whose duration is not counted in a track chunk.
      if (!estBarre(code)) temps += static_cast<uint64_t>(std::max(e.DureeEvenement[u], 0));
    }
    // Notes without a note-off are ended here, before the end mark, so that none is left hanging.
    sonnent.toutEteindre(m, canal, temps);
    m.finPiste();
    m.fermer();
  }
  return StatutEcriture::Ecrit;
}

// --- From the route unfolded ----------------------------------------------------

namespace {

std::string_view code(const tl::EvenementsDeveloppes& d, int32_t i) {
  return tl::trim(d.TypeDeveloppe[static_cast<size_t>(i)]);
}

bool commencePar(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// A note-off: the row of its note-on, written as digits; 0 when not one.
int32_t ligneNoteOn(std::string_view c) {
  // Nine digits at most keep the number below the 32-bit limit, so the conversion that follows
  // cannot overflow.
  if (c.empty() || c.size() > 9 || !std::all_of(c.begin(), c.end(), [](char x) { return x >= '0' && x <= '9'; }))
    return 0;
  return static_cast<int32_t>(std::stol(std::string(c)));
}

bool estMelodie(std::string_view c) { return c == "FM" || c == "FM+"; }

// The controller of a pedal kind: sustain, sostenuto, soft; 0 none.
int controleurPedale(int32_t genre) {
  switch (genre) {
    case 1: return 64;
    case 2: return 66;
    case 3: return 67;
    default: return 0;
  }
}

template <class V>
auto at(const V& v, int32_t i) {
  // An index outside the vector gives a zero value, so the callers can look at the event before
  // the first or at a list that is too short.
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : typename V::value_type{};
}

int32_t duree(const tl::EvenementsDeveloppes& d, int32_t i) { return d.DureeDeveloppe[static_cast<size_t>(i)]; }

}  // namespace

bool estNoteOnEcrite(std::string_view c) {
  c = tl::trim(c);
  return c == "FM" || c == "FM+" || c == "FA" || c == "FA+";
}

void Durees2reelles(tl::EvenementsDeveloppes& d, const std::vector<bool>& rampeTempoLigne, int32_t TempoGeneral) {
  const int32_t n = d.NbreEvenementsDeveloppes;
  if (n < 1) return;
  std::vector<int32_t>& tempo = d.TempoDeveloppe;
  std::vector<int32_t>& dur = d.DureeDeveloppe;
  // Durations are rewritten as if the file played at a steady 120, so the first event needs a
  // tempo to start from.
  if (tempo[1] < 1) tempo[1] = 120;
  auto nouvelle = [](double v) { return tl::clamp32(tl::Int(v)); };

  int32_t p = 1;
  while (p <= n - 1) {
    if (tempo[static_cast<size_t>(p)] < 1) {
      ++p;
      continue;
    }
    // A tempo holds until the event before the next one that has a tempo. With 9 events and tempi
    // on events 1 and 5, the spans are 1..4 and 5..8; the last event is not rescaled in this loop.
    int32_t q = p + 1;
    while (q <= n - 1 && tempo[static_cast<size_t>(q)] < 1) ++q;
    const int32_t fin = q - 1;  // q is the next event with a tempo, or the last event
    const double b = tempo[static_cast<size_t>(p)];
    const double c = tempo[static_cast<size_t>(q)];
    // The ramp flag is looked up on the table row after that of the event with the tempo. A row
    // outside the list means a steady tempo.
    const int32_t ligneApres = at(d.LigneDeveloppe, p) + 1;
    const bool graduel = ligneApres >= 1 && static_cast<size_t>(ligneApres) < rampeTempoLigne.size() &&
                         rampeTempoLigne[static_cast<size_t>(ligneApres)];
    if (!graduel) {
      for (int32_t i = p; i <= fin; ++i) {
        // An "FMes" event keeps its denominator in the duration field, so scaling it would spoil
        // the signature.
        if (code(d, i) == "FMes") continue;
        int32_t& x = dur[static_cast<size_t>(i)];
        // At tempo 60 a duration of 240 becomes 120 / 60 * 240 = 480, which lasts as long at 120
        // as the original did at 60.
        x = x >= 1 ? nouvelle(120.0 / b * x) : 0;
      }
    } else {
      // S is the length of the span before any change and T the part already passed; the tempo of
      // each event depends on their ratio.
      double S = 0;
      for (int32_t i = p; i <= fin; ++i)
        if (code(d, i) != "FMes" && dur[static_cast<size_t>(i)] > 0) S += dur[static_cast<size_t>(i)];
      double T = 0;
      for (int32_t i = p; i <= fin; ++i) {
        if (code(d, i) == "FMes") continue;
        int32_t& x = dur[static_cast<size_t>(i)];
        if (x <= 0 || S <= 0) {
          x = 0;
          continue;
        }
        double t = b;
        // Going from 60 to 120 over three events of 240, the first is played at 60 and becomes
        // 480, the second at 80 and becomes 360. Each event has one tempo, that of its beginning.
        if (b < c) t = T / S * (c - b) + b;
        else if (c < b) t = (b - c) * (S - T) / S + c;
        const int32_t avant = x;
        x = nouvelle(120.0 / (t > 0 ? t : b) * x);
        // T grows by the old duration, since S was summed from old durations as well.
        T += avant;
      }
    }
    p = q;
  }
  // The general tempo comes after the local ones and reaches the last event too.
  for (int32_t i = 1; i <= n; ++i)
    if (code(d, i) != "FMes") dur[static_cast<size_t>(i)] = phrases::dureeAuTempoGeneral(dur[static_cast<size_t>(i)], TempoGeneral);
}

void DeplacerEvenementsVides(tl::EvenementsDeveloppes& d) {
  const int32_t n = d.NbreEvenementsDeveloppes;
  for (int32_t i = 1; i <= n; ++i) {
    const std::string_view c = code(d, i);
    if (!(c.empty() || c == "0") || d.HauteurDeveloppe[static_cast<size_t>(i)] != 0 || duree(d, i) <= 0) continue;
    // Goes back to the nearest note, pedal or note-off and gives it the empty event's time: 100
    // followed by an empty 40 becomes 140 and 0, so the total does not change. The search stops
    // above event 1, which receives nothing.
    for (int32_t j = i - 1; j >= 2; --j) {
      const std::string_view cj = code(d, j);
      // A pedal stands at its own time too: the time does not pass over it.
      const bool note = ((commencePar(cj, "FA") || commencePar(cj, "FM")) && cj != "FMes") || cj == "Ped" || cj == "Ped*";
      if (!note && ligneNoteOn(cj) == 0) continue;
      // If the nearest such event has no duration of its own, the time stays where it is, and no
      // earlier event is tried.
      if (duree(d, j) > 0) {
        d.DureeDeveloppe[static_cast<size_t>(j)] += duree(d, i);
        d.DureeDeveloppe[static_cast<size_t>(i)] = 0;
      }
      break;
    }
  }
}

Morceaux pistesMorceaux(const tl::EvenementsDeveloppes& d, const ParametresParcours& p) {
  const int32_t n = d.NbreEvenementsDeveloppes;
  int premiere = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t piste = d.PisteDeveloppe[static_cast<size_t>(i)];
    if (piste < 1 || !estNoteOnEcrite(code(d, i))) continue;
    // The melody chunk takes the melody of every track.
    if (p.melodieSeule ? estMelodie(code(d, i)) : premiere == 0 || piste < premiere) premiere = piste;
  }
  if (premiere == 0) return {};
  if (p.melodieSeule) return {1, 1};
  // The chunks run from the first track with a note to the last track of the song: notes from
  // track 2 on, with 4 tracks, give chunks 2 to 4. A track without notes in between still gets its
  // chunk.
  return {premiere, std::max(premiere, p.NbrePistes)};
}

StatutEcriture MidiSurHD_Tempo_Pistes(const tl::EvenementsDeveloppes& d, const ParametresParcours& p,
                                      std::string& sortie) {
  sortie.clear();
  const Morceaux pistes = pistesMorceaux(d, p);
  if (pistes.nombre() == 0) return StatutEcriture::AucuneNote;
  if (pistes.nombre() > kMaxPistesMidi) return StatutEcriture::TropDePistes;
  const int32_t n = d.NbreEvenementsDeveloppes;

  // The pedal track: the reference track when it has accompaniment, else the
  // track of the first accompaniment note; a song without accompaniment
  // gives its pedals to its first chunk.
  int pistePedale = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (code(d, i) != "FA") continue;
    const int piste = d.PisteDeveloppe[static_cast<size_t>(i)];
    if (piste == p.PisteReference) {
      pistePedale = piste;
      break;
    }
    if (pistePedale == 0) pistePedale = piste;
  }
  if (pistePedale == 0) pistePedale = pistes.premiere;

  // Three note-offs on pitches no note uses, a quarter, a third and half
  // way through the list: the highest free pitches below 127.
  std::array<bool, 128> prise{};
  for (int32_t i = 1; i <= n; ++i) {
    const std::string_view c = code(d, i);
    const int32_t h = d.HauteurDeveloppe[static_cast<size_t>(i)];
    if ((estNoteOnEcrite(c) || c == "FA-" || ligneNoteOn(c) > 0) && h >= 0 && h < 128) prise[static_cast<size_t>(h)] = true;
  }
  std::array<int, 3> hauteursMarques{};
  {
    int h = 126;
    for (int& m : hauteursMarques) {
      while (h >= 1 && prise[static_cast<size_t>(h)]) --h;
      // Moves below the pitch just taken so the three differ; 0 says that no free pitch was left,
      // and that mark is then skipped.
      m = h >= 1 ? h-- : 0;
    }
  }
  // For 100 events these are 25, 33 and 50. They never decrease, which lets the writer below go
  // through them once in order.
  const std::array<int32_t, 3> seuils{n / 4, n / 3, n / 2};

  enTete(sortie, pistes.nombre() + 1);
  {
    Morceau m(sortie, "MTrk");
    if (!p.nomChanson.empty()) {
      std::string nom = tl::utf8ToCp1252(p.nomChanson);
      // Up to 127 the length fits in a single byte of the variable-length form.
      if (nom.size() > 127) nom.resize(127);
      m.delta(0), m.octet(0xFF), m.octet(0x03), m.octet(static_cast<int>(nom.size()));
      for (char ch : nom) m.octet(static_cast<unsigned char>(ch));
    }
    uint64_t temps = 0;
    for (int32_t i = 1; i <= n; ++i) {
      const std::string_view c = code(d, i);
      if (c == "FMes") {
        m.delta(enTicks(temps));
        // The duration of this event is the signature's denominator and not a time, so the wait
        // restarts at 0.
        m.signatureTemps(d.ParamDeveloppe[static_cast<size_t>(i)], duree(d, i), 0x24);
        temps = 0;
      } else if (c == "FArm") {
        m.delta(enTicks(temps));
        m.armure(d.ParamDeveloppe[static_cast<size_t>(i)]);
        temps = static_cast<uint64_t>(std::max(duree(d, i), 0));
      } else {
        temps += static_cast<uint64_t>(std::max(duree(d, i), 0));
      }
    }
    // The time left over goes before the end mark, so the conductor chunk lasts as long as the
    // route.
    m.delta(enTicks(temps));
    m.octet(0xFF), m.octet(0x2F), m.octet(0x00);
    m.fermer();
  }

  for (int piste = pistes.premiere; piste <= pistes.derniere; ++piste) {
    Morceau m(sortie, "MTrk");
    const int k = piste - pistes.premiere;
    const int canal = canalMorceau(k + 1);
    // The marks go into the first chunk; the others start past the last mark and write none.
    size_t marque = k == 0 ? 0 : hauteursMarques.size();
    NotesSonnantes sonnent;  // by the table row of the note-on
    PedalesBaissees pedales;
    uint64_t temps = 0;
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t ligne = at(d.LigneDeveloppe, i);
      // Rows that do not follow one another mean a repeat or a leap, and the same row twice in a
      // row counts as one too. The note-offs of notes still held may lie on rows the route no
      // longer reaches, so notes and pedals are released here.
      if (const int32_t avant = at(d.LigneDeveloppe, i - 1); i > 1 && ligne >= 1 && avant >= 1 && ligne != avant + 1) {
        // The route jumps.
        sonnent.toutEteindre(m, canal, temps);
        pedales.toutLever(m, canal, temps);
      }
      for (; marque < hauteursMarques.size() && i > seuils[marque]; ++marque) {
        if (hauteursMarques[marque] == 0) continue;
        m.delta(enTicks(temps));
        m.noteOff(canal, hauteursMarques[marque]);
        temps = 0;
      }
      const size_t u = static_cast<size_t>(i);
      const std::string_view c = code(d, i);
      const int32_t h = d.HauteurDeveloppe[u];
      const bool pisteChunk = d.PisteDeveloppe[u] == piste;
      auto ecrire = [&] {
        m.delta(enTicks(temps));
        temps = 0;
      };
      if (c == "Ped" || c == "Ped*") {
        const int numero = controleurPedale(h);
        // For a pedal event the pitch field holds the pedal's kind. The pedals of every track go
        // to one chunk, whichever track they stand on.
        if (numero != 0 && (p.melodieSeule || piste == pistePedale)) {
          ecrire();
          pedales.ecrire(m, canal, numero, c == "Ped");
        }
      } else if (estNoteOnEcrite(c)) {
        if (h >= 1 && h <= 126 && (p.melodieSeule ? estMelodie(c) : pisteChunk)) {
          ecrire();
          m.noteOn(canal, h, d.VelociteDeveloppe[u]);
          // Entered under its table row, because the note-off names that row: a note-on from row
          // 57 is ended by an event whose type is "57".
          sonnent.allumer(ligne, h);
        }
      } else if (const int32_t noteOn = ligneNoteOn(c); noteOn > 0) {
        // A note ends in the chunk it began in, if it began.
        if (const std::optional<int> hauteur = sonnent.eteindre(noteOn)) {
          ecrire();
          m.noteOff(canal, *hauteur);
        }
      }
      // The time of other tracks' events is added as well, since the route is a single sequence;
      // this keeps the chunks in step with one another.
      if (c != "FMes") temps += static_cast<uint64_t>(std::max(duree(d, i), 0));
    }
    // Releases come before the end mark, and the length is filled in last, when no more bytes will
    // be added.
    sonnent.toutEteindre(m, canal, temps);
    pedales.toutLever(m, canal, temps);
    m.finPiste();
    m.fermer();
  }
  return StatutEcriture::Ecrit;
}

}  // namespace listening
