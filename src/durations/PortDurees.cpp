/*
 * Joins the work grid to the durations subsystem. Calls from the grid arrive at the port and go
 * straight on to the object that does the work, while key-up commands go through a table,
 * `commandes`, filled in the constructor and consulted with the key and shift state. The tool
 * objects share the song, the grid and one another by reference, so the order in which they are
 * built matters. Structure letters take a second path: the duration key interpreter calls back
 * into the structure keys through handlers registered here.
 */
#include "durations/PortDurees.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "context/Context.h"
#include "durations/DurationSteps.h"
#include "durations/Durees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"

namespace durations {

namespace vk = plat::vk;

// Members are built in the order the class declares them, whatever the order written here: `zone`
// and `barresAuto` come before `touchesDurees`, which receives them, and `structure` comes before
// `signatures` and `transposition`. Moving a declaration could hand a constructor a reference to
// an object not yet built.
PortDurees::PortDurees(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
                       DurationSteps& pas, FenetreDurees& fenetre)
    : zone(app, durees, grille, touches),
      barresAuto(app, durees, grille, touches),
      touchesDurees(app, durees, grille, touches, pas, zone, barresAuto),
      grilleDurees(app, grille, touches, grille.voix(), touchesDurees),
      structure(app, durees, grille, touches, fenetre, touchesDurees),
      trille(app, grille, touches, zone, touchesDurees),
      signatures(app, durees, grille, touches, structure),
      transposition(app, durees, grille, touches, structure),
      app_(app),
      durees_(durees),
      grille_(grille),
      touches_(touches),
      pas_(pas) {
  // Runs once the members exist, because the handlers keep `this` and references to members. The
  // port must therefore stay at one address; it cannot be copied, since SignaturesPistes deletes
  // its copy constructor.
  brancherCommandes();
}

std::string PortDurees::NbreMesures() { return durees_.mesures.NbreMesures(app_.song, app_.screen.EcranCourant); }

// PartitionChargee picks which list of labels is read. A negative `k` reads entry 0 (k = -3 gives
// i = 0); an index past the end returns false and leaves `label` as it was.
bool PortDurees::nomMesure(int32_t k, std::string& label) {
  const BarNumbering& m = durees_.mesures;
  const std::vector<std::string>& noms = app_.PartitionChargee ? m.NomsMesuresPartition : m.NomsMesures;
  const size_t i = static_cast<size_t>(std::max<int32_t>(0, k));
  if (i >= noms.size()) return false;
  label = noms[i];
  return true;
}

void PortDurees::commandesDurees(int index, int& keyCode, int shift) { commandes.executer(index, keyCode, shift); }

void PortDurees::Comptage() { comptageGrille(app_, durees_, grille_); }

// The interpreter gets a local copy because structure handlers take the letter as a modifiable
// string. Changes to it stay here, while changes to `keyAscii` reach the caller.
void PortDurees::TraiterToucheDurees(const std::string& car, int& keyAscii) {
  std::string lettre = car;
  touchesDurees.TraiterToucheDurees(lettre, keyAscii);
}

void PortDurees::Descendre() { touchesDurees.Descendre(); }
void PortDurees::stockerTexteDurees(bool depuisFocus) { touchesDurees.stockerTexteDurees(depuisFocus); }
void PortDurees::supprimerArmaturesDoubles(int32_t ligne) { touchesDurees.supprimerArmaturesDoubles(ligne); }

// The `durations::` qualifier is needed: inside the class the bare name finds this member, which
// takes no arguments, and not the free function.
void PortDurees::dieseBemol() { durations::dieseBemol(app_, grille_); }

void PortDurees::recadrerMidi() { touchesDurees.recadrerMidi(); }
void PortDurees::echapSaisieImport() { touchesDurees.echapSaisieImport(); }

void PortDurees::plusMoinsCar(const std::string& car) { pas_.plusMoinsCar(car); }
void PortDurees::staccato(const std::string& car) { pas_.staccato(car); }
void PortDurees::commandesTransposition(int keyCode, int shift) { transposition.commandes(keyCode, shift); }
bool PortDurees::sortieRechercheMK(int keyCode, int shift) { return signatures.sortie(keyCode, shift); }
void PortDurees::commandesRechercheMK(int keyCode, int shift) { signatures.commandes(keyCode, shift); }

void PortDurees::brancherCommandes() {
  CommandesDurees& t = commandes;
  // --- Moving and searching; bar lines and the structure keys -----------------
  // Keys of the work grid only (Fg2(0)); the F9 search state first.
  GrilleDurees& gd = grilleDurees;
  // Turns a command without arguments into a table handler that acts for index 0 alone. The key
  // code is left untouched, so a command that must change it, or must serve another index, needs
  // its own lambda.
  auto g0 = [](std::function<void()> f) {
    return [f = std::move(f)](int index, int&, int) {
      if (index == 0) f();
    };
  };
  // Not wrapped in g0: the index is handed on, and `keyCode` goes by reference so that
  // etatRecherche can change it.
  t.avantChaqueTouche([&gd](int index, int& keyCode, int) { gd.etatRecherche(index, keyCode); });
  t.ajouter(vk::F1, 0, g0([&gd] { gd.mesureSuivante(false); }));
  t.ajouter(vk::F1, vk::ShiftMask, g0([&gd] { gd.mesureSuivante(true); }));
  t.ajouter(vk::F1, vk::CtrlMask, g0([&gd] { gd.barreSpecialeSuivante(); }));
  t.ajouter(vk::F2, 0, g0([&gd] { gd.mesurePrecedente(false); }));
  t.ajouter(vk::F2, vk::ShiftMask, g0([&gd] { gd.mesurePrecedente(true); }));
  t.ajouter(vk::F2, vk::CtrlMask, g0([&gd] { gd.barreSpecialePrecedente(); }));
  t.ajouter(vk::F4, 0, g0([&gd] { gd.insererLigne(); }));
  t.ajouter(vk::F4, vk::ShiftMask, g0([&gd] { gd.horsLimites(true); }));
  t.ajouter(vk::F4, vk::CtrlMask, g0([&gd] { gd.horsLimites(false); }));
  t.ajouter(vk::F5, 0, g0([&gd] { gd.supprimerLignes(); }));
  t.ajouter(vk::F9, 0, g0([&gd] { gd.rechercheGenre(false); }));
  t.ajouter(vk::F9, vk::ShiftMask, g0([&gd] { gd.rechercheGenre(true); }));
  t.ajouter(vk::F12, 0, g0([&gd] { gd.allerALigne(); }));
  t.ajouter(vk::Escape, 0, g0([&gd] { gd.echap(); }));
  t.ajouter(vk::Oem102, vk::CtrlMask, g0([&gd] { gd.selectionMesure(); }));
  t.ajouter(vk::Delete, 0, g0([&gd] { gd.effacerCellule(); }));
  t.ajouter('C', vk::AltMask, g0([&gd] { gd.cadence(); }));
  t.ajouter('C', 0, g0([&gd] { gd.cadence(); }));
  t.ajouter('4', vk::CtrlMask, g0([this] { structure.RedisposerBarresMesures(); }));
  t.ajouter('8', vk::CtrlMask, g0([this] { structure.RedisposerBarresMesures(); }));
  // F7: on a time-signature row the comparison across tracks, elsewhere the
  // accidental outside the bar.
  t.ajouter(vk::F7, 0, g0([this, &gd] {
    // The test does the work itself: true means the key is spent, even when the comparison ended
    // without changing anything.
    if (!signatures.f7()) gd.dieseBemolHorsMesure();
  }));
  t.ajouter(vk::OemPlus, vk::CtrlMask, g0([&gd] { gd.bemolMuet(); }));
  // The structure letters typed on the grid reach the duration key
  // interpreter, which hands them to the structure keys.
  for (const char* l : {"A", "U", "I", "@", "P", "M", "!", "?", "S", "K", "$"})
    touchesDurees.ajouterStructure(l, [this](std::string& lettre, int& keyAscii) {
      // Translates between the two result types: Fin stays Fin, and any other result lets the
      // interpreter go on with the letter. Both arguments are references, so the interpreter sees
      // what the structure keys change in them.
      return structure.lettre(lettre, keyAscii) == TouchesStructure::Suite::Fin ? TouchesDurees::Issue::Fin
                                                                                 : TouchesDurees::Issue::Suite;
    });

  // --- Bar copy, look-ups and the bar totals --------------------------------
  TouchesDurees& d = touchesDurees;
  // The Y and W handlers skip g0 and so act for any index; copierMesure receives the index itself.
  auto copier = [&d](int index, int&, int) { d.copierMesure(index, false); };
  t.ajouter('Y', 0, copier);
  t.ajouter('Y', vk::AltMask, copier);
  t.ajouter('Y', vk::ShiftMask, [&d](int index, int&, int) { d.copierMesure(index, true); });
  t.ajouter('Y', vk::CtrlMask, [&d](int, int&, int) { d.choisirMesureACopier(); });
  auto suivante = [&d](int, int&, int) { d.totaux.mesureFausseSuivante(); };
  t.ajouter('W', 0, suivante);
  t.ajouter('W', vk::AltMask, suivante);
  t.ajouter('W', vk::ShiftMask, [&d](int, int&, int) { d.totaux.mesureFaussePrecedente(); });
  t.ajouter('W', vk::CtrlMask, [&d](int, int&, int) { d.totaux.listeTotaux(); });

  // --- The copy of own durations ----------------------------------------------
  t.ajouter(vk::F11, CommandesDurees::kToutesMaj, [this](int, int&, int) { pas_.demanderCopieCol2(); });

  // --- The block tools ---------------------------------------------------------
  t.ajouter('T', vk::CtrlMask, g0([this] { trille.placer(); }));
  t.ajouter(vk::F9, vk::AltMask, g0([this] { signatures.entrerRecherche(); }));
  t.ajouter(vk::F3, 0, g0([this] { transposition.F3(); }));
  // The "&" key (the digit 1 when typed shifted: the key press then flagged it).
  t.ajouter('1', CommandesDurees::kToutesMaj, g0([this] { transposition.toucheEt(); }));

  // --- The screen, its lists and its file -----------------------------------
  t.ajouter(vk::F8, 0, [&gd](int, int&, int) { gd.ouvrirListeMesures(); });
}

}  // namespace durations
