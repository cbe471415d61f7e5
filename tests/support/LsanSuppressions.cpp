// Leaks of system libraries that the sanitizer reports at exit once a Qt
// widget has loaded fonts: not ours, so not reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libdbus\n";
}
