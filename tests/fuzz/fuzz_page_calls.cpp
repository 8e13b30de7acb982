// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's own calls on what a user hands it: a dropped or typed text
// cut into the lines the text area shows and printed, and a dropped file
// opened as a key book.
//
// Input: one byte for the text area's width in columns (0 wraps nothing),
// then the text (any bytes, read as the page's UTF-8).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/cp1252.h"
#include "cipher/program_defaults.h"
#include "fuzz_checks.h"
#include "keybook/book_messages.h"
#include "keybook/check_file.h"
#include "web/page_book.h"
#include "web/page_print.h"

namespace {

using sigilero::fuzz::Check;
using sigilero::fuzz::Trimmed;

// Every shown line fits the width (a blank may hang past it), holds no line
// break, and the lines together are the text without its line breaks.
void CheckDisplayLines(std::string_view text, int columns) {
  const std::vector<std::string> lines = sigilero::web::DisplayLines(text, columns);
  std::string joined;
  for (const std::string& line : lines) {
    const std::string cp1252 = sigilero::Utf8ToCp1252(line);
    Check(cp1252.find_first_of("\r\n") == std::string::npos);
    if (columns > 0) {
      Check(cp1252.size() <= static_cast<size_t>(columns) ||
            (cp1252.size() == static_cast<size_t>(columns) + 1 && cp1252.back() == ' '));
    }
    joined += cp1252;
  }
  std::string unbroken;
  for (const char c : sigilero::Utf8ToCp1252(text)) {
    if (c != '\r' && c != '\n') unbroken += c;
  }
  Check(joined == unbroken);

  const std::vector<std::string> printed = sigilero::web::PrintLines(text, columns);
  if (Trimmed(sigilero::Utf8ToCp1252(text)).empty()) {
    Check(printed.empty());
  } else {
    Check(printed.size() == 9 + lines.size() + (lines.size() >= 60 ? 4 : 0));
  }
}

// Any file opens as a book or is refused, and what opens splits into the
// fields it shows. Its check file changes what is said, never what opens: a
// matching one never leaves the book untold, one of other bytes always says
// it changed.
void CheckOpen(std::string_view bytes) {
  const sigilero::web::OpenedPageBook book =
      sigilero::web::OpenPageBook(bytes, "K3Y9Z", sigilero::kBookClone);
  if (std::string_view(book.verdict) != "open") Check(book.entries.empty());
  int page = 1;
  for (const sigilero::web::PageEntry& entry : book.entries) {
    Check(entry.page >= page && entry.page <= 7);
    page = entry.page;
    Check(sigilero::web::SplitPageLine(entry.line) == entry.fields);
  }

  const std::string own = sigilero::CheckFileContent(bytes);
  const std::string other = sigilero::CheckFileContent(std::string(bytes) + '.');
  for (const std::string& check : {own, other}) {
    const sigilero::web::OpenedPageBook checked =
        sigilero::web::OpenPageBook(bytes, "K3Y9Z", sigilero::kBookClone, check);
    Check(std::string_view(checked.verdict) == book.verdict);
    Check(checked.entries.size() == book.entries.size());
    if (check == other) {
      Check(checked.message == sigilero::msg::kBookChangedOrDamaged);
    } else {
      Check(checked.message != sigilero::msg::kBookWithoutCheck &&
            checked.message != sigilero::msg::kBookChangedOrDamaged);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const int columns = input.ConsumeIntegral<uint8_t>() % 100;
  const std::string text = input.ConsumeRemainingBytesAsString();
  CheckDisplayLines(text, columns);
  CheckOpen(text);
  return 0;
}
