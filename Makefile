# A thin front end over CMake's presets (CMakePresets.json) and the scripts. Override BUILD_DIR
# and BUILD_TYPE as needed, e.g.
#   make run BUILD_TYPE=Debug
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
export BUILD_DIR BUILD_TYPE

.PHONY: all build check windows windows-package web run-web run test tidy bench fuzz package format clean

all: build

build:
	cmake --preset default -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR)

# The quick round while working: build, then every test of the Linux build once.
check: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $$(nproc)

# The Windows program, ggt.exe, cross-built with MinGW-w64 (i686); its tests run under Wine.
windows:
	cmake --preset windows -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build build-windows

# The Windows downloads, in build-windows-package/: ggt-<version>-win32.zip and
# ggt-<version>-setup.exe, the same bytes each time from the same commit (dated by it), built
# for size.
windows-package:
	cmake --preset windows-package
	cmake --build build-windows-package --target windows_zip windows_setup

# The program for the browser, built for size with Emscripten, as the site in build-web/site/
# (ctest --test-dir build-web runs its tests under node); run-web serves it on this machine.
web:
	cmake --preset web
	cmake --build build-web

run-web: web
	scripts/serve-web build-web/site

run: build
	$(BUILD_DIR)/app/ggt

# Everything CI runs: formatting, both lanes, clang-tidy, fuzzing, sanitizers.
test:
	scripts/run-tests

# clang-tidy over everything, the test suites too (the test command leaves those out).
tidy: build windows
	scripts/run-clang-tidy $(BUILD_DIR) build-windows

bench:
	scripts/run-benchmarks

fuzz:
	scripts/run-fuzzers

package: build
	cd $(BUILD_DIR) && cpack -G DEB

format:
	git ls-files -co --exclude-standard -z '*.cpp' '*.h' | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz build-bench build-bench-windows build-windows \
		build-windows-package build-web build-bench-web
