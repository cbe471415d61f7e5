// The open/save dialog and the folder chooser as the file handlers use them,
// and the path helpers on the application's shared paths.
#include "app/App.h"
#include "app/Chemins.h"

namespace app {

void App::FirstWeg() { DossierFichier = premierDossier(DossierFichier, svc.paths.homeDir.string()); }

void App::ResultatOpenSave() {
  if (CheminChoisi.empty()) return;
  DossierChoisi = dossierDe(CheminChoisi);
  DossierFichier = DossierChoisi;
}

void App::NomEtWeg() { nomEtWeg(NomFichier, DossierFichier); }

void App::RienQueLeNom(std::string& texte) { rienQueLeNom(texte); }

std::string App::HorsFilename() const { return horsFilename(CheminChoisi); }

std::string App::messageEcritureEchouee(const std::string& chemin, const std::error_code& ec) const {
  // The text table says only that a file could not be opened; a failed
  // write is said as such, in the language in use.
  static constexpr const char* kDebut[] = {"Impossible d'écrire le fichier ", "Kan het bestand niet schrijven: ",
                                           "Cannot write the file "};
  const char* debut = kDebut[Langue >= 0 && Langue <= 2 ? Langue : 0];
  return debut + chemin + (ec ? "\r\n" + ec.message() : std::string());
}

std::string App::messageLectureRefusee(const std::string& chemin, const RefusFichier* refus) const {
  return texts[66] + chemin + (refus ? "\r\n" + raisonRefus(*refus, Langue) : std::string());
}

void App::afficherOpenSave() {
  plat::OpenSaveRequest& r = ParametresDialogue;
  // A proposed name with a folder: the folder becomes DossierFichier and the
  // bare name is proposed.
  if (r.name.find('/') != std::string::npos) {
    NomFichier = r.name;
    NomEtWeg();
    r.name = NomFichier;
  }
  r.langue = Langue;
  r.textFiles = texts[1037];
  r.textAllFiles = texts[1036];
  r.hint = texts[1022];
  r.cancelCaption = texts[37];
  r.home = svc.paths.homeDir.string();
  r.dossierFichier.reset();
  r.newFolderMode = [this](bool on) {
    if (on) {
      screen.EcranPrecedent = screen.EcranCourant;
      screen.set(EcranNouveauDossier);
    } else if (screen.EcranCourant == EcranNouveauDossier) {
      screen.set(screen.EcranPrecedent);
    }
  };
  CheminChoisi = svc.dialogs.openSave(r);
  r.newFolderMode = nullptr;
  if (r.dossierFichier) DossierFichier = *r.dossierFichier;
  if (!CheminChoisi.empty()) DossierChoisi = r.chosenFolder;
}

std::string App::dialogueFichier(const std::string& titre, const std::string& bouton, const std::string& filtre,
                                 const std::string& nom, bool enregistrer, const std::string& fichierEnCours,
                                 plat::WrittenPath ecrit) {
  plat::OpenSaveRequest& r = ParametresDialogue;
  r.title = titre;
  r.button = bouton;
  FirstWeg();
  r.folder = DossierFichier;
  r.drive.assign(1, 'C');  // not read by the dialog; kept for callers
  r.filter = filtre;
  r.name = nom;
  r.saving = enregistrer;
  r.workFile = fichierEnCours;
  r.writtenPath = std::move(ecrit);
  afficherOpenSave();
  ResultatOpenSave();
  return CheminChoisi;
}

void App::afficherDirList(const std::string& caption, const std::string& label, const std::string& ok) {
  plat::DirListRequest r;
  r.caption = caption;
  r.label = label;
  r.okCaption = ok;
  r.home = svc.paths.homeDir.string();
  r.folder = !DossierDirList.empty() ? DossierDirList : premierDossier(DossierFichier, r.home);
  DirListAnnule = false;
  std::optional<std::string> choix = svc.dialogs.chooseFolder(r);
  if (!choix) {
    DirListAnnule = true;
    return;
  }
  DossierDirList = *choix;
}

}  // namespace app
