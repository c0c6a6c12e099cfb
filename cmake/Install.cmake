# Where `cmake --install` and the Debian package put things: the program in bin, and what a
# desktop needs to offer it in its menu (desktop entry, icon, AppStream metadata), a manual
# page and the copyright and changelog. All of them are named by one application ID.
include(GNUInstallDirs)

# Directories as Debian wants them, whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS ggt RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# A stripped install (cpack, cmake --install --strip) also drops the compilers' version strings,
# as Debian's own packages do.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ggt\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")

add_subdirectory(packaging)

# Uninstalling without the package: `cmake -P build/uninstall.cmake` (or `make uninstall`)
# removes what `cmake --install` of this build put in place and the folders it made. Its list is
# our own: install_manifest.txt holds the last install of any kind, also a staged one (DESTDIR,
# the package's), by the paths its files would have on this machine.
install(CODE "
    if(NOT DEFINED GGT_INSTALL_RECORD)
        set(GGT_INSTALL_RECORD \"${CMAKE_BINARY_DIR}/install_record.txt\")
    endif()")
install(CODE [[
    if("$ENV{DESTDIR}" STREQUAL "")
        list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" installed)
        file(APPEND "${GGT_INSTALL_RECORD}" "${installed}\n")
    endif()]])
configure_file("${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake.in" uninstall.cmake @ONLY)
