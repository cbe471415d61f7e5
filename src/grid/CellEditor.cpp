// The cell editor txtEdit: a one-line text box laid over the cursor cell.
// On the durations screens it completes time signatures and performs the "+"
// and "-" sums; on the velocities screen it commits numbers, moves with the
// arrows, edits free text on "FI" rows and drives the F9 accent series.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "context/Context.h"
#include "common/Cp1252.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridText.h"
#include "grid/GridKeys.h"
#include "grid/VeloCells.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"

namespace grid {

bool mesureValide(const std::string& text) { return tl::chiffrageValide(tl::withoutBlanks(text)); }

namespace {

// Whether the cursor cell of the velocities table can hold `texte`.
bool admisDansCelluleVelo(const app::Context& a, std::string_view texte) {
  const tl::Song& s = a.song;
  return texteAdmisVelocites(texte, s.ColonneCurseur, s.table.get(s.LigneCurseur, 2));
}

}  // namespace

bool GridKeys::editeurVisible() const { return app_.form.ctl("txtEdit").visible; }
std::string GridKeys::texteEditeur() const { return app_.form.ctl("txtEdit").caption; }

void GridKeys::setTexteEditeur(const std::string& t) {
  app_.form.ctl("txtEdit").caption = t;
  CaretEdition_ = tl::characterCount(t);
}

void GridKeys::ouvrirEditeur(const std::string& text) {
  app::Context& a = app_;
  if (a.screen.EcranCourant == app::EcranVelocites && !admisDansCelluleVelo(a, text)) {
    // A character the cell cannot hold opens nothing; one that prints is
    // answered with a beep, a key that types none (Tab, Ctrl+letter) is
    // left to its key up.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= ' '; }))
      a.svc.dialogs.beep();
    return;
  }
  plat::GridControl& g = grid_.Fg2(0);
  plat::Control& e = a.form.ctl("txtEdit");
  const plat::Rect& grille = a.form.ctl("Fg2", 0).r;
  const plat::Rect cellule = g.CellRect();
  e.r = {grille.top + cellule.top, grille.left + cellule.left, cellule.height, cellule.width};
  setTexteEditeur(text);
  e.visible = true;
  g.killFocus();
  a.form.setFocus("txtEdit");
}

void GridKeys::fermerEditeur() { app_.form.ctl("txtEdit").visible = false; }

// Gives the work grid the focus; its focus handling runs before this returns.
static void focusGrille(app::Context& a, WorkGrid& g) {
  a.form.setFocus("Fg2", 0);
  g.Fg2(0).SetFocus();
}

// The same once the editor has dealt with its text itself: nothing waits
// for the focus handling to store.
static void focusGrilleTexteTraite(app::Context& a, WorkGrid& g) {
  g.setEditionEnAttente(false);
  focusGrille(a, g);
}

void GridKeys::txtEditChange() {
  app::Context& a = app_;
  if (a.screen.EcranCourant == app::EcranVelocites && a.song.NbreLignes > 1 && col(a.song.LigneCurseur, 2) == "FI")
    ColonneQuittee_ = 3;
}

void GridKeys::txtEditKeyPress(int& keyAscii) {
  const int ecran = app_.screen.EcranCourant;
  if (ecran == app::EcranVelocites) editeurKeyPressVelocites(keyAscii);
  else if (ecran == app::EcranDurees || ecran == app::EcranRechercheMK) editeurKeyPressDurees(keyAscii);
  if (keyAscii == 0 || !editeurVisible()) return;
  // The text box's own typing (the key is a Windows-1252 character).
  std::string t = texteEditeur();
  int caret = std::clamp(CaretEdition_, 0, tl::characterCount(t));
  if (keyAscii == vk::Back) {
    if (caret > 0) {
      const size_t de = tl::byteOfCharacter(t, caret - 1);
      t.erase(de, tl::byteOfCharacter(t, caret) - de);
      --caret;
    }
  } else if (keyAscii >= ' ' && keyAscii < 256) {
    t.insert(tl::byteOfCharacter(t, caret), tl::cp1252ToUtf8(std::string(1, static_cast<char>(keyAscii))));
    ++caret;
    if (ecran == app::EcranVelocites && !admisDansCelluleVelo(app_, t)) {
      app_.svc.dialogs.beep();  // a letter where the column holds numbers
      return;
    }
  } else {
    return;
  }
  app_.form.ctl("txtEdit").caption = t;
  CaretEdition_ = caret;
  txtEditChange();
}

// The text box changed its text itself: a paste (Ctrl+V, its context menu,
// the middle button's X11 selection), a drop, Delete. The editor takes it
// only as typing could have given it: no control character, capitals on the
// durations screens, on the velocities screen only what the cell holds;
// otherwise a beep and the text stays as it was.
bool GridKeys::txtEditTexteModifie(std::string texte, int caret) {
  app::Context& a = app_;
  const int ecran = a.screen.EcranCourant;
  bool admis = std::none_of(texte.begin(), texte.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
  if (ecran == app::EcranDurees || ecran == app::EcranRechercheMK)
    for (char& c : texte) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (ecran == app::EcranVelocites) admis = admis && admisDansCelluleVelo(a, texte);
  if (!admis) {
    a.svc.dialogs.beep();
    return false;
  }
  a.form.ctl("txtEdit").caption = texte;
  CaretEdition_ = std::clamp(caret, 0, tl::characterCount(texte));
  txtEditChange();
  return true;
}

void GridKeys::editeurKeyPressDurees(int& keyAscii) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  if (keyAscii == vk::Return) {
    const std::string texte = texteEditeur();
    if (col(s.LigneCurseur, 1) == "M") {
      if (texte.find('/') != std::string::npos) {
        if (mesureValide(texte)) {
          s.ColonneCurseur = 2;
          grid_.placerCol(2);
          s.table.set(s.LigneCurseur, 2, tl::withoutBlanks(texte));
          s.Modifie = true;
          grid_.setEditionEnAttente(true);
          focusGrille(a, grid_);
        } else {
          a.svc.dialogs.beep();  // "3/", "3/0", "0/4": the time signature is not complete
        }
      } else {
        setTexteEditeur(texte + "/");
        if (!col(s.LigneCurseur, 2).empty()) SaisieEnCours_ = 0;
        else if (SaisieEnCours_ == 0) SaisieEnCours_ = -1;
      }
    }
    keyAscii = 0;
    grid_.setChiffreTape(false);
    grid_.setDerniereValeur(tl::Str(tl::Val(texte)));
  } else if (keyAscii == vk::Escape) {
    grid_.setChiffreTape(false);
    fermerEditeur();
    focusGrille(a, grid_);
    keyAscii = 0;
  } else if (keyAscii >= 'a' && keyAscii <= 'z') {
    keyAscii = std::toupper(keyAscii);
  }
}

void GridKeys::editeurKeyPressVelocites(int& keyAscii) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  const int c = s.ColonneCurseur;
  if (keyAscii == vk::Return && c >= 1 && c <= 3) {
    keyAscii = 0;
    grid_.setEditionEnAttente(true);
    fermerEditeur();
    focusGrille(a, grid_);
  } else if (keyAscii == vk::Return && c >= 4 && c <= 7) {
    keyAscii = 0;
    // The value as every way out of the cell stores it, a 0 included; a
    // text that is none leaves the cell, and the cursor, where they are.
    if (stockerTexteVelo(s.LigneCurseur, c, texteEditeur())) ++s.LigneCurseur;
    fermerEditeur();
    focusGrilleTexteTraite(a, grid_);
    grid_.Positionner(int32_t(s.LigneCurseur));
  } else if (keyAscii == vk::Escape) {
    keyAscii = 0;
    fermerEditeur();
    focusGrilleTexteTraite(a, grid_);
  }
}

