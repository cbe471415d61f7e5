// Undo and redo through the menu entries "En arrière" and "En avant": the
// ring of four snapshots taken when the grid is repositioned.
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <random>

#include "durations/BarNumbering.h"
#include "durations/FichierDurees.h"
#include "grid/GridFixture.h"
#include "grid/GridKeys.h"
#include "platform/Keys.h"
#include "support/TestApp.h"
#include "velocities/FichierWek.h"

namespace {

using grid_fixture::GrilleTest;

class AnnulerTest : public GrilleTest {
 protected:
  bool arriere() const { return app.form.findMenu("mnuArriere")->enabled; }
  bool avant() const { return app.form.findMenu("mnuAvant")->enabled; }
  std::string c2(int r) const { return app.song.table.get(r, 2); }
  void modifier(int r, const std::string& v) {
    app.song.table.set(r, 2, v);
    positionner(r);
  }
};

TEST_F(AnnulerTest, ThreeStepsBackAndForward) {
  durees(grid_fixture::notes(20));
  positionner(5);
  modifier(3, "e1");
  modifier(4, "e2");
  modifier(5, "e3");
  modifier(6, "e4");
  EXPECT_TRUE(arriere());
  EXPECT_FALSE(avant());
  for (int k = 0; k < 3; ++k) app.menuClick("mnuArriere");
  EXPECT_EQ(c2(3), "e1");
  EXPECT_EQ(c2(4), "240");
  EXPECT_EQ(c2(6), "240");
  EXPECT_EQ(app.song.LigneCurseur, 3);
  EXPECT_FALSE(arriere());
  EXPECT_TRUE(avant());
  for (int k = 0; k < 3; ++k) app.menuClick("mnuAvant");
  EXPECT_EQ(c2(3), "e1");
  EXPECT_EQ(c2(6), "e4");
  EXPECT_FALSE(avant());
  EXPECT_TRUE(arriere());
}

// Hundreds of edits on a longer table: the rows copied for snapshots the
// ring has let go are dropped, and the states it still holds come back whole.
TEST_F(AnnulerTest, ManyEditsDropTheRowsOfForgottenStatesAndKeepTheOthers) {
  constexpr int kLignes = 2000, kEditions = 300;
  durees(grid_fixture::notes(kLignes));
  positionner(5);
  auto ligne = [](int k) { return 1 + (k * 677) % kLignes; };  // no row twice
  for (int k = 0; k < kEditions; ++k) {
    modifier(ligne(k), "e" + std::to_string(k));
    if (k < 3) continue;
    // Three steps back and forth after each edit: every state the ring
    // holds is read back, whatever was dropped since.
    for (int retour = 1; retour <= 3; ++retour) {
      app.menuClick("mnuArriere");
      ASSERT_EQ(c2(ligne(k - retour + 1)), "240") << "edit " << k << ", back " << retour;
      ASSERT_EQ(c2(ligne(k - retour)), "e" + std::to_string(k - retour)) << "edit " << k << ", back " << retour;
    }
    for (int k2 = 0; k2 < 3; ++k2) app.menuClick("mnuAvant");
    ASSERT_EQ(c2(ligne(k)), "e" + std::to_string(k)) << "edit " << k;
  }
  // The table in one block, a few more per snapshot the ring holds: far
  // fewer than one per edit.
  EXPECT_LT(g.blocsAnnuler(), 200u);
  for (int retour = 1; retour <= 3; ++retour) {
    app.menuClick("mnuArriere");
    SCOPED_TRACE(retour);
    // Column 2 as the edits before the last `retour` left it.
    std::vector<std::string> attendu(kLignes + 1, "240");
    for (int k = 0; k < kEditions - retour; ++k) attendu[static_cast<size_t>(ligne(k))] = "e" + std::to_string(k);
    for (int r = 1; r <= kLignes; ++r) ASSERT_EQ(c2(r), attendu[static_cast<size_t>(r)]) << "row " << r;
  }
}

TEST_F(AnnulerTest, RepositionWithoutChangeTakesNoSnapshot) {
  durees(grid_fixture::notes(20));
  positionner(5);
  modifier(3, "e1");
  const int32_t num = g.NumInstantane(), dernier = g.DernierInstantane();
  positionner(7);
  positionner(2);
  EXPECT_EQ(g.NumInstantane(), num);
  EXPECT_EQ(g.DernierInstantane(), dernier);
}

TEST_F(AnnulerTest, EveryWayOfWritingTheTableIsSeen) {
  durees(grid_fixture::notes(20));
  positionner(5);
  const int32_t num = g.NumInstantane();
  app.song.table.cell(9, 1) = "direct";
  positionner(5);
  EXPECT_EQ(g.NumInstantane(), num + 1);
  app.song.NbreLignes = 19;  // the row count alone
  positionner(5);
  EXPECT_EQ(g.NumInstantane(), num + 2);
  tl::Song autre = app.song;  // a copy swapped in keeps its content
  autre.table.set(2, 2, "other");
  app.song = autre;
  positionner(5);
  EXPECT_EQ(g.NumInstantane(), num + 3);
}

TEST_F(AnnulerTest, BackAtTheFirstSnapshotRestoresNothing) {
  durees(grid_fixture::notes(20));
  positionner(5);
  app.song.table.set(3, 2, "unsaved");
  app.menuClick("mnuArriere");
  EXPECT_EQ(g.NumInstantane(), 1);
  EXPECT_FALSE(arriere());
  EXPECT_EQ(c2(3), "unsaved");
}

TEST_F(AnnulerTest, AnEditAfterUndoDropsTheStatesAhead) {
  durees(grid_fixture::notes(20));
  positionner(5);
  modifier(3, "e1");
  modifier(4, "e2");
  app.menuClick("mnuArriere");
  EXPECT_TRUE(avant());
  modifier(8, "e3");
  EXPECT_FALSE(avant());
  app.menuClick("mnuAvant");
  EXPECT_EQ(c2(4), "240");
  EXPECT_EQ(c2(8), "e3");
}

TEST_F(AnnulerTest, VelocitiesMarkListChangeAloneTakesASnapshot) {
  durees({{"1", "FM", "60"}, {"1", "FM", "62"}}, app::EcranVelocites);
  app.song.MarquesLigne.assign(3, "");
  positionner(1);
  const int32_t num = g.NumInstantane();
  app.song.MarquesLigne[2] = "*";
  positionner(1);
  EXPECT_EQ(g.NumInstantane(), num + 1);
  app.menuClick("mnuArriere");
  EXPECT_EQ(app.song.MarquesLigne[2], "");
}

// The velocities screen's marks through the ring: a snapshot taken while
// the marks are unchanged, marks written alone, marks read through a
// writable reference without a change (no snapshot), and undo and redo
// over all of them.
TEST_F(AnnulerTest, VelocitiesMarksComeBackAsTheyWereTaken) {
  durees({{"1", "FM", "60"}, {"1", "FM", "62"}, {"1", "FM", "64"}, {"1", "FM", "65"}}, app::EcranVelocites);
  tl::Song& s = app.song;
  s.MarquesLigne.assign(6, "");
  positionner(1);
  struct Pas {
    const char* quoi;
    std::function<void()> faire;
    bool instantane;  // the move after it takes a snapshot
  };
  const std::vector<Pas> pas = {
      {"a cell, the marks unchanged", [&] { s.table.set(2, 3, "70"); }, true},
      {"a mark", [&] { s.MarquesLigne[2] = "*"; }, true},
      {"a mark read through a writable reference", [&] { (void)std::string(s.MarquesLigne[3]); }, false},
      {"another mark and a cell", [&] { s.MarquesLigne[4] = "3dh"; s.table.set(1, 3, "71"); }, true},
  };
  std::vector<std::pair<std::vector<std::string>, std::string>> etats;  // marks, cell (2, 3)
  auto lire = [&] {
    return std::make_pair(std::vector<std::string>(s.MarquesLigne.begin(), s.MarquesLigne.begin() + 5),
                          s.table.get(2, 3));
  };
  etats.push_back(lire());
  for (const Pas& p : pas) {
    SCOPED_TRACE(p.quoi);
    const int32_t num = g.NumInstantane();
    p.faire();
    positionner(2);
    EXPECT_EQ(g.NumInstantane(), num + (p.instantane ? 1 : 0));
    if (p.instantane) etats.push_back(lire());
  }
  // Back to the first state, then forward again.
  for (size_t k = etats.size() - 1; k-- > 0;) {
    app.menuClick("mnuArriere");
    EXPECT_EQ(lire(), etats[k]) << "back to state " << k;
  }
  for (size_t k = 1; k < etats.size(); ++k) {
    app.menuClick("mnuAvant");
    EXPECT_EQ(lire(), etats[k]) << "forward to state " << k;
  }
  // The second mark list follows the marks shown.
  positionner(3);
  EXPECT_EQ(app.velocites.etat.MarquesLigne2[4], "3dh");
}

TEST_F(AnnulerTest, UndoNeverReachesAnotherSongsSnapshots) {
  durees(grid_fixture::notes(20));
  positionner(5);
  modifier(3, "old1");
  modifier(4, "old2");
  // Another file is opened: a new table, the ring restarted.
  remplir(grid_fixture::notes(8));
  g.reinitialiserAnnuler();
  positionner(2);
  EXPECT_EQ(g.NumInstantane(), 1);
  EXPECT_EQ(g.DernierInstantane(), 1);
  app.menuClick("mnuArriere");
  EXPECT_FALSE(arriere());
  EXPECT_EQ(c2(3), "240");
  EXPECT_EQ(app.song.NbreLignes, 8);

  // A screen set-up rebuilding the ring restarts the counters too.
  modifier(3, "new");
  g.creerAnneau(4);
  EXPECT_EQ(g.NumInstantane(), 0);
  EXPECT_EQ(g.DernierInstantane(), 0);
}

TEST_F(AnnulerTest, UndoPutsBackTheRowCountOfItsSnapshot) {
  durees(grid_fixture::notes(20));
  positionner(5);
  const std::string ligne5 = app.song.table.get(5, 1);
  app.song.LigneCurseur = 5;
  g.Inserer();
  app.song.table.set(5, 1, "inserted");
  positionner(5);
  EXPECT_EQ(app.song.NbreLignes, 21);
  app.menuClick("mnuArriere");
  EXPECT_EQ(app.song.NbreLignes, 20);
  EXPECT_EQ(app.song.table.get(5, 1), ligne5);
  EXPECT_EQ(app.song.table.get(21, 1), "");
  app.menuClick("mnuAvant");
  EXPECT_EQ(app.song.NbreLignes, 21);
  EXPECT_EQ(app.song.table.get(5, 1), "inserted");
  EXPECT_EQ(app.song.table.get(6, 1), ligne5);
  EXPECT_TRUE(app.song.Modifie);
}

TEST_F(AnnulerTest, TheWayBackForgetsTheSongLeft) {
  durees(grid_fixture::notes(20));
  positionner(5);
  modifier(3, "old1");
  modifier(4, "old2");
  app.MenuEcran1_Click();
  ASSERT_EQ(app.screen.EcranCourant, app::EcranDepart);
  EXPECT_FALSE(arriere());
  EXPECT_FALSE(avant());
  // A new song on the durations screen: its first state is the oldest one.
  app.screen.set(app::EcranDurees);
  remplir(grid_fixture::notes(8));
  positionner(2);
  app.menuClick("mnuArriere");
  EXPECT_EQ(app.song.NbreLignes, 8);
  EXPECT_EQ(c2(3), "240");
  EXPECT_FALSE(arriere());
}

TEST_F(AnnulerTest, ASnapshotIsOnlyRestoredIntoATableOfItsOwnLayout) {
  durees(grid_fixture::notes(20));
  positionner(5);
  modifier(3, "dur1");
  modifier(4, "dur2");
  // The velocities screen over another table while the ring still holds
  // the durations snapshots.
  app.screen.set(app::EcranVelocites);
  app.song.table.setColumns(8);
  remplir(grid_fixture::notes(6));
  app.song.table.set(2, 5, "480");
  app.song.MarquesLigne.assign(7, "");
  positionner(2);
  const int32_t num = g.NumInstantane();
  app.menuClick("mnuArriere");
  EXPECT_EQ(g.NumInstantane(), num);
  EXPECT_FALSE(arriere());
  EXPECT_EQ(app.song.NbreLignes, 6);
  EXPECT_EQ(app.song.table.get(2, 5), "480");
  EXPECT_EQ(c2(3), "240");
  EXPECT_FALSE(app.song.Modifie);
}

// What undo and redo give back, against the table as it was when each
// snapshot was taken: on both layouts, through edits that change the row
// count, the row numbers, the table's columns or the table itself, and more
// snapshots than the ring holds.
TEST_F(AnnulerTest, EachStateComesBackAsItWasTaken) {
  struct Disposition {
    const char* nom;
    int ecran;
    int largeur;  // columns 1..largeur are kept
  };
  for (const Disposition& d : {Disposition{"durations", app::EcranDurees, 3},
                               Disposition{"velocities", app::EcranVelocites, 7}}) {
    SCOPED_TRACE(d.nom);
    app.song.table.create(15000, 5);  // the smallest table the loaders keep
    durees(grid_fixture::notes(300), d.ecran);
    tl::Song& s = app.song;
    int restaures = 0;
    if (d.ecran == app::EcranVelocites) {
      s.table.setColumns(8);
      s.MarquesLigne.assign(400, "");
    }
    positionner(5);
    struct Etat {
      int32_t lignes = 0;
      std::vector<std::vector<std::string>> cellules;  // [row - 1][column - 1]
    };
    std::map<int32_t, Etat> pris;
    auto lire = [&] {
      Etat e;
      e.lignes = s.NbreLignes;
      for (int32_t r = 1; r <= s.NbreLignes; ++r) {
        e.cellules.emplace_back();
        for (int c = 1; c <= d.largeur; ++c) e.cellules.back().push_back(s.table.get(r, c));
      }
      return e;
    };
    pris[g.NumInstantane()] = lire();
    uint32_t graine = 17;
    auto hasard = [&](int n) {
      graine = graine * 1103515245u + 12345u;
      return static_cast<int>((graine >> 16) % static_cast<uint32_t>(n));
    };
    for (int pas = 0; pas < 240; ++pas) {
      const int32_t avant = s.NbreLignes;
      const int32_t num = g.NumInstantane();
      const int choix = hasard(16);
      if (choix <= 5) {
        s.table.set(1 + hasard(s.NbreLignes), 1 + hasard(d.largeur), "v" + std::to_string(pas));
      } else if (choix == 6) {
        s.LigneCurseur = 1 + hasard(s.NbreLignes);
        if (d.ecran == app::EcranDurees) g.Inserer();
        else durations::insererLigneVide(s, s.LigneCurseur);
      } else if (choix == 7 && s.NbreLignes > 2) {
        const int32_t r = 1 + hasard(s.NbreLignes);
        for (int32_t k = r; k < s.NbreLignes; ++k)
          for (int c = 1; c <= d.largeur; ++c) s.table.set(k, c, s.table.get(k + 1, c));
        for (int c = 0; c <= d.largeur; ++c) s.table.set(s.NbreLignes, c, "");
        --s.NbreLignes;
      } else if (choix == 8 && hasard(2)) {
        s.table.set(1 + hasard(s.NbreLignes), 0, "?");  // a row number spoilt
      } else if (choix == 8 && s.NbreLignes > 4) {
        // Rows taken away as F5 does (the rows below move up), or a row
        // opened with columns 1..3 alone moved (on the velocities layout,
        // columns 4..7 stay).
        const int32_t nb = 1 + hasard(3), r = 1 + hasard(s.NbreLignes - nb);
        if (hasard(2)) {
          s.table.decalerLignes(r + nb, s.NbreLignes, -nb, d.largeur);
          for (int32_t k = s.NbreLignes - nb + 1; k <= s.NbreLignes; ++k)
            for (int c = 0; c <= d.largeur; ++c) s.table.set(k, c, "");
          s.NbreLignes -= nb;
        } else {
          s.table.decalerLignes(r, s.NbreLignes, 1, 3);
          for (int c = 1; c <= 3; ++c) s.table.set(r, c, "");
          ++s.NbreLignes;
          s.table.set(s.NbreLignes, 0, std::to_string(s.NbreLignes));
        }
      } else if (choix == 9) {
        tl::Song copie = s;  // another table with the same rows
        copie.table.set(1 + hasard(copie.NbreLignes), 1, "copie" + std::to_string(pas));
        s = copie;
      } else if (choix == 10) {
        for (int k = 0; k < 3; ++k) s.table.set(1 + hasard(s.NbreLignes), 2, "w" + std::to_string(k));
      } else if (choix <= 12) {
        app.menuClick("mnuArriere");
      } else if (choix <= 14) {
        app.menuClick("mnuAvant");
      }
      // Most edits are followed by a move; the others wait for the next one
      // (or are dropped by an undo).
      if (choix <= 10 && hasard(3) != 0) positionner(1 + hasard(s.NbreLignes));
      if (g.NumInstantane() == num) continue;
      if (choix <= 10) {
        pris[g.NumInstantane()] = lire();  // a snapshot was taken
        continue;
      }
      // A state was restored: the one taken under this number.
      ++restaures;
      const Etat& attendu = pris.at(g.NumInstantane());
      ASSERT_EQ(s.NbreLignes, attendu.lignes) << "step " << pas;
      for (int32_t r = 1; r <= attendu.lignes; ++r) {
        ASSERT_EQ(s.table.get(r, 0), std::to_string(r)) << "step " << pas;
        for (int c = 1; c <= d.largeur; ++c)
          ASSERT_EQ(s.table.get(r, c), attendu.cellules[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)])
              << "step " << pas << ", row " << r << ", column " << c;
      }
      for (int32_t r = attendu.lignes + 1; r <= avant; ++r)
        for (int c = 0; c <= d.largeur; ++c) ASSERT_EQ(s.table.get(r, c), "") << "step " << pas << ", row " << r;
    }
    EXPECT_GT(g.DernierInstantane(), 8);
    EXPECT_GT(restaures, 20);
  }
}

