# The web page: the four programs built with Debian's Emscripten 3.1.6
# (package emscripten) for a browser, with the console backend of the page's
# terminal (console/terminal_web.cpp) and the site around them (web/). emcc
# works offline from Debian's prebuilt sysroot; linking needs
# NODE_PATH=/usr/share/nodejs so that node finds Debian's acorn (the
# Makefile sets it).
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten-web.cmake
find_file(FILAS_EMSCRIPTEN_CMAKE Emscripten.cmake
          PATHS /usr/share/emscripten/cmake/Modules/Platform NO_DEFAULT_PATH REQUIRED)
include(${FILAS_EMSCRIPTEN_CMAKE})

set(FILAS_WEB ON CACHE BOOL "Build the programs for the web page" FORCE)
