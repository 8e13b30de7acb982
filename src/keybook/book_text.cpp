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

// Calls `visit` with each line of the text, split at CR LF, until it
// returns false; a final CR LF ends the last line and does not start another
// one. With `marks`, a "|" ends a line too: it stands for the CR LF of the
// message that the marked text is written as, and a line break there is
// found at the same places as in the message.
template <typename Visit>
void ForEachLine(std::string_view text, bool marks, Visit visit) {
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t next = 0;
    if (marks && text[i] == '|') {
      next = i + 1;
    } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      next = i + 2;
    } else {
      ++i;
      continue;
    }
    if (!visit(text.substr(start, i - start))) return;
    start = i = next;
  }
  if (start < text.size()) visit(text.substr(start));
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
  const BookLines lines = ReadBookLines(deciphered_text, access_key);
  BookRead read;
  read.key_matches = lines.key_matches;
  read.whole = lines.whole;
  for (size_t page = 0; page < lines.pages.size(); ++page) {
    read.pages[page].assign(lines.pages[page].begin(), lines.pages[page].end());
  }
  return read;
}

namespace {

BookLines ReadLines(std::string_view text, bool marks, std::string_view access_key) {
  BookLines read;
  size_t number = 0;  // of the line, from 0
  int page = 1;
  bool end_seen = false;  // a "^" line after the access key's
  ForEachLine(text, marks, [&](std::string_view line) {
    if (number++ == 0) {
      read.key_matches = line == access_key;
      return read.key_matches;
    }
    // Whole when the first "^" line is the end line itself.
    if (!end_seen && !line.empty() && line[0] == '^') {
      end_seen = true;
      read.whole = line == kBookEnd;
    }
    if (number == 2 || line.empty()) return true;  // the first separator is passed over
    if (line[0] == '^') return false;
    if (line[0] == '~') {
      ++page;
    } else if (page <= kBookPages) {
      read.pages[static_cast<size_t>(page - 1)].push_back(line);
    }
    return true;
  });
  if (!read.key_matches) return BookLines{};
  // Stable, so equal lines stay in the file's order: the order the list
  // control gives when each line is inserted after the lines it equals.
  for (std::vector<std::string_view>& entries : read.pages) {
    std::stable_sort(entries.begin(), entries.end(), FoldedLess);
  }
  return read;
}

}  // namespace

BookLines ReadBookLines(std::string_view deciphered_text, std::string_view access_key) {
  return ReadLines(deciphered_text, false, access_key);
}

BookLines ReadMarkedBookLines(std::string_view marked_text, std::string_view access_key) {
  return ReadLines(marked_text, true, access_key);
}

}  // namespace sigilero
