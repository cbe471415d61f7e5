// The program's own open/save dialog as a user meets it from the window (the
// Qt dialog, offscreen): the folder it opens on is shown in full in its path
// box, and a typed name is looked up, or written, in that folder; window
// titles and plain labels made of captions show them without their "&";
// "Enregistrer sous ... *.Wek" shows its dialog or says why not; a name typed
// while the menu bar has the keys runs none of its entries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/TrackDialog.h"
#include "platform/qt/QtDialogs.h"
#include "support/AttenteFil.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace fs = std::filesystem;

namespace {

void touche(QWidget* w, Qt::Key k, const QString& texte = {}) {
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(type, k, Qt::NoModifier, texte);
    QApplication::sendEvent(w, &e);
  }
}

// What the user saw in an open/save dialog.
struct Vu {
  bool montre = false;
  std::string titre, dossier, nom;
  QStringList fichiers;
};

class Utilisateur : public view_test::Utilisateur {
 public:
  plat::QtDialogs fenetres{&w};
  Utilisateur() { fenetres.beforeModal = [this] { w.sync(); }; }
  // From now on the open/save dialogs are the program's Qt dialog.
  void vraisDialogues() { t.dialogs.openSaveWindow = &fenetres; }

  // The next open/save dialog, once shown: what it shows is read, then the
  // user does `geste` there.
  std::shared_ptr<Vu> auDialogue(std::function<void(QDialog&)> geste) {
    auto vu = std::make_shared<Vu>();
    QTimer::singleShot(0, [vu, geste] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || d->objectName() != "frmOpenSaveTlx") return;
      vu->montre = true;
      vu->titre = d->windowTitle().toStdString();
      vu->dossier = d->findChild<QComboBox*>("drvOpenSave")->currentText().toStdString();
      vu->nom = d->findChild<QLineEdit*>("txtOpenSave")->text().toStdString();
      auto* liste = d->findChild<QListWidget*>("lstOpenSave2");
      for (int i = 0; i < liste->count(); ++i) vu->fichiers << liste->item(i)->text();
      geste(*d);
    });
    return vu;
  }
  // A dialog that never showed leaves no gesture waiting for the next one.
  static void apres() { QCoreApplication::processEvents(); }

  // The name typed in the name box over what it held, then Enter.
  static void taperNom(QDialog& d, const QString& nom) {
    auto* boite = d.findChild<QLineEdit*>("txtOpenSave");
    boite->setFocus();
    boite->selectAll();
    for (QChar c : nom) touche(boite, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c));
    touche(boite, Qt::Key_Return, "\r");
  }
  static void entree(QDialog& d) { touche(d.findChild<QLineEdit*>("txtOpenSave"), Qt::Key_Return, "\r"); }
  static void echap(QDialog& d) { touche(&d, Qt::Key_Escape); }

  // "Valse.Dur" put two levels below the home folder: that folder.
  fs::path rangerValse() {
    const fs::path chants = t.dir.path() / "home" / "Musique" / "Chants";
    fs::create_directories(chants);
    ecrireValse();
    fs::rename(chemin("Valse.Dur"), chants / "Valse.Dur");
    return chants;
  }
  // From the splash to the durations screen, with no song.
  void versDurees() {
    cliquer(0);
    cliquer(7);
    ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  }

};

}  // namespace

// The dialog opens in the last folder used, two levels below the home
// folder; its path box names that folder, whose files it lists, and the name
// typed there opens that file.
TEST(FileDialogWindow, TheFolderListedIsTheOneShownAndTheOneATypedNameIsLookedUpIn) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  const fs::path dernier = u.rangerValse();
  t->DossierFichier = dernier.string() + "/";  // the last folder, as the settings file keeps it
  ASSERT_NO_FATAL_FAILURE(u.versDurees());

  u.vraisDialogues();
  t.dialogs.shown.clear();
  auto vu = u.auDialogue([](QDialog& d) { Utilisateur::taperNom(d, "Valse.Dur"); });
  u.menu("mnuOuvrirDur");
  Utilisateur::apres();
  ASSERT_TRUE(vu->montre);
  EXPECT_EQ(vu->dossier, dernier.string()) << "the path box names the folder whose files are listed";
  EXPECT_EQ(vu->fichiers, QStringList{"Valse.Dur"});
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{}) << "the file typed is found";
  EXPECT_EQ(t->DossierFichier, dernier.string() + "/");
  EXPECT_EQ(t->NomFichier, "Valse");
  EXPECT_EQ(t->song.table.get(1, 1), "P");
}

