// The settings file: what is written at closing comes back at the next
// start; short, odd and damaged files keep what they could give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Settings.h"
#include "app/ReglagesFichier.h"
#include "app/WindowFixtures.h"
#include "support/TestApp.h"

using testing_support::itemsFichier;
using testing_support::TestApp;

namespace {

std::filesystem::path fichierReglages(TestApp& t) { return t->svc.paths.settingsDir / "Trelludio.lyr"; }

// The 29 items of a settings file, as texts.
std::vector<std::string> itemsComplets() {
  // The order is the file's layout, and the tests change items by index: 0 language, 1 MIDI output
  // ready, 2 input number, 3 output number, 4 folder, 5 and 6 lowest and highest key. Entry e of
  // recent list l follows at 7 + 4 * l + e, so list 3, entry 0 is index 19. Index 27 is the last
  // start picture and 28 the phrase settings.
  std::vector<std::string> items = {"2", "1", "1", "3", "/home/u/Chants/", "23", "105"};
  for (int l = 0; l < 5; ++l)
    for (int e = 0; e < 4; ++e) items.push_back(e == 2 ? "" : "/m/L" + std::to_string(l) + "E" + std::to_string(e) + ".x");
  items.push_back("7");
  items.push_back("2m107");
  return items;
}

// Writes the items without going through EnregistrerLyr, so a test can store short lists and
// values the program itself would not write.
void ecrire(TestApp& t, const std::vector<std::string>& items) {
  testing_support::ecrireFichier(fichierReglages(t), itemsFichier(items));
}

// The accented folder tests the character conversion, and the empty second entry of each list
// tests that an empty item keeps its place in the file.
void remplir(app::App& a) {
  a.Langue = 2;
  a.midiOut.MidiOutPret = true;
  a.midiOut.NumMidiIn = 1;
  a.midiOut.NumMidiOut = 3;
  a.DossierFichier = "/home/u/Chants é/";
  a.etatPiano.NoteExtremeBasse = 23;
  a.etatPiano.NoteExtremeHaute = 105;
  for (int l = 0; l < 5; ++l)
    for (int e = 0; e < 4; ++e) a.Recents[l][e] = e == 1 ? "" : "/m/Liste" + std::to_string(l) + "/F" + std::to_string(e) + ".Dur";
  a.DerniereImageAccueil = 12;
  a.ReglagesPhrases = "2m107";
}

}  // namespace

TEST(SettingsFile, WhatClosingWritesTheNextStartReadsBack) {
  TestApp ecrit;
  remplir(*ecrit);
  ASSERT_TRUE(app::EnregistrerLyr(*ecrit));

  // Every item quoted on its own line, CR LF, numbers as decimal text.
  auto bytes = tl::readWholeFile(fichierReglages(ecrit));
  ASSERT_TRUE(bytes);
  // Four items of five bytes each (quote, digit, quote, CR, LF) make 20, and the opening quote
  // with "/hom" makes 25.
  EXPECT_EQ(bytes->substr(0, 25), "\"2\"\r\n\"1\"\r\n\"1\"\r\n\"3\"\r\n\"/hom");
  EXPECT_NE(bytes->find("Chants \xE9/"), std::string::npos) << "written in Windows-1252";
  size_t lignes = 0;
  // Counts closing quotes followed by CR LF. An empty item still counts once, since only its
  // second quote stands before the line end.
  for (size_t p = 0; (p = bytes->find("\"\r\n", p)) != std::string::npos; ++p) ++lignes;
  EXPECT_EQ(lignes, 29u);

  TestApp lu;
  testing_support::ecrireFichier(fichierReglages(lu), *bytes);
  // Both are cleared first so that the 23 expected below can only come from the file; the one
  // stored key sets the extreme note and its bound.
  lu->etatPiano.NoteExtremeBasse = lu->etatPiano.BorneBasse = 0;
  app::OuvrirLyr(*lu);
  EXPECT_EQ(lu->Langue, 2);
  EXPECT_TRUE(lu->midiOut.MidiOutPret);
  EXPECT_EQ(lu->midiOut.NumMidiIn, 1);
  EXPECT_EQ(lu->midiOut.NumMidiOut, 3);
  EXPECT_EQ(lu->DossierFichier, "/home/u/Chants é/");
  EXPECT_EQ(lu->etatPiano.NoteExtremeBasse, 23);
  EXPECT_EQ(lu->etatPiano.BorneBasse, 23);
  EXPECT_EQ(lu->etatPiano.NoteExtremeHaute, 105);
  EXPECT_EQ(lu->etatPiano.BorneHaute, 105);
  EXPECT_TRUE(lu->etatPiano.NotesExtremesConnues);
  EXPECT_EQ(lu->Recents, ecrit->Recents);
  EXPECT_EQ(lu->DerniereImageAccueil, 12);
  EXPECT_TRUE(lu->ReglagesLus);
}

