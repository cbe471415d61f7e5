/*
 * Works out what a file dialog and a folder chooser show and do, without drawing anything. Both
 * models open folders through openFolderList, which takes its lines from listFolder and leaves the
 * lists alone when the folder cannot be read. The file dialog then refills its files through
 * pattern_, so the pattern has to be set before the first folder is opened. User actions change
 * the lists, the name box and the focus, until action() accepts a path or cancel() gives up. The
 * dialog writes its results into the caller's request, held by reference, while the chooser keeps
 * a copy and answers through ok().
 */
#include "platform/OpenSave.h"
#include "common/FileNames.h"
#include "common/SafeFile.h"
#include "common/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <system_error>

namespace plat {

namespace fs = std::filesystem;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Names that differ only in case are ordered by their exact text, so the result does not depend on
// the order in which the system lists them: "A.mid" comes before "a.mid".
bool lessNoCase(const std::string& a, const std::string& b) {
  std::string la = tl::lowerAscii(a), lb = tl::lowerAscii(b);
  return la != lb ? la < lb : a < b;
}

// Runs of digits and of other characters, alternately.
std::vector<std::string> runsOf(const std::string& name) {
  // "Air 12b" gives "Air ", "12" and "b". A run holds at least one character, which runValue
  // relies on when it reads the first one; an empty name has no runs.
  std::vector<std::string> runs;
  for (size_t i = 0; i < name.size();) {
    size_t j = i + 1;
    while (j < name.size() && isDigit(name[j]) == isDigit(name[i])) ++j;
    runs.push_back(name.substr(i, j - i));
    i = j;
  }
  return runs;
}

// The value of a run as digits without leading zeros ("" for 0, for a run of
// other characters and for a missing run): compared by length, then text, so
// that a run of any length compares by its numeric value.
std::string runValue(const std::vector<std::string>& runs, size_t k) {
  if (k >= runs.size() || !isDigit(runs[k][0])) return {};
  size_t nz = runs[k].find_first_not_of('0');
  return nz == std::string::npos ? std::string() : runs[k].substr(nz);
}

// Without leading zeros the shorter number is the smaller: "9" comes before "10" by length, and
// "12" before "19" by text. The empty value comes before every number.
bool valueLess(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

bool globMatch(const char* p, const char* pe, const char* s, const char* se) {
  // Iterative match with one back-track point for the last "*".
  const char* star = nullptr;
  // The place in the name where the last "*" stops matching; each failure moves it one character
  // on. With "*.mid" and "a.b.mid", the first "." matches but "m" fails on "b", so the search
  // resumes there and succeeds at the second ".".
  const char* retry = nullptr;
  while (s < se) {
    if (p < pe && (*p == '?' || tl::lowerAscii(*p) == tl::lowerAscii(*s))) {
      ++p;
      ++s;
    } else if (p < pe && *p == '*') {
      star = ++p;
      retry = s;
    } else if (star) {
      p = star;
      s = ++retry;
    } else {
      return false;
    }
  }
  while (p < pe && *p == '*') ++p;
  // The name is used up here, so it matches only if nothing but "*" was left of the pattern.
  return p == pe;
}

// The size test keeps "/" itself, which would otherwise become an empty path.
std::string withoutSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string joinPath(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The dialog's own messages, in the three languages.
struct Messages {
  // The numbered texts go before and after a quoted name. kMessages fills these fields by
  // position, so a field added or moved here must be added or moved in all three language rows.
  const char* replace1;
  const char* replace2;
  const char* replaceTitle;
  const char* delete1;
  const char* delete2;
  const char* deleteTitle;
  const char* deleteFailed;
  const char* folderFailed;
  const char* notAName;
  const char* noFolder1;
  const char* noFolder2;
  const char* folderUnreadable;
};
constexpr Messages kMessages[3] = {
    {"Le fichier « ", " » existe déjà.\r\nVoulez-vous le remplacer ?", "Remplacer le fichier",
     "Voulez-vous supprimer le fichier « ", " » ?", "Supprimer le fichier",
     "Impossible de supprimer le fichier ", "Impossible de créer le dossier ",
     " : un nom ne peut contenir « / » ni être « . » ou « .. ».", "Le dossier « ", " » n'existe pas.",
     "Impossible d'ouvrir le dossier "},
    {"Het bestand \"", "\" bestaat al.\r\nWilt u het vervangen?", "Bestand vervangen",
     "Wilt u het bestand \"", "\" verwijderen?", "Bestand verwijderen", "Kan het bestand niet verwijderen: ",
     "Kan de map niet maken: ", ": een naam mag geen \"/\" bevatten en niet \".\" of \"..\" zijn.",
     "De map \"", "\" bestaat niet.", "Kan de map niet openen: "},
    {"The file \"", "\" already exists.\r\nDo you want to replace it?", "Replace file",
     "Do you want to delete the file \"", "\"?", "Delete file", "Cannot delete the file ",
     "Cannot create the folder ", ": a name cannot hold \"/\" nor be \".\" or \"..\".", "The folder \"",
     "\" does not exist.", "Cannot open the folder "}};

// A language outside 0 to 2 falls back to the first row, French.
const Messages& messages(int langue) { return kMessages[langue >= 0 && langue <= 2 ? langue : 0]; }

// Empty when the system gave no error, so the message then simply ends after the path.
std::string systemReason(const std::error_code& ec) {
  return ec ? "\r\n" + ec.message() : std::string();
}

}  // namespace

std::string messageNomRefuse(const std::string& name, int langue) {
  const Messages& m = messages(langue);
  return std::string(m.folderFailed) + "\"" + name + "\"" + m.notAName;
}

std::string messageDossierNonCree(const std::string& path, const std::error_code& ec, int langue) {
  return std::string(messages(langue).folderFailed) + path + systemReason(ec);
}

// Sorts the indices once per run position, each pass working only inside groups that the earlier
// runs left equal. "Song10" and "Song2" tie at run 0, where text has no value, and are swapped at
// run 1, where "2" is less than "10". Only neighbours form a group, so the incoming order matters.
std::vector<std::string> naturalOrder(const std::vector<std::string>& names) {
  const size_t n = names.size();
  std::vector<std::vector<std::string>> runs(n);
  size_t most = 0;
  for (size_t i = 0; i < n; ++i) {
    runs[i] = runsOf(names[i]);
    most = std::max(most, runs[i].size());
  }
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  for (size_t k = 0; k < most; ++k) {
    // Groups of consecutive names whose runs before k are equal as text.
    size_t i = 0;
    while (i < n) {
      size_t j = i + 1;
      auto sameBefore = [&](size_t a, size_t b) {
        for (size_t r = 0; r < k; ++r) {
          // A name with fewer runs counts as having empty ones, so "Air" and "Air12" part after
          // the second run.
          const std::string* ra = r < runs[a].size() ? &runs[a][r] : nullptr;
          const std::string* rb = r < runs[b].size() ? &runs[b][r] : nullptr;
          if ((ra ? *ra : std::string()) != (rb ? *rb : std::string())) return false;
        }
        return true;
      };
      while (j < n && sameBefore(order[i], order[j])) ++j;
      // The sort has to be stable: "Song007" and "Song7" have equal values and keep the order they
      // came in.
      std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j),
                       [&](size_t a, size_t b) { return valueLess(runValue(runs[a], k), runValue(runs[b], k)); });
      i = j;
    }
  }
  std::vector<std::string> out;
  out.reserve(n);
  for (size_t i : order) out.push_back(names[i]);
  return out;
}

