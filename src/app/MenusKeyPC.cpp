#include "app/MenusKeyPC.h"

#include <algorithm>
#include <system_error>

#include "app/App.h"
#include "app/QuestionEnregistrer.h"
#include "app/Settings.h"
#include "common/FileNames.h"
#include "common/SafeFile.h"
#include "pitch/FichierKey.h"
#include "pitch/Remise.h"

namespace app {

namespace {

bool ecranKeyPC(int e) { return e == EcranKeyPCNotes || e == EcranKeyPCOctaves || e == EcranKeyPCAccords; }

// The error list goes to a *.blo beside the work file when there is one to
// name it after.
bool listeAEcrire(const App& a, bool avecListe) { return avecListe && !a.NomFichier.empty(); }

}  // namespace

bool MenusKeyPC::garderTravailNonEnregistre() {
  App& a = app_;
  if (!a.song.Modifie) return false;
  return garderTravail(a, Famille::KeyPC);
}

pitch::FichierKey MenusKeyPC::fichierEnMain() const {
  const App& a = app_;
  pitch::FichierKey f;
  f.NbrePistes = a.song.NbrePistes;
  f.NumeroMesure = a.song.NumeroMesure;
  f.LigneCourante = a.song.LigneCourante;
  f.NbreLignes = a.song.NbreLignes;
  f.entrees = a.etatKeyPC.entrees;
  f.OctaveKeyPC = a.etatKeyPC.OctaveKeyPC;
  f.NomPartition = a.partition.NomPartition;
  return f;
}

void MenusKeyPC::mnuSousKeyPCClick() {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  // Nothing typed beyond the first row. The rows of the entry count, not
  // the row in hand: moving the grid (a Notepad text replayed ends on row 1)
  // changes that one.
  if (a.song.NbreLignes <= 1) {
    d.beep();
    return;
  }
  const std::string nomAvant = a.NomFichier, dossierAvant = a.DossierFichier;
  const std::string propose = nomAvant.empty() ? a.partition.NomPartition : nomAvant;
  // Only the *.Key read or written here is replaced without a question.
  const std::string enCours = app::fichierEnMain(a, App::RecentsKey);
  const std::string choisi = a.dialogueFichier(t[540], t[1032], "&*.Key", propose, true, enCours,
                                            [](const std::string& c) { return pitch::cheminKey(c); });
  if (choisi.empty()) return;

  // The name always ends in ".Key"; once the file is written, the user is
  // told the name when the one chosen lacked it.
  bool avertir = false;
  const std::string chemin = pitch::cheminKey(choisi, &avertir);
  a.NomFichier = chemin;
  a.NomEtWeg();

  std::error_code ec;
  pitch::EcritureKey r;
  {
    plat::BusyCursor sablier(d);
    r = pitch::enregistrerKey(chemin, fichierEnMain(), &ec);
  }
  if (r != pitch::EcritureKey::Ok) {
    // The old file, if any, is as it was; the entry stays marked changed.
    a.NomFichier = nomAvant;
    a.DossierFichier = dossierAvant;
    d.message(a.messageEcritureEchouee(chemin, ec), plat::Buttons::OK);
    return;
  }
  if (avertir) d.message(t[994] + std::string(tl::fileNameOf(chemin)), plat::Buttons::OK);
  a.song.Modifie = false;
  a.form.caption = a.legendeFichier(".Key");
  ajouterRecent(a, App::RecentsKey, chemin);
  MontrerRecents(a, App::RecentsKey);
  if (a.partition.ScoModifie) {
    a.ports.score->EnregistrerSousSco();
  }
}

void MenusKeyPC::mnuOuvrirKeyPCClick() {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  if (!ecranKeyPC(a.screen.EcranCourant)) {
    a.OuvertureRecent = false;
    d.beep();
    return;
  }
  // Unsaved work: Yes keeps it in hand so that the user saves it first.
  if (garderTravailNonEnregistre()) {
    a.OuvertureRecent = false;
    return;
  }
  std::string chemin;
  if (auto recent = prendreCheminRecent(a, App::RecentsKey)) chemin = *recent;
  else chemin = a.dialogueFichier(t[539], t[1027], "&*.Key");
  if (chemin.empty()) return;

  // The whole file is read into a new entry before anything in hand changes.
  pitch::FichierKey lu;
  lu.OctaveKeyPC = a.etatKeyPC.OctaveKeyPC;
  lu.NomPartition = a.partition.NomPartition;
  pitch::LectureKey r;
  pitch::EndroitKey ou;
  {
    plat::BusyCursor sablier(d);
    r = pitch::lireFichierKey(chemin, lu, nullptr, &ou);
  }
  if (r != pitch::LectureKey::Ok) {
    // A file that could not be read says no more than its name.
    const RefusFichier refus = refusLecture(r, ou.item, ou.ligne, ou.octet);
    d.message(a.messageLectureRefusee(chemin, r == pitch::LectureKey::Illisible ? nullptr : &refus),
              plat::Buttons::OK);
    return;
  }
  reprendreEntree(std::move(lu), chemin);
}

void MenusKeyPC::reprendreEntree(pitch::FichierKey lu, const std::string& chemin) {
  App& a = app_;
  tl::Song& s = a.song;
  pitch::EtatKeyPC& e = a.etatKeyPC;
  grid::WorkGrid& g = a.grid;
  plat::Form& f = a.form;

  const int32_t etendueAvant = std::max({s.NbreLignes, s.LigneCourante, e.NbreEntreesKeyPC});
  s.NbrePistes = lu.NbrePistes;
  // The row in hand lies within the entry, whatever the file says: the keys
  // write there.
  s.LigneCourante = std::clamp(lu.LigneCourante, 1, std::max(lu.NbreLignes, 1));
  s.NbreLignes = lu.NbreLignes;
  e.entrees = std::move(lu.entrees);
  e.NbreEntreesKeyPC = lu.NbreLignes;
  e.OctaveKeyPC = lu.OctaveKeyPC;
  a.partition.NomPartition = lu.NomPartition;
  a.gridKeys.setEtatListeBlocNotes("");

  ajouterRecent(a, App::RecentsKey, chemin);
  MontrerRecents(a, App::RecentsKey);
  a.NomFichier = chemin;
  a.NomEtWeg();
  f.caption = a.legendeFichier(".key");

  // The rows as the screens show them, and what the interpreter takes from
  // them.
  pitch::EtatLu avant;
  avant.OctaveFlash = e.OctaveFlash;
  avant.NomsBemols = g.NomsBemols();
  g.setGrilleOccupee(true);
  const pitch::EtatLu etat =
      pitch::afficherEntrees(e.entrees, s.NbreLignes, s.LigneCourante, g.NomsLettres(), avant, s, etendueAvant);
  g.setGrilleOccupee(false);
  e.AlternanceAccords = etat.AlternanceAccords;
  e.OctaveFlash = etat.OctaveFlash;
  e.ArmatureCourante = etat.ArmatureCourante;
  e.ArmatureAppliquee = false;
  e.ToucheTxtPalm = false;
  e.DebutEnAttente = e.ShiftRefuse = 0;
  e.PlageF12Debut = e.PlageF12Fin = 0;
  g.setNomsBemols(etat.NomsBemols);
  if (s.LigneCourante > 2 && etat.derniereNote > 2) {
    a.portee.AfficherBouleKeyPC(etat.derniereNote, "");
    g.selectionnerLigne(etat.derniereNote);
  }
  s.LigneCurseur = s.LigneCourante;
  s.NumeroMesure = lu.NumeroMesure;
  f.ctl("lblEndroit").caption =
      "P = " + std::to_string(s.NbrePistes) + "    ! = " + std::to_string(s.NumeroMesure);

  a.ports.score->OuvrirSco();
  if (f.ctl("Picture4").visible) {
    g.ports().score->AfficherEcranKeyPcPic4();
    g.CellEntieresFg2_05();
  } else {
    g.CellEntieresFg2_7800();
  }
  // The grid on the row in hand, which the next key writes (the move must
  // not change it).
  const int32_t enMain = s.LigneCourante;
  g.Positionner(int32_t(std::max(enMain, 1)));
  s.LigneCourante = enMain;
  s.LigneCurseur = std::max(enMain, 1);
  a.portee.AfficherBouleKeyPC(s.LigneCurseur, "");
  s.Modifie = false;
}

void MenusKeyPC::mnuNouveauKeyPCClick() {
  App& a = app_;
  // Unsaved work: Yes keeps it in hand so that the user saves it first.
  if (garderTravailNonEnregistre()) return;
  // The new entry is in no file until it is saved: the caption no longer
  // names the *.Key read or written before, saving over that file asks
  // first, and its error list is not the new entry's. The folder stays
  // where the dialogs open.
  a.NomFichier.clear();
  oublierFichierEnMain(a, App::RecentsKey);
  a.gridKeys.setEtatListeBlocNotes("");
  // Nor does it name a score until one is chosen: the score of the entry
  // left closes with its pane (below), its changed marks saved first as on
  // the way back to the start screen, so that saving them later does not
  // give the new entry that score's name again.
  if (a.partition.ScoModifie) a.ports.score->EnregistrerSousSco();
  a.partition.NomPartition.clear();
  a.ecranKeyPC.nouvelleEntree();
  a.song.Modifie = false;
}

void MenusKeyPC::appliquerArmaturesEnAttente() {
  App& a = app_;
  pitch::EtatKeyPC& e = a.etatKeyPC;
  const int32_t n = std::min(e.NbreEntreesKeyPC, e.entrees.taille());
  for (int32_t r = 1; r <= n; ++r) {
    if (e.entrees.HauteurEvenement[static_cast<size_t>(r)] != pitch::CodeArmatureEnAttente) continue;
    // The notes it governs take it, as when the cursor leaves the row.
    e.ArmatureAppliquee = true;
    a.touchesKeyPC.quitterLigneK(r);
    e.entrees.HauteurEvenement[static_cast<size_t>(r)] = pitch::CodeArmature;
  }
  e.ArmatureAppliquee = false;
}

void MenusKeyPC::demonterEcran() {
  App& a = app_;
  plat::Form& f = a.form;
  f.keyPreview = false;
  plat::Control& aide = f.ctl("lblLabel", 0);
  aide.visible = true;
  aide.bold = false;
  aide.border = false;
  plat::Control& bouton = f.ctl("cmdBouton", 0);
  bouton.visible = false;
  bouton.bold = false;
  bouton.fontSize = a.taille(7, 1);
  for (const char* n : {"cmdRecord", "optKeyPC1", "optKeyPC2", "lblEndroit", "lblMax", "lstBloc"})
    f.ctl(n).visible = false;
  for (int i = 0; i <= 2; ++i)
    if (f.has("Image1", i)) f.ctl("Image1", i).visible = false;
  f.menu("mnuOuvrirKeyPalm").visible = false;
  a.ModeBlocNotes = false;
  a.gridKeys.setBlocNotesListeActive(false);
  f.cls();
}

void MenusKeyPC::SuiteKeyPc() {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  tl::Song& s = a.song;
  grid::WorkGrid& g = a.grid;
  grid::GridKeys& k = a.gridKeys;
  pitch::EtatKeyPC& e = a.etatKeyPC;
  plat::Form& f = a.form;
  if (!ecranKeyPC(a.screen.EcranCourant)) return;

  if (a.screen.EcranCourant == EcranKeyPCNotes && !e.ToucheKeyEnCours &&
      d.message(t[714], plat::Buttons::YesNo, t[715]) == plat::Answer::Yes)
    return;
  if (garderTravailNonEnregistre()) return;

  // Key signatures inserted at the cursor and not yet applied become K rows.
  appliquerArmaturesEnAttente();
  // The error list is written once the rows are handed over.
  const bool avecListe = !k.EtatListeBlocNotes().empty();
  const std::vector<std::string> liste = f.ctl("lstBloc").items;

  demonterEcran();
  const int32_t etendue = std::max({s.NbreLignes, s.LigneCourante, e.NbreEntreesKeyPC});
  for (int32_t r = 1; r <= std::min(etendue, s.table.upperRow()); ++r)
    for (int c = 0; c <= 3; ++c) s.table.set(r, c, std::string());
  a.ports.durations->PreparerEcranDurees();

  // The entry as rows of the durations screen.
  const pitch::ResultatRemise res =
      pitch::remettreAuxDurees(e.entrees, e.NbreEntreesKeyPC, g.NomsLettres(), g.NomsBemols(), s, etendue);
  g.setEcrireAuCurseur(false);
  g.setNomsBemols(res.NomsBemols);  // the names go on as the cursor's key signature has them
  s.NbreLignes = res.NbreLignes;
  s.ColonneCurseur = 1;
  if (res.derniereNote > 0) s.LigneCurseur = res.derniereNote;

  // The bars, the counts and the place.
  const durations::Contexte c = a.dureesEcran.contexte();
  if (s.NbreLignes > 0) {
    a.durees.mesures.BarreMesMajorite("Ecouter", s, c);
    a.durees.mesures.Comptage(s, c, a.dureesEcran.grille);
  }
  plat::Control& max = f.ctl("lblMax");
  max.caption = g.ligneCompteurs();
  max.visible = true;
  // The rows handed over are the first state of the undo ring.
  g.creerAnneau(4);
  g.Positionner(int32_t(1));
  g.selectionnerLigne(s.LigneCurseur);
  a.Situation(1);
  for (const char* n : {"mnuOuvrirKeyPC", "mnuSousKeyPC", "mnuNouveauKeyPC"}) f.menu(n).visible = false;
  f.setFocus("Fg2", 0);

  // Listening settings for every track.
  int32_t pistes = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r)
    if (s.table.get(r, 1) == "P") ++pistes;
  if (pistes > s.PisteCourante) {
    s.PisteCourante = pistes;
    s.ReglagesEcoute.assign(static_cast<size_t>(pistes) + 1, tl::ReglagesEcoutePiste{});
  }