TEST(SettingsFile, ThePhraseSettingsAreWrittenAtClosingButNeverTakenBack) {
  // Read at start-up from a file of 28 or 29 items: the phrases screen's
  // settings start empty either way.
  for (bool vingtNeuf : {false, true}) {
    TestApp t;
    auto items = itemsComplets();
    // Dropping the last item gives the 28-item form. The picture and the last recent entry are
    // still expected, so the missing item costs nothing before it.
    if (!vingtNeuf) items.pop_back();
    ecrire(t, items);
    t.startUp();
    EXPECT_EQ(t->ReglagesPhrases, "") << vingtNeuf;
    EXPECT_EQ(t->DerniereImageAccueil, 7) << vingtNeuf;
    EXPECT_EQ(t->Recents[4][3], "/m/L4E3.x") << vingtNeuf;
  }
  // What the phrases screen left in this run is the last item written.
  TestApp t;
  t->ReglagesPhrases = "2m107";
  ASSERT_TRUE(app::EnregistrerLyr(*t));
  auto bytes = tl::readWholeFile(fichierReglages(t));
  ASSERT_TRUE(bytes);
  // The nine bytes are two quotes, the five characters of the text, CR and LF.
  EXPECT_EQ(bytes->substr(bytes->size() - 9), "\"2m107\"\r\n");
}

TEST(SettingsFile, ANonNumericItemReadsZeroAndLeadingSpacesAreSkipped) {
  TestApp t;
  auto items = itemsComplets();
  items[0] = "  2";
  items[3] = "abc";
  items[4] = "   /lead/";
  // The number is read up to the "x", and a half goes to the even side: 21.5 gives 22, where 20.5
  // would give 20.
  items[5] = "21.5x";  // 21.5 rounds to the even neighbour
  items[27] = "xyz";
  ecrire(t, items);
  // A value other than zero beforehand shows that "xyz" really stores 0 and does not just leave
  // the field alone.
  t->DerniereImageAccueil = 5;
  app::OuvrirLyr(*t);
  EXPECT_EQ(t->Langue, 2);
  EXPECT_EQ(t->midiOut.NumMidiOut, 0);
  EXPECT_EQ(t->DossierFichier, "/lead/");
  EXPECT_EQ(t->etatPiano.NoteExtremeBasse, 22);
  EXPECT_EQ(t->DerniereImageAccueil, 0);
}

