/*
 * Drives the wave player on bad files, a real voice file and unusable ranges, counting its
 * completion callbacks in a local that is read before and after the event loop is run by hand.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>

#include "platform/qt/QtWavePlayer.h"
#include "support/TestApp.h"

namespace {

const std::string kVoiceFile = std::string(TRELLUDIO_SOURCE_DATA_DIR) + "/Zovivazi.wav";

TEST(WavPlayer, MissingOrMalformedFilesDoNotOpen) {
  testing_support::ensureQtApp();
  testing_support::TempDir dir;
  const auto garbage = dir.path() / "garbage.wav";
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // open reads them.
  std::ofstream(garbage) << "RIFF....WAVEfmt nonsense";
  plat::EventHold hold;
  plat::QtWavePlayer player(hold);
  int done = 0;
  player.onDone = [&done] { ++done; };
  EXPECT_FALSE(player.open((dir.path() / "missing.wav").string()));
  EXPECT_FALSE(player.open(garbage.string()));
  EXPECT_FALSE(player.open(dir.path().string())) << "a folder";
  EXPECT_FALSE(player.isOpen());
  player.play(0, 1000);  // nothing to play, nothing to notify
  // A notification posted by play would still be queued without this, and the zero below would
  // prove nothing.
  QCoreApplication::processEvents();
  EXPECT_EQ(done, 0);
}

TEST(WavPlayer, PlaysASliceAndNotifiesOnceAfterwards) {
  testing_support::ensureQtApp();
  plat::EventHold hold;
  plat::QtWavePlayer player(hold);
  int done = 0;
  player.onDone = [&done] { ++done; };
  ASSERT_TRUE(player.open(kVoiceFile));
  EXPECT_TRUE(player.isOpen());
  // The short signal twice: with or without an audio output, both return.
  player.play(28158, 28351);
  player.play(28158, 28351);
  player.play(40000, 50000);  // beyond the file: nothing
  player.play(500, 400);      // an empty range: nothing
  EXPECT_EQ(done, 0) << "delivered by the event loop, not inside the play";
  // Four plays precede this, two with a usable range, yet the count goes from 0 to 1.
  QCoreApplication::processEvents();
  EXPECT_EQ(done, 1) << "one notification for plays in a row";
  player.close();
  EXPECT_FALSE(player.isOpen());
}

}  // namespace
