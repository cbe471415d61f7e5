// The Notepad imports tried as a new user would, in the window. The
// durations import: its File-menu entry found on the durations screen, the
// *.Dur and the text chosen, the merge stopped at the bar at fault with the
// Notepad grid beside the work grid and its red cell, the line corrected by
// keys in the box, Esc, and the durations grid holding the bars; the
// Notepad grid saved as a text. The velocities and letters imports from
// their screens' File menus, the help entries, and each entry hidden on the
// screens it does not work on, in French and in Dutch.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Languages.h"
#include "app/WindowFixtures.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace {

// Whether a picture of the widget shows a red pixel.
bool montreDuRouge(QWidget* w) {
  const QImage im = w->grab().toImage();
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      const QColor c = im.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
    }
  return false;
}

}  // namespace

TEST(NotepadWindow, ABarAtFaultIsCorrectedInTheBoxAndEscFinishesTheImport) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  const std::string dur = (t.dir.path() / "home" / "deux_mesures.Dur").string();
  std::filesystem::copy_file(std::string(TRELLUDIO_FIXTURES_DIR) + "/notepad/deux_mesures.Dur", dur);
  const std::string texte = (t.dir.path() / "home" / "durees.txt").string();
  std::ofstream(texte, std::ios::binary) << "rrr\r\nbb\r\n";

  // The durations screen, its File menu, "Ouvrir ... Bloc-Notes.Dur".
  u.cliquer(0);
  u.cliquer(7);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  t.dialogs.openSaveAnswers.push_back(dur);
  t.dialogs.openSaveAnswers.push_back(texte);
  u.choisir(t->texts[327], t->texts[665]);

  // The merge stopped at bar 1: the Notepad grid beside the work grid, its
  // red cell, the box on the line.
  ASSERT_EQ(t->blocNotes.MessageBlocNotes, t->texts[631]);
  QWidget* grille = u.w.widgetFor("Fg2", 1);
  ASSERT_NE(grille, nullptr);
  EXPECT_TRUE(grille->isVisible());
  EXPECT_TRUE(u.w.widgetFor("Fg2", 0)->isVisible());
  EXPECT_TRUE(montreDuRouge(grille));
  QWidget* boite = u.w.widgetFor("txtPalm");
  ASSERT_NE(boite, nullptr);
  ASSERT_TRUE(boite->isVisible());
  EXPECT_NE(u.label("lblLabel", 0).find(t->texts[631]), std::string::npos);

  // End, one more quarter, Esc.
  auto presser = [&](Qt::Key k, const QString& s, quint32 scan) {
    QKeyEvent bas(QEvent::KeyPress, k, Qt::NoModifier, scan, 0, 0, s);
    QApplication::sendEvent(boite, &bas);
    QKeyEvent haut(QEvent::KeyRelease, k, Qt::NoModifier, scan, 0, 0, s);
    QApplication::sendEvent(boite, &haut);
  };
  presser(Qt::Key_End, QString(), 115);
  presser(Qt::Key_R, "r", 27);
  EXPECT_EQ(t->form.ctl("txtPalm").caption, "rrrr");
  presser(Qt::Key_Escape, QString(), 9);

  // The import ran to its end: the message, the durations in the table.
  const auto messages = t.dialogs.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), t->texts[622]);
  for (int r = 4; r <= 7; ++r) EXPECT_EQ(t->song.table.get(r, 2), "240") << r;
  for (int r = 9; r <= 10; ++r) EXPECT_EQ(t->song.table.get(r, 2), "480") << r;
  EXPECT_FALSE(t->ModeBlocNotes);
  EXPECT_FALSE(boite->isVisible());
}

