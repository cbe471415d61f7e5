// The key-up commands of the durations screen (and of the signature search,
// which shares them): one table by key code and Shift/Ctrl/Alt state. Each
// part of the durations screen adds its keys when the port is built
// (PortDurees::brancherCommandes); later tools add theirs the same way.
#pragma once
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace durations {

class CommandesDurees {
 public:
  // index: the grid's index; keyCode may be changed (0 = key consumed).
  using Action = std::function<void(int index, int& keyCode, int shift)>;
  // A command for any Shift/Ctrl/Alt state of its key.
  static constexpr int kToutesMaj = -1;

  // Adds (or replaces) the command of `keyCode` with exactly `shift`
  // (plat::vk::ShiftMask | CtrlMask | AltMask), or with kToutesMaj.
  void ajouter(int keyCode, int shift, Action action) { table_[{keyCode, shift}] = std::move(action); }

  // Runs the command of the key: the one for this exact state first, then
  // the one for any state. False when the key has no command here.
  bool executer(int index, int& keyCode, int shift) const {
    for (const Action& a : avant_) a(index, keyCode, shift);
    auto it = table_.find({keyCode, shift});
    if (it == table_.end()) it = table_.find({keyCode, kToutesMaj});
    if (it == table_.end()) return false;
    it->second(index, keyCode, shift);
    return true;
  }

  // Adds a step that runs before the command of every key, commands or not
  // (in the order added).
  void avantChaqueTouche(Action action) { avant_.push_back(std::move(action)); }

  bool contient(int keyCode, int shift) const {
    return table_.count({keyCode, shift}) != 0 || table_.count({keyCode, kToutesMaj}) != 0;
  }

 private:
  std::map<std::pair<int, int>, Action> table_;
  std::vector<Action> avant_;
};

}  // namespace durations