bool matchesPattern(const std::string& name, const std::string& patterns) {
  std::stringstream ss(patterns);
  std::string p;
  while (std::getline(ss, p, ';')) {
    p = std::string(tl::trim(p));
    if (p.empty()) continue;
    // Needed as a special case because globMatch would ask for a real "." and so refuse a name
    // such as "README".
    if (p == "*.*" || p == "*") return true;
    if (globMatch(p.data(), p.data() + p.size(), name.data(), name.data() + name.size())) return true;
  }
  // An empty list of patterns matches no name.
  return false;
}

std::vector<std::string> defaultPlaces(const std::string& home) {
  std::vector<std::string> places;
  if (!home.empty()) places.push_back(withoutSlash(home));
  places.push_back("/");
  std::ifstream mounts("/proc/mounts");
  std::string device, where;
  // Only the first two fields of a line are used, the device and the mount point; getline drops
  // the rest so that the next read starts on a new line. If the file cannot be read, the home
  // folder and "/" remain.
  while (mounts >> device >> where) {
    std::string rest;
    std::getline(mounts, rest);
    // The closing "/" in each prefix leaves out "/mnt" itself and names such as "/mnt2".
    if (where.rfind("/media/", 0) == 0 || where.rfind("/mnt/", 0) == 0 || where.rfind("/run/media/", 0) == 0) {
      // Spaces in mount points are written as \040.
      std::string decoded;
      for (size_t i = 0; i < where.size(); ++i) {
        if (where[i] == '\\' && i + 3 < where.size() && isDigit(where[i + 1])) {
          // The three digits are read in base 8: 040 is 4 × 8 = 32, the space.
          decoded += static_cast<char>(std::stoi(where.substr(i + 1, 3), nullptr, 8));
          i += 3;
        } else {
          decoded += where[i];
        }
      }
      // A volume mounted twice at one point, or one that is the home folder, is offered once.
      if (std::find(places.begin(), places.end(), decoded) == places.end()) places.push_back(decoded);
    }
  }
  return places;
}

