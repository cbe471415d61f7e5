/*
 * Lays out the velocities screen and fills the song's table from what the previous screen left
 * behind. Load_Tempo picks the fill by the screen being left: a conversion or an import starts
 * from creerTable, while the return from the phrases screen rewrites the rows already there. The
 * fills write a row's kind in column 2 and set LigneCourante before they call NoteString_Tempo,
 * which reads both to decide on the Note cell. Once the rows stand, the source lists are emptied
 * and ComposerSigneEgal works from the track column, which it may rewrite.
 */
#include "velocities/EcranVelocites.h"

#include <algorithm>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/NoteNames.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace {

constexpr int kLargeurGrille = 6000;

bool commencePar(std::string_view s, std::string_view debut) { return s.substr(0, debut.size()) == debut; }

// The per-row and per-event lists count from 1 and may be shorter than the table, so an index
// outside the list reads as 0 instead of failing.
int32_t valeur(const std::vector<int32_t>& v, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0;
}
// Returns a reference, so an index outside the list needs a string that outlives the call: the
// static empty one.
const std::string& texte(const std::vector<std::string>& v, int32_t i) {
  static const std::string vide;
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : vide;
}

// A value of the phrases screen's per-row lists as a cell.
std::string celluleGraduelle(int32_t v) { return v == kValeurGraduelle ? ">" : std::to_string(v); }

}  // namespace

bool estFonctionNote(std::string_view f) { return f == "FM" || f == "FM+" || f == "FA" || f == "FA+" || f == "FA-"; }

// The sign becomes the letter: 3 gives "#3", -2 gives "b2", and 0 counts as sharps, "#0".
std::string texteArmature(int32_t n) { return n >= 0 ? "#" + std::to_string(n) : "b" + std::to_string(-n); }

// Drops the old rows, so a caller must fill the table afterwards. NbreLignes is left alone: the
// callers set it themselves.
void EcranVelocites::creerTable(int32_t lignes) {
  tl::Song& s = v_.app.song;
  // Allocated once, at its final size: the capacity rule's rows, never fewer
  // than a new table's.
  s.table.create(0, 8);
  // The capacity step starts again with the emptied table, before AssurerCapacite works from it.
  s.PaliersCapacite = 1;
  tl::AssurerCapacite(s.table, s.PaliersCapacite, lignes);
  s.table.growTo(tl::TableGrille::kInitialUpper);
  // Taken after the growth, so that both mark lists have an entry for each row index from 0 to
  // upperRow().
  const size_t n = static_cast<size_t>(s.table.upperRow()) + 1;
  s.MarquesLigne.assign(n, std::string());
  v_.etat.MarquesLigne2.assign(n, std::string());
  v_.grille.creerAnneau(8);
}

