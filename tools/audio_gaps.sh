#!/bin/sh
# The built-in synthesizer's audio tests as a longer run by hand (CI plays
# 30 s): a 5-minute song over a held organ note through a PulseAudio server
# of the test's own, printing the machine's load, the gaps recorded, how far
# each piano onset and each key's echo landed from its due time, and the
# output latency every 5 s; then a MIDI keyboard listened to, printing how
# long each key's echo took to sound. It fails on a lost note or key, or
# on a gap in the song that the sound server did not report.
#   tools/audio_gaps.sh [build folder] [seconds] [periods, e.g. 64x2]
#                       [echo's periods, e.g. 256x3; 0x0 for none]
set -eu
build=${1:-build-test}
secondes=${2:-300}
uptime
if [ -n "${3:-}" ]; then
  export TRELLUDIO_PERIOD="$3"
fi
if [ -n "${4:-}" ]; then
  export TRELLUDIO_ECHO_PERIOD="$4"
fi
TRELLUDIO_SONG_SECONDS=$secondes "$build/trelludio_audio_tests" --gtest_filter='BuiltinSynthAudio.*'
uptime
