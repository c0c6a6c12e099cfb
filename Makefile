# A thin front end over CMake's presets (CMakePresets.json) and the scripts. BUILD_DIR overrides
# the Linux build's folder, BUILD_TYPE the Linux and Windows builds' type (the preset's by
# default), e.g.
#   make run BUILD_TYPE=Debug       PORT=8080 make run-web
BUILD_DIR ?= build
build_type = $(if $(BUILD_TYPE),-DCMAKE_BUILD_TYPE=$(BUILD_TYPE))
export CTEST_PARALLEL_LEVEL ?= $(shell nproc)

.PHONY: all build check run windows web windows-package run-web test tidy bench fuzz package \
	uninstall screenshots format clean
all: build
build:
	cmake --preset default -B $(BUILD_DIR) $(build_type)
	cmake --build $(BUILD_DIR)
check: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure
run: build
	$(BUILD_DIR)/app/ggt
windows:
	cmake --preset $@ $(build_type)
	cmake --build --preset $@
web windows-package:
	cmake --preset $@
	cmake --build --preset $@
run-web: web
	scripts/serve-web build-web/site $(PORT)
test:
	scripts/run-tests
tidy: build windows
	scripts/run-clang-tidy $(BUILD_DIR) build-windows
bench:
	scripts/run-benchmarks
fuzz:
	scripts/run-fuzzers
package: build
	cd $(BUILD_DIR) && cpack -G DEB
uninstall:
	cmake -P $(BUILD_DIR)/uninstall.cmake
# The pictures in docs/: the window, at the scale factor 1.5, and in chromium.
screenshots: build web
	BUILD_DIR=$(BUILD_DIR) scripts/make-screenshot && BUILD_DIR=$(BUILD_DIR) scripts/make-screenshot 1.5 \
		&& scripts/make-web-screenshots
format:
	git ls-files -co --exclude-standard -z '*.cpp' '*.h' | xargs -0 clang-format -i
clean:
	rm -rf $(BUILD_DIR) build-*/
