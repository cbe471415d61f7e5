// The zone copy and cut of the velocities grid, driven as the user does: F6
// or Ctrl+F6, a selection, Enter, the destination row, Enter and the number
// of copies. Row references (note-offs, marks, the route's phrase starts)
// must name the same rows afterwards.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/App.h"
#include "grid/GridKeys.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"

namespace {

namespace vk = plat::vk;

using velo_test::Rangee;

// The Note column holds the row's original number, so that moved rows can be told.

std::vector<Rangee> lignes(int n) {
  std::vector<Rangee> v;
  for (int r = 1; r <= n; ++r) v.push_back({"1", "FM", std::to_string(r), "0", "240", "0", "0"});
  return v;
}
// Row `ligne` (from 1) made the note-off of row `noteOn`.
void noteOff(std::vector<Rangee>& v, int ligne, int noteOn) {
  v[static_cast<size_t>(ligne - 1)][1] = std::to_string(noteOn);
  v[static_cast<size_t>(ligne - 1)][4] = "0";
}

// The original numbers `premiere`..`derniere` copied `copies` times before `avant`.
std::vector<std::string> ordreApres(int total, int premiere, int derniere, int avant, int copies) {
  std::vector<std::string> v;
  for (int r = 1; r <= total; ++r) v.push_back(std::to_string(r));
  std::vector<std::string> zone(v.begin() + premiere - 1, v.begin() + derniere);
  for (int c = 0; c < copies; ++c) v.insert(v.begin() + avant - 1, zone.begin(), zone.end());
  return v;
}

class ZoneVeloTest : public ::testing::Test {
 protected:
  testing_support::TestApp t;
  app::App& a = *t;
  grid::WorkGrid& g = a.grid;
  tl::Song& s = a.song;

  ZoneVeloTest() {
    t.startUp();
    for (int n : {106, 111, 112, 113, 114, 115, 116, 117, 208, 594, 699, 1047})
      a.texts.at(static_cast<size_t>(n)) = "<" + std::to_string(n) + ">";
  }

  void charger(const std::vector<Rangee>& rows, int32_t ligne = 1) {
    velo_test::remplirTableVelocites(a, rows);
    s.NbreParcours = 0;
    aller(ligne);
    g.Fg2(0).SetFocus();
    a.form.setFocus("Fg2", 0);
    s.Modifie = false;
    t.dialogs.shown.clear();
  }

  void aller(int32_t ligne) {
    s.ColonneCurseur = 6;
    if (ligne > s.NbreLignes) {
      // The empty row after the last one, as a click there reaches it.
      aller(s.NbreLignes);
      s.LigneCurseur = ligne;
      return;
    }
    s.LigneCurseur = ligne;
    g.selectionnerLigne(ligne);
    g.Positionner(int32_t(ligne));
    ASSERT_EQ(s.LigneCurseur, ligne);
  }
  void entree() { a.gridKeys.Fg2KeyPress(0, 13); }

  // F6 (Ctrl+F6 for a cut), the zone selected, Enter; the cursor to
  // `destination`, Enter, `copies` typed in the input box and `reponses`
  // given to the message boxes.
  void copier(int32_t ancre, int32_t bout, int32_t destination, const std::string& copies, bool couper = false,
              std::vector<plat::Answer> reponses = {}) {
    a.gridKeys.Fg2KeyDown(0, vk::F6, couper ? vk::CtrlMask : 0);
    ASSERT_TRUE(g.CopieZone());
    g.selectionner(ancre, bout);
    entree();
    if (!g.CopieZone()) return;  // the zone was refused
    aller(destination);
    t.dialogs.inputs.assign({copies});
    t.dialogs.answers.assign(reponses.begin(), reponses.end());
    entree();
  }

  std::vector<std::string> colonne(int c) const {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) v.push_back(s.table.get(r, c));
    return v;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> v;
    for (const auto& m : t.dialogs.shown)
      if (m.kind == "message") v.push_back(m.text + " | " + m.title);
    return v;
  }
  void finDuMode() {
    EXPECT_FALSE(g.CopieZone());
    EXPECT_FALSE(a.velocites.etat.ZoneFixee);
    EXPECT_FALSE(a.gridKeys.drapeaux().CouperZone);
  }
};

