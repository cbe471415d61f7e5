// Whole-file reads and writes that never lose the file on disk: a write goes
// to a temporary file in the same folder, of a short name of its own (so that
// a target of the longest name the folder takes can be written), and replaces
// the target only once it is complete and flushed.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tl {

// The whole file; nullopt when it cannot be opened or read, or is a folder.
std::optional<std::string> readWholeFile(const std::filesystem::path& p, std::error_code* ec = nullptr);
bool writeFileAtomically(const std::filesystem::path& p, const std::string& bytes,
                         std::error_code* ec = nullptr);

// A file or folder name that stays in its folder: not empty, no "/", not
// "." or "..", no NUL.
bool isPlainName(std::string_view name);

}  // namespace tl
