// The Notepad durations text: reading into grid rows, writing back with the
// resume rows, and the grammar check of a corrected line.
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "notepad/TexteDurees.h"

using notepad::RangeePalm;

namespace notepad {
// Checks the durations text from three sides: lireTexteDurees turning text into grid rows,
// ecrireTexteDurees turning rows into bytes that are then read again, and verifierLignePalm
// judging one line by itself. The printer has to sit in the namespace of RangeePalm, where
// GoogleTest finds it by argument-dependent lookup; a failed comparison then shows label and text
// instead of raw bytes.
void PrintTo(const RangeePalm& r, std::ostream* os) { *os << "{" << r.mesure << ", " << r.texte << "}"; }
}  // namespace notepad

namespace {

// The caller supplies this wording and the reader appends it to an error row, right after the "y"
// or "*2" at fault, hence the leading blank.
const std::string kSeul = " doit être seul sur la ligne";

// Keeps the rows and drops the error code, so tests about refusals or encodings call
// lireTexteDurees themselves.
std::vector<RangeePalm> lire(const std::string& texte) {
  return notepad::lireTexteDurees(texte, kSeul).texte.rangees;
}

}  // namespace

// Bars are labelled by their running number, 1/1 then 2/2, unless the text carries a saved label.
// Comments, tracks and n= rows have an empty label and do not advance the number, while a track
// restarts it: "xx", "p2xbr", "rr" give 1/1, an unlabelled p2, 1/1 and 2/2. An error row takes a
// number like a bar.
TEST(TexteDurees, ReadsItemsIntoRows) {
  // The gap inside an error row: "*2x" comes out as "*2x", these fifteen blanks, "*2" and the
  // message.
  const std::string q = std::string(15, ' ');
  struct Cas {
    const char* nom;
    std::string texte;
    std::vector<RangeePalm> rangees;
  } cas[] = {
      {"a comma cuts a line into two bars", "rrrr, xb\r\n", {{"1/1", "rrrr"}, {"2/2", "xb"}}},
      {"leading comments go, later ones stay without a label",
       "'titre\r\n'auteur\r\nrr\r\n'lent\r\nxb\r\n",
       {{"1/1", "rr"}, {"", "'lent"}, {"2/2", "xb"}}},
      {"blanks and capitals leave a bar", "R r C\r\n", {{"1/1", "rrc"}}},
      {"a track and its bar on one item", "xx\r\np2xbr\r\nrr\r\n",
       {{"1/1", "xx"}, {"", "p2"}, {"1/1", "xbr"}, {"2/2", "rr"}}},
      {"a track alone takes the next bar", "p2\r\n\r\np\r\nxbr\r\nrr\r\n",
       {{"", "p2"}, {"1/1", "xbr"}, {"2/2", "rr"}}},
      {"a track whose first bar is the last item is kept", "rr\r\np3\r\nxb\r\n",
       {{"1/1", "rr"}, {"", "p3"}, {"1/1", "xb"}}},
      {"a track with no bar after it is not", "rr\r\np3\r\n", {{"1/1", "rr"}}},
      {"*2 copies the bar, not its time signature", "/3/4rrr\r\n*2\r\n",
       {{"1/1", "/3/4rrr"}, {"2/2", "rrr"}, {"3/3", "rrr"}}},
      {"*0 and * alone are dropped", "rr\r\n*0\r\n*\r\nxb\r\n", {{"1/1", "rr"}, {"2/2", "xb"}}},
      {"y alone is one copy", "rc\r\ny\r\n", {{"1/1", "rc"}, {"2/2", "rc"}}},
      {"y followed by more is an error row", "rc\r\nyrr\r\n", {{"1/1", "rc"}, {"2/2", "yrr" + q + "y" + kSeul}}},
      {"*2x is an error row", "rc\r\n*2x\r\n", {{"1/1", "rc"}, {"2/2", "*2x" + q + "*2" + kSeul}}},
      {"n= is no bar and has no label", "n=160\r\nnn\r\n", {{"", "n=160"}, {"1/1", "nn"}}},
      {"a saved label stays", "xbu7/7\r\n", {{"7/7", "xb"}}},
      {"blank lines change no row", "rr\r\n\r\n\r\nxb\r\n", {{"1/1", "rr"}, {"2/2", "xb"}}},
      {"LF alone and a comma in quotes", "\"rr,cc\"\nxb\n", {{"1/1", "rr,cc"}, {"2/2", "xb"}}},
      {"a quote not closed ends at the line end", "\"rr\r\nxb\r\n", {{"1/1", "rr"}, {"2/2", "xb"}}},
      {"a hand-typed comment keeps its u", "rr\r\n'mouvement lent\r\n", {{"1/1", "rr"}, {"", "'mouvement lent"}}},
  };
  // Whole vectors are compared, so an extra, missing or misplaced row fails the case as well.
  for (const Cas& c : cas) EXPECT_EQ(lire(c.texte), c.rangees) << c.nom;
}

