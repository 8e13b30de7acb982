# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Reads the facts that the manual pages name (defaults, file and folder
# names, settings keys) from the C++ headers that define them, so that a
# page says what the programs do. Configuring fails when a constant is not
# found, and runs again when a header changes.

# Sets VAR to the value of `inline constexpr <type> NAME = <value>;` in
# HEADER (relative to src/): the text between the quotes of a string, or
# the number.
function(sigilero_core_constant var header name)
  set(path ${PROJECT_SOURCE_DIR}/src/${header})
  file(STRINGS ${path} lines REGEX "constexpr [a-z:_ ]+ ${name} = ")
  if(lines MATCHES "${name} = \"([^\"]*)\"")
    set(value "${CMAKE_MATCH_1}")
  elseif(lines MATCHES "${name} = ([0-9]+)")
    set(value "${CMAKE_MATCH_1}")
  else()
    message(FATAL_ERROR "${header} defines no constant ${name}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

# The same, written for roff: a "-" as "\-".
function(sigilero_core_constant_roff var header name)
  sigilero_core_constant(value ${header} ${name})
  string(REPLACE "-" "\\-" value "${value}")
  set(${var} "${value}" PARENT_SCOPE)
endfunction()
