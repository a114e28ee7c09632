# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model: g++-mingw-w64-x86-64-posix). The tests run under Wine.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(filas_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${filas_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${filas_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${filas_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${filas_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine64 runs the test programs; WINEPREFIX and WINEDEBUG come from
# the environment (make test-windows sets both).
find_program(FILAS_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(FILAS_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FILAS_WINE64})
endif()
