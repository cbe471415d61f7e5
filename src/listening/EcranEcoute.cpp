/*
 * Turns the durations table into playable events and shows them on a grid of track settings and
 * local tempi, then gives the table back on leaving. Entry runs in a fixed order: the start bar is
 * read from the cursor, the table checked, its text columns copied, the conversion run, and the
 * screen built from the result. The copy in `etat` matters because the conversion works on the
 * live table; a conversion that stops with -1 and the way back both restore from it. The track
 * count, `PisteCourante`, fixes the grid's layout, so the filling of the grid and the clicks in it
 * have to agree on it.
 */
#include "listening/EcranEcoute.h"

#include <algorithm>
#include <cstdlib>

#include "context/Context.h"
#include "context/Ports.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/Cellules.h"
#include "durations/Durees.h"
#include "grid/GridText.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "listening/Ecoute.h"
#include "listening/InstrumentsGM.h"
#include "midi/MidiOut.h"
#include "midi/Voice.h"
#include "velocities/Velocites.h"

namespace listening {

namespace {

// Counts the heading row too, so the last usable row is 10049; the loops that fill the grid stop
// before this bound.
constexpr int kRangeesGrille = 10050;
// Entries are numbered from 1, so the vector behind them holds one element more than this.
constexpr size_t kEntreesTempo = 10000;
constexpr int kLargeurGrille = 5300;
constexpr const char* kMarqueConversion = ",,,,,,, ??";

}  // namespace

int32_t EcranEcoute::pistes() const { return e_.app.song.PisteCourante; }

std::string EcranEcoute::nomMesure(int32_t mesure) const {
  return e_.durees.mesures.nomMesure(mesure, e_.app.PartitionChargee);
}

void EcranEcoute::afficherMesure() {
  const int32_t mesure = e_.etat.NumeroMesure;
  std::string nom = nomMesure(mesure);
  // A bar without a label is shown by its number, so the caption does not end in nothing.
  if (nom.empty()) nom = std::to_string(mesure);
  e_.app.form.ctl("lblEndroit").caption = e_.app.texts[129] + nom;
}

void EcranEcoute::placerMesure(int32_t mesure) {
  e_.etat.NumeroMesure = mesure;
  e_.app.song.NumeroMesure = mesure;
}

int32_t EcranEcoute::mesureDuCurseur() const {
  const tl::Song& s = e_.app.song;
  // Looks upwards from the cursor for the nearest bar line. The cursor is first held to the
  // table's end: on row 40 of a 30-row table the search starts at row 30. Row 1 is not examined,
  // and without any bar line the start is bar 1.
  for (int32_t r = std::min(s.LigneCurseur, s.NbreLignes); r >= 2; --r)
    if (durations::estBarre(s.table.get(r, 1)))
      return grid::numeroMesure(s.table.get(r, 2), e_.app.PartitionChargee);
  return 1;
}

// --- Entry ---------------------------------------------------------------------

void EcranEcoute::mnuEcouterClick() {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  plat::Form& f = a.form;
  plat::Dialogs& d = a.svc.dialogs;
  grid::WorkGrid& g = e_.grille;
  grid::GridKeys& k = e_.touchesGrille;

  if (s.NbreLignes <= 1) {
    d.beep();
    return;
  }
  // Read before the checks, because mesuresEntieres moves the cursor from bar to bar and the
  // user's place would be lost.
  g.setMesureDepartEcoute(mesureDuCurseur());
  // The same screen value is set below for the time of the conversion, so a second request made
  // while it runs ends here.
  if (a.screen.EcranCourant == app::EcranCalculEvenements) {
    d.beep();
    return;
  }
  if (k.EtatListeBlocNotes() == "Visible") f.ctl("lstBloc").visible = false;
  if (a.screen.EcranCourant == app::EcranDurees && (a.ModeBlocNotes || k.BlocNotesListeActive())) {
    f.ctl("Fg2", 1).visible = false;
    f.ctl("txtPalm").visible = false;
  }
  {
    // The busy cursor covers the checks alone; its block closes before the conversion, and a
    // second one is opened for building the screen.
    plat::BusyCursor sablier(d);
    if (!verifierTable()) return;
  }
  s.PisteReference = durations::BarNumbering::choisirPisteReference(s);
  const durations::Contexte ctx{a.screen.EcranCourant, g.EtatDurees(), a.PartitionChargee};
  e_.durees.mesures.BarreMesMajorite("Ecouter", s, ctx);

  // The table as the user typed it, given back when listening ends.
  a.screen.set(app::EcranCalculEvenements);
  EtatEcoute& et = e_.etat;
  // Row r is kept at index r, with index 0 unused: a 50-row table gives 150 elements, of which 1
  // to 50 are filled.
  const size_t taille = static_cast<size_t>(s.NbreLignes) + 100;
  et.MesuresLignes.assign(taille, {});
  et.TexteEcoute1.assign(taille, {});
  et.TexteEcoute2.assign(taille, {});
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    et.MesuresLignes[static_cast<size_t>(r)] = s.table.get(r, 1);
    et.TexteEcoute1[static_cast<size_t>(r)] = s.table.get(r, 2);
    et.TexteEcoute2[static_cast<size_t>(r)] = s.table.get(r, 3);
  }
  et.NbreLignesEcoute = s.NbreLignes;

