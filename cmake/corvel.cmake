# Every library keeps its sources in src/ (modules may split into sub-folders), its tests in
# tests/ (one *_test.cpp per module, all linked into one test program) and its benchmarks in bench/.

# A library's interface is its include/ folder; src/ holds its internals, seen only by the
# library itself, its tests and its benchmarks.
function(corvel_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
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

# Further arguments are extra test properties (for example RESOURCE_LOCK name).
function(corvel_tests name library)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  corvel_unity(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${library} GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    CORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CORVEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # A value-parameterised test is named by its name generator ("Files/Suite.Test/mechanics"),
  # without the printed value that CMake would otherwise append.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300 ${ARGN})
endfunction()

function(corvel_benchmarks name library)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  # Benchmarks measure the plain build; the sanitizer build has none.
  if(NOT sources OR NOT benchmark_FOUND OR CORVEL_SANITIZE)
    return()
  endif()
  add_executable(${name} ${sources})
  corvel_unity(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${library} benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE CORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
