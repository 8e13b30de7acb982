// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opening a key-book file that is too large to copy: the file's bytes are
// deciphered where they lie and the pages are views into them. It gives the
// book that OpenBook gives for the same bytes, key and clone, at about the
// file's size in memory instead of several times it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cipher/passes.h"
#include "keybook/book_file.h"
#include "keybook/book_text.h"

namespace sigilero {

struct OpenedBookLines {
  BookVerdict verdict = BookVerdict::kWrongKey;
  std::string message;
  BookPageViews pages;  // empty unless kOpened; views into the buffer
  bool deciphered = false;
  bool whole = false;  // as OpenedBook's: the text runs to its end line
};

// OpenBook on a buffer the caller owns. The buffer holds the file's bytes
// and is scratch afterwards; the pages point into it, or into `loaded` when
// the file has a line break other than CR LF (loading turns each such break
// into a CR LF pair, so the text no longer fits in the file's bytes).
// `on_progress` is called as the decipher pass's, once its checks passed.
OpenedBookLines OpenBookInPlace(std::span<char> file_bytes, std::string_view access_key,
                                std::string_view book_clone, std::string& loaded,
                                const ProgressHook& on_progress = {});

}  // namespace sigilero
