// The Notepad velocities import seen at the window: the list of the text
// beside the grid with the lines it could not place marked "error", "O"
// (which the list's first line names) hiding it and showing it again, and
// the red hint under it standing where it stands on a velocities screen the
// import never touched, on the velocities screens that come later.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <fstream>
#include <string>

#include "views/Utilisateur.h"

namespace {

using view_test::Utilisateur;

// Where a control's widget stands in the window's canvas; empty when hidden.
QRect place(Utilisateur& u, const char* nom, int index = -1) {
  QWidget* w = u.w.widgetFor(nom, index);
  if (!w || !w->isVisible()) return {};
  return QRect(w->mapTo(u.w.centralWidget(), QPoint(0, 0)), w->size());
}

// The red hint under the list as the user sees it: its place and its font.
struct Indication {
  QRect place;
  QFont police;
  bool operator==(const Indication&) const = default;
};
Indication indication(Utilisateur& u) {
  u.w.sync();
  auto* l = qobject_cast<QLabel*>(u.w.widgetFor("lblMessage1"));
  return {place(u, "lblMessage1"), l ? l->font() : QFont()};
}
std::string decrire(const Indication& i) {
  const QRect& r = i.place;
  return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ") " + std::to_string(r.width()) + " x " +
         std::to_string(r.height()) + ", " + i.police.toString().toStdString();
}

void toucheO(Utilisateur& u) { u.presser(Qt::Key_O, "o", 32); }

// The waltz on the velocities screen.
void versVelocites(Utilisateur& u) {
  u.ecrireValse();
  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Valse.Dur"));
  ASSERT_NO_FATAL_FAILURE(u.versVelocites("Valse.Wek"));
}

// A text with a line that finds no place, imported; the *.Wek dialog
// cancelled.
void importerTexte(Utilisateur& u) {
  testing_support::TestApp& t = u.t;
  std::ofstream(u.chemin("velo.txt"), std::ios::binary) << "1*1=44\r\n99*1=77\r\n";
  t.dialogs.openSaveAnswers.push_back("");
  t.dialogs.openSaveAnswers.push_back(u.chemin("velo.txt"));
  t.dialogs.shown.clear();
  u.choisir(t->texts[327], t->texts[667]);
}

// The list beside the grid as the user reads it.
QStringList lignesVues(Utilisateur& u) {
  QStringList l;
  if (auto* liste = qobject_cast<QListWidget*>(u.w.widgetFor("lstBloc")))
    for (int i = 0; i < liste->count(); ++i) l << liste->item(i)->text();
  return l;
}

// The waltz on the velocities screen, the text imported: the place of the
// list of its lines and those lines.
void versLignesDuTexte(Utilisateur& u, QRect& ou, QStringList& lignes) {
  ASSERT_NO_FATAL_FAILURE(versVelocites(u));
  importerTexte(u);
  ou = place(u, "lstBloc");
  ASSERT_FALSE(ou.isEmpty());
  lignes = lignesVues(u);
  ASSERT_EQ(lignes.size(), 3);
}

}  // namespace

TEST(VelocitiesNotepadWindow, TheLinesMarkedStayInSightOHidesAndShowsThemAndTheHintKeepsItsPlace) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  ASSERT_NO_FATAL_FAILURE(versVelocites(u));
  const Indication intacte = indication(u);
  ASSERT_FALSE(intacte.place.isEmpty()) << "the red hint of the velocities screen";

  importerTexte(u);
  ASSERT_FALSE(t.dialogs.messages().empty());
  EXPECT_EQ(t.dialogs.messages().back(), t->texts[646]) << "the text held errors";

  // The list stands beside the grid, within the window, clear of the red
  // hint, with the line marked.
  const QRect liste = place(u, "lstBloc");
  ASSERT_FALSE(liste.isEmpty()) << "the list of the text is in sight";
  EXPECT_TRUE(u.w.centralWidget()->rect().contains(liste));
  ASSERT_FALSE(place(u, "Fg2", 0).isEmpty());
  EXPECT_FALSE(liste.intersects(place(u, "Fg2", 0)));
  EXPECT_FALSE(liste.intersects(indication(u).place));
  auto* lignes = qobject_cast<QListWidget*>(u.w.widgetFor("lstBloc"));
  ASSERT_NE(lignes, nullptr);
  ASSERT_EQ(lignes->count(), 3);
  EXPECT_EQ(Utilisateur::lu(lignes->item(0)->text()), Utilisateur::lu(t->texts[742]));
  const std::string marquee = lignes->item(2)->text().toStdString();
  EXPECT_EQ(marquee.rfind("99*1=77", 0), 0u) << marquee;
  EXPECT_EQ(marquee.substr(marquee.size() - 5), "error") << marquee;

  // "O" hides it, "O" shows it again.
  toucheO(u);
  EXPECT_TRUE(place(u, "lstBloc").isEmpty()) << "the first O";
  toucheO(u);
  EXPECT_EQ(place(u, "lstBloc"), liste) << "the second O";
  EXPECT_EQ(indication(u), intacte) << decrire(indication(u)) << " in place of " << decrire(intacte);

  // Later velocities screens: the velocity file opened again (the changes
  // given up), then the task of the start screen and the same file.
  t.dialogs.answers.push_back(plat::Answer::No);
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Wek"));
  u.menu("mnuOuvrirWik");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(indication(u), intacte) << decrire(indication(u)) << " in place of " << decrire(intacte);

  u.cliquerDansLaBarre(t->form.menu("mnuEcran1").caption);
  u.cliquer(11);
  t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Wek"));
  u.menu("mnuOuvrirWik");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(indication(u), intacte) << decrire(indication(u)) << " in place of " << decrire(intacte);
  EXPECT_TRUE(place(u, "lstBloc").isEmpty()) << "the list goes with the text's song";
}

