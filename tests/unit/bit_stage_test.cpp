// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bit_stage_by_slots.h"
#include "cipher/bit_stage.h"

namespace sigilero {
namespace {

using step_by_step::BinaryDigits;
using step_by_step::BitStageBySlots;
using step_by_step::DecimalOf;

std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

// The stage on a whole text as the passes work it: MirrorPair on every
// mirrored pair, the middle character of an odd length left alone.
void BitStage(std::string& text) {
  const size_t length = text.size();
  for (size_t lo = 0, hi = length - 1; length > 1 && lo < hi; ++lo, --hi) {
    MirrorPair(text[lo], text[hi], length % 2 == 1);
  }
}

TEST(BinaryTest, StoresTheDigitStrings) {
  const std::vector<std::pair<unsigned, std::string>> cases = {
      {0, "0"},         {1, "1"},          {2, "10"},         {31, "11111"},    {32, "00100000"},
      {33, "00100001"}, {127, "01111111"}, {185, "10111001"}, {255, "11111111"}};
  for (const auto& [value, digits] : cases) {
    EXPECT_EQ(BinaryDigits(value), digits) << value;
    EXPECT_EQ(DecimalOf(digits), static_cast<int32_t>(value)) << digits;
  }
  // The core's packed slots hold the same strings: their length, and their
  // value read as the original reads a digit string.
  for (unsigned value = 0; value < 256; ++value) {
    const BitSlot slot = Binary(value);
    EXPECT_EQ(slot.length, BinaryDigits(value).size()) << value;
    EXPECT_EQ(Decimal(slot), DecimalOf(BinaryDigits(value))) << value;
  }
}

TEST(BitStageTest, KnownTexts) {
  std::string even = Bytes({72, 33});
  BitStage(even);
  EXPECT_EQ(even, Bytes({72, 33}));

  std::string odd = Bytes({72, 105, 33});
  BitStage(odd);
  EXPECT_EQ(odd, Bytes({65, 105, 40}));

  // High half 0010 first and low half 0000 last: the first comes out a blank.
  std::string blank = Bytes({0x2A, 0x41, 0x50});
  BitStage(blank);
  EXPECT_EQ(blank, Bytes({0x20, 0x41, 0x5A}));
}

TEST(BitStageTest, EqualsTheSlotBySlotStageForAnyCodes) {
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    const size_t length = rng() % 24;
    std::string text;
    for (size_t i = 0; i < length; ++i) {
      // Mostly low codes, whose strings are shorter than eight digits.
      text.push_back(static_cast<char>(rng() % 3 == 0 ? rng() % 256 : rng() % 40));
    }
    std::string staged = text;
    BitStage(staged);
    ASSERT_EQ(staged, BitStageBySlots(text)) << "round " << round;
  }
}

TEST(BitStageTest, ShortStringsMakeEvenLengthsChangeToo) {
  std::string text = Bytes({3, 200});  // "11" against "11001000"
  BitStage(text);
  EXPECT_EQ(text, BitStageBySlots(Bytes({3, 200})));
  EXPECT_NE(text, Bytes({3, 200}));
}

TEST(BitStageTest, IsItsOwnInverseFromCode32Up) {
  std::mt19937 rng(11);
  for (size_t length : {1u, 2u, 3u, 10u, 11u, 1001u}) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(32 + rng() % 224));
    std::string twice = text;
    BitStage(twice);
    BitStage(twice);
    EXPECT_EQ(twice, text) << length;
  }
}

}  // namespace
}  // namespace sigilero
