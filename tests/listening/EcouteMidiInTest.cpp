// Listening to the MIDI keyboard without recording, on the App as it is
// wired: the screen entered from the start screen, the notes of the chosen
// channel echoed from the MIDI input to MIDI out, the instrument chosen, the
// way back, the captions in another language, and no input device.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Languages.h"
#include "app/WindowFixtures.h"
#include "support/TestApp.h"

using testing_support::TestApp;
using Msg = plat::RecordingMidiOut::Msg;
namespace fs = std::filesystem;

namespace {

// The program started and past its splash, with a MIDI keyboard plugged in
// or none.
void demarrer(TestApp& t, bool clavier = true) {
  if (clavier) t.midiIn.names = {"Clavier MIDI"};
  t.startUp();
  t->cmdBoutonClick(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  t.dialogs.shown.clear();
}

// The screen entered; the device dialog that opens MIDI out answered with
// OK (or closed).
void entrer(TestApp& t, bool sortieChoisie = true) {
  if (sortieChoisie) t.dialogs.devices.push_back({true, 0, 0});
  t->ecoute.midiIn.EcouterSansMiseEnMem();
}

// A list item chosen, as the user clicks it.
void choisirCanal(TestApp& t, int item) {
  t->form.ctl("lstListe").listIndex = item;
  t->controlClicks.at("lstListe")(-1);
}
void choisirInstrument(TestApp& t, int item) {
  t->form.ctl("lstPiste", 0).listIndex = item;
  t->controlClicks.at("lstPiste")(0);
}

class EcouteMidiIn : public ::testing::Test {
 protected:
  TestApp t;
  app::App& a = *t;
  void SetUp() override { demarrer(t); }
  void entrer(bool sortieChoisie = true) { ::entrer(t, sortieChoisie); }
  void choisirCanal(int item) { ::choisirCanal(t, item); }
  void choisirInstrument(int item) { ::choisirInstrument(t, item); }
  std::vector<Msg> envoyes() const { return t.midiOut.messages(); }
};

TEST_F(EcouteMidiIn, TheScreenListensOnChannel2WithTheOboe) {
  entrer();
  EXPECT_EQ(a.screen.EcranCourant, app::EcranEcouteMidiIn);
  EXPECT_EQ(a.screen.EcranRetourAide, app::EcranEcouteMidiIn);
  EXPECT_EQ(a.form.caption, "Trelludio : Ecouter Midi In sans mettre en mémoire");
  EXPECT_EQ(t.midiIn.state(), 2) << "the input is open and started";
  // MIDI out opened through the device dialog, then the oboe on channel 2.
  EXPECT_TRUE(t.midiOut.isOpen());
  EXPECT_EQ(envoyes(), (std::vector<Msg>{{193, 68, 0}}));

  const plat::Control& canaux = a.form.ctl("lstListe");
  ASSERT_EQ(canaux.items.size(), 32u);
  EXPECT_EQ(canaux.items[0], "   1");
  EXPECT_EQ(canaux.items[8], "   9");
  EXPECT_EQ(canaux.items[9], " 10");
  EXPECT_EQ(canaux.items[31], " 32");
  EXPECT_EQ(canaux.listIndex, 1);
  EXPECT_EQ(a.ecoute.midiIn.CanalEcoute, 1);
  const plat::Control& instruments = a.form.ctl("lstPiste", 0);
  ASSERT_EQ(instruments.items.size(), 128u);
  EXPECT_EQ(instruments.items[0], "Acoustic Grand Piano");
  EXPECT_EQ(instruments.items[68], "Oboe");
  EXPECT_EQ(instruments.items[127], "Gunshot");
  EXPECT_EQ(instruments.listIndex, 68);
  EXPECT_TRUE(instruments.visible);

  // Help, channel label and the way back; nothing else of the start screen.
  EXPECT_FALSE(a.texts[861].empty());
  EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, a.texts[861]);
  EXPECT_EQ(a.form.ctl("lblLabelPiste").caption, "Canal du piano ou du séquenceur d'où vient la musique");
  EXPECT_EQ(a.form.ctl("cmdBouton", 0).caption, "&Retour écran de départ");
  EXPECT_TRUE(a.form.ctl("cmdBouton", 0).visible);
  for (int i = 1; i <= 16; ++i) EXPECT_FALSE(a.form.has("cmdBouton", i)) << i;
  for (int i = 1; i <= 6; ++i) EXPECT_FALSE(a.form.has("lblLabel", i)) << i;
  EXPECT_FALSE(a.form.ctl("optContinuerPiste").visible);
  EXPECT_FALSE(a.form.ctl("optPisteVierge").visible);
  EXPECT_TRUE(a.form.menu("mnuSynth").visible);
  EXPECT_TRUE(a.form.menu("mnuEcran1").visible);
}

TEST_F(EcouteMidiIn, OnlyNoteOnsAndNoteOffsOfTheChosenChannelPass) {
  struct Cas {
    const char* nom;
    int item;  // lstListe index, 0 = channel 1
    std::vector<Msg> recus, attendus;
  };
  const std::vector<Cas> cas = {
      {"channel 2: note-on, note-off and note-on at velocity 0 pass unchanged",
       1,
       {{145, 60, 100}, {129, 60, 64}, {145, 62, 90}, {145, 62, 0}},
       {{145, 60, 100}, {129, 60, 64}, {145, 62, 90}, {145, 62, 0}}},
      {"channel 2: other channels and other messages are dropped",
       1,
       {{144, 60, 100}, {146, 60, 100}, {128, 60, 0}, {161, 60, 50}, {177, 64, 127}, {177, 7, 100},
        {193, 5, 0}, {209, 40, 0}, {225, 0, 64}, {248, 0, 0}},
       {}},
      {"channel 1 and channel 16 pass",
       0,
       {{144, 21, 30}, {128, 21, 0}},
       {{144, 21, 30}, {128, 21, 0}}},
      {"channel 16", 15, {{159, 108, 127}, {143, 108, 0}, {144, 60, 100}}, {{159, 108, 127}, {143, 108, 0}}},
      {"item 17 lets nothing through, not even what its numbers would name", 16,
       {{160, 60, 100}, {144, 60, 100}, {159, 60, 100}, {143, 60, 0}, {128, 60, 0}}, {}},
      {"item 32 lets nothing through", 31, {{175, 60, 100}, {159, 60, 100}, {144, 60, 100}}, {}},
      {"statuses and keys out of range are dropped", 1,
       {{401, 60, 100}, {145 - 256, 60, 100}, {17, 60, 100}, {145, 128, 100}, {145, -1, 100}, {129, 200, 0}},
       {}},
  };
  entrer();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    choisirCanal(c.item);
    EXPECT_EQ(a.ecoute.midiIn.CanalEcoute, c.item);
    t.midiOut.sent.clear();
    for (const Msg& m : c.recus) t.midiIn.deliver(m.status, m.d1, m.d2);
    EXPECT_EQ(envoyes(), c.attendus);
  }
}

