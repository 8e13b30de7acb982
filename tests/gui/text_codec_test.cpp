// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The direct conversions between QString and Windows-1252 against the plain
// route through UTF-8 that Qt and the core take: the same text both ways.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "case_name.h"
#include "cipher/cp1252.h"
#include "gui/platform/text_codec.h"

namespace sigilero {
namespace {

// The plain twins: through UTF-8, with the text area's line breaks made by
// replacing.
QString ViaUtf8(std::string_view cp1252, bool lf_breaks) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
  if (lf_breaks) {
    // The pairs must go first: replacing each CR alone would turn CR LF into two breaks. "\r\r\n"
    // becomes "\r\n" here, then "\n\n" below, one break for the lone CR and one for the pair.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  }
  return text;
}

std::string ViaUtf8(QString text, char16_t paragraph) {
  // Done before the conversion, because Windows-1252 has no code for U+2029 and the break would be
  // lost. Zero means no replacement; the text is a copy, so the caller's stays as it was.
  if (paragraph != 0) text.replace(QChar(paragraph), QStringLiteral("\r\n"));
  const QByteArray utf8 = text.toUtf8();
  // The size is passed along so that a zero byte inside the text does not cut it short.
  return Utf8ToCp1252(std::string_view(utf8.constData(), size_t(utf8.size())));
}

std::string EveryByte() {
  std::string bytes;
  // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop would
  // not end.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

struct BytesCase {
  const char* name;
  std::string bytes;
};

class ToQStringTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(ToQStringTest, GivesWhatUtf8Gives) {
  for (const bool lf_breaks : {false, true}) {
    EXPECT_EQ(ToQString(GetParam().bytes, lf_breaks), ViaUtf8(GetParam().bytes, lf_breaks))
        << lf_breaks;
  }
}

// The Spanish literal is split after \xF1 because a hex escape takes in every hex digit that
// follows, and the "a" of "ana" is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToQStringTest,
    ::testing::Values(BytesCase{"Empty", ""}, BytesCase{"EveryByte", EveryByte()},
                      BytesCase{"SpanishWithCrLf",
                                "Ma\xF1"
                                "ana\r\n\xBFVienes?\r\n\xA1S\xED!"},
                      BytesCase{"LoneCrAndLf", "uno\rdos\ntres\n\rcuatro\r\r\n"},
                      BytesCase{"BreaksAtTheEdges", "\r\nmedio\r"},
                      BytesCase{"UndefinedCodes", "\x81\x8D\x8F\x90\x9D \x80\x9F"}),
    testing::CaseName<BytesCase>);

struct TextCase {
  const char* name;
  QString text;
};

class ToCp1252Test : public ::testing::TestWithParam<TextCase> {};

TEST_P(ToCp1252Test, GivesWhatUtf8Gives) {
  for (const char16_t paragraph : {char16_t{0}, char16_t{0x2029}}) {
    EXPECT_EQ(ToCp1252(GetParam().text, paragraph), ViaUtf8(GetParam().text, paragraph))
        << int(paragraph);
  }
}

// Builds text from single UTF-16 units, since a string literal cannot spell a surrogate without
// its partner.
QString Units(std::initializer_list<char16_t> units) {
  QString text;
  for (const char16_t unit : units) text += QChar(unit);
  return text;
}

// In HighThenHigh the first unit stands alone and the second pairs with the low one after it, so a
// converter that skips two units at every high surrogate would differ from the plain route.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToCp1252Test,
    ::testing::Values(TextCase{"Empty", QString()},
                      TextCase{"EveryByte", ViaUtf8(EveryByte(), false)},
                      TextCase{"Spanish", QStringLiteral("Mañana\u2029¿Vienes? €20\tñÑüÜ")},
                      TextCase{"OutsideTheCodePage", QStringLiteral("→ 日本 \u2028 Ā ₤")},
                      TextCase{"SurrogatePairs", QStringLiteral("a😀b🇪🇸c")},
                      TextCase{"LoneSurrogates", Units({u'a', 0xD800, u'b', 0xDC00, u'c', 0xDBFF})},
                      TextCase{"HighThenHigh", Units({0xD83D, 0xD83D, 0xDE00})},
                      TextCase{"LowThenHigh", Units({0xDE00, 0xD83D})},
                      TextCase{"LowThenLow", Units({0xDE00, 0xDE01, u'x'})},
                      TextCase{"ParagraphsAtTheEdges", QStringLiteral("\u2029medio\u2029\u2029")}),
    testing::CaseName<TextCase>);

}  // namespace
}  // namespace sigilero
