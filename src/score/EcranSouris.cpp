#include "score/EcranSouris.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "context/Context.h"
#include "common/Numbers.h"
#include "grid/WorkGrid.h"
#include "midi/TimerTick.h"
#include "midi/Voice.h"
#include "pitch/Decodeurs.h"

namespace score {

namespace {

int32_t arrondi(double v) {
  if (!std::isfinite(v)) return 0;
  return tl::clamp32(tl::CLng(std::clamp(v, -2e9, 2e9)));
}

// Parts of a page: a fraction above .5 counts one more part; at least one.
int32_t parties(double a) {
  auto n = static_cast<int32_t>(std::floor(a));
  if (a - n > 0.5) ++n;
  return std::max(n, 1);
}

// A fraction below .5 down, otherwise up.
int32_t entierProche(double a) { return static_cast<int32_t>(std::floor(a + 0.5)); }

// The position of a white key among the white keys.
int32_t rangBlanc(int32_t p) {
  static constexpr int32_t kRang[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
  const int32_t o = p >= 0 ? p / 12 : (p - 11) / 12;
  return o * 7 + kRang[((p % 12) + 12) % 12];
}

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r + (g << 8) + (b << 16); }
constexpr uint32_t kViolet = rgb(200, 0, 200);
constexpr uint32_t kRose = rgb(255, 192, 203);

// A label shows "&" as it is: the access key of a caption goes.
std::string sansEsperluette(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
  return s;
}

bool crochet(int32_t c) { return c == 2 || c == -2 || c == 3 || c == -3 || marqueur(c); }

}  // namespace

// --- Staff geometry and the pitch rule ------------------------------------

HauteurPortee calculerHauteurPortee(const PorteeSca& p, int32_t x) {
  auto ligne = [&](size_t a, size_t b) -> int32_t {
    const int32_t xa = p.XCoinsPortees[a], ya = p.YCoinsPortees[a];
    const int32_t xb = p.XCoinsPortees[b], yb = p.YCoinsPortees[b];
    // Corners in one column: the line is taken as horizontal.
    if (ya == yb || xa == xb) return ya;
    return arrondi(ya - double(x - xa) / double(xb - xa) * double(ya - yb));
  };
  HauteurPortee h;
  h.haut = ligne(0, 2);
  h.bas = ligne(1, 3);
  h.taille = h.bas - h.haut;
  return h;
}

void classerCoins(PorteeSca& p) {
  auto& x = p.XCoinsPortees;
  auto& y = p.YCoinsPortees;
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = i + 1; j < 4; ++j)
      if (x[i] >= 0 && x[j] >= 0 && x[j] < x[i]) {
        std::swap(x[i], x[j]);
        std::swap(y[i], y[j]);
      }
  for (size_t a : {size_t{0}, size_t{2}})
    if (x[a] >= 0 && x[a + 1] >= 0 && y[a + 1] < y[a]) {
      std::swap(x[a], x[a + 1]);
      std::swap(y[a], y[a + 1]);
    }
}

void verifAccord(FichierSca& f) {
  auto& n = f.notes;
  size_t i = 0;
  while (i < n.size()) {
    const int32_t c = n[i].HauteursNotesPage;
    bool retirer = false;
    if (c == 2 || c == 3) {
      size_t j = i + 1;
      while (j + 1 < n.size() && !crochet(n[j].HauteursNotesPage)) ++j;
      if (j < n.size()) {
        const int32_t d = n[j].HauteursNotesPage;
        retirer = d == 2 || d == 3 || marqueur(d) || d == (c == 2 ? -3 : -2);
      }
    } else if ((c == -2 || c == -3) && i > 0) {
      size_t j = i - 1;
      while (j > 0 && !crochet(n[j].HauteursNotesPage)) --j;
      const int32_t d = n[j].HauteursNotesPage;
      retirer = d == -2 || d == -3 || marqueur(d) || d == (c == -2 ? 3 : 2);
    }
    if (!retirer) {
      ++i;
      continue;
    }
    n.erase(n.begin() + static_cast<std::ptrdiff_t>(i));
    // The indexes into the entries follow them down.
    const auto retiree = static_cast<int32_t>(i + 1);
    for (PorteeSca& p : f.portees)
      if (p.HauteurPorteePage >= retiree) --p.HauteurPorteePage;
    for (PageSouris& p : f.pages)
      if (p.PremiereNotePage > retiree) --p.PremiereNotePage;
  }
}

Gamme::Gamme(int clef, const HauteurPortee& h) : clef_(clef < 1 || clef > 3 ? 1 : clef) {
  static constexpr int32_t kDepart[4] = {122, 122, 98, 108};
  static constexpr int32_t kFin[4] = {26, 26, 5, 12};
  static constexpr int32_t kLigneHaute[4] = {77, 77, 57, 64};
  hauteurs_.push_back(0);
  for (int32_t p = kDepart[clef_];; ) {
    hauteurs_.push_back(p);
    if ((p % 12 == 11 && p <= kFin[clef_]) || p <= 1) break;
    p -= (p % 12 == 0 || p % 12 == 5) ? 1 : 2;
  }
  if (h.taille <= 0) return;  // a staff of no height reads nothing
  size_t n = 0;
  for (size_t i = 1; i < hauteurs_.size(); ++i)
    if (hauteurs_[i] == kLigneHaute[clef_]) n = i;
  const double l = h.taille / 4.0;
  const int32_t hh = arrondi(0.17 * l), g = arrondi(0.33 * l), f = arrondi(0.34 * l), m = arrondi(0.66 * l);
  debut_.assign(102, 0);
  trace_.assign(102, 0);
  debut_[n] = h.haut - hh;
  trace_[n] = h.haut;
  size_t i = n;
  for (; i >= 3; i -= 2) {
    debut_[i - 1] = debut_[i] - m;
    trace_[i - 1] = debut_[i - 1] + g;
    debut_[i - 2] = debut_[i - 1] - f;
    trace_[i - 2] = debut_[i - 2] + hh;
  }
  if (i == 2) {
    debut_[1] = debut_[2] - m;
    trace_[1] = debut_[1] + g;
  }
  debut_[n + 1] = h.haut + hh;
  trace_[n + 1] = debut_[n + 1] + g;
  for (i = n + 1; i + 1 <= 101; i += 2) {
    debut_[i + 1] = debut_[i] + m;
    trace_[i + 1] = debut_[i + 1] + hh;
    if (i + 2 > 101) break;
    debut_[i + 2] = debut_[i + 1] + f;
    trace_[i + 2] = debut_[i + 2] + g;
  }
}

bool Gamme::lire(double y, int32_t& hauteur, int32_t& yTrace) const {
  if (debut_.empty()) return false;
  for (size_t i = 1; i <= 99 && i < hauteurs_.size(); ++i)
    if (debut_[i] <= y && y < debut_[i + 1]) {
      hauteur = hauteurs_[i];
      yTrace = trace_[i];
      return true;
    }
  return false;
}

bool Gamme::chercher(int32_t hauteur, int32_t& yTrace) const {
  if (debut_.empty()) return false;
  for (size_t i = 1; i <= 99 && i < hauteurs_.size(); ++i)
    if (hauteurs_[i] == hauteur) {
      yTrace = trace_[i];
      return true;
    }
  return false;
}

bool Gamme::dansRegistre(int32_t p) const {
  static constexpr int32_t kHaut[4] = {122, 122, 98, 108};
  static constexpr int32_t kBas[4] = {26, 26, 5, 12};
  return p <= kHaut[clef_] && p >= kBas[clef_];
}

// --- The view ---------------------------------------------------------------

plat::Control& EcranSouris::vue() { return app_.form.ctl("Picture2"); }

double EcranSouris::largeurVue() const {
  const plat::Control* v = app_.form.find("Picture2");
  if (!v) return 1;
  return std::max(1.0, v->scaleWidth > 0 ? v->scaleWidth : v->r.width);
}

double EcranSouris::hauteurVue() const {
  const plat::Control* v = app_.form.find("Picture2");
  if (!v) return 1;
  return std::max(1.0, v->scaleHeight > 0 ? v->scaleHeight : v->r.height);
}

int32_t EcranSouris::versPageX(double x) const { return arrondi(x / largeurVue() * LargeurPartie + XVue); }
int32_t EcranSouris::versPageY(double y) const { return arrondi(y / hauteurVue() * HauteurPartie + PositionPage); }
double EcranSouris::versVueX(double x) const {
  return LargeurPartie > 0 ? (x - XVue) / LargeurPartie * largeurVue() : 0;
}
double EcranSouris::versVueY(double y) const {
  return HauteurPartie > 0 ? (y - PositionPage) / HauteurPartie * hauteurVue() : 0;
}

void EcranSouris::peindre() {
  plat::Control& v = vue();
  v.cls();
  if (doc.PageSca >= 1 && doc.PageSca <= NbrePagesSca()) v.picture = doc.pages[static_cast<size_t>(doc.PageSca - 1)].fichier;
  v.source = {double(XVue), double(PositionPage), double(LargeurPartie), double(HauteurPartie)};
  v.destination = {};
}

