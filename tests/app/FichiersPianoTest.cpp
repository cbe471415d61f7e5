// The piano work file as the piano screen offers it, wired as the program
// is: saving through the menu (dialog, name, messages, recent list) and
// opening through the menu or a recent item (question, messages, the
// recording replaced only by a whole file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "common/SafeFile.h"
#include "pitch/FichierPia.h"
#include "score/FichierSco.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;

namespace {

// Ends each item with CR LF, the last one included, and adds no quotes: a text item must bring its
// own, as "\"Sonate\"" does. An empty list gives an empty file.
std::string lignes(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& i : v) s += i + "\r\n";
  return s;
}

// The file that enregistrement() must produce. 23 and 106 are the extreme notes. The 2 counts the
// recorded track and the free track after it, so -31200, which closes a track's codes, comes
// twice: after -67 and for the empty track 2. The marks of track 1 follow the empty text: a
// negated count (-1), a 0, then the pair 1, 0, whose first number is the bar.
const std::string kExemple = lignes({"37273728", "\"Sonate\"", "25125169", "23", "106", "2", "60", "-60", "64",
                                     "-64", "67", "-67", "-31200", "-31200", "-554432", "\"\"", "-1", "0", "1",
                                     "0", "-282828"});

// Puts the wired program on the piano screen with an empty recording. The references a and e point
// into t, so t must stay declared before them: members are initialised in that order. Tests queue
// the answers to the dialogs first, then click a menu, and finally read the recording, the disk
// and the list of dialogs shown.
struct FichiersPiano : ::testing::Test {
  testing_support::TestApp t;
  app::App& a = *t;
  pitch::EtatPiano& e = a.etatPiano;

  // The screen is set directly, without going through the piano task. The dialogs and beeps of the
  // start are wiped last, so each test counts from zero.
  FichiersPiano() {
    t.startUp();
    a.cmdBoutonClick(0);  // the start screen
    a.screen.set(app::EcranSaisiePiano);
    e.nouvelEnregistrement();
    t.dialogs.shown.clear();
    t.dialogs.beeps = 0;
  }

  fs::path dossier() const { return t.dir.path() / "home"; }
  std::string chemin(const std::string& nom) const { return (dossier() / nom).string(); }
  // Binary mode keeps CR LF and nul bytes as given. The stream is a temporary closed at the end of
  // its statement, so the file is complete when its path is returned.
  std::string ecrire(const std::string& nom, const std::string& octets) const {
    std::ofstream(chemin(nom), std::ios::binary) << octets;
    return chemin(nom);
  }
  // The marker text tells a missing file from an empty one, and a failed comparison then prints
  // it.
  std::string lire(const std::string& p) const { return tl::readWholeFile(p).value_or("<absent>"); }
  std::vector<std::string> messages() const { return t.dialogs.messages(); }
  // The message boxes shown (the open/save dialog left out).
  std::vector<plat::ScriptedDialogs::Shown> boites() const {
    std::vector<plat::ScriptedDialogs::Shown> v;
    for (const auto& s : t.dialogs.shown)
      if (s.kind == "message") v.push_back(s);
    return v;
  }

  // One track of three notes on a calibrated keyboard, not saved yet.
  void enregistrement() {
    // Clears first, so that a test calling this in a loop gets the same three notes each time and
    // not three more.
    e.nouvelEnregistrement();
    e.NoteExtremeBasse = e.BorneBasse = 23;
    e.NoteExtremeHaute = e.BorneHaute = 106;
    e.NotesExtremesConnues = true;
    // A positive code is a key pressed, the same number negated is its release: 60, -60 is one
    // whole note.
    for (int16_t c : {60, -60, 64, -64, 67, -67}) e.enr.stocker(1, c);
    // One recorded track plus the free one after it, which is where the 2 in kExemple comes from.
    e.NbrePistes = 2;
    a.partition.NomPartition = "Sonate";
    // Marked changed, so that a save has a mark to clear and an opening has a reason to ask its
    // question.
    a.song.Modifie = true;
  }
  // The answer must be queued before the click, because the dialog takes it while the menu command
  // runs. With no answer queued, the dialog counts as cancelled.
  void enregistrer(const std::string& p) {
    t.dialogs.openSaveAnswers.push_back(p);
    a.menuClick("mnuSousPit");
  }
  void ouvrir(const std::string& p) {
    t.dialogs.openSaveAnswers.push_back(p);
    a.menuClick("mnuOuvrirPit");
  }
};

}  // namespace

