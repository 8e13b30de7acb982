# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a source file includes what its folder's layer forbids:
#   src/cipher, src/documents, src/keybook: no Qt and nothing of ours above
#     the core (base/, gui/, cli/);
#   src/base: Qt Core only (a Qt header must be one of Qt Core's) and
#     nothing of gui/ or cli/;
#   src/cli: nothing of gui/;
#   src/web: no Qt and nothing of base/, gui/ or cli/ (the core only);
#   src/gui/key_book_window: nothing of gui/main_window/;
# and when the web page's script keeps a rule of its own that the core
# gives every face: an entry workflow (a pending operation, the chosen
# entry tested or set, the fields tested or brought to the book's form)
# or a field filter (a test of characters by class or by code).
# Run with -DSOURCE_DIR=<src> -DQT_CORE_INCLUDE_DIR=<QtCore headers>; to
# check another page script than those of <src>/web, -DPAGE_DIR=<folder>.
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

# The page's script: what it may not do itself, each with the reason given.
if(NOT PAGE_DIR)
  set(PAGE_DIR "${SOURCE_DIR}/web")
endif()
set(page_rules
  "(^|[^A-Za-z0-9_$])pending([^A-Za-z0-9_$]|$)|an entry workflow: a pending operation of its own"
  "\\.chosen[ ]*(=[^=]|<|>)|an entry workflow: the chosen entry tested or set"
  "Object\\.values\\([^)]*\\)\\.join\\(|an entry workflow: the entry fields tested"
  "entryForBook|an entry workflow: an entry brought to the book's form"
  "\\\\[dDwW]|a field filter: characters tested by class"
  "0-9|a-z|A-Z|a field filter: characters tested by class"
  "charCodeAt|codePointAt|a field filter: characters tested by code")
file(GLOB page_scripts "${PAGE_DIR}/*.js")
if(NOT page_scripts)
  message(FATAL_ERROR "No page script in ${PAGE_DIR}")
endif()
foreach(script IN LISTS page_scripts)
  file(RELATIVE_PATH relative "${SOURCE_DIR}" "${script}")
  file(READ "${script}" text)
  # One list item a line: the script's own semicolons are kept apart first.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # Comments say what the code does; only the code counts.
    string(REGEX REPLACE "(^|[ \t])//.*$" "" code "${line}")
    foreach(rule IN LISTS page_rules)
      string(REGEX MATCH "^(.*)\\|([^|]*)$" parsed "${rule}")
      set(pattern "${CMAKE_MATCH_1}")
      set(reason "${CMAKE_MATCH_2}")
      if(code MATCHES "${pattern}")
        string(APPEND problems
               "  ${relative}:${number}: ${reason} (the core holds it for every face)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that cross a layer, or rules the page keeps itself:\n${problems}")
endif()
message(STATUS "Layers: ${SOURCE_DIR} is clean")
