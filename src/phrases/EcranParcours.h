// The route screen and the route list.
#pragma once

namespace phrases {

class Phrases;

class EcranParcours {
 public:
  explicit EcranParcours(Phrases& p) : p_(p) {}

 private:
  Phrases& p_;
};

}  // namespace phrases
