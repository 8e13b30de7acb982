# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a source file includes what its folder's layer forbids:
#   src/cipher, src/documents, src/keybook: no Qt and nothing of ours above
#     the core (base/, gui/, cli/);
#   src/base: Qt Core only (a Qt header must be one of Qt Core's) and
#     nothing of gui/ or cli/;
#   src/cli: nothing of gui/;
#   src/web: no Qt and nothing of base/, gui/ or cli/ (the core only);
#   src/gui/key_book_window: nothing of gui/main_window/.
# Run with -DSOURCE_DIR=<src> -DQT_CORE_INCLUDE_DIR=<QtCore headers>.
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h.in")
set(problems "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    set(forbidden "")
    if(relative MATCHES "^(cipher|documents|keybook)/")
      if(header MATCHES "^Q|^qt|^Qt|^(base|gui|cli)/")
        set(forbidden "the core includes no Qt and nothing above it")
      endif()
    elseif(relative MATCHES "^base/")
      if(header MATCHES "^(gui|cli)/")
        set(forbidden "base/ includes nothing of the windows or the CLI")
      elseif(header MATCHES "^Q" AND NOT EXISTS "${QT_CORE_INCLUDE_DIR}/${header}")
        set(forbidden "base/ uses Qt Core only")
      elseif(header MATCHES "^Qt(Gui|Widgets|Multimedia|PrintSupport|Svg)")
        set(forbidden "base/ uses Qt Core only")
      endif()
    elseif(relative MATCHES "^web/")
      if(header MATCHES "^Q|^qt|^Qt|^(base|gui|cli)/")
        set(forbidden "the web page uses the core only")
      endif()
    elseif(relative MATCHES "^cli/")
      if(header MATCHES "^gui/")
        set(forbidden "the CLI includes nothing of the windows")
      endif()
    elseif(relative MATCHES "^gui/key_book_window/")
      if(header MATCHES "^gui/main_window/")
        set(forbidden "the key-book window reaches the main window only through BookHost")
      endif()
    endif()
    if(forbidden)
      string(APPEND problems "  ${relative}: ${header} (${forbidden})\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Includes that cross a layer:\n${problems}")
endif()
message(STATUS "Layers: ${SOURCE_DIR} is clean")
