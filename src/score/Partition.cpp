// The page series, the pane's drawing and its following of the cursor's
// bar, the commit of marks and the automatic placement.
#include "score/Partition.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "context/Context.h"
#include "durations/Durees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "platform/Keys.h"

namespace score {

namespace fs = std::filesystem;

namespace {

int32_t arrondi(double v) { return static_cast<int32_t>(tl::CLng(v)); }

std::string nomSansDossier(const std::string& chemin) { return fs::path(chemin).filename().string(); }

std::string majuscules(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The name is put in capitals first, so "page1.jpg" and "PAGE1.JPG" both pass.
bool extensionImage(const std::string& nom) {
  const std::string m = majuscules(nom);
  return m.size() >= 3 && (m.ends_with("BMP") || m.ends_with("JPG"));
}

// The name cut before the run of digits that ends just before its first
// "."; npos when no digit stands there.
size_t debutNumero(const std::string& nom) {
  // For "page012.bmp" the first point is at 7 and the digits begin at 4, so 4 is returned. In
  // "page.v2.bmp" the search ends at the first point, no digit stands before it, and the result is
  // npos.
  const size_t point = nom.find('.');
  size_t fin = point == std::string::npos ? nom.size() : point;
  size_t d = fin;
  while (d > 0 && std::isdigit(static_cast<unsigned char>(nom[d - 1]))) --d;
  return d == fin ? std::string::npos : d;
}

}  // namespace

// --- State ------------------------------------------------------------------

bool Partition::panneauVisible() const { return app_.form.ctl("Picture4").visible; }

// Gives 0 for a page outside the series or without a stored height. Code that divides by the
// result must test for 0 first, as CalculerXetY5 does.
int32_t Partition::hauteurPage(int32_t p) const {
  return p >= 1 && p <= NbrePages() && static_cast<size_t>(p) <= HauteursPages.size()
             ? HauteursPages[static_cast<size_t>(p - 1)]
             : 0;
}

int32_t Partition::largeurPage(int32_t p) const {
  return p >= 1 && p <= NbrePages() && static_cast<size_t>(p) <= LargeursPages.size()
             ? LargeursPages[static_cast<size_t>(p - 1)]
             : 0;
}

// Returns to the state without a score: pages, sizes and marks go together, because marks refer to
// pages by number and the size tables follow the page order.
void Partition::oublier() {
  pages.clear();
  HauteursPages.clear();
  LargeursPages.clear();
  marques.liste.clear();
  PageCourante = PageAffichee = 0;
  InscriptionCourante = InscriptionRepere = MesureAffichee = 0;
  EtatSaisieInscription = 0;
  TexteTape.clear();
  ZoomPartition = ZoomLargeur;
  NomPartition.clear();
  app_.PartitionChargee = false;
}

// Hands the picture store the files of the current page and its two neighbours. At either end of
// the series the neighbour that does not exist is left out.
void Partition::garderVoisines() {
  std::vector<std::string> voulues;
  for (int32_t q : {PageCourante, PageCourante + 1, PageCourante - 1})
    if (q >= 1 && q <= NbrePages()) voulues.push_back(pages[static_cast<size_t>(q - 1)].fichier);
  app_.svc.pictures.keep(voulues);
}

void Partition::legende() {
  if (PageCourante < 1 || PageCourante > NbrePages()) return;
  app_.form.caption = app_.texts[795] + nomSansDossier(pages[static_cast<size_t>(PageCourante - 1)].fichier) +
                      "   " + app_.texts[798];
}

void Partition::activerMenus(bool serie) {
  for (const char* m : {"mnuContinuerSerie", "mnuSupprimerSerie", "mnu4parties", "mnu9parties"})
    app_.form.menu(m).enabled = serie;
}

void Partition::menusParties() {
  for (const char* m : {"mnu4parties", "mnu9parties", "mnuLargeurEcran"})
    app_.form.menu(m).visible = app_.PartitionChargee;
}

// A bar goes to the grid as a negative line: bar 12 as -12, and 0 or less as -1. The window is
// then placed by the song's cursor line as it stands after Positionner.
void Partition::positionnerGrille(int32_t mesure) {
  int32_t ligne = -std::max(mesure, 1);
  grille_.Positionner(ligne);
  grille_.ports().window->Situation(static_cast<int32_t>(app_.song.LigneCurseur));
}

// --- Menu "Partition_Papier" ----------------------------------------------

void Partition::menuPartition() {
  if (app_.PartitionChargee) return;
  plat::Form& f = app_.form;
  f.ctl("Picture4").visible = false;
  plat::Control& l = f.ctl("lblLabel", 0);
  if (app_.screen.EcranCourant == app::EcranVelocites) {
    // The velocities' own key help, in the size the screen gives it: the
    // durations' keys mean nothing on this grid.
    l.caption = app_.captions->aideVelocites(app_.texts);
    l.fontSize = app_.taille(7, 1);
  } else if (app_.screen.EcranCourant == app::EcranDurees) {
    l.fontSize = 10;
    l.caption = app_.texts[186] + app_.texts[319];
  }
  // Elsewhere (the piano, the computer keyboard) the label keeps what its
  // screen shows: the durations' keys mean nothing there.
  l.backColor = plat::kWindowColour;
  activerMenus(false);
}

// Builds one warning from the file name, the reason if there is one, and, when a new series was
// refused, the sentence that the score in hand is unchanged.
void Partition::signalerImage(const std::string& fichier, const plat::PictureInfo& info, bool serieRefusee) {
  std::string texte = app_.texts[825] + fichier + app_.texts[826];
  if (!info.reason.empty()) texte += "\r\n(" + info.reason + ")";
  if (serieRefusee) texte += "\r\n" + app::partitionInchangee(app_.Langue);
  app_.svc.dialogs.message(texte, plat::Buttons::OK, app_.texts[827], plat::Icon::Warning);
}

// Measures the pictures into the caller's vectors and not into the members. After a false return
// those vectors may be partly filled, so they must be dropped, as prendreSerie does.
bool Partition::chargerPages(const std::vector<PageSco>& neuves, int32_t montree, std::vector<int32_t>& hauteurs,
                             std::vector<int32_t>& largeurs) {
  plat::Pictures& images = app_.svc.pictures;
  hauteurs.clear();
  largeurs.clear();
  for (const PageSco& p : neuves) {
    const plat::PictureInfo t = images.size(p.fichier);
    if (!t.ok()) {
      // A missing, foreign or oversized picture: said, and nothing replaced.
      signalerImage(p.fichier, t, true);
      return false;
    }
    hauteurs.push_back(arrondi(t.heightUnits()));
    largeurs.push_back(arrondi(t.widthUnits()));
  }
  // The page to be shown is decoded now: a truncated one stops here too.
  if (montree >= 1 && montree <= static_cast<int32_t>(neuves.size())) {
    // Reading the size does not prove that a picture decodes, so the page about to be shown is
    // loaded in full as well.
    const std::string& f = neuves[static_cast<size_t>(montree - 1)].fichier;
    if (const plat::PictureInfo t = images.load(f); !t.ok()) {
      signalerImage(f, t, true);
      return false;
    }
  }
  return true;
}

// Chooses pictures and builds the new series; the series and the marks in
// hand change only once every picture of it was read.
bool Partition::ouvrirSeriePartitions(bool continuer) {
  const std::string dossierAvant = fenetre_.dossierFichier();
  const std::string choisi = fenetre_.dialogueFichier(app_.texts[799], app_.texts[1027], "&*.bmp;*.jpg");
  if (choisi.empty()) return false;
  if (prendreSerie(choisi, continuer)) return true;
  // The choice led to no new series, so the folder kept for the file dialog goes back to what it
  // was before.
  fenetre_.remettreDossierFichier(dossierAvant);
  return false;
}

// Works on copies of the series, the marks and the current page, and moves them into the members
// after chargerPages has accepted the pictures. Each return before that point leaves the score as
// it was.
bool Partition::prendreSerie(const std::string& choisi, bool continuer) {
  app::Context& a = app_;
  plat::Dialogs& d = a.svc.dialogs;
  bool unePage = false;
  if (continuer) {
    const plat::Answer r = d.message(a.texts[1087], plat::Buttons::YesNoCancel, a.texts[1088]);
    if (r == plat::Answer::Cancel) return false;
    // Yes adds one page, No goes on to the search for a numbered series, Cancel gives up.
    unePage = r == plat::Answer::Yes;
  }
  const std::string nomChoisi = nomSansDossier(choisi);
  if (!extensionImage(nomChoisi)) return false;
  const size_t debut = debutNumero(nomChoisi);
  // Without digits before the first point there is nothing to look for a series by, so the picture
  // is taken as a single page without asking.
  if (!unePage && debut != std::string::npos) {
    d.message(a.texts[856], plat::Buttons::OK, a.texts[855]);
    d.message(a.texts[952], plat::Buttons::OK, a.texts[855]);
    unePage = d.message(a.texts[953], plat::Buttons::YesNo, a.texts[855]) != plat::Answer::Yes;
  } else {
    unePage = true;
  }

  std::vector<PageSco> serie = continuer ? pages : std::vector<PageSco>{};
  int32_t courante = continuer ? PageCourante : 1;
  std::vector<Inscription> gardees = continuer ? marques.liste : std::vector<Inscription>{};
  int32_t repere = InscriptionRepere;
  const fs::path dossier = fs::path(choisi).parent_path();
  if (!unePage) {
    // Every picture of the folder named as the chosen one but for its number.
    const std::string tige = majuscules(nomChoisi.substr(0, debut));
    std::vector<std::pair<double, std::string>> trouves;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the empty result is refused below.
    for (const fs::directory_entry& e : fs::directory_iterator(dossier, ec)) {
      const std::string nom = e.path().filename().string();
      if (!majuscules(nom).starts_with(tige) || !extensionImage(nom)) continue;
      const size_t n = debutNumero(nom);
      // The beginning alone is not enough: "Sonate-B2.jpg" also starts with "SONATE-", but its
      // part before the number is "SONATE-B", so it belongs to another series.
      if (n == std::string::npos || majuscules(nom.substr(0, n)) != tige) continue;
      bool double_ = false;
      // A picture whose name is already in the series is passed over, so continuing a series from
      // the same folder adds just the new pages. The folder is left out of the comparison.
      for (const PageSco& p : serie) double_ = double_ || nomSansDossier(p.fichier) == nom;
      for (const auto& t : trouves) double_ = double_ || nomSansDossier(t.second) == nom;
      if (!double_) trouves.emplace_back(tl::Val(nom.substr(n)), e.path().string());
    }
    // Sorted by the value of the number and not as text, so 2 comes before 10. Equal numbers, such
    // as 1 and 01, keep the order in which the folder gave them.
    std::stable_sort(trouves.begin(), trouves.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    if (trouves.empty()) return false;
    for (auto& t : trouves) serie.push_back({std::move(t.second), 0});
    // Pages past the table's room are cut from the end, after the sort, so the lowest numbers
    // among the new ones stay.
    if (static_cast<int32_t>(serie.size()) > kMaxPagesSco) serie.resize(kMaxPagesSco);
    d.message(a.texts[991] + std::to_string(trouves.size()) + a.texts[992], plat::Buttons::OK, a.texts[993]);
  } else {
    bool ajouter = true;
    // The same picture may stand twice in a series, but only if the user agrees. Here the full
    // path is compared.
    for (const PageSco& p : serie)
      if (p.fichier == choisi) ajouter = d.message(a.texts[800], plat::Buttons::YesNo, a.texts[801]) == plat::Answer::Yes;
    if (!ajouter) return false;
    // With no earlier series to extend, the picture becomes page 1 of a new one.
    if (!continuer || serie.empty()) {
      serie = {{choisi, 0}};
      courante = 1;
    } else if (static_cast<int32_t>(serie.size()) >= kMaxPagesSco) {
      return false;
    } else if (d.message(a.texts[982], plat::Buttons::YesNo, a.texts[983]) == plat::Answer::Yes) {
      // Before the page shown: the marks of the pages before it stay.
      const int32_t p = std::clamp(courante, 1, static_cast<int32_t>(serie.size()));
      serie.insert(serie.begin() + (p - 1), PageSco{choisi, 0});
      // The new picture becomes page p and the marks from p on are deleted. With p = 3, the marks
      // of pages 1 and 2 remain, and the page shown becomes that of the last mark kept.
      std::erase_if(gardees, [p](const Inscription& m) { return m.PageInscription >= p; });
      repere = static_cast<int32_t>(gardees.size());
      if (repere > 0) courante = gardees.back().PageInscription;
    } else {
      // After the page shown: the marks of the later pages follow their pages.
      const int32_t p = std::clamp(courante, 1, static_cast<int32_t>(serie.size()));
      // The new picture becomes page p + 1 and no mark is lost: with p = 3, a mark on page 4 moves
      // to page 5, one on page 3 stays.
      serie.insert(serie.begin() + p, PageSco{choisi, 0});
      for (Inscription& m : gardees)
        if (m.PageInscription > p) ++m.PageInscription;
    }
  }
  // The series holds at least one page here, so the bounds of the clamp are in order.
  courante = std::clamp(courante, 1, static_cast<int32_t>(serie.size()));
  std::vector<int32_t> hauteurs, largeurs;
  if (!chargerPages(serie, courante, hauteurs, largeurs)) return false;

  // The commit. Nothing below returns early, so pages, sizes and marks change together and keep
  // matching one another.
  pages = std::move(serie);
  HauteursPages = std::move(hauteurs);
  LargeursPages = std::move(largeurs);
  marques.liste = std::move(gardees);
  // The list of marks may have become shorter, so both indexes are brought back within it.
  InscriptionRepere = std::min(repere, marques.nbre());
  InscriptionCourante = std::min(InscriptionCourante, marques.nbre());
  PageCourante = std::clamp(courante, 1, NbrePages());
  // Zero matches no page, which makes the next AfficherPartitionJpeg load the picture even when
  // the page number is unchanged.
  PageAffichee = 0;
  if (NomPartition.empty() || !continuer) NomPartition = nomPartitionDePage(pages.front().fichier);
  a.PartitionChargee = true;
  legende();
  ZoomPartition = ZoomLargeur;
  return true;
}

// Takes "Terminal" as soon as it is met, else the last of "Courier" and "Courier New" in the list,
// else the first family.
void Partition::choisirPolice() {
  const std::vector<std::string> familles = app_.svc.pictures.fontFamilies();
  std::string choisie;
  for (const std::string& f : familles) {
    if (f == "Terminal") {
      choisie = f;
      break;
    }
    if (f == "Courier" || f == "Courier New") choisie = f;
  }
  if (choisie.empty() && !familles.empty()) choisie = familles.front();
  // Without any font the marks keep the one they had.
  if (!choisie.empty()) PoliceInscriptions = choisie;
}

void Partition::NouvelleSerie() {
  InscriptionCourante = 0;
  // A pending mark is committed to the old series before the dialogs open, so it is not lost if
  // the choice is cancelled.
  EcrireAvantAutreChose();
  if (!ouvrirSeriePartitions(false)) return;  // cancelled: the series and marks in hand stay
  // The old marks are cleared only now, after the new series was accepted.
  marques.liste.clear();
  InscriptionCourante = InscriptionRepere = MesureAffichee = 0;
  choisirPolice();
  LoupePartition = 1;
  NbreSystemesPage = 3;
  EchelleSystemes = 1;
  EcartSystemes = 0;
  EchellePage = 0.25f;
  RangeePartie = 0;
  ColonnePartie = 1;
  ZoomPartition = ZoomLargeur;
  Defilement = 0;
  ScoModifie = true;
  activerMenus(true);
  app_.form.menu("mnuSousSco").visible = true;
  app_.form.menu("mnuSousSco").enabled = true;
  app_.form.ctl("Picture4").visible = false;  // laid out in full width by the drawing
  AfficherPartitionJpeg();
  if (app_.screen.EcranCourant == app::EcranEcoute) AfficherEcranEcouterPic4();
  if (app_.screen.EcranCourant == app::EcranDurees) AfficherEcranDureesPic4();
  app_.form.setFocus("Fg2", 0);
}

// Works from the piano entry screen. From another one it explains this and goes to the starting
// screen without opening the file dialog.
void Partition::ContinuerSerie() {
  if (app_.screen.EcranCourant != app::EcranSaisiePiano) {
    app_.svc.dialogs.message(app_.texts[1089], plat::Buttons::OK, app_.texts[1090]);
    fenetre_.ecranDepart();
    return;
  }
  if (ouvrirSeriePartitions(true)) {
    ScoModifie = true;
    AfficherPartitionJpeg();
  }
}

// Removes page p with its marks, then closes the gap in page numbers and bar numbers. Returns the
// index of the first mark of a later page, or 0 if there is none.
int32_t Partition::retirerPage(int32_t p) {
  Partition& pa = *this;
  const auto i = static_cast<size_t>(p - 1);
  pa.pages.erase(pa.pages.begin() + static_cast<std::ptrdiff_t>(i));
  // The size tables can be shorter than the series, as hauteurPage also allows for, hence the
  // separate tests.
  if (i < pa.HauteursPages.size()) pa.HauteursPages.erase(pa.HauteursPages.begin() + static_cast<std::ptrdiff_t>(i));
  if (i < pa.LargeursPages.size()) pa.LargeursPages.erase(pa.LargeursPages.begin() + static_cast<std::ptrdiff_t>(i));
  Marques& m = pa.marques;
  // The first numbered marks of the removed page and of the later ones.
  int32_t b = 0, a = 0;
  for (int32_t k = 1; k <= m.nbre(); ++k) {
    const Inscription& x = m.at(k);
    // A mark such as "Stop" has no number to measure from and is passed over.
    if (numeroInscription(x.TexteInscription) <= 0 && !finDePage(x.TexteInscription)) continue;
    if (x.PageInscription == p && b == 0) b = k;
    if (x.PageInscription > p && a == 0) a = k;
  }
  // The number of bars that leave with the page: if its first mark is 13 and the next page's is
  // 25, the difference is 12. It must be read before the marks are erased.
  const int32_t ecart = b > 0 && a > 0 ? numeroInscription(m.at(a).TexteInscription) -
                                             numeroInscription(m.at(b).TexteInscription)
                                       : 0;
  std::erase_if(m.liste, [p](const Inscription& x) { return x.PageInscription == p; });
  int32_t premiere = 0;
  for (int32_t k = 1; k <= m.nbre(); ++k) {
    if (m.at(k).PageInscription > p) {
      --m.at(k).PageInscription;
      if (premiere == 0) premiere = k;
    }
  }
  // In that example the later marks go down by 12, so 25 becomes 13. With a difference of 0
  // renumeroter does nothing.
  if (premiere > 0) m.renumeroter(premiere, -ecart);
  return premiere;
}

// Despite the name, removes just the page shown, in full-width mode and after a confirmation.
void Partition::SupprimerSerie() {
  if (ZoomPartition != ZoomLargeur || PageCourante < 1 || PageCourante > NbrePages()) return;
  const std::string nom = nomSansDossier(pages[static_cast<size_t>(PageCourante - 1)].fichier);
  if (nom.empty()) return;
  if (app_.svc.dialogs.message(app_.texts[932] + nom + app_.texts[933], plat::Buttons::YesNo, app_.texts[934]) !=
      plat::Answer::Yes)
    return;
  const int32_t p = PageCourante;
  // Looked up before the removal, because afterwards the page's marks are gone and the number p
  // belongs to the following page.
  const int32_t b = marques.premiereDePage(p);
  retirerPage(p);
  ScoModifie = true;
  // The page that followed takes the same number. The inner max keeps the bounds of the clamp in
  // order when no page is left.
  PageCourante = std::clamp(PageCourante, 1, std::max(NbrePages(), 1));
  PageAffichee = 0;
  if (NbrePages() == 0 || marques.nbre() == 0) {
    if (NbrePages() == 0) oublier();
    app_.PartitionChargee = NbrePages() > 0 && marques.nbre() > 0 ? app_.PartitionChargee : NbrePages() > 0;
    InscriptionCourante = InscriptionRepere = 0;
    AfficherPartitionJpeg();
    return;
  }
  int32_t mesure = 1;
  // After the first page, or a page without marks, the view returns to bar 1. Otherwise it goes
  // back to two marks before the removed page's first one: if that was mark 10, to mark 8.
  if (p == 1 || b == 0) {
    InscriptionRepere = 1;
  } else {
    InscriptionRepere = std::clamp(b - 2, 1, marques.nbre());
    mesure = std::max(numeroInscription(marques.at(InscriptionRepere).TexteInscription) - 1, 1);
  }
  app_.song.NumeroMesure = mesure;
  grille_.setPartitionAActualiser(true);
  // pourMesure passes over the mark numbered MesureAffichee. With -1 here, the mark shown before
  // the removal can be chosen again.
  MesureAffichee = -1;
  AfficherPartitionEnNMes(mesure);
}

// Lays out the full-width mode: the grid in the upper half, the pane below it, with the scroll bar
// in the left 3 percent of the width.
void Partition::LargeurEcran() {
  plat::Form& f = app_.form;
  ZoomPartition = ZoomLargeur;
  f.menu("mnuLargeurEcran").checked = true;
  f.menu("mnu4parties").checked = false;
  f.menu("mnu9parties").checked = false;
  const int H = plat::kLogicalHeight, W = plat::kLogicalWidth;
  plat::Control& g = f.ctl("Fg2", 0);
  g.r.height = H / 2;
  grille_.CellEntieresFg2_05();
  plat::Control& p = f.ctl("Picture4");
  plat::Control& v = f.ctl("VScroll2");
  p.cls();
  // The pane and the scroll bar take their place from the grid's height as it stands after
  // CellEntieresFg2_05, so the grid has to be set first.
  p.r.top = g.r.height + 100;
  p.r.height = H - g.r.height - 100;
  v.r.left = 0;
  v.r.width = W * 3 / 100;
  p.r.left = v.r.width;
  p.r.width = W * 97 / 100;
  p.border = false;
  v.r.top = p.r.top;
  v.r.height = p.r.height;
  // The scroll value is a page fraction times kMaxDefilement, whatever the height of the picture.
  v.scrollMin = 0;
  v.scrollMax = kMaxDefilement;
  v.largeChange = kGrandPas;
  v.smallChange = kPetitPas;
  v.visible = true;
  if (app_.screen.EcranCourant == app::EcranDurees) {
    plat::Control& l = f.ctl("lblLabel", 0);
    l.r.height = 400;
    l.fontSize = 10;
    l.caption = app_.texts[829];
    l.backColor = plat::kWindowColour;
  } else if (app_.screen.EcranCourant == app::EcranVelocites) {
    for (const char* c : {"lblMax", "lblEndroit", "lblMessage1", "lblMessage2"}) f.ctl(c).visible = false;
  }
}

// Goes to the 2 x 2 or 3 x 3 mode and keeps the view near the same place of the page.
void Partition::Parties(int32_t zoom) {
  plat::Form& f = app_.form;
  // From 3 x 3 to 2 x 2, rows 1 and 2 become 1 and row 3 becomes 2. The other way 1 stays 1 and 2
  // becomes 3. A row of 0, the whole page, becomes 1 in both cases. Columns follow the same rule.
  if (zoom == ZoomQuatre && ZoomPartition == ZoomNeuf) {
    RangeePartie = RangeePartie < 3 ? 1 : 2;
    ColonnePartie = ColonnePartie < 3 ? 1 : 2;
  } else if (zoom == ZoomNeuf && ZoomPartition == ZoomQuatre) {
    RangeePartie = RangeePartie == 2 ? 3 : 1;
    ColonnePartie = ColonnePartie == 2 ? 3 : 1;
  }
  ZoomPartition = zoom;
  f.menu("mnu4parties").checked = zoom == ZoomQuatre;
  f.menu("mnu9parties").checked = zoom == ZoomNeuf;
  f.menu("mnuLargeurEcran").checked = false;
  // The pane moves beside the grid, the page's name above it, as when a
  // page is first drawn in a part mode: also when the page shown stays. The
  // band's scroll bar has nothing to scroll in a part.
  PageAffichee = 0;
  f.ctl("VScroll2").visible = false;
  AfficherPartitionJpeg();
}

// --- Drawing ------------------------------------------------------------------

namespace {
// The part on view (row or column r of a 2 x 2 or 3 x 3 cut): its start
// and extent as page fractions.
std::pair<double, double> partie(int32_t zoom, int32_t r) {
  // Neighbouring parts overlap, so that what lies on a cut is not split in both. In 2 x 2 they
  // cover 0 to 0.625 and 0.375 to 1; in 3 x 3, 0 to 0.42, 0.333 to 0.753 and 0.58 to 1.
  if (zoom == ZoomQuatre) return {r == 2 ? 0.375 : 0.0, 0.625};
  if (zoom == ZoomNeuf) return {r == 3 ? 0.58 : (r == 2 ? 1.0 / 3 : 0.0), 0.42};
  return {0.0, 1.0};
}
}  // namespace

// Redraws the pane from the current state: lays it out, loads the picture if the page changed,
// adapts the screen around it, works out which part of the picture is shown, then prints the
// marks. The marks come last because their positions depend on that part.
void Partition::AfficherPartitionJpeg() {
  if (app_.TraitementEnCours || PageCourante < 1 || PageCourante > NbrePages()) return;
  plat::Form& f = app_.form;
  plat::Control& p = f.ctl("Picture4");
  if (!p.visible && ZoomPartition == ZoomLargeur) LargeurEcran();
  const std::string& fichier = pages[static_cast<size_t>(PageCourante - 1)].fichier;
  if (PageCourante != PageAffichee) {
    // Set before the load, so that a picture that fails is not loaded and reported again at each
    // redraw of the same page.
    PageAffichee = PageCourante;
    if (const plat::PictureInfo t = app_.svc.pictures.load(fichier); !t.ok()) {
      // Said once; the pane shows no other page in its place.
      p.cls();
      p.picture.clear();
      signalerImage(fichier, t);
      return;
    }
    garderVoisines();
    if (ZoomPartition != ZoomLargeur) {
      plat::Control& l = f.ctl("lblLabel", 0);
      l.caption = app_.texts[798] + nomSansDossier(fichier);
      l.r.height = 300;
      p.r.left = l.r.left;
    }
  }
  if (ZoomPartition != ZoomLargeur) {
    const plat::Control& l = f.ctl("lblLabel", 0);
    p.r.top = 400;
    p.r.height = plat::kLogicalHeight - 500;
    p.r.width = plat::kLogicalWidth - l.r.left;
    // The pane's size is kept because a mark placed in a part mode stores it beside its point; the
    // point alone would not say where on the page it lies.
    LargeurZoneVue = p.r.width;
    HauteurZoneVue = p.r.height;
  }
  p.visible = true;
  switch (app_.screen.EcranCourant) {
    case app::EcranVelocites: AfficherEcranTempoPic4(); f.ctl("lblMessage1").visible = false; break;
    case app::EcranDurees: {
      plat::Control& e = f.ctl("lblEndroit");
      e.r.top = f.ctl("Fg2", 0).r.height - e.r.height;
      e.visible = true;
      break;
    }
    case app::EcranPhrases: AfficherEcranPhrasesPic4(); break;
    case app::EcranSaisiePiano: AfficherEcranPianoPic4(); break;
    case app::EcranKeyPCNotes:
    case app::EcranKeyPCOctaves:
    case app::EcranKeyPCAccords:
      // The staff beside the pane: smaller, above it, the screen laid out
      // for the pane first, and the ball of the cursor row.
      if (ecrans && ecrans->pitch) ecrans->pitch->dessinerPorteeKeyPC();
      break;
    default: break;
  }
  // The source: the whole page in the part modes (the part on view), a band
  // of the page's full width in full-width mode.
  const int32_t h = hauteurPage(PageCourante);
  if (ZoomPartition == ZoomLargeur) {
    const int32_t n = marques.nbre();
    // The band follows the distance from the current mark to the next. With a page of 4000 and
    // marks at 0.20 and 0.35 the distance is 600, and at scale 1 the band is 780 high.
    if (InscriptionCourante >= 1 && InscriptionCourante < n) {
      const double ecart = arrondi(h * double(marques.at(InscriptionCourante + 1).YInscription) -
                                   h * double(marques.at(InscriptionCourante).YInscription));
      HauteurBande = arrondi(ecart * 1.3 * EchelleSystemes);
    } else {
      // Without a following mark the page scale decides: 0.25 of 4000 is 1000, which gives a band
      // of 1300.
      HauteurBande = arrondi(arrondi(h * double(EchellePage)) * 1.3);
    }
    // When the next mark stands higher up on another page the distance is negative, and the whole
    // page is shown. The minimum of 1 keeps the division by the band's height below valid.
    if (HauteurBande <= 0 || HauteurBande > h) HauteurBande = std::max(h, 1);
    HautBande = arrondi(std::floor(double(Defilement) * h / kMaxDefilement) - h * 0.00003);
    // The band is held inside the page: on a page of 4000 with a band of 780, a start of 3500
    // becomes 3220.
    if (HautBande < 1) HautBande = 1;
    else if (HautBande + HauteurBande > h) HautBande = std::max(h - HauteurBande, 0);
  } else {
    HautBande = 0;
    HauteurBande = h;
  }
  // The picture's part shown: the band, the part on view or the whole page.
  if (ZoomPartition == ZoomLargeur) {
    p.source = {0, double(HautBande), double(largeurPage(PageCourante)), double(HauteurBande)};
    f.ctl("VScroll2").scrollValue = Defilement;
  } else if (RangeePartie > 0) {
    // The column gives the horizontal extent and the row the vertical one.
    const auto [dx, ex] = partie(ZoomPartition, ColonnePartie);
    const auto [dy, ey] = partie(ZoomPartition, RangeePartie);
    const double W = largeurPage(PageCourante);
    p.source = {dx * W, dy * h, ex * W, ey * h};
  } else {
    p.source = {};
  }
  p.destination = {};
  p.cls();
  p.picture = fichier;
  p.stretch = true;
  p.fontName = PoliceInscriptions;
  p.bold = true;
  // A pending mark is committed before the list is printed, so that the loop below can show it.
  EcrireAvantAutreChose();
  // The marks of the page shown, red and bold.
  const double lp = p.r.width, hp = p.r.height;
  for (const Inscription& m : marques.liste) {
    if (m.PageInscription != PageCourante) continue;
    double x = 0, y = 0;
    if (ZoomPartition == ZoomLargeur) {
      // The mark's height in page units. For a band of 800 that starts at 800, a mark at 1000 lies
      // a quarter of the way down the pane.
      const int32_t mm = arrondi(double(m.YInscription) * h);
      if (mm < HautBande || mm > HautBande + HauteurBande || HauteurBande <= 0) continue;
      x = double(m.XInscription) * lp;
      y = double(mm - HautBande) / HauteurBande * hp;
    } else {
      // A full-width mark has no pane point or area, so it cannot be placed in a part mode and is
      // left out.
      if (m.ZoomInscription == ZoomLargeur || m.LargeurZoneInscription <= 0 || m.HauteurZoneInscription <= 0) continue;
      // Turns a pane point into a page fraction through the part in which the mark was placed. The
      // middle of column 2 in 2 x 2 gives 0.375 + 0.625 * 0.5 = 0.6875.
      auto fraction = [&](double point, double taille, int32_t r) {
        const double q = point / taille;
        if (r == 0) return q;
        const auto [debut, etendue] = partie(m.ZoomInscription, r);
        return debut + etendue * q;
      };
      double fx = fraction(m.XPointInscription, lp, m.ColonneInscription) * LargeurZoneVue / m.LargeurZoneInscription;
      double fy = fraction(m.YPointInscription, hp, m.RangeeInscription) * HauteurZoneVue / m.HauteurZoneInscription;
      if (RangeePartie > 0) {
        const auto [dx, ex] = partie(ZoomPartition, ColonnePartie);
        const auto [dy, ey] = partie(ZoomPartition, RangeePartie);
        // The page fraction is then brought back to the part on view: 0.6875 seen in column 3 of 3
        // x 3 is (0.6875 - 0.58) / 0.42, about 0.26 of the pane's width.
        if (fx < dx || fx > dx + ex || fy < dy || fy > dy + ey) continue;
        fx = (fx - dx) / ex;
        fy = (fy - dy) / ey;
      }
      x = fx * lp;
      y = fy * hp;
    }
    p.print(x, y, m.TexteInscription, plat::kRed, 20);
  }
}

void Partition::deplacerDefilement(int32_t valeur) {
  // Comes before the scroll value changes: a pending mark's pointer position is converted with the
  // band still on screen, and a new band would put it elsewhere on the page.
  EcrireAvantAutreChose();
  Defilement = std::clamp(valeur, 0, kMaxDefilement);
  AfficherPartitionJpeg();
  if (app_.screen.EcranCourant == app::EcranSaisiePiano) app_.form.setFocus("cmdRecord");
}

// Avoids asking for the position already held: 500 asked at 500 becomes 499, and 0 asked at 0
// becomes 1. A negative value becomes 1, or 0 when 1 is already held.
void Partition::mettreDefilement(int32_t d) {
  if (d < 0) d = Defilement == 1 ? 0 : 1;
  else if (d == Defilement) d = d < 1 ? d + 1 : d - 1;
  deplacerDefilement(d);
}

// --- Following the cursor's bar ---------------------------------------------

bool Partition::etiquetteF1E(int32_t n, std::string& label) {
  const tl::TableGrille& t = app_.song.table;
  const int32_t lignes = app_.song.NbreLignes;
  // The index is rebuilt only when the table's version or the number of lines has changed, so that
  // repeated cursor moves do not scan the grid again.
  if (indexF1E_.version != t.version() || indexF1E_.lignes != lignes) {
    indexF1E_.parNumero.clear();
    for (int32_t j = 5; j <= lignes; ++j) {
      if (!t.get(j, 2).starts_with("F1E")) continue;
      indexF1E_.parNumero.emplace_back(numeroInscription(std::string(t.get(j, 3))), j);
    }
    // The stable sort keeps lines with equal numbers in grid order, so lower_bound finds the first
    // of them.
    std::stable_sort(indexF1E_.parNumero.begin(), indexF1E_.parNumero.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    indexF1E_.version = t.version();
    indexF1E_.lignes = lignes;
  }
  const auto it = std::lower_bound(indexF1E_.parNumero.begin(), indexF1E_.parNumero.end(), n,
                                   [](const auto& x, int32_t v) { return x.first < v; });
  if (it == indexF1E_.parNumero.end() || it->first != n) return false;
  label = std::string(t.get(it->second, 3));
  return true;
}

void Partition::AfficherPartitionEnNMes(int32_t& N) { afficherEnNMes(N, false); }

// `egaleSeulement`: only a mark numbered exactly as the bar is taken.
void Partition::afficherEnNMes(int32_t& N, bool egaleSeulement) {
  if (app_.TraitementEnCours) return;
  if (N == 0) N = 1;
  grid::WorkGrid& g = grille_;
  if (panneauVisible() && g.PartitionAActualiser()) {
    // The request serves once. A caller that wants the pane to move must set it again, as
    // tournerVers and AfficherMesureJouee do.
    g.setPartitionAActualiser(false);
    const int ecran = app_.screen.EcranCourant;
    const auto& noms = durees_.mesures;
    switch (ecran) {
      case app::EcranEcoute:
      case app::EcranListeMesuresEcoute:
      case app::EcranDurees:
      case app::EcranCalculEvenements:
      case app::EcranListeMesuresDurees: {
        const std::string& nom = noms.nomMesure(N, app_.PartitionChargee);
        if (!nom.empty()) {
          const size_t barre = nom.find('/');
          // Without a loaded score the number after the slash counts, so "3/12" gives 12. With a
          // score, or without a slash, the name is read from its start.
          N = numeroInscription(app_.PartitionChargee || barre == std::string::npos ? nom : nom.substr(barre + 1));
        }
        break;
      }
      case app::EcranVelocites:
      case app::EcranPhrases:
      case app::EcranParcours:
      case app::EcranListeMesuresVelocites:
      case app::EcranListeMesuresPhrases: {
        std::string label;
        if (!app_.PartitionChargee && etiquetteF1E(N, label)) {
          const size_t barre = label.find('/');
          if (barre != std::string::npos) N = numeroInscription(label.substr(barre + 1));
        }
        break;
      }
      default: break;
    }
    const std::string& chiffres = touches_.ChiffresCtrlQ();
    // With no digits pending, the mark already shown is passed over, so the pane stays still while
    // the cursor remains under it. Otherwise -1 lets that mark be found again.
    const int32_t i = marques.pourMesure(N, egaleSeulement, chiffres.empty() ? MesureAffichee : -1);
    if (i > 0) {
      // A text without a positive number, such as the "a" of tournerVers, has done its work and is
      // cleared. Typed digits stay.
      if (!(tl::Val(chiffres) > 0)) touches_.setChiffresCtrlQ("");
      InscriptionRepere = InscriptionCourante = i;
      const Inscription& m = marques.at(i);
      PageCourante = std::clamp(m.PageInscription, 1, std::max(NbrePages(), 1));
      legende();
      YSouris = m.YInscription;
      const int32_t h = hauteurPage(PageCourante);
      // The last mark has no successor to measure against, so the earlier spacing is kept.
      if (i < marques.nbre()) EcartSystemes = arrondi(h * double(marques.at(i + 1).YInscription) - h * double(m.YInscription));
      EchellePage = m.EchelleInscription;
      const int32_t c = arrondi(double(YSouris) * kMaxDefilement);
      // The spacing divided by the systems per page, in scroll units: 600 with 3 systems on a page
      // of 4000 is 0.05 of the range. It shifts the view when LoupePartition differs from 1. The
      // tests prevent a division by zero.
      const int32_t b = h > 0 ? arrondi(double(EcartSystemes) / std::max(NbreSystemesPage, 1) / h * kMaxDefilement) : 0;
      MesureAffichee = numeroInscription(m.TexteInscription);
      mettreDefilement(c + arrondi(b * (LoupePartition - 1)));
    }
  }
  // Drawing the pane on the velocities screen hides lblMessage1. While a zone is being copied, its
  // message is shown again.
  if (g.CopieZone()) {
    plat::Control& m1 = app_.form.ctl("lblMessage1");
    if (m1.caption.starts_with(app_.texts[113])) m1.visible = true;
  }
}

// With `forcer`, the text "a" is not empty, so the search does not pass over the mark already
// shown, and it is not a number, so it is cleared once a mark is found.
void Partition::tournerVers(int32_t mesure, bool forcer) {
  if (forcer) touches_.setChiffresCtrlQ("a");
  grille_.setPartitionAActualiser(true);
  AfficherPartitionEnNMes(mesure);
}

// The pane following the durations player
void Partition::AfficherMesureJouee(int32_t mesure) {
  grille_.setPartitionAActualiser(true);
  // The exact search makes the pane move when playback reaches a bar that has its own mark, and
  // leaves it still in between.
  afficherEnNMes(mesure, true);
}

void Partition::AfficherMesureEtPortee(std::string& label) {
  // An empty text (already shown and handed back) leaves the label as it is.
  if (!label.empty()) app_.form.ctl("lblEndroit").caption = app_.texts[129] + label;
  label.clear();
}

// --- Marks ----------------------------------------------------------------------

void Partition::CalculerXetY5() {
  const plat::Control& p = app_.form.ctl("Picture4");
  const int32_t h = hauteurPage(PageCourante);
  XSouris = p.r.width > 0 ? float(double(XPointeur) / p.r.width) : 0.f;
  YSouris = p.r.height > 0 && h > 0 ? float((double(YPointeur) / p.r.height * HauteurBande + HautBande) / h) : 0.f;
  touches_.setReponseOui("Non");
}

// Compares the mark at index `retiree` with the one before it on the same page, and asks when the
// distance is unusually large. False means that the user refused and that the caller must take the
// mark out.
bool Partition::verifierEcart(int32_t& retiree) {
  const int32_t i = retiree;
  if (i > 1 && marques.at(i - 1).PageInscription == marques.at(i).PageInscription) {
    const int32_t h = hauteurPage(PageCourante);
    const int32_t dist = arrondi(std::fabs(h * double(marques.at(i).YInscription) - h * double(marques.at(i - 1).YInscription)));
    if (EcartSystemes > 0 && dist > 1.7 * EcartSystemes &&
        app_.svc.dialogs.message(app_.texts[837], plat::Buttons::YesNo, app_.texts[836]) != plat::Answer::Yes)
      return false;
    // The expected spacing follows the last distance: after 600 it becomes 840, and the question
    // comes for the next distance above 1.7 * 840 = 1428.
    EcartSystemes = arrondi(1.4 * dist);
  }
  // A quarter of the page serves as scale until a spacing is known.
  EchellePage = EcartSystemes <= 0 ? 0.25f : float(double(EcartSystemes) / kMaxDefilement);
  return true;
}

// Commits the mark at the pointer: builds it, sorts it in, checks its distance to the mark before
// it, then moves the pane and the grid on.
void Partition::Picture4KeyPress13() {
  // Cleared first, because the redraws below call EcrireAvantAutreChose, which in state 2 would
  // come back here.
  EtatSaisieInscription = 0;
  if (PageCourante < 1 || PageCourante > NbrePages()) return;
  if (marques.nbre() >= kMaxInscriptions) {
    app_.svc.dialogs.beep();
    return;
  }
  CalculerXetY5();
  Inscription m;
  m.ZoomInscription = ZoomPartition;
  m.PageInscription = PageCourante;
  m.XInscription = XSouris;
  m.YInscription = YSouris;
  // After an end-of-page mark the next one must open the following page with the same bar: after
  // "13%" the text is "13", whatever was typed.
  if (marques.nbre() > 0 && finDePage(marques.liste.back().TexteInscription)) {
    const std::string& t = marques.liste.back().TexteInscription;
    m.TexteInscription = t.substr(0, t.find('%'));
  } else {
    m.TexteInscription = TexteTape;
  }
  m.TexteInscription = std::string(tl::trim(m.TexteInscription));
  if (m.TexteInscription.empty()) return;
  if (ZoomPartition != ZoomLargeur) {
    // Row and column 0 stand for the whole page, so the column is kept only together with a row.
    m.RangeeInscription = RangeePartie;
    m.ColonneInscription = RangeePartie > 0 ? ColonnePartie : 0;
    m.XPointInscription = XPointeur;
    m.YPointInscription = YPointeur;
    m.LargeurZoneInscription = LargeurZoneVue;
    m.HauteurZoneInscription = HauteurZoneVue;
  }
  marques.liste.push_back(m);
  // Its place once sorted (the last equal one: a mark placed again after
  // an equal one stays after it).
  auto place = [&]() {
    for (int32_t k = marques.nbre(); k >= 1; --k)
      if (marques.at(k) == m) return k;
    return 0;
  };
  marques.classer();
  int32_t n = place();
  // A stop mark does not become the current one; the branch further down picks a mark around it
  // instead.
  if (!InscriptionStop) InscriptionCourante = n;
  if (!verifierEcart(n)) {
    // The distance was refused: the mark leaves the list again, and the redraw removes it from the
    // pane.
    marques.liste.erase(marques.liste.begin() + (n - 1));
    InscriptionCourante = std::min(InscriptionCourante, marques.nbre());
    AfficherPartitionJpeg();
    return;
  }
  marques.at(n).EcartInscription = EcartSystemes;
  marques.at(n).EchelleInscription = EchellePage;
  // The distance just measured runs from the previous mark to this one, so the previous mark on
  // the page receives the same spacing and scale.
  if (n > 1 && marques.at(n - 1).PageInscription == marques.at(n).PageInscription) {
    marques.at(n - 1).EcartInscription = EcartSystemes;
    marques.at(n - 1).EchelleInscription = EchellePage;
  }
  ScoModifie = true;
  if (InscriptionStop) {
    InscriptionStop = false;
    for (int32_t i = 1; i < marques.nbre(); ++i) {
      const Inscription& x = marques.at(i);
      // Looks for two successive marks whose heights enclose the stop mark, and turns the pane to
      // the bar of the first.
      if (x.PageInscription == PageCourante && x.YInscription < m.YInscription &&
          marques.at(i + 1).YInscription > m.YInscription) {
        InscriptionCourante = i + 1;
        if (i + 1 > 1) tournerVers(numeroInscription(x.TexteInscription), true);
      }
    }
  } else {
    // The view starts a little above the new mark. Close to the top of the page this can fall
    // below zero, which mettreDefilement turns into 0 or 1.
    mettreDefilement(arrondi(double(YSouris) * kMaxDefilement - 0.12 * EcartSystemes));
    // The list is sorted, so the grid goes to the highest bar number marked so far.
    positionnerGrille(numeroInscription(marques.liste.back().TexteInscription));
  }
  app_.form.setFocus("Fg2", 0);
}

void Partition::EcrireAvantAutreChose() {
  if (EtatSaisieInscription != 2) return;
  if (marques.nbre() > 0) {
    // If the last mark has the same point and the same text it was already placed, and a second
    // commit would double it. The exact comparison works because both positions come from
    // CalculerXetY5.
    const Inscription& d = marques.liste.back();
    CalculerXetY5();
    if (d.XInscription == XSouris && d.YInscription == YSouris && d.TexteInscription == TexteTape) return;
  }
  Picture4KeyPress13();
}

// --- Automatic placement ----------------------------------------------------------

void Partition::PoserNautomatiquement(const std::string& mode) {
  const int ecran = app_.screen.EcranCourant;
  if (!(ecran == app::EcranDurees || ecran == app::EcranVelocites || ecran == app::EcranKeyPCNotes ||
        ecran == app::EcranKeyPCOctaves || ecran == app::EcranKeyPCAccords) ||
      !panneauVisible() || NbrePages() < 1)
    return;
  const bool dunCoup = mode == "DunCoup";
  FacteurReglage = dunCoup ? 1.f : 1.02f;
  if (dunCoup) PageCourante = 1;
  // The number of bars per system is asked for while there are no marks. An empty answer gives 0,
  // and the next test stops the placement.
  if (marques.nbre() == 0) {
    const std::string r = app_.svc.dialogs.input(app_.texts[951], "", "4");
    MesuresParPortee = r.empty() ? 0 : tl::ValInt(r);
  }
  if (MesuresParPortee < 1) return;
  const int64_t M = MesuresParPortee;
  const double F = FacteurReglage;
  // The modes ending in 1 move the first height and those ending in 2 change the step: "Slash1"
  // turns 0.100 into 0.102, "Moins1" divides by the same factor.
  auto regler = [&](double& premier, double& pas) {
    if (mode == "Moins1") premier /= F;
    else if (mode == "Slash1") premier *= F;
    else if (mode == "Moins2") pas /= F;
    else if (mode == "Slash2") pas *= F;
  };
  auto marque = [](std::string texte, int32_t page, double y, int32_t ecart) {
    Inscription x;
    x.TexteInscription = std::move(texte);
    x.PageInscription = page;
    x.YInscription = float(y);
    x.EcartInscription = ecart;
    x.EchelleInscription = PlacementAuto::echelle;
    return x;
  };
  auto texte = [](int64_t v) { return std::to_string(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  if (PageCourante == 1) {
    double premier = PlacementAuto::premierePage1, pas = double(PlacementAuto::secondePage1) - PlacementAuto::premierePage1;
    // Starting from the heights in place and not from the standard ones lets repeated calls add
    // up.
    if (!dunCoup && marques.nbre() >= 2) {
      premier = marques.at(1).YInscription;
      pas = double(marques.at(2).YInscription) - marques.at(1).YInscription;
    }
    regler(premier, pas);
    // The loop writes marks 1 to 8, so the list needs at least that length. In the adjusting modes
    // the marks after them are kept.
    if (dunCoup || marques.nbre() < 8) marques.liste.resize(std::max(marques.nbre(), 8));
    for (int32_t k = 1; k <= 8; ++k) {
      // Seven systems and the mark that closes the page: with 4 bars per system the texts are 1,
      // 5, 9 and so on to 25, then 29%.
      marques.at(k) = marque(texte((k - 1) * M + 1) + (k == 8 ? "%" : ""), 1, premier + (k - 1) * pas,
                             PlacementAuto::ecartPage1);
    }
  }
  if (dunCoup) {
    // Whatever was marked beyond page 1 is dropped and laid again below.
    marques.liste.resize(8);
    const double pas = double(PlacementAuto::secondePageN) - PlacementAuto::premierePageN;
    // Pages are filled in whole groups of nine; a group that would pass the limit is not begun.
    for (int32_t j = 2; j <= NbrePages() && marques.nbre() + 9 <= kMaxInscriptions; ++j) {
      // The page opens with the number that closes the page before. After 29% and with 4 bars per
      // system, page 2 runs from 29 to 57 and closes with 61%.
      int64_t b = numeroInscription(marques.liste.back().TexteInscription);
      for (int32_t k = 1; k <= 9; ++k) {
        marques.liste.push_back(marque(texte(b) + (k == 9 ? "%" : ""), j, PlacementAuto::premierePageN + (k - 1) * pas,
                                       PlacementAuto::ecartPageN));
        b += M;
      }
    }
    ScoModifie = true;
    InscriptionCourante = InscriptionRepere = 0;
    MesureAffichee = 0;
    tournerVers(1, true);
    return;
  }
  if (PageCourante >= 2) {
    // The index of the page's first mark, given 8 marks on page 1 and 9 on the later ones: 9 for
    // page 2, 18 for page 3. It holds for the layout "DunCoup" makes; a list too short for it is
    // left alone.
    const int32_t i = 9 * PageCourante - 9;
    if (i + 8 > marques.nbre()) return;
    double premier = marques.at(i).YInscription;
    double pas = double(marques.at(i + 1).YInscription) - marques.at(i).YInscription;
    regler(premier, pas);
    marques.at(i).YInscription = float(premier);
    // The heights alone change here; the texts keep the bar numbers they had.
    for (int32_t k = 1; k <= 8; ++k) marques.at(i + k).YInscription = float(premier + k * pas);
  }
  ScoModifie = true;
  // Moving the scroll by one step redraws the pane with the new heights while the view stays
  // practically in place. At the end of the range the step goes back.
  mettreDefilement(Defilement >= kMaxDefilement ? Defilement - 1 : Defilement + 1);
}

// S lays the whole series, 5 enlarges and the Oem4 key reduces. With Alt these two act on the
// first height, without it on the step between systems.
void Partition::marquesAutomatiques(int keyCode, int shift) {
  if (keyCode == 'S') PoserNautomatiquement("DunCoup");
  else if (keyCode == '5') PoserNautomatiquement(shift == plat::vk::AltMask ? "Slash1" : "Slash2");
  else if (keyCode == plat::vk::Oem4) PoserNautomatiquement(shift == plat::vk::AltMask ? "Moins1" : "Moins2");
}

}  // namespace score
