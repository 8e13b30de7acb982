// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a deciphered key-book text into its pages, against a reference
// that reads it line by line and inserts each entry line after the lines it
// equals (letter case ignored); and the pages read, written as a book text
// again, read back the same, whole when the entry editor makes every line.
//
// Input: one control byte, the access key, then the text. Control bit 0 puts
// the key and CR LF in front of the text, so that most runs get past the
// first line.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "case_folded_order.h"
#include "fuzz_checks.h"
#include "keybook/book_text.h"
#include "keybook/entry_editor.h"
#include "keybook/entry_line.h"

namespace {

using sigilero::fuzz::Check;
using sigilero::fuzz::IsBlank;
using sigilero::fuzz::Trimmed;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

sigilero::BookRead Reference(std::string_view text, std::string_view key) {
  sigilero::BookRead read;
  const std::vector<std::string> lines = Lines(text);
  if (lines.empty() || lines[0] != key) return read;
  read.key_matches = true;
  size_t page = 0;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    if (line[0] == '^') break;
    if (line[0] == '~') {
      ++page;
    } else if (page < read.pages.size()) {
      sigilero::oracle::InsertAfterEqualLines(read.pages[page], line);
    }
  }
  return read;
}

// Whether BuildBookText and ReadBookText carry `key` and `pages` unchanged.
bool Representable(std::string_view key, const sigilero::BookPages& pages) {
  if (key.empty() || IsBlank(key.front()) || key.find("\r\n") != std::string_view::npos) {
    return false;
  }
  for (const std::vector<std::string>& page : pages) {
    for (const std::string& line : page) {
      if (line.empty() || line != Trimmed(line) || line[0] == '~' || line[0] == '^') return false;
    }
  }
  return true;
}

// Whether `line` is an entry line as the entry editor makes it and the
// save writes it: its fields split from it are ones the editor keeps, in
// their book form, and give the line back.
bool EditorMakes(const std::string& line) {
  const sigilero::EntryFields fields = sigilero::SplitEntryLine(line);
  if (sigilero::RefuseEntry(fields) != sigilero::EntryRefusal::kNone) return false;
  for (const sigilero::EntryField field : sigilero::kEntryFields) {
    const std::string& text = sigilero::FieldOf(fields, field);
    if (text.size() > size_t(sigilero::EntryFieldLength(field))) return false;
    for (const char c : text) {
      if (!sigilero::EntryFieldTakes(field, c)) return false;
    }
  }
  return Trimmed(sigilero::BuildEntryLine(fields.name, fields.clone, fields.key, fields.remark)) ==
         line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const auto control = provider.ConsumeIntegral<uint8_t>();
  const std::string key = provider.ConsumeRandomLengthString(8);
  std::string text = provider.ConsumeRemainingBytesAsString();
  if (control & 1) text = key + "\r\n" + text;

  const sigilero::BookRead read = sigilero::ReadBookText(text, key);
  const sigilero::BookRead expected = Reference(text, key);
  Check(read.key_matches == expected.key_matches);
  Check(read.pages == expected.pages);
  if (!read.key_matches) return 0;

  // Written again with every line trimmed (as the save writes it), the book
  // reads back with each page in its sorted order.
  sigilero::BookPages trimmed;
  sigilero::BookPages sorted;
  for (size_t page = 0; page < read.pages.size(); ++page) {
    for (const std::string& line : read.pages[page]) {
      trimmed[page].push_back(Trimmed(line));
      sigilero::oracle::InsertAfterEqualLines(sorted[page], trimmed[page].back());
    }
  }
  if (!Representable(key, trimmed)) return 0;
  const sigilero::BookRead again =
      sigilero::ReadBookText(sigilero::BuildBookText(key, trimmed), key);
  Check(again.key_matches);
  Check(again.pages == sorted);
  // A book whose every line the entry editor makes is whole.
  bool editors = true;
  for (const std::vector<std::string>& page : trimmed) {
    for (const std::string& line : page) editors = editors && EditorMakes(line);
  }
  if (editors) Check(again.whole);
  return 0;
}