bool isPlainName(const std::string& name) { return tl::isPlainName(name); }

std::optional<std::vector<FolderEntry>> listFolder(const std::string& pathIn) {
  std::error_code ec;
  // ".." is resolved on the text alone, without following links: "/srv/midi/../wav/" becomes
  // "/srv/wav/", and then "/srv/wav".
  fs::path p = fs::path(pathIn).lexically_normal();
  std::string path = withoutSlash(p.string());
  // A relative path is refused, because the ancestors below are built from "/".
  if (path.empty() || path[0] != '/' || !fs::is_directory(path, ec)) return std::nullopt;
  std::vector<std::string> children;
  fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
  if (ec) return std::nullopt;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    // An error halfway ends the listing but keeps the subfolders found so far.
    if (ec) break;
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code e2;
    // Links are followed, so a link to a folder is listed; a broken link is left out.
    if (it->is_directory(e2)) children.push_back(name);
  }
  std::sort(children.begin(), children.end(), lessNoCase);
  std::vector<FolderEntry> out;
  out.push_back({"/", "/", 0, true});
  std::string acc;
  int depth = 0;
  // For "/srv/midi" the lines are "/" at depth 0, "/srv" at 1 and "/srv/midi" at 2, and its
  // subfolders follow at depth 3.
  for (const auto& part : fs::path(path).relative_path()) {
    acc += "/" + part.string();
    out.push_back({acc, part.string(), ++depth, true});
  }
  for (const auto& c : children) out.push_back({joinPath(path, c), c, depth + 1, false});
  return out;
}

bool openFolderList(const std::string& path, std::vector<FolderEntry>& folders, int& highlighted,
                    std::string& open) {
  if (path.empty()) return false;
  auto entries = listFolder(path);
  if (!entries) return false;
  // The outputs are touched only from here on, after the listing has succeeded.
  folders = std::move(*entries);
  // The open entries come first, from "/" down, so the last of them is the folder itself.
  highlighted = 0;
  for (size_t i = 0; i < folders.size(); ++i)
    if (folders[i].open) highlighted = static_cast<int>(i);
  open = folders[static_cast<size_t>(highlighted)].path;
  return true;
}

int placeOf(const std::vector<std::string>& places, const std::string& folder) {
  int best = -1;
  size_t bestLen = 0;
  for (size_t i = 0; i < places.size(); ++i) {
    const std::string& p = places[i];
    // The added "/" keeps "/mnt/a" from claiming "/mnt/ab". The place "/" holds every folder, but
    // being the shortest it wins only when no other place fits.
    bool prefix = p == "/" || folder == p || folder.rfind(p + "/", 0) == 0;
    if (prefix && (best < 0 || p.size() > bestLen)) {
      best = static_cast<int>(i);
      bestLen = p.size();
    }
  }
  return best;
}

