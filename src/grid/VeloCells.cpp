#include "grid/VeloCells.h"

#include <algorithm>

#include "common/Text.h"

namespace grid {

namespace {

// The kinds of cell of the velocities table.
enum class Genre {
  Texte,     // Fct, and the Note of rows other than "FI": any character, nothing kept
  Piste,     // digits, nothing kept
  Libre,     // the Note of an "FI" row: free text
  Nombre,    // Durée, Velo, Tempo
  Accent,    // Velo%
  Armature,  // Velo% of an "FArm" row
  Positif,   // Velo% and Durée of an "FMes" row, Velo% of an "FI" row: 1 or more
  Aucun,     // outside the table's columns
};

Genre genre(int colonne, std::string_view fct) {
  fct = tl::trim(fct);
  switch (colonne) {
    case 1: return Genre::Piste;
    case 2: return Genre::Texte;
    case 3: return fct == "FI" ? Genre::Libre : Genre::Texte;
    case 4: return fct == "FArm" ? Genre::Armature : fct == "FMes" || fct == "FI" ? Genre::Positif : Genre::Accent;
    case 5: return fct == "FMes" ? Genre::Positif : Genre::Nombre;
    case 6:
    case 7: return Genre::Nombre;
    default: return Genre::Aucun;
  }
}

bool chiffres(std::string_view t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool controle(std::string_view t) {
  return std::any_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 127; });
}

// Digits written without their leading zeros ("0" for zeros only).
std::string sansZeros(std::string_view t) {
  const size_t p = t.find_first_not_of('0');
  return p == std::string_view::npos ? std::string("0") : std::string(t.substr(p));
}

}  // namespace

bool texteAdmisVelocites(std::string_view t, int colonne, std::string_view fct) {
  if (controle(t)) return false;
  switch (genre(colonne, fct)) {
    case Genre::Piste:
    case Genre::Nombre:
    case Genre::Positif: return chiffres(t);
    case Genre::Accent:
      if (!t.empty() && t[0] == '-') t.remove_prefix(1);
      return chiffres(t);
    case Genre::Armature:
      if (!t.empty() && (t[0] == '#' || t[0] == 'b')) t.remove_prefix(1);
      return chiffres(t);
    case Genre::Texte:
    case Genre::Libre: return true;
    case Genre::Aucun: return false;
  }
  return false;
}

std::optional<std::string> valeurCelluleVelocites(std::string_view t, int colonne, std::string_view fct) {
  if (!texteAdmisVelocites(t, colonne, fct)) return std::nullopt;
  switch (genre(colonne, fct)) {
    case Genre::Libre: return std::string(tl::trimLeft(t));
    case Genre::Nombre:
      if (t.empty()) return std::nullopt;
      return sansZeros(t);
    case Genre::Accent: {
      const bool moins = !t.empty() && t[0] == '-';
      if (moins) t.remove_prefix(1);
      if (t.empty()) return std::nullopt;
      const std::string n = sansZeros(t);
      return moins && n != "0" ? "-" + n : n;
    }
    case Genre::Armature: {
      if (t.size() < 2 || (t[0] != '#' && t[0] != 'b')) return std::nullopt;
      const std::string n = sansZeros(t.substr(1));
      if (n.size() != 1 || n[0] > '7' || (t[0] == 'b' && n == "0")) return std::nullopt;
      return t[0] + n;
    }
    case Genre::Positif:
      if (t.empty() || sansZeros(t) == "0") return std::nullopt;
      return sansZeros(t);
    case Genre::Texte:
    case Genre::Piste:
    case Genre::Aucun: return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> valeurNouvelleFonction(int colonne, std::string_view avant, std::string_view apres,
                                                  std::string_view valeur) {
  avant = tl::trim(avant);
  apres = tl::trim(apres);
  if (avant == apres) return std::nullopt;
  auto pedale = [](std::string_view fct) { return fct == "Ped" || fct == "Ped*"; };
  if (colonne == 3) {
    // A pedal's kind, 1 to 3, is no note nor text of another kind.
    const std::string_view v = tl::trim(valeur);
    const bool typePedale = v.size() == 1 && v[0] >= '1' && v[0] <= '3';
    if (pedale(avant) && !pedale(apres) && typePedale) return std::string();
    return std::nullopt;
  }
  if (colonne != 4 && colonne != 5) return std::nullopt;
  if (apres == "FMes") return "4";
  if (apres == "FArm") return colonne == 4 ? "#0" : avant == "FMes" ? std::optional<std::string>("0") : std::nullopt;
  std::optional<std::string> nouvelle;
  if (avant == "FMes" || (avant == "FArm" && colonne == 4)) nouvelle = "0";
  // An "FI" row's value is 1 or more: a positive accent stays, any other
  // text gives 1.
  if (apres == "FI" && colonne == 4) {
    const std::string garde = nouvelle.value_or(std::string(tl::trim(valeur)));
    if (valeurCelluleVelocites(garde, 4, apres) != garde) return "1";
  }
  return nouvelle;
}

}  // namespace grid
