// The control names the program looks up on the main form (Form::ctl),
// gathered from the sources at build time by tools/control_names.cmake, and
// their check against the form as built: a misspelt name fails at start-up
// in a debug build, not when a screen first reaches the line.
#pragma once
#include <string>
#include <vector>

namespace plat {

class Form;

struct NomUtilise {
  const char* nom;      // the control's name
  const char* fichier;  // the source that looks it up ("src/…/X.cpp")
};

// Every name passed to ctl() as a literal, by a `?:` between two literals, or
// by a loop over a list of literals, once per source file.
const std::vector<NomUtilise>& nomsControlesUtilises();

// The names of `noms` that no control of `f` bears, each as "name (file)",
// in the order of `noms`.
std::vector<std::string> nomsInconnus(const Form& f, const std::vector<NomUtilise>& noms);

// A debug build stops (abort) when the form lacks a name of `noms`, after
// listing them on the error output; a release build checks nothing.
void verifierNomsControles(const Form& f, const std::vector<NomUtilise>& noms = nomsControlesUtilises());

}  // namespace plat
