// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// StrToInt against a reference written another way: the digits are checked
// and compared with the range limit as strings, then converted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "cipher/text_rules.h"

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int DigitValue(char c) {
  if (IsDecimalDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Whether the unsigned digit string `digits` (no leading zeros, lower or
// upper case) is at most `limit` (lower case, same base).
bool AtMost(std::string_view digits, std::string_view limit) {
  if (digits.size() != limit.size()) return digits.size() < limit.size();
  for (size_t i = 0; i < digits.size(); ++i) {
    const int a = DigitValue(digits[i]);
    const int b = DigitValue(limit[i]);
    if (a != b) return a < b;
  }
  return true;
}

// Leading blanks; then "$", "x", "X", "0x" or "0X" and hex digits, or an
// optional sign and decimal digits; nothing after. 32-bit signed range, so
// hex stops at 7fffffff.
std::optional<int32_t> Reference(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(first);

  bool hex = false;
  bool negative = false;
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    hex = true;
    rest.remove_prefix(2);
  } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
    hex = true;
    rest.remove_prefix(1);
  } else if (rest.starts_with('-') || rest.starts_with('+')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) return std::nullopt;
  for (char c : rest) {
    if (hex ? !IsHexDigit(c) : !IsDecimalDigit(c)) return std::nullopt;
  }

  const size_t nonzero = rest.find_first_not_of('0');
  const std::string_view digits = nonzero == std::string_view::npos ? "" : rest.substr(nonzero);
  const std::string_view limit = hex ? "7fffffff" : negative ? "2147483648" : "2147483647";
  if (!AtMost(digits, limit)) return std::nullopt;

  int64_t magnitude = 0;
  for (char c : digits) magnitude = magnitude * (hex ? 16 : 10) + DigitValue(c);
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<int32_t> expected = Reference(text);

  std::optional<int32_t> got;
  try {
    got = sigilero::StrToInt(text);
  } catch (const sigilero::ConversionError& error) {
    // what() is a C string: a NUL byte in the text ends both sides there.
    const std::string message = "'" + text + "' is not a valid integer value";
    if (std::strcmp(error.what(), message.c_str()) != 0) abort();
  }
  if (got != expected) abort();
  return 0;
}
