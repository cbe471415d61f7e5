// The system's font configuration read on a worker at start.
//
// Qt reads the font configuration (fontconfig: a few dozen configuration
// files and the font caches, some milliseconds) the first time a widget
// measures its text, which the main window does as it first shows. main.cpp
// has it read on a worker while Qt connects to the display, and waits for it
// before that showing: Qt then finds it read. (Were both to read it at once,
// the library would keep one of the two; the other would be time lost.)
#pragma once
#include <thread>

namespace plat {

class PolicesEnAvance {
 public:
  PolicesEnAvance();
  ~PolicesEnAvance();
  PolicesEnAvance(const PolicesEnAvance&) = delete;
  PolicesEnAvance& operator=(const PolicesEnAvance&) = delete;

  // Until the configuration is read.
  void attendre();

 private:
  std::thread lecture_;
};

}  // namespace plat