// Checks the round trip: the bytes written, then every value read back over a different recording,
// then a second save that must give the same bytes.
TEST_F(FichiersPiano, TheExampleIsSavedLineForLineAndReadBack) {
  enregistrement();
  enregistrer(chemin("exemple.Pia"));
  ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  const plat::OpenSaveRequest& r = t.dialogs.openSaveRequests[0];
  EXPECT_EQ(r.title, a.texts[178]);
  EXPECT_EQ(r.button, a.texts[1032]);
  EXPECT_EQ(r.filter, "&*.pia");
  EXPECT_TRUE(r.saving);
  EXPECT_EQ(lire(chemin("exemple.Pia")), kExemple);
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(a.song.Modifie);
  EXPECT_EQ(a.form.caption, chemin("exemple.Pia"));
  EXPECT_EQ(a.Recents[app::App::RecentsPia][0], chemin("exemple.Pia"));
  EXPECT_EQ(a.form.menu("mnuFichierRecent", 0).caption, "1  exemple");

  // Read back over another recording and other extremes.
  e.nouvelEnregistrement();
  // Each value the file should restore is first set to something else, so one that the reader left
  // alone would fail below.
  e.enr.stocker(1, 40);
  e.NoteExtremeBasse = e.BorneBasse = 21;
  e.NoteExtremeHaute = e.BorneHaute = 108;
  a.partition.NomPartition = "autre";
  a.NomFichier.clear();
  a.form.caption.clear();
  ouvrir(chemin("exemple.Pia"));
  const plat::OpenSaveRequest& o = t.dialogs.openSaveRequests.back();
  EXPECT_EQ(o.title, a.texts[179]);
  EXPECT_EQ(o.button, a.texts[1027]);
  EXPECT_EQ(o.filter, "&*.pia");
  EXPECT_FALSE(o.saving);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(e.enr.CodesPiste[1], (std::vector<int16_t>{60, -60, 64, -64, 67, -67}));
  EXPECT_EQ(e.NbrePistes, 2);
  EXPECT_EQ(e.NoteExtremeBasse, 23);
  EXPECT_EQ(e.BorneBasse, 23);
  EXPECT_EQ(e.NoteExtremeHaute, 106);
  EXPECT_EQ(e.BorneHaute, 106);
  EXPECT_TRUE(e.NotesExtremesConnues);
  EXPECT_EQ(a.partition.NomPartition, "Sonate");
  // With two tracks counted, the last recorded one is track 1, and its only mark is bar 1.
  EXPECT_EQ(e.PisteCourante, 1);
  EXPECT_EQ(e.NumeroMesure, 1);
  EXPECT_FALSE(a.song.Modifie);
  // Opening shows the name with a small ".pia", whereas saving showed the path as written, ".Pia".
  // The comparison is sensitive to case.
  EXPECT_EQ(a.form.caption, chemin("exemple.pia"));
  EXPECT_EQ(a.NomFichier, "exemple");

  // Saved again: the file in hand is proposed and the same lines written.
  a.song.Modifie = true;
  enregistrer(chemin("exemple.Pia"));
  EXPECT_EQ(t.dialogs.openSaveRequests.back().name, "exemple");
  EXPECT_EQ(lire(chemin("exemple.Pia")), kExemple);
}

