// The scanned score beside the work screens: the page series, the
// bar-number marks that let the pane follow the cursor's bar, the pane's
// view state, its keys and mouse, the automatic placement of marks and the
// *.sco file. One object on the application (App::partition); the grid and
// the main window reach it through their ports (src/app/Wiring.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "context/Ports.h"
#include "grid/Ports.h"
#include "platform/OpenSave.h"
#include "platform/Pictures.h"
#include "score/FichierSco.h"

namespace app {
class Context;
}
namespace durations {
class Durees;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid

namespace score {

// The scroll bar of the pane: a position p stands for page height x p / 30000.
inline constexpr int32_t kMaxDefilement = 30000;
inline constexpr int32_t kGrandPas = 4095, kPetitPas = 409;

// The number a mark's text begins with (0 for "Stop").
int32_t numeroInscription(const std::string& texte);
// An end-of-page mark carries "%".
inline bool finDePage(const std::string& texte) { return texte.find('%') != std::string::npos; }

// The marks and the rules that act on them alone (no window).
struct Marques {
  std::vector<Inscription> liste;  // mark i (from 1) is liste[i - 1]
  int32_t nbre() const { return static_cast<int32_t>(liste.size()); }
  Inscription& at(int32_t i) { return liste[static_cast<size_t>(i - 1)]; }
  const Inscription& at(int32_t i) const { return liste[static_cast<size_t>(i - 1)]; }

  // Ascending by number; among equal numbers the end-of-page marks first;
  // "Stop" marks before every numbered one. Stable for the rest.
  void classer();
  // Adds k to the number of mark i and of every later numbered mark: "%"
  // stays, "Stop" marks are left alone.
  void renumeroter(int32_t i, int32_t k);
  // The mark that shows bar n: the first non-"%" mark whose number is at
  // most n and whose next non-"%" mark (if any) is above n; with `exact`
  // only a mark numbered n. `sauter` (a number) is passed over. 0 when none.
  int32_t pourMesure(int32_t n, bool exact, int32_t sauter = -1) const;
  // The first mark of page p (0 when none) and the last one.
  int32_t premiereDePage(int32_t p) const;
  int32_t derniereDePage(int32_t p) const;
};

// The fixed layout of the automatic placement (page fractions).
struct PlacementAuto {
  static constexpr float premierePage1 = 0.08593092f, secondePage1 = 0.1983f;
  static constexpr float premierePageN = 0.01881494f, secondePageN = 0.1311f;
  static constexpr int32_t ecartPage1 = 3980, ecartPageN = 4000;
  static constexpr float echelle = 0.12f;
};

// What the score asks of the main window.
class FenetrePartition {
 public:
  virtual ~FenetrePartition() = default;
  // The program's open or save dialog in the work files' folder: the path
  // chosen, "" when cancelled. Saving, `ecrit` gives the path written for
  // the one chosen: the file the user is asked to replace.
  virtual std::string dialogueFichier(const std::string& titre, const std::string& bouton, const std::string& filtre,
                                      const std::string& nom = {}, bool enregistrer = false,
                                      plat::WrittenPath ecrit = {}) = 0;
  // The folder of the work file in hand.
  virtual std::string dossierFichier() const = 0;
  // That folder given back after a file chosen elsewhere was refused.
  virtual void remettreDossierFichier(const std::string& dossier) = 0;
  // Back to the start screen.
  virtual void ecranDepart() = 0;
  // The current screen captioned again.
  virtual void traduire() = 0;
};

class Partition : public grid::ScorePanePort, public app::ScoreFiles {
 public:
  Partition(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches, durations::Durees& durees,
            FenetrePartition& fenetre)
      : app_(app), grille_(grille), touches_(touches), durees_(durees), fenetre_(fenetre) {}
  Partition(const Partition&) = delete;
  Partition& operator=(const Partition&) = delete;

