// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bit stage worked slot by slot as it is defined: every code written as
// its binary digit string, mirrored slots exchanging their digits from the
// fifth on, and every string read back as a number. Strings of '0' and '1'
// throughout, so that nothing here shares the core's packed slots; the
// passes' pair-wise stage and its step-by-step twins are held to it.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/text_rules.h"

namespace sigilero::step_by_step {

// The string stored for a code: binary without leading zeros ("0" for 0),
// then "00" in front of six digits or "0" in front of seven.
inline std::string BinaryDigits(unsigned value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + (value & 1u)));
    value >>= 1;
  } while (value != 0);
  if (digits.size() == 6) digits.insert(0, "00");
  if (digits.size() == 7) digits.insert(0, "0");
  return digits;
}

// The integer a digit string stands for, formed as the original reads it:
// from the last digit back, each digit's value times a power of two added
// in floating point and cut to a whole number.
inline int32_t DecimalOf(std::string_view digits) {
  double r = 0;
  int k = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++k) {
    r = static_cast<double>(static_cast<int>(Code(*it)) - 48) * std::ldexp(1.0, k) + r;
    r = std::trunc(r);
  }
  return static_cast<int32_t>(r);
}

// Exchanges the digits from the fifth on between slots i and N - i for every
// i from the first while i < N, stopping where i meets its partner; slots[0]
// is the first slot and N is slots.size() + 1. Past the middle the pairs
// come round again, so an even count exchanges every pair twice.
inline void MirrorSlots(std::vector<std::string>& slots) {
  const size_t n = slots.size() + 1;
  for (size_t i = 1; i < n; ++i) {
    const size_t j = n - i;
    if (i == j) break;
    std::string& a = slots[i - 1];
    std::string& b = slots[j - 1];
    const std::string tail_a = a.size() > 4 ? a.substr(4) : "";
    const std::string tail_b = b.size() > 4 ? b.substr(4) : "";
    a = a.substr(0, 4) + tail_b;
    b = b.substr(0, 4) + tail_a;
  }
}

// The whole stage on a text: BinaryDigits of every character, MirrorSlots,
// and the low 8 bits of DecimalOf every slot.
inline std::string BitStageBySlots(std::string_view text) {
  std::vector<std::string> slots;
  for (char c : text) slots.push_back(BinaryDigits(Code(c)));
  MirrorSlots(slots);
  std::string out;
  for (const std::string& slot : slots) {
    out.push_back(FromCode(static_cast<unsigned>(DecimalOf(slot)) & 0xFFu));
  }
  return out;
}

}  // namespace sigilero::step_by_step
