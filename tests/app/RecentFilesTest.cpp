// Recent-file lists: the move to the front, the File menu items and
// reopening from them.
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "support/TestApp.h"

using testing_support::TestApp;
using Liste = std::array<std::string, 4>;

// Every row runs on a copy of its "avant" list and compares all four places, so entries that
// should stay put are checked too. A path already listed is moved, never doubled: with "/c.Dur" at
// place 3, "/a.Dur" and "/b.Dur" each go down one and "/d.Dur" keeps place 4. Only a path not yet
// listed pushes the fourth entry out.
TEST(RecentFiles, MoveToTheFront) {
  struct Cas {
    const char* nom;
    Liste avant;
    std::string chemin;
    Liste apres;
  };
  const std::vector<Cas> cas = {
      {"found at place 3", {"/a.Dur", "/b.Dur", "/c.Dur", "/d.Dur"}, "/c.Dur", {"/c.Dur", "/a.Dur", "/b.Dur", "/d.Dur"}},
      {"new path drops the fourth", {"/a.Dur", "/b.Dur", "/c.Dur", "/d.Dur"}, "/e.Dur", {"/e.Dur", "/a.Dur", "/b.Dur", "/c.Dur"}},
      {"already first", {"/a.Dur", "/b.Dur", "", ""}, "/a.Dur", {"/a.Dur", "/b.Dur", "", ""}},
      {"case ignored, stored form kept", {"/x/Song.Dur", "/a.Dur", "", ""}, "/X/SONG.dur", {"/x/Song.Dur", "/a.Dur", "", ""}},
      {"accented letters compared without case", {"/a.Dur", "/Été.Dur", "", ""}, "/ÉTÉ.Dur", {"/Été.Dur", "/a.Dur", "", ""}},
      {"into an empty list", {"", "", "", ""}, "/a.Dur", {"/a.Dur", "", "", ""}},
      {"empty path ignored", {"/a.Dur", "", "", ""}, "", {"/a.Dur", "", "", ""}},
      {"a path with a quote is not kept", {"/a.Dur", "", "", ""}, "/q\"uote.Dur", {"/a.Dur", "", "", ""}},
      {"a path with a line break is not kept", {"/a.Dur", "", "", ""}, "/l\nine.Dur", {"/a.Dur", "", "", ""}},
  };
  for (const Cas& c : cas) {
    Liste l = c.avant;
    // The list is changed in place, hence the copy taken from the const row.
    app::avancerRecent(l, c.chemin);
    EXPECT_EQ(l, c.apres) << c.nom;
  }
}

TEST(RecentFiles, TheWayBackToTheStartScreenRecordsTheFileReadOrWritten) {
  TestApp t;
  t.startUp();
  const Liste autres{"/a.Dur", "/b.Dur", "/c.Dur", "/d.Dur"};
  // A name the durations carry (from the file they came from) is no file.
  t->screen.set(app::EcranDurees);
  // Folder and name together would make a plausible path in "/music/", yet no file was read or
  // written here, so the list must come back unchanged.
  t->DossierFichier = "/music/";
  t->NomFichier = "Song";
  t->Recents[app::App::RecentsDur] = autres;
  t->MenuEcran1_Click();
  EXPECT_EQ(t->Recents[app::App::RecentsDur], autres);

  // The durations written: their file goes first, however the list stands.
  t.dureesTapees({{"P", "1", ""}, {"60 - C5", "240", "240"}});
  // The path lies under the test's own directory, because the menu click below really writes the
  // file.
  const std::string song = (t.dir.path() / "home" / "Song.Dur").string();
  t.dialogs.openSaveAnswers = {song};
  t->menuClick("mnuSousDur");
  ASSERT_EQ(t->Recents[app::App::RecentsDur][0], song);
  // The list is put back without the song, so that only the file remembered from the writing can
  // bring it to the front. "/d.Dur" then drops out as the fourth entry.
  t->Recents[app::App::RecentsDur] = autres;
  t->MenuEcran1_Click();
  EXPECT_EQ(t->Recents[app::App::RecentsDur], (Liste{song, "/a.Dur", "/b.Dur", "/c.Dur"}));

  // A piano screen left after a cancelled dialog (no current file) adds nothing.
  t->screen.set(app::EcranSaisiePiano);
  t->CheminChoisi.clear();
  t->Recents[app::App::RecentsPia] = {"/p.Pia", "", "", ""};
  t->MenuEcran1_Click();
  EXPECT_EQ(t->Recents[app::App::RecentsPia], (Liste{"/p.Pia", "", "", ""}));
}

