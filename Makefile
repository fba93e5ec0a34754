# zok-editor: `make run` and `make test` do all the set-up on a fresh Debian or Ubuntu machine.
SHELL := /bin/bash
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Extra CMake options for every build, e.g. make test CMAKE_FLAGS=-DZOK_WERROR=ON
CMAKE_FLAGS ?=

# Debian packages the build, the tests and the benchmarks need.
PACKAGES := g++ make cmake pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux \
            libcli11-dev libtomlplusplus-dev libcsv-dev nlohmann-json3-dev clang-format
# The fuzz targets need clang (its libFuzzer runtime comes with it).
FUZZ_PACKAGES := clang

.PHONY: all deps fuzz-deps install-packages build run test test-sanitize fuzz bench check clean

all: build

deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGES)"

fuzz-deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(FUZZ_PACKAGES)"

install-packages:
	@missing=""; \
	for p in $(WANTED); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq $$missing; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	@if [ -n "$(CMAKE_FLAGS)" ]; then cmake -S . -B $(BUILD) $(CMAKE_FLAGS); fi
	cmake --build $(BUILD) -j $(JOBS)

run: deps build
	@bash tools/run-with-simulator.sh $(BUILD)

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZOK_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -E '^e2e-'

# A short libFuzzer run of each fuzz target (the image file loader, the radio text,
# JSON and CSV readers), where clang is present; fuzz/corpus/NAME holds a target's
# seeds. Inputs go up to 64 KB, long enough for keys of thousands of parts and
# nesting thousands deep, which the readers must refuse without a crash.
fuzz: deps fuzz-deps
	@if command -v clang++ >/dev/null; then \
	  CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DZOK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) && \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS) && \
	  for f in $(FUZZ_BUILD)/fuzz-*; do \
	    if [ -f "$$f" ] && [ -x "$$f" ]; then \
	      name=$$(basename "$$f"); corpus="$(FUZZ_BUILD)/corpus/$$name"; mkdir -p "$$corpus"; \
	      if [ -d "fuzz/corpus/$$name" ]; then cp fuzz/corpus/$$name/* "$$corpus"/; fi; \
	      "$$f" "$$corpus" -max_total_time=30 -max_len=65536 -len_control=0 || exit 1; \
	    fi; \
	  done; \
	else echo "clang++ not found: fuzzing skipped"; fi

bench: deps build
	@bash bench/run.sh $(BUILD)

# The include directions between the layers, and the layout of changed lines.
check: deps
	bash tools/check-layers.sh
	bash tools/check-format.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
