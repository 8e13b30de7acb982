// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "documents/print_lines.h"

#include <cstddef>

namespace sigilero {
namespace {

constexpr std::size_t kTopLines = 9;
constexpr std::size_t kBreakBeforeLine = 59;  // numbered from 0: the sixtieth line
constexpr std::size_t kBreakLines = 4;
constexpr std::size_t kMargin = 12;

}  // namespace

std::vector<std::string> BuildPrintBuffer(const std::vector<std::string>& display_lines) {
  // The vector starts with nine empty strings, the top margin, and the lines are appended after
  // them.
  std::vector<std::string> lines(kTopLines);
  lines.reserve(kTopLines + kBreakLines + display_lines.size());
  for (std::size_t number = 0; number < display_lines.size(); ++number) {
    // With 60 lines, the gap goes in before number 59 and the result has 9 + 59 + 4 + 1 = 73
    // lines; with 59 lines there is no gap.
    if (number == kBreakBeforeLine) lines.insert(lines.end(), kBreakLines, std::string());
    lines.push_back(std::string(kMargin, ' ') + display_lines[number]);
  }
  return lines;
}

}  // namespace sigilero