void EcranSouris::AfficherPage() {
  if (doc.PageSca < 1 || doc.PageSca > NbrePagesSca()) return;
  const std::string& fichier = doc.pages[static_cast<size_t>(doc.PageSca - 1)].fichier;
  const plat::PictureInfo i = app_.svc.pictures.load(fichier);
  if (!i.ok()) {
    // The view stays as it was.
    const app::Texts& t = app_.texts;
    app_.svc.dialogs.message(t[825] + fichier + t[826] + "\r\n(" + i.reason + ")", plat::Buttons::OK, t[827],
                             plat::Icon::Warning);
    return;
  }
  // The page shown and its neighbours stay decoded.
  std::vector<std::string> garder{fichier};
  for (int32_t p : {doc.PageSca + 1, doc.PageSca - 1})
    if (p >= 1 && p <= NbrePagesSca()) garder.push_back(doc.pages[static_cast<size_t>(p - 1)].fichier);
  app_.svc.pictures.keep(garder);
  plat::Control& v = vue();
  v.enabled = true;
  LargeurPageSca = arrondi(i.widthUnits());
  HauteurPageSca = arrondi(i.heightUnits());
  const int32_t rangees = parties(HauteurPageSca * 6.0 / 40000);
  NbreRangeesPage = static_cast<float>(rangees);
  NbreRangeesInitial = rangees;
  NbreColonnesPage = parties(LargeurPageSca * 3.0 / 32000);
  LargeurPartie = LargeurPageSca / NbreColonnesPage;
  HauteurPartie = HauteurPageSca / rangees;
  HauteurCible = arrondi(HauteurPartie * double(CibleVue) / hauteurVue());
  // The scroll bars beside and below the view.
  const int largeur = v.r.width, hauteur = v.r.height;
  plat::Control& vs = app_.form.ctl("VScroll1");
  vs.r = {0, largeur, hauteur, 300};
  plat::Control& hs = app_.form.ctl("HScroll1");
  hs.r = {hauteur, 0, 300, largeur};
  for (plat::Control* s : {&vs, &hs}) {
    s->visible = true;
    s->scrollMin = 0;
    s->scrollMax = kDefilementMax;
    s->scrollValue = 0;
  }
  vs.largeChange = kDefilementMax / rangees;
  vs.smallChange = std::max(1, vs.largeChange / 10);
  hs.largeChange = kDefilementMax / NbreColonnesPage;
  hs.smallChange = std::max(1, hs.largeChange / 10);
  XVue = PositionPage = 0;
  peindre();
}

void EcranSouris::HScroll1Change() {
  const int v = app_.form.ctl("HScroll1").scrollValue;
  const double colonnes = NbreColonnesPage;
  XVue = arrondi(v * ((colonnes - 1) / colonnes * LargeurPageSca) / kDefilementMax);
  LargeurPartie = arrondi(LargeurPageSca / colonnes);
  HauteurPartie = HauteurPageSca / std::max(1, entierProche(NbreRangeesPage));
  peindre();
  AfficherTraits();
  app_.form.setFocus("Picture2");
}

void EcranSouris::VScroll1Change() {
  const int v = app_.form.ctl("VScroll1").scrollValue;
  const double r = NbreRangeesPage;
  PositionPage = arrondi(v * ((r - 1) / r * HauteurPageSca) / kDefilementMax);
  peindre();
  AfficherTraits();
  app_.form.setFocus("Picture2");
}

void EcranSouris::BonneTaille(int32_t x) {
  if (PorteeCourante() == 0) return;
  const PorteeSca& p = doc.portees.back();
  mesure = calculerHauteurPortee(p, x);
  const double z = mesure.taille > 0 ? double(NbreRangeesInitial) * HauteurCible / mesure.taille
                                     : std::numeric_limits<double>::infinity();
  if (!(z < 3000)) {
    if (!zoomSilencieux_) app_.svc.dialogs.message(app_.texts[191], plat::Buttons::OK, {}, plat::Icon::Warning);
    redimensionner_ = false;
    return;
  }
  NbreRangeesPage = z < 1 ? 1.1f : static_cast<float>(z);
  const double r = NbreRangeesPage;
  const int32_t entier = std::max(1, entierProche(r));
  HauteurPartie = HauteurPageSca / entier;
  PositionPage = std::clamp(arrondi(p.YCoinsPortees[0] - 0.4 * HauteurPartie), 0,
                            std::max(0, HauteurPageSca - HauteurPartie));
  plat::Control& vs = app_.form.ctl("VScroll1");
  vs.largeChange = kDefilementMax / entier;
  vs.smallChange = std::max(1, vs.largeChange / 10);
  const int32_t plage = arrondi((r - 1) / r * HauteurPageSca);
  const int32_t v = plage > 0 ? arrondi(double(PositionPage) * kDefilementMax / plage) : 0;
  if (redimensionner_) return;
  if (v == vs.scrollValue) {
    VScroll1Change();
  } else if (v > vs.scrollMax) {
    vs.scrollValue = vs.scrollMax;
    HScroll1Change();
  } else {
    app_.form.setScrollValue("VScroll1", v);
  }
}

void EcranSouris::Cadrer() {
  int32_t x = 0;
  for (auto it = doc.notes.rbegin(); it != doc.notes.rend(); ++it)
    if (noteReelle(it->HauteursNotesPage)) {
      x = it->XNotesPage;
      break;
    }
  plat::Control& hs = app_.form.ctl("HScroll1");
  const int32_t colonne = LargeurPartie > 0 ? x / LargeurPartie : 0;
  const int32_t valeur =
      NbreColonnesPage > 1 ? std::clamp(arrondi(double(colonne) * hs.scrollMax / (NbreColonnesPage - 1)), 0, hs.scrollMax) : 0;
  if (valeur == hs.scrollValue) HScroll1Change();
  else app_.form.setScrollValue("HScroll1", valeur);
  if (PorteeCourante() > 0) BonneTaille(doc.portees.back().XCoinsPortees[0]);
  AfficherNoteLue();
}

// --- Marks, the note-read box and the status line ----------------------------

void EcranSouris::sonner(int32_t hauteur) {
  grille_.voix().SonnerHauteur(hauteur, grille_.NomsLettres, grille_.NomsBemols);
}

void EcranSouris::TracerTrait(double x, double y) {
  plat::Control& v = vue();
  for (int k = 0; k < 5; ++k) v.line(x - 200 + 80 * k, y, x - 120 + 80 * k, y, k % 2 == 0 ? plat::kRed : plat::kGreen);
}

void EcranSouris::AfficherTraits() {
  if (NoteHorsPortee) {
    NoteHorsPortee = false;
    return;
  }
  if (doc.PageSca < 1 || doc.PageSca > NbrePagesSca()) return;
  const PageSouris& page = doc.pages[static_cast<size_t>(doc.PageSca - 1)];
  plat::Control& v = vue();
  v.drawWidth = 3;
  v.drawDotted = false;
  auto dansPartie = [&](int32_t x, int32_t y) {
    return x >= XVue && x < XVue + LargeurPartie && y >= PositionPage && y <= PositionPage + HauteurPartie;
  };
  for (int32_t s = std::max(1, page.PremierePorteePage); s <= PorteeCourante(); ++s) {
    const PorteeSca& p = doc.portees[static_cast<size_t>(s - 1)];
    for (size_t c = 0; c < 4; ++c)
      if (p.XCoinsPortees[c] >= 0 && dansPartie(p.XCoinsPortees[c], p.YCoinsPortees[c])) {
        const double x = versVueX(p.XCoinsPortees[c]), y = versVueY(p.YCoinsPortees[c]);
        v.line(x - 200, y, x + 200, y, kViolet);
      }
  }
  for (int32_t i = std::max(1, page.PremiereNotePage); i <= NbreNotesPartition(); ++i) {
    const NotePage& e = doc.notes[static_cast<size_t>(i - 1)];
    if (!noteReelle(e.HauteursNotesPage) || e.XNotesPage < XVue || e.XNotesPage >= XVue + LargeurPartie) continue;
    if (e.PorteesNotesPage < 1 || e.PorteesNotesPage > PorteeCourante()) continue;
    const HauteurPortee h = calculerHauteurPortee(doc.portees[static_cast<size_t>(e.PorteesNotesPage - 1)], e.XNotesPage);
    int32_t y = 0;
    if (!Gamme(e.AlterationsNotesPage / 100, h).chercher(e.HauteursNotesPage, y)) continue;
    if (y >= PositionPage && y <= PositionPage + HauteurPartie) TracerTrait(versVueX(e.XNotesPage), versVueY(y));
  }
  if (TraitsAffiches && CadreAccord[0] >= XVue && CadreAccord[1] < XVue + LargeurPartie) {
    v.drawWidth = 1;
    v.drawDotted = true;
    const double x1 = versVueX(CadreAccord[0]) - 200, x2 = versVueX(CadreAccord[1]) + 200;
    const double y1 = versVueY(CadreAccord[2]) - 200, y2 = versVueY(CadreAccord[3]) + 200;
    v.line(x1, y1, x2, y1, kViolet);
    v.line(x2, y1, x2, y2, kViolet);
    v.line(x2, y2, x1, y2, kViolet);
    v.line(x1, y2, x1, y1, kViolet);
    v.drawWidth = 3;
    v.drawDotted = false;
  }
}

void EcranSouris::AfficherNoteLue() {
  plat::Control& b = app_.form.ctl("Picture3");
  b.cls();
  b.print(50, 50, app_.texts[326], plat::kBlack, b.fontSize);
  b.drawWidth = 2;
  b.drawDotted = false;
  int c = clef();
  if (noteLueVide && c == 0) c = 1;
  if (c >= 1 && c <= 3) {
    struct Disposition {
      int32_t bas, haut, refNormale, refHaute, refBasse;
    };
    static constexpr Disposition kDispositions[4] = {
        {}, {49, 92, 91, 122, 81}, {28, 72, 71, 101, 60}, {35, 78, 77, 108, 67}};
    const Disposition& d = kDispositions[c];
    const int32_t p = HauteurNotePage;
    int courtesHaut = 4, courtesBas = 4;
    int32_t reference = d.refNormale;
    if (!noteLueVide && p >= d.haut) {
      courtesHaut = 13;
      courtesBas = 1;
      reference = d.refHaute;
    } else if (!noteLueVide && p <= d.bas) {
      courtesHaut = 1;
      courtesBas = 11;
      reference = d.refBasse;
    }
    double y = 400;
    auto lignes = [&](int n, double x1, double x2) {
      for (int k = 0; k < n; ++k, y += 150) b.line(x1, y, x2, y, plat::kBlack);
    };
    lignes(courtesHaut, 500, 900);
    lignes(5, 100, 1300);
    lignes(courtesBas, 500, 900);
    if (!noteLueVide && p > 0) b.circle(700, 400 + 75.0 * (rangBlanc(reference) - rangBlanc(p)), 60, plat::kBlack);
  }
  app_.form.setFocus("Picture2");
}

