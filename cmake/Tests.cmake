# The test binary, the benchmarks and the tests that run the game and its tools.
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(cmake/TestGroups.cmake)

enable_testing()
file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
# The browser harnesses under tests/web are built by emscripten, not here.
list(FILTER TEST_SOURCES EXCLUDE REGEX ".*/tests/web/.*")
# The fuzz bodies run in the tests on the inputs the fuzzers once broke.
file(GLOB FUZZ_BODY_SOURCES CONFIGURE_DEPENDS fuzz/*.cpp)
list(FILTER FUZZ_BODY_SOURCES EXCLUDE REGEX ".*/fuzz/FuzzMain\\.cpp$")
add_executable(beamset_tests ${TEST_SOURCES} ${FUZZ_BODY_SOURCES})
target_link_libraries(beamset_tests PRIVATE beamset_headless beamset_sdl beamset_game GTest::gtest_main GTest::gtest SDL2_mixer::SDL2_mixer SDL2::SDL2)
target_compile_definitions(beamset_tests PRIVATE
    BEAMSET_BINARY_DIR="${CMAKE_BINARY_DIR}" BEAMSET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The end-to-end tests run the game binary itself.
add_dependencies(beamset_tests beamset beamset-tools)
include(GoogleTest)
gtest_discover_tests(beamset_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
label_discovered_tests(beamset_tests)

file(GLOB_RECURSE BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
# bench/web holds the mains of the WebAssembly benchmarks (cmake/Web.cmake).
list(FILTER BENCH_SOURCES EXCLUDE REGEX ".*/bench/web/.*")
add_executable(beamset_bench ${BENCH_SOURCES} tests/BtmReferenceEncoder.cpp)
# bench/BenchMain.cpp is the main: Google Benchmark's report, then one summary table.
target_link_libraries(beamset_bench PRIVATE beamset_headless beamset_game benchmark::benchmark)
target_include_directories(beamset_bench PRIVATE ${CMAKE_SOURCE_DIR})

# The browser audio device in headless Chromium, when emscripten and Chromium are there.
find_program(EMXX em++)
if(EMXX AND EXISTS /usr/bin/chromium)
    add_test(NAME Web.Audio COMMAND ${CMAKE_SOURCE_DIR}/tests/web/audio/run.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(Web.Audio PROPERTIES ENVIRONMENT "NODE_PATH=/usr/share/nodejs" TIMEOUT 600)
    label_tests(web Web.Audio)
endif()

# Levels played in turn in one process, the game's heap checked between them;
# a shortened form of `beamset-tools soak` (the full one is in docs/TESTING.md).
add_test(NAME Soak.LevelsInTurnLeaveTheHeapAsTheyFoundIt
    COMMAND beamset-tools soak --data ${CMAKE_BINARY_DIR}/data --reference ${CMAKE_BINARY_DIR}/content/reference
            --levels 3 --test-frames 150)
set_tests_properties(Soak.LevelsInTurnLeaveTheHeapAsTheyFoundIt PROPERTIES TIMEOUT 600)
label_tests(soak Soak.LevelsInTurnLeaveTheHeapAsTheyFoundIt)

# Every folder includes only itself and the layers below it (CONTRIBUTING.md).
add_test(NAME Layers.IncludesRunDownward COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-layers.sh)
label_tests(scripts Layers.IncludesRunDownward)

# The package installer against a stand-in system: what each purpose asks for,
# and its refusals without root or sudo and for a package the archive lacks.
add_test(NAME InstallDeps.AsksForWhatIsMissingAndRefusesClearly COMMAND ${CMAKE_SOURCE_DIR}/tests/install-deps-test.sh)
label_tests(scripts InstallDeps.AsksForWhatIsMissingAndRefusesClearly)

