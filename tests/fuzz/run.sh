#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UBSan
# (build-fuzz/, configured with TRELLUDIO_FUZZ: only the Qt-free targets and
# one executable per tests/fuzz/<name>_fuzz.cpp, see tests/fuzz/CMakeLists.txt),
# runs each for a bounded time on its seed corpus, and fails when one crashes.
# A new target: add tests/fuzz/<name>_fuzz.cpp and a few small seed files in
# tests/fuzz/corpus/<name>/; the reader it calls is in FORMATS_SOURCES of
# CMakeLists.txt.
#
# Environment: FUZZ_SECONDS (default 20) per target, CXX (default clang++),
# FUZZ_TARGETS (space-separated names) to run only some, FUZZ_JOBS (default:
# the processor count) for the build.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root" || exit 1
seconds="${FUZZ_SECONDS:-20}"
cxx="${CXX:-clang++}"
jobs="${FUZZ_JOBS:-$(nproc)}"
out="$root/build-fuzz"
work="$root/tests/fuzz/corpus-work"
mkdir -p "$out" "$work"

if ! command -v "$cxx" >/dev/null; then
  echo "fuzz: $cxx not found" >&2
  exit 1
fi

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
echo "fuzz: configuring $out"
if ! cmake -S "$root" -B "$out" "${generator[@]}" -DTRELLUDIO_FUZZ=ON \
    -DCMAKE_CXX_COMPILER="$(command -v "$cxx")" >"$out/configure.log" 2>&1; then
  cat "$out/configure.log" >&2
  echo "fuzz: FAILED to configure (see $out/configure.log)" >&2
  exit 1
fi

passed=0
failed=0
failures=()
for file in tests/fuzz/*_fuzz.cpp; do
  [[ -e "$file" ]] || continue
  name="$(basename "$file" _fuzz.cpp)"
  if [[ -n "${FUZZ_TARGETS:-}" && " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  echo "fuzz: building $name"
  if ! cmake --build "$out" -j "$jobs" --target "${name}_fuzz"; then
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