TEST(RecentFiles, MenuItemsShowTheNonEmptyEntriesNumberedAmongThoseShown) {
  TestApp t;
  t.startUp();
  // Places 0 and 2 are filled and place 1 is empty: the shown items close up over the gap, so the
  // entry of place 2 appears as item 1 with the number 2. Both kinds of folder separator are
  // covered.
  t->Recents[app::App::RecentsPia] = {"C:\\Chants\\Ave.Pia", "", "/home/u/B.Maria.Pia", ""};
  app::MontrerRecents(*t, app::App::RecentsPia);
  auto& f = t->form;
  EXPECT_EQ(f.menu("mnuFichierRecent", 0).caption, "1  Ave");
  EXPECT_TRUE(f.menu("mnuFichierRecent", 0).visible);
  // The caption stops at the first dot of the file name, not at the extension: "B.Maria.Pia" gives
  // "B".
  EXPECT_EQ(f.menu("mnuFichierRecent", 1).caption, "2  B");
  EXPECT_TRUE(f.menu("mnuFichierRecent", 1).visible);
  // An item left over is hidden and its caption emptied as well, so no text of an earlier list
  // stays in it.
  for (int i : {2, 3}) {
    EXPECT_FALSE(f.menu("mnuFichierRecent", i).visible);
    EXPECT_EQ(f.menu("mnuFichierRecent", i).caption, "");
  }
  EXPECT_TRUE(f.menu("mnuBarreFichierRecent").visible);

  // An empty list, or a screen without one, hides the items and the separator.
  app::MontrerRecents(*t, app::App::RecentsDur);
  EXPECT_FALSE(f.menu("mnuFichierRecent", 0).visible);
  EXPECT_FALSE(f.menu("mnuBarreFichierRecent").visible);
  // The piano list is shown again first; otherwise the items would already be hidden and the call
  // with -1 would prove nothing.
  app::MontrerRecents(*t, app::App::RecentsPia);
  app::MontrerRecents(*t, -1);
  EXPECT_FALSE(f.menu("mnuFichierRecent", 0).visible);
  EXPECT_FALSE(f.menu("mnuBarreFichierRecent").visible);
}

TEST(RecentFiles, AnItemOpensTheEntryItShowsThroughTheScreensOpenHandler) {
  TestApp t;
  t.startUp();
  t->Recents[app::App::RecentsDur] = {"/a.Dur", "", "/b.Dur", ""};
  std::optional<std::string> pris;
  // The replaced handler takes the path as an open handler does: the click on a recent item leaves
  // a request, runs the screen's open handler, and prendreCheminRecent hands over the path and
  // ends the request.
  t->menus["mnuOuvrirDur"] = [&](int) { pris = app::prendreCheminRecent(*t, app::App::RecentsDur); };
  t->screen.set(app::EcranDurees);
  t->menuClick("mnuFichier");
  EXPECT_TRUE(t->MenuFichierOuvert);
  t->menuClick("mnuFichierRecent", 1);  // the second item shows "/b.Dur"
  EXPECT_EQ(pris, "/b.Dur");
  EXPECT_FALSE(t->MenuFichierOuvert) << "a File item ran";
  // IndexRecent counts places of the stored list from 1, not shown items: "/b.Dur" is the second
  // item shown but sits at place 3.
  EXPECT_EQ(t->IndexRecent, 3);
  EXPECT_FALSE(t->OuvertureRecent);
  // The next open from the menu shows its dialog.
  EXPECT_EQ(app::prendreCheminRecent(*t, app::App::RecentsDur), std::nullopt);
}

TEST(RecentFiles, AnItemDoesNothingOnAScreenWithoutAListOrWhenNoHandlerTakesIt) {
  TestApp t;
  t.startUp();
  t->Recents[app::App::RecentsDur] = {"/a.Dur", "", "", ""};
  bool ouvert = false;
  t->menus["mnuOuvrirDur"] = [&](int) { ouvert = true; };
  // The durations help page has no list of its own, so the click must not reach the durations
  // handler although that list has an entry.
  t->screen.set(app::EcranAideDurees);
  t->menuClick("mnuFichierRecent", 0);
  EXPECT_FALSE(ouvert);
  EXPECT_FALSE(t->OuvertureRecent);

  // Without its open handler the velocities screen has nobody to take the request. It must still
  // be withdrawn, or the next ordinary open would take the path instead of showing its dialog.
  t->menus.erase("mnuOuvrirWik");
  t->Recents[app::App::RecentsWek] = {"/a.Wek", "", "", ""};
  t->screen.set(app::EcranVelocites);
  t->menuClick("mnuFichierRecent", 0);
  EXPECT_FALSE(t->OuvertureRecent) << "a request nobody took does not skip the next dialog";
}

// The three keyboard screens share one list. The value -1 stands for a screen without a list, and
// MontrerRecents accepts it as "hide everything".
TEST(RecentFiles, EachWorkScreenShowsTheListOfItsFileKind) {
  const std::vector<std::pair<int, int>> cas = {
      {app::EcranSaisiePiano, app::App::RecentsPia}, {app::EcranDurees, app::App::RecentsDur},
      {app::EcranVelocites, app::App::RecentsWek},   {app::EcranKeyPCNotes, app::App::RecentsKey},
      {app::EcranKeyPCOctaves, app::App::RecentsKey}, {app::EcranKeyPCAccords, app::App::RecentsKey},
      {app::EcranDepart, -1}, {app::EcranAideDurees, -1}, {app::EcranEcoute, -1}};
  for (auto [ecran, liste] : cas) EXPECT_EQ(app::listeRecentsEcran(ecran), liste) << ecran;
}

// The four items (the three added at start-up too) sit between their
// separator and the one above "Quitter", on every screen.
TEST(RecentFiles, TheItemsSitAboveQuitterInTheFileMenu) {
  TestApp t;
  t.startUp();
  std::vector<std::string> fichier;
  // A negative index marks a menu that is not part of an array, so it is listed by its bare name;
  // array members get their index appended, as in "mnuFichierRecent0".
  for (const plat::MenuItem& m : t->form.menus())
    if (m.parent == "mnuFichier") fichier.push_back(m.name + (m.index >= 0 ? std::to_string(m.index) : ""));
  // The comparison below steps back seven places from the end, which needs at least seven entries;
  // hence the ASSERT.
  ASSERT_GE(fichier.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(fichier.end() - 7, fichier.end()),
            (std::vector<std::string>{"mnuBarreFichierRecent", "mnuFichierRecent0", "mnuFichierRecent1",
                                      "mnuFichierRecent2", "mnuFichierRecent3", "mnuBarreQuitter", "mnuSortir"}));
}
