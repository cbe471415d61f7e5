// The performance-file command (menu "Fai&re *.Qvx").
#pragma once

namespace phrases {

class Phrases;

class CommandeQvx {
 public:
  explicit CommandeQvx(Phrases& p) : p_(p) {}

 private:
  Phrases& p_;
};

}  // namespace phrases
