// The mouse-entry screen: the page view (scrolls, zoom, size) and what is
// drawn on it, the marks of the staff in hand, the note-read box.
#include "score/EcranSouris.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "context/Context.h"
#include "common/Numbers.h"
#include "grid/WorkGrid.h"
#include "midi/TimerTick.h"
#include "midi/Voice.h"
#include "pitch/Decodeur.h"
#include "score/EcranSourisOutils.h"

namespace score {

using namespace souris;

namespace {

// Parts of a page: a fraction above .5 counts one more part; at least one.
int32_t parties(double a) {
  // The comparison is strict: 2.5 gives 2, 2.6 gives 3, and 0.3 gives 1 through the final max, so
  // callers can divide by the result.
  auto n = static_cast<int32_t>(std::floor(a));
  if (a - n > 0.5) ++n;
  return std::max(n, 1);
}

// The position of a white key among the white keys.
int32_t rangBlanc(int32_t p) {
  static constexpr int32_t kRang[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
  // Rounds the octave down for negative keys too: -1 gives octave -1 and rank 6 in it, so -1 in
  // all. A black key shares the rank of the white key below it: 60 and 61 both give 35.
  const int32_t o = p >= 0 ? p / 12 : (p - 11) / 12;
  return o * 7 + kRang[((p % 12) + 12) % 12];
}

}  // namespace

// --- The view ---------------------------------------------------------------

plat::Control& EcranSouris::vue() { return app_.form.ctl("Picture2"); }

double EcranSouris::largeurVue() const {
  const plat::Control* v = app_.form.find("Picture2");
  if (!v) return 1;
  // Never below 1, because versPageX divides by this width.
  return std::max(1.0, v->scaleWidth > 0 ? v->scaleWidth : v->r.width);
}

double EcranSouris::hauteurVue() const {
  const plat::Control* v = app_.form.find("Picture2");
  if (!v) return 1;
  return std::max(1.0, v->scaleHeight > 0 ? v->scaleHeight : v->r.height);
}

// View units are scaled to the part shown, then shifted by its corner: with a view 8000 wide, a
// part 12000 wide and XVue 3000, x 4000 gives 4000 / 8000 * 12000 + 3000 = 9000. versVueX takes
// 9000 back to 4000.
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
  // Clearing the view takes the marks with it, so the scroll handlers call AfficherTraits after
  // this method, not before.
  v.cls();
  if (doc.PageSca >= 1 && doc.PageSca <= NbrePagesSca()) v.picture = doc.pages[static_cast<size_t>(doc.PageSca - 1)].fichier;
  v.source = {double(XVue), double(PositionPage), double(LargeurPartie), double(HauteurPartie)};
  v.destination = {};
}

void EcranSouris::AfficherPage() {
  if (doc.PageSca < 1 || doc.PageSca > NbrePagesSca()) return;
  const std::string& fichier = doc.pages[static_cast<size_t>(doc.PageSca - 1)].fichier;
  // The picture is loaded before any size or scroll value changes, so a failure can return with
  // the old view intact.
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
  // A page 16840 units high gives 16840 * 6 / 40000 = 2.53, hence 3 rows; one 11906 wide gives
  // 11906 * 3 / 32000 = 1.12, hence 1 column.
  const int32_t rangees = parties(HauteurPageSca * 6.0 / 40000);
  NbreRangeesPage = static_cast<float>(rangees);
  NbreRangeesInitial = rangees;
  NbreColonnesPage = parties(LargeurPageSca * 3.0 / 32000);
  LargeurPartie = LargeurPageSca / NbreColonnesPage;
  HauteurPartie = HauteurPageSca / rangees;
  // The height in page units that covers CibleVue in the view at this first zoom. With parts 5613
  // high and a view 9000 high, 5613 * 1400 / 9000 gives 873; BonneTaille later brings a staff near
  // this size.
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
  // Three rows give steps of 10000 and 1000 on the 30000 scale.
  vs.largeChange = kDefilementMax / rangees;
  vs.smallChange = std::max(1, vs.largeChange / 10);
  hs.largeChange = kDefilementMax / NbreColonnesPage;
  hs.smallChange = std::max(1, hs.largeChange / 10);
  // The page origin goes back to 0 together with both bars; they must agree, since the scroll
  // handlers derive the origin from the bar values.
  XVue = PositionPage = 0;
  peindre();
}

void EcranSouris::HScroll1Change() {
  const int v = app_.form.ctl("HScroll1").scrollValue;
  const double colonnes = NbreColonnesPage;
  // The full bar travel covers the page less one column: with 3 columns on a page 12000 wide,
  // value 30000 gives XVue 8000, the left edge of the last column. With one column the result
  // stays 0.
  XVue = arrondi(v * ((colonnes - 1) / colonnes * LargeurPageSca) / kDefilementMax);
  LargeurPartie = arrondi(LargeurPageSca / colonnes);
  // Taken again from NbreRangeesPage, which BonneTaille may have changed since the page was
  // loaded.
  HauteurPartie = HauteurPageSca / std::max(1, entierProche(NbreRangeesPage));
  peindre();
  AfficherTraits();
  app_.form.setFocus("Picture2");
}

void EcranSouris::VScroll1Change() {
  const int v = app_.form.ctl("VScroll1").scrollValue;
  const double r = NbreRangeesPage;
  // Uses the fractional row count, as BonneTaille does when it turns a position into a bar value;
  // the two formulas are inverses and must change together.
  PositionPage = arrondi(v * ((r - 1) / r * HauteurPageSca) / kDefilementMax);
  peindre();
  AfficherTraits();
  app_.form.setFocus("Picture2");
}

void EcranSouris::BonneTaille(int32_t x) {
  if (PorteeCourante() == 0) return;
  const PorteeSca& p = doc.portees.back();
  mesure = calculerHauteurPortee(p, x);
  // Rows needed for the staff to reach the target height: 3 initial rows, target 873 and a staff
  // of 500 give 5.24, so 5 rows. On a page 16840 high a part is then 3368, and the staff covers
  // about 1336 of a view 9000 high. A staff without height gives infinity, which the next test
  // refuses.
  const double z = mesure.taille > 0 ? double(NbreRangeesInitial) * HauteurCible / mesure.taille
                                     : std::numeric_limits<double>::infinity();
  if (!(z < 3000)) {
    if (!zoomSilencieux_) app_.svc.dialogs.message(app_.texts[191], plat::Buttons::OK, {}, plat::Icon::Warning);
    redimensionner_ = false;
    return;
  }
  // A value below 1 becomes 1.1, which keeps the scroll range (r - 1) / r above zero while the
  // nearest whole row count is still 1.
  NbreRangeesPage = z < 1 ? 1.1f : static_cast<float>(z);
  const double r = NbreRangeesPage;
  const int32_t entier = std::max(1, entierProche(r));
  HauteurPartie = HauteurPageSca / entier;
  // Puts the staff's first corner four tenths down the part, held within the page so that no area
  // outside it is shown.
  PositionPage = std::clamp(arrondi(p.YCoinsPortees[0] - 0.4 * HauteurPartie), 0,
                            std::max(0, HauteurPageSca - HauteurPartie));
  plat::Control& vs = app_.form.ctl("VScroll1");
  vs.largeChange = kDefilementMax / entier;
  vs.smallChange = std::max(1, vs.largeChange / 10);
  const int32_t plage = arrondi((r - 1) / r * HauteurPageSca);
  const int32_t v = plage > 0 ? arrondi(double(PositionPage) * kDefilementMax / plage) : 0;
  // With this flag set the method stops once the sizes and steps are computed, without moving the
  // bar or repainting.
  if (redimensionner_) return;
  // When the bar already stands at v there is no value to change, so the handler is called
  // directly; the new zoom would otherwise not be painted.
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
  // Finds the x of the last real note, passing over brackets and markers; without one, x stays 0
  // and the first column is shown.
  for (auto it = doc.notes.rbegin(); it != doc.notes.rend(); ++it)
    if (noteReelle(it->HauteursNotesPage)) {
      x = it->XNotesPage;
      break;
    }
  plat::Control& hs = app_.form.ctl("HScroll1");
  const int32_t colonne = LargeurPartie > 0 ? x / LargeurPartie : 0;
  // Column 1 of 3 gives 1 * 30000 / 2 = 15000, which HScroll1Change turns back into the left edge
  // of that column. The clamp matters because LargeurPartie is a truncated division, so an x at
  // the far right can give one column too many.
  const int32_t valeur =
      NbreColonnesPage > 1 ? std::clamp(arrondi(double(colonne) * hs.scrollMax / (NbreColonnesPage - 1)), 0, hs.scrollMax) : 0;
  if (valeur == hs.scrollValue) HScroll1Change();
  else app_.form.setScrollValue("HScroll1", valeur);
  if (PorteeCourante() > 0) BonneTaille(doc.portees.back().XCoinsPortees[0]);
  AfficherNoteLue();
}

// --- Marks, the note-read box and the status line ----------------------------

void EcranSouris::sonner(int32_t hauteur) {
  grille_.voix().SonnerHauteur(hauteur, grille_.NomsLettres(), grille_.NomsBemols());
}

void EcranSouris::TracerTrait(double x, double y) {
  plat::Control& v = vue();
  // Five dashes of 80 units run from x - 200 to x + 200, red first and then alternating with
  // green.
  for (int k = 0; k < 5; ++k) v.line(x - 200 + 80 * k, y, x - 120 + 80 * k, y, k % 2 == 0 ? plat::kRed : plat::kGreen);
}

void EcranSouris::AfficherTraits() {
  // Set by a click outside the clef's range; it suppresses one drawing of the marks and is used up
  // by it.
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
  // Staff and entry numbers count from 1, hence the max against an unset 0 and the s - 1 in the
  // index.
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
    // The left edge belongs to the column and the right edge does not, so a note on the border of
    // two adjoining columns is marked in one of them.
    if (!noteReelle(e.HauteursNotesPage) || e.XNotesPage < XVue || e.XNotesPage >= XVue + LargeurPartie) continue;
    if (e.PorteesNotesPage < 1 || e.PorteesNotesPage > PorteeCourante()) continue;
    const HauteurPortee h = calculerHauteurPortee(doc.portees[static_cast<size_t>(e.PorteesNotesPage - 1)], e.XNotesPage);
    int32_t y = 0;
    // An entry stores no y: it is found again from the pitch, the clef (204 / 100 is clef 2) and
    // the staff lines at the note's x, so a slanted staff is followed. A pitch the clef lacks gets
    // no mark.
    if (!Gamme(e.AlterationsNotesPage / 100, h).chercher(e.HauteursNotesPage, y)) continue;
    if (y >= PositionPage && y <= PositionPage + HauteurPartie) TracerTrait(versVueX(e.XNotesPage), versVueY(y));
  }
  // The box is drawn only if its whole width lies in the column shown. Its margin of 200 is in
  // view units, so it does not change with the zoom.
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
  // An empty box with no clef chosen still shows a staff, the one of clef 1.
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
    // At or beyond a limit the staff moves down or up in the box to make room for more short lines
    // on the note's side. Each reference is the pitch of the topmost line drawn, so line counts
    // and references must change together.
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
    // One white key is 75 units, half the distance of two lines. For clef 1, pitch 60 lies 53 - 35
    // = 18 keys below reference 91, so y is 400 + 18 * 75 = 1750, the first short line under the
    // staff.
    if (!noteLueVide && p > 0) b.circle(700, 400 + 75.0 * (rangBlanc(reference) - rangBlanc(p)), 60, plat::kBlack);
  }
  app_.form.setFocus("Picture2");
}

