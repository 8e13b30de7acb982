// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/book_in_place.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "cipher/passes.h"
#include "keybook/entry_line.h"

namespace sigilero {
namespace {

// Checks that two ways of reading a key book agree: one works on the file's bytes in place and
// hands out views, the other gives owned strings. The first suite compares a text still holding
// "|" marks with the same text after its marks became CR LF pairs. The second opens whole, cut and
// foreign files both ways and compares each field of the result. The last test pins down where the
// views point. Since views own nothing, each test keeps the underlying buffers alive until its
// comparisons are done.
constexpr std::string_view kKey = "AB3DE";
constexpr std::string_view kClone = "5172093846";

// Turns views into owned strings, page for page and in the same order, so that they compare with
// the BookPages of the plain reader.
BookPages Copies(const BookPageViews& views) {
  BookPages pages;
  for (size_t page = 0; page < views.size(); ++page) {
    pages[page].assign(views[page].begin(), views[page].end());
  }
  return pages;
}

// The message that a marked text stands for: each "|" a CR LF pair.
std::string Message(std::string_view marked) {
  // Twice the length is the worst case, a text of marks alone. "a|b" gets 6 bytes, is written as
  // "a", CR, LF, "b", and the resize then keeps 4.
  std::string message(2 * marked.size(), '\0');
  message.resize(LineMarksToBreaks(marked, message.data()));
  return message;
}

struct MarkedCase {
  const char* name;
  std::string marked;
};

class MarkedBookLinesTest : public ::testing::TestWithParam<MarkedCase> {};

// Read with "|" for its line breaks, a text gives the book that its message
// gives, also where raw CR and LF bytes (which a cipher text that the
// encipher pass did not make can decipher to) stand beside the marks.
TEST_P(MarkedBookLinesTest, ReadsAsTheMessageReads) {
  const std::string& marked = GetParam().marked;
  const BookLines from_marks = ReadMarkedBookLines(marked, kKey);
  // Kept in a named string because the pages read from it are views, which are copied only in the
  // last comparison.
  const std::string message = Message(marked);
  const BookLines from_message = ReadBookLines(message, kKey);
  EXPECT_EQ(from_marks.key_matches, from_message.key_matches);
  EXPECT_EQ(Copies(from_marks.pages), Copies(from_message.pages));
}

// The raw bytes matter where they touch a mark: "x\r|y\r" becomes x CR CR LF y CR, so the first CR
// belongs to the line and the second to the break. In the eighth-page case, "gone" follows the
// eighth "~~~", one more than a sealed book holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkedBookLinesTest,
    ::testing::Values(MarkedCase{"SortedPages", "AB3DE|~~~|pepe 1|Ana 2|~~~|zoe|^^^^"},
                      MarkedCase{"RawCrLfIsABreakToo", "AB3DE|~~~|b\r\na|~~~|d\r\nc"},
                      MarkedCase{"RawCrBeforeAMarkStaysInItsLine", "AB3DE|~~~|x\r|y\r"},
                      MarkedCase{"RawLfAfterAMarkStartsTheLine", "AB3DE|~~~|x|\ny|\n"},
                      MarkedCase{"RawCrLfAroundMarks", "AB3DE\r\n~~~|\r\n|q\r\r\n|\n\r"},
                      MarkedCase{"EndLineStopsTheReading", "AB3DE|~~~|z|^^^^|after|more"},
                      MarkedCase{"EmptyLinesAndEighthPage",
                                 "AB3DE|~~~||a||~~~|~~~|~~~|~~~|~~~|~~~|~~~|gone"},
                      MarkedCase{"FinalMarkStartsNoLine", "AB3DE|~~~|last|"},
                      MarkedCase{"KeyLineWithRawCr", "AB3DE\r|~~~|a"},
                      MarkedCase{"OtherKey", "AB3DF|~~~|a"}, MarkedCase{"KeyAlone", "AB3DE"}),
    testing::CaseName<MarkedCase>);

struct FileCase {
  const char* name;
  std::string bytes;
  std::string_view key = kKey;
  std::string_view clone = kClone;
};

BookPages SampleBook() {
  BookPages pages;
  // Windows-1252: Ñ 0xD1, á 0xE1, ú 0xFA.
  pages[0] = {BuildEntryLine("beto", "1234567890", "Ab3dE", "primo"),
              BuildEntryLine("\xD1ico", "6038172945", "zzzzz", "\xE1gil"),
              BuildEntryLine("Ana", "", "k9", "")};
  // Pages 1 to 5 stay empty, so an entry here shows that empty pages keep their place in the
  // count.
  pages[6] = {BuildEntryLine("Zoe", "1", "", "\xFAltima")};
  return pages;
}

std::string Saved() { return SealBook(kKey, kClone, SampleBook()).bytes; }

std::string WithLfOnly() {
  std::string bytes = Saved();
  // The sealed bytes end in CR LF, so size - 2 is the CR; erasing that one byte leaves the LF as
  // the line end.
  bytes.erase(bytes.size() - 2, 1);
  return bytes;
}

class OpenBookInPlaceTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(OpenBookInPlaceTest, OpensAsOpenBookDoes) {
  const FileCase& c = GetParam();
  const OpenedBook plain = OpenBook(c.bytes, c.key, c.clone);
  // The in-place open takes a buffer it may change, so it works on a copy and the case's own bytes
  // stay as given.
  std::string buffer = c.bytes;
  std::string loaded;
  const OpenedBookLines in_place = OpenBookInPlace(buffer, c.key, c.clone, loaded);
  EXPECT_EQ(in_place.verdict, plain.verdict);
  EXPECT_EQ(in_place.message, plain.message);
  EXPECT_EQ(in_place.deciphered, plain.deciphered);
  // A cut book has the verdict kOpened as well, and only this flag tells it from a sound one.
  EXPECT_EQ(in_place.whole, plain.whole);
  EXPECT_EQ(Copies(in_place.pages), plain.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenBookInPlaceTest,
    ::testing::Values(FileCase{"Saved", Saved()}, FileCase{"LfOnly", WithLfOnly()},
                      FileCase{"CipherLinesWithLoneCr", "\r" + Saved() + "\r" + Saved()},
                      FileCase{"OtherKey", Saved(), "AB3DF"},
                      FileCase{"OtherBookClone", Saved(), kKey, "5172093847"},
                      FileCase{"Empty", ""}, FileCase{"BlanksOnly", " \r\n \r\n"},
                      FileCase{"CloneThatDoesNotConvert", Saved(), kKey, "0000000000"},
                      FileCase{"NotABook", "Querida Ana:\r\nNos vemos mañana.\r\n"},
                      FileCase{"CutByItsLastByte", Saved().substr(0, Saved().size() - 1)},
                      FileCase{"CutInTheMiddle", Saved().substr(0, Saved().size() / 2)},
                      FileCase{"CutUnderAnotherKey", Saved().substr(0, 7), "AB3DF"}),
    testing::CaseName<FileCase>);

TEST(OpenBookInPlaceTest, PagesPointIntoTheFilesBytes) {
  std::string buffer = Saved();
  std::string loaded;
  const OpenedBookLines book = OpenBookInPlace(buffer, kKey, kClone, loaded);
  // Stops here on any other verdict, since with no pages the loops below would check nothing and
  // still pass.
  ASSERT_EQ(book.verdict, BookVerdict::kOpened);
  EXPECT_TRUE(loaded.empty());
  for (const std::vector<std::string_view>& page : book.pages) {
    for (const std::string_view line : page) {
      EXPECT_GE(line.data(), buffer.data());
      // Equality is allowed because this is the position just past the line, which may be the end
      // of the buffer.
      EXPECT_LE(line.data() + line.size(), buffer.data() + buffer.size());
    }
  }
}

}  // namespace
}  // namespace sigilero
