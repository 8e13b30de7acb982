// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opening a key-book file's bytes in the web page: the access button's
// checks of the access key, then the core's opening of the book file, the
// one the key-book window and sigilero-cli use.
#pragma once

#include <string>
#include <string_view>

#include "keybook/book_text.h"

namespace sigilero::web {

struct PageBook {
  enum class Verdict {
    kOpen,             // the first line matched: `pages` holds the book (when it
                       // is cut short, `message` says it is damaged)
    kRefusedKey,       // the access key failed its checks: `message` says why
    kWrongKey,         // the file did not open with this key and book clone
    kConversionError,  // the cipher could not convert the book clone: `message`
  };
  Verdict verdict = Verdict::kWrongKey;
  std::string message;  // UTF-8, as the key-book window's message label shows it
  BookPages pages;
};

// Checks the access key as the access button does (five characters of the
// key alphabet), then opens the file's bytes with it and the book clone.
// The caller passes the access key as the access field holds it (letters in
// upper case).
PageBook OpenBookForPage(std::string_view file_bytes, std::string_view access_key,
                         std::string_view book_clone);

}  // namespace sigilero::web
