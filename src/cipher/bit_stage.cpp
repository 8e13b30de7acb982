// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cipher/bit_stage.h"

#include "cipher/text_rules.h"

namespace sigilero {
namespace {

// Characters 1 to 4 of a slot (all of it when shorter).
BitSlot Head(BitSlot s) {
  if (s.length <= 4) return s;
  return {static_cast<uint16_t>(s.bits >> (s.length - 4)), 4};
}

// Characters 5 onwards of a slot (nothing when it has fewer than 5).
BitSlot Tail(BitSlot s) {
  if (s.length < 5) return {};
  const unsigned n = s.length - 4u;
  return {static_cast<uint16_t>(s.bits & ((1u << n) - 1u)), static_cast<uint8_t>(n)};
}

BitSlot Join(BitSlot a, BitSlot b) {
  return {static_cast<uint16_t>((a.bits << b.length) | b.bits),
          static_cast<uint8_t>(a.length + b.length)};
}

// One exchange between slots a and b, each taking its own head and the
// other's (old) tail.
void Exchange(BitSlot& a, BitSlot& b) {
  const BitSlot old_a = a;
  a = Join(Head(a), Tail(b));
  b = Join(Head(b), Tail(old_a));
}

}  // namespace

BitSlot Binary(unsigned value) {
  uint8_t length = 1;
  while ((value >> length) != 0) ++length;
  if (length == 6) length = 8;
  if (length == 7) length = 8;
  return {static_cast<uint16_t>(value), length};
}

int32_t Decimal(BitSlot slot) { return slot.bits; }

void MirrorPair(char& lo, char& hi, bool odd_length) {
  // Codes of 32 and more have eight digits, and their pairs reduce to plain
  // nibble swaps: exchanged once for an odd length, and twice (first from
  // the lower slot, then from the upper) for an even length, which puts
  // both back.
  const unsigned a = Code(lo);
  const unsigned b = Code(hi);
  if (a >= 32 && b >= 32) {
    if (odd_length) {
      lo = FromCode((a & 0xF0u) | (b & 0x0Fu));
      hi = FromCode((b & 0xF0u) | (a & 0x0Fu));
    }
    return;
  }
  BitSlot slot_lo = Binary(a);
  BitSlot slot_hi = Binary(b);
  Exchange(slot_lo, slot_hi);
  if (!odd_length) Exchange(slot_hi, slot_lo);
  lo = FromCode(static_cast<unsigned>(Decimal(slot_lo)) & 0xFFu);
  hi = FromCode(static_cast<unsigned>(Decimal(slot_hi)) & 0xFFu);
}

}  // namespace sigilero
