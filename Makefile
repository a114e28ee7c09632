# Convenience front end to CMake.
#   make run PROGRAM=finqueue   builds and starts one program
#   make test                   builds and runs every test
#   make bench                  tracequeue's CPU time beside cat's, and the
#                               cost of exato's logarithm and power
#   make package                builds the Debian package filas_<version>_<arch>.deb
#   make windows                cross-builds the four .exe files into build-windows
#   make test-windows           runs the tests of the Windows build under Wine
#   make package-windows        builds the Windows zip filas-<version>-windows-x86_64.zip
BUILD ?= build
PROGRAM ?= finqueue
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_WINDOWS ?= build-windows
WINEPREFIX ?= $(CURDIR)/$(BUILD_WINDOWS)/wine
export WINEPREFIX
export WINEDEBUG ?= -all
WINDOWS_CMAKE = cmake -S . -B $(BUILD_WINDOWS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake $(CMAKE_FLAGS)

.PHONY: build run test package bench clean windows test-windows package-windows

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) --parallel $(JOBS)

run: build
	./$(BUILD)/$(PROGRAM)/$(PROGRAM)

# The Wine tests, which a tree may hold after make test-windows, run there.
test: build
	cd $(BUILD) && ctest --output-on-failure --parallel $(JOBS) -LE wine

package: build
	cd $(BUILD) && cpack

bench: build
	bash bench/tracequeue.sh $(BUILD)
	./$(BUILD)/bench/exato_bench

windows:
	$(WINDOWS_CMAKE) -DFILAS_TESTS=OFF
	cmake --build $(BUILD_WINDOWS) --parallel $(JOBS)

# The unit tests cross-built and run under Wine, then the programs driven end
# to end from Linux (the native build in $(BUILD), with wine_test added)
# beside the Linux ones.
test-windows:
	$(WINDOWS_CMAKE) -DFILAS_TESTS=ON
	cmake --build $(BUILD_WINDOWS) --parallel $(JOBS)
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DFILAS_WINDOWS_BUILD=$(abspath $(BUILD_WINDOWS)) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --parallel $(JOBS) --target wine_test
	mkdir -p $(WINEPREFIX)
	/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
	cd $(BUILD_WINDOWS) && ctest --output-on-failure --parallel $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --parallel $(JOBS) -L wine

package-windows: windows
	cd $(BUILD_WINDOWS) && cpack

clean:
	rm -rf $(BUILD) $(BUILD)-wine $(BUILD_WINDOWS)