// Another extension is replaced and a missing one added, so the three choices all end up in
// chant.Pia.
TEST_F(FichiersPiano, TheNameWrittenEndsInPia) {
  struct Cas {
    const char* nom;
    std::string choisi, ecrit;
    bool message;
  } cas[] = {
      {"another extension", "chant.txt", "chant.Pia", true},
      {"no extension", "chant", "chant.Pia", true},
      {"already .Pia", "chant.Pia", "chant.Pia", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    t.dialogs.shown.clear();
    enregistrement();
    enregistrer(chemin(c.choisi));
    EXPECT_EQ(lire(chemin(c.ecrit)), kExemple);
    // The user is told the name only when it differs from the one chosen, and the message gives
    // the bare name without its folder.
    if (c.message) {
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_EQ(messages()[0], a.texts[994] + "chant.Pia");
    } else {
      EXPECT_TRUE(messages().empty());
    }
    EXPECT_EQ(a.Recents[app::App::RecentsPia][0], chemin(c.ecrit));
    EXPECT_FALSE(a.song.Modifie);
  }
  EXPECT_FALSE(fs::exists(chemin("chant.txt")));
}

// Covers two ways of not saving. With no track recorded the command beeps before any dialog, even
// when the work is marked changed. With a track, the dialog opens but gets no answer.
TEST_F(FichiersPiano, NothingRecordedOrACancelledDialogWritesNothing) {
  e.nouvelEnregistrement();
  a.song.Modifie = true;
  a.menuClick("mnuSousPit");
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_TRUE(t.dialogs.openSaveRequests.empty());

  enregistrement();
  // A name and a folder no dialog gave, to show that cancelling replaces neither of them.
  a.NomFichier = "avant";
  a.DossierFichier = "/m/";
  a.menuClick("mnuSousPit");  // cancelled
  EXPECT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  EXPECT_TRUE(a.song.Modifie);
  EXPECT_EQ(a.NomFichier, "avant");
  EXPECT_EQ(a.DossierFichier, "/m/");
  EXPECT_TRUE(a.Recents[app::App::RecentsPia][0].empty());
}

// The bar tables and the work file hold 100 recorded tracks. The track
// after them is refused at its first note, with a message, and the
// recording of 100 tracks is saved and read back.
TEST_F(FichiersPiano, TheTrackAfterAHundredIsRefusedAndTheHundredAreSaved) {
  // This header starts at the extremes, without a score name. 101 stands for 100 recorded tracks
  // and the free one.
  std::vector<std::string> v = {"25125169", "23", "106", "101"};
  // Each track gets one note, 30 + p % 50, which stays between 30 and 79. Track 100 gives 100 % 50
  // = 0, hence the codes 30, -30 expected at the end.
  for (int p = 1; p <= 100; ++p)
    for (const std::string& c : {std::to_string(30 + p % 50), std::to_string(-(30 + p % 50)), std::string("-31200")})
      v.push_back(c);
  // The first -31200 closes the empty track 101. The file stops after the empty text, so it has no
  // marks.
  for (const char* c : {"-31200", "-554432", "\"\""}) v.push_back(c);
  // The piano task, then the file.
  t.midiIn.names = {"Clavier"};
  a.menuClick("mnuEcran1");
  a.cmdBoutonClick(1);
  ASSERT_EQ(a.screen.EcranCourant, app::EcranSaisiePiano);
  // The output is made ready, so that the check on echoed notes further down is about the refusal
  // and not about a closed output.
  t.midiOut.open_ = true;
  a.midiOut.MidiOutPret = true;
  t.dialogs.shown.clear();
  ouvrir(ecrire("cent.Pia", lignes(v)));
  ASSERT_TRUE(messages().empty());
  ASSERT_EQ(e.NbrePistes, 101);

  // The free track 101 chosen, Record, a note.
  plat::Control& liste = a.form.ctl("lstListe");
  ASSERT_EQ(liste.items.size(), 101u);
  // The list counts from 0, so index 100 is track 101.
  liste.listIndex = 100;
  a.controlClicks.at("lstListe")(-1);
  ASSERT_EQ(e.PisteCourante, 101);
  a.controlClicks.at("cmdRecord")(0);
  ASSERT_EQ(t.midiIn.state(), 2);
  // Counted after Record is clicked, so that only what the note itself sends could change the
  // number.
  const size_t envoyes = t.midiOut.sent.size();
  t.dialogs.shown.clear();
  // 144 and 128 are the MIDI note-on and note-off statuses of the first channel. The release
  // arrives after the refusal and must bring neither a second message nor a second beep.
  t.midiIn.deliver(144, 60, 80);
  t.midiIn.deliver(128, 60, 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], a.texts[525] + " (> 100)");
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_EQ(t.midiIn.state(), 0) << "the input is closed";
  EXPECT_EQ(t.midiOut.sent.size(), envoyes) << "the refused note is not echoed";
  EXPECT_EQ(e.enr.NbreCodesPiste(101), 0);
  EXPECT_EQ(e.NbrePistes, 101);
  EXPECT_TRUE(a.form.ctl("cmdBouton", 0).enabled) << "the screen's commands are back";
  // Stopping adds no track either.
  a.controlClicks.at("cmdRecord")(0);
  EXPECT_EQ(e.NbrePistes, 101);

  t.dialogs.shown.clear();
  a.song.Modifie = true;
  enregistrer(chemin("cent2.Pia"));
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(a.song.Modifie);
  e.nouvelEnregistrement();
  ouvrir(chemin("cent2.Pia"));
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(e.NbrePistes, 101);
  // The last recorded track is the one a limit off by one would lose.
  EXPECT_EQ(e.enr.CodesPiste[100], (std::vector<int16_t>{30, -30}));
}

