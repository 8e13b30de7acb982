// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "documents/field_filters.h"

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"

namespace sigilero {
namespace {

using testing::CaseName;

// Feeds a table of typed and pasted texts to FilterInsertion and compares the kept text, the
// refusal flag, the two counts and the message with what each row expects. The digits filter
// leaves out characters it does not take, while the kCp1252 filter puts a question mark in their
// place, so a row counts under left_out or replaced according to its filter.
struct FilterCase {
  const char* name;
  FieldFilter filter;
  std::string inserted;
  std::string kept;
  bool refused;
  size_t replaced;
  size_t left_out;
  std::string message;
};

class FieldFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FieldFilterTest, KeepsWhatTheFieldTakes) {
  const FilterCase& c = GetParam();
  const FilteredInsertion out = FilterInsertion(c.filter, c.inserted);
  EXPECT_EQ(out.kept, c.kept);
  EXPECT_EQ(out.refused, c.refused);
  EXPECT_EQ(out.replaced, c.replaced);
  EXPECT_EQ(out.left_out, c.left_out);
  EXPECT_EQ(out.message, c.message);
  // Changed() has to agree with a plain comparison of the texts, whichever count rose.
  EXPECT_EQ(out.Changed(), out.kept != c.inserted);
}

// The same message serves a refused key and a paste that lost some characters.
const std::string kDigits = " Solo caracteres numéricos !!! ";

// An insertion is refused when it had characters and none was kept, so the empty one is not. "81
// 72-94x5" loses the blank, the dash and the x: seven digits stay, left_out is 3. Counts go by
// character, not byte: the emoji's four bytes make one mark, but a stray byte of broken UTF-8
// counts alone.
const FilterCase kCases[] = {
    {"DigitTyped", FieldFilter::kDigits, "7", "7", false, 0, 0, ""},
    {"LetterTyped", FieldFilter::kDigits, "o", "", true, 0, 1, kDigits},
    {"BlankTyped", FieldFilter::kDigits, " ", "", true, 0, 1, kDigits},
    {"FullWidthDigitTyped", FieldFilter::kDigits, "７", "", true, 0, 1, kDigits},
    {"PasteOfLettersOnly", FieldFilter::kDigits, "ab", "", true, 0, 2, kDigits},
    {"PasteWithBlanksAndDashes", FieldFilter::kDigits, "81 72-94x5", "8172945", false, 0, 3,
     kDigits},
    {"PasteOfDigits", FieldFilter::kDigits, "6038172945", "6038172945", false, 0, 0, ""},
    {"NothingInserted", FieldFilter::kDigits, "", "", false, 0, 0, ""},
    {"BrokenUtf8InDigits", FieldFilter::kDigits,
     "1\xff"
     "2",
     "12", false, 0, 1, kDigits},
    {"SpanishTyped", FieldFilter::kCp1252, "ñ", "ñ", false, 0, 0, ""},
    {"TabKept", FieldFilter::kCp1252, "a\tb", "a\tb", false, 0, 0, ""},
    {"PolishTyped", FieldFilter::kCp1252, "łódź", "?ód?", false, 2, 0,
     " Pegado: 2 caracteres cambiados por ? "},
    {"EmojiIsOneMark", FieldFilter::kCp1252, "😀", "?", false, 1, 0,
     " Pegado: 1 caracteres cambiados por ? "},
    {"QuestionMarksOfTheUserAreNotCounted", FieldFilter::kCp1252, "¿Qué? →", "¿Qué? ?", false, 1, 0,
     " Pegado: 1 caracteres cambiados por ? "},
    {"EuroAndUndefinedCodesKept", FieldFilter::kCp1252, "€\u0081\u009d", "€\u0081\u009d", false, 0,
     0, ""},
    {"BrokenUtf8IsOneMarkPerByte", FieldFilter::kCp1252, "a\xc3", "a?", false, 1, 0,
     " Pegado: 1 caracteres cambiados por ? "},
};

INSTANTIATE_TEST_SUITE_P(Fields, FieldFilterTest, ::testing::ValuesIn(kCases),
                         CaseName<FilterCase>);

}  // namespace
}  // namespace sigilero
