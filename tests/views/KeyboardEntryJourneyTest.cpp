// Pitch entry with the computer keyboard tried as a new user would, in the
// window: from the start screen to the computer-keyboard task, letters with
// a key signature, a rest and a bar line, then the octaves and a chord on
// the next stage, the chord's kind on the third, the entry saved, handed
// over to the durations screen, durations typed, the *.Dur saved and
// reopened from the recent list.
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "durations/FichierDurees.h"
#include "pitch/FichierKey.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

using testing_support::TestApp;
namespace fs = std::filesystem;

namespace {

class Utilisateur : public view_test::Utilisateur {
 public:
  std::string chemin(const std::string& nom) const { return (t.dir.path() / "home" / nom).string(); }
  int32_t hauteur(int32_t r) { return t->etatKeyPC.entrees.HauteurEvenement.at(static_cast<size_t>(r)); }
  int32_t marque(int32_t r) { return t->etatKeyPC.entrees.VelociteEvenement.at(static_cast<size_t>(r)); }
  std::string col(int32_t r, int c) { return t->song.table.get(r, c); }
  void entree(Qt::KeyboardModifiers mods = Qt::NoModifier) { presser(Qt::Key_Return, "\r", 36, mods); }
};

}  // namespace

TEST(KeyboardEntryJourney, FromTheStartScreenToASavedAndReopenedDurationsFile) {
  Utilisateur u;
  TestApp& t = u.t;
  u.cliquer(0);  // OK on the splash
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  u.cliquer(5);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCNotes);
  EXPECT_TRUE(t->form.keyPreview);
  EXPECT_EQ(u.col(1, 1), "P");
  EXPECT_EQ(u.label("lblEndroit"), "P = 1    ! = 1");

  // A letter before the key signature is refused with the reason.
  u.taper("c");
  EXPECT_EQ(t->song.NbreLignes, 1);
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, t->texts[504]);

  // One sharp, then C F (F sharp), a rest, a bar line, E G C.
  u.taper("k+");
  EXPECT_EQ(u.col(2, 1), "K#1");
  u.taper("cfs");
  u.taper("4");  // the bar line key
  u.taper("egc");
  ASSERT_EQ(t->song.NbreLignes, 9);
  const std::vector<std::string> colonne1 = {"P", "K#1", "", "", "S", "!", "", "", ""};
  for (int32_t r = 1; r <= 9; ++r) {
    const std::string& attendu = colonne1[static_cast<size_t>(r - 1)];
    if (!attendu.empty()) {
      EXPECT_EQ(u.col(r, 1), attendu) << r;
    }
  }
  EXPECT_EQ(u.hauteur(3), 60);
  EXPECT_EQ(u.hauteur(4), 66) << "F under one sharp";
  EXPECT_EQ(u.hauteur(7), 64);
  EXPECT_EQ(u.hauteur(8), 67);
  EXPECT_EQ(u.label("lblEndroit"), "P = 1    ! = 2");
  EXPECT_GT(t->midiOut.NotesEnCours[60], 0) << "each note is heard until the tick ends it";
  EXPECT_FALSE(t->form.drawing.empty()) << "the staff beside the grid";

  // The octaves: Enter walks the notes; E and G stacked as a chord with
  // Shift held.
  u.cliquer("cmdRecord");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCOctaves);
  u.entree();  // C
  u.entree();  // F sharp
  u.entree();  // E, past the rest and the bar line
  ASSERT_EQ(t->song.LigneCurseur, 7);
  u.appuyer(Qt::Key_Shift, QString(), 50);
  u.entree(Qt::ShiftModifier);  // G stacked above E
  u.relacher(Qt::Key_Shift, QString(), 50, Qt::ShiftModifier);
  EXPECT_EQ(u.hauteur(8), 67);
  EXPECT_LT(u.marque(7), -54);
  EXPECT_EQ(u.marque(7), u.marque(8)) << "one chord";
  EXPECT_EQ(u.col(7, 2), "=");
  EXPECT_EQ(u.col(8, 2), "=");

  // The chords: F11 on the chord makes it not homogeneous.
  u.cliquer("cmdRecord");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCAccords);
  t->grid.Positionner(7);
  u.presser(Qt::Key_F11, QString(), 95);
  EXPECT_EQ(u.col(7, 2), "<>");
  EXPECT_EQ(u.col(8, 2), "<>");

  // The entry saved as a *.Key.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Chanson.Key"));
  u.menu("mnuSousKeyPC");
  EXPECT_FALSE(t->song.Modifie);
  pitch::FichierKey lu;
  ASSERT_EQ(pitch::lireFichierKey(u.chemin("Chanson.Key"), lu), pitch::LectureKey::Ok);
  EXPECT_EQ(lu.NbreLignes, 9);

  // Handed over: the durations screen, its save dialog opened at once.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Chanson.Dur"));
  u.cliquer(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  ASSERT_TRUE(fs::exists(u.chemin("Chanson.Dur")));
  // The durations screen opens its first bar after the key signature.
  struct Rangee {
    const char *c1, *c2, *c3;
  };
  const Rangee attendues[] = {{"P", "1", ""},           {"K#1", "", ""},
                              {"!", "1 / 1", ""},        {"60  Do5", ",,,,,,,", ",,,,,,,"},
                              {"66  Fa#5", ",,,,,,,", ",,,,,,,"}, {"S", "", ",,,,,,,"},
                              {"!", "2 / 2", ""},        {"64  Mi5", ",,,,,,,", ""},  // E sounds with G
                              {"67  Sol5", ",,,,,,,", ",,,,,,,"}, {"60  Do5", ",,,,,,,", ",,,,,,,"}};
  ASSERT_EQ(t->song.NbreLignes, 10);
  for (int32_t r = 1; r <= 10; ++r) {
    const Rangee& e = attendues[r - 1];
    EXPECT_EQ(u.col(r, 1), e.c1) << r;
    EXPECT_EQ(u.col(r, 2), e.c2) << r;
    EXPECT_EQ(u.col(r, 3), e.c3) << r;
  }

  // Durations typed as letters, saved, then reopened from the recent list.
  t->grid.Positionner(4);
  u.presser(Qt::Key_Right, QString(), 114);  // to the own durations
  ASSERT_EQ(t->song.ColonneCurseur, 2);
  u.taper("rr");
  EXPECT_EQ(u.col(4, 2), "240");
  EXPECT_EQ(u.col(5, 2), "240");
  t.dialogs.openSaveAnswers.push_back(u.chemin("Chanson.Dur"));  // the same file again
  u.menu("mnuSousDur");
  EXPECT_FALSE(t->song.Modifie);
  durations::FichierDurees f;
  ASSERT_EQ(durations::lireFichierDurees(u.chemin("Chanson.Dur"), f), durations::LectureDurees::Ok);
  EXPECT_EQ(f.cellule(4, 2), "240");
  u.menu("mnuEcran1");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  u.cliquer(7);
  u.menu("mnuFichierRecent", 0);
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(u.col(4, 2), "240");
  EXPECT_EQ(u.col(2, 1), "K#1");
  EXPECT_EQ(u.w.windowTitle().toStdString(), u.chemin("Chanson.Dur"));
}
