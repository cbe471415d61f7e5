// The Qt modules (platform/ChargeurModule.h): the audio output of the spoken
// names through Qt Multimedia (libtrelludio_voix.so) and printing through Qt
// Print Support (libtrelludio_impression.so), loaded at their first use. Each
// entry takes the caller's version and answers only its own.
#pragma once
#include "platform/qt/QtWavePlayer.h"

namespace plat {

inline constexpr int kVersionModulesQt = 1;
inline constexpr const char* kFichierModuleVoix = "libtrelludio_voix.so";
inline constexpr const char* kEntreeModuleVoix = "trelludio_voix_sortie";
inline constexpr const char* kFichierModuleImpression = "libtrelludio_impression.so";
inline constexpr const char* kEntreeModuleImpression = "trelludio_imprimer";

// The default audio output of Qt Multimedia (the caller owns it); null for
// another version.
using EntreeModuleVoix = SliceOutput* (*)(int version);
// Prints `texte` (UTF-8) on the default printer, or into the PDF file `pdf`
// when it is not empty: a Dialogs::PrintResult; -1 for another version.
using EntreeModuleImpression = int (*)(int version, const char* texte, const char* pdf);

}  // namespace plat

extern "C" plat::SliceOutput* trelludio_voix_sortie(int version);
extern "C" int trelludio_imprimer(int version, const char* texte, const char* pdf);
