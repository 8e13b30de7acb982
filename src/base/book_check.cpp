// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/book_check.h"

#include <algorithm>

#include "base/private_file.h"
#include "base/sha256.h"
#include "base/system.h"

namespace sigilero {
namespace {

constexpr std::string_view kCheckSuffix = ".sha256";
constexpr size_t kDigestLength = 64;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The digest a check file holds; empty when there is no readable one.
std::string HeldDigestOf(const PrivateRead& read) {
  if (read.fault != PrivateRead::Fault::kNone) return {};
  return HeldDigest(read.bytes).value_or(std::string());
}

}  // namespace

std::string CheckFilePath(const std::string& file) { return file + std::string(kCheckSuffix); }

std::string CheckFileContent(std::string_view bytes) { return Sha256Hex(bytes) + '\n'; }

std::optional<std::string> HeldDigest(std::string_view check_bytes) {
  if (check_bytes.size() < kDigestLength ||
      !std::all_of(check_bytes.begin(), check_bytes.begin() + kDigestLength, IsHexDigit)) {
    return std::nullopt;
  }
  // What may follow: a line break (LF or CR LF), or the blank and the name
  // of a sha256sum line ("  NAME" or " *NAME").
  const std::string_view rest = check_bytes.substr(kDigestLength);
  if (!rest.empty() && rest != "\n" && rest != "\r\n" && rest.front() != ' ') return std::nullopt;
  std::string digest(check_bytes.substr(0, kDigestLength));
  std::transform(digest.begin(), digest.end(), digest.begin(),
                 [](char c) { return c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c; });
  return digest;
}

std::string VersionFilePath(const std::string& book, int number) {
  const size_t slash = book.find_last_of(fs::kSeparators);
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
  if (HeldDigestOf(own) == digest) return BookCheck::kMatches;
  const bool in_family = std::any_of(family.begin(), family.end(), [&](const std::string& check) {
    return HeldDigestOf(ReadPrivateFile(check)) == digest;
  });
  return in_family ? BookCheck::kMatches : BookCheck::kDiffers;
}

std::vector<std::string> BookCheckFamily(const std::string& book, int versions,
                                         const std::string& reached) {
  std::vector<std::string> family{CheckFilePath(reached.empty() ? book : reached)};
  for (int number = 1; number <= versions; ++number) {
    family.push_back(CheckFilePath(VersionFilePath(book, number)));
  }
  return family;
}

}  // namespace sigilero
