# The browser build (emscripten): the game over platform/web, with libpng and
# zlib built from Debian's sources (scripts/fetch-web-libs.sh) so that shots
# are the same files as on the desktop. Output in the build directory:
# index.html, index.js, index.wasm, index.data (the game's data, preloaded),
# plus a node build of the level checker for the bit-exactness test.
enable_language(C)

set(BEAMSET_DATA_DIR "" CACHE PATH "the game's data made by the desktop build (build/data)")
if(NOT EXISTS "${BEAMSET_DATA_DIR}/Wad.dat")
    message(FATAL_ERROR "BEAMSET_DATA_DIR must name the desktop build's data directory (it has no Wad.dat)")
endif()

set(WEB_LIBS ${CMAKE_BINARY_DIR}/third_party)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch-web-libs.sh ${WEB_LIBS} RESULT_VARIABLE fetched)
if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "the sources of zlib and libpng could not be fetched")
endif()

set(ZLIB_DIR ${WEB_LIBS}/zlib)
add_library(web_zlib STATIC
    ${ZLIB_DIR}/adler32.c ${ZLIB_DIR}/compress.c ${ZLIB_DIR}/crc32.c ${ZLIB_DIR}/deflate.c
    ${ZLIB_DIR}/inffast.c ${ZLIB_DIR}/inflate.c ${ZLIB_DIR}/inftrees.c ${ZLIB_DIR}/trees.c
    ${ZLIB_DIR}/uncompr.c ${ZLIB_DIR}/zutil.c)
target_include_directories(web_zlib PUBLIC ${ZLIB_DIR})
target_compile_options(web_zlib PRIVATE -O2 -w)

set(PNG_DIR ${WEB_LIBS}/libpng)
add_library(web_png STATIC
    ${PNG_DIR}/png.c ${PNG_DIR}/pngerror.c ${PNG_DIR}/pngget.c ${PNG_DIR}/pngmem.c ${PNG_DIR}/pngpread.c
    ${PNG_DIR}/pngread.c ${PNG_DIR}/pngrio.c ${PNG_DIR}/pngrtran.c ${PNG_DIR}/pngrutil.c ${PNG_DIR}/pngset.c
    ${PNG_DIR}/pngtrans.c ${PNG_DIR}/pngwio.c ${PNG_DIR}/pngwrite.c ${PNG_DIR}/pngwtran.c ${PNG_DIR}/pngwutil.c)
target_include_directories(web_png PUBLIC ${PNG_DIR})
target_compile_options(web_png PRIVATE -O2 -w)
target_link_libraries(web_png PUBLIC web_zlib)

add_library(beamset_game STATIC ${GAME_SOURCES} ${PLATFORM_COMMON_SOURCES})
target_include_directories(beamset_game PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(beamset_game PRIVATE -fno-exceptions)
target_link_libraries(beamset_game PUBLIC web_png)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS platform/web/*.cpp)
add_executable(beamset game/WebMain.cpp ${WEB_SOURCES})
target_link_libraries(beamset PRIVATE beamset_game)
set_target_properties(beamset PROPERTIES OUTPUT_NAME index SUFFIX .html)
set(WEB_PAGE_FILES ${CMAKE_SOURCE_DIR}/platform/web/shell.html ${CMAKE_SOURCE_DIR}/platform/web/page.js)
set(WEB_JS_LIBRARIES ${CMAKE_SOURCE_DIR}/platform/web/audio.js)
set(WEB_LINK_OPTIONS
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sINITIAL_MEMORY=33554432 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=FS
    -sMINIFY_HTML=0
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/platform/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/page.js")
foreach(library ${WEB_JS_LIBRARIES})
    list(APPEND WEB_LINK_OPTIONS "SHELL:--js-library ${library}")
    list(APPEND WEB_PAGE_FILES ${library})
endforeach()
foreach(file Wad.dat Bridges.exp Towers.exp Suspension.exp)
    list(APPEND WEB_LINK_OPTIONS "SHELL:--preload-file ${BEAMSET_DATA_DIR}/${file}@/data/${file}")
    list(APPEND WEB_PAGE_FILES ${BEAMSET_DATA_DIR}/${file})
endforeach()
target_link_options(beamset PRIVATE ${WEB_LINK_OPTIONS})
set_target_properties(beamset PROPERTIES LINK_DEPENDS "${WEB_PAGE_FILES}")

# The title module rendered once for the page (music-<hash>.ogg beside it);
# the script returns at once when the renderings are up to date.
add_custom_target(music ALL
    COMMAND ${CMAKE_COMMAND} -E env BEAMSET_TOOLS=${BEAMSET_DATA_DIR}/../beamset-tools
            ${CMAKE_SOURCE_DIR}/scripts/render-web-music.sh ${BEAMSET_DATA_DIR} ${CMAKE_BINARY_DIR}
    VERBATIM)
# Payloads of the game heap are 8-byte aligned: -O2 as on the desktop, and no
# debug information in what the page transfers.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# The level checker for node (verify-web.js, the module inside it), reading
# the host's files directly.
add_executable(verify-web tools/web/VerifyMain.cpp tools/levels/VerifyTool.cpp tools/WantsHelp.cpp
               platform/headless/HeadlessBackend.cpp)
target_link_libraries(verify-web PRIVATE beamset_game)
set_target_properties(verify-web PROPERTIES SUFFIX .js)
target_link_options(verify-web PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sSINGLE_FILE=1
                    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432)

# The jump benchmark for node (run-jump-bench.js), reading the host's files
# directly; make bench builds and runs it and puts its medians in the summary
# table beside the desktop's. Not part of the page's build.
add_executable(run-jump-bench EXCLUDE_FROM_ALL bench/web/RunJumpMain.cpp bench/RunJumps.cpp)
target_link_libraries(run-jump-bench PRIVATE beamset_game)
set_target_properties(run-jump-bench PROPERTIES SUFFIX .js)
target_link_options(run-jump-bench PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sSINGLE_FILE=1
                    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432)