// A second file opened from the File menu over the song in hand: undo and
// redo reach only the states of the file now shown, on both work screens.
TEST(AnnulerFichiers, ASecondFileOpenedFromTheFileMenuRestartsTheRing) {
  namespace fs = std::filesystem;
  struct Ecran {
    const char* nom;
    int tache;  // the start task that shows the screen
    const char* ouvrir;
    int largeur;
    int colonne;  // the column the edits change
  };
  // Two velocity work files of different lengths.
  auto wek = [](const fs::path& chemin, int notes) {
    velocities::FichierWek f;
    f.lignes.push_back({{"1", "F1E", "1 / 1", "0", "0", "0", "0"}, ""});
    for (int i = 0; i < notes; ++i)
      f.lignes.push_back({{"1", "FM", std::to_string(60 + i), "0", "240", "64", "0"}, ""});
    return velocities::enregistrerWek(chemin, f);
  };
  for (const Ecran& e : {Ecran{"durations", 7, "mnuOuvrirDur", 3, 2}, Ecran{"velocities", 11, "mnuOuvrirWik", 7, 6}}) {
    SCOPED_TRACE(e.nom);
    testing_support::TestApp t;
    app::App& a = *t;
    t.startUp();
    a.cmdBoutonClick(0);
    a.midiOut.MidiOutPret = true;
    const fs::path premier = t.dir.path() / (e.tache == 7 ? "premier.Dur" : "premier.Wek");
    const fs::path second = t.dir.path() / (e.tache == 7 ? "second.Dur" : "second.Wek");
    if (e.tache == 7) {
      fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "premiers_pas.Dur", premier);
      fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "notepad" / "deux_mesures.Dur", second);
    } else {
      ASSERT_TRUE(wek(premier, 12));
      ASSERT_TRUE(wek(second, 5));
    }
    a.cmdBoutonClick(e.tache);
    t.dialogs.openSaveAnswers.push_back(premier.string());
    a.menuClick("mnuFichier");
    a.menuClick(e.ouvrir);
    tl::Song& s = a.song;
    ASSERT_GT(s.NbreLignes, 4);
    // Three edits of the first file, each seen at the next reposition.
    for (int32_t r = 2; r <= 4; ++r) {
      s.table.set(r, e.colonne, "99");
      s.Modifie = true;
      a.grid.Positionner(r);
    }
    ASSERT_TRUE(a.form.findMenu("mnuArriere")->enabled);

    // The second file, the first one's changes given up.
    t.dialogs.answers.push_back(plat::Answer::No);
    t.dialogs.openSaveAnswers.push_back(second.string());
    a.menuClick("mnuFichier");
    a.menuClick(e.ouvrir);
    auto etat = [&] {
      std::vector<std::string> v;
      for (int32_t r = 1; r <= s.NbreLignes; ++r)
        for (int c = 1; c <= e.largeur; ++c) v.push_back(s.table.get(r, c));
      return v;
    };
    const int32_t lignes = s.NbreLignes;
    const std::vector<std::string> ouvert = etat();
    ASSERT_NE(lignes, 0);
    EXPECT_EQ(a.grid.NumInstantane(), 1);
    EXPECT_EQ(a.grid.DernierInstantane(), 1);
    EXPECT_FALSE(a.form.findMenu("mnuArriere")->enabled);
    EXPECT_FALSE(a.form.findMenu("mnuAvant")->enabled);
    a.menuClick("mnuArriere");
    a.menuClick("mnuAvant");
    EXPECT_EQ(s.NbreLignes, lignes);
    EXPECT_EQ(etat(), ouvert);

    // One edit of the second file: undo goes back to it as it was opened,
    // and no further.
    s.table.set(2, e.colonne, "77");
    a.grid.Positionner(2);
    for (int k = 0; k < 3; ++k) a.menuClick("mnuArriere");
    EXPECT_EQ(s.NbreLignes, lignes);
    EXPECT_EQ(etat(), ouvert);
    EXPECT_FALSE(a.form.findMenu("mnuArriere")->enabled);
  }
}