TEST_F(ZoneVeloTest, TheFirstEnterFixesTheZoneFromEitherEnd) {
  charger(lignes(20), 5);
  a.gridKeys.Fg2KeyDown(0, vk::F6, 0);
  g.selectionner(13, 10);
  entree();
  EXPECT_TRUE(a.velocites.etat.ZoneFixee);
  EXPECT_TRUE(g.CopieZone());
  EXPECT_EQ(a.gridKeys.PremiereLigneSelection(), 10);
  EXPECT_EQ(a.gridKeys.DerniereLigneSelection(), 13);
  EXPECT_EQ(a.form.ctl("lblMessage1").caption, "<113>\n<114>");
  EXPECT_EQ(s.NbreLignes, 20);
}

TEST_F(ZoneVeloTest, CopiesLandBeforeTheDestinationAndNoteOffsFollow) {
  struct Cas {
    const char* nom;
    int total, premiere, derniere, destination, copies;
    std::vector<std::array<int, 2>> noteOffs;  // (row, note-on) before the copy
    std::vector<std::array<int, 2>> attendus;  // (row, Fct) after it
    int curseur, zoneApres;
  };
  const Cas cas[] = {
      {"zone 10-13 to 30 twice", 40, 10, 13, 30, 2, {{40, 31}, {12, 11}}, {{48, 39}, {12, 11}, {32, 31}, {36, 35}}, 38, 10},
      {"before the zone", 20, 10, 13, 5, 1, {{12, 11}, {20, 3}}, {{7, 6}, {16, 15}, {24, 3}}, 9, 14},
      {"appended after the last row", 20, 10, 13, 21, 1, {{13, 10}}, {{13, 10}, {24, 21}}, 20 + 4, 10},
      {"40 rows at 100 of 300", 300, 200, 239, 100, 1, {{239, 200}, {250, 120}}, {{139, 100}, {279, 240}, {290, 160}}, 140, 240},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<Rangee> v = lignes(c.total);
    for (const auto& [r, on] : c.noteOffs) noteOff(v, r, on);
    charger(v, 1);
    copier(c.premiere, c.derniere, c.destination, std::to_string(c.copies));
    const int n = (c.derniere - c.premiere + 1) * c.copies;
    EXPECT_EQ(s.NbreLignes, c.total + n);
    EXPECT_EQ(colonne(3), ordreApres(c.total, c.premiere, c.derniere, c.destination, c.copies));
    std::vector<std::string> numeros;
    for (int r = 1; r <= s.NbreLignes; ++r) numeros.push_back(std::to_string(r));
    EXPECT_EQ(colonne(0), numeros);
    for (const auto& [r, fct] : c.attendus) EXPECT_EQ(s.table.get(r, 2), std::to_string(fct)) << "row " << r;
    EXPECT_EQ(s.LigneCurseur, c.curseur);
    EXPECT_EQ(a.gridKeys.PremiereLigneSelection(), c.zoneApres);
    EXPECT_TRUE(s.Modifie);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finDuMode();
  }
}

// Marks that hold row numbers and the route's phrase starts name the same
// rows after the copy; the zone's marks go with its copies.
TEST_F(ZoneVeloTest, MarksAndPhraseStartsFollowTheRows) {
  charger(lignes(40), 1);
  s.MarquesLigne[5] = "5u";
  s.MarquesLigne[6] = "pg!31?";
  s.MarquesLigne[11] = "pg";
  s.MarquesLigne[35] = "33f";
  s.NbreParcours = 3;
  s.DebutPhrases.assign(2001, 0);
  s.DebutPhrases[1] = 1;
  s.DebutPhrases[2] = 30;
  s.DebutPhrases[3] = 35;
  copier(10, 13, 30, "2");
  EXPECT_EQ(s.MarquesLigne[5], "5u");
  EXPECT_EQ(s.MarquesLigne[6], "pg!39?");
  EXPECT_EQ(s.MarquesLigne[11], "pg");
  EXPECT_EQ(s.MarquesLigne[31], "pg");
  EXPECT_EQ(s.MarquesLigne[35], "pg");
  EXPECT_EQ(s.MarquesLigne[43], "41f");
  EXPECT_EQ((std::vector<int32_t>{s.DebutPhrases[1], s.DebutPhrases[2], s.DebutPhrases[3]}),
            (std::vector<int32_t>{1, 38, 43}));
}

