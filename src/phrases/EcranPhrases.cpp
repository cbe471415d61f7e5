/*
 * Runs the phrases screen from entry to exit. Entering unpacks the song's table into per-row
 * arrays in the shared phrase state, all indexed by table row from 1, then computes playing
 * velocities and tempo-scaled durations from the table cells. The position display scans those
 * arrays up to the current row to find bar, phrase and pedal state. Option handlers choose the
 * sound of each part and send it to the MIDI output. Leaving packs the screen settings into a
 * short string, copies the arrays to the velocities side and returns to the row that was current.
 */
#include "phrases/EcranPhrases.h"

#include <algorithm>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"
#include "phrases/Phrases.h"
#include "platform/Keys.h"
#include "velocities/Velocites.h"

namespace phrases {

namespace {

// General MIDI program numbers counted from 0: 0 is the acoustic grand piano, 21 the accordion.
constexpr int kProgrammePiano = 0, kProgrammeAccordeon = 21;
// Program change status bytes: 193 (0xC1) addresses the second MIDI channel, for the melody, and
// 192 (0xC0) the first, for the accompaniment.
constexpr int kStatutMelodie = 193, kStatutAccompagnement = 192;

// The comparison is exact, so a code relabelled by marquerPistes, such as "FM     :FA", is not a
// note here. The velocity calculation therefore tests the table's own codes, not TypeEvenement.
bool estNote(std::string_view f) { return f == "FM" || f == "FM+" || f == "FA" || f == "FA+" || f == "FA-"; }

// The first three forms must match exactly; "F1E!!" may have leading blanks and any text after it.
bool estBarre(std::string_view t) {
  return t == "F1E" || t == "F1E?" || t == "F1E??" || tl::trimLeft(t).substr(0, 5) == "F1E!!";
}

// The table's ">" as read into the velocity and tempo arrays.
int32_t valeurOuRampe(const std::string& cellule) {
  // A ramp cell becomes the marker kRampe, so that it stays distinct from a number in the integer
  // arrays.
  return tl::trim(cellule) == ">" ? kRampe : tl::ValInt(cellule);
}

// A key signature's Velo% text ("#3", "b2") as a signed count.
int32_t armature(const std::string& cellule) {
  // The first character is taken as the sign and the rest as the count: "#3" gives 3, "b2" gives
  // -2, and an empty cell gives 0.
  const std::string_view signe = tl::trimLeft(cellule);
  if (signe.empty()) return 0;
  const int32_t n = tl::ValInt(signe.substr(1));
  return signe.front() == 'b' ? -n : n;
}

// Refills with default values and keeps nothing of the old content, so rows that the unpacking
// skips read as 0 or "".
template <typename T>
void redimensionner(std::vector<T>& v, size_t n) {
  v.assign(n, T{});
}

}  // namespace

// --- Entering the screen ---------------------------------------------------

void EcranPhrases::mnuPhrasesClick() {
  app::Context& a = p_.app;
  tl::Song& s = a.song;
  // If the screen is already open, it is left first, so that its arrays are handed over before
  // deballer refills them. From another screen this does nothing.
  ecrireTableDepuisPhrases();
  if (s.NbreLignes <= 0) {
    a.svc.dialogs.beep();
    return;
  }
  plat::Form& f = a.form;
  // The bar shown in the position label is where the screen opens.
  const std::string& endroit = f.ctl("lblEndroit").caption;
  const size_t egal = endroit.find('=');
  // Copied now because afficherPosition rewrites the label further down. A caption ending in "=
  // 12" gives "12"; one without "=" gives an empty text.
  const std::string mesureDepart =
      egal == std::string::npos ? std::string() : std::string(tl::trim(endroit.substr(egal + 1)));

  a.screen.set(app::EcranPhrases);
  // Kept aside and put back at the end, so that merely opening the screen does not alter the
  // song's modified flag.
  const bool modifie = s.Modifie;

  f.menu("mnuSynth").visible = true;
  for (const char* m : {"mnuTraiter", "mnuEcran1", "mnuMidiFile"}) f.menu(m).visible = false;
  f.menu("mnuOuvrirWik").enabled = false;
  f.menu("mnuSousWik").enabled = false;
  for (const char* m : {"mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuOuvrirVeloPalm", "mnuOuvrirKeyPalm", "mnuSousSco",
                        "mnuAideVeloPalm", "mnuAideDurPalm", "mnuBarreFichierRecent"})
    f.menu(m).visible = false;
  for (int i = 0; i <= 3; ++i)
    if (plat::MenuItem* m = f.findMenu("mnuFichierRecent", i)) m->visible = false;
  f.menu("mnuAide").visible = true;
  f.ctl("Fg2", 0).visible = false;

  plat::BusyCursor sablier(a.svc.dialogs);
  // The order matters: the controls must be loaded before restaurerReglages sets them, and
  // deballer must size the arrays before the two calculations write into them.
  placerControles();
  deballer();
  calculerVelocites();
  calculerDurees();

  // Comes before restaurerReglages because sonOption sends a program change only when the output
  // is already open.
  p_.midiOut.ouvrirDepuisEcran();

  // The opening row: the first bar line of the bar shown, else the last row.
  EtatPhrases& e = p_.etat;
  // Bars are compared as numbers, so blanks around the bar text make no difference.
  const double cible = tl::Val(mesureDepart);
  int32_t ouverture = s.NbreLignes;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    if (estBarre(e.TypeEvenement[static_cast<size_t>(r)]) && tl::Val(e.MesuresLignes[static_cast<size_t>(r)]) == cible) {
      ouverture = r;
      break;
    }
  }
  s.LigneCourante = ouverture;
  afficherPosition();