// --- Histories of edits, undos and redos on a work file as the user opens it ---

namespace vk = plat::vk;

// What a snapshot holds: columns 1..3 (durations) or 1..7 (velocities) of
// rows 1..NbreLignes, row after row, and on the velocities screen the row
// marks.
struct Etat {
  int32_t lignes = 0;
  std::vector<std::string> cellules;
  std::vector<std::string> marques;
  bool operator==(const Etat&) const = default;
};
void PrintTo(const Etat& e, std::ostream* os) {
  *os << e.lignes << " rows:";
  for (const std::string& c : e.cellules) *os << " [" << c << "]";
  if (!e.marques.empty()) *os << "; marks:";
  for (const std::string& m : e.marques) *os << " [" << m << "]";
}

// The undo history as the user may walk it: the states of the history now
// followed (an edit after some undos gives up the states that were ahead),
// and four places where state n is kept in place n mod 4 until a later state
// takes that place, whichever history the later one belongs to.
struct HistoireModele {
  std::vector<Etat> etats;  // [n - 1]: state n
  size_t courant = 0;       // the state shown, from 1
  std::array<size_t, 4> places{};

  void prendre(const Etat& e) {
    etats.resize(courant);
    etats.push_back(e);
    ++courant;
    places[courant % 4] = courant;
  }
  bool garde(size_t n) const { return n >= 1 && n <= etats.size() && places[n % 4] == n; }
  bool arriere() const { return courant >= 2 && garde(courant - 1); }
  bool avant() const { return garde(courant + 1); }
  const Etat& montre() const { return etats[courant - 1]; }
};

