// The message boxes' own buttons speak the program's language: a French
// question ("Oui : restez sur cet écran…") shows "Oui" and "Non".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>

#include "views/Utilisateur.h"

TEST(MessageButtons, FollowTheProgramsLanguage) {
  const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  ASSERT_TRUE(QFileInfo::exists(dossier + "/qtbase_fr.qm")) << "Qt's translations (qt6-translations-l10n) are missing";
  view_test::Utilisateur u;  // started in French
  QMessageBox box(&u.w);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&').toStdString(), "Oui");
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&').toStdString(), "Non");
}
