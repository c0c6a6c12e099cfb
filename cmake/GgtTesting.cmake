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
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        LABELS "${T_LABELS}"
        TIMEOUT ${T_TIMEOUT})
endfunction()
