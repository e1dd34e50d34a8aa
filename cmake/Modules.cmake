# A module is one folder: its *.cpp (but *_test.cpp) form an object library, its *_test.cpp
# form the module's test executable. Object libraries keep every translation unit (and so
# every self-registering type) in whatever links them.
#
#   nmt_module(engine_scene DEPS engine_platform LIBS fmt::fmt)
#
# NEEDS_GAME: the module's tests run the executable (found at NMT_GAME_EXE), so it is built
# before them, and the module is never part of the executable (NMT_GAME_MODULES lists the
# modules that may be). The end-to-end kit (e2e/) is such a module: tests that run the game
# name it in DEPS.
function(nmt_module name)
  cmake_parse_arguments(M "NEEDS_GAME" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A subfolder with a CMakeLists.txt of its own is another module.
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file IN LISTS nested)
    get_filename_component(nested_dir ${list_file} DIRECTORY)
    list(FILTER all_sources EXCLUDE REGEX "^${nested_dir}/")
  endforeach()
  set(sources "")
  set(tests "")
  foreach(f IN LISTS all_sources)
    if(f MATCHES "/testing/")
      # test support: see below
    elseif(f MATCHES "_test\\.cpp$")
      list(APPEND tests ${f})
    else()
      list(APPEND sources ${f})
    endif()
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "")
    set(sources ${stub})
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PUBLIC NMT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             NMT_GAME_EXE="${CMAKE_BINARY_DIR}/nmt-game")
  target_link_libraries(${name} PUBLIC ${M_DEPS} ${M_LIBS})
  set_property(GLOBAL APPEND PROPERTY NMT_MODULES ${name})
  set_property(GLOBAL PROPERTY NMT_DEPS_${name} ${M_DEPS})
  set_property(GLOBAL PROPERTY NMT_TESTS_${name} ${tests})
  set_property(GLOBAL PROPERTY NMT_NEEDS_GAME_${name} ${M_NEEDS_GAME})
  if(NOT M_NEEDS_GAME)
    set_property(GLOBAL APPEND PROPERTY NMT_GAME_MODULES ${name})
  endif()
  # Test-support sources (a folder named testing/) go into a separate object library.
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/*.cpp)
  list(FILTER support EXCLUDE REGEX "_test\\.cpp$")
  if(support)
    add_library(${name}_testing OBJECT ${support})
    target_link_libraries(${name}_testing PUBLIC ${name} GTest::gtest)
    set_property(GLOBAL PROPERTY NMT_SUPPORT_${name} ${name}_testing)
  endif()
endfunction()

# The module and everything it depends on, each once, dependencies first.
function(nmt_module_closure out)
  set(result "")
  set(stack ${ARGN})
  while(stack)
    list(POP_FRONT stack m)
    if(NOT m IN_LIST result)
      list(APPEND result ${m})
      get_property(deps GLOBAL PROPERTY NMT_DEPS_${m})
      list(APPEND stack ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links a target with the modules named and all they need (objects included directly).
function(nmt_link_modules target)
  nmt_module_closure(mods ${ARGN})
  foreach(m IN LISTS mods)
    target_link_libraries(${target} PRIVATE ${m})
    get_property(support GLOBAL PROPERTY NMT_SUPPORT_${m})
    if(support AND NOT target MATCHES "^nmt-game$")
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE" AND target MATCHES "_tests$")
        target_link_libraries(${target} PRIVATE ${support})
      endif()
    endif()
  endforeach()
endfunction()

function(nmt_add_module_tests)
  get_property(mods GLOBAL PROPERTY NMT_MODULES)
  foreach(m IN LISTS mods)
    get_property(tests GLOBAL PROPERTY NMT_TESTS_${m})
    if(tests)
      add_executable(${m}_tests ${tests})
      nmt_link_modules(${m}_tests ${m})
      target_link_libraries(${m}_tests PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
      get_property(needs_game GLOBAL PROPERTY NMT_NEEDS_GAME_${m})
      if(needs_game)
        add_dependencies(${m}_tests nmt-game)
      endif()
      gtest_discover_tests(${m}_tests DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        PROPERTIES ENVIRONMENT "NMT_ASSETS=${CMAKE_SOURCE_DIR}/assets")
    endif()
  endforeach()
endfunction()

# A benchmark: bench/<name>.cpp becomes bench_<name>, linked with the modules it measures.
function(nmt_benchmark name)
  add_executable(bench_${name} ${CMAKE_SOURCE_DIR}/bench/${name}.cpp)
  nmt_link_modules(bench_${name} ${ARGN})
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
endfunction()

# A fuzz target (NMT_FUZZ builds): fuzz/<name>.cpp and the shared fuzz/support.cpp become
# fuzz_<name>, a libFuzzer program linked with the modules it reads. Its seeds are in
# fuzz/corpus/<name>/; tools/fuzz.sh runs every target listed in fuzzers.txt of the build.
function(nmt_fuzzer name)
  add_executable(fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp ${CMAKE_SOURCE_DIR}/fuzz/support.cpp)
  nmt_link_modules(fuzz_${name} engine_scene engine_render engine_world ${ARGN})  # support.cpp's needs
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz fuzz_${name})
  file(APPEND ${CMAKE_BINARY_DIR}/fuzzers.txt "${name}\n")
endfunction()
