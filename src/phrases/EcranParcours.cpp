/*
 * Runs the route screen, where the user arranges the song's phrases into a playing order.
 * mnuParcoursClick fills the phrase list and the route list, and the click, key and button
 * handlers edit them. Route lines live in the list control until ConstruireParcours turns them
 * into ListeParcours and DebutPhrases, while a change of phrase mark goes to the table at once.
 * Developper then copies the table's rows in route order and relies on those two arrays being in
 * step, entry for entry from index 1.
 */
#include "phrases/EcranParcours.h"

#include <algorithm>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "phrases/Phrases.h"
#include "platform/Keys.h"
#include "velocities/DebutsPhrases.h"
#include "velocities/Velocites.h"

namespace phrases {

namespace vk = plat::vk;

namespace {

// Characters, not bytes, of a UTF-8 text ("à" is one).
size_t caracteres(std::string_view s) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts the
  // characters.
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string aDroite(int64_t n, size_t largeur) {
  std::string t = std::to_string(n);
  // A number wider than its column is kept whole and pushes the rest of the line to the right.
  return t.size() < largeur ? std::string(largeur - t.size(), ' ') + t : t;
}

bool estBarre(std::string_view code) { return tl::trim(code).substr(0, 3) == "F1E"; }

// The rows of the phrase marks in rows 1 .. n, from the top: the k-th is
// where phrase k + 1 starts.
template <class Code>
std::vector<int32_t> lignesMarques(int32_t n, Code code) {
  std::vector<int32_t> lignes;
  for (int32_t r = 1; r <= n; ++r)
    if (estMarquePhrase(code(r))) lignes.push_back(r);
  return lignes;
}

int32_t valeur(std::span<const int32_t> v, int32_t i) {
  // Reading outside a column gives 0, so Developper accepts columns shorter than its row count.
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0;
}
const std::string& texte(std::span<const std::string> v, int32_t i) {
  // The function returns a reference, so the empty text for a bad index has to outlive the call.
  static const std::string vide;
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : vide;
}

}  // namespace

LigneRoute lireLigneRoute(std::string_view ligne, std::string_view mot) {
  LigneRoute l;
  const size_t f1e = ligne.find("F1E");
  if (f1e != std::string_view::npos) {
    l.drapeau = true;
    // The flag is cut off before the numbers are read, which keeps the digit in "F1E" away from
    // them.
    ligne = ligne.substr(0, f1e);
  }
  ligne = tl::trim(ligne);
  // A line holding nothing but the flag also ends here, as a default LigneRoute.
  if (ligne.empty()) return LigneRoute{};
  l.premiere = l.derniere = tl::ValInt(ligne);
  mot = tl::trim(mot);
  const size_t m = mot.empty() ? std::string_view::npos : ligne.find(mot);
  // With "à" as the word, "3 à 7" gives 3 and 7, while "5" gives 5 for both ends. The search and
  // the offset both count bytes, so an accented word is skipped whole.
  if (m != std::string_view::npos) l.derniere = tl::ValInt(ligne.substr(m + mot.size()));
  return l;
}

std::string ecrireLigneRoute(const LigneRoute& l, std::string_view mot) {
  std::string t = std::to_string(l.premiere);
  if (l.derniere != l.premiere) t += " " + std::string(tl::trim(mot)) + " " + std::to_string(l.derniere);
  // The flag starts after ten characters: "3 à 7" is five long and gets five blanks. A longer text
  // gets one blank; the inner min keeps the unsigned subtraction from wrapping.
  if (l.drapeau) t += std::string(std::max<size_t>(1, 10 - std::min<size_t>(10, caracteres(t))), ' ') + "F1E";
  return t;
}

std::vector<LigneRoute> lignesDepuisEntrees(std::span<const std::string> entrees) {
  std::vector<LigneRoute> lignes;
  for (const std::string& e : entrees) {
    const int32_t n = numeroEntreeParcours(e);
    const bool drapeau = tl::trimLeft(e).substr(0, 1) == "-";
    if (!lignes.empty() && !drapeau && n == lignes.back().derniere + 1) {
      lignes.back().derniere = n;
    } else {
      lignes.push_back({n, n, drapeau});
    }
  }
  return lignes;
}

// --- Entering the screen ------------------------------------------------------

void EcranParcours::mnuParcoursClick() {
  app::Context& a = p_.app;
  plat::Form& f = a.form;
  const app::Texts& t = a.texts;
  tl::Song& s = a.song;
  if (s.NbreLignes == 0) {
    a.svc.dialogs.beep();
    return;
  }
  a.screen.set(app::EcranParcours);
  plat::BusyCursor sablier(a.svc.dialogs);

  f.menu("mnuSynth").visible = false;
  f.menu("mnuTraiter").visible = false;
  for (const char* n : {"mnuOuvrirWik", "mnuSousWik"}) f.menu(n).enabled = false;
  for (const char* n : {"mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuOuvrirVeloPalm", "mnuAideVeloPalm"})
    f.menu(n).visible = false;
  for (int i = 0; i <= 3; ++i) f.menu("mnuFichierRecent", i).visible = false;
  f.menu("mnuBarreFichierRecent").visible = false;
  f.ctl("Fg2", 0).visible = false;
  for (const char* n : {"lblMax", "lblMessage1", "lblMessage2", "lblEndroit", "lstFct", "lstBloc"})
    f.ctl(n).visible = false;

  // The buttons.
  const double police = a.taille(7, 1);
  // Button 0 is already on the form, while 1 to 3 are loaded here and unloaded by quitter.
  auto bouton = [&](int i, plat::Rect r, const std::string& legende) {
    plat::Control& b = i == 0 ? f.ctl("cmdBouton", 0) : f.load("cmdBouton", i);
    b.r = r;
    b.caption = legende;
    b.fontSize = police;
    b.visible = true;
    b.enabled = true;
  };
  bouton(0, {3650, 8900, 800, 2850}, t[346]);
  bouton(1, {7200, 1200, 600, 1600}, t[353]);
  bouton(2, {7200, 6950, 500, 1600}, t[354]);
  bouton(3, {7700, 6950, 500, 1600}, "First F1E not visible");

  // The lists' font: a fixed pitch, so that the columns line up.
  plat::Control& liste = f.ctl("lstPiste", 0);
  // quitter puts this font back, so it is saved before the list is switched to the fixed pitch.
  PoliceParcours = liste.fontName;
  TaillePoliceParcours = liste.fontSize;
  const std::string courier = "Courier";

  plat::Control& m2 = f.ctl("lblMessage2");
  m2.r = {3200, 6800, 400, 2000};
  m2.border = true;
  m2.alignment = 2;
  m2.foreColor = plat::kBlack;
  m2.backColor = plat::kWhite;
  m2.caption = t[355];
  m2.visible = true;

  // This comes before the heading and the list lines, as both are padded from the bar width it
  // measures.
  remplirPhrases();

  plat::Control& entete = f.load("lblLabel", 1);
  entete.r = {3200, 100, 400, 6500};
  entete.fontName = courier;
  entete.fontSize = police;
  entete.bold = false;
  entete.border = true;
  entete.foreColor = plat::kBlack;
  entete.backColor = plat::kWhite;
  entete.caption = t[356] + std::string(largeurMesure_ + 3, ' ') + t[310];
  entete.visible = true;

  liste.r = {3650, 100, 3500, 6500};
  liste.fontName = courier;
  liste.items.clear();
  for (const Phrase& ph : phrases_) liste.items.push_back(lignePhrase(ph));
  liste.listIndex = 0;
  liste.visible = true;
  liste.enabled = true;

  plat::Control& route = f.load("lstPiste", 1);
  route.r = {3650, 6800, 3500, 2000};
  route.fontName = courier;
  route.fontSize = liste.fontSize;
  route.items.clear();
  // The route established before, as lines again.
  const int32_t n = std::min<int32_t>(s.NbreParcours, static_cast<int32_t>(s.ListeParcours.size()) - 1);
  // Entries count from 1 and slot 0 is skipped. With an empty ListeParcours the bound is -1, so
  // nothing is read.
  if (n > 0) {
    const std::span<const std::string> entrees(s.ListeParcours.data() + 1, static_cast<size_t>(n));
    for (const LigneRoute& l : lignesDepuisEntrees(entrees)) route.items.push_back(ecrireLigneRoute(l, motPlage()));
  }
  // The blank line is the insertion point: new lines go before the selected one, so selecting this
  // one adds them at the end of the route.
  route.items.push_back(" ");
  route.listIndex = static_cast<int>(route.items.size()) - 1;
  route.visible = true;
  route.enabled = true;

  // A key held when the screen was last left must not count as held now.
  EtatMaj = PasDix = IgnorerClicParcours = false;
  ProfondeurParcours = DebutPlageParcours = FinPlageParcours = 0;

  plat::Control& aide = f.ctl("lblLabel", 0);
  aide.r = {0, 0, 3100, 12000};
  aide.border = true;
  aide.caption = t[357];
  aide.visible = true;
  f.setFocus("lstPiste", 0);
  tournerPartition();
}

void EcranParcours::remplirPhrases() {
  const tl::Song& s = p_.app.song;
  const tl::TableGrille& tg = s.table;
  const int32_t n = std::min(s.NbreLignes, tg.upperRow());
  largeurMesure_ = 0;
  std::string premiere;
  bool barreVue = false;
  // A first pass finds the widest bar text and the first bar's text, which the entry for phrase 1
  // needs before the marks are walked.
  for (int32_t r = 1; r <= n; ++r) {
    if (!estBarre(tg.get(r, 2))) continue;
    const std::string_view mesure = tl::trim(tg.get(r, 3));
    largeurMesure_ = std::max(largeurMesure_, caracteres(mesure));
    if (!barreVue) premiere = std::string(mesure);
    barreVue = true;
  }
  // Phrase 1 starts the song without a mark of its own, hence row 0. Each mark found below opens
  // the next number, so phrase k stands at index k - 1.
  phrases_.assign(1, Phrase{1, "FR", premiere, 0});
  std::string mesure;
  for (int32_t r = 1; r <= n; ++r) {
    const std::string& code = tg.get(r, 2);
    if (estBarre(code)) {
      // A mark takes the text of the last bar line above it, or an empty text when there is none.
      mesure = std::string(tl::trim(tg.get(r, 3)));
    } else if (estMarquePhrase(code)) {
      const auto numero = static_cast<int32_t>(phrases_.size()) + 1;
      phrases_.push_back({numero, std::string(tl::trim(code)), mesure, r});
    }
  }
}

// The phrase number in 5 characters, its mark, its bar text and the row of
// its mark in 9 characters.
std::string EcranParcours::lignePhrase(const Phrase& ph) const {
  // Bar texts are padded by characters, not bytes, or an accented one would shift the row number
  // after it.
  const size_t largeur = largeurMesure_ + 5;
  const size_t n = caracteres(ph.mesure);
  return aDroite(ph.numero, 5) + std::string(8, ' ') + ph.marque + std::string(7, ' ') + ph.mesure +
         std::string(largeur > n ? largeur - n : 0, ' ') + aDroite(ph.ligne, 9);
}

std::string EcranParcours::motPlage() const { return std::string(tl::trim(p_.app.texts[364])); }

// --- The lists ------------------------------------------------------------------

void EcranParcours::lstPisteClick(int index) {
  plat::Form& f = p_.app.form;
  if (index == 0) {
    // Up and Down set this flag, so the click that follows an arrow key moves the selection
    // without adding to the route. One click uses it up.
    if (IgnorerClicParcours) {
      IgnorerClicParcours = false;
    } else {
      const int i = f.ctl("lstPiste", 0).listIndex;
      if (i >= 0 && static_cast<size_t>(i) < phrases_.size()) {
        const int32_t numero = phrases_[static_cast<size_t>(i)].numero;
        // With Ctrl held, each click adds that phrase to the route at once as a line of its own.
        if (PasDix) insererLigneRoute(std::to_string(numero));
        if (EtatMaj) {
          ++ProfondeurParcours;
          // With Shift held, the first click sets the start and each later click on a higher
          // number moves the end. After 3, a click on 7 gives 3 to 7; a click on 2 is undone by
          // the decrement below.
          if (ProfondeurParcours == 1) {
            DebutPlageParcours = numero;
          } else if (numero > DebutPlageParcours) {
            FinPlageParcours = numero;
          } else {
            --ProfondeurParcours;
          }
        }
      }
    }
  }
  // The score follows the selection even when the click added nothing.
  tournerPartition();
}

void EcranParcours::lstPisteKeyDown(int index, int keyCode, int shift) {
  (void)index, (void)shift;
  switch (keyCode) {
    case vk::Shift:
      // A held key repeats its key-down; without this test the repeats would wipe the range being
      // chosen.
      if (!EtatMaj) {
        EtatMaj = true;
        ProfondeurParcours = DebutPlageParcours = FinPlageParcours = 0;
      }
      break;
    case vk::Control: PasDix = true; break;
    case vk::Up:
    case vk::Down: IgnorerClicParcours = true; break;
    default: break;
  }
}

void EcranParcours::lstPisteKeyUp(int index, int keyCode, int shift) {
  (void)index;
  switch (keyCode) {
    case vk::Return:
      if ((shift & (vk::ShiftMask | vk::CtrlMask)) != 0) {
        // Return with Shift or Ctrl stands for a click on the selected phrase. An arrow key may
        // have left the flag set, which would swallow it.
        IgnorerClicParcours = false;
        lstPisteClick(0);
      }
      break;
    case vk::Shift:
      // The line is written when Shift is released, and a depth of 2 means both ends were chosen.
      // A single Shift click adds nothing.
      if (ProfondeurParcours >= 2)
        insererLigneRoute(ecrireLigneRoute({DebutPlageParcours, FinPlageParcours, false}, motPlage()));
      EtatMaj = false;
      ProfondeurParcours = DebutPlageParcours = FinPlageParcours = 0;
      break;
    case vk::Control: PasDix = false; break;
    default: break;
  }
}

void EcranParcours::lstPisteKeyPress(int index, int keyAscii) {
  (void)index;
  app::Context& a = p_.app;
  plat::Form& f = a.form;
  // "%" hides the score pane again.
  if (keyAscii == '%' && a.PartitionChargee && f.ctl("Picture4").visible) {
    f.ctl("Picture4").visible = false;
    f.ctl("VScroll2").visible = false;
    f.ctl("lblLabel", 0).visible = true;
  }
}

// A line before the selected route line, which stays selected.
void EcranParcours::insererLigneRoute(const std::string& ligne) {
  plat::Control& route = p_.app.form.ctl("lstPiste", 1);
  const int i = route.listIndex;
  if (i < 0 || static_cast<size_t>(i) >= route.items.size()) return;
  route.items.insert(route.items.begin() + i, ligne);
  // The insertion pushed the selected line down by one. Following it keeps successive additions in
  // the order they were made: 1 then 2 before the blank line reads 1, 2, blank.
  route.listIndex = i + 1;
  p_.app.song.Modifie = true;
}

// The score pane, when shown, to the bar of the selected phrase.
void EcranParcours::tournerPartition() {
  app::Context& a = p_.app;
  plat::Form& f = a.form;
  if (!a.PartitionChargee || !f.ctl("Picture4").visible || !p_.grille.ports().score) return;
  const int i = f.ctl("lstPiste", 0).listIndex;
  if (i < 0 || static_cast<size_t>(i) >= phrases_.size()) return;
  int32_t mesure = tl::ValInt(phrases_[static_cast<size_t>(i)].mesure);
  p_.grille.setPartitionAActualiser(true);
  p_.grille.ports().score->AfficherPartitionEnNMes(mesure);
}

// --- The buttons ------------------------------------------------------------------

void EcranParcours::clic(int index) {
  switch (index) {
    case 0:
      // When the route has too many entries the screen stays open, so the user can shorten it.
      if (ConstruireParcours()) quitter();
      break;
    case 1: basculerMarque(); break;
    case 2: supprimerLigne(); break;
    case 3: marquerF1E(); break;
    default: break;
  }
}

void EcranParcours::basculerMarque() {
  app::Context& a = p_.app;
  plat::Control& liste = a.form.ctl("lstPiste", 0);
  const int i = liste.listIndex;
  if (i < 0 || static_cast<size_t>(i) >= phrases_.size()) return;
  // Phrase 1 has row 0, so there is no mark in the table to change.
  if (i == 0) {
    a.svc.dialogs.beep();
    return;
  }
  Phrase& ph = phrases_[static_cast<size_t>(i)];
  // The two marks swap. A phrase carrying another mark is left as it is.
  if (ph.marque == "FR") ph.marque = "fs";
  else if (ph.marque == "fs") ph.marque = "FR";
  else return;
  if (static_cast<size_t>(i) < liste.items.size()) liste.items[static_cast<size_t>(i)] = lignePhrase(ph);
  liste.listIndex = i;
  // The table changes here and now, without waiting for the route to be established.
  a.song.table.set(ph.ligne, 2, ph.marque);
  a.song.Modifie = true;
}

void EcranParcours::supprimerLigne() {
  plat::Control& route = p_.app.form.ctl("lstPiste", 1);
  const int i = route.listIndex;
  // The closing blank line stays: new lines go before it.
  if (i < 0 || static_cast<size_t>(i) + 1 >= route.items.size()) return;
  route.items.erase(route.items.begin() + i);
  // The same index now selects the line that followed. There is always one, since the closing line
  // cannot be removed.
  route.listIndex = i;
}

void EcranParcours::marquerF1E() {
  app::Context& a = p_.app;
  if (!AvisF1EDonne) {
    AvisF1EDonne = true;
    a.svc.dialogs.message(a.texts[937], plat::Buttons::OK, a.texts[938]);
  }
  plat::Control& route = a.form.ctl("lstPiste", 1);
  const int i = route.listIndex;
  if (i < 0 || static_cast<size_t>(i) + 1 >= route.items.size()) return;
  std::string& ligne = route.items[static_cast<size_t>(i)];
  LigneRoute l = lireLigneRoute(ligne, motPlage());
  // A line without a phrase number has nothing to flag.
  if (l.premiere == 0) return;
  // A line of more than ten characters leaves no room for the flag's column:
  // it stays as it is, without a sound.
  if (!l.drapeau && caracteres(tl::trim(ligne)) > 10) return;
  l.drapeau = !l.drapeau;
  ligne = ecrireLigneRoute(l, motPlage());
}

// --- Establishing the route -----------------------------------------------------

bool EcranParcours::ConstruireParcours() {
  app::Context& a = p_.app;
  tl::Song& s = a.song;
  plat::BusyCursor sablier(a.svc.dialogs);
  const std::string mot = motPlage();
  // Entries are gathered apart from the song, so running past the limit returns with the previous
  // route untouched.
  std::vector<std::string> entrees;
  for (const std::string& texte : a.form.ctl("lstPiste", 1).items) {
    const LigneRoute l = lireLigneRoute(texte, mot);
    if (l.premiere == 0 && l.derniere == 0) continue;  // the closing blank line
    for (int32_t p = l.premiere; p <= l.derniere; ++p) {
      if (static_cast<int32_t>(entrees.size()) >= kMaxEntreesParcours) {
        a.svc.dialogs.message(a.texts[1113], plat::Buttons::OK, a.texts[355]);
        return false;
      }
      // The flag goes on the first phrase of the line alone. For a flagged "3 à 4", with phrase 3
      // marked "fs" at bar 12 and phrase 4 marked "FR" at bar 20, the entries are "-3@12." and
      // "4@20".
      std::string e = (l.drapeau && p == l.premiere ? "-" : "") + std::to_string(p);
      // A phrase the list lacks gets its number alone.
      if (p >= 1 && static_cast<size_t>(p) <= phrases_.size()) {
        const Phrase& ph = phrases_[static_cast<size_t>(p) - 1];
        if (!ph.mesure.empty()) e += "@" + ph.mesure;
        if (ph.marque != "FR") e += ".";
      }
      entrees.push_back(std::move(e));
    }
  }
  const auto n = static_cast<int32_t>(entrees.size());
  // The list grows but does not shrink. NbreParcours says how many entries count, and older ones
  // may remain beyond it.
  if (s.ListeParcours.size() < entrees.size() + 1) s.ListeParcours.resize(entrees.size() + 1);
  const int32_t avant = std::min<int32_t>(s.NbreParcours, static_cast<int32_t>(s.ListeParcours.size()) - 1);
  bool change = avant != n;
  for (int32_t k = 1; k <= n; ++k) {
    std::string& e = s.ListeParcours[static_cast<size_t>(k)];
    // The comparison has to come before the move below, which empties the new entry. It keeps an
    // unchanged route from marking the song as modified.
    change = change || e != entrees[static_cast<size_t>(k) - 1];
    e = std::move(entrees[static_cast<size_t>(k) - 1]);
  }
  s.NbreParcours = n;
  // Developper pairs the two arrays by index, so the starts are rebuilt along with the entries.
  calculerDebutsPhrases(s);
  if (change) s.Modifie = true;
  return true;
}

void EcranParcours::calculerDebutsPhrases(tl::Song& s) {
  const int32_t n = std::max(s.NbreParcours, 0);
  if (s.DebutPhrases.size() < static_cast<size_t>(n) + 1) s.DebutPhrases.resize(static_cast<size_t>(n) + 1, 0);
  // Slot 1 exists even when the route is empty.
  if (s.DebutPhrases.size() < 2) s.DebutPhrases.resize(2, 0);
  const int32_t lignes = std::min(s.NbreLignes, s.table.upperRow());
  const std::span<const std::string> entrees(s.ListeParcours);
  // Slot 0 is not an entry, so at most size - 1 entries are passed on, whatever NbreParcours
  // claims.
  const size_t m = std::min(static_cast<size_t>(n), entrees.empty() ? 0 : entrees.size() - 1);
  const std::vector<int32_t> debuts = debutsPhrases(entrees.subspan(std::min<size_t>(1, entrees.size()), m), lignes,
                                                    [&](int32_t r) -> std::string_view { return s.table.get(r, 2); });
  // The result counts from 0 and the song's array from 1, hence the shift by one.
  std::copy(debuts.begin(), debuts.end(), s.DebutPhrases.begin() + 1);
}

void EcranParcours::quitter() {
  app::Context& a = p_.app;
  plat::Form& f = a.form;
  plat::BusyCursor sablier(a.svc.dialogs);
  f.ctl("cmdBouton", 0).visible = false;
  plat::Control& liste = f.ctl("lstPiste", 0);
  liste.visible = false;
  // The list stays on the form, so it gets back the font saved on entry.
  liste.fontName = PoliceParcours;
  liste.fontSize = TaillePoliceParcours;
  f.ctl("lblMessage2").backColor = plat::kWindowColour;
  if (p_.touchesGrille.BlocNotesListeActive()) f.ctl("lstBloc").visible = true;
  // The controls loaded for this screen are removed, which lets the next visit load them again
  // under the same indices.
  for (int i = 1; i <= 3; ++i) f.unload("cmdBouton", i);
  for (int i = 1; i <= 2; ++i) f.unload("lblLabel", i);
  f.unload("lstPiste", 1);
  EtatMaj = PasDix = IgnorerClicParcours = false;
  p_.velocites.ecran.Load_Tempo();
  if (f.ctl("Picture4").visible && p_.grille.ports().score) p_.grille.ports().score->AfficherEcranTempoPic4();
}

// --- Unfolding the route --------------------------------------------------------

void EcranParcours::Developper(const ColonnesDeveloppement& c) {
  tl::Song& s = p_.app.song;
  tl::EvenementsDeveloppes& d = s.ListeDeveloppee;
  d = tl::EvenementsDeveloppes{};
  auto colonnes = {&d.PisteDeveloppe, &d.HauteurDeveloppe, &d.VelociteDeveloppe, &d.DureeDeveloppe,
                   &d.ParamDeveloppe, &d.TempoDeveloppe, &d.LigneDeveloppe};
  d.TypeDeveloppe.assign(1, std::string());
  // Slot 0 of each array is a filler, so events count from 1 and the arrays stay in step: the loop
  // below appends one value to each per row.
  for (auto* v : colonnes) v->assign(1, 0);

  const int32_t lignes = c.NbreLignes;
  // With marks at rows 10 and 25 in a table of 40 rows, phrase 1 ends at row 9, phrase 2 at row 24
  // and phrase 3 at row 40.
  const std::vector<int32_t> marques =
      lignesMarques(lignes, [&](int32_t r) -> const std::string& { return texte(c.TypeEvenement, r); });
  const size_t taille = std::min(s.ListeParcours.size(), s.DebutPhrases.size());
  // Both arrays are indexed by j, so the shorter one bounds the loop.
  const int32_t n = std::min<int32_t>(s.NbreParcours, static_cast<int32_t>(taille) - 1);
  for (int32_t j = 1; j <= n; ++j) {
    // An entry without a usable number is taken as phrase 1, which also keeps the index into
    // marques from going below 0.
    const int32_t p = std::max(1, numeroEntreeParcours(s.ListeParcours[static_cast<size_t>(j)]));
    const int32_t premiere = std::max(1, s.DebutPhrases[static_cast<size_t>(j)]);
    // The phrase ends before the next phrase's mark, or at the last row.
    const int32_t derniere = static_cast<size_t>(p) <= marques.size() ? marques[static_cast<size_t>(p) - 1] - 1 : lignes;
    // A phrase without rows, such as one whose mark directly precedes the next, can end before it
    // starts and adds nothing.
    if (derniere < premiere) continue;
    for (int32_t r = premiere; r <= derniere; ++r) {
      const std::string& type = texte(c.TypeEvenement, r);
      const std::string_view code = tl::trim(type);
      const bool parametre = code == "FArm" || code == "FMes";
      d.TypeDeveloppe.push_back(type);
      d.PisteDeveloppe.push_back(valeur(c.PisteEvenement, r));
      d.HauteurDeveloppe.push_back(valeur(c.HauteurEvenement, r));
      // "FArm" and "FMes" rows carry their parameter in the velocity column as well; other rows
      // carry their velocity.
      d.VelociteDeveloppe.push_back(parametre ? valeur(c.ParamLigne, r) : valeur(c.VelociteEvenement, r));
      d.DureeDeveloppe.push_back(valeur(c.DureeEvenement, r));
      d.ParamDeveloppe.push_back(valeur(c.ParamLigne, r));
      d.TempoDeveloppe.push_back(valeur(c.TempoEvenement, r));
      // The source row is kept because a phrase played twice puts the same rows in the list twice.
      d.LigneDeveloppe.push_back(r);
    }
  }
  // The filler in slot 0 is not counted.
  d.NbreEvenementsDeveloppes = static_cast<int32_t>(d.TypeDeveloppe.size()) - 1;
}

}  // namespace phrases
