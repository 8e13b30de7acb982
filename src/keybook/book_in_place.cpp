// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/book_in_place.h"

#include <utility>

#include "cipher/passes.h"
#include "documents/document_format.h"

namespace sigilero {

// Opens a book without copying its text: the bytes are loaded and deciphered in the caller's
// buffer, and the pages come back as views. The verdicts follow the same order as OpenBook's:
// conversion error, then cut bytes, then key match. Both `file_bytes` and `loaded` must therefore
// outlive the returned pages and stay unmodified while they are in use.
OpenedBookLines OpenBookInPlace(std::span<char> file_bytes, std::string_view access_key,
                                std::string_view book_clone, std::string& loaded,
                                const ProgressHook& on_progress) {
  // Told before the decipher pass overwrites the bytes.
  const bool cut = BookBytesCutShort(std::string_view(file_bytes.data(), file_bytes.size()));
  const std::span<char> text = LoadedInPlace(file_bytes, loaded);
  InPlaceOutcome done =
      DecipherInPlace({text, access_key, book_clone, TextState::kEnciphered}, on_progress);
  OpenedBookLines book;
  if (done.outcome.kind == PassOutcome::Kind::kConversionError) {
    book.verdict = BookVerdict::kConversionError;
    book.message = std::move(done.outcome.message);
    return book;
  }
  // A refused pass leaves no book text, so no first line to match.
  book.deciphered = done.outcome.kind == PassOutcome::Kind::kDone;
  // The in-place result can hold "|" where a message has CR LF, so it needs the marked reader;
  // ReadBookLines would split at CR LF alone.
  const std::string_view marked =
      book.deciphered ? std::string_view(done.result.data(), done.result.size()) : "";
  BookLines read = ReadMarkedBookLines(marked, access_key);
  if (cut) {
    book.verdict = BookVerdict::kOpened;
    book.whole = false;
    if (read.key_matches) book.pages = std::move(read.pages);
    return book;
  }
  if (!read.key_matches) return book;
  book.verdict = BookVerdict::kOpened;
  book.pages = std::move(read.pages);
  book.whole = read.whole;
  return book;
}

}  // namespace sigilero
