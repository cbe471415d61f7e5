#include "velocities/EnregistrementPianiste.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "context/Context.h"
#include "grid/WorkGrid.h"
#include "pitch/EtatPiano.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace {

// Song ticks in one 4 ms unit at tempo 120 (240 a quarter note of 500 ms).
constexpr double kTicksParUnite = 1.92;

// A delay in 4 ms units as song ticks, whole, within a cell's 32-bit range.
int32_t ticksDuDelai(double delai) {
  const double t = std::floor(delai * kTicksParUnite);
  if (!(t > 0)) return 0;
  return t >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(t);
}

// The log emptied down to its one unused entry.
void reduire(pitch::LogPianiste& log) {
  log.NbreLog = 1;
  log.CapaciteLog = 1;
  log.LogType.assign(2, std::string());
  log.LogData1.assign(2, 0);
  log.LogData2.assign(2, 0);
  log.LogDelai.assign(2, 0);
  log.LogTemps.assign(2, 0);
}

}  // namespace

void EnregistrementPianiste::demarrer() {
  app::Context& a = v_.app;
  const app::Texts& t = a.texts;
  plat::Form& f = a.form;
  pitch::LogPianiste* log = v_.fenetre.logPianiste();
  if (!log) return;
  if (a.svc.dialogs.message(t[1054] + t[1061], plat::Buttons::OKCancel, t[1053]) != plat::Answer::OK) return;

  f.menu("mnuSynth").visible = true;
  a.screen.set(app::EcranEnregistrementPianiste);
  log->demarrer();

  // Two buttons only: stop and convert, stop and discard.
  for (int i = 1; i <= 6; ++i) f.unload("lblLabel", i);
  f.ctl("lblLabel", 0).visible = false;
  for (int i = 2; i <= 16; ++i) f.unload("cmdBouton", i);
  plat::Control& b0 = f.ctl("cmdBouton", 0);
  b0.r = {2000, 2000, 1000, 8000};
  b0.caption = t[1128];
  b0.visible = true;
  plat::Control& b1 = f.load("cmdBouton", 1);
  b1.r = {4500, 2000, 1000, 8000};
  b1.caption = t[1129];
  b1.visible = true;

  v_.fenetre.demarrerEcoutePianiste();
  // Nothing can be logged without a MIDI input: the screen says so, and its
  // menu "S&ynth" starts the input chosen there.
  if (a.svc.midiIn.state() != 2) a.svc.dialogs.message(t[574], plat::Buttons::OK, t[573]);
}

void EnregistrementPianiste::clic(int index) {
  if (index != 0 && index != 1) return;
  v_.fenetre.arreterEcoutePianiste();
  if (index == 0) {
    ConvertirLogPianiste();
    return;
  }
  if (pitch::LogPianiste* log = v_.fenetre.logPianiste()) reduire(*log);
  v_.fenetre.EcranEntree();
}

void EnregistrementPianiste::ConvertirLogPianiste() {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  grid::WorkGrid& g = v_.grille;
  pitch::LogPianiste* log = v_.fenetre.logPianiste();
  if (!log) return;
  pitch::LogPianiste& l = *log;
  // Entries past the arrays (none when the input kept its margin) are not read.
  const size_t taille = std::min({l.LogType.size(), l.LogData1.size(), l.LogData2.size(), l.LogDelai.size(),
                                  l.LogTemps.size()});
  if (taille < 2) reduire(l);
  const int32_t n = taille < 2 ? 1 : std::clamp<int32_t>(l.NbreLog, 1, static_cast<int32_t>(taille) - 1);
  const auto at = [](auto& v, int32_t i) -> auto& { return v[static_cast<size_t>(i)]; };

  // The first row is the opening bar line.
  at(l.LogType, 1) = "F1E";
  a.screen.set(app::EcranVelocites);
  s.NbreLignes = n;
  v_.ecran.creerTable(n);

  // Note-ons become accompaniment notes; a note-off names the nearest
  // earlier note-on of its pitch, row 1 when there is none.
  std::unordered_map<int32_t, int32_t> dernierNoteOn;
  for (int32_t i = 1; i <= n; ++i) {
    std::string& type = at(l.LogType, i);
    if (type == "NoteOn") {
      type = "FA";
      dernierNoteOn[at(l.LogData1, i)] = i;
    } else if (type == "Noff") {
      const auto it = dernierNoteOn.find(at(l.LogData1, i));
      type = std::to_string(it == dernierNoteOn.end() ? 1 : it->second);
    }
  }

  tl::TableGrille& tg = s.table;
  for (int32_t i = 1; i <= n; ++i) {
    // A row lasts until the next event; the time before the first event is
    // not kept, and the last row has no duration.
    if (i >= 3) {
      const int32_t duree = ticksDuDelai(at(l.LogDelai, i));
      at(l.LogTemps, i - 1) = duree;
      tg.set(i - 1, 5, std::to_string(duree));
    }
    const std::string& type = at(l.LogType, i);
    tg.set(i, 0, std::to_string(i));
    tg.set(i, 1, "1");
    tg.set(i, 2, type);
    if (type == "Ped" || type == "Ped*") {
      tg.set(i, 3, at(l.LogData1, i) == 3 ? "3" : "1");
    } else if (type == "F1E") {
      tg.set(i, 3, "1/1");
    } else {
      s.LigneCourante = i;
      int32_t hauteur = at(l.LogData1, i);
      std::string label;
      v_.ecran.NoteString_Tempo(hauteur, label);
    }
    tg.set(i, 6, std::to_string(at(l.LogData2, i)));
  }

  s.NbreLignes = n;
  s.LigneCurseur = 1;
  v_.ecran.Load_Tempo();
  g.retenirLigne(1);
  g.Positionner(int32_t(1));
  if (g.ports().window) g.ports().window->Situation(1);
  s.LigneCourante = 1;
  s.LigneCurseur = 1;
  // The recording is new work, not yet saved.
  s.Modifie = true;

  a.form.unload("cmdBouton", 1);
  a.form.ctl("cmdBouton", 0).visible = false;
  reduire(l);
}

}  // namespace velocities
