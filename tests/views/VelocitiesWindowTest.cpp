// The velocities screen tried as a new user would, in the window: a
// durations file opened, "&Velo", the track dialog, the first save of the
// velocity table, an accent typed, the file saved and opened again; then a
// pedal laid with Insert, saved and opened again; a chord spread into an
// arpeggio with F3, saved, opened again and taken back with Shift+F3; what
// the cells take, typed or pasted, and keep, whichever way they are left.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>

#include "common/SafeFile.h"
#include "platform/qt/GridWidget.h"
#include "support/LecteurQvx.h"
#include "support/TestApp.h"
#include "velocities/Brouilleur.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace fs = std::filesystem;

namespace {

class Utilisateur : public view_test::Utilisateur {
 public:
  // A song whose third bar holds a chord of three notes (none of them
  // sounding just before it: the arpeggio would cut that note short).
  void ecrireDurAccord() {
    ecrireDur("Accord.Dur", {"P", "1", "", "M", "4/4", "", "K#0", "", "", "!", "1 / 1", "", "60 - C5", "480", "480",
                             "62 - D5", "480", "480", "!", "2 / 2", "", "62 - D5", "960", "960", "!", "3 / 3", "",
                             "60 - C5", "960", "", "64 - E5", ",,,,,,,", "", "67 - G5", ",,,,,,,", "960"});
  }
  void touche(Qt::Key k, quint32 scan) { presser(k, QString(), scan); }
  // "Valse.Dur" opened and converted by "&Velo", saved as "Valse.Wek".
  void valseEnVelocites() {
    ecrireValse();
    ASSERT_NO_FATAL_FAILURE(ouvrirDurees("Valse.Dur"));
    ASSERT_NO_FATAL_FAILURE(versVelocites("Valse.Wek"));
  }
  // The route of the one phrase, then "Faire *.Qvx" into `nom`.Qvx.
  void faireQvx(const std::string& nom) {
    menu("mnuParcours");
    ASSERT_EQ(t->screen.EcranCourant, app::EcranParcours);
    ctrlCliquerLigne("lstPiste", 0, 1);
    cliquer(0);
    ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
    ASSERT_EQ(t->song.NbreParcours, 1);
    t.dialogs.openSaveAnswers.push_back(chemin(nom + ".Wek"));
    menu("mnuSousWik");
    t.dialogs.answers.push_back(plat::Answer::No);  // no title taken from another song
    for (const char* reponse : {"Valse", "1 piano", "Moi"}) t.dialogs.inputs.push_back(reponse);
    t.dialogs.openSaveAnswers.push_back(chemin(nom + ".Wek"));
    t.dialogs.openSaveAnswers.push_back(chemin(nom));
    menu("mnuFichierSortie");
  }
  // Text typed key by key: besides the keys of the shared table, Tab and I.
  void taperTouches(const std::string& texte) {
    for (char c : texte) {
      if (c == '\t') presser(Qt::Key_Tab, "\t", 23);
      else if (c == 'i') presser(Qt::Key_I, "i", 31);
      else taper(std::string(1, c));
    }
  }
  // The cursor moved to a cell with the arrow keys.
  void allerA(int32_t ligne, int colonne) {
    tl::Song& s = t->song;
    for (int i = 0; i < 200 && s.LigneCurseur > ligne; ++i) touche(Qt::Key_Up, 111);
    for (int i = 0; i < 200 && s.LigneCurseur < ligne; ++i) touche(Qt::Key_Down, 116);
    for (int i = 0; i < 10 && s.ColonneCurseur > colonne; ++i) touche(Qt::Key_Left, 113);
    for (int i = 0; i < 10 && s.ColonneCurseur < colonne; ++i) touche(Qt::Key_Right, 114);
    ASSERT_EQ(s.LigneCurseur, ligne);
    ASSERT_EQ(s.ColonneCurseur, colonne);
  }
  // A double-click on that cell, as the window system delivers it: press,
  // release, then the second press, which Qt turns into the double-click.
  void doubleCliquerCellule(int32_t ligne, int colonne) {
    QPoint p;
    ASSERT_TRUE(pointCellule(ligne, colonne, p)) << "row " << ligne << " column " << colonne << " is not on the screen";
    QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, w.widgetFor("Fg2", 0)->mapTo(&w, p));
    w.sync();
  }
};