void EcranSouris::AfficherAlteration() {
  static const char* const kAlterations[6] = {"néant", "b", "#", "x", "bb", "Bécarre"};
  static const char* const kClefs[4] = {"néant", "Sol", "Fa", "Ut"};
  const app::Texts& t = app_.texts;
  const int alteration = ClefAlterationNote % 100, c = ClefAlterationNote / 100;
  int32_t armature = 0, piste = 0;
  if (!doc.notes.empty()) {
    armature = doc.notes.back().ArmaturesNotesPage;
    piste = doc.notes.back().PistesNotesPage;
  }
  if (armature == kArmatureNonChoisie) armature = 0;
  const std::string k = armature < 0 ? std::to_string(-armature) + "b" : std::to_string(armature) + "#";
  app_.form.ctl("lblLabel", 6).caption = t[192] + kAlterations[alteration >= 0 && alteration <= 5 ? alteration : 0] +
                                         t[193] + kClefs[c >= 0 && c <= 3 ? c : 0] + t[194] + k + t[195] +
                                         (piste == 0 ? std::string("néant") : std::to_string(piste));
}

// --- Mouse ----------------------------------------------------------------------

bool EcranSouris::VerifEntame() {
  const app::Texts& t = app_.texts;
  auto refus = [&](int n) {
    app_.svc.dialogs.message(t[n], plat::Buttons::OK);
    return false;
  };
  if (PorteeCourante() == 0) return refus(198);
  for (int32_t x : doc.portees.back().XCoinsPortees)
    if (x < 0) return refus(199);
  if (ClefAlterationChoisie > 0) ClefAlterationNote = ClefAlterationChoisie;
  else return refus(200);
  if (app_.form.ctl("lstPiste", 0).listIndex < 0) return refus(201);
  if (app_.form.ctl("lstPiste", 1).listIndex < 0 || app_.form.ctl("lstPiste", 2).listIndex < 0) return refus(202);
  return true;
}

void EcranSouris::appendEntree(const NotePage& e) {
  doc.notes.push_back(e);
  // The room grows by whole steps before it runs out.
  if (doc.notes.size() + kMargeEntrees > doc.notes.capacity()) doc.notes.reserve(doc.notes.capacity() + kPasEntrees);
}

NotePage EcranSouris::entreeChoisie(int32_t code) const {
  NotePage e;
  e.HauteursNotesPage = code;
  e.PorteesNotesPage = PorteeCourante();
  e.AlterationsNotesPage = ClefAlterationChoisie;
  e.ArmaturesNotesPage = ArmaturePage;
  e.PistesNotesPage = std::max(1, PisteNotesPage);
  return e;
}

void EcranSouris::Picture2MouseDown(const plat::MouseEvent& m) {
  if (app_.screen.EcranCourant != app::EcranSaisieSouris) return;
  app_.song.Modifie = true;
  if (TraitsAffiches) {
    TraitsAffiches = false;
    peindre();
    AfficherTraits();
  }
  if (m.button == 1) clicGauche(m);
  else if (m.button == 2) clicDroit(m);
}

void EcranSouris::clicGauche(const plat::MouseEvent& m) {
  if (!VerifEntame()) return;
  plat::Control& aide = app_.form.ctl("lblLabel", 2);
  aide.caption = app_.texts[187];
  aide.border = false;
  aide.bold = false;
  aide.alignment = 0;
  aide.foreColor = plat::kBlack;
  aide.backColor = plat::kWindowColour;
  if (!ClicPorteeAttendu) return;
  const int32_t x = versPageX(m.x), y = versPageY(m.y);
  const PorteeSca& p = doc.portees.back();
  mesure = calculerHauteurPortee(p, x);
  if (mesure.taille <= 0) {
    // A staff of no height: no pitch can be read on it.
    app_.svc.dialogs.message(app_.texts[191], plat::Buttons::OK, {}, plat::Icon::Warning);
    return;
  }
  if (y > mesure.bas + mesure.taille * 11.0 / 5 || y < mesure.haut - mesure.taille * 13.0 / 5) {
    app_.svc.dialogs.message(app_.texts[401], plat::Buttons::OK);
    return;
  }
  const Gamme gamme(clef(), mesure);
  int32_t hauteur = 0, yTrace = 0;
  if (!gamme.lire(y, hauteur, yTrace)) return;
  HauteurNotePage = hauteur;
  noteLueVide = false;
  if (!gamme.dansRegistre(hauteur)) {
    app_.svc.dialogs.message(app_.texts[190], plat::Buttons::OK);
    NoteHorsPortee = true;
  }
  if (m.shift & 4) {
    // Alt: the last chord again at this x.
    int32_t fin = 0;
    for (int32_t i = NbreNotesPartition(); i >= 1 && fin == 0; --i) {
      const int32_t c = doc.notes[static_cast<size_t>(i - 1)].HauteursNotesPage;
      if (c == -2 || c == -3) fin = i;
    }
    if (fin == 0) {
      app_.svc.dialogs.beep();
      return;
    }
    int32_t debut = 1;
    for (int32_t i = fin - 1; i >= 1; --i) {
      const int32_t c = doc.notes[static_cast<size_t>(i - 1)].HauteursNotesPage;
      if (c == 2 || c == 3) {
        debut = i;
        break;
      }
    }
    for (int32_t i = debut; i <= fin; ++i) {
      NotePage e = doc.notes[static_cast<size_t>(i - 1)];
      e.XNotesPage = (i == debut || i == fin) ? 0 : x;
      appendEntree(e);
    }
    doc.portees.back().HauteurPorteePage = NbreNotesPartition();
    const NotePage& avant = doc.notes[static_cast<size_t>(std::max(1, fin - 1) - 1)];
    HauteurNotePage = avant.HauteursNotesPage;
    PisteSelectionPage = avant.PistesNotesPage;
  } else {
    if (!noteReelle(hauteur)) return;  // such a code would read as a bracket or a marker
    NotePage e = entreeChoisie(hauteur);
    e.XNotesPage = x;
    appendEntree(e);
    doc.portees.back().HauteurPorteePage = NbreNotesPartition();
    PisteSelectionPage = e.PistesNotesPage;
    sonner(hauteur);
    if (MajPage == 1 || MajPage == 2) ++NbreNotesAccord;
  }
  AfficherNoteLue();
  AfficherTraits();
  AfficherAlteration();
  ObjetClic = "Note";
}

void EcranSouris::nouvellePortee() {
  for (int i = 7; i <= 9; ++i) app_.form.ctl("lblLabel", i).visible = false;
  ClefAlterationChoisie = 0;
  app_.form.ctl("lstPiste", 0).listIndex = -1;
  ClicPorteeAttendu = false;
  PremierClicPage = false;
  doc.portees.emplace_back();
}

void EcranSouris::clicDroit(const plat::MouseEvent& m) {
  const int32_t x = versPageX(m.x), y = versPageY(m.y);
  const bool plein = PorteeCourante() >= static_cast<int32_t>(kMaxPorteesSouris);
  auto commencer = [&] {
    if (plein) {
      app_.svc.dialogs.beep();
      return false;
    }
    nouvellePortee();
    return true;
  };
  if (PorteeCourante() == 0) {
    if (!commencer()) return;
  } else if (ClicPorteeAttendu) {
    const PorteeSca& p = doc.portees.back();
    const int32_t h = mesure.taille;
    const auto& Y = p.YCoinsPortees;
    if (PremierClicPage) {
      if (!commencer()) return;
    } else if (p.HauteurPorteePage < 1 || (Y[0] - h < y && Y[2] - h < y && y < Y[1] + h && y < Y[3] + h)) {
      // a corner of the current staff
    } else if (y >= Y[0] || y >= Y[2] - h) {
      if (MajPage == 1) Picture2KeyUp(16);
      else if (MajPage == 2) Picture2KeyUp(17);
      if (!commencer()) return;
    } else {
      app_.svc.dialogs.message(app_.texts[188], plat::Buttons::OK);
      return;
    }
  }
  PorteeSca& p = doc.portees.back();
  auto& X = p.XCoinsPortees;
  auto& Y = p.YCoinsPortees;
  int proche = -1;
  for (int j = 0; j < 4 && proche < 0; ++j)
    if (X[j] >= 0 && x - 500 < X[j] && X[j] < x + 500 && y - 100 < Y[j] && Y[j] < y + 100) proche = j;
  if (proche < 0)
    for (int j = 0; j < 4 && proche < 0; ++j)
      if (X[j] < 0) proche = j;
  if (proche < 0) {
    app_.svc.dialogs.message(app_.texts[189], plat::Buttons::OK);
    return;
  }
  X[static_cast<size_t>(proche)] = x;
  Y[static_cast<size_t>(proche)] = y;
  classerCoins(p);
  XDernierCoin = x;
  YDernierCoin = y;
  peindre();
  if (std::all_of(X.begin(), X.end(), [](int32_t v) { return v >= 0; })) {
    ClicPorteeAttendu = true;
    BonneTaille(arrondi((((X[0] + X[1]) / 2.0 + X[2]) / 2.0 + X[3]) / 2.0));
  }
  AfficherTraits();
  ObjetClic = "Coin";
}