  // The events-only conversion.
  const int32_t depart = g.MesureDepartEcoute();
  k.setValeurRelais(0);  // a conversion that does not run leaves "cancelled"
  e_.velocites.conversion.mnuMidiClick();
  g.setMesureDepartEcoute(depart);
  const int32_t relais = k.ValeurRelais();

  // The result -1 brings the table back from the copy but keeps the marks the conversion wrote in
  // column 3, so the user can see the rows concerned.
  if (relais == -1) {
    a.screen.set(app::EcranDurees);
    restaurerTable(true);
    et.MesuresLignes.clear();
    et.TexteEcoute1.clear();
    et.TexteEcoute2.clear();
    const std::string c1(tl::trim(s.table.get(s.LigneCurseur, 1)));
    if (c1 == "S" || c1 == "177") s.ColonneCurseur = 3;
    g.Positionner(int32_t(s.LigneCurseur));
    if (g.ports().window) g.ports().window->Situation(s.LigneCurseur);
    return;
  }
  // The result 0 drops the copy without restoring from it. Instead the rows whose first column
  // became "177" are turned back into "S" with an empty second column, and the other rows stay as
  // they are.
  if (relais == 0) {
    a.screen.set(app::EcranDurees);
    et.MesuresLignes.clear();
    et.TexteEcoute1.clear();
    et.TexteEcoute2.clear();
    g.EffacerRougePaint();
    for (int32_t r = 1; r <= s.NbreLignes; ++r) {
      if (s.table.get(r, 1) != "177") continue;
      s.table.set(r, 1, "S");
      s.table.set(r, 2, {});
    }
    g.Positionner(int32_t(s.LigneCurseur));
    return;
  }
  plat::BusyCursor sablier(d);
  construireEcran();
}

