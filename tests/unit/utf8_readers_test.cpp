// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's two UTF-8 readers, Utf8ToCp1252 (keys, clones, the
// environment, the web page's texts) and the document reader (files taken as
// UTF-8), held to one table: one byte for each well-formed sequence, and '?'
// for each byte of an overlong form, a surrogate, a code point beyond
// U+10FFFF, a cut sequence or a stray continuation byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "cipher/cp1252.h"
#include "documents/document_format.h"

namespace sigilero {
namespace {

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::string cp1252;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8ReadersTest : public ::testing::TestWithParam<Utf8Case> {};

size_t Marks(std::string_view s) { return static_cast<size_t>(std::ranges::count(s, '?')); }

TEST_P(Utf8ReadersTest, BothReadersGiveTheSameBytes) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);

  // A document with the byte-order mark is read as UTF-8 whatever follows;
  // every '?' that the reading put in is counted.
  const DecodedDocument document = DecodeDocument("\xEF\xBB\xBF" + c.utf8);
  EXPECT_TRUE(document.read_as_utf8);
  EXPECT_EQ(document.text, c.cp1252);
  EXPECT_EQ(document.replaced_count, Marks(c.cp1252) - Marks(c.utf8));

  std::string in_place = c.utf8;
  in_place.resize(Utf8DocumentToCp1252InPlace(in_place));
  EXPECT_EQ(in_place, c.cp1252);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8ReadersTest,
    ::testing::Values(
        Utf8Case{.name = "Ascii",
                 .utf8 = "Hola, \xc2\xbfqu\xc3\xa9 tal?",
                 .cp1252 = "Hola, \xbfqu\xe9 tal?"},
        Utf8Case{.name = "TwoBytes",
                 .utf8 = "ma\xc3\xb1"
                         "ana",
                 .cp1252 = "ma\xf1"
                           "ana"},
        Utf8Case{.name = "ThreeBytesEuro", .utf8 = "5 \xe2\x82\xac", .cp1252 = "5 \x80"},
        Utf8Case{
            .name = "UndefinedCodeKeepsItsValue", .utf8 = "\xc2\x81\xc2\x9d", .cp1252 = "\x81\x9d"},
        Utf8Case{.name = "CapitalYWithDiaeresis", .utf8 = "\xc5\xb8", .cp1252 = "\x9f"},
        Utf8Case{.name = "NotInTheCodePage", .utf8 = "\xe6\x97\xa5\xe6\x9c\xac", .cp1252 = "??"},
        Utf8Case{.name = "FourBytesOneMark", .utf8 = "a\xf0\x9f\x98\x80z", .cp1252 = "a?z"},
        Utf8Case{
            .name = "HighestCodePoints", .utf8 = "\xef\xbf\xbf\xf4\x8f\xbf\xbf", .cp1252 = "??"},
        Utf8Case{.name = "BesideTheSurrogates", .utf8 = "\xed\x9f\xbf\xee\x80\x80", .cp1252 = "??"},
        // Overlong forms: every byte is marked.
        Utf8Case{.name = "OverlongTwoBytes", .utf8 = "\xc0\xaf\xc1\xbf", .cp1252 = "????"},
        Utf8Case{
            .name = "OverlongThreeBytes", .utf8 = "\xe0\x80\xaf|\xe0\x9f\xbf", .cp1252 = "???|???"},
        Utf8Case{.name = "OverlongFourBytes",
                 .utf8 = "\xf0\x80\x80\xaf\xf0\x8f\xbf\xbf",
                 .cp1252 = "????????"},
        // Surrogates, alone or as the pair another encoding writes.
        Utf8Case{.name = "HighSurrogate",
                 .utf8 = "a\xed\xa0\x80"
                         "b",
                 .cp1252 = "a???b"},
        Utf8Case{.name = "LowSurrogate", .utf8 = "\xed\xbf\xbf", .cp1252 = "???"},
        Utf8Case{.name = "SurrogatePair", .utf8 = "\xed\xa0\xbd\xed\xb8\x80", .cp1252 = "??????"},
        // Beyond U+10FFFF.
        Utf8Case{.name = "BeyondTheLastCodePoint", .utf8 = "\xf4\x90\x80\x80", .cp1252 = "????"},
        Utf8Case{
            .name = "LeadOfNoSequence", .utf8 = "\xf5\x80\x80\x80\xfe\xff", .cp1252 = "??????"},
        // Cut sequences and stray continuation bytes.
        Utf8Case{.name = "CutAtTheEnd", .utf8 = "a\xe2\x82", .cp1252 = "a??"},
        Utf8Case{.name = "CutByALetter",
                 .utf8 = "\xe2\x82"
                         "b\xc3"
                         "A",
                 .cp1252 = "??b?A"},
        Utf8Case{.name = "CutFourBytes", .utf8 = "\xf0\x9f\x98\r\n", .cp1252 = "???\r\n"},
        Utf8Case{.name = "StrayContinuations", .utf8 = "\x80\xbf\xc3\xb1\xb1", .cp1252 = "??\xf1?"},
        Utf8Case{.name = "Empty", .utf8 = "", .cp1252 = ""}),
    testing::CaseName<Utf8Case>);

}  // namespace
}  // namespace sigilero
