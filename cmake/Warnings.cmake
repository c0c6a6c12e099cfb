# Warnings for our own code only, as an interface target: Qt's headers come in as system
# headers and stay quiet. The test command turns them into errors with
# CMAKE_COMPILE_WARNING_AS_ERROR, so a warning never lands.
add_library(ggt_warnings INTERFACE)
target_compile_options(ggt_warnings INTERFACE
    -Wall
    -Wextra
    -Wpedantic
    -Wshadow
    -Wnon-virtual-dtor
    -Wold-style-cast
    -Wcast-align
    -Woverloaded-virtual
    -Wnull-dereference
    -Wimplicit-fallthrough
    -Wformat=2)
