// The zone copy and cut of the durations grid, driven as the user does: F6
// or Ctrl+F6, a selection, Enter, the destination row, Enter and the number
// of copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/KeysFixture.h"

namespace {

using keys_test::Ligne;
namespace vk = plat::vk;

// Twenty rows: a bar line, then notes with their own durations.
std::vector<Ligne> vingtLignes() {
  std::vector<Ligne> v = {{"!", "", ""}};
  for (int r = 2; r <= 20; ++r) v.push_back({std::to_string(40 + r) + " - E3", "240", "240"});
  return v;
}

// `lignes` with `n` copies of rows premiere..derniere inserted before row `avant`.
std::vector<Ligne> avecCopies(std::vector<Ligne> lignes, int premiere, int derniere, int avant, int n) {
  const std::vector<Ligne> zone(lignes.begin() + premiere - 1, lignes.begin() + derniere);
  for (int c = 0; c < n; ++c) lignes.insert(lignes.begin() + avant - 1, zone.begin(), zone.end());
  return lignes;
}

class ZoneCopieTest : public keys_test::KeysTest {
 protected:
  ZoneCopieTest() {
    for (int n : {115, 116, 119, 120, 121, 594}) a.texts.at(static_cast<size_t>(n)) = "texte " + std::to_string(n);
  }

  // F6 (Ctrl+F6 for a cut), the zone selected, Enter; the cursor to
  // `destination`, Enter, and `copies` typed in the input box.
  void copier(int premiere, int derniere, int destination, const std::string& copies, bool couper = false) {
    toucheBas(vk::F6, couper ? vk::CtrlMask : 0);
    a.grid.selectionner(premiere, derniere);
    taper("\r");
    if (destination <= a.song.NbreLignes) {
      aller(destination, 2);
    } else {
      // The empty rows after the last one, as a click there reaches them.
      aller(a.song.NbreLignes, 2);
      a.song.LigneCurseur = destination;
    }
    t.dialogs.inputs.clear();
    t.dialogs.inputs.push_back(copies);
    taper("\r");
  }

  // The rows, without the bar numbers the bar lines get.
  std::vector<Ligne> table() const {
    std::vector<Ligne> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r)
      v.push_back({cellule(r, 1), cellule(r, 1) == "!" ? "" : cellule(r, 2), cellule(r, 3)});
    return v;
  }

  std::vector<std::string> messages(const std::string& genre) const {
    std::vector<std::string> v;
    for (const auto& m : t.dialogs.shown)
      if (m.kind == genre) v.push_back(m.text + " | " + m.title);
    return v;
  }
};

TEST_F(ZoneCopieTest, TheFirstEnterFixesTheZoneAndAsksForTheDestination) {
  charger(vingtLignes(), app::EcranDurees, 5, 2);
  toucheBas(vk::F6);
  EXPECT_TRUE(a.grid.CopieZone());
  a.grid.selectionner(7, 5);
  taper("\r");
  EXPECT_TRUE(a.gridKeys.drapeaux().ZoneChoisie);
  EXPECT_EQ(a.gridKeys.PremiereLigneSelection(), 5);
  EXPECT_EQ(a.gridKeys.DerniereLigneSelection(), 7);
  EXPECT_EQ(a.form.ctl("lblMessage1").caption, "texte 120");
  EXPECT_TRUE(a.form.ctl("lblMessage1").visible);
  EXPECT_EQ(a.form.ctl("lblMessage2").caption, "texte 121");
  EXPECT_FALSE(a.form.ctl("lblMessage2").visible);
  EXPECT_EQ(a.song.NbreLignes, 20);
}

// A zone reaching past the last row is refused, and the copy mode ends.
TEST_F(ZoneCopieTest, AZoneBeyondTheLastRowEndsTheCopyMode) {
  for (bool couper : {false, true}) {
    charger(vingtLignes(), app::EcranDurees, 5, 2);
    t.dialogs.shown.clear();
    toucheBas(vk::F6, couper ? vk::CtrlMask : 0);
    a.grid.selectionner(18, 21);
    taper("\r");
    EXPECT_EQ(messages("message"), std::vector<std::string>{couper ? "texte 119 | Cut" : "texte 119 | Copy"});
    EXPECT_FALSE(a.grid.CopieZone());
    EXPECT_FALSE(a.gridKeys.drapeaux().ZoneChoisie);
    EXPECT_FALSE(a.gridKeys.drapeaux().CouperZone);
    EXPECT_FALSE(a.form.ctl("lblMessage1").visible);
    EXPECT_EQ(table(), vingtLignes());
  }
}

