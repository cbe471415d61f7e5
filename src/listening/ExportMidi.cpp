/*
 * Exports the song as a MIDI file by one of two paths, chosen by the current screen. From the
 * durations screen the conversion builds a per-track event list, which is padded and written, and
 * the table it worked on is then put back. From the velocities screen the table is read into
 * table_, the route is unfolded, and the options step rescales a copy of the unfolded list before
 * writing it. table_ must be filled before that step, which reads its tempo ramps and checks its
 * tracks again. Both paths build the bytes in memory and share ecrire and the refusal messages.
 */
#include "listening/ExportMidi.h"

#include <algorithm>
#include <set>

#include "context/Context.h"
#include "common/FileNames.h"
#include "common/Numbers.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "listening/EcritureMidi.h"
#include "listening/Ecoute.h"
#include "phrases/EcranParcours.h"
#include "phrases/Phrases.h"
#include "velocities/Evenements.h"
#include "velocities/Velocites.h"

namespace listening {

using plat::Answer;
using plat::Buttons;

namespace {

constexpr int kEnter = 13, kEsc = 27;

// "FA-" counts here besides the four codes estNoteOnEcrite lists, so such a row also needs a track
// number and receives a velocity.
bool estRangeeNote(std::string_view f) {
  f = tl::trim(f);
  return f == "FM" || f == "FM+" || f == "FA" || f == "FA+" || f == "FA-";
}

const char* enLangue(const app::Context& a, const char* fr, const char* nl, const char* en) {
  return a.Langue == 1 ? nl : a.Langue == 2 ? en : fr;
}

// The route's file: always the chosen name with ".Mid" in place of its
// extension. `dire` is set when that is not the name chosen.
std::filesystem::path cheminRoute(const std::string& choisi, bool* dire = nullptr) {
  return tl::withOwnExtension(choisi, ".Mid", dire);
}

// The track numbers of "2_5_", the tracks the conversion left silent.
std::vector<int32_t> numerosPistes(std::string_view texte) {
  // Cuts at each underscore; the final one is optional, since a missing separator is taken as the
  // end of the text. Pieces whose value is not above 0 are dropped, so "2_5_" and "2_5" both give
  // 2 and 5.
  std::vector<int32_t> pistes;
  for (size_t debut = 0; debut < texte.size();) {
    size_t fin = texte.find('_', debut);
    if (fin == std::string_view::npos) fin = texte.size();
    if (const int32_t k = tl::ValInt(texte.substr(debut, fin - debut)); k > 0) pistes.push_back(k);
    debut = fin + 1;
  }
  return pistes;
}

}  // namespace

// Rows count from 1, so each column gets one unused element at index 0. The table is not only
// read: a missing velocity on row 1 is written into the caller's table.
TableExport lireTableExport(tl::TableGrille& table, int32_t NbreLignes) {
  TableExport t;
  const int32_t n = std::max(NbreLignes, 0);
  t.NbreLignes = n;
  const size_t taille = static_cast<size_t>(n) + 1;
  t.TypeEvenement.assign(taille, std::string());
  for (auto* v : {&t.PisteEvenement, &t.HauteurEvenement, &t.VelociteEvenement, &t.DureeEvenement,
                  &t.TempoEvenement, &t.ParamLigne})
    v->assign(taille, 0);
  // One element longer than the other columns: index NbreLignes + 1 exists and is false, so
  // looking at the row after the last one stays in range.
  t.rampeTempo.assign(taille + 1, false);
  if (n == 0) return t;

  for (int32_t r = 1; r <= n; ++r) {
    const size_t u = static_cast<size_t>(r);
    t.TypeEvenement[u] = table.get(r, 2);
    t.PisteEvenement[u] = tl::ValInt(table.get(r, 1));
    t.HauteurEvenement[u] = tl::ValInt(table.get(r, 3));
    const std::string_view velo = tl::trimLeft(table.get(r, 4));
    if (tl::trim(t.TypeEvenement[u]) == "FArm") {
      // The first character is a sign mark and not part of the number: "b3" gives -3, "#2" gives
      // 2, and an empty cell gives 0.
      const int32_t nombre = velo.empty() ? 0 : tl::ValInt(velo.substr(1));
      t.ParamLigne[u] = !velo.empty() && velo.front() == 'b' ? -nombre : nombre;
    } else {
      t.ParamLigne[u] = tl::ValInt(velo);
    }
    t.DureeEvenement[u] = tl::ValInt(table.get(r, 5));
    t.TempoEvenement[u] = tl::ValInt(table.get(r, 7));
    t.rampeTempo[u] = tl::trim(table.get(r, 7)) == ">";
  }

  // Velocities: a value starts a segment that runs to the next value (or to
  // the last row); ">" on the row after the value makes the segment a ramp.
  if (tl::Val(table.get(1, 6)) <= 0) table.set(1, 6, "55");
  // The rows where a segment starts, in ascending order. Row 1 is among them, because it has just
  // been given 55 if it had no positive value; so no row is left outside a segment.
  std::vector<int32_t> valeurs;
  for (int32_t r = 1; r <= n; ++r)
    if (tl::Val(table.get(r, 6)) > 0) valeurs.push_back(r);
  // Widened to 64 bits because the ramp multiplies a velocity difference by a sum of durations
  // before dividing.
  auto velo = [&](int32_t r) { return static_cast<int64_t>(tl::ValInt(table.get(r, 6))); };
  // Rows that are not notes keep velocity 0; the others are capped at 127.
  auto fixer = [&](int32_t r, int64_t v) {
    if (estRangeeNote(t.TypeEvenement[static_cast<size_t>(r)]))
      t.VelociteEvenement[static_cast<size_t>(r)] = static_cast<int32_t>(std::min<int64_t>(v, 127));
  };
  for (size_t k = 0; k < valeurs.size(); ++k) {
    const int32_t debut = valeurs[k];
    const bool suivante = k + 1 < valeurs.size();
    // The row where the segment ends: the next value's row, or the last row of the table when no
    // value follows.
    const int32_t fin = suivante ? valeurs[k + 1] : n;
    const int64_t c = velo(debut), b = suivante ? velo(fin) : 0;
    const bool rampe = debut < n && tl::trim(table.get(debut + 1, 6)) == ">";
    // D is the segment's length, the end row's own duration left out. "FMes" rows add nothing to
    // it nor to g below, so g equals D exactly when the loop reaches fin.
    int64_t D = 0;
    for (int32_t r = debut; r < fin; ++r)
      if (tl::trim(t.TypeEvenement[static_cast<size_t>(r)]) != "FMes") D += t.DureeEvenement[static_cast<size_t>(r)];
    if (rampe && D > 0) {
      // g is the time elapsed before row r. From c = 40 to b = 80 with D = 480, a row at g = 120
      // gets 40 * 120 / 480 + 40 = 50; from 80 down to 40 it gets 40 * 360 / 480 + 40 = 70. Row
      // fin gets b itself, and the next segment then sets that row again from its own starting
      // value. Divisions drop the fraction.
      int64_t g = 0;
      for (int32_t r = debut; r <= fin; ++r) {
        if (c < b) fixer(r, (b - c) * g / D + c);
        else if (b < c) fixer(r, (c - b) * (D - g) / D + b);
        else fixer(r, c);
        if (tl::trim(t.TypeEvenement[static_cast<size_t>(r)]) != "FMes") g += t.DureeEvenement[static_cast<size_t>(r)];
      }
    } else {
      // A flat segment, or a ramp over no duration: the value holds. The
      // last segment keeps it to the last row.
      const int32_t derniere = suivante ? fin - 1 : fin;
      for (int32_t r = debut; r <= derniere; ++r) fixer(r, c);
    }
  }
  return t;
}

// --- The menu ---------------------------------------------------------------------

void ExportMidi::mnuMidiFileClick() {
  app::Context& a = e_.app;
  const tl::Song& s = a.song;
  // An empty song only beeps. On a screen other than velocities or durations, a song with rows
  // gets no response at all.
  if (s.NbreLignes == 0) {
    a.svc.dialogs.beep();
    return;
  }
  // The velocities are written in the order of the route; the durations
  // track by track, without one (the route is made on the velocities
  // screen, out of reach from the durations).
  if (a.screen.EcranCourant == app::EcranVelocites && s.NbreParcours == 0) {
    a.svc.dialogs.message(a.texts[939], Buttons::OK, a.texts[940]);
    return;
  }
  if (a.screen.EcranCourant == app::EcranVelocites) exportVelocites();
  else if (a.screen.EcranCourant == app::EcranDurees) exportDurees();
}

void ExportMidi::tropDePistes(int nombre) {
  app::Context& a = e_.app;
  a.svc.dialogs.message(a.texts[526] + std::to_string(nombre), Buttons::OK, a.texts[525]);
}

void ExportMidi::aucuneNote(bool muettes) {
  app::Context& a = e_.app;
  const char* texte =
      muettes ? enLangue(a, "Toutes les pistes restent muettes : le fichier MIDI n'est pas écrit.",
                         "Alle sporen blijven stil: het MIDI-bestand wordt niet geschreven.",
                         "Every track stays silent: the MIDI file is not written.")
              : enLangue(a, "Aucune piste ne contient de note : le fichier MIDI n'est pas écrit.",
                         "Geen enkel spoor bevat noten: het MIDI-bestand wordt niet geschreven.",
                         "No track holds a note: the MIDI file is not written.");
  a.svc.dialogs.message(texte, Buttons::OK, a.texts[260]);
}

// The busy cursor lives in the inner block so that it is gone before the failure message opens.
// The user has already been told of a failure when this returns false, so callers just skip their
// success steps.
bool ExportMidi::ecrire(const std::filesystem::path& chemin, const std::string& octets) {
  app::Context& a = e_.app;
  bool ecrit;
  {
    plat::BusyCursor sablier(a.svc.dialogs);
    ecrit = tl::writeFileAtomically(chemin, octets);
  }
  if (!ecrit) a.svc.dialogs.message(a.texts[66] + chemin.string(), Buttons::OK);
  return ecrit;
}

// --- The durations screen: the per-track event list ---------------------------

void ExportMidi::exportDurees() {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  plat::Dialogs& d = a.svc.dialogs;
  velocities::Velocites& v = e_.velocites;
  grid::GridKeys& k = e_.touchesGrille;

  // The conversion repairs the table it reads; the durations screen gets its
  // own table back afterwards.
  const tl::TableGrille tableAvant = s.table;
  const int32_t lignesAvant = s.NbreLignes, curseurAvant = s.LigneCurseur;
  // Each way out after this point has to call finir, success and a cancelled dialogue included;
  // otherwise the song would keep the converted table, row count and cursor, and the screen would
  // not return to the durations.
  auto finir = [&] {
    s.table = tableAvant;
    s.NbreLignes = lignesAvant;
    s.LigneCurseur = curseurAvant;
    s.evenements.resize(1);
    a.screen.set(app::EcranDurees);
    e_.grille.Positionner(int32_t(s.LigneCurseur));
  };

  a.screen.set(app::EcranCalculEvenements);
  // The flag is raised for the length of this call only, so a later conversion started for another
  // purpose does not find it set.
  v.etat.ExportDemande = true;
  v.conversion.mnuMidiClick();
  v.etat.ExportDemande = false;
  // Zero or less stops the export; only zero beeps.
  if (k.ValeurRelais() <= 0) {
    if (k.ValeurRelais() == 0) d.beep();
    finir();
    return;
  }
  if (s.PisteCourante > kMaxPistesMidi) {
    tropDePistes(s.PisteCourante);
    finir();
    return;
  }
  // The tracks the user let the conversion leave silent (no key signature,
  // time signature or durations) are written without a note. Their events
  // last two ticks each for listening: the list is built again with their
  // own durations, so that the signatures of a silent reference track keep
  // their times.
  const std::vector<int32_t> muettes = numerosPistes(k.PistesMuettes());
  if (!muettes.empty()) {
    // Stays true only if each track from 1 to PisteCourante is in the muted list. With tracks 1 to
    // 3 and "1_3_", track 2 clears it and the export goes on.
    bool toutes = true;
    for (int32_t p = 1; p <= s.PisteCourante && toutes; ++p)
      toutes = std::find(muettes.begin(), muettes.end(), p) != muettes.end();
    if (toutes) {
      aucuneNote(true);
      finir();
      return;
    }
    tl::ListeEvenements liste;
    velocities::Chronologie chronologie;
    // The empty argument stands where the muted tracks are left out of account. The new list
    // replaces the song's only if it was built without error and has the same track count, since
    // PisteCourante governs the padding and writing below; failing that, the conversion's list is
    // used.
    const velocities::ResultatChronologie r =
        velocities::ConstruireEvenements(s.table, s.NbreLignes, {}, liste, chronologie);
    if (r.statut == velocities::StatutEvenements::Ok && r.PisteCourante == s.PisteCourante)
      s.evenements = std::move(liste);
  }
  // Lengthens events in place, so it has to follow the possible replacement of the list and
  // precede the writing.
  BourrerPistes(s.evenements, s.PisteCourante);
  std::string octets;
  // Built before a file name is asked for, so a song without notes never reaches the dialogue. Too
  // many tracks has already been ruled out above.
  const StatutEcriture statut = MidiSurHD(s.evenements, s.PisteCourante, s.PisteReference, octets, muettes);
  if (statut == StatutEcriture::AucuneNote) {
    aucuneNote();
    finir();
    return;
  }

  const app::Texts& t = a.texts;
  const std::string chemin = fenetre_->dialogueEnregistrer(t[257], t[1032], "&*.mid", fenetre_->nomFichier());
  if (!chemin.empty() && ecrire(chemin, octets)) {
    fenetre_->fichierEcrit(chemin);
    d.message(t[258] + chemin + t[259], Buttons::OK, t[260], plat::Icon::Warning);
  }
  finir();
}

// --- The velocities screen: the route unfolded -----------------------------------

bool ExportMidi::pisteManquante() {
  // Looks at table_, not at the song's table, so lireTableExport must have run. It stops at the
  // first note row whose track is not above 0 and names that row; true means the user has been
  // told and the caller must give up.
  app::Context& a = e_.app;
  for (int32_t r = 1; r <= table_.NbreLignes; ++r) {
    const size_t u = static_cast<size_t>(r);
    if (!estRangeeNote(table_.TypeEvenement[u]) || table_.PisteEvenement[u] > 0) continue;
    a.svc.dialogs.message(a.texts[522] + std::to_string(r) + "\r\n\r\n" + a.texts[523], Buttons::OK, a.texts[524]);
    return true;
  }
  return false;
}

void ExportMidi::exportVelocites() {
  app::Context& a = e_.app;
  tl::Song& s = a.song;
  {
    plat::BusyCursor sablier(a.svc.dialogs);
    table_ = lireTableExport(s.table, s.NbreLignes);
    if (pisteManquante()) return;
    // Counts distinct track numbers, not the highest: tracks 1, 2 and 300 count as three here.
    std::set<int32_t> pistes;
    for (int32_t r = 1; r <= table_.NbreLignes; ++r)
      if (table_.PisteEvenement[static_cast<size_t>(r)] > 0) pistes.insert(table_.PisteEvenement[static_cast<size_t>(r)]);
    if (static_cast<int>(pistes.size()) > kMaxPistesMidi) {
      tropDePistes(static_cast<int>(pistes.size()));
      return;
    }
    e_.phrases.parcours.Developper(colonnesDeveloppement(table_));
  }
  MidiSurHD_Tempo();
}

// Shows the export option and at once plays the Enter key on it. The screen has to be set before
// that call, because optMKeyPress ignores keys on any other. If it returns with the velocities
// screen current, the display is restored; after a refusal that leaves the options screen up, the
// option keeps the focus and can be confirmed again or left with Esc.
void ExportMidi::MidiSurHD_Tempo() {
  app::Context& a = e_.app;
  plat::Form& f = a.form;
  for (const char* n : {"lblMessage1", "lblMessage2", "lstBloc", "optS", "optK", "optFirstNote", "optAcroll", "optI",
                        "optNoteOnP1", "optNoteOnP2", "optNoteOnP3"})
    f.ctl(n).visible = false;
  f.ctl("Frame1").visible = true;
  f.ctl("optM").visible = true;
  e_.grille.Fg2(0).killFocus();
  f.setFocus("optM");
  a.screen.set(app::EcranOptionsExportMidi);
  optMKeyPress(kEnter);
  if (a.screen.EcranCourant == app::EcranVelocites) retourVelocites();
}

void ExportMidi::retourVelocites() {
  plat::Form& f = e_.app.form;
  f.ctl("Frame1").visible = false;
  e_.velocites.ecran.Decor();
  f.ctl("lblLabel", 0).visible = true;
  f.ctl("lblMessage1").visible = true;
  f.setFocus("Fg2", 0);
  e_.grille.Fg2(0).SetFocus();
}

void ExportMidi::optMKeyPress(int keyAscii) {
  app::Context& a = e_.app;
  if (a.screen.EcranCourant != app::EcranOptionsExportMidi) return;
  if (keyAscii == kEsc) {
    // The grid's focus brings the velocities screen back.
    a.form.setFocus("Fg2", 0);
    e_.grille.Fg2(0).SetFocus();
    return;
  }
  if (keyAscii != kEnter) return;

  tl::Song& s = a.song;
  plat::Dialogs& d = a.svc.dialogs;
  const app::Texts& t = a.texts;
  ParametresParcours p;
  // Works on its own list: the rescaling below changes durations in place, and a second Enter must
  // start again from the song's unscaled ones.
  tl::EvenementsDeveloppes liste = s.ListeDeveloppee;
  {
    plat::BusyCursor sablier(d);
    if (pisteManquante()) {
      a.form.setFocus("optM");
      return;
    }
    p.melodieSeule = d.message(t[1131], Buttons::YesNo, t[1132]) == Answer::Yes;
    std::set<int32_t> pistes;
    for (int32_t i = 1; i <= liste.NbreEvenementsDeveloppes; ++i)
      if (liste.PisteDeveloppe[static_cast<size_t>(i)] > 0) pistes.insert(liste.PisteDeveloppe[static_cast<size_t>(i)]);
    // The highest track number, not the count, because chunks are written for a continuous range
    // of tracks.
    p.NbrePistes = p.melodieSeule ? 1 : pistes.empty() ? 0 : *pistes.rbegin();
    if (!p.melodieSeule && static_cast<int>(pistes.size()) > kMaxPistesMidi) {
      tropDePistes(static_cast<int>(pistes.size()));
      a.form.setFocus("optM");
      return;
    }
  }
  p.PisteReference = s.PisteReference;
  Durees2reelles(liste, table_.rampeTempo, s.TempoGeneral);
  DeplacerEvenementsVides(liste);

  // Which chunks: decided before anything is asked.
  const Morceaux morceaux = pistesMorceaux(liste, p);
  // Gaps between tracks take chunks too, so the earlier count is not enough: tracks 1 and 300 are
  // only two numbers, but with notes on track 1 they need 300 chunks and are refused here.
  if (morceaux.nombre() > kMaxPistesMidi) {
    tropDePistes(morceaux.nombre());
    a.form.setFocus("optM");
    return;
  }
  if (morceaux.nombre() == 0) {
    // Going back to the velocities screen is what makes MidiSurHD_Tempo restore the display; the
    // refusals above leave the options screen in place instead.
    a.screen.set(app::EcranVelocites);
    aucuneNote();
    return;
  }

  const std::string base = tl::bareName(fenetre_->nomFichier());
  // Melody alone gets its own ending, so that the proposed names differ: "air.mid" for all tracks,
  // "air$z.mid" for the melody.
  const std::string fin = p.melodieSeule ? "$z.mid" : ".mid";
  std::string texte = t[944] + "\r\n\r\n" + base + fin;
  if (p.melodieSeule) texte += "\r\n\r\n" + t[946];
  d.message(texte, Buttons::OK, t[260]);
  p.nomChanson = d.input("Nom de la chanson et son compositeur ? ");
  // Set before the file dialogue, so that cancelling, a failed write and success all end on the
  // velocities screen.
  a.screen.set(app::EcranVelocites);

  const std::string choisi =
      fenetre_->dialogueEnregistrer(t[257], t[1032], "*.mid", base.empty() ? std::string() : base + fin,
                                    [](const std::string& c) { return cheminRoute(c).string(); });
  if (choisi.empty()) return;

  // Becomes true when the extension rule changed the chosen name; the user then learns the real
  // one.
  bool dire = false;
  const std::filesystem::path chemin = cheminRoute(choisi, &dire);

  std::string octets;
  // The status is not needed: no chunk and too many chunks were both excluded above, on the same
  // list and track choice.
  MidiSurHD_Tempo_Pistes(liste, p, octets);
  if (ecrire(chemin, octets)) {
    // The name written, once it is written.
    if (dire) d.message(t[994] + chemin.filename().string(), Buttons::OK);
    fenetre_->fichierEcrit(chemin.string());
    d.message(t[258] + "\r\n\r\n" + chemin.string() + "\r\n\r\n" + t[259], Buttons::OK, t[260]);
  }
}

// Hands over the columns the unfolding takes. rampeTempo is not among them; optMKeyPress passes it
// to Durees2reelles directly.
phrases::ColonnesDeveloppement colonnesDeveloppement(const TableExport& table) {
  phrases::ColonnesDeveloppement c;
  c.TypeEvenement = table.TypeEvenement;
  c.PisteEvenement = table.PisteEvenement;
  c.HauteurEvenement = table.HauteurEvenement;
  c.VelociteEvenement = table.VelociteEvenement;
  c.DureeEvenement = table.DureeEvenement;
  c.TempoEvenement = table.TempoEvenement;
  c.ParamLigne = table.ParamLigne;
  c.NbreLignes = table.NbreLignes;
  return c;
}

}  // namespace listening
