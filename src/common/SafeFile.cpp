#include "common/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

namespace tl {

std::optional<std::string> readWholeFile(const std::filesystem::path& p, std::error_code* ec) {
  // A folder opens as a stream whose reading throws.
  std::error_code dossier;
  if (std::filesystem::is_directory(p, dossier)) {
    if (ec) *ec = std::make_error_code(std::errc::is_a_directory);
    return std::nullopt;
  }
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    if (ec) *ec = std::error_code(errno ? errno : ENOENT, std::generic_category());
    return std::nullopt;
  }
  // Read in one go when the size is known, else to the end as it comes.
  std::string data;
  std::error_code taille;
  const auto n = std::filesystem::file_size(p, taille);
  if (!taille) {
    data.resize(static_cast<size_t>(n));
    in.read(data.data(), static_cast<std::streamsize>(n));
    data.resize(static_cast<size_t>(in.gcount()));
    in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
  }
  data.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (ec) *ec = std::make_error_code(std::errc::io_error);
    return std::nullopt;
  }
  return data;
}

namespace {

// A new file of a short name of its own in `dir`, open for writing: the
// target's name may be as long as the folder allows, so the temporary file
// does not take it. -1 (errno set) when none can be made.
int createTemporary(const std::filesystem::path& dir, std::filesystem::path& tmp) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".trelludio-";
    for (int i = 0; i < 8; ++i) name += kDigits[rd() % (sizeof kDigits - 1)];
    name += ".tmp";
    tmp = dir / name;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;  // errno is EEXIST
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& p, const std::string& bytes,
                         std::error_code* ec) {
  auto fail = [&](int err) {
    if (ec) *ec = std::error_code(err, std::generic_category());
    return false;
  };
  std::filesystem::path dir = p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
  std::filesystem::path tmp;
  int fd = createTemporary(dir, tmp);
  if (fd < 0) return fail(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail(err);
    }
    done += static_cast<size_t>(n);
  }
  // Closed whatever fsync says.
  const int synced = ::fsync(fd) == 0 ? 0 : errno;
  const int closed = ::close(fd) == 0 ? 0 : errno;
  if (synced != 0 || closed != 0) {
    ::unlink(tmp.c_str());
    return fail(synced != 0 ? synced : closed);
  }
  if (::rename(tmp.c_str(), p.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return fail(err);
  }
  return true;
}

bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace tl