// A pedal placed meanwhile (Insert, then its kind chosen in the list that
// stands in the text's place while the cursor is on the kind) gives the list
// beside the grid back to the text's lines, whether the kind is confirmed
// with Enter or the cursor leaves it.
TEST(VelocitiesNotepadWindow, APedalPlacedMeanwhileGivesTheListBackToTheLines) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  QRect liste;
  QStringList duTexte;
  ASSERT_NO_FATAL_FAILURE(versLignesDuTexte(u, liste, duTexte));
  const QStringList types{"Sustain", "Sostenuto", "Soft"};

  // A sustain pedal inserted below the first bar line; the cursor back on
  // its kind shows the kinds, "+" takes the next, Enter places it.
  for (int i = 0; i < 3; ++i) u.presser(Qt::Key_Down, "", 116);
  const int32_t ligne = t->song.LigneCurseur;
  u.presser(Qt::Key_Insert, "", 118);
  ASSERT_EQ(t->song.table.get(ligne, 2), "Ped") << "row " << ligne;
  EXPECT_EQ(lignesVues(u), duTexte);
  while (t->song.LigneCurseur > ligne) u.presser(Qt::Key_Up, "", 111);
  while (t->song.ColonneCurseur < 3) u.presser(Qt::Key_Right, "", 114);
  ASSERT_EQ(lignesVues(u), types);
  EXPECT_FALSE(place(u, "lstBloc").isEmpty());
  u.presser(Qt::Key_Plus, "+", 21, Qt::ShiftModifier);
  u.presser(Qt::Key_Return, "\r", 36);
  EXPECT_EQ(t->song.table.get(ligne, 3), "2");
  EXPECT_EQ(lignesVues(u), duTexte);
  EXPECT_EQ(place(u, "lstBloc"), liste);

  // Back on the kind, then away from it with the arrow.
  while (t->song.LigneCurseur > ligne) u.presser(Qt::Key_Up, "", 111);
  while (t->song.ColonneCurseur < 3) u.presser(Qt::Key_Right, "", 114);
  ASSERT_EQ(lignesVues(u), types);
  u.presser(Qt::Key_Left, "", 113);
  EXPECT_EQ(lignesVues(u), duTexte);
  EXPECT_EQ(place(u, "lstBloc"), liste);
  EXPECT_EQ(t->song.table.get(ligne, 3), "2");
}

// A pedal chosen in the function list (an empty row opened with F4, "-" up
// to "Ped", Enter) while the text's lines stand beside the grid: the cursor
// goes on to its kind under the kinds' heading, and the kinds stand in the
// lines' place until Enter places the kind.
TEST(VelocitiesNotepadWindow, APedalChosenInTheFunctionListShowsItsKindsInPlaceOfTheLines) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  QRect liste;
  QStringList duTexte;
  ASSERT_NO_FATAL_FAILURE(versLignesDuTexte(u, liste, duTexte));
  const QStringList types{"Sustain", "Sostenuto", "Soft"};

  for (int i = 0; i < 3; ++i) u.presser(Qt::Key_Down, "", 116);
  const int32_t ligne = s.LigneCurseur;
  u.presser(Qt::Key_F4, "", 70);
  ASSERT_EQ(s.table.get(ligne, 2), "");
  while (s.ColonneCurseur < 2) u.presser(Qt::Key_Right, "", 114);
  ASSERT_TRUE(t->form.ctl("lstFct").visible);
  for (int i = 0; i < 3 && s.table.get(ligne, 2) != "Ped"; ++i) u.taper("-");
  ASSERT_EQ(s.table.get(ligne, 2), "Ped");
  EXPECT_EQ(lignesVues(u), duTexte);
  u.taper("\r");
  EXPECT_EQ(s.LigneCurseur, ligne);
  EXPECT_EQ(s.ColonneCurseur, 3);
  EXPECT_EQ(t->form.ctl("lblLabel", 0).caption, t->texts[1055]);
  EXPECT_EQ(lignesVues(u), types);
  EXPECT_FALSE(place(u, "lstBloc").isEmpty());
  u.presser(Qt::Key_Plus, "+", 21, Qt::ShiftModifier);
  u.taper("\r");
  EXPECT_EQ(s.table.get(ligne, 3), "2");
  EXPECT_EQ(lignesVues(u), duTexte);
  EXPECT_EQ(place(u, "lstBloc"), liste);
}
