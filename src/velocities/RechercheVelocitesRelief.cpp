// F11, a relative accent over a chord, an arpeggio or a selection; the
// keyboard and track switch rows of J.
#include <algorithm>
#include <array>
#include <string_view>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "velocities/RechercheVelocites.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace {

constexpr int32_t kToutesPistes = 255;

bool contient(const std::string& texte, std::string_view mot) { return texte.find(mot) != std::string::npos; }
bool contientUn(const std::string& texte, std::initializer_list<std::string_view> mots) {
  return std::any_of(mots.begin(), mots.end(), [&](std::string_view m) { return contient(texte, m); });
}

// A note of the table: not a note-off, not a bar line, a pitch above 0.
bool ligneNote(const tl::TableGrille& t, int32_t r) {
  const std::string& fct = t.get(r, 2);
  return tl::Val(fct) == 0 && !tl::startsWithTrimmed(fct, "F1E") && tl::Val(t.get(r, 3)) > 0;
}

// The mark of row r ("" beyond the mark list).
const std::string& marqueDe(const tl::Song& s, int32_t r) {
  static const std::string vide;
  return r >= 0 && static_cast<size_t>(r) < s.MarquesLigne.size() ? s.MarquesLigne[static_cast<size_t>(r)] : vide;
}

// The arpeggio zone below `depuis`: the walk down to the first row whose
// mark holds an end mark, then up to the nearest start mark above it.
struct Zone {
  bool prise = false;
  bool debutRencontre = false;  // a start mark came before any end mark
  int32_t arret = 0;            // the row where the walk down stopped
  int32_t debut = 0, fin = 0;
};
Zone chercherZone(const tl::Song& s, int32_t depuis, std::initializer_list<std::string_view> fins,
                  std::initializer_list<std::string_view> debuts) {
  Zone z;
  int32_t r = depuis;
  while (r <= s.NbreLignes && !contientUn(marqueDe(s, r), fins)) {
    if (contientUn(marqueDe(s, r), debuts)) {
      z.debutRencontre = true;
      break;
    }
    ++r;
  }
  z.arret = r;
  if (z.debutRencontre || r > s.NbreLignes) return z;
  int32_t d = r - 1;
  while (d >= 1 && !contientUn(marqueDe(s, d), debuts)) --d;
  if (d > 1) {
    z.prise = true;
    z.debut = d;
    z.fin = r;
  }
  return z;
}

}  // namespace

// --- F11 -----------------------------------------------------------------------------

void RechercheVelocites::relief(int shift) {
  (void)shift;  // every shift state does the same
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  tl::TableGrille& t = s.table;
  grid::WorkGrid& g = v_.grille;
  grid::GridKeys& k = v_.touchesGrille;
  const int32_t n = s.NbreLignes;

  int32_t debut = std::min(g.AncreSelection(), g.BoutSelection());
  int32_t fin = std::max(g.AncreSelection(), g.BoutSelection());
  s.ColonneCurseur = 4;
  const bool plusieurs = fin > debut;
  if (plusieurs) {
    s.PisteCourante = 0;
  } else {
    // The time slice of the row: the rows after the last onset above it, up
    // to the row that carries the time to the next onset.
    int32_t r = debut - 1;
    while (r > 1 && tl::Val(t.get(r, 5)) <= 0) --r;
    debut = std::max(r, 1) + 1;
    fin = debut;
    while (fin <= n && tl::Val(t.get(fin, 5)) <= 0) ++fin;
    s.PisteCourante = kToutesPistes;
  }
  if (plusieurs) {
    const std::string piste = a.svc.dialogs.input(a.texts[85], a.texts[86], "");
    if (tl::trim(piste).empty()) {
      a.svc.dialogs.beep();
      return;
    }
    s.PisteCourante = tl::ValInt(piste);
    if (s.PisteCourante == 0) s.PisteCourante = kToutesPistes;
  }
  const int32_t decalage = tl::ValInt(a.svc.dialogs.input(a.texts[87], a.texts[88], ""));
  if (decalage == 0) {
    a.svc.dialogs.beep();
    return;
  }
  v_.etat.DecalageVelo = decalage;

  if (s.PisteCourante == kToutesPistes) {
    Zone z = chercherZone(s, fin, {"f", "k"}, {"u", "@"});
    if (!z.prise && !z.debutRencontre) z = chercherZone(s, z.arret, {"ft", "fh"}, {"uh"});
    if (z.prise) {
      v_.etat.DebutZone = z.debut;
      v_.etat.FinZone = z.fin;
      debut = z.debut + 1;
      fin = z.fin;
    }
    s.Modifie = true;
    // The melody track, spared when a single chord is accented.
    int32_t melodie = -1;
    if (!z.prise && !plusieurs) {
      for (int32_t r = 1; r <= n; ++r) {
        const std::string_view f = tl::trim(t.get(r, 2));
        if (f == "FM" || f == "FM+") {
          melodie = tl::ValInt(t.get(r, 1));
          break;
        }
      }
    }
    for (int32_t r = std::max(debut, 1); r <= std::min(fin, n); ++r) {
      if (!ligneNote(t, r)) continue;
      if (z.prise && !contientUn(marqueDe(s, r), {"pg", "so", "f", "k"})) continue;
      if (melodie >= 0 && tl::ValInt(t.get(r, 1)) == melodie) continue;
      t.set(r, 4, std::to_string(tl::ValInt(t.get(r, 4)) + decalage));
    }
    s.ColonneCurseur = 6;
    k.setModeVeloParNote(false);
    g.setSelectionActive(false);
    g.setEtatMaj(0);
  } else {
    // One track: the key interpreter writes note by note.
    k.choisirLignes(debut, fin);
    plat::Control& m1 = a.form.ctl("lblMessage1");
    m1.caption = a.texts[89] + std::to_string(s.PisteCourante);
    m1.visible = true;
    if (g.partitionVisible()) a.form.ctl("lblLabel", 0).visible = false;
    k.setModeVeloParNote(true);
  }
  g.Positionner(int32_t(s.LigneCurseur));
  g.ports().window->Situation(s.LigneCurseur);
  g.retenirLigne(s.LigneCurseur);
}

