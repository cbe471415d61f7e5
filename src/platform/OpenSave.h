// The program's own open/save dialog and folder chooser, as plain models:
// what each list holds, what is selected, what a click or a key does. The Qt
// windows (platform/qt/QtOpenSave) only show a model and hand it the user's
// actions; tests drive the models directly. No Qt here.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/DialogTypes.h"

namespace plat {

// --- Helpers of the file list ---------------------------------------------

// The list in natural order: names are cut into runs of digits and runs of
// other characters; names are ordered by the value of their first run (a run
// of other characters counts 0), then, among names whose runs before it are
// equal as text, by the value of the next run, and so on. Names of equal
// value keep their order. "Air, Song10, Song2, 3 airs" gives
// "Air, Song2, Song10, 3 airs".
std::vector<std::string> naturalOrder(const std::vector<std::string>& names);

// Whether `name` matches one of the patterns ("*.Dur", "*.bmp;*.jpg"), with
// "*" and "?" as wildcards, ignoring case. "*.*" and "*" match every name.
bool matchesPattern(const std::string& name, const std::string& patterns);

// The places offered in place of drives: the home folder, "/", then the
// mounted volumes (under /media, /mnt and /run/media).
std::vector<std::string> defaultPlaces(const std::string& home);

// A typed file or folder name that stays in the folder: not empty, no "/",
// not "." or ".." (tl::isPlainName).
bool isPlainName(const std::string& name);

// The messages of a folder name refused and of a folder not created (with
// the system's reason), in the language `langue` (0 French, 1 Dutch, 2 English).
std::string messageNomRefuse(const std::string& name, int langue);
std::string messageDossierNonCree(const std::string& path, const std::error_code& ec, int langue);

// One line of a folder list: the open folder's ancestors from "/", the open
// folder itself, then its subfolders.
struct FolderEntry {
  std::string path;  // full path, no trailing "/" except for "/"
  std::string label;  // what the line shows
  int depth = 0;
  bool open = false;  // the ancestors and the open folder
};

// The path a writer writes for the path chosen in the save dialog.
using WrittenPath = std::function<std::string(const std::string& chosen)>;

// The inputs and results of the open/save dialog (the callers' shared
// variables of the dialog).
struct OpenSaveRequest {
  // Inputs.
  std::string title;   // TitreDialogue
  std::string button;  // BoutonDialogue: "Ouvrir", "Enregistrer"...
  std::string filter;  // FiltreDialogue: "&*.Dur", "*.*", "&*.Wek;*.*"
  std::string drive = "C";  // LecteurDialogue: written back with the place chosen, never read
  std::string folder;  // DossierDialogue: the folder the dialog opens on
  std::string name;    // NomDialogue: proposed name in, name chosen out
  std::string hintIgnored;  // AideDialogue: set by some callers, not shown

  // Texts of the current language.
  int langue = 0;             // 0 French, 1 Dutch, 2 English
  std::string textFiles;      // "Fichiers "
  std::string textAllFiles;   // "Tous les fichiers "
  std::string hint;           // the hint label
  std::string cancelCaption;  // "&Annuler"

  // Saving: an existing file other than `workFile` is replaced only after
  // the user agreed. Most writers do not write the path chosen itself:
  // they put their own extension in place of the one typed. `writtenPath`
  // gives the path written for a path chosen, and the question is about
  // that file; without it, about the path chosen.
  bool saving = false;
  std::string workFile;
  WrittenPath writtenPath;

  std::string home;                 // the home folder (first place, fallback folder)
  std::vector<std::string> places;  // empty: defaultPlaces(home)

  // Called with true when the new-folder mode starts and with false when it
  // ends, whichever way the dialog leaves it.
  std::function<void(bool on)> newFolderMode;

  // Results.
  std::string chosenPath;    // CheminChoisi: "" when cancelled
  std::string chosenFolder;  // DossierChoisi: with a trailing "/"
  std::optional<std::string> dossierFichier;  // set when the folder keys changed DossierFichier
};

// The open/save dialog (frmOpenSaveTlx).
class OpenSaveModel {
 public:
  using Ask = std::function<Answer(const std::string& text, Buttons buttons, const std::string& title)>;
  enum class Outcome { Stay, Accepted, Cancelled };
  enum class Focus { Name, Action, Folders, Files, Places };

  // Lays the dialog out from the request (AfficherFrmOpenSave). `ask` shows
  // the questions and messages of the dialog; without one, questions are
  // answered No and nothing is replaced or deleted.
  OpenSaveModel(OpenSaveRequest& request, Ask ask);
  ~OpenSaveModel();
  OpenSaveModel(const OpenSaveModel&) = delete;
  OpenSaveModel& operator=(const OpenSaveModel&) = delete;

