#include "notepad/ImportLettres.h"

#include <algorithm>
#include <cctype>

#include "context/Context.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "notepad/BlocNotes.h"
#include "notepad/TexteLettres.h"
#include "notepad/TexteBlocNotes.h"
#include "pitch/TouchesKeyPC.h"

namespace notepad {

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

constexpr int kBarre = 52, kPiste = 80, kArmature = 75, kPlus = 107, kMoins = 109, kCopie = 123;
constexpr int32_t kCodePiste = -11, kCodeArmature = -44;

}  // namespace

void ImportLettres::touche(int code) {
  b_.grille.ports().pitch->FormKeyDown(code, 0);
  if (b_.grille.DerniereValeur() == pitch::kSaisiePleine) pleine_ = true;
}

void ImportLettres::marquer(size_t index, const std::string& marque) {
  std::string& item = b_.app.form.ctl("lstBloc").items[index];
  if (marque == "error" && item.size() >= 5 && item.compare(item.size() - 5, 5, "error") == 0) return;
  item += std::string(25, ' ') + marque;
}

void ImportLettres::ajouterStatut(const char* faute) {
  const std::string f = faute;
  if (f == "error") {
    if (statut_.empty()) statut_ = "error";
    else if (statut_ == "SansK") statut_ = "errorSansK";
  } else {
    if (statut_.empty()) statut_ = "SansK";
    else if (statut_ == "error") statut_ = "errorSansK";
  }
}

void ImportLettres::montrerListe() {
  app::Context& a = b_.app;
  a.ModeBlocNotes = true;
  a.form.ctl("lblLabel", 0).caption = a.texts[604];
  // Below the key help, right of the position label, above the stage label.
  plat::Control& lst = a.form.ctl("lstBloc");
  lst.r.top = 4100;
  lst.r.left = 6800;
  lst.r.height = 2200;
  lst.r.width = 5100;
  lst.fontSize = a.taille(10);
  lst.visible = true;
}

void ImportLettres::mnuOuvrirKeyPalmClick() {
  BlocNotes& b = b_;
  app::Context& a = b.app;
  const app::Texts& t = a.texts;
  plat::Form& f = a.form;
  grid::WorkGrid& g = b.grille;
  tl::Song& s = a.song;
  b.fenetre.prendreMenuFichierOuvert();
  plat::Control& lst = f.ctl("lstBloc");
  // The screen as it was when nothing is imported: its own key help back.
  const std::string aideAvant = f.ctl("lblLabel", 0).caption;
  auto finir = [&] {
    a.ModeBlocNotes = false;
    lst.visible = false;
    f.ctl("lblLabel", 0).caption = aideAvant;
  };
  montrerListe();

  const std::string chemin = b.fenetre.dialogueFichier(t[668], t[1027], "&*.txt");
  if (chemin.empty()) {
    finir();
    return;
  }
  // Another kind of file, or one that cannot be read: said, and the letters
  // screen as it was.
  const std::optional<std::string> octets = lireFichierTexte(chemin);
  if (!octets) {
    a.svc.dialogs.message(t[66] + chemin, plat::Buttons::OK);
    finir();
    return;
  }
  Encodage encodage;
  std::vector<std::string> items = lireTexteLettres(*octets, t[136], encodage);
  // The entry is replaced only now, after the question that "Nouveau" asks
  // about work not saved (from any of the three stages).
  if (!b.fenetre.nouvelleEntreeLettres()) {
    finir();
    return;
  }
  montrerListe();
  lst.items = std::move(items);
  g.setNbreLignesBlocNotes(static_cast<int32_t>(lst.items.size()));
  g.setEcrireAuCurseur(false);
  g.setDerniereValeur("");
  g.setZone(0, 0);
  statut_.clear();
  lettrePrecedente_ = false;
  premier_ = true;
  pleine_ = false;
  // The replay stops at the item where the entry is full.
  for (size_t i = 0; i < lst.items.size() && !pleine_; ++i)
    if (!lst.items[i].empty() && lst.items[i][0] != '\'') rejouer(i);

  s.Modifie = true;
  const int texte = statut_.empty() ? 606 : statut_ == "error" ? 607 : statut_ == "SansK" ? 608 : 609;
  std::string message = t[texte];
  if (pleine_) {
    g.setDerniereValeur("");
    message = pitch::texteSaisiePleine(t) + "\r\n" + t[509] + "\r\n\r\n" + message;
  }
  a.svc.dialogs.message(message, plat::Buttons::OK, "Le transfert des notes depuis le Bloc-Notes est terminé");
  lst.visible = false;
  b.fenetre.BarreMesMajorite();
  g.Positionner(1);
  b.fenetre.Situation(1);
  a.ModeBlocNotes = false;
  b.touchesGrille.setBlocNotesListeActive(true);
  // Bars marked in the list: it is the entry's error list, handed over with
  // the entry and seen again beside the durations grid (key O there).
  b.touchesGrille.setEtatListeBlocNotes(statut_.find("error") != std::string::npos ? "Invisible" : "");
  f.ctl("lblLabel", 0).caption = t[538];
}

