# The two everyday commands: `make run` plays, `make test` checks.
PRESET ?= debug
BUILD_DIR := build
JOBS ?= $(shell nproc)

.PHONY: deps configure build game run test libcxx bench asan fuzz soak release package reproducible \
	clean tracks-check

# Seconds each fuzz harness runs for.
FUZZ_SECONDS ?= 60

deps:
	@scripts/deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The game and its video module alone: tests, benchmarks and tools wait for `make test`.
game: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target orbrace orbrace_video_av

run: game
	./$(BUILD_DIR)/orbrace $(ARGS)

test: build libcxx
	ctest --preset $(PRESET) -j $(JOBS)

# The game alone built with clang and libc++ (build-libcxx/): the tests play this build's
# replays with it, to show that a race does not depend on the standard library.
libcxx: deps
	@cmake --preset libcxx >/dev/null
	@cmake --build --preset libcxx -j $(JOBS)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@scripts/bench.sh build-release

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# Long runs of races and menu-race-menu cycles in the release and sanitizer builds; not part
# of `make test`. Each prints its memory figures.
soak: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset soak-release -j 2
	ctest --preset soak-asan -j 2

# libFuzzer harnesses (clang), each for FUZZ_SECONDS; not part of `make test`.
fuzz:
	@scripts/deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/fuzz.sh $(FUZZ_SECONDS)

# Plays every track TRACK_RACES times and refuses a track that races badly (see
# scripts/tracks_check.py).
TRACK_RACES ?= 200
tracks-check: game
	@scripts/tracks_check.py ./$(BUILD_DIR)/orbrace --races $(TRACK_RACES) --jobs $(JOBS)

release:
	@$(MAKE) PRESET=release BUILD_DIR=build-release build

# A Debian package of a release build for the prefix /usr, in build-package/.
package: deps
	@cmake --preset package >/dev/null
	@cmake --build --preset package -j $(JOBS) --target orbrace orbrace_video_av
	@cd build-package && cpack -G DEB

# Builds the game twice in two fresh folders and compares the bytes.
reproducible: deps
	@scripts/reproducible.sh

clean:
	rm -rf build build-release build-asan build-fuzz build-package build-libcxx