TEST_F(EcouteMidiIn, AnInstrumentChosenIsAProgramChangeOnTheChosenChannel) {
  struct Cas {
    const char* nom;
    int canal, instrument;
    std::vector<Msg> attendus;
  };
  const std::vector<Cas> cas = {
      {"Acoustic Grand Piano on channel 2", 1, 0, {{193, 0, 0}}},
      {"Gunshot on channel 1", 0, 127, {{192, 127, 0}}},
      {"Violin on channel 16", 15, 40, {{207, 40, 0}}},
      // 192 + 16 would be a channel pressure message on channel 1.
      {"no channel behind item 17: nothing", 16, 40, {}},
  };
  entrer();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    choisirCanal(c.canal);
    t.midiOut.sent.clear();
    choisirInstrument(c.instrument);
    EXPECT_EQ(envoyes(), c.attendus);
  }
}

TEST_F(EcouteMidiIn, WithoutMidiOutTheScreenStandsAndSendsNothing) {
  entrer(false);  // the device dialog closed
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].kind, "device");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranEcouteMidiIn);
  EXPECT_FALSE(a.midiOut.MidiOutPret);
  choisirInstrument(3);
  t.midiIn.deliver(145, 60, 100);
  EXPECT_TRUE(envoyes().empty());
}

