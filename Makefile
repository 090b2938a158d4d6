# The two everyday commands: `make run` plays, `make test` checks.
PRESET ?= debug
BUILD_DIR := build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench asan fuzz release clean

# Seconds each fuzz harness runs for.
FUZZ_SECONDS ?= 60

deps:
	@scripts/deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./$(BUILD_DIR)/orbrace $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@scripts/bench.sh build-release

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# libFuzzer harnesses (clang), each for FUZZ_SECONDS; not part of `make test`.
fuzz:
	@scripts/deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/fuzz.sh $(FUZZ_SECONDS)

release:
	@$(MAKE) PRESET=release BUILD_DIR=build-release build

clean:
	rm -rf build build-release build-asan build-fuzz
