# Convenience front end to CMake.
#   make run PROGRAM=finqueue   builds and starts one program (that program only:
#                               CMake and a C++ compiler, no GoogleTest)
#   make test                   builds everything and runs the native tests and, where
#                               node is installed, the page's logic under node --test: not
#                               those of the Windows build under Wine (make test-windows)
#                               nor the page's in the browsers (make test-web)
#   make bench                  tracequeue's CPU time beside cat's, and the
#                               cost of exato's logarithm and power
#   make package                builds the Debian package filas_<version>_<arch>.deb
#   make windows                cross-builds the four .exe files into build-windows
#   make test-windows           runs the tests of the Windows build under Wine
#   make package-windows        builds the Windows zip filas-<version>-windows-x86_64.zip
#   make arm64                  cross-builds the four programs for 64-bit ARM Linux into build-arm64
#   make test-arm64             runs the tests of the ARM build under qemu-aarch64
#   make wasm                   builds the four programs for WebAssembly (node) into build-wasm
#   make test-wasm              runs the tests of the WebAssembly build under node
#   make web                    builds the web page's site into build-web/site (npm ci,
#                               then esbuild bundles web/'s modules into each page's script)
#   make test-web               runs the page's logic under node --test and the site's
#                               tests in headless Chromium, Firefox ESR and WebKitGTK
#   make bench-web              the site's sizes, its start and tracequeue's longest run in the page
BUILD ?= build
PROGRAM ?= finqueue
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_WINDOWS ?= build-windows
WINEPREFIX ?= $(abspath $(BUILD_WINDOWS))/wine
export WINEPREFIX
export WINEDEBUG ?= -all
# One Wine server for the whole run of the Windows tests, kept this many
# seconds after its last program: without it the server ends some 2 s after
# each program, and the next program starts it cold again (wineboot and its
# services) in the middle of the suite, where a console once never came up.
WINE_PERSISTE ?= 60
WINDOWS_CMAKE = cmake -S . -B $(BUILD_WINDOWS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake $(CMAKE_FLAGS)

BUILD_ARM64 ?= build-arm64
ARM64_CMAKE = cmake -S . -B $(BUILD_ARM64) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake $(CMAKE_FLAGS)
QEMU_AARCH64 ?= qemu-aarch64 -L /usr/aarch64-linux-gnu

BUILD_WASM ?= build-wasm
WASM_CMAKE = cmake -S . -B $(BUILD_WASM) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten.cmake $(CMAKE_FLAGS)
NODE ?= node --no-experimental-fetch
# Debian's emcc runs its tools under node, which finds Debian's modules here.
export NODE_PATH ?= /usr/share/nodejs

BUILD_WEB ?= build-web
WEB_CMAKE = cmake -S . -B $(BUILD_WEB) -DCMAKE_BUILD_TYPE=Release \
	-DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten-web.cmake $(CMAKE_FLAGS)
NPM ?= npm
# The site's npm packages (xterm.js, uPlot, esbuild, and the browsers' drivers
# for the tests), as web/package-lock.json pins them.
NPM_PACOTES = web/node_modules/.package-lock.json

.PHONY: build run test package bench clean windows test-windows package-windows arm64 test-arm64 \
	wasm test-wasm web test-web bench-web programas-nativos

PROGRAMAS = finqueue tracequeue multiqueue lossqueue

# Everything, the tests too (a tree that make run configured without them
# gets them back).
build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFILAS_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) --parallel $(JOBS)

# Only the program asked for, configured without the tests, so that starting
# one needs no GoogleTest.
run:
	@case " $(PROGRAMAS) " in *" $(PROGRAM) "*) ;; \
	*) echo "make run: PROGRAM must be one of: $(PROGRAMAS) (not '$(PROGRAM)')" >&2; exit 2;; esac
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFILAS_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) --parallel $(JOBS) --target $(PROGRAM)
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
	@# A new prefix is set up whole before the suite, its first start ended
	@# and its registry written (wineserver -w), and what Wine printed is
	@# shown if that fails.
	@test -f $(WINEPREFIX)/system.reg || { echo "Wine: a new prefix in $(WINEPREFIX)"; \
		/usr/lib/wine/wine64 wineboot -i >$(BUILD_WINDOWS)/wineboot.log 2>&1 && \
		/usr/lib/wine/wineserver -w && test -f $(WINEPREFIX)/system.reg || \
		{ cat $(BUILD_WINDOWS)/wineboot.log >&2; \
		echo "make test-windows: Wine could not set up the prefix $(WINEPREFIX)" >&2; exit 1; }; }
	/usr/lib/wine/wineserver -p$(WINE_PERSISTE) >/dev/null 2>&1
	/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
	cd $(BUILD_WINDOWS) && ctest --output-on-failure --parallel $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --parallel $(JOBS) -L wine

