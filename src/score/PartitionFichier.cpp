// The score file *.sco from the menus and the work files, and the pane laid
// out beside each work screen.
#include <filesystem>
#include <optional>

#include "context/Context.h"
#include "durations/Durees.h"
#include "grid/EtiquettesGrille.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "score/Partition.h"

namespace score {

namespace fs = std::filesystem;

// --- Score file ---------------------------------------------------------------------

void Partition::EnregistrerSousSco() {
  app::Context& a = app_;
  // Any entry still under way on the pane is settled first, so that the copy of the marks taken
  // below includes it.
  EcrireAvantAutreChose();
  if (NbrePages() < 1) {
    ScoModifie = false;
    return;
  }
  if (NomPartition.empty()) NomPartition = nomPartitionDePage(pages.front().fichier);
  a.svc.dialogs.message(a.texts[808], plat::Buttons::OK, a.texts[809]);
  // The dialog can move the current file folder. The old one is kept because a failed write must
  // put it back: lireSco looks for the score named by NomPartition in that folder.
  const std::string dossierAvant = fenetre_.dossierFichier();
  // The dialog receives cheminSco, the same function that makes the written path below, so the
  // name it works with and the file written agree.
  const std::string choisi = fenetre_.dialogueFichier(a.texts[819], a.texts[1032], "&*.sco", NomPartition, true,
                                                      [](const std::string& c) { return cheminSco(c); });
  if (choisi.empty()) {
    ScoModifie = false;  // the user chose not to save
    return;
  }
  const std::string chemin = cheminSco(choisi);
  // The file is built from copies, so the pages and marks in hand stay whole whether or not the
  // write succeeds.
  FichierSco f;
  f.PoliceInscriptions = PoliceInscriptions;
  f.pages = pages;
  f.Inscriptions = marques.liste;
  f.FacteurReglage = FacteurReglage;
  std::error_code ec;
  // The result tells success or failure; ec only adds the system's reason. When ec is unset the
  // message ends with the path.
  if (!enregistrerSco(chemin, f, ZoomPartition, &ec)) {
    // Said, and the marks still count as unsaved; the work's folder stays.
    fenetre_.remettreDossierFichier(dossierAvant);
    a.svc.dialogs.message(a.texts[66] + chemin + (ec ? "\r\n" + ec.message() : std::string()), plat::Buttons::OK,
                          a.texts[809], plat::Icon::Warning);
    ScoModifie = true;
    return;
  }
  // The file written is the score in hand from now on: the work files name
  // it, and reopening the work finds its marks there.
  NomPartition = fs::path(chemin).stem().string();
  ScoModifie = false;
}

// Reads a score, either the chosen path or, when choisi is empty, NomPartition + ".sco" in the
// current folder. False means that a file was tried and refused. Having nothing to try counts as
// success: with NomPartition "valse" and no valse.sco in the folder, the path is cleared, essaye
// is false and the result is true.
bool Partition::lireSco(const std::string& choisi) {
  app::Context& a = app_;
  plat::Form& f = a.form;
  // The menu entry's state is saved because it is changed before the outcome is known; a refused
  // file must give it back as it was.
  const bool sousScoVisible = f.menu("mnuSousSco").visible, sousScoActif = f.menu("mnuSousSco").enabled;
  f.menu("mnuSousSco").visible = true;
  f.menu("mnuSousSco").enabled = false;
  fs::path chemin = choisi;
  bool lu = false;
  if (chemin.empty() && !NomPartition.empty()) {
    chemin = fs::path(fenetre_.dossierFichier()) / (NomPartition + ".sco");
    std::error_code ec;
    if (!fs::exists(chemin, ec)) chemin.clear();  // a work file's score that is not there: passed over
  }
  // Reading goes into a fresh object. The members change only after both lireFichierSco and
  // chargerPages have succeeded, so a refusal at either step leaves the present score untouched.
  FichierSco neuf;
  const bool essaye = !chemin.empty();
  if (essaye) {
    const ResultatSco r = lireFichierSco(chemin, ZoomPartition, neuf);
    // Sizes gathered by chargerPages for the new pages. They are moved into the members together
    // with those pages, so that the three lists keep describing the same series.
    std::vector<int32_t> hauteurs, largeurs;
    if (!r) {
      // The series and marks in hand stay; a file that could not be read
      // says no more than its name.
      const std::string inchangee = "\r\n" + app::partitionInchangee(a.Langue);
      const std::optional<app::RefusFichier> refus = app::refusContenu(r);
      if (r.raison == LectureSco::ImageManquante)
        a.svc.dialogs.message(a.texts[825] + r.fichier + a.texts[826] + inchangee, plat::Buttons::OK, a.texts[827],
                              plat::Icon::Warning);
      else
        a.svc.dialogs.message(a.texts[66] + chemin.string() +
                                  (refus ? "\r\n" + app::causeRefus(*refus, a.Langue) + inchangee : std::string()),
                              plat::Buttons::OK, a.texts[827], plat::Icon::Warning);
    } else if (chargerPages(neuf.pages, 1, hauteurs, largeurs)) {
      // The whole file was read: the series and marks in hand give way.
      pages = std::move(neuf.pages);
      HauteursPages = std::move(hauteurs);
      LargeursPages = std::move(largeurs);
      marques.liste = std::move(neuf.Inscriptions);
      PoliceInscriptions = neuf.PoliceInscriptions;
      FacteurReglage = neuf.FacteurReglage;
      // Pages and marks count from 1. Page 1 becomes current, while 0 in PageAffichee and in the
      // two mark indexes stands for none, so nothing still points into the series just replaced.
      PageCourante = 1;
      PageAffichee = 0;
      InscriptionCourante = InscriptionRepere = 0;
      MesureAffichee = 0;
      EtatSaisieInscription = 0;
      Defilement = 0;
      // A name set by the caller is kept, as OuvrirPartition does; the first page's file supplies
      // one only when there is none.
      if (NomPartition.empty()) NomPartition = nomPartitionDePage(pages.front().fichier);
      lu = true;
    }
  }
  if (lu) {
    a.PartitionChargee = true;
    activerMenus(true);
    // The zoom and its menu marks are set before AfficherPartitionJpeg so that the first drawing
    // already uses the width mode. Moving pages and Inscriptions out of neuf did not touch its
    // disposition.
    if (neuf.disposition == DispositionSco::A) {
      ZoomPartition = ZoomLargeur;
      f.menu("mnuLargeurEcran").checked = true;
      f.menu("mnu4parties").checked = f.menu("mnu9parties").checked = false;
    }
    AfficherPartitionJpeg();
    ScoModifie = false;
    if (neuf.disposition == DispositionSco::A) {
      f.ctl("Picture4").visible = true;
      // A copy is passed, so the call cannot change the song's bar number through its argument.
      int32_t n = a.song.NumeroMesure;
      grille_.setPartitionAActualiser(true);
      AfficherPartitionEnNMes(n);
      legende();
      f.menu("mnuSousSco").enabled = true;
    }
  } else if (essaye) {
    // The file failed in lireFichierSco or in chargerPages, so the menu entry goes back to its
    // saved state. When nothing was tried it stays visible and disabled.
    f.menu("mnuSousSco").visible = sousScoVisible;
    f.menu("mnuSousSco").enabled = sousScoActif;
  }
  if (f.ctl("Fg2", 0).visible) f.setFocus("Fg2", 0);
  // A score accepted starts at the start-up scale; a refused one, or none
  // found, leaves the magnifier and the systems a page as the user set them.
  if (lu) reinitialiserLoupe();
  // This runs after a refusal too. Without a loaded score the call returns at once; with an
  // earlier one still in hand, it lays that pane out again.
  if (a.screen.EcranCourant == app::EcranDurees) AfficherEcranDureesPic4();
  grille_.CompterNLignesFg2();
  return lu || !essaye;
}

// Opens a score chosen by the user. The name and bar are set before lireSco because it uses both,
// and are put back with the folder if it refuses the file. Cancelling the dialog returns before
// any of them is changed.
void Partition::OuvrirPartition() {
  app::Context& a = app_;
  const std::string dossierAvant = fenetre_.dossierFichier();
  const std::string choisi = fenetre_.dialogueFichier(a.texts[832], a.texts[1027], "&*.sco");
  if (choisi.empty()) return;
  const std::string nomAvant = NomPartition;
  const int mesureAvant = a.song.NumeroMesure;
  // A new score starts at bar 1, and lireSco passes this number on when it draws, so it must be
  // set before the call.
  a.song.NumeroMesure = 1;
  NomPartition = fs::path(choisi).stem().string();
  if (lireSco(choisi)) return;
  // Refused: the work names the score in hand, in its own folder, at its bar.
  NomPartition = nomAvant;
  a.song.NumeroMesure = mesureAvant;
  fenetre_.remettreDossierFichier(dossierAvant);
}

// --- The pane beside the work screens --------------------------------------------

namespace {
constexpr int H = plat::kLogicalHeight, W = plat::kLogicalWidth;

// The order is top, left, height, width. All four are plain ints, so a swapped pair compiles
// without a word; check the order at every new call.
void placer(plat::Control& c, int top, int left, int height, int width) {
  c.r.top = top;
  c.r.left = left;
  c.r.height = height;
  c.r.width = width;
}
}  // namespace

// Gives a work screen the layout it has without the pane. Picture4KeyPress calls it after hiding
// Picture4, which is not done here. It must undo what the matching AfficherEcran...Pic4 method
// moved, so a control added to one side usually needs a line on the other.
void Partition::disposerSansPanneau() {
  plat::Form& f = app_.form;
  grid::WorkGrid& g = grille_;
  f.ctl("VScroll2").visible = false;
  // On the duration, listening and velocity screens, only the width mode gives the grid its 7800
  // height back; in the part modes its height stays as it is.
  const bool largeur = ZoomPartition == ZoomLargeur;
  switch (app_.screen.EcranCourant) {
    case app::EcranDurees: {
      plat::Control& l = f.ctl("lblLabel", 0);
      l.caption = app_.texts[186] + app_.texts[319];
      l.foreColor = plat::kBlack;
      l.backColor = plat::kWindowColour;
      l.fontSize = app_.taille(7, 1);
      l.r.height = 5650;
      plat::Control& e = f.ctl("lblEndroit");
      e.r.top = 7200;
      e.r.left = 5500;
      e.visible = true;
      if (!largeur) break;
      // The messages are stacked upwards from lblEndroit with gaps of 100, so lblMessage2 must be
      // placed before lblMessage1 reads its top. With both 400 high, they start at 7200 - 400 -
      // 100 = 6700 and 6700 - 400 - 100 = 6200.
      plat::Control& m2 = f.ctl("lblMessage2");
      plat::Control& m1 = f.ctl("lblMessage1");
      m2.caption.clear();
      m2.r.left = e.r.left;
      m2.r.top = e.r.top - m2.r.height - 100;
      m2.visible = true;
      m1.caption.clear();
      m1.r.left = e.r.left;
      m1.r.top = m2.r.top - m1.r.height - 100;
      m1.visible = true;
      plat::Control& mx = f.ctl("lblMax");
      // lblMax takes what is left of the row. If lblEndroit is 3000 wide, lblMax starts at 5500 +
      // 3000 + 200 = 8700 and stops 100 short of the window's edge.
      mx.r.left = e.r.left + e.r.width + 200;
      mx.r.top = e.r.top;
      mx.r.width = W - mx.r.left - 100;
      mx.visible = true;
      f.ctl("Fg2", 0).r.height = 7800;
      g.CellEntieresFg2_7800();
      break;
    }
    case app::EcranEcoute: {
      if (largeur) {
        f.ctl("Fg2", 0).r.height = 7800;
        g.CellEntieresFg2_7800();
      }
      plat::Control& l = f.ctl("lblLabel", 0);
      l.caption = app_.texts[131];
      l.r.height = 5000;
      plat::Control& b = f.ctl("cmdBouton", 0);
      placer(b, 6200, 7200, 500, 2550);
      b.caption = app_.texts[132];
      b.visible = true;
      plat::Control& e = f.ctl("lblEndroit");
      e.r.left = l.r.left;
      e.r.top = 7200;
      break;
    }
    case app::EcranVelocites: {
      grid::etiquettesVelocites(f);
      if (largeur) {
        f.ctl("Fg2", 0).r.height = 7800;
        g.CellEntieresFg2_7800();
      }
      break;
    }
    case app::EcranKeyPCNotes:
    case app::EcranKeyPCOctaves:
    case app::EcranKeyPCAccords:
      // These screens regain the 7800 height in every zoom mode, unlike the three above.
      f.ctl("Fg2", 0).r.height = 7800;
      g.CellEntieresFg2_7800();
      f.ctl("lblMax").visible = false;
      f.ctl("lblEndroit").visible = true;
      f.ctl("lblMessage2").visible = false;
      fenetre_.traduire();
      break;
    // AfficherEcranPhrasesPic4 sized this label to the full width and hid it, so showing it is all
    // that remains to do.
    case app::EcranPhrases: f.ctl("lblLabel", 0).visible = true; break;
    default: break;
  }
}

namespace {
// The grid's half of a grid screen and the pane below it.
void grilleEtPanneau(app::Context& a, grid::WorkGrid& grille, bool montrerDefilement) {
  plat::Form& f = a.form;
  plat::Control& g = f.ctl("Fg2", 0);
  // The height must be set before CellEntieresFg2_05 works on it. It is then read back from the
  // control instead of being taken as H / 2, so the pane follows whatever height the grid ends
  // with.
  g.r.height = H / 2;
  grille.CellEntieresFg2_05();
  plat::Control& p = f.ctl("Picture4");
  plat::Control& v = f.ctl("VScroll2");
  p.visible = true;
  p.r.left = v.r.width;
  // The pane starts 100 below the grid's height and ends at H. For H = 8000 and a grid of 4000,
  // its top is 4100 and its height 3900.
  p.r.top = g.r.height + 100;
  p.r.height = H - g.r.height - 100;
  v.r.top = p.r.top;
  v.r.height = p.r.height;
  // False leaves the scroll bar as it was; it does not hide it.
  if (montrerDefilement) v.visible = true;
}

void aideVolet(app::Context& a, int hauteur) {
  plat::Control& l = a.form.ctl("lblLabel", 0);
  l.caption = a.texts[829];
  l.backColor = plat::kWindowColour;
  l.r.height = hauteur;
  l.fontSize = a.taille(7, 1);
  l.visible = true;
}
}  // namespace

// Puts the duration grid above the pane and fits the labels into the grid's half. G is read after
// grilleEtPanneau, since that call sets the height everything here is measured from.
void Partition::AfficherEcranDureesPic4() {
  if (!app_.PartitionChargee) return;
  plat::Form& f = app_.form;
  grilleEtPanneau(app_, grille_, true);
  const int G = f.ctl("Fg2", 0).r.height;
  plat::Control& e = f.ctl("lblEndroit");
  e.r.top = G - e.r.height;
  e.r.left = 5500;
  e.visible = true;
  plat::Control& mx = f.ctl("lblMax");
  mx.visible = true;
  // lblMax and lblMessage2 are both placed just above lblEndroit, at the same left edge. They
  // would overlap, which is why lblMessage2 is hidden below while lblMax is shown.
  mx.r.top = e.r.top - mx.r.height - 100;
  mx.r.left = e.r.left;
  mx.r.width = W - mx.r.left - 100;
  aideVolet(app_, 1400);
  plat::Control& l = f.ctl("lblLabel", 0);
  l.r.width = W - l.r.left - 200;
  plat::Control& m2 = f.ctl("lblMessage2");
  m2.r.left = e.r.left;
  m2.r.top = e.r.top - m2.r.height - 100;
  m2.caption.clear();
  m2.visible = false;
  plat::Control& m1 = f.ctl("lblMessage1");
  m1.caption.clear();
  m1.r.left = e.r.left;
  m1.r.top = m2.r.top - m1.r.height - 100;
  m1.visible = false;
}

// The velocity screen's layout with the pane. lblEndroit is set against the bottom of the grid's
// half and lblMessage1 is placed above it but kept hidden; their left edges are not touched.
void Partition::AfficherEcranTempoPic4() {
  if (!app_.PartitionChargee) return;
  plat::Form& f = app_.form;
  grilleEtPanneau(app_, grille_, false);
  const int G = f.ctl("Fg2", 0).r.height;
  plat::Control& e = f.ctl("lblEndroit");
  e.r.top = G - e.r.height;
  e.visible = true;
  plat::Control& m1 = f.ctl("lblMessage1");
  m1.r.top = e.r.top - m1.r.height - 100;
  m1.fontSize = 11;
  m1.visible = false;
  f.ctl("lblMax").visible = false;
}

void Partition::AfficherEcranEcouterPic4() {
  if (!app_.PartitionChargee) return;
  plat::Form& f = app_.form;
  grilleEtPanneau(app_, grille_, true);
  const int G = f.ctl("Fg2", 0).r.height;
  f.ctl("lstPiste", 2).r.height = G;
  aideVolet(app_, 1400);
  plat::Control& l = f.ctl("lblLabel", 0);
  l.r.width = W - l.r.left - 200;
  plat::Control& e = f.ctl("lblEndroit");
  e.r.top = G - e.r.height;
  e.r.left = 5500;
  e.visible = true;
  f.ctl("lblMax").visible = false;
  // The other layouts in this group leave the drawing to their caller; this one draws the score
  // itself once the pane has its size.
  AfficherPartitionJpeg();
  plat::Control& b = f.ctl("cmdBouton", 0);
  b.r.top = e.r.top;
  b.r.left = e.r.left + e.r.width + 200;
  b.r.height = 500;
  b.r.width = 2550;
  b.caption = app_.texts[132];
  b.visible = true;
  f.setFocus("Fg2", 0);
}

// The column is built from the bottom of the grid's half upwards: cmdRecord, cmdBouton,
// lblEndroit, lblMessage1. Each top is computed from the control below it, so the order of these
// lines matters.
void Partition::AfficherEcranKeyPcPic4() {
  if (!app_.PartitionChargee) return;
  plat::Form& f = app_.form;
  grilleEtPanneau(app_, grille_, false);
  const int G = f.ctl("Fg2", 0).r.height;
  aideVolet(app_, 5650);
  const plat::Control& l = f.ctl("lblLabel", 0);
  plat::Control& rec = f.ctl("cmdRecord");
  plat::Control& b = f.ctl("cmdBouton", 0);
  plat::Control& e = f.ctl("lblEndroit");
  plat::Control& m1 = f.ctl("lblMessage1");
  rec.r.top = G - rec.r.height;
  rec.r.left = l.r.left;
  // With G = 4000 and both buttons 500 high, cmdRecord starts at 3500, cmdBouton at 2900 and
  // lblEndroit at 2900 - 1000 - 100 = 1800.
  b.r.top = rec.r.top - b.r.height - 100;
  b.r.left = l.r.left;
  // From the button's height, so that a second run gives the same layout.
  e.r.top = b.r.top - 2 * b.r.height - 100;
  e.r.height = b.r.height;
  e.r.left = l.r.left;
  e.visible = true;
  m1.r.top = e.r.top - m1.r.height - 100;
  m1.r.left = l.r.left;
  m1.fontSize = 11;
  m1.visible = true;
  f.ctl("lblMax").visible = false;
  rec.r.width = b.r.width = e.r.width;
  const int ecran = app_.screen.EcranCourant;
  // Any screen other than the notes and octaves ones gets the last number of each line, here meant
  // for EcranKeyPCAccords. A further screen sent to this method needs its own case.
  const int record = ecran == app::EcranKeyPCNotes ? 544 : ecran == app::EcranKeyPCOctaves ? 543 : 542;
  const int message = ecran == app::EcranKeyPCNotes ? 537 : ecran == app::EcranKeyPCOctaves ? 533 : 535;
  rec.caption = app_.texts[record];
  m1.caption = app_.texts[message];
}

// Here the pane takes the top half, not the bottom one as in grilleEtPanneau. The phrase and
// Parcours layouts build on this one and then fill the space below.
void Partition::AfficherEcranPianoPic4() {
  if (!app_.PartitionChargee) return;
  plat::Form& f = app_.form;
  plat::Control& p = f.ctl("Picture4");
  plat::Control& v = f.ctl("VScroll2");
  p.visible = true;
  p.r.left = v.r.width;
  p.r.top = 0;
  p.r.height = H / 2;
  f.ctl("lblLabel", 0).visible = false;
  v.r.top = p.r.top;
  v.r.height = p.r.height;
  v.visible = true;
}

void Partition::AfficherEcranPhrasesPic4() {
  if (!app_.PartitionChargee) return;
  plat::Form& f = app_.form;
  f.ctl("Fg2", 0).visible = false;
  AfficherEcranPianoPic4();
  plat::Control& l = f.ctl("lblLabel", 0);
  // Placed at full width while hidden: disposerSansPanneau will merely make it visible when the
  // pane goes.
  placer(l, 0, 0, 5500, W);
  l.visible = false;
  plat::Control& b = f.ctl("cmdBouton", 0);
  // The right column, at left 8300, is fixed by hand: the list covers 5600 to 6320, its label 6540
  // to 6890 and this button 7000 to 7800. Moving or growing one means checking the other two.
  placer(b, 7000, 8300, 800, 2850);
  b.caption = app_.texts[346];
  b.visible = true;
  b.fontSize = app_.taille(7, 1);
  placer(f.ctl("lstPiste", 1), 5600, 8300, 720, 2850);
  f.ctl("lstPiste", 1).visible = true;
  plat::Control& l1 = f.ctl("lblLabel", 1);
  placer(l1, 6540, 8300, 350, 2850);
  l1.caption = app_.texts[352];
  l1.visible = true;
  placer(f.ctl("lblLabel", 2), 7200, 400, 400, 3000);
  f.ctl("lblLabel", 2).visible = true;
  plat::Control& m2 = f.ctl("lblMessage2");
  // The left column, at left 400, follows the same way: lblMessage2 from 5800 to 6400, lblEndroit
  // from 6600 to 7000 and lblLabel 2 from 7200 to 7600.
  placer(m2, 5800, 400, 600, 3000);
  m2.visible = true;
  for (const char* c : {"lblMessage1", "lblMax", "lstFct"}) f.ctl(c).visible = false;
  placer(f.ctl("lblEndroit"), 6600, 400, 400, 3000);
}

void Partition::AfficherEcranParcoursPic4() {
  plat::Form& f = app_.form;
  // Without a loaded score this call returns at once, and the controls below are then placed
  // against the height Picture4 already has.
  AfficherEcranPianoPic4();
  const plat::Control& p = f.ctl("Picture4");
  plat::Control& b1 = f.ctl("cmdBouton", 1);
  b1.r.top = H - b1.r.height;
  f.ctl("cmdBouton", 2).r.top = b1.r.top;
  f.ctl("cmdBouton", 0).r.top = b1.r.top;
  plat::Control& b3 = f.ctl("cmdBouton", 3);
  b3.r.top = b1.r.top - b3.r.height - 100;
  b3.r.left = f.ctl("cmdBouton", 0).r.left;
  plat::Control& m2 = f.ctl("lblMessage2");
  m2.r.top = p.r.height + 50;
  f.ctl("lblLabel", 1).r.top = m2.r.top;
  plat::Control& l0 = f.ctl("lstPiste", 0);
  l0.r.top = m2.r.top + m2.r.height;
  // The lists fill the gap between lblMessage2 and the bottom buttons. With b1 at 7500 and the
  // list's top at 4350, the height is 7500 - 4350 - 50 = 3100.
  l0.r.height = b1.r.top - l0.r.top - 50;
  f.ctl("lstPiste", 1).r.top = l0.r.top;
  f.ctl("lstPiste", 1).r.height = l0.r.height;
}

}  // namespace score
