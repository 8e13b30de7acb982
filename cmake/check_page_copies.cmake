# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when the web page's sources hold a copy of a text that the core
# defines for every face (its messages, defaults and file names): the page
# takes those from the module, so that a change of one text changes it in
# every face.
# Run with -DSOURCE_DIR=<src> and, to check other page sources than
# <src>/web, -DPAGE_DIR=<folder>.
cmake_minimum_required(VERSION 3.25)
if(NOT PAGE_DIR)
  set(PAGE_DIR "${SOURCE_DIR}/web")
endif()
file(GLOB core_texts
  "${SOURCE_DIR}/cipher/*messages.h" "${SOURCE_DIR}/cipher/program_defaults.h"
  "${SOURCE_DIR}/documents/*messages.h" "${SOURCE_DIR}/keybook/*messages.h")
file(GLOB page_sources "${PAGE_DIR}/*.js" "${PAGE_DIR}/*.mjs" "${PAGE_DIR}/*.html"
  "${PAGE_DIR}/*.css")
if(NOT core_texts OR NOT page_sources)
  message(FATAL_ERROR "No core texts under ${SOURCE_DIR} or no page sources in ${PAGE_DIR}")
endif()

# Every string literal of the core's headers, trimmed of its blanks; short
# ones ("  ?") say too little to be told from ordinary text.
set(literals "")
set(literal_count 0)
foreach(header IN LISTS core_texts)
  file(READ "${header}" text)
  string(REGEX REPLACE "#include[^\n]*" "" text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  while(TRUE)
    string(FIND "${text}" "\"" open)
    if(open EQUAL -1)
      break()
    endif()
    math(EXPR after "${open} + 1")
    string(SUBSTRING "${text}" ${after} -1 text)
    string(FIND "${text}" "\"" close)
    if(close EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${text}" 0 ${close} literal)
    math(EXPR after "${close} + 1")
    string(SUBSTRING "${text}" ${after} -1 text)
    string(STRIP "${literal}" literal)
    string(LENGTH "${literal}" length)
    if(length GREATER_EQUAL 5 AND NOT literal MATCHES "\\\\")
      math(EXPR literal_count "${literal_count} + 1")
      set("literal_${literal_count}" "${literal}")
    endif()
  endwhile()
endforeach()
if(literal_count LESS 20)
  message(FATAL_ERROR "Only ${literal_count} core texts found: the check reads the wrong files")
endif()

set(problems "")
foreach(source IN LISTS page_sources)
  file(READ "${source}" content)
  file(RELATIVE_PATH relative "${PAGE_DIR}" "${source}")
  foreach(i RANGE 1 ${literal_count})
    string(FIND "${content}" "${literal_${i}}" at)
    if(NOT at EQUAL -1)
      string(APPEND problems "  ${relative}: \"${literal_${i}}\"\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "The page's sources hold a copy of a core text (take it from the module):\n"
                      "${problems}")
endif()
message(STATUS "Page copies: ${PAGE_DIR} holds none of the ${literal_count} core texts")
