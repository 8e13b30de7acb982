// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/book_file.h"

#include <utility>

#include "cipher/cp1252.h"
#include "cipher/text_rules.h"
#include "documents/ascii_filter.h"
#include "documents/document_format.h"

namespace sigilero {
namespace {

// Turns the book's pages into file bytes and back. SealBook builds the book text, filters and
// enciphers it, then passes its own result through OpenBook before handing it out. OpenBook loads
// the bytes, deciphers them and has ReadBookText match the first line against the access key.
// Neither keeps state between calls: the outcome travels in the returned struct.
constexpr std::string_view kWouldNotOpenAgain = "el libro no se abriría igual";

}  // namespace

SealedBook SealBook(std::string_view access_key, std::string_view book_clone,
                    const BookPages& pages, const ProgressHook& on_progress) {
  const std::string filtered = AsciiFilter(Trim(BuildBookText(access_key, pages)));
  PassOutcome sealed =
      Encipher({filtered, access_key, book_clone, TextState::kDeciphered}, on_progress);
  if (sealed.kind != PassOutcome::Kind::kDone) return {sealed.kind, std::move(sealed.message), {}};

  // Compared with the filtered text read back, not with `pages`: reading sorts each page and
  // filtering can change characters, so the caller's pages may differ even when the file is sound.
  const OpenedBook again = OpenBook(sealed.text, access_key, book_clone);
  if (again.verdict != BookVerdict::kOpened ||
      again.pages != ReadBookText(filtered, access_key).pages) {
    return {PassOutcome::Kind::kRefused, std::string(kWouldNotOpenAgain), {}};
  }
  return {PassOutcome::Kind::kDone, {}, std::move(sealed.text)};
}

std::string UpperCaseAccessKey(std::string_view typed) {
  std::string key(typed);
  for (char& c : key) c = Cp1252UpperCase(c);
  return key;
}

// Empty input counts as not cut, so OpenBook handles it by the ordinary key test.
bool BookBytesCutShort(std::string_view file_bytes) {
  return !file_bytes.empty() && file_bytes.back() != '\n';
}

OpenedBook OpenBook(std::string_view file_bytes, std::string_view access_key,
                    std::string_view book_clone, const ProgressHook& on_progress) {
  const std::string text = LoadDocumentText(file_bytes);
  PassOutcome deciphered =
      Decipher({text, access_key, book_clone, TextState::kEnciphered}, on_progress);
  OpenedBook book;
  if (deciphered.kind == PassOutcome::Kind::kConversionError) {
    book.verdict = BookVerdict::kConversionError;
    book.message = std::move(deciphered.message);
    return book;
  }
  // A refused pass leaves no book text, so no first line to match.
  book.deciphered = deciphered.kind == PassOutcome::Kind::kDone;
  BookRead read =
      ReadBookText(book.deciphered ? std::string_view(deciphered.text) : "", access_key);
  // Must come before the key test, or a first line lost with the file's end would be reported as
  // kWrongKey.
  if (BookBytesCutShort(file_bytes)) {
    book.verdict = BookVerdict::kOpened;
    book.whole = false;
    if (read.key_matches) book.pages = std::move(read.pages);
    return book;
  }
  // The verdict is still the struct's default, kWrongKey.
  if (!read.key_matches) return book;
  book.verdict = BookVerdict::kOpened;
  book.pages = std::move(read.pages);
  book.whole = read.whole;
  return book;
}

}  // namespace sigilero
