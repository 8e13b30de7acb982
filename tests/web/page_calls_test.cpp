// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's own C++ (what the binding hands to the page's script) run
// natively: the key book's access check, the numbering of its entries by
// page, the entry editor's rules, the sealed file, and the printed lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "cipher/passes.h"
#include "cipher/program_defaults.h"
#include "keybook/book_file.h"
#include "keybook/book_messages.h"
#include "keybook/check_file.h"
#include "keybook/entry_line.h"
#include "web/page_book.h"
#include "web/page_editor.h"
#include "web/page_facts.h"
#include "web/page_print.h"

namespace sigilero::web {
namespace {

constexpr std::string_view kAccessKey = "K3Y9Z";

// A book as the key-book window saves it: entries on pages 1, 3 and 7 (the
// pages between empty), out of order on page 1.
std::string WindowBook() {
  BookPages pages;
  pages[0] = {BuildEntryLine("Zoe", "0123456789", "47213", "x"),
              BuildEntryLine("ana", "6210889350", "C1VhE", "Madrid, martes")};
  pages[2] = {BuildEntryLine("Nico", "1111111111", "zzzzz", "")};
  pages[6] = {BuildEntryLine("Beto", "", "k9", "primo")};
  const SealedBook sealed = SealBook(kAccessKey, kBookClone, pages);
  EXPECT_EQ(sealed.kind, PassOutcome::Kind::kDone) << sealed.message;
  return sealed.bytes;
}

struct OpenCase {
  const char* name;
  std::string_view access_key;
  std::string_view book_clone;
  const char* verdict;
  std::string_view message;
};

class PageBookOpenTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(PageBookOpenTest, ChecksTheAccessKeyAsTheAccessButtonDoes) {
  const OpenCase& c = GetParam();
  const OpenedPageBook book = OpenPageBook(WindowBook(), c.access_key, c.book_clone);
  EXPECT_STREQ(book.verdict, c.verdict);
  EXPECT_EQ(book.message, c.message);
  if (std::string_view(c.verdict) != "open") {
    EXPECT_TRUE(book.entries.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageBookOpenTest,
    ::testing::Values(
        // No check file came with it: nothing tells whether it changed.
        OpenCase{"Open", kAccessKey, kBookClone, "open", msg::kBookWithoutCheck},
        OpenCase{"FourCharacters", "K3Y9", kBookClone, "refused", msg::kAccessKeyTooShort},
        OpenCase{"Empty", "", kBookClone, "refused", msg::kAccessKeyTooShort},
        // The access field's text is UTF-8: "Ñ" is one character, not two.
        OpenCase{"SpanishLetter", "K3Y9Ñ", kBookClone, "refused", msg::kAccessKeyNotAlphanumeric},
        OpenCase{"Blank", "K3 9Z", kBookClone, "refused", msg::kAccessKeyNotAlphanumeric},
        OpenCase{"OtherKey", "K3Y9A", kBookClone, "wrong", msg::kWrongAccessKeyLabel},
        // Letter case counts: the window's access field holds upper case.
        OpenCase{"LowerCase", "k3y9z", kBookClone, "wrong", msg::kWrongAccessKeyLabel},
        OpenCase{"OtherBookClone", kAccessKey, kDefaultClone, "wrong", msg::kWrongAccessKeyLabel}),
    testing::CaseName<OpenCase>);

TEST(PageBookTest, EntriesComeNumberedByTheirPageInSortedOrder) {
  const OpenedPageBook book = OpenPageBook(WindowBook(), kAccessKey, kBookClone);
  ASSERT_STREQ(book.verdict, "open");
  std::vector<std::string> seen;
  for (const PageEntry& e : book.entries) {
    seen.push_back(std::to_string(e.page) + "|" + e.fields.name + "|" + e.fields.clone + "|" +
                   e.fields.key + "|" + e.fields.remark);
    EXPECT_EQ(SplitPageLine(e.line), e.fields) << e.line;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1|ana|6210889350|C1VhE|Madrid, martes",
                                            "1|Zoe|0123456789|47213|x", "3|Nico|1111111111|zzzzz|",
                                            "7|Beto||k9|primo"}));
}

// A book whose text is cut short opens with the access key, but as far as
// it goes: the page says it is damaged and shows what could be read (it
// keeps no earlier versions to offer).
TEST(PageBookTest, ABookCutShortIsDamagedAndShowsWhatCouldBeRead) {
  BookPages pages;
  pages[0] = {BuildEntryLine("ana", "6210889350", "C1VhE", "Madrid, martes"),
              BuildEntryLine("Zoe", "0123456789", "47213", "x")};
  pages[2] = {BuildEntryLine("Nico", "1111111111", "zzzzz", "")};
  pages[6] = {BuildEntryLine("Beto", "", "k9", "primo")};
  const std::string text = BuildBookText(kAccessKey, pages);
  const size_t page3 = text.find("Nico");
  ASSERT_NE(page3, std::string::npos);
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"EndLineGone", text.substr(0, text.rfind("\r\n^^^^")), {"ana", "Zoe", "Nico", "Beto"}},
      {"EndLineCut", text.substr(0, text.size() - 2), {"ana", "Zoe", "Nico", "Beto"}},
      {"PageCutMidLine", text.substr(0, page3 + 2), {"ana", "Zoe", "Ni"}},
      {"OnlyTheKey", std::string(kAccessKey) + "\r\n~~~", {}},
  };
  for (const Case& c : cases) {
    const PassOutcome file = Encipher(
        {c.text, std::string(kAccessKey), std::string(kBookClone), TextState::kDeciphered});
    ASSERT_EQ(file.kind, PassOutcome::Kind::kDone) << c.name << ": " << file.message;
    const OpenedPageBook book = OpenPageBook(file.text, kAccessKey, kBookClone);
    EXPECT_STREQ(book.verdict, "open") << c.name;
    EXPECT_EQ(book.message, msg::kBookDamaged) << c.name;
    std::vector<std::string> names;
    for (const PageEntry& e : book.entries) names.push_back(e.fields.name);
    EXPECT_EQ(names, c.names) << c.name;
  }
  // A sound book still opens as sound.
  const PassOutcome sound =
      Encipher({text, std::string(kAccessKey), std::string(kBookClone), TextState::kDeciphered});
  EXPECT_EQ(OpenPageBook(sound.text, kAccessKey, kBookClone).message, msg::kBookWithoutCheck);
  EXPECT_EQ(OpenPageBook(sound.text, kAccessKey, kBookClone, CheckFileContent(sound.text)).message,
            msg::kRightAccessKey);
}

