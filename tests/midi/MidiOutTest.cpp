// The sender, the opener, the silencing and the device dialog, against a
// recording MIDI output with scripted answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/TestApp.h"

namespace {

using Msg = plat::RecordingMidiOut::Msg;
using testing_support::TestApp;

// Each test drives the MIDI output of a fresh TestApp and then compares what the recording doubles
// logged: messages sent, opens and closes, dialogs shown and beeps. SetUp writes the texts that
// captions and warnings are checked against, and ouvrir brings the output to an open state with an
// empty message log. Answers are scripted beforehand: device results in t.midiOut, and dialog
// choices in t.dialogs.devices, queued before the menu click that uses them. Loading the dialog,
// opening, silencing and closing share the flags MidiOutPret and dialogueCharge, so the order of
// calls within a test matters.
struct MidiFixture : ::testing::Test {
  TestApp t;
  midi::MidiOut& mo() { return t->midiOut; }
  void SetUp() override {
    t->texts.at(37) = "&Annuler";
    t->texts.at(389) = "Choix du Synthe";
    t->texts.at(571) = "Trelludio n'a pas trouvé de sortie MidiOut !";
    t->texts.at(572) = "Carte son ??";
  }
  // An output opened the way a screen set-up opens it.
  void ouvrir() {
    // With this flag false, the screen set-up shows the device dialog instead of opening an
    // output.
    mo().MidiOutPret = true;
    mo().ouvrirDepuisEcran();
    // A fatal assertion leaves only this helper, so after a failure here the calling test goes on
    // with an uncleared log.
    ASSERT_TRUE(mo().sortieOuverte());
    t.midiOut.sent.clear();
  }
  // Builds one controller message of value 0 per channel: status 176 is a control change on the
  // first channel, 191 on the sixteenth. Controller 123 is MIDI's All Notes Off.
  std::vector<Msg> tousLesCanaux(int controleur) {
    std::vector<Msg> out;
    for (int c = 0; c < 16; ++c) out.push_back({176 + c, controleur, 0});
    return out;
  }
};

// --- The sender --------------------------------------------------------------

struct CasEnvoi {
  int status, d1, d2;
  bool envoye;
  // Read only when envoye is true; refused rows hold a filler 0.
  int d2Envoye;   // data2 as sent
  // Compared with the return value of EnvoyerMidi. A refused message gives data2 back unchanged, a
  // sent one gives it back clamped.
  int d2Ecrit;    // the caller's data2 afterwards
};

TEST_F(MidiFixture, SenderRefusesOrClampsBytesOutsideTheirRanges) {
  // The rows sit on the boundaries: status must lie in 128 to 255 and data1 in 0 to 127, or
  // nothing is sent. Data2 never causes a refusal: 200 and 128 become 127, and -5 becomes 0.
  const CasEnvoi cas[] = {
      {144, 60, 64, true, 64, 64},    {144, 60, 200, true, 127, 127}, {144, 60, 128, true, 127, 127},
      {144, 60, -5, true, 0, 0},      {144, 128, 64, false, 0, 64},   {144, -1, 64, false, 0, 64},
      {144, 127, 127, true, 127, 127}, {144, 0, 0, true, 0, 0},       {127, 60, 64, false, 0, 64},
      {256, 60, 64, false, 0, 64},    {-112, 60, 64, false, 0, 64},   {255, 0, 0, true, 0, 0},
  };
  ouvrir();
  for (const CasEnvoi& c : cas) {
    SCOPED_TRACE(testing::Message() << c.status << "," << c.d1 << "," << c.d2);
    t.midiOut.sent.clear();
    EXPECT_EQ(mo().EnvoyerMidi(c.status, c.d1, c.d2), c.d2Ecrit);
    if (c.envoye) {
      ASSERT_EQ(t.midiOut.messages(), (std::vector<Msg>{{c.status, c.d1, c.d2Envoye}}));
      // The device gets one packed word with the status in the low byte: 144, 60, 64 gives 144 +
      // 15360 + 4194304 = 4209808.
      EXPECT_EQ(t.midiOut.sent[0], static_cast<uint32_t>(c.status + 256 * c.d1 + 65536 * c.d2Envoye));
    } else {
      EXPECT_TRUE(t.midiOut.sent.empty());
    }
  }
}

// Two separate allowances are pinned down. "Not ready" (67) is retried up to 12 sends in all,
// while another error earns a single resend. Neither uses up the other: a 5 followed by endless
// 67s makes 1 + 12 = 13 sends, and a 67 followed by endless 5s makes 1 + 2 = 3.
TEST_F(MidiFixture, SenderResendsByTheDevicesAnswer) {
  struct Cas {
    const char* nom;
    // Scripted answers are used up first, one per send; toujours answers the sends after them.
    std::deque<int> reponses;
    int toujours;
    size_t envois;
  } cas[] = {
      {"success", {}, 0, 1},
      {"not ready every time", {}, 67, 12},
      {"another error every time", {}, 5, 2},
      {"not ready twice, then success", {67, 67}, 0, 3},
      {"another error, then success", {5}, 0, 2},
      {"another error, then not ready every time", {5}, 67, 13},
      {"not ready, then other errors", {67}, 5, 3},
  };
  ouvrir();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    t.midiOut.sent.clear();
    t.midiOut.answers = c.reponses;
    t.midiOut.alwaysAnswer = c.toujours;
    mo().EnvoyerMidi(144, 60, 64);
    EXPECT_EQ(t.midiOut.sent.size(), c.envois);
    // A resend must repeat the same packed word, with nothing altered between attempts.
    for (uint32_t w : t.midiOut.sent) EXPECT_EQ(w, 144u + 256u * 60 + 65536u * 64);
  }
}