TEST(TexteDurees, AWrittenTextReadsBackWithItsResumeRows) {
  notepad::TexteDurees t;
  t.LigneModifPalm = 57;
  t.LigneRepriseBlocNotes = 4;
  t.rangees = {{"", "'mouvement lent: très"}, {"1/1", "xbrc"}, {"", "p2"}, {"1/1", "ccddx: message"}, {"", "n=80"}};
  const std::string octets = notepad::ecrireTexteDurees(t);
  // rfind from position 0 can match only at the very start, which pins the header: the marker,
  // then 57, then 4, each quoted on its own line.
  EXPECT_EQ(octets.rfind("\"LigneModifPalm\"\r\n\"57\"\r\n\"4\"\r\n", 0), 0u);
  // A bar is written as its text, a "u" and its label. The message after the colon is already gone
  // here, before any reading.
  EXPECT_NE(octets.find("\"ccddxu1/1\"\r\n"), std::string::npos);
  // With an empty label the closing "u" stands alone. The comment has a "u" of its own in
  // "mouvement", so cutting at the first one would truncate it. The test sets no encoding on t,
  // and Windows-1252 bytes are expected.
  EXPECT_NE(octets.find(tl::utf8ToCp1252("\"'mouvement lent: trèsu\"\r\n")), std::string::npos);

  const notepad::LectureDurees l = notepad::lireTexteDurees(octets, kSeul);
  ASSERT_EQ(l.erreur, notepad::ErreurLecture::Aucune);
  // The header must be taken as positions; were its lines read as rows, the comparison below would
  // fail.
  EXPECT_TRUE(l.texte.avecPositions);
  EXPECT_EQ(l.texte.LigneModifPalm, 57);
  EXPECT_EQ(l.texte.LigneRepriseBlocNotes, 4);
  // The comment comes back whole; the message after a bar does not.
  const std::vector<RangeePalm> attendu = {
      {"", "'mouvement lent: très"}, {"1/1", "xbrc"}, {"", "p2"}, {"1/1", "ccddx"}, {"", "n=80"}};
  EXPECT_EQ(l.texte.rangees, attendu);
}

TEST(TexteDurees, TheSameCommentInWindows1252AndUtf8GivesTheSameRow) {
  const std::string utf8 = "rr\r\n'crescendo très léger\r\n";
  const notepad::LectureDurees a = notepad::lireTexteDurees(tl::utf8ToCp1252(utf8), kSeul);
  // The three leading bytes are the UTF-8 byte order mark; they must not end up in the first row.
  const notepad::LectureDurees b = notepad::lireTexteDurees("\xEF\xBB\xBF" + utf8, kSeul);
  EXPECT_EQ(a.texte.rangees, b.texte.rangees);
  // Index 1 is the comment, after the "rr" bar. The literal is UTF-8, so rows hold UTF-8 whatever
  // the encoding of the input.
  EXPECT_EQ(a.texte.rangees.at(1).texte, "'crescendo très léger");
  EXPECT_EQ(a.texte.encodage, notepad::Encodage::Windows1252);
  EXPECT_EQ(b.texte.encodage, notepad::Encodage::Utf8);
  // Each is written back in its own encoding.
  EXPECT_NE(notepad::ecrireTexteDurees(a.texte).find("l\xE9ger"), std::string::npos);
  EXPECT_NE(notepad::ecrireTexteDurees(b.texte).find("léger"), std::string::npos);
}

// The limit counts the rows produced, not the lines typed. After one "rr", "*4999" would make 5000
// rows and is refused, while "*4998" makes 4999 and passes.
TEST(TexteDurees, ATextOrACopyPastTheGridsRowsIsRefused) {
  std::string grand;
  for (int i = 0; i < notepad::kMaxRangeesPalm + 1; ++i) grand += "rr\r\n";
  EXPECT_EQ(notepad::lireTexteDurees(grand, kSeul).erreur, notepad::ErreurLecture::TropDeLignes);
  EXPECT_EQ(notepad::lireTexteDurees("rr\r\n*4999\r\n", kSeul).erreur, notepad::ErreurLecture::TropDeLignes);
  // This count does not fit in 32 bits; it must be reported as too many rows, not wrap round to a
  // small number that would pass.
  EXPECT_EQ(notepad::lireTexteDurees("rr\r\n*99999999999999\r\n", kSeul).erreur,
            notepad::ErreurLecture::TropDeLignes);
  EXPECT_EQ(notepad::lireTexteDurees("rr\r\n*4998\r\n", kSeul).erreur, notepad::ErreurLecture::Aucune);
}

