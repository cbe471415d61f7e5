#include "velocities/CommandesVelocites.h"

#include <algorithm>
#include <string_view>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "durations/GrilleDurees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace vk = plat::vk;

namespace {

bool graduelle(std::string_view cell) { return tl::trim(cell) == ">"; }

// A bar line F1 and F2 stop on; with Ctrl only the restarted and the
// uncounted ones.
bool barreCherchee(std::string_view fct, bool ctrl) {
  if (ctrl) return tl::startsWithTrimmed(fct, "F1E!!") || tl::startsWithTrimmed(fct, "F1E?");
  const std::string_view f = tl::trim(fct);
  return f == "F1E" || f == "F1E?" || f == "F1E??" || tl::startsWithTrimmed(fct, "F1E!!");
}

}  // namespace

void CommandesVelocites::commandesVelocites(int index, int& keyCode, int shift) {
  (void)index;
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  grid::GridKeys& k = v_.touchesGrille;

  // Any key but F9 (or Esc during an item search) closes the search frame,
  // unless the search waits for a yes or no.
  const bool escEnSaisie = keyCode == vk::Escape && k.EtatSaisieVelo() > 0;
  if (keyCode != vk::Shift && ((keyCode != vk::F9 && k.Reponse() != "YesNo") || escEnSaisie))
    fermerCadreRecherche(escEnSaisie);
  if (keyCode == vk::Escape && s.ColonneCurseur > 5) k.setReponse("");

  switch (keyCode) {
    case vk::Delete:
      effacer();
      break;
    case vk::F1:
      mesureSuivante(shift == vk::CtrlMask);
      break;
    case vk::F2:
      mesurePrecedente(shift == vk::CtrlMask);
      break;
    default:
      break;
  }

  SuiteFg2KeyUp(keyCode, shift);

  // The relative-velocity mode keeps its message in sight.
  if (a.screen.EcranCourant == app::EcranVelocites && k.ModeVeloParNote() && !a.form.ctl("Picture4").visible) {
    a.form.ctl("lblLabel", 0).visible = false;
    a.form.ctl("lblMessage1").visible = true;
  }
}

void CommandesVelocites::SuiteFg2KeyUp(int keyCode, int shift) {
  RechercheVelocites& r = v_.recherche;
  const bool ctrl = shift == vk::CtrlMask, alt = shift == vk::AltMask;
  switch (keyCode) {
    case vk::F3:
      v_.arpeges.F3Arpege(shift);
      return;
    case vk::F4:
      if (shift == 0) insererLigne();
      else if (shift == vk::ShiftMask) r.horsBorne(true);
      else if (ctrl) r.horsBorne(false);
      return;
    case vk::F5:
      supprimerLignes();
      return;
    case vk::F7:
      if (shift == 0) dieseBemol();
      return;
    case vk::F8:
      r.listeMesures();
      return;
    case vk::F9:
      if (alt) r.aideAccentsSelectifs();
      else if (shift == 0 || shift == vk::ShiftMask) r.rechercheF9(shift == vk::ShiftMask);
      return;
    case vk::F11:
      r.relief(shift);
      return;
    case vk::F12:
      r.allerLigne();
      return;
    case 'M':
      if (ctrl) r.derniereLigneVide();
      return;
    case 'J':
      if (ctrl) r.aideDeuxClaviers();
      else if (alt) r.ligneBasculeSuivante();
      else r.toucheJ();
      return;
    case vk::Escape:
      // The score pane below the grid again, when there is a score.
      if (v_.app.PartitionChargee && v_.grille.ports().score) v_.grille.ports().score->AfficherEcranTempoPic4();
      return;
    default:
      return;
  }
}

// --- Delete -------------------------------------------------------------------------

void CommandesVelocites::effacer() {
  tl::Song& s = v_.app.song;
  grid::WorkGrid& g = v_.grille;
  const int c = s.ColonneCurseur;
  s.LigneCourante = s.LigneCurseur;
  if (c == 6 || c == 7) {
    effacerValeurRampe(c);
  } else if (c == 5) {
    if (s.LigneCurseur >= 1 && s.LigneCurseur <= s.NbreLignes) {
      s.table.set(s.LigneCurseur, 5, "0");
      s.Modifie = true;
    }
  } else if (c == 4) {
    const int32_t debut = std::max<int32_t>(1, std::min(g.AncreSelection(), g.BoutSelection()));
    const int32_t fin = std::min(s.NbreLignes, std::max(g.AncreSelection(), g.BoutSelection()));
    for (int32_t r = debut; r <= fin; ++r) {
      const std::string& fct = s.table.get(r, 2);
      // Bar lines, signatures, pedal rows and the FI value keep their cell.
      if (veloPctReserve(fct) || tl::startsWithTrimmed(fct, "F1E") || tl::startsWithTrimmed(fct, "Ped")) continue;
      s.table.set(r, 4, "0");
    }
    s.Modifie = true;
  }
  allerA(s.LigneCourante);
}