// --- Clef pictures, lists and labels ----------------------------------------------

void EcranSouris::clignoter(plat::Control& c) {
  c.border = false;
  tick_.demarrer(150);
}

void EcranSouris::Image1Click(int index) {
  if (index < 0 || index > 2 || !ClicPorteeAttendu) return;
  for (int i = 0; i <= 2; ++i) app_.form.ctl("lblLabel", 7 + i).visible = i == index;
  ClefAlterationChoisie = 100 * (index + 1);
  app_.form.ctl("lblLabel", 6).caption = app_.texts[123];
  clignoter(app_.form.ctl("Image1", index));
}

void EcranSouris::lstPisteClick(int index) {
  plat::Form& f = app_.form;
  plat::Control& l = f.ctl("lstPiste", index);
  const app::Texts& t = app_.texts;
  if (index == 0) {
    const auto lignes = static_cast<int>(l.items.size());
    if (l.listIndex >= 0 && l.listIndex == lignes - 1 && lignes <= 63) l.items.push_back(std::to_string(lignes + 1));
    if (l.listIndex >= 0) {
      const int ligne = l.listIndex + 1;
      bool question = false;
      if (PisteSelectionPage == -44) question = false;
      else if (PisteSelectionPage < 1) question = l.listIndex != 0;
      else
        question = l.listIndex != PisteSelectionPage &&
                   !(l.listIndex == 0 && static_cast<int>(l.items.size()) == PisteSelectionPage + 1);
      if (question &&
          app_.svc.dialogs.message(t[417] + std::to_string(ligne), plat::Buttons::YesNo, t[416]) != plat::Answer::Yes) {
        l.listIndex = -1;
        f.setFocus("Picture2");
        return;
      }
      PisteNotesPage = ligne;
      f.ctl("lblLabel", 6).caption = t[123];
      if (MajPage == 1 || MajPage == 2) {
        const int32_t ouvrant = MajPage == 1 ? 3 : 2;
        int32_t i = NbreNotesPartition();
        while (i > 1 && doc.notes[static_cast<size_t>(i - 1)].HauteursNotesPage != ouvrant) --i;
        if (i >= 1) doc.notes[static_cast<size_t>(i - 1)].PistesNotesPage = ligne;
      }
    }
  } else if (index == 1 || index == 2) {
    const int signe = f.ctl("lstPiste", 1).listIndex, nombre = f.ctl("lstPiste", 2).listIndex;
    if (signe >= 0 && nombre >= 0) {
      ArmaturePage = signe == 1 ? -nombre : nombre;
      f.ctl("lblLabel", 6).caption = t[123];
    }
  }
  f.setFocus("Picture2");
}

void EcranSouris::lblLabelClick(int index) {
  if (app_.screen.EcranCourant != app::EcranSaisieSouris) return;
  if (index == 5) tournerPage();
  // The label flashes while the screen stays.
  if (app_.screen.EcranCourant == app::EcranSaisieSouris && app_.form.has("lblLabel", index))
    clignoter(app_.form.ctl("lblLabel", index));
}

void EcranSouris::legende() {
  if (doc.pages.empty()) return;
  std::string c = fenetre ? fenetre->legendeFichier(".sca") : std::string();
  if (c.empty()) c = app_.texts[124];
  else c += app_.texts[30];
  c += std::to_string(doc.PageSca) + "/" + std::to_string(NbrePagesSca());
  app_.form.caption = c;
}

void EcranSouris::tournerPage() {
  const app::Texts& t = app_.texts;
  plat::Dialogs& d = app_.svc.dialogs;
  if (doc.PageSca < 1 || doc.PageSca > NbrePagesSca()) return;
  if (NbreNotesPartition() < doc.pages[static_cast<size_t>(doc.PageSca - 1)].PremiereNotePage) {
    d.message(t[410], plat::Buttons::OK, t[409]);
    return;
  }
  if (doc.PageSca == NbrePagesSca()) {
    if (app_.song.Modifie && d.message(t[126], plat::Buttons::YesNo, t[127]) == plat::Answer::Yes) return;
    if (d.message(t[125], plat::Buttons::YesNo, {}) != plat::Answer::Yes) return;
    TraitsAffiches = false;
    passerAuxDurees();
    return;
  }
  TraitsAffiches = false;
  ++doc.PageSca;
  PageSouris& p = doc.pages[static_cast<size_t>(doc.PageSca - 1)];
  p.PremiereNotePage = NbreNotesPartition() + 1;
  p.PremierePorteePage = PorteeCourante() + 1;
  PremierClicPage = true;
  app_.form.caption = t[124] + std::to_string(doc.PageSca) + "/" + std::to_string(NbrePagesSca());
  if (doc.PageSca == NbrePagesSca()) app_.form.ctl("lblLabel", 5).caption = sansEsperluette(t[29]);
  AfficherPage();
  ClicPorteeAttendu = true;
  HauteurNotePage = 0;
  noteLueVide = true;
  AfficherNoteLue();
  app_.form.setFocus("Picture2");
}

void EcranSouris::passerAuxDurees() {
  tl::Song& s = app_.song;
  plat::Form& f = app_.form;
  verifAccord(doc);
  s.NbreColonnes = 4;
  plat::GridControl& fg2 = grille_.Fg2(0);
  fg2.setCols(4);
  fg2.setRows(200);
  f.menu("mnuEcran1").visible = false;
  // The rows of an earlier song are emptied.
  tl::TableGrille& table = s.table;
  const int32_t avant = std::min(std::max(s.NbreLignes, s.LigneCourante), table.upperRow());
  for (int32_t r = 1; r <= avant; ++r)
    for (int c = 0; c < table.columns(); ++c) table.set(r, c, std::string());
  int32_t pistes = 1;
  for (const NotePage& e : doc.notes) pistes = std::max(pistes, e.PistesNotesPage);
  // Room for the rows: each entry writes at most two, each track one more.
  const int64_t lignes = 2 * int64_t{NbreNotesPartition()} + pistes + 2;
  if (lignes > table.upperRow())
    tl::AssurerCapacite(table, s.PaliersCapacite, static_cast<int>(std::min<int64_t>(lignes, 1 << 30)));

  pitch::Decodeur dec(s, grille_);
  dec.ecran = 1;
  dec.BorneBasse = 3;
  dec.BorneHaute = 126;
  dec.NumeroMesure = 1;
  s.LigneCourante = 1;
  s.PisteCourante = 1;
  table.set(1, 0, "1");
  table.set(1, 1, "P");
  table.set(1, 2, "1");
  // The order of the accidentals of a key signature, as pitch classes.
  static constexpr int kBemols[7] = {11, 4, 9, 2, 7, 0, 5};
  const auto n = static_cast<size_t>(NbreNotesPartition());
  for (int32_t t = 1; t <= pistes; ++t) {
    dec.CompteurTouche.fill(0);
    if (t > 1) {
      ++s.PisteCourante;
      const int32_t r = ++s.LigneCourante;
      table.set(r, 0, std::to_string(r));
      table.set(r, 1, "P");
      table.set(r, 2, std::to_string(t));
    }
    std::array<int, 128> locales{};
    int etat = 0;
    int visitesDerniere = 0;
    size_t i = 0;
    while (i < n) {
      const NotePage& e = doc.notes[i];
      const int32_t c = e.HauteursNotesPage;
      if (i + 1 == n) ++visitesDerniere;
      const bool secondeVisite = i + 1 == n && visitesDerniere >= 2;
      size_t suivant = i + 1;
      if (e.PistesNotesPage == t) {
        if (noteReelle(c)) {
          static constexpr int kDecalage[6] = {0, -1, 1, 2, -2, 0};
          const int a = e.AlterationsNotesPage % 100;
          int touche = c;
          if (a >= 1 && a <= 5) {
            locales[static_cast<size_t>(c)] = a;
            touche += kDecalage[a];
          } else if (locales[static_cast<size_t>(c)] != 0) {
            touche += kDecalage[locales[static_cast<size_t>(c)]];
          } else if (e.ArmaturesNotesPage != kArmatureNonChoisie && e.ArmaturesNotesPage != 0) {
            const int k = std::min(std::abs(e.ArmaturesNotesPage), 7), classe = c % 12;
            for (int j = 0; j < k; ++j)
              if ((e.ArmaturesNotesPage > 0 ? kBemols[6 - j] : kBemols[j]) == classe) {
                touche += e.ArmaturesNotesPage > 0 ? 1 : -1;
                break;
              }
          }
          // An accidental never turns a note into a command key of the
          // decoder (a bar line or a chord mark): the note keeps the
          // nearest key of the keyboard.
          touche = std::clamp(touche, dec.BorneBasse + 1, dec.BorneHaute - 1);
          switch (etat) {
            case 15: etat = 0; dec.NoteOff(touche); break;
            case 2: case 3: dec.NoteOn(touche, 50); break;
            case -2: case -3: dec.NoteOff(touche); break;
            default: etat = 15; dec.NoteOn(touche, 50); break;
          }
        } else if (c == 2 || c == 3) {
          etat = c;
          if (c == 3) dec.NoteOn(kMarqueCtrl, 50);
        } else if (c == -2 || c == -3) {
          if (etat == -c) {
            // Back to the chord's opening bracket: its notes are released.
            size_t j = i;
            while (j > 0 && doc.notes[j].HauteursNotesPage != -c) --j;
            etat = c;
            suivant = j + 1;
          } else if (etat == c) {
            etat = 0;
            if (c == -3) dec.NoteOff(kMarqueCtrl);
          }
        } else if (marqueur(c)) {
          // A single marker is a bar line: the accidentals of the bar end.
          const bool seul = i > 0 && doc.notes[i - 1].HauteursNotesPage != c &&
                            (i + 1 >= n || doc.notes[i + 1].HauteursNotesPage != c);
          if (seul) locales.fill(0);
          etat = c;
          const int touche = secondeVisite ? (c == kMarqueMaj ? kMarqueCtrl : kMarqueMaj) : c;
          dec.NoteOn(touche, 50);
          dec.NoteOff(touche);
        }
      }
      // A single note is visited twice (pressed, then released); the last
      // entry is visited twice in any case.
      if (etat == 15) suivant = i;
      if (suivant >= n && visitesDerniere < 2) suivant = n - 1;
      i = suivant;
    }
    // A track whose last sign is a marker before the last entry: its bar
    // line, rest or warning is written by the other marker key, as the
    // second visit of the last entry does.
    size_t derniere = n;
    while (derniere > 0 && doc.notes[derniere - 1].PistesNotesPage != t) --derniere;
    if (derniere > 0 && derniere < n && marqueur(doc.notes[derniere - 1].HauteursNotesPage)) {
      const int autre = doc.notes[derniere - 1].HauteursNotesPage == kMarqueMaj ? kMarqueCtrl : kMarqueMaj;
      dec.NoteOn(autre, 50);
      dec.NoteOff(autre);
    }
  }
  s.NbreLignes = s.LigneCourante;
  quitter();
  f.ctl("lblLabel", 0).visible = true;
  f.menu("mnuSousSca").visible = false;
  f.menu("mnuSousDur").visible = true;
  s.ReglagesEcoute.assign(static_cast<size_t>(s.PisteCourante) + 1, tl::ReglagesEcoutePiste{});
  app_.screen.set(app::EcranDurees);
  if (fenetre) fenetre->ecranDurees();
  s.Modifie = false;
}