  // Must run while EcranCourant is still EcranPhrases: the option handlers it calls return at once
  // on any other screen, including the bar list selected below.
  restaurerReglages();
  if (e.TypeEvenement[static_cast<size_t>(s.LigneCourante)] == "Ped") {
    e.CouleurPedaleRouge = true;
    p_.lecteur.indicateurPedale(true);
  }

  // Through the bar list: the screen's controls and menus enabled, the
  // focus on the tempo list.
  a.screen.set(app::EcranListeMesuresPhrases);
  // The bar list holds the opening row's bar, so that the row stays (a row
  // that is no bar line is matched by no bar).
  plat::Control& liste = f.ctl("lstFct");
  const std::string& barre = e.MesuresLignes[static_cast<size_t>(s.LigneCourante)];
  liste.items = {estBarre(e.TypeEvenement[static_cast<size_t>(s.LigneCourante)]) ? std::string(tl::trim(barre))
                                                                                  : std::string(" ")};
  liste.listIndex = 0;
  // Return is passed as if typed in the bar list, so the normal path for choosing a bar finishes
  // the opening.
  p_.touchesGrille.lstFctKeyPress(plat::vk::Return);
  s.Modifie = modifie;
}

// Lays out the screen with starting values; restaurerReglages then replaces the part, volume and
// option choices. The controls obtained with load here are unloaded again by quitter.
void EcranPhrases::placerControles() {
  app::Context& a = p_.app;
  plat::Form& f = a.form;
  const app::Texts& t = a.texts;
  EtatPhrases& e = p_.etat;

  plat::Control& b0 = f.ctl("cmdBouton", 0);
  b0.r = {7000, 8300, 800, 2850};
  b0.caption = t[346];
  b0.fontSize = a.taille(7, 1);
  b0.visible = true;

  plat::Control& tempo = f.ctl("lstPiste", 0);
  tempo.r = {6540, 10000, 9, 750};
  tempo.fontSize = a.taille(10);
  tempo.items.clear();
  tempo.items.reserve(1191);
  // The list runs downwards, so a tempo's index is 1200 minus the tempo: 120 is at 1080.
  // cmdReset120Click relies on the same formula.
  for (int v = 1200; v >= 10; --v) tempo.items.push_back(std::to_string(v));
  // The song's tempo is kept as it is (a MIDI import may leave it outside the
  // list); the list shows the nearest line.
  tempo.listIndex = std::clamp(1200 - p_.app.song.TempoGeneral, 0, 1190);
  tempo.visible = true;

  plat::Control& reset = f.ctl("cmdReset120");
  reset.r = {6500, 10900, 300, 1000};
  reset.visible = true;

  plat::Control& parties = f.load("lstPiste", 1);
  parties.r = {5600, 8300, 720, 2850};
  // The order is fixed by restaurerReglages and composerReglages: index 0 is "Duo", 1 is "Mld" and
  // 2 is "Accpt".
  parties.items = {t[349], t[348], t[347]};
  parties.listIndex = 0;
  parties.visible = true;
  e.PartieJouee = "Duo";

  plat::Control& l1 = f.load("lblLabel", 1);
  l1.r = {6540, 8300, 350, 2850};
  l1.caption = t[352];
  l1.bold = true;
  l1.border = false;
  l1.foreColor = plat::kBlack;
  l1.backColor = plat::kWindowColour;
  l1.visible = true;

  plat::Control& pedale = f.load("lblLabel", 2);
  pedale.r = {7200, 400, 400, 3000};
  pedale.caption.clear();
  pedale.bold = true;
  pedale.border = false;
  pedale.alignment = 2;
  pedale.foreColor = plat::kBlack;
  pedale.backColor = plat::kWindowColour;
  pedale.visible = true;

  plat::Control& m2 = f.ctl("lblMessage2");
  m2.r = {5800, 800, 600, 3000};
  m2.alignment = 2;
  m2.fontSize = a.taille(12);
  m2.foreColor = plat::kBlack;
  m2.visible = true;

  plat::Control& endroit = f.ctl("lblEndroit");
  endroit.r = {6600, 800, 400, 3000};
  endroit.alignment = 2;
  endroit.visible = true;

  plat::Control& volume = f.load("lstPiste", 2);
  volume.r = {m2.r.top, 200, plat::kLogicalHeight - 100 - m2.r.top, 600};
  volume.items.clear();
  // Index 30 is the value 0, and the melody offset is the index minus 30, so index 35 means +5.
  for (int v = -30; v <= 30; ++v) volume.items.push_back(std::to_string(v));
  volume.listIndex = 30;
  volume.visible = true;

  plat::Control& l3 = f.load("lblLabel", 3);
  l3.r = {plat::kLogicalHeight - 400, volume.r.left + volume.r.width + 40, 400, 2500};
  l3.caption = t[876];
  l3.bold = true;
  l3.border = false;
  l3.fontSize = a.taille(10);
  l3.visible = true;

  plat::Control& aide = f.ctl("lblLabel", 0);
  aide.caption = t[350] + t[351];

  plat::Control& f1 = f.ctl("Frame1");
  f1.r = {5800, 4000, 1900, 1500};
  f1.caption = t[348];
  f1.visible = true;
  plat::Control& f5 = f.ctl("Frame5");
  f5.r = {5800, 5800, 1900, 1600};
  f5.caption = t[347];
  f5.visible = true;
  struct Option {
    const char* nom;
    int top;
    const char* legende;
  };
  // optK and optM form the melody pair, optPisteVierge and optContinuerPiste the accompaniment
  // pair. choisirOption keeps one of each pair selected, and the names of the second pair say
  // nothing about their use here.
  for (const Option& o : {Option{"optK", 400, "Piano"}, Option{"optM", 1200, "Accordéon"},
                          Option{"optPisteVierge", 400, "Piano"}, Option{"optContinuerPiste", 1200, "Accordéon"}}) {
    plat::Control& c = f.ctl(o.nom);
    c.r = {o.top, 100, 400, 1500};
    c.caption = o.legende;
    c.fontSize = a.taille(7, 1);
    c.visible = true;
  }

  for (const char* n : {"lstFct", "lstBloc", "lstListe", "lblMessage1", "lblMax", "cmdOKPiste", "lblLabelPiste",
                        "optFirstNote", "optAcroll", "optP", "optS", "optPed", "optI", "optNoteOnP1", "optNoteOnP2",
                        "optNoteOnP3"})
    f.ctl(n).visible = false;
}

