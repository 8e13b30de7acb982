// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/entry_line.h"

#include <algorithm>

#include "cipher/text_rules.h"

namespace sigilero {
namespace {

// Lays an entry's four fields out as one fixed-column line, reads them back, and decides which
// entries the book can hold. Builder and splitter share the column constants, so fields within
// their lengths come back the same, apart from what trimming takes off their ends. Callers reduce
// accents with BookForm before asking RefuseEntry, which turns down any code of 128 or above that
// is left.
constexpr size_t kBlankLineLength = 53;

// The 1-based column where each field starts; one blank parts the fields.
constexpr size_t kNameColumn = 1;
constexpr size_t kCloneColumn = kNameColumn + kEntryNameLength + 1;
constexpr size_t kKeyColumn = kCloneColumn + kEntryCloneLength + 1;
constexpr size_t kRemarkColumn = kKeyColumn + kEntryKeyLength + 1;
static_assert(kCloneColumn == 12 && kKeyColumn == 23 && kRemarkColumn == 29);

// Inserts `piece` before 1-based `position`; past the end it is appended.
void InsertAt(std::string& text, std::string_view piece, size_t position) {
  // Position 0 counts as the start, since subtracting 1 would wrap around; the upper limit is
  // there because insert throws past the end.
  const size_t index = std::min(position > 0 ? position - 1 : 0, text.size());
  text.insert(index, piece);
}

std::string Field(std::string_view line, size_t position, size_t length) {
  return std::string(
      Trim(SubStr(line, static_cast<long long>(position), static_cast<long long>(length))));
}

}  // namespace

std::string BuildEntryLine(std::string_view name, std::string_view clone, std::string_view key,
                           std::string_view remark) {
  std::string line(kBlankLineLength, ' ');
  line.reserve(kBlankLineLength + name.size() + clone.size() + key.size() + remark.size());
  // The fields must go in from left to right, as each insertion pushes everything after it to the
  // right. With the name "Ana", blanks stay at indexes 3 to 10 and the clone goes in at index 11.
  // A name longer than 10 would be split by the clone.
  InsertAt(line, name, kNameColumn);
  InsertAt(line, clone, kCloneColumn);
  InsertAt(line, key, kKeyColumn);
  InsertAt(line, remark, kRemarkColumn);
  return line;
}

EntryFields SplitEntryLine(std::string_view line) {
  // The clone is read from the blank before its column on.
  return {Field(line, kNameColumn, kEntryNameLength),
          Field(line, kCloneColumn - 1, kEntryCloneLength + 1),
          Field(line, kKeyColumn, kEntryKeyLength), Field(line, kRemarkColumn, kEntryRemarkLength)};
}

bool BookCanCarry(const EntryFields& entry) {
  if (entry.name.empty()) return false;
  const char first = entry.name.front();
  // The name opens the line, so its first character decides how the line is read: "~" would start
  // the next page and "^" end the reading. A leading blank would be trimmed off, shifting every
  // later field to the left.
  if (Code(first) <= 32 || first == '~' || first == '^') return false;
  for (const std::string* field : {&entry.name, &entry.clone, &entry.key, &entry.remark}) {
    if (field->find('|') != std::string::npos) return false;
  }
  return true;
}

bool HoldsControlCharacters(const EntryFields& entry) {
  for (const std::string* field : {&entry.name, &entry.clone, &entry.key, &entry.remark}) {
    if (std::any_of(field->begin(), field->end(), [](char c) { return Code(c) < 32; })) {
      return true;
    }
  }
  return false;
}

EntryRefusal RefuseEntry(const EntryFields& entry) {
  // A name that begins with a tab breaks both rules; this order reports it as a control character.
  if (HoldsControlCharacters(entry)) return EntryRefusal::kControlCharacters;
  if (!BookCanCarry(entry)) return EntryRefusal::kCannotCarry;
  return DroppedCharacter(entry) ? EntryRefusal::kDropsCharacter : EntryRefusal::kNone;
}

char PlainLetter(char c) {
  // Windows-1252 codes 192 to 255; 0 where there is no plain letter.
  static constexpr char kFromC0[] =
      "AAAAAA\0CEEEEIIII\0NOOOOO\0\0UUUUY\0\0"
      "aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y";
  static_assert(sizeof kFromC0 == 64 + 1);
  const unsigned code = Code(c);
  char plain = 0;
  switch (code) {
    case 0x8A:
      plain = 'S';
      break;  // Š
    case 0x8E:
      plain = 'Z';
      break;  // Ž
    case 0x9A:
      plain = 's';
      break;  // š
    case 0x9E:
      plain = 'z';
      break;  // ž
    case 0x9F:
      plain = 'Y';
      break;  // Ÿ
    default:
      // Ñ is 0xD1, so index 17 gives 'N'; ß is 0xDF, and index 31 gives 0, which leaves it
      // unchanged.
      if (code >= 0xC0) plain = kFromC0[code - 0xC0];
  }
  return plain != 0 ? plain : c;
}

EntryFields BookForm(const EntryFields& entry) {
  EntryFields form = entry;
  for (std::string* field : {&form.name, &form.clone, &form.key, &form.remark}) {
    // One character replaces one character, so no field changes its length.
    for (char& c : *field) c = PlainLetter(c);
  }
  return form;
}

std::optional<char> DroppedCharacter(const EntryFields& entry) {
  for (const std::string* field : {&entry.name, &entry.clone, &entry.key, &entry.remark}) {
    const auto dropped =
        std::find_if(field->begin(), field->end(), [](char c) { return Code(c) >= 128; });
    if (dropped != field->end()) return *dropped;
  }
  return std::nullopt;
}

bool NameHolds(std::string_view name, std::string_view text) {
  const auto folded = [](std::string_view from) {
    std::string plain(from);
    for (char& c : plain) {
      // Accents go before case: Ñ becomes N, then n. Lowering first would leave a capital N, as
      // only A to Z are lowered.
      c = PlainLetter(c);
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return plain;
  };
  // An empty `text` is found in every name.
  return folded(name).find(folded(text)) != std::string::npos;
}

}  // namespace sigilero