// The two quick scans of the table come first and the bar check, which runs the durations' own
// computation, last. The first fault found shows its message and ends the entry.
bool EcranEcoute::verifierTable() {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  grid::WorkGrid& g = e_.grille;
  auto c1 = [&](int32_t r) -> const std::string& { return s.table.get(r, 1); };
  auto montrer = [&](int32_t ligne) {
    s.LigneCurseur = ligne;
    g.Positionner(int32_t(ligne));
    if (g.ports().window) g.ports().window->Situation(ligne);
  };

  // Two track starts in a row.
  for (int32_t r = 2; r <= s.NbreLignes; ++r) {
    // The message names the first row of the pair: track starts on rows 4 and 5 give row 4. The
    // cursor is not moved here, unlike in the other checks.
    if (durations::estPiste(c1(r)) && durations::estPiste(c1(r - 1))) {
      a.svc.dialogs.message(a.texts[575] + std::to_string(r - 1), plat::Buttons::OK, a.texts[576]);
      return false;
    }
  }
  // A time signature at each track start (one bar line may come first).
  if (!a.ModeBlocNotes) {
    for (int32_t p = 1; p <= s.NbreLignes; ++p) {
      if (!durations::estPiste(c1(p))) continue;
      bool trouve = false;
      int barres = 0;
      // The search ends at the next track or at the second bar line. A track start, a bar line and
      // then "M" passes; a track start, a bar line, notes, another bar line and then "M" fails.
      for (int32_t r = p + 1; r <= s.NbreLignes; ++r) {
        const std::string_view c(tl::trim(c1(r)));
        if (c == "M") {
          trouve = true;
          break;
        }
        if (c == "P") break;
        if (durations::estBarre(c) && ++barres == 2) break;
      }
      if (!trouve) {
        a.svc.dialogs.message(a.texts[148], plat::Buttons::OK, "");
        montrer(p);
        return false;
      }
    }
  }
  return mesuresEntieres();
}

// Each time-signature change must come after a whole bar, so that the
// player reads it at the right time.
bool EcranEcoute::mesuresEntieres() {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  grid::WorkGrid& g = e_.grille;
  midi::Voice& voix = g.voix();
  auto c1 = [&](int32_t r) -> const std::string& { return s.table.get(r, 1); };

  // Each "M" after the first of its track is tested by placing the cursor just above the bar line
  // that precedes it and letting Descendre total that bar silently. On success the cursor stays at
  // the last bar tested, so a caller that needs its place must read it beforehand.
  bool resultat = true;
  int32_t ligneFautive = 0;
  {
    // Both holds last until the end of this block, so they are released before the faulty row is
    // positioned and shown further down.
    const auto occupee = g.tenirOccupee();
    const auto bloque = g.tenirPositionnerBloque();
    bool premiereDeLaPiste = true;
    for (int32_t m = 1; m <= s.NbreLignes && resultat; ++m) {
      if (durations::estPiste(c1(m))) premiereDeLaPiste = true;
      if (tl::trim(c1(m)) != "M") continue;
      // The first signature of a track has no earlier bar to complete, so it is passed over.
      if (premiereDeLaPiste) {
        premiereDeLaPiste = false;
        continue;
      }
      // The bar line just above, and the label of the bar it closes.
      int32_t b = m - 1;
      while (b >= 1 && !durations::estBarre(c1(b)) && !durations::estPiste(c1(b))) --b;
      // Reaching the track start or the top of the table first means no bar was closed before this
      // signature, and there is nothing to total.
      if (b < 2 || !durations::estBarre(c1(b))) continue;
      int32_t avant = b - 1;
      while (avant >= 1 && !durations::estBarre(c1(avant)) && !durations::estPiste(c1(avant))) --avant;
      // A bar takes its name from the bar line that opens it. With bar lines on rows 10 and 20 and
      // "M" on row 21, b is 20, avant is 10, and the label comes from row 10. The first bar of a
      // track has no such line and is called "1/1".
      const std::string label =
          avant >= 1 && durations::estBarre(c1(avant)) ? std::string(tl::trim(s.table.get(avant, 2))) : "1/1";

      s.LigneCurseur = b - 1;
      s.ColonneCurseur = 2;
      // This word has to be in place before Descendre is called, since the answer comes back
      // through the same text.
      g.setTexteTotalMesure("VoirSiEntier");
      voix.SignalASonner = true;
      voix.ToutMuet = true;
      voix.EtatTotalMesure = 0;
      g.ports().durations->Descendre();
      const bool entiere = g.TexteTotalMesure() == "OK" || g.TotalAffiche();
      // Both answers are wiped after each test, otherwise a whole bar found here would also count
      // for the next signature.
      g.setTexteTotalMesure("");
      g.setTotalAffiche(false);
      if (!entiere) {
        a.svc.dialogs.message(a.texts[1075] + label + a.texts[1076], plat::Buttons::OK, "");
        resultat = false;
        ligneFautive = m;
      }
    }
  }
  if (!resultat) {
    s.LigneCurseur = ligneFautive;
    g.Positionner(int32_t(ligneFautive));
    if (g.ports().window) g.ports().window->Situation(ligneFautive);
  }
  return resultat;
}

