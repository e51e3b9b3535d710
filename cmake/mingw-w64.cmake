# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads); programs run
# under Wine, which finds the MinGW runtime DLLs through WINEPATH.
#
# The compilers are named in a file of their own, with nothing else in it: Qt for Windows
# is built with the same file (scripts/build-qt-windows.sh), and its exact text is part of
# the key of that build's cache.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-compilers.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
