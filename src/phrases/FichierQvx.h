// The performance file *.Qvx writer.
#pragma once

namespace phrases {

class Phrases;

class FichierQvx {
 public:
  explicit FichierQvx(Phrases& p) : p_(p) {}

 private:
  Phrases& p_;
};

}  // namespace phrases
