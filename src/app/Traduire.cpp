// Re-captioning: the current screen's controls, the window caption, the
// menus and the MIDI device dialog, from the text table in its language.
#include "app/Traduire.h"

#include "app/App.h"
#include "context/Captions.h"

namespace app {

namespace {

const std::string kSaut = "\r\n";

// A count of zero or less gives an empty string.
std::string repete(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Assignments on controls that may be missing on the current screen: a
// missing control is passed over.
struct Legendes {
  plat::Form& form;
  // Returns the control so that the caller can set more than its caption, or null when the screen
  // has none. Test the result before using it.
  plat::Control* operator()(const char* nom, int index, const std::string& texte) {
    plat::Control* c = form.find(nom, index);
    if (c) c->caption = texte;
    return c;
  }
  // Controls named without an index are looked up with -1.
  plat::Control* operator()(const char* nom, const std::string& texte) { return (*this)(nom, -1, texte); }
};

// The caption of a work screen: its file, else the screen's own title.
void legendeTravail(App& app, const char* extension, int texte) {
  app.form.caption = app.NomFichier.empty() ? app.texts[texte] : app.legendeFichier(extension);
}

// The headers come from the function that legendesPartagees() also serves, so a screen built and a
// screen re-captioned get the same ones.
void entetes(App& app, int ecran) {
  app.grid.entetesGrille(ecran, entetesGrilleEcran(app.texts, ecran));
}

void ecranDepart(App& app, Legendes& L) {
  // Text numbers by button index. They do not run in sequence, so the position matters: button 5
  // takes text 498, button 7 goes back to 162, and button 15 takes 1050.
  static constexpr int boutons[17] = {157, 158, 159, 160, 161, 498, 499, 162, 163,
                                      164, 165, 166, 167, 168, 169, 1050, 1051};
  for (int i = 0; i <= 16; ++i) L("cmdBouton", i, app.texts[boutons[i]]);
  for (int i = 0; i <= 6; ++i) L("lblLabel", i, app.texts[170 + i]);
  app.form.caption = app.texts[108];
}

void legendesEcranPiano(App& app, Legendes& L) {
  const Texts& t = app.texts;
  L("Frame5", "(1)");
  L("optContinuerPiste", t[2]);
  L("optPisteVierge", t[3]);
  L("lblLabelPiste", t[5] + kSaut + t[6]);
  // Pairs of button index and text number, because the indexes have a gap: buttons 6 to 9 get no
  // caption here.
  static constexpr std::pair<int, int> boutons[] = {{0, 29},  {1, 177}, {2, 179}, {3, 178},
                                                    {4, 180}, {5, 181}, {10, 1093}};
  for (auto [i, n] : boutons) L("cmdBouton", i, t[n]);
  legendeTravail(app, ".pia", 182);
  L("FrameAide", t[183]);
  L("lblLabelAide", t[184]);
  if (plat::Control* liste = app.form.find("lstListe")) {
    // Replacing the lines must not lose the line chosen. The index is put back if it still falls
    // inside the new list, and becomes -1 otherwise: with 32 lines, 31 is kept and 32 is not.
    const int choisie = liste->listIndex;
    liste->items = lignesPistes(t, app.etatPiano.NbrePistes);
    liste->listIndex = choisie < static_cast<int>(liste->items.size()) ? choisie : -1;
  }
}

void ecranDurees(App& app, Legendes& L) {
  app.form.menu("mnuAideDurPalm").caption = app.texts[883];
  L("lblMax", app.grid.ligneCompteurs());
  if (plat::Control* l0 = app.form.find("lblLabel", 0)) {
    l0->fontSize = app.taille(7, 1);
    l0->alignment = 0;
  }
  etiquetteAideGrille(app);
  // Only an empty song gets the screen's title. Once there are rows, the window caption is left as
  // it stands.
  if (app.song.NbreLignes == 0) app.form.caption = app.texts[185];
  entetes(app, EcranDurees);
}

void ecranVelocites(App& app, Legendes& L) {
  const Texts& t = app.texts;
  L("lblLabel", 0, aideVelocites(t));
  entetes(app, EcranVelocites);
  legendeTravail(app, ".Wek", 33);
  L("lblMax", app.grid.ligneCompteurs());
  L("cmdBouton", 1, t[207]);
  L("lblEndroit", t[206]);
  L("lblMessage1", t[208]);
  // The two message labels and the score pane exclude each other: the labels are hidden while
  // Picture4 is visible, and a re-captioning with the pane hidden shows them again.
  const bool partition = app.form.ctl("Picture4").visible;
  for (const char* n : {"lblMessage1", "lblMessage2"})
    if (plat::Control* c = app.form.find(n)) c->visible = !partition;
  app.form.menu("mnuAideVeloPalm").caption = t[887];
}

// Serves two screens. Button 5 and the window caption are common to both; buttons 1 and 3 are
// captioned only when basses is true, and the help texts differ.
void ecranExtremes(App& app, Legendes& L, bool basses) {
  const Texts& t = app.texts;
  L("cmdBouton", 5, t[181]);
  legendeTravail(app, ".pia", 182);
  if (basses) {
    L("cmdBouton", 3, t[37]);
    L("cmdBouton", 1, "&OK");
    L("FrameAide", t[38]);
    const std::string marge(75, ' ');
    // The help is placed with plain characters: seven line breaks above it, 75 spaces before each
    // of the two texts and three breaks between them.
    L("lblLabelAide", repete(kSaut, 7) + marge + t[39] + repete(kSaut, 3) + marge + t[40]);
  } else {
    L("FrameAide", t[49]);
    L("lblLabelAide", t[50]);
  }
}

void ecranPhrases(App& app, Legendes& L) {
  const Texts& t = app.texts;
  L("cmdBouton", 0, t[346]);
  L("lblLabel", 0, t[350] + t[351]);
  L("lblLabel", 1, t[352]);
  L("lblLabel", 2, "");
  L("lblLabel", 3, t[876]);
  if (plat::Control* m2 = L("lblMessage2", t[128] + std::to_string(app.song.NumeroPhrase)))
    m2->foreColor = plat::kBlack;
  L("lblEndroit", t[129] + std::to_string(app.song.NumeroMesure));
  std::string mesure = std::to_string(app.song.NumeroMesure);
  // Goes through the grid's score port, so App::wire() must have installed the ports before this
  // screen is re-captioned.
  app.grid.ports().score->AfficherMesureEtPortee(mesure);
  L("Frame1", t[348]);
  L("optK", "Piano");
  L("optM", "Accordéon");
  L("Frame5", t[347]);
  // The piano screen uses these two option buttons as well and captions them from texts 3 and 2.
  // Here they carry instrument names, written as literals, so they stay the same in whatever
  // language the table holds.
  L("optPisteVierge", "Piano");
  L("optContinuerPiste", "Accordéon");
}

void ecranParcours(App& app, Legendes& L) {
  const Texts& t = app.texts;
  L("cmdBouton", 0, t[346]);
  L("cmdBouton", 1, t[353]);
  L("cmdBouton", 2, t[354]);
  if (plat::Control* m2 = L("lblMessage2", t[355])) m2->foreColor = plat::kBlack;
  // Two texts share this one label, held apart by 15 spaces.
  L("lblLabel", 1, t[356] + std::string(15, ' ') + t[310]);
  L("lblLabel", 0, t[357]);
}

void ecranEcoute(App& app, Legendes& L) {
  const Texts& t = app.texts;
  entetes(app, EcranEcoute);
  L("lblLabel", 0, t[131]);
  const int mesure = app.song.NumeroMesure;
  std::string nom;
  // The durations port may give the bar a name. If nom comes back empty, the number stands in: bar
  // 12 without a name ends the label with 12.
  app.grid.ports().durations->nomMesure(mesure, nom);
  L("lblEndroit", t[129] + (nom.empty() ? std::to_string(mesure) : nom));
  L("cmdBouton", 0, t[132]);
  L("lblLabel", 1, t[135]);
  L("lblLabel", 2, t[136]);
}

// The two screens number their buttons differently: text 62 goes on button 2 for the zone and on
// button 3 when parPas is true.
void ecranTransposition(App& app, Legendes& L, bool parPas) {
  const Texts& t = app.texts;
  if (!parPas) {
    L("cmdBouton", 1, t[96]);
    L("cmdBouton", 2, t[62]);
    L("lblMessage2", t[97]);
    L("lblLabel", 0, t[98] + t[317]);
    return;
  }
  L("cmdBouton", 0, t[59]);
  L("cmdBouton", 1, t[60]);
  L("cmdBouton", 2, t[61]);
  // The button is also made visible here, which the zone branch does not do.
  if (plat::Control* b3 = L("cmdBouton", 3, t[62])) b3->visible = true;
}

// The computer-keyboard screens and two help pages: lblMessage1, lblLabel(0)
// and cmdRecord (0 leaves a control alone).
struct PartieKeyPC {
  // Compared with EcranCourant to pick the row.
  int ecran;
  // Text numbers, joined in the order given.
  std::vector<int> message1, label0;
  int record;
};

void ecransKeyPC(App& app, Legendes& L) {
  static const PartieKeyPC kParties[] = {
      {EcranAideKeyPC, {}, {500, 501, 502}, 495},     {EcranAideKeyPC3, {}, {531, 532, 671, 672}, 495},
      {EcranKeyPCNotes, {537}, {538}, 544},           {EcranKeyPCOctaves, {533}, {534}, 543},
      {EcranKeyPCAccords, {535}, {536}, 542},         {EcranAideVelocites, {}, {675, 719}, 0}};
  // Nothing is put between the texts, so 500, 501 and 502 run on as one string; a line break has
  // to be part of a text.
  auto joindre = [&](const std::vector<int>& ns) {
    std::string s;
    for (int n : ns) s += app.texts[n];
    return s;
  };
  // A screen without a row changes nothing, so Traduire() can call this whatever the screen is.
  for (const PartieKeyPC& p : kParties) {
    if (p.ecran != app.screen.EcranCourant) continue;
    if (!p.message1.empty()) L("lblMessage1", joindre(p.message1));
    // Unlike message1, this list is not tested for being empty: a row without numbers would blank
    // the label.
    L("lblLabel", 0, joindre(p.label0));
    if (p.record) L("cmdRecord", app.texts[p.record]);
  }
}

struct MenuTexte {
  const char* nom;
  int texte;
};
// One text may serve two menus, as 928 and 338 do. Menus that the form does not have are passed
// over when the table is applied.
constexpr MenuTexte kMenus[] = {
    {"mnuFichier", 327}, {"mnuOuvrirDur", 328}, {"mnuSousDur", 329}, {"mnuOuvrirWik", 330},
    {"mnuSousWik", 331}, {"mnuOuvrirPit", 332}, {"mnuSousPit", 333}, {"mnuSousSca", 334},
    {"mnuNouveauPia", 786}, {"mnuSousSco", 928}, {"mnuSousSco2", 928}, {"mnuSortir", 335},
    {"mnuPiano", 336}, {"mnuMidi", 337}, {"mnuMidiFile", 338}, {"mnuEcouterTop", 339},
    {"mnuEcouter", 908}, {"mnuBemolMuet", 909}, {"mnuToutMuet", 910}, {"mnuSonore", 911},
    {"mnuSynth", 340}, {"mnuEcran1", 341}, {"mnuTraiter", 342}, {"mnuPhrases", 343},
    {"mnuParcours", 344}, {"mnuFichierSortie", 345}, {"mnuOuvrirDurPalm", 665},
    {"mnuSousDurPalm", 666}, {"mnuOuvrirVeloPalm", 667}, {"mnuOuvrirKeyPalm", 668},
    {"mnuNouveauKeyPC", 669}, {"mnuPartition", 793}, {"mnuNouvelleSerie", 811},
    {"mnuContinuerSerie", 812}, {"mnuSupprimerSerie", 813}, {"mnuOuvrirPartition", 921},
    {"mnu4parties", 814}, {"mnu9parties", 815}, {"mnuAidePartition", 816},
    {"mnuSavePartition", 839}, {"mnuMidiIn", 338}};

}  // namespace

// Each pair carries its column because a list need not start at 0: the velocities list begins at
// column 1.
std::vector<std::pair<int, std::string>> entetesGrilleEcran(const Texts& t, int ecran) {
  switch (ecran) {
    case EcranDurees:
      return {{0, "1=Ctrl+Home"}, {1, "Max=Ctrl+End"}, {2, t[647]}, {3, t[648]}};
    case EcranVelocites:
      return {{1, t[209]}, {2, t[210]}, {3, t[211]}, {4, t[212]}, {5, t[213]}, {6, t[214]}, {7, t[215]}};
    case EcranEcoute:
      return {{0, t[209]}, {1, "Velo"}, {2, "Transpo"}, {3, t[670]}, {4, "PrgChg"}, {5, t[358]}};
    default:
      return {};
  }
}

// The pitch:: prefix is needed, as the bare name would call this same function without end.
std::vector<std::string> lignesPistes(const Texts& t, int nbrePistes) { return pitch::lignesPistes(t, nbrePistes); }

// Texts 218 and 219 run on without a break between them, 221 is not used, and 570 comes last,
// after 226.
std::string aideVelocites(const Texts& t) {
  return t[216] + kSaut + t[217] + kSaut + t[218] + t[219] + kSaut + t[220] + kSaut + t[222] + kSaut + t[223] +
         kSaut + t[224] + kSaut + t[225] + kSaut + t[226] + kSaut + t[570];
}

const Captions& legendesPartagees() {
  // The app:: prefix in these methods reaches the free functions; a bare name would find the
  // method itself and recurse.
  struct Partagees final : Captions {
    std::vector<std::pair<int, std::string>> entetesGrilleEcran(const Texts& t, int ecran) const override {
      return app::entetesGrilleEcran(t, ecran);
    }
    std::string aideVelocites(const Texts& t) const override { return app::aideVelocites(t); }
  };
  // Built on the first call and kept until the program ends, so App can hold its address in
  // captions.
  static const Partagees partagees;
  return partagees;
}

void etiquetteAideGrille(App& app) {
  plat::Control* l0 = app.form.find("lblLabel", 0);
  app.grid.afficherAideGrille(l0);
  // Set after the grid has written the help, so the label ends up with this colour whatever that
  // call did.
  if (l0) l0->backColor = plat::kWindowColour;
}

// Set EcranCourant before calling this, since the screen's part, the keyboard menus and the window
// caption all depend on it; TachesDepart::clic does so for button 5. The order of the steps
// matters too, because later ones overwrite captions set by earlier ones.
void App::Traduire() {
  Legendes L{form};
  const int ecran = screen.EcranCourant;
  // The part of the current screen.
  switch (ecran) {
    case EcranDepart: ecranDepart(*this, L); break;
    case EcranAccueil: form.caption = "Trelludio"; break;
    case EcranSaisiePiano: legendesEcranPiano(*this, L); break;
    case EcranDurees: ecranDurees(*this, L); break;
    case EcranVelocites: ecranVelocites(*this, L); break;
    case EcranExtremesBasses: ecranExtremes(*this, L, true); break;
    case EcranExtremesHautes: ecranExtremes(*this, L, false); break;
    case EcranPhrases: ecranPhrases(*this, L); break;
    case EcranParcours: ecranParcours(*this, L); break;
    case EcranEcoute: ecranEcoute(*this, L); break;
    // The MIDI keyboard heard
    case EcranEcouteMidiIn: ecoute.midiIn.Traduire(); break;
    case EcranTranspositionZone: ecranTransposition(*this, L, false); break;
    case EcranTranspositionPas: ecranTransposition(*this, L, true); break;
    case EcranErreursQvx: L("cmdBouton", 0, texts[315]); break;
    // The mouse-entry screen
    case EcranSaisieSouris: souris.Traduire(); break;
    case EcranListeMesuresDurees:
      L("lblMax", texts[721]);
      etiquetteAideGrille(*this);
      break;
    default: break;
  }
  // The menus.
  for (const MenuTexte& m : kMenus)
    if (plat::MenuItem* it = form.findMenu(m.nom)) it->caption = texts[m.texte];
  // The computer-keyboard menus.
  if (ecran >= EcranKeyPCNotes && ecran <= EcranKeyPCAccords) {
    // The test above relies on the keyboard entry screens having neighbouring numbers: a new
    // screen numbered between them would get these captions too.
    form.menu("mnuOuvrirKeyPC").caption = texts[539];
    form.menu("mnuSousKeyPC").caption = texts[540];
    // This menu is also in kMenus with text 669, so the line must stay after that loop, which
    // would otherwise overwrite 548. On the other screens the loop alone puts 669 back.
    form.menu("mnuNouveauKeyPC").caption = texts[548];
    L("cmdBouton", 0, texts[492]);
  } else {
    // These two menus are not in kMenus, so their ordinary captions have to be put back here after
    // a keyboard screen.
    form.menu("mnuOuvrirKeyPC").caption = texts[488];
    form.menu("mnuSousKeyPC").caption = texts[489];
  }
  // The computer-keyboard screens and two help pages.
  ecransKeyPC(*this, L);
  // The window caption of the computer-keyboard screens.
  if (ecran >= EcranAideKeyPC && ecran <= EcranKeyPCAccords) form.caption = texts[494];
  // The MIDI device dialog (loading it the first time lists the devices;
  // at start-up that waits until the language is chosen).
  if (ListageSortiesDiffere) midiOut.legenderDialogue();
  else midiOut.chargerDialogue();
}

}  // namespace app
