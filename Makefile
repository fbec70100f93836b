# make run    installs what is missing, builds and runs the example
# make test   installs what is missing, builds and runs every test
# make bench  builds and runs the benchmark of opening and saving drawings
# The build is optimised with debug information; BUILD_TYPE=Debug (or another CMake build type)
# chooses another, e.g. make BUILD_TYPE=Debug test.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo

.PHONY: run test bench deps configure build

run: build
	$(BUILD)/bin/archhost --load ArchExample.arx --script examples/hello.scr

test: build
	cd $(BUILD) && ctest --output-on-failure -j2 --timeout 300

bench: build
	$(BUILD)/bin/dxf_bench

build: configure
	cmake --build $(BUILD)

configure: deps
	@grep -qx 'CMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE)' $(BUILD)/CMakeCache.txt 2>/dev/null && test -f $(BUILD)/build.ninja \
	  || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

deps:
	@bash scripts/install-deps.sh
