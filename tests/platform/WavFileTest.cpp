/*
 * Builds small WAV images in memory and checks what the parser makes of them: sample counts,
 * durations, loudness, byte slices and refusals. Chunks are encoded first, collected in one buffer
 * and then wrapped in a RIFF header, so a test can leave out, repeat or falsify a single part. The
 * parsing tests need no file on disk. The last test instead reads the real voice file and compares
 * its sound with the time ranges in `midi::kSegmentsVoix`.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "midi/Voice.h"
#include "platform/WavFile.h"

using plat::parseWav;
using Bytes = std::vector<uint8_t>;

namespace {

// Low byte first, as RIFF stores numbers: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// The low half goes first, which keeps the whole number little-endian.
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// `declared` replaces the size field without touching the body, so a chunk can claim more than it
// holds; UINT32_MAX stands for the true size. The pad byte after an odd body is not counted: 3
// bytes are written as size 3 followed by 4 bytes.
void chunk(Bytes& b, const char* id, const Bytes& body, uint32_t declared = UINT32_MAX) {
  b.insert(b.end(), id, id + 4);
  put32(b, declared == UINT32_MAX ? static_cast<uint32_t>(body.size()) : declared);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}

// The defaults describe a valid format, so a test names just the field it changes.
struct Fmt {
  unsigned tag = 1, channels = 1;
  uint32_t rate = 8000;
  unsigned bits = 16;
  int blockAlign = -1;  // -1: the consistent value
};

Bytes fmtBody(const Fmt& f) {
  Bytes b;
  put16(b, f.tag);
  put16(b, f.channels);
  put32(b, f.rate);
  // 2 channels of 16 bits give 2 * 16 / 8 = 4 bytes a frame. A forced value also feeds the byte
  // rate below, so those two fields still agree with each other and clash only with channels and
  // bits.
  const unsigned align = f.blockAlign >= 0 ? static_cast<unsigned>(f.blockAlign) : f.channels * f.bits / 8;
  put32(b, f.rate * align);
  put16(b, align);
  put16(b, f.bits);
  return b;
}

// A RIFF/WAVE file of the given chunks (already encoded).
Bytes riff(const Bytes& chunks) {
  Bytes b{'R', 'I', 'F', 'F'};
  // The 4 added bytes are the "WAVE" tag, which the RIFF size covers; the 8 bytes of "RIFF" and
  // the size itself are not counted.
  put32(b, static_cast<uint32_t>(chunks.size() + 4));
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

Bytes simpleWav(const Fmt& f, const Bytes& data) {
  Bytes c;
  chunk(c, "fmt ", fmtBody(f));
  chunk(c, "data", data);
  return riff(c);
}

std::optional<plat::WavFile> parse(const Bytes& b, std::string* error = nullptr) {
  return parseWav(b.data(), b.size(), error);
}

TEST(WavFile, ReadsPcmHeadersAndData) {
  Bytes data(1600, 0);  // 800 frames of 16-bit mono at 8000 Hz: 100 ms
  auto w = parse(simpleWav({}, data));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->sampleRate, 8000);
  EXPECT_EQ(w->channels, 1);
  EXPECT_EQ(w->bitsPerSample, 16);
  EXPECT_EQ(w->frames(), 800);
  EXPECT_EQ(w->durationMs(), 100);

  // Other chunks (odd-sized, padded) before the data, and 8-bit stereo.
  Bytes c;
  chunk(c, "fmt ", fmtBody({.channels = 2, .bits = 8}));
  chunk(c, "LIST", Bytes{1, 2, 3});
  chunk(c, "data", Bytes(10, 128));
  w = parse(riff(c));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->frames(), 5);
  EXPECT_EQ(w->rms(0, 1000), 0.0) << "8-bit silence is 128";

  // The extensible header with a PCM sub-format.
  Bytes ext = fmtBody({.tag = 0xFFFE});
  // The extension holds 22 bytes after this field: 16 + 2 + 22 gives the 40 bytes that the resize
  // below fills up to.
  put16(ext, 22);
  put16(ext, 16);
  put32(ext, 4);
  put16(ext, 1);  // sub-format GUID, first two bytes: PCM
  ext.resize(40, 0);
  c.clear();
  chunk(c, "fmt ", ext);
  chunk(c, "data", Bytes(4, 0));
  EXPECT_TRUE(parse(riff(c)));
}

TEST(WavFile, TruncatedDataKeepsTheWholeFramesThatArePresent) {
  Bytes c;
  chunk(c, "fmt ", fmtBody({.channels = 2}));
  chunk(c, "data", Bytes(4 * 10 + 2, 7), 4000);  // declares 1000 frames, holds 10 and a half
  auto w = parse(riff(c));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->frames(), 10);
  EXPECT_EQ(w->data.size(), 40u);
}

TEST(WavFile, RefusesBadHeaders) {
  // The data chunk is valid here, so a refusal can come only from the format chunk.
  auto withFmt = [](const Bytes& fmt) {
    Bytes c;
    chunk(c, "fmt ", fmt);
    chunk(c, "data", Bytes(8, 0));
    return riff(c);
  };
  Bytes shortFmt = fmtBody({});
  // Cuts the 16-byte body before its last field, the bits per sample.
  shortFmt.resize(14);
  Bytes notRiff = simpleWav({}, Bytes(8, 0));
  notRiff[3] = 'X';
  Bytes notWave = simpleWav({}, Bytes(8, 0));
  notWave[8] = 'A';
  Bytes noData;
  chunk(noData, "fmt ", fmtBody({}));
  Bytes noFmt;
  chunk(noFmt, "data", Bytes(8, 0));
  Bytes fmtPastEnd;
  // Claims 400 bytes but holds 16, with nothing after them.
  chunk(fmtPastEnd, "fmt ", fmtBody({}), 400);
  Bytes twoFmt;
  chunk(twoFmt, "fmt ", fmtBody({}));
  chunk(twoFmt, "fmt ", fmtBody({.channels = 2}));
  chunk(twoFmt, "data", Bytes(8, 0));
  Bytes extShort = fmtBody({.tag = 0xFFFE});

  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"eleven bytes", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}},
      {"not RIFF", notRiff},
      {"not WAVE", notWave},
      {"no data chunk", riff(noData)},
      {"no format chunk", riff(noFmt)},
      {"format chunk past the end", riff(fmtPastEnd)},
      {"two format chunks", riff(twoFmt)},
      {"format chunk too short", withFmt(shortFmt)},
      {"extensible chunk too short", withFmt(extShort)},
      {"float samples", withFmt(fmtBody({.tag = 3, .bits = 32}))},
      {"no channels", withFmt(fmtBody({.channels = 0}))},
      {"nine channels", withFmt(fmtBody({.channels = 9}))},
      {"rate 0", withFmt(fmtBody({.rate = 0}))},
      {"24-bit", withFmt(fmtBody({.bits = 24}))},
      {"inconsistent block size", withFmt(fmtBody({.blockAlign = 3}))},
      {"garbage", Bytes(200, 0xA5)},
  };
  for (const Case& c : cases) {
    // A fresh string per case, so a message left by an earlier case cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(parse(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(WavFile, EveryPrefixOfAFileIsReadSafely) {
  Bytes c;
  chunk(c, "fmt ", fmtBody({.channels = 2}));
  chunk(c, "LIST", Bytes(9, 'x'));
  chunk(c, "data", Bytes(64, 3));
  const Bytes full = riff(c);
  // A prefix may be refused or accepted; an accepted one must hold whole frames of 4 bytes.
  for (size_t n = 0; n <= full.size(); ++n) {
    auto w = parseWav(full.data(), n);
    if (w) {
      EXPECT_EQ(w->data.size() % 4, 0u) << n;
    }
  }
  // Without this, a parser that refused everything would pass the loop above.
  EXPECT_TRUE(parseWav(full.data(), full.size()));
}

TEST(WavFile, SlicesAreClampedToTheData) {
  auto w = parse(simpleWav({.channels = 2}, Bytes(4 * 8000, 0)));  // 1 s of 16-bit stereo
  ASSERT_TRUE(w);
  // One millisecond is 32 bytes here (32000 / 1000), so 250..500 starts at 8000 and spans 8000. An
  // empty, reversed or out-of-range slice is expected as offset 0, length 0. The INT64 limits
  // catch arithmetic that would overflow if done before clamping.
  struct Case {
    int64_t from, to;
    size_t offset, length;
  } cases[] = {
      {0, 1000, 0, 32000},     {250, 500, 8000, 8000}, {-100, 100, 0, 3200},
      {900, 5000, 28800, 3200}, {500, 500, 0, 0},       {600, 100, 0, 0},
      {2000, 3000, 0, 0},       {INT64_MIN, INT64_MAX, 0, 32000},
  };
  for (const Case& c : cases) {
    auto [offset, length] = w->sliceBytes(c.from, c.to);
    EXPECT_EQ(offset, c.offset) << c.from << ".." << c.to;
    EXPECT_EQ(length, c.length) << c.from << ".." << c.to;
  }
}

TEST(WavFile, ReadingAMissingFileFails) {
  std::string error;
  EXPECT_FALSE(plat::readWavFile("/nonexistent/Zovivazi.wav", &error));
  EXPECT_FALSE(error.empty());
}

// The committed voice file holds sound inside every item's range, in every
// language, and silence outside the ranges.
TEST(VoiceFile, EveryItemSoundsInsideItsRange) {
  std::string error;
  auto w = plat::readWavFile(std::string(TRELLUDIO_SOURCE_DATA_DIR) + "/Zovivazi.wav", &error);
  ASSERT_TRUE(w) << error;
  EXPECT_EQ(w->sampleRate, 22050);
  EXPECT_EQ(w->channels, 1);
  EXPECT_EQ(w->bitsPerSample, 16);
  // One flag per millisecond of the file, plus one for a last partial millisecond.
  std::vector<bool> covered(static_cast<size_t>(w->durationMs()) + 1, false);
  for (size_t item = 0; item < midi::kSegmentsVoix.size(); ++item) {
    for (int langue = 0; langue < 3; ++langue) {
      const midi::Segment s = midi::kSegmentsVoix[item][static_cast<size_t>(langue)];
      // Stops the test before the loop below could write past the end of `covered`.
      ASSERT_LE(s.fin, w->durationMs()) << item;
      EXPECT_GT(w->rms(s.debut, s.fin), 0.02) << "item " << item << " language " << langue;
      for (int ms = s.debut; ms < s.fin; ++ms) covered[static_cast<size_t>(ms)] = true;
    }
  }
  // Steps through whole 5 ms windows and measures those that touch no item's range, so a window
  // straddling a range's edge is skipped. A remainder under 5 ms at the end is not measured.
  for (size_t ms = 0; ms + 5 <= covered.size(); ms += 5) {
    bool outside = true;
    for (size_t k = ms; k < ms + 5; ++k) outside = outside && !covered[k];
    if (outside) {
      EXPECT_LT(w->rms(static_cast<int64_t>(ms), static_cast<int64_t>(ms) + 5), 0.002) << "sound at " << ms << " ms";
    }
  }
}

}  // namespace