void EcranEcoute::restaurerTable(bool marquesGardees) {
  tl::Song& s = e_.app.song;
  EtatEcoute& et = e_.etat;
  // The bound is held to the copy's size as well as to the row count, so no index runs past the
  // copy.
  const int32_t n = std::min<int32_t>(et.NbreLignesEcoute, static_cast<int32_t>(et.MesuresLignes.size()) - 1);
  for (int32_t r = 1; r <= n; ++r) {
    const size_t i = static_cast<size_t>(r);
    s.table.set(r, 0, std::to_string(r));
    s.table.set(r, 1, et.MesuresLignes[i]);
    s.table.set(r, 2, et.TexteEcoute1[i]);
    // A marked row keeps its mark while its first two columns still go back to the user's text.
    if (marquesGardees && s.table.get(r, 3) == kMarqueConversion) continue;
    // A cell that reads "Mes?" once its blanks are removed comes back empty; other texts return
    // exactly as copied.
    s.table.set(r, 3, tl::withoutBlanks(et.TexteEcoute2[i]) == "Mes?" ? std::string() : et.TexteEcoute2[i]);
  }
  // Rows the conversion added below the table are emptied.
  for (int32_t r = n + 1; r <= s.NbreLignes; ++r)
    for (int c = 0; c <= 3; ++c) s.table.set(r, c, {});
  // Set after the clearing loop, which still needs the longer count: with 40 rows copied and 46
  // after the conversion, rows 41 to 46 are emptied and the count returns to 40. Without a copy n
  // is -1, hence the floor at 0.
  s.NbreLignes = std::max(n, 0);
}

// --- The screen ----------------------------------------------------------------

