// The piano screen as a recording session finds it: a MIDI keyboard and an
// output ready, the extreme notes known (24 and 106), track 1 chosen with
// track 2 free, the record button green and not yet clicked.
#pragma once
#include "support/TestApp.h"

namespace testing_support {

inline void ecranPianoPret(TestApp& t) {
  app::App& a = *t;
  t.midiIn.names = {"Clavier"};
  a.midiOut.MidiInPresent = true;
  t.midiOut.open_ = true;
  a.midiOut.MidiOutPret = true;
  a.screen.EcranCourant = app::EcranSaisiePiano;
  pitch::EtatPiano& e = a.etatPiano;
  e.nouvelEnregistrement();
  e.NbrePistes = 2;
  e.NoteExtremeBasse = e.BorneBasse = 24;
  e.NoteExtremeHaute = e.BorneHaute = 106;
  e.NotesExtremesConnues = true;
  a.Traduire();
  a.form.ctl("lstListe").listIndex = 0;
  plat::Control& rec = a.form.ctl("cmdRecord");
  rec.backColor = pitch::CapturePiano::kVertRecord;
  rec.caption = "Rec&ord";
  rec.visible = true;
}

}  // namespace testing_support
