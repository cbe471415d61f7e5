#!/usr/bin/env bash
# Builds every tests/fuzz/*_fuzz.cpp with libFuzzer, AddressSanitizer and
# UBSan, runs each for a bounded time on its seed corpus, and fails when one
# crashes. A new target: add tests/fuzz/<name>_fuzz.cpp, a line "<name>: the
# Qt-free sources it needs" to SOURCES below, and a few small seed files in
# tests/fuzz/corpus/<name>/.
#
# Environment: FUZZ_SECONDS (default 20) per target, CXX (default clang++),
# FUZZ_TARGETS (space-separated names) to run only some.
set -uo pipefail

# target: sources (relative to the repository root), besides the target itself
SOURCES=$(cat <<'EOF'
wav: src/platform/WavFile.cpp
settings: src/app/SettingsFile.cpp src/common/TextItems.cpp src/common/Cp1252.cpp src/common/Numbers.cpp
translation: src/app/TranslationFile.cpp src/common/TextItems.cpp src/common/Cp1252.cpp src/common/Numbers.cpp
dur: src/durations/DurFile.cpp src/common/Song.cpp src/common/TextItems.cpp src/common/Cp1252.cpp src/common/Numbers.cpp src/common/SafeFile.cpp
EOF
)

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root" || exit 1
seconds="${FUZZ_SECONDS:-20}"
cxx="${CXX:-clang++}"
out="$root/build-fuzz"
work="$root/tests/fuzz/corpus-work"
mkdir -p "$out" "$work"

if ! command -v "$cxx" >/dev/null; then
  echo "fuzz: $cxx not found" >&2
  exit 1
fi

sources_of() {
  local line
  while IFS= read -r line; do
    if [[ "${line%%:*}" == "$1" ]]; then
      echo "${line#*:}"
      return 0
    fi
  done <<<"$SOURCES"
  return 1
}

passed=0
failed=0
failures=()
for file in tests/fuzz/*_fuzz.cpp; do
  [[ -e "$file" ]] || continue
  name="$(basename "$file" _fuzz.cpp)"
  if [[ -n "${FUZZ_TARGETS:-}" && " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  if ! extra="$(sources_of "$name")"; then
    echo "fuzz: $name: no line for it in SOURCES of tests/fuzz/run.sh" >&2
    failed=$((failed + 1)); failures+=("$name (not listed)")
    continue
  fi
  echo "fuzz: building $name"
  # shellcheck disable=SC2086  # the source list splits on blanks
  if ! "$cxx" -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
      -fno-sanitize-recover=undefined -I src -o "$out/${name}_fuzz" "$file" $extra; then
    failed=$((failed + 1)); failures+=("$name (build)")
    continue
  fi
  mkdir -p "$work/$name" "$out/artifacts"
  seeds=()
  [[ -d "tests/fuzz/corpus/$name" ]] && seeds=("tests/fuzz/corpus/$name")
  echo "fuzz: running $name for ${seconds}s"
  if "$out/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$out/artifacts/${name}-" -print_final_stats=0 \
      "$work/$name" "${seeds[@]}" >"$out/${name}.log" 2>&1; then
    passed=$((passed + 1))
  else
    tail -n 40 "$out/${name}.log" >&2
    failed=$((failed + 1)); failures+=("$name (crash: see $out/artifacts and $out/${name}.log)")
  fi
done

for f in "${failures[@]}"; do echo "fuzz: FAILED $f" >&2; done
echo "fuzz: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