// --- Set-up, leaving and the *.Sca --------------------------------------------------

void EcranSouris::placerControles() {
  plat::Form& f = app_.form;
  const double police = app_.taille(7, 1);
  const int largeur = static_cast<int>(0.8 * plat::kLogicalWidth - 300);
  plat::Control& v = f.ctl("Picture2");
  v.r = {0, 0, plat::kLogicalHeight - 700, largeur};
  v.scaleToTwips(app_.surface);
  v.drawWidth = 3;
  v.visible = true;
  v.enabled = true;
  v.cls();
  v.picture.clear();
  f.ctl("Picture1").visible = false;
  static const char* const kClefs[3] = {"clefsol.bmp", "cleffa.bmp", "clefut.bmp"};
  for (int i = 0; i <= 2; ++i) {
    if (i > 0) f.load("Image1", i);
    plat::Control& im = f.ctl("Image1", i);
    im.r = {50 + 1025 * i, 9700, 950, 600};
    im.stretch = true;
    im.border = true;
    im.picture = (app_.svc.paths.programDir / kClefs[i]).string();
    im.visible = true;
    im.enabled = true;
    plat::Control& barre = f.load("lblLabel", 7 + i);
    barre.r = {50 + 1025 * i, 10330, 950, 50};
    barre.caption.clear();
    barre.backColor = plat::kRed;
    barre.border = false;
    barre.visible = false;
  }
  plat::Control& b = f.ctl("Picture3");
  b.r = {50, 10400, 3000, 1450};
  // Drawn in the box's own units, so that the staff fills it on any screen.
  b.scaleWidth = b.r.width;
  b.scaleHeight = b.r.height;
  b.backColor = plat::kWhite;
  b.border = true;
  b.visible = true;
  b.fontSize = police;
  for (int i = 1; i <= 6; ++i) f.load("lblLabel", i);
  auto label = [&](int i, plat::Rect r) -> plat::Control& {
    plat::Control& l = f.ctl("lblLabel", i);
    l.r = r;
    l.fontSize = police;
    l.fontName.clear();
    l.visible = true;
    l.enabled = true;
    l.bold = false;
    l.border = false;
    l.alignment = 0;
    l.foreColor = plat::kBlack;
    l.backColor = plat::kWindowColour;
    return l;
  };
  plat::Control& l0 = label(0, {3100, 10650, 1000, 200});
  l0.foreColor = plat::kRed;
  l0.bold = true;
  l0.caption = "______\n______\n______\n______";
  label(1, {3200, 10400, 1000, 200});
  label(2, {4600, 9660, 3350, 2320});
  label(3, {3200, 10900, 300, 1000});
  plat::Control& l4 = label(4, {4200, 9700, 350, 2200});
  l4.backColor = kRose;
  l4.visible = false;
  l4.enabled = false;
  plat::Control& l5 = label(5, {4200, 9700, 350, 2200});
  l5.foreColor = plat::kWhite;
  l5.backColor = plat::kRed;
  l5.bold = true;
  l5.alignment = 2;
  l5.border = true;
  plat::Control& l6 = label(6, {plat::kLogicalHeight - 400, 0, 400, largeur});
  l6.foreColor = plat::kWhite;
  l6.backColor = plat::kRed;
  l6.bold = true;
  l6.border = true;
  auto liste = [&](int i, plat::Rect r, std::vector<std::string> items) {
    plat::Control& l = i == 0 ? f.ctl("lstPiste", 0) : f.load("lstPiste", i);
    l.r = r;
    l.items = std::move(items);
    l.listIndex = -1;
    l.fontSize = police;
    l.visible = true;
    l.enabled = true;
  };
  liste(0, {3300, 9700, 900, 600}, {"1"});
  // The key lists end where the page label begins, which they covered
  liste(1, {3500, 11000, 700, 300}, {"#", "b"});
  liste(2, {3500, 11300, 700, 600}, {"0", "1", "2", "3", "4", "5", "6", "7"});
}

void EcranSouris::remplirPistes() {
  int32_t haute = 0;
  for (const NotePage& e : doc.notes) haute = std::max(haute, e.PistesNotesPage);
  plat::Control& l = app_.form.ctl("lstPiste", 0);
  l.items.clear();
  for (int32_t t = 1; t <= std::min<int32_t>(haute + 1, kMaxPistesSca); ++t) l.items.push_back(std::to_string(t));
}

void EcranSouris::Traduire() {
  plat::Form& f = app_.form;
  const app::Texts& t = app_.texts;
  f.ctl("lblLabel", 1).caption = t[321] + "\n" + t[322] + "\n" + t[323] + "\n" + t[324] + "\n" + t[325];
  f.ctl("lblLabel", 2).caption = t[7];
  f.ctl("lblLabel", 3).caption = t[8];
  f.ctl("lblLabel", 4).caption = t[9];
  f.ctl("lblLabel", 5).caption = doc.PageSca >= NbrePagesSca() ? sansEsperluette(t[29]) : t[10];
  if (doc.notes.empty() && ClefAlterationChoisie == 0) f.ctl("lblLabel", 6).caption = t[11];
  for (int i = 7; i <= 9; ++i) f.ctl("lblLabel", i).caption.clear();
  legende();
  AfficherNoteLue();
}

bool EcranSouris::lireSca(const std::string& chemin) {
  const app::Texts& t = app_.texts;
  FichierSca lu;
  const ResultatSca r = lireFichierSca(chemin, lu);
  if (r.raison == LectureSca::ImageManquante) {
    std::string noms;
    for (const std::string& m : r.manquantes) noms += "\r\n" + m;
    app_.svc.dialogs.message(t[421] + noms + "\r\n\r\n" + t[420] + "\r\n" + chemin + "\r\n\r\n" + t[419],
                             plat::Buttons::OK, t[418], plat::Icon::Warning);
    return false;
  }
  if (!r) {
    static const char* const kRaisons[] = {"", "fichier illisible", "fichier tronqué", "valeur incorrecte",
                                           "fichier trop grand", ""};
    std::string texte = t[422] + "\r\n" + chemin + "\r\n(" + kRaisons[static_cast<int>(r.raison)];
    if (r.item > 0) texte += ", valeur " + std::to_string(r.item);
    texte += ")";
    app_.svc.dialogs.message(texte, plat::Buttons::OK, t[418], plat::Icon::Warning);
    return false;
  }
  doc = std::move(lu);
  doc.notes.reserve((doc.notes.size() + kMargeEntrees) / kPasEntrees * kPasEntrees + kPasEntrees);
  return true;
}

bool EcranSouris::nouvelleSerie(const std::string& premier) {
  const app::Texts& t = app_.texts;
  FichierSca neuf;
  std::string chemin = premier;
  while (!chemin.empty()) {
    const plat::PictureInfo i = app_.svc.pictures.size(chemin);
    if (!i.ok()) {
      app_.svc.dialogs.message(t[825] + chemin + t[826] + "\r\n(" + i.reason + ")", plat::Buttons::OK, t[827],
                               plat::Icon::Warning);
    } else if (neuf.pages.size() < kMaxPagesSouris) {
      neuf.pages.push_back({chemin, 0, 0});
    }
    if (neuf.pages.size() >= kMaxPagesSouris) break;
    if (app_.svc.dialogs.message(t[26], plat::Buttons::YesNo, t[359]) != plat::Answer::Yes) break;
    chemin = fenetre ? fenetre->dialogueFichier("Ouvrir *.bmp ou *.jpg", t[1027], "&*.bmp;*.jpg", false) : "";
  }
  if (neuf.pages.empty()) return false;
  neuf.PageSca = 1;
  neuf.pages[0].PremiereNotePage = 1;
  neuf.pages[0].PremierePorteePage = 1;
  doc = std::move(neuf);
  doc.notes.reserve(kPasEntrees);
  return true;
}

