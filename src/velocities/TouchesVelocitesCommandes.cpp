// The letter and sign commands of the velocities grid: gradual changes
// ("<", ">"), slides ("E", "F"), note-offs ("K" then Enter, "D"), accents
// reset ("N"), transposition ("W"), note names ("U"), whole bars ("$") and
// the arpeggio rows ("A").
#include <algorithm>
#include <cstdlib>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "velocities/TouchesVelocites.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace vk = plat::vk;

namespace {

bool graduelle(const std::string& cell) { return tl::trim(cell) == ">"; }

}  // namespace

// "<" or ">": the rows between two values of the column pass gradually.
void TouchesVelocites::graduel() {
  app::Context& a = app();
  tl::Song& s = song();
  const int c = s.ColonneCurseur;
  s.Modifie = true;
  if (c != 4 && c != 6 && c != 7) {
    beep();
    return;
  }
  // A value of Velo% is any accent but a time signature's numerator; key
  // signatures and free-text values read 0 or are kept apart below.
  auto valeur = [&](int32_t r) {
    if (c == 4) return tl::Val(cellule(r, 4)) != 0 && tl::trim(cellule(r, 2)) != "FMes";
    return tl::Val(cellule(r, c)) > 0;
  };
  int32_t debut = std::min(s.LigneCourante, s.NbreLignes);
  while (debut > 1 && !valeur(debut)) --debut;
  if (debut < 1 || !valeur(debut)) {
    beep();
    return;
  }
  int32_t fin = debut + 1;
  while (fin <= s.NbreLignes && !valeur(fin)) ++fin;
  if (fin > s.NbreLignes) {
    beep();
    return;
  }
  v_.etat.DebutZone = debut + 1;
  v_.etat.FinZone = fin - 1;
  const int32_t de = v_.etat.DebutZone, a_ = v_.etat.FinZone;
  if (c == 6 || c == 7) {
    bool tempsPasse = false;
    for (int32_t r = de; r <= a_ && !tempsPasse; ++r) tempsPasse = tl::Val(cellule(r, 5)) > 0;
    if (!tempsPasse) {
      beep();
      return;
    }
    for (int32_t r = de; r <= a_; ++r) ecrire(r, c, ">");
  } else {
    std::string reponse;
    const std::string& rejeu = v_.etat.RejeuAccentsBlocNotes;
    if (rejeu.find("Sante") != std::string::npos)
      reponse = std::string(tl::trim(std::to_string(tl::ValInt(rejeu))));
    else
      reponse = a.svc.dialogs.input(a.texts[584], a.texts[585]);
    if (reponse.empty()) return;
    const int32_t piste = tl::ValInt(reponse);
    for (int32_t r = de; r <= a_; ++r) {
      // Signatures and free-text values keep their cell.
      if (veloPctReserve(cellule(r, 2))) continue;
      if (piste > 0 && tl::ValInt(cellule(r, 1)) != piste) continue;
      ecrire(r, 4, ">");
    }
  }
  v_.grille.Positionner(int32_t(s.LigneCurseur));
}

// "E" slides the value one row down, "F" one row up.
void TouchesVelocites::glisser(bool versLeBas) {
  tl::Song& s = song();
  const int c = s.ColonneCurseur;
  const int32_t r = s.LigneCourante;
  const int32_t cible = versLeBas ? r + 1 : r - 1;
  const bool possible = (c == 4 || c == 6 || c == 7) && (versLeBas ? r < s.NbreLignes : r >= 2) &&
                        tl::Val(cellule(r, c)) > 0 && !(tl::Val(cellule(cible, c)) > 0) &&
                        // A time signature's numerator stays, and no signature is overwritten.
                        !(c == 4 && (veloPctReserve(cellule(r, 2)) || veloPctReserve(cellule(cible, 2))));
  if (!possible) {
    beep();
    return;
  }
  const int32_t autre = versLeBas ? r - 1 : r + 1;
  const bool dansUneRampe = autre >= 1 && autre <= s.NbreLignes && graduelle(cellule(autre, c));
  ecrire(cible, c, cellule(r, c));
  ecrire(r, c, dansUneRampe ? ">" : "0");
  s.Modifie = true;
  allerA(cible);
}