struct Disposition {
  const char* nom;
  bool velocites;
};

// The durations or velocities screen over a work file opened from the File
// menu after its start task; keys as the grid widget hands them on (key
// down, typed character, key up; into the cell editor while it shows), the
// Goto of F12 as the cursor move, "En arrière" and "En avant" by name.
class HistoireAnnulerTest : public ::testing::TestWithParam<Disposition> {
 protected:
  testing_support::TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;
  plat::GridControl& fg = a.grid.Fg2(0);
  const bool velo = GetParam().velocites;

  HistoireAnnulerTest() {
    t.startUp();
    a.cmdBoutonClick(0);
    a.midiOut.MidiOutPret = true;
  }

  // A work file of `mesures` groups of notes, opened. On the durations
  // screen, a track in 3/4 with no bar line between its notes (a move past
  // a bar line checks the bar and may mark it, a second snapshot inside the
  // same key, which the model could not record); on the velocities screen,
  // a bar row and three notes a bar, the middle one with a mark naming a
  // row further down (rows opened or deleted above that row change it).
  void ouvrir(int mesures) {
    const std::filesystem::path chemin = t.dir.path() / "home" / (velo ? "histoire.Wek" : "histoire.Dur");
    if (velo) {
      velocities::FichierWek f;
      for (int m = 1; m <= mesures; ++m) {
        f.lignes.push_back({{"1", "F1E", std::to_string(m) + " / " + std::to_string(m), "0", "0", "0", "0"}, ""});
        for (int n = 0; n < 3; ++n) {
          const int32_t ligne = static_cast<int32_t>(f.lignes.size()) + 1;
          f.lignes.push_back({{"1", "FM", std::to_string(60 + 2 * n), "0", "240", std::to_string(50 + m), "0"},
                              n == 1 ? "!" + std::to_string(ligne + 5) + "?" : ""});
        }
      }
      ASSERT_TRUE(velocities::enregistrerWek(chemin, f));
      a.cmdBoutonClick(11);
    } else {
      tl::Song f;
      int32_t r = 0;
      auto ligne = [&](const std::string& c1, const std::string& c2, const std::string& c3) {
        ++r;
        f.table.set(r, 1, c1);
        f.table.set(r, 2, c2);
        f.table.set(r, 3, c3);
      };
      ligne("P", "1", "");
      ligne("M", "3/4", "");
      for (int m = 1; m <= mesures; ++m)
        for (int n = 0; n < 4; ++n) ligne(std::to_string(60 + 2 * n) + " - C5", "240", "240");
      f.NbreLignes = r;
      std::ofstream(chemin, std::ios::binary) << durations::ecrireDurees(f, {});
      a.cmdBoutonClick(7);
    }
    t.dialogs.openSaveAnswers.push_back(chemin.string());
    a.menuClick("mnuFichier");
    a.menuClick(velo ? "mnuOuvrirWik" : "mnuOuvrirDur");
    ASSERT_EQ(a.screen.EcranCourant, velo ? app::EcranVelocites : app::EcranDurees);
    ASSERT_GE(s.NbreLignes, mesures * 4);
  }

