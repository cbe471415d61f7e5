/*
 * Checks the helpers that read numbers from text, round them, convert between UTF-8 and
 * Windows-1252, split and write text items, and replace files. Edge cases are pinned by literal
 * values, and the item writer's bytes are also fed to the reader, so both must agree on one
 * format. The file tests each work in their own temporary folder and finish by listing it, which
 * shows what a write leaves behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/Cp1252.h"
#include "common/Numbers.h"
#include "common/SafeFile.h"
#include "common/TextItems.h"
#include "support/TestApp.h"

using namespace tl;

// Parsing skips leading blanks and stops at the first character that cannot extend the number:
// "12e" gives 12 because no digit follows the exponent mark. Text without a number gives 0, and so
// does the overflowing "1e400", rather than infinity.
TEST(Numbers, ValReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"", 0},        {"abc", 0},      {"  42", 42},   {"61  Do#5", 61}, {"-3.5x", -3.5},
               {"3/4", 3},     {".5", 0.5},     {"1e3", 1000},  {"12e", 12},      {"+7", 7},
               {"1.2.3", 1.2}, {"\t 9 9", 9},   {"-", 0},       {"127 Borne", 127},
               {"1e400", 0},   {"-0.25", -0.25}, {"5.", 5},     {"1234567890123456789", 1234567890123456789.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

// The three conversions differ on halves and negatives: -2.5 becomes -2 by CLng (to the even
// neighbour), -3 by Int (floor) and -2 by Fix (towards zero).
TEST(Numbers, RoundingHalvesToEvenFloorAndTruncation) {
  struct Case {
    double v;
    int64_t clng, intv, fix;
  } cases[] = {{2.5, 2, 2, 2}, {3.5, 4, 3, 3}, {-2.5, -2, -3, -2}, {-0.4, 0, -1, 0}, {7.49, 7, 7, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(CLng(c.v), c.clng) << c.v;
    EXPECT_EQ(Int(c.v), c.intv) << c.v;
    EXPECT_EQ(Fix(c.v), c.fix) << c.v;
  }
  EXPECT_EQ(clamp16(40000), 32767);
  EXPECT_EQ(clamp16(-40000), -32768);
  EXPECT_FALSE(fits16(32768));
  // Too large a number stops at the greatest 32-bit value instead of wrapping.
  EXPECT_EQ(ValInt("99999999999"), 2147483647);
}

TEST(Cp1252, RoundTripsFrenchAndPunctuation) {
  std::string utf8 = "Règles à observer : Durées – “€” œ";
  std::string bytes = utf8ToCp1252(utf8);
  // The plain text has one ASCII character for each expected byte, so equal sizes show that
  // accents, dashes and quotes each became a single byte.
  EXPECT_EQ(bytes.size(), std::string("Regles a observer : Durees - \"E\" o").size());
  EXPECT_EQ(cp1252ToUtf8(bytes), utf8);
  // One question mark stands for each character, not for each of its UTF-8 bytes.
  EXPECT_EQ(utf8ToCp1252("日本"), "??");
  EXPECT_EQ(cp1252ToUtf8("\xC4\xC5"), "ÄÅ");
}

TEST(TextItems, ReadsQuotedStringsNumbersCommasAndLineEnds) {
  TextItemReader r("\"Ave, Maria\"\r\n120\r\n-1,\"x\"\n  7 , abc \r\n\"multi\r\nline\"\r\n");
  EXPECT_EQ(*r.next(), "Ave, Maria");
  EXPECT_EQ(*r.nextNumber(), 120);
  EXPECT_EQ(*r.nextNumber(), -1);
  EXPECT_EQ(*r.next(), "x");
  EXPECT_EQ(*r.next(), "7");
  EXPECT_EQ(*r.next(), "abc");
  EXPECT_EQ(*r.next(), "multi\r\nline");
  // The closing line end finishes the last item and does not start an empty one.
  EXPECT_TRUE(r.atEnd());
  EXPECT_FALSE(r.next().has_value());
}

TEST(TextItems, WriterProducesOneItemALineInWindows1252) {
  TextItemWriter w;
  w.string("Durée");
  w.number(120);
  w.number(0.25);
  // The literal is split after \xE9 because a hex escape would otherwise take the following "e" as
  // another digit.
  EXPECT_EQ(w.bytes(), "\"Dur\xE9" "e\"\r\n120\r\n0.25\r\n");
  TextItemReader r(w.bytes());
  EXPECT_EQ(*r.next(), "Durée");
  EXPECT_EQ(*r.nextNumber(), 120);
  EXPECT_EQ(*r.nextNumber(), 0.25);
}

TEST(SafeFile, ReplacesTheTargetOnlyWhenComplete) {
  testing_support::TempDir d;
  auto p = d.path() / "song.Dur";
  ASSERT_TRUE(writeFileAtomically(p, "one"));
  ASSERT_TRUE(writeFileAtomically(p, "two"));
  EXPECT_EQ(*readWholeFile(p), "two");
  // A folder that does not exist: failure, nothing written.
  std::error_code ec;
  EXPECT_FALSE(writeFileAtomically(d.path() / "missing" / "x.Dur", "x", &ec));
  EXPECT_TRUE(ec);
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(d.path())) (void)e, ++files;
  EXPECT_EQ(files, 1);
}

// Any name the folder takes can be written, the longest one too, and written
// again over itself; a name past the system's limit is refused as such. No
// temporary file is left behind either way.
TEST(SafeFile, TheLongestNameTheFolderTakesIsWritten) {
  testing_support::TempDir d;
  const long nomMax = ::pathconf(d.path().c_str(), _PC_NAME_MAX);
  // pathconf gives -1 when it has no limit to report; stopping here keeps the length computed
  // below from going negative.
  ASSERT_GT(nomMax, 4);
  const auto p = d.path() / (std::string(static_cast<size_t>(nomMax) - 4, 'x') + ".Wek");
  std::error_code ec;
  // The name already fills the limit, so a temporary name made by lengthening it could not be
  // created.
  ASSERT_TRUE(writeFileAtomically(p, "one", &ec)) << ec.message();
  ASSERT_TRUE(writeFileAtomically(p, "two", &ec)) << ec.message();
  EXPECT_EQ(readWholeFile(p).value_or("<absent>"), "two");

  EXPECT_FALSE(writeFileAtomically(d.path() / std::string(static_cast<size_t>(nomMax) + 1, 'y'), "x", &ec));
  EXPECT_EQ(ec, std::errc::filename_too_long) << ec.message();
  // A folder in the way stays as it was.
  std::filesystem::create_directories(d.path() / "dossier.Wek" / "dedans");
  EXPECT_FALSE(writeFileAtomically(d.path() / "dossier.Wek", "x", &ec));
  EXPECT_TRUE(ec);
  EXPECT_TRUE(std::filesystem::is_directory(d.path() / "dossier.Wek" / "dedans"));

  std::vector<std::string> noms;
  for (const auto& e : std::filesystem::directory_iterator(d.path())) noms.push_back(e.path().filename().string());
  // Directory order is unspecified, so the names are sorted before they are compared.
  std::sort(noms.begin(), noms.end());
  EXPECT_EQ(noms, (std::vector<std::string>{"dossier.Wek", p.filename().string()}));
}
