# zok-editor: `make run` and `make test` do all the set-up on a fresh Debian or Ubuntu machine.
SHELL := /bin/bash
BUILD ?= build
# The sanitizers' build folder holds the fuzz targets too (make fuzz).
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= $(ASAN_BUILD)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Most tests wait (on a simulated radio, a terminal, a child process), so the
# suite runs twice as many tests at once as there are jobs.
CTEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
# Extra CMake options for every build, e.g. make test CMAKE_FLAGS=-DZOK_WERROR=ON
CMAKE_FLAGS ?=

# Debian packages the build, the tests and the benchmarks need (bash-completion,
# zsh and mandoc: the tests of the shell completions and of the manual page;
# chromium, chromium-driver and python3-selenium: the tests of the page in a browser;
# ninja-build: the generator of a new build folder).
PACKAGES := g++ make cmake pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux \
            libcli11-dev libtomlplusplus-dev libcsv-dev nlohmann-json3-dev libssl-dev clang-format \
            bash-completion zsh mandoc libicu-dev ninja-build libcpp-httplib-dev chromium chromium-driver \
            python3-selenium
# libudev-dev: a watch for radios listens to udev's monitor where udev runs.
PACKAGES += libudev-dev
# dpkg-dev: dpkg-buildflags gives every build Debian's hardening flags, and
# dpkg-shlibdeps finds the package's dependencies.
PACKAGES += dpkg-dev
# The sanitizers' build and the fuzz targets are clang's (its libFuzzer
# runtime comes with it).
FUZZ_PACKAGES := clang
# make package: dpkg-shlibdeps reads the binaries with file; lintian checks
# the package.
PACKAGE_PACKAGES := file lintian

.PHONY: all deps fuzz-deps install-packages build run run-web test test-sanitize fuzz bench check package clean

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

# The build folder is configured whenever its last configure step did not
# finish (CMake writes the build tool's file last, so a missing package or an
# interrupt leaves none and the next build configures again instead of
# failing), and whenever options are given. A new folder is RelWithDebInfo and
# uses Ninja when it is installed; a folder set up with another generator
# keeps it (CMake cannot switch a folder's generator), and one whose set-up
# was interrupted before its generator was recorded is set up again.
# BUILD_FLAGS: what a target adds, e.g. -DBUILD_TESTING=ON for the tests.
BUILD_FLAGS ?=
build: deps
	@flags="$(strip $(BUILD_FLAGS) $(CMAKE_FLAGS))"; \
	generator=$$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' $(BUILD)/CMakeCache.txt 2>/dev/null); \
	if [ -z "$$generator" ]; then \
	  rm -f $(BUILD)/CMakeCache.txt; rm -rf $(BUILD)/CMakeFiles; \
	  if command -v ninja >/dev/null; then generator=Ninja; else generator="Unix Makefiles"; fi; \
	  new=yes; flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo $$flags"; \
	fi; \
	case "$$generator" in Ninja) made=build.ninja ;; *) made=Makefile ;; esac; \
	if [ ! -f $(BUILD)/$$made ] || [ -n "$$flags" ]; then \
	  echo "cmake -S . -B $(BUILD) $${new:+-G '$$generator' }$$flags"; \
	  cmake -S . -B $(BUILD) $${new:+-G "$$generator"} $$flags || exit 1; \
	fi
	cmake --build $(BUILD) -j $(JOBS)

run: deps build
	@bash tools/run-with-simulator.sh $(BUILD)

# The bench in a browser on a simulated radio: open the address it prints.
run-web: deps build
	@bash tools/run-web.sh $(BUILD)

test: deps
	@$(MAKE) --no-print-directory build BUILD_FLAGS="-DBUILD_TESTING=ON $(BUILD_FLAGS)"
	cd $(BUILD) && ctest --output-on-failure -j $(CTEST_JOBS)

# One clang build, unoptimised, with AddressSanitizer and
# UndefinedBehaviorSanitizer on all of it, serves the suite under the
# sanitizers and the fuzz targets (whose library is instrumented for the
# fuzzer's coverage as well): the program is compiled once for both, and by a
# second compiler beside the GCC of make test. A folder set up before with
# another compiler holds nothing this build can use: it is made anew (CMake
# would start its cache anew itself, but without the options given with it).
# The folder is set up on every run; a new one takes Ninja where it is
# installed, as a new build folder does.
sanitize_setup = \
	if [ -f $(ASAN_BUILD)/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' $(ASAN_BUILD)/CMakeCache.txt; then \
	  echo "$(ASAN_BUILD) was set up for another compiler: made anew for clang"; rm -rf $(ASAN_BUILD); \
	fi; \
	cmake -S . -B $(ASAN_BUILD) $$([ -f $(ASAN_BUILD)/CMakeCache.txt ] || ! command -v ninja >/dev/null || echo -G Ninja) \
	-DCMAKE_CXX_COMPILER="$$(command -v clang++)" -DCMAKE_BUILD_TYPE=Debug \
	-DZOK_SANITIZE=ON -DZOK_FUZZ=ON -DBUILD_TESTING=ON $(CMAKE_FLAGS)

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps fuzz-deps
	$(sanitize_setup)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(CTEST_JOBS) -E '^e2e-'

# A short libFuzzer run of each fuzz target (the image file loader, the radio text,
# JSON and CSV readers), built in the sanitizers' folder: FUZZ_SECONDS each, JOBS
# of them at once (tools/run-fuzz.sh), so that every target keeps its whole run
# and the stage takes the time of one run per JOBS targets.
FUZZ_SECONDS ?= 30
fuzz: deps fuzz-deps
	@if command -v clang++ >/dev/null; then \
	  $(sanitize_setup) && \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS) --target zok-fuzz-targets && \
	  bash tools/run-fuzz.sh $(FUZZ_BUILD) $(JOBS) $(FUZZ_SECONDS); \
	else echo "clang++ not found: fuzzing skipped"; fi

bench: deps
	@$(MAKE) --no-print-directory build BUILD_FLAGS="-DBUILD_TESTING=ON $(BUILD_FLAGS)"
	@bash bench/run.sh $(BUILD)

# The include directions between the layers, and the layout of changed lines.
check: deps
	bash tools/check-layers.sh
	bash tools/check-format.sh

# The Debian package zok-editor_VERSION_ARCH.deb, in $(BUILD): the program
# of the build folder (Debian's hardening flags are every build's), optimised,
# its files placed for /usr; lintian must find no error in it. After make test
# it packs the objects the suite tested, and builds nothing again.
package: deps
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGE_PACKAGES)"
	@$(MAKE) --no-print-directory build BUILD_FLAGS="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOK_HARDEN=ON $(BUILD_FLAGS)"
	rm -f $(BUILD)/zok-editor_*.deb
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error --info $(BUILD)/zok-editor_*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