TEST(EcouteMidiInEntree, AnInputAlreadyOpenIsStartedOnlyWhenStopped) {
  for (int avant : {0, 1, 2}) {
    SCOPED_TRACE("input state " + std::to_string(avant));
    TestApp u;
    demarrer(u);
    if (avant >= 1) {
      ASSERT_TRUE(u.midiIn.open());
    }
    if (avant == 2) {
      ASSERT_TRUE(u.midiIn.start());
    }
    entrer(u);
    EXPECT_EQ(u.midiIn.state(), 2);
    u.midiIn.deliver(145, 60, 100);
    EXPECT_EQ(u.midiOut.messages().back(), (Msg{145, 60, 100}));
  }
}

TEST(EcouteMidiInRetour, TheWayBackClosesTheInputAndSilencesTheKeysStillHeld) {
  struct Cas {
    const char* nom;
    bool parMenu;
  };
  for (const Cas& c : {Cas{"button 0", false}, Cas{"menu Ecran de départ", true}}) {
    SCOPED_TRACE(c.nom);
    TestApp u;
    demarrer(u);
    entrer(u);
    // 60 held twice and released once, 64 released, 67 held on channel 2,
    // then 72 held on channel 3.
    for (Msg m : {Msg{145, 60, 100}, Msg{145, 60, 80}, Msg{129, 60, 0}, Msg{145, 64, 90}, Msg{145, 64, 0},
                  Msg{145, 67, 70}})
      u.midiIn.deliver(m.status, m.d1, m.d2);
    choisirCanal(u, 2);
    u.midiIn.deliver(146, 72, 50);
    u.midiOut.sent.clear();

    if (c.parMenu) u->menuClick("mnuEcran1");
    else u->cmdBoutonClick(0);

    EXPECT_EQ(u.midiIn.state(), 0) << "the input is stopped and closed";
    EXPECT_EQ(u->screen.EcranCourant, app::EcranDepart);
    EXPECT_EQ(u->form.caption, u->texts[108]);
    EXPECT_FALSE(u->form.ctl("lstPiste", 0).visible);
    EXPECT_FALSE(u->form.ctl("Frame5").visible);
    EXPECT_EQ(u.midiOut.messages(), (std::vector<Msg>{{145, 60, 0}, {145, 67, 0}, {146, 72, 0}}));
    // Nothing more comes in.
    u.midiOut.sent.clear();
    u.midiIn.deliver(146, 72, 50);
    EXPECT_TRUE(u.midiOut.messages().empty());
  }
}

TEST(EcouteMidiInFermeture, ClosingTheProgramSilencesTheKeysStillHeldAndClosesTheInput) {
  TestApp u;
  demarrer(u);
  entrer(u);
  for (Msg m : {Msg{145, 60, 100}, Msg{145, 64, 90}, Msg{129, 64, 0}}) u.midiIn.deliver(m.status, m.d1, m.d2);
  u.midiOut.sent.clear();

  ASSERT_TRUE(u->demanderFermeture());
  EXPECT_EQ(u.midiOut.messages(), (std::vector<Msg>{{145, 60, 0}}));
  EXPECT_EQ(u.midiIn.state(), 0);
  EXPECT_FALSE(u.midiOut.isOpen());
}

// A MIDI input that notes the device of each opening.
struct EntreeNotee : plat::ScriptedMidiIn {
  std::vector<int> ouvertures;
  int refusee = -1;  // a device that will not open (taken by another program)
  bool open() override {
    const bool ok = current != refusee && plat::ScriptedMidiIn::open();
    if (ok) ouvertures.push_back(current);
    return ok;
  }
};