void GridKeys::txtEditKeyUp(int keyCode, int shift) {
  (void)shift;
  const int ecran = app_.screen.EcranCourant;
  if (ecran == app::EcranVelocites) editeurKeyUpVelocites(keyCode);
  else if (ecran == app::EcranDurees || ecran == app::EcranRechercheMK) editeurKeyUpDurees(keyCode);
}

void GridKeys::editeurKeyUpDurees(int keyCode) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grid_;
  const int32_t capacite = s.table.upperRow();
  switch (keyCode) {
    case vk::Return: {
      if (col(s.LigneCurseur, 1) == "M") return;
      const int sens = g.SensSaisieDuree();
      bool ecrite = false;
      if (sens == 1 || sens == -1) {
        const int cible = col(s.LigneCurseur, 1) == "S" ? 3 : s.ColonneCurseur;
        int32_t somme = 0;
        try {
          const int32_t ancien = vers32(tl::Val(col(s.LigneCurseur, cible)));
          const int32_t terme = vers32(tl::Val(texteEditeur()));
          somme = ajouter32(ancien, sens == 1 ? static_cast<int64_t>(terme) : -static_cast<int64_t>(terme));
        } catch (const Debordement&) {
          fermerEditeur();
          a.svc.dialogs.message(a.texts[106], plat::Buttons::OK, a.texts[94], plat::Icon::Critical);
          focusGrille(a, grid_);
          return;
        }
        if (sens == 1 || somme > 0) {
          s.table.set(s.LigneCurseur, cible, tl::Str(somme));
          s.Modifie = true;
          SommeAppliquee_ = true;
          g.setSensSaisieDuree(0);
          voice_.FocusGrille = true;
          s.LigneCurseur = g.LigneNoteDepart();
          s.ColonneCurseur = g.ColonneDureeNote();
          ecrite = true;
        } else {
          fermerEditeur();
        }
      } else if (sens == 0) {
        if (s.LigneCurseur >= capacite - 1) {
          // no room below
        } else if (s.ColonneCurseur == 1) {
          ++s.LigneCurseur;
        } else {
          g.retenirNoteDepart(s.LigneCurseur, s.ColonneCurseur);
        }
      }
      focusGrille(a, grid_);
      if (ecrite) grid_.Positionner(int32_t(s.LigneCurseur));  // the grid shows the sum's cell
      return;
    }
    case vk::Left: {
      focusGrille(a, grid_);
      plat::GridControl& fg = g.Fg2(0);
      if (s.ColonneCurseur > fg.FixedCols()) {
        fg.setCol(fg.Col() - 1);
        s.ColonneCurseur = fg.Col();
      }
      return;
    }
    case vk::Right: {
      focusGrille(a, grid_);
      plat::GridControl& fg = g.Fg2(0);
      if (fg.Col() < fg.Cols() - 1) {
        fg.setCol(fg.Col() + 1);
        s.ColonneCurseur = fg.Col();
      }
      return;
    }
    case vk::Up:
      focusGrille(a, grid_);
      if (s.LigneCurseur > 1) --s.LigneCurseur;
      return;
    case vk::Down:
      focusGrille(a, grid_);
      if (s.LigneCurseur < capacite - 1) ++s.LigneCurseur;
      return;
    case vk::F8:
      Fg2KeyUp(0, vk::F8, 0);
      return;
    default:
      return;
  }
}