TEST_F(FichiersPiano, AFailedWriteIsToldAndKeepsTheRecordingChangedAndTheOldFile) {
  // The file named as the one in hand: a failed save elsewhere must leave its bytes alone.
  const std::string ancien = ecrire("ancien.Pia", "ancien");
  fs::create_directories(chemin("dossier.Pia"));
  // A name chosen without ".Pia" is told only once the file is written: a
  // write that fails says that alone.
  struct Cas {
    const char* nom;
    // cible is the path after ".Pia" is added, and the message must name that one. Choosing
    // "dossier" therefore fails on the folder dossier.Pia.
    std::string choisi, cible;
  } cas[] = {
      {"a folder that does not exist", chemin("absent/chant.Pia"), chemin("absent/chant.Pia")},
      {"a folder that does not exist, the name chosen without .Pia", chemin("absent/chant"), chemin("absent/chant.Pia")},
      {"a folder where the file should go", chemin("dossier.Pia"), chemin("dossier.Pia")},
      {"a folder where the file should go, the name chosen without .Pia", chemin("dossier"), chemin("dossier.Pia")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    t.dialogs.shown.clear();
    enregistrement();
    a.NomFichier = "ancien";
    a.DossierFichier = dossier().string() + "/";
    enregistrer(c.choisi);
    // A single message, even where ".Pia" was added: the notice about the name would be a second
    // one. Only the start of the text is compared below, because the system's reason after it
    // depends on the platform.
    ASSERT_EQ(messages().size(), 1u) << ::testing::PrintToString(messages());
    // Said as a write, with the system's reason.
    EXPECT_EQ(messages()[0].rfind(a.messageEcritureEchouee(c.cible, {}) + "\r\n", 0), 0u) << messages()[0];
    // Fixes the wording itself. The check above builds its expected text with the same function,
    // so it would not notice a change there.
    EXPECT_EQ(a.messageEcritureEchouee(c.cible, {}), "Impossible d'écrire le fichier " + c.cible);
    EXPECT_TRUE(a.song.Modifie);
    EXPECT_EQ(a.NomFichier, "ancien");
    EXPECT_TRUE(a.Recents[app::App::RecentsPia][0].empty());
    EXPECT_EQ(lire(ancien), "ancien");
    // Saving must not create the folder that was missing.
    EXPECT_FALSE(fs::exists(chemin("absent")));
    EXPECT_TRUE(fs::is_directory(chemin("dossier.Pia")));
  }
}

TEST_F(FichiersPiano, OpeningAsksAboutUnsavedWorkFirst) {
  const std::string p = ecrire("exemple.Pia", kExemple);
  for (bool oui : {true, false}) {
    SCOPED_TRACE(oui ? "Yes: the recording stays for the user to save" : "No: the file replaces it");
    enregistrement();
    // Makes the recording differ from the file: a first code of 50 means it was kept, 60 means the
    // file replaced it.
    e.enr.CodesPiste[1] = {50, -50};
    t.dialogs.shown.clear();
    t.dialogs.openSaveRequests.clear();
    // After Yes the dialog never opens and its queued path stays unused. Without this line the
    // next round would find two answers waiting.
    t.dialogs.openSaveAnswers.clear();
    t.dialogs.answers.push_back(oui ? plat::Answer::Yes : plat::Answer::No);
    ouvrir(p);
    ASSERT_EQ(boites().size(), 1u);
    EXPECT_EQ(boites()[0].title, a.texts[36]);
    EXPECT_EQ(t.dialogs.openSaveRequests.size(), oui ? 0u : 1u);
    EXPECT_EQ(e.enr.CodesPiste[1][0], oui ? 50 : 60);
    // Yes leaves the work changed and still to be saved. No lets the file replace it, which clears
    // the mark.
    EXPECT_EQ(a.song.Modifie, oui);
  }
}

// No to the question goes on to the file, but only a file read whole
// replaces the recording: when none is, the recording stays marked changed
// and closing asks about it.
TEST_F(FichiersPiano, NoToTheQuestionKeepsTheRecordingMarkedUntilAFileReplacesIt) {
  const std::string mauvais = ecrire("mauvais.Pia", "\x89PNG\r\n\x1a\n");
  // Starts directly at the track count, with no extremes, so it can open only if the keyboard's
  // own are known.
  const std::string sans = ecrire("sans.Pia", lignes({"2", "62", "-62", "-31200", "-31200", "-554432", "\"\""}));
  struct Cas {
    const char* nom;
    std::string choisi;  // "" cancels the dialog
    bool extremesConnues;
  } cas[] = {
      {"the dialog cancelled", "", true},
      {"a file that cannot be read", mauvais, true},
      {"a file without extremes on an uncalibrated keyboard", sans, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    enregistrement();
    e.NotesExtremesConnues = c.extremesConnues;
    t.dialogs.shown.clear();
    // Assigned rather than added, so that no answer from an earlier round is left in the queue.
    t.dialogs.answers = {plat::Answer::No};
    if (c.choisi.empty()) a.menuClick("mnuOuvrirPit");
    else ouvrir(c.choisi);
    EXPECT_EQ(e.enr.CodesPiste[1], (std::vector<int16_t>{60, -60, 64, -64, 67, -67}));
    EXPECT_TRUE(a.song.Modifie);
    // Closing asks again; Yes keeps the program open.
    t.dialogs.shown.clear();
    t.dialogs.answers = {plat::Answer::Yes};
    // Yes means going back to save, so the request to close returns false. The box has the same
    // title as the question asked on opening.
    EXPECT_FALSE(a.demanderFermeture());
    ASSERT_EQ(boites().size(), 1u);
    EXPECT_EQ(boites()[0].title, a.texts[36]);
  }
}

TEST_F(FichiersPiano, AFileThatCannotBeReadIsNamedAndTheRecordingInHandStays) {
  // The message: the first line, what the reader found, the work unchanged.
  struct Cas {
    const char* nom;
    std::string octets;
    // Items are counted from 1: the cut file has six, so the seventh is missing, and -20000 is the
    // tenth of its file. Bytes are counted from 0: eight digits and CR LF fill bytes 0 to 9, so
    // the first nul is byte 10. That string needs its length, 12, or it would stop at the nul. The
    // garbage has no nul, so it passes as text and fails on item 1.
    std::string raison;
  } cas[] = {
      {"cut in the codes", lignes({"25125169", "23", "106", "2", "60", "-60"}),
       "Le fichier est incomplet : il s'arrête à l'élément 7."},
      {"garbage", "\x89PNG\r\n\x1a\n", "Le fichier est abîmé : l'élément 1 n'est pas ce qui doit s'y trouver."},
      {"more tracks than the tables", lignes({"25125169", "23", "106", "500", "-31200", "-554432", "\"\""}),
       "Le fichier a plus de lignes, de pistes ou de valeurs que Trelludio ne peut en lire (élément 4)."},
      {"a mark count beyond the table",
       lignes({"25125169", "23", "106", "2", "60", "-31200", "-31200", "-554432", "\"\"", "-20000", "0", "-282828"}),
       "Le fichier a plus de lignes, de pistes ou de valeurs que Trelludio ne peut en lire (élément 10)."},
      {"empty", "", "Le fichier est vide."},
      {"binary", std::string("25125169\r\n\0\0", 12), "Ce fichier n'est pas un fichier texte (octet 10)."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    enregistrement();
    // A second track, a current track and a bar that a new recording would not have. The file with
    // the bad mark count has valid codes before it, so these values also show that nothing is
    // applied until the whole file is read.
    e.NbrePistes = 3;
    e.enr.stocker(2, 70);
    e.PisteCourante = 2;
    e.NumeroMesure = 5;
    a.song.Modifie = false;
    a.NomFichier = "avant";
    t.dialogs.shown.clear();
    const std::string p = ecrire("mauvais.Pia", c.octets);
    ouvrir(p);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], a.texts[66] + p + "\r\n" + c.raison + "\r\nLe travail en cours n'a pas changé.");
    EXPECT_EQ(e.enr.CodesPiste[1], (std::vector<int16_t>{60, -60, 64, -64, 67, -67}));
    EXPECT_EQ(e.enr.CodesPiste[2], (std::vector<int16_t>{70}));
    EXPECT_EQ(e.NbrePistes, 3);
    EXPECT_EQ(e.PisteCourante, 2);
    EXPECT_EQ(e.NumeroMesure, 5);
    EXPECT_EQ(a.partition.NomPartition, "Sonate");
    EXPECT_EQ(a.NomFichier, "avant");
    EXPECT_TRUE(a.Recents[app::App::RecentsPia][0].empty());
  }
  // Paths that are no file.
  fs::create_directories(chemin("dossier.Pia"));
  // Here there is no content to find fault with, so the message is its first line alone, without a
  // reason or the sentence about the work in hand.
  for (const std::string& p : {chemin("absent.Pia"), chemin("dossier.Pia")}) {
    SCOPED_TRACE(p);
    t.dialogs.shown.clear();
    ouvrir(p);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], a.texts[66] + p);
    EXPECT_EQ(e.NbrePistes, 3);
  }
}

