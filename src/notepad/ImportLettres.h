// The Notepad note-letters import: a text of note letters, one bar a line,
// listed in lstBloc and replayed key by key into the letters screen of the
// computer-keyboard entry through that screen's own key handler.
#pragma once

#include <string>

namespace notepad {

class BlocNotes;

class ImportLettres {
 public:
  explicit ImportLettres(BlocNotes& b) : b_(b) {}

  // File menu "Ouvrir ... Bloc-Notes.Key", on the three stages of the
  // computer-keyboard entry: a new letters entry from the text.
  void mnuOuvrirKeyPalmClick();

 private:
  // The list of the text beside the grid, and the import's help.
  void montrerListe();
  void rejouer(size_t index);
  void touche(int code);
  void marquer(size_t index, const std::string& marque);
  void ajouterStatut(const char* faute);

  BlocNotes& b_;
  std::string statut_;  // "", "error", "SansK", "errorSansK"
  bool lettrePrecedente_ = false;  // the last of a-g, v, s, p, k replayed was a note or a rest
  bool premier_ = true;
  bool pleine_ = false;  // a key was refused: the entry holds all the rows it can
};

}  // namespace notepad
