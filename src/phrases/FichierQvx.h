// The performance file *.Qvx: what the player program reads to play the song
// (written only). The file's content is built by Qt-free functions over the
// song table and the output velocities and durations the command computed;
// FichierQvx::TerminerHD asks for title, instrumentation, author and file
// name and writes it through a temporary file. Layout: docs/FORMAT-QVX.md.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/OpenSave.h"

namespace tl {
struct Song;
class TableGrille;
}  // namespace tl

namespace phrases {

class Phrases;

// What the writer asks of the main window.
class FenetreQvx {
 public:
  virtual ~FenetreQvx() = default;
  // The program's open or save dialog, in the folder of the last *.Wek or
  // *.Qvx: the path chosen, "" when cancelled. Saving, `ecrit` gives the
  // path written for the one chosen: the file the user is asked to replace.
  virtual std::string dialogueFichier(const std::string& titre, const std::string& bouton, const std::string& filtre,
                                      const std::string& nom, bool enregistrer, plat::WrittenPath ecrit = {}) = 0;
  // The *.Wek saved again, with its own save dialog.
  virtual void enregistrerWek() = 0;
  // The name of the work file in hand (a path, or "" none).
  virtual std::string nomFichier() const = 0;
  // The folder of the last *.Wek or *.Qvx written.
  virtual void dossierQvx(const std::string& dossier) = 0;
  // The start screen; the song is emptied.
  virtual void ecranDepart() = 0;
};

// What the file is written from. Texts are UTF-8; the file is Windows-1252.
struct ContenuQvx {
  const tl::Song* song = nullptr;                      // table, rows, route, title, author
  const std::vector<int16_t>* VeloSortie = nullptr;    // per row, from 1
  const std::vector<int32_t>* DureeCalculee = nullptr; // per row, from 1
  std::string Instrumentation;
  bool ParcoursEtoile = false;
};

// The bytes of the file; every line from the third scrambled with `cle`.
std::string ecrireQvx(const ContenuQvx& c, std::string_view cle);

// The route row count (before the count offset).
int32_t compteLignesParcours(const tl::Song& s);
// The velocity bounds line: 20 characters.
std::string ligneBornesVelocite(const tl::Song& s, const std::vector<int16_t>& veloSortie);
// The pitches of the origin marks: the highest at or below kPitchMarqueQvx
// that no note row uses.
std::array<int32_t, 3> pitchesMarque(const tl::Song& s);

// Values computed per row before the rows are put in order; each moves with
// its row. Either may be null.
struct ValeursLignes {
  std::vector<int16_t>* VeloSortie = nullptr;     // per row, from 1
  std::vector<int32_t>* DureeCalculee = nullptr;  // per row, from 1
};

// Marker rows around phrase starts: in each group of rows sounding at one
// instant, the bar line, the last time signature and the last key
// signature that come before the group's last phrase start move after it.
// Rows move with their marks and with their `valeurs`; note-off references
// and row numbers held in marks follow the rows.
void ordonnerMarqueurs(tl::Song& s, const ValeursLignes& valeurs);
// "F1E!!", "F1E?", "F1E??" written back as "F1E".
void simplifierBarres(tl::Song& s);

// The path written: the chosen name with ".Qvx" in place of its extension
// (tl::withOwnExtension). `avertir` is set when that is not the name chosen.
std::string cheminQvx(const std::string& choisi, bool* avertir = nullptr);

// Characters of a UTF-8 text as the file counts them (Windows-1252).
size_t longueurQvx(std::string_view texte);

class FichierQvx {
 public:
  explicit FichierQvx(Phrases& p) : p_(p) {}

  // The writer at the end of the command: marker rows ordered, title,
  // instrumentation and author asked, the *.Wek saved again when they
  // changed, the file name asked, the file written, the start screen.
  // Cancelled at the title or author: ValeurRelais -1 and back on the
  // velocities screen; cancelled file dialog: nothing written, the table
  // kept. The file could not be written: text 250, the song kept.
  void TerminerHD();

  // Outcome of the last TerminerHD.
  enum class Issue { Ecrit, AnnuleTitre, AnnuleFichier, Echec };
  Issue issue = Issue::Ecrit;

 private:
  Phrases& p_;
  // The title of another song (its *.Wek): false when its dialog was cancelled.
  bool reprendreTitre();
  // An input box asked again while the answer holds a double quote or is
  // longer than `limite` characters; "" when cancelled.
  std::string demanderTexte(int invite, int guillemet1, int guillemet2, int long1, int long2, size_t limite,
                            const std::string& propose);
};

}  // namespace phrases