// The same file is opened twice, first on a keyboard whose extremes are unknown, then with them
// known.
TEST_F(FichiersPiano, AFileWithoutExtremesOpensOnlyWhenTheyAreKnownAndKeepsThem) {
  const std::string p = ecrire("sans.Pia", lignes({"2", "62", "-62", "-31200", "-31200", "-554432", "\"\""}));
  // Not known yet: told, nothing read.
  ouvrir(p);
  ASSERT_EQ(boites().size(), 1u);
  EXPECT_EQ(boites()[0].text, a.texts[470]);
  EXPECT_EQ(boites()[0].title, a.texts[471]);
  EXPECT_FALSE(a.texts[470].empty());
  EXPECT_EQ(e.enr.NbreCodesPiste(1), 0);
  // Only the free track: the 2 in the file was not taken over.
  EXPECT_EQ(e.NbrePistes, 1);
  EXPECT_TRUE(a.Recents[app::App::RecentsPia][0].empty());

  // Known: the file opens and the keyboard's extremes stay.
  t.dialogs.shown.clear();
  // 21 and 108 are not the 23 and 106 used elsewhere, so a value from another source would show.
  e.NoteExtremeBasse = e.BorneBasse = 21;
  e.NoteExtremeHaute = e.BorneHaute = 108;
  e.NotesExtremesConnues = true;
  a.partition.NomPartition = "garde";
  ouvrir(p);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(e.enr.CodesPiste[1], (std::vector<int16_t>{62, -62}));
  EXPECT_EQ(e.NbrePistes, 2);
  EXPECT_EQ(e.BorneBasse, 21);
  EXPECT_EQ(e.BorneHaute, 108);
  EXPECT_EQ(e.NoteExtremeBasse, 21);
  EXPECT_EQ(a.partition.NomPartition, "garde") << "no score name in the file";
  EXPECT_EQ(e.enr.barre(1, 0), 1) << "no marks in the file: track 1 starts at bar 1";
  EXPECT_EQ(e.enr.barre(1, 1), 1);
  EXPECT_EQ(a.Recents[app::App::RecentsPia][0], p);
}

