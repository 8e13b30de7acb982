// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cipher/text_rules.h"

#include <cctype>

namespace sigilero {

// Narrows 8-bit text to views and reads integers from it. Trim and SubStr copy nothing: the view
// they return points into the caller's characters, which must outlive it. StrToInt strips blanks
// and a prefix from a view of its own, so a ConversionError quotes the text as it was passed in.
std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && Code(text[begin]) <= 32) ++begin;
  while (end > begin && Code(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

std::string_view SubStr(std::string_view text, long long position, long long length) {
  const auto size = static_cast<long long>(text.size());
  if (position < 1 || position > size || length <= 0) return {};
  // At least 1 here: size 5 and position 4 give 2, so a length of 10 is cut to 2.
  const long long available = size - position + 1;
  return text.substr(static_cast<size_t>(position - 1),
                     static_cast<size_t>(length < available ? length : available));
}

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid integer value") {}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int32_t StrToInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string_view rest = text.substr(i);

  int base = 10;
  bool negative = false;
  // Prefix and sign exclude each other: "$-5" fails at the '-', "-$5" at the '$', as base stays
  // 10.
  if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    base = 16;
    rest.remove_prefix(1);
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    base = 16;
    rest.remove_prefix(2);
  } else if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  // Catches blank text and a lone prefix or sign, such as "0x" or "-".
  if (rest.empty()) throw ConversionError(text);

  // Accumulate in 64 bits and stop as soon as the 32-bit range is left.
  const long long limit = negative ? 2147483648LL : 2147483647LL;
  long long value = 0;
  for (char c : rest) {
    const int digit = base == 16 ? HexValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) throw ConversionError(text);
    // Cannot overflow, as value is at most 2147483648 before this step.
    value = value * base + digit;
    // Hex gets no wraparound: "$80000000" throws instead of turning negative.
    if (value > limit) throw ConversionError(text);
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace sigilero
