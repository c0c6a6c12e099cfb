# A thin front end over CMake. Override BUILD_DIR and BUILD_TYPE as needed, e.g.
#   make run BUILD_TYPE=Debug
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
export BUILD_DIR BUILD_TYPE

.PHONY: all build run test bench fuzz package format clean windows

all: build

build:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR)

# The Windows program, build-windows/app/ggt.exe, cross-built with MinGW-w64.
windows:
	cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
		-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build build-windows

run: build
	$(BUILD_DIR)/app/ggt

test:
	scripts/run-tests

bench:
	scripts/run-benchmarks

fuzz:
	scripts/run-fuzzers

package: build
	cd $(BUILD_DIR) && cpack -G DEB

format:
	git ls-files -co --exclude-standard -z '*.cpp' '*.h' | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz build-bench build-windows