// "K": the note-off of the cursor's note goes where Enter will be typed.
void TouchesVelocites::demanderNoteOff() {
  app::Context& a = app();
  tl::Song& s = song();
  v_.etat.LigneNoteOnRetenue = s.LigneCurseur;
  if (estFctNote(cellule(s.LigneCurseur, 2))) {
    v_.etat.NoteOffAPoser = true;
    a.form.ctl("lblMessage1").caption = a.texts[110];
  } else {
    v_.etat.NoteOffAPoser = false;
    a.svc.dialogs.message(a.texts[650], plat::Buttons::OK, "");
  }
}

// Enter after "K": a row inserted at the cursor holds the note-off.
void TouchesVelocites::poserNoteOff() {
  app::Context& a = app();
  tl::Song& s = song();
  grid::WorkGrid& g = v_.grille;
  a.form.ctl("lblMessage1").caption.clear();
  v_.etat.NoteOffAPoser = false;
  const int32_t t = s.LigneCurseur;
  if (t > s.NbreLignes + 1 || t < 1) {
    beep();
    return;
  }
  int32_t& noteOn = v_.etat.LigneNoteOnRetenue;
  const bool apresLaFin = t == s.NbreLignes + 1;
  if (!apresLaFin) {
    if (noteOn >= t) ++noteOn;
    g.placerRow(static_cast<int>(t - g.ligneAffichee(1) + 1));
    s.LigneCurseur = t;
    const int32_t avant = s.NbreLignes;
    v_.touchesGrille.Fg2KeyUp(0, vk::F4, 0);
    if (s.NbreLignes != avant + 1) {
      // No row was made for it: the row at the cursor is not overwritten.
      if (noteOn > t) --noteOn;
      beep();
      return;
    }
  } else {
    agrandirJusqua(t);
  }
  ecrire(t, 2, std::to_string(noteOn));
  ecrire(t, 3, cellule(noteOn, 3));
  ecrire(t, 1, cellule(noteOn, 1));
  for (int col : {4, 5, 6, 7}) ecrire(t, col, "0");
  allerA(t);
  s.Modifie = true;
}

// "D": the note-on a pending "K" refers to.
void TouchesVelocites::retenirNoteOn() {
  tl::Song& s = song();
  v_.etat.LigneNoteOnRetenue = s.LigneCurseur;
  if (!estFctNote(cellule(s.LigneCurseur, 2))) beep();
}

// "N": the accents of the selection back to "0".
void TouchesVelocites::remettreAccents() {
  app::Context& a = app();
  tl::Song& s = song();
  grid::WorkGrid& g = v_.grille;
  if (s.ColonneCurseur != 4) {
    a.svc.dialogs.message(a.texts[582], plat::Buttons::OK, a.texts[583]);
    return;
  }
  grid::GridKeys& touches = v_.touchesGrille;
  touches.choisirLignes(std::max<int32_t>(1, std::min(g.AncreSelection(), g.BoutSelection())),
                        std::min(s.NbreLignes, std::max(g.AncreSelection(), g.BoutSelection())));
  for (int32_t r = touches.PremiereLigneSelection(); r <= touches.DerniereLigneSelection(); ++r) {
    if (cellule(r, 4) == "0" || veloPctReserve(cellule(r, 2))) continue;
    ecrire(r, 4, "0");
    s.Modifie = true;
  }
  g.Positionner(int32_t(g.AncreSelection()));
}

