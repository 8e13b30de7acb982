// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/book_file.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "cipher/messages.h"
#include "cipher/text_rules.h"
#include "keybook/entry_line.h"

namespace sigilero {
namespace {

// Seals a sample book under an access key and a clone, opens it again, and checks the outcome for
// changed files, keys and clones. SealBook builds the book text, filters it to ASCII and enciphers
// it; OpenBook deciphers the bytes and gives the pages only when the key proves right. Both calls
// need the same key and clone, which the tests share as constants along with SampleBook.
constexpr std::string_view kKey = "AB3DE";
constexpr std::string_view kClone = "5172093846";

// The first page is out of order and pages[1] to pages[5] stay empty, so sorting and empty pages
// both show in the results. The fields start at columns 0, 11, 22 and 28: Ana has no clone, yet
// her key still stands at column 22.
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
  // The book's own line breaks are enciphered with the rest, so the first CR LF found must be the
  // one that ends the file.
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

  // The sealed text keeps the order beto, Nico, Ana; opening sorts it to Ana, beto, Nico.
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
  // Cut before the final CR LF, so that the cases can try other line ends.
  const std::string cipher_line = bytes.substr(0, bytes.size() - 2);
  struct Case {
    const char* name;
    std::string bytes;
    std::string_view key, clone;
    BookVerdict verdict;
    // Kept apart from the verdict: a wrong key still deciphers, into a text that does not begin
    // with that key, while the empty file and the conversion error give no text at all.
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
    // Pages stay empty unless the book opened, so text from a wrong key cannot pass for entries.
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

// Every single bit of a book's cipher text flipped in turn, the book
// without a check file: a flip is told as damage wherever the book text it
// gives holds a line no save writes; a flip that opens as sound gives pages
// that a save of the program writes as they are (sealed again, they open
// the same and sound). The others change a character into one a save could
// have written there (Oso12 into Oso11), which only a check file tells.
TEST(BookFileTest, EveryBitFlippedIsDamageOrABookASaveWrites) {
  BookPages pages;
  pages[0] = {BuildEntryLine("Ana", "1234567890", "Oso12", ""),
              BuildEntryLine("Bea", "0987654321", "K7P2Q", "Bilbao")};
  pages[3] = {BuildEntryLine("Carmen", "6038172945", "ZX9Y8", "prima")};
  const std::string sound = SealBook(kKey, kClone, pages).bytes;
  const BookPages opened = OpenBook(sound, kKey, kClone).pages;
  int damaged = 0, wrong_key = 0, same = 0, changed = 0;
  const size_t bits = 8 * (sound.size() - 2);  // the cipher text, not its line break
  for (size_t bit = 0; bit < bits; ++bit) {
    std::string flipped = sound;
    flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
    const OpenedBook book = OpenBook(flipped, kKey, kClone);
    if (book.verdict != BookVerdict::kOpened) {
      ++wrong_key;
      continue;
    }
    if (!book.whole) {
      ++damaged;
      continue;
    }
    ++(book.pages == opened ? same : changed);
    const SealedBook again = SealBook(kKey, kClone, book.pages);
    std::string shown;
    for (const auto& page : book.pages) {
      for (const std::string& line : page) shown += "[" + line + "]";
      shown += "/";
    }
    ASSERT_EQ(again.kind, PassOutcome::Kind::kDone) << bit << ": " << again.message << shown;
    const OpenedBook reopened = OpenBook(again.bytes, kKey, kClone);
    EXPECT_TRUE(reopened.whole) << bit;
    EXPECT_EQ(reopened.pages, book.pages) << bit;
  }
  EXPECT_GT(damaged, 0);
  std::cout << bits << " bits flipped: " << damaged << " damaged, " << wrong_key << " a wrong key, "
            << same << " the same entries, " << changed << " an entry changed\n";
}

TEST(BookFileTest, SealRefusesWhatWouldNotOpenAgain) {
  struct Case {
    const char* name;
    std::string_view key, clone;
    PassOutcome::Kind kind;
    std::string_view message;  // empty: any
  };
  // The key " AB3DE" is long enough, but the book text is trimmed as a whole and would begin with
  // "AB3DE", which opening would not find equal to " AB3DE". Sealing has to refuse it, or the book
  // could not be opened with the key it was sealed with.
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
