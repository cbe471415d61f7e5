#include "velocities/Brouilleur.h"

#include <algorithm>
#include <random>

namespace velocities {

namespace {

constexpr unsigned kGuillemet = '"', kRetour = '\r', kSaut = '\n';

// Bytes a quoted item cannot hold.
constexpr bool horsItem(unsigned octet) { return octet == kGuillemet || octet == kRetour || octet == kSaut; }
// Bytes a shifted byte must not become.
constexpr bool interdit(unsigned octet) { return horsItem(octet) || octet == kEchappement; }

// Whether byte c, at a key digit d, is written unchanged behind the escape.
constexpr bool echappe(unsigned c, unsigned d) { return c > kLimiteBrouillage || interdit(c + d); }

// Every byte at every digit: nothing written is a quote or a line end, and a
// shifted byte is never the escape.
constexpr bool sortieSure() {
  for (unsigned d = kChiffreCleMin - '0'; d <= unsigned(kChiffreCleMax - '0'); ++d)
    for (unsigned c = 0; c < 256; ++c) {
      if (echappe(c, d) ? horsItem(c) : (c + d > 255 || interdit(c + d))) return false;
    }
  return kChiffreCleMin > '0';
}
static_assert(sortieSure());

// The marker words never need the escape, so the header test can read the
// key from them.
constexpr bool marqueursSansEchappement() {
  for (char m : kMotsMarqueurs)
    for (unsigned d = kChiffreCleMin - '0'; d <= unsigned(kChiffreCleMax - '0'); ++d)
      if (echappe(static_cast<unsigned char>(m), d)) return false;
  return kMotsMarqueurs.size() == 2 * kLongueurCle;
}
static_assert(marqueursSansEchappement());

}  // namespace

bool cleValide(std::string_view cle) {
  return cle.size() == kLongueurCle &&
         std::all_of(cle.begin(), cle.end(), [](char c) { return c >= kChiffreCleMin && c <= kChiffreCleMax; });
}

std::string tirerCle() {
  std::random_device source;
  std::uniform_int_distribution<int> chiffre(kChiffreCleMin, kChiffreCleMax);
  std::string cle(kLongueurCle, kChiffreCleMin);
  for (char& c : cle) c = static_cast<char>(chiffre(source));
  return cle;
}

bool brouillerVers(std::string& sortie, std::string_view ligne, std::string_view cle) {
  if (!cleValide(cle)) return false;
  if (ligne.empty()) ligne = "0";
  const size_t debut = sortie.size();
  size_t position = 0;  // one key position per plain character
  for (char car : ligne) {
    const unsigned c = static_cast<unsigned char>(car);
    const unsigned d = static_cast<unsigned>(cle[position] - '0');
    position = position + 1 == kLongueurCle ? 0 : position + 1;
    if (echappe(c, d)) {
      sortie += static_cast<char>(kEchappement);
      sortie += car;
    } else {
      sortie += static_cast<char>(c + d);
    }
  }
  std::reverse(sortie.begin() + static_cast<std::ptrdiff_t>(debut), sortie.end());
  return true;
}

bool BrouillerA1(std::string& ligne, std::string_view cle) {
  std::string brouillee;
  brouillee.reserve(ligne.size() + 8);
  if (!brouillerVers(brouillee, ligne, cle)) return false;
  ligne = std::move(brouillee);
  return true;
}

bool ExtraireA1(std::string& ligne, std::string_view cle) {
  if (!cleValide(cle)) return false;
  std::reverse(ligne.begin(), ligne.end());
  size_t lu = 0, ecrit = 0, position = 0;
  while (lu < ligne.size()) {
    const unsigned d = static_cast<unsigned>(cle[position] - '0');
    position = position + 1 == kLongueurCle ? 0 : position + 1;
    const unsigned c = static_cast<unsigned char>(ligne[lu++]);
    if (c == kEchappement) {
      // An escape at the very end of a damaged line stands for nothing.
      if (lu < ligne.size()) ligne[ecrit++] = ligne[lu++];
    } else {
      ligne[ecrit++] = static_cast<char>((c - d) & 0xFF);
    }
  }
  ligne.resize(ecrit);
  return true;
}

std::optional<std::string> cleEntete(std::string_view entete) {
  if (entete.size() < kMotsMarqueurs.size()) return std::nullopt;
  // The line is written backwards: its last byte is the first marker letter.
  auto lu = [&](size_t i) { return static_cast<int>(static_cast<unsigned char>(entete[entete.size() - 1 - i])); };
  std::string cle(kLongueurCle, '0');
  for (size_t i = 0; i < kLongueurCle; ++i) {
    const int d = lu(i) - static_cast<unsigned char>(kMotsMarqueurs[i]);
    if (d < kChiffreCleMin - '0' || d > kChiffreCleMax - '0') return std::nullopt;
    cle[i] = static_cast<char>('0' + d);
  }
  for (size_t i = 0; i < kLongueurCle; ++i)
    if (lu(kLongueurCle + i) - (cle[i] - '0') != static_cast<unsigned char>(kMotsMarqueurs[kLongueurCle + i]))
      return std::nullopt;
  return cle;
}

}  // namespace velocities