void EcranSouris::AfficherAlteration() {
  static const char* const kAlterations[6] = {"néant", "b", "#", "x", "bb", "Bécarre"};
  static const char* const kClefs[4] = {"néant", "Sol", "Fa", "Ut"};
  const app::Texts& t = app_.texts;
  // The code packs both choices: 204 is accidental 4 (bb) with clef 2 (Fa). Values outside the
  // tables are shown as entry 0.
  const int alteration = ClefAlterationNote % 100, c = ClefAlterationNote / 100;
  int32_t armature = 0, piste = 0;
  if (!doc.notes.empty()) {
    armature = doc.notes.back().ArmaturesNotesPage;
    piste = doc.notes.back().PistesNotesPage;
  }
  // A key signature not yet chosen is shown as 0, so the text reads 0#.
  if (armature == kArmatureNonChoisie) armature = 0;
  const std::string k = armature < 0 ? std::to_string(-armature) + "b" : std::to_string(armature) + "#";
  app_.form.ctl("lblLabel", 6).caption = t[192] + kAlterations[alteration >= 0 && alteration <= 5 ? alteration : 0] +
                                         t[193] + kClefs[c >= 0 && c <= 3 ? c : 0] + t[194] + k + t[195] +
                                         (piste == 0 ? std::string("néant") : std::to_string(piste));
}

}  // namespace score
