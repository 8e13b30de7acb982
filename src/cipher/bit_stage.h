// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bit stage shared by both passes: each character is written as a binary
// digit string, mirrored positions exchange their digits from the fifth on,
// and the strings are read back as characters. The passes work it pair by
// pair of mirrored positions; on texts of codes 32 to 255 it is its own
// inverse.
#pragma once

#include <cstdint>

namespace sigilero {

// A binary digit string of 0 to 8 digits, most significant first, kept as
// its value and its length (leading zeros count in the length).
struct BitSlot {
  uint16_t bits = 0;
  uint8_t length = 0;

  bool operator==(const BitSlot&) const = default;
};

// The string stored for a code: binary without leading zeros ("0" for 0),
// then "00" in front of six digits or "0" in front of seven.
BitSlot Binary(unsigned value);

// The integer a slot's digit string stands for.
int32_t Decimal(BitSlot slot);

// The stage's effect on one mirrored pair of a text: `lo` at a position
// before the middle and `hi` at its mirror, in a text of odd or even length.
// The whole stage is this for every pair, the middle character of an odd
// length left alone.
void MirrorPair(char& lo, char& hi, bool odd_length);

}  // namespace sigilero
