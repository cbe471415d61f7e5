#include "app/MenusVelocites.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/App.h"
#include "app/Chemins.h"
#include "app/QuestionEnregistrer.h"
#include "app/Settings.h"
#include "common/FileNames.h"
#include "grid/EtiquettesGrille.h"

namespace app {

namespace {

// The song in hand as the *.Wek writer takes it.
velocities::FichierWek fichierDuChant(App& a) {
  const tl::Song& s = a.song;
  const velocities::EtatVelocites& e = a.velocites.etat;
  velocities::FichierWek f;
  f.TempoGeneral = s.TempoGeneral;
  f.TitreChanson = s.TitreChanson;
  f.Instrumentation = e.Instrumentation;
  f.AuteurChanson = s.AuteurChanson;
  f.NomPartition = a.partition.NomPartition;
  const int32_t parcours = std::min<int32_t>(s.NbreParcours, static_cast<int32_t>(s.ListeParcours.size()) - 1);
  for (int32_t k = 1; k <= parcours; ++k) f.ListeParcours.push_back(s.ListeParcours[static_cast<size_t>(k)]);
  f.ParcoursEtoile = e.ParcoursEtoile;
  f.LigneCurseur = s.LigneCurseur;
  const int32_t n = std::min(s.NbreLignes, s.table.upperRow());
  f.lignes.resize(static_cast<size_t>(std::max(n, 0)));
  for (int32_t r = 1; r <= n; ++r) {
    velocities::LigneWek& l = f.lignes[static_cast<size_t>(r - 1)];
    for (int c = 1; c <= 7; ++c) l.col(c) = s.table.cell(r, c);
    if (static_cast<size_t>(r) < s.MarquesLigne.size()) l.marque = s.MarquesLigne[static_cast<size_t>(r)];
  }
  f.NomsBemols = a.grid.NomsBemols();
  return f;
}

}  // namespace

std::string MenusVelocites::legendeFichierWek() {
  return app_.NomFichier.empty() ? std::string() : app_.legendeFichier(".Wek");
}

void MenusVelocites::montrerRecentsWek() { MontrerRecents(app_, App::RecentsWek); }

bool MenusVelocites::enregistrerWek() {
  velocities::EtatVelocites& e = app_.velocites.etat;
  if (app_.song.NbreLignes == 0) {
    app_.svc.dialogs.beep();
    return false;
  }
  // The first save of a converted table marks its route.
  e.ParcoursEtoile = true;
  app_.song.Modifie = true;
  const bool ecrit = HDwik();
  e.ParcoursEtoile = false;
  return ecrit;
}

bool MenusVelocites::choisirPistesMelodie(int n, std::vector<int>& choisies) {
  if (!app_.pisteur.pistesMelodie(n)) return false;
  choisies = app_.pisteur.PistesChoisies;
  return true;
}

// Whole bars
bool MenusVelocites::selectionMesures() { return app_.pisteur.selectionMesures(); }

std::string MenusVelocites::choisirFichierWek() {
  return app_.dialogueFichier(app_.texts[361], app_.texts[1027], "&*.Wek");
}

void MenusVelocites::mnuSousWikClick() {
  app_.MenuFichierOuvert = false;
  if (app_.song.NbreLignes == 0) {
    // No dialog: the user is told why, so that a name typed next is not
    // taken for keys of the screen.
    app_.svc.dialogs.beep();
    app_.svc.dialogs.message(app_.texts[107], plat::Buttons::OK, app_.texts[331]);
    return;
  }
  app_.song.Modifie = true;
  HDwik();
}

bool MenusVelocites::HDwik() {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  grid::GridKeys& k = a.gridKeys;
  auto fin = [&] {
    a.velocites.ecran.Decor();
    // Changed bar-number marks are saved in either case.
    if (a.partition.ScoModifie) {
      a.ports.score->EnregistrerSousSco();
    }
  };
  if (!a.song.Modifie) {
    fin();
    return true;
  }
  if (k.ValeurRelais() == kEcritureWekEchouee) k.setValeurRelais(0);

  // The dialog opens in the folder of the last velocity file; the names of
  // the file in hand change only once the new one is written.
  const std::string nomAvant = a.NomFichier, dossierAvant = a.DossierFichier;
  auto remettreNoms = [&] {
    a.NomFichier = nomAvant;
    a.DossierFichier = dossierAvant;
  };
  std::string propose = nomAvant;
  if (propose.find('/') != std::string::npos) {
    std::string dossier;
    nomEtWeg(propose, dossier);
  }
  if (!propose.empty()) propose = tl::bareName(propose) + ".Wek";
  // Only the *.Wek read or written here is replaced without a question.
  const std::string enCours = fichierEnMain(a, App::RecentsWek);
  if (!DossierWek.empty()) a.DossierFichier = DossierWek;
  const std::string choisi = a.dialogueFichier(t[254], t[1032], "&*.Wek", propose, true, enCours,
                                            [](const std::string& c) { return velocities::cheminWek(c); });
  if (choisi.empty()) {
    remettreNoms();
    fin();
    return false;
  }

  // The name always ends in ".Wek"; once the file is written, the user is
  // told when it was changed.
  bool avertir = false;
  const std::string chemin = velocities::cheminWek(choisi, &avertir);

  std::error_code ec;
  bool ecrit;
  {
    plat::BusyCursor sablier(d);
    ecrit = velocities::enregistrerWek(chemin, fichierDuChant(a), &ec);
  }
  if (!ecrit) {
    // The old file, if any, is as it was; the work stays marked changed.
    remettreNoms();
    k.setValeurRelais(kEcritureWekEchouee);
    d.message(a.messageEcritureEchouee(chemin, ec), plat::Buttons::OK);
    fin();
    return false;
  }
  if (avertir) d.message(t[994] + std::string(tl::fileNameOf(chemin)) + t[1046], plat::Buttons::OK);
  DossierWek = dossierDe(chemin);
  a.NomFichier = chemin;
  a.NomEtWeg();
  a.form.caption = a.legendeFichier(".Wek");
  ajouterRecent(a, App::RecentsWek, chemin);
  MontrerRecents(a, App::RecentsWek);
  a.song.Modifie = false;
  fin();
  return true;
}

void MenusVelocites::mnuOuvrirWikClick() {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  grid::GridKeys& k = a.gridKeys;
  a.MenuFichierOuvert = false;
  if (a.screen.EcranCourant != EcranVelocites) return;

  const bool blocNotes = a.ModeBlocNotes || k.BlocNotesListeActive();
  const std::string nomAvant = a.NomFichier, dossierAvant = a.DossierFichier;
  // Nothing was opened: the names of the file in hand stay, and a Notepad
  // import stops.
  auto arreter = [&] {
    a.NomFichier = nomAvant;
    a.DossierFichier = dossierAvant;
    if (blocNotes) k.setValeurRelais(kLectureWekArretee);
  };

  std::string chemin;
  if (auto recent = prendreCheminRecent(a, App::RecentsWek)) {
    chemin = *recent;
  } else {
    if (blocNotes && a.song.Modifie) {
      // Only No lets the unsaved work go.
      if (d.message(t[387], plat::Buttons::YesNo, t[388]) != plat::Answer::No) {
        k.setValeurRelais(kLectureWekArretee);
        return;
      }
      a.song.Modifie = false;
    }
    if (!DossierWek.empty()) a.DossierFichier = DossierWek;
    chemin = a.dialogueFichier(t[361], t[1027], "&*.Wek");
    if (chemin.empty()) {
      // A Notepad import goes on with the table on the screen.
      a.NomFichier = nomAvant;
      a.DossierFichier = dossierAvant;
      return;
    }
  }
  // Unsaved work: Yes keeps it in hand so that the user saves it first.
  if (a.song.Modifie) {
    if (garderTravail(a, Famille::Velocites)) {
      arreter();
      return;
    }
  }

  // The whole file is read before anything of the song in hand changes.
  velocities::FichierWek lu;
  velocities::LectureWek r;
  {
    plat::BusyCursor sablier(d);
    r = velocities::lireFichierWek(chemin, lu);
  }
  if (!r.ok()) {
    velocities::direLectureWekRefusee(a, chemin, r);
    arreter();
    return;
  }
  a.NomFichier = chemin;
  a.NomEtWeg();
  DossierWek = dossierDe(chemin);
  afficherFichierLu(lu);
  ajouterRecent(a, App::RecentsWek, chemin);
  MontrerRecents(a, App::RecentsWek);
}

void MenusVelocites::afficherFichierLu(velocities::FichierWek& lu) {
  App& a = app_;
  const Texts& t = a.texts;
  plat::Form& f = a.form;
  tl::Song& s = a.song;
  grid::WorkGrid& g = a.grid;
  velocities::Velocites& v = a.velocites;

  // The screen: the score pane put away, the labels under the grid, the
  // grid at full height with no arpeggio styles left on its cells.
  a.PartitionChargee = false;
  f.ctl("Picture4").visible = false;
  f.ctl("VScroll2").visible = false;
  plat::Control& fct = f.ctl("lstFct");
  fct.visible = fct.visible && s.ColonneCurseur == 2;
  grid::etiquettesVelocites(f);
  f.ctl("lblEndroit").visible = true;
  f.ctl("Fg2", 0).r.height = 7800;
  {
    const bool occupee = g.GrilleOccupee();
    g.setGrilleOccupee(true);
    g.CellEntieresFg2_7800();
    plat::GridControl& fg = g.Fg2(0);
    const int rangees = std::min(2 * g.NbreRangeesVisibles(), fg.Rows() - 1);
    if (fg.Cols() > 5) {
      for (int r = 1; r <= rangees; ++r) {
        plat::GridCell& c = fg.cellAt(r, 5);
        c.italic = c.strike = c.underline = false;
      }
    }
    g.setGrilleOccupee(occupee);
  }

  // The song: the table and its companions anew, then the file's rows.
  const int32_t n = lu.NbreLignes();
  v.ecran.creerTable(n);
  tl::TableGrille& tg = s.table;
  for (int32_t r = 1; r <= n; ++r) {
    velocities::LigneWek& l = lu.lignes[static_cast<size_t>(r - 1)];
    tg.cell(r, 0) = std::to_string(r);
    for (int c = 1; c <= 7; ++c) tg.cell(r, c) = std::move(l.col(c));
    s.MarquesLigne[static_cast<size_t>(r)] = std::move(l.marque);
  }
  s.NbreLignes = n;
  s.LigneCourante = n;
  s.TempoGeneral = lu.TempoGeneral;
  s.TitreChanson = lu.TitreChanson;
  s.AuteurChanson = lu.AuteurChanson;
  v.etat.Instrumentation = lu.InstrumentationLue ? lu.Instrumentation : t[1081];
  v.etat.ParcoursEtoile = lu.ParcoursEtoile;
  a.partition.NomPartition = lu.NomPartition == "0" ? std::string() : lu.NomPartition;
  s.clearRoute();
  const size_t entrees = lu.ListeParcours.size();
  if (entrees + 1 > s.ListeParcours.size()) {
    s.ListeParcours.resize(entrees + 1);
    s.DebutPhrases.resize(entrees + 1, 0);
  }
  for (size_t p = 0; p < entrees; ++p) s.ListeParcours[p + 1] = lu.ListeParcours[p];
  for (size_t p = 0; p < lu.DebutPhrases.size() && p + 1 < s.DebutPhrases.size(); ++p)
    s.DebutPhrases[p + 1] = lu.DebutPhrases[p];
  s.NbreParcours = static_cast<int>(entrees);
  if (lu.NomsBemols) g.setNomsBemols(*lu.NomsBemols);
  // A bar row put on top by the reader is a change to save.
  s.Modifie = lu.ligneBarreAjoutee;
  a.gridKeys.setBlocNotesListeActive(false);
  f.ctl("lstBloc").visible = false;

  if (g.ports().durations) g.ports().durations->Comptage();
  const char* titres[] = {"Piste", "Fct", "Note", "Velo%", "Durée", "Velo", "Tempo"};
  for (int c = 1; c <= 7; ++c) tg.set(0, c, titres[c - 1]);

  // The grid on row 1, then on the row the file names.
  {
    const bool occupee = g.GrilleOccupee();
    g.setGrilleOccupee(true);
    g.placerTopRow(1);
    g.placerRow(1);
    g.setGrilleOccupee(occupee);
  }
  s.LigneCurseur = 1;
  s.ColonneCurseur = 1;
  g.setColonneSauvee(1);
  f.setFocus("Fg2", 0);
  g.retenirLigne(1);
  a.Situation(1);
  f.ctl("lblMax").caption = g.ligneCompteurs();
  f.caption = a.legendeFichier(".Wek");
  v.ecran.ComposerSigneEgal();
  a.ports.score->OuvrirSco();
  // The undo ring starts from the file as it is shown, with nothing to go
  // back to: not from the rows as read, before the screen set the melody's
  // track.
  int32_t ligne = lu.LigneCurseur;
  g.reinitialiserAnnuler();
  g.Positionner(ligne);
  f.menu("mnuArriere").enabled = false;
  f.menu("mnuAvant").enabled = false;
  a.Situation(ligne);
}

// The recording at the MIDI keyboard
pitch::LogPianiste* MenusVelocites::logPianiste() { return &app_.etatPiano.log; }

void MenusVelocites::demarrerEcoutePianiste() {
  app_.demarrerEntreeMidi();
  // Each entry's delay counts from the previous one on the clock; the first
  // from now.
  app_.etatPiano.tempsDernierLog = app_.svc.clock.nowMs();
  app_.tick.TicsDepuisEvt = 0;
  app_.tick.demarrer(0);
}

void MenusVelocites::arreterEcoutePianiste() {
  app_.tick.arreter();
  app_.arreterEntreeMidi();
}

void MenusVelocites::EcranEntree() { app_.EcranEntree(); }

}  // namespace app