// A folder's path typed in the place box (clicked, all selected, typed,
// Enter) lists that folder and names it in the box; the dialog stays. A path
// that leads nowhere is said, and the dialog goes on showing the folder it
// had.
TEST(FileDialogWindow, AFolderTypedInThePlaceBoxIsListedThere) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  const fs::path chants = u.rangerValse();
  t->DossierFichier = t.dir.path().string() + "/home/";
  ASSERT_NO_FATAL_FAILURE(u.versDurees());

  struct Etat {
    std::string boite;
    QStringList fichiers;
    bool ouvert = false;
  };
  auto lire = [](QDialog& d) {
    Etat e;
    e.boite = d.findChild<QComboBox*>("drvOpenSave")->currentText().toStdString();
    auto* liste = d.findChild<QListWidget*>("lstOpenSave2");
    for (int i = 0; i < liste->count(); ++i) e.fichiers << liste->item(i)->text();
    e.ouvert = d.isVisible();
    return e;
  };
  // The place box clicked, all its text selected and `chemin` typed over it.
  auto taperLieu = [](QDialog& d, const std::string& chemin) {
    auto* lieu = d.findChild<QComboBox*>("drvOpenSave");
    QTest::mouseClick(d.windowHandle(), Qt::LeftButton, Qt::NoModifier, lieu->mapTo(&d, QPoint(10, lieu->height() / 2)));
    QTest::keyClick(d.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (char c : chemin) QTest::keyClick(d.windowHandle(), c);
  };
  Etat lu, apresErreur;
  std::vector<std::string> messagesVus;
  auto vu = u.auDialogue([&](QDialog& d) {
    taperLieu(d, chants.string());
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    lu = lire(d);
    taperLieu(d, (chants / "Nulle part").string());
    // The message of a path that leads nowhere, read and answered.
    QTimer boite;
    QObject::connect(&boite, &QTimer::timeout, [&] {
      if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        messagesVus.push_back(m->text().toStdString());
        m->accept();
      }
    });
    boite.start(10);
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    boite.stop();
    apresErreur = lire(d);
    Utilisateur::taperNom(d, "Valse.Dur");
  });
  u.vraisDialogues();
  u.menu("mnuOuvrirDur");
  Utilisateur::apres();
  ASSERT_TRUE(vu->montre);
  EXPECT_EQ(vu->dossier, t.dir.path().string() + "/home");
  EXPECT_TRUE(lu.ouvert) << "Enter in the place box leaves the dialog open";
  EXPECT_EQ(lu.boite, chants.string());
  EXPECT_EQ(lu.fichiers, QStringList{"Valse.Dur"});
  ASSERT_EQ(messagesVus.size(), 1u);
  EXPECT_EQ(messagesVus[0], "Le dossier « " + (chants / "Nulle part").string() + " » n'existe pas.");
  EXPECT_TRUE(apresErreur.ouvert);
  EXPECT_EQ(apresErreur.boite, chants.string());
  EXPECT_EQ(apresErreur.fichiers, QStringList{"Valse.Dur"});
  EXPECT_EQ(t->DossierFichier, chants.string() + "/");
  EXPECT_EQ(t->NomFichier, "Valse");
  EXPECT_EQ(t->song.table.get(1, 1), "P");
}

// A MIDI file imported from its own folder: the velocity file is then saved
// in that folder, and the save dialog says so before the user agrees.
TEST(FileDialogWindow, AfterAMidiImportTheSaveDialogShowsWhereItWrites) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  const fs::path imports = t.dir.path() / "home" / "Imports";
  fs::create_directories(imports);
  fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "midi-import" / "chanson.mid", imports / "chanson.mid");
  t->DossierFichier = t.dir.path().string() + "/home/";
  u.cliquer(0);
  t.dialogs.openSaveAnswers = {(imports / "chanson.mid").string()};
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
  u.cliquer(13);  // the *.Qvx command asks for the title: none given
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);

  u.vraisDialogues();
  auto vu = u.auDialogue(Utilisateur::entree);
  u.choisir(t->texts[327], t->texts[331]);
  Utilisateur::apres();
  ASSERT_TRUE(vu->montre);
  EXPECT_EQ(vu->nom, "chanson.Wek");
  EXPECT_EQ(vu->dossier, imports.string()) << "the path box names the folder written in";
  EXPECT_TRUE(fs::exists(imports / "chanson.Wek"));
}

// "Ouvrir fic&hier-notes *.Pia" and "Enre&gistrer sous *.Pia", the captions
// of the piano screen's buttons that its File menu stands for, are the
// titles of their dialogs.
TEST(FileDialogWindow, ACaptionUsedAsATitleShowsNoAccessKeyMark) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  ASSERT_NO_FATAL_FAILURE(u.ecrirePia("Air.Pia"));
  u.cliquer(0);
  u.cliquer(1);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisiePiano);
  ASSERT_EQ(t->texts[179], "Ouvrir fic&hier-notes *.Pia");
  ASSERT_EQ(t->texts[178], "Enre&gistrer sous *.Pia");
  t->DossierFichier = t.dir.path().string() + "/home/";

  u.vraisDialogues();
  auto ouvrir = u.auDialogue([](QDialog& d) { Utilisateur::taperNom(d, "Air.Pia"); });
  u.menu("mnuOuvrirPit");
  Utilisateur::apres();
  ASSERT_TRUE(ouvrir->montre);
  EXPECT_EQ(ouvrir->titre, "Ouvrir fichier-notes *.Pia");
  ASSERT_EQ(t->NomFichier, "Air");

  auto enregistrer = u.auDialogue(Utilisateur::echap);
  u.menu("mnuSousPit");
  Utilisateur::apres();
  ASSERT_TRUE(enregistrer->montre);
  EXPECT_EQ(enregistrer->titre, "Enregistrer sous *.Pia");
}

