/*
 * Prepares the song table and the output arrays, then starts the performance-file writer. executer
 * fixes the order: scinderMesures and pistesNoteOff correct the table before the checks run,
 * missing velocity and tempo defaults are filled in, and VeloSortie and DureeCalculee are then
 * computed and left in the shared state before TerminerHD is called. Both calculations go zone by
 * zone, a zone running from one row with a value above 0 in the velocity or tempo column to the
 * next such row.
 */
#include "phrases/CommandeQvx.h"

#include <algorithm>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "phrases/Phrases.h"
#include "velocities/EcranVelocites.h"
#include "velocities/Velocites.h"

namespace phrases {

namespace {

std::string_view fonction(const tl::Song& s, int32_t r) { return tl::trim(s.table.get(r, 2)); }
double colonne(const tl::Song& s, int32_t r, int c) { return tl::Val(s.table.get(r, c)); }
bool graduel(const tl::Song& s, int32_t r, int c) { return tl::trim(s.table.get(r, c)) == ">"; }
// A duration that counts in a zone's total (time signatures do not).
double dureeZone(const tl::Song& s, int32_t r) { return fonction(s, r) == "FMes" ? 0 : colonne(s, r, 5); }
// The next row after `a` whose column `c` is above 0; NbreLignes + 1 when none.
int32_t ancreSuivante(const tl::Song& s, int32_t a, int c) {
  int32_t b = a + 1;
  while (b <= s.NbreLignes && colonne(s, b, c) <= 0) ++b;
  return b;
}
// The row a note-off refers to; 0 for any other row.
int32_t noteOn(const tl::Song& s, int32_t r) {
  // A note-off's function is the row number of its note-on: "12" refers to row 12. At most nine
  // digits are accepted, which keeps the number within 32 bits.
  const std::string_view f = fonction(s, r);
  if (f.empty() || f.size() > 9 || !std::all_of(f.begin(), f.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  const int32_t n = tl::ValInt(f);
  return n >= 1 && n <= s.NbreLignes ? n : 0;
}

}  // namespace

std::vector<int16_t> calculerVeloSortie(const tl::Song& s) {
  const int32_t n = s.NbreLignes;
  std::vector<int16_t> velo(static_cast<size_t>(std::max(n, 0)) + 201, 0);
  // Rows that are not notes keep their 0. The clamp comes before the cast because converting a
  // double outside the int16_t range is undefined.
  auto poser = [&](int32_t z, double v) {
    if (velocities::estFonctionNote(fonction(s, z)))
      velo[static_cast<size_t>(z)] = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
  };
  int32_t a = 1;
  while (a <= n) {
    const double va = colonne(s, a, 6);
    const int32_t b = ancreSuivante(s, a, 6);
    // With no later anchor the target is 0, so a gradual zone at the end of the table falls toward
    // 0.
    const double vb = b <= n ? colonne(s, b, 6) : 0;
    if (a + 1 <= n && graduel(s, a + 1, 6)) {
      double total = 0;
      for (int32_t r = a; r < b; ++r) total += dureeZone(s, r);
      // The ramp divides by total; a zone shorter than one tick is skipped and its rows keep the
      // values they had.
      if (total >= 1) {
        double e = 0;
        // e is the time elapsed before row z. From 40 to 80 over two rows of 10 ticks, total is 20
        // and the rows get 40, then 60; row b is included and gets 80, as e has then reached
        // total.
        for (int32_t z = a; z <= std::min(b, n); ++z) {
          // Column 4 is added to the velocity, not multiplied: 60 with 5 gives 65.
          const double pct = colonne(s, z, 4);
          if (va < vb) poser(z, static_cast<double>(tl::Int((vb - va) * e / total + va + pct)));
          else if (vb < va) poser(z, static_cast<double>(tl::Int((va - vb) * (total - e) / total + vb + pct)));
          else poser(z, static_cast<double>(tl::CLng(va + pct)));
          e += dureeZone(s, z);
        }
      }
    } else {
      for (int32_t z = a; z < b; ++z) poser(z, static_cast<double>(tl::CLng(va + colonne(s, z, 4))));
    }
    if (b >= n) break;
    a = b;
  }
  for (int16_t& v : velo) v = std::min<int16_t>(v, 127);
  return velo;
}

std::vector<int32_t> calculerDureeCalculee(const tl::Song& s, int32_t tempoGeneral) {
  const int32_t n = s.NbreLignes;
  std::vector<int32_t> duree(static_cast<size_t>(std::max(n, 0)) + 201, 0);
  int32_t a = 1;
  while (a <= n) {
    const double c = colonne(s, a, 7);
    const int32_t b = ancreSuivante(s, a, 7);
    const double d = b <= n ? colonne(s, b, 7) : 0;
    const bool rampe = a + 1 <= n && graduel(s, a + 1, 7);
    double total = 0;
    if (rampe)
      for (int32_t r = a; r < b; ++r) total += dureeZone(s, r);
    // Rows ahead of the first tempo belong to a zone with c = 0 and keep a duration of 0. A ramp
    // also needs a total above 0, since it divides by it.
    if (c > 0 && (!rampe || total > 0)) {
      double v = 0;
      for (int32_t w = a; w < b; ++w) {
        const double dur = colonne(s, w, 5);
        const bool compte = fonction(s, w) != "FMes" && dur > 0;
        double t = c;
        // The tempo is taken at the row's start, v being the time before it: from 60 to 120 over
        // two rows of 10 ticks, the rows play at 60 and 90.
        if (rampe && c < d) t = c + (d - c) * v / total;
        else if (rampe && d < c) t = d + (c - d) * (total - v) / total;
        // A duration of 96 at tempo 60 becomes 192 ticks, 120 / 60 × 96. Time signatures keep 0,
        // and so does a row where a ramp toward 0 has run out.
        if (compte && t > 0) duree[static_cast<size_t>(w)] = tl::clamp32(tl::Int(120 / t * dur));
        v += dureeZone(s, w);
      }
    }
    if (b >= n) break;
    a = b;
  }
  // The general tempo applies last, to ticks already cut to whole numbers: with 240, a duration of
  // 192 becomes 96.
  for (int32_t& x : duree) x = dureeAuTempoGeneral(x, tempoGeneral);
  return duree;
}

int32_t dureeAuTempoGeneral(int32_t ticks, int32_t tempoGeneral) {
  if (ticks < 1) return ticks;
  const int32_t general = tempoGeneral > 0 ? tempoGeneral : 120;
  // The product is formed as a double, since ticks × 120 can exceed 32 bits.
  return tl::clamp32(tl::CLng(static_cast<double>(ticks) * 120 / general));
}

void CommandeQvx::reconstruireEcranVelocites() {
  app::Context& a = p_.app;
  // The velocities screen is laid out again around the table as it stands.
  a.screen.set(app::EcranFichierQvx);
  p_.velocites.ecran.Load_Tempo();
}

void CommandeQvx::mnuFichierSortieClick() {
  executer();
  // Cleared whichever way executer ended, so the skipped questions come back for the next click.
  p_.etat.SortieApresImport = false;
}

void CommandeQvx::executer() {
  app::Context& a = p_.app;
  const app::Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  tl::Song& s = a.song;
  if (s.NbreLignes == 0) {
    d.beep();
    return;
  }
  // Only No goes on past the unsaved work.
  if (s.Modifie && !p_.etat.SortieApresImport &&
      d.message(t[387], plat::Buttons::YesNo, t[388]) != plat::Answer::No)
    return;
  a.form.ctl("lstFct").visible = false;
  if (s.NbreParcours == 0) {
    d.message(t[412], plat::Buttons::OK, t[411]);
    return;
  }
  scinderMesures();
  pistesNoteOff();

  {
    plat::BusyCursor sablier(d);
    p_.verifications.Eteint3Bas();
  }
  // The outcome of the checks is read from the current screen: being on the error screen means
  // there is something to ask the user about.
  if (a.screen.EcranCourant == app::EcranErreursQvx) {
    if (p_.grille.ports().durations) p_.grille.ports().durations->Comptage();
    p_.etat.SortieApresImport = false;
    // Yes: the user corrects from the error list; No: the file is made with
    // the errors left in the table.
    if (d.message(t[1127], plat::Buttons::YesNo, {}) == plat::Answer::Yes) return;
  }

  a.screen.set(app::EcranFichierQvx);
  // The first sounding row gets a velocity when it has none.
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    // The search stops at the first row that is a note or already has a velocity, and writes 50
    // there if the velocity is missing.
    if (!velocities::estFonctionNote(fonction(s, r)) && colonne(s, r, 6) <= 0) continue;
    if (colonne(s, r, 6) <= 0) s.table.set(r, 6, "50");
    break;
  }
  p_.velocites.tempo.CalculerVeloCrescendo();
  p_.etat.VeloSortie = calculerVeloSortie(s);
  // These defaults must be in place before the durations are computed: without a tempo in row 1,
  // the rows up to the first tempo would get a duration of 0.
  if (colonne(s, 1, 7) == 0) s.table.set(1, 7, "120");
  if (s.TempoGeneral == 0) s.TempoGeneral = 120;
  p_.etat.DureeCalculee = calculerDureeCalculee(s, s.TempoGeneral);

  p_.fichierQvx.TerminerHD();

  grid::GridKeys& k = p_.touchesGrille;
  // A relay value of -1 skips the recount and the clean-up below; resetting it to 0 makes the skip
  // hold for a single run.
  if (k.ValeurRelais() == -1) {
    k.setValeurRelais(0);
  } else {
    if (p_.grille.ports().durations) p_.grille.ports().durations->Comptage();
    p_.verifications.SupprimerNoffMetronome();
  }
}

void CommandeQvx::scinderMesures() {
  app::Context& a = p_.app;
  const app::Texts& t = a.texts;
  tl::Song& s = a.song;
  int64_t longueur = 0, somme = 0;
  enum { PasDemande, Oui, Non } reponse = PasDemande;
  // NbreLignes is read again on each pass because a split adds a row. The added row is visited
  // next, so its ticks count in the following bar, which may then be split in turn.
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const std::string_view f = fonction(s, r);
    const double dur = colonne(s, r, 5);
    if (f == "FMes") {
      const double den = dur;
      // In a time signature row column 4 is the numerator and column 5 the denominator, with 960
      // ticks to a whole note: 3/4 gives 720. That column 5 is no duration and stays out of somme.
      if (den > 0) longueur = tl::CLng(static_cast<double>(tl::Int(colonne(s, r, 4) / den * 960)));
    } else if (dur > 0) {
      somme += static_cast<int64_t>(dur);
    }
    if (!tl::startsWithTrimmed(f, "F1E")) continue;
    // Before the first time signature no bar length is known.
    if (longueur > 0 && longueur < somme) {
      if (reponse == PasDemande) {
        // Only Yes splits; No, or the box closed unanswered, leaves the bars.
        reponse = p_.etat.SortieApresImport ||
                          a.svc.dialogs.message(t[779], plat::Buttons::YesNo, t[780]) != plat::Answer::Yes
                      ? Non
                      : Oui;
      }
      // A refusal ends the whole pass. The question is asked at most once, and a Yes covers the
      // later bars too.
      if (reponse == Non) return;
      // In 3/4 a bar of 960 ticks is 240 too long: if its last duration is 480, that row is cut to
      // 240 and a new row of 240 is put after the bar line.
      const int64_t exces = somme - longueur;
      int32_t q = r - 1;
      while (q >= 1 && (fonction(s, q) == "FMes" || colonne(s, q, 5) <= 0)) --q;
      // The last duration must be longer than the excess, or cutting it would leave nothing;
      // otherwise the bar stays as it is.
      if (q >= 1 && colonne(s, q, 5) - static_cast<double>(exces) > 0) {
        velocities::EtatVelocites& e = p_.velocites.etat;
        e.TraitementEnCours = true;
        s.table.set(q, 5, std::to_string(static_cast<int64_t>(colonne(s, q, 5)) - exces));
        s.LigneCurseur = r + 1;
        // After the last row there is no row to open: the row is added.
        if (r < s.NbreLignes) p_.velocites.commandes.insererLigne();
        else p_.velocites.pedales.Inserer_Tempo();
        const std::string complement[7] = {"1", "0", "0", "0", std::to_string(exces), "0", "0"};
        for (int c = 1; c <= 7; ++c) s.table.set(r + 1, c, complement[c - 1]);
        e.TraitementEnCours = false;
      }
    }
    somme = 0;
  }
}

void CommandeQvx::pistesNoteOff() {
  tl::Song& s = p_.app.song;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const int32_t on = noteOn(s, r);
    if (on == 0) continue;
    const std::string piste(tl::trim(s.table.get(on, 1)));
    if (tl::trim(s.table.get(r, 1)) != piste) s.table.set(r, 1, piste);
  }
}

}  // namespace phrases