// --- The open/save dialog ----------------------------------------------------

OpenSaveModel::OpenSaveModel(OpenSaveRequest& request, Ask ask) : req_(request), ask_(std::move(ask)) {
  // Cleared at once, so a path left from an earlier use of the request cannot pass for a choice.
  req_.chosenPath.clear();
  places_ = req_.places.empty() ? defaultPlaces(req_.home) : req_.places;
  // The action button; the type list emptied.
  actionCaption_ = req_.button;
  types_.clear();
  // The file types.
  const std::string& f = req_.filter;
  int chosen = 0;
  // Without a ";" the filter is a single type, and a leading "&" is dropped. "&*.Dur" gives one
  // label ending in "*.Dur" and the default extension ".Dur".
  if (f.find(';') == std::string::npos) {
    std::string pat = !f.empty() && f[0] == '&' ? f.substr(1) : f;
    if (pat == "*.*") {
      static const char* kAll[3] = {nullptr, "Alle bestanden", "Each files"};
      types_.push_back((req_.langue == 0 || req_.langue > 2 ? req_.textAllFiles : std::string(kAll[req_.langue])) +
                       "*.*");
    } else {
      static const char* kFiles[3] = {nullptr, " bestanden ", " files "};
      types_.push_back((req_.langue == 0 || req_.langue > 2 ? req_.textFiles : std::string(kFiles[req_.langue])) +
                       pat);
      size_t dot = f.find('.');
      if (dot != std::string::npos) defaultExt_ = f.substr(dot);
    }
  } else {
    std::stringstream ss(f);
    std::string pat;
    int i = 0;
    // No entry is chosen yet: the first one marked "&" will be, or the first of all when none is
    // marked. "&*.Wek;*.*" gives two types, with "*.Wek" chosen and ".Wek" as extension.
    chosen = -1;
    while (std::getline(ss, pat, ';')) {
      if (pat.find('&') != std::string::npos) {
        pat = pat.substr(1);
        size_t dot = pat.find('.');
        defaultExt_ = dot == std::string::npos ? std::string() : pat.substr(dot);
        if (chosen < 0) chosen = i;
      }
      types_.push_back(pat == "*.*" ? req_.textAllFiles + "*.*" : req_.textFiles + pat);
      ++i;
    }
    if (chosen < 0) chosen = 0;
  }
  // ".*" comes from the pattern "*.*" and is no extension to add to a name.
  if (defaultExt_ == ".*") defaultExt_.clear();
  // The entry selected sets the pattern (the folder is not open yet).
  if (!types_.empty()) {
    typeIndex_ = chosen;
    // The pattern is cut back out of the label, so a label must contain its pattern from "*." on.
    // Without one, pattern_ keeps its "*.*".
    size_t star = types_[static_cast<size_t>(chosen)].find("*.");
    if (star != std::string::npos) pattern_ = types_[static_cast<size_t>(chosen)].substr(star);
  }
  // The proposed name: a bare name (callers split a path beforehand),
  // without its extension.
  const std::string name = tl::bareName(req_.name);
  // Written back before a folder is opened, since openFolder looks for a file of exactly this
  // name.
  req_.name = name;
  // The folder list opens the folder (its home, or "/", when it cannot).
  if (!openFolder(req_.folder) && !openFolder(req_.home)) openFolder("/");
  placeIndex_ = placeOf(places_, folder_);
  // The name box.
  nameBox = name.empty() ? std::string() : name + defaultExt_;
  // The first file of that name before its first "." is selected.
  if (!name.empty()) {
    for (size_t i = 0; i < files_.size(); ++i) {
      const std::string& fn = files_[i];
      if (tl::bareName(fn) == name) {
        // This also replaces the name box by the file's full name, so "Song" becomes "Song.mid" if
        // that file is there.
        clickFile(static_cast<int>(i));
        fileTop_ = static_cast<int>(i);
        break;
      }
    }
  }
  focus_ = Focus::Name;
}

// Ends the mode so that the caller's newFolderMode(false) follows its newFolderMode(true). The
// request is used here, so it must outlive the model.
OpenSaveModel::~OpenSaveModel() {
  if (newFolderMode_) leaveNewFolderMode();
}

