// The piano work file *.Pia: the score name, the keyboard's extreme notes,
// every track's key codes and the bar marks of each track, one value per
// line. Qt-free; the reader builds a new recording and hands it over only
// when the whole file was read.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "pitch/EnregistrementPiano.h"

namespace pitch {

// The marks of the file's layout.
inline constexpr int32_t EtiquetteFormatPia = 37273728;  // the score name follows
inline constexpr int32_t EtiquetteExtremes = 25125169;   // the two extreme notes follow
inline constexpr int32_t MarqueFinPiste = -31200;        // the end of a track's codes
inline constexpr int32_t FinPistes = -554432;            // the end of the codes
inline constexpr int32_t FinBarresPiste = -272727;       // the end of a track's marks
inline constexpr int32_t FinBarres = -282828;            // the end of the marks

// Tracks a file may hold, the free one included: one more than the bar
// tables have room for.
inline constexpr int kMaxPistesPia = EnregistrementPiano::kPistesMarques + 1;

struct FichierPia {
  std::string NomPartition;
  bool avecNomPartition = false;  // the file names its score
  bool avecExtremes = false;      // the file names its extreme notes
  int NoteExtremeBasse = 0, NoteExtremeHaute = 0;
  int NbrePistes = 1;
  EnregistrementPiano enr;
  // Where recording resumes after reading: the last recorded track (the
  // first when there is none), at its last mark and that mark's bar (bar 1
  // when the track has no mark).
  int PisteCourante = 1;
  int32_t IndexBarre = 1;
  int32_t NumeroMesure = 1;
};

enum class LecturePia {
  Ok,
  Illisible,    // the file could not be opened or read
  Vide,         // no item at all
  PasTexte,     // a byte no text holds: another kind of file
  Tronque,      // the file ends inside the codes or inside the bar section
  Invalide,     // a value that is no number, or out of its range
  HorsLimites,  // more tracks, codes or marks than the tables hold
};

// Where a reading that failed stopped.
struct EndroitPia {
  int64_t item = 0;  // the item (from 1) being read
  size_t octet = 0;  // PasTexte: the first byte no text holds (from 0)
};

// Parses the bytes of a *.Pia into a new object that replaces `f` on
// success; on failure `f` is left as it was and `ou` tells where the
// reading stopped.
LecturePia lirePia(std::string_view octets, FichierPia& f, EndroitPia* ou = nullptr);
LecturePia lireFichierPia(const std::filesystem::path& chemin, FichierPia& f, std::error_code* ec = nullptr,
                          EndroitPia* ou = nullptr);

// The file's bytes: the score name, the extreme notes, the codes of tracks
// 1 to NbrePistes, and the marks of tracks 1 to NbrePistes - 1.
std::string ecrirePia(const FichierPia& f);
// Written through a temporary file: false (the old file as it was) when
// the file could not be written or holds more tracks than a file may.
bool enregistrerPia(const std::filesystem::path& chemin, const FichierPia& f, std::error_code* ec = nullptr);

// The path a save writes: the chosen name with ".Pia" in place of its
// extension (tl::withOwnExtension). `avertir` is set when that is not the
// name chosen (the user is told the name written).
std::string cheminPia(const std::string& choisi, bool* avertir = nullptr);

}  // namespace pitch
