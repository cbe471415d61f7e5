// The bar merge of the Notepad durations import: each bar row of the
// Notepad grid against the next bar of the song table, first counted (the
// letters against the notes, moving as Enter does), then replayed (the old
// durations cleared, the new ones written or typed into the durations
// screen's own keys). The first disagreement stops the merge.
#include <algorithm>
#include <cmath>
#include <optional>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"
#include "notepad/BlocNotes.h"
#include "notepad/ImportDurees.h"
#include "notepad/TexteDurees.h"

namespace notepad {

namespace {

const std::string kVirgules = ",,,,,,,";

bool lettreDuree(char c) { return std::string_view("cdrtngqbxvz").find(c) != std::string_view::npos; }
bool lettreDureeOuJ(char c) { return c == 'j' || lettreDuree(c); }

// Half of v, halves to the even neighbour.
int32_t moitie(int32_t v) { return static_cast<int32_t>(tl::CLng(v / 2.0)); }

}  // namespace

void ImportDurees::VirguleSuivante(std::string& R, int32_t fin) {
  tl::Song& s = b_.app.song;
  grid::WorkGrid& g = b_.grille;
  if (s.LigneCourante >= s.NbreLignes) {
    R = "Trop";
    return;
  }
  b_.voix.FocusGrille = false;
  s.LigneCurseur = s.LigneCourante;
  for (int32_t garde = 0; garde <= s.NbreLignes + 1; ++garde) {
    const int32_t avant = s.LigneCurseur;
    g.ports().durations->Descendre();
    const int32_t r = g.LigneSuivante();
    const std::string_view c1 = tl::trimLeft(s.table.get(r, 1));
    if (r > s.NbreLignes || (c1.empty() || (c1[0] != 'M' && c1[0] != 'K'))) break;
    if (s.LigneCurseur <= avant) break;  // no move: never a hang
  }
  s.LigneCourante = g.LigneSuivante();
  R = s.LigneCourante > fin ? "Trop" : s.LigneCourante == fin ? "Sur Fin" : "OK";
}

void ImportDurees::fusion(int32_t depart) {
  BlocNotes& b = b_;
  app::Context& a = b.app;
  tl::Song& s = a.song;
  grid::WorkGrid& g = b.grille;
  g.setGrilleOccupee(true);
  g.EffacerRougePaint();
  a.TraitementEnCours = true;
  g.setGrilleOccupee(false);
  s.Modifie = true;
  finTexte_ = false;
  b.MessageBlocNotes.clear();
  const int32_t N = g.NbreLignesBlocNotes();
  auto col1 = [&s](int32_t r) -> const std::string& { return s.table.get(r, 1); };
  auto barre = [&](int32_t r) { return tl::startsWithTrimmed(col1(r), "!"); };
  auto commentaire = [&](int32_t r) {
    const std::string t = textePalm(r);
    return !t.empty() && t.front() == '\'';
  };

  // A row holding "n=" gives "n" its value; one that opens with "n=" and a
  // value no note can take stops the merge there. False when it stopped.
  auto lireN = [&](int32_t rangee, const std::string& t) {
    if (t.find("n=") == std::string::npos) return true;
    if (const std::optional<int32_t> n = valeurN(t)) {
      b.ValeurN = *n;
    } else if (rangee <= N && t.rfind("n=", 0) == 0) {
      b.MessageBlocNotes = a.texts[620];
      EtatFusionBlocNotes = 8;
      arret(rangee);
      return false;
    }
    return true;
  };
  // The value of "n" from the last "n=" row above the start.
  for (int32_t i = 1; i < depart && i <= N; ++i)
    if (!commentaire(i) && !lireN(i, textePalm(i))) return;
  int32_t r = depart - 1;
  for (;;) {
    // The next bar row (rows past the last read as empty bars).
    std::string T;
    for (;;) {
      ++r;
      T = textePalm(r);
      if (!lireN(r, T)) return;
      if (r <= N && (commentaire(r) || T.rfind("n=", 0) == 0)) continue;
      break;
    }
    // The bar's last row in the song table.
    int32_t NL = s.NbreLignes;
    int32_t F = g.FinZone() + 1;
    while (F <= NL && !barre(F) && col1(F) != "P") ++F;
    do {
      --F;
    } while (F >= 2 && !(barre(F) || (tl::Val(col1(F)) > 0 && tl::Val(s.table.get(F, 2)) > 0) ||
                         s.table.get(F, 2) == kVirgules || col1(F) == "S" || col1(F) == "M" ||
                         tl::startsWithTrimmed(col1(F), "K")));
    F = std::max(F, 1);
    if (barre(F)) {
      ++F;
      while (F < NL && !barre(F) && col1(F) != "P") ++F;
    }
    g.setFinZone(F);

    // The row's text, without a message after ": ".
    if (const size_t deux = T.find(": "); deux != std::string::npos && deux >= 1) T = T.substr(0, deux);
    T = std::string(tl::trim(T));
    const int etat = fusionnerMesure(r, T);
    if (etat == 8) {
      arret(std::min(r, std::max(N, 1)));
      return;
    }
    EtatFusionBlocNotes = 1;
    // The bar may have grown (a trill, a time signature): the table's end
    // as it is now.
    NL = s.NbreLignes;
    bool restantCommentaires = true;
    for (int32_t i = r + 1; i <= N && restantCommentaires; ++i) restantCommentaires = commentaire(i);
    if (restantCommentaires && r < N) r = N;
    const bool nEgal = textePalm(r).find("n=") != std::string::npos;
    if (!nEgal && !(commentaire(r) && r != N)) {
      int32_t fz = g.FinZone();
      while (fz < NL && !barre(fz) && col1(fz) != "P") ++fz;
      g.setZone(fz, fz);
      if (col1(fz) == "P" && fz > 1) {
        DebutPistePalm = r + 1;
        DebutPisteDur = fz;
      }
      s.LigneCourante = s.LigneCurseur = fz;
    }
    // The end of the text, or of the song table.
    if (r >= N && r >= 1 && s.LigneCourante < NL) {
      b.MessageBlocNotes = a.texts[643];
      finTexte_ = true;
      arret(std::max(N, 1));
      return;
    }
    if (s.LigneCourante >= NL && r < N) {
      int32_t suivante = r + 1;
      while (suivante <= N && commentaire(suivante)) ++suivante;
      if (suivante <= N) {
        b.MessageBlocNotes = a.texts[644];
        g.setDebutZone(NL + 1);
        finTexte_ = true;
        arret(suivante);
        return;
      }
    }
    if (r > N) {
      // Past the last row: the text is merged.
      finTexte_ = true;
      arret(std::max(N, 1));
      return;
    }
  }
}

// One bar row of the Notepad grid against the bar in hand: the counting
// pass, the rewind that clears the bar's old durations, then the replay.
class ImportDurees::Mesure {
 public:
  Mesure(ImportDurees& imp, int32_t r, const std::string& T)
      : imp_(imp), b(imp.b_), a(b.app), t(a.texts), s(a.song), g(b.grille), k(b.touchesGrille),
        N(g.NbreLignesBlocNotes()), r(r), T(T), L(static_cast<int32_t>(T.size())) {}

