// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/book_text.h"

#include <algorithm>

#include "cipher/text_rules.h"

namespace sigilero {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kPageSeparator = "~~~";
constexpr std::string_view kBookEnd = "^^^^";

// The text's lines split at CR LF; a final CR LF ends the last line and does
// not start another one.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find(kLineBreak);
    if (end == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + kLineBreak.size());
  }
  return lines;
}

unsigned Folded(char c) {
  const unsigned code = Code(c);
  return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
}

// Ascending order with ASCII letter case ignored.
bool FoldedLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Folded(x) < Folded(y); });
}

}  // namespace

std::string BuildBookText(std::string_view access_key, const BookPages& pages) {
  std::string text(access_key);
  auto add_line = [&text](std::string_view line) {
    text.append(kLineBreak);
    text.append(line);
  };
  add_line(kPageSeparator);
  for (int page = 0; page < kBookPages; ++page) {
    for (const std::string& line : pages[static_cast<size_t>(page)]) add_line(Trim(line));
    if (page < kBookPages - 1) add_line(kPageSeparator);
  }
  add_line(kBookEnd);
  return std::string(Trim(text));
}

BookRead ReadBookText(std::string_view deciphered_text, std::string_view access_key) {
  BookRead read;
  const std::vector<std::string_view> lines = SplitLines(deciphered_text);
  if (lines.empty() || lines[0] != access_key) return read;
  read.key_matches = true;

  for (size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] == '^') {
      read.whole = lines[i] == kBookEnd;
      break;
    }
  }

  int page = 1;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    if (line[0] == '^') break;
    if (line[0] == '~') {
      ++page;
      continue;
    }
    if (page > kBookPages) continue;
    read.pages[static_cast<size_t>(page - 1)].emplace_back(line);
  }
  // Stable, so equal lines stay in the file's order: the order the list
  // control gives when each line is inserted after the lines it equals.
  for (std::vector<std::string>& entries : read.pages) {
    std::stable_sort(entries.begin(), entries.end(), FoldedLess);
  }
  return read;
}

}  // namespace sigilero