// The bar lists of the durations and listening screens (F8): their label
// ends "Enter ou " and the cancel caption "&Annuler", read "Annuler"; the
// durations grid's help reads "& = Transposition" where its text holds "&&".
TEST(AccessKeysWindow, APlainLabelShowsNoAccessKeyMark) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.ecrireValse();
  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Valse.Dur"));
  ASSERT_NE(t->texts[186].find("&& = Transposition"), std::string::npos);
  EXPECT_NE(u.label("lblLabel", 0).find("\n& = Transposition"), std::string::npos) << u.label("lblLabel", 0);

  ASSERT_NE(t->texts[721].find("Enter ou &Annuler"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(u.presser(Qt::Key_F8, QString(), 74));
  ASSERT_EQ(t->screen.EcranCourant, app::EcranListeMesuresDurees);
  EXPECT_NE(u.label("lblMax").find("Enter ou Annuler"), std::string::npos) << u.label("lblMax");
  QWidget* liste = u.w.widgetFor("lstFct");
  ASSERT_TRUE(liste && liste->isVisible());
  touche(liste, Qt::Key_Return, "\r");
  u.w.sync();
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);

  u.menu("mnuEcouter");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranEcoute);
  ASSERT_NO_FATAL_FAILURE(u.presser(Qt::Key_F8, QString(), 74));
  ASSERT_EQ(t->screen.EcranCourant, app::EcranListeMesuresEcoute);
  EXPECT_NE(u.label("lblMax").find("Enter ou Annuler"), std::string::npos) << u.label("lblMax");
}

// "Enregistrer sous ... *.Wek" on the velocities screen of a table not yet
// filled shows no dialog, and says why.
TEST(FileDialogWindow, SaveAsWekWithNothingToSaveSaysWhyItShowsNoDialog) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.cliquer(0);
  u.cliquer(11);  // "Indication des Vélocités": an empty table
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  ASSERT_EQ(t->song.NbreLignes, 0);
  t.dialogs.shown.clear();
  u.choisir(t->texts[327], t->texts[331]);
  EXPECT_TRUE(t.dialogs.openSaveRequests.empty());
  ASSERT_EQ(t.dialogs.messages(), std::vector<std::string>{t->texts[107]});
  EXPECT_EQ(t.dialogs.shown.back().title, t->texts[331]);
  EXPECT_EQ(t->screen.EcranCourant, app::EcranVelocites);
}

// Esc closes the File menu and leaves its title highlighted: the menu bar
// has the keys. A file name typed then, and Enter, run no entry of the bar
// ("e" picked "&Ecran de départ" and Enter left for the start screen, whose
// first button took the next Enter): the velocities screen stays, with its
// song.
TEST(MenuBarKeysWindow, ANameTypedAfterEscClosedAMenuRunsNoEntryOfTheBar) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.ecrireValse();
  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Valse.Dur"));
  ASSERT_NO_FATAL_FAILURE(u.versVelocites("Valse.Wek"));
  const int32_t lignes = t->song.NbreLignes;
  u.w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&u.w, testing_support::kAttenteLongueMs));
  QMenuBar* barre = u.w.menuBar();
  QAction* fichier = nullptr;
  for (QAction* a : barre->actions())
    if (a->isVisible() && Utilisateur::lu(a->text()) == t->texts[327]) fichier = a;
  ASSERT_NE(fichier, nullptr);
  QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, barre->actionGeometry(fichier).center());
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QTest::keyClick(menu, Qt::Key_Escape);
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  ASSERT_EQ(barre->activeAction(), fichier) << "the bar keeps the keys";
  // The keys go to the bar, which takes the focus in this mode (the
  // offscreen platform does not hand it over: they are given to it).

  QTest::keyClicks(barre, "essai");
  QTest::keyClick(barre, Qt::Key_Return);
  u.w.sync();
  EXPECT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(t->song.NbreLignes, lignes);
  // Enter opened the highlighted menu; Esc closes it again.
  if (QWidget* ouvert = QApplication::activePopupWidget()) QTest::keyClick(ouvert, Qt::Key_Escape);

  // Alt with the letter still picks the entry, and Enter runs it.
  QKeyEvent altE(QEvent::KeyPress, Qt::Key_E, Qt::AltModifier, "e");
  QApplication::sendEvent(barre, &altE);
  ASSERT_NE(barre->activeAction(), nullptr);
  EXPECT_EQ(Utilisateur::lu(barre->activeAction()->text()), Utilisateur::lu(t->texts[341]));
  QTest::keyClick(barre, Qt::Key_Return);
  u.w.sync();
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDepart);
}
