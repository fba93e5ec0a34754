# zok-editor: `make run` and `make test` do all the set-up on a fresh Debian or Ubuntu machine.
SHELL := /bin/bash
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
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
# The fuzz targets need clang (its libFuzzer runtime comes with it).
FUZZ_PACKAGES := clang
# make package: dpkg-shlibdeps (dpkg-dev, with file) finds the package's
# dependencies; lintian checks the package.
PACKAGE_PACKAGES := dpkg-dev file lintian
PACKAGE_BUILD ?= build-package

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
# The sanitizer, fuzz and package folders are set up on every run; a new one
# (no cache yet) takes Ninja where it is installed, as a new build folder does.
new_generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja),-G Ninja))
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

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) $(call new_generator,$(ASAN_BUILD)) -DCMAKE_BUILD_TYPE=Debug -DZOK_SANITIZE=ON -DBUILD_TESTING=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(CTEST_JOBS) -E '^e2e-'

# A short libFuzzer run of each fuzz target (the image file loader, the radio text,
# JSON and CSV readers), where clang is present: FUZZ_SECONDS each, JOBS of them
# at once (tools/run-fuzz.sh), so that every target keeps its whole run and
# the stage takes the time of one run per JOBS targets.
FUZZ_SECONDS ?= 30
fuzz: deps fuzz-deps
	@if command -v clang++ >/dev/null; then \
	  CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(call new_generator,$(FUZZ_BUILD)) -DZOK_FUZZ=ON \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) && \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS) && \
	  bash tools/run-fuzz.sh $(FUZZ_BUILD) $(JOBS) $(FUZZ_SECONDS); \
	else echo "clang++ not found: fuzzing skipped"; fi

bench: deps
	@$(MAKE) --no-print-directory build BUILD_FLAGS="-DBUILD_TESTING=ON $(BUILD_FLAGS)"
	@bash bench/run.sh $(BUILD)

# The include directions between the layers, and the layout of changed lines.
check: deps
	bash tools/check-layers.sh
	bash tools/check-format.sh

# The Debian package zok-editor_VERSION_ARCH.deb, in $(PACKAGE_BUILD), built
# for /usr without the tests; lintian must find no error in it.
package: deps
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGE_PACKAGES)"
	@# Debian's hardening flags: stack protector, fortified functions, read-only
	@# relocations bound at start.
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B $(PACKAGE_BUILD) $(call new_generator,$(PACKAGE_BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  -DBUILD_TESTING=OFF \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f $(PACKAGE_BUILD)/zok-editor_*.deb
	cd $(PACKAGE_BUILD) && cpack -G DEB
	lintian --fail-on error --info $(PACKAGE_BUILD)/zok-editor_*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD)
