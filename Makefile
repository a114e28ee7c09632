# Convenience front end to CMake.
#   make run PROGRAM=finqueue   builds and starts one program
#   make test                   builds and runs every test
#   make package                builds the Debian package filas_<version>_<arch>.deb
BUILD ?= build
PROGRAM ?= finqueue
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: build run test package bench clean

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) --parallel $(JOBS)

run: build
	./$(BUILD)/$(PROGRAM)/$(PROGRAM)

test: build
	cd $(BUILD) && ctest --output-on-failure --parallel $(JOBS)

package: build
	cd $(BUILD) && cpack

bench: build
	bash bench/tracequeue.sh $(BUILD)

clean:
	rm -rf $(BUILD)
