// The open/save dialog and the folder chooser, driven through their models
// on a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/OpenSave.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;
using plat::Answer;
using plat::Buttons;
using plat::OpenSaveModel;
using plat::OpenSaveRequest;
using Outcome = plat::OpenSaveModel::Outcome;

namespace {

// Drives the dialog models without a window: each test builds real files in a temporary folder,
// fills a request, makes a model on it and calls what a click or a key would call. The model
// writes its results back into the request, so the request must outlive it, and the tests read
// chosenPath, name or drive from there. Questions go through a callback of the fixture, which
// records the text and returns a prepared answer. The first tests check the helpers for sorting,
// patterns and plain names by themselves.
void touch(const fs::path& p, const std::string& content = "x") {
  std::ofstream(p) << content;
}

// A folder with a few work files, and the questions the dialog asks.
struct OpenSaveFixture : ::testing::Test {
  testing_support::TempDir dir;
  // The texts of the questions and messages in the order they came. They pile up over all models
  // of a test unless it clears them.
  std::vector<std::string> asked;
  // Answers still to be given, taken from the front. Once it is empty the callback answers OK, so
  // a plain message needs nothing prepared.
  std::deque<Answer> answers;

  std::string folder() const { return dir.path().string(); }

  // A filter lists patterns separated by ";", and "&" marks the one selected at first:
  // "*.txt;&*.Dur" starts on the second type. The captions are fixed, so the tests can compare
  // whole strings.
  OpenSaveRequest request(const std::string& filter, const std::string& name = {}) {
    OpenSaveRequest r;
    r.title = "Titre";
    r.button = "Ouvrir";
    r.filter = filter;
    r.folder = folder();
    r.name = name;
    r.textFiles = "Fichiers ";
    r.textAllFiles = "Tous les fichiers ";
    r.cancelCaption = "&Annuler";
    r.home = folder();
    // The order matters to the tests that choose by index: 0 is the temporary folder, 1 the root.
    r.places = {folder(), "/"};
    return r;
  }
  // The callback holds a pointer to the fixture, which lives for the whole test and so outlasts
  // the models made in it.
  OpenSaveModel::Ask ask() {
    return [this](const std::string& text, Buttons, const std::string&) {
      asked.push_back(text);
      if (answers.empty()) return Answer::OK;
      Answer a = answers.front();
      answers.pop_front();
      return a;
    };
  }
};

}  // namespace

// Song2 comes before Song10 because the beginnings are equal and 2 is less than 10. Names starting
// with a digit go last, ordered by value among themselves.
TEST(NaturalOrder, OrdersByTheNumberAfterACommonBeginningAndPutsDigitNamesLast) {
  EXPECT_EQ(plat::naturalOrder({"3 airs.Dur", "Air.Dur", "Song10.Dur", "Song2.Dur"}),
            (std::vector<std::string>{"Air.Dur", "Song2.Dur", "Song10.Dur", "3 airs.Dur"}));
  // Equal values keep their listing order; long digit runs compare by value.
  EXPECT_EQ(plat::naturalOrder({"b", "a", "x007", "x7", "x99999999999999999999", "x100000000000000000000"}),
            (std::vector<std::string>{"b", "a", "x007", "x7", "x99999999999999999999", "x100000000000000000000"}));
  // The number compared need not be the first one in the name: "v1.9" and "v1.10" share "v1." and
  // differ after it.
  EXPECT_EQ(plat::naturalOrder({"10", "9", "v1.10", "v1.9"}), (std::vector<std::string>{"v1.9", "v1.10", "9", "10"}));
  EXPECT_TRUE(plat::naturalOrder({}).empty());
}