Answer OpenSaveModel::askUser(const std::string& text, Buttons buttons) {
  if (!ask_) return Answer::No;
  return ask_(text, buttons, req_.title);
}

void OpenSaveModel::tell(const std::string& text) {
  if (ask_) ask_(text, Buttons::OK, req_.title);
}

bool OpenSaveModel::openFolder(const std::string& path) {
  // On failure nothing has changed yet: the folder, the files and the name box stay as they were.
  if (!openFolderList(path, folders_, folderIndex_, folder_)) return false;
  fillFiles();
  // The entry equal to the proposed name is selected, or none.
  fileIndex_ = -1;
  for (size_t i = 0; i < files_.size(); ++i)
    if (files_[i] == req_.name) {
      clickFile(static_cast<int>(i));
      break;
    }
  return true;
}

void OpenSaveModel::fillFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec);
  if (!ec) {
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
      if (ec) break;
      std::string n = it->path().filename().string();
      if (n.empty() || n[0] == '.') continue;
      std::error_code e2;
      // Links are followed: one that leads to a regular file is listed, a broken one is not.
      if (!it->is_regular_file(e2)) continue;
      if (matchesPattern(n, pattern_)) names.push_back(n);
    }
  }
  // Sorted by name first, because naturalOrder groups only neighbours and leaves ties in this
  // order.
  std::sort(names.begin(), names.end(), lessNoCase);
  files_ = naturalOrder(names);
  fileIndex_ = -1;
  fileTop_ = 0;
}

void OpenSaveModel::choosePlace(int i) {
  if (i < 0 || i >= static_cast<int>(places_.size())) return;
  // A place that cannot be read leaves the lists where they were.
  if (!openFolder(places_[static_cast<size_t>(i)])) return;
  placeIndex_ = i;
  req_.drive = places_[static_cast<size_t>(i)];
}

bool OpenSaveModel::typePlace(const std::string& typed) {
  const std::string text(tl::trim(typed));
  // Set first, so that every refusal below leaves the user in the place box.
  focus_ = Focus::Places;
  if (text.empty()) return false;
  fs::path p(text);
  // The start is held to the length of the text, as substr throws beyond it: "~" leaves an empty
  // rest, "~/midi" leaves "midi".
  if (text == "~" || text.rfind("~/", 0) == 0) p = fs::path(req_.home) / text.substr(std::min<size_t>(2, text.size()));
  else if (p.is_relative()) p = fs::path(folder_) / p;
  const std::string path = withoutSlash(p.lexically_normal().string());
  const Messages& m = messages(req_.langue);
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    if (!openFolder(path)) {
      tell(m.folderUnreadable + path);
      return false;
    }
    placeIndex_ = placeOf(places_, folder_);
    focus_ = Focus::Folders;
    return true;
  }
  const fs::path fichier(path);
  if (fs::is_regular_file(fichier, ec) && fs::is_directory(fichier.parent_path(), ec) &&
      openFolder(fichier.parent_path().string())) {
    placeIndex_ = placeOf(places_, folder_);
    // Set after openFolder, which may itself have put the proposed name in the box.
    nameBox = fichier.filename().string();
    nameSelected_ = false;
    // The file is found only if pattern_ lets it into the list; the name box holds it either way.
    for (size_t i = 0; i < files_.size(); ++i)
      if (files_[i] == nameBox) fileIndex_ = static_cast<int>(i);
    focus_ = Focus::Name;
    return true;
  }
  tell(m.noFolder1 + text + m.noFolder2);
  return false;
}

void OpenSaveModel::highlightFolder(int i) {
  if (i >= 0 && i < static_cast<int>(folders_.size())) folderIndex_ = i;
  focus_ = Focus::Folders;
}

void OpenSaveModel::folderKey(int keyCode) {
  if (keyCode != 13 && keyCode != 39) return;
  openHighlightedFolder();
  // Taken from folder_ after the attempt, so a folder that could not be opened reports the one
  // still open. "/" gets no second slash.
  req_.dossierFichier = folder_ == "/" ? folder_ : folder_ + "/";
}

