# CTest labels: every test carries the label of its group, and the slow groups
# carry `slow` besides, so `ctest -LE slow` leaves them out and `ctest -L sim`
# runs one group. A test file joins a group here by its name without Test.cpp.
set(TEST_GROUP_base Heap Log Random Calendar)
set(TEST_GROUP_platform CommandLine DesktopHabits Framework HeadlessRun Script SingleInstance
    PlayerDirectory Record)
set(TEST_GROUP_files FileReader FileWriter WadArchive TextTable Text Options SavedGame
    StructureFile LanguageFiles)
set(TEST_GROUP_sound Sound Sounds Music)
set(TEST_GROUP_graphics Bitmap Blit BtmEncoder Font Polygon RectLine Surface Tga)
set(TEST_GROUP_sim FastStep MathTables Physics Stress Structure Train)
set(TEST_GROUP_ui ScreenManager Widget WidgetLook ListBox MessageBox)
set(TEST_GROUP_world World WorldObject TestRun Scenery ReferenceEndOrder Map LevelDrawing StructureDrawing LevelPacks TowerPacks
    Editing RunRewind RunExplanation)
set(TEST_GROUP_screens GameModeScreen InGameScreen IntroScreen LanguageScreen LevelSelectScreen
    MainMenu NameEntryScreen SlotsScreen TitleScreen ScreenSequence PlayLevel FrontEndFlow RunControls
    WrappedLines LabelOverlap Progress)
set(TEST_GROUP_game Game Shell StrokeVerdict Notice)
set(TEST_GROUP_tools ContactSheetTool ImageTools LevelsTool UnwadTool VerifyTool WadTool
    ArtSprites ArtUi DataPipeline)
set(TEST_GROUP_fuzz FuzzRegression)
# The slow groups: real audio recorded in real time, the real window under
# Xvfb, the page in Chromium, installing and packaging, the soak.
set(TEST_GROUP_audio AudioOutput MixHeadroom)
set(TEST_GROUP_window Window)
set(TEST_GROUP_web WebPage)
set(TEST_GROUP_install Install)
set(SLOW_TEST_GROUPS audio window web install soak)
# The groups of GoogleTest files; scripts and soak label the tests CTest runs directly.
set(TEST_GROUPS base platform files sound graphics sim ui world screens game tools fuzz
    audio window web install)

# CTest starts the slow tests first even before it has timed a run (a fresh
# build directory), so that no long test is left to run alone at the end.
set(SLOW_TEST_COST 100)
# Test files of the quick groups whose tests take seconds each: started
# first for the same reason, though they stay in the everyday run.
set(LONG_TEST_SUBJECTS StrokeVerdict ContactSheetTool)

# The labels of one group's tests given by name (tests that are not GoogleTest's).
function(label_tests group)
    if(group IN_LIST SLOW_TEST_GROUPS)
        set_tests_properties(${ARGN} PROPERTIES LABELS "${group};slow" COST ${SLOW_TEST_COST})
    else()
        set_tests_properties(${ARGN} PROPERTIES LABELS "${group}")
    endif()
endfunction()

# GoogleTest's tests are known only once the test binary has listed them: a
# script CTest reads after the discovered list labels them by their suite.
function(label_discovered_tests target)
    set(script "")
    foreach(group ${TEST_GROUPS})
        set(suites "")
        foreach(subject ${TEST_GROUP_${group}})
            set(source ${CMAKE_SOURCE_DIR}/tests/${subject}Test.cpp)
            if(NOT EXISTS ${source})
                message(FATAL_ERROR "cmake/TestGroups.cmake names ${subject}, but there is no ${source}")
            endif()
            file(STRINGS ${source} lines REGEX "^TEST(_F|_P)?\\(")
            foreach(line ${lines})
                string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${line}")
                list(APPEND suites ${suite})
            endforeach()
            set(grouped_${subject} 1)
        endforeach()
        if(NOT suites)
            continue()
        endif()
        list(REMOVE_DUPLICATES suites)
        list(JOIN suites "|" alternatives)
        set(labels ${group})
        set(cost "")
        if(group IN_LIST SLOW_TEST_GROUPS)
            list(APPEND labels slow)
            set(cost " COST ${SLOW_TEST_COST}")
        endif()
        string(APPEND script
            "foreach(test IN LISTS ${target}_TESTS)\n"
            "    if(test MATCHES \"^([A-Za-z0-9_]+/)?(${alternatives})\\\\.\")\n"
            "        set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${labels}\"${cost})\n"
            "    endif()\n"
            "endforeach()\n")
    endforeach()
    set(long_suites "")
    foreach(subject ${LONG_TEST_SUBJECTS})
        file(STRINGS ${CMAKE_SOURCE_DIR}/tests/${subject}Test.cpp lines REGEX "^TEST(_F|_P)?\\(")
        foreach(line ${lines})
            string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${line}")
            list(APPEND long_suites ${suite})
        endforeach()
    endforeach()
    if(long_suites)
        list(REMOVE_DUPLICATES long_suites)
        list(JOIN long_suites "|" alternatives)
        string(APPEND script
            "foreach(test IN LISTS ${target}_TESTS)\n"
            "    if(test MATCHES \"^([A-Za-z0-9_]+/)?(${alternatives})\\\\.\")\n"
            "        set_tests_properties(\"\${test}\" PROPERTIES COST ${SLOW_TEST_COST})\n"
            "    endif()\n"
            "endforeach()\n")
    endif()
    # A test file in no group is a mistake of this table, not a test without a label.
    file(GLOB sources ${CMAKE_SOURCE_DIR}/tests/*Test.cpp)
    foreach(source ${sources})
        get_filename_component(subject ${source} NAME_WE)
        string(REGEX REPLACE "Test$" "" subject ${subject})
        if(NOT grouped_${subject})
            message(FATAL_ERROR "tests/${subject}Test.cpp is in no test group: add it to cmake/TestGroups.cmake")
        endif()
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/${target}_labels.cmake "${script}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/${target}_labels.cmake)
endfunction()
