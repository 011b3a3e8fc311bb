# The fuzzers (libFuzzer, clang only): the game code and the headless backend
# built with AddressSanitizer and UndefinedBehaviorSanitizer plus coverage for
# the fuzzer, and one fuzzer per reader of outside data, build-fuzz/fuzz-<name>.
# Any undefined behaviour stops the run, so the fuzzer counts it as a crash.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BEAMSET_FUZZ needs clang (CXX=clang++-14)")
endif()
find_package(PNG REQUIRED)

set(FUZZ_SANITIZERS address,undefined)
add_compile_options(-fsanitize=fuzzer-no-link,${FUZZ_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)

# The pixel loops of the drawing primitives and the bodies' own checks read no
# outside data: comparison tracing there would only slow every input (most of
# a map input's time went to tracing FillRect's loop). They keep the
# sanitizers and the edge counters.
set(FUZZ_UNTRACED graphics/Blit.cpp graphics/Rect.cpp graphics/Line.cpp graphics/Polygon.cpp
    graphics/Font.cpp graphics/PixelBuffer.cpp graphics/Surface.cpp)
file(GLOB FUZZ_BODY_FILES CONFIGURE_DEPENDS fuzz/*.cpp)
set_source_files_properties(${FUZZ_UNTRACED} ${FUZZ_BODY_FILES} PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)

add_library(beamset_game STATIC ${GAME_SOURCES} ${PLATFORM_COMMON_SOURCES})
target_include_directories(beamset_game PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(beamset_game PRIVATE -fno-exceptions)
target_link_libraries(beamset_game PUBLIC PNG::PNG)

file(GLOB_RECURSE HEADLESS_SOURCES CONFIGURE_DEPENDS platform/headless/*.cpp)
add_library(beamset_headless STATIC ${HEADLESS_SOURCES})
target_link_libraries(beamset_headless PUBLIC beamset_game PNG::PNG)

# The bodies are the same files the test binary runs on the regression inputs.
file(GLOB FUZZ_BODY_SOURCES CONFIGURE_DEPENDS fuzz/*.cpp)
list(FILTER FUZZ_BODY_SOURCES EXCLUDE REGEX ".*/fuzz/FuzzMain\\.cpp$")
add_library(beamset_fuzz_bodies STATIC ${FUZZ_BODY_SOURCES})
target_link_libraries(beamset_fuzz_bodies PUBLIC beamset_headless beamset_game)

set(BEAMSET_FUZZERS btm:FuzzBtm tga:FuzzTga wad:FuzzWad text:FuzzText map:FuzzMap
    structure:FuzzStructure savedgame:FuzzSavedGame options:FuzzOptions script:FuzzScript)
foreach(entry ${BEAMSET_FUZZERS})
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 name)
    list(GET parts 1 body)
    add_executable(fuzz-${name} fuzz/FuzzMain.cpp)
    target_compile_definitions(fuzz-${name} PRIVATE BEAMSET_FUZZ_TARGET=${body})
    target_link_libraries(fuzz-${name} PRIVATE beamset_fuzz_bodies beamset_headless beamset_game)
    target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer,${FUZZ_SANITIZERS})
endforeach()
