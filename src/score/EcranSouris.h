// The mouse-entry screen: pitches read with the mouse on scanned pages. The
// user marks the four corners of a staff with the right button, picks its
// clef, track and key signature, then clicks the note heads; the height of a
// click inside the staff gives the pitch. Shift and Ctrl make chords, bar
// lines, rests and warnings. The entries of all pages are kept in the *.Sca
// work file and finally replayed, as key presses, into the piano decoder
// that writes the durations table.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Form.h"
#include "platform/OpenSave.h"
#include "score/FichierSca.h"

namespace app {
class Context;
}
namespace midi {
class TimerTick;
}
namespace grid {
class WorkGrid;
}

namespace score {

// What the mouse-entry screen asks of the main window.
class FenetreSouris {
 public:
  virtual ~FenetreSouris() = default;
  // The program's own open or save dialog: the path chosen, "" when cancelled.
  // Saving, `ecrit` gives the path written for the one chosen: the file the
  // user is asked to replace.
  virtual std::string dialogueFichier(const std::string& titre, const std::string& bouton,
                                      const std::string& filtre, bool enregistrer,
                                      plat::WrittenPath ecrit = {}) = 0;
  // The *.Sca picked in the File menu's recent list, once; "" when none.
  virtual std::string recentChoisi() = 0;
  // The file in hand: its folder and name for the caption, and its place at
  // the front of the recent scores.
  virtual void fichierEnCours(const std::string& chemin, bool recent) = 0;
  // The window caption of the file in hand ("" when none) with `extension`.
  virtual std::string legendeFichier(const std::string& extension) = 0;
  // Reads the settings file when the run has not read it yet.
  virtual void lireReglages() = 0;
  // Back to the start screen, the song left as it is.
  virtual void ecranDepart() = 0;
  // The rows written into the song table become the durations screen.
  virtual void ecranDurees() = 0;
};

// Key signature of an entry: no choice made yet.
inline constexpr int32_t kArmatureNonChoisie = ArmatureAucune;
// Codes of the entries.
inline constexpr int32_t kMarqueCtrl = 126, kMarqueMaj = 127;
inline bool noteReelle(int32_t code) { return code > 3 && code < 126; }
inline bool marqueur(int32_t code) { return code == kMarqueCtrl || code == kMarqueMaj; }
// The entries grow in steps of this many, with a margin before the end.
inline constexpr size_t kPasEntrees = 32000, kMargeEntrees = 200;
// Capacity of the page and staff tables.
inline constexpr size_t kMaxPagesSouris = 2000, kMaxPorteesSouris = 2000;

// The staff lines at a page x: top and bottom lines and their distance.
struct HauteurPortee {
  int32_t haut = 0, bas = 0, taille = 0;
};
// The staff's top line through corners 1 and 3, its bottom line through 2
// and 4, at page x; corners in one column give horizontal lines.
HauteurPortee calculerHauteurPortee(const PorteeSca& p, int32_t x);
// Sorts the corners: 1 top-left, 2 bottom-left, 3 top-right, 4 bottom-right;
// unset corners (x below 0) keep their places.
void classerCoins(PorteeSca& p);
// Removes the chord brackets that close or open nothing.
void verifAccord(FichierSca& f);

// The pitch rule: the white-key pitches of a clef from the top of its range,
// and for a staff the band of page y each of them owns.
class Gamme {
 public:
  // clef 1 Sol, 2 Fa, 3 Ut (0 counts as Sol).
  Gamme(int clef, const HauteurPortee& h);
  // The pitch a page y falls on, with the y its mark is drawn at; false
  // when none (the staff has no height, or y is off the table).
  bool lire(double y, int32_t& hauteur, int32_t& yTrace) const;
  // The y a pitch is drawn at; false when the clef has no such pitch.
  bool chercher(int32_t hauteur, int32_t& yTrace) const;
  // Whether a pitch lies in the clef's range.
  bool dansRegistre(int32_t hauteur) const;

 private:
  int clef_;
  std::vector<int32_t> hauteurs_;  // index 1..: the scale downwards
  std::vector<int32_t> debut_, trace_;  // index 1..100: band start and drawing y
};

class EcranSouris {
 public:
  EcranSouris(app::Context& app, midi::TimerTick& tick, grid::WorkGrid& grille)
      : app_(app), tick_(tick), grille_(grille) {}
  EcranSouris(const EcranSouris&) = delete;
  EcranSouris& operator=(const EcranSouris&) = delete;
  // Installed by the wiring.
  FenetreSouris* fenetre = nullptr;

  // --- Pages, staves and entries (what the *.Sca keeps) ---------------------
  FichierSca doc;
  int32_t NbrePagesSca() const { return static_cast<int32_t>(doc.pages.size()); }
  int32_t PorteeCourante() const { return static_cast<int32_t>(doc.portees.size()); }
  int32_t NbreNotesPartition() const { return static_cast<int32_t>(doc.notes.size()); }
  // Room kept for the entries (grows by kPasEntrees).
  size_t capacite() const { return doc.notes.capacity(); }

  // --- Staves ------------------------------------------------------------
  bool ClicPorteeAttendu = false;  // the current staff has its four corners
  bool PremierClicPage = false;    // the next right click begins a new staff
  int32_t XDernierCoin = -1, YDernierCoin = -1;
  HauteurPortee mesure;            // the staff lines at the x last measured

