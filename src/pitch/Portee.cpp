#include "pitch/Portee.h"

#include <array>

#include "context/Context.h"
#include "common/Numbers.h"
#include "grid/WorkGrid.h"

namespace pitch {

namespace {

// Staff geometry, in logical units: line i (1..23) at y = s * i + 500, the
// space below it s / 2 lower; the ball's centre at x 4950.
constexpr int32_t kEcart = 232;
constexpr double kXBoule = 4950, kXLigneDe = 4750, kXLigneA = 5150;
constexpr int kNbreLignes = 23, kPremiereLignePortee = 10, kDerniereLignePortee = 14;

const std::array<const char*, 7> kLettres = {"C", "D", "E", "F", "G", "A", "B"};
const std::array<const char*, 7> kSolfege = {"Do", "Re", "Mi", "Fa", "Sol", "La", "Si"};

// The top position of each clef's diagram: its name (0 C .. 6 B) and octave.
struct Sommet {
  int nom, octave;
};
Sommet sommet(int32_t clef) {
  if (clef == 2) return {2, 7};  // F clef: E, octave 7
  if (clef == 3) return {6, 7};  // C clef: B, octave 7
  return {0, 9};                 // G clef: C, octave 9
}

bool saisieOctavesOuAccords(int e) { return e == app::EcranKeyPCOctaves || e == app::EcranKeyPCAccords; }

}  // namespace

Portee::Portee(app::Context& app, EtatKeyPC& etat, grid::WorkGrid& grille) : app_(app), etat_(etat), grille_(grille) {}

void Portee::PorteeClefSol() { dessiner(1); }
void Portee::PorteeClefFa() { dessiner(2); }
void Portee::PorteeClefUt() { dessiner(3); }

int32_t Portee::ecart() const { return static_cast<int32_t>(tl::CLng(kEcart * facteur_)); }

void Portee::dessiner(int32_t clef) {
  clef = clef == 2 || clef == 3 ? clef : 1;
  plat::Form& f = app_.form;
  // Beside the score pane the diagram is smaller.
  const bool volet = f.ctl("Picture4").visible;
  if (volet) grille_.ports().score->AfficherEcranKeyPcPic4();
  facteur_ = volet ? 0.66 : 1.0;
  const int32_t s = ecart();

  // The red-framed background.
  f.cls();
  f.fillRect(3500, 100, 6500, 6400 * facteur_, plat::kRed);
  f.fillRect(3700, 300, 6300, 6200 * facteur_, plat::kWhite);
  // Ledger lines above, the five staff lines, ledger lines below.
  for (int i = 1; i <= kNbreLignes; ++i) {
    const bool portee = i >= kPremiereLignePortee && i <= kDerniereLignePortee;
    const double y = s * i + 500.0;
    f.line(portee ? 4100 : kXLigneDe, y, portee ? 5700 : kXLigneA, y, plat::kBlack, 2);
  }

  // Every line and space named, descending by one step from the top.
  const auto& noms = grille_.NomsLettres() ? kLettres : kSolfege;
  const double taille = app_.taille(7, 1);
  Sommet p = sommet(clef);
  for (int i = 1; i <= kNbreLignes; ++i) {
    const bool portee = i >= kPremiereLignePortee && i <= kDerniereLignePortee;
    // The space below line i lies within the staff between its lines.
    const bool espaceDansPortee = i >= kPremiereLignePortee && i < kDerniereLignePortee;
    const double yLigne = s * i + 500.0, yEspace = yLigne + s / 2.0;
    for (int k = 0; k < 2; ++k) {
      const double y = k == 0 ? yLigne : yEspace;
      const double x = k == 0 ? (portee ? 3750 : 4400) : (espaceDansPortee ? 5900 : 5300);
      f.print(x, y - 130, noms[static_cast<size_t>(p.nom)], plat::kBlack, taille);
      PositionPortee& pos = etat_.portee[static_cast<size_t>(2 * i - 1 + k)];
      pos.nom = noms[static_cast<size_t>(p.nom)];
      pos.octave = p.octave;
      pos.y = static_cast<int32_t>(tl::CLng(y));
      // One step down: from C to the B below, the octave drops.
      if (p.nom == 0) p = {6, p.octave - 1};
      else --p.nom;
    }
  }

  etat_.ClefKeyPC = clef;
  etat_.BouleY = 0;
  montrerImage(clef);
}

void Portee::montrerImage(int32_t clef) {
  plat::Form& f = app_.form;
  for (int i = 0; i <= 2; ++i) {
    plat::Control& img = f.has("Image1", i) ? f.ctl("Image1", i) : f.load("Image1", i);
    img.visible = i == clef - 1;
  }
}

const PositionPortee* Portee::position(const std::string& label) const {
  const auto& noms = grille_.NomsLettres() ? kLettres : kSolfege;
  for (const char* nom : noms) {
    const size_t at = label.find(nom);
    if (at == std::string::npos) continue;
    size_t i = at + std::char_traits<char>::length(nom);
    if (i < label.size() && (label[i] == '#' || label[i] == 'b')) ++i;
    // The octave: the digits there (10 has no place on the diagram).
    int32_t octave = -1;
    for (; i < label.size() && label[i] >= '0' && label[i] <= '9' && octave < 100; ++i)
      octave = (octave < 0 ? 0 : octave * 10) + (label[i] - '0');
    if (octave < 0) return nullptr;
    for (size_t k = 1; k < etat_.portee.size(); ++k)
      if (etat_.portee[k].nom == nom && etat_.portee[k].octave == octave) return &etat_.portee[k];
    return nullptr;
  }
  return nullptr;
}

void Portee::effacerBoule() {
  if (etat_.BouleY == 0) return;
  std::vector<plat::DrawOp>& ops = app_.form.drawing;
  const double y = etat_.BouleY;
  // The ball's own drawing goes: what was under it shows again, and the
  // list does not grow as the ball moves.
  for (size_t k = ops.size(); k-- > 0;) {
    const plat::DrawOp& op = ops[k];
    if (op.kind == plat::DrawOp::Kind::FilledCircle && op.color == plat::kBlack && op.x1 == kXBoule && op.y1 == y) {
      ops.erase(ops.begin() + static_cast<std::ptrdiff_t>(k));
      return;
    }
  }
  // The drawing was redone meanwhile: paint over the ball's place and
  // draw again the line that passes there, if any.
  const int32_t s = ecart();
  app_.form.fillCircle(kXBoule, y, 0.35 * s, plat::kWhite);
  for (size_t k = 1; k < etat_.portee.size(); k += 2)
    if (etat_.portee[k].y == etat_.BouleY) {
      app_.form.line(kXLigneDe, y, kXLigneA, y, plat::kBlack, 2);
      break;
    }
}

void Portee::AfficherBouleKeyPC(int32_t ligne, const std::string& note) {
  if (app_.ModeBlocNotes) return;
  if (note.empty() && app_.screen.EcranCourant == app::EcranKeyPCAccords) {
    // Stage 31 shows each note in the clef it was placed in on stage 30.
    const std::vector<int32_t>& codes = etat_.entrees.AlterationsNotesPage;
    const int32_t code = ligne >= 0 && static_cast<size_t>(ligne) < codes.size() ? codes[static_cast<size_t>(ligne)] : 0;
    const int32_t unites = code % 1000;
    const int32_t clef = unites == 2 || unites == 3 ? unites : 1;
    if (clef != etat_.ClefKeyPC) dessiner(clef);
  }
  const std::string label = note.empty() ? app_.song.table.get(ligne, 1) : grille_.NomNoteCourante();
  const PositionPortee* p = position(label);
  if (!p) return;
  effacerBoule();
  app_.form.fillCircle(kXBoule, p->y, 0.35 * ecart(), plat::kBlack);
  etat_.BouleY = p->y;
}

void Portee::Image1Click(int index) {
  if (!saisieOctavesOuAccords(app_.screen.EcranCourant)) return;
  // The pictures lie on top of each other: G -> F -> C -> G.
  int32_t clef = 0;
  if (index == 0) clef = 2, etat_.OctaveFlash = 4;
  else if (index == 1) clef = 3, etat_.OctaveFlash = 5;
  else if (index == 2) clef = 1, etat_.OctaveFlash = 5;
  else return;
  dessiner(clef);
  app_.form.setFocus("Fg2", 0);
  grille_.Fg2(0).SetFocus();
}

}  // namespace pitch