// The check file chosen with a book tells a book that changed outside the
// program from a sound one, opened or not, and from a wrong key; the access
// key's own checks come first.
TEST(PageBookTest, TheCheckFileChosenWithTheBookTellsADamagedBook) {
  const std::string book = WindowBook();
  const std::string digest = CheckFileContent(book).substr(0, 64);
  std::string upper = digest;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return c >= 'a' && c <= 'f' ? char(c - 'a' + 'A') : c; });
  std::string flipped = book;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x01);
  std::string first_line_flipped = book;
  first_line_flipped[3] = static_cast<char>(first_line_flipped[3] ^ 0x01);
  const std::string other_book = SealBook(kAccessKey, kBookClone, {}).bytes;
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> check;
    std::string_view access_key;
    const char* verdict;
    std::string_view message;
  };
  const Case cases[] = {
      {"Matches", book, CheckFileContent(book), kAccessKey, "open", msg::kRightAccessKey},
      {"UpperCaseWithoutLineBreak", book, upper, kAccessKey, "open", msg::kRightAccessKey},
      {"Sha256sumLine", book, digest + "  Safety_Copy.txt\n", kAccessKey, "open",
       msg::kRightAccessKey},
      {"NoCheckFile", book, std::nullopt, kAccessKey, "open", msg::kBookWithoutCheck},
      {"WrongKeyWithItsCheck", book, CheckFileContent(book), "OTRA7", "wrong",
       msg::kWrongAccessKeyLabel},
      {"ABitFlipped", flipped, CheckFileContent(book), kAccessKey, "open",
       msg::kBookChangedOrDamaged},
      // The first line no longer opens: damage, not a wrong key.
      {"FirstLineFlipped", first_line_flipped, CheckFileContent(book), kAccessKey, "wrong",
       msg::kBookChangedOrDamaged},
      {"AnotherBooksCheck", book, CheckFileContent(other_book), kAccessKey, "open",
       msg::kBookChangedOrDamaged},
      {"EmptyCheckFile", book, std::string(), kAccessKey, "open", msg::kBookChangedOrDamaged},
      {"NotACheckFile", book, std::string("hola\r\n"), kAccessKey, "open",
       msg::kBookChangedOrDamaged},
      {"RefusedKeyFirst", flipped, CheckFileContent(book), "AB", "refused",
       msg::kAccessKeyTooShort},
  };
  for (const Case& c : cases) {
    PageEditor editor;
    const std::optional<std::string_view> check =
        c.check ? std::optional<std::string_view>(*c.check) : std::nullopt;
    const OpenedPageBook opened = editor.Open(c.bytes, check, c.access_key, kBookClone);
    EXPECT_STREQ(opened.verdict, c.verdict) << c.name;
    EXPECT_EQ(opened.message, c.message) << c.name;
    EXPECT_EQ(editor.open(), std::string_view(c.verdict) == "open") << c.name;
  }
}