  // The counting pass: nothing when the bar agrees, else the row's outcome.
  std::optional<int> compter();
  // The bar agrees: back to its opening, its old durations cleared.
  void rembobiner();
  // The replay pass.
  int rejouer();

 private:
  const std::string& col(int32_t row, int colonne) const { return s.table.get(row, colonne); }
  bool barre(int32_t row) const { return tl::startsWithTrimmed(col(row, 1), "!"); }
  char car(int32_t q) const { return q >= 1 && q <= L ? T[static_cast<size_t>(q - 1)] : '\0'; }
  // The character at q, "+" and "-" read as 'a' and 'm'.
  char lu(int32_t q) const {
    const char x = car(q);
    return x == '+' ? 'a' : x == '-' ? 'm' : x;
  }
  int32_t valeur(char l) const;
  int arreter(int texte) {
    if (texte > 0) b.MessageBlocNotes = t[texte];
    imp_.EtatFusionBlocNotes = 8;
    return 8;
  }
  // A key typed into the durations screen's key interpreter.
  void touche(int code) { k.Fg2KeyPress(0, code); }

  std::optional<int> compterCaractere();
  std::optional<int> compterSigne();
  std::optional<int> compterPlace();
  std::optional<int> compterSuite();

  void ecrire();
  void ajouter(int32_t delta);
  void finDeMesure();
  void autreCaractere();
  void lettre(char l);
  void point();
  void sommeTapee();
  bool sommeEcrite(bool& garder);
  void placer();

