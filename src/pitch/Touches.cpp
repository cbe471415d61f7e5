// The key interpreter of the computer-keyboard screens: the order in which
// a key is tried, the common end of the writing keys, the key-up and
// key-press handlers, and the keys every stage shares.
#include <algorithm>
#include <string>
#include <utility>

#include "context/Context.h"
#include "context/Screens.h"
#include "common/NoteNames.h"
#include "common/Numbers.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"
#include "midi/TimerTick.h"
#include "midi/Voice.h"
#include "pitch/EcranKeyPC.h"
#include "pitch/Portee.h"
#include "pitch/TouchesKeyPC.h"

namespace pitch {

namespace vk = plat::vk;

namespace {

bool estPlus(int k) { return k == vk::Add || k == vk::OemPlus; }
bool estMoins(int k) { return k == vk::Subtract || k == vk::OemMinus; }
bool estLettreNote(int k) { return (k >= 'A' && k <= 'G') || k == 'V'; }
bool estAlteration(int k) { return k >= vk::F5 && k <= vk::F9; }
bool estBarre(int k) { return k == 52 || k == 56; }
// Moves of the grid itself: the letters screen leaves them to the grid so
// that the cursor and the selection (Shift + arrows, used by F12) move.
bool estDeplacement(int k) {
  return k == vk::Up || k == vk::Down || k == vk::Left || k == vk::Right || k == vk::PageUp ||
         k == vk::PageDown || k == vk::Home || k == vk::End || k == vk::Tab;
}

// A chord with Alt types nothing into the entry, as on the other screens:
// its letter is an access key of the menu bar ("&Ecran de départ") or a
// command of the grid. "+" and "-" keep their semitone (Ctrl and Alt
// together leave them), the function keys their commands.
bool accordAltSansEcriture(int k, int shift) {
  if ((shift & vk::AltMask) == 0) return false;
  const bool fonction = k >= vk::F1 && k <= vk::F12;
  const bool modificateur = k == vk::Shift || k == vk::Control || k == vk::Menu;
  return !(fonction || modificateur || estPlus(k) || estMoins(k));
}

// The keys stages 30 and 31 handle themselves; the others go to the grid.
bool toucheEcriture(int ecran, int k) {
  if (ecran == app::EcranKeyPCNotes) return !estDeplacement(k);
  if (k == 'H' || k == 'L' || k == 'U' || k == vk::Back || k == vk::Return || k == vk::Shift ||
      k == vk::Control || estPlus(k) || estMoins(k))
    return true;
  return ecran == app::EcranKeyPCOctaves && (k == 'W' || k == 'X');
}

}  // namespace

TouchesKeyPC::TouchesKeyPC(app::Context& app, EtatKeyPC& etat, Portee& portee, EcranKeyPC& ecran,
                           grid::WorkGrid& grille, grid::GridKeys& touches, midi::MidiOut& midiOut,
                           midi::TimerTick& tick, midi::Voice& voix)
    : app_(app), etat_(etat), portee_(portee), ecran_(ecran), grille_(grille), touches_(touches),
      midiOut_(midiOut), tick_(tick), voix_(voix) {}

int32_t TouchesKeyPC::valeur(const std::vector<int32_t>& v, int32_t ligne) const { return valeurLigne(v, ligne); }

void TouchesKeyPC::FormKeyDown(int& keyCode, int shift) {
  const int ecran = app_.screen.EcranCourant;
  if (ecran < app::EcranKeyPCNotes || ecran > app::EcranKeyPCAccords) return;
  tl::Song& s = app_.song;
  const EntreesKeyPC& en = etat_.entrees;

  // Modifiers; on stage 30 Shift is refused on a row already in a chord.
  if (keyCode == vk::Shift) {
    if (grille_.EtatMaj() == 0) grille_.setEtatMaj(1);
    const int32_t m = valeur(en.VelociteEvenement, s.LigneCurseur);
    if (ecran == app::EcranKeyPCOctaves && etat_.ShiftRefuse == 0 && m < 0 && m != AccordEnCours) {
      app_.svc.dialogs.beep();
      keyCode = 0;
      etat_.ShiftRefuse = std::max(1, s.LigneCurseur);
      return;
    }
  } else if (keyCode == vk::Control) {
    grille_.setEtatMaj(9);
  }

  // A chord starts at the cursor row.
  if (ecran == app::EcranKeyPCOctaves && (keyCode == vk::Shift || keyCode == vk::Control) && !etat_.ToucheTxtPalm) {
    if (debutAccord()) return;
  }

  // Moves and names of every stage.
  if (keyCode == vk::F4) {
    inverserNomsBemols();
    return;
  }
  if (keyCode == 'N' && (shift & vk::AltMask) == 0) {
    allerMesureN();
    return;
  }
  if (keyCode == 'Q') {
    // Ctrl+Q is no move: it goes on to the grid, the score pane's mode.
    if ((shift & vk::CtrlMask) == 0) armatureSuivante();
    return;
  }
  if (keyCode == vk::F12 && ecran != app::EcranKeyPCNotes) {
    accordSuivant();
    return;
  }
  if (ecran == app::EcranKeyPCOctaves && keyCode == vk::F3) {
    dernierAccordPiste();
    return;
  }
  if (ecran != app::EcranKeyPCNotes && keyCode == vk::F11) {
    F11Accord();
    return;
  }

  // In Ctrl+Q mode the digits, "+", "-" and F5 are the score pane's: no
  // bar line, semitone, key signature or flat is written. Outside it Ctrl
  // changes none of them: Ctrl+"+" is a semitone, Ctrl+4 a bar line.
  if (touches_.drapeaux().ModeCtrlQ && grid::toucheCtrlQ(keyCode)) return;
  if (accordAltSansEcriture(keyCode, shift)) return;
  if (!toucheEcriture(ecran, keyCode)) return;
  const int touche = keyCode;
  // The song table grows before the row is written.
  tl::AssurerCapacite(s.table, s.PaliersCapacite, std::max(s.LigneCourante, s.NbreLignes) + 1);

  bool ligneEcrite = false;
  const int32_t h = valeur(en.HauteurEvenement, s.LigneCurseur);
  const bool ligneK = h == CodeArmature || h == CodeArmatureEnAttente;
  if (touche == 'U') {
    inverserNomsLettres();
  } else if (touche == 'H' || touche == 'L') {
    renumeroterMesures(touche == 'H');
  } else if (estPlus(touche) || estMoins(touche)) {
    if (ligneK) {
      plusMoinsArmature(estPlus(touche));
    } else {
      demiTon(keyCode, shift, estPlus(touche));
    }
  } else if (ecran == app::EcranKeyPCOctaves) {
    if (touche == vk::Return) {
      if (etat_.ShiftRefuse != 0) return;  // a refused Shift is still held
      entreeOctave(keyCode, shift);
    } else if (touche == 'X' || touche == 'W') {
      octaveHautBas(keyCode, touche == 'X');
    } else if (touche == vk::Back) {
      retirerDeAccord();
    }
  } else if (ecran == app::EcranKeyPCAccords) {
    if (touche == vk::Return) entreeAccords();
    else if (touche == vk::Back) retirerDeAccord();
  } else if (estLettreNote(touche)) {
    if (!placePour(1, keyCode)) return;
    lettre(keyCode);
    ligneEcrite = true;
  } else if (touche == 'S') {
    if ((shift & vk::CtrlMask) != 0) return;
    if (!placePour(1, keyCode)) return;
    silence(keyCode);
    ligneEcrite = true;
  } else if (touche == 'P') {
    if (!placePour(1, keyCode)) return;
    nouvellePiste();
    ligneEcrite = true;
  } else if (estBarre(touche)) {
    if (touches_.ToucheTraitee()) {
      // The digit 1 held: "4" and "8" are commands of the score pane.
      int ascii = touche == 52 ? '4' : '8';
      if (grille_.partitionVisible()) touches_.VoirSuiteFg2KeyPress(std::string(1, static_cast<char>(ascii)), ascii);
      keyCode = 0;
      return;
    }
    if (!placePour(1, keyCode)) return;
    barreMesure(keyCode);
    ligneEcrite = true;
  } else if (touche == 'K') {
    if (!placePour(1, keyCode)) return;
    toucheK();
    ligneEcrite = true;
  } else if (touche == 'X' || touche == 'W') {
    octaveHautBas(keyCode, touche == 'X');
  } else if (touche == vk::Back) {
    effacerDerniereLigne();
  } else if (touche == vk::F11) {
    derniereArmature();
  } else if (touche == vk::F12) {
    copieF12();
  }
  if (keyCode == 0) return;  // refused
  finCommune(keyCode, touche, ligneEcrite);
}

std::string texteSaisiePleine(const app::Texts& t) {
  return t[506] + std::to_string(kMaxLignesKey) + t[507];
}

bool TouchesKeyPC::placePour(int32_t lignes, int& keyCode) {
  if (app_.song.NbreLignes + int64_t{lignes} <= kMaxLignesKey) return true;
  keyCode = 0;
  // The Notepad import stops there and says so once; the user is told at
  // the key.
  if (app_.ModeBlocNotes) {
    grille_.setDerniereValeur(kSaisiePleine);
  } else {
    const app::Texts& t = app_.texts;
    app_.svc.dialogs.message(texteSaisiePleine(t) + "\r\n" + t[508], plat::Buttons::OK, t[494]);
  }
  return false;
}

void TouchesKeyPC::finCommune(int& keyCode, int touche, bool ligneEcrite) {
  tl::Song& s = app_.song;
  if (estAlteration(touche) && app_.screen.EcranCourant == app::EcranKeyPCNotes) {
    toucheAlteration(keyCode);
    if (keyCode == 0) return;
  }
  plat::GridControl& fg = grille_.Fg2(0);
  if (ligneEcrite && !grille_.partitionVisible()) {
    // The grid row that shows the row in hand becomes the current one.
    grille_.setGrilleOccupee(true);
    fg.SetFocus();
    s.ColonneCurseur = 1;
    int rangee = 4;
    const std::string numero = std::to_string(s.LigneCourante);
    for (int g = 1; g <= grille_.NbreRangeesVisibles() && g < fg.Rows(); ++g) {
      if (fg.TextMatrix(g, 0) == numero) {
        rangee = g;
        break;
      }
    }
    if (rangee < fg.Rows()) {
      grille_.placerRow(rangee);
      grille_.placerCol(1);
      grille_.placerRowSel(rangee);
    }
    grille_.setGrilleOccupee(false);
  }
  const bool sansPositionner = estAlteration(touche) || touche == vk::Shift || touche == vk::Control ||
                               touche == vk::Menu || touche == vk::Add || touche == vk::Subtract || touche == 'H' ||
                               touche == 'L' || touche == 'R' || touche == 'T' || touche == vk::F11;
  if (!sansPositionner) grille_.Positionner(s.LigneCurseur);
  if (!app_.PartitionChargee) keyCode = 0;
}

void TouchesKeyPC::FormKeyUp(int& keyCode, int shift) {
  const int ecran = app_.screen.EcranCourant;
  if (ecran < app::EcranKeyPCNotes || ecran > app::EcranKeyPCAccords) return;
  if (keyCode == vk::Home || keyCode == vk::End) return;
  if (touches_.drapeaux().ModeCtrlQ && grid::toucheCtrlQ(keyCode)) return;  // the score pane's (3: no next track)
  tl::Song& s = app_.song;
  if (keyCode == vk::Shift && etat_.ShiftRefuse != 0) {
    etat_.ShiftRefuse = 0;
    return;
  }
  if (ecran == app::EcranKeyPCOctaves) {
    if (keyCode == vk::Shift || keyCode == vk::Control) {
      // The other modifier, still held, keeps the chord stacking on.
      fermerAccord(shift & ~(keyCode == vk::Shift ? vk::ShiftMask : vk::CtrlMask));
      s.ColonneCurseur = 1;
      grille_.setGrilleOccupee(false);
      etat_.ToucheKeyEnCours = false;
      grille_.Positionner(s.LigneCurseur);
    } else if (keyCode == vk::Return && (shift & (vk::ShiftMask | vk::CtrlMask)) == 0) {
      etat_.ToucheTxtPalm = false;
    }
  }
  if (keyCode == vk::F1) barreSuivante();
  else if (keyCode == vk::F2) barrePrecedente();
  else if (keyCode == 51) pisteSuivante();
}

void TouchesKeyPC::FormKeyPress(int& keyAscii) {
  const int ecran = app_.screen.EcranCourant;
  if (ecran < app::EcranKeyPCNotes || ecran > app::EcranKeyPCAccords) return;
  if (keyAscii != '%') return;
  if (!grille_.partitionVisible()) {
    grille_.ports().score->AfficherEcranKeyPcPic4();
    portee_.dessiner(etat_.ClefKeyPC);
  } else {
    touches_.VoirSuiteFg2KeyPress("%", keyAscii);
  }
  keyAscii = 0;
}

// The labels of the note rows 1..`jusqua` in the names now chosen.
void TouchesKeyPC::reetiqueter(int32_t jusqua) {
  tl::Song& s = app_.song;
  for (int32_t r = 1; r <= jusqua; ++r) {
    const int32_t h = tl::ValInt(s.table.get(r, 1));
    if (h < 1 || h > 127) continue;
    std::string label = tl::libelleNote(h, grille_.NomsLettres(), grille_.NomsBemols());
    if (s.table.get(r, 1) != label) s.table.set(r, 1, std::move(label));
  }
}

void TouchesKeyPC::inverserNomsLettres() {
  tl::Song& s = app_.song;
  grille_.basculerNomsLettres();
  portee_.dessiner(etat_.ClefKeyPC);
  reetiqueter(s.NbreLignes);
  s.LigneCourante = s.NbreLignes;
}

void TouchesKeyPC::inverserNomsBemols() {
  tl::Song& s = app_.song;
  grille_.basculerNomsBemols();
  reetiqueter(s.LigneCourante);
  grille_.Positionner(s.LigneCurseur);
}

// The track of the cursor row: its "P" row and its last row.
std::pair<int32_t, int32_t> TouchesKeyPC::pisteDuCurseur() const {
  const tl::Song& s = app_.song;
  const EntreesKeyPC& en = etat_.entrees;
  const int32_t n = s.NbreLignes;
  const int32_t c = std::clamp(s.LigneCurseur, 1, std::max(1, n));
  int32_t debut = c;
  while (debut > 1 && valeur(en.HauteurEvenement, debut) != CodeNouvellePiste) --debut;
  int32_t fin = c;
  while (fin < n && valeur(en.HauteurEvenement, fin + 1) != CodeNouvellePiste) ++fin;
  return {debut, fin};
}

void TouchesKeyPC::aller(int32_t ligne) {
  grille_.Positionner(int32_t{ligne});
  ecran_.AfficherEndroitKey();
}

void TouchesKeyPC::allerMesureN() {
  const std::string reponse = app_.svc.dialogs.input(app_.texts[78], app_.texts[79], "1");
  const int32_t n = tl::ValInt(reponse);
  if (n < 1) return;
  const EntreesKeyPC& en = etat_.entrees;
  const int32_t fin = pisteDuCurseur().second;
  int32_t cible = 1;
  for (int32_t i = fin; i >= 1; --i) {
    const int32_t h = valeur(en.HauteurEvenement, i), m = valeur(en.LignesKeyPC, i);
    if (h == CodeBarreMesure && m == n) {
      cible = i;
      break;
    }
    if (m >= 1 && m < n) {  // bar n does not exist
      cible = fin;
      break;
    }
    if (h == CodeNouvellePiste) {
      cible = i + 1;
      break;
    }
  }
  aller(cible);
}

void TouchesKeyPC::armatureSuivante() {
  const tl::Song& s = app_.song;
  const EntreesKeyPC& en = etat_.entrees;
  const auto [debut, fin] = pisteDuCurseur();
  int32_t cible = 0;
  for (int32_t i = s.LigneCurseur + 1; i <= fin && cible == 0; ++i)
    if (valeur(en.HauteurEvenement, i) == CodeArmature) cible = i;
  for (int32_t i = debut; i <= fin && cible == 0; ++i)
    if (valeur(en.HauteurEvenement, i) == CodeArmature) cible = i;
  if (cible == 0) cible = fin + 1;  // the next track's "P", or past the last row
  grille_.Positionner(int32_t{cible});
}

void TouchesKeyPC::renumeroterMesures(bool plus) {
  tl::Song& s = app_.song;
  EntreesKeyPC& en = etat_.entrees;
  const auto [debut, fin] = pisteDuCurseur();
  en.assurer(fin);
  int32_t i = std::clamp(s.LigneCurseur, debut, fin);
  while (i > debut && en.HauteurEvenement[static_cast<size_t>(i)] != CodeBarreMesure) --i;
  int32_t numero = 1;
  if (en.HauteurEvenement[static_cast<size_t>(i)] == CodeBarreMesure) {
    // Bar numbers stay within 1..31999.
    numero = en.LignesKeyPC[static_cast<size_t>(i)] + (plus ? 1 : -1);
    if (numero > 31999 || numero < 1) numero = 1;
    en.LignesKeyPC[static_cast<size_t>(i)] = numero;
    s.Modifie = true;
  }
  afficherPlace(s.NbrePistes, numero);
  for (int32_t j = i + 1; j <= fin; ++j) {
    if (en.HauteurEvenement[static_cast<size_t>(j)] == CodeBarreMesure) ++numero;
    en.LignesKeyPC[static_cast<size_t>(j)] = numero;
  }
  s.NumeroMesure = numero;
  grille_.setPartitionAActualiser(true);
  grille_.ports().score->AfficherPartitionEnNMes(numero);
}

void TouchesKeyPC::barreSuivante() {
  const tl::Song& s = app_.song;
  const EntreesKeyPC& en = etat_.entrees;
  int32_t i = s.LigneCurseur + 1;
  for (; i <= s.NbreLignes; ++i) {
    const int32_t h = valeur(en.HauteurEvenement, i);
    if (h == CodeBarreMesure) break;
    if (h == CodeNouvellePiste) {
      --i;
      break;
    }
  }
  aller(std::min(i, s.NbreLignes));
}

void TouchesKeyPC::barrePrecedente() {
  const tl::Song& s = app_.song;
  const EntreesKeyPC& en = etat_.entrees;
  int32_t i = std::min(s.LigneCurseur - 1, s.NbreLignes);
  for (; i >= 1; --i) {
    const int32_t h = valeur(en.HauteurEvenement, i);
    if (h == CodeBarreMesure) break;
    if (h == CodeNouvellePiste) {
      ++i;
      break;
    }
  }
  aller(std::max(i, 1));
}

void TouchesKeyPC::pisteSuivante() {
  const tl::Song& s = app_.song;
  // Bounded by the last row: LigneCourante follows the cursor here.
  int32_t i = s.LigneCurseur + 1;
  while (i <= s.NbreLignes && valeur(etat_.entrees.HauteurEvenement, i) != CodeNouvellePiste) ++i;
  aller(i > s.NbreLignes ? 1 : i);
}

void TouchesKeyPC::afficherPlace(int32_t piste, int32_t mesure) {
  app_.form.ctl("lblEndroit").caption = "P = " + std::to_string(piste) + "    ! = " + std::to_string(mesure);
}

BornesClef TouchesKeyPC::bornesClef() const {
  switch (etat_.ClefKeyPC) {
    case 2: return {11, 88};
    case 3: return {17, 95};
    default: return {31, 108};
  }
}

}  // namespace pitch
