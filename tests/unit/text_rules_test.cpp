// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "cipher/cp1252.h"
#include "cipher/text_rules.h"

namespace sigilero {
namespace {

// Removal is by code value: everything from 0 to 32 goes at either end, while a space inside the
// text stays.
TEST(TrimTest, RemovesCodesUpTo32AtBothEndsOnly) {
  // The explicit length of 12 keeps the trailing zero byte in the string; built from the bare
  // literal, the string would stop before it and that case would go untested.
  EXPECT_EQ(Trim(std::string("\x01\t \r\nab c\x1f \0", 12)), "ab c");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\xa0x\xa0"), "\xa0x\xa0");  // codes above 127 stay
  EXPECT_EQ(Trim("\x7fx"), "\x7fx");
}

TEST(SubStrTest, FollowsOneBasedRuleWithEmptyOutside) {
  EXPECT_EQ(SubStr("abcdef", 1, 3), "abc");
  // A third argument that reaches past the end gives what is left, here "ef", and is no error.
  EXPECT_EQ(SubStr("abcdef", 5, 8), "ef");
  // A start below 1 gives nothing at all: the range is not clipped to the part inside the text,
  // and a negative start does not count from the end.
  EXPECT_EQ(SubStr("abcdef", 0, 3), "");
  EXPECT_EQ(SubStr("abcdef", -6, 5), "");
  EXPECT_EQ(SubStr("abcdef", 7, 1), "");
  EXPECT_EQ(SubStr("", 1, 1), "");
}

struct IntCase {
  const char* text;
  int32_t value;
};

class StrToIntAccepts : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntAccepts, Reads) { EXPECT_EQ(StrToInt(GetParam().text), GetParam().value); }

// The accepted forms are leading spaces, one sign before decimal digits, and unsigned hexadecimal
// after $, x or 0x in either case. The lowest value is written as a subtraction because 2147483648
// does not fit an int.
INSTANTIATE_TEST_SUITE_P(Forms, StrToIntAccepts,
                         testing::Values(IntCase{"0", 0}, IntCase{"007", 7}, IntCase{"  42", 42},
                                         IntCase{"+7", 7}, IntCase{"-7", -7},
                                         IntCase{" -0012", -12}, IntCase{"$FF", 255},
                                         IntCase{"xA", 10}, IntCase{"Xa", 10}, IntCase{"0x1f", 31},
                                         IntCase{"0X1F", 31}, IntCase{"$7FFFFFFF", 2147483647},
                                         IntCase{"2147483647", 2147483647},
                                         IntCase{"-2147483648", -2147483647 - 1}));

class StrToIntRefuses : public testing::TestWithParam<const char*> {};

TEST_P(StrToIntRefuses, WithTheTextInTheMessage) {
  const std::string text = GetParam();
  try {
    StrToInt(text);
    // Reached only when no exception came; an exception of another type passes the handler and
    // fails the test too.
    FAIL() << "accepted '" << text << "'";
  } catch (const ConversionError& e) {
    EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
  }
}

// Spaces may lead but not trail, a tab is not skipped, and a sign cannot precede a hexadecimal
// prefix. $80000000 is refused, not wrapped to a negative number.
INSTANTIATE_TEST_SUITE_P(Forms, StrToIntRefuses,
                         testing::Values("", " ", "12 ", "1 2", "1a", "+", "-", "--1", "+$1",
                                         "-0x1", "0x", "$", "x", "$G", "0x-1", "*", "\t1",
                                         "2147483648", "-2147483649", "$80000000",
                                         "99999999999999999999"));

TEST(Cp1252Test, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252Test, MapsTheSpanishLettersAndMarksTheRest) {
  EXPECT_EQ(Utf8ToCp1252("áéíóúñÑü¿¡€"), "\xe1\xe9\xed\xf3\xfa\xf1\xd1\xfc\xbf\xa1\x80");
  EXPECT_EQ(Utf8ToCp1252("a\xe2\x82"), "a??");  // truncated sequence
  // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  EXPECT_EQ(Utf8ToCp1252("\xff"
                         "b"),
            "?b");                                   // not UTF-8 at all
  EXPECT_EQ(Utf8ToCp1252("日本"), "??");             // not in the code page
  EXPECT_EQ(Utf8ToCp1252("\xf0\x9f\x98\x80"), "?");  // one mark per character
  // Byte 0x81 has no character in the code page and becomes U+0081, which is what lets the round
  // trip above hold for it.
  EXPECT_EQ(Cp1252ToUtf8("\x80\x81\x9f"), "€\xc2\x81Ÿ");
}

}  // namespace
}  // namespace sigilero