  // --- The page series ------------------------------------------------------
  std::vector<PageSco> pages;           // page 1 first: full path and the number the file keeps
  std::vector<int32_t> HauteursPages;   // page units (pixels x 15), one per page
  std::vector<int32_t> LargeursPages;
  int32_t NbrePages() const { return static_cast<int32_t>(pages.size()); }
  int32_t PageCourante = 0, PageAffichee = 0;
  std::string NomPartition;        // the score's base name, proposed for the *.sco
  std::string PoliceInscriptions;  // the marks' font
  bool ScoModifie = false;         // marks or pages changed since the *.sco was written or read
  float FacteurReglage = 0;        // the automatic placement's last factor

  // --- View -----------------------------------------------------------------
  int32_t ZoomPartition = ZoomLargeur;
  int32_t RangeePartie = 0, ColonnePartie = 1;
  float EchellePage = 0.25f;
  int32_t NbreSystemesPage = 3;
  double EchelleSystemes = 1, LoupePartition = 1;
  int32_t HautBande = 0, HauteurBande = 0;  // the band of the page shown in full width
  int32_t LargeurZoneVue = 0, HauteurZoneVue = 0;
  int32_t Defilement = 0;  // the scroll bar's value, 0 .. kMaxDefilement

  // --- Marks ----------------------------------------------------------------
  Marques marques;
  int32_t NbreInscriptions() const { return marques.nbre(); }
  int32_t InscriptionCourante = 0, InscriptionRepere = 0, MesureAffichee = 0;
  int32_t EcartSystemes = 0;
  std::string TexteTape;
  int EtatSaisieInscription = 0;  // 0 nothing, 1 the pane was clicked, 2 a text is pending
  float XSouris = 0, YSouris = 0;
  int32_t XPointeur = 0, YPointeur = 0;  // over the pane, pane units
  int32_t MesuresComptees = 0;
  bool ComptageEnAttente = false, ClicPartitionArme = false, InscriptionStop = false;
  int32_t MesuresParPortee = 0;  // asked once by the automatic placement
  bool EditionEffacement = false;  // Backspace in the part modes

  // The start-up values of the view scale.
  void reinitialiserLoupe() {
    LoupePartition = 1;
    NbreSystemesPage = 3;
    EchelleSystemes = 1;
  }
  // The pane's whole state back to "no score" (the start screen).
  void oublier();

  // --- Menu "Partition_Papier" ---------------------------------------------
  void menuPartition();  // its title
  void NouvelleSerie();
  void ContinuerSerie();
  void SupprimerSerie();
  void LargeurEcran();
  void Parties(int32_t zoom);  // 4 or 9
  // The zoom entries (2 x 2, 3 x 3, the screen's width) are in the menu
  // while a page series is loaded, and out of it otherwise.
  void menusParties();
  void OuvrirPartition();
  void AidePartition();

  // --- Drawing --------------------------------------------------------------
  // The band or page shown and the marks on it.
  void AfficherPartitionJpeg();
  void deplacerDefilement(int32_t valeur);  // VScroll2 moved: commit, redraw

  // Removes page p and its marks; the later pages' marks move down a page
  // and, when the removed page held marks, their numbers drop by the bars
  // it held ("%" and "Stop" kept). Returns the first mark after the removed
  // ones, 0 when none.
  int32_t retirerPage(int32_t p);

  // --- Marks ----------------------------------------------------------------
  void Picture4KeyPress13();
  void EcrireAvantAutreChose();
  void CalculerXetY5();
  // The automatic placement: "DunCoup", "Slash1", "Moins1", "Slash2", "Moins2".
  void PoserNautomatiquement(const std::string& mode);

  // --- Score file -----------------------------------------------------------
  // The *.sco named by the work file (NomPartition in DossierFichier), or
  // `chemin` when given. False when a file was there and refused: the
  // series, the marks and the menu entries in hand stay.
  bool lireSco(const std::string& chemin);

