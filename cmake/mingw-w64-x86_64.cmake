# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX
# thread model, which std::thread and std::mutex need). Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Wine keeps its prefix (its C: drive and registry) in the build tree, and
# says nothing of its own; its first start makes the prefix.
find_program(SIGILERO_WINE NAMES wine wine64 REQUIRED)
find_program(SIGILERO_WINESERVER NAMES wineserver REQUIRED)
# Its home is in the build tree too: a prefix links the user's Documents and
# Desktop to those of HOME, and the tests must not find the machine's own
# files there.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/wine-home)
set(SIGILERO_WINE_ENV env WINEPREFIX=${CMAKE_BINARY_DIR}/wine HOME=${CMAKE_BINARY_DIR}/wine-home
    WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SIGILERO_WINE_ENV} ${SIGILERO_WINE})