// A Velo or Tempo value cleared with the ramps (">") that lead to it and
// from it; on a ">" cell, the whole ramp around it.
void CommandesVelocites::effacerValeurRampe(int c) {
  tl::Song& s = v_.app.song;
  tl::TableGrille& t = s.table;
  const int32_t x = s.LigneCurseur, n = s.NbreLignes;
  if (x < 1 || x > n) return;
  int32_t& debut = v_.etat.DebutZone;
  int32_t& fin = v_.etat.FinZone;
  auto valeur = [&](int32_t r) { return tl::Val(t.get(r, c)) > 0; };
  // Clears the cells strictly between the two limits; a limit that holds
  // no value but a ">" (the ramp ran off the table) goes with them.
  auto vider = [&](int32_t de, int32_t a) {
    for (int32_t r = de + 1; r < a; ++r) t.set(r, c, "0");
    for (int32_t r : {de, a})
      if (graduelle(t.get(r, c))) t.set(r, c, "0");
  };
  auto valeurAuDessus = [&](int32_t r, bool& rampe) {
    for (--r; r > 1 && !valeur(r); --r) rampe = rampe || graduelle(t.get(r, c));
    if (r == 1 && !valeur(r)) rampe = rampe || graduelle(t.get(r, c));
    return std::max<int32_t>(r, 1);
  };
  auto valeurAuDessous = [&](int32_t r, bool& rampe) {
    for (++r; r < n && !valeur(r); ++r) rampe = rampe || graduelle(t.get(r, c));
    if (r == n && !valeur(r)) rampe = rampe || graduelle(t.get(r, c));
    return std::min(r, n);
  };

  if (valeur(x)) {
    s.Modifie = true;
    bool rampe = false;
    fin = x;
    debut = x > 1 ? valeurAuDessus(x, rampe) : 1;
    if (rampe) vider(debut, fin);
    debut = x;
    if (x < n && graduelle(t.get(x + 1, c))) {
      rampe = false;
      fin = valeurAuDessous(x, rampe);
      if (rampe) vider(debut, fin);
    }
    t.set(x, c, "0");
  } else if (graduelle(t.get(x, c))) {
    s.Modifie = true;
    bool rampe = true;
    debut = x > 1 ? valeurAuDessus(x, rampe) : 1;
    fin = x < n ? valeurAuDessous(x, rampe) : n;
    vider(debut, fin);
    t.set(x, c, "0");
  }
}

// --- F1 and F2 ------------------------------------------------------------------------

void CommandesVelocites::mesureSuivante(bool ctrl) {
  tl::Song& s = v_.app.song;
  int32_t r = std::max<int32_t>(s.LigneCurseur, 0) + 1;
  while (r <= s.NbreLignes && !barreCherchee(s.table.get(r, 2), ctrl)) ++r;
  allerA(r);
}

void CommandesVelocites::mesurePrecedente(bool ctrl) {
  tl::Song& s = v_.app.song;
  int32_t r = std::min(s.LigneCurseur, s.NbreLignes + 1) - 1;
  while (r > 1 && !barreCherchee(s.table.get(r, 2), ctrl)) --r;
  allerA(std::max<int32_t>(r, 1));
}

void CommandesVelocites::allerA(int32_t ligne) {
  tl::Song& s = v_.app.song;
  grid::WorkGrid& g = v_.grille;
  g.Positionner(int32_t(ligne));
  // The row after the last: the grid row below the last row.
  if (ligne == s.NbreLignes + 1 && s.LigneCurseur == s.NbreLignes) {
    plat::GridControl& fg = g.Fg2(0);
    for (int r = 1; r < fg.Rows(); ++r)
      if (g.ligneAffichee(r) == ligne) {
        g.placerRow(r);
        s.LigneCurseur = s.LigneCourante = ligne;
        break;
      }
  }
  g.retenirLigne(s.LigneCurseur);
  g.selectionnerLigne(s.LigneCurseur);
  g.ports().window->Situation(s.LigneCurseur);
}

// --- The search frame --------------------------------------------------------------------

void CommandesVelocites::fermerCadreRecherche(bool escEnSaisie) {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  grid::GridKeys& k = v_.touchesGrille;
  plat::Form& f = a.form;
  if (escEnSaisie && (a.ModeBlocNotes || k.BlocNotesListeActive())) f.ctl("lstBloc").visible = true;
  k.setEtatSaisieVelo(0);
  f.ctl("Frame1").visible = false;
  if (s.ColonneCurseur == 3 && tl::trim(s.table.get(s.LigneCurseur, 2)) == "Ped") {
    plat::Control& aide = f.ctl("lblLabel", 0);
    aide.caption = a.texts[1055];
    aide.visible = true;
  } else {
    v_.ecran.Decor();
  }
  const bool pane = f.ctl("Picture4").visible;
  if (!pane) f.ctl("lblMessage1").visible = true;
  else if (!v_.grille.CopieZone()) f.ctl("lblMessage1").visible = false;
  // The focus back to the grid, unless the cell editor holds it.
  if (k.editeurVisible()) return;
  f.setFocus("Fg2", 0);
  v_.grille.Fg2(0).SetFocus();
}

// --- F7 ---------------------------------------------------------------------------------

void CommandesVelocites::dieseBemol() {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  grid::WorkGrid& g = v_.grille;
  const int ecran = a.screen.EcranCourant;
  if (ecran == app::EcranDurees || ecran == app::EcranRechercheMK || ecran == app::EcranArpegeLiaisons) {
    durations::dieseBemol(a, g);
    return;
  }
  g.basculerNomsBemols();
  if (ecran != app::EcranVelocites) return;
  plat::BusyCursor sablier(a.svc.dialogs);
  // NoteString_Tempo rewrites only note-on and note-off rows: bar lines,
  // pedals and signatures keep their column 3.
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    int32_t hauteur = tl::ValInt(s.table.get(r, 3));
    if (hauteur <= 0) continue;
    s.LigneCourante = r;
    std::string texte;
    v_.ecran.NoteString_Tempo(hauteur, texte);
  }
  g.Positionner(int32_t(s.LigneCurseur));
}

}  // namespace velocities