  ecrireListeErreurs(avecListe, liste);
  const bool listeEcrite = !listeAEcrire(a, avecListe) || !a.dureesEcran.FichierErreursBlo.empty();
  // The list comes back beside the durations grid, where O shows it, as
  // when the *.Dur that names it is opened again; also when the entry had
  // no file to name it after.
  if (avecListe) a.dureesEcran.montrerListeErreurs(pitch::lignesBlo(liste, t[652], t[653]));

  // The durations file is saved at once; a failed write leaves the recent
  // list as it was.
  const bool durEcrit = a.menusDurees.MenuSousDurClick();
  if (!durEcrit && k.ValeurRelais() == kEcritureDureesEchouee) k.setValeurRelais(0);
  // After a failed write the rows handed over are work still to be saved.
  if (!durEcrit || !listeEcrite) s.Modifie = true;
  MontrerRecents(a, App::RecentsDur);

  a.screen.EcranRetourAide = EcranDurees;
  a.screen.set(EcranDurees);
  if (f.ctl("Picture4").visible) g.ports().score->AfficherEcranDureesPic4();
  f.setFocus("Fg2", 0);
}

void MenusKeyPC::ecrireListeErreurs(bool avecListe, const std::vector<std::string>& liste) {
  App& a = app_;
  std::string& blo = a.dureesEcran.FichierErreursBlo;
  blo.clear();
  // Without a work-file name there is nothing to name the list after.
  if (!listeAEcrire(a, avecListe)) return;
  const std::string chemin = a.DossierFichier + a.NomFichier + ".blo";
  const std::string octets = pitch::contenuBlo(pitch::lignesBlo(liste, a.texts[652], a.texts[653]));
  std::error_code ec;
  if (!tl::writeFileAtomically(chemin, octets, &ec)) {
    a.svc.dialogs.message(a.messageEcritureEchouee(chemin, ec), plat::Buttons::OK);
    return;
  }
  blo = chemin;
}

}  // namespace app
