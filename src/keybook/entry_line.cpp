// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/entry_line.h"

#include <algorithm>

#include "cipher/text_rules.h"

namespace sigilero {
namespace {

constexpr size_t kBlankLineLength = 53;

// Inserts `piece` before 1-based `position`; past the end it is appended.
void InsertAt(std::string& text, std::string_view piece, size_t position) {
  const size_t index = std::min(position > 0 ? position - 1 : 0, text.size());
  text.insert(index, piece);
}

std::string Field(std::string_view line, long long position, long long length) {
  return std::string(Trim(SubStr(line, position, length)));
}

}  // namespace

std::string BuildEntryLine(std::string_view name, std::string_view clone, std::string_view key,
                           std::string_view remark) {
  std::string line(kBlankLineLength, ' ');
  line.reserve(kBlankLineLength + name.size() + clone.size() + key.size() + remark.size());
  InsertAt(line, name, 1);
  InsertAt(line, clone, 12);
  InsertAt(line, key, 23);
  InsertAt(line, remark, 29);
  return line;
}

EntryFields SplitEntryLine(std::string_view line) {
  return {Field(line, 1, 10), Field(line, 11, 11), Field(line, 23, 5), Field(line, 29, 22)};
}

bool BookCanCarry(const EntryFields& entry) {
  if (entry.name.empty()) return false;
  const char first = entry.name.front();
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
      if (code >= 0xC0) plain = kFromC0[code - 0xC0];
  }
  return plain != 0 ? plain : c;
}

EntryFields BookForm(const EntryFields& entry) {
  EntryFields form = entry;
  for (std::string* field : {&form.name, &form.clone, &form.key, &form.remark}) {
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

}  // namespace sigilero
