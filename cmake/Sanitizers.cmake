# GGT_SANITIZE takes a comma-separated list such as "address,undefined". Every report is fatal
# (-fno-sanitize-recover=all), so a test that triggers one fails instead of printing and passing.
set(GGT_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")

add_library(ggt_sanitizers INTERFACE)
if(GGT_SANITIZE)
    target_compile_options(ggt_sanitizers INTERFACE
        -fsanitize=${GGT_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(ggt_sanitizers INTERFACE -fsanitize=${GGT_SANITIZE})
endif()
