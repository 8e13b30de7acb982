// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The order of a key-book page, written apart from the core's sorting: lines
// ascending as unsigned codes with the ASCII letters compared as lower case,
// and a line read later going after the lines it equals.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace sigilero::oracle {

// Ascending, ASCII letters compared as lower case (std::string compares its
// bytes as unsigned codes); codes above 127 are never folded.
inline bool FoldedLess(std::string a, std::string b) {
  for (std::string* s : {&a, &b}) {
    for (char& c : *s) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return a < b;
}

// Puts `line` into the sorted `page` after every line it equals.
inline void InsertAfterEqualLines(std::vector<std::string>& page, const std::string& line) {
  page.insert(std::upper_bound(page.begin(), page.end(), line, FoldedLess), line);
}

}  // namespace sigilero::oracle
