# The browser build's site, in ${CMAKE_BINARY_DIR}/site: the page (index.html), the program as
# script and module (ggt.js, ggt.wasm), the window's font subset to the characters it shows,
# the icon at the sizes browsers ask for, the web app manifest, the service worker that starts
# it offline, and the notices. Every file is static: the folder can go on any web host.
set(GGT_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(GGT_WEB_SOURCE_DIR "${PROJECT_SOURCE_DIR}/app/web")

set_target_properties(ggt PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${GGT_SITE_DIR}")
# No file system, the small allocator, the browser's text decoder, nothing evaluated from
# strings, of the Module object only what the page sets (app/web/index.html.in, WebEvents.js).
# The runtime really exits when the program ends: its status is the page's to read. The
# program needs little memory: 1 MiB to start with (Emscripten's default is 16), 64 KiB of it
# stack (the recursion is at most 47 deep), growing should it ever need more.
target_link_options(ggt PRIVATE
    -sENVIRONMENT=web -sFILESYSTEM=0 -sMALLOC=emmalloc -sTEXTDECODER=2 -sDYNAMIC_EXECUTION=0
    -sEXIT_RUNTIME=1 -sSUPPORT_ERRNO=0 "-sINCOMING_MODULE_JS_API=[onExit,thisProgram]"
    -sINITIAL_MEMORY=1MB -sTOTAL_STACK=64KB -sALLOW_MEMORY_GROWTH=1)

find_program(GGT_RSVG_CONVERT rsvg-convert NO_CMAKE_FIND_ROOT_PATH)
find_file(GGT_TAHOMA_FONT tahoma.ttf PATHS /usr/share/wine/fonts NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT GGT_RSVG_CONVERT OR NOT GGT_TAHOMA_FONT)
    message(FATAL_ERROR "The site needs rsvg-convert and tahoma.ttf: install the Debian "
                        "packages librsvg2-bin and fonts-wine (scripts/install-deps web does).")
endif()

# Tahoma, as the desktop build carries it, cut down to printable ASCII (what can be typed) and
# the characters of the window's texts, which the sources that hold them list, with the line
# metrics a label is measured in on the desktop; WOFF 2 (app/web/make-font.py, on fontTools:
# Debian's python3-fonttools, with python3-brotli for WOFF 2).
set(font "${GGT_SITE_DIR}/tahoma.woff2")
set(texts "${PROJECT_SOURCE_DIR}/ui/Unit1.cpp" "${PROJECT_SOURCE_DIR}/core/GreatestCommonDivisor.cpp"
          "${PROJECT_SOURCE_DIR}/widgets/ApplicationText.cpp"
          "${PROJECT_SOURCE_DIR}/widgets/web/WebForm.cpp" "${GGT_WEB_SOURCE_DIR}/index.html.in")
add_custom_command(OUTPUT "${font}"
    COMMAND /usr/bin/python3 "${GGT_WEB_SOURCE_DIR}/make-font.py" "${GGT_TAHOMA_FONT}" "${font}"
            ${texts}
    DEPENDS "${GGT_WEB_SOURCE_DIR}/make-font.py" ${texts} "${GGT_TAHOMA_FONT}"
    COMMENT "Subsetting the Tahoma face for the site" VERBATIM)

set(icons "${GGT_SITE_DIR}/icon.svg")
add_custom_command(OUTPUT "${GGT_SITE_DIR}/icon.svg"
    COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/app/resources/ggt.svg"
            "${GGT_SITE_DIR}/icon.svg"
    DEPENDS "${PROJECT_SOURCE_DIR}/app/resources/ggt.svg" VERBATIM)
# Chromium installs a page whose manifest has an icon of 192 and one of 512 pixels.
foreach(size IN ITEMS 192 512)
    add_custom_command(OUTPUT "${GGT_SITE_DIR}/icon-${size}.png"
        COMMAND "${GGT_RSVG_CONVERT}" --width ${size} --height ${size} --format png
                --output "${GGT_SITE_DIR}/icon-${size}.png" "${PROJECT_SOURCE_DIR}/app/resources/ggt.svg"
        DEPENDS "${PROJECT_SOURCE_DIR}/app/resources/ggt.svg"
        COMMENT "Rendering the site's icon at ${size} px" VERBATIM)
    list(APPEND icons "${GGT_SITE_DIR}/icon-${size}.png")
endforeach()

# The title by the title rule, from the program file's name, as the page finds it at run time.
set(GGT_WEB_TITLE "ggt")
# The page and the service worker go out without their comments, which are for whoever works
# on them: block comments, and lines that are a line comment and nothing else (a "//" within a
# line may be an address's).
function(ggt_site_file_without_comments source destination)
    get_filename_component(name "${destination}" NAME)
    configure_file("${source}" "${CMAKE_CURRENT_BINARY_DIR}/site-sources/${name}.in" @ONLY)
    file(READ "${CMAKE_CURRENT_BINARY_DIR}/site-sources/${name}.in" text)
    string(REGEX REPLACE "/\\*[^*]*\\*+([^/*][^*]*\\*+)*/" "" text "${text}")
    string(REGEX REPLACE "^[ \t]*//[^\n]*\n" "" text "${text}")
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
    file(WRITE "${destination}" "${text}")
endfunction()
# The page carries the toolkit's style sheet in itself, for a window drawn with its first paint.
get_target_property(style_sheet ggt_widgets GGT_STYLE_SHEET)
file(READ "${style_sheet}" GGT_WEB_STYLE)
# The page is written once the program is built, with the window's first picture drawn by it.
set(page "${CMAKE_CURRENT_BINARY_DIR}/site-sources/index.html")
ggt_site_file_without_comments("${GGT_WEB_SOURCE_DIR}/index.html.in" "${page}")
# The service worker names the version of the files it keeps, once they are built.
set(worker "${CMAKE_CURRENT_BINARY_DIR}/site-sources/sw-unstamped.js")
ggt_site_file_without_comments("${GGT_WEB_SOURCE_DIR}/sw.js" "${worker}")
configure_file("${GGT_WEB_SOURCE_DIR}/manifest.webmanifest.in"
               "${GGT_SITE_DIR}/manifest.webmanifest" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/packaging/web/THIRD-PARTY.txt"
               "${GGT_SITE_DIR}/THIRD-PARTY.txt" COPYONLY)
configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${GGT_SITE_DIR}/LICENSE.txt" COPYONLY)

# The program runs on jsdom (Debian's node-jsdom, which Debian's node finds by itself; NODE_PATH
# for a node from elsewhere).
find_program(GGT_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH)
if(NOT GGT_NODE OR NOT EXISTS /usr/share/nodejs/jsdom)
    message(FATAL_ERROR "The site's page needs node and jsdom: install the Debian packages "
                        "nodejs and node-jsdom (scripts/install-deps web does).")
endif()
add_custom_command(OUTPUT "${GGT_SITE_DIR}/index.html"
    COMMAND "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs
            "${GGT_NODE}" "${GGT_WEB_SOURCE_DIR}/first-picture.js" "${GGT_SITE_DIR}" "${page}"
    DEPENDS "${GGT_WEB_SOURCE_DIR}/first-picture.js" "${page}" ggt
    COMMENT "Drawing the window's first picture into the page" VERBATIM)

add_custom_command(OUTPUT "${GGT_SITE_DIR}/sw.js"
    COMMAND /usr/bin/python3 "${GGT_WEB_SOURCE_DIR}/stamp-site.py" "${GGT_SITE_DIR}" "${worker}"
    DEPENDS "${GGT_WEB_SOURCE_DIR}/stamp-site.py" "${worker}" ggt "${font}" ${icons}
            "${GGT_SITE_DIR}/index.html" "${GGT_SITE_DIR}/manifest.webmanifest"
    COMMENT "Naming the site's version in its service worker" VERBATIM)

add_custom_target(ggt_site ALL DEPENDS "${font}" ${icons} "${GGT_SITE_DIR}/index.html"
                                       "${GGT_SITE_DIR}/sw.js")
