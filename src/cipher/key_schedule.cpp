// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cipher/key_schedule.h"

#include "cipher/build_config.h"
#include "cipher/text_rules.h"

namespace sigilero {
namespace {

// 32-bit two's-complement arithmetic: products and sums keep their low 32
// bits, division truncates toward zero, and |INT32_MIN| stays INT32_MIN.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
int32_t Mul(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) * b); }
int32_t Add(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) + b); }
int32_t Abs(int32_t a) { return a < 0 ? Wrap(-static_cast<int64_t>(a)) : a; }

int32_t Convert(std::string_view text) { return StrToInt(text); }

// Length of a text as the signed position arithmetic of SubStr expects it.
long long Len(std::string_view s) { return static_cast<long long>(s.size()); }

// One half of the schedule: three groups of `digits` (characters 1-3, 4-6
// and 7-10, each plus 31) multiplied, and the five-digit cuts of
// |P / first| and |P / second + (sum of the groups) * 13| joined.
std::string SchedulePart(std::string_view digits, int32_t first, int32_t second) {
  const int32_t a = Add(Convert(SubStr(digits, 1, 3)), 31);
  const int32_t b = Add(Convert(SubStr(digits, 4, 3)), 31);
  const int32_t c = Add(Convert(SubStr(digits, 7, 4)), 31);
  const int32_t product = Mul(Mul(a, b), c);
  const int32_t sum = Add(Add(a, b), c);
  return FiveDigitCut(Abs(product / first)) +
         FiveDigitCut(Abs(Add(product / second, Mul(sum, 13))));
}

}  // namespace

int KeyCheck(std::string_view key, std::string_view alphabet) {
  int count = 0;
  for (size_t i = 0; i < static_cast<size_t>(kKeyLength) && i < key.size(); ++i) {
    for (char a : alphabet) {
      if (key[i] == a) ++count;
    }
  }
  return count;
}

KeyFault FindKeyFault(std::string_view key, std::string_view alphabet) {
  if (key.size() < static_cast<size_t>(kKeyLength)) return KeyFault::kTooShort;
  if (KeyCheck(key, alphabet) < kKeyLength) return KeyFault::kNotInAlphabet;
  return KeyFault::kNone;
}

std::string FiveDigitCut(int32_t n) {
  const std::string s = std::to_string(n);
  return std::string(SubStr(s, Len(s) - 5, 5));
}

std::string ShiftStream(std::string_view key, std::string_view clone, std::string_view alphabet,
                        std::string_view stream_constant) {
  // Key digit string: alphabet position + 9 for each character of the key.
  std::string kd;
  for (size_t i = 0; i < static_cast<size_t>(kKeyLength) && i < key.size(); ++i) {
    for (size_t j = 0; j < alphabet.size(); ++j) {
      if (key[i] == alphabet[j]) kd += std::to_string(j + 1 + 9);
    }
  }

  const std::string clone_part = SchedulePart(clone, 10, 10);
  const std::string key_part = SchedulePart(kd, 2, 11);

  const std::string key_line = std::string(stream_constant) + key_part;
  const std::string clone_line = std::string(stream_constant) + clone_part;

  const int32_t x = Convert(SubStr(key_line, Len(key_line) - 10, 5));
  const int32_t y = Convert(SubStr(clone_line, Len(clone_line) - 5, 5));
  const int32_t v5 = Abs(Mul(x, y));
  const int32_t x2 = Convert(SubStr(clone_line, Len(clone_line) - 10, 5));
  const int32_t y2 = Convert(SubStr(key_line, Len(key_line) - 5, 5));
  const int32_t v6 = Abs(Mul(x2, y2));

  return FiveDigitCut(v5) + FiveDigitCut(v6) + "*";
}

std::string ShiftStream(std::string_view key, std::string_view clone) {
  return ShiftStream(key, clone, kKeyAlphabet, kStreamConstant);
}

}  // namespace sigilero