// Covers both ways of having no output: never opened, and opened then closed.
TEST_F(MidiFixture, NothingReachesTheDeviceWhileNoOutputIsOpen) {
  mo().EnvoyerMidi(144, 60, 64);
  EXPECT_TRUE(t.midiOut.sent.empty());
  ouvrir();
  mo().fermer();
  mo().EnvoyerMidi(144, 60, 64);
  EXPECT_TRUE(t.midiOut.sent.empty());
}

// --- Opening and closing -------------------------------------------------------

TEST_F(MidiFixture, OpeningTheSelectedDeviceSetsTheFlags) {
  t.midiOut.names = {"Synth A", "Port B"};
  mo().chargerDialogue();
  // Ouverture takes its device from the dialog's selection, so the lists are loaded first and the
  // index is then set over the one that loading chose.
  mo().dialogue.outputIndex = 1;
  mo().NbreMidiOut = 2;
  mo().Ouverture();
  EXPECT_EQ(t.midiOut.openedDevice, 1);
  EXPECT_EQ(mo().NumMidiOut, 1);
  EXPECT_EQ(mo().ResultatMidi, 0);
  EXPECT_EQ(mo().MidiOutOuvert, 1);
  EXPECT_TRUE(mo().MidiOutPret);
  EXPECT_TRUE(mo().sortieOuverte());
}

TEST_F(MidiFixture, AFailedReopeningLeavesNoOutputAndAsksForTheDialogNextTime) {
  ouvrir();
  // Any non-zero answer would do as a failure; it must come back unchanged in ResultatMidi.
  t.midiOut.openAnswer = 4;
  mo().Ouverture();
  EXPECT_EQ(t.midiOut.closes, 1);  // the old output
  EXPECT_EQ(mo().ResultatMidi, 4);
  EXPECT_FALSE(mo().sortieOuverte());
  EXPECT_FALSE(mo().MidiOutPret);
  // This flag stays set after the failure, so it cannot tell whether an output is open now;
  // sortieOuverte does that.
  EXPECT_EQ(mo().MidiOutOuvert, 1);  // an output was obtained during this run
  // Nothing goes to the dead handle, and the next set-up shows the dialog.
  mo().EnvoyerMidi(144, 60, 64);
  EXPECT_TRUE(t.midiOut.sent.empty());
  mo().ouvrirDepuisEcran();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].kind, "device");
}

TEST_F(MidiFixture, ClosingTwiceClosesOnce) {
  ouvrir();
  mo().fermer();
  mo().fermer();
  EXPECT_EQ(t.midiOut.closes, 1);
  EXPECT_FALSE(mo().sortieOuverte());
  // Reopening closes nothing that is already closed.
  mo().Ouverture();
  // The count stays at 1 because Ouverture closes an old output only if one is still open.
  EXPECT_EQ(t.midiOut.closes, 1);
  EXPECT_TRUE(mo().sortieOuverte());
}

