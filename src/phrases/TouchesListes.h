// The keys of the phrase and route lists.
#pragma once

namespace phrases {

class Phrases;

class TouchesListes {
 public:
  explicit TouchesListes(Phrases& p) : p_(p) {}

  // Keys of list `index` (0 tempo, 1 part or route, 2 loudness).
  void lstPisteKeyDown(int index, int keyCode, int shift);
  void lstPisteKeyPress(int index, int keyAscii);

 private:
  Phrases& p_;
};

}  // namespace phrases
