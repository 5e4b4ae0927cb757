# Every library keeps its sources in src/ (modules may split into sub-folders), its tests in
# tests/ (one *_test.cpp per module, all linked into one test program) and its benchmarks in bench/.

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

# A library's (or a program's) files compile in unity groups of up to eight files of one folder,
# chosen by cmake/unity_groups.py so that no two files of a group share an internal name. The
# groups follow the files' contents, so an edited file configures the build again.
function(corvel_unity_groups target root)
  execute_process(COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/cmake/unity_groups.py ${root} ${ARGN}
                  OUTPUT_VARIABLE placed COMMAND_ERROR_IS_FATAL ANY)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  while(placed)
    list(POP_FRONT placed source group)
    if(group)
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${target}_${group})
    else()
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endwhile()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN} ${PROJECT_SOURCE_DIR}/cmake/unity_groups.py)
endfunction()

# Test and benchmark files compile in batches of eight, one translation unit per batch:
# GoogleTest, the standard library's templates and the engine's headers are then parsed and
# their code generated once per batch rather than once per file. A file's own helpers stay apart
# from its batch mates' in `namespace { namespace CORVEL_UNITY_ID {`, which names a namespace of
# its own per file in a batch and nothing otherwise. A file that does not use it compiles alone.
function(corvel_unity target)
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8 UNITY_BUILD_UNIQUE_ID CORVEL_UNITY_ID)
  target_compile_definitions(${target} PRIVATE CORVEL_UNITY_ID=)
  foreach(source ${ARGN})
    file(READ ${source} text)
    string(FIND "${text}" "namespace CORVEL_UNITY_ID {" at)
    if(at EQUAL -1)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# A program's heap is mimalloc's: the engine makes many small short-lived blocks (the texts and
# lists of an answer), which it hands out and takes back in a fraction of glibc's time. Linked
# ahead of the C and C++ runtimes, its malloc and operator new stand in for theirs. Its segments
# are mapped in huge pages (velk-engine/heap/huge_pages.cpp).
function(corvel_allocator target)
  if(TARGET mimalloc)
    target_link_libraries(${target} PRIVATE mimalloc)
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

# With ONE_AT_A_TIME LOCK FILE..., the tests of those test files hold the resource lock LOCK
# while they run; the rest of the program's tests run beside anything.
function(corvel_tests name library)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ONE_AT_A_TIME")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  corvel_unity(${name} ${sources})
  corvel_test_program(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${library} GTest::gtest_main)
  corvel_allocator(${name})
  target_compile_definitions(${name} PRIVATE
    CORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CORVEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # A value-parameterised test is named by its name generator ("Files/Suite.Test/mechanics"),
  # without the printed value that CMake would otherwise append.
  set(discover DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  if(NOT arg_ONE_AT_A_TIME)
    gtest_discover_tests(${name} ${discover} PROPERTIES TIMEOUT 300)
    return()
  endif()
  list(POP_FRONT arg_ONE_AT_A_TIME lock)
  corvel_suites_filter(locked ${arg_ONE_AT_A_TIME})
  gtest_discover_tests(${name} ${discover} TEST_FILTER "${locked}" PROPERTIES TIMEOUT 300 RESOURCE_LOCK ${lock})
  gtest_discover_tests(${name} ${discover} TEST_FILTER "-${locked}" PROPERTIES TIMEOUT 300)
endfunction()

# A GoogleTest filter that takes every test of the suites the given files define.
function(corvel_suites_filter out)
  set(patterns "")
  foreach(source ${ARGN})
    file(STRINGS ${source} lines REGEX "^TEST(_F|_P)?\\(")
    foreach(line ${lines})
      string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${line}")
      list(APPEND patterns "${suite}.*" "*/${suite}.*")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES patterns)
  list(JOIN patterns ":" filter)
  set(${out} "${filter}" PARENT_SCOPE)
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
  corvel_unity(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${library} benchmark::benchmark_main)
  corvel_allocator(${name})
  target_compile_definitions(${name} PRIVATE CORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