TEST_F(FichiersPiano, RecordingResumesInTheLastTrackAfterItsLastMark) {
  // Three tracks are counted, so two are recorded. After -272727 come the marks of track 2: -3 for
  // three marks, a 0, then the pairs 1, 0 and 4, 2 and 7, 0, each a bar and its kind. The last
  // pair gives bar 7 at index 3, and the second gives the 2 expected from pisteBarre(2, 2).
  const std::string p = ecrire(
      "marques.Pia", lignes({"37273728", "\"../../Sonate\"", "25125169", "23", "106", "3", "60", "-31200", "61",
                             "-31200", "-31200", "-554432", "\"\"", "-1", "0", "1", "0", "-272727", "-3", "0", "1",
                             "0", "4", "2", "7", "0", "-282828"}));
  ouvrir(p);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(e.PisteCourante, 2);
  EXPECT_EQ(e.IndexBarre, 3);
  EXPECT_EQ(e.NumeroMesure, 7) << "the next bar line tapped is bar 8, the track's fourth mark";
  EXPECT_EQ(e.enr.barre(2, 0), 3);
  EXPECT_EQ(e.enr.pisteBarre(2, 2), 2) << "a mark of the marking button";
  EXPECT_EQ(a.partition.NomPartition, "Sonate") << "the score name is a bare name";
}

