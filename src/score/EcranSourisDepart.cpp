// The mouse-entry screen's set-up and leaving: its controls placed, the
// *.Sca read or begun, the work saved.
#include "score/EcranSouris.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "context/Context.h"
#include "common/FileNames.h"
#include "common/Numbers.h"
#include "grid/WorkGrid.h"
#include "midi/TimerTick.h"
#include "midi/Voice.h"
#include "pitch/Decodeur.h"
#include "score/EcranSourisOutils.h"

namespace score {

using namespace souris;

// --- Set-up, leaving and the *.Sca --------------------------------------------------

void EcranSouris::placerControles() {
  plat::Form& f = app_.form;
  const double police = app_.taille(7, 1);
  const int largeur = static_cast<int>(0.8 * plat::kLogicalWidth - 300);
  plat::Control& v = f.ctl("Picture2");
  // Rectangles here read top, left, height, width: the third value comes from the logical height
  // and the fourth from the logical width.
  v.r = {0, 0, plat::kLogicalHeight - 700, largeur};
  v.scaleToTwips(app_.surface);
  v.drawWidth = 3;
  v.visible = true;
  v.enabled = true;
  v.cls();
  v.picture.clear();
  f.ctl("Picture1").visible = false;
  static const char* const kClefs[3] = {"clefsol.bmp", "cleffa.bmp", "clefut.bmp"};
  for (int i = 0; i <= 2; ++i) {
    // Element 0 is used without loading, so only 1 and 2 are loaded here; quitter unloads the same
    // two and merely hides element 0.
    if (i > 0) f.load("Image1", i);
    plat::Control& im = f.ctl("Image1", i);
    // The three clefs stand one below the other, 1025 apart and 950 high: their tops are 50, 1075
    // and 2100, with a gap of 75 between them.
    im.r = {50 + 1025 * i, 9700, 950, 600};
    im.stretch = true;
    im.border = true;
    im.picture = (app_.svc.paths.programDir / kClefs[i]).string();
    im.visible = true;
    im.enabled = true;
    // Labels 7 to 9 are thin bars just right of the clef pictures, hidden until choixDepuisEntree
    // shows the one that belongs to the clef in hand.
    plat::Control& barre = f.load("lblLabel", 7 + i);
    barre.r = {50 + 1025 * i, 10330, 950, 50};
    barre.caption.clear();
    barre.backColor = plat::kRed;
    barre.border = false;
    barre.visible = false;
  }
  plat::Control& b = f.ctl("Picture3");
  b.r = {50, 10400, 3000, 1450};
  // Drawn in the box's own units, so that the staff fills it on any screen.
  b.scaleWidth = b.r.width;
  b.scaleHeight = b.r.height;
  b.backColor = plat::kWhite;
  b.border = true;
  b.visible = true;
  b.fontSize = police;
  for (int i = 1; i <= 6; ++i) f.load("lblLabel", i);
  auto label = [&](int i, plat::Rect r) -> plat::Control& {
    plat::Control& l = f.ctl("lblLabel", i);
    l.r = r;
    l.fontSize = police;
    l.fontName.clear();
    l.visible = true;
    l.enabled = true;
    l.bold = false;
    l.border = false;
    l.alignment = 0;
    l.foreColor = plat::kBlack;
    l.backColor = plat::kWindowColour;
    return l;
  };
  plat::Control& l0 = label(0, {3100, 10650, 1000, 200});
  l0.foreColor = plat::kRed;
  l0.bold = true;
  l0.caption = "______\n______\n______\n______";
  label(1, {3200, 10400, 1000, 200});
  label(2, {4600, 9660, 3350, 2320});
  label(3, {3200, 10900, 300, 1000});
  // Labels 4 and 5 share one rectangle, so this one starts hidden and disabled and leaves the
  // place to label 5.
  plat::Control& l4 = label(4, {4200, 9700, 350, 2200});
  l4.backColor = kRose;
  l4.visible = false;
  l4.enabled = false;
  plat::Control& l5 = label(5, {4200, 9700, 350, 2200});
  l5.foreColor = plat::kWhite;
  l5.backColor = plat::kRed;
  l5.bold = true;
  l5.alignment = 2;
  l5.border = true;
  plat::Control& l6 = label(6, {plat::kLogicalHeight - 400, 0, 400, largeur});
  l6.foreColor = plat::kWhite;
  l6.backColor = plat::kRed;
  l6.bold = true;
  l6.border = true;
  auto liste = [&](int i, plat::Rect r, std::vector<std::string> items) {
    plat::Control& l = i == 0 ? f.ctl("lstPiste", 0) : f.load("lstPiste", i);
    l.r = r;
    l.items = std::move(items);
    l.listIndex = -1;
    l.fontSize = police;
    l.visible = true;
    l.enabled = true;
  };
  liste(0, {3300, 9700, 900, 600}, {"1"});
  // The key lists end where the page label begins, which they covered
  liste(1, {3500, 11000, 700, 300}, {"#", "b"});
  // Each item's index equals its number, and the list before it has "#" at 0 and "b" at 1;
  // choixDepuisEntree sets both indexes straight from the key signature, so the order of the items
  // matters.
  liste(2, {3500, 11300, 700, 600}, {"0", "1", "2", "3", "4", "5", "6", "7"});
}

// Offers every track up to one past the highest in use, capped at kMaxPistesSca: with 3 as the
// highest the list runs from 1 to 4, and without entries it holds only 1. Track t must stay at
// index t - 1, which choixDepuisEntree relies on.
void EcranSouris::remplirPistes() {
  int32_t haute = 0;
  for (const NotePage& e : doc.notes) haute = std::max(haute, e.PistesNotesPage);
  plat::Control& l = app_.form.ctl("lstPiste", 0);
  l.items.clear();
  for (int32_t t = 1; t <= std::min<int32_t>(haute + 1, kMaxPistesSca); ++t) l.items.push_back(std::to_string(t));
}

void EcranSouris::Traduire() {
  plat::Form& f = app_.form;
  const app::Texts& t = app_.texts;
  f.ctl("lblLabel", 1).caption = t[321] + "\n" + t[322] + "\n" + t[323] + "\n" + t[324] + "\n" + t[325];
  f.ctl("lblLabel", 2).caption = t[7];
  f.ctl("lblLabel", 3).caption = t[8];
  f.ctl("lblLabel", 4).caption = t[9];
  f.ctl("lblLabel", 5).caption = doc.PageSca >= NbrePagesSca() ? sansEsperluette(t[29]) : t[10];
  // Label 6 gets its starting text only while there is neither an entry nor a chosen clef;
  // otherwise this method leaves its caption alone.
  if (doc.notes.empty() && ClefAlterationChoisie == 0) f.ctl("lblLabel", 6).caption = t[11];
  for (int i = 7; i <= 9; ++i) f.ctl("lblLabel", i).caption.clear();
  legende();
  AfficherNoteLue();
}

// Returns true only when lu can be used. Each refusal has already been shown to the user, so
// callers just stop, and doc is never touched here.
bool EcranSouris::lireSca(const std::string& chemin, FichierSca& lu) {
  const app::Texts& t = app_.texts;
  const ResultatSca r = lireFichierSca(chemin, lu);
  // Missing pictures are tested before the general refusal, because their message lists each
  // absent name.
  if (r.raison == LectureSca::ImageManquante) {
    std::string noms;
    for (const std::string& m : r.manquantes) noms += "\r\n" + m;
    app_.svc.dialogs.message(t[421] + noms + "\r\n\r\n" + t[420] + "\r\n" + chemin + "\r\n\r\n" + t[419] + "\r\n" +
                                 app::travailInchange(app_.Langue),
                             plat::Buttons::OK, t[418], plat::Icon::Warning);
    return false;
  }
  if (!r) {
    // A file that could not be read says no more than its name.
    const std::optional<app::RefusFichier> refus = app::refusContenu(r);
    app_.svc.dialogs.message(t[422] + "\r\n" + chemin + (refus ? "\r\n" + app::raisonRefus(*refus, app_.Langue) : ""),
                             plat::Buttons::OK, t[418], plat::Icon::Warning);
    return false;
  }
  return true;
}

void EcranSouris::prendreSca(FichierSca&& lu) {
  doc = std::move(lu);
  // Size plus margin is cut down to whole steps and one more step is added, so the capacity always
  // exceeds size plus margin and the next entries need no reallocation.
  doc.notes.reserve((doc.notes.size() + kMargeEntrees) / kPasEntrees * kPasEntrees + kPasEntrees);
}

bool EcranSouris::ouvrirRecent() {
  if (!fenetre) return false;
  const std::string chemin = fenetre->recentChoisi();
  if (chemin.empty()) return false;
  FichierSca lu;
  // A file refused leaves the screen and its entries as they were.
  if (!lireSca(chemin, lu)) return false;
  app_.song.Modifie = false;  // the entries in hand are given up
  quitter();
  // The file already read is handed over here, so that demarrer does not read it a second time. It
  // must be set before demarrer runs.
  scaLu_ = {chemin, std::move(lu)};
  demarrer();
  return true;
}

// Collects the pages in a local series and replaces doc only when at least one picture could be
// used. A picture that fails is reported and left out, but the user may still go on to another
// one. An empty path from the dialogue ends the loop.
bool EcranSouris::nouvelleSerie(const std::string& premier) {
  const app::Texts& t = app_.texts;
  FichierSca neuf;
  std::string chemin = premier;
  while (!chemin.empty()) {
    const plat::PictureInfo i = app_.svc.pictures.size(chemin);
    if (!i.ok()) {
      app_.svc.dialogs.message(t[825] + chemin + t[826] + "\r\n(" + i.reason + ")", plat::Buttons::OK, t[827],
                               plat::Icon::Warning);
    } else if (neuf.pages.size() < kMaxPagesSouris) {
      // The two zeros mark a page as not reached yet; revenirPage puts them back when a page is
      // left backwards.
      neuf.pages.push_back({chemin, 0, 0});
    }
    // Tested before the question, so that a full series does not ask for one more page.
    if (neuf.pages.size() >= kMaxPagesSouris) break;
    if (app_.svc.dialogs.message(t[26], plat::Buttons::YesNo, t[359]) != plat::Answer::Yes) break;
    chemin = fenetre ? fenetre->dialogueFichier("Ouvrir *.bmp ou *.jpg", t[1027], "&*.bmp;*.jpg", false) : "";
  }
  if (neuf.pages.empty()) return false;
  neuf.PageSca = 1;
  // Entries and staves are numbered from 1, so the first page begins with number 1 of both
  // although nothing has been entered.
  neuf.pages[0].PremiereNotePage = 1;
  neuf.pages[0].PremierePorteePage = 1;
  doc = std::move(neuf);
  doc.notes.reserve(kPasEntrees);
  return true;
}

// Sets up the controls, resets the entry state, then takes its document from one of three sources:
// a file handed over by ouvrirRecent, a *.Sca read now, or a new series of pictures. The controls
// come first because Traduire writes into labels that placerControles loads. When no document
// results, the screen is undone and the start screen returns.
void EcranSouris::demarrer() {
  plat::Form& f = app_.form;
  const app::Texts& t = app_.texts;
  if (!fenetre) return;
  fenetre->lireReglages();
  f.menu("mnuSousSca").visible = true;
  f.menu("mnuEcran1").visible = true;
  for (int i = 1; i <= 16; ++i) f.unload("cmdBouton", i);
  f.ctl("cmdBouton", 0).visible = false;
  placerControles();
  Traduire();
  // The instructions on the view until a page comes.
  plat::Control& v = vue();
  for (int n = 12; n <= 20; ++n) v.print(200, 200 + 400.0 * (n - 12), t[n], plat::kBlack, app_.taille(8));
  // Defaults of a new series.
  ClicPorteeAttendu = PremierClicPage = false;
  ClefAlterationChoisie = ClefAlterationNote = 0;
  ArmaturePage = kArmatureNonChoisie;
  PisteNotesPage = PisteSelectionPage = 0;
  MajPage = 0;
  NbreNotesAccord = 0;
  ToucheRepetee = false;
  HauteurNotePage = 0;
  noteLueVide = true;
  TraitsAffiches = NoteHorsPortee = false;
  ObjetClic.clear();
  // -1 means no corner, the same mark that an unset corner carries in a staff.
  XDernierCoin = YDernierCoin = -1;
  mesure = {};

  // The exchange empties scaLu_ as it is taken, so a later start cannot meet the same file again.
  std::optional<std::pair<std::string, FichierSca>> dejaLu = std::exchange(scaLu_, std::nullopt);
  std::string chemin = dejaLu ? dejaLu->first : fenetre->recentChoisi();
  if (chemin.empty()) chemin = fenetre->dialogueFichier(t[359], t[1027], "&*.bmp;*.jpg;*.sca", false);
  // Just these three spellings count as a *.Sca, and the path must be longer than the extension
  // itself. Any other path goes to nouvelleSerie as a picture.
  const bool sca = chemin.size() > 4 && (chemin.compare(chemin.size() - 4, 4, ".sca") == 0 ||
                                         chemin.compare(chemin.size() - 4, 4, ".Sca") == 0 ||
                                         chemin.compare(chemin.size() - 4, 4, ".SCA") == 0);
  bool lu = false;
  if (dejaLu) {
    prendreSca(std::move(dejaLu->second));
    lu = true;
  } else if (sca) {
    FichierSca fichier;
    lu = lireSca(chemin, fichier);
    if (lu) prendreSca(std::move(fichier));
  } else if (!chemin.empty()) {
    lu = nouvelleSerie(chemin);
  }
  if (!lu) {
    quitter();
    fenetre->ecranDepart();
    return;
  }
  if (sca) {
    fenetre->fichierEnCours(chemin, true);
  } else {
    fenetre->fichierEnCours({}, false);
  }
  app_.screen.set(app::EcranSaisieSouris);
  // Has to come before choixDepuisEntree, which accepts a track only if the list already contains
  // it.
  remplirPistes();
  PremierClicPage = doc.portees.empty() || sca == false;
  // Called a second time because the captions of labels 5 and 6 depend on the page, the entries
  // and the clef, and doc is only filled by now.
  Traduire();
  AfficherPage();
  ClicPorteeAttendu = true;
  if (sca) {
    AfficherTraits();
    // The last entry supplies clef, track, key and pitch, so that work resumes with the choices it
    // stopped with.
    if (!doc.notes.empty()) choixDepuisEntree(doc.notes.back());
    Cadrer();
  }
  legende();
  AfficherNoteLue();
  f.setFocus("Picture2");
  f.keyPreview = false;
}

// Restores the choices on the screen from one entry, part by part; a part whose value is out of
// range leaves the previous choice standing.
void EcranSouris::choixDepuisEntree(const NotePage& e) {
  plat::Form& f = app_.form;
  // The hundreds hold the clef: 203 gives 2, which shows label 8, sets the chosen clef to 200 and
  // keeps the full 203 for the note.
  const int c = e.AlterationsNotesPage / 100;
  if (c >= 1 && c <= 3) {
    for (int i = 0; i <= 2; ++i) f.ctl("lblLabel", 7 + i).visible = i == c - 1;
    ClefAlterationChoisie = 100 * c;
  }
  ClefAlterationNote = e.AlterationsNotesPage;
  plat::Control& pistes = f.ctl("lstPiste", 0);
  if (e.PistesNotesPage >= 1 && e.PistesNotesPage <= static_cast<int32_t>(pistes.items.size())) {
    pistes.listIndex = e.PistesNotesPage - 1;
    PisteNotesPage = PisteSelectionPage = e.PistesNotesPage;
  }
  if (e.ArmaturesNotesPage != kArmatureNonChoisie) {
    // The sign selects "#" or "b" and the size selects the number: -3 becomes "b" and "3", while 0
    // becomes "#" and "0".
    f.ctl("lstPiste", 1).listIndex = e.ArmaturesNotesPage < 0 ? 1 : 0;
    f.ctl("lstPiste", 2).listIndex = std::abs(e.ArmaturesNotesPage);
    ArmaturePage = e.ArmaturesNotesPage;
  }
  // Chord brackets and other markers share this field with pitches, so only a real note may
  // replace the pitch in hand.
  if (noteReelle(e.HauteursNotesPage)) {
    HauteurNotePage = e.HauteursNotesPage;
    noteLueVide = false;
  }
}

// Undoes what placerControles loaded, and hides the elements 0 instead of unloading them. The
// entries in doc and the Modifie flag are not changed, so any question about unsaved work must
// come earlier.
void EcranSouris::quitter() {
  plat::Form& f = app_.form;
  for (int i = 1; i <= 2; ++i) {
    f.unload("Image1", i);
    f.unload("lstPiste", i);
  }
  for (int i = 1; i <= 9; ++i) f.unload("lblLabel", i);
  for (const char* n : {"Picture1", "Picture2", "Picture3", "VScroll1", "HScroll1"}) f.ctl(n).visible = false;
  f.ctl("Image1", 0).visible = false;
  f.ctl("Image1", 0).border = false;
  plat::Control& pistes = f.ctl("lstPiste", 0);
  pistes.visible = false;
  pistes.items.clear();
  pistes.listIndex = -1;
  f.ctl("Picture2").cls();
  f.ctl("Picture2").picture.clear();
  f.ctl("Picture3").cls();
  f.menu("mnuSousSca").visible = false;
  // Stops the timer only when it runs at 150 ms; one set to another interval goes on.
  if (tick_.AttenteMs == 150) tick_.arreter();
}

// True means that the work must be kept and the caller should not leave. Without changes it
// returns false and asks nothing.
bool EcranSouris::garderTravail() {
  if (!app_.song.Modifie) return false;
  const app::Texts& t = app_.texts;
  // Only No lets the unsaved work go.
  return app_.svc.dialogs.message(t[126], plat::Buttons::YesNo, t[127]) != plat::Answer::No;
}

void EcranSouris::mnuSousScaClick() {
  EnregistrerPit();
}

bool EcranSouris::EnregistrerPit() {
  const app::Texts& t = app_.texts;
  // Refuses a save when there is no staff, or just one that has no entries. From two staves on it
  // goes ahead.
  if (PorteeCourante() < 2 && (PorteeCourante() == 0 || doc.portees[0].HauteurPorteePage == 0)) {
    app_.svc.dialogs.message(t[404], plat::Buttons::OK, t[405]);
    return false;
  }
  verifAccord(doc);
  if (!fenetre) return false;
  // The writer's own extension.
  auto cheminSca = [](const std::string& chemin) { return tl::withOwnExtension(chemin, ".sca"); };
  const std::string choisi = fenetre->dialogueFichier(t[405], t[1032], "&*.sca", true, cheminSca);
  if (choisi.empty()) return false;
  // Applied to the answer as well, so the file written and the name shown carry the extension
  // whatever the dialogue returned.
  const std::string chemin = cheminSca(choisi);
  if (!enregistrerSca(chemin, doc)) {
    app_.svc.dialogs.message(t[422] + "\r\n" + chemin, plat::Buttons::OK, t[405], plat::Icon::Warning);
    return false;
  }
  fenetre->fichierEnCours(chemin, true);
  legende();
  // Cleared only after the write succeeded; a cancelled or failed save leaves it set, and
  // garderTravail will still ask.
  app_.song.Modifie = false;
  return true;
}

}  // namespace score
