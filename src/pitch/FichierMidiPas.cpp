#include "pitch/FichierMidiPas.h"

#include <algorithm>
#include <utility>

namespace pitch {

bool CurseurMidi::Tijd(uint32_t& DeltaLu) {
  const size_t debut = pos_;
  uint32_t valeur = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t b = 0;
    if (!octet(b)) break;
    valeur = (valeur << 7) | (b & 0x7Fu);
    if ((b & 0x80u) == 0) {
      DeltaLu = valeur;
      return true;
    }
  }
  pos_ = debut;
  return false;
}

bool CurseurMidi::Avancer() {
  const size_t debut = pos_;
  uint32_t longueur = 0;
  if (Tijd(longueur) && sauter(longueur)) return true;
  pos_ = debut;
  return false;
}

namespace {

// Puts `key` into a list kept in order by `avant` (true when a goes before
// b), `vide` marking the empty entries at its end.
template <class Avant>
void garderExtreme(std::array<int, 6>& liste, int key, int vide, Avant avant) {
  if (std::find(liste.begin(), liste.end(), key) != liste.end()) return;
  auto place = std::find_if(liste.begin(), liste.end(), [&](int v) { return v == vide || avant(key, v); });
  if (place == liste.end()) return;
  std::move_backward(place, liste.end() - 1, liste.end());
  *place = key;
}

uint32_t grandBoutiste(std::string_view o, size_t pos) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(o[pos + i]);
  return v;
}

// The events of one track chunk, up to its end or its end-of-track event;
// on failure `c` stands where the reading stopped.
bool lireChunk(CurseurMidi& c, std::vector<EvenementMidiPas>& evenements, NotesExtremesMidi& notes,
               std::optional<int>& armature) {
  // The status of the last channel message, for running status (0: none).
  uint8_t courant = 0;
  OrdreInstants<EvenementMidiPas> ordre(evenements);
  while (!c.fin()) {
    uint32_t delta = 0;
    uint8_t b = 0;
    if (!c.Tijd(delta) || !c.octet(b)) return false;
    if (delta > 0) ordre.finInstant();
    uint8_t statut = b;
    bool enCours = false;  // b is the first data byte, under running status
    if (b < 0x80) {
      if (courant == 0) return false;  // a data byte with no status to go by
      statut = courant;
      enCours = true;
    }
    if (statut < 0xF0) {
      courant = statut;
      const bool deux = statut < 0xC0 || statut >= 0xE0;
      uint8_t d1 = b, d2 = 0;
      if (!enCours && !c.octet(d1)) return false;
      if (deux && !c.octet(d2)) return false;
      if (d1 >= 0x80 || d2 >= 0x80) return false;
      if (!deux) continue;  // program change, channel pressure
      const uint8_t genre = statut & 0xF0;
      if (genre == 0x90) notes.LageHogeNoten(d1);
      if (genre == 0x90 && d2 > 0) {
        ordre.frapper(d1, 0, {EvenementMidiPas::NoteOn, statut, d1, d2});
      } else if (genre == 0x90 || genre == 0x80) {
        // A release (a note-on of velocity 0 among them).
        ordre.relacher(d1, {genre == 0x90 ? EvenementMidiPas::NoteOn : EvenementMidiPas::NoteOff, statut, d1, d2});
      } else {
        ordre.autre({EvenementMidiPas::DeuxOctets, statut, d1, d2});
      }
      continue;
    }
    // System and meta events end the running status.
    courant = 0;
    switch (statut) {
      case 0xF0:
      case 0xF7:
        if (!c.Avancer()) return false;
        break;
      case 0xF1:
      case 0xF3:
        if (!c.sauter(1)) return false;
        break;
      case 0xF2:
        if (!c.sauter(2)) return false;
        break;
      case 0xFF: {
        uint8_t type = 0;
        if (!c.octet(type)) return false;
        if (type == 0x59 && !armature) {
          // A key signature: its first byte, sharps (1..7) or flats (-1..-7).
          CurseurMidi donnees = c;
          uint32_t longueur = 0;
          uint8_t dieses = 0;
          if (donnees.Tijd(longueur) && longueur >= 1 && donnees.octet(dieses)) {
            const int n = static_cast<int8_t>(dieses);
            if (n >= -7 && n <= 7) armature = n;
          }
        }
        if (!c.Avancer()) return false;
        if (type == 0x2F) {  // end of track
          ordre.finInstant();
          return true;
        }
        break;
      }
      default:
        break;
    }
  }
  ordre.finInstant();
  return true;
}

}  // namespace

