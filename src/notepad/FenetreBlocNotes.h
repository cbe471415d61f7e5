// What the Notepad imports ask of the main window: its file dialog, the
// work files it opens, the position label and the captions.
#pragma once

#include <cstdint>
#include <string>

namespace notepad {

class FenetreBlocNotes {
 public:
  virtual ~FenetreBlocNotes() = default;
  // The open/save dialog; the chosen path, empty when cancelled.
  virtual std::string dialogueFichier(const std::string& titre, const std::string& bouton, const std::string& filtre,
                                      const std::string& nom = {}, bool enregistrer = false) = 0;
  // Whether the command comes from the opened File menu (the flag is cleared).
  virtual bool prendreMenuFichierOuvert() = 0;
  // "Ouvrir ... *.Dur" and "Ouvrir ... *.Wek"; false when the import is to
  // stop there (the user saves first, cancelled, or the file was not read).
  virtual bool ouvrirDur() = 0;
  virtual bool ouvrirWek() = 0;
  // The position label on a table row, and the captions of the screen.
  virtual void Situation(int32_t ligne) = 0;
  virtual void Traduire() = 0;
  // A new, empty entry on the letters screen of the computer-keyboard
  // entry; false when the user keeps the work in hand to save it first.
  virtual bool nouvelleEntreeLettres() = 0;
  // The list code of a row of the letters screen (-11 a track start, -44 a
  // key signature, notes above 0).
  virtual int32_t codeLigneLettres(int32_t ligne) = 0;
  // The bar lines of all tracks reconciled.
  virtual void BarreMesMajorite() = 0;
  // The window's caption.
  virtual void legende(const std::string& texte) = 0;
};

}  // namespace notepad
