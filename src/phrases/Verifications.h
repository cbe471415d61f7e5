// The checks of the velocity table before the performance file, and their printed error list.
#pragma once

namespace phrases {

class Phrases;

class Verifications {
 public:
  explicit Verifications(Phrases& p) : p_(p) {}

 private:
  Phrases& p_;
};

}  // namespace phrases