  ImportDurees& imp_;
  BlocNotes& b;
  app::Context& a;
  const app::Texts& t;
  tl::Song& s;
  grid::WorkGrid& g;
  grid::GridKeys& k;
  const int32_t N;
  const int32_t r;
  const std::string& T;
  const int32_t L;

  int etat = 1;
  int32_t p = 0;
  char c = 0;
  std::string R, H;
  char marque = 0;  // pending mark: '.', ';', 'l'
  bool W = false;
  int32_t v = 0;
  bool signatureEnAttente = false;
  std::string signature;
  int32_t barreChiffrage = 0;
  bool ouvreP = false;
};

int32_t ImportDurees::Mesure::valeur(char l) const {
  switch (l) {
    case 'x': return 960;
    case 'b': return 480;
    case 'r': return 240;
    case 'c': return 120;
    case 'd': return 60;
    case 't': return 30;
    case 'q': return 15;
    case 'v': return 80;
    case 'z': return 40;
    case 'g': return 20;
    case 'n': return b.ValeurN;
    default: return 0;
  }
}

int ImportDurees::fusionnerMesure(int32_t r, const std::string& T) {
  Mesure m(*this, r, T);
  if (const std::optional<int> issue = m.compter()) return *issue;
  m.rembobiner();
  return m.rejouer();
}

// --- The counting pass ---

std::optional<int> ImportDurees::Mesure::compter() {
  ouvreP = col(g.DebutZone(), 1) == "P";
  if (ouvreP && g.DebutZone() > 1 && (T.empty() || T[0] != 'p')) return arreter(630);
  while (etat != 5 && etat != 6) {
    std::optional<int> issue;
    switch (etat) {
      case 1: issue = compterCaractere(); break;
      case 2: issue = compterSigne(); break;
      case 3: issue = compterPlace(); break;
      case 4: issue = compterSuite(); break;
      default: return arreter(0);
    }
    if (issue) return issue;
  }
  return std::nullopt;
}

// The next character.
std::optional<int> ImportDurees::Mesure::compterCaractere() {
  ++p;
  if (p > L) {
    if (marque == 'l') return 9;
    if (r <= N) return arreter(631);
    imp_.finTexte_ = true;
    return arreter(0);
  }
  c = lu(p);
  if (c != 'e') {
    etat = 2;
  } else if (p == 1) {
    return arreter(632);
  } else if (p < L) {
    etat = 1;
  } else if (s.LigneCourante == g.FinZone()) {
    etat = 5;
  } else {
    return arreter(s.LigneCourante < g.FinZone() ? 631 : 634);
  }
  return std::nullopt;
}

// A sum, a step back, "n=" or a signature.
std::optional<int> ImportDurees::Mesure::compterSigne() {
  if (c == 'a' || c == 'm') {
    if (p == 1) return arreter(635);
    ++p;
    c = car(p);
    if (!lettreDuree(c)) return arreter(636);
    if (H == "AiReculer") {
      H = "VaisAjouterValeur";
      etat = 3;
    } else {
      etat = p >= L ? 4 : 1;
    }
  } else if (c == 'h') {
    if (p == 1) return arreter(727);
    if (p >= L) return arreter(728);
    ++p;
    c = car(p);
    if (!lettreDuree(c)) return arreter(730);
    if (!H.empty()) {
      H.clear();
      return arreter(729);
    }
    H = "AiReculer";
    etat = 3;
  } else if (c == 'n' && T.find('=') != std::string::npos) {
    const std::optional<int32_t> n = valeurN(T);
    if (!n) return arreter(620);
    b.ValeurN = *n;
    // Nothing of this row is written; the walk goes on.
    return 0;
  } else if (c == '/') {
    // The signature is the row's opening, "/3/4" then its durations,
    // and a whole one: "/0/0" or "/3/" would give the bar no length.
    const std::optional<ChiffragePalm> chiffrage = p == 1 ? chiffrageEnTete(T) : std::nullopt;
    if (!chiffrage) return arreter(1077);
    signature = chiffrage->texte;
    p = static_cast<int32_t>(chiffrage->longueur);
    R = "OK";
    signatureEnAttente = true;
    barreChiffrage = tl::ValInt(imp_.etiquettePalm(r));
    etat = 4;
  } else {
    etat = 3;
  }
  return std::nullopt;
}

// A duration, the bar's end, the track start or a mark.
std::optional<int> ImportDurees::Mesure::compterPlace() {
  if (lettreDureeOuJ(c)) {
    if (H == "VaisAjouterValeur" || H == "AiReculer") {
      H = "AiDonnerValeur";
      if (p >= L) R = "Sur Fin";
    } else {
      if (H == "AiDonnerValeur") H.clear();
      imp_.VirguleSuivante(R, g.FinZone());
      if (col(s.LigneCourante, 1) == "@") return arreter(0);
    }
    etat = 4;
  } else if (c == 'f') {
    if (p < L) return arreter(637);
    int32_t avertissement = 0;
    for (int32_t i = g.DebutZone(); i <= g.FinZone(); ++i)
      if (col(i, 1) == "@") avertissement = i;
    if (avertissement > 0) {
      s.LigneCourante = s.LigneCurseur = avertissement;
      return arreter(0);
    }
    R = "Sur Fin";
    s.LigneCourante = s.LigneCurseur = g.FinZone();
    etat = 4;
  } else if (c == 'p') {
    if (!ouvreP) return arreter(618);
    g.setZone(g.DebutZone() + 1, g.DebutZone() + 1);
    s.LigneCourante = s.LigneCurseur = g.DebutZone();
    imp_.DebutPistePalm = r + 1;
    imp_.DebutPisteDur = g.DebutZone();
    if (p > 1) return arreter(617);
    return 0;  // the track row is done
  } else if (c == '.' || c == ';' || c == 'l') {
    marque = c;
    etat = 4;
  } else {
    return arreter(620);
  }
  return std::nullopt;
}

// Where the move left the bar.
std::optional<int> ImportDurees::Mesure::compterSuite() {
  if (R == "Sur Fin") etat = p < L ? 1 : 5;
  else if (R == "OK") etat = 1;
  else if (R == "Trop") return arreter(621);
  else {
    b.MessageBlocNotes = "?";
    return arreter(0);
  }
  return std::nullopt;
}

// --- The bar agrees: rewind to its opening ---

void ImportDurees::Mesure::rembobiner() {
  p = 0;
  c = 0;
  s.LigneCourante = s.LigneCurseur = g.DebutZone();
  s.ColonneCurseur = 2;
  H.clear();
  marque = 0;
  if (T == "f") return;
  std::vector<std::string>& trilles = imp_.TrillesStaccato1;
  for (int32_t i = g.DebutZone(); i <= g.FinZone(); ++i) {
    const std::string& c1 = col(i, 1);
    if (tl::Val(col(i, 2)) > 0 && c1 != "P" && c1 != "M" && !barre(i)) s.table.set(i, 2, kVirgules);
    if (tl::Val(col(i, 3)) > 0 && c1 != "M") s.table.set(i, 3, kVirgules);
    if (i >= 0 && static_cast<size_t>(i) < trilles.size()) trilles[static_cast<size_t>(i)].clear();
  }
}

// --- The replay pass ---

// The value written for the note in hand (column 3 of a rest).
void ImportDurees::Mesure::ecrire() {
  const int32_t lc = s.LigneCourante;
  s.table.set(lc, col(lc, 1) == "S" ? 3 : 2, g.DerniereValeur());
}

void ImportDurees::Mesure::ajouter(int32_t delta) {
  const int64_t somme = static_cast<int64_t>(tl::ValInt(g.DerniereValeur())) + delta;
  g.setDerniereValeur(somme < 0 ? "0" : std::to_string(tl::clamp32(somme)));
  ecrire();
}

void ImportDurees::Mesure::finDeMesure() {
  s.LigneCurseur = s.LigneCourante;
  while (s.LigneCourante < s.NbreLignes && !barre(s.LigneCourante)) ++s.LigneCourante;
}

// A pending signature, else the pending mark, on the note in hand.
void ImportDurees::Mesure::autreCaractere() {
  if (signatureEnAttente) {
    for (int32_t i = std::min(s.LigneCourante, s.NbreLignes); i >= 1; --i) {
      if (barre(i) && tl::ValInt(col(i, 2)) == barreChiffrage) {
        s.LigneCurseur = i + 1;
        g.Inserer();
        s.table.set(i + 1, 1, "M");
        s.table.set(i + 1, 2, signature);
        s.table.set(i + 1, 3, "");
        if (s.LigneCourante > i) ++s.LigneCourante;
        if (g.FinZone() > i) g.setFinZone(g.FinZone() + 1);
        break;
      }
    }
    signatureEnAttente = false;
    return;
  }
  if (marque == '.' || marque == ';') {
    const int32_t lc = s.LigneCourante;
    s.LigneCurseur = lc;
    s.ColonneCurseur = 2;
    g.ports().durations->Descendre();
    touche(marque);
    s.LigneCurseur = s.LigneCourante = lc;
  } else if (marque == 'l') {
    // Ctrl+T over the note in hand and the one before. The trill command
    // pastes the pair after itself and leaves the cursor on the next note
    // to time; the note in hand becomes the trill's last row, so that the
    // next letter moves on to the note after the trill, as it did when the
    // bar was counted.
    const int32_t auxiliaire = s.LigneCourante;
    const int32_t lignesAvant = s.NbreLignes;
    s.LigneCurseur = auxiliaire - 1;
    g.selectionner(auxiliaire - 1, auxiliaire);
    // The score pane may still wait for "the key after %" (the *.Dur open
    // command hands it one with no key-up to follow, a page turn leaves
    // one): the merge's own Ctrl+T is no key of the user's, and the trill
    // must not be lost to it.
    k.setReponseOui("Non");
    k.Fg2KeyUp(0, 84, 2);
    const int32_t ajoutees = std::max(s.NbreLignes - lignesAvant, 0);
    if (g.FinZone() >= auxiliaire) g.setFinZone(g.FinZone() + ajoutees);
    s.LigneCurseur = s.LigneCourante = auxiliaire + ajoutees;
  }
  marque = 0;
}

void ImportDurees::Mesure::lettre(char l) {
  if (H == "AiReculer" || H == "VaisAjouterValeur") {
    touche(l);
    s.LigneCourante = g.LigneSuivante();
    H = "AiDonnerValeur";
    return;
  }
  if (H == "AiDonnerValeur") H.clear();
  else imp_.VirguleSuivante(R, g.FinZone());
  g.setDerniereValeur(std::to_string(valeur(l)));
  const int32_t lc = s.LigneCourante;
  if (col(lc, 2) == kVirgules) {
    s.table.set(lc, 2, g.DerniereValeur());
    W = true;
  } else if (col(lc, 1) == "S") {
    s.table.set(lc, 3, g.DerniereValeur());
    W = true;
  } else {
    W = false;
  }
  v = valeur(l);
}

// "e": the dot, typed after a step back, else half the value added.
void ImportDurees::Mesure::point() {
  if (H == "AiDonnerValeur") {
    s.LigneCurseur = s.LigneCourante;
    touche('e');
  } else if (H.empty() && W) {
    v = moitie(v);
    ajouter(v);
  }
}

// A sum after a step back: typed as the keys do.
void ImportDurees::Mesure::sommeTapee() {
  const char signe = c;
  ++p;
  c = car(p);
  s.LigneCurseur = s.LigneCourante;
  touche(signe == 'a' ? '+' : '-');
  H = "VaisAjouterValeur";
  lettre(c);
}

// A sum on the note in hand, with its dots and further sums. True when an
// "f" inside it ended the bar; `garder` when it stopped on a character
// still to place.
bool ImportDurees::Mesure::sommeEcrite(bool& garder) {
  int signe = c == 'a' ? 1 : -1;
  ++p;
  c = car(p);
  if (W) {
    v = valeur(c);
    ajouter(signe * v);
  }
  bool fini = false;
  while (p < L && !fini) {
    ++p;
    c = lu(p);
    if (c == 'e') {
      if (W) {
        v = moitie(v);
        ajouter(v);
      }
    } else if (c == 'a' || c == 'm') {
      signe = c == 'a' ? 1 : -1;
      ++p;
      if (W) {
        v = valeur(car(p));
        ajouter(signe * v);
      }
    } else if (lettreDureeOuJ(c)) {
      fini = true;
      garder = true;
    } else if (c == 'f') {
      finDeMesure();
      return true;
    } else {
      fini = true;
      garder = true;
    }
  }
  return false;
}

// The character placed: a tie, a step back, the bar's end, a duration or
// the pending signature or mark.
void ImportDurees::Mesure::placer() {
  if (c == 'p') {
  } else if (c == 'j') {
    s.LigneCurseur = s.LigneCourante;
    imp_.VirguleSuivante(R, g.FinZone());
    v = 0;
    W = false;
  } else if (c == 'h') {
    int32_t i = s.LigneCourante;
    while (i <= s.NbreLignes && !(col(i, 3) == kVirgules || tl::Val(col(i, 3)) > 0)) ++i;
    ++i;
    while (i <= s.NbreLignes && !(col(i, 2) == kVirgules || tl::Val(col(i, 2)) > 0)) ++i;
    s.LigneCurseur = i;
    g.setLigneSuivante(i);
    s.ColonneCurseur = 2;
    g.retenirNoteDepart(s.LigneCourante, 2);
    g.setColonneDureeSilence(2);
    g.setCol3Attendue(false);
    H = "AiReculer";
    touche(plat::vk::Back);
  } else if (c == 'f') {
    finDeMesure();
  } else if (lettreDuree(c)) {
    lettre(c);
  } else {
    autreCaractere();
  }
}

int ImportDurees::Mesure::rejouer() {
  bool garder = false;  // c is already the character to place
  while (p < L || garder) {
    if (!garder) {
      ++p;
      c = lu(p);
    }
    garder = false;
    if (c == 'e') {
      point();
    } else if (c == '.' || c == ';' || c == 'l') {
      // A mark goes on the note in hand, after a dot or a sum too.
      marque = c;
      autreCaractere();
    } else if ((c == 'a' || c == 'm') && H == "AiDonnerValeur") {
      sommeTapee();
    } else if (c == 'a' || c == 'm') {
      if (sommeEcrite(garder)) return 0;
    } else {
      placer();
    }
  }
  if (signatureEnAttente || marque != 0) autreCaractere();
  return 0;
}

}  // namespace notepad
