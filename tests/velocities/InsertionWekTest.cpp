// "I" on the velocities grid of the App as it is wired: another *.Wek
// inserted at the cursor row, its references and ramps mended, the route
// reset, the note-offs checked; nothing changes unless the file was read whole.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/SafeFile.h"
#include "support/TestApp.h"
#include "velocities/FichierWek.h"

using plat::Answer;
using velocities::LigneWek;

namespace {

using Rangee = std::array<std::string, 7>;

// Two notes of track 2 over a held note of track 1, between bar rows.
const std::vector<Rangee> kTable = {
    {"1", "F1E", "1 / 1", "", "0", "0", "0"},  {"2", "FM", "60 - C5", "0", "240", "50", "0"},
    {"1", "FA", "48 - C4", "0", "0", "0", "0"}, {"2", "2", "60 - C5", "0", "240", "0", "0"},
    {"2", "FM", "62 - D5", "0", "240", "60", "0"}, {"1", "3", "48 - C4", "0", "0", "0", "0"},
    {"2", "5", "62 - D5", "0", "0", "0", "0"},  {"1", "F1E", "2 / 2", "", "0", "0", "0"},
};

// A note and its note-off (file row 1), then a phrase start.
std::vector<LigneWek> bloc(const std::string& velo = "70", const std::string& noteOff = "64 - E5") {
  // Column 2 of the second row names its note-on by its row within the block, here 1, so an
  // insertion has to shift it. A `noteOff` naming a note other than 64 gives a note-off that
  // disagrees with its note-on. Only the first row carries a mark, "pg".
  return {LigneWek{{"2", "FM", "64 - E5", "0", "240", velo, "0"}, "pg"},
          LigneWek{{"2", "1", noteOff, "0", "0", "0", "0"}, ""},
          LigneWek{{"1", "FR", "", "0", "0", "0", "0"}, ""}};
}

// GoogleTest builds a new fixture, hence a new App, for each test. `t` must stay first: members
// are initialised in the order they are declared, and the references below it are bound through
// it.
struct InsertionWek : ::testing::Test {
  testing_support::TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;
  grid::WorkGrid& g = a.grid;

  void SetUp() override {
    t.startUp();
    // Each text becomes its own number in brackets, so a test can expect "<695>" without depending
    // on the wording.
    for (int n = 1; n <= app::Texts::NbreTextes; ++n) t->texts.at(n) = "<" + std::to_string(n) + ">";
  }
  std::string chemin(const std::string& nom) const { return (t.dir.path() / "home" / nom).string(); }

