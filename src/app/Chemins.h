// Path helpers of the file handlers, on "/" paths. No Qt.
#pragma once
#include <string>

namespace app {

// The part of `chemin` up to and including its last "/"; "" without one.
std::string dossierDe(const std::string& chemin);
// Splits the full path in `nomFichier`: `dossierFichier` takes the part up to
// and including the last "/" (unchanged when there is none); `nomFichier`
// keeps what follows without its extension (tl::bareName).
void nomEtWeg(std::string& nomFichier, std::string& dossierFichier);
// What follows the last "/"; a text without "/" stays as it is.
void rienQueLeNom(std::string& texte);
// The part before the last "/" (without it); "" when there is none.
std::string horsFilename(const std::string& chemin);
// The folder the file dialogs start in when none is known yet: the home
// folder when it exists, else "/".
std::string premierDossier(const std::string& dossierFichier, const std::string& home);

}  // namespace app
