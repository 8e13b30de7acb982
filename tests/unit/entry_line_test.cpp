// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "cipher/cp1252.h"
#include "keybook/entry_line.h"

namespace sigilero {

// An entry as a failed check shows it: each field quoted.
void PrintTo(const EntryFields& entry, std::ostream* out) {
  *out << "'" << entry.name << "' '" << entry.clone << "' '" << entry.key << "' '" << entry.remark
       << "'";
}

namespace {

std::string Blanks(size_t count) { return std::string(count, ' '); }

// The line works by columns: name from 0, clone from 11, key from 22 and remark from 28, with
// blanks up to the next column. A built line is 53 longer than its four fields together, here 53 +
// 10 + 10 + 5 + 22 = 100.
TEST(EntryLineTest, FullFieldsFillTheirColumns) {
  const std::string remark = "nota de veintidos cars";  // 22
  const std::string full = BuildEntryLine("Aurelianoz", "5172093846", "Ab3dE", remark);
  // The blanks after the remark number 25 plus the lengths of name, clone and key: 25 + 10 + 10 +
  // 5 = 50.
  EXPECT_EQ(full, "Aurelianoz 5172093846 Ab3dE " + remark + Blanks(50));
  EXPECT_EQ(full.size(), 100u);
  EXPECT_EQ(SplitEntryLine(full), (EntryFields{"Aurelianoz", "5172093846", "Ab3dE", remark}));
}

TEST(EntryLineTest, ShortFieldsStayInTheirColumns) {
  const std::string line = BuildEntryLine("Ana", "1234567890", "k9", "ok");
  // Each gap ends where the next column starts: 3 + 8 = 11, 11 + 10 + 1 = 22, 22 + 2 + 4 = 28. The
  // tail is 25 + 3 + 10 + 2 = 40.
  EXPECT_EQ(line, "Ana" + Blanks(8) + "1234567890" + " " + "k9" + Blanks(4) + "ok" + Blanks(40));
  EXPECT_EQ(line.size(), 70u);
  EXPECT_EQ(SplitEntryLine(line), (EntryFields{"Ana", "1234567890", "k9", "ok"}));
}

TEST(EntryLineTest, EmptyFieldsInsertNothing) {
  const std::string no_name = BuildEntryLine("", "1234567890", "Ab3dE", "x");
  // The clone still starts at column 11, since an empty name leaves its eleven columns blank.
  EXPECT_EQ(no_name, Blanks(11) + "1234567890 Ab3dE x" + Blanks(40));
  EXPECT_EQ(SplitEntryLine(no_name), (EntryFields{"", "1234567890", "Ab3dE", "x"}));

  EXPECT_EQ(BuildEntryLine("", "", "", ""), Blanks(53));
  // Blanks alone trim to four empty fields, so the split equals a default EntryFields.
  EXPECT_EQ(SplitEntryLine(Blanks(53)), EntryFields{});
}

TEST(EntryLineTest, BlanksInsideFieldsStayAndOuterOnesGoOnSplit) {
  const std::string line = BuildEntryLine(" Jo Ann ", " 12 34 ", "a b ", "  muy  bien ");
  // The build keeps the outer blanks, so they count in the lengths: 53 + 8 + 7 + 4 + 12 = 84.
  EXPECT_EQ(line.size(), 53u + 8u + 7u + 4u + 12u);
  EXPECT_EQ(line.substr(0, 8), " Jo Ann ");
  EXPECT_EQ(line.substr(11, 7), " 12 34 ");
  EXPECT_EQ(line.substr(22, 4), "a b ");
  EXPECT_EQ(line.substr(28, 12), "  muy  bien ");
  // Only the blanks at the ends go; the two between the words of the remark stay.
  EXPECT_EQ(SplitEntryLine(line), (EntryFields{"Jo Ann", "12 34", "a b", "muy  bien"}));
}

TEST(EntryLineTest, ShortLinesGiveWhatTheyHold) {
  // 32 characters. Cut at 29 the line still holds column 28, the first letter of the remark; cut
  // at 28 it holds none. Cut at 24 it keeps columns 22 and 23 of the key, and cut at 15 columns 11
  // to 14 of the clone.
  const std::string line = "Ana        1234567890 Ab3dE nota";
  const std::vector<std::pair<size_t, EntryFields>> cases = {
      {line.size(), {"Ana", "1234567890", "Ab3dE", "nota"}},
      {29, {"Ana", "1234567890", "Ab3dE", "n"}},
      {28, {"Ana", "1234567890", "Ab3dE", ""}},
      {24, {"Ana", "1234567890", "Ab", ""}},
      {22, {"Ana", "1234567890", "", ""}},
      {15, {"Ana", "1234", "", ""}},
      {2, {"An", "", "", ""}},
      {0, {}},
  };
  for (const auto& [length, fields] : cases) {
    // The cut is a view into `line` with no null at its end, so the split has to go by the length.
    EXPECT_EQ(SplitEntryLine(std::string_view(line).substr(0, length)), fields) << length;
  }
}

TEST(EntryLineTest, BookCanCarry) {
  // A name must be there and must not start with a blank, a tab, '~' or '^'; later in the name '~'
  // and '^' pass. A '|' is refused in any field.
  const std::vector<std::pair<EntryFields, bool>> cases = {
      {{"Ana", "1234567890", "Ab3dE", "nota"}, true},
      {{"A", "", "", ""}, true},
      {{"An~a^", "", "", ""}, true},
      {{"", "1234567890", "Ab3dE", "nota"}, false},
      {{" Ana", "", "", ""}, false},
      {{"\tAna", "", "", ""}, false},
      {{"~Ana", "", "", ""}, false},
      {{"^Ana", "", "", ""}, false},
      {{"A|na", "", "", ""}, false},
      {{"Ana", "12|4", "", ""}, false},
      {{"Ana", "", "|", ""}, false},
      {{"Ana", "", "", "uno|dos"}, false},
  };
  for (const auto& [entry, can] : cases) {
    EXPECT_EQ(BookCanCarry(entry), can) << ::testing::PrintToString(entry);
  }
}

// The first reason found wins: control characters, then what the book file
// cannot carry, then a character that the save's ASCII filter would drop
// or change, in any field.
TEST(EntryLineTest, RefuseEntry) {
  using enum EntryRefusal;
  // Two rows break two rules at once to fix the order: the name with both '~' in front and a
  // newline counts as control characters, and '^' followed by byte FF counts as what the book
  // cannot carry.
  const std::vector<std::pair<EntryFields, EntryRefusal>> cases = {
      {{"Ana", "1234567890", "Ab3dE", "nota"}, kNone},
      {{"Ana", "", "", "uno\tdos"}, kControlCharacters},
      {{"~A\nna", "", "", ""}, kControlCharacters},
      {{"", "", "", ""}, kCannotCarry},
      {{"^\xFF", "", "", ""}, kCannotCarry},
      {{"Ana", "", "", "|"}, kCannotCarry},
      {{"Ana\xFF", "", "", ""}, kDropsCharacter},
      {{"Ana", "12\x80", "", ""}, kDropsCharacter},
      {{"Ana", "", "\xE8", ""}, kDropsCharacter},
      {{"Ana", "", "", "\xE9"}, kDropsCharacter},  // even a letter the filter knows
  };
  for (const auto& [entry, refusal] : cases) {
    EXPECT_EQ(RefuseEntry(entry), refusal) << ::testing::PrintToString(entry);
  }
}

// The entry functions take Windows-1252, one byte a character, while the literals here are UTF-8,
// where an accented letter takes two.
std::string W(const char* utf8) { return Utf8ToCp1252(utf8); }

// The form the book keeps: accented Latin letters plain, capitals included,
// every other character as it stands; the first that the save would still
// drop is named.
TEST(EntryLineTest, BookFormMakesAccentedLettersPlain) {
  struct Case {
    EntryFields entry;  // UTF-8
    EntryFields form;   // ASCII
    // In UTF-8; empty when the save would drop nothing from the form.
    const char* dropped = "";
  };
  // Each accented letter here gives one plain letter, so the field keeps its length. The clone is
  // searched before the remark: with "12€4" and "¿sí?" the euro sign is the one named.
  const std::vector<Case> cases = {
      {.entry = {"Toño Núñez", "6038172945", "ñu5ab", "São Paulo"},
       .form = {"Tono Nunez", "6038172945", "nu5ab", "Sao Paulo"}},
      {.entry = {"Álvaro", "", "", "Óscar Güemes"}, .form = {"Alvaro", "", "", "Oscar Guemes"}},
      {.entry = {"ÀÁÂÃÄÅÇÈÉÊ", "", "ËÌÍÎÏ", "ÑÒÓÔÕÖÙÚÛÜÝŠŽŸ"},
       .form = {"AAAAAACEEE", "", "EIIII", "NOOOOOUUUUYSZY"}},
      {.entry = {"àáâãäåçèéê", "", "ëìíîï", "ñòóôõöùúûüýÿšž"},
       .form = {"aaaaaaceee", "", "eiiii", "nooooouuuuyysz"}},
      {.entry = {"Ana ~^|", "12", "k 9", "uno\tdos @#"},
       .form = {"Ana ~^|", "12", "k 9", "uno\tdos @#"}},
      {.entry = {"Straße", "", "", ""}, .form = {"Straße", "", "", ""}, .dropped = "ß"},
      {.entry = {"Zoë", "12€4", "", "¿sí?"}, .form = {"Zoe", "12€4", "", "¿si?"}, .dropped = "€"},
      {.entry = {"Ana", "", "", "¿Vienes?"}, .form = {"Ana", "", "", "¿Vienes?"}, .dropped = "¿"},
      {.entry = {"Ana", "", "", "Æ Ø Œ ª º µ"},
       .form = {"Ana", "", "", "Æ Ø Œ ª º µ"},
       .dropped = "Æ"},
      {.entry = {"Ana", "", "", "a\u00A0b"},
       .form = {"Ana", "", "", "a\u00A0b"},
       .dropped = "\u00A0"},
  };
  for (const Case& c : cases) {
    const EntryFields entry{W(c.entry.name.c_str()), W(c.entry.clone.c_str()),
                            W(c.entry.key.c_str()), W(c.entry.remark.c_str())};
    const EntryFields form{W(c.form.name.c_str()), W(c.form.clone.c_str()), W(c.form.key.c_str()),
                           W(c.form.remark.c_str())};
    const EntryFields got = BookForm(entry);
    EXPECT_EQ(got, form) << c.entry.name;
    // Taking the form of a form changes nothing, so an entry may pass through more than once.
    EXPECT_EQ(BookForm(got), got) << c.entry.name;
    const std::optional<char> dropped = DroppedCharacter(got);
    // The dropped character is a single Windows-1252 byte, turned into UTF-8 to compare with the
    // table.
    EXPECT_EQ(dropped ? Cp1252ToUtf8(std::string(1, *dropped)) : "", c.dropped) << c.entry.name;
    // Only this one refusal is compared, not kNone: the row with a tab and a '|' drops no
    // character, yet it is refused for its control character.
    EXPECT_EQ(RefuseEntry(got) == EntryRefusal::kDropsCharacter, *c.dropped != '\0')
        << c.entry.name;
  }
}

}  // namespace
}  // namespace sigilero
