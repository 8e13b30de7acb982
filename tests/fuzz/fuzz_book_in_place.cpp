// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key book opened in place against its plain twin, on the same bytes:
//  - OpenBookInPlace against OpenBook (verdict, message, pages, whole);
//  - ReadMarkedBookLines on a text with "|" for its line breaks against
//    ReadBookLines on the message that it stands for (LineMarksToBreaks).
// Any difference stops the run.
//
// Input: a flag byte (bits 0-1 pick the access key, bit 2 a book clone that
// does not convert, bit 3 the file as a book saved from the text rather
// than the bytes themselves, bit 4 the key line put in front of the text),
// then the text. Bytes below '0' in the text become the characters that
// decide a book's reading ("|", CR, LF, "~", "^", blank), so that most
// texts look like a book's: lines, separators and the end line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cipher/passes.h"
#include "fuzz_checks.h"
#include "keybook/book_in_place.h"

namespace {

using sigilero::fuzz::Check;

sigilero::BookPages Copies(const sigilero::BookPageViews& views) {
  sigilero::BookPages pages;
  for (size_t page = 0; page < views.size(); ++page) {
    pages[page].assign(views[page].begin(), views[page].end());
  }
  return pages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string_view kKeys[] = {"AB3DE", "47213", "ZZ9QX", "AB3"};
  const uint8_t flags = data[0];
  const std::string_view key = kKeys[flags & 3];
  const std::string_view clone = (flags & 4) != 0 ? "0000000000" : "5172093846";
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  static constexpr char kDeciding[] = {'|', '\r', '\n', '~', '^', ' '};
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < '0') c = kDeciding[static_cast<unsigned char>(c) % 6];
  }
  if ((flags & 16) != 0) text = std::string(key) + "|~~~|" + text;

  // The marked text reads as its message does.
  std::string message(2 * text.size(), '\0');
  message.resize(sigilero::LineMarksToBreaks(text, message.data()));
  const sigilero::BookLines marked = sigilero::ReadMarkedBookLines(text, key);
  const sigilero::BookLines plain = sigilero::ReadBookLines(message, key);
  Check(marked.key_matches == plain.key_matches);
  Check(Copies(marked.pages) == Copies(plain.pages));
  Check(marked.whole == plain.whole);

  // A file opens in place as it opens from a copy.
  std::string file = text;
  if ((flags & 8) != 0) {
    const sigilero::PassOutcome sealed =
        sigilero::Encipher({message, key, clone, sigilero::TextState::kDeciphered});
    if (sealed.kind == sigilero::PassOutcome::Kind::kDone) file = sealed.text;
  }
  const sigilero::OpenedBook expected = sigilero::OpenBook(file, key, clone);
  std::string loaded;
  const sigilero::OpenedBookLines opened = sigilero::OpenBookInPlace(file, key, clone, loaded);
  Check(opened.verdict == expected.verdict);
  Check(opened.message == expected.message);
  Check(opened.deciphered == expected.deciphered);
  Check(opened.whole == expected.whole);
  Check(Copies(opened.pages) == expected.pages);
  return 0;
}
