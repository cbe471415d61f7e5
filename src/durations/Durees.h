// The durations subsystem's object: the bar numbering (labels, bar index,
// the bar count) and the listening values of the last file read, with the
// opening and saving of *.Dur files around the song in hand.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include "common/Song.h"
#include "durations/BarNumbering.h"
#include "durations/FichierDurees.h"

namespace app {
class Context;
}

namespace durations {

class Durees {
 public:
  BarNumbering mesures;
  EcouteLue ecoute;

  // Reads `chemin` into a new song and, only when the whole file was read,
  // swaps it in for `enMain`, keeps the file's listening values waiting,
  // numbers the bars (on the durations screen, through `grille`) and clears
  // Modifie. `lu` keeps what the file holds besides the song (error-list
  // path, Notepad column, score name, flats or sharps, cursor row). On
  // failure `enMain` and this object are left as they were, and `ou` tells
  // where the reading stopped.
  LectureDurees ouvrir(const std::filesystem::path& chemin, tl::Song& enMain, FichierDurees& lu, Contexte c,
                       GrillePort& grille, EndroitDurees* ou = nullptr);

  // Writes the song, with the file's listening values while the listening
  // set-up has not applied them. Clears Modifie only when the file was
  // written; on failure the target is left as it was and Modifie kept.
  bool enregistrer(const std::filesystem::path& chemin, tl::Song& s, EcritureDurees e, std::error_code* ec = nullptr);
};

// The message of a *.Dur at `chemin` that was not read: the file error, or
// what was wrong with its content and that the work in hand has not changed.
void direLectureRefusee(app::Context& a, const std::string& chemin, LectureDurees r, const EndroitDurees& ou);

}  // namespace durations