// Velocities: the cell (ligne, colonne) takes the value `texte` gives it;
// a text that is no value of the cell leaves it as it was (false).
bool GridKeys::stockerTexteVelo(int32_t ligne, int colonne, const std::string& texte) {
  tl::Song& s = app_.song;
  const auto valeur = valeurCelluleVelocites(texte, colonne, col(ligne, 2));
  if (!valeur) return false;
  if (s.table.get(ligne, colonne) != *valeur) {
    s.table.set(ligne, colonne, *valeur);
    s.Modifie = true;
  }
  return true;
}

// Velocities: the cursor cell takes the editor's text.
void GridKeys::validerEditeurVelo() {
  stockerTexteVelo(app_.song.LigneCurseur, app_.song.ColonneCurseur, texteEditeur());
}

void GridKeys::quitterEditeurVelo(int nouvelleColonne, int32_t nouvelleLigne) {
  app::Context& a = app_;
  validerEditeurVelo();
  fermerEditeur();
  a.song.ColonneCurseur = nouvelleColonne;
  a.song.LigneCurseur = nouvelleLigne;
  focusGrilleTexteTraite(a, grid_);
  grid_.Positionner(int32_t(a.song.LigneCurseur));
}

void GridKeys::editeurKeyUpVelocites(int keyCode) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  plat::GridControl& fg = grid_.Fg2(0);
  const int32_t capacite = s.table.upperRow();
  if (IgnorerToucheSuivante_) {
    IgnorerToucheSuivante_ = false;
    return;
  }
  const bool fi = col(s.LigneCurseur, 2) == "FI";
  const bool fleche = keyCode >= vk::Left && keyCode <= vk::Down;
  // (A value typed in Piste, Fct or Note is not kept; in the other columns
  // an arrow stores what Enter stores.)
  if (fleche && s.ColonneCurseur >= 1 && s.ColonneCurseur <= 3 && !fi) setTexteEditeur("");
  const int taille = tl::characterCount(texteEditeur());
  // On an "FI" row the keys leave the cell only on a second press at the edge.
  auto arme = [&](bool aGauche) -> bool {
    if (!fi) return true;
    if (aGauche) {
      if (!ColonneEdition_) {
        ColonneEdition_ = true;
        return false;
      }
      if (CaretEdition_ != 0) return false;
    } else {
      if (CaretEdition_ < taille) {
        ColonneEdition_ = false;
        return false;
      }
      if (!ColonneEdition_) {
        ColonneEdition_ = true;
        return false;
      }
    }
    ColonneEdition_ = false;
    return true;
  };
  auto armeVertical = [&]() -> bool {
    if (!fi) return true;
    if (CaretEdition_ > 0) ColonneEdition_ = true;
    if (!ColonneEdition_) {
      ColonneEdition_ = true;
      return false;
    }
    ColonneEdition_ = false;
    return true;
  };
  switch (keyCode) {
    case vk::Left:
      if (s.ColonneCurseur <= fg.FixedCols()) break;
      if (arme(true)) quitterEditeurVelo(fg.Col() - 1, s.LigneCurseur);
      break;
    case vk::Right:
      if (s.ColonneCurseur >= s.NbreColonnes - 1) break;
      if (arme(false)) quitterEditeurVelo(fg.Col() + 1, s.LigneCurseur);
      break;
    case vk::Up:
      if (s.LigneCurseur <= 1) break;
      if (armeVertical()) quitterEditeurVelo(s.ColonneCurseur, s.LigneCurseur - 1);
      break;
    case vk::Down:
      if (s.LigneCurseur >= capacite - 1) break;
      if (armeVertical()) quitterEditeurVelo(s.ColonneCurseur, s.LigneCurseur + 1);
      break;
    case vk::F1:
    case vk::F2:
      if (s.LigneCurseur >= capacite - 1) break;
      if (!armeVertical()) break;
      validerEditeurVelo();
      fermerEditeur();
      grid_.setEditionEnAttente(false);
      Fg2KeyUp(0, keyCode, 0);
      focusGrille(a, grid_);
      break;
    case vk::F9:
      // The accent series types Velo%: there F9 stores what every way out
      // of the cell stores (a 0 included) and goes on to the next row of
      // the chosen kind; a text that is none writes nothing and the series
      // waits on this row. In another column, or with no series, F9 is no
      // way out: the editor keeps the text over its own cell.
      if (EtatSaisieVelo_ == 1 && s.ColonneCurseur == 4) {
        const bool valeur = stockerTexteVelo(s.LigneCurseur, 4, texteEditeur());
        fermerEditeur();
        focusGrilleTexteTraite(a, grid_);
        if (valeur) SuiteFg2KeyUp(vk::F9, 0);
        grid_.Positionner(int32_t(s.LigneCurseur));
      }
      break;
    default:
      break;
  }
  if ((keyCode == vk::Left || keyCode == vk::Right) && (s.ColonneCurseur == 3 || s.ColonneCurseur == 5))
    EtatSaisieVelo_ = 0;
}

}  // namespace grid
