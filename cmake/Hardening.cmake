# The hardening a distribution builds its packages with: a read-only relocation table bound
# at start (relro, now), stack protector, and fortified libc calls. Fortify needs the
# optimiser and gets in AddressSanitizer's way, so Debug and sanitizer builds go without it.
add_library(ggt_hardening INTERFACE)
# WebAssembly has none of these to give: its code is not in its memory, and the browser checks
# every access against the module's bounds.
if(EMSCRIPTEN)
    return()
endif()
target_compile_options(ggt_hardening INTERFACE -fstack-protector-strong)
if(WIN32)
    # MinGW's stack protector and fortified calls live in libssp, which the driver links only
    # when told. The linker gives address randomisation and no-execute data by default.
    target_link_options(ggt_hardening INTERFACE -fstack-protector-strong)
else()
    target_link_options(ggt_hardening INTERFACE "LINKER:-z,relro,-z,now")
endif()
if(NOT GGT_SANITIZE)
    target_compile_options(ggt_hardening INTERFACE
        "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