  // The velocity table on the velocities screen, with a route of two entries.
  void charger(const std::vector<Rangee>& rows) {
    a.screen.set(app::EcranVelocites);
    a.form.ctl("Fg2", 0).r = {0, 0, 7800, 6000};
    a.form.ctl("Picture4").visible = false;
    g.miseEnPlaceDepart();
    g.preparerGrille(8);
    a.velocites.ecran.creerTable(static_cast<int32_t>(rows.size()));
    int32_t r = 0;
    for (const Rangee& l : rows) {
      ++r;
      // Column 0 holds the row's own number as text; an insertion has to renumber it down to the
      // last row.
      s.table.set(r, 0, std::to_string(r));
      for (int c = 1; c <= 7; ++c) s.table.set(r, c, l[static_cast<size_t>(c - 1)]);
    }
    s.NbreLignes = r;
    // This mark sits on row 7 and names row 5 twice. Rows inserted above row 5 must change both
    // numbers and leave the 240 alone.
    s.MarquesLigne[7] = "5!5?240-";
    s.NbreParcours = 2;
    s.ListeParcours[1] = "1";
    s.ListeParcours[2] = "2";
    s.DebutPhrases[2] = 5;
    g.CellEntieresFg2_7800();
    a.form.ctl("Fg2", 0).visible = true;
    // Reset once the table is filled and shown, so that a changed flag or a message seen later
    // comes from the command under test.
    s.Modifie = false;
    t.dialogs.shown.clear();
  }
  void aller(int32_t ligne) {
    s.LigneCurseur = ligne;
    s.ColonneCurseur = 6;
    g.Positionner(int32_t(ligne));
    s.LigneCurseur = ligne;  // the row after the last, too
  }
  void touche(int code) { a.gridKeys.Fg2KeyPress(0, code); }
  // The file written, "I" twice at `ligne`, the file chosen.
  void inserer(int32_t ligne, const std::string& fichier) {
    // The first "I" only explains and arms; the second acts. When the second is refused before the
    // file dialog opens, the queued answer is not used up, and a test that loops must clear it
    // before its next case.
    aller(ligne);
    touche('I');
    t.dialogs.openSaveAnswers.push_back(fichier);
    touche('I');
  }
  std::string ecrire(const std::vector<LigneWek>& lignes, const std::string& cle = "49576",
                     const std::string& nom = "bloc.Wek") {
    velocities::FichierWek f;
    f.TitreChanson = "Bloc";
    f.ListeParcours = {"1", "2"};
    f.lignes = lignes;
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and cannot
    // be used in a function that returns a string.
    EXPECT_TRUE(tl::writeFileAtomically(chemin(nom), velocities::ecrireWek(f, cle)));
    return chemin(nom);
  }
  std::vector<std::string> colonne(int c) const {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) v.push_back(s.table.get(r, c));
    return v;
  }
  std::vector<std::vector<std::string>> tout() const {
    std::vector<std::vector<std::string>> v;
    // Reads from the headings in row 0 to three rows past the end, the length of `bloc()`, so
    // cells or marks written beyond the table by an insertion given up halfway would show in the
    // comparison.
    for (int32_t r = 0; r <= s.NbreLignes + 3; ++r) {
      v.emplace_back();
      for (int c = 0; c <= 7; ++c) v.back().push_back(s.table.get(r, c));
      v.back().push_back(s.MarquesLigne[static_cast<size_t>(r)]);
    }
    v.push_back({std::to_string(s.NbreLignes), std::to_string(s.NbreParcours), s.ListeParcours[2]});
    return v;
  }
};

TEST_F(InsertionWek, TheFirstIExplainsAndEscDisarms) {
  charger(kTable);
  const auto avant = tout();
  aller(4);
  touche('I');
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{"<695>"});
  EXPECT_EQ(t.dialogs.shown.back().title, "<694>");
  EXPECT_TRUE(a.velocites.etat.InsertionArmee);
  // Esc (27) drops the armed state, so the next "I" counts as a first one again: it repeats the
  // explanation and asks for no file.
  touche(27);
  EXPECT_FALSE(a.velocites.etat.InsertionArmee);
  touche('I');
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<695>", "<695>"}));
  EXPECT_TRUE(t.dialogs.openSaveRequests.empty());
  EXPECT_EQ(tout(), avant);
  EXPECT_FALSE(s.Modifie);
}