// --- J ---------------------------------------------------------------------------------

void RechercheVelocites::insererLigneVide() {
  tl::Song& s = v_.app.song;
  const int32_t x = std::max(s.LigneCurseur, 1);
  v_.pedales.Inserer_Tempo();
  v_.commandes.referencesApresInsertion(x);
}

void RechercheVelocites::toucheJ() {
  app::Context& a = v_.app;
  if (a.screen.EcranCourant != app::EcranVelocites) return;
  tl::Song& s = a.song;
  tl::TableGrille& t = s.table;
  const std::array<std::string, 257>& liste = v_.etat.ListeSigneEgal;
  const std::string fct(tl::trim(t.get(s.LigneCurseur, 2)));
  const bool bascule = fct.rfind('#', 0) == 0;

  if (bascule && contient(fct, "=")) {
    // The next keyboard code of the cycle, back to the first after the last.
    size_t i = 1;
    while (i < liste.size() && !liste[i].empty() && liste[i] != fct) ++i;
    const bool premiere = i + 1 >= liste.size() || liste[i].empty() || liste[i + 1].empty();
    t.set(s.LigneCurseur, 2, premiere ? liste[1] : liste[i + 1]);
  } else if (bascule && contient(fct, "->")) {
    const std::string reponse = a.svc.dialogs.input(a.texts[1115], "", "");
    if (tl::trim(reponse).empty()) return;  // Cancel keeps the row
    const int32_t source = tl::ValInt(reponse);
    const size_t barre = reponse.find('/');
    const int32_t cible = source == 0 || barre == std::string::npos ? 0 : tl::ValInt(reponse.substr(barre + 1));
    bool connue = false;
    for (int32_t r = 1; r <= s.NbreLignes && !connue && source > 0; ++r) connue = tl::ValInt(t.get(r, 1)) == source;
    if (!connue) {
      a.svc.dialogs.message(a.texts[1116] + std::to_string(source) + a.texts[1117], plat::Buttons::OK, "");
      return;
    }
    t.set(s.LigneCurseur, 2, "#" + std::to_string(source) + "->" + std::to_string(cible));
  } else {
    // Two rows above the cursor: a keyboard code, then a track switch.
    const int32_t x = std::clamp(s.LigneCurseur, 1, s.NbreLignes + 1);
    s.LigneCurseur = x;
    insererLigneVide();
    insererLigneVide();
    t.set(x, 2, liste[1]);
    t.set(x + 1, 2, "#1->2");
    s.LigneCurseur = x + 1;
    a.form.ctl("lblMax").caption = v_.grille.ligneCompteurs();
  }
  s.Modifie = true;
  int32_t ligne = s.LigneCurseur;
  v_.grille.Positionner(ligne);
  v_.grille.ports().window->Situation(ligne);
  ligne = s.LigneCurseur;
  v_.pedales.VerifierToutGesloten(ligne);
}

void RechercheVelocites::ligneBasculeSuivante() {
  tl::Song& s = v_.app.song;
  int32_t r = std::max(s.LigneCurseur, 0) + 1;
  while (r < s.NbreLignes) {
    const std::string_view f = tl::trim(s.table.get(r, 2));
    if (!f.empty() && f[0] == '#' && f.find('=') != std::string_view::npos) break;
    ++r;
  }
  r = std::max(std::min(r, s.NbreLignes), 1);
  v_.grille.Positionner(r);
  v_.grille.ports().window->Situation(r);
  v_.pedales.VerifierToutGesloten(r);
}

void RechercheVelocites::aideDeuxClaviers() {
  app::Context& a = v_.app;
  a.svc.dialogs.message(a.texts[1103], plat::Buttons::OK, a.texts[1104]);
  a.svc.dialogs.message(a.texts[1105], plat::Buttons::OK, a.texts[1104]);
}

}  // namespace velocities
