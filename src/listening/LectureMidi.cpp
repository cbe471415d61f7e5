#include "listening/LectureMidi.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/Numbers.h"
#include "pitch/FichierMidiPas.h"

namespace listening {

namespace {

using pitch::CurseurMidi;

// A big-endian number of `n` bytes.
bool grandBoutiste(CurseurMidi& c, int n, uint32_t& v) {
  v = 0;
  for (int i = 0; i < n; ++i) {
    uint8_t b = 0;
    if (!c.octet(b)) return false;
    v = (v << 8) | b;
  }
  return true;
}

struct Faute {
  ErreurLectureMidi erreur;
  size_t position;
};

// The reading of the track chunks into one new event list.
class Lecteur {
 public:
  Lecteur(MidiImporte& f, int pistes) : f_(f), e_(f.evenements), pistes_(pistes) {
    // Format 0: entry 1 stays empty and takes the first delta time.
    w_ = f.format == 0 ? 2 : 1;
    assurer(w_);
    // Format 1: the first chunk's notes are read as track 1, kept only when
    // the chunk holds some.
    if (f.format == 1) ouvrirPiste(1);
  }

  // One track chunk, up to its end-of-track event. False with `faute` set.
  bool piste(CurseurMidi c, Faute& faute);
  // The last track read: the entries in use, the marker durations and the
  // tempo map.
  void terminer();
  bool conducteurSansNotes() const { return f_.format == 1 && !notesConducteur_; }

 private:
  // A tempo event: its tick in its own track and its tempo.
  struct Tempo {
    int64_t tick;
    int32_t noires;  // quarter notes a minute
  };

  MidiImporte& f_;
  tl::ListeEvenements& e_;
  const int pistes_;
  int chunk_ = 0;               // the track chunk being read, from 0
  int piste_ = 0;               // the track its events are stored in
  int32_t w_ = 1;               // the next free entry
  bool notesConducteur_ = false;  // the conductor chunk holds a note
  uint8_t precedent_ = 0;       // the status running status goes by
  int64_t temps_ = 0;           // ticks since the start of the chunk
  int64_t finPremiere_ = 0;     // the length of the first chunk
  std::array<int32_t, 128> tenues_{};
  std::vector<Tempo> tempi_;
  // The conductor's signatures and pedals at their ticks, in the order read.
  struct Entree {
    int64_t tick;
    EntreeConducteur e;
  };
  std::vector<Entree> entreesConducteur_;

  bool conducteur() const { return f_.format == 1 && chunk_ == 0; }

  void assurer(int32_t i) {
    const auto n = static_cast<size_t>(i) + 1;
    if (e_.TypeEvenement.size() >= n) return;
    const size_t taille = std::max(n, e_.TypeEvenement.size() * 2);
    for (auto* v : {&e_.TypeEvenement, &e_.PisteEvenement, &e_.HauteurEvenement, &e_.VelociteEvenement,
                    &e_.DureeEvenement, &e_.TempoEvenement})
      v->resize(taille, 0);
  }
  // The next rank in the file's order, for an event of channel `canal`.
  int32_t rang(int32_t canal) {
    f_.origines.push_back({chunk_, canal});
    return static_cast<int32_t>(f_.origines.size()) - 1;
  }
  // Stores an event; returns its rank.
  int32_t poser(int32_t genre, int32_t hauteur, int32_t velocite, int32_t canal = -1) {
    assurer(w_);
    const auto i = static_cast<size_t>(w_);
    e_.TypeEvenement[i] = genre;
    e_.PisteEvenement[i] = piste_;
    e_.HauteurEvenement[i] = hauteur;
    e_.VelociteEvenement[i] = velocite;
    e_.DureeEvenement[i] = 0;
    const int32_t r = rang(canal);
    e_.TempoEvenement[i] = r;
    ++w_;
    return r;
  }
  void ajouter(int32_t& duree, uint32_t delta) { duree = tl::clamp32(int64_t{duree} + delta); }