void EcranEcoute::construireEcran() {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  plat::Form& f = a.form;
  grid::WorkGrid& g = e_.grille;
  EtatEcoute& et = e_.etat;

  // The settings come before the grid, because remplirGrille reads one entry per track without
  // checking the vector's size.
  reglagesPistes();
  egaliserPistes();

  for (const char* n : {"lblMessage1", "lblMessage2"}) {
    f.ctl(n).caption.clear();
    f.ctl(n).visible = false;
  }
  for (const char* n : {"mnuOuvrirDur", "mnuSousDur", "mnuEcouterTop", "mnuMidi", "mnuMidiFile", "mnuEcran1",
                        "mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuOuvrirVeloPalm", "mnuAideDurPalm", "mnuSousSco",
                        "mnuBarreFichierRecent", "mnuBarreQuitter"})
    f.menu(n).visible = false;
  for (int i = 0; i <= 3; ++i) f.menu("mnuFichierRecent", i).visible = false;

  // The grid and the controls beside it.
  plat::Control& fg = f.ctl("Fg2", 0);
  fg.r.height = 7800;
  fg.r.width = kLargeurGrille;
  remplirGrille();

  const int largeurAide = plat::kLogicalWidth - kLargeurGrille - 500;
  plat::Control& aide = f.ctl("lblLabel", 0);
  aide.r = {0, kLargeurGrille + 200, 5000, largeurAide};
  aide.backColor = plat::kWindowColour;
  aide.foreColor = plat::kBlack;
  aide.border = false;
  aide.fontSize = a.taille(7, 1);
  aide.caption = a.texts[131];
  aide.visible = true;
  f.ctl("lstPiste", 0).visible = false;
  // Index 2 is loaded on demand and reused when it is already there; quitter unloads it again.
  plat::Control* instruments = f.find("lstPiste", 2);
  if (!instruments) instruments = &f.load("lstPiste", 2);
  // Items start at 0 and programs at 1, so item 0 stands for program 1; lstPisteClick adds the
  // difference.
  instruments->items.assign(kInstrumentsGM.begin(), kInstrumentsGM.end());
  instruments->r = {0, kLargeurGrille + 300, 4600, largeurAide};
  instruments->listIndex = 0;
  instruments->enabled = true;
  instruments->visible = false;
  instruments->fontSize = a.taille(8);
  plat::Control& bouton = f.ctl("cmdBouton", 0);
  bouton.r = {6200, 7200, 500, 2550};
  bouton.caption = a.texts[132];
  bouton.enabled = true;
  bouton.visible = true;
  for (auto [nom, index] : {std::pair{"lstPiste", 1}, {"lblLabel", 1}, {"lblLabel", 2}}) {
    plat::Control* c = f.find(nom, index);
    if (!c) c = &f.load(nom, index);
    c->visible = false;
  }
  f.ctl("lblLabel", 1).caption = a.texts[135];
  f.ctl("lblLabel", 2).caption = a.texts[136];

  // The player at rest on the first event of every track, at the first
  // local tempo.
  et.PauseLecture = false;
  et.EnLecture = false;
  e_.lecteur.placerAuDebut();
  et.PositionMesure = 0;
  et.EcouteArretee = false;
  // Read after remplirGrille, which makes sure that entry 1 exists and has taken in a negative
  // general tempo. The result is held to 1..240.
  et.TempoEcoute = std::clamp(s.TempoLocal.size() > 1 ? s.TempoLocal[1].tempo : 120, 1, 240);

  // MIDI out; without a device the device dialog, on the listening screen.
  if (e_.midiOut.MidiOutPret) {
    e_.midiOut.ouvrirDepuisEcran();
  } else {
    a.screen.set(app::EcranEcoute);
    e_.midiOut.mnuSynthClick();
  }

  // The start position.
  placerMesure(g.MesureDepartEcoute() != 0 ? g.MesureDepartEcoute() : 1);
  if (g.MesureDepartEcoute() != 0) {
    std::string origine;
    e_.lecteur.NiemeF1EecouterDur(origine);
  }
  plat::Control& endroit = f.ctl("lblEndroit");
  endroit.r.top = 7200;
  endroit.r.left = aide.r.left;
  endroit.visible = true;
  afficherMesure();
  f.ctl("lblMax").visible = false;

  plat::GridControl& grille = g.Fg2(0);
  // With the score in view the grid takes its short form and the score is drawn from the start
  // bar; otherwise the grid has the full height, its first cell selected and the focus.
  if (f.ctl("Picture4").visible) {
    g.ports().score->AfficherEcranEcouterPic4();
    g.CellEntieresFg2_05();
    g.setPartitionAActualiser(true);
    int32_t mesure = et.NumeroMesure;
    g.ports().score->AfficherPartitionEnNMes(mesure);
  } else {
    g.CellEntieresFg2_7800();
    const auto occupee = g.tenirOccupee();
    grille.setTopRow(1);
    grille.setRow(1);
    grille.setCol(1);
    s.ColonneCurseur = 1;
    f.setFocus("Fg2", 0);
  }
  // The conversion flag is lowered and the screen value changed last, once the controls are laid
  // out. Until then the value is still that of the conversion, unless the device dialog had to be
  // opened above.
  e_.velocites.etat.ConversionPourEcoute = false;
  a.screen.set(app::EcranEcoute);
}