void EcranSouris::demarrer() {
  plat::Form& f = app_.form;
  const app::Texts& t = app_.texts;
  if (!fenetre) return;
  fenetre->lireReglages();
  f.menu("mnuSousSca").visible = true;
  f.menu("mnuEcran1").visible = true;
  for (int i = 1; i <= 16; ++i) f.unload("cmdBouton", i);
  f.ctl("cmdBouton", 0).visible = false;
  placerControles();
  Traduire();
  // The instructions on the view until a page comes.
  plat::Control& v = vue();
  for (int n = 12; n <= 20; ++n) v.print(200, 200 + 400.0 * (n - 12), t[n], plat::kBlack, app_.taille(8));
  // Defaults of a new series.
  ClicPorteeAttendu = PremierClicPage = false;
  ClefAlterationChoisie = ClefAlterationNote = 0;
  ArmaturePage = kArmatureNonChoisie;
  PisteNotesPage = PisteSelectionPage = 0;
  MajPage = 0;
  NbreNotesAccord = 0;
  ToucheRepetee = false;
  HauteurNotePage = 0;
  noteLueVide = true;
  TraitsAffiches = NoteHorsPortee = false;
  ObjetClic.clear();
  XDernierCoin = YDernierCoin = -1;
  mesure = {};

  std::string chemin = fenetre->recentChoisi();
  if (chemin.empty()) chemin = fenetre->dialogueFichier(t[359], t[1027], "&*.bmp;*.jpg;*.sca", false);
  const bool sca = chemin.size() > 4 && (chemin.compare(chemin.size() - 4, 4, ".sca") == 0 ||
                                         chemin.compare(chemin.size() - 4, 4, ".Sca") == 0 ||
                                         chemin.compare(chemin.size() - 4, 4, ".SCA") == 0);
  const bool lu = chemin.empty() ? false : sca ? lireSca(chemin) : nouvelleSerie(chemin);
  if (!lu) {
    quitter();
    fenetre->ecranDepart();
    return;
  }
  if (sca) {
    fenetre->fichierEnCours(chemin, true);
  } else {
    fenetre->fichierEnCours({}, false);
  }
  app_.screen.set(app::EcranSaisieSouris);
  remplirPistes();
  PremierClicPage = doc.portees.empty() || sca == false;
  Traduire();
  AfficherPage();
  ClicPorteeAttendu = true;
  if (sca) {
    AfficherTraits();
    if (!doc.notes.empty()) choixDepuisEntree(doc.notes.back());
    Cadrer();
  }
  legende();
  AfficherNoteLue();
  f.setFocus("Picture2");
  f.keyPreview = false;
}

void EcranSouris::choixDepuisEntree(const NotePage& e) {
  plat::Form& f = app_.form;
  const int c = e.AlterationsNotesPage / 100;
  if (c >= 1 && c <= 3) {
    for (int i = 0; i <= 2; ++i) f.ctl("lblLabel", 7 + i).visible = i == c - 1;
    ClefAlterationChoisie = 100 * c;
  }
  ClefAlterationNote = e.AlterationsNotesPage;
  plat::Control& pistes = f.ctl("lstPiste", 0);
  if (e.PistesNotesPage >= 1 && e.PistesNotesPage <= static_cast<int32_t>(pistes.items.size())) {
    pistes.listIndex = e.PistesNotesPage - 1;
    PisteNotesPage = PisteSelectionPage = e.PistesNotesPage;
  }
  if (e.ArmaturesNotesPage != kArmatureNonChoisie) {
    f.ctl("lstPiste", 1).listIndex = e.ArmaturesNotesPage < 0 ? 1 : 0;
    f.ctl("lstPiste", 2).listIndex = std::abs(e.ArmaturesNotesPage);
    ArmaturePage = e.ArmaturesNotesPage;
  }
  if (noteReelle(e.HauteursNotesPage)) {
    HauteurNotePage = e.HauteursNotesPage;
    noteLueVide = false;
  }
}

void EcranSouris::quitter() {
  plat::Form& f = app_.form;
  for (int i = 1; i <= 2; ++i) {
    f.unload("Image1", i);
    f.unload("lstPiste", i);
  }
  for (int i = 1; i <= 9; ++i) f.unload("lblLabel", i);
  for (const char* n : {"Picture1", "Picture2", "Picture3", "VScroll1", "HScroll1"}) f.ctl(n).visible = false;
  f.ctl("Image1", 0).visible = false;
  f.ctl("Image1", 0).border = false;
  plat::Control& pistes = f.ctl("lstPiste", 0);
  pistes.visible = false;
  pistes.items.clear();
  pistes.listIndex = -1;
  f.ctl("Picture2").cls();
  f.ctl("Picture2").picture.clear();
  f.ctl("Picture3").cls();
  f.menu("mnuSousSca").visible = false;
  if (tick_.AttenteMs == 150) tick_.arreter();
}

bool EcranSouris::garderTravail() {
  if (!app_.song.Modifie) return false;
  const app::Texts& t = app_.texts;
  return app_.svc.dialogs.message(t[126], plat::Buttons::YesNo, t[127]) == plat::Answer::Yes;
}

void EcranSouris::mnuSousScaClick() {
  EnregistrerPit();
}

bool EcranSouris::EnregistrerPit() {
  const app::Texts& t = app_.texts;
  if (PorteeCourante() < 2 && (PorteeCourante() == 0 || doc.portees[0].HauteurPorteePage == 0)) {
    app_.svc.dialogs.message(t[404], plat::Buttons::OK, t[405]);
    return false;
  }
  verifAccord(doc);
  if (!fenetre) return false;
  std::string chemin = fenetre->dialogueFichier(t[405], t[1032], "&*.sca", true);
  if (chemin.empty()) return false;
  // The writer's own extension.
  const size_t point = chemin.find('.', chemin.find_last_of('/') == std::string::npos ? 0 : chemin.find_last_of('/'));
  if (point != std::string::npos) chemin.erase(point);
  chemin += ".sca";
  if (!enregistrerSca(chemin, doc)) {
    app_.svc.dialogs.message(t[422] + "\r\n" + chemin, plat::Buttons::OK, t[405], plat::Icon::Warning);
    return false;
  }
  fenetre->fichierEnCours(chemin, true);
  legende();
  app_.song.Modifie = false;
  return true;
}

// --- Keys of the page view ------------------------------------------------------------

void EcranSouris::defiler(const char* barre, int valeur) {
  plat::Control& c = app_.form.ctl(barre);
  app_.form.setScrollValue(barre, std::clamp(valeur, c.scrollMin, c.scrollMax));
}

int32_t EcranSouris::longueurMarqueurs() const {
  if (doc.notes.empty() || !marqueur(doc.notes.back().HauteursNotesPage)) return 0;
  const NotePage& d = doc.notes.back();
  int32_t n = 0;
  for (auto it = doc.notes.rbegin(); it != doc.notes.rend(); ++it, ++n)
    if (it->HauteursNotesPage != d.HauteursNotesPage || it->PistesNotesPage != d.PistesNotesPage) break;
  return n;
}

void EcranSouris::messageMarqueurs() {
  const int32_t n = longueurMarqueurs();
  plat::Control& l = app_.form.ctl("lblLabel", 2);
  l.caption = app_.texts[n == 1 ? 155 : n == 2 ? 156 : 146];
  l.alignment = 2;
  l.bold = true;
  const bool maj = doc.notes.back().HauteursNotesPage == kMarqueMaj;
  l.foreColor = maj ? plat::kBlack : plat::kWhite;
  l.backColor = maj ? rgb(255, 255, 0) : plat::kBlue;
}

void EcranSouris::ouvrirAccord(int majPage) {
  NotePage e = entreeChoisie(majPage == 2 ? 2 : 3);
  appendEntree(e);
  NbreNotesAccord = 0;
  MajPage = majPage;
}

void EcranSouris::rouvrirAccord() {
  ToucheRepetee = false;
  // Only a chord of Shift closes with -3: another one is not reopened.
  if (doc.notes.empty() || doc.notes.back().HauteursNotesPage != -3) {
    ouvrirAccord(1);
    return;
  }
  doc.notes.pop_back();
  while (doc.notes.size() > 1 && !noteReelle(doc.notes.back().HauteursNotesPage)) doc.notes.pop_back();
  NbreNotesAccord = 0;
  for (auto it = doc.notes.rbegin(); it != doc.notes.rend() && it->HauteursNotesPage != 3; ++it)
    if (noteReelle(it->HauteursNotesPage)) ++NbreNotesAccord;
  MajPage = 1;
}

void EcranSouris::fermerAccord(int majPage) {
  const int32_t ouvrant = majPage == 1 ? 3 : 2;
  NotePage fin = entreeChoisie(majPage == 1 ? -3 : -2);
  appendEntree(fin);
  PisteSelectionPage = fin.PistesNotesPage;
  if (NbreNotesAccord == 0) {
    int32_t i = NbreNotesPartition();
    while (i > 1 && doc.notes[static_cast<size_t>(i - 1)].HauteursNotesPage != ouvrant) --i;
    NotePage& o = doc.notes[static_cast<size_t>(i - 1)];
    o.HauteursNotesPage = majPage == 1 ? kMarqueMaj : kMarqueCtrl;
    o.PistesNotesPage = std::max(1, PisteNotesPage);
    o.PorteesNotesPage = PorteeCourante();
    doc.notes.resize(static_cast<size_t>(i));
    ObjetClic = "Note";
    ClicPorteeAttendu = true;
    messageMarqueurs();
  } else if (NbreNotesAccord == 1) {
    // One note: the bracket gives way to it.
    const size_t n = doc.notes.size();
    if (n >= 3) {
      NotePage note = doc.notes[n - 2];
      note.PorteesNotesPage = PorteeCourante();
      doc.notes[n - 3] = note;
      doc.notes.resize(n - 2);
    }
  }
  if (PorteeCourante() > 0) doc.portees.back().HauteurPorteePage = NbreNotesPartition();
  NbreNotesAccord = 0;
  MajPage = 0;
}