TEST_F(MidiFixture, ScreenSetUpOpensTheStoredDeviceOrFallsBackToTheFirst) {
  struct Cas {
    int stocke, ouvert;
  } cas[] = {{1, 1}, {0, 0}, {5, 0}, {-1, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.stocke);
    // A new application per case keeps an output opened by one case from affecting the next.
    TestApp u;
    u.midiOut.names = {"Synth A", "Port B"};
    u->midiOut.MidiOutPret = true;
    u->midiOut.NumMidiOut = static_cast<int16_t>(c.stocke);
    u->midiOut.ouvrirDepuisEcran();
    EXPECT_EQ(u.midiOut.openedDevice, c.ouvert);
    EXPECT_EQ(u->midiOut.NumMidiOut, c.ouvert);
    EXPECT_TRUE(u->midiOut.sortieOuverte());
    EXPECT_TRUE(u.dialogs.shown.empty());
  }
}

// --- Silencing -------------------------------------------------------------------

TEST_F(MidiFixture, SilencingOnThePhrasesScreenStopsCountedNotesThenPedals) {
  ouvrir();
  t->screen.set(app::EcranPhrases);
  mo().NotesEnCours[60] = 3;
  // Notes held by the pedal add to the sounding ones: 3 + 1 gives the four stops of note 60
  // expected below.
  mo().NotesRetenuesPedale[60] = 1;
  mo().NotesEnCours2[40] = 2;
  mo().NotesEnCours[72] = 1;
  mo().AllNoteOff();
  // Each counted note gets its own stop, sent as a note-on of velocity 0. Counts in NotesEnCours2
  // go out on the second channel, status 145.
  std::vector<Msg> attendu{{145, 40, 0}, {145, 40, 0}, {144, 60, 0}, {144, 60, 0}, {144, 60, 0}, {144, 60, 0}, {144, 72, 0}};
  // The sustain (64) and soft (67) pedals are released together channel by channel, not one pedal
  // across all channels first. With the 7 note stops and 16 All Notes Off, that makes 55 messages.
  for (int c = 0; c < 16; ++c) {
    attendu.push_back({176 + c, 64, 0});
    attendu.push_back({176 + c, 67, 0});
  }
  for (const Msg& m : tousLesCanaux(123)) attendu.push_back(m);
  EXPECT_EQ(t.midiOut.messages(), attendu);
  EXPECT_EQ(mo().NotesEnCours[60], 0);
  EXPECT_EQ(mo().NotesRetenuesPedale[60], 0);
  EXPECT_EQ(mo().NotesEnCours2[40], 0);
}

TEST_F(MidiFixture, SilencingWhileListeningStopsEachTracksNotesOnItsChannel) {
  ouvrir();
  t->screen.set(app::EcranEcoute);
  t->song.PisteCourante = 2;
  mo().NotesEnCoursPiste.assign(3, {});
  // Channels are stored from 1, so the status is 144 + channel - 1: track 1 on channel 3 gives
  // 146, track 2 on channel 10 gives 153.
  mo().CanalPiste = {0, 3, 10};
  mo().NotesEnCoursPiste[1][50] = 2;
  mo().NotesEnCoursPiste[2][30] = 1;
  mo().NotesEnCoursPiste[2][31] = -1;  // a count gone wrong sends nothing
  mo().AllNoteOff();
  std::vector<Msg> attendu{{146, 50, 0}, {146, 50, 0}, {153, 30, 0}};
  // Unlike on the phrases screen, no pedal release is expected between the notes and the final
  // messages.
  for (const Msg& m : tousLesCanaux(123)) attendu.push_back(m);
  EXPECT_EQ(t.midiOut.messages(), attendu);
  EXPECT_EQ(mo().NotesEnCoursPiste[1][50], 0);
  // The negative count is reset as well, so it cannot swallow a later note.
  EXPECT_EQ(mo().NotesEnCoursPiste[2][31], 0);
}

TEST_F(MidiFixture, SilencingElsewhereSendsOnlyAllNotesOff) {
  ouvrir();
  t->screen.set(app::EcranDurees);
  mo().NotesEnCours[60] = 2;  // counted only on the phrases screen
  mo().AllNoteOff();
  EXPECT_EQ(t.midiOut.messages(), tousLesCanaux(123));
  // The count is left as it was, not cleared, since this screen does not handle it.
  EXPECT_EQ(mo().NotesEnCours[60], 2);
}

// --- The device dialog -----------------------------------------------------------

