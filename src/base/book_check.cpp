// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/book_check.h"

#include <algorithm>

#include "base/private_file.h"
#include "base/sha256.h"

namespace sigilero {
namespace {

constexpr std::string_view kCheckSuffix = ".sha256";
constexpr size_t kDigestLength = 64;

// The digest a check file holds; empty when there is no readable one.
std::string HeldDigest(const PrivateRead& read) {
  if (read.fault != PrivateRead::Fault::kNone || read.bytes.size() < kDigestLength) return {};
  return read.bytes.substr(0, kDigestLength);
}

}  // namespace

std::string CheckFilePath(const std::string& file) { return file + std::string(kCheckSuffix); }

std::string CheckFileContent(std::string_view bytes) { return Sha256Hex(bytes) + '\n'; }

std::string VersionFilePath(const std::string& book, int number) {
  const size_t slash = book.rfind('/');
  const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = book.rfind('.');
  const bool has_extension = dot != std::string::npos && dot > name_start;
  const std::string stem = has_extension ? book.substr(0, dot) : book;
  const std::string extension = has_extension ? book.substr(dot) : std::string();
  return stem + '.' + std::to_string(number) + extension;
}

BookCheck CheckBookBytes(const std::string& file, std::string_view bytes,
                         const std::vector<std::string>& family) {
  const PrivateRead own = ReadPrivateFile(CheckFilePath(file));
  if (own.fault == PrivateRead::Fault::kMissing) return BookCheck::kNoCheck;
  const std::string digest = Sha256Hex(bytes);
  if (HeldDigest(own) == digest) return BookCheck::kMatches;
  const bool in_family = std::any_of(family.begin(), family.end(), [&](const std::string& check) {
    return HeldDigest(ReadPrivateFile(check)) == digest;
  });
  return in_family ? BookCheck::kMatches : BookCheck::kDiffers;
}

std::vector<std::string> BookCheckFamily(const std::string& book, int versions) {
  std::vector<std::string> family{CheckFilePath(book)};
  for (int number = 1; number <= versions; ++number) {
    family.push_back(CheckFilePath(VersionFilePath(book, number)));
  }
  return family;
}

}  // namespace sigilero