TEST(SettingsFile, AShortOrBrokenFileKeepsWhatWasReadAndTheStartValuesBeyond) {
  struct Cas {
    const char* nom;
    std::vector<std::string> items;
    int langue, numMidiIn;
    std::string dossier, recentPia2;
  };
  auto complets = itemsComplets();
  // Ten items are the seven before the lists and the first three piano entries. The tenth is the
  // empty entry 2, so it replaces "start" with "", while the picture number beyond it keeps its 4.
  std::vector<std::string> dix(complets.begin(), complets.begin() + 10);
  std::vector<std::string> trop = complets;
  // The language before it is already taken. The input number keeps its start value -1, and the
  // folder and lists after it are not reached, so "start" remains.
  trop[2] = "70000";  // beyond the field's 16 bits: reading stops there
  const std::vector<Cas> cas = {
      {"ten items", dix, 2, 1, "/home/u/Chants/", ""},
      {"overflow at item 3", trop, 2, -1, "", "start"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TestApp t;
    ecrire(t, c.items);
    t->Recents[0][2] = "start";
    t->DerniereImageAccueil = 4;
    t->etatPiano.NoteExtremeHaute = t->etatPiano.BorneHaute = 100;
    app::OuvrirLyr(*t);
    EXPECT_EQ(t->Langue, c.langue);
    EXPECT_EQ(t->midiOut.NumMidiIn, c.numMidiIn);
    EXPECT_EQ(t->DossierFichier, c.dossier);
    EXPECT_EQ(t->Recents[0][2], c.recentPia2);
    EXPECT_EQ(t->DerniereImageAccueil, 4);
    EXPECT_TRUE(t->ReglagesLus);
  }
}

TEST(SettingsFile, IsReadOncePerRunAndAMissingOrEmptyFileChangesNothing) {
  TestApp t;
  t->Langue = 0;
  // A missing file also counts as the one read of the run: the file written next holds language 2,
  // but Langue stays 0.
  app::OuvrirLyr(*t);  // no file yet
  EXPECT_TRUE(t->ReglagesLus);
  ecrire(t, itemsComplets());
  app::OuvrirLyr(*t);
  app::OuvrirLyr(*t);
  EXPECT_EQ(t->Langue, 0) << "the read at start-up is not repeated";

  TestApp vide;
  testing_support::ecrireFichier(fichierReglages(vide), "");
  vide->DossierFichier = "/keep/";
  app::OuvrirLyr(*vide);
  EXPECT_EQ(vide->DossierFichier, "/keep/");
}

TEST(SettingsFile, ExtremeKeysAreKnownOnlyWhenBothAreSet) {
  // A lowest key of 0 counts as not set, so the pair stays unknown even though the highest key is
  // 108 in both cases.
  for (auto [basse, connues] : {std::pair{"0", false}, std::pair{"21", true}}) {
    TestApp t;
    auto items = itemsComplets();
    items[5] = basse;
    items[6] = "108";
    ecrire(t, items);
    app::OuvrirLyr(*t);
    EXPECT_EQ(t->etatPiano.NotesExtremesConnues, connues) << basse;
  }
}

TEST(SettingsFile, AStoredMidiInputIsSelectedOnlyWhenADeviceExistsAndTheIndexIsValid) {
  // With two inputs present, the stored 1 selects the second. The stored -1 is no valid index, and
  // the current input stays at 0.
  for (auto [item, attendu] : {std::pair{"-1", 0}, std::pair{"1", 1}}) {
    TestApp t;
    t.midiIn.names = {"In A", "In B"};
    t->midiOut.MidiInPresent = true;
    auto items = itemsComplets();
    items[2] = item;
    ecrire(t, items);
    app::OuvrirLyr(*t);
    EXPECT_EQ(t.midiIn.current, attendu) << item;
  }
}

TEST(SettingsFile, ANameThatOneItemCannotHoldKeepsThePreviousItem) {
  TestApp t;
  // The earlier file must exist before the save, because the items that cannot be written are
  // taken from it.
  ecrire(t, itemsComplets());
  t->DossierFichier = "/a\"b/";
  t->Recents[3][0] = "/x/line\nbreak.Dur";
  // A good name between two bad ones shows that the fallback works item by item, not for a whole
  // list.
  t->Recents[3][1] = "/x/ok.Dur";
  t->Recents[4][0] = "/x/日本.Wek";  // no Windows-1252 form
  ASSERT_TRUE(app::EnregistrerLyr(*t));

  app::ReglagesFichier r;
  auto bytes = tl::readWholeFile(fichierReglages(t));
  ASSERT_TRUE(bytes);
  // Parsed directly to get the item count: a raw quote or line break in a name would upset the
  // quoted lines and move every later setting to a wrong place.
  EXPECT_EQ(app::lireReglagesFichier(*bytes, r), 29) << "no item shifted";
  EXPECT_EQ(r.DossierFichier, "/home/u/Chants/");
  EXPECT_EQ(r.Recents[3][0], "/m/L3E0.x");
  EXPECT_EQ(r.Recents[3][1], "/x/ok.Dur");
  EXPECT_EQ(r.Recents[4][0], "/m/L4E0.x");

  // Without a previous file such an item is written empty.
  TestApp neuf;
  neuf->DossierFichier = "/a\"b/";
  ASSERT_TRUE(app::EnregistrerLyr(*neuf));
  app::ReglagesFichier r2;
  EXPECT_EQ(app::lireReglagesFichier(*tl::readWholeFile(fichierReglages(neuf)), r2), 29);
  EXPECT_EQ(r2.DossierFichier, "");
}

TEST(SettingsFile, TheFolderIsCreatedAndAnUnwritableOneIsPassedOver) {
  TestApp t;
  std::filesystem::remove_all(t->svc.paths.settingsDir);
  EXPECT_TRUE(app::EnregistrerLyr(*t));
  EXPECT_TRUE(std::filesystem::exists(fichierReglages(t)));

  TestApp bloque;
  std::filesystem::remove_all(bloque->svc.paths.settingsDir);
  // A plain file now holds the folder's name, so the folder cannot be created. The save reports
  // this by returning false, and nothing is thrown to the caller.
  testing_support::ecrireFichier(bloque->svc.paths.settingsDir, "a file where the folder should be");
  EXPECT_FALSE(app::EnregistrerLyr(*bloque));
}
