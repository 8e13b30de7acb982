// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's key book: what the key-book window's access button, entry
// editor and save compute, as plain calls on the page's UTF-8 texts. The
// binding hands them to JavaScript as they are; the core does the work.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keybook/book_opening.h"
#include "keybook/book_text.h"
#include "keybook/entry_line.h"

namespace sigilero::web {

// The page's pages of entry lines (UTF-8), page 1 first.
using PageLines = std::array<std::vector<std::string>, kBookPages>;

struct PageEntry {
  int page = 1;        // 1 to 7
  EntryFields fields;  // UTF-8, each trimmed, as the entry editor shows them
  std::string line;    // UTF-8, as the page's list shows it
};

struct OpenedPageBook {
  const char* verdict = "wrong";   // "open" | "refused" | "wrong" | "error"
  std::string message;             // UTF-8, for the message label
  std::vector<PageEntry> entries;  // pages in order, each in the book's order
};

// The access button's checks of `access_key`, then the book file's bytes
// opened with it and `book_clone` (both UTF-8, as the fields hold them),
// told by the check file's bytes that came with it (none: no check file).
OpenedPageBook OpenPageBook(std::string_view file_bytes, std::string_view access_key,
                            std::string_view book_clone,
                            std::optional<std::string_view> check_bytes = std::nullopt);

// The opening of OpenPageBook, its verdict and message in `opened`, and the
// book's pages (Windows-1252) left to the caller. With the bytes of the check
// file chosen with the book (`check_bytes`), the message says what the check
// tells: a book that differs from it is damaged, opened or not, and one that
// came without a check file says so.
BookOpening OpenBookOfPage(std::string_view file_bytes, std::string_view access_key,
                           std::string_view book_clone, OpenedPageBook& opened,
                           std::optional<std::string_view> check_bytes);

// The access button's verdict on the access key alone, for a book that is
// open already: the reason it is refused, or the key-change message.
std::string AccessKeyMessageFor(std::string_view access_key);

// Whether the access key passes the access button's checks: a save under a
// new fit key asks first.
bool AccessKeyIsFit(std::string_view access_key);

struct PreparedEntry {
  std::string refusal;  // UTF-8; empty when the book can keep the entry
  EntryFields fields;   // UTF-8, in the form the book keeps
  std::string line;     // UTF-8, the entry line of `fields`
};

// The entry editor's four fields (UTF-8) as the confirm button of an add or
// a change takes them: in the book's form, and refused when the book could
// not give them back.
PreparedEntry PrepareEntry(const EntryFields& typed);

// An entry line of the page's lists (UTF-8) split into its fields.
EntryFields SplitPageLine(std::string_view line);

struct SealedPageBook {
  bool saved = false;
  std::string message;  // UTF-8, why nothing was saved
  std::string bytes;    // the key-book file, as the window writes it
  std::string check;    // its check file, downloaded beside it
};

// The book file of `pages` under `access_key` and `book_clone`, sealed by
// the core as the key-book window's save seals it.
SealedPageBook SealPageBook(std::string_view access_key, std::string_view book_clone,
                            const PageLines& pages);
// The same of pages of Windows-1252 lines, with the key and clone in it too.
SealedPageBook SealBookForPage(std::string_view cp1252_access_key,
                               std::string_view cp1252_book_clone, const BookPages& pages);

}  // namespace sigilero::web
