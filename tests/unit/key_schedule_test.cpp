// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>

#include "cipher/build_config.h"
#include "cipher/key_schedule.h"
#include "cipher/text_rules.h"

namespace sigilero {
namespace {

// Pins down, with fixed inputs and results, how a key is checked and how key and clone become the
// digits that shift a text. The small helpers are tested first, then ShiftStream as a whole,
// through one table of good streams and one of clones that raise a ConversionError. The tests pass
// no state to each other, so a failing helper test can point at the cause when stream tests fail
// too.
TEST(KeyAlphabetTest, HoldsEachDigitAndLetterOnce) {
  std::string sorted(kKeyAlphabet);
  // Sorting hides the order of kKeyAlphabet: a doubled, missing or extra character fails the test,
  // a reordering does not.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

TEST(KeyCheckTest, CountsFirstFiveCharactersInTheAlphabet) {
  EXPECT_EQ(KeyCheck("Ab3dE", kKeyAlphabet), 5);
  EXPECT_EQ(KeyCheck("Ab3dE-x", kKeyAlphabet), 5);  // only five are looked at
  EXPECT_EQ(KeyCheck("ab-de", kKeyAlphabet), 4);
  EXPECT_EQ(KeyCheck("ab de", kKeyAlphabet), 4);
  // The literal is split because b, c and d are hex digits and would otherwise join the \xf1
  // escape.
  EXPECT_EQ(KeyCheck("a\xf1"
                     "bcd",
                     kKeyAlphabet),
            4);  // ñ
  EXPECT_EQ(KeyCheck("abc", kKeyAlphabet), 3);
}

// Length first: a short key with a foreign character is too short.
TEST(CheckKeyTest, LengthThenAlphabet) {
  EXPECT_EQ(FindKeyFault("Ab3dE", kKeyAlphabet), KeyFault::kNone);
  EXPECT_EQ(FindKeyFault("Ab3dE-", kKeyAlphabet), KeyFault::kNone);
  EXPECT_EQ(FindKeyFault("Ab3d", kKeyAlphabet), KeyFault::kTooShort);
  EXPECT_EQ(FindKeyFault("A-3d", kKeyAlphabet), KeyFault::kTooShort);
  EXPECT_EQ(FindKeyFault("", kKeyAlphabet), KeyFault::kTooShort);
  EXPECT_EQ(FindKeyFault("Ab 3dE", kKeyAlphabet), KeyFault::kNotInAlphabet);
  EXPECT_EQ(FindKeyFault("ab3de", "AB3DE"), KeyFault::kNotInAlphabet);  // letter case counts
}

TEST(FiveDigitCutTest, TakesFiveDigitsEndingBeforeTheLast) {
  EXPECT_EQ(FiveDigitCut(1234567), "23456");
  EXPECT_EQ(FiveDigitCut(123456), "12345");
  // Dropping the last digit of 99999 leaves four, too few for a cut, so the result is empty.
  EXPECT_EQ(FiveDigitCut(99999), "");
  EXPECT_EQ(FiveDigitCut(-123456), "12345");
  // The lowest 32-bit int, written as a difference because 2147483648 does not fit an int. Without
  // its last digit it reads 214748364, whose last five digits are 48364; the sign plays no part.
  EXPECT_EQ(FiveDigitCut(-2147483647 - 1), "48364");
}

struct StreamCase {
  const char* key;
  const char* clone;
  const char* stream;
};

class ShiftStreamTest : public testing::TestWithParam<StreamCase> {};

// Fixed values: a peer's build computes the same streams, or it cannot read
// our cipher texts.
TEST_P(ShiftStreamTest, MatchesTheFixedSchedule) {
  EXPECT_EQ(ShiftStream(GetParam().key, GetParam().clone), GetParam().stream);
}

// A stream ends in a star and need not have ten digits: C1VhE gives only five. The last case adds
// an eleventh clone character, which must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Known, ShiftStreamTest,
    testing::Values(StreamCase{.key = "Ab3dE", .clone = "6038172945", .stream = "1930280168*"},
                    StreamCase{.key = "47213", .clone = "5172093846", .stream = "9234134707*"},
                    StreamCase{.key = "zzzzz", .clone = "1234567890", .stream = "8501206692*"},
                    StreamCase{.key = "vcPKy", .clone = "6038172945", .stream = "3229509368*"},
                    StreamCase{.key = "M7VHW", .clone = "9999999999", .stream = "1319696244*"},
                    StreamCase{.key = "C1VhE", .clone = "6210889350", .stream = "17264*"},
                    StreamCase{.key = "Ab3dE", .clone = "60381729451", .stream = "1930280168*"}));

TEST(ShiftStreamTest, LetterCaseChangesTheStream) {
  EXPECT_NE(ShiftStream("abcde", "6038172945"), ShiftStream("ABCDE", "6038172945"));
}

struct FailCase {
  const char* clone;
  const char* message;
};

class ShiftStreamFailure : public testing::TestWithParam<FailCase> {};

TEST_P(ShiftStreamFailure, NamesTheFirstFailingConversion) {
  try {
    ShiftStream("Ab3dE", GetParam().clone);
    FAIL() << "no error";
  } catch (const ConversionError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// The messages show the clone cut into groups of three, three and four: "12 4567890" fails on "12
// ", "123abc7890" on "abc" and "123456789-" on "789-". All-zero groups convert, so the first two
// cases fail later, on an empty text.
INSTANTIATE_TEST_SUITE_P(
    Clones, ShiftStreamFailure,
    testing::Values(FailCase{"0000000000", "'' is not a valid integer value"},
                    FailCase{"0000001009", "'' is not a valid integer value"},
                    FailCase{"12 4567890", "'12 ' is not a valid integer value"},
                    FailCase{"123abc7890", "'abc' is not a valid integer value"},
                    FailCase{"123456789-", "'789-' is not a valid integer value"}));

TEST(ShiftStreamTest, GroupsWithLeadingBlankOrZerosConvert) {
  // The second group is " 17" on one side and "017" on the other; both convert to 17. A trailing
  // blank, as in "12 " above, does not convert.
  EXPECT_EQ(ShiftStream("Ab3dE", "603 172945"), ShiftStream("Ab3dE", "6030172945"));
  EXPECT_EQ(ShiftStream("Ab3dE", "0990990999"), ShiftStream("Ab3dE", " 99 990999"));
}

}  // namespace
}  // namespace sigilero
