// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which language the programs' own command-line texts take, one rule for
// sigilero-cli and the window program's options. Plain C++: neither needs
// Qt for it.
#pragma once

#include <string_view>

namespace sigilero {

// Whether the locale asks for Spanish: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty starts with "es". `lookup` gives a
// variable's value, or nullptr when it is not set.
template <typename Lookup>
bool LocaleWantsSpanish(const Lookup& lookup) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(variable);
    if (value != nullptr && *value != '\0') return std::string_view(value).substr(0, 2) == "es";
  }
  return false;
}

}  // namespace sigilero
