// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One key-book entry as a line of fixed columns: name 1-10, clone 12-21,
// key 23-27 and remark 29-50 (1-based).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cipher/key_schedule.h"

namespace sigilero {

// Longest text each field of an entry takes.
inline constexpr int kEntryNameLength = 10;
inline constexpr int kEntryCloneLength = kCloneLength;
inline constexpr int kEntryKeyLength = kKeyLength;
inline constexpr int kEntryRemarkLength = 22;

// The line of an entry: 53 blanks with the name inserted before position 1,
// then the clone before 12, the key before 23 and the remark before 29.
// Fields are taken as they stand (no trimming); an empty one inserts
// nothing. The line is 53 characters plus the lengths of the four fields.
std::string BuildEntryLine(std::string_view name, std::string_view clone, std::string_view key,
                           std::string_view remark);

struct EntryFields {
  std::string name;
  std::string clone;
  std::string key;
  std::string remark;

  bool operator==(const EntryFields&) const = default;
};

// The fields of an entry line, each trimmed: name from positions 1-10, clone
// 11-21, key 23-27, remark 29-50. A short line gives what it holds.
EntryFields SplitEntryLine(std::string_view line);

// Whether the book file can store the entry: the name must be there and not
// begin with a blank (or another character that trimming removes), "~" or
// "^", and no field may hold "|".
bool BookCanCarry(const EntryFields& entry);

// Whether a field holds a control character (code 0 to 31): the book file
// would break the entry at a line break, and a tab moves the columns of the
// fields after it.
bool HoldsControlCharacters(const EntryFields& entry);

// Why the book cannot store an entry, the first reason found in this order;
// kNone when it can. Besides the two rules above, no field may hold a
// character that the save's ASCII filter would drop or change: the book
// would no longer give back what the user saw.
enum class EntryRefusal { kNone, kControlCharacters, kCannotCarry, kDropsCharacter };
EntryRefusal RefuseEntry(const EntryFields& entry);

// The plain letter of a Latin letter with an accent, diaeresis, tilde,
// cedilla, ring or caron (Windows-1252); any other character as it is.
char PlainLetter(char c);

// The entry in the form the book keeps: every Latin letter with an accent,
// diaeresis, tilde, cedilla, ring or caron becomes its plain letter
// (Á → A, ü → u, Ñ → N, š → s); every other character stays as it is.
EntryFields BookForm(const EntryFields& entry);

// The first character of the entry, from the name to the remark, that the
// save's ASCII filter would drop or change (codes 128 to 255); nullopt when
// there is none.
std::optional<char> DroppedCharacter(const EntryFields& entry);

// Whether an entry's name holds `text` as the key book's find looks for
// it: letter case and accents ignored (both Windows-1252).
bool NameHolds(std::string_view name, std::string_view text);

}  // namespace sigilero