// A large copy grows the table by capacity steps before any row moves, and
// leaves room after it.
TEST_F(ZoneVeloTest, ALargeCopyGrowsTheTableFirst) {
  charger(lignes(300), 1);
  const int paliersAvant = s.PaliersCapacite;
  copier(200, 239, 100, "500");
  EXPECT_EQ(s.NbreLignes, 300 + 40 * 500);
  EXPECT_GT(s.PaliersCapacite, paliersAvant);
  EXPECT_GE(s.table.upperRow(), s.NbreLignes + 3000);
  EXPECT_GE(s.MarquesLigne.size(), static_cast<size_t>(s.NbreLignes) + 1);
  EXPECT_EQ(s.table.get(100, 3), "200");
  EXPECT_EQ(s.table.get(100 + 40 * 500 - 1, 3), "239");
  EXPECT_EQ(s.table.get(100 + 40 * 500, 3), "100");
  EXPECT_EQ(s.table.get(s.NbreLignes, 3), "300");
}

TEST_F(ZoneVeloTest, RefusalsChangeNothingAndEndTheCopyMode) {
  struct Cas {
    const char* nom;
    int ancre, bout, destination;
    std::string copies;
    bool couper;
    std::vector<std::string> messages;
  };
  const Cas cas[] = {
      {"zone past the last row", 18, 21, 5, "1", false, {"<111> | Copy"}},
      {"zone past the last row, cut", 18, 21, 5, "1", true, {"<111> | Cut"}},
      {"destination past the row after the last", 10, 13, 22, "1", false, {"<115> | Copy"}},
      {"destination inside the zone", 10, 13, 12, "1", true, {"<594> | Cut"}},
      {"empty count", 10, 13, 5, "", false, {}},
      {"count 0", 10, 13, 5, "0", false, {}},
      {"count not a number", 10, 13, 5, "deux", false, {"<117> | "}},
      {"count not whole", 10, 13, 5, "2.5", false, {"<117> | "}},
      {"count below 0", 10, 13, 5, "-3", true, {"<117> | "}},
      {"count too large", 10, 13, 5, "40000", false, {"<106> | Copy"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<Rangee> v = lignes(20);
    noteOff(v, 15, 11);
    charger(v, 1);
    s.MarquesLigne[12] = "14f";
    copier(c.ancre, c.bout, c.destination, c.copies, c.couper);
    EXPECT_EQ(messages(), c.messages);
    EXPECT_EQ(s.NbreLignes, 20);
    EXPECT_EQ(colonne(3), ordreApres(20, 1, 1, 1, 0));
    EXPECT_EQ(s.table.get(15, 2), "11");
    EXPECT_EQ(s.MarquesLigne[12], "14f");
    EXPECT_FALSE(s.Modifie);
    EXPECT_EQ(a.form.ctl("lblMessage1").caption, "<208>");
    finDuMode();
  }
}

// A note-off copied without its note-on is reported with its bar; the cursor
// then stays on the copies.
TEST_F(ZoneVeloTest, NoteOffsWithoutTheirNoteOnAreReported) {
  std::vector<Rangee> v = lignes(20);
  // Bar lines: the copy numbers them ("bar / bars").
  v[2] = {"1", "F1E", "", "", "0", "0", "0"};
  v[7] = {"1", "F1E", "", "", "0", "0", "0"};
  noteOff(v, 11, 6);   // note-on before the zone
  noteOff(v, 12, 10);  // note-on inside it
  charger(v, 1);
  copier(10, 13, 16, "1");
  EXPECT_EQ(messages(), std::vector<std::string>{"<112>2/2<1047> | "});
  EXPECT_EQ(s.table.get(17, 2), "12");  // kept at its distance to the copy's first row
  EXPECT_EQ(s.table.get(18, 2), "16");
  EXPECT_EQ(s.LigneCurseur, 16);
}

// A zone that begins inside an older arpeggio: the copies of that arpeggio's
// rows with a duration carry no marks; the zone keeps its own.
TEST_F(ZoneVeloTest, AnArpeggioCutByTheZoneLosesItsMarksInTheCopies) {
  std::vector<Rangee> v = lignes(20);
  v[9][4] = "0";  // row 10: a spread note without a duration
  charger(v, 1);
  s.MarquesLigne[8] = "db";
  s.MarquesLigne[9] = "b";
  s.MarquesLigne[10] = "b";
  s.MarquesLigne[11] = "fb";
  s.MarquesLigne[13] = "x";
  copier(10, 13, 16, "1");
  EXPECT_EQ((std::vector<std::string>(s.MarquesLigne.begin() + 16, s.MarquesLigne.begin() + 20)),
            (std::vector<std::string>{"b", "", "", "x"}));
  EXPECT_EQ((std::vector<std::string>(s.MarquesLigne.begin() + 8, s.MarquesLigne.begin() + 14)),
            (std::vector<std::string>{"db", "b", "b", "fb", "", "x"}));
  EXPECT_EQ(s.table.get(11, 5), "240");
  EXPECT_EQ(s.table.get(17, 5), "240");
}

TEST_F(ZoneVeloTest, EscGivesUpACut) {
  charger(lignes(20), 1);
  a.gridKeys.Fg2KeyDown(0, vk::F6, vk::CtrlMask);
  EXPECT_TRUE(a.gridKeys.drapeaux().CouperZone);
  a.gridKeys.Fg2KeyPress(0, 27);
  finDuMode();
}

// The cut copies first, moves marks and phrase starts for the copy, then
// deletes the zone through F5: every reference names its row again.
TEST_F(ZoneVeloTest, ACutMovesTheZone) {
  struct Cas {
    const char* nom;
    plat::Answer reponse;
    std::vector<std::string> ordre;
  };
  std::vector<std::string> coupe = ordreApres(40, 10, 13, 30, 1);
  coupe.erase(coupe.begin() + 9, coupe.begin() + 13);
  const Cas cas[] = {
      {"Yes", plat::Answer::Yes, coupe},
      {"No: the copies stay", plat::Answer::No, ordreApres(40, 10, 13, 30, 1)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<Rangee> v = lignes(40);
    noteOff(v, 40, 31);
    noteOff(v, 12, 11);
    charger(v, 1);
    s.MarquesLigne[5] = "pg!31?";
    s.NbreParcours = 2;
    s.DebutPhrases.assign(2001, 0);
    s.DebutPhrases[1] = 1;
    s.DebutPhrases[2] = 30;
    copier(10, 13, 30, "1", true, {c.reponse});
    EXPECT_EQ(colonne(3), c.ordre);
    // Whichever way, the references name the rows that were rows 31 and 30.
    const bool oui = c.reponse == plat::Answer::Yes;
    const int32_t ligne31 = oui ? 31 : 35;
    EXPECT_EQ(s.table.get(ligne31, 3), "31");
    EXPECT_EQ(s.table.get(oui ? 40 : 44, 2), std::to_string(ligne31));
    EXPECT_EQ(s.MarquesLigne[5], "pg!" + std::to_string(ligne31) + "?");
    EXPECT_EQ(s.DebutPhrases[2], ligne31 - 1);
    EXPECT_EQ(s.table.get(oui ? 28 : 32, 2), oui ? "27" : "31");  // the moved zone's own note-off
    EXPECT_EQ(s.LigneCurseur, oui ? 10 : 34);
    finDuMode();
  }
}

}  // namespace
