/*
 * Turns the bytes of a RIFF/WAVE file into a WavFile and answers time-range questions about its
 * samples. readWavFile checks the size and loads the file, then hands the bytes to parseWav, which
 * walks the chunks, has readFormat check the format and copies the samples. sliceBytes maps
 * milliseconds to whole frames, and rms measures the slice it gives. Failures pass through fail,
 * which fills the optional error string.
 */
#include "platform/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace plat {

namespace {

constexpr size_t kMaxFileBytes = size_t{256} << 20;

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Reads the "fmt " chunk body into `w`.
bool readFormat(const uint8_t* p, size_t n, WavFile& w, std::string* error) {
  if (n < 16) return fail(error, "format chunk too short");
  uint16_t tag = le16(p);
  if (tag == 0xFFFE) {  // extensible: the sub-format's first two bytes give the tag
    if (n < 40) return fail(error, "extensible format chunk too short");
    tag = le16(p + 24);
  }
  if (tag != 1) return fail(error, "not PCM");
  const uint16_t channels = le16(p + 2);
  const uint32_t rate = le32(p + 4);
  const uint16_t blockAlign = le16(p + 12);
  const uint16_t bits = le16(p + 14);
  if (channels < 1 || channels > 8) return fail(error, "unsupported channel count");
  if (rate < 1000 || rate > 384000) return fail(error, "unsupported sample rate");
  if (bits != 8 && bits != 16) return fail(error, "unsupported sample size");
  // Frame size is later recomputed from channels and bits, so the declared one must agree: stereo
  // 16-bit needs 2 * 16 / 8 = 4.
  if (blockAlign != channels * bits / 8) return fail(error, "inconsistent block size");
  w.channels = channels;
  w.sampleRate = static_cast<int>(rate);
  w.bitsPerSample = bits;
  return true;
}

}  // namespace

std::pair<size_t, size_t> WavFile::sliceBytes(int64_t fromMs, int64_t toMs) const {
  const int64_t total = frames();
  if (total == 0 || toMs <= fromMs) return {0, 0};
  auto frameAt = [&](int64_t ms) {
    // The upper bound keeps the product below in range: 2^40 ms at 384000 Hz is about 4.2e17, well
    // within int64_t.
    ms = std::clamp<int64_t>(ms, 0, INT64_C(1) << 40);
    return std::min(total, ms * sampleRate / 1000);
  };
  const int64_t a = frameAt(fromMs), b = frameAt(toMs);
  // Both ends can clamp to the same frame, as when 5000 to 6000 ms is asked of a two-second file.
  if (b <= a) return {0, 0};
  const auto fb = static_cast<size_t>(frameBytes());
  return {static_cast<size_t>(a) * fb, static_cast<size_t>(b - a) * fb};
}

double WavFile::rms(int64_t fromMs, int64_t toMs) const {
  const auto [offset, length] = sliceBytes(fromMs, toMs);
  if (length == 0) return 0.0;
  double sum = 0;
  size_t count = 0;
  if (bitsPerSample == 16) {
    for (size_t i = offset; i + 1 < offset + length; i += 2, ++count) {
      const double s = static_cast<int16_t>(le16(&data[i])) / 32768.0;
      sum += s * s;
    }
  } else {
    for (size_t i = offset; i < offset + length; ++i, ++count) {
      // 8-bit samples are unsigned with silence at 128: 0 becomes -1.0 and 255 becomes 127/128.
      const double s = (static_cast<int>(data[i]) - 128) / 128.0;
      sum += s * s;
    }
  }
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

std::optional<WavFile> parseWav(const uint8_t* bytes, size_t size, std::string* error) {
  if (!bytes || size < 12) {
    fail(error, "file too short");
    return std::nullopt;
  }
  if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    fail(error, "not a RIFF/WAVE file");
    return std::nullopt;
  }
  WavFile w;
  bool haveFormat = false;
  const uint8_t* dataStart = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* id = bytes + pos;
    const size_t declared = le32(bytes + pos + 4);
    const size_t body = pos + 8;
    const size_t available = size - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (haveFormat) {
        fail(error, "two format chunks");
        return std::nullopt;
      }
      // The length test comes first, so readFormat is given no more bytes than the buffer holds.
      if (declared > available || !readFormat(bytes + body, declared, w, error)) {
        if (declared > available) fail(error, "format chunk truncated");
        return std::nullopt;
      }
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      // The first data chunk wins. Its position is merely noted here, since the format, which
      // gives the frame size, may come after it.
      if (!dataStart) {
        dataStart = bytes + body;
        dataSize = std::min(declared, available);  // a truncated file keeps what is there
      }
    }
    // Past this test declared is below available, so the next position, pad byte included, is at
    // most size and the subtraction above cannot wrap.
    if (declared >= available) break;
    // A 5-byte chunk at 12 has its body at 20, so the next header is at 26.
    pos = body + declared + (declared & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) {
    fail(error, "no format chunk");
    return std::nullopt;
  }
  if (!dataStart) {
    fail(error, "no data chunk");
    return std::nullopt;
  }
  const size_t fb = static_cast<size_t>(w.frameBytes());
  // Drops a partial last frame: 10 bytes of 4-byte frames keep 8. The divisor is not zero, as
  // readFormat accepted at least one channel of 8 bits.
  dataSize -= dataSize % fb;
  w.data.assign(dataStart, dataStart + dataSize);
  if (error) error->clear();
  return w;
}

std::optional<WavFile> readWavFile(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    fail(error, "cannot read the file");
    return std::nullopt;
  }
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFileBytes) {
    fail(error, "file too large");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    fail(error, "cannot read the file");
    return std::nullopt;
  }
  return parseWav(bytes.data(), bytes.size(), error);
}

}  // namespace plat
