# ggt_add_qtest(NAME <name> SOURCES <files...> LIBRARIES <targets...> [LABELS <labels...>])
#
# One Qt Test executable, registered with CTest. Window-less platforms are the default: a test
# that needs a real X server starts its own (tests/support/with-xserver), so nothing here
# depends on the caller's DISPLAY.
function(ggt_add_qtest)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBRARIES} Qt6::Test ggt_defaults)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    # Qt takes its own texts' language from LANGUAGE before LC_ALL: unset, they are English
    # whatever the caller's desktop.
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        ENVIRONMENT_MODIFICATION "LANGUAGE=unset:"
        LABELS "${T_LABELS}"
        TIMEOUT ${T_TIMEOUT})
endfunction()

# ggt_add_gtest(NAME <name> SOURCES <files...> LIBRARIES <targets...> [LABELS <labels...>]
#               [TIMEOUT <seconds>])
#
# One GoogleTest executable, registered with CTest, for the code that every toolkit shares. On
# Linux it links Debian's GoogleTest; for Windows GoogleTest is built from Debian's sources in
# /usr/src/googletest with the cross compiler, and everything is linked statically, so Wine
# finds no MinGW DLL missing. CTest runs such a test under Wine (the toolchain file's
# CMAKE_CROSSCOMPILING_EMULATOR), in the build folder's own Wine prefix, which the test
# ggt_wine_prefix makes once per run. For the browser GoogleTest is built the same way with
# Emscripten, and the tests run under node.
if(CMAKE_CROSSCOMPILING)
    set(GGT_GOOGLETEST_SOURCE_DIR "/usr/src/googletest/googletest" CACHE PATH
        "GoogleTest's sources, built for the target")
    if(NOT EXISTS "${GGT_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
        message(FATAL_ERROR "GoogleTest's sources not found in ${GGT_GOOGLETEST_SOURCE_DIR}: "
                            "install the Debian package googletest (scripts/install-deps does).")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    # SYSTEM: its headers stay out of our warnings, as the installed ones do natively.
    add_subdirectory("${GGT_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest"
                     EXCLUDE_FROM_ALL SYSTEM)
    # Our warnings-as-errors are for our code; GoogleTest's own build keeps its own flags.
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    set(GGT_GTEST_MAIN gtest_main)
endif()
if(WIN32)
    set(GGT_WINE_PREFIX "${CMAKE_BINARY_DIR}/wineprefix")
    add_test(NAME ggt_wine_prefix
        COMMAND "${PROJECT_SOURCE_DIR}/tests/support/make-wineprefix" "${GGT_WINE_PREFIX}")
    set_tests_properties(ggt_wine_prefix PROPERTIES
        FIXTURES_SETUP wine LABELS wine TIMEOUT 120)
elseif(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest REQUIRED)
    set(GGT_GTEST_MAIN GTest::gtest_main)
endif()

function(ggt_add_gtest)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBRARIES} ${GGT_GTEST_MAIN} ggt_defaults)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT})
    if(EMSCRIPTEN)
        # The suites' tables outgrow the 16 MiB a module starts with.
        target_link_options(${T_NAME} PRIVATE -sALLOW_MEMORY_GROWTH=1)
    elseif(CMAKE_CROSSCOMPILING)
        target_link_options(${T_NAME} PRIVATE -static)
        set_tests_properties(${T_NAME} PROPERTIES
            ENVIRONMENT "WINEPREFIX=${GGT_WINE_PREFIX};WINEDEBUG=-all"
            FIXTURES_REQUIRED wine)
    endif()
endfunction()
