// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bit stage shared by both passes: each character is written as a binary
// digit string, mirrored positions exchange their digits from the fifth on,
// and the strings are read back as characters. On texts of codes 32 to 255
// the stage is its own inverse.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sigilero {

// A binary digit string of 0 to 8 digits, most significant first, kept as
// its value and its length (leading zeros count in the length).
struct BitSlot {
  uint16_t bits = 0;
  uint8_t length = 0;

  std::string Digits() const;
  bool operator==(const BitSlot&) const = default;
};

// The string stored for a code: binary without leading zeros ("0" for 0),
// then "00" in front of six digits or "0" in front of seven.
BitSlot Binary(unsigned value);

// The integer a digit string stands for, formed as the original reads it.
int32_t Decimal(std::string_view digits);
int32_t Decimal(BitSlot slot);

// Exchanges the digits from the fifth on between slots i and N - i for every
// i from the first while i < N, stopping where i meets its partner; slots[0]
// is the first slot and N is slots.size() + 1.
void Mirror(std::span<BitSlot> slots);

// The whole stage on a text, in place: equal to Binary of every character,
// Mirror, and the low 8 bits of Decimal of every slot.
void BitStage(std::string& text);

// The stage's effect on one mirrored pair of a text: `lo` at a position
// before the middle and `hi` at its mirror, in a text of odd or even length.
// BitStage is this for every pair, the middle character of an odd length
// left alone.
void MirrorPair(char& lo, char& hi, bool odd_length);

}  // namespace sigilero