TEST(FilePattern, MatchesWhateverTheCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // The pattern must cover the whole name, so "song.dur.bak" fails "*.Dur". A ";" separates
  // alternatives, "?" stands for one character, and "*.*" takes a name without a dot too.
  for (const Case& c : {Case{"Song.Dur", "*.Dur", true}, Case{"song.DUR", "*.Dur", true},
                        Case{"song.dur.bak", "*.Dur", false}, Case{"song.Wek", "*.Dur", false},
                        Case{"noext", "*.*", true}, Case{"a.JPG", "*.bmp;*.jpg", true},
                        Case{"a.png", "*.bmp;*.jpg", false}, Case{"ab.mid", "a?.MID", true}})
    EXPECT_EQ(plat::matchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(FileName, AnameStaysInItsFolder) {
  // A slash anywhere, an empty name and the two dot entries are refused. Dots at the start of a
  // longer name are fine, as "..Song" shows.
  for (const char* bad : {"", ".", "..", "../x.Dur", "/etc/passwd", "a/b"}) EXPECT_FALSE(plat::isPlainName(bad)) << bad;
  for (const char* good : {"Song.Dur", "..Song", "a b.Wek"}) EXPECT_TRUE(plat::isPlainName(good)) << good;
}

TEST_F(OpenSaveFixture, FileTypesAndProposedNameFollowTheFilter) {
  {
    // The extension of the proposed name gives way to that of the selected type: Chant.Mid becomes
    // Chant.Dur.
    auto r = request("&*.Dur", "Chant.Mid");
    OpenSaveModel m(r, ask());
    EXPECT_EQ(m.types(), std::vector<std::string>{"Fichiers *.Dur"});
    EXPECT_EQ(m.typeIndex(), 0);
    EXPECT_EQ(m.nameBox, "Chant.Dur");
    EXPECT_EQ(m.actionCaption(), "Ouvrir");
  }
  {
    auto r = request("*.*");
    // With langue 2 the label is a built-in text and the caption from the request is not used. The
    // strings are compared exactly, including the missing blank here and the leading one for
    // langue 1.
    r.langue = 2;
    OpenSaveModel m(r, ask());
    EXPECT_EQ(m.types(), std::vector<std::string>{"Each files*.*"});
    EXPECT_EQ(m.nameBox, "");
  }
  {
    auto r = request("*.Dur");
    r.langue = 1;
    OpenSaveModel m(r, ask());
    EXPECT_EQ(m.types(), std::vector<std::string>{" bestanden *.Dur"});
  }
  {
    auto r = request("&*.Wek;*.*", "Song");
    OpenSaveModel m(r, ask());
    EXPECT_EQ(m.types(), (std::vector<std::string>{"Fichiers *.Wek", "Tous les fichiers *.*"}));
    EXPECT_EQ(m.typeIndex(), 0);
    EXPECT_EQ(m.nameBox, "Song.Wek");
  }
  {
    auto r = request("*.txt;&*.Dur", "Song");
    OpenSaveModel m(r, ask());
    EXPECT_EQ(m.typeIndex(), 1);
    EXPECT_EQ(m.pattern(), "*.Dur");
  }
  {
    // A hidden file's leading dot belongs to its name.
    auto r = request("&*.Dur", ".cache.Mid");
    OpenSaveModel m(r, ask());
    // Making the model already changes the request: name is cut at its first dot after the leading
    // one, and nameBox adds the extension of the type to what is left.
    EXPECT_EQ(r.name, ".cache");
    EXPECT_EQ(m.nameBox, ".cache.Dur");
  }
}

TEST_F(OpenSaveFixture, FileListIsFilteredWithoutRegardToCaseAndInNaturalOrder) {
  for (const char* n : {"Song10.Dur", "Song2.Dur", "Air.Dur", "3 airs.Dur", "loud.DUR", "other.Wek", ".hidden.Dur"})
    touch(dir.path() / n);
  // A folder whose name fits the pattern, to show that the kind of entry counts as well as its
  // name.
  fs::create_directory(dir.path() / "sub.Dur");
  auto r = request("&*.Dur;*.*");
  OpenSaveModel m(r, ask());
  EXPECT_EQ(m.files(), (std::vector<std::string>{"Air.Dur", "loud.DUR", "Song2.Dur", "Song10.Dur", "3 airs.Dur"}));
  m.chooseType(1);
  EXPECT_EQ(m.pattern(), "*.*");
  // The five files from before plus other.Wek. The hidden file and the subfolder stay out even
  // under "*.*".
  EXPECT_EQ(m.files().size(), 6u);
  // The subfolder is in the folder list, not the file list.
  bool sub = false;
  for (const auto& e : m.folders()) sub = sub || e.label == "sub.Dur";
  EXPECT_TRUE(sub);
}

TEST_F(OpenSaveFixture, CancelEscapeAndCloseBoxGiveNoPath) {
  touch(dir.path() / "Air.Dur");
  {
    auto r = request("&*.Dur", "Air");
    OpenSaveModel m(r, ask());
    EXPECT_EQ(m.cancel(), Outcome::Cancelled);
    EXPECT_EQ(r.chosenPath, "");
  }
  {
    auto r = request("&*.Dur", "Air");
    OpenSaveModel m(r, ask());
    // Closing has no outcome to check; the path left empty is how the caller sees that nothing was
    // chosen.
    m.close();
    EXPECT_EQ(r.chosenPath, "");
  }
  {
    auto r = request("&*.Dur", "Air");
    OpenSaveModel m(r, ask());
    // The name Air was completed to Air.Dur when the model was made, so the path names the
    // existing file. chosenFolder ends with a slash, and name now carries the extension.
    ASSERT_EQ(m.action(), Outcome::Accepted);
    EXPECT_EQ(r.chosenPath, folder() + "/Air.Dur");
    EXPECT_EQ(r.chosenFolder, folder() + "/");
    EXPECT_EQ(r.name, "Air.Dur");
  }
}

TEST_F(OpenSaveFixture, EmptyNameOpensTheHighlightedFolder) {
  fs::create_directory(dir.path() / "Musique");
  touch(dir.path() / "Musique" / "In.Dur");
  auto r = request("&*.Dur");
  OpenSaveModel m(r, ask());
  int sub = -1;
  // The folder list also holds the ancestors of the open folder, so the position of Musique is
  // looked up rather than assumed.
  for (size_t i = 0; i < m.folders().size(); ++i)
    if (m.folders()[i].label == "Musique") sub = static_cast<int>(i);
  ASSERT_GE(sub, 0);
  // Highlighting alone opens nothing. The action does it because the name box is empty, and it
  // returns Stay since no file has been chosen yet.
  m.highlightFolder(sub);
  EXPECT_EQ(m.action(), Outcome::Stay);
  EXPECT_EQ(m.folder(), folder() + "/Musique");
  EXPECT_EQ(m.files(), std::vector<std::string>{"In.Dur"});
  EXPECT_EQ(r.chosenPath, "");
  // Enter in the folder list on an ancestor goes up and sets DossierFichier.
  m.highlightFolder(static_cast<int>(m.folders().size()) - 2);
  m.folderKey(13);
  EXPECT_EQ(m.folder(), folder());
  ASSERT_TRUE(r.dossierFichier.has_value());
  EXPECT_EQ(*r.dossierFichier, folder() + "/");
}

TEST_F(OpenSaveFixture, NewFolderModeEndsOnCancelAndOnCreation) {
  std::vector<bool> modes;
  auto r = request("&*.Dur");
  // Records each switch of the mode. The vector is declared before the request and outside the
  // inner block, so it is still there when the model's destruction reports the last switch.
  r.newFolderMode = [&](bool on) { modes.push_back(on); };
  {
    OpenSaveModel m(r, ask());
    m.newFolder();
    EXPECT_TRUE(m.newFolderMode());
    EXPECT_EQ(m.nameBox, "New directory");
    EXPECT_TRUE(m.nameSelected());
    EXPECT_EQ(m.actionCaption(), "OK");
    // In this mode Cancel gives up the new folder and keeps the dialog open, hence Stay and not
    // Cancelled.
    EXPECT_EQ(m.cancel(), Outcome::Stay);
    EXPECT_FALSE(m.newFolderMode());
    EXPECT_EQ(m.actionCaption(), "Ouvrir");
    EXPECT_FALSE(fs::exists(dir.path() / "New directory"));

    m.newFolder();
    m.newFolder();  // a second click keeps the action's own caption saved
    m.nameBox = "Chansons";
    // Creates the folder and opens it at once, which also ends the mode and puts the old caption
    // back.
    EXPECT_EQ(m.action(), Outcome::Stay);
    EXPECT_TRUE(fs::is_directory(dir.path() / "Chansons"));
    EXPECT_EQ(m.folder(), folder() + "/Chansons");
    EXPECT_EQ(m.actionCaption(), "Ouvrir");
    m.newFolder();
  }  // the dialog goes while in the mode: the mode ends with it
  // The pairs come from the cancel, the creation and the destruction. The second click in a row
  // reported nothing, otherwise there would be two true values together.
  EXPECT_EQ(modes, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(OpenSaveFixture, NewFolderThatCannotBeMadeSaysSo) {
  touch(dir.path() / "Pris");
  auto r = request("&*.Dur");
  OpenSaveModel m(r, ask());
  m.newFolder();
  m.nameBox = "Pris";  // a file of that name is there
  EXPECT_EQ(m.action(), Outcome::Stay);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("Pris"), std::string::npos);
  // A name with a slash is refused with a message of its own, before anything is created beside
  // the temporary folder.
  m.nameBox = "../dehors";
  EXPECT_EQ(m.action(), Outcome::Stay);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "dehors"));
  // The mode stays on after a failure, so another name can be typed straight away.
  EXPECT_TRUE(m.newFolderMode());
}

TEST_F(OpenSaveFixture, TypedNameCannotLeaveTheFolder) {
  for (const char* typed : {"../evil.Dur", "/tmp/evil.Dur", ".."}) {
    auto r = request("&*.Dur");
    r.saving = true;
    OpenSaveModel m(r, ask());
    m.nameBox = typed;
    EXPECT_EQ(m.action(), Outcome::Stay) << typed;
    EXPECT_EQ(r.chosenPath, "") << typed;
  }
  // One message for each refused name; the list is not cleared between the three models.
  EXPECT_EQ(asked.size(), 3u);
}

TEST_F(OpenSaveFixture, SavingOverAnotherFileAsksFirst) {
  // The proposed name is cut at its first ".": "Ave.Maria.Dur" proposes
  // Ave.Dur, and the first listed file named Ave before its first "." is
  // selected: here Ave.Maria.Dur, which is not the work file in hand.
  touch(dir.path() / "Ave.Maria.Dur", "old");
  auto r = request("&*.Dur", "Ave.Maria.Dur");
  r.saving = true;
  r.button = "Enregistrer";
  OpenSaveModel m(r, ask());
  EXPECT_EQ(m.nameBox, "Ave.Maria.Dur");
  // Assigning replaces the whole queue, so each call of action starts with exactly one answer
  // ready.
  answers = {Answer::No};
  EXPECT_EQ(m.action(), Outcome::Stay);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(r.chosenPath, "");
  answers = {Answer::Yes};
  EXPECT_EQ(m.action(), Outcome::Accepted);
  EXPECT_EQ(r.chosenPath, folder() + "/Ave.Maria.Dur");

  // The work file in hand is saved over without a question; a new name too.
  asked.clear();
  auto r2 = request("&*.Dur", "Ave.Maria.Dur");
  r2.saving = true;
  // The work file is given as a full path. The same file as above is now saved over without using
  // up an answer.
  r2.workFile = (dir.path() / "Ave.Maria.Dur").string();
  OpenSaveModel m2(r2, ask());
  EXPECT_EQ(m2.action(), Outcome::Accepted);
  auto r3 = request("&*.Dur", "Nouveau");
  r3.saving = true;
  OpenSaveModel m3(r3, ask());
  EXPECT_EQ(m3.nameBox, "Nouveau.Dur");
  EXPECT_EQ(m3.action(), Outcome::Accepted);
  // Opening never asks.
  auto r4 = request("&*.Dur", "Ave");
  OpenSaveModel m4(r4, ask());
  EXPECT_EQ(m4.action(), Outcome::Accepted);
  EXPECT_TRUE(asked.empty());
}

// The writers keep the chosen name up to its first "." and add their own
// extension, which the filter may spell otherwise ("&*.pia", ".Pia"
// written): the question is about the file written, the one replaced.
TEST_F(OpenSaveFixture, SavingAsksAboutTheFileTheWriterWrites) {
  // Stands in for a writer: with ".Key", "B.txt" becomes "B.Key" in the same folder. A name
  // without a dot is kept whole, because substr takes npos as up to the end.
  auto upToFirstDotWith = [](const std::string& ext) -> plat::WrittenPath {
    return [ext](const std::string& chosen) {
      const fs::path p(chosen);
      const std::string name = p.filename().string();
      return (p.parent_path() / (name.substr(0, name.find('.')) + ext)).string();
    };
  };
  const std::string replaceB = "Le fichier « B.Key » existe déjà.\r\nVoulez-vous le remplacer ?";
  const std::string replacePia = "Le fichier « B.Pia » existe déjà.\r\nVoulez-vous le remplacer ?";
  struct Case {
    const char* what;
    std::string filter, written, typed;  // written: the writer's extension, "" none
    std::vector<std::string> present;
    std::string workFile;  // a name in the folder, "" none
    std::string question;  // "" none asked
    // Queued for each row, even one that expects no question. With No queued there, a question
    // asked by mistake would turn the save down and fail the row.
    Answer answer;
    bool accepted;
  };
  // In the row with B.txt in hand the work file is the one typed, but B.Key would be written and
  // exists, so the question is asked. Without a writer the name is taken as typed: B does not
  // exist beside B.Key, so nothing is asked.
  const std::vector<Case> cases = {
      {"bare name, No", "&*.Key", ".Key", "B", {"B.Key"}, "", replaceB, Answer::No, false},
      {"bare name, Yes", "&*.Key", ".Key", "B", {"B.Key"}, "", replaceB, Answer::Yes, true},
      {"another extension", "&*.Key", ".Key", "B.txt", {"B.Key", "B.txt"}, "", replaceB, Answer::No, false},
      {"the very name", "&*.Key", ".Key", "B.Key", {"B.Key"}, "", replaceB, Answer::No, false},
      {"only the typed file exists: not written", "&*.Key", ".Key", "B.txt", {"B.txt"}, "", "", Answer::No, true},
      {"the file written is the work file", "&*.Key", ".Key", "B", {"B.Key"}, "B.Key", "", Answer::No, true},
      {"B.txt in hand", "&*.Key", ".Key", "B.txt", {"B.Key", "B.txt"}, "B.txt", replaceB, Answer::No, false},
      {"filter spelt otherwise", "&*.pia", ".Pia", "B.pia", {"B.Pia", "B.pia"}, "", replacePia, Answer::No, false},
      {"nothing there", "&*.Key", ".Key", "C", {"B.Key"}, "", "", Answer::No, true},
      {"no writer given: the typed name", "&*.Key", "", "B", {"B.Key"}, "", "", Answer::No, true},
      {"no writer given, typed name there", "&*.Key", "", "B.Key", {"B.Key"}, "", replaceB, Answer::No, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets its own numbered folder, so files made for one row cannot raise a question in
    // another.
    const fs::path here = dir.path() / std::to_string(++n);
    fs::create_directory(here);
    for (const std::string& f : c.present) touch(here / f, "old " + f);
    auto r = request(c.filter);
    r.folder = here.string();
    r.saving = true;
    r.button = "Enregistrer";
    if (!c.written.empty()) r.writtenPath = upToFirstDotWith(c.written);
    if (!c.workFile.empty()) r.workFile = (here / c.workFile).string();
    OpenSaveModel m(r, ask());
    // Set after the model is made, as typing would do, so no extension is added to it.
    m.nameBox = c.typed;
    asked.clear();
    answers = {c.answer};
    EXPECT_EQ(m.action(), c.accepted ? Outcome::Accepted : Outcome::Stay);
    EXPECT_EQ(asked, c.question.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.question});
    // The path chosen is the one typed: the caller makes the written one.
    EXPECT_EQ(r.chosenPath, c.accepted ? (here / c.typed).string() : "");
    // After a No the typed name is still there with the focus on it, ready to be changed.
    if (!c.accepted) {
      EXPECT_EQ(m.nameBox, c.typed);
      EXPECT_EQ(m.focus(), OpenSaveModel::Focus::Name);
    }
  }
  // In the other languages too, the file written is named.
  touch(dir.path() / "B.Key");
  auto r = request("&*.Key");
  r.saving = true;
  r.langue = 2;
  r.writtenPath = upToFirstDotWith(".Key");
  OpenSaveModel m(r, ask());
  m.nameBox = "B";
  asked.clear();
  answers = {Answer::No};
  EXPECT_EQ(m.action(), Outcome::Stay);
  EXPECT_EQ(asked, std::vector<std::string>{"The file \"B.Key\" already exists.\r\nDo you want to replace it?"});
}

TEST_F(OpenSaveFixture, DeleteAsksAndOnlyDeletesAListedFile) {
  touch(dir.path() / "Air.Dur");
  touch(dir.path() / "Garder.Wek");
  fs::create_directory(dir.path() / "inner");
  // A file beside the temporary folder, named after it so that it does not clash with another run.
  // TempDir does not contain it, so the test removes it itself further down.
  touch(dir.path().parent_path() / (dir.path().filename().string() + "-outside.Dur"));
  const fs::path outside = dir.path().parent_path() / (dir.path().filename().string() + "-outside.Dur");
  auto r = request("&*.Dur");
  OpenSaveModel m(r, ask());
  // Names that are not in the list: nothing asked, nothing deleted.
  for (std::string typed : {std::string("Garder.Wek"), "../" + outside.filename().string(), std::string("inner"),
                            std::string("*.Dur"), std::string("air.dur")}) {
    // These names exist on disk but fall outside the filter or the folder, or are a folder, a
    // pattern or another spelling of a listed name. The list filter ignores case; deletion does
    // not, so "air.dur" leaves Air.Dur alone.
    m.nameBox = typed;
    m.deleteFile();
  }
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(fs::exists(dir.path() / "Garder.Wek"));
  EXPECT_TRUE(fs::exists(outside));
  fs::remove(outside);
  // A listed file: asked; No keeps it, Yes deletes it.
  m.nameBox = "Air.Dur";
  answers = {Answer::No};
  m.deleteFile();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(fs::exists(dir.path() / "Air.Dur"));
  answers = {Answer::Yes};
  // On Yes the list is read again and the name box emptied, so the deleted name cannot be acted on
  // a second time.
  m.deleteFile();
  EXPECT_FALSE(fs::exists(dir.path() / "Air.Dur"));
  EXPECT_TRUE(m.files().empty());
  EXPECT_EQ(m.nameBox, "");
}

TEST_F(OpenSaveFixture, WithoutAnyoneToAskNothingIsReplacedOrDeleted) {
  touch(dir.path() / "Air.Dur");
  auto r = request("&*.Dur", "Air");
  r.saving = true;
  // There is no callback at all here, and calling an empty std::function would throw. The model
  // has to take the missing answer as a refusal, both for replacing and for deleting.
  OpenSaveModel m(r, nullptr);
  EXPECT_EQ(m.action(), Outcome::Stay);
  m.deleteFile();
  EXPECT_TRUE(fs::exists(dir.path() / "Air.Dur"));
}

// A path typed in the place box and Enter: a folder is listed and named in
// the box, a file opens its folder with its name in the name box; a path
// that leads nowhere is said and leaves the dialog as it was.
TEST_F(OpenSaveFixture, APathTypedInThePlaceBoxOpensThatFolder) {
  fs::create_directories(dir.path() / "home" / "Chants");
  fs::create_directories(dir.path() / "Ailleurs");
  touch(dir.path() / "home" / "Chants" / "Valse.Dur");
  touch(dir.path() / "Ailleurs" / "Air.Dur");
  const std::string chants = (dir.path() / "home" / "Chants").string();
  const std::string ailleurs = (dir.path() / "Ailleurs").string();
  struct Case {
    std::string typed;
    bool opened;
    std::string folder;  // open afterwards
    std::vector<std::string> files;
    std::string nameBox;
    std::string place;  // the place shown with it
  };
  const std::string home = (dir.path() / "home").string();
  // Blanks around the path and a trailing slash are ignored, "~" stands for the home of the
  // request, a relative path starts from the open folder and ".." is resolved. Chants lies under
  // all three places and home, the nearest, is shown; Ailleurs is outside home, so the place is
  // folder().
  const std::vector<Case> cases = {
      {ailleurs, true, ailleurs, {"Air.Dur"}, "Chant.Dur", folder()},
      {"  " + ailleurs + "/ ", true, ailleurs, {"Air.Dur"}, "Chant.Dur", folder()},
      {"~/Chants", true, chants, {"Valse.Dur"}, "Chant.Dur", home},
      {"Ailleurs", true, ailleurs, {"Air.Dur"}, "Chant.Dur", folder()},  // within the open folder
      {ailleurs + "/../home/Chants", true, chants, {"Valse.Dur"}, "Chant.Dur", home},
      {chants + "/Valse.Dur", true, chants, {"Valse.Dur"}, "Valse.Dur", home},
      {ailleurs + "/Nulle part", false, folder(), {}, "Chant.Dur", folder()},
      {"", false, folder(), {}, "Chant.Dur", folder()},
  };
  for (const Case& c : cases) {
    asked.clear();
    OpenSaveRequest r = request("&*.Dur", "Chant");
    r.home = home;
    r.places = {home, folder(), "/"};
    OpenSaveModel m(r, ask());
    // The starting folder must be right first, since the relative and failing rows depend on it.
    ASSERT_EQ(m.folder(), folder());
    EXPECT_EQ(m.typePlace(c.typed), c.opened) << c.typed;
    EXPECT_EQ(m.folder(), c.folder) << c.typed;
    EXPECT_EQ(m.files(), c.files) << c.typed;
    EXPECT_EQ(m.nameBox, c.nameBox) << c.typed;
    // Stops here on -1, which the cast in the next check would turn into a huge index.
    ASSERT_GE(m.placeIndex(), 0) << c.typed;
    EXPECT_EQ(m.places()[static_cast<size_t>(m.placeIndex())], c.place) << c.typed;
    // An empty box opens nothing but is no error either, so it is passed over without a message.
    if (c.opened || c.typed.empty()) {
      EXPECT_TRUE(asked.empty()) << c.typed;
    } else {
      ASSERT_EQ(asked.size(), 1u) << c.typed;
      EXPECT_EQ(asked[0], "Le dossier « " + c.typed + " » n'existe pas.");
      EXPECT_EQ(m.focus(), OpenSaveModel::Focus::Places) << "the path can be typed again";
    }
  }
}

TEST_F(OpenSaveFixture, MissingStartFolderFallsBackToHome) {
  auto r = request("&*.Dur");
  r.folder = folder() + "/does/not/exist";
  OpenSaveModel m(r, ask());
  // The fixture gives the same folder as home and as first place, so the index is 0.
  EXPECT_EQ(m.folder(), folder());
  EXPECT_EQ(m.placeIndex(), 0);
  // Choosing a place opens it and also records it in the request as drive.
  m.choosePlace(1);
  EXPECT_EQ(m.folder(), "/");
  EXPECT_EQ(r.drive, "/");
}

TEST_F(OpenSaveFixture, FolderChooserReturnsTheHighlightedOrOpenFolder) {
  fs::create_directory(dir.path() / "Pia");
  plat::DirListRequest req;
  req.folder = folder();
  req.home = folder();
  req.places = {folder(), "/"};
  plat::DirListModel m(req);
  // With nothing highlighted, ok gives the open folder. It can be called again after each step, as
  // it does not end the model.
  EXPECT_EQ(m.ok(), folder());
  int sub = -1;
  for (size_t i = 0; i < m.folders().size(); ++i)
    if (m.folders()[i].label == "Pia") sub = static_cast<int>(i);
  ASSERT_GE(sub, 0);
  m.highlightFolder(sub);
  // The highlighted folder wins over the open one, although it has not been opened.
  EXPECT_EQ(m.ok(), folder() + "/Pia");
  m.openHighlightedFolder();
  EXPECT_EQ(m.folder(), folder() + "/Pia");
  m.choosePlace(1);
  // Moving to another place leaves no old highlight behind: the answer is the root and not Pia.
  EXPECT_EQ(m.ok(), "/");
}