TEST_F(MidiFixture, LoadingWithNoOutputWarnsAndTheNextSetUpShowsTheDialog) {
  t.midiOut.names.clear();
  mo().MidiOutPret = true;
  mo().chargerDialogue();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Trelludio n'a pas trouvé de sortie MidiOut !");
  EXPECT_EQ(t.dialogs.shown[0].title, "Carte son ??");
  EXPECT_FALSE(mo().MidiOutPret);
  EXPECT_TRUE(mo().dialogue.outputs.empty());
  // Re-captioning the loaded dialog lists nothing again and warns no more.
  mo().chargerDialogue();
  EXPECT_EQ(t.dialogs.shown.size(), 1u);
  // A screen set-up shows the dialog, which warns again when it loads anew.
  t->screen.set(app::EcranDurees);
  // The lists loaded above are still in place, so only the device dialog is added. Its closing
  // unloads them, which is why the second call adds two entries, the warning and then the dialog.
  mo().ouvrirDepuisEcran();
  ASSERT_EQ(t.dialogs.shown.size(), 2u);
  EXPECT_EQ(t.dialogs.shown[1].kind, "device");
  EXPECT_EQ(t.dialogs.shown[1].title, "Choix du Synthe");
  mo().ouvrirDepuisEcran();
  ASSERT_EQ(t.dialogs.shown.size(), 4u);
  EXPECT_EQ(t.dialogs.shown[2].kind, "message");
  EXPECT_EQ(t.dialogs.shown[3].kind, "device");
  EXPECT_EQ(t.midiOut.opens, 0);
}

TEST_F(MidiFixture, DialogListsDevicesAndKeepsStoredSelections) {
  t.midiOut.names = {"Synth A", "Port B"};
  t.midiIn.names = {"Keys 1", "Keys 2"};
  mo().NumMidiOut = 1;
  mo().NumMidiIn = 1;
  mo().chargerDialogue();
  EXPECT_EQ(mo().dialogue.outputs, (std::vector<std::string>{"Synth A", "Port B"}));
  EXPECT_EQ(mo().dialogue.inputs, (std::vector<std::string>{"Keys 1", "Keys 2"}));
  EXPECT_EQ(mo().dialogue.outputIndex, 1);
  EXPECT_EQ(mo().dialogue.inputIndex, 1);
  // Loading does more than fill the lists: it also makes the stored input the current one.
  EXPECT_EQ(t.midiIn.current, 1);
  EXPECT_TRUE(mo().MidiInPresent);
  EXPECT_EQ(mo().dialogue.caption, "Choix du Synthe");
  EXPECT_EQ(mo().dialogue.cancelText, "&Annuler");
  EXPECT_TRUE(t.dialogs.shown.empty());
}

TEST_F(MidiFixture, AStoredInputOutsideTheListSelectsNothing) {
  t.midiIn.names = {"Keys 1"};
  // A known starting value, so that a change made by loading or by OK would show.
  t.midiIn.current = 0;
  mo().NumMidiIn = 4;
  mo().chargerDialogue();
  EXPECT_EQ(mo().dialogue.inputIndex, -1);
  EXPECT_EQ(t.midiIn.current, 0);
  // OK then stores -1 and leaves the input device alone.
  t.dialogs.devices.push_back({true, -1, 0});
  mo().mnuSynthClick();
  EXPECT_EQ(mo().NumMidiIn, -1);
  EXPECT_EQ(t.midiIn.current, 0);
}

TEST_F(MidiFixture, NoInputDeviceLeavesTheInputListEmpty) {
  // Set beforehand to show that loading clears a stale flag.
  mo().MidiInPresent = true;
  mo().chargerDialogue();
  EXPECT_FALSE(mo().MidiInPresent);
  EXPECT_TRUE(mo().dialogue.inputs.empty());
}

TEST_F(MidiFixture, CancelChangesNeitherTheDevicesNorTheOpenOutput) {
  t.midiOut.names = {"Synth A", "Port B"};
  ouvrir();
  const int opens = t.midiOut.opens;
  // Both indices differ from the current ones, -1 for the input and 0 for the output, so a choice
  // kept despite Cancel would be seen.
  t.dialogs.devices.push_back({false, 0, 1});
  mo().mnuSynthClick();
  EXPECT_EQ(t.midiOut.opens, opens);
  EXPECT_EQ(t.midiOut.closes, 0);
  EXPECT_TRUE(t.midiOut.sent.empty());
  EXPECT_EQ(mo().NumMidiOut, 0);
  EXPECT_EQ(mo().NumMidiIn, -1);
  EXPECT_TRUE(mo().sortieOuverte());
  EXPECT_FALSE(mo().dialogueCharge);
}