// "W": the notes of the selection moved by a number of semitones.
void TouchesVelocites::transposer() {
  app::Context& a = app();
  tl::Song& s = song();
  grid::WorkGrid& g = v_.grille;
  const int32_t intervalle = tl::ValInt(a.svc.dialogs.input(a.texts[1118], a.texts[1119], "-12"));
  const int32_t piste = std::abs(tl::ValInt(a.svc.dialogs.input(a.texts[85], a.texts[1119])));
  const int32_t debut = std::max<int32_t>(1, std::min(g.AncreSelection(), g.BoutSelection()));
  const int32_t fin = std::min(s.NbreLignes, std::max(g.AncreSelection(), g.BoutSelection()));
  for (int32_t r = debut; r <= fin; ++r) {
    const std::string& fct = cellule(r, 2);
    if (!estFctNote(fct) && !(tl::Val(fct) > 0)) continue;  // notes and note-offs only
    const int32_t note = tl::ValInt(cellule(r, 3));
    if (note <= 0 || (piste != 0 && tl::ValInt(cellule(r, 1)) != piste)) continue;
    const int32_t nouvelle = note + intervalle;
    if (nouvelle >= 0 && nouvelle <= 127) ecrireNote(r, nouvelle, "");
  }
  s.Modifie = true;
  g.Positionner(int32_t(g.AncreSelection()));
}

// "U": letter or solfège names.
void TouchesVelocites::basculerNomsNotes() {
  tl::Song& s = song();
  grid::WorkGrid& g = v_.grille;
  g.basculerNomsLettres();
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const int32_t note = tl::ValInt(cellule(r, 3).substr(0, 3));
    if (note > 0) ecrireNote(r, note, "");
  }
  g.Positionner(int32_t(s.LigneCurseur));
}

// "$": whole bars chosen in the track dialog become the grid's selection.
void TouchesVelocites::selectionnerMesures() {
  app::Context& a = app();
  tl::Song& s = song();
  grid::WorkGrid& g = v_.grille;
  g.setSelectionDollar("$");
  if (!v_.fenetre.selectionMesures()) return;
  const int32_t ancre = g.AncreSelection(), bout = g.BoutSelection();
  s.LigneCurseur = ancre;
  g.Positionner(int32_t(s.LigneCurseur));
  bool boutVu = false;
  for (int rangee = 1; rangee <= g.NbreRangeesVisibles(); ++rangee) {
    if (g.ligneAffichee(rangee) == ancre) g.placerRow(rangee);
  }
  for (int rangee = 1; rangee <= g.NbreRangeesVisibles(); ++rangee) {
    if (g.ligneAffichee(rangee) == bout) {
      g.placerRowSel(rangee);
      boutVu = true;
    }
  }
  if (!boutVu) g.placerRowSel(g.NbreRangeesVisibles() + 4);
  g.selectionner(ancre, bout);
  g.placerPremiereLigne(g.ligneAffichee(1));
  g.retenirLigne(s.LigneCurseur);
  a.form.ctl("lblMax").caption =
      "Selection = " + std::to_string(ancre) + " " + a.texts[364] + " " + std::to_string(bout);
}

// "A": the next arpeggio row down, or up with Shift held.
void TouchesVelocites::arpegeVoisin() {
  tl::Song& s = song();
  const bool versLeHaut = v_.grille.EtatMaj() != 0;
  const tl::TextesParLigne& marques = s.MarquesLigne;  // read only: the marks' version stays
  auto marque = [&](int32_t r) -> std::string {
    return static_cast<size_t>(r) < marques.size() ? marques[static_cast<size_t>(r)] : std::string();
  };
  auto arpege = [&](int32_t r) {
    const std::string m = marque(r);
    return m.find("dh") != std::string::npos || m.find('f') != std::string::npos ||
           m.find('k') != std::string::npos || m == "db";
  };
  int32_t r = s.LigneCurseur;
  if (versLeHaut) {
    do {
      --r;
    } while (r > 1 && !arpege(r));
    r = std::max<int32_t>(r, 1);
  } else {
    do {
      ++r;
    } while (r < s.NbreLignes && !arpege(r));
    r = std::min(r, s.NbreLignes);
  }
  allerA(r);
}

}  // namespace velocities
