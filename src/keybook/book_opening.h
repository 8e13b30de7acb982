// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opening the key book as the access button opens it, for every face: the
// access key's checks and their verdicts, then the book file's opening, with
// the message the key-book window's label shows for each outcome.
#pragma once

#include <string>
#include <string_view>

#include "keybook/book_file.h"
#include "keybook/book_text.h"
#include "keybook/check_file.h"

namespace sigilero {

// The access button's verdict on an access key, before any file is read.
enum class AccessKeyVerdict {
  kFit,              // five characters of the key alphabet
  kTooShort,         // fewer than five characters
  kNotAlphanumeric,  // a character outside the key alphabet among the five
};

// `access_key` (Windows-1252) as the access field holds it.
AccessKeyVerdict CheckAccessKey(std::string_view access_key);

// What the message label says of a key: the refusal, or, for a fit key on a
// book already open, the change of access key (UTF-8, blanks included).
std::string_view AccessKeyMessage(AccessKeyVerdict verdict);

// What the message label says of a book opened with a fit key: the wrong
// key, a book cut short (`whole` false), or the right key. A conversion
// error has no verdict of its own: the error's text says it (empty here).
std::string_view OpeningMessage(BookVerdict verdict, bool whole);

// What the message label says of a book that opened, by what its check file
// says of it and whether its text is `whole`: a book whose bytes differ from
// its check file's, or that is cut short, is damaged; a sound one without a
// check file says that nothing tells whether it changed outside the program;
// otherwise the right key's verdict.
std::string_view OpenedBookMessage(BookCheck check, bool whole);

struct BookOpening {
  enum class Verdict {
    kOpen,             // the first line matched: `pages` holds the book; when it
                       // is cut short (`whole` false), `message` says it is
                       // damaged
    kRefusedKey,       // the access key failed its checks: `message` says why
    kWrongKey,         // the file did not open with this key and book clone
    kConversionError,  // the cipher could not convert the book clone: `message`
  };
  Verdict verdict = Verdict::kWrongKey;
  std::string message;  // UTF-8, as the key-book window's message label shows it
  bool whole = false;   // the book's text ends with its end line
  BookPages pages;
};

// Checks the access key as the access button does, then opens the file's
// bytes with it and the book clone (all Windows-1252; the access key as the
// access field holds it, letters in upper case).
BookOpening OpenBookWithAccessKey(std::string_view file_bytes, std::string_view access_key,
                                  std::string_view book_clone);

}  // namespace sigilero
