# The two everyday commands: `make run` plays, `make test` checks.
PRESET ?= debug
BUILD_DIR := build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench asan release clean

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
	@for b in build-release/bench/bench_*; do echo "== $$b"; $$b; done

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

release:
	@$(MAKE) PRESET=release BUILD_DIR=build-release build

clean:
	rm -rf build build-release build-asan
