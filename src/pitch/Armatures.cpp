// Key signatures and accidentals of the letters screen: the K rows, the
// check that a track has one, the key signature and the accidental carried
// in the bar applied to a letter, the accidental keys F5-F9, and the
// re-labelling of the notes after a changed K row.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "context/Context.h"
#include "common/NoteNames.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "pitch/Portee.h"
#include "pitch/TouchesKeyPC.h"

namespace pitch {

namespace {

// Natural pitch classes in the order the key signature alters them.
constexpr int kOrdreDieses[7] = {5, 0, 7, 2, 9, 4, 11};
constexpr int kOrdreBemols[7] = {11, 4, 9, 2, 7, 0, 5};
// The same classes once raised or lowered.
constexpr int kDiesees[7] = {6, 1, 8, 3, 10, 5, 0};
constexpr int kBemolisees[7] = {10, 3, 8, 1, 6, 11, 4};

int classe(int32_t h) { return ((h % 12) + 12) % 12; }

bool parmi(const int (&liste)[7], int n, int c) {
  for (int k = 0; k < n && k < 7; ++k)
    if (liste[k] == c) return true;
  return false;
}

// Semitones a key signature adds to a natural pitch class.
int32_t decalageArmature(int32_t armature, int c) {
  if (armature >= 1 && armature <= 7 && parmi(kOrdreDieses, armature, c)) return 1;
  if (armature <= -1 && armature >= -7 && parmi(kOrdreBemols, -armature, c)) return -1;
  return 0;
}

bool ligneK(int32_t h) { return h == CodeArmature || h == CodeArmatureEnAttente; }

std::string texteArmature(int32_t v) { return v >= 0 ? "K#" + std::to_string(v) : "Kb" + std::to_string(-v); }

}  // namespace

void TouchesKeyPC::Alterer(int32_t y) {
  if (app_.screen.EcranCourant != app::EcranKeyPCNotes) return;
  etat_.HauteurNoteEnCours += decalageArmature(etat_.ArmatureCourante, classe(y));
}

int32_t TouchesKeyPC::AlterationLocale(int32_t ligne) {
  const EntreesKeyPC& en = etat_.entrees;
  auto H = [&](int32_t i) { return valeur(en.HauteurEvenement, i); };
  auto A = [&](int32_t i) { return valeur(en.ArmaturesNotesPage, i); };
  int32_t i = ligne + 1;
  while (i >= 2 && H(i) != CodeBarreMesure && H(i) != CodeNouvellePiste) {
    const int32_t c = i - 1;
    i = c;
    if (etat_.HauteurNoteEnCours == H(c) - A(c)) break;
  }
  const int32_t h = H(i);
  return h >= 1 && h <= 127 ? A(i) : 0;
}

bool TouchesKeyPC::VerifK() {
  tl::Song& s = app_.song;
  const EntreesKeyPC& en = etat_.entrees;
  int32_t i = std::min(s.NbreLignes, en.taille());
  while (i > 1) {
    const int32_t h = en.HauteurEvenement[static_cast<size_t>(i)];
    if (h > 0 || ligneK(h) || h == CodeNouvellePiste) break;
    --i;
  }
  if (i > 1 && en.HauteurEvenement[static_cast<size_t>(i)] != CodeNouvellePiste) {
    grille_.setEcrireAuCurseur(false);
    return true;
  }
  if (app_.ModeBlocNotes || touches_.BlocNotesListeActive()) grille_.setDerniereValeur("SansK");
  else app_.svc.dialogs.message(app_.texts[504], plat::Buttons::OK, app_.texts[505]);
  grille_.setEcrireAuCurseur(true);
  return false;
}

void TouchesKeyPC::toucheK() {
  tl::Song& s = app_.song;
  EntreesKeyPC& en = etat_.entrees;
  const int32_t r = s.LigneCurseur;
  if (s.LigneCourante == s.NbreLignes || r < 2 || r > s.NbreLignes) {
    // At the end (a K row is never put before the track's "P").
    const int32_t k = ajouterLigne("K#0");
    en.HauteurEvenement[static_cast<size_t>(k)] = CodeArmature;
    etat_.ArmatureCourante = 0;
    return;
  }
  const int32_t n = s.NbreLignes;
  en.assurer(n + 1);
  tl::AssurerCapacite(s.table, s.PaliersCapacite, n + 1);
  // Inside a chord: the whole chord loses its marks.
  const int32_t m = en.VelociteEvenement[static_cast<size_t>(r)];
  if (m <= AccordNonHomogeneA && m >= AccordEnCours && en.VelociteEvenement[static_cast<size_t>(r - 1)] == m) {
    int32_t debut = r, fin = r;
    while (debut > 1 && en.VelociteEvenement[static_cast<size_t>(debut - 1)] == m) --debut;
    while (fin < n && en.VelociteEvenement[static_cast<size_t>(fin + 1)] == m) ++fin;
    for (int32_t i = debut; i <= fin; ++i) {
      en.VelociteEvenement[static_cast<size_t>(i)] = 0;
      s.table.set(i, 2, "");
    }
  }
  // Rows r..n move down by one.
  for (auto tableau : EntreesKeyPC::kTableaux) {
    std::vector<int32_t>& v = en.*tableau;
    std::copy_backward(v.begin() + r, v.begin() + n + 1, v.begin() + n + 2);
  }
  en.effacerLigne(r);
  for (int32_t i = n; i >= r; --i) {
    s.table.set(i + 1, 1, s.table.get(i, 1));
    s.table.set(i + 1, 2, s.table.get(i, 2));
  }
  s.table.set(n + 1, 0, std::to_string(n + 1));
  s.table.set(r, 1, "K#0");
  s.table.set(r, 2, "");
  en.HauteurEvenement[static_cast<size_t>(r)] = CodeArmatureEnAttente;
  if (etat_.LigneArmatureChangee >= r) ++etat_.LigneArmatureChangee;
  if (etat_.PlageF12Fin >= r) etat_.PlageF12Debut = etat_.PlageF12Fin = 0;
  s.NbreLignes = s.LigneCourante = n + 1;
  etat_.NbreEntreesKeyPC = s.NbreLignes;
  s.Modifie = true;
  etat_.ArmatureAppliquee = true;
}

void TouchesKeyPC::plusMoinsArmature(bool plus) {
  tl::Song& s = app_.song;
  EntreesKeyPC& en = etat_.entrees;
  const int32_t r = s.LigneCurseur;
  en.assurer(r);
  const int32_t avant = en.VelociteEvenement[static_cast<size_t>(r)];
  // The key signature the notes after a K row were typed with, kept until
  // they are labelled again.
  if (en.HauteurEvenement[static_cast<size_t>(r)] == CodeArmature && etat_.LigneArmatureChangee != r) {
    etat_.LigneArmatureChangee = r;
    etat_.ArmatureAvantChangement = avant;
  }
  etat_.ArmatureAppliquee = true;
  const int32_t v = plus ? std::min(avant + 1, 7) : std::max(avant - 1, -7);
  if (v != avant) {
    en.VelociteEvenement[static_cast<size_t>(r)] = v;
    s.table.set(r, 1, texteArmature(v));
    s.Modifie = true;
  }
  etat_.ArmatureCourante = v;
  grille_.setNomsBemols(v < 0);
  grille_.Positionner(int32_t{r});
}

void TouchesKeyPC::toucheAlteration(int& keyCode) {
  tl::Song& s = app_.song;
  EntreesKeyPC& en = etat_.entrees;
  const int32_t r = s.LigneCurseur;
  const int32_t h = valeur(en.HauteurEvenement, r);
  if (s.ColonneCurseur != 1 || h < 1 || h > 127) return;
  const int32_t b = h - en.ArmaturesNotesPage[static_cast<size_t>(r)];
  const int32_t n = etat_.ArmatureCourante;
  const bool hausse = n >= 1 && n <= 7 && parmi(kDiesees, n, classe(b));
  const bool baisse = n <= -1 && n >= -7 && parmi(kBemolisees, -n, classe(b));
  // Rows: F5 flat, F6 sharp, F7 double sharp, F8 double flat, F9 natural;
  // columns: raised by the key signature, lowered by it, neither.
  static constexpr int32_t kTable[5][3] = {{-2, 0, -1}, {0, 2, 1}, {1, 3, 2}, {-3, -1, -2}, {-1, 1, 0}};
  const int touche = keyCode - plat::vk::F5;
  const int32_t alteration = kTable[touche][hausse ? 0 : baisse ? 1 : 2];
  const int32_t p = b + alteration;
  const BornesClef bornes = bornesClef();
  if (p >= bornes.haute || p <= bornes.basse) {
    keyCode = 0;
    return;
  }
  en.ArmaturesNotesPage[static_cast<size_t>(r)] = alteration;
  int32_t& code = en.AlterationsNotesPage[static_cast<size_t>(r)];
  code = (touche + 1) * 1000 + code % 1000;
  etat_.HauteurNoteEnCours = p;
  std::string label = "incrementer";
  int32_t note = p;
  grille_.NoteString(note, label);
  s.Modifie = true;
  if (!app_.ModeBlocNotes) {
    portee_.AfficherBouleKeyPC(r, "nouveau");
    SonnerNoteKeyPC();
    grille_.Positionner(int32_t{r});
  }
  en.HauteurEvenement[static_cast<size_t>(r)] = p;
  if (!app_.ModeBlocNotes) grille_.Fg2(0).SetFocus();
}

void TouchesKeyPC::quitterLigneK(int32_t e) {
  tl::Song& s = app_.song;
  EntreesKeyPC& en = etat_.entrees;
  const int32_t n = std::min(s.NbreLignes, en.taille());
  if (e < 1 || e > n || !ligneK(en.HauteurEvenement[static_cast<size_t>(e)])) return;
  // Only when rows follow it (the grid's Positionner makes LigneCourante
  // the cursor row here, so the entry's last row bounds the range).
  if (e >= n || app_.ModeBlocNotes || !etat_.ArmatureAppliquee) return;
  etat_.ArmatureAppliquee = false;
  auto H = [&](int32_t i) -> int32_t& { return en.HauteurEvenement[static_cast<size_t>(i)]; };

  // The key signature the notes were typed with.
  int32_t ancienne = 0;
  if (H(e) == CodeArmatureEnAttente) {
    H(e) = CodeArmature;
    for (int32_t i = e - 1; i >= 1; --i) {
      if (H(i) == CodeArmature) {
        ancienne = en.VelociteEvenement[static_cast<size_t>(i)];
        break;
      }
      if (H(i) == CodeNouvellePiste) break;
    }
  } else if (etat_.LigneArmatureChangee == e) {
    ancienne = etat_.ArmatureAvantChangement;
  } else {
    ancienne = en.VelociteEvenement[static_cast<size_t>(e)];
  }
  etat_.LigneArmatureChangee = 0;
  ancienne = std::clamp<int32_t>(ancienne, -7, 7);
  // The notes it governs: up to the next K row, track start or the last row.
  int32_t f = e + 1;
  while (f <= n && H(f) != CodeArmature && H(f) != CodeNouvellePiste) ++f;

  // Back to the letters: no accidental, no key signature.
  std::vector<int32_t> avant;
  avant.reserve(static_cast<size_t>(f - e));
  for (int32_t i = e; i < f; ++i) {
    avant.push_back(H(i));
    if (H(i) < 1) continue;
    const int32_t p = H(i) - en.ArmaturesNotesPage[static_cast<size_t>(i)];
    en.ArmaturesNotesPage[static_cast<size_t>(i)] = 0;
    const int c = classe(p);
    int32_t nat = p;
    for (int k = 0; k < 7; ++k) {
      if (ancienne > k && kDiesees[k] == c) nat = p - 1;
      if (-ancienne > k && kBemolisees[k] == c) nat = p + 1;
    }
    H(i) = nat;
  }

  // Each note again as if typed: key signature, accidental carried in the
  // bar, then its accidental key, silently.
  etat_.ArmatureCourante = en.VelociteEvenement[static_cast<size_t>(e)];
  const int32_t curseur = s.LigneCurseur, courante = s.LigneCourante, colonne = s.ColonneCurseur;
  const bool mode = app_.ModeBlocNotes;
  app_.ModeBlocNotes = true;
  s.ColonneCurseur = 1;
  for (int32_t i = e; i < f; ++i) {
    if (H(i) < 1) continue;
    etat_.HauteurNoteEnCours = H(i);
    Alterer(H(i));
    const int32_t alteration = AlterationLocale(i - 1);
    etat_.HauteurNoteEnCours += alteration;
    en.ArmaturesNotesPage[static_cast<size_t>(i)] = alteration;
    H(i) = etat_.HauteurNoteEnCours;
    const std::string label = tl::libelleNote(H(i), grille_.NomsLettres(), grille_.NomsBemols());
    if (s.table.get(i, 1) != label) s.table.set(i, 1, label);
    const int32_t code = en.AlterationsNotesPage[static_cast<size_t>(i)] / 1000;
    if (code >= 1 && code <= 5) {
      s.LigneCurseur = i;
      int touche = plat::vk::F5 + code - 1;
      toucheAlteration(touche);
    }
  }
  app_.ModeBlocNotes = mode;
  for (int32_t i = e; i < f; ++i)
    if (H(i) != avant[static_cast<size_t>(i - e)]) s.Modifie = true;
  s.LigneCurseur = curseur;
  s.LigneCourante = courante;
  s.ColonneCurseur = colonne;
}

}  // namespace pitch