// --- The per-row arrays ------------------------------------------------------

void EcranPhrases::deballer() {
  // Spreads the table's columns over parallel arrays. Index 0 is unused, so that an array index
  // equals a table row.
  tl::Song& s = p_.app.song;
  const tl::TableGrille& tg = s.table;
  EtatPhrases& e = p_.etat;
  const int32_t n = s.NbreLignes;
  // Leaves spare rows past NbreLignes: 100 rows give a capacity of 150 and arrays of 151 elements.
  e.Capacite = static_cast<int32_t>(tl::Int(n * 1.5));
  const size_t taille = static_cast<size_t>(std::max(e.Capacite, n)) + 1;
  redimensionner(e.PisteEvenement, taille);
  redimensionner(e.TypeEvenement, taille);
  redimensionner(e.HauteurEvenement, taille);
  redimensionner(e.VelociteEvenement, taille);
  redimensionner(e.DureeEvenement, taille);
  redimensionner(e.MesuresLignes, taille);
  redimensionner(e.VeloPctLignes, taille);
  redimensionner(e.ParamLigne, taille);
  redimensionner(e.DureeLignes, taille);
  redimensionner(e.VeloLignes, taille);
  redimensionner(e.TempoLignes, taille);
  redimensionner(e.MarquesLignesPhrases, taille);
  for (int32_t r = 1; r <= n; ++r) {
    const size_t i = static_cast<size_t>(r);
    const std::string& code = tg.get(r, 2);
    const std::string& c3 = tg.get(r, 3);
    const std::string& c4 = tg.get(r, 4);
    const bool fi = code == "FI";
    const bool farm = code == "FArm";
    e.PisteEvenement[i] = tl::ValInt(tg.get(r, 1));
    // An FI row carries its column 3 text inside the code, so "FI" with "2" becomes "FI2".
    e.TypeEvenement[i] = fi ? code + c3 : code;
    e.HauteurEvenement[i] = tl::ValInt(c3);
    if (tl::startsWithTrimmed(code, "F1E")) e.MesuresLignes[i] = c3;
    // Column 4 is a Velo% only outside FI and FArm rows. On an FArm row it is a key signature,
    // stored below as a signed count; an FI row leaves both arrays at their defaults.
    if (!fi && !farm) e.VeloPctLignes[i] = c4;
    if (farm) e.ParamLigne[i] = armature(c4);
    else if (!fi) e.ParamLigne[i] = tl::ValInt(c4);
    e.DureeLignes[i] = tl::ValInt(tg.get(r, 5));
    e.VeloLignes[i] = valeurOuRampe(tg.get(r, 6));
    e.TempoLignes[i] = valeurOuRampe(tg.get(r, 7));
    // MarquesLigne may be shorter than the table, hence the size test. A mark of "0" means no mark
    // and is left as an empty text.
    if (i < s.MarquesLigne.size() && s.MarquesLigne[i] != "0") e.MarquesLignesPhrases[i] = s.MarquesLigne[i];
  }
  // Runs after the loop because it rewrites codes using the track numbers and needs both arrays
  // filled.
  marquerPistes();
}

