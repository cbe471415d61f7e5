/*
 * Switches the program's texts between the French fill and a Dutch or English file in the program
 * folder. A language number selects the route: 0 refills the table at once, while 1 and 2 check,
 * read and parse their file before anything in the App changes. A successful switch follows one
 * order: the table, then Langue, then Traduire to redo the captions. Another number returns false
 * and changes nothing.
 */
#include "app/Languages.h"

#include <cerrno>
#include <filesystem>

#include "app/App.h"
#include "context/LectureTraduction.h"
#include "common/SafeFile.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The not-found message is spelled out here in the language asked for, because app.texts still
// holds the previous one when it is shown.
struct FichierLangue {
  const char* nom;
  int langue;
  const char* titre;  // of the not-found message
  const char* ligne1;
  const char* ligne2;
  const char* ligne3;
};

constexpr FichierLangue kNeerlandais{"TlxTaal.nl", 1, "Onderschriften in het Nederlands zoeken",
                                     "Wij zoeken TlxTaal.nl in ", "Werd niet gevonden.",
                                     "De vertaling gaat niet door. "};
constexpr FichierLangue kAnglais{"TlxTaal.uk", 2, "English captions", "We are looking for TlxTaal.uk in ",
                                 "We have not found it.", "We will not make the translation. "};

bool chargerFichier(App& app, const FichierLangue& f) {
  const std::string dossier = plat::Paths::withSlash(app.svc.paths.programDir);
  const fs::path chemin = app.svc.paths.programDir / f.nom;
  std::error_code ec;
  // An error while looking counts as absent, and so does a folder bearing the file's name.
  const bool present = fs::exists(chemin, ec) && !ec && !fs::is_directory(chemin, ec);
  if (!present) {
    app.svc.dialogs.message(std::string(f.ligne1) + dossier + "\r\n" + f.ligne2 + "\r\n" + f.ligne3,
                            plat::Buttons::OK, f.titre);
    return false;
  }
  std::error_code lecture;
  std::optional<std::string> bytes;
  LectureTraduction t;
  {
    plat::BusyCursor sablier(app.svc.dialogs);
    bytes = tl::readWholeFile(chemin, &lecture);
    if (bytes) t = lireTraduction(*bytes);
  }
  if (!bytes || !t.complete()) {
    const int err = lecture.value();
    // The error code matters only when no bytes came back. Bytes that parse to an incomplete table
    // take the other branch, which names the path.
    if (!bytes && (err == EIO || err == ENXIO || err == ENODEV || err == ENOMEDIUM))
      app.svc.dialogs.message(app.texts[64] + "\r\n" + app.texts[65], plat::Buttons::OK, "");
    else
      app.svc.dialogs.message(app.texts[66] + chemin.string(), plat::Buttons::OK);
    return false;
  }
  // Entries that the French fill leaves alone are replaced as well; the
  // table changes only now that all 1139 items were read.
  app.texts.replaceAll(std::move(t.entrees));
  app.Langue = f.langue;
  app.Traduire();
  return true;
}

}  // namespace

void Taal_F(App& app) {
  app.texts.Babel();
  app.Langue = 0;
  app.Traduire();
}

bool Taal_N(App& app) { return chargerFichier(app, kNeerlandais); }
bool Taal_UK(App& app) { return chargerFichier(app, kAnglais); }

bool changerLangue(App& app, int langue) {
  switch (langue) {
    case 0: Taal_F(app); return true;
    case 1: return Taal_N(app);
    case 2: return Taal_UK(app);
    default: return false;
  }
}

}  // namespace app
