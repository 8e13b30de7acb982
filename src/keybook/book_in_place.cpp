// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/book_in_place.h"

#include <utility>

#include "cipher/passes.h"
#include "documents/document_format.h"

namespace sigilero {
namespace {

// Whether loading would give `bytes` back unchanged: every CR is followed by
// an LF and every LF follows a CR.
bool LoadsUnchanged(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return true;
}

}  // namespace

OpenedBookLines OpenBookInPlace(std::span<char> file_bytes, std::string_view access_key,
                                std::string_view book_clone, std::string& loaded) {
  std::span<char> text = file_bytes;
  if (!LoadsUnchanged({file_bytes.data(), file_bytes.size()})) {
    loaded = LoadDocumentText({file_bytes.data(), file_bytes.size()});
    text = loaded;
  }
  InPlaceOutcome done = DecipherInPlace({text, access_key, book_clone, TextState::kEnciphered});
  OpenedBookLines book;
  if (done.outcome.kind == PassOutcome::Kind::kConversionError) {
    book.verdict = BookVerdict::kConversionError;
    book.message = std::move(done.outcome.message);
    return book;
  }
  // A refused pass leaves no book text, so no first line to match.
  book.deciphered = done.outcome.kind == PassOutcome::Kind::kDone;
  const std::string_view marked =
      book.deciphered ? std::string_view(done.result.data(), done.result.size()) : "";
  BookLines read = ReadMarkedBookLines(marked, access_key);
  if (!read.key_matches) return book;
  book.verdict = BookVerdict::kOpened;
  book.pages = std::move(read.pages);
  book.whole = read.whole;
  return book;
}

}  // namespace sigilero