// The file's score opens full width on the bar where recording resumes,
// and the bar label says that bar.
TEST_F(FichiersPiano, TheScoreAndTheBarLabelShowTheBarWhereRecordingResumes) {
  // Two pages with one mark each: bar 1 on page 1 and bar 5 on page 2. Bar 7 has no mark of its
  // own.
  score::FichierSco sco;
  for (int n : {1, 2}) {
    const fs::path page = dossier() / ("Page" + std::to_string(n) + ".bmp");
    plat::FakePictures::writeBmp(page, 40, 60);
    sco.pages.push_back({page.string(), 0});
  }
  for (auto [texte, page] : {std::pair{"1", 1}, std::pair{"5", 2}}) {
    score::Inscription m;
    m.TexteInscription = texte;
    m.PageInscription = page;
    m.YInscription = .1f;
    m.EchelleInscription = .12f;
    sco.Inscriptions.push_back(m);
  }
  // Saved beside the piano file under the name that file gives, "Sonate", which is how opening one
  // brings up the other.
  ASSERT_TRUE(score::enregistrerSco(dossier() / "Sonate.sco", sco, score::ZoomLargeur));
  // The zoom and the label start with other values than those expected, so the checks prove that
  // opening changed them.
  a.partition.ZoomPartition = score::ZoomQuatre;
  a.form.ctl("lblMax").caption = a.texts[924] + " 1";
  // The last track's last mark is bar 7.
  ouvrir(ecrire("marques.Pia", lignes({"37273728", "\"Sonate\"", "25125169", "23", "106", "3", "60", "-31200",
                                        "61", "-31200", "-31200", "-554432", "\"\"", "-1", "0", "1", "0",
                                        "-272727", "-3", "0", "1", "0", "4", "2", "7", "0", "-282828"})));
  EXPECT_TRUE(messages().empty());
  ASSERT_EQ(e.NumeroMesure, 7);
  EXPECT_EQ(a.partition.ZoomPartition, score::ZoomLargeur);
  EXPECT_TRUE(a.form.ctl("Picture4").visible);
  EXPECT_EQ(a.partition.PageCourante, 2) << "the page of mark 5, the staff of bar 7";
  // The score stops at the last mark not after bar 7, which is 5, while the label gives the exact
  // bar.
  EXPECT_EQ(a.partition.MesureAffichee, 5);
  EXPECT_EQ(a.form.ctl("lblMax").caption, a.texts[924] + " 7");
}