  Etat lire() const {
    Etat e;
    e.lignes = s.NbreLignes;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) {
      for (int c = 1; c <= (velo ? 7 : 3); ++c) e.cellules.push_back(s.table.get(r, c));
      if (velo)
        e.marques.push_back(static_cast<size_t>(r) < s.MarquesLigne.size() ? s.MarquesLigne[static_cast<size_t>(r)]
                                                                           : std::string());
    }
    return e;
  }

  void touche(int code, int shift = 0) {
    fg.keyDown(code, shift);
    fg.keyUp(code, shift);
  }
  // A character key: the key's code, then the character it types.
  void taper(const std::string& texte) {
    for (char c : texte) {
      const int code = std::toupper(static_cast<unsigned char>(c));
      int k = static_cast<unsigned char>(c);
      if (a.form.ctl("txtEdit").visible) {
        a.gridKeys.txtEditKeyPress(k);
        a.gridKeys.txtEditKeyUp(code, 0);
      } else {
        fg.keyDown(code, 0);
        fg.keyPress(k);
        fg.keyUp(code, 0);
      }
    }
  }
  void entree() {
    if (a.form.ctl("txtEdit").visible) {
      int k = vk::Return;
      a.gridKeys.txtEditKeyPress(k);
      a.gridKeys.txtEditKeyUp(vk::Return, 0);
    } else {
      fg.keyDown(vk::Return, 0);
      fg.keyPress(vk::Return);
      fg.keyUp(vk::Return, 0);
    }
  }
  // F12 and the row typed in its box, then the arrows to column `colonne`.
  void aller(int32_t ligne, int colonne) {
    t.dialogs.inputs.push_back(std::to_string(ligne));
    touche(vk::F12);
    ASSERT_EQ(s.LigneCurseur, ligne);
    while (fg.Col() < colonne) touche(vk::Right);
    while (fg.Col() > colonne) touche(vk::Left);
    ASSERT_EQ(s.ColonneCurseur, colonne);
  }
  // A note row at or after `ligne` (column 1 a pitch, or Fct "FM").
  int32_t noteVers(int32_t ligne) const {
    for (int32_t k = 0; k < s.NbreLignes; ++k) {
      const int32_t r = 1 + (ligne - 1 + k) % s.NbreLignes;
      if (velo ? s.table.get(r, 2) == "FM" : std::isdigit(static_cast<unsigned char>(s.table.get(r, 1)[0])) != 0)
        return r;
    }
    return 0;
  }
  // The value of a note cleared with Delete: its duration, or its Velo.
  void effacer(int32_t note) {
    aller(note, velo ? 6 : 2);
    touche(vk::Delete);
  }

  bool arriere() const { return a.form.findMenu("mnuArriere")->enabled; }
  bool avant() const { return a.form.findMenu("mnuAvant")->enabled; }
};

