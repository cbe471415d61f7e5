/*
 * Compares the time signature of one bar across all tracks and runs the keyboard search for time
 * and key signatures. For the comparison, the table is cut into tracks, the cursor's bar is
 * identified by its bar-line label, and the same label is looked up in each track. The outcome is
 * kept in `mesures`, which the track dialog receives. The search keeps no state of its own beyond
 * the current screen and the cursor row: `sortie` decides first whether a key leaves the mode,
 * then `commandes` acts if the screen is still the search.
 */
#include "durations/SignaturesPistes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/Cellules.h"
#include "durations/Durees.h"
#include "durations/TouchesStructure.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"

namespace durations {

namespace vk = plat::vk;

namespace {

// Stricter than estMouK: the whole trimmed cell must be "M", whereas the search also accepts cells
// that merely begin with "M" or "K".
bool estSignature(std::string_view c1) { return tl::trim(c1) == "M"; }
// A time or key signature row: column 1 begins with "M" or "K" after its
// leading blanks.
bool estMouK(std::string_view c1) { return tl::startsWithTrimmed(c1, "M") || tl::startsWithTrimmed(c1, "K"); }

// Numerator and denominator of "n/d".
void lireSignature(const std::string& c2, int& numerateur, int& denominateur) {
  // "6/8" gives 6 and 8; without a slash the denominator is 0.
  numerateur = tl::ValInt(c2);
  const size_t barre = c2.find('/');
  denominateur = barre == std::string::npos ? 0 : tl::ValInt(std::string_view(c2).substr(barre + 1));
}

}  // namespace

SignaturesPistes::SignaturesPistes(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
                                   TouchesStructure& structure)
    : app_(app), durees_(durees), grille_(grille), touches_(touches), structure_(structure) {}

const std::string& SignaturesPistes::col(int32_t r, int c) const { return app_.song.table.get(r, c); }

// With track starts at rows 2 and 40 and 80 rows in the table, the list is {0, 2, 40, 81}. Entry 2
// then covers rows 2 to 39 and entry 3 rows 40 to 80, so loops over tracks run from 2 to size - 1.
// The final N + 1 gives the last track an end like the others.
void SignaturesPistes::debutsPistes() {
  const tl::Song& s = app_.song;
  LignesDebutPiste.assign(1, 0);
  const tl::RowIndex& genres = s.rowKinds();
  for (int32_t r = genres.firstAtOrAfter(tl::Song::kTrackStart, 1); r >= 1 && r <= s.NbreLignes;
       r = genres.firstAtOrAfter(tl::Song::kTrackStart, r + 1))
    LignesDebutPiste.push_back(r);
  LignesDebutPiste.push_back(s.NbreLignes + 1);
  mesures = MesuresPisteur{};
}

// `label` must come trimmed, as labelMesure returns it, because only the cell is trimmed here. The
// first match in the track wins; 0 can mean "none" since rows start at 1.
int32_t SignaturesPistes::barreDePiste(int k, const std::string& label) const {
  const int32_t debut = LignesDebutPiste[static_cast<size_t>(k - 1)], fin = LignesDebutPiste[static_cast<size_t>(k)];
  for (int32_t r = debut; r < fin; ++r)
    if (estBarre(col(r, 1)) && tl::trim(col(r, 2)) == label) return r;
  return 0;
}

// An empty result is ambiguous on its own: `barre` tells a bar line without a label from a row
// that has no bar line above it in its track.
std::string SignaturesPistes::labelMesure(int32_t ligne, bool& barre) const {
  int32_t r = ligne;
  while (r > 1 && !estBarre(col(r, 1)) && !estPiste(col(r, 1))) --r;
  barre = estBarre(col(r, 1));
  return barre ? std::string(tl::trim(col(r, 2))) : std::string();
}

bool SignaturesPistes::f7() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  if (!estSignature(col(s.LigneCurseur, 1))) return false;
  // Fixes the row that both branches work from; they read LigneCourante, not the cursor, to find
  // the bar.
  s.LigneCourante = s.LigneCurseur;
  a.svc.dialogs.message(a.texts[903], plat::Buttons::OK, a.texts[754]);
  mesures = MesuresPisteur{};
  mesures.NbreMesuresPisteur = 0;
  const std::string& c3 = col(s.LigneCourante, 3);
  // A positive number with a slash in column 3 is a signature kept from an adaptation. Only then
  // is the undo offered; answering No falls through to the comparison.
  if (tl::Val(c3) > 0 && c3.find('/') != std::string::npos &&
      a.svc.dialogs.message(a.texts[755], plat::Buttons::YesNo, a.texts[754]) == plat::Answer::Yes)
    defaireAdaptation();
  else
    comparer();
  return true;
}

