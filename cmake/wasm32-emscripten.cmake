# WebAssembly with Debian's Emscripten 3.1.6 (package emscripten), run under
# node. emcc works offline from Debian's prebuilt sysroot; linking needs
# NODE_PATH=/usr/share/nodejs so that node finds Debian's acorn (the
# Makefile sets it).
#
#   cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten.cmake
find_file(FILAS_EMSCRIPTEN_CMAKE Emscripten.cmake
          PATHS /usr/share/emscripten/cmake/Modules/Platform NO_DEFAULT_PATH REQUIRED)
include(${FILAS_EMSCRIPTEN_CMAKE})

# The programs read and write the machine's own files and standard streams
# through node; the runtime ends at exit, so the C library's buffers are
# written out and the exit status is the program's.
add_link_options(-sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# Node 20's fetch trips Emscripten 3.1.6's runtime.
find_program(FILAS_NODE node NO_CMAKE_FIND_ROOT_PATH)
if(FILAS_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FILAS_NODE} --no-experimental-fetch)
endif()