// Edits a, b, c and d, each followed by a move; two steps back; edit e and
// a move; then back as far as the menu lets: state a is the oldest left of
// the history now followed (c and d were given up, and the state before a
// lost its slot to d).
TEST_P(HistoireAnnulerTest, BackStopsAtTheOldestStateLeftOfTheHistoryFollowed) {
  ouvrir(6);
  std::map<char, Etat> etats;
  int32_t note = 1;
  for (char quoi : std::string("abcd")) {
    note = noteVers(note + 1);
    effacer(note);
    aller(1, velo ? 6 : 2);
    etats[quoi] = lire();
  }
  ASSERT_EQ(a.grid.DernierInstantane(), 5);  // the file as opened, then a to d
  a.menuClick("mnuArriere");
  ASSERT_EQ(lire(), etats['c']);
  a.menuClick("mnuArriere");
  ASSERT_EQ(lire(), etats['b']);
  effacer(noteVers(note + 1));
  aller(1, velo ? 6 : 2);
  etats['e'] = lire();
  ASSERT_NE(etats['e'], etats['b']);
  EXPECT_TRUE(arriere());
  EXPECT_FALSE(avant());

  // Each click, the state it shows and the entries enabled then.
  struct Clic {
    const char* entree;
    char etat;
    bool arriere, avant;
  };
  const Clic clics[] = {
      {"mnuArriere", 'b', true, true},
      {"mnuArriere", 'a', false, true},
      {"mnuArriere", 'a', false, true},  // greyed: a click that reached it anyway changes nothing
      {"mnuAvant", 'b', true, true},
      {"mnuAvant", 'e', true, false},
  };
  for (const Clic& c : clics) {
    SCOPED_TRACE(std::string(c.entree) + " to " + c.etat);
    a.menuClick(c.entree);
    EXPECT_EQ(lire(), etats[c.etat]);
    EXPECT_EQ(arriere(), c.arriere);
    EXPECT_EQ(avant(), c.avant);
  }
}