TEST_F(FichiersPiano, ARecentFileOpensWithoutTheDialog) {
  const std::string p = ecrire("exemple.Pia", kExemple);
  // The file is put second on purpose: opening it must move it to the front and push the other
  // down. autre.Pia does not exist on disk, and listing it does not need it to.
  a.Recents[app::App::RecentsPia] = {chemin("autre.Pia"), p, "", ""};
  app::MontrerRecents(a, app::App::RecentsPia);
  app::mnuFichierRecentClick(a, 1);
  EXPECT_TRUE(t.dialogs.openSaveRequests.empty());
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(e.enr.NbreCodesPiste(1), 6);
  EXPECT_EQ(a.Recents[app::App::RecentsPia][0], p);
  EXPECT_EQ(a.Recents[app::App::RecentsPia][1], chemin("autre.Pia"));
  EXPECT_EQ(a.form.menu("mnuFichierRecent", 0).caption, "1  exemple");
  // The flag must be down again, or the next opening from the menu would still count as a recent
  // one.
  EXPECT_FALSE(a.OuvertureRecent);
}

TEST_F(FichiersPiano, TheMenusActOnlyOnThePianoScreen) {
  enregistrement();
  a.screen.set(app::EcranDepart);
  // Both flags are raised as if an opening were under way. A refused command must still lower
  // them, so that they don't affect a later one.
  a.OuvertureRecent = true;
  a.MenuFichierOuvert = true;
  for (const char* menu : {"mnuOuvrirPit", "mnuSousPit"}) a.menuClick(menu);
  EXPECT_EQ(t.dialogs.beeps, 2);
  EXPECT_TRUE(t.dialogs.openSaveRequests.empty());
  EXPECT_FALSE(a.OuvertureRecent);
  EXPECT_FALSE(a.MenuFichierOuvert);
}

// The risk is the option chosen before the file was opened: "from the beginning" would erase the
// track just read. Opening must switch it to continuing.
TEST_F(FichiersPiano, RecordingAfterOpeningGoesOnInTheLastTrackWithoutErasingIt) {
  // Written by an earlier session.
  enregistrement();
  enregistrer(chemin("suite.Pia"));
  // A new run of the piano task: its free track is chosen with "Ecrire la
  // Piste depuis le début", then the file is opened.
  t.midiIn.names = {"Clavier"};
  a.menuClick("mnuEcran1");
  ASSERT_EQ(a.screen.EcranCourant, app::EcranDepart);
  a.cmdBoutonClick(1);
  ASSERT_EQ(a.screen.EcranCourant, app::EcranSaisiePiano);
  // Makes sure the run starts from the option that erases, otherwise the switch checked below
  // would prove nothing.
  ASSERT_TRUE(a.form.ctl("optPisteVierge").value);
  ouvrir(chemin("suite.Pia"));
  EXPECT_TRUE(a.form.ctl("optContinuerPiste").value);
  EXPECT_FALSE(a.form.ctl("optPisteVierge").value);
  a.controlClicks.at("cmdRecord")(0);
  ASSERT_EQ(t.midiIn.state(), 2);
  t.midiIn.deliver(144, 72, 80);
  t.midiIn.deliver(128, 72, 0);
  const auto& codes = e.enr.CodesPiste.at(1);
  // The new note follows the six codes from the file in track 1, the last recorded track, and does
  // not go to the free track 2.
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), (std::vector<int>{60, -60, 64, -64, 67, -67, 72, -72}));
}