void EcranVelocites::Load_Tempo() {
  app::Context& a = v_.app;
  plat::Form& f = a.form;
  const app::Texts& t = a.texts;
  tl::Song& s = a.song;
  grid::WorkGrid& g = v_.grille;
  // The screen being left. It is read here because a.screen.set further down replaces it, and both
  // the grid's preparation and the choice of fill depend on it.
  const int ecran = a.screen.EcranCourant;

  // The screen's layout.
  const std::string legende = v_.fenetre.legendeFichierWek();
  f.caption = legende.empty() ? t[33] : legende;
  plat::BusyCursor sablier(a.svc.dialogs);
  v_.voix.ToutMuet = false;

  f.load("lblLabel", 1);
  plat::Control& page = f.load("lblLabel", 2);
  page.r = {0, 0, 7000, 8800};
  page.backColor = plat::kWhite;
  page.foreColor = plat::kBlack;
  page.bold = false;
  page.border = true;
  page.visible = false;
  page.fontSize = a.taille(7, 1);
  plat::Control& b0 = f.ctl("cmdBouton", 0);
  b0.r = {0, 9000, 800, 2800};
  b0.fontSize = a.taille(7, 1);
  plat::Control& b1 = f.load("cmdBouton", 1);
  b1.r = {1000, 9000, 800, 2800};
  b1.caption = t[207];
  b1.visible = false;
  b1.fontSize = a.taille(7, 1);

  plat::Control& endroit = f.ctl("lblEndroit");
  endroit.r = {7300, 6500, 495, 3500};
  endroit.bold = true;
  endroit.visible = true;
  endroit.alignment = 0;
  endroit.border = false;
  endroit.caption = t[206];
  endroit.fontSize = a.taille(10);
  const bool partition = f.ctl("Picture4").visible;
  // With a score loaded but its pane hidden, the position label moves to the lower left instead of
  // standing beside the grid.
  if (a.PartitionChargee && !partition) {
    endroit.r.top = 8700;
    endroit.r.left = 1000;
  }
  plat::Control& max = f.ctl("lblMax");
  // The last number is the width: what remains right of 6500, less a margin of 100.
  max.r = {6800, 6500, 400, plat::kLogicalWidth - 6500 - 100};
  max.bold = true;
  max.visible = true;
  max.border = false;
  max.fontSize = a.taille(10);
  plat::Control& m1 = f.ctl("lblMessage1");
  m1.r = {5500, 6500, 1200, m1.r.width};
  m1.foreColor = plat::kRed;
  m1.border = false;
  m1.caption = t[208];
  m1.alignment = 0;
  m1.fontSize = a.taille(7, 1);
  m1.visible = !partition;
  f.ctl("lblLabel", 0).fontSize = a.taille(7, 1);
  f.ctl("lblMessage2").visible = false;
  f.ctl("txtEdit").caption.clear();

  plat::Control& fct = f.ctl("lstFct");
  fct.r = {200, 6500, 4700, 1400};
  fct.fontSize = a.taille(7, 1);
  fct.items = {"FM", "FM+", "FA", "FA+", "FA-", "F1E", "F1E!!", "F1E?", "FMes", "FR", "fs", "FArm", "Ped",
               "Ped*", "FI", "nothing", "", "", t[497]};
  fct.listIndex = -1;

  // The grid: eight columns beside the lists, half the window's height
  // beside the score pane.
  plat::Control& fg = f.ctl("Fg2", 0);
  fg.r.top = fg.r.left = 0;
  fg.r.width = kLargeurGrille;
  fg.r.height = partition ? plat::kLogicalHeight / 2 : 7800;
  fg.enabled = true;
  {
    // The grid's own events do nothing while the program moves it.
    const bool occupee = g.GrilleOccupee();
    // The previous value is kept and put back at the end of the block, so a caller that had
    // already set the guard does not lose it.
    g.setGrilleOccupee(true);
    if (ecran != app::EcranParcours && ecran != app::EcranErreursQvx) {
      g.preparerGrille(8);
    } else {
      // Coming from these two screens the grid is not prepared anew; only its column count is
      // brought back to 8. No fill runs for them either, so the table keeps its rows.
      s.NbreColonnes = 8;
      g.Fg2(0).setCols(8);
    }
    g.synchroniserHauteur();
    if (partition) g.CellEntieresFg2_05();
    else g.CellEntieresFg2_7800();
    // 6000 * 1.365 is 8190, and an eighth of it, 1023.75, rounds to a unit of 1024. The parts add
    // up to 5.79 units, about 5929, which stays under kLargeurGrille.
    const double base = static_cast<double>(tl::CLng(static_cast<double>(tl::CLng(kLargeurGrille * 1.365)) / 8));
    const double parts[8] = {0.7, 0.55, 0.78, 1.4, 0.5, 0.6, 0.6, 0.66};
    for (int c = 0; c < 8; ++c) g.Fg2(0).setColWidth(c, static_cast<int>(tl::CLng(base * parts[c])));
    g.entetesGrille(app::EcranVelocites, a.captions->entetesGrilleEcran(t, app::EcranVelocites));
    for (int c = 1; c <= 7; ++c) g.Fg2(0).cellAt(0, c).fontSize = static_cast<float>(a.taille(8));
    g.Fg2(0).cellAt(0, 0).back = plat::kWindowColour;
    g.setGrilleOccupee(occupee);
  }
  g.setCopieZone(false);
  v_.touchesGrille.setModeVeloParNote(false);
  v_.etat.ZoneFixee = false;
  g.setEcrireAuCurseur(false);

  // The fills.
  switch (ecran) {
    case app::EcranDurees: remplirApresConversion(); break;
    case app::EcranPhrases: remplirDepuisPhrases(); break;
    case app::EcranImportMidi: remplirApresImport(); break;
    // Any other origin finds its rows in place. ConvertirLogPianiste, for example, sets the screen
    // to EcranVelocites and writes the table before it calls Load_Tempo.
    default: break;
  }

  // From now on the table is the only copy of the song.
  s.evenements.resize(1);
  // These lists are the fills' input, so they may be emptied only after the switch above.
  v_.etat.GenresEvenements.assign(2, std::string());
  v_.etat.TempsImport.clear();
  v_.etat.DureeImport.clear();
  v_.etat.phrases.clear();

  g.selectionnerLigne(1);
  s.LigneCurseur = 1;
  s.ColonneCurseur = 6;
  {
    const bool occupee = g.GrilleOccupee();
    g.setGrilleOccupee(true);
    g.placerRow(1);
    g.placerTopRow(1);
    g.setGrilleOccupee(occupee);
  }
  Decor();
  fg.visible = true;

  // The menus of the screen.
  f.menu("mnuSynth").visible = false;
  for (const char* n : {"mnuOuvrirWik", "mnuSousWik"}) {
    f.menu(n).visible = true;
    f.menu(n).enabled = true;
  }
  for (const char* n : {"mnuTraiter", "mnuPhrases", "mnuParcours", "mnuFichierSortie", "mnuEcran1", "mnuMidiFile",
                        "mnuSousSco", "mnuPartition", "mnuAnnuler"})
    f.menu(n).visible = true;
  f.menu("mnuSousSco").enabled = a.PartitionChargee;
  for (const char* n : {"mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuOuvrirVeloPalm"}) f.menu(n).visible = false;
  f.menu("mnuAideVeloPalm").caption = t[887];
  f.menu("mnuAideVeloPalm").visible = false;
  f.menu("mnuArriere").enabled = false;
  f.menu("mnuAvant").enabled = false;
  v_.fenetre.montrerRecentsWek();

  ComposerSigneEgal();
  a.screen.set(app::EcranVelocites);
  // An empty table has no row 1 to go to.
  if (s.NbreLignes > 0) g.Positionner(int32_t(1));
  g.placerCol(6);
  f.menu("mnuArriere").enabled = false;
  f.menu("mnuAvant").enabled = false;
  f.setFocus("Fg2", 0);
  if (g.ports().durations) g.ports().durations->Comptage();
  // The position label once the bar labels are in the table.
  if (g.ports().window) g.ports().window->Situation(1);
  max.caption = g.ligneCompteurs();
}