void OpenSaveModel::openHighlightedFolder() {
  if (folderIndex_ < 0 || folderIndex_ >= static_cast<int>(folders_.size())) return;
  const std::string target = folders_[static_cast<size_t>(folderIndex_)].path;
  // Opening the folder again would reread the files and could change the name box.
  if (target == folder_) return;
  openFolder(target);  // a folder that cannot be opened is passed over
}

void OpenSaveModel::chooseType(int i) {
  if (i < 0 || i >= static_cast<int>(types_.size())) return;
  size_t star = types_[static_cast<size_t>(i)].find("*.");
  // A type without a pattern is ignored, so that typeIndex_ and pattern_ stay in step.
  if (star == std::string::npos) return;
  typeIndex_ = i;
  pattern_ = types_[static_cast<size_t>(i)].substr(star);
  fillFiles();
}

void OpenSaveModel::clickFile(int i) {
  if (i < 0 || i >= static_cast<int>(files_.size())) return;
  fileIndex_ = i;
  nameBox = files_[static_cast<size_t>(i)];
  nameSelected_ = false;
}

OpenSaveModel::Outcome OpenSaveModel::doubleClickFile(int i) {
  clickFile(i);
  return action();
}

void OpenSaveModel::leaveNewFolderMode() {
  newFolderMode_ = false;
  actionCaption_ = savedCaption_;
  if (req_.newFolderMode) req_.newFolderMode(false);
}

// Handles the new-folder mode first, then an empty name, a refused name and a folder's name, all
// of which keep the dialog open. Only a name that gets past these and the question about replacing
// is accepted.
OpenSaveModel::Outcome OpenSaveModel::action() {
  const Messages& m = messages(req_.langue);
  req_.chosenFolder = folder_;
  if (newFolderMode_) {
    if (!nameBox.empty()) {
      if (!isPlainName(nameBox)) {
        tell(messageNomRefuse(nameBox, req_.langue));
        return Outcome::Stay;  // still in the mode: the name can be corrected
      }
      const std::string target = joinPath(folder_, nameBox);
      std::error_code ec, ecDir;
      // create_directory also answers false, without an error, when the folder already exists;
      // that counts as success here. The second check has its own error code so that ec keeps the
      // reason for the message.
      if (!fs::create_directory(target, ec) && !fs::is_directory(target, ecDir)) {
        tell(messageDossierNonCree(target, ec, req_.langue));
        return Outcome::Stay;
      }
      openFolder(target);
      // Cleared after openFolder, which may fill the box with a file of the proposed name.
      nameBox.clear();
    }
    leaveNewFolderMode();
    focus_ = Focus::Action;
    return Outcome::Stay;
  }
  if (req_.chosenFolder.empty() || req_.chosenFolder.back() != '/') req_.chosenFolder += '/';
  if (nameBox.empty()) {
    openHighlightedFolder();
    return Outcome::Stay;
  }
  if (!isPlainName(nameBox)) {
    tell("\"" + nameBox + "\"" + m.notAName);
    focus_ = Focus::Name;
    return Outcome::Stay;
  }
  const std::string path = req_.chosenFolder + nameBox;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    // A folder's name opens that folder.
    openFolder(path);
    nameBox.clear();
    return Outcome::Stay;
  }
  // The file that saving replaces: the writer's own name for the one chosen.
  const std::string written = req_.saving && req_.writtenPath ? req_.writtenPath(path) : path;
  if (req_.saving && fs::exists(written, ec)) {
    std::error_code e2;
    // Compares the files themselves, not their paths, so the work file is recognised through
    // another spelling or a link. If the comparison fails the answer is false and the question is
    // asked.
    bool workFile = !req_.workFile.empty() && fs::equivalent(written, req_.workFile, e2);
    if (!workFile &&
        askUser(m.replace1 + fs::path(written).filename().string() + m.replace2, Buttons::YesNo) != Answer::Yes) {
      focus_ = Focus::Name;
      return Outcome::Stay;
    }
  }
  // The path chosen is handed back, not the one in `written`, which serves only for the question.
  req_.chosenPath = path;
  req_.name = nameBox;
  accepted_ = true;
  return Outcome::Accepted;
}