TEST_F(ZoneCopieTest, PastesBeforeTheDestinationAndPlacesTheCursor) {
  struct Cas {
    const char* nom;
    int premiere, derniere, destination, copies;
    bool barreALaDestination;  // the destination row is a bar line
    bool sansDurees;           // rows 5 to 9 hold no own duration
    int curseur;
    int zoneApres;  // the zone's first row after the paste
  };
  const Cas cas[] = {
      {"after the zone", 5, 7, 10, 2, false, false, 16, 5},
      {"bar line after the block", 5, 7, 10, 2, true, false, 17, 5},
      {"no own durations", 5, 7, 10, 2, false, true, 5, 5},
      {"before the zone", 5, 7, 2, 2, false, false, 11, 11},
      {"appended", 5, 7, 21, 1, false, false, 23, 5},
      {"the row just after the zone", 5, 7, 8, 1, false, false, 11, 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<Ligne> lignes = vingtLignes();
    if (c.barreALaDestination) lignes[static_cast<size_t>(c.destination - 1)] = {"!", "", ""};
    if (c.sansDurees)
      for (int r = 5; r <= 9; ++r) lignes[static_cast<size_t>(r - 1)][1] = ",,,,,,,";
    charger(lignes, app::EcranDurees, 5, 2);
    t.dialogs.shown.clear();
    copier(c.premiere, c.derniere, c.destination, std::to_string(c.copies));
    EXPECT_EQ(table(), avecCopies(lignes, c.premiere, c.derniere, c.destination, c.copies));
    const int32_t n = 20 + 3 * c.copies;
    EXPECT_EQ(a.song.NbreLignes, n);
    EXPECT_EQ(cellule(n, 0), std::to_string(n));
    EXPECT_EQ(a.song.LigneCurseur, c.curseur);
    EXPECT_EQ(a.gridKeys.PremiereLigneSelection(), c.zoneApres);
    EXPECT_EQ(a.portDurees.zone.LigneDureeBlocNotes, c.destination + 3 * c.copies - 1);
    EXPECT_TRUE(a.song.Modifie);
    EXPECT_FALSE(a.grid.CopieZone());
    EXPECT_FALSE(a.gridKeys.drapeaux().ZoneChoisie);
    EXPECT_EQ(messages("input"), std::vector<std::string>{"texte 116 | Copy"});
    EXPECT_FALSE(a.form.ctl("lblMessage1").visible);
    // One step back brings the table back.
    a.grid.mnuArriere_Click();
    EXPECT_EQ(table(), lignes);
  }
}

TEST_F(ZoneCopieTest, RefusedDestinationsAndCountsChangeNothing) {
  struct Cas {
    const char* nom;
    int destination;
    std::string copies;
    bool couper;
    std::vector<std::string> messages;
    bool demande;  // the number of copies was asked
  };
  const Cas cas[] = {
      {"the zone's first row", 5, "2", false, {"texte 594 | Copy"}, false},
      {"the zone's last row", 7, "2", false, {"texte 594 | Copy"}, false},
      {"inside the zone, cut", 6, "2", true, {"texte 594 | Cut"}, false},
      {"past the row after the last", 22, "2", false, {"texte 115 | Copy"}, false},
      {"cancelled", 10, "", false, {}, true},
      {"zero", 10, "0", false, {}, true},
      {"not whole", 10, "1.5", false, {}, true},
      {"too many", 10, "40000", false, {"Nombre > 32.000   Interdit ! | Copy"}, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(vingtLignes(), app::EcranDurees, 5, 2);
    t.dialogs.shown.clear();
    copier(5, 7, c.destination, c.copies, c.couper);
    EXPECT_EQ(table(), vingtLignes());
    EXPECT_EQ(messages("message"), c.messages);
    EXPECT_EQ(messages("input").size(), c.demande ? 1u : 0u);
    EXPECT_FALSE(a.song.Modifie);
    // The copy mode is over; F5 asks again before deleting.
    EXPECT_FALSE(a.grid.CopieZone());
    EXPECT_FALSE(a.gridKeys.drapeaux().CouperZone);
    EXPECT_FALSE(a.form.ctl("lblMessage1").visible);
  }
}

TEST_F(ZoneCopieTest, ACutMovesTheZoneAndOneStepBackRestoresIt) {
  struct Cas {
    int destination;
    std::vector<int> ordre;  // the rows of the table before, in their new order
  };
  const Cas cas[] = {
      {10, {1, 2, 3, 4, 8, 9, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {4, {1, 2, 3, 5, 6, 7, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.destination);
    const std::vector<Ligne> avant = vingtLignes();
    charger(avant, app::EcranDurees, 5, 2);
    t.dialogs.shown.clear();
    copier(5, 7, c.destination, "1", true);
    std::vector<Ligne> attendu;
    for (int r : c.ordre) attendu.push_back(avant[static_cast<size_t>(r - 1)]);
    EXPECT_EQ(table(), attendu);
    EXPECT_EQ(cellule(21, 1), "");
    // No question before the source rows went; the input box says "Copy".
    EXPECT_EQ(messages("message"), std::vector<std::string>{});
    EXPECT_EQ(messages("input"), std::vector<std::string>{"texte 116 | Copy"});
    EXPECT_FALSE(a.gridKeys.drapeaux().CouperZone);
    EXPECT_TRUE(a.song.Modifie);
    a.grid.mnuArriere_Click();
    EXPECT_EQ(table(), avant);
  }
}

TEST_F(ZoneCopieTest, TheTrillsRequestPastesWithoutAnInputBox) {
  charger(vingtLignes(), app::EcranDurees, 5, 2);
  t.dialogs.shown.clear();
  durations::ZoneCopie& zone = a.portDurees.zone;
  a.gridKeys.choisirLignes(5, 6);
  a.gridKeys.setZoneChoisie(true);
  a.grid.setCopieZone(true);
  a.song.LigneCurseur = 7;
  zone.DemandeTrille = "3Trille";
  a.portDurees.touchesDurees.entree();  // Enter, as the trill hands it to the zone copy
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(table(), avecCopies(vingtLignes(), 5, 6, 7, 3));
  EXPECT_EQ(a.song.LigneCurseur, 13);
}

TEST_F(ZoneCopieTest, APasteOfSeveralCapacityStepsKeepsEveryRow) {
  charger(vingtLignes(), app::EcranDurees, 5, 2);
  const int avant = a.song.table.upperRow();
  // 20 rows pasted 5,000 times: 100,000 rows more, past several steps of the table.
  copier(1, 20, 21, "5000");
  const int32_t n = 20 + 20 * 5000;
  ASSERT_EQ(a.song.NbreLignes, n);
  EXPECT_GE(a.song.table.upperRow(), n);
  EXPECT_GT(a.song.table.upperRow(), avant);
  EXPECT_LE(n, a.song.PaliersCapacite * tl::TableGrille::kStep - 3000);
  const std::vector<Ligne> lignes = vingtLignes();
  for (int32_t r : {21, 40, 41, 50020, 99999, n}) {
    const Ligne& l = lignes[static_cast<size_t>((r - 1) % 20)];
    EXPECT_EQ(cellule(r, 1), l[0]) << r;
    EXPECT_EQ(cellule(r, 2), l[1]) << r;
    EXPECT_EQ(cellule(r, 0), std::to_string(r)) << r;
  }
}

// Ctrl+F6 then Esc: the cut is given up, and F5 asks before deleting.
TEST_F(ZoneCopieTest, ACutGivenUpWithEscLeavesF5Asking) {
  charger(vingtLignes(), app::EcranDurees, 5, 2);
  toucheBas(vk::F6, vk::CtrlMask);
  EXPECT_TRUE(a.gridKeys.drapeaux().CouperZone);
  taper("\x1b");
  EXPECT_FALSE(a.grid.CopieZone());
  t.dialogs.shown.clear();
  t.dialogs.answers.push_back(plat::Answer::Cancel);
  toucheHaut(vk::F5);
  EXPECT_EQ(t.dialogs.messages().size(), 1u);
  EXPECT_EQ(table(), vingtLignes());
}

}  // namespace
