// The French help texts kept in their own data file.
#include <gtest/gtest.h>

#include <QFile>

#include "context/TextesAide.h"
#include "context/Texts.h"
#include "support/TestApp.h"

// Only the first bar separates number from text, so "445|A|B" keeps its second bar. Comments and
// lines without a leading number are dropped, while "7|" counts as an entry with empty text. A
// written \n mark becomes CR LF; the line's own ending is not part of the text.
TEST(HelpTexts, FileLinesGiveNumberedTextsWithLineBreaks) {
  auto t = app::lireTextesAide("# commentaire\n12|Un\\nDeux\r\n|sans numéro\nx3|mauvais\n7|\n445|A|B\n");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0], (std::pair<int, std::string>{12, "Un\r\nDeux"}));
  EXPECT_EQ(t[1], (std::pair<int, std::string>{7, ""}));
  EXPECT_EQ(t[2], (std::pair<int, std::string>{445, "A|B"}));
}

TEST(HelpTexts, FillOnlyTheEntriesLeftEmpty) {
  testing_support::ensureQtApp();
  QFile f(":/textes_aide_fr.txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray data = f.readAll();
  const auto entries = app::lireTextesAide(std::string_view(data.constData(), static_cast<size_t>(data.size())));
  ASSERT_FALSE(entries.empty());
  for (const auto& [n, texte] : entries) {
    EXPECT_TRUE(n >= 1 && n <= app::Texts::NbreTextes) << n;
    EXPECT_FALSE(texte.empty()) << n;
    EXPECT_EQ(texte.find('\n') == std::string::npos || texte.find("\r\n") != std::string::npos, true) << n;
  }
  app::Texts t;
  t.at(445) = "déjà là";
  app::completerTextesAide(t);
  EXPECT_EQ(t[445], "déjà là");
  // Entry 445 was filled beforehand and must keep its words; the others were empty and take the
  // file's text.
  for (const auto& [n, texte] : entries)
    if (n != 445) {
      EXPECT_EQ(t[n], texte) << n;
    }
  // The French fill ends with them.
  app::Texts b;
  b.Babel();
  // Only presence is checked, since an entry already worded before the file is applied keeps its
  // own text.
  for (const auto& [n, texte] : entries) EXPECT_FALSE(b[n].empty()) << n;
}