OpenSaveModel::Outcome OpenSaveModel::cancel() {
  // In the new-folder mode the first cancel leaves only the mode; the dialog itself stays open.
  if (newFolderMode_) {
    leaveNewFolderMode();
    nameBox.clear();
    focus_ = Focus::Action;
    return Outcome::Stay;
  }
  req_.chosenPath.clear();
  return Outcome::Cancelled;
}

void OpenSaveModel::close() {
  if (newFolderMode_) leaveNewFolderMode();
  // Closing the window without an accepted choice thus has the same result as cancelling.
  if (!accepted_) req_.chosenPath.clear();
}

void OpenSaveModel::newFolder() {
  if (folder_.empty()) return;
  nameBox = "New directory";
  nameSelected_ = true;
  focus_ = Focus::Name;
  if (newFolderMode_) return;  // already in the mode: the action caption stays saved
  savedCaption_ = actionCaption_;
  actionCaption_ = "OK";
  newFolderMode_ = true;
  if (req_.newFolderMode) req_.newFolderMode(true);
}

void OpenSaveModel::deleteFile() {
  focus_ = Focus::Action;
  const std::string name = nameBox;
  if (name.empty() || name.find_first_of("*?") != std::string::npos) return;
  // Only a file shown in the list, by its exact name.
  if (std::find(files_.begin(), files_.end(), name) == files_.end()) return;
  const Messages& m = messages(req_.langue);
  const std::string path = joinPath(folder_, name);
  std::error_code ec;
  // Looked at again because the disk may have changed since the listing, and without following a
  // link, since removing a link leaves its target.
  auto st = fs::symlink_status(path, ec);
  if (ec || fs::is_directory(st)) return;
  if (!ask_ || ask_(m.delete1 + name + m.delete2, Buttons::YesNo, m.deleteTitle) != Answer::Yes) return;
  // Also false when the file is already gone; ec is then clear and the message gives no reason.
  if (!fs::remove(path, ec)) {
    tell(std::string(m.deleteFailed) + path + systemReason(ec));
    return;
  }
  // Comes before the name box is cleared, as reopening the folder can fill it again.
  refresh();
  nameBox.clear();
}

void OpenSaveModel::refresh() {
  std::string keep = folder_;
  // If the folder has vanished meanwhile, the home folder is tried, then "/".
  if (!openFolder(keep)) {
    if (!openFolder(req_.home)) openFolder("/");
  }
}

// --- The folder chooser ---------------------------------------------------------

DirListModel::DirListModel(const DirListRequest& request) : req_(request) {
  places_ = req_.places.empty() ? defaultPlaces(req_.home) : req_.places;
  if (!openFolder(req_.folder) && !openFolder(req_.home)) openFolder("/");
  placeIndex_ = placeOf(places_, folder_);
}

bool DirListModel::openFolder(const std::string& path) {
  return openFolderList(path, folders_, folderIndex_, folder_);
}

void DirListModel::choosePlace(int i) {
  if (i < 0 || i >= static_cast<int>(places_.size())) return;
  // The place is marked only once its folder is open, so a volume that cannot be read leaves the
  // choice as it was.
  if (openFolder(places_[static_cast<size_t>(i)])) placeIndex_ = i;
}

void DirListModel::highlightFolder(int i) {
  if (i >= 0 && i < static_cast<int>(folders_.size())) folderIndex_ = i;
}

void DirListModel::openHighlightedFolder() {
  if (folderIndex_ < 0 || folderIndex_ >= static_cast<int>(folders_.size())) return;
  const std::string target = folders_[static_cast<size_t>(folderIndex_)].path;
  if (target != folder_) openFolder(target);
}

// The highlighted folder is the answer even if it was never opened: with "/srv" open and
// "/srv/midi" highlighted, the result is "/srv/midi".
std::string DirListModel::ok() const {
  if (folderIndex_ >= 0 && folderIndex_ < static_cast<int>(folders_.size()))
    return folders_[static_cast<size_t>(folderIndex_)].path;
  return folder_;
}

}  // namespace plat
