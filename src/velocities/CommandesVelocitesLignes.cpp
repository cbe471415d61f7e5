// Row insertion (F4) and deletion (F5) in the velocity table. Rows refer to
// one another by number (note-offs to their note-on, marks, the route's
// phrase starts): both commands keep these references on their rows.
#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "velocities/CommandesVelocites.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace {

bool chiffre(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool marquee(const std::string& m) { return !m.empty() && m != "0"; }

// PositionnerBloque cleared on every way out, an error included.
struct Debloquer {
  grid::WorkGrid& g;
  ~Debloquer() { g.setPositionnerBloque(false); }
};

// The number written at [debut, fin) of `m`, moved when above `seuil`; a
// number of more than nine digits is no row number.
void decalerNombre(std::string& m, size_t debut, size_t fin, int32_t seuil, int32_t delta) {
  if (fin - debut > 9) return;
  const int32_t n = tl::ValInt(std::string_view(m).substr(debut, fin - debut));
  if (n > seuil) m.replace(debut, fin - debut, std::to_string(static_cast<int64_t>(n) + delta));
}

}  // namespace

std::string decalerReferencesMarque(const std::string& marque, int32_t seuil, int32_t delta) {
  std::string m = marque;
  // The leading row number.
  size_t fin = 0;
  while (fin < m.size() && chiffre(m[fin])) ++fin;
  if (fin > 0) decalerNombre(m, 0, fin, seuil, delta);
  // Every "!" row "?" field.
  for (size_t i = m.find('!'); i != std::string::npos; i = m.find('!', i + 1)) {
    size_t j = i + 1;
    while (j < m.size() && chiffre(m[j])) ++j;
    if (j > i + 1 && j < m.size() && m[j] == '?') decalerNombre(m, i + 1, j, seuil, delta);
  }
  return m;
}

// --- Insertion ----------------------------------------------------------------------

void CommandesVelocites::referencesApresInsertion(int32_t x) {
  tl::Song& s = v_.app.song;
  const size_t n = std::min(static_cast<size_t>(std::max(s.NbreLignes, 0)) + 1, s.MarquesLigne.size());
  for (size_t r = 1; r < n; ++r)
    if (marquee(s.MarquesLigne[r])) s.MarquesLigne[r] = decalerReferencesMarque(s.MarquesLigne[r], x, 1);
  const size_t p = std::min(static_cast<size_t>(std::max(s.NbreParcours, 0)) + 1, s.DebutPhrases.size());
  for (size_t i = 1; i < p; ++i)
    if (s.DebutPhrases[i] >= x) ++s.DebutPhrases[i];
  s.Modifie = true;
}

void CommandesVelocites::insererLigne() {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  grid::WorkGrid& g = v_.grille;
  if (s.LigneCurseur > s.NbreLignes) return;
  plat::BusyCursor sablier(a.svc.dialogs);
  const int32_t x = std::max<int32_t>(s.LigneCurseur, 1);
  s.LigneCurseur = x;
  v_.pedales.Inserer_Tempo();
  referencesApresInsertion(x);
  g.ports().durations->Comptage();
  a.form.ctl("lblMax").caption = g.ligneCompteurs();
  s.ColonneCurseur = 1;
  g.Positionner(int32_t(x));
  g.retenirLigne(s.LigneCurseur);
  g.ports().window->Situation(x);
  s.ColonneCurseur = 1;
}

// --- Deletion -----------------------------------------------------------------------

