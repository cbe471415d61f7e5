/*
 * Splits the text of a work file into items and builds such text again. The reader decodes all its
 * bytes to UTF-8 once, then next(), nextNumber() and nextLine() advance one shared position, so
 * calls must follow the order of the file. The writer gathers UTF-8 and converts it only in
 * bytes(), while appendQuotedItem() converts its text at once.
 */
#include "common/TextItems.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "common/Cp1252.h"
#include "common/Numbers.h"

namespace tl {

TextItemReader::TextItemReader(std::string_view bytes) : text_(cp1252ToUtf8(bytes)) {}

std::optional<TextItemReader> TextItemReader::fromFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return TextItemReader(data);
}

static bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Looks ahead on a copy of the position, skipping what next() skips: false means next() still has
// an item, perhaps an empty one.
bool TextItemReader::atEnd() const {
  size_t p = pos_;
  while (p < text_.size() && (isBlank(text_[p]) || text_[p] == '\r' || text_[p] == '\n')) ++p;
  return p >= text_.size();
}

// Blank lines yield nothing, but a comma with nothing before it yields an empty item: 1,,2 reads
// as 1, an empty string and 2.
std::optional<std::string> TextItemReader::next() {
  // Skip blanks and empty line ends before the item.
  while (pos_ < text_.size() && (isBlank(text_[pos_]) || text_[pos_] == '\r' || text_[pos_] == '\n'))
    ++pos_;
  if (pos_ >= text_.size()) return std::nullopt;
  std::string item;
  if (text_[pos_] == '"') {
    size_t close = text_.find('"', pos_ + 1);
    if (close == std::string::npos) close = text_.size();
    item = text_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close < text_.size() ? close + 1 : close;
    // Whatever follows up to the separator belongs to no item.
    while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n') ++pos_;
  } else {
    size_t end = pos_;
    while (end < text_.size() && text_[end] != ',' && text_[end] != '\r' && text_[end] != '\n') ++end;
    item = text_.substr(pos_, end - pos_);
    while (!item.empty() && isBlank(item.back())) item.pop_back();
    pos_ = end;
  }
  if (pos_ < text_.size() && text_[pos_] == ',') {
    ++pos_;
  } else {
    // At most one line end goes with the item, so a nextLine() after it returns the following
    // line, even an empty one.
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  return item;
}

std::optional<double> TextItemReader::nextNumber() {
  auto item = next();
  if (!item) return std::nullopt;
  return Val(*item);
}

std::optional<std::string> TextItemReader::nextLine() {
  if (pos_ >= text_.size()) return std::nullopt;
  size_t end = text_.find('\n', pos_);
  std::string line = text_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
  pos_ = end == std::string::npos ? text_.size() : end + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void TextItemWriter::string(std::string_view s) {
  text_ += '"';
  text_ += s;
  text_ += "\"\r\n";
}

void TextItemWriter::number(double v) {
  text_ += Str(v);
  text_ += "\r\n";
}

void TextItemWriter::line(std::string_view raw) {
  text_ += raw;
  text_ += "\r\n";
}

std::string TextItemWriter::bytes() const { return utf8ToCp1252(text_); }

void appendQuotedItem(std::string& out, std::string_view text) {
  std::string s(text);
  // Replacing byte by byte is enough: no part of a multi-byte UTF-8 character can equal a double
  // quote.
  std::replace(s.begin(), s.end(), '"', '\'');
  out += '"';
  out += utf8ToCp1252(s);
  out += "\"\r\n";
}

}  // namespace tl
