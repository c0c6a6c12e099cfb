# Builds the program for the browser, as WebAssembly, with Debian's Emscripten (emcc, em++),
# on Emscripten's own platform file. Tests run under node, as CTest's cross-compiling
# emulator: node's built-in fetch would take the module's file for a URL, so it is off. (The
# emulator emcmake gives asks for the threads of old nodes, which node 20 refuses.)
set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten)
find_program(GGT_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${GGT_NODE};--no-experimental-fetch")
include("${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake")

# Emscripten's JavaScript optimiser needs acorn, which Debian installs where node looks only
# when told (node-acorn in /usr/share/nodejs).
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
