// Windows-1252 <-> UTF-8. Work files, settings and translation files are
// Windows-1252; everything in memory is UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace tl {

// Every byte decodes; the five bytes that Windows-1252 leaves undefined map
// to the C1 control characters of the same value.
std::string cp1252ToUtf8(std::string_view bytes);

// Characters without a Windows-1252 form become '?'. Malformed UTF-8 bytes
// are taken as Windows-1252 bytes themselves.
std::string utf8ToCp1252(std::string_view utf8);

}  // namespace tl