  // What the dialog shows.
  const std::vector<std::string>& places() const { return places_; }
  int placeIndex() const { return placeIndex_; }
  const std::vector<FolderEntry>& folders() const { return folders_; }
  int folderIndex() const { return folderIndex_; }  // the highlighted line
  const std::string& folder() const { return folder_; }
  const std::vector<std::string>& files() const { return files_; }  // natural order
  int fileIndex() const { return fileIndex_; }
  int fileTop() const { return fileTop_; }  // the line scrolled to the top
  const std::vector<std::string>& types() const { return types_; }
  int typeIndex() const { return typeIndex_; }
  const std::string& pattern() const { return pattern_; }
  const std::string& defaultExtension() const { return defaultExt_; }
  const std::string& actionCaption() const { return actionCaption_; }
  const std::string& title() const { return req_.title; }
  const std::string& hint() const { return req_.hint; }
  const std::string& cancelCaption() const { return req_.cancelCaption; }
  bool newFolderMode() const { return newFolderMode_; }
  Focus focus() const { return focus_; }
  bool nameSelected() const { return nameSelected_; }  // the whole name box is selected
  const OpenSaveRequest& request() const { return req_; }

  std::string nameBox;  // txtOpenSave: the user types here

  // The user's actions.
  void choosePlace(int i);
  // A path typed in the place box, then Enter: a folder is opened and
  // listed; a file's path opens its folder with the file's name in the name
  // box. A path without a leading "/" is taken in the open folder, "~" is the
  // home folder. A path that leads to no folder is said, and nothing changes:
  // false.
  bool typePlace(const std::string& typed);
  void highlightFolder(int i);
  void folderKey(int keyCode);  // Enter (13) or Right (39) opens the highlighted folder
  void openHighlightedFolder();
  void chooseType(int i);
  void clickFile(int i);
  Outcome doubleClickFile(int i);
  Outcome action();  // cmdOpenSave1
  Outcome cancel();  // cmdOpenSave2, Esc
  void close();      // the close box, or the window going for any other reason
  void newFolder();  // cmdNewDir
  void deleteFile(); // cmdKillFile
  void refresh();

 private:
  OpenSaveRequest& req_;
  Ask ask_;
  std::vector<std::string> places_;
  int placeIndex_ = -1;
  std::vector<FolderEntry> folders_;
  int folderIndex_ = -1;
  std::string folder_;
  std::vector<std::string> files_;
  int fileIndex_ = -1;
  int fileTop_ = 0;
  std::vector<std::string> types_;
  int typeIndex_ = -1;
  std::string pattern_ = "*.*";
  std::string defaultExt_;
  std::string actionCaption_;
  std::string savedCaption_;
  bool newFolderMode_ = false;
  bool accepted_ = false;
  bool nameSelected_ = false;
  Focus focus_ = Focus::Name;

  bool openFolder(const std::string& path);
  void fillFiles();
  void leaveNewFolderMode();
  Answer askUser(const std::string& text, Buttons buttons);
  void tell(const std::string& text);
};

// The folder chooser (frmDirList).
struct DirListRequest {
  std::string caption;  // window caption
  std::string label;    // lblDirList
  std::string okCaption = "&OK";
  std::string cancelCaption = "&Cancel";
  std::string folder;   // the folder the list opens on
  std::string home;
  std::vector<std::string> places;  // empty: defaultPlaces(home)
};

class DirListModel {
 public:
  explicit DirListModel(const DirListRequest& request);

  const DirListRequest& request() const { return req_; }
  const std::vector<std::string>& places() const { return places_; }
  int placeIndex() const { return placeIndex_; }
  const std::vector<FolderEntry>& folders() const { return folders_; }
  int folderIndex() const { return folderIndex_; }
  const std::string& folder() const { return folder_; }

  void choosePlace(int i);
  void highlightFolder(int i);
  void openHighlightedFolder();
  // OK: the highlighted folder (the open one when nothing else is).
  std::string ok() const;

 private:
  DirListRequest req_;
  std::vector<std::string> places_;
  int placeIndex_ = -1;
  std::vector<FolderEntry> folders_;
  int folderIndex_ = -1;
  std::string folder_;
  bool openFolder(const std::string& path);
};

// The folder list of `path`: its ancestors from "/", itself (open), then its
// subfolders sorted without regard to case (hidden ones left out). nullopt
// when the folder cannot be read.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& path);

// Opens `path` in a folder list: the entries, the highlighted line (the
// open folder) and the open folder's path. False, and nothing changed, when
// the folder cannot be read.
bool openFolderList(const std::string& path, std::vector<FolderEntry>& folders, int& highlighted,
                    std::string& open);

// Index of the place holding `folder` (the longest one that is a prefix of it).
int placeOf(const std::vector<std::string>& places, const std::string& folder);

}  // namespace plat