TEST_F(MidiFixture, OkSilencesThenReopensTheSelectedOutput) {
  t.midiOut.names = {"Synth A", "Port B"};
  t.midiIn.names = {"Keys 1", "Keys 2"};
  ouvrir();
  t->screen.set(app::EcranDurees);
  t.dialogs.devices.push_back({true, 1, 1});
  mo().mnuSynthClick();
  // The silencing must come before the close: once the old output is gone, its sounding notes can
  // no longer be stopped through it.
  EXPECT_EQ(t.midiOut.messages(), tousLesCanaux(123));  // sent to the old output
  EXPECT_EQ(t.midiOut.closes, 1);
  EXPECT_EQ(t.midiOut.openedDevice, 1);
  EXPECT_EQ(mo().NumMidiOut, 1);
  EXPECT_EQ(mo().NumMidiIn, 1);
  EXPECT_EQ(t.midiIn.current, 1);
  EXPECT_TRUE(mo().MidiOutPret);
  EXPECT_FALSE(mo().dialogueCharge);
}

TEST_F(MidiFixture, ListsAreRebuiltOnlyAfterTheDialogWasClosed) {
  t.midiOut.names = {"Synth A"};
  mo().chargerDialogue();
  t.midiOut.names = {"Synth A", "Port B"};
  mo().chargerDialogue();  // a re-captioning
  EXPECT_EQ(mo().dialogue.outputs.size(), 1u);
  // A cancelled dialog counts as closed too, so the next load reads the device names again.
  t.dialogs.devices.push_back({false, -1, -1});
  mo().mnuSynthClick();  // shown with the lists of the first load, then closed
  mo().chargerDialogue();
  EXPECT_EQ(mo().dialogue.outputs.size(), 2u);
}

TEST_F(MidiFixture, SynthMenuOnTheEventListScreenOnlyBeeps) {
  t->screen.set(app::EcranCalculEvenements);
  mo().mnuSynthClick();
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_TRUE(t.dialogs.shown.empty());
  // The refusal comes before any loading, so no lists are left behind.
  EXPECT_FALSE(mo().dialogueCharge);
}

TEST_F(MidiFixture, SynthMenuShowsTheCaptionedDialog) {
  t->screen.set(app::EcranDurees);
  // Goes through the menu by name, which also checks that the entry is wired to its handler.
  // Nothing was loaded beforehand, so the click itself must caption the dialog.
  t->menuClick("mnuSynth");
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].kind, "device");
  EXPECT_EQ(t.dialogs.shown[0].title, "Choix du Synthe");
  EXPECT_EQ(t.dialogs.beeps, 0);
}

}  // namespace

// The first window does not wait for the outputs to be listed (the built-in
// synthesizer reads its soundfont and opens the audio device on a worker):
// start-up lists them once the language is chosen, so the warning of a
// machine without any output comes after the language dialog, not under it,
// and before the splash's message.
TEST(MidiOutStartUp, TheOutputsAreListedOnceTheLanguageIsChosen) {
  struct Cas {
    const char* nom;
    std::vector<std::string> sorties;
    bool avertissement;
  } cas[] = {{"one output", {"Fake Synth"}, false}, {"no output", {}, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TestApp t;
    t.midiOut.names = c.sorties;
    t.startUp();
    const auto& vus = t.dialogs.shown;
    // Gives the position of the first matching dialog, or vus.size() when there is none.
    auto place = [&](auto&& quoi) {
      return static_cast<size_t>(std::find_if(vus.begin(), vus.end(), quoi) - vus.begin());
    };
    const size_t langue = place([](const auto& d) { return d.kind == "language"; });
    const size_t avertissement = place([&](const auto& d) { return d.text == t->texts[571]; });
    const size_t accueil = place([&](const auto& d) { return d.text == t->texts[771]; });
    // Both must be present before positions are compared, since a missing dialog's position would
    // pass for a late one.
    ASSERT_LT(langue, vus.size());
    ASSERT_LT(accueil, vus.size());
    EXPECT_TRUE(t->midiOut.dialogueCharge);
    EXPECT_EQ(t->midiOut.dialogue.outputs, c.sorties);
    EXPECT_EQ(t->midiOut.dialogue.caption, t->texts[389]);
    if (c.avertissement) {
      EXPECT_GT(avertissement, langue);
      // Also proves the warning was shown: a missing one would have position vus.size(), which is
      // beyond accueil.
      EXPECT_LT(avertissement, accueil);
    } else {
      EXPECT_EQ(avertissement, vus.size());
    }
  }
}