namespace {

// The captions of the imports' entries as the table gives them.
struct EntreesBlocNotes {
  std::string dur, sousDur, aideDur, velo, aideVelo, lettres;
  explicit EntreesBlocNotes(const app::Texts& t)
      : dur(t[665]), sousDur(t[666]), aideDur(t[883]), velo(t[667]), aideVelo(t[887]), lettres(t[668]) {}
  std::vector<std::string> toutes() const { return {dur, sousDur, aideDur, velo, aideVelo, lettres}; }
};

// Which of the imports' entries the File menu shows.
std::vector<std::string> entreesVues(view_test::Utilisateur& u, const EntreesBlocNotes& e) {
  const std::vector<std::string> vues = u.entrees(u.t->texts[327]);
  std::vector<std::string> out;
  for (const std::string& n : e.toutes())
    if (std::find(vues.begin(), vues.end(), view_test::Utilisateur::lu(n)) != vues.end()) out.push_back(n);
  return out;
}

using Noms = std::vector<std::string>;

}  // namespace

TEST(NotepadWindow, EachImportStandsInTheFileMenuOfItsOwnScreenOnlyInEachLanguage) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  testing_support::ecrireTableFixture(t.programDir(), "TlxTaal.nl", "NL");
  u.ecrireValse();
  // From the start screen through the durations, velocities and letters
  // screens, the File menu looked at on each.
  auto parcours = [&] {
    const EntreesBlocNotes e(t->texts);
    ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
    EXPECT_EQ(entreesVues(u, e), Noms{});
    // The durations screen: the durations text, its save (greyed before an
    // import) and its help.
    u.cliquer(7);
    ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
    EXPECT_EQ(entreesVues(u, e), (Noms{e.dur, e.sousDur, e.aideDur}));
    EXPECT_FALSE(u.w.actionFor("mnuSousDurPalm")->isEnabled());
    t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Dur"));
    u.choisir(t->texts[327], t->texts[328]);
    ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
    EXPECT_EQ(entreesVues(u, e), (Noms{e.dur, e.sousDur, e.aideDur}));
    // The velocities screen: the velocities text and its help.
    u.versVelocites("Valse.Wek");
    EXPECT_EQ(entreesVues(u, e), (Noms{e.velo, e.aideVelo}));
    // The start screen again: none; the computer keyboard's letters
    // screen: the letters text.
    u.menu("mnuEcran1");
    ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
    EXPECT_EQ(entreesVues(u, e), Noms{});
    u.cliquer(5);
    ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCNotes);
    EXPECT_EQ(entreesVues(u, e), Noms{e.lettres});
    // Its next stage, the octaves: the letters text still (a new entry).
    u.cliquer("cmdRecord");
    ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCOctaves);
    EXPECT_EQ(entreesVues(u, e), Noms{e.lettres});
    u.menu("mnuEcran1");
  };

  EXPECT_EQ(entreesVues(u, EntreesBlocNotes(t->texts)), Noms{}) << "the splash";
  u.cliquer(0);
  parcours();
  // In Dutch, chosen in the language menu: the same entries, translated.
  u.choisir("F/N/E", "Nederlands");
  ASSERT_EQ(t->texts[665], "NL665");
  parcours();
}

TEST(NotepadWindow, TheHelpOfEachTextIsChosenOnItsScreen) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.ecrireValse();
  u.ouvrirDurees("Valse.Dur");
  t.dialogs.shown.clear();
  u.choisir(t->texts[327], t->texts[883]);
  ASSERT_EQ(t.dialogs.shown.size(), 3u);
  const int aideDur[3] = {879, 880, 882};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(t.dialogs.shown[i].text, t->texts[aideDur[i]]);
    EXPECT_EQ(t.dialogs.shown[i].title, t->texts[881]);
  }
  u.versVelocites("Valse.Wek");
  t.dialogs.shown.clear();
  u.choisir(t->texts[327], t->texts[887]);
  ASSERT_EQ(t.dialogs.shown.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(t.dialogs.shown[i].text, t->texts[884 + static_cast<int>(i)]);
    EXPECT_EQ(t.dialogs.shown[i].title, t->texts[887]);
  }
}