void ImportLettres::rejouer(size_t index) {
  BlocNotes& b = b_;
  app::Context& a = b.app;
  const app::Texts& t = a.texts;
  tl::Song& s = a.song;
  grid::WorkGrid& g = b.grille;
  const std::string item = a.form.ctl("lstBloc").items[index];
  const bool piste = !item.empty() && (item[0] == 'p' || item[0] == 'P');
  // The entry full: the item is marked, and nothing after it is replayed.
  auto arreter = [&] {
    marquer(index, t[510]);
    ajouterStatut("error");
  };
  if (!premier_ && !piste && lettrePrecedente_) touche(kBarre);
  premier_ = false;
  if (pleine_) return arreter();

  size_t i = 0;
  while (i < item.size()) {
    const size_t debut = i;
    const char brut = item[i];
    const char c = brut == '+' ? '+' : static_cast<char>(std::tolower(static_cast<unsigned char>(brut)));
    ++i;
    if (c >= 'a' && c <= 'g') {
      touche('A' + (c - 'a'));
      lettrePrecedente_ = true;
    } else if (c == 'v') {
      touche('B');
      lettrePrecedente_ = true;
    } else if (c == 's') {
      touche('S');
      lettrePrecedente_ = true;
    } else if (c == 'p') {
      touche(kPiste);
      while (i < item.size() && chiffre(item[i])) ++i;
      lettrePrecedente_ = false;
    } else if (c == 'k') {
      touche(kArmature);
      lettrePrecedente_ = false;
      if (i < item.size() && (item[i] == '+' || item[i] == '-')) {
        const int code = item[i] == '+' ? kPlus : kMoins;
        ++i;
        if (i < item.size() && chiffre(item[i])) {
          for (int n = item[i] - '0'; n > 0; --n) touche(code);
        }
        if (i < item.size()) ++i;
      } else {
        marquer(index, "error");
        ajouterStatut("error");
        g.setDerniereValeur("SansK");
      }
    } else if (c == '+' || c == '-') {
      const bool double_ = i < item.size() && item[i] == c;
      // A mixed run of signs marks the item.
      const bool mixte = i < item.size() && (item[i] == '+' || item[i] == '-') && item[i] != c;
      if (mixte) {
        marquer(index, "error");
        ajouterStatut("error");
        while (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
      } else if (double_) {
        touche(c == '+' ? plat::vk::F7 : plat::vk::F8);
        while (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
      } else {
        touche(c == '+' ? plat::vk::F6 : plat::vk::F5);
      }
    } else if (c == '=') {
      touche(plat::vk::F9);
    } else if (c == '(') {
      g.setDebutZone(s.LigneCourante + 1);
    } else if (c == ')') {
      g.setFinZone(s.LigneCourante);
    } else if (c == '*') {
      size_t fin = i;
      while (fin < item.size() && chiffre(item[fin])) ++fin;
      if (fin == i) {
        marquer(index, t[612]);
      } else {
        const int64_t n = std::min<int64_t>(std::stoll(item.substr(i, std::min<size_t>(fin - i, 9))), 9999);
        // Without a "(" the run begins with the entry, at its track start.
        const int32_t debutRun = std::max(g.DebutZone(), 1);
        bool interdit = false;
        for (int32_t r = debutRun; r <= g.FinZone() && !interdit; ++r) {
          const int32_t code = b.fenetre.codeLigneLettres(r);
          interdit = code == kCodePiste || code == kCodeArmature;
        }
        if (debutRun > g.FinZone()) {
          marquer(index, t[610]);
          ajouterStatut("error");
        } else if (interdit) {
          marquer(index, t[611]);
          ajouterStatut("error");
        } else {
          for (int64_t k = 0; k < n && !pleine_; ++k) {
            g.selectionner(g.DebutZone(), g.FinZone());
            touche(kCopie);
          }
        }
      }
      i = fin;
    } else {
      marquer(index, "error");
      ajouterStatut("error");
    }
    // A note or bar line refused for want of a key signature: K#0, then the
    // same character again.
    if (g.DerniereValeur() == "SansK") {
      touche(kArmature);
      if (g.DebutZone() == s.LigneCourante) g.setDebutZone(g.DebutZone() + 1);
      g.setEcrireAuCurseur(false);
      g.setDerniereValeur("");
      ajouterStatut("SansK");
      if (c != 'k') i = debut;
    }
    if (pleine_) return arreter();
  }
}

}  // namespace notepad
