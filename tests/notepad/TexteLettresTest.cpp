// The Notepad note-letters text as the replay lists it.
#include <gtest/gtest.h>

#include "notepad/TexteLettres.h"

// Feeds short texts to lireTexteLettres and compares the list it returns. The word passed in heads
// the count line inserted after ten bars. A track restarts that count: nine "c" before "p2" and
// ten "d" after it give one count line, at the end.
TEST(TexteLettres, ListsBarsCommentsAndTheBarCountEveryTenBars) {
  struct Cas {
    const char* nom;
    std::string texte;
    std::vector<std::string> liste;
  } cas[] = {
      {"blanks and capitals go, comments stay", "'Début Lent\r\nC D e\r\n", {"'Début Lent", "cde"}},
      {"a comma separates bars, quotes go", "\"cd\", ef\r\n\r\n", {"cd", "ef"}},
      {"ten bars get their count",
       "p1c\r\nc\r\nc\r\nc\r\nc\r\nc\r\nc\r\nc\r\nc\r\nc\r\nc\r\nd\r\n",
       {"p1c", "c", "c", "c", "c", "c", "c", "c", "c", "c", "c", "'Mesure 10", "d"}},
      {"a track starts the count again",
       "c,c,c,c,c,c,c,c,c\r\np2\r\nd,d,d,d,d,d,d,d,d,d\r\n",
       {"c", "c", "c", "c", "c", "c", "c", "c", "c", "p2", "d", "d", "d", "d", "d", "d", "d", "d", "d", "d",
        "'Mesure 10"}},
  };
  for (const Cas& c : cas) {
    // Required by the call; only the list is compared.
    notepad::Encodage e;
    EXPECT_EQ(notepad::lireTexteLettres(c.texte, "Mesure", e), c.liste) << c.nom;
  }
}