  // --- Ports ----------------------------------------------------------------
  void EnregistrerSousSco() override;
  void OuvrirSco() override { lireSco({}); }
  void effacerMarqueStop() override;
  void marquesAutomatiques(int keyCode, int shift) override;
  void commandesCtrlQ(int keyCode, int shift) override;
  bool touchesPages(int keyCode, int shift) override;
  void Picture4KeyPress(int keyAscii) override;
  void Picture4KeyUp(int keyCode, int shift) override;
  void Picture4MouseUp(int button, int shift, int x, int y) override;
  void PartitionKeyPress(int keyAscii) override;
  void AfficherEcranDureesPic4() override;
  void AfficherEcranTempoPic4() override;
  void AfficherEcranEcouterPic4() override;
  void AfficherEcranPhrasesPic4() override;
  void AfficherEcranKeyPcPic4() override;
  void AfficherEcranPianoPic4();
  void AfficherEcranParcoursPic4();
  void AfficherPartitionEnNMes(int32_t& mesure) override;
  void AfficherMesureEtPortee(std::string& label) override;
  // The pane following the durations player
  void AfficherMesureJouee(int32_t mesure) override;
  // The pane clicked (after the button went up) and the pointer moved.
  void Picture4Click();
  void Picture4MouseMove(int x, int y);

  // The screens of the main window (installed by the wiring): the staff
  // diagram of the computer-keyboard screens is drawn again with each page
  // shown beside them.
  const app::Ports* ecrans = nullptr;

  // The velocities screen's bar rows: the label number of the first "F1E"
  // row from row 5 whose label has number n; false when none. An index
  // rebuilt when the song table changed.
  bool etiquetteF1E(int32_t n, std::string& label);

 private:
  app::Context& app_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  durations::Durees& durees_;
  FenetrePartition& fenetre_;
  // Index of the "F1E" rows by their label's number.
  struct IndexF1E {
    uint64_t version = ~uint64_t{0};
    int32_t lignes = -1;
    std::vector<std::pair<int32_t, int32_t>> parNumero;  // (number, row), sorted, first row kept
  } indexF1E_;

  void afficherEnNMes(int32_t& mesure, bool egaleSeulement);
  bool panneauVisible() const;
  int32_t hauteurPage(int32_t p) const;
  int32_t largeurPage(int32_t p) const;
  void legende();  // caption: text 795, the page's file name, three spaces, text 798
  void positionnerGrille(int32_t mesure);  // the grid to bar `mesure`, and the position label
  // A picture chosen and its series taken (true); refused, the series, the
  // marks and the work's folder in hand stay.
  bool ouvrirSeriePartitions(bool continuer);
  bool prendreSerie(const std::string& choisi, bool continuer);
  // The sizes of a new series' pages, and the page `montree` decoded; a
  // picture that fails is said, with that the series in hand stays (false).
  bool chargerPages(const std::vector<PageSco>& neuves, int32_t montree, std::vector<int32_t>& hauteurs,
                    std::vector<int32_t>& largeurs);
  // A page picture that cannot be shown; `serieRefusee` when a new series
  // is refused for it and the one in hand stays.
  void signalerImage(const std::string& fichier, const plat::PictureInfo& info, bool serieRefusee = false);
  // The marks' font: "Terminal", else the last "Courier" or "Courier New",
  // else the first family there is.
  void choisirPolice();
  // The page shown and its neighbours stay decoded.
  void garderVoisines();
  bool verifierEcart(int32_t& retiree);
  void tournerVers(int32_t mesure, bool forcer);
  void mettreDefilement(int32_t d);
  void disposerSansPanneau();
  void touchesParties(int keyCode, int shift);
  void pageArriere();
  void pageAvant(int shift);
  void etapeEcran(int32_t n);
  int32_t marqueTouchee() const;
  void activerMenus(bool serie);
};

}  // namespace score
