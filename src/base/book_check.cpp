// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/book_check.h"

#include <algorithm>

#include "base/private_file.h"
#include "base/system.h"
#include "keybook/sha256.h"

namespace sigilero {
namespace {

// The digest a check file holds; empty when there is no readable one.
std::string HeldDigestOf(const PrivateRead& read) {
  // An unreadable file and one without a digest both give the empty string, which equals no
  // SHA-256 digest in hex.
  if (read.fault != PrivateRead::Fault::kNone) return {};
  return HeldDigest(read.bytes).value_or(std::string());
}

}  // namespace

std::string VersionFilePath(const std::string& book, int number) {
  const size_t slash = book.find_last_of(fs::kSeparators);
  const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = book.rfind('.');
  // The dot must come after the first character of the name itself: "a.d/book" version 2 is
  // "a.d/book.2", and ".book" becomes ".book.2", while "book.txt" becomes "book.2.txt".
  const bool has_extension = dot != std::string::npos && dot > name_start;
  const std::string stem = has_extension ? book.substr(0, dot) : book;
  const std::string extension = has_extension ? book.substr(dot) : std::string();
  return stem + '.' + std::to_string(number) + extension;
}

BookCheck CheckBookBytes(const std::string& file, std::string_view bytes,
                         const std::vector<std::string>& family) {
  const PrivateRead own = ReadPrivateFile(CheckFilePath(file));
  // Only a missing check file ends here, before the bytes are hashed. One that exists but can't be
  // read goes on, and gives kDiffers unless the family holds the digest.
  if (own.fault == PrivateRead::Fault::kMissing) return BookCheck::kNoCheck;
  const std::string digest = Sha256Hex(bytes);
  if (HeldDigestOf(own) == digest) return BookCheck::kMatches;
  // The family's files are read one by one, only after the file's own check has failed to match,
  // and reading stops at the first match.
  const bool in_family = std::any_of(family.begin(), family.end(), [&](const std::string& check) {
    return HeldDigestOf(ReadPrivateFile(check)) == digest;
  });
  return in_family ? BookCheck::kMatches : BookCheck::kDiffers;
}

std::vector<std::string> BookCheckFamily(const std::string& book, int versions,
                                         const std::string& reached) {
  std::vector<std::string> family{CheckFilePath(reached.empty() ? book : reached)};
  for (int number = 1; number <= versions; ++number) {
    // Built from the book's name even when `reached` is elsewhere; two versions give three paths,
    // the book's own first.
    family.push_back(CheckFilePath(VersionFilePath(book, number)));
  }
  return family;
}

}  // namespace sigilero
