// The item rules of the text work files: strings in double quotes, bare
// numbers, items separated by commas and line ends. Files are Windows-1252
// with CR LF; LF alone is accepted on reading. Items are UTF-8 in memory.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tl {

class TextItemReader {
 public:
  // `bytes` is the whole file as stored (Windows-1252).
  explicit TextItemReader(std::string_view bytes);
  // Reads a whole file; nullopt when it cannot be read.
  static std::optional<TextItemReader> fromFile(const std::filesystem::path& p);

  // Next item, or nullopt at the end of the file. A quoted item runs to its
  // closing quote (line ends included); a bare item runs to the next comma or
  // line end and loses its surrounding blanks.
  std::optional<std::string> next();
  // Next item read as a number (Val rules); nullopt at the end of the file.
  std::optional<double> nextNumber();
  // Reads a whole line as it stands (no quote handling), without its line end.
  std::optional<std::string> nextLine();
  bool atEnd() const;

 private:
  std::string text_;  // UTF-8
  size_t pos_ = 0;
};

class TextItemWriter {
 public:
  // One item a line: strings quoted, numbers bare; CR LF line ends.
  void string(std::string_view s);
  void number(double v);
  void line(std::string_view raw);  // a line written as it stands
  // The file's bytes (Windows-1252).
  std::string bytes() const;

 private:
  std::string text_;  // UTF-8
};

// Appends `text` (UTF-8) to `out` as one quoted item line in Windows-1252,
// CR LF: a double quote inside, which would end the item early and shift
// what follows, becomes an apostrophe.
void appendQuotedItem(std::string& out, std::string_view text);

}  // namespace tl
