# Thin front over CMake. `make run ARGS='--help'` runs the program, `make test` runs every test,
# `make sample` writes a small sample patch with the tests' patch builder and shows its information.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run sample test clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program alone: running it needs none of the test programs.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target zepilex
	./$(BUILD)/zepilex/zepilex $(ARGS)

# The program and the sample builder only; `make test` builds everything else.
sample: configure
	cmake --build $(BUILD) -j $(JOBS) --target zepilex zemakepatch
	./$(BUILD)/tests/patchbuilder/zemakepatch $(BUILD)/sample-patch
	./$(BUILD)/zepilex/zepilex --nogui --info $(BUILD)/sample-patch

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf -- $(BUILD)