void CommandesVelocites::supprimerLignes() {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  grid::WorkGrid& g = v_.grille;
  grid::GridKeys& k = v_.touchesGrille;
  plat::Dialogs& d = a.svc.dialogs;
  const app::Texts& t = a.texts;
  const Debloquer debloquer{g};

  if (g.AncreSelection() < 1 || g.BoutSelection() < 1) g.selectionnerLigne(s.LigneCurseur);
  const int32_t ancre = g.AncreSelection(), bout = g.BoutSelection();
  // Rows given by the caller: the range as set, no question.
  const bool plageDonnee = k.ValeurRelais() == -3322;
  if (!plageDonnee) {
    k.choisirLignes(std::min(ancre, bout), std::max(ancre, bout));
  }

  // The question, unless a cut or a procedure deletes.
  if (!k.drapeaux().CouperZone && !plageDonnee) {
    g.setPositionnerBloque(true);
    if (!k.ArpegeModifie()) {
      const std::string texte = ancre == bout ? t[76] + t[723] + std::to_string(ancre)
                                              : t[76] + t[724] + std::to_string(ancre) + t[725] + std::to_string(bout);
      if (d.message(texte, plat::Buttons::OKCancel, t[77]) != plat::Answer::OK) {
        g.setSelectionActive(false);
        rafraichirApresSuppression(ancre);
        return;
      }
    }
  }
  if (!plageDonnee && s.LigneCurseur > s.NbreLignes) {
    d.beep();
    rafraichirApresSuppression(ancre);
    return;
  }

  plat::BusyCursor sablier(d);
  int32_t debut = std::max<int32_t>(k.PremiereLigneSelection(), 1);
  int32_t fin = k.DerniereLigneSelection();
  if (debut > s.NbreLignes) {
    d.beep();
    v_.etat.LigneArpegeBlocNotes = "-1";
    v_.arpeges.RestaurerArpege();
    g.setPositionnerBloque(false);
    g.Positionner(int32_t(s.NbreLignes));
    g.retenirLigne(s.LigneCurseur);
    return;
  }
  fin = std::min(fin, s.NbreLignes);

  auto fct = [&](int32_t r) { return std::string(tl::trim(s.table.get(r, 2))); };
  const tl::TextesParLigne& marques = s.MarquesLigne;  // read only: the marks' version stays
  auto marque = [&](int32_t r) -> const std::string& {
    static const std::string vide;
    return static_cast<size_t>(r) < marques.size() ? marques[static_cast<size_t>(r)] : vide;
  };

  // A phrase start in the range drops the route, if the user agrees.
  for (int32_t r = debut; r <= fin; ++r) {
    const std::string f = fct(r);
    if (f != "FR" && f != "fs") continue;
    if (d.message(t[469], plat::Buttons::YesNo, t[468]) != plat::Answer::Yes) {
      g.setPositionnerBloque(false);
      g.Positionner(int32_t(r));
      g.retenirLigne(s.LigneCurseur);
      g.ports().window->Situation(s.LigneCurseur);
      return;
    }
    s.NbreParcours = 0;
    if (s.ListeParcours.size() > 1) s.ListeParcours[1].clear();
    if (s.DebutPhrases.size() > 1) s.DebutPhrases[1] = 0;
    break;
  }

  // Arpeggios: the older form starting after the range, then those inside it.
  auto ligneDuree = [&](int32_t r) { return tl::Val(s.table.get(r, 5)) > 0 && fct(r) != "FMes"; };
  auto supprimerArpegeEn = [&](int32_t r) {
    s.LigneCurseur = s.LigneCourante = r;
    v_.arpeges.SupprimerArpege();
  };
  {
    int32_t r = fin - 1;
    while (r > 1 && !ligneDuree(r)) --r;
    if (r >= debut && r <= fin - 1 && ligneDuree(r)) {
      int32_t q = fin + 1;
      while (q < s.NbreLignes && !ligneDuree(q)) ++q;
      if (q <= s.NbreLignes && marque(q).find("dh") != std::string::npos) supprimerArpegeEn(q);
    }
  }
  for (int32_t r = debut; r <= fin; ++r) {
    if (!marquee(marque(r))) continue;
    const std::string avant = marque(r);
    supprimerArpegeEn(r);
    // A removal refused or with nothing found is not asked again.
    if (marque(r) == avant) break;
  }
  g.setPositionnerBloque(!k.drapeaux().CouperZone && !plageDonnee);
  fin = std::min(fin, s.NbreLignes);
  if (fin < debut) {
    rafraichirApresSuppression(debut);
    return;
  }

  // The rows below move up.
  const int32_t nombre = fin - debut + 1;
  const int32_t n = s.NbreLignes;
  tl::TableGrille& tg = s.table;
  if (s.MarquesLigne.size() < static_cast<size_t>(n) + 1) s.MarquesLigne.resize(static_cast<size_t>(n) + 1);
  for (int32_t r = fin + 1; r <= n; ++r) {
    for (int c = 1; c <= 7; ++c) std::swap(tg.cell(r - nombre, c), tg.cell(r, c));
    std::swap(s.MarquesLigne[static_cast<size_t>(r - nombre)], s.MarquesLigne[static_cast<size_t>(r)]);
  }
  for (int32_t r = n - nombre + 1; r <= n; ++r) {
    for (int c = 0; c <= 7; ++c) tg.cell(r, c).clear();
    s.MarquesLigne[static_cast<size_t>(r)].clear();
  }
  s.NbreLignes = n - nombre;
  s.LigneCourante = debut;
  decalerReferencesSuppression(debut, fin);

  if (g.Fg2(0).Row() == g.Fg2(0).RowSel()) g.setSelectionActive(false);
  s.Modifie = true;
  s.LigneCourante = s.LigneCurseur = debut;
  g.poserCurseur(debut);
  rafraichirApresSuppression(debut);
}