// A *.Wek read by its documented layout (docs/FORMAT-WEK.md), apart from the
// program's reader: every line a quoted item ended by CR LF, the items
// unscrambled with the key of the header, the table's rows of eight items.
struct LectureWek {
  bool itemsSains = true;  // quoted, CR LF, and no control byte but the escape before a byte above 246
  std::vector<std::string> items;
  std::vector<std::vector<std::string>> rangees;  // Piste … Tempo and the mark
};

LectureWek lireWek(const std::string& chemin) {
  LectureWek w;
  const auto octets = tl::readWholeFile(chemin);
  if (!octets) {
    w.itemsSains = false;
    return w;
  }
  const std::string_view f(*octets);
  for (size_t i = 0; i < f.size();) {
    const size_t fin = f.find("\r\n", i);
    std::string_view l = f.substr(i, fin == std::string_view::npos ? std::string_view::npos : fin - i);
    i = fin == std::string_view::npos ? f.size() : fin + 2;
    if (fin == std::string_view::npos) w.itemsSains = false;
    if (!w.items.empty()) {
      if (l.size() < 2 || l.front() != '"' || l.back() != '"') w.itemsSains = false;
      else l = l.substr(1, l.size() - 2);
      for (size_t k = 0; k < l.size(); ++k) {
        const auto b = static_cast<unsigned char>(l[k]);
        if (b == '"') w.itemsSains = false;
        if (b >= 0x20) continue;
        if (b != velocities::kEchappement || k + 1 >= l.size() || static_cast<unsigned char>(l[k + 1]) <= 246)
          w.itemsSains = false;
        ++k;
      }
    }
    w.items.emplace_back(l);
  }
  if (w.items.size() < 2) return w;
  const auto cle = velocities::cleEntete(w.items[1]);
  if (!cle) return w;
  for (size_t k = 1; k < w.items.size(); ++k) velocities::ExtraireA1(w.items[k], *cle);
  size_t k = 2;
  while (k < w.items.size() && w.items[k].find("FinDePRM") == std::string::npos) ++k;
  for (++k; k + 8 <= w.items.size() - 8; k += 8) w.rangees.emplace_back(w.items.begin() + k, w.items.begin() + k + 8);
  return w;
}

}  // namespace

TEST(VelocitiesWindow, AnAccentTypedOnTheVelocitiesScreenIsSavedAndOpenedAgain) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  u.ecrireValse();

  // The durations screen on the file.
  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Valse.Dur"));

  // "&Velo": the track dialog (track 1 the melody), then the first save.
  ASSERT_NO_FATAL_FAILURE(u.versVelocites("Valse.Wek"));
  ASSERT_FALSE(t.dialogs.trackModels.empty());
  ASSERT_EQ(t.dialogs.openSaveRequests.back().title, t->texts[254]);
  EXPECT_TRUE(t.dialogs.openSaveRequests.back().saving);
  ASSERT_TRUE(fs::exists(u.chemin("Valse.Wek")));
  EXPECT_FALSE(s.Modifie);
  EXPECT_NE(t->form.caption.find("Valse.Wek"), std::string::npos);

  // An accent: Velo% 60 on the first note (row 4), typed in its cell.
  ASSERT_EQ(s.table.get(4, 2), "FM");
  for (int i = 0; i < 3; ++i) u.touche(Qt::Key_Down, 116);
  for (int i = 0; i < 2; ++i) u.touche(Qt::Key_Left, 113);
  ASSERT_EQ(s.LigneCurseur, 4);
  ASSERT_EQ(s.ColonneCurseur, 4);
  u.taper("60\r");
  ASSERT_EQ(s.table.get(4, 4), "60");
  EXPECT_TRUE(s.Modifie);

  // Saved under another name through the menu.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse accent.Wek"));
  u.menu("mnuSousWik");
  ASSERT_TRUE(fs::exists(u.chemin("Valse accent.Wek")));
  EXPECT_FALSE(s.Modifie);

  // The first file opened, then the saved one: the accent is back.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Wek"));
  u.menu("mnuOuvrirWik");
  ASSERT_EQ(s.table.get(4, 4), "0");
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse accent.Wek"));
  u.menu("mnuOuvrirWik");
  EXPECT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(s.table.get(4, 4), "60");
  EXPECT_FALSE(s.Modifie);
  EXPECT_NE(t->form.caption.find("Valse accent.Wek"), std::string::npos);
  EXPECT_TRUE(t.dialogs.messages().empty() || t.dialogs.messages().back().find(t->texts[66]) == std::string::npos);
  // The grid shows it.
  const plat::GridControl& fg = t->grid.Fg2(0);
  bool vue = false;
  for (int r = 1; r < fg.Rows(); ++r) vue = vue || (t->grid.ligneAffichee(r) == 4 && fg.TextMatrix(r, 4) == "60");
  EXPECT_TRUE(vue);

  // A pedal: Insert on the cursor's row lays a sustain pedal down there and
  // moves that row below it; saved and opened again, the pedal is there.
  const int32_t r = s.LigneCurseur;
  ASSERT_GT(r, 4);
  const std::string note = s.table.get(r, 3);
  u.touche(Qt::Key_Insert, 118);
  EXPECT_EQ(s.table.get(r, 2), "Ped");
  EXPECT_EQ(s.table.get(r, 3), "1");
  EXPECT_EQ(s.table.get(r + 1, 3), note);
  EXPECT_TRUE(s.Modifie);
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse pedale.Wek"));
  u.menu("mnuSousWik");
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Wek"));
  u.menu("mnuOuvrirWik");
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse pedale.Wek"));
  u.menu("mnuOuvrirWik");
  EXPECT_EQ(s.table.get(r, 2), "Ped");
  EXPECT_EQ(s.table.get(r, 3), "1");
  EXPECT_EQ(s.table.get(r + 1, 3), note);
  EXPECT_EQ(s.table.get(4, 4), "60");
}

