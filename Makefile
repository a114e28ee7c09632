# Convenience front end to CMake.
#   make run PROGRAM=finqueue   builds and starts one program
#   make test                   builds and runs every test
BUILD ?= build
PROGRAM ?= finqueue
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: build run test bench clean

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) --parallel $(JOBS)

run: build
	./$(BUILD)/$(PROGRAM)/$(PROGRAM)

test: build
	cd $(BUILD) && ctest --output-on-failure --parallel $(JOBS)

bench: build
	bash bench/tracequeue.sh $(BUILD)

clean:
	rm -rf $(BUILD)
