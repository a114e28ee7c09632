# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu. The
# tests run under qemu-aarch64 (package qemu-user), which finds the ARM C
# library in /usr/aarch64-linux-gnu.
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(filas_arm aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${filas_arm}-gcc)
set(CMAKE_CXX_COMPILER ${filas_arm}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${filas_arm})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(FILAS_QEMU qemu-aarch64 NO_CMAKE_FIND_ROOT_PATH)
if(FILAS_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FILAS_QEMU} -L /usr/${filas_arm})
endif()