TEST(VelocitiesWindow, AChordSpreadIntoAnArpeggioIsSavedAndRemovedAgain) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  u.ecrireDurAccord();
  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Accord.Dur"));
  ASSERT_NO_FATAL_FAILURE(u.versVelocites("Accord.Wek"));
  // The table's cells; an empty cell as "0", as the *.Wek file keeps it.
  auto table = [&s] {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= s.NbreLignes; ++r)
      for (int c = 1; c <= 7; ++c) v.push_back(s.table.get(r, c).empty() ? "0" : s.table.get(r, c));
    return v;
  };
  auto marquees = [&s] {
    int n = 0;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) n += !s.MarquesLigne.at(static_cast<size_t>(r)).empty();
    return n;
  };
  // Where two tables first differ, for the failure message.
  auto ecart = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (a[i] != b[i])
        return "row " + std::to_string(i / 7 + 1) + " column " + std::to_string(i % 7 + 1) + ": " + a[i] + " / " + b[i];
    return std::string(a.size() == b.size() ? "" : "lengths differ");
  };
  const std::vector<std::string> avant = table();
  // The chord: rows 12 to 14, the same onset.
  ASSERT_EQ(s.table.get(12, 5), "0");
  ASSERT_EQ(s.table.get(14, 5), "960");

  // Down to the chord's first note, Shift+Down over the other two, F3 and a
  // gap of 20 ticks.
  for (int i = 0; i < 40 && s.LigneCurseur < 12; ++i) u.touche(Qt::Key_Down, 116);
  ASSERT_EQ(s.LigneCurseur, 12);
  u.appuyer(Qt::Key_Shift, QString(), 50, Qt::ShiftModifier);
  u.presser(Qt::Key_Down, QString(), 116, Qt::ShiftModifier);
  u.presser(Qt::Key_Down, QString(), 116, Qt::ShiftModifier);
  u.relacher(Qt::Key_Shift, QString(), 50);
  t.dialogs.inputs.push_back("20");
  u.touche(Qt::Key_F3, 69);
  EXPECT_TRUE(s.Modifie);
  EXPECT_NE(table(), avant);
  EXPECT_GE(marquees(), 4);  // its start, its notes and the chord's end
  const std::vector<std::string> arpege = table();

  // Saved, the first file opened, then this one: the arpeggio is back.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Accord arpege.Wek"));
  u.menu("mnuSousWik");
  t.dialogs.openSaveAnswers.push_back(u.chemin("Accord.Wek"));
  u.menu("mnuOuvrirWik");
  EXPECT_EQ(table(), avant) << ecart(table(), avant);
  t.dialogs.openSaveAnswers.push_back(u.chemin("Accord arpege.Wek"));
  u.menu("mnuOuvrirWik");
  EXPECT_EQ(table(), arpege) << ecart(table(), arpege);
  EXPECT_GE(marquees(), 4);

  // Shift+F3 on one of its marked rows: the chord again.
  int32_t marquee = 0;
  for (int32_t r = 1; r <= s.NbreLignes && marquee == 0; ++r)
    if (!s.MarquesLigne.at(static_cast<size_t>(r)).empty()) marquee = r;
  ASSERT_GT(marquee, 0);
  for (int i = 0; i < 40 && s.LigneCurseur > marquee; ++i) u.touche(Qt::Key_Up, 111);
  for (int i = 0; i < 40 && s.LigneCurseur < marquee; ++i) u.touche(Qt::Key_Down, 116);
  ASSERT_EQ(s.LigneCurseur, marquee);
  u.presser(Qt::Key_F3, QString(), 69, Qt::ShiftModifier);
  // The chord sounds together again: its three notes in a row, the first two
  // with no time to the next. (Rows of one instant may come in another
  // order: the bar line before the note-offs.)
  EXPECT_EQ(s.NbreLignes, static_cast<int32_t>(avant.size() / 7));
  int32_t premiere = 0;
  for (int32_t r = 1; r <= s.NbreLignes && premiere == 0; ++r)
    if (s.table.get(r, 3) == "60 - C5" && s.table.get(r + 1, 3) == "64 - E5") premiere = r;
  ASSERT_GT(premiere, 0);
  EXPECT_EQ(s.table.get(premiere, 5), "0");
  EXPECT_EQ(s.table.get(premiere + 1, 5), "0");
  EXPECT_EQ(s.table.get(premiere + 2, 3), "67 - G5");
  EXPECT_EQ(s.table.get(premiere + 2, 5), "960");
  EXPECT_EQ(marquees(), 0);
}

