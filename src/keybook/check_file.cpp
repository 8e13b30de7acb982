// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/check_file.h"

#include <algorithm>

#include "keybook/sha256.h"

namespace sigilero {
namespace {

constexpr std::string_view kCheckSuffix = ".sha256";
constexpr size_t kDigestLength = 64;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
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

BookCheck CheckAgainst(std::string_view bytes, std::optional<std::string_view> check_bytes) {
  if (!check_bytes) return BookCheck::kNoCheck;
  return HeldDigest(*check_bytes) == Sha256Hex(bytes) ? BookCheck::kMatches : BookCheck::kDiffers;
}

}  // namespace sigilero