// Accepted lines come back cleaned: blanks go and capitals are lowered up to the colon, and an
// empty line becomes "f". A comment keeps its capitals and blanks.
TEST(TexteDurees, GrammarCheckOfACorrectedLine) {
  using V = notepad::VerificationLigne;
  struct Cas {
    const char* ligne;
    V::Issue issue;
    // The message number, 0 unless the line is refused: 1077 for a faulty or misplaced time
    // signature, 597 for a "p" inside a bar, 599 for a "*" inside a bar or without a count, 601
    // for a character or n= value not admitted.
    int texte;
    // caractere is UTF-8 even when the line is not: the lone byte E9 is named "é", while nettoyee
    // keeps that byte as it came. For a bad tempo it holds the whole "n=0".
    std::string caractere, nettoyee;
    // Set for repetitions only: "*3" gives 3, and "y", cleaned to "*1", gives 1.
    int32_t copies;
  } cas[] = {
      {"rrbz", V::Acceptee, 0, "", "rrbz", 0},
      {"n=160", V::Acceptee, 0, "", "n=160", 0},
      {"p3", V::Acceptee, 0, "", "p3", 0},
      {"", V::Acceptee, 0, "", "f", 0},
      {"R r: gardé tel quel", V::Acceptee, 0, "", "rr: gardé tel quel", 0},
      {"rrkr", V::Refusee, 601, "k", "rrkr", 0},
      // The refused character is named whole, whatever its length in UTF-8;
      // a byte that starts no UTF-8 character is a Windows-1252 one.
      {"rér", V::Refusee, 601, "é", "rér", 0},
      {"rr€r", V::Refusee, 601, "€", "rr€r", 0},
      {"r𝄞r", V::Refusee, 601, "𝄞", "r𝄞r", 0},
      {"r\xE9r", V::Refusee, 601, "é", "r\xE9r", 0},
      {"r\xC3", V::Refusee, 601, "Ã", "r\xC3", 0},
      // A time signature opens a bar and is followed by its durations.
      {"/3/4rrr", V::Acceptee, 0, "", "/3/4rrr", 0},
      {" /12/8 Bbe", V::Acceptee, 0, "", "/12/8bbe", 0},
      {"/3/4", V::Refusee, 1077, "", "/3/4", 0},
      {"/0/0rrrr", V::Refusee, 1077, "", "/0/0rrrr", 0},
      {"/3/0rrr", V::Refusee, 1077, "", "/3/0rrr", 0},
      {"/3rrr", V::Refusee, 1077, "", "/3rrr", 0},
      {"//4rrr", V::Refusee, 1077, "", "//4rrr", 0},
      {"/9999999999/4rrr", V::Refusee, 1077, "", "/9999999999/4rrr", 0},
      {"r/3/4rr", V::Refusee, 1077, "", "r/3/4rr", 0},
      {"/3/4rr/r", V::Refusee, 1077, "", "/3/4rr/r", 0},
      {"/3/4rr3r", V::Refusee, 601, "3", "/3/4rr3r", 0},
      {"rpr", V::Refusee, 597, "", "rpr", 0},
      {"r*2", V::Refusee, 599, "", "r*2", 0},
      {"n=0", V::Refusee, 601, "n=0", "n=0", 0},
      {"n=99999999999", V::Refusee, 601, "n=99999999999", "n=99999999999", 0},
      {"n=2147483647", V::Acceptee, 0, "", "n=2147483647", 0},
      {"*", V::Refusee, 599, "", "*", 0},
      {"*3", V::Repetition, 0, "", "*3", 3},
      {"y", V::Repetition, 0, "", "*1", 1},
      {"'Comme Tel", V::Commentaire, 0, "", "'Comme Tel", 0},
  };
  for (const Cas& c : cas) {
    const V v = notepad::verifierLignePalm(c.ligne);
    EXPECT_EQ(v.issue, c.issue) << c.ligne;
    EXPECT_EQ(v.texte, c.texte) << c.ligne;
    EXPECT_EQ(v.caractere, c.caractere) << c.ligne;
    // Compared for refused lines too, which must come back with the offending character still in
    // place.
    EXPECT_EQ(v.ligne, c.nettoyee) << c.ligne;
    EXPECT_EQ(v.copies, c.copies) << c.ligne;
  }
}