void EcranSouris::alteration(int a) {
  for (auto it = doc.notes.rbegin(); it != doc.notes.rend(); ++it)
    if (noteReelle(it->HauteursNotesPage)) {
      it->AlterationsNotesPage = it->AlterationsNotesPage / 100 * 100 + a;
      ClefAlterationNote = it->AlterationsNotesPage;
      AfficherAlteration();
      app_.song.Modifie = true;
      return;
    }
}

void EcranSouris::deplacerNote(bool monter) {
  plat::Dialogs& d = app_.svc.dialogs;
  if (doc.notes.empty()) {
    d.beep();
    return;
  }
  int32_t cible = NbreNotesPartition();
  const int32_t derniere = doc.notes.back().HauteursNotesPage;
  if (derniere == -2 || derniere == -3) {
    while (cible > 1 && !noteReelle(doc.notes[static_cast<size_t>(cible - 1)].HauteursNotesPage)) --cible;
    HeureCorrectionAccord = app_.svc.clock.nowMs();
    ToucheRepetee = true;
  }
  NotePage& e = doc.notes[static_cast<size_t>(cible - 1)];
  if (!noteReelle(e.HauteursNotesPage)) {
    d.beep();
    return;
  }
  ClefAlterationNote = e.AlterationsNotesPage;
  static constexpr int32_t kHaut[4] = {121, 121, 100, 107};
  static constexpr int32_t kBas[4] = {26, 26, 5, 12};
  const int c = std::clamp(clef(), 0, 3);
  const int32_t p = e.HauteursNotesPage;
  int32_t nouvelle = p;
  if (monter) {
    if (p > kHaut[c]) return d.beep();
    nouvelle = p + ((p % 12 == 4 || p % 12 == 11) ? 1 : 2);
  } else {
    if (p <= kBas[c]) return d.beep();
    nouvelle = p - ((p % 12 == 5 || p % 12 == 0) ? 1 : 2);
  }
  if (!noteReelle(nouvelle)) return d.beep();
  sonner(nouvelle);
  peindre();
  e.HauteursNotesPage = nouvelle;
  e.PorteesNotesPage = PorteeCourante();
  doc.portees.back().HauteurPorteePage = cible;
  HauteurNotePage = nouvelle;
  noteLueVide = false;
  app_.song.Modifie = true;
  AfficherNoteLue();
  AfficherTraits();
  app_.form.setFocus("Picture2");
}

void EcranSouris::zoom(bool plus) {
  if (PorteeCourante() == 0 || doc.portees.back().XCoinsPortees[0] < 0) {
    app_.svc.dialogs.message(app_.texts[423], plat::Buttons::OK);
    return;
  }
  const int32_t r0 = entierProche(NbreRangeesPage);
  redimensionner_ = true;
  zoomSilencieux_ = !plus;
  const int32_t x = doc.portees.back().XCoinsPortees[0];
  // Each press changes the zoom by a whole part; bounded, whatever the staff.
  for (int essai = 0; essai < 200; ++essai) {
    const int32_t accepte = HauteurCible;
    HauteurCible = arrondi(plus ? HauteurCible * 1.1 : HauteurCible / 1.1);
    BonneTaille(x);
    if (plus && !redimensionner_) {
      // Refused (text 191): the zoom stays where it was.
      HauteurCible = accepte;
      break;
    }
    if (entierProche(NbreRangeesPage) != r0) break;
    if (!plus && NbreRangeesPage == 1.1f) break;
    if (HauteurCible <= 1) break;
  }
  redimensionner_ = false;
  zoomSilencieux_ = false;
  BonneTaille(x);
  AfficherTraits();
}

void EcranSouris::etatDebutChanson() {
  doc.notes.clear();
  ClicPorteeAttendu = true;
  TraitsAffiches = false;
  PremierClicPage = true;
  PisteSelectionPage = 0;
  noteLueVide = true;
  AfficherNoteLue();
  peindre();
  plat::Control& l = app_.form.ctl("lblLabel", 2);
  l.caption = "\n\n\n\n\n" + app_.texts[377] + "\n" + app_.texts[378];
  for (int i = 7; i <= 9; ++i) app_.form.ctl("lblLabel", i).visible = false;
}

void EcranSouris::styleSuppression() {
  plat::Control& l = app_.form.ctl("lblLabel", 2);
  l.alignment = 2;
  l.bold = true;
  l.foreColor = plat::kBlack;
  l.backColor = plat::kGreen;
}

void EcranSouris::decrireDerniere(bool apresAccord) {
  const app::Texts& t = app_.texts;
  styleSuppression();
  plat::Control& l = app_.form.ctl("lblLabel", 2);
  if (doc.notes.empty()) return;
  const NotePage& e = doc.notes.back();
  const int32_t c = e.HauteursNotesPage;
  if (marqueur(c)) {
    const int32_t n = longueurMarqueurs();
    l.caption = t[366] + "\n\n\n" + (n == 1 ? t[383] + "\n" + t[367] : n == 2 ? t[368] : t[369]);
  } else if (c == -2) {
    l.caption = t[366] + "\n\n\n\n" + t[370] + "\n" + t[371] + "\n" + t[372];
  } else if (c == -3) {
    l.caption = t[366] + "\n\n\n\n" + t[370] + "\n" + t[371] + "\n" + (apresAccord ? t[379] : t[373] + "\n" + t[374]);
  } else {
    l.caption = t[366] + (apresAccord ? "\n\n\n\n" : "\n\n\n\n\n") + t[375] + "\n" + t[376];
    ClefAlterationNote = e.AlterationsNotesPage;
    AfficherAlteration();
  }
}

int32_t EcranSouris::derniereNoteReelle(int32_t porteeMin) const {
  for (int32_t i = NbreNotesPartition(); i >= 1; --i) {
    const NotePage& e = doc.notes[static_cast<size_t>(i - 1)];
    if (e.PorteesNotesPage < porteeMin) return 0;
    if (noteReelle(e.HauteursNotesPage)) return i;
  }
  return 0;
}

void EcranSouris::revenirPage(int32_t avant, bool porteeRetiree) {
  const int32_t n = NbreNotesPartition();
  bool recule = false;
  while (doc.PageSca > 1 && doc.PageSca <= NbrePagesSca()) {
    PageSouris& p = doc.pages[static_cast<size_t>(doc.PageSca - 1)];
    const bool notesParties = n < p.PremiereNotePage && avant >= p.PremiereNotePage;
    const bool porteePartie = porteeRetiree && PorteeCourante() < p.PremierePorteePage;
    if (!notesParties && !porteePartie) break;
    // The page left counts as not reached until it is turned to again.
    p.PremiereNotePage = p.PremierePorteePage = 0;
    --doc.PageSca;
    recule = true;
  }
  if (!recule) return;
  TraitsAffiches = false;
  app_.form.ctl("lblLabel", 5).caption = app_.texts[10];
  legende();
  AfficherPage();
  PremierClicPage = false;
}

void EcranSouris::reprendrePortee() {
  if (doc.notes.empty() || PorteeCourante() == 0) return;
  const NotePage& e = doc.notes.back();
  ClicPorteeAttendu = true;
  choixDepuisEntree(e);
  const int c = e.AlterationsNotesPage / 100;
  if (c >= 1 && c <= 3) Image1Click(c - 1);
}

void EcranSouris::finSuppression(int32_t avant) {
  if (NbreNotesPartition() == 0) {
    // Nothing left: no staff either, the lists without a choice.
    doc.portees.clear();
    for (int i = 0; i <= 2; ++i) app_.form.ctl("lstPiste", i).listIndex = -1;
    revenirPage(avant, true);
    noteLueVide = true;
  } else {
    const int32_t n = NbreNotesPartition();
    // A staff left without entries goes: its predecessor is in hand again.
    bool retiree = false;
    while (PorteeCourante() >= 2 && n <= doc.portees[doc.portees.size() - 2].HauteurPorteePage) {
      doc.portees.pop_back();
      retiree = true;
    }
    if (PorteeCourante() > 0)
      doc.portees.back().HauteurPorteePage = std::min(doc.portees.back().HauteurPorteePage, n);
    revenirPage(avant, retiree);
    if (retiree) {
      reprendrePortee();
      const int32_t x = doc.portees.back().XCoinsPortees[0];
      if (x >= 0) BonneTaille(x);
    }
    if (const int32_t i = derniereNoteReelle(0)) {
      const NotePage& e = doc.notes[static_cast<size_t>(i - 1)];
      if (e.PorteesNotesPage >= 1 && e.PorteesNotesPage <= PorteeCourante())
        mesure = calculerHauteurPortee(doc.portees[static_cast<size_t>(e.PorteesNotesPage - 1)], e.XNotesPage);
      HauteurNotePage = e.HauteursNotesPage;
      ClefAlterationNote = e.AlterationsNotesPage;
      noteLueVide = false;
    }
    Cadrer();
  }
  const int32_t dernier = doc.notes.empty() ? 0 : doc.notes.back().HauteursNotesPage;
  if (dernier == 2 || dernier == 3) NbreNotesAccord = 0;
  peindre();
  AfficherTraits();
  AfficherNoteLue();
  app_.form.setFocus("Picture2");
}

