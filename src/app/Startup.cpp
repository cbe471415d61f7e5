// Start-up up to the splash, the splash picture choice and the language
// dialog.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "app/App.h"
#include "app/Languages.h"
#include "app/Settings.h"
#include "common/Numbers.h"
#include "common/Text.h"

namespace app {

namespace fs = std::filesystem;

std::string choisirImageAccueil(const std::vector<std::string>& names, int& derniere) {
  std::vector<int> bmp, jpg;
  const std::string prefix = "Plumavo";
  int collected = 0;
  // The .bmp numbers first, then the .jpg numbers, at most 1999 in all.
  for (const char* ext : {".bmp", ".jpg"}) {
    std::vector<int>& into = std::string(ext) == ".bmp" ? bmp : jpg;
    for (const auto& n : names) {
      if (collected >= 1999) break;
      std::string l = tl::lowerAscii(n);
      if (l.size() < prefix.size() + 4 || l.compare(0, prefix.size(), tl::lowerAscii(prefix)) != 0) continue;
      if (l.compare(l.size() - 4, 4, ext) != 0) continue;
      std::string middle = n.substr(prefix.size(), n.size() - prefix.size() - 4);
      into.push_back(static_cast<int>(tl::clamp32(tl::CLng(tl::Val(middle)))));
      ++collected;
    }
    std::sort(into.begin(), into.end());
  }
  auto firstAbove = [&](const std::vector<int>& v) -> std::optional<int> {
    for (int x : v)
      if (x > derniere) return x;
    return std::nullopt;
  };
  auto pick = [](std::optional<int> b, std::optional<int> j) -> std::optional<std::pair<int, bool>> {
    if (b && j) return *b <= *j ? std::make_pair(*b, true) : std::make_pair(*j, false);
    if (b) return std::make_pair(*b, true);
    if (j) return std::make_pair(*j, false);
    return std::nullopt;
  };
  auto choice = pick(firstAbove(bmp), firstAbove(jpg));
  if (!choice) {
    std::optional<int> b0, j0;
    if (!bmp.empty()) b0 = bmp.front();
    if (!jpg.empty()) j0 = jpg.front();
    choice = pick(b0, j0);
  }
  if (!choice) return {};
  derniere = choice->first;
  // Looked for under the plain number, found whatever the case of the name.
  const std::string wanted = prefix + std::to_string(choice->first) + (choice->second ? ".bmp" : ".jpg");
  for (const auto& n : names)
    if (tl::lowerAscii(n) == tl::lowerAscii(wanted)) return n;
  return wanted;
}

void App::Inleiding(int widthPx, int heightPx) {
  // Folders and the table size are fixed by the services' paths.
  // The settings file.
  OuvrirLyr(*this);
  // The logical surface and the window's own font size.
  surface.measure(widthPx, heightPx);
  windowFontSize = surface.windowFontSize();
  // The language menu.
  form.menu("mnuLangue").visible = true;
  form.menu("mnuFrancais").visible = true;
  form.menu("mnuFlamand").visible = true;
  form.menu("mnuAnglais").visible = true;
  // The text table in the stored language. A stored value outside 0..2
  // would leave every text empty: it is taken as French.
  if (Langue < 0 || Langue > 2) Langue = 0;
  // Listing the MIDI outputs waits for the built-in synthesizer, which sets
  // itself up on a worker while the window and the language dialog show: the
  // devices are listed once the language is chosen.
  ListageSortiesDiffere = true;
  if (Langue == 0 || !changerLangue(*this, Langue)) {
    Langue = 0;
    texts.Babel();
    Traduire();
  }
  // The language dialog.
  dialogueLangue();
  ListageSortiesDiffere = false;
  midiOut.chargerDialogue();
  svc.dialogs.busyCursor(false);

  // Recent-file menu items 1 to 3, hidden with item 0 and the separator.
  for (int i = 1; i <= 3; ++i) {
    plat::MenuItem& it = form.addMenu("mnuFichierRecent", "mnuFichier", "", i);
    it.visible = false;
  }
  form.menu("mnuFichierRecent", 0).visible = false;
  form.menu("mnuBarreFichierRecent").visible = false;

  // Layout.
  auto place = [&](const char* name, int index, int top, int left, int height, int width) -> plat::Control& {
    plat::Control& c = form.ctl(name, index);
    c.r = {top, left, height, width};
    return c;
  };
  plat::Control& pic1 = place("Picture1", -1, 4700, 600, 675, 2500);
  pic1.foreColor = plat::kWhite;
  pic1.visible = false;
  form.ctl("lblLabel", 0).fontSize = taille(14);
  place("Fg2", 0, 0, 0, 7810, 5000);
  place("Frame1", -1, 5500, 5400, 1000, 3500);
  plat::Control& m1 = place("lblMessage1", -1, 5200, 5500, 700, 6500);
  m1.border = false;
  m1.foreColor = plat::kRed;
  m1.fontSize = taille(7, 1);
  plat::Control& m2 = place("lblMessage2", -1, 5500, 5500, 600, 6500);
  m2.border = false;
  m2.fontSize = taille(7, 1);
  struct Opt { const char* name; int top, left, height, width; const char* caption; };
  for (const Opt& o : {Opt{"optAcroll", 650, 2400, 315, 500, "@"}, Opt{"optFirstNote", 300, 750, 250, 450, "!"},
                       Opt{"optK", 300, 2400, 250, 500, "K"}, Opt{"optM", 300, 1850, 250, 500, "M"},
                       Opt{"optP", 300, 240, 250, 500, "P"}, Opt{"optS", 300, 1300, 250, 500, "S"}}) {
    place(o.name, -1, o.top, o.left, o.height, o.width).caption = o.caption;
  }
  form.ctl("VScroll2").visible = false;
  // Scratch flags, the cell editor and the song table.
  form.ctl("txtEdit").caption.clear();
  form.ctl("txtEdit").visible = false;
  song = tl::Song();
  // The work grid.
  form.ctl("Fg2", 0).visible = false;
  grid.miseEnPlaceDepart();
  // Score page scales.
  partition.reinitialiserLoupe();
  // Labels.
  plat::Control& endroit = form.ctl("lblEndroit");
  endroit.caption = "P = 1    ! = 1";
  endroit.visible = false;
  for (const char* n : {"lblMax", "lblMessage1", "lblMessage2"}) form.ctl(n).visible = false;
  form.ctl("lstListe").visible = true;
  // Menus and controls hidden at start.
  for (const char* n : {"mnuSousDur", "mnuSousPit", "mnuOuvrirDur", "mnuAideDurPalm", "mnuAideVeloPalm",
                        "mnuOuvrirPit", "mnuSousSca", "mnuPiano", "mnuNouveauPia", "mnuMidi",
                        "mnuMidiFile", "mnuEcouterTop", "mnuSynth", "mnuEcran1", "mnuTraiter",
                        "mnuOuvrirWik", "mnuSousWik", "mnuOuvrirKeyPalm", "mnuOuvrirKeyPC",
                        "mnuSousKeyPC", "mnuBarreQuitter", "mnuOuvrirDurPalm", "mnuSousDurPalm",
                        "mnuOuvrirVeloPalm", "mnu4parties", "mnu9parties", "mnuLargeurEcran",
                        "mnuSavePartition", "mnuSousSco", "mnuAnnuler", "mnuArriere"})
    form.menu(n).visible = false;
  form.menu("mnuSavePartition").enabled = false;
  form.menu("mnuFichier").visible = true;
  form.menu("mnuSortir").visible = true;
  voice.mnuBemolMuet();  // 18: the state of the "Bemol muet" line
  for (const char* n : {"Frame1", "Frame5", "FrameAide", "optPed", "optKeyPC1", "optKeyPC2", "cmdOKPiste",
                        "Picture2", "Picture3", "Picture4", "cmdRecord", "VScroll1", "HScroll1", "lstFct",
                        "txtPalm", "lstBloc"})
    form.ctl(n).visible = false;
  form.ctl("Image1", 0).visible = false;
  form.ctl("lstPiste", 0).visible = false;
  // The timer, off, 4 ms.
  svc.timer.setEnabled(false);
  svc.timer.setIntervalMs(4);
  // Defaults and the voice file.
  song.TempoGeneral = tl::kDefaultTempo;
  voice.FocusGrille = true;
  voice.LigneAnnoncee = 1;
  voice.ouvrir();
  // Position label, counts label, OK button.
  plat::Control& e = place("lblEndroit", -1, 7300, 200, 650, 6000);
  e.bold = true;
  e.border = false;
  e.visible = true;
  e.fontSize = taille(10);
  plat::Control& mx = place("lblMax", -1, 7300, 8000, 600, 3700);
  mx.caption = "Trelludio";
  mx.bold = true;
  mx.foreColor = plat::kBlue;
  mx.border = false;
  mx.visible = false;
  mx.fontSize = taille(20);
  plat::Control& ok = place("cmdBouton", 0, 3600, 9800, 600, 1400);
  ok.caption = "&OK";
  ok.visible = true;
  ok.fontSize = taille(10);
  // The splash picture, 1085:976 on the screen.
  plat::Control& img = form.ctl("Image1", 0);
  const int h = static_cast<int>(tl::CLng(0.6 * plat::kLogicalHeight));
  img.r.height = h;
  img.r.top = static_cast<int>(tl::CLng(0.15 * plat::kLogicalHeight));
  img.r.left = plat::kLogicalWidth / 4;
  double heightTwips = h * surface.FacteurEchelle;
  double widthTwips = heightTwips * 1085.0 / 976.0;
  img.r.width = static_cast<int>(tl::CLng(widthTwips / surface.FacteurLargeur));
  img.stretch = true;
  img.visible = true;
  {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(svc.paths.programDir, ec), end; !ec && it != end; it.increment(ec))
      names.push_back(it->path().filename().string());
    int n = DerniereImageAccueil;
    std::string chosen = choisirImageAccueil(names, n);
    if (!chosen.empty()) {
      DerniereImageAccueil = n;
      img.picture = (svc.paths.programDir / chosen).string();
    }
  }
  // Note values and the first local tempo (fresh Song holds them).
  song.resetValeursDurees();
  song.resetTempoLocal();
  // The splash.
  screen.set(EcranAccueil);
  form.caption = "Trelludio";
  // The reminder to switch the loudspeakers on.
  svc.dialogs.message(texts[771], plat::Buttons::OK, "");
}

void App::dialogueLangue() {
  // The three buttons are never translated; the window has no caption. The
  // close box keeps the language the table was built in.
  int choix = svc.dialogs.chooseLanguage({"Français", "Nederlands", "English"}, "");
  if (choix >= 0 && choix <= 2) changerLangue(*this, choix);
}

std::string App::legendeFichier(const std::string& extension) const {
  std::string path = DossierFichier + NomFichier + extension;
  if (surface.FacteurEchelle >= 1.1f) return path;
  // The last 95 characters, a UTF-8 sequence counting as one.
  size_t start = path.size();
  for (int n = 0; n < 95 && start > 0; ++n) {
    do --start;
    while (start > 0 && (static_cast<unsigned char>(path[start]) & 0xC0) == 0x80);
  }
  return path.substr(start);
}

}  // namespace app
