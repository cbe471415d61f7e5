// What the piano screens ask of the main window: the settings, the recent
// *.Pia list, the caption of the file in hand, the score pane's marks, the
// MIDI input and the record button. The window's side is
// app::FenetrePourPiano (src/app/FenetrePiano.h).
#pragma once
#include <cstdint>
#include <string>

namespace pitch {

class FenetrePiano {
 public:
  virtual ~FenetrePiano() = default;
  // The settings file read (the first task of a run reads it).
  virtual void lireReglages() = 0;
  // MIDI input stopped if started, then closed.
  virtual void arreterEntreeMidi() = 0;
  // The record button clicked, as the user would click it.
  virtual void cliquerRecord() = 0;
  // The recent *.Pia entries of the File menu rebuilt.
  virtual void montrerRecentsPia() = 0;
  // The caption naming the *.Pia in hand; "" when there is none.
  virtual std::string legendeFichierPia() = 0;
  // With the score pane shown magnified and bar marks on its pages: the text
  // of the mark whose staff holds bar `mesure`. False when there is none.
  virtual bool marqueDebutPortee(int32_t mesure, std::string& texte) = 0;
  // The bar number of the last bar mark on the score pages; 0 when there is none.
  virtual int32_t derniereMesureMarquee() = 0;
  // A count of bars begun on the score pane (Alt + click) is over: a plain
  // click on the pane no longer reminds the user how to count there.
  virtual void finirComptagePartition() = 0;
};

}  // namespace pitch
