/*
 * Lays out and runs the piano recording screen with its track list. DemarrerEncodagePiano empties
 * the recording, fills the track frame, then calls EcranPiano_, which stops MIDI input and places
 * the buttons, menus and place label. The list and option handlers leave their result in etat_:
 * the track in PisteCourante, a choice still to be acted on in ChoixPisteEnAttente. Starting and
 * stopping a recording is left to fenetre_, and the caption of the record button serves as the
 * sign that one is running.
 */
#include "pitch/EcranPiano.h"

#include "context/Context.h"
#include "durations/Redisposition.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"

namespace pitch {

namespace {

constexpr const char* kSaut = "\r\n";
// Compared as well as shown: enregistrementEnCours takes a different caption on cmdRecord to mean
// that a recording is running, so the idle button must carry exactly this string.
constexpr const char* kRecord = "Rec&ord";
constexpr uint32_t kVert = 65280;  // the idle record button (RGB 0, 255, 0)

}  // namespace

// With nbrePistes = 3, entries 0 and 1 get text 360, entry 2 gets text 1, and entries 3 to 31 are
// bare numbers. From 32 tracks up the last loop adds nothing. The wording carries state:
// lstListeClick finds the free track by searching the lines for text 1.
std::vector<std::string> lignesPistes(const app::Texts& t, int nbrePistes) {
  std::vector<std::string> lignes;
  auto numero = [](int i) { return std::string(i < 10 ? "  " : "") + " " + std::to_string(i); };
  for (int i = 1; i <= nbrePistes - 1; ++i) lignes.push_back(numero(i) + " - " + t[360]);
  lignes.push_back(numero(nbrePistes) + t[1]);
  for (int i = nbrePistes + 1; i <= 32; ++i) lignes.push_back(numero(i));
  return lignes;
}

// The screen number is set near the end, after the layout. Until then optContinuerPisteClick
// returns at once if another screen was current.
void EcranPiano::DemarrerEncodagePiano() {
  app::Context& a = app_;
  plat::Form& f = a.form;

  fenetre_.lireReglages();
  // An empty recording: five empty tracks, track 1 with its one mark (bar
  // 1), no key held.
  etat_.nouvelEnregistrement();
  a.screen.EcranRetourAide = app::EcranSaisiePiano;

  // The start screen's buttons beyond the piano's and its labels go.
  for (int i = 6; i <= 16; ++i) f.unload("cmdBouton", i);
  // Labels 0 and 1 are kept; EcranPiano_ hides them instead.
  for (int i = 2; i <= 6; ++i) f.unload("lblLabel", i);

  disposerCadrePistes();
  etat_.NbrePistes = 1;
  etat_.PisteCourante = 1;
  etat_.NumeroMesure = 1;
  // Entry 0 is track 1, in step with PisteCourante above. Filling the list runs no click handler,
  // so both have to be set here.
  remplirListePistes(0);
  choisirOption(true);
  legendeChoixPiste();

  fenetre_.montrerRecentsPia();
  f.menu("mnuBarreQuitter").visible = true;

  EcranPiano_();
  f.setFocus("cmdRecord");

  midiOut_.ouvrirDepuisEcran();

  etat_.HauteurNoteEnCours = 0;
  a.screen.set(app::EcranSaisiePiano);
  a.svc.dialogs.message(a.texts[1054], plat::Buttons::OK, a.texts[1053]);
}

void EcranPiano::disposerCadrePistes() {
  app::Context& a = app_;
  plat::Form& f = a.form;
  struct Place {
    const char* nom;
    plat::Rect r;
  };
  static constexpr Place kPlaces[] = {{"Frame5", {4600, 6500, 3300, 4600}},
                                      {"lstListe", {400, 100, 2800, 2200}},
                                      {"optContinuerPiste", {900, 2500, 400, 2200}},
                                      {"optPisteVierge", {1400, 2500, 600, 2200}},
                                      {"lblLabelPiste", {2200, 2700, 1000, 1500}}};
  for (const Place& p : kPlaces) {
    plat::Control& c = f.ctl(p.nom);
    c.r = p.r;
    c.fontSize = a.taille(7, 1);
    c.visible = true;
  }
  f.ctl("Frame5").caption = "(1)";
  f.ctl("optContinuerPiste").caption = a.texts[2];
  f.ctl("optPisteVierge").caption = a.texts[3];
  plat::Control& label = f.ctl("lblLabelPiste");
  label.border = false;
  label.foreColor = plat::kRed;
  // Replaces the size 7 that the loop gave this label along with the rest of the frame.
  label.fontSize = a.taille(10);
  f.ctl("cmdOKPiste").visible = false;
}

// Can be called again on a screen already built: it does not refill the track list or change
// PisteCourante itself. NumeroMesure must be back at 1 before AfficherEndroitPiano, which writes
// it into the label.
void EcranPiano::EcranPiano_() {
  app::Context& a = app_;
  plat::Form& f = a.form;
  // Recording starts again only with the record button.
  fenetre_.arreterEntreeMidi();

  disposerBoutons();
  f.ctl("lblLabel", 0).visible = false;
  // Label 1 may not exist, hence a lookup whose result is tested for null.
  if (plat::Control* l1 = f.find("lblLabel", 1)) l1->visible = false;
  f.ctl("lstFct").visible = false;
  f.ctl("Frame5").visible = true;
  f.ctl("lstListe").visible = true;
  f.ctl("Fg2", 0).visible = false;
  f.ctl("Picture1").visible = false;

  const std::string legende = fenetre_.legendeFichierPia();
  f.caption = legende.empty() ? a.texts[182] : legende;

  menusEcran();
  durations::MontrerChangerNMesure(f, a.texts[1093]);
  plat::Control& max = f.ctl("lblMax");
  max.foreColor = plat::kBlue;
  max.fontSize = a.taille(10);

  etat_.NumeroMesure = 1;
  AfficherEndroitPiano();
}

void EcranPiano::disposerBoutons() {
  app::Context& a = app_;
  plat::Form& f = a.form;
  const app::Texts& t = a.texts;
  struct Bouton {
    int index;
    plat::Rect r;
    int texte;
    bool visible;
  };
  // Buttons 2 and 4 share one rectangle, with 4 shown and 2 hidden, so code that shows one has to
  // hide the other.
  static constexpr Bouton kBoutons[] = {
      {1, {4700, 3300, 500, 2500}, 177, true},  {2, {5325, 3300, 500, 2500}, 179, false},
      {3, {5950, 3300, 500, 2500}, 178, false}, {4, {5325, 3300, 500, 2500}, 180, true},
      {5, {7200, 3300, 500, 2500}, 181, false}, {0, {7025, 3300, 675, 2500}, 29, true}};
  for (const Bouton& b : kBoutons) {
    // A missing button is created and an existing one reused. Its place, caption and visibility
    // are then reset in both cases.
    plat::Control& c = f.has("cmdBouton", b.index) ? f.ctl("cmdBouton", b.index) : f.load("cmdBouton", b.index);
    c.r = b.r;
    c.caption = t[b.texte];
    c.visible = b.visible;
    c.enabled = true;
    c.bold = b.index == 0;
    c.fontSize = a.taille(7, 1);
  }

  plat::Control& record = f.ctl("cmdRecord");
  record.r = {4700, 600, 675, 2500};
  record.fontSize = a.taille(14);
  // Back to the idle caption, which enregistrementEnCours reads as not recording; EcranPiano_ has
  // stopped MIDI input before this.
  record.caption = kRecord;
  record.backColor = kVert;
  record.visible = true;
  record.enabled = true;

  plat::Control& cadre = f.ctl("FrameAide");
  cadre.r = {0, 100, 4500, 11600};
  cadre.caption = t[183];
  cadre.foreColor = plat::kRed;
  cadre.fontSize = a.taille(7, 1);
  cadre.visible = true;
  plat::Control& aide = f.ctl("lblLabelAide");
  const double e = a.surface.FacteurEchelle;
  // The size follows the scale factor but the position does not: at 1.5, 4100 by 11400 becomes
  // 6150 by 17100.
  aide.r = {300, 100, static_cast<int>(4100 * e), static_cast<int>(11400 * e)};
  aide.border = false;
  aide.caption = t[184];
  aide.fontSize = a.taille(7, 1);
  aide.visible = true;
}

void EcranPiano::menusEcran() {
  plat::Form& f = app_.form;
  // The computer-keyboard screen hides these two menus, so they are shown again here.
  for (const char* n : {"mnuOuvrirPit", "mnuSousPit"}) {
    f.menu(n).visible = true;
    f.menu(n).enabled = true;
  }
  for (const char* n : {"mnuSynth", "mnuEcran1", "mnuNouveauPia", "mnuPartition"}) f.menu(n).visible = true;
  for (const char* n : {"mnuOuvrirDur", "mnuSousDur", "mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuOuvrirVeloPalm"})
    f.menu(n).visible = false;
}

void EcranPiano::AfficherEndroitPiano() {
  app::Context& a = app_;
  const app::Texts& t = a.texts;
  std::string texte = t[924] + " " + std::to_string(etat_.NumeroMesure);
  std::string marque;
  if (fenetre_.marqueDebutPortee(etat_.NumeroMesure, marque)) texte += kSaut + t[907] + marque;
  a.form.ctl("lblMax").caption = texte;
}

void EcranPiano::remplirListePistes(int choisie) {
  plat::Control& liste = app_.form.ctl("lstListe");
  liste.items = lignesPistes(app_.texts, etat_.NbrePistes);
  // An index outside the list clears the selection: with 32 lines, 31 is kept and 32 becomes -1.
  liste.listIndex = choisie >= 0 && choisie < static_cast<int>(liste.items.size()) ? choisie : -1;
}

void EcranPiano::legendeChoixPiste() {
  const app::Texts& t = app_.texts;
  app_.form.ctl("lblLabelPiste").caption = t[5] + kSaut + t[6];
}

// Writes both options together so that exactly one is selected.
void EcranPiano::choisirOption(bool vierge) {
  app_.form.ctl("optPisteVierge").value = vierge;
  app_.form.ctl("optContinuerPiste").value = !vierge;
}

void EcranPiano::revenirMesure1() {
  etat_.NumeroMesure = 1;
  grille_.setPartitionAActualiser(true);
  // A separate variable, so the call below cannot change NumeroMesure through it.
  int32_t mesure = 1;
  grille_.ports().score->AfficherPartitionEnNMes(mesure);
  AfficherEndroitPiano();
}

bool EcranPiano::enregistrementEnCours() { return app_.form.ctl("cmdRecord").caption != kRecord; }

void EcranPiano::lstListeClick() {
  // The flag swallows a single click: it is cleared before returning, so the next one is handled.
  if (etat_.IgnorerClicListe) {
    etat_.IgnorerClicListe = false;
    return;
  }
  const app::Texts& t = app_.texts;
  plat::Control& liste = app_.form.ctl("lstListe");
  fenetre_.finirComptagePartition();
  legendeChoixPiste();
  // Returns a reference, so an index out of range (-1 when nothing is selected) needs a static
  // empty string that outlives the call.
  auto ligne = [&](int i) -> const std::string& {
    static const std::string vide;
    return i >= 0 && i < static_cast<int>(liste.items.size()) ? liste.items[static_cast<size_t>(i)] : vide;
  };
  auto pisteVide = [&](int i) { return ligne(i).find(t[1]) != std::string::npos; };
  const int choisie = liste.listIndex;
  if (pisteVide(choisie)) {
    etat_.ChoixPisteEnAttente = true;
    revenirMesure1();
    choisirOption(true);
  } else if (ligne(choisie).find(t[320]) != std::string::npos) {
    etat_.ChoixPisteEnAttente = true;
  } else if (choisie >= 0) {
    // Never a track beyond the free one: back up to it.
    int i = choisie;
    while (i > 0 && !pisteVide(i)) --i;
    // With three tracks the free line is entry 2: a click on entry 9 moves back to 2, and
    // PisteCourante becomes 3 below.
    liste.listIndex = i;
    choisirOption(true);
  }
  // Read again from the list because the branch above may have moved the selection. With nothing
  // selected the previous track stays.
  if (liste.listIndex >= 0) etat_.PisteCourante = liste.listIndex + 1;
  app_.form.setFocus("cmdRecord");
}

void EcranPiano::optPisteViergeMouseDown() {
  if (enregistrementEnCours()) {
    // The recording stops first; a button that still records asks nothing.
    fenetre_.cliquerRecord();
    if (enregistrementEnCours()) return;
  }
  const app::Texts& t = app_.texts;
  // Yes leaves a choice pending and returns to bar 1; otherwise the continue option is selected
  // and the bar counter stays. PisteCourante is not changed here in either case.
  if (app_.svc.dialogs.message(t[651], plat::Buttons::YesNo, "") == plat::Answer::Yes) {
    etat_.ChoixPisteEnAttente = true;
    revenirMesure1();
    choisirOption(true);
  } else {
    etat_.ChoixPisteEnAttente = false;
    choisirOption(false);
  }
}

void EcranPiano::optContinuerPisteClick() {
  if (app_.screen.EcranCourant != app::EcranSaisiePiano) return;
  // The window leaves the option's value to the program.
  choisirOption(false);
  // Pending as for a blank track, but without revenirMesure1, so the bar counter keeps its value.
  etat_.ChoixPisteEnAttente = true;
  legendeChoixPiste();
}

}  // namespace pitch
