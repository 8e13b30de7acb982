// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/book_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cipher/messages.h"
#include "cipher/text_rules.h"
#include "keybook/entry_line.h"

namespace sigilero {
namespace {

constexpr std::string_view kKey = "AB3DE";
constexpr std::string_view kClone = "5172093846";

BookPages SampleBook() {
  BookPages pages;
  // Windows-1252: Ñ 0xD1, á 0xE1, ú 0xFA, € 0x80.
  pages[0] = {BuildEntryLine("beto", "1234567890", "Ab3dE", "primo"),
              BuildEntryLine("\xD1ico", "6038172945", "zzzzz", "\xE1gil \x80"),
              BuildEntryLine("Ana", "", "k9", "")};
  pages[6] = {BuildEntryLine("Zoe", "1", "", "\xFAltima")};
  return pages;
}

TEST(BookFileTest, SealedBytesAreOneCipherLineThatOpensSortedAndFiltered) {
  const SealedBook sealed = SealBook(kKey, kClone, SampleBook());
  ASSERT_EQ(sealed.kind, PassOutcome::Kind::kDone) << sealed.message;
  EXPECT_TRUE(sealed.bytes.ends_with("\r\n"));
  EXPECT_EQ(sealed.bytes.find("\r\n"), sealed.bytes.size() - 2);

  // The file is the filtered book text enciphered, as the decipher pass
  // alone reads it.
  const PassOutcome text = Decipher({sealed.bytes, kKey, kClone, TextState::kEnciphered});
  ASSERT_EQ(text.kind, PassOutcome::Kind::kDone);
  EXPECT_EQ(text.text,
            "AB3DE\r\n~~~\r\nbeto       1234567890 Ab3dE primo\r\nNico       6038172945 zzzzz "
            "agil \r\nAna                   k9\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\nZoe"
            "        1                ultima\r\n^^^^\r\n");

  const OpenedBook book = OpenBook(sealed.bytes, kKey, kClone);
  ASSERT_EQ(book.verdict, BookVerdict::kOpened);
  EXPECT_TRUE(book.deciphered);
  // The filter runs after the trimming: the dropped euro sign leaves its
  // blank behind.
  EXPECT_EQ(book.pages[0], (std::vector<std::string>{"Ana                   k9",
                                                     "beto       1234567890 Ab3dE primo",
                                                     "Nico       6038172945 zzzzz agil "}));
  EXPECT_EQ(book.pages[6], std::vector<std::string>{"Zoe        1                ultima"});
  for (size_t page = 1; page < 6; ++page) {
    EXPECT_TRUE(book.pages[page].empty()) << page;
  }
}

TEST(BookFileTest, OpenGivesAVerdict) {
  const std::string bytes = SealBook(kKey, kClone, SampleBook()).bytes;
  const std::string cipher_line = bytes.substr(0, bytes.size() - 2);
  struct Case {
    const char* name;
    std::string bytes;
    std::string_view key, clone;
    BookVerdict verdict;
    bool deciphered;
  };
  const std::vector<Case> cases = {
      {.name = "line ended by LF alone",
       .bytes = cipher_line + "\n",
       .key = kKey,
       .clone = kClone,
       .verdict = BookVerdict::kOpened,
       .deciphered = true},
      {.name = "no line end",
       .bytes = cipher_line,
       .key = kKey,
       .clone = kClone,
       .verdict = BookVerdict::kOpened,
       .deciphered = true},
      {.name = "another key",
       .bytes = bytes,
       .key = "AB3DF",
       .clone = kClone,
       .verdict = BookVerdict::kWrongKey,
       .deciphered = true},
      {.name = "the key in other letter case",
       .bytes = bytes,
       .key = "Ab3dE",
       .clone = kClone,
       .verdict = BookVerdict::kWrongKey,
       .deciphered = true},
      {.name = "another book clone",
       .bytes = bytes,
       .key = kKey,
       .clone = "6038172945",
       .verdict = BookVerdict::kWrongKey,
       .deciphered = true},
      {.name = "empty file",
       .bytes = "",
       .key = kKey,
       .clone = kClone,
       .verdict = BookVerdict::kWrongKey,
       .deciphered = false},
      {.name = "a plain book text is no book file",
       .bytes = "AB3DE\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^\r\n",
       .key = kKey,
       .clone = kClone,
       .verdict = BookVerdict::kWrongKey,
       .deciphered = true},
      {.name = "a clone the key schedule cannot take",
       .bytes = bytes,
       .key = kKey,
       .clone = "0000000000",
       .verdict = BookVerdict::kConversionError,
       .deciphered = false},
  };
  for (const Case& c : cases) {
    const OpenedBook book = OpenBook(c.bytes, c.key, c.clone);
    EXPECT_EQ(book.verdict, c.verdict) << c.name;
    EXPECT_EQ(book.deciphered, c.deciphered) << c.name;
    EXPECT_EQ(book.message.empty(), c.verdict != BookVerdict::kConversionError) << c.name;
    if (c.verdict != BookVerdict::kOpened) {
      for (const auto& page : book.pages) {
        EXPECT_TRUE(page.empty()) << c.name;
      }
    }
  }
}

// A book cut at any length is damaged, whatever the key: the cut took the
// end of the cipher text, which carries the access key, so no key opens it
// and a wrong key is no verdict on it. Whole, it opens; empty, it is no book.
TEST(BookFileTest, ABookCutAtAnyLengthIsDamagedNotAWrongKey) {
  const std::string saved = SealBook(kKey, kClone, SampleBook()).bytes;
  for (size_t length = 1; length < saved.size(); ++length) {
    for (const std::string_view key : {kKey, std::string_view("OTRA7")}) {
      const OpenedBook book = OpenBook(saved.substr(0, length), key, kClone);
      EXPECT_EQ(book.verdict, BookVerdict::kOpened) << length << " " << key;
      EXPECT_FALSE(book.whole) << length << " " << key;
    }
  }
  EXPECT_TRUE(OpenBook(saved, kKey, kClone).whole);
  EXPECT_EQ(OpenBook(saved, "OTRA7", kClone).verdict, BookVerdict::kWrongKey);
  EXPECT_EQ(OpenBook("", kKey, kClone).verdict, BookVerdict::kWrongKey);
}

TEST(BookFileTest, SealRefusesWhatWouldNotOpenAgain) {
  struct Case {
    const char* name;
    std::string_view key, clone;
    PassOutcome::Kind kind;
    std::string_view message;  // empty: any
  };
  const std::vector<Case> cases = {
      {.name = "short access key",
       .key = "AB3",
       .clone = kClone,
       .kind = PassOutcome::Kind::kRefused,
       .message = msg::kKeyTooShort},
      {.name = "access key with a leading blank, which the book text loses",
       .key = " AB3DE",
       .clone = kClone,
       .kind = PassOutcome::Kind::kRefused,
       .message = {}},
      {.name = "a clone the key schedule cannot take",
       .key = kKey,
       .clone = "0000000000",
       .kind = PassOutcome::Kind::kConversionError,
       .message = {}},
  };
  for (const Case& c : cases) {
    const SealedBook sealed = SealBook(c.key, c.clone, SampleBook());
    EXPECT_EQ(sealed.kind, c.kind) << c.name;
    EXPECT_TRUE(sealed.bytes.empty()) << c.name;
    EXPECT_FALSE(sealed.message.empty()) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(sealed.message, c.message) << c.name;
    }
  }
}

// The seal keeps no book that opens with other pages than the ones sealed:
// a "|" (which the cipher turns into a line break) or a tab in an entry
// would split or change it. Either the book comes back page for page, or
// the seal refuses it and nothing is written.
TEST(BookFileTest, SealKeepsNoBookThatOpensWithOtherPages) {
  struct Case {
    const char* name;
    std::string line;
  };
  const Case cases[] = {
      {"a remark holding |", BuildEntryLine("Ana", "6038172945", "AB123", "calle Mayor|3")},
      {"a remark holding a tab", BuildEntryLine("Ana", "6038172945", "AB123", "piso\t2")},
      {"a name holding |", BuildEntryLine("Ana|Eva", "6038172945", "AB123", "")},
      {"a remark ending in |", BuildEntryLine("Ana", "6038172945", "AB123", "fin|")},
  };
  for (const Case& c : cases) {
    BookPages pages;
    pages[2] = {c.line, BuildEntryLine("Zoe", "1234567890", "ZX9Y8", "prima")};
    const SealedBook sealed = SealBook(kKey, kClone, pages);
    if (sealed.kind != PassOutcome::Kind::kDone) {
      EXPECT_EQ(sealed.kind, PassOutcome::Kind::kRefused) << c.name;
      EXPECT_TRUE(sealed.bytes.empty()) << c.name;
      continue;
    }
    const OpenedBook book = OpenBook(sealed.bytes, kKey, kClone);
    ASSERT_EQ(book.verdict, BookVerdict::kOpened) << c.name;
    EXPECT_TRUE(book.whole) << c.name;
    BookPages expected;
    expected[2] = {std::string(Trim(c.line)), std::string(Trim(pages[2][1]))};
    EXPECT_EQ(book.pages, expected) << c.name;
  }
}

}  // namespace
}  // namespace sigilero