// Seeded random histories of edits (each followed by a move elsewhere) and
// runs of clicks on "En arrière" or "En avant" while the entry is enabled,
// against the plain model above: every state put back is the one recorded
// when its snapshot was taken, and each entry is enabled exactly when the
// model has a state to go to.
TEST_P(HistoireAnnulerTest, RandomHistoriesBringBackOnlyStatesOfTheHistoryFollowed) {
  ouvrir(8);
  std::mt19937 hasard(velo ? 7u : 3u);
  auto tirer = [&](int n) { return static_cast<int>(hasard() % static_cast<uint32_t>(n)); };
  HistoireModele modele;
  modele.prendre(lire());
  ASSERT_EQ(a.grid.NumInstantane(), 1);
  auto verifier = [&] {
    ASSERT_EQ(a.grid.NumInstantane(), static_cast<int32_t>(modele.courant));
    ASSERT_EQ(lire(), modele.montre());
    ASSERT_EQ(arriere(), modele.arriere());
    ASSERT_EQ(avant(), modele.avant());
  };
  int restaures = 0, abandons = 0;
  int retenus = 0;  // "back" stopped short of three steps: a state given up took the slot
  for (int pas = 0; pas < 120; ++pas) {
    SCOPED_TRACE("step " + std::to_string(pas));
    const int choix = tirer(3);
    if (choix == 0) {
      const int32_t note = noteVers(1 + tirer(s.NbreLignes));
      // Rows opened and deleted rarely on the velocities screen: their
      // snapshot copies the marks of the whole table.
      const int genre = velo ? std::array{0, 0, 0, 0, 1, 1, 2, 3}[static_cast<size_t>(tirer(8))] : tirer(4);
      switch (genre) {
        case 0:  // a value typed over the note's duration or Velo
          aller(note, velo ? 6 : 2);
          if (velo) {
            taper(std::to_string(10 + tirer(90)));
            entree();
          } else {
            taper(std::string(1, "XBRCDT"[tirer(6)]));
          }
          break;
        case 1:
          effacer(note);
          break;
        case 2:  // a row opened
          aller(note, velo ? 6 : 2);
          touche(vk::F4);
          break;
        case 3:  // a row deleted, confirmed (not a marked one: its arpeggio would be asked about)
          if (velo && static_cast<size_t>(note) < s.MarquesLigne.size() &&
              !s.MarquesLigne[static_cast<size_t>(note)].empty())
            break;
          aller(note, velo ? 6 : 2);
          t.dialogs.answers.push_back(plat::Answer::OK);
          touche(vk::F5);
          break;
      }
      aller(1 + tirer(s.NbreLignes), velo ? 6 : 2);
      if (const Etat e = lire(); !(e == modele.montre())) {
        abandons += modele.courant < modele.etats.size();
        modele.prendre(e);
      }
      verifier();
    } else {
      const char* entree = choix == 1 ? "mnuArriere" : "mnuAvant";
      for (int k = 1 + tirer(4); k > 0; --k) {
        if (choix == 1 && !modele.arriere() && modele.courant >= 2 && modele.courant + 2 >= modele.etats.size())
          ++retenus;
        if (!a.form.findMenu(entree)->enabled) break;
        a.menuClick(entree);
        modele.courant += choix == 1 ? -1 : 1;
        ++restaures;
        verifier();
        if (HasFatalFailure()) return;
      }
    }
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(restaures, 40);
  EXPECT_GT(abandons, 5);
  EXPECT_GT(retenus, 0);
}

INSTANTIATE_TEST_SUITE_P(Dispositions, HistoireAnnulerTest,
                         ::testing::Values(Disposition{"durations", false}, Disposition{"velocities", true}),
                         [](const ::testing::TestParamInfo<Disposition>& i) { return std::string(i.param.nom); });

}  // namespace
