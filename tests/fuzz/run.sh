#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UBSan
# (build-fuzz/, configured with TRELLUDIO_FUZZ: only the Qt-free targets and
# one executable per tests/fuzz/<name>_fuzz.cpp, see tests/fuzz/CMakeLists.txt),
# runs each for a bounded time on its seed corpus, several at once, and fails
# when one does not build or crashes.
# A new target: add tests/fuzz/<name>_fuzz.cpp and a few small seed files in
# tests/fuzz/corpus/<name>/; the reader it calls is in FORMATS_SOURCES of
# CMakeLists.txt.
#
# Usage: run.sh [build|run|all] (default all): `build` only builds the
# targets (make test builds them beside the test build), `run` runs those
# built, `all` both.
# Environment: FUZZ_SECONDS (default 10) per target, CXX (default clang++),
# FUZZ_TARGETS (space-separated names) to run only some, FUZZ_JOBS (default:
# the processor count) for the build and for the targets run at once.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root" || exit 1
mode="${1:-all}"
case "$mode" in build | run | all) ;; *)
  echo "usage: $0 [build|run|all]" >&2
  exit 2
  ;;
esac
seconds="${FUZZ_SECONDS:-10}"
cxx="${CXX:-clang++}"
jobs="${FUZZ_JOBS:-$(nproc)}"
((jobs >= 1)) || jobs=1
out="$root/build-fuzz"
work="$root/tests/fuzz/corpus-work"
mkdir -p "$out" "$work"

names=()
for file in tests/fuzz/*_fuzz.cpp; do
  [[ -e "$file" ]] || continue
  name="$(basename "$file" _fuzz.cpp)"
  if [[ -n "${FUZZ_TARGETS:-}" && " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  names+=("$name")
done

failed=0
failures=()
built=("${names[@]}")

if [[ "$mode" != run ]]; then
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
  # All the targets in one build, so that their objects build at once; when
  # it fails, each target again on its own to tell which.
  echo "fuzz: building ${#names[@]} targets"
  if ((${#names[@]})) && ! cmake --build "$out" -j "$jobs" --target "${names[@]/%/_fuzz}" >"$out/build.log" 2>&1; then
    built=()
    for name in "${names[@]}"; do
      if cmake --build "$out" -j "$jobs" --target "${name}_fuzz" >"$out/${name}.build.log" 2>&1; then
        built+=("$name")
      else
        tail -n 40 "$out/${name}.build.log" >&2
        failed=$((failed + 1)); failures+=("$name (build: see $out/${name}.build.log)")
      fi
    done
  fi
fi

passed=0
if [[ "$mode" != build ]]; then
  mkdir -p "$out/artifacts"
  # One target: its log in $out/<name>.log, its exit status in $out/<name>.rc.
  fuzz_one() {
    local name="$1" seeds=()
    mkdir -p "$work/$name"
    [[ -d "tests/fuzz/corpus/$name" ]] && seeds=("tests/fuzz/corpus/$name")
    "$out/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$out/artifacts/${name}-" -print_final_stats=0 \
      "$work/$name" "${seeds[@]}" >"$out/${name}.log" 2>&1
    echo $? >"$out/${name}.rc"
  }
  echo "fuzz: running ${#built[@]} targets for ${seconds}s each, $jobs at once"
  for name in "${built[@]}"; do
    rm -f "$out/${name}.rc"
    if [[ ! -x "$out/${name}_fuzz" ]]; then
      echo 127 >"$out/${name}.rc"
      continue
    fi
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n; done
    fuzz_one "$name" &
  done
  wait
  for name in "${built[@]}"; do
    rc="$(cat "$out/${name}.rc" 2>/dev/null || echo 1)"
    if [[ "$rc" == 0 ]]; then
      passed=$((passed + 1))
    elif [[ "$rc" == 127 ]]; then
      failed=$((failed + 1)); failures+=("$name (not built: run $0 build)")
    else
      echo "fuzz: $name:" >&2
      tail -n 40 "$out/${name}.log" >&2
      failed=$((failed + 1)); failures+=("$name (crash: see $out/artifacts and $out/${name}.log)")
    fi
  done
fi

for f in "${failures[@]}"; do echo "fuzz: FAILED $f" >&2; done
if [[ "$mode" == build ]]; then
  echo "fuzz: $((${#names[@]} - failed)) built, $failed failed"
else
  echo "fuzz: $passed passed, $failed failed"
fi
[[ $failed -eq 0 ]]
