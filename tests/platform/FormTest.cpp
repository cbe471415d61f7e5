// The window model's look-ups: a member of an array that is not loaded is a
// scratch control, a name that was never created is noticed. Where further
// members of a menu array go, and captions shown without their access keys.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Form.h"

TEST(Form, ALookUpOfANameNeverCreatedIsNoticedAndChangesNothing) {
  plat::Form f;
  f.add("lblEtiquette", plat::Kind::Label, 0);
  f.addMenu("mnuFichier", "", "&Fichier");
  const size_t avant = plat::Form::unknownNames().size();
  f.ctl("lblEtiquette", 3).caption = "member not loaded";  // a known name: no notice
  f.menu("mnuFichier", 2).visible = false;
  EXPECT_EQ(plat::Form::unknownNames().size(), avant);
  EXPECT_FALSE(f.has("lblEtiquette", 3));

  f.ctl("lblEtiquete", 0).caption = "misspelt";
  f.menu("mnuFichiers").visible = false;
  ASSERT_EQ(plat::Form::unknownNames().size(), avant + 2);
  EXPECT_EQ(plat::Form::unknownNames()[avant], "lblEtiquete");
  EXPECT_EQ(plat::Form::unknownNames()[avant + 1], "mnuFichiers");
  EXPECT_EQ(f.ctl("lblEtiquette", 0).caption, "");
}

TEST(Form, AFurtherMemberOfAMenuArrayComesRightAfterTheMembersItHas) {
  plat::Form f;
  f.addMenu("mnuFichier", "", "&Fichier");
  f.addMenu("mnuBarreFichierRecent", "mnuFichier", "-");
  f.addMenu("mnuFichierRecent", "mnuFichier", "récent", 0);
  f.addMenu("mnuBarreQuitter", "mnuFichier", "-");
  f.addMenu("mnuSortir", "mnuFichier", "&Quitter");
  f.addMenu("mnuAide", "", "?");
  for (int i = 1; i <= 3; ++i) f.addMenu("mnuFichierRecent", "mnuFichier", "", i);
  f.addMenu("mnuFichierRecent", "mnuFichier", "again", 2);  // a member that exists stays where it is
  std::vector<std::string> ordre;
  for (const plat::MenuItem& m : f.menus()) ordre.push_back(m.name + (m.index >= 0 ? std::to_string(m.index) : ""));
  EXPECT_EQ(ordre, (std::vector<std::string>{"mnuFichier", "mnuBarreFichierRecent", "mnuFichierRecent0",
                                             "mnuFichierRecent1", "mnuFichierRecent2", "mnuFichierRecent3",
                                             "mnuBarreQuitter", "mnuSortir", "mnuAide"}));
  EXPECT_EQ(f.menu("mnuFichierRecent", 2).caption, "");
}

TEST(Form, ATitleOrAPlainLabelShowsACaptionWithoutItsAccessKeyMarks) {
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"Enre&gistrer sous *.Pia", "Enregistrer sous *.Pia"},
      {"Ouvrir fic&hier-notes *.Pia", "Ouvrir fichier-notes *.Pia"},
      {"Enter ou &Annuler\r\n\r\nMesure1", "Enter ou Annuler\r\n\r\nMesure1"},
      {"&& = Transposition", "& = Transposition"},
      {"Tom &&& Jerry", "Tom & Jerry"},
      {"&Écran", "Écran"},  // before a letter of several bytes
      {"fin &", "fin &"},   // a last "&" marks nothing
      {"sans marque", "sans marque"},
      {"", ""},
  };
  for (const auto& [legende, vue] : cas) EXPECT_EQ(plat::withoutAccessKeys(legende), vue) << legende;
}
