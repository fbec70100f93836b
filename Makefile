# make run   installs what is missing, builds and runs the example
# make test  installs what is missing, builds and runs every test
BUILD ?= build

.PHONY: run test deps configure build

run: build
	$(BUILD)/bin/archhost --load ArchExample.arx --script examples/hello.scr

test: build
	cd $(BUILD) && ctest --output-on-failure -j2 --timeout 300

build: configure
	cmake --build $(BUILD)

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja

deps:
	@bash scripts/install-deps.sh
