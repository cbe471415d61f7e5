// Note names follow the key signature: the notes typed with the computer
// keyboard keep the sharps or the flats of their track's key signature on
// the durations screen and in the *.Dur the hand-over saves, whatever names
// the entry screen was showing last; on the durations screen a key
// signature changed with "+" and "-" brings the names of its kind.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/NoteNames.h"
#include "common/SafeFile.h"
#include "pitch/Remise.h"
#include "pitch/SaisieFixture.h"

namespace {

using pitch_test::Saisie;
using pitch_test::vk::OemMinus;
using pitch_test::vk::OemPlus;

struct Noms : Saisie {
  std::string nom(int n, bool bemols) const { return tl::libelleNote(n, a.grid.NomsLettres(), bemols); }
  // The hand-over to the durations screen: no to both questions, the *.Dur
  // saved as `dur`.
  void versDurees(const std::string& dur) {
    t.dialogs.answers.push_back(plat::Answer::No);
    t.dialogs.answers.push_back(plat::Answer::No);
    t.dialogs.openSaveAnswers.push_back((t.dir.path() / dur).string());
    a.cmdBoutonClick(0);
    ASSERT_EQ(a.screen.EcranCourant, app::EcranDurees);
  }
  // The durations table's column 1 of the note rows.
  std::vector<std::string> notes() const {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) {
      const std::string& c = a.song.table.get(r, 1);
      if (tl::ValInt(c) >= 1) v.push_back(c);
    }
    return v;
  }
};

}  // namespace

// Two tracks typed on the letters screen, D major then F major, with the
// flats shown last (F4 on the letters screen) or the sharps: on the
// durations screen and in its file F# and C# keep their sharps in the first
// track, B flat its flat in the second; the names go on with those of the
// track the cursor ends in.
TEST(NomsArmature, TheHandOverNamesEachTrackWithItsKeySignature) {
  for (bool f4 : {false, true}) {
    SCOPED_TRACE(f4 ? "flats shown last" : "names as the key signatures left them");
    Noms u;
    u.taper("k++fc");
    u.taper("pk-b");
    if (f4) u.touche(pitch_test::vk::F4);
    ASSERT_EQ(u.hauteur(3), 66);
    ASSERT_EQ(u.hauteur(4), 61);
    ASSERT_EQ(u.hauteur(7), 70);
    ASSERT_NO_FATAL_FAILURE(u.versDurees("Deux.Dur"));
    EXPECT_EQ(u.notes(), (std::vector<std::string>{u.nom(66, false), u.nom(61, false), u.nom(70, true)}));
    EXPECT_TRUE(u.a.grid.NomsBemols()) << "the cursor on the last note, under one flat";
    const std::optional<std::string> fichier = tl::readWholeFile(u.t.dir.path() / "Deux.Dur");
    ASSERT_TRUE(fichier);
    for (const std::string& n : {u.nom(66, false), u.nom(61, false), u.nom(70, true)})
      EXPECT_NE(fichier->find("\"" + n + "\""), std::string::npos) << n;
  }
}

// On the durations screen, the user's F7 chose flats under two sharps; each
// key signature then made with "-" and "+" brings its own names.
TEST(NomsArmature, AKeySignatureChangedOnTheDurationsScreenBringsItsNames) {
  Noms u;
  u.taper("k++fc");
  ASSERT_NO_FATAL_FAILURE(u.versDurees("Un.Dur"));
  tl::Song& s = u.a.song;
  ASSERT_EQ(s.table.get(2, 1), "K#2");
  s.ColonneCurseur = 1;
  s.LigneCurseur = 2;
  u.touche(pitch_test::vk::F7);
  ASSERT_EQ(u.notes(), (std::vector<std::string>{u.nom(66, true), u.nom(61, true)})) << "F7: the flats";
  struct Pas {
    int touche;
    const char* armature;
    bool bemols;
  };
  for (const Pas& p : {Pas{OemMinus, "K#1", false}, Pas{OemMinus, "K#0", false}, Pas{OemMinus, "Kb1", true},
                       Pas{OemMinus, "Kb2", true}, Pas{OemPlus, "Kb1", true}, Pas{OemPlus, "K#0", false},
                       Pas{OemPlus, "K#1", false}}) {
    s.LigneCurseur = 2;
    s.ColonneCurseur = 1;
    u.touche(p.touche, 0, p.touche == OemPlus ? '+' : '-');
    EXPECT_EQ(s.table.get(2, 1), p.armature);
    EXPECT_EQ(u.a.grid.NomsBemols(), p.bemols) << p.armature;
    EXPECT_EQ(u.notes(), (std::vector<std::string>{u.nom(66, p.bemols), u.nom(61, p.bemols)})) << p.armature;
  }
}