void EcranVelocites::demarrerEnregistrementPianiste() { v_.pianiste.demarrer(); }

// Row i is event i. Columns 0 to 7 hold the row number, track, Fct, Note, Velo%, Durée, Velo and
// Tempo.
void EcranVelocites::remplirApresConversion() {
  tl::Song& s = v_.app.song;
  const tl::ListeEvenements& e = s.evenements;
  const std::vector<std::string>& genres = v_.etat.GenresEvenements;
  creerTable(s.NbreLignes);
  tl::TableGrille& tg = s.table;
  bool veloPosee = false;
  for (int32_t i = 1; i <= s.NbreLignes; ++i) {
    s.LigneCourante = i;
    const std::string& genre = texte(genres, i);
    int32_t hauteur = valeur(e.HauteurEvenement, i);
    tg.set(i, 0, std::to_string(i));
    tg.set(i, 1, std::to_string(valeur(e.PisteEvenement, i)));
    tg.set(i, 2, genre);
    tg.set(i, 3, std::to_string(hauteur));
    if (genre == "FArm") {
      // The signature belongs in Velo%, so the raw number just written to the Note cell is taken
      // out again.
      tg.set(i, 3, {});
      tg.set(i, 4, texteArmature(hauteur));
    } else if (genre == "FMes") {
      tg.set(i, 3, {});
      tg.set(i, 4, std::to_string(hauteur));
      // A bar signature keeps its second number in the Durée cell; the test after this chain
      // leaves that cell alone for FMes.
      tg.set(i, 5, std::to_string(valeur(e.VelociteEvenement, i)));
    } else if (commencePar(genre, "F1E")) {
      tg.set(i, 3, {});
      tg.set(i, 4, {});
    } else {
      std::string label;
      // Works on row LigneCourante and its column 2, both set above. It may also turn the row into
      // a pedal row.
      NoteString_Tempo(hauteur, label);
      tg.set(i, 4, "0");
    }
    if (genre != "FMes") tg.set(i, 5, std::to_string(valeur(e.DureeEvenement, i)));
    tg.set(i, 6, "0");
    tg.set(i, 7, "0");
    // The song's first note gets a velocity to start from.
    if (!veloPosee && estFonctionNote(tg.get(i, 2))) {
      tg.set(i, 6, "50");
      veloPosee = true;
    }
  }
}

