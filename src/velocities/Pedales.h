// Pedal rows (placement, completion, pairing), row insertion on the
// velocities grid and the check that every note is closed.
#pragma once
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Form.h"

namespace velocities {

class Velocites;

// The pedal kinds of the side list, in list order (kind 1, 2, 3).
inline constexpr const char* kTypesPedale[] = {"Sustain", "Sostenuto", "Soft"};

// Whether the side list holds the kinds (it holds a Notepad import's lines,
// the bar totals, ... otherwise).
inline bool listeDesTypes(const plat::Control& bloc) {
  return std::equal(bloc.items.begin(), bloc.items.end(), std::begin(kTypesPedale), std::end(kTypesPedale));
}

class Pedales {
 public:
  explicit Pedales(Velocites& v) : v_(v) {}
  Pedales(const Pedales&) = delete;
  Pedales& operator=(const Pedales&) = delete;

  // Insert: a pedal row at the cursor, down or up as the last sustain
  // pedal above asks.
  void pedaleInsert();
  // Completes row LigneCourante: Piste "1" and "0" in the empty value cells.
  void CompleterLignePed();
  // Goes on with the pedal request (DemandePedale): "AfficherBloc" shows the
  // kind list, "CacherBloc" puts it away (the list it replaced back),
  // "PoserPed" checks and confirms a Ped row, "SortirEtoilePed" leaves a
  // Ped* row.
  void SuitePoserPed();
  // An empty row at LigneCurseur.
  void Inserer_Tempo();
  // Every note of the track switched at `ligne` closed before the switch;
  // the first that is not is named in a message.
  void VerifierToutGesloten(int32_t& ligne);

 private:
  void afficherBloc();
  void poserPed();
  void quitterPedale();
  void ecrireType(int type);
  Velocites& v_;
  // What the side list held before the kinds took it (a Notepad import's
  // lines), given back when the kinds go.
  struct ListeCachee {
    std::vector<std::string> items;
    plat::Rect r;
    int listIndex = -1;
    bool visible = false;
  };
  std::optional<ListeCachee> listeCachee_;
};

}  // namespace velocities
