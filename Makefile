# Two commands, as the README says:
#   make run   installs what is missing, builds and starts Trelludio
#   make test  installs what is missing, builds with the sanitizers and runs every test
PACKAGES := build-essential cmake ninja-build pkg-config qt6-base-dev qt6-multimedia-dev \
            libgl-dev librtmidi-dev libfluidsynth-dev timgm6mb-soundfont fonts-liberation2 \
            libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev \
            espeak-ng sox libsox-fmt-all qt6-translations-l10n
# Only the tests use these: readers of standard MIDI files that check ours, and a
# sound server with a null sink for the built-in synthesizer's audio test.
TEST_PACKAGES := python3-mido midicsv pulseaudio pulseaudio-utils
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS := $(shell nproc)

.PHONY: deps test-deps install-missing run build test bench fuzz clean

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

# The fuzz targets run first, so that CTest's summary closes the output.
test: build-test
	$(MAKE) fuzz
	cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELLUDIO_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target trelludio_bench
	./build-bench/trelludio_bench

# Fuzz targets for the readers of outside files, run for a bounded time.
fuzz: deps
	@if [ -d tests/fuzz ] && ls tests/fuzz/*.cpp >/dev/null 2>&1; then \
	    bash tests/fuzz/run.sh; fi

clean:
	rm -rf build build-test build-bench build-fuzz
