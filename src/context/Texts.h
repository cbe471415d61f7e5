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
  // Entries the French fill leaves alone (a translation's text stays there).
  static bool horsBabel(int n) { return (n >= 551 && n <= 557) || n == 810 || n == 888; }

  // A text as read from a text-table file (already decoded to UTF-8): every
  // "ÄÅ" pair (bytes C4 C5 in the file) becomes a line break CR LF, left to
  // right; a lone Ä or Å stays.
  static std::string depuisFichier(std::string text);

 private:
  std::vector<std::string> e_;
};

}  // namespace app