// "#n=FM" (or "=FA") makes the other part's notes of track n play as the
// declared part, down to the next declaration.
void EcranPhrases::marquerPistes() {
  // After "#2=FM", an "FA" on track 2 becomes "FM     :FA", while an "FM" there stays as it is.
  // The original code remains readable after the colon.
  EtatPhrases& e = p_.etat;
  const int32_t n = p_.app.song.NbreLignes;
  int32_t piste = 0;
  std::string partie;
  for (int32_t r = 1; r <= n; ++r) {
    std::string& code = e.TypeEvenement[static_cast<size_t>(r)];
    if (!code.empty() && code[0] == '#') {
      const size_t egal = code.find('=');
      // Each "#" row ends the previous declaration, even when it has no "=" and so declares
      // nothing itself.
      piste = 0;
      partie.clear();
      if (egal != std::string::npos) {
        piste = tl::ValInt(code.substr(1, egal - 1));
        partie = std::string(tl::trim(code.substr(egal + 1)));
      }
      continue;
    }
    if (partie.empty() || e.PisteEvenement[static_cast<size_t>(r)] != piste) continue;
    // Only the plain and "+" codes of the opposite part are relabelled; "FA-" keeps its code.
    const bool autre = partie == "FM" ? (code == "FA" || code == "FA+") : partie == "FA" && (code == "FM" || code == "FM+");
    if (autre) code = partie + "     :" + code;
  }
}

// Velocity anchors carried or ramped over the durations, plus each note's
// own Velo%, at most 127. Row 1 without a velocity counts as 55.
void EcranPhrases::calculerVelocites() {
  // Walks the table in spans from one positive velocity, the anchor at row a, to the next at row
  // b, or to the last row when no anchor follows. Each b then becomes the next a.
  tl::Song& s = p_.app.song;
  tl::TableGrille& tg = s.table;
  EtatPhrases& e = p_.etat;
  const int32_t n = s.NbreLignes;
  p_.velocites.tempo.CalculerVeloCrescendo();
  const bool sansVelocite = tl::Val(tg.get(1, 6)) <= 0;
  // Gives the first span an anchor to start from. The cell is emptied again at the end, so the 55
  // does not stay in the table.
  if (sansVelocite) tg.set(1, 6, "55");
  auto ancre = [&](int32_t r) { return tl::Val(tg.get(r, 6)) > 0; };
  // FMes rows take no time in a ramp, whatever their duration cell holds.
  auto duree = [&](int32_t r) { return tg.get(r, 2) == "FMes" ? 0.0 : tl::Val(tg.get(r, 5)); };
  auto pct = [&](int32_t r) { return tl::Val(tg.get(r, 4)); };
  auto poser = [&](int32_t r, double v) {
    // Fractions are dropped before the cap: 55.8 gives 55, and a sum of 130 gives 127.
    e.VelociteEvenement[static_cast<size_t>(r)] = tl::clamp32(std::min<int64_t>(tl::Int(v), 127));
  };
  int32_t a = 1;
  while (a < n) {
    int32_t b = a + 1;
    while (b < n && !ancre(b)) ++b;
    const double va = tl::Val(tg.get(a, 6)), vb = tl::Val(tg.get(b, 6));
    // The cell just below the anchor decides for the whole span: ">" means a ramp, anything else a
    // constant velocity.
    if (tl::trim(tg.get(a + 1, 6)) == ">") {
      double total = 0;
      for (int32_t r = a; r < b; ++r) total += duree(r);
      // Guards the divisions below, since a span may hold no duration at all.
      if (total > 0) {
        double t = 0;
        for (int32_t r = a; r <= b; ++r) {
          // t is the time elapsed before row r. It must advance before the note test, because rows
          // that are not notes also take time.
          if (r > a) t += duree(r - 1);
          if (!estNote(tg.get(r, 2))) continue;
          // Rising from 40 to 80 over 960 ticks, a note at tick 240 with Velo% 5 gets 40 * 240 /
          // 960 + 40 + 5 = 55.
          if (va < vb) poser(r, (vb - va) * t / total + va + pct(r));
          else if (vb < va) poser(r, (va - vb) * (total - t) / total + vb + pct(r));
          else poser(r, va + pct(r));
        }
      }
    } else {
      for (int32_t r = a; r < b; ++r)
        if (estNote(tg.get(r, 2))) poser(r, va + pct(r));
      // The last row belongs to the span that reaches it.
      if (b == n && estNote(tg.get(b, 2))) poser(b, (ancre(b) ? vb : va) + pct(b));
    }
    a = b;
  }
  // With a single row there is no span and the loop above does not run.
  if (n == 1 && estNote(tg.get(1, 2))) poser(1, tl::Val(tg.get(1, 6)) + pct(1));
  if (sansVelocite) tg.set(1, 6, {});
}

