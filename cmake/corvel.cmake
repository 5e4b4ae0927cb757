# Every library keeps its sources in src/ (modules may split into sub-folders), its tests in
# tests/ (one *_test.cpp per module, linked into the library's test program; the desktop's tests
# that run the program form a second one) and its benchmarks in bench/.

# A library's interface is its include/ folder; src/ holds its internals, seen only by the
# library itself, its tests and its benchmarks.
function(corvel_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${name} STATIC ${sources})
  corvel_unity_groups(${name} ${CMAKE_CURRENT_SOURCE_DIR}/src ${sources})
  target_include_directories(${name}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
endfunction()

# A library's (or a program's) files compile in unity groups: up to eight files of one folder, in
# the order of their names, as one translation unit. Group mates must not share internal names
# (helpers and constants in an anonymous namespace, static functions): each file names its own
# apart. A file that defines a macro for the headers it includes, or opens a namespace with
# `using namespace`, is marked SKIP_UNITY_BUILD_INCLUSION where its target is made.
function(corvel_unity_groups target root)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  set(sources ${ARGN})
  list(SORT sources)
  set(folder "")
  foreach(source ${sources})
    get_filename_component(source_folder ${source} DIRECTORY)
    if(NOT source_folder STREQUAL folder)
      set(folder ${source_folder})
      set(count 0)
    endif()
    math(EXPR group "${count} / 8 + 1")
    math(EXPR count "${count} + 1")
    file(RELATIVE_PATH relative ${root} ${source_folder})
    string(MAKE_C_IDENTIFIER "${target}_${relative}_${group}" id)
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${id})
  endforeach()
endfunction()

# Test and benchmark files compile in batches of eight, one translation unit per batch:
# GoogleTest, the standard library's templates and the engine's headers are then parsed and
# their code generated once per batch rather than once per file. A file's own helpers stay apart
# from its batch mates' in `namespace { namespace CORVEL_UNITY_ID {`, which names a namespace of
# its own per file in a batch and nothing otherwise; a file whose helpers are used after that
# namespace ends names them apart.
function(corvel_unity target)
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8 UNITY_BUILD_UNIQUE_ID CORVEL_UNITY_ID)
  target_compile_definitions(${target} PRIVATE CORVEL_UNITY_ID=)
endfunction()

# A program's heap is mimalloc's: the engine makes many small short-lived blocks (the texts and
# lists of an answer), which it hands out and takes back in a fraction of glibc's time. Linked
# ahead of the C and C++ runtimes, its malloc and operator new stand in for theirs. Its segments
# are mapped in huge pages (velk-engine/heap/huge_pages.cpp).
function(corvel_allocator target)
  if(TARGET mimalloc)
    target_link_libraries(${target} PRIVATE mimalloc)
    target_compile_definitions(${target} PRIVATE CORVEL_MIMALLOC)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/velk-engine/heap/huge_pages.cpp)
    target_compile_definitions(${target} PRIVATE CORVEL_MIMALLOC)
  endif()
endfunction()

# A test program's own code is compiled without optimisation: its time goes into the libraries
# it tests, which keep the build's level, and unoptimised code compiles in half the time. It
# links as a fixed-address program: it starts once for every test, and relocating a
# position-independent image was a third of each start in the sanitizer build.
function(corvel_test_program target)
  target_compile_options(${target} PRIVATE -O0)
  target_link_options(${target} PRIVATE -no-pie)
endfunction()

# A test program of the given files (SOURCES; every tests/*.cpp when none are given), its tests
# known to ctest. With RESOURCE_LOCK LOCK its tests hold that lock while they run; the tests of
# programs without one run beside anything.
function(corvel_tests name library)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "RESOURCE_LOCK" "SOURCES")
  set(sources ${arg_SOURCES})
  if(NOT arg_SOURCES)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  corvel_unity(${name})
  corvel_test_program(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${library} GTest::gtest_main)
  corvel_allocator(${name})
  target_compile_definitions(${name} PRIVATE
    CORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CORVEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(properties TIMEOUT 300)
  if(arg_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${arg_RESOURCE_LOCK})
  endif()
  # A value-parameterised test is named by its name generator ("Files/Suite.Test/mechanics"),
  # without the printed value that CMake would otherwise append.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${properties})
endfunction()

function(corvel_benchmarks name library)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  # Benchmarks measure the plain build; the sanitizer build has none.
  if(NOT sources OR NOT benchmark_FOUND OR CORVEL_SANITIZE)
    return()
  endif()
  # No test runs them: they are built on request, by the target "benchmarks".
  add_executable(${name} EXCLUDE_FROM_ALL ${sources})
  add_dependencies(benchmarks ${name})
  corvel_unity(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${library} benchmark::benchmark_main)
  corvel_allocator(${name})
  target_compile_definitions(${name} PRIVATE CORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