TEST(EcouteMidiInPeripheriques, AnotherInputChosenInTheDeviceDialogIsHeardAtOnce) {
  struct Cas {
    const char* nom;
    plat::ScriptedDialogs::DeviceAnswer reponse;
    std::vector<int> ouvertures;
    std::vector<Msg> apresDialogue;  // besides the dialog's own all-notes-off
    int refusee = -1;
  };
  const std::vector<Cas> cas = {
      {"another keyboard: the key it holds is ended, the oboe chosen again", {true, 1, 0}, {0, 1},
       {{145, 60, 0}, {193, 68, 0}}},
      {"the same keyboard stays open, its key still held", {true, 0, 0}, {0}, {{193, 68, 0}}},
      {"the dialog cancelled", {false, -1, -1}, {0}, {{193, 68, 0}}},
      {"another keyboard that will not open: told, the old one's key ended", {true, 1, 0}, {0},
       {{145, 60, 0}, {193, 68, 0}}, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EntreeNotee entree;
    TestApp u;
    // The program as built, on the noting input.
    const fs::path d = u.dir.path();
    u.app.reset();
    u.app = std::make_unique<app::App>(app::Services{u.midiOut, entree, u.clock, u.timer, u.wave, u.dialogs,
                                                     plat::Paths{d / "program", d / "settings", d / "home"},
                                                     u.pictures});
    entree.names = {"Clavier A", "Clavier B"};
    entree.refusee = c.refusee;
    u.startUp();
    u->cmdBoutonClick(0);
    entrer(u);
    ASSERT_EQ(entree.state(), 2);
    entree.deliver(145, 60, 100);
    u.midiOut.sent.clear();

    u.dialogs.devices.push_back(c.reponse);
    u.dialogs.shown.clear();
    u->menuClick("mnuSynth");
    EXPECT_EQ(entree.ouvertures, c.ouvertures);
    const bool refus = c.refusee >= 0;
    EXPECT_EQ(entree.state(), refus ? 0 : 2);
    EXPECT_EQ(u.dialogs.messages(), refus ? std::vector<std::string>{u->texts[574]} : std::vector<std::string>{});
    std::vector<Msg> apres;
    for (const Msg& m : u.midiOut.messages())
      if (!(m.status >= 176 && m.status < 192 && m.d1 == 123)) apres.push_back(m);
    EXPECT_EQ(apres, c.apresDialogue);
    // The keys of the keyboard heard come through; the screen stays either way.
    EXPECT_EQ(u->screen.EcranCourant, app::EcranEcouteMidiIn);
    u.midiOut.sent.clear();
    entree.deliver(145, 62, 90);
    EXPECT_EQ(u.midiOut.messages(), refus ? std::vector<Msg>{} : (std::vector<Msg>{{145, 62, 90}}));
    u.app.reset();
  }
}

TEST_F(EcouteMidiIn, ElsewhereTheListsAndTheMenuKeepTheirOwnHandlers) {
  // On the start screen the channel list is not this screen's.
  a.form.ctl("lstListe").listIndex = 7;
  a.controlClicks.at("lstListe")(-1);
  EXPECT_EQ(a.ecoute.midiIn.CanalEcoute, 1);
  // The menu still leads back from another screen (and closes the input).
  ASSERT_TRUE(t.midiIn.open());
  a.screen.set(app::EcranDurees);
  a.menuClick("mnuEcran1");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(t.midiIn.state(), 0);
}

// The menus a message names ("menu X" or "menu « X »") that the screen does
// not show: a caption is shown when a menu of that caption and the menus
// above it are visible.
std::vector<std::string> menusNommesCaches(const plat::Form& f, const std::string& message) {
  auto legende = [](std::string c) {
    std::erase(c, '&');
    return c;
  };
  auto montre = [&](const plat::MenuItem& m) {
    for (const plat::MenuItem* i = &m; i;) {
      if (!i->visible) return false;
      const plat::MenuItem* parent = nullptr;
      for (const plat::MenuItem& p : f.menus())
        if (!i->parent.empty() && p.name == i->parent) parent = &p;
      i = parent;
    }
    return true;
  };
  std::vector<std::string> nommes, montres;
  for (const plat::MenuItem& m : f.menus()) {
    const std::string c = legende(m.caption);
    if (c.empty() || (message.find("menu " + c) == std::string::npos &&
                      message.find("menu « " + c) == std::string::npos))
      continue;
    nommes.push_back(c);
    if (montre(m)) montres.push_back(c);
  }
  std::vector<std::string> caches;
  for (const std::string& c : nommes)
    if (std::find(montres.begin(), montres.end(), c) == montres.end() &&
        std::find(caches.begin(), caches.end(), c) == caches.end())
      caches.push_back(c);
  return caches;
}

// Without a MIDI input the start screen's entry opens the device dialog (the
// start screen has no menu that leads there); with no input still, the
// message names the way back to this entry, in menus the start screen shows,
// and the start screen stays.
TEST(EcouteMidiInEntree, NoMidiInputOpensTheDeviceDialogThenSaysHowToComeBack) {
  TestApp u;
  demarrer(u, false);
  ASSERT_TRUE(u->form.menu("mnuMidiIn").visible);
  ASSERT_FALSE(u->form.menu("mnuSynth").visible);
  u->menuClick("mnuEcouterMidiIn");
  ASSERT_EQ(u.dialogs.shown.size(), 2u);
  EXPECT_EQ(u.dialogs.shown[0].kind, "device");
  EXPECT_EQ(u.dialogs.shown[1].kind, "message");
  EXPECT_EQ(u.dialogs.shown[1].text,
            "Aucune entrée MIDI n'a été trouvée. Branchez le clavier MIDI, puis choisissez à nouveau « Ecouter Midi "
            "In sans mettre en mémoire » dans le menu Midi.");
  EXPECT_EQ(u.dialogs.shown[1].title, u->texts[572]);
  EXPECT_EQ(menusNommesCaches(u->form, u.dialogs.shown[1].text), std::vector<std::string>{});
  EXPECT_EQ(u->screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(u->form.caption, u->texts[108]);
  EXPECT_TRUE(u->form.has("cmdBouton", 16));
  EXPECT_EQ(u->form.ctl("cmdBouton", 0).caption, u->texts[157]);
  EXPECT_TRUE(u->form.menu("mnuMidiIn").visible);
  EXPECT_EQ(u.midiIn.state(), 0);
  EXPECT_TRUE(u.midiOut.messages().empty());
}

// The help of the listening screen, reached from the start screen with no
// MIDI input, names no menu that screen does not show.
TEST(EcouteMidiInEntree, TheListeningScreensHelpNamesOnlyMenusItShows) {
  TestApp u;
  demarrer(u, false);
  const fs::path dur = u.dir.path() / "home" / "durees.Dur";
  fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "durees.Dur", dur);
  u->cmdBoutonClick(7);
  u.dialogs.openSaveAnswers.push_back(dur.string());
  u->menuClick("mnuOuvrirDur");
  u->menuClick("mnuEcouter");
  ASSERT_EQ(u->screen.EcranCourant, app::EcranEcoute);
  ASSERT_TRUE(u->form.menu("mnuAide").visible);
  u.dialogs.shown.clear();
  u->menuClick("mnuAide");
  ASSERT_EQ(u.dialogs.messages(), std::vector<std::string>{u->texts[445]});
  EXPECT_EQ(menusNommesCaches(u->form, u->texts[445]), std::vector<std::string>{});
}

TEST_F(EcouteMidiIn, AChangeOfLanguageReCaptionsTheScreen) {
  testing_support::ecrireTableFixture(t.programDir(), "TlxTaal.nl", "NL");
  entrer();
  ASSERT_TRUE(app::Taal_N(a));
  EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, "NL861");
  EXPECT_EQ(a.form.ctl("cmdBouton", 0).caption, "NL181");
  EXPECT_EQ(a.form.ctl("lblLabelPiste").caption, "NL863");
  EXPECT_EQ(a.form.caption, "Trelludio : Ecouter Midi In sans mettre en mémoire");
  EXPECT_EQ(a.form.ctl("lstPiste", 0).items[68], "Oboe");
  app::Taal_F(a);
  EXPECT_EQ(a.form.ctl("cmdBouton", 0).caption, "&Retour écran de départ");
}

}  // namespace
