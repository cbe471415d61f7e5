/*
 * Carries settings between App and the settings file, and keeps the recent-file lists and the file
 * in hand of each kind. Reading and writing both start from a snapshot of App, so what the file
 * does not supply keeps its present value. A click on a recent item leaves a request in
 * OuvertureRecent and IndexRecent, then runs an open handler; prendreCheminRecent turns that
 * request into a path and clears it.
 */
#include "app/Settings.h"

#include <QString>
#include <filesystem>

#include "app/App.h"
#include "app/ReglagesFichier.h"
#include "common/FileNames.h"
#include "common/SafeFile.h"

namespace app {

namespace fs = std::filesystem;

namespace {

fs::path cheminReglages(const App& app) { return app.svc.paths.settingsDir / "Trelludio.lyr"; }

ReglagesFichier reglagesDepuisApp(const App& app) {
  ReglagesFichier r;
  r.Langue = static_cast<int16_t>(app.Langue);
  r.MidiOutPret = app.midiOut.MidiOutPret;
  r.NumMidiIn = app.midiOut.NumMidiIn;
  r.NumMidiOut = app.midiOut.NumMidiOut;
  r.DossierFichier = app.DossierFichier;
  r.NoteExtremeBasse = app.etatPiano.NoteExtremeBasse;
  r.NoteExtremeHaute = app.etatPiano.NoteExtremeHaute;
  r.Recents = app.Recents;
  r.DerniereImageAccueil = app.DerniereImageAccueil;
  r.ReglagesPhrases = app.ReglagesPhrases;
  return r;
}

// Goes through QString so that case is also ignored in accented letters. Separators are compared
// as they stand: "a/b" and "a\b" count as two paths.
bool memeChemin(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

void OuvrirLyr(App& app) {
  if (app.ReglagesLus) return;
  app.ReglagesLus = true;  // a failed read is not repeated in this run
  std::optional<std::string> bytes = tl::readWholeFile(cheminReglages(app));
  if (!bytes || bytes->empty()) return;
  ReglagesFichier r = reglagesDepuisApp(app);
  // The result counts the items read in file order, so each test below guards one item. A file
  // that ends after three items sets the language and the first two MIDI values and leaves the
  // rest of App alone.
  const int lus = lireReglagesFichier(*bytes, r);
  if (lus >= 1) app.Langue = r.Langue;
  if (lus >= 2) app.midiOut.MidiOutPret = r.MidiOutPret;
  if (lus >= 3) {
    app.midiOut.NumMidiIn = r.NumMidiIn;
    // The number is kept even when no input is present; the device itself is switched only for a
    // present input and a number that is not negative.
    if (app.midiOut.MidiInPresent && r.NumMidiIn >= 0) app.svc.midiIn.setCurrentDevice(r.NumMidiIn);
  }
  if (lus >= 4) app.midiOut.NumMidiOut = r.NumMidiOut;
  if (lus >= 5) app.DossierFichier = r.DossierFichier;
  if (lus >= 6) app.etatPiano.NoteExtremeBasse = app.etatPiano.BorneBasse = r.NoteExtremeBasse;
  if (lus >= 7) {
    app.etatPiano.NoteExtremeHaute = app.etatPiano.BorneHaute = r.NoteExtremeHaute;
    // Zero stands for a note not yet known, so both ends must be nonzero. The low note was set
    // just above, since seven items read implies six.
    app.etatPiano.NotesExtremesConnues = app.etatPiano.NoteExtremeBasse != 0 && app.etatPiano.NoteExtremeHaute != 0;
  }
  app.Recents = r.Recents;  // entries not reached keep their values
  // Seven items come first, then five lists of four paths (items 8 to 27), which makes the picture
  // number item 28.
  if (lus >= 28) app.DerniereImageAccueil = r.DerniereImageAccueil;
  // The phrases screen's settings (item 29) start empty in every run: they
  // are written at closing, never taken back.
}

bool EnregistrerLyr(App& app) {
  const fs::path chemin = cheminReglages(app);
  ReglagesFichier r = reglagesDepuisApp(app);
  // A text that one item cannot hold keeps what the file holds now.
  ReglagesFichier ancien;
  // Without a readable file, ancien keeps its default values, and those are what garder falls back
  // on.
  if (std::optional<std::string> b = tl::readWholeFile(chemin)) lireReglagesFichier(*b, ancien);
  // Tries the new text, then the one from the file, then an empty text, so whatever is left in
  // nouveau can be stored as one item.
  auto garder = [](std::string& nouveau, const std::string& avant) {
    if (!texteStockable(nouveau)) nouveau = texteStockable(avant) ? avant : std::string();
  };
  garder(r.DossierFichier, ancien.DossierFichier);
  for (size_t l = 0; l < r.Recents.size(); ++l)
    for (size_t e = 0; e < r.Recents[l].size(); ++e) garder(r.Recents[l][e], ancien.Recents[l][e]);
  garder(r.ReglagesPhrases, ancien.ReglagesPhrases);
  std::error_code ec;
  // The error code keeps this call from throwing; a folder that could not be made shows up as a
  // failed write below.
  fs::create_directories(app.svc.paths.settingsDir, ec);
  return tl::writeFileAtomically(chemin, ecrireReglagesFichier(r));
}

void avancerRecent(std::array<std::string, 4>& liste, const std::string& chemin) {
  if (chemin.empty() || !texteStockable(chemin)) return;
  size_t n = liste.size() - 1;  // not found: the last entry is dropped
  std::string premier = chemin;
  for (size_t i = 0; i < liste.size(); ++i) {
    if (memeChemin(liste[i], chemin)) {
      n = i;
      premier = liste[i];  // the entry as it was stored
      break;
    }
  }
  // Runs from the back so that no entry is overwritten before it is copied. With A, B, C, D,
  // asking for C gives n = 2 and C, A, B, D; a new E gives n = 3 and E, A, B, C. The front entry
  // was copied into premier because the shift overwrites its old place.
  for (size_t i = n; i > 0; --i) liste[i] = liste[i - 1];
  liste[0] = premier;
}

void ajouterRecent(App& app, int liste, const std::string& chemin) {
  if (liste < 0 || liste >= static_cast<int>(app.Recents.size())) return;
  avancerRecent(app.Recents[static_cast<size_t>(liste)], chemin);
  // Set even when the list refused the path as not storable: the file is still the one being
  // worked on.
  if (!chemin.empty()) app.FichiersEnMain[static_cast<size_t>(liste)] = chemin;
}

std::string fichierEnMain(const App& app, int liste) {
  if (liste < 0 || liste >= static_cast<int>(app.FichiersEnMain.size())) return {};
  return app.FichiersEnMain[static_cast<size_t>(liste)];
}

void oublierFichierEnMain(App& app, int liste) {
  if (liste < 0 || liste >= static_cast<int>(app.FichiersEnMain.size())) return;
  app.FichiersEnMain[static_cast<size_t>(liste)].clear();
}

// The three KeyPC screens share one list. Callers must test for -1 before using the result as an
// index.
int listeRecentsEcran(int ecran) {
  switch (ecran) {
    case EcranSaisiePiano: return App::RecentsPia;
    case EcranDurees: return App::RecentsDur;
    case EcranVelocites: return App::RecentsWek;
    case EcranKeyPCNotes: case EcranKeyPCOctaves: case EcranKeyPCAccords: return App::RecentsKey;
    // The recent *.sca files listed on the mouse-entry screen
    case EcranSaisieSouris: return App::RecentsPartition;
    default: return -1;
  }
}

std::string nomNu(const std::string& chemin) {
  size_t debut = chemin.find_last_of("/\\");
  // Either kind of slash ends the folder part. For "songs\Valse.pia" the last one is at 5, so the
  // name starts at 6 and "Valse" remains.
  debut = debut == std::string::npos ? 0 : debut + 1;
  return tl::bareName(std::string_view(chemin).substr(debut));
}

void MontrerRecents(App& app, int liste) {
  // All four items are cleared first, so a shorter list leaves no captions from the one shown
  // before.
  for (int i = 0; i <= 3; ++i) {
    if (plat::MenuItem* it = app.form.findMenu("mnuFichierRecent", i)) {
      it->visible = false;
      it->caption.clear();
    }
  }
  int montres = 0;
  if (liste >= 0 && liste < static_cast<int>(app.Recents.size())) {
    for (const std::string& entree : app.Recents[static_cast<size_t>(liste)]) {
      if (entree.empty()) continue;
      if (plat::MenuItem* it = app.form.findMenu("mnuFichierRecent", montres)) {
        it->caption = std::to_string(montres + 1) + "  " + nomNu(entree);
        it->visible = true;
      }
      // Counts shown entries, not places: with "", A, "", B the items read 1 for A and 2 for B.
      // mnuFichierRecentClick relies on this same numbering.
      ++montres;
    }
  }
  app.form.menu("mnuBarreFichierRecent").visible = montres > 0;
}

void mnuFichierRecentClick(App& app, int index) {
  const int liste = listeRecentsEcran(app.screen.EcranCourant);
  if (liste < 0 || index < 0) return;
  // The item shows the index-th non-empty entry (empty entries are skipped
  // when the items are filled).
  const auto& entrees = app.Recents[static_cast<size_t>(liste)];
  // A place counted from 1, with 0 meaning that no entry matches the item. For "", A, "", B and
  // index 1, A is passed over as number 0 and B matches, giving 4.
  int entree = 0;
  for (int k = 0, vus = 0; k < static_cast<int>(entrees.size()); ++k) {
    if (entrees[static_cast<size_t>(k)].empty()) continue;
    if (vus++ == index) {
      entree = k + 1;
      break;
    }
  }
  if (entree == 0) return;
  app.MenuFichierOuvert = false;
  // The request must be complete before the handler runs, because the handler may read it during
  // the call below.
  app.OuvertureRecent = true;
  app.IndexRecent = entree;
  switch (liste) {
    case App::RecentsPia:
      // Without that menu entry, button 2 of the screen is used to open the file.
      if (app.menus.count("mnuOuvrirPit")) app.menuClick("mnuOuvrirPit");
      else app.cmdBoutonClick(2);
      break;
    case App::RecentsDur: app.menuClick("mnuOuvrirDur"); break;
    case App::RecentsWek: app.menuClick("mnuOuvrirWik"); break;
    case App::RecentsKey: app.menuClick("mnuOuvrirKeyPC"); break;
    // A recent *.sca opens on the mouse-entry screen, as its set-up opens one
    case App::RecentsPartition:
      // A true result means the present work stays, so nothing is opened and the request is
      // dropped below.
      if (app.souris.garderTravail()) break;
      app.souris.ouvrirRecent();
      break;
    default: break;
  }
  // An open handler that did not take the request leaves the next open to
  // its dialog.
  app.OuvertureRecent = false;
}

std::optional<std::string> prendreCheminRecent(App& app, int liste) {
  if (!app.OuvertureRecent) return std::nullopt;
  // Cleared before the checks, so a request that fails them cannot affect a later open.
  app.OuvertureRecent = false;
  if (liste < 0 || liste >= static_cast<int>(app.Recents.size())) return std::nullopt;
  if (app.IndexRecent < 1 || app.IndexRecent > 4) return std::nullopt;
  const std::string& e = app.Recents[static_cast<size_t>(liste)][static_cast<size_t>(app.IndexRecent - 1)];
  if (e.empty()) return std::nullopt;
  return e;
}

}  // namespace app