// Note-offs, marks and phrase starts after rows debut..fin were deleted.
void CommandesVelocites::decalerReferencesSuppression(int32_t debut, int32_t fin) {
  tl::Song& s = v_.app.song;
  const int32_t nombre = fin - debut + 1;
  for (int32_t r = debut; r <= s.NbreLignes; ++r) {
    const std::string_view f = tl::trim(s.table.get(r, 2));
    if (f.empty() || !chiffre(f[0])) continue;
    const int32_t ref = tl::ValInt(f);
    // A note-off whose note-on was deleted gets a negative number: it no
    // longer counts as a note-off.
    if (ref > fin) s.table.set(r, 2, std::to_string(ref - nombre));
    else if (ref >= debut) s.table.set(r, 2, std::to_string(ref - debut - nombre - 2));
  }
  const size_t n = std::min(static_cast<size_t>(s.NbreLignes) + 1, s.MarquesLigne.size());
  for (size_t r = 1; r < n; ++r)
    if (marquee(s.MarquesLigne[r])) s.MarquesLigne[r] = decalerReferencesMarque(s.MarquesLigne[r], fin, -nombre);
  const size_t p = std::min(static_cast<size_t>(std::max(s.NbreParcours, 0)) + 1, s.DebutPhrases.size());
  for (size_t i = 1; i < p; ++i) {
    int32_t& e = s.DebutPhrases[i];
    // A start inside the deleted rows goes to the row that follows them.
    if (e >= debut) e = std::max(e - nombre, debut);
  }
}

void CommandesVelocites::rafraichirApresSuppression(int32_t debut) {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  grid::WorkGrid& g = v_.grille;
  s.LigneCurseur = debut;
  g.ports().durations->Comptage();
  a.form.ctl("lblMax").caption = g.ligneCompteurs();
  g.setPositionnerBloque(false);
  g.setGrilleOccupee(false);
  g.Positionner(int32_t(debut));
  g.retenirLigne(s.LigneCurseur);
  g.ports().window->Situation(debut);
  // The score pane turns to the bar of the first row kept.
  int32_t r = std::min(debut, s.NbreLignes);
  while (r > 1 && !tl::startsWithTrimmed(s.table.get(r, 2), "F1E")) --r;
  int32_t mesure = r >= 1 && tl::startsWithTrimmed(s.table.get(r, 2), "F1E") ? tl::ValInt(s.table.get(r, 3)) : 1;
  g.setPartitionAActualiser(true);
  g.ports().score->AfficherPartitionEnNMes(mesure);
}

}  // namespace velocities
