// The letters screen as a test starts from: the entry as the screen set-up
// leaves it (one "P" row), keys handed over as the window does.
#pragma once
#include <gtest/gtest.h>

#include "pitch/SaisieFixture.h"

namespace pitch_test {

class Lettres : public testing::Test, public Saisie {
 protected:
  Lettres() {
    // Where the screen set-up has not run (or left no "P" row), the entry it
    // would have made.
    if (a.screen.EcranCourant != app::EcranKeyPCNotes || a.song.table.get(1, 1) != "P") {
      a.screen.set(app::EcranKeyPCNotes);
      a.etatKeyPC.nouvelleEntree();
      a.song.table.set(1, 0, "1");
      a.song.table.set(1, 1, "P");
      a.song.NbreLignes = a.song.LigneCourante = a.song.LigneCurseur = 1;
      a.song.ColonneCurseur = 1;
      a.song.NbrePistes = a.song.NumeroMesure = 1;
      a.form.keyPreview = true;
    }
  }
};

}  // namespace pitch_test