// Each row's ticks at the tempo of its place, scaled to 120; the last row
// keeps 0. Row 1 without a tempo counts as 120.
void EcranPhrases::calculerDurees() {
  // Uses the same spans as calculerVelocites, this time between positive tempos in column 7, and
  // writes rows a to b - 1 of each span.
  tl::Song& s = p_.app.song;
  tl::TableGrille& tg = s.table;
  EtatPhrases& e = p_.etat;
  const int32_t n = s.NbreLignes;
  const bool sansTempo = tl::Val(tg.get(1, 7)) <= 0;
  if (sansTempo) tg.set(1, 7, "120");
  auto ancre = [&](int32_t r) { return tl::Val(tg.get(r, 7)) > 0; };
  auto mesure = [&](int32_t r) { return tg.get(r, 2) == "FMes"; };
  auto poser = [&](int32_t r, double v) { e.DureeEvenement[static_cast<size_t>(r)] = tl::clamp32(tl::Int(v)); };
  int32_t a = 1;
  while (a < n) {
    int32_t b = a + 1;
    while (b < n && !ancre(b)) ++b;
    const double ta = tl::Val(tg.get(a, 7)), tb = tl::Val(tg.get(b, 7));
    if (tl::trim(tg.get(a + 1, 7)) == ">") {
      double total = 0;
      for (int32_t r = a; r < b; ++r)
        if (!mesure(r)) total += tl::Val(tg.get(r, 5));
      if (total > 0) {
        double t = 0;
        for (int32_t r = a; r < b; ++r) {
          const double ticks = tl::Val(tg.get(r, 5));
          // Such a row lasts 0 and does not advance t. It also stays out of the division, so the
          // ramp continues as if it were absent.
          if (mesure(r) || ticks <= 0) {
            poser(r, 0);
            continue;
          }
          // The tempo is the one at the row's start, held for the whole row. Rising from 60 to 120
          // over 960 ticks, a 240-tick row at tick 480 plays at 90 and lasts 120 / 90 * 240 = 320.
          if (ta < tb) poser(r, 120 / (t / total * (tb - ta) + ta) * ticks);
          else if (tb < ta) poser(r, 120 / ((ta - tb) * (total - t) / total + tb) * ticks);
          else poser(r, 120 / ta * ticks);
          // Added after the row is computed, so that t is the time before the current row.
          t += ticks;
        }
      }
    } else {
      // With a constant tempo of 60, a 480-tick row lasts 120 / 60 * 480 = 960. FMes rows keep the
      // 0 given by deballer.
      for (int32_t r = a; r < b; ++r) {
        if (mesure(r)) continue;
        const double ticks = tl::Val(tg.get(r, 5));
        poser(r, ticks > 0 ? 120 / ta * ticks : 0);
      }
    }
    a = b;
  }
  if (n >= 1) e.DureeEvenement[static_cast<size_t>(n)] = 0;
  if (sansTempo) tg.set(1, 7, {});
}

bool EcranPhrases::InsereDansPhrases(int32_t r) {
  // One insertion for the screen and its keys: references and marks follow,
  // a full table refuses the row with a message.
  return p_.touches.insererLigne(r);
}

