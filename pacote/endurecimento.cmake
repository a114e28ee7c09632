# Hardening: the programs are built as Debian builds its own packages,
# position-independent executables with the strong stack protector, the
# checked (fortified) C library calls, format-string checks and a relocation
# table made read-only once every symbol is bound at start
# (-z relro -z now). The flags come from dpkg-buildflags where it exists
# (with every hardening feature on); optimisation and debugging information
# stay those of the build type. Elsewhere, and when cross-compiling, the same
# list is used where the compiler takes it.
#
# None of these flags touches floating point: the digits stay those of an
# unhardened build (-ffp-contract=off and no fast-math, as set above). The
# sanitizers bring checks of their own and leave the fortified calls out.
# Included by the top-level CMakeLists.txt before the targets.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(filas_endurecer_padrao ON)
else()
  set(filas_endurecer_padrao OFF)
endif()
option(FILAS_HARDENING "Build with Debian's hardening flags (Linux)" ${filas_endurecer_padrao})

if(NOT FILAS_HARDENING OR FILAS_SANITIZE)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# The programs' own libraries are then compiled with -fPIC, whose calls
# between global functions the compiler may not inline, as if another
# library could replace them at run time. Nothing replaces them: the
# executables link them statically, so the calls stay as quick as without
# hardening.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fno-semantic-interposition FILAS_TEM_SEM_INTERPOSICAO)
if(FILAS_TEM_SEM_INTERPOSICAO)
  add_compile_options(-fno-semantic-interposition)
endif()

find_program(FILAS_DPKG_BUILDFLAGS dpkg-buildflags)
set(filas_cppflags)
set(filas_cxxflags)
set(filas_ldflags)
if(FILAS_DPKG_BUILDFLAGS AND NOT CMAKE_CROSSCOMPILING)
  foreach(tipo CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all"
              "DEB_${tipo}_MAINT_STRIP=-g -O2" ${FILAS_DPKG_BUILDFLAGS} --get ${tipo}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE bandeiras
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(bandeiras UNIX_COMMAND "${bandeiras}")
    # Build paths stay as they are, so the build tree can be debugged.
    list(FILTER bandeiras EXCLUDE REGEX "^-f(file|debug)-prefix-map=")
    string(TOLOWER ${tipo} nome)
    set(filas_${nome} ${bandeiras})
  endforeach()
else()
  include(CheckCXXCompilerFlag)
  include(CheckLinkerFlag)
  set(filas_cppflags -D_FORTIFY_SOURCE=2)
  foreach(bandeira -fstack-protector-strong -Wformat -Werror=format-security)
    string(MAKE_C_IDENTIFIER "FILAS_TEM${bandeira}" variavel)
    check_cxx_compiler_flag(${bandeira} ${variavel})
    if(${variavel})
      list(APPEND filas_cxxflags ${bandeira})
    endif()
  endforeach()
  check_linker_flag(CXX "LINKER:-z,relro,-z,now" FILAS_TEM_BINDNOW)
  if(FILAS_TEM_BINDNOW)
    set(filas_ldflags -Wl,-z,relro -Wl,-z,now)
  endif()
endif()

# The C library checks its calls only in an optimised build (and says so in
# a warning otherwise): the preprocessor flags go to every build type but
# Debug.
foreach(bandeira IN LISTS filas_cppflags)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:${bandeira}>)
endforeach()
add_compile_options(${filas_cxxflags})
add_link_options(${filas_ldflags})
list(JOIN filas_cppflags " " filas_cppflags_texto)
list(JOIN filas_cxxflags " " filas_cxxflags_texto)
list(JOIN filas_ldflags " " filas_ldflags_texto)
message(STATUS "Hardening: ${filas_cppflags_texto} ${filas_cxxflags_texto} ${filas_ldflags_texto}")