void SignaturesPistes::defaireAdaptation() {
  tl::Song& s = app_.song;
  debutsPistes();
  const int n = static_cast<int>(LignesDebutPiste.size()) - 1;
  // The time-signature rows of that bar in every track.
  std::vector<int32_t> lignes(static_cast<size_t>(n) + 1, 0);
  bool barre = false;
  const std::string label = labelMesure(s.LigneCourante, barre);
  for (int k = 2; k <= n; ++k) {
    const int32_t fin = LignesDebutPiste[static_cast<size_t>(k)];
    int32_t& ligne = lignes[static_cast<size_t>(k)];
    // A track without that bar keeps row 0 and is passed over below. Within a bar the first
    // signature counts, but before the first bar line the last one does, as it is the one in force
    // when that bar line is reached.
    if (barre) {
      const int32_t b = barreDePiste(k, label);
      if (b == 0) continue;
      for (int32_t r = b + 1; r < fin && !estBarre(col(r, 1)); ++r)
        if (estSignature(col(r, 1))) {
          ligne = r;
          break;
        }
    } else {
      // Before the track's first bar line: the last signature there.
      for (int32_t r = LignesDebutPiste[static_cast<size_t>(k - 1)] + 1; r < fin && !estBarre(col(r, 1)); ++r)
        if (estSignature(col(r, 1))) ligne = r;
    }
  }
  // The signatures an adaptation kept in column 3 come back to column 2.
  bool change = false;
  for (int k = 2; k <= n; ++k) {
    const int32_t r = lignes[static_cast<size_t>(k)];
    // For a row with "3/4" in column 2 and "6/8" in column 3, column 2 becomes "6/8" and column 3
    // empty, so a second undo finds nothing to restore.
    if (r <= 0 || col(r, 3).empty()) continue;
    s.table.set(r, 2, col(r, 3));
    s.table.set(r, 3, "");
    change = true;
  }
  mesures.LignesMesurePisteur = lignes;
  mesures.NumerateursPisteur.assign(lignes.size(), 0);
  mesures.DenominateursPisteur.assign(lignes.size(), 0);
  mesures.NbreMesuresPisteur = n;
  // `mesures` is filled even without a change, but the song is marked modified and the grid
  // redrawn only when a signature came back.
  if (!change) return;
  s.Modifie = true;
  grille_.Positionner(int32_t(s.LigneCurseur));
}

void SignaturesPistes::comparer() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  debutsPistes();
  const int n = static_cast<int>(LignesDebutPiste.size()) - 1;
  int cases = 0;
  // The first boundary beyond the cursor gives its track, counted from 1: with {0, 2, 40, 81} and
  // row 50, k stops at 3 and `cases` is 2.
  for (int k = 1; k <= n; ++k)
    if (LignesDebutPiste[static_cast<size_t>(k)] > s.LigneCourante) {
      cases = k - 1;
      break;
    }
  bool barre = false;
  const std::string label = labelMesure(s.LigneCourante, barre);
  MesuresPisteur m;
  m.PisteCurseurMesures = cases;
  bool sansSignature = false;
  for (int k = 2; k <= n && !sansSignature; ++k) {
    const int32_t debut = LignesDebutPiste[static_cast<size_t>(k - 1)], fin = LignesDebutPiste[static_cast<size_t>(k)];
    const int32_t depart = barre ? barreDePiste(k, label) : debut;
    // `trouvee` is the row whose signature is read, `ligne` what is recorded for the dialog. They
    // differ when the signature stands before the bar line: a bar line at row 30 with its
    // signature at row 28 records -30, and the sign tells the two cases apart.
    int32_t trouvee = 0, ligne = 0;
    if (depart > 0) {
      // In the bar: down to its next bar line.
      for (int32_t r = depart + 1; r < fin && !estBarre(col(r, 1)); ++r)
        if (estSignature(col(r, 1))) {
          trouvee = ligne = r;
          break;
        }
      // Just before the bar line, in its track.
      if (trouvee == 0 && barre)
        for (int32_t r = depart - 1; r > debut; --r) {
          const std::string& c1 = col(r, 1);
          if (estSignature(c1)) {
            trouvee = r;
            ligne = -depart;
          }
          if (trouvee != 0 || estBarre(c1) || estPiste(c1)) break;
        }
    }
    // One track without a signature for this bar, or without the bar, ends the whole comparison
    // with a message; `mesures` then stays empty, as debutsPistes left it.
    if (trouvee == 0) {
      sansSignature = true;
      break;
    }
    int numerateur = 0, denominateur = 0;
    lireSignature(col(trouvee, 2), numerateur, denominateur);
    m.ajouter(ligne, numerateur, denominateur);
  }
  if (sansSignature) {
    a.svc.dialogs.message(a.texts[756], plat::Buttons::OK, a.texts[754]);
    return;
  }
  m.NbreMesuresPisteur = n;
  mesures = m;
  bool differentes = false;
  // Each track is held against entry 2, the first track. Numerator and denominator are compared
  // separately, so 3/4 and 6/8 count as different although both last 720 ticks.
  for (int k = 3; k <= m.NbreMesuresPisteur; ++k)
    differentes = differentes || m.NumerateursPisteur[static_cast<size_t>(k)] != m.NumerateursPisteur[2] ||
                  m.DenominateursPisteur[static_cast<size_t>(k)] != m.DenominateursPisteur[2];
  if (!differentes) {
    a.svc.dialogs.message(a.texts[757], plat::Buttons::OK, a.texts[754]);
    return;
  }
  // Back to the screen F7 was typed on (the durations screen, or its
  // search of signatures) once the dialog closes.
  const int ecran = a.screen.EcranCourant == app::EcranRechercheMK ? app::EcranRechercheMK : app::EcranDurees;
  a.screen.set(app::EcranMesuresDifferentes);
  const bool recrites = structure_.dialoguePistes->mesuresDifferentes(mesures);
  a.screen.set(ecran);
  if (recrites) grille_.Positionner(int32_t(s.LigneCurseur));
}