// Reuses the existing table: capacity is only ever added, and the cells of the rows in use are
// blanked first, since not every kind writes all eight.
void EcranVelocites::remplirDepuisPhrases() {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  tl::TableGrille& tg = s.table;
  const tl::ListeEvenements& e = s.evenements;
  const EtatVelocites::LignesPhrases& p = v_.etat.phrases;
  tl::AssurerCapacite(tg, s.PaliersCapacite, s.NbreLignes);
  if (s.MarquesLigne.size() < static_cast<size_t>(tg.upperRow()) + 1)
    s.MarquesLigne.resize(static_cast<size_t>(tg.upperRow()) + 1);
  for (int32_t i = 1; i <= s.NbreLignes; ++i)
    for (int c = 0; c <= 7; ++c) tg.set(i, c, {});
  for (int32_t i = 1; i <= s.NbreLignes; ++i) {
    s.LigneCourante = i;
    std::string code = texte(v_.etat.GenresEvenements, i);
    // Drops a role prefix up to the first colon: "FM:FA" becomes "FA".
    if (const size_t deuxPoints = code.find(':'); deuxPoints != std::string::npos) code = code.substr(deuxPoints + 1);
    int32_t hauteur = valeur(e.HauteurEvenement, i);
    tg.set(i, 0, std::to_string(i));
    tg.set(i, 1, std::to_string(valeur(e.PisteEvenement, i)));
    tg.set(i, 2, code);
    if (code == "FArm") {
      tg.set(i, 4, texte(p.ParamLigne, i));
    } else if (commencePar(code, "FI")) {
      tg.set(i, 2, "FI");
      // The code carries its note text behind the two letters: "FI60" gives Fct "FI" and Note
      // "60".
      tg.set(i, 3, code.substr(2));
    } else if (code == "FMes") {
      tg.set(i, 4, texte(p.ParamLigne, i));
    } else if (code == "Ped" || code == "Ped*") {
      tg.set(i, 3, std::to_string(hauteur));
    } else {
      std::string label;
      NoteString_Tempo(hauteur, label);
      tg.set(i, 4, celluleGraduelle(valeur(p.VeloPctLignes, i)));
    }
    tg.set(i, 5, std::to_string(valeur(p.DureeLignes, i)));
    tg.set(i, 6, celluleGraduelle(valeur(p.VeloLignes, i)));
    tg.set(i, 7, celluleGraduelle(valeur(p.TempoLignes, i)));
    s.MarquesLigne[static_cast<size_t>(i)] = texte(p.MarquesLignesPhrases, i);
  }
  if (v_.touchesGrille.BlocNotesListeActive()) a.form.ctl("lstBloc").visible = true;
}

