// The line scrambler of the velocity work file (and of the performance
// file): every character of a line is shifted by one digit of a five-digit
// key, the line is written backwards, and the characters that would break a
// quoted item are written unchanged behind an escape byte. It works on
// Windows-1252 bytes, which are written raw: a shifted byte may be one that
// Windows-1252 leaves undefined.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velocities {

// The two five-letter words that begin the scrambled header line. Ten
// characters, two passes of the key: the text after them starts again at the
// key's first digit.
inline constexpr std::string_view kMotsMarqueurs = "VeloxLento";
inline constexpr size_t kLongueurCle = 5;
// Key digits run from 4 to 9: with no digit 3, a line feed never shifts
// into a carriage return, so an escaped byte is never a line end.
inline constexpr char kChiffreCleMin = '4';
inline constexpr char kChiffreCleMax = '9';
// Bytes above this are written unchanged (behind the escape byte): no
// shifted byte leaves the 8-bit range.
inline constexpr unsigned kLimiteBrouillage = 255 - (kChiffreCleMax - '0');
// Marks the next byte as written unchanged. A control byte no text holds;
// no byte shifted by a key digit can become it.
inline constexpr unsigned char kEchappement = 0x01;

// Added to the row count and to the route row count of a *.Qvx (the same
// number in both).
inline constexpr int32_t kDecalageComptesQvx = 7919;
// The origin marks of a *.Qvx: three pairs of note-off lines (melody "FMn",
// accompaniment "FAn") of track 0 with velocity 0 and duration 0, a form no
// table row gives (a row's note-off always has velocity 64). Each pair is on
// its own pitch: the three highest pitches at or below kPitchMarqueQvx that
// no note of the song uses.
inline constexpr int32_t kPairesMarqueQvx = 3;
inline constexpr int32_t kPitchMarqueQvx = 120;
inline constexpr std::string_view kPisteMarqueQvx = "0";
inline constexpr std::string_view kVelociteMarqueQvx = "0";
inline constexpr std::string_view kDureeMarqueQvx = "0";

// Whether `cle` is five digits of the key range.
bool cleValide(std::string_view cle);
// A key drawn at random.
std::string tirerCle();

// Scrambles one line in place (an empty line becomes "0" first). The result
// never holds a double quote, a carriage return or a line feed. False, with
// the line unchanged, when the key is not valid.
bool BrouillerA1(std::string& ligne, std::string_view cle);
// The same, appending the scrambled line to `sortie`.
bool brouillerVers(std::string& sortie, std::string_view ligne, std::string_view cle);
// Undoes BrouillerA1 in place. Any bytes give some line; false, with the
// line unchanged, when the key is not valid.
bool ExtraireA1(std::string& ligne, std::string_view cle);

// The header test: the key with which `entete` (the scrambled header line,
// as read) begins with the marker words; nullopt when it does not (a plain
// file), which every line shorter than the marker words is.
std::optional<std::string> cleEntete(std::string_view entete);

}  // namespace velocities