  void delta(uint32_t d);
  // Track `piste` opens with its marker pair; it has not begun.
  void ouvrirPiste(int piste);
  // False when the tracks no longer fit in the event list.
  bool finDePiste();
};

void Lecteur::delta(uint32_t d) {
  temps_ += d;
  // Each entry holds the ticks up to the next one stored, in its track: a
  // pedal stored before the track's first note too (the track's marker
  // holds the ticks before it).
  if (w_ > 1) ajouter(e_.DureeEvenement[static_cast<size_t>(w_ - 1)], d);
}

void Lecteur::ouvrirPiste(int piste) {
  piste_ = piste;
  poser(kImportNoteOn, kHauteurMarqueur, 63);
  poser(kImportNoteOff, kHauteurMarqueur, 64);
  precedent_ = 0;
  temps_ = 0;
}

bool Lecteur::finDePiste() {
  // Notes still held end here.
  for (int32_t h = 0; h < 128; ++h)
    for (; tenues_[static_cast<size_t>(h)] > 0; --tenues_[static_cast<size_t>(h)]) poser(kImportNoteOff, h, 64);
  if (chunk_ == 0) finPremiere_ = temps_;
  if (conducteur()) {
    // A conductor without notes stores nothing: the next chunk is track 1,
    // and its pedals go with its signatures into the main track.
    const bool pedales = !notesConducteur_;
    if (pedales) {
      w_ = 1;
      piste_ = 0;
    }
    int64_t avant = 0;
    for (const Entree& x : entreesConducteur_) {
      if (x.e.genre != kImportNoteOn && !pedales) continue;
      f_.conducteur.push_back(x.e);
      f_.conducteur.back().ticks = x.tick - avant;
      avant = x.tick;
    }
    entreesConducteur_.clear();
  }
  if (static_cast<size_t>(piste_ + (chunk_ + 1 < pistes_)) >= f_.evenements.FinPiste.size()) return false;
  f_.evenements.FinPiste[static_cast<size_t>(piste_)] = w_ - 1;
  if (chunk_ + 1 >= pistes_) return true;
  ++chunk_;
  ouvrirPiste(piste_ + 1);
  return true;
}

bool Lecteur::piste(CurseurMidi c, Faute& faute) {
  auto coupe = [&] {
    faute = {ErreurLectureMidi::EvenementCoupe, c.position()};
    return false;
  };
  auto donnee = [&](uint8_t& b) { return c.octet(b) && b < 0x80; };
  while (!c.fin()) {
    uint32_t d = 0;
    uint8_t b = 0;
    if (!c.Tijd(d)) return coupe();
    delta(d);
    if (!c.octet(b)) return coupe();
    uint8_t statut = b;
    const bool courant = b < 0x80;  // b is the first data byte
    if (courant) statut = precedent_;
    else if (b != 0xF0 && b != 0xF7 && b != 0xFF) precedent_ = b;
    // The first data byte: b under running status, else read.
    auto premier = [&](uint8_t& x) {
      if (courant) {
        x = b;
        return true;
      }
      return donnee(x);
    };
    const uint8_t genre = statut < 0xF0 ? statut & 0xF0 : statut;
    switch (genre) {
      case 0x80:
      case 0x90: {
        uint8_t h = 0, v = 0;
        if (!premier(h) || !donnee(v)) return coupe();
        int32_t& tenues = tenues_[h];
        const int32_t canal = statut & 0x0F;
        if (genre == 0x90 && v > 0) {
          poser(kImportNoteOn, h, v, canal);
          ++tenues;
          if (h < kHauteurMarqueur && conducteur()) notesConducteur_ = true;
        } else if (tenues > 0) {
          // A note-off, or a note-on of velocity 0, of a held pitch.
          poser(kImportNoteOff, h, v, canal);
          --tenues;
        }
        break;
      }
      case 0xB0: {
        uint8_t n = 0, v = 0;
        if (!premier(n) || !donnee(v)) return coupe();
        // Sustain and soft pedals, of any channel: a piano's pedal stands
        // with the notes of one hand, and our own files write it on the
        // channel of their pedal track.
        if (n == 64 || n == 67) {
          const int32_t g = v >= 64 ? kImportPed : kImportPedRelache, code = n == 64 ? 1 : 3;
          const int32_t r = poser(g, code, v, statut & 0x0F);
          if (conducteur()) entreesConducteur_.push_back({temps_, {0, code, v, g, r}});
        }
        break;
      }
      case 0xA0:
      case 0xE0:
      case 0xF2: {
        uint8_t x = 0;
        if (!premier(x) || !donnee(x)) return coupe();
        break;
      }
      case 0xC0:
      case 0xD0:
      case 0xF1:
      case 0xF3: {
        uint8_t x = 0;
        if (!premier(x)) return coupe();
        break;
      }
      case 0xF0:
      case 0xF7:
        if (!c.Avancer()) return coupe();
        break;
      case 0xFF: {
        uint8_t type = 0;
        uint32_t longueur = 0;
        if (!c.octet(type) || !c.Tijd(longueur) || longueur > c.reste()) return coupe();
        const size_t fin = c.position() + longueur;
        CurseurMidi m = c;
        c.sauter(longueur);
        uint8_t x = 0, y = 0, z = 0;
        if (type == 0x2F) {
          if (finDePiste()) return true;
          faute = {ErreurLectureMidi::TropDePistes, c.position()};
          return false;
        }
        if (type == 0x51 && longueur >= 3) {
          m.octet(x), m.octet(y), m.octet(z);
          const uint32_t us = (uint32_t{x} << 16) | (uint32_t{y} << 8) | z;
          if (us == 0) {
            faute = {ErreurLectureMidi::TempoNul, fin - longueur};
            return false;
          }
          tempi_.push_back({temps_, tl::clamp32(tl::CLng(60000000.0 / us))});
        } else if (type == 0x58 && longueur >= 2) {
          m.octet(x), m.octet(y);
          const int32_t denominateur = int32_t{1} << std::min<int>(y, 30);
          if (conducteur()) {
            entreesConducteur_.push_back({temps_, {0, 20000 + x, denominateur, kImportNoteOn, rang(-1)}});
          } else {
            poser(kImportFMes, x, denominateur);
          }
        } else if (type == 0x59 && longueur >= 2) {
          m.octet(x);
          const int32_t n = x > 240 ? int32_t{x} - 256 : int32_t{x};
          if (conducteur()) {
            entreesConducteur_.push_back({temps_, {0, 30000 + n, 0, kImportNoteOn, rang(-1)}});
          } else {
            poser(kImportFArm, n, 0);
          }
        }
        break;
      }
      default:
        break;  // a byte that is no message: nothing read
    }
  }
  // The chunk ended without its end-of-track event.
  faute = {ErreurLectureMidi::PisteSansFin, c.position()};
  return false;
}

void Lecteur::terminer() {
  f_.NbreEvenements = w_ - 1;
  f_.PisteCourante = piste_;
  // The tempo map: the tempo events of every track by their ticks, those of
  // one tick in the order read, the last of them holding; stretch 1, at
  // 120, up to the first. The last stretch runs to the end of the first
  // track.
  std::stable_sort(tempi_.begin(), tempi_.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
  f_.TempsImport = {0};
  f_.DureeImport = {0, 120};
  int64_t debut = 0;
  for (size_t k = 0; k < tempi_.size(); ++k) {
    if (k > 0 && tempi_[k].tick == debut) {
      f_.DureeImport.back() = tempi_[k].noires;
      continue;
    }
    f_.TempsImport.push_back(tl::clamp32(tempi_[k].tick - debut));
    f_.DureeImport.push_back(tempi_[k].noires);
    debut = tempi_[k].tick;
  }
  f_.TempsImport.push_back(tl::clamp32(std::max<int64_t>(finPremiere_ - debut, 0)));
  for (auto* v : {&e_.TypeEvenement, &e_.PisteEvenement, &e_.HauteurEvenement, &e_.VelociteEvenement,
                  &e_.DureeEvenement, &e_.TempoEvenement})
    v->resize(static_cast<size_t>(w_), 0);
  // Note-ons of the marker pitch that last nothing (the markers among them)
  // last a few ticks.
  for (int32_t i = 1; i < w_; ++i) {
    const auto k = static_cast<size_t>(i);
    if (e_.TypeEvenement[k] == kImportNoteOn && e_.HauteurEvenement[k] == kHauteurMarqueur &&
        e_.DureeEvenement[k] == 0)
      e_.DureeEvenement[k] = kDureeMarqueur;
  }
}

}  // namespace

int32_t tempoGeneralDeDivision(int division) {
  return static_cast<int32_t>(std::max<int64_t>(1, tl::CLng(division / 2.0)));
}

ResultatLectureMidi lireMidiImport(std::string_view octets, MidiImporte& sortie) {
  ResultatLectureMidi res;
  auto echec = [&](ErreurLectureMidi e, size_t p) {
    res.erreur = e;
    res.position = p;
    return res;
  };
  const size_t entete = octets.find("MThd");
  if (entete == std::string_view::npos) return echec(ErreurLectureMidi::PasDEntete, octets.size());
  CurseurMidi c(octets, entete + 4);
  uint32_t longueur = 0, format = 0, pistes = 0, division = 0;
  if (!grandBoutiste(c, 4, longueur) || longueur > c.reste())
    return echec(ErreurLectureMidi::LongueurTrompeuse, entete);
  if (longueur < 6) return echec(ErreurLectureMidi::EnteteCourt, entete);
  const size_t apresEntete = c.position() + longueur;
  grandBoutiste(c, 2, format);
  grandBoutiste(c, 2, pistes);
  grandBoutiste(c, 2, division);
  res.format = format;
  if (format > 1) return echec(ErreurLectureMidi::FormatNonPris, entete + 8);
  if (division & 0x8000u) return echec(ErreurLectureMidi::DivisionSmpte, entete + 12);
  if (division == 0) return echec(ErreurLectureMidi::DivisionNulle, entete + 12);
  if (pistes == 0) return echec(ErreurLectureMidi::AucunePiste, entete + 10);

  MidiImporte f;
  // A format-1 file of one track holds no conductor track: its one track is
  // read as that of a format-0 file.
  f.format = format == 1 && pistes == 1 ? 0 : static_cast<int>(format);
  f.pistesEntete = static_cast<int>(pistes);
  f.division = static_cast<int>(division);
  f.TempoGeneral = tempoGeneralDeDivision(f.division);
  const int aLire = f.format == 0 ? 1 : static_cast<int>(pistes);

  Lecteur lecteur(f, aLire);
  c = CurseurMidi(octets, apresEntete);
  int lues = 0;
  while (lues < aLire) {
    const size_t debut = c.position();
    if (c.reste() < 8) return echec(ErreurLectureMidi::PisteManquante, debut);
    const std::string_view type = octets.substr(debut, 4);
    c.sauter(4);
    grandBoutiste(c, 4, longueur);
    if (longueur > c.reste()) return echec(ErreurLectureMidi::LongueurTrompeuse, debut);
    // Chunks other than track chunks are passed over.
    if (type == "MTrk") {
      Faute faute{};
      if (!lecteur.piste(CurseurMidi(octets, c.position(), c.position() + longueur), faute)) {
        // Too many tracks: how many the file holds, for the message.
        if (faute.erreur == ErreurLectureMidi::TropDePistes)
          res.pistes = std::min(static_cast<int>(pitch::compterChunksPiste(octets, apresEntete)), aLire) -
                       (lecteur.conducteurSansNotes() ? 1 : 0);
        return echec(faute.erreur, faute.position);
      }
      ++lues;
    }
    c.sauter(longueur);
  }
  lecteur.terminer();
  sortie = std::move(f);
  return res;
}

}  // namespace listening
