// The window model's look-ups: a member of an array that is not loaded is a
// scratch control, a name that was never created is noticed.
#include <gtest/gtest.h>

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
