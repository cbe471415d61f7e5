// The pane's keys and mouse, the grid keys that act on the score (D, the
// Ctrl+Q mode, the page keys), "%" handed on, and the help of the menu.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "context/Context.h"
#include "durations/Durees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "common/Numbers.h"
#include "platform/Keys.h"
#include "score/Partition.h"

namespace score {

namespace vk = plat::vk;

// --- Mouse ------------------------------------------------------------------------

void Partition::Picture4MouseMove(int x, int y) {
  // The raw position in the pane. Typed text is printed there, and touchesParties compares it with
  // the marks made in the part modes.
  XPointeur = x;
  YPointeur = y;
}

// A click opens an entry: state 1 means a place is chosen, 2 that text is being typed, 0 that
// nothing is under way. Delete in touchesParties does nothing until the state is above 0.
void Partition::Picture4Click() {
  if (!app_.PartitionChargee) return;
  TexteTape.clear();
  EtatSaisieInscription = 1;
  if (app_.screen.EcranCourant == app::EcranPhrases) app_.form.setFocus("lstPiste", 0);
}

// Returns the 1-based index of the first mark of the current page near the mouse, or 0 for none.
// Where marks overlap, the earlier in the list wins. XSouris and YSouris must be current, so
// callers run CalculerXetY5 beforehand.
int32_t Partition::marqueTouchee() const {
  const double W = largeurPage(PageCourante), H = hauteurPage(PageCourante);
  for (int32_t i = 1; i <= marques.nbre(); ++i) {
    const Inscription& m = marques.at(i);
    if (m.PageInscription != PageCourante) continue;
    // Positions are fractions of the page, scaled here to its size. Both tolerances come from the
    // width: on a page 1200 wide a mark is hit within 100 across and about 67 down, whatever the
    // page's height.
    if (std::fabs(double(XSouris) - m.XInscription) * W <= W / 12 &&
        std::fabs(double(YSouris) - m.YInscription) * H <= W / 18)
      return i;
  }
  return 0;
}

// Left clicks place or raise marks, right clicks count bars, lower marks or remove them. The
// branches record what happened in change and agi; the common part at the end then redraws, moves
// the grid and decides where the keys go. The modifier is compared as a whole, so Ctrl with Shift
// matches none of the single-key cases.
void Partition::Picture4MouseUp(int bouton, int shift, int x, int y) {
  if (!app_.PartitionChargee || PageCourante < 1) return;
  XPointeur = x;
  YPointeur = y;
  CalculerXetY5();
  plat::Dialogs& d = app_.svc.dialogs;
  const int ecran = app_.screen.EcranCourant;
  bool change = false, continuation = false;
  int32_t agi = 0;  // the mark a Ctrl click or right + Alt acted on
  // Commits a text as if it had been typed and confirmed with Enter, so that clicks and keys make
  // marks through the same method.
  auto commettre = [&](const std::string& texte) {
    TexteTape = texte;
    EtatSaisieInscription = 0;
    Picture4KeyPress13();
    change = true;
  };
  if (bouton == 1) {
    if (shift == vk::CtrlMask) {
      if (const int32_t i = marqueTouchee()) {
        // Raising a mark carries the later ones along, and the running count must follow them by
        // the same step.
        marques.renumeroter(i, 1);
        ++MesuresComptees;
        agi = i;
        change = true;
      }
    } else if (shift == vk::AltMask) {
      // The starting mark "1" is accepted on an empty list alone. It also arms the click mode and
      // sets the count to 1.
      if (marques.nbre() == 0) {
        ClicPartitionArme = true;
        MesuresComptees = 1;
        commettre("1");
      }
    } else if (shift == vk::ShiftMask) {
      // The flag is up just for this commit; left on, it would also apply to the next mark.
      InscriptionStop = true;
      commettre("Stop");
      // The last mark closes its page, so this click continues on the new one with an empty text.
      // The pending count is dropped so that the same click does not place a second mark below.
      InscriptionStop = false;
    } else if (marques.nbre() > 0 && finDePage(marques.liste.back().TexteInscription)) {
      commettre(std::string());
      continuation = true;
      ComptageEnAttente = false;
    }
    if (shift != vk::AltMask) {
      // Right clicks have counted bars since the last mark, and this left click places the total.
      // From mark "1", three right clicks bring MesuresComptees to 4, and the click writes "4".
      if (ComptageEnAttente && shift == 0) {
        ComptageEnAttente = false;
        commettre(std::to_string(MesuresComptees));
        MesureAffichee = MesuresComptees;
        positionnerGrille(MesuresComptees);
        InscriptionRepere = marques.nbre();
      } else if (!ComptageEnAttente && ClicPartitionArme && !continuation && shift == 0) {
        d.message(app_.texts[1091], plat::Buttons::OK, app_.texts[1092]);
      }
    }
  } else if (bouton == 2) {
    if (shift == vk::CtrlMask) {
      if (const int32_t i = marqueTouchee()) {
        const int32_t n = numeroInscription(marques.at(i).TexteInscription);
        // The first mark may not go below 1.
        if (i == 1 && n <= 1) {
          d.beep();
        } else if (i > 1 && numeroInscription(marques.at(i - 1).TexteInscription) >= n - 1) {
          d.message(app_.texts[859], plat::Buttons::OK, app_.texts[858]);
        } else {
          marques.renumeroter(i, -1);
          --MesuresComptees;
          agi = i;
          change = true;
        }
      }
    } else if (shift == vk::AltMask) {
      ClicPartitionArme = true;
      const int32_t i = marqueTouchee();
      if (i == 0) return;
      const plat::Answer r = d.message(app_.texts[835], plat::Buttons::YesNoCancel, app_.texts[834]);
      if (r == plat::Answer::Cancel) return;
      // Counting resumes from the touched mark's number, and bars counted but not yet placed are
      // forgotten.
      MesuresComptees = numeroInscription(marques.at(i).TexteInscription);
      ComptageEnAttente = false;
      // On the first mark, Yes and No do the same: the whole list goes.
      if (i == 1) {
        marques.liste.clear();
        InscriptionCourante = InscriptionRepere = 0;
      } else if (r == plat::Answer::Yes) {
        // Yes keeps the touched mark and drops those after it.
        marques.liste.resize(static_cast<size_t>(i));
        InscriptionCourante = i;
        agi = i;
      } else {
        // The mark goes; the later ones take its number and follow it.
        const int32_t ecart = i < marques.nbre() ? numeroInscription(marques.at(i + 1).TexteInscription) -
                                                       numeroInscription(marques.at(i).TexteInscription)
                                                 : 0;
        marques.liste.erase(marques.liste.begin() + (i - 1));
        marques.renumeroter(i, -ecart);
        agi = std::min(i, marques.nbre());
        InscriptionCourante = std::min(InscriptionCourante, marques.nbre());
      }
      change = true;
    } else {
      ComptageEnAttente = true;
      ++MesuresComptees;
    }
  } else {
    return;
  }
  if (change) {
    ScoModifie = true;
    // The list may have become shorter, and the index must not point past its end when the score
    // is drawn.
    InscriptionRepere = std::min(InscriptionRepere, marques.nbre());
    AfficherPartitionJpeg();
  }
  const bool grille = ecran == app::EcranDurees || ecran == app::EcranVelocites;
  // After a change the grid goes to the mark acted on; the upper bound covers a list that was cut.
  // A click that changed nothing but fell on a mark goes to that mark's bar instead.
  if (agi > 0 && agi <= marques.nbre() && grille) {
    positionnerGrille(numeroInscription(marques.at(agi).TexteInscription));
  } else if (!change && (grille || ecran == app::EcranKeyPCNotes || ecran == app::EcranKeyPCOctaves ||
                         ecran == app::EcranKeyPCAccords)) {
    if (const int32_t i = marqueTouchee()) positionnerGrille(numeroInscription(marques.at(i).TexteInscription));
  }
  if (ecran != app::EcranPhrases && ecran != app::EcranParcours && ecran != app::EcranSaisiePiano) {
    if (bouton == 1 && shift == 0 && !change) {
      // A plain click that changed no mark leaves the keys with the pane:
      // the number typed next is the mark placed there.
      app_.form.setFocus("Picture4");
    } else {
      // The grid is flagged busy just while it receives the focus, so whatever it runs at that
      // moment can tell that the move came from here.
      grille_.setGrilleOccupee(true);
      app_.form.setFocus("Fg2", 0);
      grille_.setGrilleOccupee(false);
    }
  }
}

// --- Keys typed on the pane ---------------------------------------------------------

void Partition::Picture4KeyPress(int keyAscii) {
  if (!app_.PartitionChargee) return;
  plat::Control& p = app_.form.ctl("Picture4");
  // A mark is typed the same way in every zoom mode; in the part modes it
  // keeps the part on view and its place in the pane.
  if (EtatSaisieInscription == 2) {
    if (keyAscii == 13) {
      Picture4KeyPress13();
      return;
    }
    if (keyAscii == 8) {
      if (!TexteTape.empty()) TexteTape.pop_back();
    } else {
      TexteTape.push_back(static_cast<char>(keyAscii));
    }
    p.print(XPointeur, YPointeur, TexteTape, plat::kRed, 20);
    ScoModifie = true;
    return;
  }
  const int c = std::toupper(keyAscii);
  if (c == '%') {
    // Hides the pane and restores the plain layout. Showing it again is the work of
    // PartitionKeyPress, since the grid then has the keys.
    if (p.visible) {
      p.visible = false;
      disposerSansPanneau();
    }
    return;
  }
  if (c == ':' || c == '*') return;  // the page keys act on key-up
  if (c == ' ') {
    ScoModifie = true;
    return;
  }
  if (c == 8) {
    ScoModifie = true;
    // Backspace uses the Delete branch of touchesParties; this flag makes it shorten the mark by
    // one character instead of removing it.
    EditionEffacement = true;
    if (ZoomPartition != ZoomLargeur) touchesParties(vk::Delete, 0);
    return;
  }
  if (c < 32) return;
  // The first character goes in as a capital and later ones as typed, so "stop" becomes "Stop",
  // the exact text effacerMarqueStop looks for.
  TexteTape.push_back(static_cast<char>(c));
  EtatSaisieInscription = 2;
  p.print(XPointeur, YPointeur, TexteTape, plat::kRed, 20);
  ScoModifie = true;
}

// "%" typed in the grid switches the pane on or off. A screen missing from the list below leaves
// before anything is drawn.
void Partition::PartitionKeyPress(int keyAscii) {
  if (keyAscii != '%' || app_.screen.EcranCourant == app::EcranPhrases) return;
  touches_.setReponseOui("Oui");
  if (panneauVisible()) {
    Picture4KeyPress('%');
    return;
  }
  switch (app_.screen.EcranCourant) {
    case app::EcranVelocites: AfficherEcranTempoPic4(); break;
    case app::EcranKeyPCNotes:
    case app::EcranKeyPCOctaves:
    case app::EcranKeyPCAccords: AfficherEcranKeyPcPic4(); break;
    case app::EcranEcoute: AfficherEcranEcouterPic4(); break;
    case app::EcranDurees: AfficherEcranDureesPic4(); break;
    default: return;
  }
  AfficherPartitionJpeg();
}

// --- Page keys --------------------------------------------------------------------

void Partition::etapeEcran(int32_t n) {
  const int ecran = app_.screen.EcranCourant;
  app_.song.NumeroMesure = n;
  if (ecran == app::EcranSaisiePiano) touches_.setChiffresCtrlQ("a");
  // -1 is no bar number, so the bar on view cannot pass for the one asked for when tournerVers
  // runs.
  MesureAffichee = -1;
  tournerVers(n, false);
  // The page follows the current mark as long as marks reach this page or beyond. Past the last
  // mark the page chosen by the user is kept.
  if (marques.nbre() > 0 && marques.liste.back().PageInscription >= PageCourante && InscriptionCourante >= 1)
    PageCourante = marques.at(InscriptionCourante).PageInscription;
  legende();
  touches_.setReponseOui("Oui");
}

void Partition::pageArriere() {
  EcrireAvantAutreChose();
  if (PageCourante <= 1) return;
  // A previous page with marks is reached through its first mark, which also moves the song to
  // that bar. Without marks, only the page changes.
  if (const int32_t i = marques.premiereDePage(PageCourante - 1)) {
    InscriptionRepere = i;
    PageCourante = marques.at(i).PageInscription;
    etapeEcran(numeroInscription(marques.at(i).TexteInscription));
    return;
  }
  --PageCourante;
  Defilement = 0;
  AfficherPartitionJpeg();
  legende();
}

void Partition::pageAvant(int shift) {
  if (!panneauVisible() || (shift & vk::AltMask) || PageCourante >= NbrePages()) return;
  // An entry under way belongs to the page being left, so it is settled before the number changes.
  EcrireAvantAutreChose();
  ++PageCourante;
  if (InscriptionRepere == 0 || InscriptionRepere > marques.nbre()) {
    Defilement = 0;
    AfficherPartitionJpeg();
    legende();
    return;
  }
  // The marks, not the page number alone, lead the way: the next stop is the first mark after
  // those on the reference mark's page.
  const int32_t page = marques.at(InscriptionRepere).PageInscription;
  const int32_t derniere = marques.derniereDePage(page);
  if (derniere == marques.nbre()) {
    // The end of the marks: the last one becomes the page's end mark.
    std::string& t = marques.liste.back().TexteInscription;
    if (!finDePage(t)) {
      t += "%";
      ScoModifie = true;
    }
    ComptageEnAttente = false;
    MesuresComptees = numeroInscription(t);
    InscriptionRepere = InscriptionCourante = marques.nbre();
    Defilement = 0;
    AfficherPartitionJpeg();
    legende();
    return;
  }
  // The page came from an existing mark and the end of the list was dealt with above, so derniere
  // + 1 is a valid index.
  InscriptionRepere = derniere + 1;
  const int32_t n = numeroInscription(marques.at(InscriptionRepere).TexteInscription);
  app_.song.NumeroMesure = n;
  MesureAffichee = -1;
  tournerVers(n, false);
  const int ecran = app_.screen.EcranCourant;
  const bool legendeSeule = ecran == app::EcranDurees || ecran == app::EcranVelocites ||
                            ecran == app::EcranSaisiePiano || ecran == app::EcranKeyPCNotes ||
                            ecran == app::EcranKeyPCOctaves || ecran == app::EcranKeyPCAccords;
  if (!legendeSeule && ecran != app::EcranEcoute && ecran != app::EcranListeMesuresEcoute &&
      ecran != app::EcranPhrases) {
    PageCourante = marques.at(InscriptionRepere).PageInscription;
    // Shift turns the page without moving the grid.
    if (!(shift & vk::ShiftMask) && app_.song.NbreLignes > 1 && app_.song.LigneCurseur > 1) positionnerGrille(n);
  }
  legende();
}

// Moves through the parts of a page, 2 by 2 or 3 by 3, or edits a mark in those modes. Row and
// column are 0 until a part is picked, then run from 1 to max. Leaving the switch by break
// redraws; return does not.
void Partition::touchesParties(int keyCode, int shift) {
  const int32_t max = ZoomPartition == ZoomQuatre ? 2 : 3;
  switch (keyCode) {
    case vk::PageUp:
      // With no part picked, row 2 is set only so that the step below brings it to 1, the top left
      // part.
      if (RangeePartie == 0) {
        ColonnePartie = 1;
        RangeePartie = 2;
      }
      if (RangeePartie > 1) --RangeePartie;
      break;
    case vk::PageDown:
      if (ColonnePartie == 0) ColonnePartie = 1;
      // From no part, or from row 1, this gives row 2; at the last row it stays put.
      RangeePartie = std::min(RangeePartie == 0 ? 2 : RangeePartie + 1, max);
      break;
    case vk::End:
      if (shift & vk::ShiftMask) {
        if (PageCourante >= NbrePages()) return;
        EcrireAvantAutreChose();
        // A new page starts at its first part, but a page viewed with no part picked stays that
        // way.
        if (RangeePartie > 0) RangeePartie = ColonnePartie = 1;
        ++PageCourante;
        break;
      }
      if (RangeePartie == 0) RangeePartie = ColonnePartie = 1;
      else ColonnePartie = std::min(ColonnePartie + 1, max);
      break;
    case vk::Insert:
      if (!panneauVisible()) return;
      touchesParties(vk::End, vk::ShiftMask);
      return;
    case vk::Delete: {
      if (marques.nbre() == 0 || EtatSaisieInscription <= 0) {
        EditionEffacement = false;
        return;
      }
      EcrireAvantAutreChose();
      CalculerXetY5();
      // The part-mode mark of the page under the pointer.
      const plat::Control& p = app_.form.ctl("Picture4");
      // Positions here are pane units, not fractions of the page: a pane 2400 wide accepts 100
      // either way. The minimum of 1 keeps the tolerance above zero for a pane without width.
      const double tol = std::max(p.r.width, 1) / 24.0;
      for (int32_t i = 1; i <= marques.nbre(); ++i) {
        Inscription& m = marques.at(i);
        if (m.PageInscription != PageCourante || m.ZoomInscription == ZoomLargeur) continue;
        if (std::abs(m.XPointInscription - XPointeur) > tol || std::abs(m.YPointInscription - YPointeur) > tol) continue;
        // Backspace turns "16" into "1"; a mark of one character, or the Delete key, removes the
        // mark. The erase invalidates m and the loop's position, so the break below must stay.
        if (EditionEffacement && m.TexteInscription.size() > 1) m.TexteInscription.pop_back();
        else marques.liste.erase(marques.liste.begin() + (i - 1));
        ScoModifie = true;
        break;
      }
      EditionEffacement = false;
      EtatSaisieInscription = 0;
      break;
    }
    default: return;
  }
  AfficherPartitionJpeg();
}

// In the part modes the key goes whole to touchesParties. In the width mode the page keys act
// here, then the focus returns to the screen's own control.
void Partition::Picture4KeyUp(int keyCode, int shift) {
  if (!app_.PartitionChargee) return;
  if (ZoomPartition != ZoomLargeur) {
    touchesParties(keyCode, shift);
    return;
  }
  if (keyCode == vk::Oem2) pageArriere();
  else if (keyCode == vk::Insert) pageAvant(shift);
  const int ecran = app_.screen.EcranCourant;
  if (ecran == app::EcranListeMesuresDurees) app_.form.setFocus("lstFct");
  else if (ecran == app::EcranDurees && EtatSaisieInscription != 2) app_.form.setFocus("Fg2", 0);
}

bool Partition::touchesPages(int keyCode, int shift) {
  const std::string& oui = touches_.ReponseOui();
  // In the Windows key codes PageUp, PageDown, End and Home are consecutive, 33 to 36, so the
  // range covers these four.
  if ((keyCode >= vk::PageUp && keyCode <= vk::Home) || keyCode == vk::Oem2) {
    Picture4KeyUp(keyCode, shift);
  } else if (keyCode == vk::Insert) {
    Picture4KeyUp(keyCode, shift);
    touches_.setReponseOui("Non");
    return true;
  } else if (keyCode == vk::Menu) {
    touches_.setReponseOui("Non");
    return true;
  }
  // The answer serves once: it is reset as it is reported, so that the next key starts from "Non".
  if (oui == "Oui") {
    touches_.setReponseOui("Non");
    return true;
  }
  return false;
}

// --- Grid keys: D and the Ctrl+Q mode ------------------------------------------------

void Partition::effacerMarqueStop() {
  if (!app_.PartitionChargee || marques.nbre() == 0) return;
  EcrireAvantAutreChose();
  const double W = largeurPage(PageCourante), H = hauteurPage(PageCourante);
  CalculerXetY5();
  // The target is smaller than in marqueTouchee: on a page 1800 wide, less than 60 across and less
  // than 40 down.
  const double s = W / 30, t = s / 1.5;
  for (int32_t i = 1; i <= marques.nbre(); ++i) {
    const Inscription& m = marques.at(i);
    if (m.PageInscription != PageCourante || m.TexteInscription != "Stop") continue;
    if (std::fabs(double(XSouris) - m.XInscription) * W >= s || std::fabs(double(YSouris) - m.YInscription) * H >= t)
      continue;
    marques.liste.erase(marques.liste.begin() + (i - 1));
    InscriptionCourante = std::min(InscriptionCourante, marques.nbre());
    InscriptionRepere = std::min(InscriptionRepere, marques.nbre());
    ScoModifie = true;
    // The song goes back to the mark before the current one: with mark 5 current, to mark 4. With
    // one mark left it is that mark, and with none, bar 1.
    const int32_t avant = InscriptionCourante > 1 ? InscriptionCourante - 1 : 1;
    const int32_t n = marques.nbre() > 0 ? numeroInscription(marques.at(avant).TexteInscription) : 1;
    app_.song.NumeroMesure = n;
    tournerVers(n, true);
    if (marques.nbre() == 0) AfficherPartitionJpeg();
    return;
  }
}

// Sets the number of systems on a page from typed digits, the magnifier with plus and minus, and
// removes the page with F5. It then finds the bar the screen stands on and redraws the pane there.
// Digits add up from key to key, so 1 then 2 applies 1 first and 12 next.
void Partition::commandesCtrlQ(int keyCode, int shift) {
  (void)shift;
  grid::GridKeys& k = touches_;
  // The release of Q ends the mode, also on a page after the last mark,
  // where the keys do nothing else: a mode left on would keep every
  // character typed later from the grid.
  auto finDuMode = [&] {
    if (keyCode == 'Q') k.finirModeCtrlQ();
  };
  if (marques.nbre() > 0 && marques.liste.back().PageInscription < PageCourante) {
    finDuMode();
    return;
  }
  k.setChiffresCtrlQEnCours(true);
  const bool chiffre = (keyCode >= '0' && keyCode <= '9') || (keyCode >= vk::Numpad0 && keyCode <= vk::Numpad9);
  const bool plus = keyCode == vk::OemPlus || keyCode == vk::Add;
  const bool moins = keyCode == vk::OemMinus || keyCode == vk::Subtract;
  if (chiffre) {
    k.ajouterChiffreCtrlQ(static_cast<char>('0' + (keyCode >= vk::Numpad0 ? keyCode - vk::Numpad0 : keyCode - '0')));
    // Nine digits make at most 999999999, which fits in 32 bits. Longer input becomes INT32_MAX
    // without being converted, and so meets the question for numbers above 20.
    const int64_t n = k.ChiffresCtrlQ().size() > 9 ? INT32_MAX : tl::ValInt(k.ChiffresCtrlQ());
    if (n > 20 && app_.svc.dialogs.message(app_.texts[930] + std::to_string(n) + app_.texts[931], plat::Buttons::YesNo,
                                           app_.texts[929]) != plat::Answer::Yes) {
      k.setChiffresCtrlQ("");
      k.setChiffresCtrlQEnCours(false);
      return;
    }
    // A zero typed alone changes nothing, which also keeps it out of the division below.
    if (n >= 1 && n <= INT32_MAX) {
      NbreSystemesPage = static_cast<int32_t>(n);
      // Three systems give a scale of 1 and six give 0.5. The magnifier returns to 1 because its
      // upper limit depends on this number.
      EchelleSystemes = 3.0 / NbreSystemesPage;
      LoupePartition = 1;
    }
  } else if (plus) {
    if (LoupePartition <= NbreSystemesPage + 1) {
      LoupePartition += 0.2;
      // The "a" stays in place while tournerVers runs and is cleared after it, near the end of
      // this method.
      k.setChiffresCtrlQ("a");
    }
  } else if (moins) {
    if (LoupePartition > 1) {
      LoupePartition -= 0.2;
      k.setChiffresCtrlQ("a");
    }
  } else if (keyCode == vk::F5) {
    if (PageCourante >= 1 && PageCourante <= NbrePages() &&
        app_.svc.dialogs.message(app_.texts[923] + "\r\n\r\n" + pages[static_cast<size_t>(PageCourante - 1)].fichier,
                                 plat::Buttons::YesNo, app_.texts[1059]) == plat::Answer::Yes) {
      const int32_t suivante = retirerPage(PageCourante);
      // std::clamp needs an upper bound no lower than the lower one, hence the 1 when the last
      // page has just been removed.
      PageCourante = std::clamp(PageCourante, 1, std::max(NbrePages(), 1));
      // After removing page 2, the former page 3 carries number 2. With 0 here, the page on view
      // cannot be mistaken for it.
      PageAffichee = 0;
      InscriptionCourante = std::min(suivante, marques.nbre());
      if (suivante > 0 && suivante <= marques.nbre())
        app_.song.NumeroMesure = numeroInscription(marques.at(suivante).TexteInscription);
      if (NbrePages() == 0) oublier();
    }
    k.setChiffresCtrlQEnCours(false);
    ScoModifie = true;
    MesureAffichee = -1;
    tournerVers(app_.song.NumeroMesure, false);
    return;
  }
  // The screen's current bar.
  const int ecran = app_.screen.EcranCourant;
  const tl::TableGrille& t = app_.song.table;
  int32_t mesure = app_.song.NumeroMesure;
  // The grid's own rows tell the bar: going up from the cursor, the nearest "!" row holds the
  // number in column 2. A "P" row met first, or no such row, gives bar 1.
  if (ecran == app::EcranDurees) {
    mesure = 1;
    for (int32_t r = app_.song.LigneCurseur; r >= 2; --r) {
      const std::string_view c1 = t.get(r, 1);
      if (c1.starts_with("P")) break;
      if (c1.starts_with("!")) {
        mesure = tl::ValInt(t.get(r, 2));
        break;
      }
    }
  } else if (ecran == app::EcranVelocites || ecran == app::EcranPhrases) {
    mesure = 1;
    const int32_t depart = ecran == app::EcranPhrases ? app_.song.LigneCourante : app_.song.LigneCurseur;
    // Here the bar rows are those with "F1E" in column 2, the number being in column 3. The phrase
    // screen starts from LigneCourante, not from the cursor.
    for (int32_t r = depart; r >= 1; --r) {
      if (t.get(r, 2).starts_with("F1E")) {
        mesure = numeroInscription(std::string(t.get(r, 3)));
        break;
      }
    }
  }
  if (panneauVisible()) tournerVers(mesure, false);
  // Typed digits are kept, since the next key may extend the number; only the "a" of plus and
  // minus is removed.
  if (plus || moins) k.setChiffresCtrlQ("");
  finDuMode();
}

// --- Help -------------------------------------------------------------------------

void Partition::AidePartition() {
  plat::Dialogs& d = app_.svc.dialogs;
  const auto& t = app_.texts;
  // Cancel at any message ends the help at once, and the clipboard is then left as it was.
  for (int n : {796, 802, 830, 860, 892, 900, 906, 922, 803, 820, 893, 954, 1078, 947, 948})
    if (d.message(t[n], plat::Buttons::OKCancel, t[791]) == plat::Answer::Cancel) return;
  d.message(t[828], plat::Buttons::OK, t[791]);
  const std::string nl = "\r\n\r\n";
  std::string aide;
  // The copied text has its own list: 900 and 1078 are shown but not copied, and 821 is copied
  // without being shown. A help text added to one list must be considered for the other.
  for (int n : {796, 802, 830, 860, 892, 906, 922, 803}) aide += t[n] + nl;
  aide += t[821] + t[820] + nl + t[893] + t[954] + nl + t[947] + nl + t[948];
  d.setClipboardText(aide);
}

}  // namespace score
