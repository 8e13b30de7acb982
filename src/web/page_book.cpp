// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/page_book.h"

#include "cipher/build_config.h"
#include "cipher/cp1252.h"
#include "cipher/key_schedule.h"
#include "cipher/text_rules.h"
#include "keybook/book_file.h"
#include "keybook/book_messages.h"
#include "keybook/book_opening.h"
#include "keybook/check_file.h"

namespace sigilero::web {
namespace {

// Carries the key book between the page's UTF-8 texts and the core's Windows-1252 ones: arguments
// are converted on the way in, results on the way out. Opening runs from OpenPageBook through
// OpenBookOfPage, which settles verdict and message, and then splits each line into fields.
// Sealing runs from SealPageBook, which converts the lines, to SealBookForPage, which takes
// Windows-1252 only. Nothing is kept between calls.
EntryFields ToUtf8(const EntryFields& cp1252) {
  return {Cp1252ToUtf8(cp1252.name), Cp1252ToUtf8(cp1252.clone), Cp1252ToUtf8(cp1252.key),
          Cp1252ToUtf8(cp1252.remark)};
}

// The page's name of an opening's verdict.
const char* OpeningVerdictName(BookOpening::Verdict verdict) {
  switch (verdict) {
    case BookOpening::Verdict::kOpen:
      return "open";
    case BookOpening::Verdict::kRefusedKey:
      return "refused";
    case BookOpening::Verdict::kConversionError:
      return "error";
    // Leaves the switch for the return below, which also gives the function a value on every path.
    case BookOpening::Verdict::kWrongKey:
      break;
  }
  return "wrong";
}

}  // namespace

BookOpening OpenBookOfPage(std::string_view file_bytes, std::string_view access_key,
                           std::string_view book_clone, OpenedPageBook& opened,
                           std::optional<std::string_view> check_bytes) {
  // A damaged book shows what could be read, said to be damaged: the page
  // keeps no earlier version to offer instead, and writes over nothing.
  BookOpening book =
      OpenBookWithAccessKey(file_bytes, Utf8ToCp1252(access_key), Utf8ToCp1252(book_clone));
  opened.verdict = OpeningVerdictName(book.verdict);
  // The message is moved out of `book`, so callers read it from `opened`, not from the returned
  // BookOpening.
  opened.message = std::move(book.message);
  // A refused key keeps its own reason as the message: the check file is not consulted, since it
  // could not explain a fault in the key.
  if (book.verdict == BookOpening::Verdict::kRefusedKey) return book;
  const BookCheck check = CheckAgainst(file_bytes, check_bytes);
  if (book.verdict == BookOpening::Verdict::kOpen) {
    // Replaces the message set above, because the wording depends on both the check file and
    // whether the book was read whole.
    opened.message = std::string(OpenedBookMessage(check, book.whole));
  } else if (check == BookCheck::kDiffers) {
    // Bytes the program did not write may be why no key opens them.
    opened.message = std::string(msg::kBookChangedOrDamaged);
  }
  return book;
}

OpenedPageBook OpenPageBook(std::string_view file_bytes, std::string_view access_key,
                            std::string_view book_clone,
                            std::optional<std::string_view> check_bytes) {
  OpenedPageBook opened;
  const BookOpening book = OpenBookOfPage(file_bytes, access_key, book_clone, opened, check_bytes);
  for (size_t page = 0; page < book.pages.size(); ++page) {
    for (const std::string& line : book.pages[page]) {
      // Pages count from 1 outside and from 0 in the array, so a line in `book.pages[2]` is given
      // page 3. The line is split while still Windows-1252, and its parts are converted
      // afterwards.
      opened.entries.push_back(
          {static_cast<int>(page) + 1, ToUtf8(SplitEntryLine(line)), Cp1252ToUtf8(line)});
    }
  }
  return opened;
}

std::string AccessKeyMessageFor(std::string_view access_key) {
  return std::string(AccessKeyMessage(CheckAccessKey(Utf8ToCp1252(access_key))));
}

bool AccessKeyIsFit(std::string_view access_key) {
  return CheckAccessKey(Utf8ToCp1252(access_key)) == AccessKeyVerdict::kFit;
}

PreparedEntry PrepareEntry(const EntryFields& typed) {
  // Refusal, fields and line are all taken from this one form, so they cannot disagree. The fields
  // and line are filled even for a refused entry, so a caller has to look at `refusal` first.
  const EntryFields book_form = BookForm({Utf8ToCp1252(typed.name), Utf8ToCp1252(typed.clone),
                                          Utf8ToCp1252(typed.key), Utf8ToCp1252(typed.remark)});
  PreparedEntry prepared;
  prepared.refusal = msg::EntryRefusalMessage(book_form);
  prepared.fields = ToUtf8(book_form);
  prepared.line = Cp1252ToUtf8(
      BuildEntryLine(book_form.name, book_form.clone, book_form.key, book_form.remark));
  return prepared;
}

EntryFields SplitPageLine(std::string_view line) {
  return ToUtf8(SplitEntryLine(Utf8ToCp1252(line)));
}

SealedPageBook SealPageBook(std::string_view access_key, std::string_view book_clone,
                            const PageLines& pages) {
  BookPages book;
  for (size_t page = 0; page < pages.size(); ++page) {
    // Keeps page and line order, as the position in the array is all that tells which page a line
    // belongs to.
    for (const std::string& line : pages[page]) book[page].push_back(Utf8ToCp1252(line));
  }
  return SealBookForPage(Utf8ToCp1252(access_key), Utf8ToCp1252(book_clone), book);
}

SealedPageBook SealBookForPage(std::string_view cp1252_access_key,
                               std::string_view cp1252_book_clone, const BookPages& pages) {
  SealedBook sealed = SealBook(cp1252_access_key, cp1252_book_clone, pages);
  SealedPageBook result;
  if (sealed.kind == PassOutcome::Kind::kDone) {
    result.saved = true;
    // Has to come before the move below, which takes the bytes that the check file is computed
    // from.
    result.check = CheckFileContent(sealed.bytes);
    result.bytes = std::move(sealed.bytes);
  } else {
    // On failure `saved` stays false and `bytes` and `check` stay empty; only the message is
    // filled.
    result.message = std::string(msg::kBookNotSaved) + std::string(Trim(sealed.message));
  }
  return result;
}

}  // namespace sigilero::web
