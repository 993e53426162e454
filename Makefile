# Thin front over CMake. `make run ARGS='--help'` runs the program, `make test` runs every test,
# `make sample` writes a small sample patch with the tests' patch builder and shows its information.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run sample test clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zepilex/zepilex $(ARGS)

sample: build
	./$(BUILD)/tests/patchbuilder/zemakepatch $(BUILD)/sample-patch
	./$(BUILD)/zepilex/zepilex --nogui --info $(BUILD)/sample-patch

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf -- $(BUILD)