// The per-track settings: the *.Dur file's values the first time after the
// file was opened, the settings in hand otherwise; sized for every track of
// the conversion and of the table.
void EcranEcoute::reglagesPistes() {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  durations::EcouteLue& lue = e_.durees.ecoute;
  // Track starts are counted in the copy, since the live table may have been changed by the
  // conversion.
  int32_t lignesP = 0;
  for (int32_t r = 1; r <= e_.etat.NbreLignesEcoute; ++r)
    if (durations::estPiste(e_.etat.MesuresLignes[static_cast<size_t>(r)])) ++lignesP;
  s.NbrePistes = lignesP;
  // Values read from the file are applied one time; after that, the changes made on the listen
  // grid are kept from one listening to the next.
  if (lue.NbreReglagesEcouteLus != durations::EcouteLue::kAppliquee) lue.appliquer(s);
  // The larger of the two counts is used: 3 converted tracks and 2 track rows give n = 3 and 4
  // elements, index 0 being unused.
  const int32_t n = std::max(s.PisteCourante, lignesP);
  if (static_cast<int32_t>(s.ReglagesEcoute.size()) < n + 1)
    s.ReglagesEcoute.resize(static_cast<size_t>(n) + 1, tl::ReglagesEcoutePiste{});
  e_.lecteur.dimensionner(n);

  const std::string& muettes = e_.touchesGrille.PistesMuettes();
  for (size_t t = 1; t < s.ReglagesEcoute.size(); ++t) {
    tl::ReglagesEcoutePiste& r = s.ReglagesEcoute[t];
    // Zero is taken as not set and becomes 1, then the range is enforced: channel 0 gives 1 and
    // channel 20 gives 16. Programs are treated the same way up to 128.
    r.canal = std::clamp(r.canal == 0 ? 1 : r.canal, 1, 16);
    r.programme = std::clamp(r.programme == 0 ? 1 : r.programme, 1, 128);
    r.veloOffset = std::clamp(r.veloOffset, -127, 127);
    r.transposition = std::clamp(r.transposition, -60, 60);
    // The mute state is taken from the list of silent tracks each time, so a state stored in the
    // settings does not survive this line.
    r.muet = pisteListee(muettes, static_cast<int32_t>(t));
  }
  e_.etat.ProgrammesAEnvoyer = true;
}

// Every track as long as the longest: the shorter ones' last event lasts
// the difference longer.
void EcranEcoute::egaliserPistes() {
  tl::ListeEvenements& ev = e_.app.song.evenements;
  const int32_t n = std::min<int32_t>(e_.app.song.PisteCourante, static_cast<int32_t>(ev.FinPiste.size()) - 1);
  const int32_t count = ev.count();
  std::vector<int64_t> longueurs(static_cast<size_t>(std::max(n, 0)) + 1, 0);
  int64_t plusLongue = 0;
  for (int32_t t = 1; t <= n; ++t) {
    // FinPiste[t] is the last event of track t, so a track begins one past the end of the one
    // before: ends of 12 and 20 make track 2 run from 13 to 20.
    const int32_t debut = ev.FinPiste[static_cast<size_t>(t - 1)] + 1, fin = std::min(ev.FinPiste[static_cast<size_t>(t)], count);
    for (int32_t i = debut; i <= fin; ++i) {
      const size_t j = static_cast<size_t>(i);
      // Codes from 20000 up are not notes and do not count towards a track's length, nor do
      // durations of zero or less.
      if (ev.HauteurEvenement[j] < 20000 && ev.DureeEvenement[j] > 0) longueurs[static_cast<size_t>(t)] += ev.DureeEvenement[j];
    }
    plusLongue = std::max(plusLongue, longueurs[static_cast<size_t>(t)]);
  }
  for (int32_t t = 1; t <= n; ++t) {
    const int32_t fin = std::min(ev.FinPiste[static_cast<size_t>(t)], count);
    // A track without events has no last event to lengthen and is left alone.
    if (fin <= ev.FinPiste[static_cast<size_t>(t - 1)] || fin < 1) continue;
    const int64_t ecart = plusLongue - longueurs[static_cast<size_t>(t)];
    if (ecart <= 0) continue;
    int32_t& duree = ev.DureeEvenement[static_cast<size_t>(fin)];
    // With tracks of 960 and 720, the second lacks 240, so a last event of 100 becomes 340. The
    // sum is made in 64 bits and held to the 32-bit maximum.
    duree = static_cast<int32_t>(std::min<int64_t>(int64_t{duree} + ecart, INT32_MAX));
  }
}