// Keys that type no character put nothing into a cell, and a column of
// numbers takes digits only: Tab then 9 in Tempo writes 9, and the file saved
// holds no control byte; a letter typed where numbers go is refused with a
// beep.
TEST(VelocitiesWindow, ACellTakesOnlyWhatItsColumnHolds) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  ASSERT_NO_FATAL_FAILURE(u.valseEnVelocites());
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Wek"));
  u.menu("mnuOuvrirWik");
  ASSERT_EQ(s.LigneCurseur, 1);

  // End: the Tempo column, showing 120. Tab, 9, Enter.
  u.touche(Qt::Key_End, 115);
  ASSERT_EQ(s.ColonneCurseur, 7);
  ASSERT_EQ(s.table.get(1, 7), "120");
  u.taperTouches("\t");
  EXPECT_FALSE(t->form.ctl("txtEdit").visible) << "Tab opened the editor";
  u.taperTouches("9\r");
  EXPECT_EQ(s.table.get(1, 7), "9");
  t.dialogs.openSaveAnswers.push_back(u.chemin("Tempo.Wek"));
  u.menu("mnuSousWik");
  const LectureWek wek = lireWek(u.chemin("Tempo.Wek"));
  EXPECT_TRUE(wek.itemsSains);
  ASSERT_FALSE(wek.rangees.empty());
  EXPECT_EQ(wek.rangees[0][6], "9");
  for (const std::string& item : wek.items)
    for (char c : item) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << item;

  // Letters where the column holds numbers: a beep, and the digits typed
  // around them stand alone.
  struct Cas {
    int32_t ligne;
    int colonne;
    std::string touches, cellule;
  };
  ASSERT_EQ(s.table.get(4, 2), "FM");
  ASSERT_EQ(s.table.get(6, 2), "FM");
  for (const Cas& c : {Cas{4, 5, "5i9\r", "59"}, Cas{4, 4, "b", "0"}, Cas{6, 6, "4x0\r", "40"}, Cas{6, 7, "\t7\r", "7"}}) {
    SCOPED_TRACE("row " + std::to_string(c.ligne) + " column " + std::to_string(c.colonne) + ": " + c.touches);
    ASSERT_NO_FATAL_FAILURE(u.allerA(c.ligne, c.colonne));
    const int bips = t.dialogs.beeps;
    u.taperTouches(c.touches);
    EXPECT_EQ(s.table.get(c.ligne, c.colonne), c.cellule);
    EXPECT_EQ(t.dialogs.beeps, bips + (c.touches.find_first_of("ibx") != std::string::npos ? 1 : 0));
    EXPECT_FALSE(t->form.ctl("txtEdit").visible);
  }
}