// Merges two sequences measured in ticks, the events and the tempo map. A tempo change that falls
// inside an event gets a row of its own, so rows and event numbers drift apart.
void EcranVelocites::remplirApresImport() {
  tl::Song& s = v_.app.song;
  const tl::ListeEvenements& e = s.evenements;
  const std::vector<int32_t>& temps = v_.etat.TempsImport;
  const std::vector<int32_t>& tempi = v_.etat.DureeImport;
  const int32_t nbreEvenements = s.NbreLignes;
  // Entry 0 of the tempo map is unused and not counted.
  const int32_t nbreTempi = temps.empty() ? 0 : static_cast<int32_t>(temps.size()) - 1;
  creerTable(nbreEvenements);
  tl::TableGrille& tg = s.table;
  // The row each event became, for the note-offs' links.
  std::vector<int32_t> ligneEvenement(static_cast<size_t>(std::max(nbreEvenements, 0)) + 1, 0);
  // r is the last row written, j the last event taken, m the next tempo entry, and inserees the
  // number of tempo rows added. l holds the ticks left in the current event, p those left before
  // the next tempo change.
  int32_t r = 0, j = 0, m = 1, inserees = 0;
  int64_t l = 0, p = 0;
  // Rows whose Durée and Velo% cells must not be overwritten by the merge: FMes keeps its
  // signature numbers there.
  auto sansDuree = [&](int32_t ligne) {
    const std::string& f = tg.get(ligne, 2);
    return f == "FMes" || f == "FArm";
  };
  auto ligneSuivante = [&] {
    ++r;
    tl::AssurerCapacite(tg, s.PaliersCapacite, r);
  };
  auto evenementSuivant = [&] {
    ++j;
    ligneSuivante();
    s.LigneCourante = r;
    UneLigneDefinitif(j);
    tg.set(r, 7, "0");
    ligneEvenement[static_cast<size_t>(j)] = r;
  };
  // Both counts start at 0, so the first pass takes event 1 and tempo 1 together. Example: an
  // event of 100 ticks under tempos lasting 60 and 240. Row 1 gets 60, a tempo row follows with l
  // = 40 and p = 240, and that row later receives 40: together the 100 ticks again.
  while (j < nbreEvenements && m <= nbreTempi) {
    if (p < l) {
      // A tempo change inside the current event cuts its row.
      if (r >= 1) tg.set(r, 5, std::to_string(p));
      ligneSuivante();
      ++inserees;
      tg.set(r, 0, std::to_string(r));
      tg.set(r, 4, std::to_string(inserees));
      tg.set(r, 7, std::to_string(valeur(tempi, m)));
      l -= p;
      p = valeur(temps, m);
      ++m;
    } else {
      // Tested before p and l change: the event ends exactly where the tempo does, so the next
      // event's row carries the new tempo and no extra row is needed.
      const bool ensemble = p == l;
      if (r >= 1 && !sansDuree(r)) tg.set(r, 5, std::to_string(l));
      evenementSuivant();
      p -= l;
      l = valeur(e.DureeEvenement, j);
      if (ensemble) {
        tg.set(r, 7, std::to_string(valeur(tempi, m)));
        p = valeur(temps, m);
        ++m;
      }
    }
  }
  if (j < nbreEvenements) {
    // No tempo change left: the other events keep their own durations.
    if (r >= 1 && !sansDuree(r)) tg.set(r, 5, std::to_string(l));
    while (j < nbreEvenements) {
      evenementSuivant();
      if (tg.get(r, 2) != "FMes") tg.set(r, 5, std::to_string(valeur(e.DureeEvenement, j)));
    }
  }
  // From here the count includes the inserted tempo rows.
  s.NbreLignes = r;
  // Note-offs name their note-on's row.
  for (int32_t k = 1; k <= r; ++k) {
    // Only an all-digit Fct is a link. Tempo rows have an empty Fct and are passed over.
    const std::string& f = tg.get(k, 2);
    if (f.empty() || !std::all_of(f.begin(), f.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    // The Fct still holds an event number. If event 2 landed on row 3, a note-off "2" becomes "3".
    const int32_t ev = tl::ValInt(f);
    if (ev >= 1 && ev <= nbreEvenements && ligneEvenement[static_cast<size_t>(ev)] > 0)
      tg.set(k, 2, std::to_string(ligneEvenement[static_cast<size_t>(ev)]));
  }
  for (int32_t k = 1; k <= r; ++k)
    if (!sansDuree(k)) tg.set(k, 4, "0");
  // The merge may have grown the table since creerTable, so the mark lists are brought to its size
  // again.
  const size_t n = static_cast<size_t>(tg.upperRow()) + 1;
  s.MarquesLigne.resize(n);
  v_.etat.MarquesLigne2.resize(n);
}

// Event and row are separate here: the row comes from LigneCourante, because tempo rows push later
// events down. The caller writes Tempo, and Durée for kinds other than FMes.
void EcranVelocites::UneLigneDefinitif(int32_t evenement) {
  tl::Song& s = v_.app.song;
  tl::TableGrille& tg = s.table;
  const tl::ListeEvenements& e = s.evenements;
  const int32_t r = s.LigneCourante;
  const std::string& genre = texte(v_.etat.GenresEvenements, evenement);
  int32_t hauteur = valeur(e.HauteurEvenement, evenement);
  tg.set(r, 0, std::to_string(r));
  tg.set(r, 1, std::to_string(valeur(e.PisteEvenement, evenement)));
  tg.set(r, 2, genre);
  if (genre == "FArm") {
    tg.set(r, 4, texteArmature(hauteur));
  } else if (genre == "FMes") {
    tg.set(r, 3, "0");
    tg.set(r, 4, std::to_string(hauteur));
    tg.set(r, 5, std::to_string(valeur(e.VelociteEvenement, evenement)));
  } else if (genre == "F1E" || genre == "F1E!!" || genre == "F1E?") {
    tg.set(r, 3, {});
    tg.set(r, 4, {});
  } else if (commencePar(genre, "Ped")) {
    tg.set(r, 3, std::to_string(hauteur));
    tg.set(r, 4, std::to_string(valeur(e.VelociteEvenement, evenement)));
  } else {
    tg.set(r, 3, std::to_string(hauteur));
    std::string label;
    NoteString_Tempo(hauteur, label);
    tg.set(r, 4, "0");
  }
  if (genre != "FMes" && genre != "FArm") tg.set(r, 6, std::to_string(valeur(e.VelociteEvenement, evenement)));
}

// `texte` is both request and result: it may come in as "incrementer" and goes out as the label.
// On an early return it stays as it was; `hauteur` is only read.
void EcranVelocites::NoteString_Tempo(int32_t& hauteur, std::string& texte) {
  tl::Song& s = v_.app.song;
  grid::WorkGrid& g = v_.grille;
  const int32_t r = s.LigneCourante;
  // No label exists from 128 up; the cells keep what the caller wrote.
  if (hauteur >= 128) return;
  // The event list encodes pedal down as -3 and pedal up as -4; the row's Fct is rewritten to
  // match.
  if (hauteur == -3 || hauteur == -4) {
    s.table.set(r, 2, hauteur == -3 ? "Ped" : "Ped*");
    s.table.set(r, 3, "0");
    return;
  }
  const std::string_view f = tl::trim(s.table.get(r, 2));
  // A note-off's Fct is the number of its note-on, so a non-zero value marks one, and it gets a
  // label like a note.
  const bool noteOff = !f.empty() && tl::Val(f) != 0;
  if (!noteOff && !estFonctionNote(f)) return;
  // The request must be read before the next line replaces `texte` with the label.
  g.setEcrireAuCurseur(texte == "incrementer");
  texte = tl::libelleNote(hauteur, g.NomsLettres(), g.NomsBemols());
  if (g.EcrireAuCurseur()) {
    plat::GridControl& fg = g.Fg2(0);
    // The grid cell is the one at the cursor's row, whereas the table cell below is at
    // LigneCourante.
    if (fg.Row() >= 1 && fg.Cols() > 3) fg.setTextMatrix(fg.Row(), 3, texte);
  }
  s.table.set(r, 3, texte);
}

void EcranVelocites::Decor() {
  app::Context& a = v_.app;
  plat::Control& l = a.form.ctl("lblLabel", 0);
  l.caption = a.captions->aideVelocites(a.texts);
  l.visible = true;
  l.enabled = true;
  l.backColor = plat::kWindowColour;
  l.foreColor = plat::kBlack;
  l.r = {0, 6150, 3400, 5750};
  l.border = false;
  l.bold = false;
  l.fontSize = a.taille(7, 1);
}

// One array serves two purposes: entry 100 + track holds the marker "a" for a track in use, and
// the labels fill the empty entries from 1 up.
void EcranVelocites::ComposerSigneEgal() {
  tl::Song& s = v_.app.song;
  std::array<std::string, 257>& liste = v_.etat.ListeSigneEgal;
  const int32_t n = std::min(s.NbreLignes, s.table.upperRow());
  auto marquer = [&] {
    for (auto& e : liste) e.clear();
    int plusHaute = 0;
    for (int32_t r = 1; r <= n; ++r) {
      const int32_t piste = tl::ValInt(s.table.get(r, 1));
      // Tracks above 156 would fall outside the 257 entries and get no label.
      if (piste < 0 || piste + 100 > 256) continue;
      liste[static_cast<size_t>(piste + 100)] = "a";
      plusHaute = std::max(plusHaute, piste + 100);
    }
    return plusHaute;
  };
  // 101 is 100 + 1: no row has a track above 1.
  if (marquer() == 101) {
    // One track only: the melody goes to a track of its own. A note-off
    // (its Fct the row of its note-on, above it) goes with its note.
    for (int32_t r = 1; r <= n; ++r) {
      const std::string& f = s.table.get(r, 2);
      const int32_t noteOn = tl::ValInt(f);
      // Rows are handled from the top, so the note-on above already has its new track: with FM on
      // row 5 moved to track 2, a note-off "5" on row 8 follows it.
      if (noteOn >= 1 && noteOn < r && tl::Val(f) > 0)
        s.table.set(r, 1, s.table.get(noteOn, 1));
      else
        s.table.set(r, 1, f == "FM" || f == "FM+" || f == "FA-" ? "2" : "1");
    }
    // The tracks have just changed, so the markers are set anew.
    marquer();
  }
  size_t libre = 1;
  auto placer = [&](std::string texte) {
    while (libre <= 256 && !liste[libre].empty()) ++libre;
    // Once the array is full, further labels are dropped.
    if (libre <= 256) liste[libre] = std::move(texte);
  };
  for (int piste = 1; piste + 100 <= 256; ++piste) {
    // For tracks 1 and 2, entries 1 to 4 become "#1=FM", "#1=FA", "#2=FM", "#2=FA". A label that
    // lands among the marker entries is not taken for a track, as it is never "a".
    if (liste[static_cast<size_t>(piste + 100)] != "a") continue;
    placer("#" + std::to_string(piste) + "=FM");
    placer("#" + std::to_string(piste) + "=FA");
  }
}

}  // namespace velocities