TEST(NotepadWindow, TheNotepadGridIsSavedAsATextThatResumesWhereTheMergeStopped) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  const std::string dur = u.chemin("deux_mesures.Dur");
  std::filesystem::copy_file(std::string(TRELLUDIO_FIXTURES_DIR) + "/notepad/deux_mesures.Dur", dur);
  std::ofstream(u.chemin("durees.txt"), std::ios::binary) << "rrr\r\nbb\r\n";
  u.cliquer(0);
  u.cliquer(7);
  t.dialogs.openSaveAnswers.push_back(dur);
  t.dialogs.openSaveAnswers.push_back(u.chemin("durees.txt"));
  u.choisir(t->texts[327], t->texts[665]);
  ASSERT_EQ(t->blocNotes.MessageBlocNotes, t->texts[631]);

  // "Enregistrer ... Bloc-Notes.Dur": the rows and where the merge resumes.
  t.dialogs.openSaveAnswers.push_back(u.chemin("reprise.txt"));
  u.choisir(t->texts[327], t->texts[666]);
  std::ifstream f(u.chemin("reprise.txt"), std::ios::binary);
  const std::string ecrit((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(ecrit, "\"LigneModifPalm\"\r\n\"" + std::to_string(t->grid.LigneModifPalm()) + "\"\r\n\"" +
                       std::to_string(t->blocNotes.LigneRepriseBlocNotes) + "\"\r\n\"rrru1/1\"\r\n\"bbu2/2\"\r\n");
}

TEST(NotepadWindow, TheVelocitiesTextIsImportedFromTheVelocitiesScreen) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.ecrireValse();
  u.ouvrirDurees("Valse.Dur");
  u.versVelocites("Valse.Wek");
  // The first note of bar 2 (E5) and of bar 1 (C5), as the table shows them.
  auto rangeeDe = [&](const std::string& note) {
    for (int32_t r = 1; r <= t->song.NbreLignes; ++r)
      if (t->song.table.get(r, 3).find(note) != std::string::npos) return r;
    return 0;
  };
  const int32_t c5 = rangeeDe("60"), e5 = rangeeDe("64");
  ASSERT_GT(c5, 0);
  ASSERT_GT(e5, 0);
  std::ofstream(u.chemin("velo.txt"), std::ios::binary) << "1*1=44\r\n2*1=77\r\n";

  // The *.Wek dialog cancelled: the text goes into the table on the screen.
  t.dialogs.openSaveAnswers.push_back("");
  t.dialogs.openSaveAnswers.push_back(u.chemin("velo.txt"));
  t.dialogs.shown.clear();
  u.choisir(t->texts[327], t->texts[667]);
  EXPECT_EQ(t->song.table.get(c5, 6), "44");
  EXPECT_EQ(t->song.table.get(e5, 6), "77");
  ASSERT_FALSE(t.dialogs.messages().empty());
  EXPECT_EQ(t.dialogs.messages().back().rfind(t->texts[645], 0), 0u) << t.dialogs.messages().back();
  EXPECT_TRUE(t->song.Modifie);
}

TEST(NotepadWindow, TheLettersTextIsImportedFromTheLettersScreen) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.cliquer(0);
  u.cliquer(5);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCNotes);
  std::ofstream(u.chemin("lettres.txt"), std::ios::binary) << "k+1\r\nfga\r\nb\r\n";
  t.dialogs.openSaveAnswers.push_back(u.chemin("lettres.txt"));
  t.dialogs.shown.clear();
  u.choisir(t->texts[327], t->texts[668]);
  // Track, key signature, F G A, bar line, B.
  std::vector<int32_t> codes;
  const auto& h = t->etatKeyPC.entrees.HauteurEvenement;
  for (int32_t r = 1; r <= t->song.NbreLignes && static_cast<size_t>(r) < h.size(); ++r)
    codes.push_back(h[static_cast<size_t>(r)] > 0 ? 1 : h[static_cast<size_t>(r)]);
  EXPECT_EQ(codes, (std::vector<int32_t>{-11, -44, 1, 1, 1, -22, 1}));
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, t->texts[606]);
  EXPECT_EQ(t->screen.EcranCourant, app::EcranKeyPCNotes);
  EXPECT_EQ(u.label("lblLabel", 0), t->texts[538]);
}