// A one-track song converted by "&Velo": its melody goes to a track of its
// own, and each note-off stays on the track of its note, in the table, in
// the *.Wek and in the *.Qvx.
TEST(VelocitiesWindow, ANoteOffStaysOnTheTrackOfItsNote) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  ASSERT_NO_FATAL_FAILURE(u.valseEnVelocites());

  // The *.Wek the conversion saved: every note-off on its note's track, the
  // melody on track 2.
  const LectureWek wek = lireWek(u.chemin("Valse.Wek"));
  ASSERT_EQ(wek.rangees.size(), static_cast<size_t>(s.NbreLignes));
  int noteOffs = 0;
  for (size_t r = 0; r < wek.rangees.size(); ++r) {
    const std::vector<std::string>& l = wek.rangees[r];
    if (l[1] == "FM") {
      EXPECT_EQ(l[0], "2") << "row " << r + 1;
    }
    const int32_t on = tl::ValInt(l[1]);
    if (on < 1) continue;
    ++noteOffs;
    ASSERT_LE(static_cast<size_t>(on), wek.rangees.size());
    EXPECT_EQ(l[0], wek.rangees[static_cast<size_t>(on) - 1][0]) << "note-off row " << r + 1 << " of row " << on;
  }
  EXPECT_EQ(noteOffs, 3);

  // The performance file: the melody's notes and their releases on track 2.
  ASSERT_NO_FATAL_FAILURE(u.faireQvx("Valse"));
  const auto octets = tl::readWholeFile(u.chemin("Valse.Qvx"));
  ASSERT_TRUE(octets) << ::testing::PrintToString(t.dialogs.messages());
  const testing_support::LectureQvx q = testing_support::lireQvx(*octets);
  int notes = 0, relachees = 0;
  for (const std::string& l : q.rangees) {
    std::string fct = l.substr(2, 5);
    fct.erase(fct.find_last_not_of(' ') + 1);
    if (fct != "FM" && fct != "FMn") continue;
    (fct == "FM" ? notes : relachees) += 1;
    EXPECT_EQ(l.substr(0, 2), "2 ") << l;
  }
  EXPECT_EQ(notes, 3);
  EXPECT_EQ(relachees, 3);
}

// A velocity typed on a note-off row holds from that row on; a 0 typed over
// it and left with a click on another cell clears it in the table, as the
// grid shows.
TEST(VelocitiesWindow, AZeroTypedOverAVelocityAndLeftWithTheMouseClearsIt) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  ASSERT_NO_FATAL_FAILURE(u.valseEnVelocites());
  ASSERT_EQ(tl::ValInt(s.table.get(5, 2)), 4);  // the note-off of row 4
  ASSERT_NO_FATAL_FAILURE(u.allerA(5, 6));
  u.taper("1\r");
  ASSERT_EQ(s.table.get(5, 6), "1");
  ASSERT_NO_FATAL_FAILURE(u.allerA(5, 6));
  u.taper("0");
  ASSERT_TRUE(t->form.ctl("txtEdit").visible);
  ASSERT_NO_FATAL_FAILURE(u.cliquerCellule(7, 6));
  EXPECT_FALSE(t->form.ctl("txtEdit").visible);
  EXPECT_EQ(s.LigneCurseur, 7);
  EXPECT_EQ(s.table.get(5, 6), "0");
  // The grid, filled again from the table, shows it.
  ASSERT_NO_FATAL_FAILURE(u.allerA(1, 6));
  ASSERT_NO_FATAL_FAILURE(u.allerA(5, 6));
  const plat::GridControl& fg = t->grid.Fg2(0);
  EXPECT_EQ(fg.TextMatrix(fg.Row(), 6), "0");
}