// --- Position display ---------------------------------------------------------

std::string EcranPhrases::CalculerNFRnF1E() {
  // Returns the current row's bar text and, on the way, refreshes NumeroPhrase, PedaleOuverte, the
  // pedal indicator and, when visible, the score. It may also move LigneCourante.
  app::Context& a = p_.app;
  tl::Song& s = a.song;
  EtatPhrases& e = p_.etat;
  // Bounded by the arrays as well as the table. If the arrays have not been filled yet, n falls
  // below 1 and the empty text is returned.
  const int32_t n = std::min<int32_t>(s.NbreLignes, static_cast<int32_t>(e.TypeEvenement.size()) - 1);
  if (n < 1) return {};
  int32_t premiere = 0;
  for (int32_t r = 1; r <= n && premiere == 0; ++r)
    if (estBarre(e.TypeEvenement[static_cast<size_t>(r)])) premiere = r;
  // A position above the first bar line has no bar to show, so it moves down to that line.
  if (premiere > 0 && s.LigneCourante < premiere) s.LigneCourante = premiere;
  s.LigneCourante = std::clamp<int32_t>(s.LigneCourante, 1, n);

  std::string mesure;
  int32_t phrase = 1;
  bool enfoncee = false;
  // Everything is recounted from row 1, the current row included. With "FR" at rows 10 and 20, row
  // 15 is in phrase 2 and row 20 is already in phrase 3.
  for (int32_t r = 1; r <= s.LigneCourante; ++r) {
    const std::string& code = e.TypeEvenement[static_cast<size_t>(r)];
    if (tl::startsWithTrimmed(code, "F1E")) mesure = e.MesuresLignes[static_cast<size_t>(r)];
    else if (code == "FR" || code == "fs") ++phrase;
    else if (code == "Ped") enfoncee = true;
    else if (code == "Ped*") enfoncee = false;
  }
  // The release row itself still counts as pedal down; the pedal shows as up from the row after
  // it.
  if (e.TypeEvenement[static_cast<size_t>(s.LigneCourante)] == "Ped*") enfoncee = true;
  s.NumeroPhrase = phrase;
  e.PedaleOuverte = enfoncee;
  // A move through the bar list that passed a pedal mark.
  if (p_.touchesGrille.FinListePhrases()) {
    p_.touchesGrille.setFinListePhrases(false);
    e.ChangerCouleurPedale = true;
  }
  // A requested colour change waits until the pedal is down, then is made once and the request
  // cleared.
  if (enfoncee && e.ChangerCouleurPedale) {
    e.CouleurPedaleRouge = !e.CouleurPedaleRouge;
    e.ChangerCouleurPedale = false;
  }
  p_.lecteur.indicateurPedale(enfoncee);

  if (a.form.ctl("Picture4").visible) {
    p_.grille.setPartitionAActualiser(true);
    int32_t m = tl::ValInt(mesure);
    p_.grille.ports().score->AfficherPartitionEnNMes(m);
  }
  return mesure;
}

// The bar must be computed first, because that call also updates the NumeroPhrase shown here.
// `ajout` shifts only the displayed number, not the stored one.
void EcranPhrases::afficherPosition(int32_t ajout) {
  app::Context& a = p_.app;
  std::string mesure = CalculerNFRnF1E();
  a.form.ctl("lblMessage2").caption = a.texts[128] + std::to_string(p_.app.song.NumeroPhrase + ajout);
  a.form.ctl("lblEndroit").caption = a.texts[129] + mesure;
  p_.grille.ports().score->AfficherMesureEtPortee(mesure);
}

// --- Settings and sound options ------------------------------------------------

void EcranPhrases::restaurerReglages() {
  // Reads the string built by composerReglages: melody sound, part played, accompaniment sound,
  // then two digits of volume index. "1d130" means piano, duo, piano, volume 0.
  app::Context& a = p_.app;
  plat::Form& f = a.form;
  EtatPhrases& e = p_.etat;
  const std::string& r = e.ReglagesPhrases;
  // Positions past the end read as '\0', so an empty or short string falls back to piano, duo and
  // volume 0.
  auto car = [&](size_t i) { return i < r.size() ? r[i] : '\0'; };

  // The accordion handler runs each time, but the piano one only when optK was not already
  // selected. An unchanged piano choice therefore sends no program change.
  if (car(0) == '2') {
    choisirOption("optM");
    optMClick();
  } else if (choisirOption("optK")) {
    optKClick();
  }
  if (car(2) == '2') {
    choisirOption("optContinuerPiste");
    optContinuerPisteClick();
  } else if (choisirOption("optPisteVierge")) {
    optPisteViergeClick();
  }
  plat::Control& parties = f.ctl("lstPiste", 1);
  parties.listIndex = car(1) == 'm' ? 1 : car(1) == 'a' ? 2 : 0;
  e.PartieJouee = parties.listIndex == 1 ? "Mld" : parties.listIndex == 2 ? "Accpt" : "Duo";
  plat::Control& volume = f.ctl("lstPiste", 2);
  // Set first as the default, index 30 being volume 0; the digits replace it only when the string
  // has them.
  volume.listIndex = 30;
  if (r.size() > 3) volume.listIndex = std::clamp(tl::ValInt(r.substr(3, 2)), 0, 60);
  e.OffsetMelodie = volume.listIndex - 30;
}

