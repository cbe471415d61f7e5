// The piano work file *.Pia: the score name, the keyboard's extreme notes,
// every track's key codes and the bar marks of each track, one value per
// line. Qt-free; the reader builds a new recording and hands it over only
// when the whole file was read.
#pragma once
#include <string>

#include "pitch/EnregistrementPiano.h"

namespace pitch {

struct FichierPia {
  std::string NomPartition;
  bool avecExtremes = false;  // the file names its extreme notes
  int NoteExtremeBasse = 0, NoteExtremeHaute = 0;
  int NbrePistes = 1;
  EnregistrementPiano enr;
};

}  // namespace pitch
