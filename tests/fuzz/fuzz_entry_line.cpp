// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Entry lines: splitting any line, building one from four fields and
// splitting it back, and an entry that the key-book window accepts, in the
// form the book keeps, coming back from the book file (sealed and opened
// again) with the same fields.
//
// Input: one control byte, the four fields (each up to two characters past
// its maximum length), then a line to split.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/program_facts.h"
#include "fuzz_checks.h"
#include "keybook/book_file.h"
#include "keybook/entry_line.h"

namespace {

using sigilero::fuzz::Check;
using sigilero::fuzz::Trimmed;

using sigilero::EntryFields;

// Any line: four trimmed fields no longer than their columns, taken from
// the first 50 characters only.
void CheckSplit(std::string_view line) {
  const EntryFields fields = sigilero::SplitEntryLine(line);
  for (const std::string* field : {&fields.name, &fields.clone, &fields.key, &fields.remark}) {
    Check(*field == Trimmed(*field));
  }
  Check(fields.name.size() <= 10 && fields.clone.size() <= 11 && fields.key.size() <= 5 &&
        fields.remark.size() <= 22);
  if (line.size() > 50) Check(sigilero::SplitEntryLine(line.substr(0, 50)) == fields);
}

// The entry line saved on `page` of a book and opened again through the
// book file's own sealing and opening, against the fields the reference
// trimming gives: the save's ASCII filter changes nothing of an entry in
// the book's form.
void CheckBookFile(const EntryFields& entry, const std::string& line, size_t page) {
  constexpr std::string_view kAccessKey = "AB3DE";
  sigilero::BookPages pages;
  pages[page].push_back(line);
  const sigilero::SealedBook sealed = sigilero::SealBook(kAccessKey, sigilero::kBookClone, pages);
  Check(sealed.kind == sigilero::PassOutcome::Kind::kDone);
  const sigilero::OpenedBook read =
      sigilero::OpenBook(sealed.bytes, kAccessKey, sigilero::kBookClone);
  Check(read.verdict == sigilero::BookVerdict::kOpened);
  for (size_t other = 0; other < read.pages.size(); ++other) {
    Check(read.pages[other].size() == (other == page ? 1u : 0u));
  }
  const EntryFields expected{Trimmed(entry.name), Trimmed(entry.clone), Trimmed(entry.key),
                             Trimmed(entry.remark)};
  Check(sigilero::SplitEntryLine(read.pages[page][0]) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const auto control = provider.ConsumeIntegral<uint8_t>();
  EntryFields entry;
  entry.name = provider.ConsumeRandomLengthString(sigilero::kEntryNameLength + 2);
  entry.clone = provider.ConsumeRandomLengthString(sigilero::kEntryCloneLength + 2);
  entry.key = provider.ConsumeRandomLengthString(sigilero::kEntryKeyLength + 2);
  entry.remark = provider.ConsumeRandomLengthString(sigilero::kEntryRemarkLength + 2);
  CheckSplit(provider.ConsumeRemainingBytesAsString());

  const std::string line =
      sigilero::BuildEntryLine(entry.name, entry.clone, entry.key, entry.remark);
  Check(line.size() ==
        53 + entry.name.size() + entry.clone.size() + entry.key.size() + entry.remark.size());
  CheckSplit(line);
  const bool fits = entry.name.size() <= sigilero::kEntryNameLength &&
                    entry.clone.size() <= sigilero::kEntryCloneLength &&
                    entry.key.size() <= sigilero::kEntryKeyLength &&
                    entry.remark.size() <= sigilero::kEntryRemarkLength;
  if (!fits) return 0;
  Check(sigilero::SplitEntryLine(line) == EntryFields{Trimmed(entry.name), Trimmed(entry.clone),
                                                      Trimmed(entry.key), Trimmed(entry.remark)});
  const EntryFields form = sigilero::BookForm(entry);
  Check(sigilero::BookForm(form) == form);
  if (sigilero::RefuseEntry(form) == sigilero::EntryRefusal::kNone) {
    CheckBookFile(form, sigilero::BuildEntryLine(form.name, form.clone, form.key, form.remark),
                  control % sigilero::kBookPages);
  }
  return 0;
}