// The inverse of restaurerReglages. It reads the controls themselves, so it must be called before
// they are unloaded; a control that is absent counts as not selected, or as index 0.
std::string EcranPhrases::composerReglages() const {
  const plat::Form& f = p_.app.form;
  auto choisie = [&](const char* n) {
    const plat::Control* c = f.find(n);
    return c && c->value;
  };
  auto indice = [&](int i) {
    const plat::Control* c = f.find("lstPiste", i);
    return c ? c->listIndex : 0;
  };
  std::string r;
  r += choisie("optK") ? '1' : '2';
  const int partie = indice(1);
  r += partie == 0 ? 'd' : partie == 1 ? 'm' : 'a';
  r += choisie("optPisteVierge") ? '1' : '2';
  // The range keeps the index to two digits, and the leading zero keeps the positions fixed: index
  // 5 is written "05".
  const int volume = std::clamp(indice(2), 0, 99);
  r += static_cast<char>('0' + volume / 10);
  r += static_cast<char>('0' + volume % 10);
  return r;
}

// Selects one option, clears its partner and returns true only if the option was off before. It
// sends no sound; that is left to the click handlers.
bool EcranPhrases::choisirOption(const std::string& nom) {
  plat::Form& f = p_.app.form;
  const bool melodie = nom == "optK" || nom == "optM";
  const std::string partenaire =
      melodie ? (nom == "optK" ? "optM" : "optK") : (nom == "optPisteVierge" ? "optContinuerPiste" : "optPisteVierge");
  plat::Control& c = f.ctl(nom);
  const bool change = !c.value;
  c.value = true;
  f.ctl(partenaire).value = false;
  return change;
}

// The program change is held back during playback or with a closed output, but SonsDifferents is
// updated in either case. The focus goes back to the tempo list, where the screen's keys are
// handled.
void EcranPhrases::sonOption(int statut, int programme, bool differents) {
  app::Context& a = p_.app;
  if (p_.midiOut.sortieOuverte() && !p_.etat.EnLecture) p_.midiOut.EnvoyerMidi(statut, programme, 0);
  p_.etat.SonsDifferents = differents;
  a.form.setFocus("lstPiste", 0);
}

// The two parts differ here when the accompaniment is not on piano. The other three handlers apply
// the same test to their own pair of sounds.
void EcranPhrases::optKClick() {
  if (p_.app.screen.EcranCourant != app::EcranPhrases) return;
  choisirOption("optK");
  sonOption(kStatutMelodie, kProgrammePiano, !p_.app.form.ctl("optPisteVierge").value);
}

void EcranPhrases::optMClick() {
  if (p_.app.screen.EcranCourant != app::EcranPhrases) return;
  choisirOption("optM");
  sonOption(kStatutMelodie, kProgrammeAccordeon, p_.app.form.ctl("optPisteVierge").value);
}

void EcranPhrases::optPisteViergeClick() {
  if (p_.app.screen.EcranCourant != app::EcranPhrases) return;
  choisirOption("optPisteVierge");
  sonOption(kStatutAccompagnement, kProgrammePiano, !p_.app.form.ctl("optK").value);
}

void EcranPhrases::optContinuerPisteClick() {
  if (p_.app.screen.EcranCourant != app::EcranPhrases) return;
  choisirOption("optContinuerPiste");
  sonOption(kStatutAccompagnement, kProgrammeAccordeon, p_.app.form.ctl("optK").value);
}

// Keys typed on an option button are handled as if typed in the tempo list.
void EcranPhrases::optionKeyPress(int keyAscii) {
  if (p_.app.screen.EcranCourant == app::EcranPhrases) p_.touches.lstPisteKeyPress(0, keyAscii);
}

void EcranPhrases::cmdReset120Click() {
  app::Context& a = p_.app;
  if (a.screen.EcranCourant != app::EcranPhrases) return;
  a.song.TempoGeneral = 120;
  a.form.ctl("lstPiste", 0).listIndex = 1200 - 120;
  a.form.setFocus("lstPiste", 0);
}

