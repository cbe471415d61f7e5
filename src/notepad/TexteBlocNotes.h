// Notepad texts: the bytes of a text typed in any editor, decoded, and its
// items. Linux editors save UTF-8, older ones Windows-1252: a text that is
// valid UTF-8 as a whole is read as UTF-8 (a byte-order mark dropped), any
// other as Windows-1252, and a text is written back in the encoding it was
// read in. In memory every text is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notepad {

enum class Encodage { Windows1252, Utf8 };

// The text of `octets` in UTF-8; `encodage` receives how it was stored.
std::string decoderTexte(std::string_view octets, Encodage& encodage);
// `texte` (UTF-8) stored in `encodage`.
std::string encoderTexte(std::string_view texte, Encodage encodage);
// The bytes of a Notepad text: a file whose name ends in "txt" (any case);
// nothing for another name or a file that cannot be read.
std::optional<std::string> lireFichierTexte(const std::string& chemin);

// The items of a Notepad text. An item ends at a comma or a line end (CR LF,
// LF or CR) and loses the blanks round it. A line in double quotes is one
// item without its quotes, commas included; a quote not closed on its line
// ends at the line end.
class LecteurItems {
 public:
  explicit LecteurItems(std::string texte) : texte_(std::move(texte)) {}
  // The next item; nullopt once the text is read.
  std::optional<std::string> suivant();
  // Whether the whole text is read.
  bool fin() const { return pos_ >= texte_.size(); }

 private:
  std::string texte_;
  size_t pos_ = 0;
};

// One item line of a written text: `valeur` between double quotes, CR LF.
// A double quote inside would end the item early: it becomes an apostrophe.
void ajouterLigneEntreGuillemets(std::string& sortie, std::string_view valeur);

}  // namespace notepad
