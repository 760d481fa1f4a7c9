# Shared helpers for the client's targets: warnings for our own code, sanitizers, tests.

if(CLIENT_SANITIZE)
  string(REPLACE ";" "," _client_san "${CLIENT_SANITIZE}")
  add_compile_options(-fsanitize=${_client_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_client_san})
  if("thread" IN_LIST CLIENT_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # TSan does not model standalone fences; Asio's use of them draws one warning per file.
    add_compile_options(-Wno-tsan)
  endif()
  if("undefined" IN_LIST CLIENT_SANITIZE
     AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 15)
    # clang 14 cannot emit the function-type check for some coroutines ("Cannot represent a
    # difference across sections"); every other UB check stays on.
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

# client_collect(AGGREGATE TARGET) : makes AGGREGATE (a target that builds nothing itself) depend
# on TARGET. The tsan and fuzz build presets build only their aggregate, not the whole tree.
function(client_collect aggregate target)
  if(NOT TARGET ${aggregate})
    add_custom_target(${aggregate})
  endif()
  add_dependencies(${aggregate} ${target})
endfunction()

# Warnings on for code we write; generated and third-party code is left alone.
function(client_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()

# Precompiled headers: most of a translation unit's compile time is spent in the standard
# library, glm, nlohmann/json, the generated wire schemas and the test framework, parsed again in
# every file. Each library and test program parses them once instead. A target that reaches the
# wire schemas (its own DEPS or theirs, marked CLIENT_USES_PROTOCOL) takes their headers too.
option(CLIENT_PCH "Precompile the widely used headers of each library and test program" ON)
set(_client_pch_common
  <algorithm> <any> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <deque> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional>
  <set> <span> <sstream> <stdexcept> <string> <string_view> <type_traits> <typeindex>
  <unordered_map> <utility> <vector> <glm/glm.hpp> <nlohmann/json.hpp>)
set(_client_pch_protocol [["enum.pb.h"]] [["common.pb.h"]] [["csprotocol.pb.h"]] [["res.pb.h"]])
set(_client_pch_tests <gtest/gtest.h> <gmock/gmock.h>)

# client_uses_protocol(OUT DEPS...) : OUT is TRUE when one of DEPS is the wire-schema library or a
# library built on it.
function(client_uses_protocol out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(dep IN LISTS ARGN)
    if(dep STREQUAL "protocol")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${dep})
      get_target_property(uses ${dep} CLIENT_USES_PROTOCOL)
      if(uses)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# client_pch(TARGET USES_PROTOCOL [TESTS]) : the target's precompiled headers.
function(client_pch target uses_protocol)
  if(NOT CLIENT_PCH)
    return()
  endif()
  set(headers ${_client_pch_common})
  if(uses_protocol)
    list(APPEND headers ${_client_pch_protocol})
  endif()
  if("TESTS" IN_LIST ARGN)
    list(APPEND headers ${_client_pch_tests})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# client_library(NAME SOURCES ... [DEPS ...]) : one static library per layer.
function(client_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  client_warnings(${name})
  client_uses_protocol(uses ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES CLIENT_USES_PROTOCOL ${uses})
  # The schema library's own sources are mostly the generated code, which includes its headers.
  if(NOT name STREQUAL "protocol")
    client_pch(${name} ${uses})
  endif()
endfunction()

# client_tests(TARGET SOURCES ... [DEPS ...] [LABELS ...]) : the one test executable of a target,
# named <target>_tests, registered with CTest test by test.
function(client_tests target)
  if(NOT CLIENT_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()  # a folder that has no tests yet must not break the configure of the tree
  endif()
  set(exe ${target}_tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${target} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE CLIENT_CONTENT_DIR="${CLIENT_CONTENT_DIR}")
  client_warnings(${exe})
  client_uses_protocol(uses ${target} ${ARG_DEPS})
  client_pch(${exe} ${uses} TESTS)
  # Discovered tests take one label (their properties cannot carry a list): the target's name with
  # any extra labels joined by ':' ("containers:tsan"); ctest -L matches by regular expression.
  string(JOIN ":" labels ${target} ${ARG_LABELS})
  # The test programs the ThreadSanitizer run executes (label "tsan") are what its preset builds.
  if("tsan" IN_LIST ARG_LABELS)
    client_collect(tsan_tests ${exe})
  endif()
  # Tests run in the build folder: content read by relative default (the sprite library, the
  # default provider) is found through CLIENT_CONTENT_DIR, as from the source folder.
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${labels}" TIMEOUT 300
                       ENVIRONMENT "CLIENT_CONTENT_DIR=${CLIENT_CONTENT_DIR}")
endfunction()

# client_benchmark(NAME SOURCES ... [DEPS ...]) : a Google Benchmark program in bench/.
function(client_benchmark name)
  if(NOT CLIENT_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE CLIENT_CONTENT_DIR="${CLIENT_CONTENT_DIR}")
  client_warnings(${name})
endfunction()

# client_fuzzer(NAME SOURCES ... [DEPS ...] [RUNS n]) : a libFuzzer target, run by CTest for a
# fixed number of iterations so CI exercises it deterministically (-seed=1).
function(client_fuzzer name)
  if(NOT CLIENT_BUILD_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "RUNS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 200000)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  client_warnings(${name})
  client_collect(fuzz_targets ${name})
  # Seeds kept in the repository (fuzz/<layer>/corpus/<name>/) start the run; what the run finds is
  # written to a folder of the build, never into the source tree.
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set(found ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
  file(MAKE_DIRECTORY ${found})
  set(dirs ${found})
  if(IS_DIRECTORY ${seeds})
    list(APPEND dirs ${seeds})
  endif()
  add_test(NAME ${name} COMMAND ${name} -runs=${ARG_RUNS} -seed=1 -max_len=65536 ${dirs})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 900)
endfunction()

# client_glob_sources(SOURCES_VAR TESTS_VAR [RECURSE]) : the folder's *.cpp split into library
# sources and *_test.cpp tests, re-globbed at build time so that new files are picked up.
function(client_glob_sources sources_var tests_var)
  if("RECURSE" IN_LIST ARGN)
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  endif()
  set(tests ${all})
  list(FILTER all EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  set(${sources_var} ${all} PARENT_SCOPE)
  set(${tests_var} ${tests} PARENT_SCOPE)
endfunction()

# client_add_subfolders() : adds every direct subfolder that has a CMakeLists.txt (bench/, fuzz/
# keep one subfolder per layer).
function(client_add_subfolders)
  file(GLOB subs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(sub IN LISTS subs)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endfunction()