TEST(PageBookTest, AnOpenBookTakesANewAccessKeyAfterTheSameChecks) {
  EXPECT_EQ(AccessKeyMessageFor("NUEV0"), msg::kAccessKeyChange);
  EXPECT_EQ(AccessKeyMessageFor("NUEV"), msg::kAccessKeyTooShort);
  EXPECT_EQ(AccessKeyMessageFor("NUEVÁ"), msg::kAccessKeyNotAlphanumeric);
  EXPECT_TRUE(AccessKeyIsFit("NUEV0"));
  EXPECT_FALSE(AccessKeyIsFit("NUEV"));
  EXPECT_FALSE(AccessKeyIsFit("NUEVÁ"));
}

struct EntryCase {
  const char* name;
  EntryFields typed;  // UTF-8
  EntryFields kept;   // UTF-8, as the book keeps it
  std::string refusal;
};

class PageEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(PageEntryTest, TakesTheEntryInTheBooksFormOrSaysWhyNot) {
  const EntryCase& c = GetParam();
  const PreparedEntry prepared = PrepareEntry(c.typed);
  EXPECT_EQ(prepared.refusal, c.refusal);
  EXPECT_EQ(prepared.fields, c.kept);
  EXPECT_EQ(SplitPageLine(prepared.line), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Entries, PageEntryTest,
                         ::testing::Values(EntryCase{"Plain",
                                                     {"Ana", "6210889350", "C1VhE", "Madrid"},
                                                     {"Ana", "6210889350", "C1VhE", "Madrid"},
                                                     ""},
                                           EntryCase{
                                               "SpanishLettersBecomePlain",
                                               {"Ñandú", "1234567890", "Ab3dÉ", "Mañana, señal"},
                                               {"Nandu", "1234567890", "Ab3dE", "Manana, senal"},
                                               ""},
                                           EntryCase{"EuroSignRefused",
                                                     {"Ana", "", "", "5 €"},
                                                     {"Ana", "", "", "5 €"},
                                                     std::string(msg::kCannotKeepStart) + "€" +
                                                         std::string(msg::kCannotKeepEnd)},
                                           EntryCase{"InvertedQuestionRefused",
                                                     {"¿Ana?", "", "", ""},
                                                     {"¿Ana?", "", "", ""},
                                                     std::string(msg::kCannotKeepStart) + "¿" +
                                                         std::string(msg::kCannotKeepEnd)},
                                           EntryCase{"NoName",
                                                     {"", "1234567890", "Ab3dE", ""},
                                                     {"", "1234567890", "Ab3dE", ""},
                                                     std::string(msg::kCannotCarry)},
                                           EntryCase{"BarInRemark",
                                                     {"Ana", "", "", "a|b"},
                                                     {"Ana", "", "", "a|b"},
                                                     std::string(msg::kCannotCarry)},
                                           EntryCase{"Tab",
                                                     {"Ana\tB", "", "", ""},
                                                     {"Ana\tB", "", "", ""},
                                                     std::string(msg::kCannotHoldControls)}),
                         testing::CaseName<EntryCase>);

// The page's key book: another file opens in place of an open book only
// when chosen, after asking for changes no download keeps; a file that does
// not open leaves the book as it was; an entry armed and typed keeps the
// page from closing unasked.
TEST(PageEditorTest, OpensAnotherFileOnlyWhenChosenAndKeepsTheBookOnAFailure) {
  PageEditor book;
  EXPECT_EQ(book.OpenStep(false, false), "file");
  EXPECT_EQ(book.OpenStep(true, true), "open");
  const std::string bytes = WindowBook();
  ASSERT_STREQ(book.Open(bytes, std::nullopt, "K3Y9Z", kBookClone).verdict, "open");
  EXPECT_EQ(book.Lines(1).size(), 2u);
  EXPECT_EQ(book.OpenStep(true, false), "key");
  EXPECT_EQ(book.OpenStep(true, true), "open");
  EXPECT_FALSE(book.WouldLose());

  book.PickPage(1);
  book.Choose(0);
  EXPECT_EQ(book.Fields().name, "ana");
  book.SetField(EntryField::kRemark, "Ávila");
  ASSERT_TRUE(book.Arm(EntryOperation::kChange).armed);
  EXPECT_EQ(book.Fields().remark, "Avila");
  EXPECT_TRUE(book.WouldLose());  // armed and typed
  EXPECT_FALSE(book.changed());
  ASSERT_TRUE(book.Confirm().refusal.empty());
  EXPECT_EQ(book.Lines(1)[0], BuildEntryLine("ana", "6210889350", "C1VhE", "Avila"));
  EXPECT_TRUE(book.changed());
  EXPECT_EQ(book.OpenStep(true, true), "ask");

  EXPECT_STREQ(book.Open(bytes, std::nullopt, "OTRA7", kBookClone).verdict, "wrong");
  EXPECT_STREQ(book.Open(bytes, std::nullopt, "AB", kBookClone).verdict, "refused");
  EXPECT_EQ(book.Lines(1)[0], BuildEntryLine("ana", "6210889350", "C1VhE", "Avila"));
  EXPECT_TRUE(book.changed());

  const SealedPageBook sealed = book.Seal("K3Y9Z", kBookClone);
  ASSERT_TRUE(sealed.saved) << sealed.message;
  EXPECT_FALSE(book.changed());
  EXPECT_FALSE(book.AsksForNewKey("K3Y9Z"));
  EXPECT_TRUE(book.AsksForNewKey("NUEV0"));
  EXPECT_FALSE(book.AsksForNewKey("NUE"));
  // The saved file is the book as the page shows it (its lines trimmed, as
  // the file keeps them).
  PageEditor again;
  ASSERT_STREQ(again.Open(sealed.bytes, std::nullopt, "K3Y9Z", kBookClone).verdict, "open");
  const auto trimmed = [](std::vector<std::string> lines) {
    for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    return lines;
  };
  EXPECT_EQ(again.Lines(1), trimmed(book.Lines(1)));
  EXPECT_EQ(again.Lines(7), trimmed(book.Lines(7)));
}

// What the page's fields keep crosses as UTF-8, the cut said by the editor.
TEST(PageEditorTest, FieldsFitInUtf8AndSayWhatTheyCut) {
  PageEditor book;
  const FittedField name = book.Fit(EntryField::kName, "", "Begoña Fernández", 16);
  EXPECT_EQ(name.text, "Begoña Fer");
  EXPECT_EQ(name.caret, 10u);
  EXPECT_EQ(book.editor().notice(), " Cortado: el campo admite 10 caracteres ");
  const FittedField key = book.Fit(EntryField::kKey, "ab", "abñ", 3);
  EXPECT_EQ(key.text, "abñ");
  EXPECT_FALSE(key.refused);
}

TEST(PageBookTest, TheSealedFileIsTheWindowsAndOpensAgain) {
  // The page's lists, as the window's would hold them after two adds.
  PageLines pages;
  pages[0] = {PrepareEntry({"Zoe", "0123456789", "47213", "x"}).line,
              PrepareEntry({"Ñico", "6038172945", "zzzzz", "ágil"}).line};
  pages[4] = {PrepareEntry({"Beto", "1", "", ""}).line};
  const SealedPageBook sealed = SealPageBook(kAccessKey, kBookClone, pages);
  ASSERT_TRUE(sealed.saved) << sealed.message;

  BookPages window;
  window[0] = {BuildEntryLine("Zoe", "0123456789", "47213", "x"),
               BuildEntryLine("Nico", "6038172945", "zzzzz", "agil")};
  window[4] = {BuildEntryLine("Beto", "1", "", "")};
  EXPECT_EQ(sealed.bytes, SealBook(kAccessKey, kBookClone, window).bytes);

  // Its check file holds the file's digest, and the two open as sound.
  EXPECT_EQ(sealed.check, CheckFileContent(sealed.bytes));
  const OpenedPageBook book = OpenPageBook(sealed.bytes, kAccessKey, kBookClone, sealed.check);
  ASSERT_STREQ(book.verdict, "open");
  EXPECT_EQ(book.message, msg::kRightAccessKey);
  ASSERT_EQ(book.entries.size(), 3U);
  EXPECT_EQ(book.entries[0].fields.name, "Nico");
  EXPECT_EQ(book.entries[1].fields.name, "Zoe");
  EXPECT_EQ(book.entries[2].page, 5);
}

TEST(PageBookTest, ASaveTheCipherRefusesSaysWhyAndGivesNoFile) {
  const SealedPageBook sealed = SealPageBook("K3Y", kBookClone, {});
  EXPECT_FALSE(sealed.saved);
  EXPECT_EQ(sealed.message, "El libro no se ha salvado: Ponga una clave 5 caracteres !!!");
  EXPECT_TRUE(sealed.bytes.empty());
  EXPECT_TRUE(sealed.check.empty());
}

struct PrintCase {
  const char* name;
  std::string text;
  int columns;
  std::vector<std::string> shown;
};

class PagePrintTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PagePrintTest, ShowsTheLinesAsTheTextAreaDoes) {
  const PrintCase& c = GetParam();
  EXPECT_EQ(DisplayLines(c.text, c.columns), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PagePrintTest,
    ::testing::Values(
        PrintCase{"CrLf", "Hola\r\nmañana\r\n", 40, {"Hola", "mañana"}},
        PrintCase{
            "LfAndMixed", "uno\ndos\r\n\r\ntres\rcuatro", 40, {"uno", "dos", "", "tres", "cuatro"}},
        PrintCase{"TwoClosingBreaks", "uno\r\n\r\n", 40, {"uno", ""}},
        // Characters, not bytes: "ñ" and "é" are one column each.
        PrintCase{"BreaksAfterTheLastBlankThatFits",
                  "Nos vemos mañana en la estación",
                  12,
                  {"Nos vemos ", "mañana en la ", "estación"}},
        PrintCase{"HardBreakWithoutBlank", "abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        PrintCase{"BlankRightAfterTheWidthHangs", "abcde fgh", 5, {"abcde ", "fgh"}},
        PrintCase{"NoWidth", "una línea larga de verdad", 0, {"una línea larga de verdad"}},
        PrintCase{"Tabs", "a\tb\r\n\tc", 40, {"a\tb", "\tc"}}),
    testing::CaseName<PrintCase>);

TEST(PagePrintTest, PrintsTheWindowsBufferOfTheShownLines) {
  EXPECT_TRUE(PrintLines(" \r\n\t \n", 40).empty());

  const std::vector<std::string> one = PrintLines("Querida Ñusta", 40);
  ASSERT_EQ(one.size(), 10U);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(one[i], "") << i;
  EXPECT_EQ(one[9], "            Querida Ñusta");

  // Sixty shown lines, from thirty paragraphs that wrap into two each: the
  // four empty lines come before the sixtieth shown line.
  std::string text;
  for (int i = 0; i < 30; ++i) text += "linea " + std::to_string(100 + i) + " parte dos\r\n";
  const std::vector<std::string> printed = PrintLines(text, 10);
  ASSERT_EQ(printed.size(), 9U + 60U + 4U);
  EXPECT_EQ(printed[9 + 58], "            linea 129 ");
  for (size_t i = 9 + 59; i < 9 + 63; ++i) EXPECT_EQ(printed[i], "") << i;
  EXPECT_EQ(printed[9 + 63], "            parte dos");
}

TEST(PageFactsTest, EveryNameOnceAndEveryTextThere) {
  std::vector<std::string> names;
  for (const auto& [name, text] : PageTexts()) {
    EXPECT_FALSE(text.empty()) << name;
    names.push_back(name);
  }
  // Lengths and counts are more than none; the text states (plain is 0)
  // are numbers apart.
  std::vector<int> states;
  for (const auto& [name, number] : PageNumbers()) {
    if (name.starts_with("text")) {
      states.push_back(number);
    } else {
      EXPECT_GT(number, 0) << name;
    }
    names.push_back(name);
  }
  std::sort(states.begin(), states.end());
  EXPECT_EQ(states, std::vector<int>({0, 1, 2}));
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

}  // namespace
}  // namespace sigilero::web
