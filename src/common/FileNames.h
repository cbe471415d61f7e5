// The one rule for the names of the files the program writes. A writer with
// an extension of its own puts it in place of the typed name's extension,
// which starts at the name's first "." after its leading dots: on Linux a
// leading dot marks a hidden file and belongs to the name (".notes.txt" is
// ".notes" with the extension ".txt").
#pragma once
#include <string>
#include <string_view>

namespace tl {

// What follows the last "/" of a path (the whole text without one).
std::string_view fileNameOf(std::string_view path);
// Where a file name's extension starts: its first "." after its leading
// dots; npos when it has none.
size_t extensionStart(std::string_view fileName);
// A path's file name without its extension ("/m/Ave.Maria.Dur" gives "Ave",
// "/m/.cache.Dur" gives ".cache").
std::string bareName(std::string_view path);

// The path a writer whose extension is `ext` writes for the path chosen: the
// folder kept whole, the file name's extension replaced by `ext` (or `ext`
// added). `tell` is set when the name written is not the name chosen: the
// user is then told the name written.
std::string withOwnExtension(std::string_view chosen, std::string_view ext, bool* tell = nullptr);

}  // namespace tl
