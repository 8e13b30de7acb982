// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/book_opening.h"

#include "cipher/build_config.h"
#include "cipher/key_schedule.h"
#include "keybook/book_file.h"
#include "keybook/book_messages.h"

namespace sigilero::web {

// Checks the access key, opens the book file with it and the book clone, and restates the result
// as a PageBook. A key fault returns at once, so OpenBook runs only with a key that passed
// FindKeyFault. After that, each BookVerdict sets its own verdict and message, and only an opened
// book fills `pages`.
PageBook OpenBookForPage(std::string_view file_bytes, std::string_view access_key,
                         std::string_view book_clone) {
  PageBook page_book;
  switch (FindKeyFault(access_key, kKeyAlphabet)) {
    case KeyFault::kTooShort:
      page_book.verdict = PageBook::Verdict::kRefusedKey;
      page_book.message = msg::kAccessKeyTooShort;
      return page_book;
    case KeyFault::kNotInAlphabet:
      page_book.verdict = PageBook::Verdict::kRefusedKey;
      page_book.message = msg::kAccessKeyNotAlphanumeric;
      return page_book;
    case KeyFault::kNone:
      break;
  }
  // Not const, so that the message and pages can be moved out below instead of copied;
  // `book.whole` stays readable because moving the other members does not touch it.
  OpenedBook book = OpenBook(file_bytes, access_key, book_clone);
  switch (book.verdict) {
    case BookVerdict::kConversionError:
      page_book.verdict = PageBook::Verdict::kConversionError;
      page_book.message = std::move(book.message);
      break;
    case BookVerdict::kWrongKey:
      page_book.verdict = PageBook::Verdict::kWrongKey;
      page_book.message = msg::kWrongAccessKeyLabel;
      break;
    case BookVerdict::kOpened:
      page_book.verdict = PageBook::Verdict::kOpen;
      // A book cut short shows what could be read, said to be damaged: the
      // page keeps no earlier version to offer instead.
      page_book.message = book.whole ? msg::kRightAccessKey : msg::kBookDamaged;
      page_book.pages = std::move(book.pages);
      break;
  }
  return page_book;
}

}  // namespace sigilero::web
