# Helpers shared by every folder: one static library per folder of src/, one test executable
# per folder of tests/. Sources are picked up by glob so that adding a unit needs no CMake edit.


include(${CMAKE_CURRENT_LIST_DIR}/ZorvaLayers.cmake)

# `target` takes the common headers: precompiled by `pch_target` (by itself when it is empty), or
# included as they are.
function(zorva_common_headers target pch_target header)
  target_include_directories(${target} PRIVATE ${ZORVA_PCH_DIR})
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    target_compile_options(${target} PRIVATE "SHELL:-include ${ZORVA_PCH_DIR}/${header}")
  elseif(pch_target)
    target_precompile_headers(${target} REUSE_FROM ${pch_target})
  else()
    target_precompile_headers(${target} PRIVATE "\"${header}\"")
  endif()
endfunction()

# One precompiled header for every library (Precompiled.h) and one for every test program
# (PrecompiledTest.h), each made once by a small target of its own that compiles with the same
# options as its users, instead of one 150 MB header per target. A header the compiler cannot
# use is a warning, not a silent slowdown. The header CMake writes to include ours names it by
# its name, found through the include path, not by this clone's folder: it is then the same text
# in every clone, and the compiler cache gives a second clone the precompiled header the first
# one made, which is part of every unit's cache key. Where precompiled headers are off, the same
# headers are included first as they are, so that every build sees the same code.
set(ZORVA_PCH_SOURCE ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
set(ZORVA_PCH_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZORVA_PCH_LIBRARY Precompiled.h)
set(ZORVA_PCH_TEST PrecompiledTest.h)
add_compile_options(-Winvalid-pch)
add_library(zorva_pch_library STATIC ${ZORVA_PCH_SOURCE})
target_link_libraries(zorva_pch_library PUBLIC Qt6::Core)
zorva_common_headers(zorva_pch_library "" ${ZORVA_PCH_LIBRARY})

# The include root of a library: a folder of links to the folders of src/ it may include from
# (zorva_allowed_folders), so that an include against the layers does not compile. Libraries
# that link it see its root too: a subset of what they may see when the links follow the layers.
function(zorva_include_root target)
  file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  zorva_allowed_folders(${dir} "${ZORVA_SOURCE_DIRS}" allowed)
  if(NOT allowed)
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    return()
  endif()
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(REMOVE_RECURSE ${root})
  foreach(folder IN LISTS allowed)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# zorva_library(<target> [DEPS <targets...>])
function(zorva_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  zorva_include_root(${target})
  target_link_libraries(${target} PUBLIC Qt6::Core ${ARG_DEPS})
  zorva_common_headers(${target} zorva_pch_library ${ZORVA_PCH_LIBRARY})
  set_property(GLOBAL APPEND PROPERTY ZORVA_LIBRARIES ${target})
endfunction()

# Test code is compiled lighter than the code under test, which keeps the build's own flags: a
# little optimisation and line tables only, enough for a failure's file and line and a
# sanitizer's trace, at half the compile time. Under the sanitizers the test code itself is not
# optimised and carries no fuzzing coverage (the fuzzers explore the libraries, not the tests):
# instrumented, it compiles two and a half times faster so, while the tests' time goes on in the
# code under test.
function(zorva_test_code_options target)
  if(ZORVA_SANITIZE)
    target_compile_options(${target} PRIVATE -O0 $<$<BOOL:${ZORVA_FUZZ}>:-fno-sanitize=fuzzer-no-link>)
  elseif(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${target} PRIVATE -O1 -g1)
  endif()
endfunction()

# The test programs' header, made on the first test's demand (after the test options exist).
function(zorva_test_pch)
  if(TARGET zorva_pch_test)
    return()
  endif()
  add_library(zorva_pch_test STATIC ${ZORVA_PCH_SOURCE})
  target_link_libraries(zorva_pch_test PUBLIC Qt6::Core GTest::gtest)
  zorva_common_headers(zorva_pch_test "" ${ZORVA_PCH_TEST})
  zorva_test_code_options(zorva_pch_test)
endfunction()

# zorva_test(<target> [DEPS <targets...>])
function(zorva_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  zorva_test_pch()
  zorva_common_headers(${target} zorva_pch_test ${ZORVA_PCH_TEST})
  zorva_test_code_options(${target})
  gtest_discover_tests(${target}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# clang 14 cannot read qpdf's headers as C++20 (JSON.hh holds a vector of its own, still
# incomplete, type): the files of `target` that include them are built as C++17 by clang.
function(zorva_qpdf_sources target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON COMPILE_OPTIONS -std=c++17)
  endif()
endfunction()

include(GoogleTest)
