// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/book_opening.h"

#include "cipher/build_config.h"
#include "cipher/key_schedule.h"
#include "keybook/book_messages.h"

namespace sigilero {

// Checks the access key, opens the book with it and chooses the label's message.
// OpenBookWithAccessKey runs CheckAccessKey first and reads the file's bytes only for a fit key,
// then maps OpenBook's verdict to its own. The message functions only map verdicts to constants,
// so they can be called apart from an opening.
AccessKeyVerdict CheckAccessKey(std::string_view access_key) {
  switch (FindKeyFault(access_key, kKeyAlphabet)) {
    case KeyFault::kTooShort:
      return AccessKeyVerdict::kTooShort;
    case KeyFault::kNotInAlphabet:
      return AccessKeyVerdict::kNotAlphanumeric;
    case KeyFault::kNone:
      break;
  }
  return AccessKeyVerdict::kFit;
}

std::string_view AccessKeyMessage(AccessKeyVerdict verdict) {
  switch (verdict) {
    case AccessKeyVerdict::kTooShort:
      return msg::kAccessKeyTooShort;
    case AccessKeyVerdict::kNotAlphanumeric:
      return msg::kAccessKeyNotAlphanumeric;
    case AccessKeyVerdict::kFit:
      break;
  }
  return msg::kAccessKeyChange;
}

std::string_view OpeningMessage(BookVerdict verdict, bool whole) {
  switch (verdict) {
    case BookVerdict::kWrongKey:
      return msg::kWrongAccessKeyLabel;
    case BookVerdict::kConversionError:
      return {};
    case BookVerdict::kOpened:
      break;
  }
  return whole ? msg::kRightAccessKey : msg::kBookDamaged;
}

// The order matters: differing bytes are reported even when the text is whole, and a cut book
// without a check file is called damaged, not merely unchecked.
std::string_view OpenedBookMessage(BookCheck check, bool whole) {
  if (check == BookCheck::kDiffers) return msg::kBookChangedOrDamaged;
  if (!whole) return msg::kBookDamaged;
  return check == BookCheck::kNoCheck ? msg::kBookWithoutCheck : msg::kRightAccessKey;
}

BookOpening OpenBookWithAccessKey(std::string_view file_bytes, std::string_view access_key,
                                  std::string_view book_clone) {
  BookOpening opening;
  // A refused key returns here with no pages and `whole` false, before any deciphering.
  if (const AccessKeyVerdict key = CheckAccessKey(access_key); key != AccessKeyVerdict::kFit) {
    opening.verdict = BookOpening::Verdict::kRefusedKey;
    opening.message = AccessKeyMessage(key);
    return opening;
  }
  OpenedBook book = OpenBook(file_bytes, access_key, book_clone);
  // Empty for a conversion error, whose case below puts the cipher's own text in its place.
  opening.message = OpeningMessage(book.verdict, book.whole);
  switch (book.verdict) {
    case BookVerdict::kConversionError:
      opening.verdict = BookOpening::Verdict::kConversionError;
      opening.message = std::move(book.message);
      break;
    case BookVerdict::kWrongKey:
      opening.verdict = BookOpening::Verdict::kWrongKey;
      break;
    case BookVerdict::kOpened:
      opening.verdict = BookOpening::Verdict::kOpen;
      // Copied only for an opened book; the pages may still be empty when the bytes were cut
      // short, so callers need `whole` as well as the verdict.
      opening.whole = book.whole;
      opening.pages = std::move(book.pages);
      break;
  }
  return opening;
}

}  // namespace sigilero