package-windows: windows
	cd $(BUILD_WINDOWS) && cpack

arm64:
	$(ARM64_CMAKE) -DFILAS_TESTS=OFF
	cmake --build $(BUILD_ARM64) --parallel $(JOBS)

# The unit tests and the accuracy sweeps cross-built and run under qemu, then
# the programs compared with those of a native build in $(BUILD)-native-arm64.
test-arm64:
	$(ARM64_CMAKE) -DFILAS_TESTS=ON
	cmake --build $(BUILD_ARM64) --parallel $(JOBS)
	cmake -S . -B $(BUILD)-native-arm64 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DFILAS_ALVO_BUILD=$(abspath $(BUILD_ARM64)) -DFILAS_ALVO_NOME=arm64 \
		-DFILAS_ALVO_EMULADOR="$(QEMU_AARCH64)" $(CMAKE_FLAGS)
	cmake --build $(BUILD)-native-arm64 --parallel $(JOBS) --target alvo_test
	cd $(BUILD_ARM64) && ctest --output-on-failure --parallel $(JOBS)
	cd $(BUILD)-native-arm64 && ctest --output-on-failure --parallel $(JOBS) -L arm64

wasm:
	$(WASM_CMAKE) -DFILAS_TESTS=OFF
	cmake --build $(BUILD_WASM) --parallel $(JOBS)

# The unit tests and the sweeps built with emcc and run under node, then the
# programs compared through pipes with those of a native build in
# $(BUILD)-native-wasm.
test-wasm:
	$(WASM_CMAKE) -DFILAS_TESTS=ON
	cmake --build $(BUILD_WASM) --parallel $(JOBS)
	cmake -S . -B $(BUILD)-native-wasm -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DFILAS_ALVO_BUILD=$(abspath $(BUILD_WASM)) -DFILAS_ALVO_NOME=wasm \
		-DFILAS_ALVO_EMULADOR="$(NODE)" -DFILAS_ALVO_SUFIXO=.js $(CMAKE_FLAGS)
	cmake --build $(BUILD)-native-wasm --parallel $(JOBS) --target alvo_test
	cd $(BUILD_WASM) && ctest --output-on-failure --parallel $(JOBS)
	cd $(BUILD)-native-wasm && ctest --output-on-failure --parallel $(JOBS) -L wasm

$(NPM_PACOTES): web/package.json web/package-lock.json
	cd web && $(NPM) ci --no-audit --no-fund

web: $(NPM_PACOTES)
	$(WEB_CMAKE) -DFILAS_TESTS=OFF
	cmake --build $(BUILD_WEB) --parallel $(JOBS)

# The four programs of the native build in $(BUILD), whose reports and
# screens the site's are compared with.
programas-nativos:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) --parallel $(JOBS) --target finqueue tracequeue multiqueue lossqueue

# The site in headless Chromium, Firefox ESR and WebKitGTK.
test-web: programas-nativos $(NPM_PACOTES)
	$(WEB_CMAKE) -DFILAS_TESTS=ON -DFILAS_NATIVO=$(abspath $(BUILD))
	cmake --build $(BUILD_WEB) --parallel $(JOBS)
	cd $(BUILD_WEB) && ctest --output-on-failure --parallel $(JOBS) -L web

bench-web: programas-nativos web
	cmake --build $(BUILD) --parallel $(JOBS) --target mede
	node bench/web.mjs --site $(BUILD_WEB)/site --nativo $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-wine $(BUILD_WINDOWS) $(BUILD)-native-arm64 $(BUILD_ARM64) \
		$(BUILD)-native-wasm $(BUILD_WASM) $(BUILD_WEB)
