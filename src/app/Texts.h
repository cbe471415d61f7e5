// The numbered text table: entries 1..1139, one language at a time.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class Texts {
 public:
  static constexpr int NbreTextes = 1139;

  Texts() : e_(NbreTextes + 1) {}
  // Entry n in the current language; "" outside 1..1139.
  const std::string& operator[](int n) const;
  std::string& at(int n);  // writable entry (n must be in 1..1139)
  void clear() { e_.assign(NbreTextes + 1, std::string()); }
  const std::vector<std::string>& all() const { return e_; }
  void replaceAll(std::vector<std::string> entries);  // entries[0] unused, size 1140

  // The French fill: every entry but 551-557, 810 and 888.
  void Babel();

 private:
  std::vector<std::string> e_;
};

}  // namespace app