void NotesSonnantes::avancer() {
  for (const uint8_t k : frappees_) {
    std::vector<int32_t>& avant = avant_[k];
    std::vector<int32_t>& instant = instant_[k];
    avant.insert(avant.end(), instant.begin(), instant.end());
    instant.clear();
  }
  frappees_.clear();
}

void NotesSonnantes::frapper(int key, int32_t note) {
  if (key < 0 || key > 127) return;
  const auto k = static_cast<uint8_t>(key);
  if (instant_[k].empty()) frappees_.push_back(k);
  instant_[k].push_back(note);
}

std::optional<NotesSonnantes::Fermee> NotesSonnantes::relacher(int key) {
  if (key < 0 || key > 127) return std::nullopt;
  const auto k = static_cast<size_t>(key);
  for (const bool avant : {true, false}) {
    std::vector<int32_t>& notes = avant ? avant_[k] : instant_[k];
    if (notes.empty()) continue;
    const int32_t note = notes.back();
    notes.pop_back();
    return Fermee{note, avant};
  }
  return std::nullopt;
}

void NotesExtremesMidi::LageHogeNoten(int HauteurNoteEnCours) {
  const int key = HauteurNoteEnCours;
  if (key < 1 || key > 127) return;
  garderExtreme(NotesBasses, key, kVideBasse, [](int a, int b) { return a < b; });
  garderExtreme(NotesHautes, key, kVideHaute, [](int a, int b) { return a > b; });
}

bool lireMidiPas(std::string_view octets, FichierMidiPas& f, EchecMidiPas* echec) {
  FichierMidiPas neuf;
  size_t pos = 0;
  bool entete = false;
  auto refus = [&](size_t octet) {
    if (echec) {
      echec->sansEntete = !entete;
      echec->octet = octet;
    }
    return false;
  };
  while (pos < octets.size()) {
    if (octets.size() - pos < 8) return refus(pos);  // a chunk header cut short
    const std::string_view type = octets.substr(pos, 4);
    const uint32_t longueur = grandBoutiste(octets, pos + 4);
    const size_t debut = pos + 8;
    if (!entete && type != "MThd") return refus(pos);
    if (longueur > octets.size() - debut) return refus(pos + 4);
    const size_t fin = debut + longueur;
    if (!entete) {
      if (longueur < 6) return refus(pos + 4);
      neuf.format = (static_cast<uint8_t>(octets[debut]) << 8) | static_cast<uint8_t>(octets[debut + 1]);
      entete = true;
      // No time can be read from a file that gives no ticks a quarter note.
      if (octets[debut + 4] == 0 && octets[debut + 5] == 0) {
        if (echec) echec->divisionNulle = true;
        return refus(debut + 4);
      }
    } else if (type == "MTrk") {
      if (neuf.chunks.size() == FichierMidiPas::kMaxChunks) {
        // Too many tracks: how many there are, as far as the lengths lead.
        if (echec) echec->pistes = neuf.chunks.size() + compterChunksPiste(octets, pos);
        return refus(pos);
      }
      neuf.chunks.emplace_back();
      CurseurMidi c(octets, debut, fin);
      if (!lireChunk(c, neuf.chunks.back(), neuf.notes, neuf.armature)) return refus(c.position());
    }
    pos = fin;
  }
  if (!entete) return refus(0);
  f = std::move(neuf);
  return true;
}

size_t compterChunksPiste(std::string_view octets, size_t debut) {
  size_t n = 0;
  for (size_t q = std::min(debut, octets.size()); octets.size() - q >= 8;) {
    n += octets.substr(q, 4) == "MTrk";
    const uint32_t longueur = grandBoutiste(octets, q + 4);
    if (longueur > octets.size() - q - 8) break;
    q += 8 + longueur;
  }
  return n;
}

}  // namespace pitch
