// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-book file: the seven pages sealed into the file's bytes under an
// access key and the book clone, and those bytes opened back into pages.
// The key-book window, sigilero-cli, the web page and every test and fuzz
// target go through these two functions, so the file has one maker and one
// reader.
#pragma once

#include <string>
#include <string_view>

#include "cipher/passes.h"
#include "keybook/book_text.h"

namespace sigilero {

struct SealedBook {
  // kDone: `bytes` holds the file; kRefused: the encipher pass refused the
  // book text or the book would not open again as it was saved; both with
  // `message` (UTF-8) saying why. kConversionError: the error text.
  PassOutcome::Kind kind = PassOutcome::Kind::kRefused;
  std::string message;
  std::string bytes;  // one line of cipher text followed by CR LF
};

// Builds the book text of `pages` under `access_key`, runs it through the
// ASCII filter and the encipher pass with `access_key` as the key and
// `book_clone` as the clone, and opens the result again: a book that would
// not come back with the same pages is refused, so no unreadable file is
// written. The pass sees the text as deciphered, as after a load.
SealedBook SealBook(std::string_view access_key, std::string_view book_clone,
                    const BookPages& pages, const ProgressHook& on_progress = {});

// The access key as the access field holds it: every letter typed is turned
// to upper case (Cp1252UpperCase), so a book is sealed and opened under
// this form. sigilero-cli and the web page take a key given to them through
// it too.
std::string UpperCaseAccessKey(std::string_view typed);

enum class BookVerdict {
  kOpened,           // the first line was the access key: `pages` holds the book
  kWrongKey,         // another key, another book clone, or no key-book file
  kConversionError,  // the key schedule failed; `message` holds the error
};

struct OpenedBook {
  BookVerdict verdict = BookVerdict::kWrongKey;
  std::string message;
  BookPages pages;  // empty unless kOpened
  // kOpened: whether the book text ran to its end line; a book cut short
  // opens only as far as it goes.
  bool whole = false;
  // Whether the decipher pass ran to the end (a refused pass, as for an
  // empty file, leaves no book text to read).
  bool deciphered = false;
};

// Whether a key-book file's bytes were cut short: every file the program
// writes ends with its line break, so bytes that do not (and are not
// empty) lost their end, and with it the access key, which the cipher text
// carries last. Such a book is damaged, not opened with a wrong key.
bool BookBytesCutShort(std::string_view file_bytes);

// Opens the bytes of a key-book file with `access_key` and `book_clone`: the
// bytes as a document load takes them (every lone CR or LF a CR LF pair),
// the decipher pass, and the book text's reading, which accepts the book
// only when its first line is `access_key`, byte for byte. Bytes cut short
// (BookBytesCutShort) give kOpened with no pages and `whole` false,
// whatever the key.
OpenedBook OpenBook(std::string_view file_bytes, std::string_view access_key,
                    std::string_view book_clone, const ProgressHook& on_progress = {});

}  // namespace sigilero