void EcranEcoute::remplirGrille() {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  const app::Texts& t = a.texts;
  grid::WorkGrid& g = e_.grille;
  plat::GridControl& fg = g.Fg2(0);
  const auto occupee = g.tenirOccupee();

  g.synchroniserHauteur();
  s.NbreColonnes = 6;
  fg.Clear();
  fg.setRows(kRangeesGrille);
  fg.setCols(6);
  fg.setFixedRows(1);
  fg.setFixedCols(1);
  const double sixieme = kLargeurGrille / 6.0;
  // A sixth of 5300 is about 883, so the first five columns get about 839 each and the last about
  // 813, which together stay within the grid's width.
  for (int c = 0; c < 6; ++c) fg.setColWidth(c, static_cast<int>(tl::CLng(sixieme * (c == 5 ? 0.92 : 0.95))));
  fg.setRowHeight(0, 500);
  g.entetesGrille(app::EcranEcoute, {{0, t[209]}, {1, "Velo"}, {2, "Transpo"}, {3, t[670]}, {4, "PrgChg"}, {5, t[358]}});

  // The track rows.
  const int32_t n = pistes();
  // Track p stands on row p, a match that lstPisteClick relies on to find the settings from the
  // selected row.
  for (int32_t p = 1; p <= n && p < kRangeesGrille; ++p) {
    const tl::ReglagesEcoutePiste& r = s.ReglagesEcoute[static_cast<size_t>(p)];
    fg.setTextMatrix(p, 0, t[133] + std::to_string(p));
    fg.setTextMatrix(p, 1, std::to_string(r.veloOffset));
    fg.setTextMatrix(p, 2, std::to_string(r.transposition));
    fg.setTextMatrix(p, 3, std::to_string(r.canal));
    fg.setTextMatrix(p, 4, std::to_string(r.programme));
    fg.setTextMatrix(p, 5, r.muet ? t[568] : t[569]);
  }

  // The separator and the heads of the local tempo table.
  for (int c = 1; c <= 3; ++c) fg.setTextMatrix(n + 2, c, "= = = = = = ");
  fg.setTextMatrix(n + 3, 1, t[136]);
  fg.setTextMatrix(n + 3, 2, "Tempo");
  fg.setTextMatrix(n + 3, 3, "Rall");
  for (int r : {n + 2, n + 3}) fg.cellAt(r, 2).back = plat::kRed;
  e_.durees.mesures.ChercherMesSansPointInterro(s, a.PartitionChargee);

  // The local tempo entries.
  auto& tempi = s.TempoLocal;
  // One element beyond the last entry number keeps every index of the loop below valid; a bar
  // number of 0 marks the end of the entries.
  if (tempi.size() < kEntreesTempo + 1) tempi.resize(kEntreesTempo + 1, tl::TempoLocalEntry{});
  // The first entry has to exist, because playback takes its starting tempo from it.
  if (tempi[1].mesure == 0) {
    tempi[1].mesure = 1;
    if (tempi[1].tempo == 0) tempi[1].tempo = tl::kDefaultTempo;
  }
  // A negative general tempo is a tempo in its own right and replaces that of the first entry: -90
  // gives 90, and -300 is held to 240.
  if (s.TempoGeneral < 0) tempi[1].tempo = std::min(std::abs(s.TempoGeneral), 240);
  g.setDebutZone(n + 3);
  for (size_t k = 1; k <= kEntreesTempo && tempi[k].mesure != 0; ++k) {
    // With 3 tracks the separator is on row 5, the headings on row 6 and entry 1 on row 7, the
    // same row that premiereRangeeTempo gives.
    const int rangee = n + 3 + static_cast<int>(k);
    if (rangee >= kRangeesGrille) break;
    std::string nom = nomMesure(tempi[k].mesure);
    fg.setTextMatrix(rangee, 1, nom.empty() ? std::to_string(tempi[k].mesure) : nom);
    fg.setTextMatrix(rangee, 2, std::to_string(tempi[k].tempo));
    fg.setTextMatrix(rangee, 3, tempi[k].rampe != 0 ? ">" : "");
  }
}