TEST_F(InsertionWek, TheRowsGoInAtTheCursorWithTheirReferencesMended) {
  struct Cas {
    const char* nom;
    int32_t ligne;
    std::vector<LigneWek> lignes;
    // In the first case three rows go in at row 4. The block's reference 1 becomes 1 + 3 = 4; old
    // row 7, now row 10, named row 5, which is now 8; references 2 and 3 stay, since those rows
    // lie above the insertion. In the last case five rows go in at row 2, so 2, 3 and 5 become 7,
    // 8 and 10. There the ">" between 70 and 72 stays, while the first and last of the block have
    // no value of the block on one side.
    std::vector<std::string> fct, velo;
  } cas[] = {
      {"in the middle: references at or after the row follow it",
       4,
       bloc(),
       {"F1E", "FM", "FA", "FM", "4", "FR", "2", "FM", "3", "8", "F1E"},
       {"0", "50", "0", "70", "0", "0", "0", "60", "0", "0", "0"}},
      {"after the last row: the block names its own rows",
       9,
       bloc(),
       {"F1E", "FM", "FA", "2", "FM", "3", "5", "F1E", "FM", "9", "FR"},
       {"0", "50", "0", "0", "60", "0", "0", "0", "70", "0", "0"}},
      {"ramps left open at the block's edges become 0",
       2,
       {LigneWek{{"2", "FM", "64", "0", "240", ">", "0"}, ""}, LigneWek{{"2", "FM", "65", "0", "240", "70", "0"}, ""},
        LigneWek{{"2", "FM", "66", "0", "240", ">", "0"}, ""}, LigneWek{{"2", "FM", "67", "0", "240", "72", "0"}, ""},
        LigneWek{{"2", "FM", "68", "0", "240", ">", "0"}, ""}},
       {"F1E", "FM", "FM", "FM", "FM", "FM", "FM", "FA", "7", "FM", "8", "10", "F1E"},
       {"0", "0", "70", ">", "72", "0", "50", "0", "0", "60", "0", "0", "0"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(kTable);
    t.dialogs.shown.clear();
    inserer(c.ligne, ecrire(c.lignes));
    EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{"<695>"});
    EXPECT_EQ(colonne(2), c.fct);
    EXPECT_EQ(colonne(6), c.velo);
    // Stops here when the count is wrong, since the loop below relies on NbreLignes for the rows
    // it reads.
    ASSERT_EQ(s.NbreLignes, static_cast<int32_t>(kTable.size() + c.lignes.size()));
    for (int32_t r = 1; r <= s.NbreLignes; ++r) EXPECT_EQ(s.table.get(r, 0), std::to_string(r));
    EXPECT_TRUE(s.Modifie);
    EXPECT_FALSE(a.velocites.etat.InsertionArmee);
    // The route starts again from the first phrase.
    EXPECT_EQ(s.NbreParcours, 1);
    // Neither the two entries set by `charger` nor the two written in the file survive: one entry
    // is left, beginning at row 0.
    EXPECT_EQ(s.ListeParcours[1], "1");
    EXPECT_EQ(s.DebutPhrases[1], 0);
    EXPECT_EQ(s.LigneCurseur, c.ligne);
  }
  // The block's mark came with it; a mark naming a moved row follows it.
  charger(kTable);
  inserer(4, ecrire(bloc()));
  EXPECT_EQ(s.MarquesLigne[4], "pg");
  // Old row 7 is now row 10, and the row 5 it named is now 8; the 240 is no row number and stays.
  EXPECT_EQ(s.MarquesLigne[10], "8!8?240-");
}

TEST_F(InsertionWek, AScrambledAndAPlainFileGiveTheSameTable) {
  charger(kTable);
  // Both insertions start from the same fresh table and differ only in the key given to
  // `ecrireWek`, so any difference in cells, marks, count or route would come from how the file
  // was written.
  inserer(4, ecrire(bloc(), "56789"));
  const auto brouille = tout();
  charger(kTable);
  inserer(4, ecrire(bloc(), ""));
  EXPECT_EQ(tout(), brouille);
}

// A gradual change across the insertion row: No leaves everything and the
// command armed; Yes removes it once the file was read.
TEST_F(InsertionWek, AGradualChangeAtTheRowIsRemovedOnlyWhenTheUserAgrees) {
  std::vector<Rangee> table = kTable;
  table[3][5] = ">";  // row 4, between the velocities of rows 2 and 5
  struct Cas {
    const char* nom;
    // The answer to the question about the gradual change, asked on the second "I" before any file
    // dialog.
    Answer reponse;
    std::string fichier;  // "" cancels the dialog
    bool insere;
    std::string velo4;
  } cas[] = {
      {"No", Answer::No, "bloc.Wek", false, ">"},
      {"Yes, then the dialog cancelled", Answer::Yes, "", false, ">"},
      {"Yes", Answer::Yes, "bloc.Wek", true, "0"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(table);
    ecrire(bloc());
    t.dialogs.shown.clear();
    t.dialogs.openSaveRequests.clear();
    // Answers are used in order: OK closes the explanation of the first "I", then the case's own
    // answer goes to the question.
    t.dialogs.answers = {Answer::OK, c.reponse};
    inserer(5, c.fichier.empty() ? "" : chemin(c.fichier));
    EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<695>", "<697>"}));
    for (const auto& m : t.dialogs.shown) {
      if (m.text == "<697>") {
        EXPECT_EQ(m.buttons, plat::Buttons::YesNo);
      }
    }
    // Row 4 lies above the insertion at row 5, so it keeps its number and can be checked there in
    // every case.
    EXPECT_EQ(s.table.get(4, 6), c.velo4);
    EXPECT_EQ(s.NbreLignes, static_cast<int32_t>(kTable.size() + (c.insere ? 3 : 0)));
    EXPECT_EQ(a.velocites.etat.InsertionArmee, c.reponse == Answer::No);
    EXPECT_EQ(t.dialogs.openSaveRequests.size(), c.reponse == Answer::No ? 0u : 1u);
    EXPECT_EQ(s.Modifie, c.insere);
    // After a No the file name is still queued and the command still armed. Left so, the next
    // case's first "I" would act as a second one.
    t.dialogs.openSaveAnswers.clear();
    touche(27);
  }
}

TEST_F(InsertionWek, NothingChangesUnlessAWholeWekFileWasRead) {
  const std::string complet = velocities::ecrireWek(
      [] {
        velocities::FichierWek f;
        f.lignes = bloc();
        return f;
      }(),
      "98765");
  // The cut drops the last 30 bytes. The message expected below speaks of row 4 although the block
  // has three, so a file is refused even when the cut comes after its rows.
  ASSERT_TRUE(tl::writeFileAtomically(chemin("coupe.Wek"), complet.substr(0, complet.size() - 30)));
  ASSERT_TRUE(tl::writeFileAtomically(chemin("bloc.txt"), complet));
  struct Cas {
    const char* nom;
    // The table has 8 rows, so 9, just after the last, is the highest row accepted; 10 is refused
    // before any dialog.
    int32_t ligne;
    std::string fichier;
    std::vector<std::string> messages;
    // Whether the command is still armed afterwards. A refusal before the dialog leaves it armed;
    // once the dialog has been shown it is disarmed, whatever came of the file.
    bool arme;
  } cas[] = {
      {"a row past the one after the table", 10, chemin("coupe.Wek"), {"<695>", "<696>"}, true},
      {"the dialog cancelled", 4, "", {"<695>"}, false},
      {"a name not ending in wek", 4, chemin("bloc.txt"), {"<695>"}, false},
      {"a file cut short", 4, chemin("coupe.Wek"),
       {"<695>", "<66>" + chemin("coupe.Wek") +
                     "\r\nLe fichier est incomplet : il s'arrête à l'élément 34, ligne 4 du tableau."
                     "\r\nLe travail en cours n'a pas changé."},
       false},
      {"no such file", 4, chemin("absent.Wek"), {"<695>", "<66>" + chemin("absent.Wek")}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(kTable);
    // Taken after `charger`, so it holds the fresh table and route that each refused insertion
    // must leave as they were.
    const auto avant = tout();
    t.dialogs.shown.clear();
    inserer(c.ligne, c.fichier);
    EXPECT_EQ(t.dialogs.messages(), c.messages);
    EXPECT_EQ(tout(), avant);
    EXPECT_FALSE(s.Modifie);
    EXPECT_EQ(a.velocites.etat.InsertionArmee, c.arme);
    t.dialogs.openSaveAnswers.clear();
    touche(27);
  }
}

TEST_F(InsertionWek, WrongNoteOffsAreReportedAndTheCursorGoesToTheFirst) {
  struct Cas {
    const char* nom;
    std::vector<LigneWek> lignes;
    // Names the first two wrong note-offs by their rows in the table after the insertion, with 0
    // for the second when there is just one. Block row 2 inserted at 4 is row 5. Empty when no
    // message is expected.
    std::string message;
    int32_t curseur;
  } cas[] = {
      {"none", bloc(), "", 4},
      {"one: its note-on holds another note", bloc("70", "65 - F5"), "<698>5  et  0", 5},
      {"two: also one naming no row",
       [] {
         auto b = bloc("70", "65 - F5");
         // Fourth row of the block, so it lands on row 4 + 3 = 7. Its reference, -4, can name no
         // row.
         b.push_back(LigneWek{{"2", "-4", "64", "0", "0", "0", "0"}, ""});
         return b;
       }(),
       "<698>5  et  7", 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(kTable);
    t.dialogs.shown.clear();
    inserer(4, ecrire(c.lignes));
    std::vector<std::string> attendu{"<695>"};
    if (!c.message.empty()) attendu.push_back(c.message);
    EXPECT_EQ(t.dialogs.messages(), attendu);
    if (!c.message.empty()) {
      EXPECT_EQ(t.dialogs.shown.back().title, "<694>");
    }
    // With a wrong note-off the cursor goes to the first one reported, row 5; otherwise it stays
    // on the insertion row.
    EXPECT_EQ(s.LigneCurseur, c.curseur);
  }
}

}  // namespace
