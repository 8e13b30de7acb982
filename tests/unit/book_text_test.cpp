// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "case_folded_order.h"
#include "cipher/cp1252.h"
#include "cipher/text_rules.h"
#include "documents/ascii_filter.h"
#include "keybook/book_text.h"
#include "keybook/entry_line.h"

namespace sigilero {
namespace {

using Lines = std::vector<std::string>;

// Checks the plain text form of a book in both directions: BuildBookText joins the key, the pages
// and their marks with CR LF, and ReadBookText splits such a text and gives each page back sorted.
// The first line is the key, and pages come back only when it equals the key passed in. A line
// starting with ~ moves on to the next page and one starting with ^ ends the book, so an entry
// that began with either would be lost as a mark.
TEST(BookTextTest, AnEmptyBookIsNineLines) {
  EXPECT_EQ(BuildBookText("Ab3dE", {}),
            "Ab3dE\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^");
}

TEST(BookTextTest, BuildTrimsEachLineAndTheWholeText) {
  BookPages pages;
  // The CR LF after Beto has to go, or it would add an empty line to the text.
  pages[0] = {"  Ana        1234567890  ", "\tBeto\r\n"};
  pages[6] = {"Zoe   "};
  // Only the whole text is trimmed: the key's leading blank goes, its trailing one stays.
  EXPECT_EQ(BuildBookText(" Ab3dE ", pages),
            "Ab3dE \r\n~~~\r\nAna        1234567890\r\nBeto\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~"
            "\r\n~~~\r\nZoe\r\n^^^^");
}

TEST(BookTextTest, RoundTripGivesEachPageSortedWithCaseIgnored) {
  BookPages pages;
  pages[0] = {"uno"};
  pages[2] = {"beta", "Alfa", "alfa2", "Zeta", "gamma"};
  pages[4] = {"ana x", "ANA X", "Ana x"};  // equal ones keep their order
  // Codes above 127 sort after ASCII and are never folded.
  pages[6] = {Utf8ToCp1252("ña"), "Zeta", Utf8ToCp1252("Ño"), "zz"};

  // The CR LF added here is the one the decipher pass puts after its text; reading must bear it.
  const BookRead read = ReadBookText(BuildBookText("Ab3dE", pages) + "\r\n", "Ab3dE");
  ASSERT_TRUE(read.key_matches);
  BookPages expected;
  expected[0] = {"uno"};
  expected[2] = {"Alfa", "alfa2", "beta", "gamma", "Zeta"};
  expected[4] = {"ana x", "ANA X", "Ana x"};
  // By code, Ño (0xD1) comes before ña (0xF1); if Ñ were folded, ña would come first, as a sorts
  // before o.
  expected[6] = {"Zeta", "zz", Utf8ToCp1252("Ño"), Utf8ToCp1252("ña")};
  EXPECT_EQ(read.pages, expected);
}

// The order a page's lines come back in: ascending with ASCII letter case
// ignored, equal lines in the order the file holds them.
TEST(BookTextTest, EqualLinesKeepTheirFileOrder) {
  struct Case {
    const char* name;
    Lines file_order;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {.name = "case-equal lines, descending",
       .file_order = {"b", "B", "a", "A", "b", "a"},
       .expected = {"a", "A", "a", "b", "B", "b"}},
      {.name = "a prefix sorts first",
       .file_order = {"ANA X", "ana", "Ana x", "an", "ANA"},
       .expected = {"an", "ana", "ANA", "ANA X", "Ana x"}},
      {.name = "[ \\ ] ^ _ ` sort between the folded letters",
       .file_order = {"Bx", "a", "_x", "[", "`", "Z", "\\"},
       .expected = {"[", "\\", "_x", "`", "a", "Bx", "Z"}},
      {.name = "codes above 127 sort last and are never folded",
       .file_order = {Utf8ToCp1252("ñ"), Utf8ToCp1252("Ñ"), "z", Utf8ToCp1252("é"),
                      Utf8ToCp1252("É"), "N"},
       .expected = {"N", "z", Utf8ToCp1252("É"), Utf8ToCp1252("Ñ"), Utf8ToCp1252("é"),
                    Utf8ToCp1252("ñ")}},
      {.name = "blanks and tabs inside count",
       .file_order = {"Ana\tb", "Ana b", "ANA B", "Ana", "ana  "},
       .expected = {"Ana", "Ana\tb", "ana  ", "Ana b", "ANA B"}},
  };
  for (const Case& c : cases) {
    std::string text = "K\r\n~~~\r\n~~~";  // page 1 stays empty
    for (const std::string& line : c.file_order) text += "\r\n" + line;
    const BookRead read = ReadBookText(text + "\r\n^^^^", "K");
    ASSERT_TRUE(read.key_matches) << c.name;
    EXPECT_EQ(read.pages[0], Lines{}) << c.name;
    EXPECT_EQ(read.pages[1], c.expected) << c.name;
  }
}

// A long book of lines that tie often, in every page, against the reading
// that inserts each line after the lines it equals.
TEST(BookTextTest, ManyTiesReadAsInsertionAfterEqualLines) {
  constexpr std::string_view kAlphabet = "aAbB_\xD1~^";  // '~' and '^' never first
  uint32_t state = 12345;
  auto next = [&state](uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };

  std::string text = "K\r\n~~~";
  BookPages expected;
  for (size_t page = 0; page < expected.size(); ++page) {
    for (int i = 0; i < 600; ++i) {
      std::string line(1, kAlphabet[next(6)]);
      for (uint32_t extra = next(3); extra > 0; --extra) line += kAlphabet[next(8)];
      text += "\r\n" + line;
      oracle::InsertAfterEqualLines(expected[page], line);
    }
    if (page + 1 < expected.size()) text += "\r\n~~~";
  }
  const BookRead read = ReadBookText(text + "\r\n^^^^", "K");
  ASSERT_TRUE(read.key_matches);
  EXPECT_EQ(read.pages, expected);
}

TEST(BookTextTest, ReadingFollowsTheSeparatorAndEndLines) {
  struct Case {
    const char* name;
    std::string text;
    BookPages pages;
  };
  // Pages count from 1 here: page(2, ...) fills pages[1].
  auto page = [](int number, Lines lines) {
    BookPages pages;
    pages[static_cast<size_t>(number - 1)] = std::move(lines);
    return pages;
  };
  BookPages first_and_seventh;
  first_and_seventh[0] = {"a"};
  first_and_seventh[6] = {"g"};
  BookPages first_and_second;
  first_and_second[0] = {"a", "b"};
  first_and_second[1] = {"c"};

  // In the third case "~" leaves page 1 empty, c goes to page 2 and "^x" ends the book before d.
  // In the fourth, the second line is passed over whatever it holds, even "^^^^", so a still lands
  // on page 1.
  const std::vector<Case> cases = {
      {"lines past the eighth separator are dropped",
       "K\r\n~~~\r\na\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\ng\r\n~~~\r\nh\r\n~~~\r\ni\r\n^^^"
       "^",
       first_and_seventh},
      {"nothing after the end line", "K\r\n~~~\r\na\r\n^^^^\r\nb\r\n~~~\r\nc", page(1, {"a"})},
      {"any line starting with ^ or ~ counts", "K\r\n~~~\r\n~\r\nc\r\n^x\r\nd", page(2, {"c"})},
      {"second line skipped unread", "K\r\n^^^^\r\na", page(1, {"a"})},
      {"missing end line, empty lines inside", "K\r\n~~~\r\n\r\nb\r\n\r\na\r\n~~~\r\n\r\nc\r\n",
       first_and_second},
      {"only the key", "K", {}},
      {"lone CR or LF do not split", "K\r\n~~~\r\na\rb\nc", page(1, {"a\rb\nc"})},
  };
  for (const Case& c : cases) {
    const BookRead read = ReadBookText(c.text, "K");
    EXPECT_TRUE(read.key_matches) << c.name;
    EXPECT_EQ(read.pages, c.pages) << c.name;
  }
}

// A book text cut anywhere short of its end (a page cut mid-line, the end
// line cut or gone) is told from a whole one; the key still matches, so the
// cut is damage, not a wrong key.
TEST(BookTextTest, ABookCutShortIsNotWhole) {
  BookPages pages;
  // Windows-1252: ñ 0xF1.
  pages[0] = {
      "Bego\xF1"
      "a     0987654321 K7P2Q Casa de la se\xF1"
      "ora Pe\xF1"
      "a",
      "I\xF1"
      "igo      1234567890 ZX9Y8 Bilbao"};
  pages[6] = {"Zoe        6038172945 AB123"};
  // As the save writes it: filtered to ASCII.
  const std::string text = AsciiFilter(BuildBookText("K", pages));
  EXPECT_TRUE(ReadBookText(text, "K").whole);
  EXPECT_TRUE(ReadBookText(text + "\r\n", "K").whole);
  for (size_t length = 1; length < text.size(); ++length) {
    const BookRead read = ReadBookText(text.substr(0, length), "K");
    EXPECT_FALSE(read.whole) << length << ": " << text.substr(0, length);
  }
  // Lines after the end line are not a cut.
  EXPECT_TRUE(ReadBookText(AsciiFilter(BuildBookText("K", pages)) + "\r\nb\r\n~~~", "K").whole);
  EXPECT_FALSE(ReadBookText("K\r\n~~~\r\na\r\n^^", "K").whole);
}

// A book text whose lines no save writes is damaged, as a cut one is: a
// character the save's filter leaves out, more than the fields fill, the
// blank between two fields gone, a line that begins as no entry may, a
// separator too few or too many, a control character, which the cipher
// leaves out. A line that a save of any version of the program writes keeps
// the book whole, however odd its fields: clones and keys of any
// characters, a remark whose end the filter dropped.
TEST(BookTextTest, ALineNoSaveWritesMakesTheBookDamaged) {
  const std::string separators = "~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n";
  // The book text with `line` on page 1 and a sound entry on page 7.
  const auto with = [&](const std::string& line) {
    return "K\r\n~~~\r\n" + line + "\r\n" + separators + "Zoe        6038172945 AB123\r\n^^^^";
  };
  struct Case {
    const char* name;
    std::string text;
    bool whole;
  };
  const std::string longest =
      BuildEntryLine("Bartolomeo", "1234567890", "Ab3dE", "Calle Mayor 22, 3o izq");
  ASSERT_EQ(std::string(Trim(longest)).size(), 50u);
  const Case cases[] = {
      {"an entry as the editor makes it",
       with(std::string(Trim(BuildEntryLine("Ana", "1234567890", "Oso12", "")))), true},
      {"the longest entry", with(std::string(Trim(longest))), true},
      {"a name alone", with("Bea"), true},
      {"a key without a clone", with(std::string(Trim(BuildEntryLine("Ana", "", "k9", "")))), true},
      {"a clone and key of any characters",
       with(std::string(Trim(BuildEntryLine("Ana", "12-34 X", "a b!", "casa")))), true},
      {"a remark whose end the filter dropped", with("Ana        1234567890 Oso12 agil "), true},
      {"a blank-ended name of ten", with("Ana      x 1234567890 Oso12"), true},
      {"an empty book", "K\r\n~~~\r\n" + separators + "^^^^", true},
      {"a character above 127", with("Ana        1234567890 Oso12 se\xF1ora"), false},
      {"a character above 127 in the name", with("\xD1ico       1234567890 Oso12"), false},
      {"one character more than the fields fill", with(std::string(Trim(longest)) + "x"), false},
      {"no blank before the clone", with("Ana       x1234567890 Oso12"), false},
      {"no blank before the key", with("Ana        1234567890xOso12"), false},
      {"no blank before the remark", with("Ana        1234567890 Oso12xcasa"), false},
      {"a line that begins with a blank", with(" Ana       1234567890 Oso12"), false},
      {"a line that begins with a control character", with("\x05na        1234567890"), false},
      {"a tab inside, which the cipher leaves out",
       with(std::string(Trim(BuildEntryLine("Ana", "1234567890", "Oso12", "a\tb")))), false},
      {"a lone line feed inside", with("Ana        1234567890 Oso12 a\nb"), false},
      {"an empty line", with(""), false},
      {"a line that begins with ~", with("~Ana"), false},
      {"a separator short", "K\r\n~~~\r\nAna\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^", false},
      {"a separator more", "K\r\n~~~\r\nAna\r\n~~~\r\n" + separators + "^^^^", false},
      {"the first separator changed", "K\r\n~x~\r\n" + separators + "^^^^", false},
  };
  for (const Case& c : cases) {
    const std::string& text = c.text;
    const BookRead read = ReadBookText(text, "K");
    EXPECT_TRUE(read.key_matches) << c.name;
    EXPECT_EQ(read.whole, c.whole) << c.name;
    // The marked reading, as the window's large books are read, agrees.
    std::string marked = text;
    for (size_t at = marked.find("\r\n"); at != std::string::npos; at = marked.find("\r\n", at)) {
      marked.replace(at, 2, "|");
    }
    EXPECT_EQ(ReadMarkedBookLines(marked, "K").whole, c.whole) << c.name;
  }
}

TEST(BookTextTest, TheFirstLineMustBeTheAccessKeyExactly) {
  BookPages pages;
  pages[0] = {"Ana"};
  const std::string text = BuildBookText("Ab3dE", pages);
  for (const char* key : {"Ab3de", "Ab3d", "Ab3dE ", " Ab3dE", ""}) {
    const BookRead read = ReadBookText(text, key);
    EXPECT_FALSE(read.key_matches) << "'" << key << "'";
    EXPECT_EQ(read.pages, BookPages{}) << "'" << key << "'";
  }
  EXPECT_FALSE(ReadBookText("", "Ab3dE").key_matches);
  // An empty first line is compared as it stands; reading does not look further down for the key.
  EXPECT_FALSE(ReadBookText("\r\nAb3dE", "Ab3dE").key_matches);
  EXPECT_TRUE(ReadBookText(text, "Ab3dE").key_matches);
}

}  // namespace
}  // namespace sigilero
