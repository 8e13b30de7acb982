// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/book_text.h"

#include <algorithm>

#include "cipher/text_rules.h"
#include "keybook/entry_line.h"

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

// The longest line an entry makes in the book: its four fields at their
// longest and the blanks between them.
constexpr size_t kLongestEntryLine =
    kEntryNameLength + 1 + kEntryCloneLength + 1 + kEntryKeyLength + 1 + kEntryRemarkLength;
static_assert(kLongestEntryLine == 50);

// The blanks that part an entry line's fields (0-based), there whenever the
// line reaches them.
constexpr size_t kFieldBlanks[] = {kEntryNameLength, kEntryNameLength + 1 + kEntryCloneLength,
                                   kEntryNameLength + 1 + kEntryCloneLength + 1 + kEntryKeyLength};
static_assert(kFieldBlanks[0] == 10 && kFieldBlanks[1] == 21 && kFieldBlanks[2] == 27);

// Whether an entry line is one that no save of the program, in any of its
// versions and faces, could have written. Every save writes its entry lines
// trimmed, filtered to ASCII, and enciphered by a pass that leaves out every
// control character but the line breaks; and every version has refused a
// name that is empty or begins with a blank, "~" or "^", and any character
// in the name, clone or key that the filter would drop, while the fields'
// lengths held for typing and pasting: so the fields stand in their
// columns, with a blank between them. Nothing narrower is told: earlier
// versions kept any character in the clone and key fields, and let the
// filter drop the end of a remark, which can leave a blank last.
bool NoSaveWrites(std::string_view line) {
  if (line.empty() || line.size() > kLongestEntryLine) return true;
  const char first = line.front();
  if (first == ' ' || first == '~' || first == '^') return true;
  for (const size_t blank : kFieldBlanks) {
    if (blank < line.size() && line[blank] != ' ') return true;
  }
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return Code(c) < 32 || Code(c) >= 128; });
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
  bool written = true;    // every line so far is one a save writes
  ForEachLine(text, marks, [&](std::string_view line) {
    if (number++ == 0) {
      read.key_matches = line == access_key;
      return read.key_matches;
    }
    // Whole when the first "^" line is the end line itself, after exactly
    // the seven separators a save writes and only lines a save writes.
    if (!end_seen && !line.empty() && line[0] == '^') {
      end_seen = true;
      read.whole = line == kBookEnd && written && page == kBookPages;
    }
    if (line == kPageSeparator) {
      if (number == 2) return true;  // the first separator is passed over
    } else if (number == 2 || (!end_seen && NoSaveWrites(line))) {
      written = false;
    }
    if (number == 2 || line.empty()) return true;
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