// A double-click on a Velo cell, then a value typed and Enter: the value
// goes into the cell double-clicked. (The first click reloads the rows so
// that the row clicked stands fourth from the top: another row then lies
// under the pointer.)
TEST(VelocitiesWindow, ADoubleClickEditsTheCellDoubleClicked) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  ASSERT_NO_FATAL_FAILURE(u.valseEnVelocites());
  u.appuyer(Qt::Key_Control, QString(), 37, Qt::ControlModifier);
  u.presser(Qt::Key_Home, QString(), 110, Qt::ControlModifier);
  u.relacher(Qt::Key_Control, QString(), 37);
  ASSERT_EQ(s.LigneCurseur, 1);
  const std::string sixieme = s.table.get(6, 6);
  ASSERT_NE(sixieme, "7");
  ASSERT_NO_FATAL_FAILURE(u.doubleCliquerCellule(5, 6));
  EXPECT_EQ(s.LigneCurseur, 5);
  EXPECT_EQ(s.ColonneCurseur, 6);
  u.taper("7\r");
  EXPECT_EQ(s.table.get(5, 6), "7");
  EXPECT_EQ(s.table.get(6, 6), sixieme);
}

// A key signature, a negative accent and a time signature typed in the
// window's cell editor are kept alike whether the cell is left with Enter,
// Down or a click on another cell; a 0 in the time signature is refused by
// all three, a 0 over a velocity clears it with each, and a lone minus leaves
// the accent as it was.
TEST(VelocitiesWindow, EnterAnArrowAndAClickKeepWhatTheCellHolds) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  ASSERT_NO_FATAL_FAILURE(u.valseEnVelocites());
  int32_t armure = 0, mesure = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    if (s.table.get(r, 2) == "FArm" && armure == 0) armure = r;
    if (s.table.get(r, 2) == "FMes" && mesure == 0) mesure = r;
  }
  ASSERT_GT(armure, 0);
  ASSERT_GT(mesure, 0);
  ASSERT_EQ(s.table.get(4, 2), "FM");
  const std::string numerateur = s.table.get(mesure, 4), denominateur = s.table.get(mesure, 5);
  ASSERT_NE(tl::ValInt(numerateur), 0);
  ASSERT_NE(tl::ValInt(denominateur), 0);

  enum Facon { Entree, Bas, Clic };
  struct Cas {
    int32_t ligne;
    int colonne;
    std::string tape;  // a minus goes in front with Home; a lone one after a digit erased
    Facon facon;
    std::string cellule;
  };
  const std::vector<Cas> cas = {
      {armure, 4, "#2", Bas, "#2"},          {armure, 4, "b1", Entree, "b1"},     {armure, 4, "#3", Clic, "#3"},
      {4, 4, "-7", Entree, "-7"},            {4, 4, "-5", Clic, "-5"},            {4, 4, "-3", Bas, "-3"},
      {mesure, 4, "0", Entree, numerateur},  {mesure, 4, "0", Bas, numerateur},   {mesure, 4, "0", Clic, numerateur},
      {mesure, 5, "0", Clic, denominateur},  {mesure, 5, "0", Entree, denominateur},
      {4, 4, "-", Entree, "-3"},             {4, 4, "-", Bas, "-3"},              {4, 4, "-", Clic, "-3"},
      {4, 6, "12", Entree, "12"},            {4, 6, "0", Entree, "0"},            {4, 6, "12", Bas, "12"},
      {4, 6, "0", Bas, "0"},                 {4, 6, "12", Clic, "12"},            {4, 6, "0", Clic, "0"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE("row " + std::to_string(c.ligne) + " column " + std::to_string(c.colonne) + ": \"" + c.tape + "\" " +
                 (c.facon == Entree ? "Enter" : c.facon == Bas ? "Down" : "click"));
    ASSERT_NO_FATAL_FAILURE(u.allerA(c.ligne, c.colonne));
    const bool moins = c.tape[0] == '-' && c.tape != "-";
    if (c.tape == "-") u.taper("7\b");
    for (char ch : moins ? c.tape.substr(1) : c.tape) {
      if (ch == '#') u.presser(Qt::Key_NumberSign, "#", 12);
      else u.taper(std::string(1, ch));
    }
    if (moins) {
      u.presser(Qt::Key_Home, QString(), 110);
      u.taper("-");
    }
    ASSERT_TRUE(t->form.ctl("txtEdit").visible);
    auto* editeur = qobject_cast<QLineEdit*>(u.w.widgetFor("txtEdit"));
    ASSERT_NE(editeur, nullptr);
    EXPECT_EQ(editeur->text().toStdString(), c.tape);
    switch (c.facon) {
      case Entree: u.taper("\r"); break;
      case Bas: u.touche(Qt::Key_Down, 116); break;
      case Clic: ASSERT_NO_FATAL_FAILURE(u.cliquerCellule(c.ligne == 6 ? 4 : 6, c.colonne)); break;
    }
    EXPECT_FALSE(t->form.ctl("txtEdit").visible);
    EXPECT_EQ(s.table.get(c.ligne, c.colonne), c.cellule);
  }
}

