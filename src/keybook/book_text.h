// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key book's plain text: the access key on the first line, then the
// entry lines of the seven pages separated by "~~~" lines and ended by
// "^^^^". The book file holds this text enciphered.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sigilero {

inline constexpr int kBookPages = 7;

// Each page: its list's entry lines in display order.
using BookPages = std::array<std::vector<std::string>, kBookPages>;

// The book's text: the access key, "~~~", then the lines of every page each
// trimmed, pages 1 to 6 each followed by "~~~", and "^^^^" at the end. Lines
// are joined by CR LF and the whole text is trimmed.
std::string BuildBookText(std::string_view access_key, const BookPages& pages);

struct BookRead {
  bool key_matches = false;
  BookPages pages;  // empty unless key_matches
  // Whether the text is whole, as every book the program writes is: it
  // runs to its end line after the seven separators, and every line between
  // is an entry line that a save could have written (trimmed, in ASCII with
  // no control character, its fields in their columns with a blank between
  // them). A text cut short (a
  // page cut mid-line, the end line cut or gone) or holding another line is
  // damaged.
  bool whole = false;
};

// Reads a deciphered book text. The first line must be `access_key`, byte for
// byte; the second line is skipped; then every "~" line starts the next page,
// a "^" line ends the reading, empty lines are skipped and every other line
// goes into its page in ascending order, letter case ignored (after the
// lines it equals). Lines that fall past the seventh page are dropped.
BookRead ReadBookText(std::string_view deciphered_text, std::string_view access_key);

// Each page's entry lines as views into the text they were read from.
using BookPageViews = std::array<std::vector<std::string_view>, kBookPages>;

struct BookLines {
  bool key_matches = false;
  BookPageViews pages;  // empty unless key_matches
  bool whole = false;   // as BookRead's
};

// ReadBookText's reading, without copying a line: the views point into
// `deciphered_text`, which must outlive them. A large book costs its text
// and one view per entry.
BookLines ReadBookLines(std::string_view deciphered_text, std::string_view access_key);

// The same reading of a deciphered text as the in-place decipher pass leaves
// it, with "|" where the message has a CR LF line break (LineMarksToBreaks):
// the lines, and so the book, are those that ReadBookLines finds in the
// message.
BookLines ReadMarkedBookLines(std::string_view marked_text, std::string_view access_key);

}  // namespace sigilero