  // --- Choices for the entries to come --------------------------------------
  int32_t ClefAlterationChoisie = 0, ClefAlterationNote = 0;
  int32_t ArmaturePage = kArmatureNonChoisie;
  int32_t PisteNotesPage = 0, PisteSelectionPage = 0;
  int MajPage = 0;  // chord key held: 0 none, 1 Shift, 2 Ctrl
  int32_t NbreNotesAccord = 0;
  // When "+" or "-" last corrected a note of the chord just closed (clock
  // ms); Shift within kDelaiReouverture of it opens that chord again.
  int64_t HeureCorrectionAccord = 0;
  bool ToucheRepetee = false;
  static constexpr int64_t kDelaiReouverture = 250;
  int32_t HauteurNotePage = 0;
  bool NoteHorsPortee = false;
  bool noteLueVide = true;  // the note-read box shows no note
  std::string ObjetClic;    // "Note" or "Coin": what F1 deletes

  // --- View: one part of the page over the whole view ------------------------
  int32_t LargeurPageSca = 0, HauteurPageSca = 0;
  int32_t NbreColonnesPage = 1;
  float NbreRangeesPage = 1;
  int32_t NbreRangeesInitial = 1;
  int32_t LargeurPartie = 0, HauteurPartie = 0;
  int32_t XVue = 0, PositionPage = 0;
  int32_t HauteurCible = 0;
  static constexpr int32_t CibleVue = 1400;
  static constexpr int32_t kDefilementMax = 30000;

  // --- Entry points ----------------------------------------------------------
  // The start screen's task button 3: asks for pages or a *.Sca and opens
  // the screen.
  void demarrer();
  void AfficherPage();
  void HScroll1Change();
  void VScroll1Change();
  void Picture2MouseDown(const plat::MouseEvent& m);
  void Picture2KeyDown(int keyCode, int shift);
  void Picture2KeyPress(int keyAscii);
  void Picture2KeyUp(int keyCode);
  void Image1Click(int index);
  void lstPisteClick(int index);
  void lblLabelClick(int index);
  void mnuSousScaClick();
  // Saves the entries in a *.Sca after the save dialog; false when nothing
  // was written.
  bool EnregistrerPit();
  // The question about unsaved entries (text 126, title 127): true when the
  // user keeps the screen to save first.
  bool garderTravail();
  // The screen's controls go (back to the start screen).
  void quitter();
  // Opens the *.Sca chosen in the File menu's recent files: the entries in
  // hand are given up only once the file is read; false when none was.
  bool ouvrirRecent();
  // The captions of the screen in the current language.
  void Traduire();
  bool TraitsAffiches = false;  // the box of a deleted chord is drawn
  int32_t CadreAccord[4] = {0, 0, 0, 0};  // smallest x, largest x, y of the highest and lowest pitch

  // View and page conversions.
  double largeurVue() const;
  double hauteurVue() const;
  int32_t versPageX(double xVue) const;
  int32_t versPageY(double yVue) const;
  double versVueX(double xPage) const;
  double versVueY(double yPage) const;

  void AfficherTraits();
  void AfficherNoteLue();
  void AfficherAlteration();
  void Cadrer();

 private:
  app::Context& app_;
  midi::TimerTick& tick_;
  grid::WorkGrid& grille_;

  plat::Control& vue();
  bool nouvelleSerie(const std::string& premier);
  // Reads a *.Sca into lu, or says why it is refused; the screen is left as
  // it was either way.
  bool lireSca(const std::string& chemin, FichierSca& lu);
  void prendreSca(FichierSca&& lu);
  // A *.Sca the recent files chose, read before the screen was set up again.
  std::optional<std::pair<std::string, FichierSca>> scaLu_;
  void placerControles();
  void remplirPistes();
  void legende();
  void peindre();
  void NettoyerEcran() { peindre(); }
  void BonneTaille(int32_t x);
  bool VerifEntame();
  void appendEntree(const NotePage& e);
  NotePage entreeChoisie(int32_t code) const;
  void nouvellePortee();
  void clicGauche(const plat::MouseEvent& m);
  void clicDroit(const plat::MouseEvent& m);
  void TracerTrait(double x, double y);
  void clignoter(plat::Control& c);
  void choixDepuisEntree(const NotePage& e);
  void tournerPage();
  void passerAuxDurees();
  int clef() const { return ClefAlterationNote / 100; }
  // Key handlers of the page view.
  void ouvrirAccord(int majPage);
  void rouvrirAccord();
  // Speaks a pitch picked or moved.
  void sonner(int32_t hauteur);
  void fermerAccord(int majPage);
  void deplacerNote(bool monter);
  void alteration(int a);
  void zoom(bool plus);
  void defiler(const char* barre, int valeur);
  void messageMarqueurs();
  int32_t longueurMarqueurs() const;
  // F1: deletes what the last click placed; F2: the current staff.
  void supprimer();
  void supprimerNote();
  void supprimerCoin();
  void supprimerPortee();
  // After a deletion: a staff left without entries goes, its page and
  // choices come back, the pitch in hand follows the last note.
  void finSuppression(int32_t avant);
  // Back to the earlier page when the entries (from `avant` before the
  // deletion) or the current staff no longer reach the page shown.
  void revenirPage(int32_t avant, bool porteeRetiree);
  // The clef, track and key of the last entry chosen again.
  void reprendrePortee();
  // The last real note, not looking past entries of a staff below
  // `porteeMin`; 0 when none.
  int32_t derniereNoteReelle(int32_t porteeMin) const;
  void etatDebutChanson();
  void styleSuppression();
  void decrireDerniere(bool apresAccord = false);
  bool redimensionner_ = false;  // the zoom search runs silently
  bool zoomSilencieux_ = false;
};

}  // namespace score