// --- The instrument list ------------------------------------------------------------

void EcranEcoute::lstPisteClick(int index) {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  plat::Form& f = a.form;
  plat::GridControl& fg = e_.grille.Fg2(0);
  if (index == 2) {
    const plat::Control& liste = f.ctl("lstPiste", 2);
    const int rangee = fg.Row();
    // The selected row must be a track row; with the cursor on the headings or among the tempi,
    // the click changes nothing.
    if (liste.listIndex >= 0 && rangee >= 1 && rangee <= pistes() &&
        rangee < static_cast<int>(s.ReglagesEcoute.size())) {
      const int programme = liste.listIndex + 1;
      s.ReglagesEcoute[static_cast<size_t>(rangee)].programme = programme;
      fg.setTextMatrix(rangee, 4, std::to_string(programme));
      // Raised so that the new program is known to be still unsent to the output.
      e_.etat.ProgrammesAEnvoyer = true;
    }
  }
  // The focus returns to the grid whichever list was clicked, so that the listening keys work
  // again at once.
  f.setFocus("Fg2", 0);
}

// --- The way back ----------------------------------------------------------------

void EcranEcoute::quitter(app::DurationsScreen& ecranDurees) {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  plat::Form& f = a.form;
  grid::WorkGrid& g = e_.grille;
  grid::GridKeys& k = e_.touchesGrille;
  EtatEcoute& et = e_.etat;

  // The output is closed before the table and the events are taken apart, as playback draws on
  // them.
  e_.midiOut.fermer();
  et.EcouteDepuisCurseur = false;
  et.MesuresParBarres = false;
  k.setPistesMuettes("");
  f.ctl("cmdBouton", 0).visible = false;
  f.ctl("lstPiste", 0).visible = false;
  // Indexes 1 and 2 were loaded for this screen and are unloaded; index 0 belongs to the form and
  // is just hidden.
  for (int i : {1, 2}) {
    f.unload("lblLabel", i);
    f.unload("lstPiste", i);
  }

  // Here the marks in column 3 are not kept: the table returns as it was copied, apart from the
  // "Mes?" cells.
  restaurerTable(false);
  et.MesuresLignes.clear();
  et.TexteEcoute1.clear();
  et.TexteEcoute2.clear();
  s.evenements.clear();
  s.NbreColonnes = 4;
  // Follows the restored row count, so it must come after restaurerTable and before the durations
  // screen is built again.
  s.LigneCourante = s.NbreLignes;
  g.setMesureDepartEcoute(et.NumeroMesure);
  ecranDurees.PreparerEcranDurees();

  // The Notepad panels beside the grid.
  if (k.EtatListeBlocNotes() == "Visible") {
    f.ctl("lstBloc").visible = true;
    f.ctl("Fg2", 1).visible = false;
    f.ctl("txtPalm").visible = false;
    for (const char* n : {"lblMessage1", "lblMessage2", "lblMax"}) f.ctl(n).visible = false;
  } else if (a.ModeBlocNotes || k.BlocNotesListeActive()) {
    f.ctl("Fg2", 1).visible = true;
    f.ctl("txtPalm").visible = true;
    if (a.ModeBlocNotes) f.setFocus("txtPalm");
    else f.setFocus("Fg2", 0);
  }

  // The first bar line of the bar reached.
  const std::string label = tl::withoutBlanks(nomMesure(et.NumeroMesure));
  // The last row is the fallback when no bar line bears the label. The search goes down from the
  // top, so with several tracks the first one that has the bar is chosen.
  int32_t ligne = s.NbreLignes;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    if (durations::estBarre(s.table.get(r, 1)) && !label.empty() && tl::withoutBlanks(s.table.get(r, 2)) == label) {
      ligne = r;
      break;
    }
  }
  s.LigneCurseur = ligne;
  g.Positionner(int32_t(ligne));
  if (g.ports().window) g.ports().window->Situation(ligne);
}

}  // namespace listening
