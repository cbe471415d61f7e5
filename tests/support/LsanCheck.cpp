// A program of the sanitized build with its suppressions (lsan.supp) compiled
// in, as the program's are. It first asks for the session bus as Qt's
// accessibility bridge does under X11; with a display named and no bus, the
// system's D-Bus library loses a buffer of its own, which the suppressions
// leave out. With --leak it also loses a block of our own, which
// LeakSanitizer must still report (the ctest tests Lsan.*).
#include <QCoreApplication>
#include <QDBusConnection>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Out of line, so that the report names it.
[[gnu::noinline]] void loseABlock() {
  char* block = new char[4242];
  std::memset(block, 1, 4242);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::printf("session bus: %s\n", QDBusConnection::sessionBus().isConnected() ? "connected" : "none");
  // On a thread of its own, whose stack is gone before the leak check reads
  // the live ones: no stale copy of the pointer keeps the block reachable.
  if (argc > 1 && std::strcmp(argv[1], "--leak") == 0) std::thread(loseABlock).join();
  return 0;
}