void EcranSouris::supprimerNote() {
  const int32_t avant = NbreNotesPartition();
  if (!doc.notes.empty()) {
    const int32_t c = doc.notes.back().HauteursNotesPage;
    if (c == 2 || c == 3) return;  // an opening bracket stays
    bool accordRetire = false;
    if (marqueur(c)) {
      doc.notes.resize(doc.notes.size() - static_cast<size_t>(longueurMarqueurs()));
    } else if (c == -2 || c == -3) {
      // The whole chord, and a dotted box where it was.
      accordRetire = true;
      size_t i = doc.notes.size() - 1;
      int32_t xMin = std::numeric_limits<int32_t>::max(), xMax = -1, haute = -1, basse = 1000;
      const NotePage* derniere = nullptr;
      while (i > 0) {
        --i;
        const NotePage& e = doc.notes[i];
        if (e.HauteursNotesPage == -c) break;
        if (noteReelle(e.HauteursNotesPage)) {
          if (!derniere) derniere = &e;
          xMin = std::min(xMin, e.XNotesPage);
          xMax = std::max(xMax, e.XNotesPage);
          haute = std::max(haute, e.HauteursNotesPage);
          basse = std::min(basse, e.HauteursNotesPage);
        }
      }
      if (derniere && derniere->PorteesNotesPage >= 1 && derniere->PorteesNotesPage <= PorteeCourante()) {
        const Gamme g(derniere->AlterationsNotesPage / 100,
                      calculerHauteurPortee(doc.portees[static_cast<size_t>(derniere->PorteesNotesPage - 1)],
                                            derniere->XNotesPage));
        int32_t yh = 0, yb = 0;
        if (g.chercher(haute, yh) && g.chercher(basse, yb)) {
          CadreAccord[0] = xMin;
          CadreAccord[1] = xMax;
          CadreAccord[2] = yh;
          CadreAccord[3] = yb;
          TraitsAffiches = true;
        }
      }
      doc.notes.resize(i);
    } else {
      doc.notes.pop_back();
    }
    if (doc.notes.empty()) {
      etatDebutChanson();
    } else {
      decrireDerniere(accordRetire);
      if (accordRetire)
        app_.form.ctl("lblLabel", 2).caption +=
            "\n\n" + app_.texts[380] + "\n" + app_.texts[381] + "\n" + app_.texts[382];
    }
  }
  app_.song.Modifie = true;
  finSuppression(avant);
}

void EcranSouris::supprimerCoin() {
  PorteeSca& p = doc.portees.back();
  if (p.HauteurPorteePage > 0) {
    if (app_.svc.dialogs.message(app_.texts[400], plat::Buttons::YesNo) != plat::Answer::Yes) return;
    const int32_t avant = PorteeCourante() >= 2 ? doc.portees[doc.portees.size() - 2].HauteurPorteePage : 0;
    doc.notes.resize(static_cast<size_t>(std::clamp(avant, 0, NbreNotesPartition())));
    p.HauteurPorteePage = 0;
    for (int i = 7; i <= 9; ++i) app_.form.ctl("lblLabel", i).visible = false;
    ClefAlterationChoisie = 0;
    app_.form.ctl("lstPiste", 0).listIndex = -1;
    ClicPorteeAttendu = false;
  }
  for (size_t c = 0; c < 4; ++c)
    if (p.XCoinsPortees[c] == XDernierCoin && p.YCoinsPortees[c] == YDernierCoin) {
      p.XCoinsPortees[c] = p.YCoinsPortees[c] = -1;
      break;
    }
  app_.song.Modifie = true;
  const bool aucun = std::all_of(p.XCoinsPortees.begin(), p.XCoinsPortees.end(), [](int32_t x) { return x < 0; });
  if (!aucun) {
    ClicPorteeAttendu = false;
    ObjetClic.clear();
  } else if (PorteeCourante() >= 2) {
    if (doc.portees[doc.portees.size() - 2].HauteurPorteePage == 0) {
      ClicPorteeAttendu = false;
      ObjetClic.clear();
    } else {
      // Back to the staff before, as the deletion of this staff's last
      // entry would bring it back (also to its page).
      ClicPorteeAttendu = true;
      ObjetClic = "Note";
      NotePage e;
      e.HauteursNotesPage = 60;
      e.PorteesNotesPage = PorteeCourante();
      appendEntree(e);
      supprimerNote();
      return;
    }
  }
  peindre();
  AfficherTraits();
  noteLueVide = true;
  AfficherNoteLue();
}

void EcranSouris::supprimer() {
  if (ObjetClic == "Note") supprimerNote();
  else if (ObjetClic == "Coin" && PorteeCourante() > 0) supprimerCoin();
  else app_.svc.dialogs.message(app_.texts[399], plat::Buttons::OK);
}

void EcranSouris::supprimerPortee() {
  if (PorteeCourante() == 0) return;
  const int32_t avant = NbreNotesPartition();
  doc.portees.pop_back();
  app_.song.Modifie = true;
  styleSuppression();
  if (PorteeCourante() == 0) {
    etatDebutChanson();
    revenirPage(avant, true);
  } else {
    const int32_t reste = std::clamp(doc.portees.back().HauteurPorteePage, 0, NbreNotesPartition());
    doc.notes.resize(static_cast<size_t>(reste));
    revenirPage(avant, true);
    if (doc.notes.empty()) {
      etatDebutChanson();
    } else {
      reprendrePortee();
      decrireDerniere();
    }
    const PorteeSca& p = doc.portees.back();
    if (p.XCoinsPortees[0] >= 0) BonneTaille(p.XCoinsPortees[0]);
    // The pitch in hand: the staff's last note, or 60 when it has none.
    if (const int32_t i = derniereNoteReelle(PorteeCourante())) {
      const NotePage& e = doc.notes[static_cast<size_t>(i - 1)];
      mesure = calculerHauteurPortee(p, e.XNotesPage);
      HauteurNotePage = e.HauteursNotesPage;
    } else {
      mesure = calculerHauteurPortee(p, p.XCoinsPortees[2]);
      HauteurNotePage = 60;
    }
    noteLueVide = false;
    Cadrer();
  }
  ClicPorteeAttendu = true;
  ObjetClic = "Note";
  peindre();
  AfficherTraits();
  AfficherNoteLue();
}

// "+" and "-" typed with Ctrl or Shift held
namespace {
// The chord key held for "+" or "-" (Ctrl as the help says, Shift for the
// "+" of a French keyboard) served as a modifier: the bracket it opened goes
// and its release makes no marker.
void toucheAccordModificateur(EcranSouris& s, int shift) {
  const int32_t ouvrant = s.MajPage == 1 && (shift & 1) ? 3 : s.MajPage == 2 && (shift & 2) ? 2 : 0;
  if (ouvrant == 0 || s.NbreNotesAccord != 0 || s.doc.notes.empty() || s.doc.notes.back().HauteursNotesPage != ouvrant)
    return;
  s.doc.notes.pop_back();
  s.MajPage = 0;
}
}  // namespace

void EcranSouris::Picture2KeyDown(int keyCode, int shift) {
  if (app_.screen.EcranCourant != app::EcranSaisieSouris) return;
  plat::Form& f = app_.form;
  const plat::Control& hs = f.ctl("HScroll1");
  const plat::Control& vs = f.ctl("VScroll1");
  const bool choix = PorteeCourante() > 0 && ClefAlterationChoisie > 0 && f.ctl("lstPiste", 0).listIndex >= 0 &&
                     f.ctl("lstPiste", 1).listIndex >= 0 && f.ctl("lstPiste", 2).listIndex >= 0;
  switch (keyCode) {
    case 112: supprimer(); break;
    case 113: supprimerPortee(); break;
    case 114: zoom(false); break;
    case 115: zoom(true); break;
    case 116: case 117: case 118: case 119: case 120: alteration(keyCode - 115); break;
    // The chord key held for "+" or "-" opens no chord
    case 107: case 187: case 109: case 189: toucheAccordModificateur(*this, shift); break;
    case 16:
      if (choix && MajPage == 0) {
        // Shift right after a correction of the chord just closed opens it again.
        if (ToucheRepetee && app_.svc.clock.nowMs() - HeureCorrectionAccord < kDelaiReouverture) rouvrirAccord();
        else ouvrirAccord(1);
        app_.song.Modifie = true;
      }
      break;
    case 17: if (choix && MajPage == 0) { ouvrirAccord(2); app_.song.Modifie = true; } break;
    case 123: {
      std::string liste = app_.texts[403] + "\r\n";
      for (const PageSouris& p : doc.pages) liste += "\r\n" + p.fichier;
      app_.svc.dialogs.message(liste, plat::Buttons::OK, app_.texts[402]);
      break;
    }
    case 36: defiler("HScroll1", hs.scrollMin); break;
    case 35: defiler("HScroll1", hs.scrollMax); break;
    case 33: defiler("VScroll1", vs.scrollValue - vs.largeChange); break;
    case 34: defiler("VScroll1", vs.scrollValue + vs.largeChange); break;
    case 38: defiler("VScroll1", vs.scrollValue - 2 * vs.smallChange); break;
    case 40: defiler("VScroll1", vs.scrollValue + 2 * vs.smallChange); break;
    case 37: defiler("HScroll1", hs.scrollValue - hs.largeChange); break;
    case 39: defiler("HScroll1", hs.scrollValue + hs.largeChange); break;
    default: break;
  }
}

void EcranSouris::Picture2KeyPress(int keyAscii) {
  if (app_.screen.EcranCourant != app::EcranSaisieSouris) return;
  if (keyAscii == '+') deplacerNote(true);
  else if (keyAscii == '-') deplacerNote(false);
  else {
    peindre();
    AfficherTraits();
  }
}

void EcranSouris::Picture2KeyUp(int keyCode) {
  if (app_.screen.EcranCourant != app::EcranSaisieSouris) return;
  if ((keyCode == 16 && MajPage == 1) || (keyCode == 17 && MajPage == 2)) {
    fermerAccord(MajPage);
    peindre();
    AfficherTraits();
  }
}

}  // namespace score
