# make run    installs what is missing, builds and makes rooms and a room book for the example
#             floor plan, in build/run
# make test   installs what is missing, builds (warnings are errors, as in make run) and runs every test
# make bench  builds and runs the benchmarks: opening and saving drawings; wall outlines, spaces
#             and the union of wall footprints; filling workbooks; the room finder on grid plans;
#             the room update after a grip edit on drawings of growing size; the traceable
#             area calculation of many rooms; a room book of 10,000 rooms to .xlsx; LINE commands
#             with their undo and PLINE at two sizes; walls by script; the main job as typed
#             (ZOOM E, rooms by point, update, a wall's GRIPEDIT, SELECTFIRST ALL and the room
#             book) on plans of 100, 1,000 and 10,000 rooms, against an ezdxf + shapely peer;
#             saving the office example and a 1,000-room plan with proxy graphics
#             against without them
# make asan   the same as test with address and undefined-behaviour sanitizers and leak detection,
#             in build-asan (a debug build); the readers' robustness tests run 3000 mutants each
# The build is optimised with debug information; BUILD_TYPE=Debug (or another CMake build type)
# chooses another, e.g. make BUILD_TYPE=Debug test. The benchmarks' peers (GEOS, libxlsxwriter)
# are built in only for make bench (BENCH_PEERS=ON); the other targets build without them.
BUILD ?= build
ASAN_BUILD ?= build-asan
BUILD_TYPE ?= RelWithDebInfo
BENCH_PEERS ?= OFF

.PHONY: run test bench asan deps configure build

# The main job: rooms, areas and a room book for the office storey of examples/floor.dxf, made by
# examples/rooms.scr in a copy of the drawing in $(RUN_OUT), with a registry and a drive C: of its
# own there (the modules' error logs land on drive C:). The registry starts from the user's
# settings of examples/user-settings.reg (English, so the room stamps come from Blocks/English).
RUN_OUT ?= $(BUILD)/run

run: build
	@rm -rf $(RUN_OUT) && mkdir -p $(RUN_OUT)/registry
	cp examples/user-settings.reg $(RUN_OUT)/registry/HKEY_CURRENT_USER.reg
	cp examples/floor.dxf $(RUN_OUT)/office.dxf
	ARCH_REGISTRY_DIR=$(abspath $(RUN_OUT))/registry ARCH_DRIVE_C=$(abspath $(RUN_OUT))/drive-c \
	  $(BUILD)/bin/archhost --load Kavrax.arx \
	  $(RUN_OUT)/office.dxf --script examples/rooms.scr --save-over > $(RUN_OUT)/transcript.txt
	@awk '/ Name: /{sub(/.*Name: */, ""); name=$$0} / Number: /{number=$$2} / Area: /{printf "Room %s: %s, net area %.2f m2\n", number, name, $$2}' \
	  $(RUN_OUT)/transcript.txt
	@echo "The drawing with its rooms: $(RUN_OUT)/office.dxf"
	@echo "The room book:              $(RUN_OUT)/Comprehensible Areas List1.xlsx"
	@echo "What the run printed:       $(RUN_OUT)/transcript.txt"
	@echo "The modules' error logs:    $(RUN_OUT)/drive-c/*.err"

test: build
	cd $(BUILD) && ctest --output-on-failure -j2 --timeout 300

bench: BENCH_PEERS = ON
bench: build
	$(BUILD)/bin/dxf_bench
	$(BUILD)/bin/command_bench
	$(BUILD)/bin/aec_bench
	$(BUILD)/bin/xl_bench
	$(BUILD)/bin/wessic_bench
	$(BUILD)/bin/kavrax_bench
	$(BUILD)/bin/checkable_bench
	$(BUILD)/bin/space_check_bench
	$(BUILD)/bin/roombook_bench
	$(BUILD)/bin/tundrel_bench
	$(BUILD)/bin/mainroad_bench
	$(BUILD)/bin/proxygraphics_bench

build: configure
	cmake --build $(BUILD)

configure: deps
	@grep -qx 'CMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE)' $(BUILD)/CMakeCache.txt 2>/dev/null \
	  && grep -qx 'ARCH_WERROR:BOOL=ON' $(BUILD)/CMakeCache.txt \
	  && grep -qx 'ARCH_BENCH_PEERS:BOOL=$(BENCH_PEERS)' $(BUILD)/CMakeCache.txt && test -f $(BUILD)/build.ninja \
	  || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DARCH_WERROR=ON -DARCH_BENCH_PEERS=$(BENCH_PEERS)

deps:
	@bash scripts/install-deps.sh

asan: deps
	@test -f $(ASAN_BUILD)/build.ninja || cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DARCH_SANITIZE=ON
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ARCH_FUZZ_MUTANTS=3000 \
	  ctest --output-on-failure -j2 --timeout 300
