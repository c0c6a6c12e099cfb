# The Windows downloads (make windows-package): ggt-<version>-win32.zip, the stripped ggt.exe
# with its licence texts, and ggt-<version>-setup.exe, which installs them
# (packaging/windows/ggt.nsi). Built again from the same commit they are byte-for-byte the same:
# the executable's header and the archive's entries are dated by the commit, not the clock.

# The date every download is stamped with, seconds since 1970 UTC: SOURCE_DATE_EPOCH when the
# builder sets it, else the checked-out commit's date.
set(GGT_SOURCE_DATE_EPOCH "" CACHE STRING
    "Date stamped into ggt.exe and the downloads (default: SOURCE_DATE_EPOCH, else the commit's)")
if(NOT GGT_SOURCE_DATE_EPOCH STREQUAL "")
    set(GGT_EPOCH "${GGT_SOURCE_DATE_EPOCH}")
elseif(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(GGT_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    execute_process(COMMAND git -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
        OUTPUT_VARIABLE GGT_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE git_status ERROR_QUIET)
    if(NOT git_status EQUAL 0 OR GGT_EPOCH STREQUAL "")
        # No history (a source archive): the oldest date a zip can hold.
        set(GGT_EPOCH 315532800)
    endif()
endif()
if(NOT GGT_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "GGT_SOURCE_DATE_EPOCH must be seconds since 1970, not '${GGT_EPOCH}'")
endif()

# GNU ld dates a PE header by SOURCE_DATE_EPOCH when it is set. As part of the link command
# the date also relinks the program when it changes.
set_property(TARGET ggt PROPERTY CXX_LINKER_LAUNCHER
    "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${GGT_EPOCH}")

set(GGT_WINDOWS_STAGE "${CMAKE_BINARY_DIR}/windows-package")
set(GGT_WINDOWS_EXE "${GGT_WINDOWS_STAGE}/ggt.exe")
set(GGT_WINDOWS_ZIP "${CMAKE_BINARY_DIR}/ggt-${PROJECT_VERSION}-win32.zip")
# The licence texts with Windows line endings, so that every editor there shows their lines.
set(GGT_LICENSE "${GGT_WINDOWS_STAGE}/LICENSE.txt")
set(GGT_THIRD_PARTY "${GGT_WINDOWS_STAGE}/THIRD-PARTY.txt")
# Copied as they are otherwise (configure_file would fill in any @NAME@ in them); an edit of a
# source configures again.
function(ggt_copy_crlf source target)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    file(READ "${source}" content)
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    set(old_content "")
    if(EXISTS "${target}")
        file(READ "${target}" old_content)
    endif()
    if(NOT content STREQUAL old_content)
        file(WRITE "${target}" "${content}")
    endif()
endfunction()
ggt_copy_crlf("${PROJECT_SOURCE_DIR}/LICENSE" "${GGT_LICENSE}")
ggt_copy_crlf("${PROJECT_SOURCE_DIR}/packaging/windows/THIRD-PARTY.txt" "${GGT_THIRD_PARTY}")

# What users get is stripped: the symbols and debug sections are 90 % of the build's file.
# strip writes the PE header anew, with the clock's date unless SOURCE_DATE_EPOCH says.
add_custom_command(OUTPUT "${GGT_WINDOWS_EXE}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${GGT_WINDOWS_STAGE}"
    COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${GGT_EPOCH}"
            "${CMAKE_STRIP}" --strip-all -o "${GGT_WINDOWS_EXE}" "$<TARGET_FILE:ggt>"
    DEPENDS ggt
    COMMENT "Stripping ggt.exe for the downloads" VERBATIM)

set(make_zip "${PROJECT_SOURCE_DIR}/packaging/windows/make-zip.py")
add_custom_command(OUTPUT "${GGT_WINDOWS_ZIP}"
    COMMAND /usr/bin/python3 "${make_zip}" "${GGT_EPOCH}" "${GGT_WINDOWS_ZIP}"
            "ggt.exe=${GGT_WINDOWS_EXE}" "LICENSE.txt=${GGT_LICENSE}"
            "THIRD-PARTY.txt=${GGT_THIRD_PARTY}"
    DEPENDS "${make_zip}" "${GGT_WINDOWS_EXE}" "${GGT_LICENSE}" "${GGT_THIRD_PARTY}"
    COMMENT "Writing ggt-${PROJECT_VERSION}-win32.zip" VERBATIM)
add_custom_target(windows_zip ALL DEPENDS "${GGT_WINDOWS_ZIP}")

# The installer, from our own NSIS script: one shortcut, one registry key, German only.
# CPack's NSIS generator would write more than that: its template (CMake 3.25) adds a second
# key, Software\<vendor>\<name>, and values of its own to the uninstall key, pages to choose a
# Start-menu folder and to change PATH, and a choice of 60 languages with English first; it
# has no quiet uninstall command and no estimated size. Ours is the 90 lines we need.
find_program(GGT_MAKENSIS makensis)
if(NOT GGT_MAKENSIS)
    message(FATAL_ERROR "makensis not found: install the Debian package nsis "
                        "(scripts/install-deps windows does).")
endif()
set(GGT_WINDOWS_SETUP "${CMAKE_BINARY_DIR}/ggt-${PROJECT_VERSION}-setup.exe")
set(ggt_nsi "${PROJECT_SOURCE_DIR}/packaging/windows/ggt.nsi")
set(ggt_ico "${CMAKE_BINARY_DIR}/app/ggt.ico")
add_custom_command(OUTPUT "${GGT_WINDOWS_SETUP}"
    COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${GGT_EPOCH}"
            "${GGT_MAKENSIS}" -V2 -INPUTCHARSET UTF8 "-DVERSION=${PROJECT_VERSION}"
            "-DSTAGE=${GGT_WINDOWS_STAGE}" "-DICON=${ggt_ico}" "-DOUTFILE=${GGT_WINDOWS_SETUP}"
            "${ggt_nsi}"
    DEPENDS "${ggt_nsi}" "${GGT_WINDOWS_EXE}" "${GGT_LICENSE}" "${GGT_THIRD_PARTY}" "${ggt_ico}"
    COMMENT "Writing ggt-${PROJECT_VERSION}-setup.exe" VERBATIM)
add_custom_target(windows_setup ALL DEPENDS "${GGT_WINDOWS_SETUP}")
