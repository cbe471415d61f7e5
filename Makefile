# Two commands, as the README says:
#   make run   installs what is missing, builds and starts Trelludio
#   make test  installs what is missing, builds with the sanitizers and runs every test
PACKAGES := build-essential cmake ninja-build pkg-config qt6-base-dev qt6-multimedia-dev \
            libgl-dev libfontconfig-dev librtmidi-dev libasound2-dev libfluidsynth-dev timgm6mb-soundfont fonts-liberation2 \
            libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev \
            espeak-ng sox libsox-fmt-all qt6-translations-l10n
# Only the tests use these: readers of standard MIDI files that check ours,
# lld, which links the test binaries faster, and a sound server with a null
# sink for the built-in synthesizer's audio test and its echo benchmark.
TEST_PACKAGES := python3-mido midicsv lld pulseaudio pulseaudio-utils
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS := $(shell nproc)

.PHONY: deps test-deps install-missing run build build-test test bench fuzz fuzz-build clean

deps:
	@$(MAKE) --no-print-directory install-missing LIST="$(PACKAGES)"

test-deps:
	@$(MAKE) --no-print-directory install-missing LIST="$(PACKAGES) $(TEST_PACKAGES)"

install-missing:
	@missing=$$(for p in $(LIST); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing: $$missing"; \
	    $(SUDO) apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

run: build
	./build/trelludio

build-test: test-deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRELLUDIO_TESTS=ON -DTRELLUDIO_SANITIZE=ON
	cmake --build build-test -j $(JOBS)

# The fuzz targets build beside the test build, then run (several at once)
# before the tests; the slowest test cases are listed after CTest's summary
# (from the groups' reports in test-reports/), and CTest's exit status is the
# command's.
test: test-deps
	@$(MAKE) --no-print-directory -j2 build-test fuzz-build
	bash tests/fuzz/run.sh run
	cd build-test && { rm -rf test-reports; \
	    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300 \
	    --output-junit ctest-junit.xml; status=$$?; \
	    python3 ../tools/slowest_tests.py ctest-junit.xml test-reports 10 || true; exit $$status; }

bench: test-deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELLUDIO_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target trelludio_bench
	./build-bench/trelludio_bench --benchmark_filter=-BM_Memoire \
	    --benchmark_out=build-bench/bench.json --benchmark_out_format=json
	./build-bench/trelludio_bench --benchmark_filter=BM_Memoire \
	    --benchmark_out=build-bench/bench-memoire.json --benchmark_out_format=json
	@if command -v python3 >/dev/null; then \
	    python3 tools/bench_table.py build-bench/bench.json build-bench/bench-memoire.json; \
	else echo "bench: no python3, no table (see build-bench/bench*.json)"; fi

# Fuzz targets for the readers of outside files, run for a bounded time
# (FUZZ_SECONDS each, 10 by default).
fuzz: deps
	@if [ -d tests/fuzz ] && ls tests/fuzz/*.cpp >/dev/null 2>&1; then \
	    bash tests/fuzz/run.sh; fi

fuzz-build:
	@if [ -d tests/fuzz ] && ls tests/fuzz/*.cpp >/dev/null 2>&1; then \
	    bash tests/fuzz/run.sh build; fi

clean:
	rm -rf build build-test build-bench build-fuzz
