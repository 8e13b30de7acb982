#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cipher/cp1252.h"
#include "keybook/book_text.h"

namespace sigilero {
namespace {

using Lines = std::vector<std::string>;

TEST(BookTextTest, AnEmptyBookIsNineLines) {
  EXPECT_EQ(BuildBookText("Ab3dE", {}),
            "Ab3dE\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^");
}

TEST(BookTextTest, BuildTrimsEachLineAndTheWholeText) {
  BookPages pages;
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

  const BookRead read = ReadBookText(BuildBookText("Ab3dE", pages) + "\r\n", "Ab3dE");
  ASSERT_TRUE(read.key_matches);
  BookPages expected;
  expected[0] = {"uno"};
  expected[2] = {"Alfa", "alfa2", "beta", "gamma", "Zeta"};
  expected[4] = {"ana x", "ANA X", "Ana x"};
  expected[6] = {"Zeta", "zz", Utf8ToCp1252("Ño"), Utf8ToCp1252("ña")};
  EXPECT_EQ(read.pages, expected);
}

TEST(BookTextTest, ReadingFollowsTheSeparatorAndEndLines) {
  struct Case {
    const char* name;
    std::string text;
    BookPages pages;
  };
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
  EXPECT_FALSE(ReadBookText("\r\nAb3dE", "Ab3dE").key_matches);
  EXPECT_TRUE(ReadBookText(text, "Ab3dE").key_matches);
}

}  // namespace
}  // namespace sigilero