// --- The search of time and key signatures (screen 53) ----------------------

void SignaturesPistes::entrerRecherche() {
  app::Context& a = app_;
  a.screen.set(app::EcranRechercheMK);
  a.svc.dialogs.message(a.texts[894], plat::Buttons::OK, a.texts[895]);
}

bool SignaturesPistes::sortie(int keyCode, int shift) {
  (void)shift;
  app::Context& a = app_;
  // On a signature row with no extended selection no key leaves the mode here; Escape is then
  // handled by `commandes`. Elsewhere only the keys listed below stay, so Escape or a letter such
  // as A returns to the durations screen at once.
  if (grille_.AncreSelection() == grille_.BoutSelection() && estMouK(col(a.song.LigneCurseur, 1))) return false;
  const bool reste = keyCode == vk::F9 || keyCode == vk::Shift || keyCode == vk::Control || keyCode == vk::Menu ||
                     keyCode == vk::Space || keyCode == vk::PageUp || keyCode == vk::PageDown ||
                     (keyCode >= vk::Left && keyCode <= vk::Down) || keyCode == vk::Return || keyCode == 'K' ||
                     keyCode == 'M' || keyCode == vk::Add || keyCode == vk::Subtract ||
                     (keyCode >= '0' && keyCode <= '9') || (keyCode >= vk::Numpad0 && keyCode <= vk::Numpad9);
  if (reste) return false;
  a.screen.set(app::EcranDurees);
  return true;
}

void SignaturesPistes::aller(int32_t ligne) {
  app::Context& a = app_;
  a.song.LigneCurseur = ligne;
  grille_.poserCurseur(ligne);
  // The grid is placed as on the durations screen.
  const int ecran = a.screen.EcranCourant;
  // The field is assigned directly, not through screen.set, because the change lasts just for the
  // placing of the grid and is undone right after.
  a.screen.EcranCourant = app::EcranDurees;
  grille_.Positionner(int32_t(ligne));
  a.screen.EcranCourant = ecran;
}

void SignaturesPistes::commandes(int keyCode, int shift) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  if (a.screen.EcranCourant != app::EcranRechercheMK) return;
  const int32_t N = s.NbreLignes;
  const int32_t LC = s.LigneCurseur;
  if (keyCode == vk::Escape) {
    a.screen.set(app::EcranDurees);
  } else if (keyCode == vk::Space) {
    // The same bar in the next track (after the last, the first).
    bool barre = false;
    const std::string label = labelMesure(LC, barre);
    int32_t r = LC + 1;
    while (r <= N && !tl::startsWithTrimmed(col(r, 1), "P")) ++r;
    if (r > N) r = 1;
    // Without a bar line above the cursor the move ends at the track start. Otherwise it goes down
    // to the bar line with the same label, an empty label accepting any bar line; row N ends the
    // scan when none matches.
    if (barre)
      while (r < N && !(estBarre(col(r, 1)) && (label.empty() || tl::trim(col(r, 2)) == label))) ++r;
    aller(r);
  } else if (keyCode == vk::F9 && shift == 0) {
    int32_t r = LC + 1;
    while (r < N && !estMouK(col(r, 1))) ++r;
    // When the cursor is already on the last row, r is N + 1 and the first test keeps that row
    // from being read. Finding nothing leads to the question: Yes restarts at row 1, No leaves the
    // search.
    if (r <= N && estMouK(col(r, 1))) {
      aller(r);
    } else if (a.svc.dialogs.message(a.texts[896], plat::Buttons::YesNo, a.texts[895]) == plat::Answer::Yes) {
      aller(1);
    } else {
      a.screen.set(app::EcranDurees);
    }
  } else if (keyCode == vk::F9 && shift == vk::ShiftMask) {
    auto remonter = [&](int32_t r) {
      while (r > 1 && !estMouK(col(r, 1)) && !tl::startsWithTrimmed(col(r, 1), "P")) --r;
      return std::max<int32_t>(r, 1);
    };
    // Going up also stops at track starts, which F9 going down does not. Row 1 counts as the top
    // and sends the search round from N - 1; from row 1 itself, r starts at 0 and is raised to 1,
    // so it wraps as well.
    int32_t r = remonter(LC - 1);
    if (r == 1) r = remonter(N - 1);
    aller(r);
  }
}

}  // namespace durations
