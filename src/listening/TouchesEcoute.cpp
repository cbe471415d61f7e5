/*
 * Turns keys pressed and released on the listen grid into changes of the song, the grid's cells
 * and the playing state. KeyPress takes Space, plus and minus, and picks the track or tempo
 * handler by the cursor's row; KeyUp takes the function keys and ends what a held key began.
 * Settings live twice, in the song and as cell text, so the handlers write both. A new channel or
 * programme is only flagged, and espace sends it from the cells just before the player starts.
 * Flags in EtatEcoute link the handlers: those set by F9 change what the next start resets.
 */
#include "listening/TouchesEcoute.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/Durees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "listening/EcranEcoute.h"
#include "listening/Ecoute.h"
#include "midi/MidiOut.h"
#include "platform/Keys.h"
#include "velocities/Velocites.h"

namespace listening {

namespace vk = plat::vk;

namespace {

constexpr int kTempoMax = 240;
// The lowest grid row supprimerTempo searches for a filled tempo entry.
constexpr int kDerniereRangeeTempo = 10003;

int32_t nombre(const std::string& cellule) { return tl::ValInt(cellule); }

}  // namespace

// Compares whole items between underscores, so track 2 is not found in "12_". For "2_5_" and track
// 5, "2" fails, the view moves past the underscore, and "5" matches. An empty list gives false.
bool pisteListee(std::string_view liste, int32_t piste) {
  const std::string cherchee = std::to_string(piste);
  while (!liste.empty()) {
    const size_t fin = liste.find('_');
    if (liste.substr(0, fin) == cherchee) return true;
    if (fin == std::string_view::npos) break;
    liste.remove_prefix(fin + 1);
  }
  return false;
}

// --- Characters -------------------------------------------------------------------

void TouchesEcoute::KeyPress(int keyAscii) {
  if (keyAscii == vk::Space) {
    espace();
    return;
  }
  const int car = std::toupper(keyAscii);
  if (car != '+' && car != '-') return;
  const plat::GridControl& fg = e_.grille.Fg2(0);
  const int rangee = fg.Row(), colonne = fg.Col();
  // The step is 10 while the PasDix flag is set; releasing D clears it in KeyUp.
  const int pas = e_.touchesGrille.drapeaux().PasDix ? 10 : 1;
  // Row numbers are track numbers here. Rows between the last track and the first tempo row fit
  // neither test and are ignored.
  if (rangee >= 1 && rangee <= ecran_.pistes()) plusMoinsPiste(rangee, colonne, car == '+', pas);
  else if (rangee >= ecran_.premiereRangeeTempo()) plusMoinsTempo(rangee, colonne, car == '+', pas);
}

// Stopping comes first and needs no check. Starting needs a valid tempo table and PauseLecture
// clear. PauseLecture then stays set until KeyUp sees Space released, so a held key that repeats
// cannot start the player again after stopping it.
void TouchesEcoute::espace() {
  app::Context& a = e_.app;
  const tl::Song& s = a.song;
  EtatEcoute& et = e_.etat;
  plat::Control& bouton = a.form.ctl("cmdBouton", 0);
  if (et.EnLecture) {
    et.EnLecture = false;
    bouton.enabled = true;
    e_.lecteur.arreter();
    return;
  }
  // Every entry of the local tempo table needs a tempo.
  for (size_t k = 1; k < s.TempoLocal.size() && s.TempoLocal[k].mesure != 0; ++k) {
    if (s.TempoLocal[k].tempo <= 0) {
      a.svc.dialogs.message(a.texts[717], plat::Buttons::OK, a.texts[716]);
      return;
    }
  }
  if (et.PauseLecture) return;
  et.PauseLecture = true;
  et.EnLecture = true;
  // F9 sets both conditions, so the EcouteDemarree and MesureSuspendue values of 1 it wrote
  // survive this start; without it they return to 0.
  if (!et.EcouteDepuisCurseur) et.EcouteDemarree = 0;
  if (!et.MesuresParBarres) et.MesureSuspendue = 0;
  bouton.enabled = false;
  // The programmes must reach the output before the first note, hence before demarrer. The flag is
  // cleared so that later starts do not repeat them.
  if (et.ProgrammesAEnvoyer) {
    et.ProgrammesAEnvoyer = false;
    envoyerProgrammes();
  }
  e_.lecteur.demarrer();
}

void TouchesEcoute::envoyerProgrammes() {
  const plat::GridControl& fg = e_.grille.Fg2(0);
  for (int i = 1; i <= ecran_.pistes() && i < fg.Rows(); ++i) {
    const int32_t canal = std::clamp(nombre(fg.TextMatrix(i, 3)), 1, 16);
    // Cells show channels and programmes from 1, while MIDI counts both from 0: channel 3 with
    // programme 41 is sent as status 194 and data 40. The clamps keep an out-of-range cell from
    // producing another kind of message.
    const int32_t programme = std::clamp(nombre(fg.TextMatrix(i, 4)), 1, 128);
    e_.midiOut.EnvoyerMidi(192 + canal - 1, programme - 1, 0);
  }
}

void TouchesEcoute::plusMoinsPiste(int rangee, int colonne, bool plus, int pas) {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  EtatEcoute& et = e_.etat;
  plat::GridControl& fg = e_.grille.Fg2(0);
  // The settings are indexed by track number, so a row without an entry is left alone.
  if (rangee >= static_cast<int>(s.ReglagesEcoute.size())) return;
  tl::ReglagesEcoutePiste& r = s.ReglagesEcoute[static_cast<size_t>(rangee)];
  // One step within [bas, haut]; at a limit the value stays.
  auto pasDans = [&](int& v, int bas, int haut, int p) {
    // The last step is shortened to land on the limit: programme 125 plus 10, with a limit of 128,
    // gives 128.
    if (plus && v <= haut - 1) v = std::min(v + p, haut);
    else if (!plus && v >= bas + 1) v = std::max(v - p, bas);
  };
  switch (colonne) {
    case 1:
      pasDans(r.veloOffset, -127, 127, 1);
      fg.setTextMatrix(rangee, 1, std::to_string(r.veloOffset));
      break;
    case 2:
      pasDans(r.transposition, -60, 60, 1);
      fg.setTextMatrix(rangee, 2, std::to_string(r.transposition));
      break;
    case 3:
      pasDans(r.canal, 1, 16, 1);
      fg.setTextMatrix(rangee, 3, std::to_string(r.canal));
      et.ProgrammesAEnvoyer = true;
      break;
    case 4: {
      plat::Control& instruments = a.form.ctl("lstPiste", 2);
      // A list shorter than 128 lowers the highest programme; the floor of 1 keeps the range valid
      // when the list is empty.
      const int nombreInstruments = std::max(1, static_cast<int>(instruments.items.size()));
      pasDans(r.programme, 1, std::min(128, nombreInstruments), pas);
      fg.setTextMatrix(rangee, 4, std::to_string(r.programme));
      // List positions count from 0, programmes from 1.
      instruments.listIndex = r.programme - 1;
      et.ProgrammesAEnvoyer = true;
      break;
    }
    case 5:
      // A track without its durations or time signature stays muted.
      r.muet = pisteListee(e_.touchesGrille.PistesMuettes(), rangee) ? true : !r.muet;
      fg.setTextMatrix(rangee, 5, r.muet ? a.texts[568] : a.texts[569]);
      break;
    default:
      break;
  }
  s.Modifie = true;
}

void TouchesEcoute::plusMoinsTempo(int rangee, int colonne, bool plus, int pas) {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  plat::Dialogs& d = a.svc.dialogs;
  plat::GridControl& fg = e_.grille.Fg2(0);
  const int premiere = ecran_.premiereRangeeTempo();
  // Table entries count from 1: with the first tempo row at 20, row 22 is entry 3.
  const size_t k = static_cast<size_t>(rangee - premiere + 1);
  if (k >= s.TempoLocal.size() || rangee >= fg.Rows()) {
    d.beep();
    return;
  }
  // Only an entry of the table, or the first empty row after it.
  int haut = rangee - 1;
  // A label starting with "0" counts as filled, although its value is not above 0.
  auto remplie = [&](int r) {
    const std::string& c = fg.TextMatrix(r, 1);
    return tl::Val(c) > 0 || tl::trimLeft(c).substr(0, 1) == "0";
  };
  while (haut > premiere && !remplie(haut)) --haut;
  // The search stops at once when the row just above is filled or is the first tempo row; any
  // other result means a gap would be left, so the key is refused.
  if (haut != rangee - 1) {
    d.beep();
    return;
  }
  tl::TempoLocalEntry& entree = s.TempoLocal[k];
  switch (colonne) {
    case 1: {
      // The first entry's bar cannot be changed.
      if (rangee == premiere) {
        d.beep();
        return;
      }
      const std::vector<std::string>& noms =
          a.PartitionChargee ? e_.durees.mesures.NomsMesuresPartition : e_.durees.mesures.NomsMesures;
      // The sum is made in 64 bits so that it cannot overflow before being limited. From bar 0,
      // minus 1 gives -1 and is raised to 1.
      int64_t mesure = int64_t{entree.mesure} + (plus ? pas : -pas);
      if (!plus) {
        mesure = std::max<int64_t>(mesure, 1);
      } else {
        // Past the last label: the last bar that has one.
        mesure = std::min<int64_t>(mesure, static_cast<int64_t>(noms.size()));
        while (mesure > 1 && ecran_.nomMesure(static_cast<int32_t>(mesure)).empty()) --mesure;
        mesure = std::max<int64_t>(mesure, 1);
      }
      entree.mesure = static_cast<int32_t>(mesure);
      const std::string nom = ecran_.nomMesure(entree.mesure);
      // A bar without a label is shown by its number.
      fg.setTextMatrix(rangee, 1, nom.empty() ? std::to_string(entree.mesure) : nom);
      break;
    }
    case 2: {
      // A tempo needs its bar first, since bar 0 marks the end of the table in espace.
      if (entree.mesure < 1) {
        d.beep();
        return;
      }
      if (plus) {
        // Going up refuses a step past the limit instead of shortening it: 235 plus 10 beeps and
        // stays 235. Going down stops at 1, so 5 minus 10 gives 1.
        if (entree.tempo + pas > kTempoMax) {
          d.beep();
          return;
        }
        entree.tempo += pas;
      } else {
        entree.tempo = std::max(entree.tempo - pas, 1);
      }
      fg.setTextMatrix(rangee, 2, std::to_string(entree.tempo));
      break;
    }
    case 3: {
      if (rangee <= premiere || entree.mesure < 1) {
        d.beep();
        return;
      }
      // Either sign removes an existing ramp; the sign matters only when one is added. Plus stores
      // 3, while minus leaves the setting to CompterNotesRallTempoLocal.
      if (entree.rampe != 0) {
        entree.rampe = 0;
        fg.setTextMatrix(rangee, 3, "");
      } else {
        if (plus) {
          entree.rampe = 3;
        } else {
          // The count moves the voices from bar to bar; the bar in hand stays.
          const int32_t mesureEnMain = e_.etat.NumeroMesure;
          e_.velocites.tempo.CompterNotesRallTempoLocal(static_cast<int>(k));
          ecran_.placerMesure(mesureEnMain);
        }
        fg.setTextMatrix(rangee, 3, ">");
      }
      break;
    }
    default:
      d.beep();
      return;
  }
  // The *.Dur file keeps the local tempi: the work is changed.
  s.Modifie = true;
}

// --- Keys released ----------------------------------------------------------------

void TouchesEcoute::KeyUp(int keyCode, int shift) {
  (void)shift;
  // Keys that move the play position work only while the player is stopped.
  EtatEcoute& et = e_.etat;
  switch (keyCode) {
    case vk::Space: et.PauseLecture = false; break;
    case 'D': e_.touchesGrille.setPasDix(false); break;
    case vk::F1:
      if (!et.EnLecture) mesureSuivante();
      break;
    case vk::F2:
      if (!et.EnLecture) mesurePrecedente();
      break;
    case vk::F3:
      if (!et.EnLecture) {
        e_.lecteur.DureeSuivanteEcouterDur();
        e_.lecteur.ChercherNMesEcouterDur(1);
      }
      break;
    case vk::F4:
      if (!et.EnLecture) {
        e_.lecteur.DureePrecedenteEcouterDur();
        e_.lecteur.ChercherNMesEcouterDur(1);
      }
      break;
    case vk::F5: supprimerTempo(); break;
    case vk::F8: e_.touchesGrille.ouvrirListeMesuresEcoute(et.EnLecture); break;
    case vk::F9: mesuresParBarres(); break;
    default: break;
  }
}

void TouchesEcoute::tournerPartition() {
  app::Context& a = e_.app;
  if (!a.form.ctl("Picture4").visible) return;
  e_.grille.setPartitionAActualiser(true);
  int32_t mesure = e_.etat.NumeroMesure;
  e_.grille.ports().score->AfficherPartitionEnNMes(mesure);
}

void TouchesEcoute::mesureSuivante() {
  const int32_t mesure = e_.etat.NumeroMesure;
  // At the largest number the position stays, since adding 1 would overflow.
  if (mesure < INT32_MAX) ecran_.placerMesure(mesure + 1);
  std::string origine;
  e_.lecteur.NiemeF1EecouterDur(origine);
  tournerPartition();
}

void TouchesEcoute::mesurePrecedente() {
  int32_t mesure = e_.etat.NumeroMesure;
  // Unlabelled bars are stepped over before moving back: at bar 12 with labels ending at bar 8,
  // the loop stops at 8 and bar 7 is placed. The position never goes below 1.
  if (mesure <= 1) return;
  while (mesure > 2 && ecran_.nomMesure(mesure).empty()) --mesure;
  ecran_.placerMesure(mesure - 1);
  e_.etat.EcouteArretee = false;
  std::string origine;
  e_.lecteur.NiemeF1EecouterDur(origine);
  tournerPartition();
}

// F5: the local tempo entry on the cursor's row goes, the later ones move up.
void TouchesEcoute::supprimerTempo() {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  plat::GridControl& fg = e_.grille.Fg2(0);
  const int premiere = ecran_.premiereRangeeTempo();
  const int rangee = fg.Row();
  // The first tempo entry cannot be deleted.
  if (rangee <= premiere) {
    a.svc.dialogs.beep();
    return;
  }
  int derniere = premiere;
  // Searching from the bottom finds the last row with text in any of its three columns, bounded by
  // the grid's real size.
  for (int r = std::min(kDerniereRangeeTempo, fg.Rows() - 1); r > premiere; --r) {
    if (!fg.TextMatrix(r, 1).empty() || !fg.TextMatrix(r, 2).empty() || !fg.TextMatrix(r, 3).empty()) {
      derniere = r;
      break;
    }
  }
  if (derniere <= premiere) {
    a.svc.dialogs.beep();
  } else {
    // Copying downwards through the rows reads each one before it is overwritten. With the first
    // tempo row at 20, the cursor on 21 and the last entry on 23, rows 21 and 22 take 22 and 23,
    // then 23 is emptied so that it does not stay twice.
    for (int r = rangee; r < derniere; ++r)
      for (int c = 1; c <= 3; ++c) fg.setTextMatrix(r, c, fg.TextMatrix(r + 1, c));
    for (int c = 1; c <= 3; ++c) fg.setTextMatrix(derniere, c, "");
    auto& t = s.TempoLocal;
    const size_t de = static_cast<size_t>(rangee - premiere + 1), a_ = static_cast<size_t>(derniere - premiere + 1);
    // The same shift in the song: in that example entries 2 and 3 take 3 and 4, and entry 4 is
    // reset. The size tests matter because the grid may have more rows than the table has entries.
    for (size_t k = de; k < a_ && k + 1 < t.size(); ++k) t[k] = t[k + 1];
    if (a_ < t.size()) t[a_] = tl::TempoLocalEntry{};
    s.Modifie = true;
  }
  // The first entry is never reached by a ramp.
  if (s.TempoLocal.size() > 1 && s.TempoLocal[1].rampe != 0) {
    s.TempoLocal[1].rampe = 0;
    fg.setTextMatrix(premiere, 3, "");
  }
}

// F9: bars counted by the bar lines, whatever their durations.
void TouchesEcoute::mesuresParBarres() {
  app::Context& a = e_.app;
  tl::ListeEvenements& ev = a.song.evenements;
  const int32_t count = ev.count();
  // FinPiste holds one more entry than the tracks it covers, entry 0 being the base for track 1.
  // If it is empty the limit is -1 and no track is visited.
  const int32_t n = std::min<int32_t>(a.song.PisteCourante, static_cast<int32_t>(ev.FinPiste.size()) - 1);
  for (int32_t t = 1; t <= n; ++t) {
    const int32_t debut = ev.FinPiste[static_cast<size_t>(t - 1)] + 1;
    const int32_t fin = std::min(ev.FinPiste[static_cast<size_t>(t)], count);
    int32_t derniere = 0;
    for (int32_t i = debut; i <= fin; ++i) {
      int32_t& h = ev.HauteurEvenement[static_cast<size_t>(i)];
      // All three codes are first made 24001, then the track's last one becomes 24002: 24001,
      // 24002, 24000 turns into 24001, 24001, 24002. A track with none of them is unchanged.
      if (h == 24000 || h == 24002) h = 24001;
      if (h == 24001) derniere = i;
    }
    if (derniere > 0) ev.HauteurEvenement[static_cast<size_t>(derniere)] = 24002;
  }
  EtatEcoute& et = e_.etat;
  // These four values work together: the two flags keep espace from resetting the two numbers at
  // the next start.
  et.EcouteDepuisCurseur = true;
  et.EcouteDemarree = 1;
  et.MesuresParBarres = true;
  et.MesureSuspendue = 1;
  a.svc.dialogs.message(a.texts[1112], plat::Buttons::OK, "");
}

}  // namespace listening