// --- Leaving the screen -----------------------------------------------------------

void EcranPhrases::ecrireTableau() {
  // Hands the arrays to the song's events and the velocities state without touching the table
  // itself. Only rows 1 to NbreLignes are copied, so the spare capacity is dropped.
  tl::Song& s = p_.app.song;
  const EtatPhrases& e = p_.etat;
  velocities::EtatVelocites& v = p_.velocites.etat;
  const int32_t n = s.NbreLignes;
  const size_t taille = static_cast<size_t>(n) + 1;
  s.evenements.resize(n);
  v.GenresEvenements.assign(taille, std::string());
  v.phrases.clear();
  v.phrases.ParamLigne.assign(taille, std::string());
  v.phrases.MarquesLignesPhrases.assign(taille, std::string());
  for (auto* l : {&v.phrases.VeloPctLignes, &v.phrases.DureeLignes, &v.phrases.VeloLignes, &v.phrases.TempoLignes})
    l->assign(taille, 0);
  for (size_t i = 1; i < taille; ++i) {
    const std::string& code = e.TypeEvenement[i];
    s.evenements.PisteEvenement[i] = e.PisteEvenement[i];
    s.evenements.HauteurEvenement[i] = e.HauteurEvenement[i];
    v.GenresEvenements[i] = code;
    // Any label before a colon is skipped for the key signature test only; GenresEvenements
    // receives the whole code.
    const std::string_view sansEtiquette = code.find(':') == std::string::npos
                                                ? std::string_view(code)
                                                : std::string_view(code).substr(code.find(':') + 1);
    // Turns the signed count made by armature back into key signature text.
    if (sansEtiquette == "FArm") v.phrases.ParamLigne[i] = velocities::texteArmature(e.ParamLigne[i]);
    else v.phrases.ParamLigne[i] = std::to_string(e.ParamLigne[i]);
    // Velo% is kept as text on this screen and converted only now, with ">" becoming kRampe as in
    // the other columns.
    v.phrases.VeloPctLignes[i] = valeurOuRampe(e.VeloPctLignes[i]);
    v.phrases.DureeLignes[i] = e.DureeLignes[i];
    v.phrases.VeloLignes[i] = e.VeloLignes[i];
    v.phrases.TempoLignes[i] = e.TempoLignes[i];
    v.phrases.MarquesLignesPhrases[i] = e.MarquesLignesPhrases[i];
  }
}

void EcranPhrases::quitter() {
  app::Context& a = p_.app;
  // Leaving is refused during playback; ecrireTableDepuisPhrases stops the playback first.
  if (a.screen.EcranCourant != app::EcranPhrases || p_.etat.EnLecture) return;
  tl::Song& s = a.song;
  plat::Form& f = a.form;
  // Saved because LigneCourante is set to 1 for the redisplay below; Positionner then goes back to
  // this row.
  int32_t ligne = s.LigneCourante;
  plat::BusyCursor sablier(a.svc.dialogs);
  if (p_.midiOut.sortieOuverte()) p_.midiOut.fermer();
  // Must precede the unloading of the lists, whose selected lines it reads.
  p_.etat.ReglagesPhrases = composerReglages();
  f.ctl("cmdBouton", 0).visible = false;
  f.menu("mnuAide").visible = false;
  for (const char* n : {"Frame1", "Frame5", "cmdReset120"}) f.ctl(n).visible = false;
  f.ctl("lstPiste", 0).visible = false;
  for (int i : {3, 2, 1}) f.unload("lblLabel", i);
  for (int i : {2, 1}) f.unload("lstPiste", i);
  f.unload("cmdBouton", 1);
  a.screen.EcranPrecedent = app::EcranPhrases;
  // Fills the velocities state before Load_Tempo and the calls after it bring that screen back.
  ecrireTableau();
  p_.velocites.ecran.Load_Tempo();
  s.LigneCourante = 1;
  p_.velocites.marques.AfficherArpege();
  if (a.PartitionChargee && f.ctl("Picture4").visible) p_.grille.ports().score->AfficherEcranTempoPic4();
  p_.grille.Positionner(ligne);
  if (p_.grille.ports().window) p_.grille.ports().window->Situation(ligne);
  p_.grille.placerCol(6);
}

void EcranPhrases::ecrireTableDepuisPhrases() {
  if (p_.app.screen.EcranCourant != app::EcranPhrases) return;
  if (p_.etat.EnLecture) p_.lecteur.Interrompre();
  // Cleared before the call because quitter returns without doing anything while it is set.
  p_.etat.EnLecture = false;
  quitter();
}

}  // namespace phrases