// A paste into the cell editor, from Ctrl+V, the editor's context menu or
// the middle button's selection (or a drop), puts into the cell only what
// typing may: digits in Velo, a key signature's "#" or "b" and digits on its
// row.
TEST(VelocitiesWindow, APasteTakesOnlyWhatTypingMay) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  ASSERT_NO_FATAL_FAILURE(u.valseEnVelocites());
  int32_t armure = 0;
  for (int32_t r = 1; r <= s.NbreLignes && armure == 0; ++r)
    if (s.table.get(r, 2) == "FArm") armure = r;
  ASSERT_GT(armure, 0);
  QClipboard* pp = QGuiApplication::clipboard();
  auto editeur = [&] { return qobject_cast<QLineEdit*>(u.w.widgetFor("txtEdit")); };
  auto texte = [&] { return t->form.ctl("txtEdit").caption; };
  auto ctrlV = [&] { u.presser(Qt::Key_V, QString(QChar(0x16)), 55, Qt::ControlModifier); };
  auto menuColler = [&] {
    std::unique_ptr<QMenu> menu(editeur()->createStandardContextMenu());
    QAction* coller = nullptr;
    // (its entry, in the language of the program, by the keys it shows)
    const QString cv = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* a : menu->actions())
      if (a->text().section('\t', 1) == cv) coller = a;
    ASSERT_NE(coller, nullptr);
    ASSERT_TRUE(coller->isEnabled());
    coller->trigger();
    u.w.sync();
  };
  // What the line edit does with the X11 selection on the middle button,
  // and with a drop: the text inserted at the caret. (The offscreen
  // platform has no selection to paste from.)
  auto inserer = [&](const char* t) {
    editeur()->insert(QString::fromUtf8(t));
    u.w.sync();
  };

  // Velo of the first note: "3", then Ctrl+V of "12"; letters and a Tab are
  // refused with a beep, the text staying as it was.
  ASSERT_NO_FATAL_FAILURE(u.allerA(4, 6));
  u.taper("3");
  ASSERT_TRUE(t->form.ctl("txtEdit").visible);
  pp->setText("12");
  ctrlV();
  EXPECT_EQ(texte(), "312");
  for (const char* refuse : {"x9", "\t4", "-1", "#2"}) {
    SCOPED_TRACE(refuse);
    const int bips = t.dialogs.beeps;
    pp->setText(refuse);
    ctrlV();
    EXPECT_EQ(texte(), "312");
    EXPECT_EQ(editeur()->text().toStdString(), "312");
    EXPECT_EQ(t.dialogs.beeps, bips + 1);
    ASSERT_NO_FATAL_FAILURE(menuColler());
    EXPECT_EQ(texte(), "312");
    EXPECT_EQ(editeur()->text().toStdString(), "312");
    EXPECT_EQ(t.dialogs.beeps, bips + 2);
  }
  pp->setText("4");
  ASSERT_NO_FATAL_FAILURE(menuColler());
  EXPECT_EQ(texte(), "3124");
  u.taper("\r");
  EXPECT_EQ(s.table.get(4, 6), "3124");

  // The key signature's row: "#" typed, "5" inserted; a letter there
  // refused.
  ASSERT_NO_FATAL_FAILURE(u.allerA(armure, 4));
  u.presser(Qt::Key_NumberSign, "#", 12);
  ASSERT_TRUE(t->form.ctl("txtEdit").visible);
  const int bips = t.dialogs.beeps;
  inserer("x");
  EXPECT_EQ(texte(), "#");
  EXPECT_EQ(editeur()->text().toStdString(), "#");
  EXPECT_EQ(t.dialogs.beeps, bips + 1);
  inserer("5");
  EXPECT_EQ(texte(), "#5");
  u.touche(Qt::Key_Down, 116);
  EXPECT_EQ(s.table.get(armure, 4), "#5");
}
