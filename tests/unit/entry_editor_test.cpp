// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The entry editor that the key-book window and the page both drive: what
// each field keeps of a user's edit, and the two steps of an edit with the
// list edits, flags and notices they give.
#include "keybook/entry_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "case_name.h"
#include "keybook/book_messages.h"

namespace sigilero {
namespace {

using testing::CaseName;

struct FitCase {
  const char* name;
  EntryField field;
  std::string before;
  std::string after;  // the field's text as the edit left it
  size_t caret;       // after the edit
  std::string text;   // what the field keeps
  size_t kept_caret;
  bool cut;
  bool refused;

  friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }
};

class FitEntryFieldTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitEntryFieldTest, KeepsWhatTheFieldTakesAndSaysWhatItCut) {
  const FitCase& c = GetParam();
  const FittedField fitted = FitEntryField(c.field, c.before, c.after, c.caret);
  EXPECT_EQ(fitted.text, c.text);
  EXPECT_EQ(fitted.caret, c.kept_caret);
  EXPECT_EQ(fitted.cut, c.cut);
  EXPECT_EQ(fitted.refused, c.refused);
}

// A name of 21 characters pasted is cut to ten; a letter typed into the
// clone's middle is refused and the digits stay where they were; the old
// text is never filtered, only what the edit put in.
INSTANTIATE_TEST_SUITE_P(
    Edits, FitEntryFieldTest,
    ::testing::Values(
        FitCase{"NamePastedTooLong", EntryField::kName, "", "Maximiliano Fernandez", 21,
                "Maximilian", 10, true, false},
        FitCase{"NamePastedIntoTheMiddle", EntryField::kName, "AnaRosa", "AnaMaria LuisaRosa", 14,
                "AnaMarRosa", 6, true, false},
        FitCase{"NameFullRefusesOneMore", EntryField::kName, "Maximilian", "Maximiliank", 11,
                "Maximilian", 10, true, true},
        FitCase{"NameTypedInTheMiddle", EntryField::kName, "Ana", "Anxa", 3, "Anxa", 3, false,
                false},
        FitCase{"NameTakesAccentsAndBlanks", EntryField::kName, "", "Jos\xE9 Ma", 7, "Jos\xE9 Ma",
                7, false, false},
        FitCase{"TabPastedIntoRemarkGoes", EntryField::kRemark, "", "a\tb", 3, "ab", 2, false,
                false},
        FitCase{"RemarkTwentyThree", EntryField::kRemark, "", std::string(23, 'r'), 23,
                std::string(22, 'r'), 22, true, false},
        FitCase{"CloneLetterInTheMiddleRefused", EntryField::kClone, "271828", "2718x28", 5,
                "271828", 4, false, true},
        FitCase{"CloneOverSelectionRefusedKeepsIt", EntryField::kClone, "271828", "o", 1, "271828",
                0, false, true},
        FitCase{"ClonePasteKeepsItsDigits", EntryField::kClone, "12", "12a3b4", 6, "1234", 4, false,
                false},
        FitCase{"CloneOverSelectionTakesDigits", EntryField::kClone, "271828", "2799", 4, "2799", 4,
                false, false},
        FitCase{"CloneKeepsAnOlderBooksText", EntryField::kClone, "12 34", "12 345", 6, "12 345", 6,
                false, false},
        FitCase{"KeyTakesAccentedLetters", EntryField::kKey, "ab", "ab\xF1", 3, "ab\xF1", 3, false,
                false},
        FitCase{"KeyRefusesPunctuation", EntryField::kKey, "ab", "ab-", 3, "ab", 2, false, true},
        FitCase{"KeySixthCharacterCut", EntryField::kKey, "", "abcdef", 6, "abcde", 5, true, false},
        FitCase{"DeletingIsNeverRefused", EntryField::kClone, "1234", "124", 2, "124", 2, false,
                false}),
    CaseName<FitCase>);

TEST(EntryFieldRulesTest, LengthsAndCharacters) {
  EXPECT_EQ(EntryFieldLength(EntryField::kName), 10);
  EXPECT_EQ(EntryFieldLength(EntryField::kClone), 10);
  EXPECT_EQ(EntryFieldLength(EntryField::kKey), 5);
  EXPECT_EQ(EntryFieldLength(EntryField::kRemark), 22);
  for (const EntryField field : kEntryFields) {
    EXPECT_FALSE(EntryFieldTakes(field, '\t'));
    EXPECT_FALSE(EntryFieldTakes(field, '\x1f'));
    EXPECT_TRUE(EntryFieldTakes(field, '7'));
  }
  EXPECT_TRUE(EntryFieldTakes(EntryField::kName, ' '));
  EXPECT_FALSE(EntryFieldTakes(EntryField::kClone, ' '));
  EXPECT_FALSE(EntryFieldTakes(EntryField::kKey, ' '));
  EXPECT_TRUE(EntryFieldTakes(EntryField::kKey, '\xC1'));   // Á
  EXPECT_FALSE(EntryFieldTakes(EntryField::kKey, '\xBA'));  // º
}

// An editor on a book page with two entries listed, the first chosen.
class EntryEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editor_.Activate(true);
    editor_.BookShown(true);
  }
  void Type(const EntryFields& fields) {
    editor_.SetField(EntryField::kName, fields.name);
    editor_.SetField(EntryField::kClone, fields.clone);
    editor_.SetField(EntryField::kKey, fields.key);
    editor_.SetField(EntryField::kRemark, fields.remark);
  }

  const std::string ana_ = BuildEntryLine("Ana", "6038172945", "AB12C", "prima");
  EntryEditor editor_;
};

TEST_F(EntryEditorTest, AnAddIsArmedTypedAndConfirmedIntoThePageShown) {
  EXPECT_TRUE(editor_.Arm(EntryOperation::kAdd).armed);
  EXPECT_EQ(editor_.caption(), msg::kAddCaption);
  EXPECT_FALSE(editor_.UnconfirmedEntry());  // nothing typed yet
  Type({"Dolores", "4444455555", "Lince", ""});
  EXPECT_TRUE(editor_.UnconfirmedEntry());
  editor_.PickPage(3);  // the add goes to the page shown at the confirm
  const ConfirmOutcome confirmed = editor_.Confirm();
  EXPECT_TRUE(confirmed.refusal.empty());
  EXPECT_TRUE(confirmed.edits_book);
  EXPECT_EQ(confirmed.edit.kind, ListEdit::Kind::kAppend);
  EXPECT_EQ(confirmed.edit.page, 3);
  EXPECT_EQ(confirmed.edit.line, BuildEntryLine("Dolores", "4444455555", "Lince", ""));
  EXPECT_EQ(editor_.fields(), EntryFields{});
  EXPECT_TRUE(editor_.caption().empty());
  EXPECT_FALSE(editor_.UnconfirmedEntry());
  EXPECT_EQ(editor_.buttons(), (EditButtons{.add = true}));
}

TEST_F(EntryEditorTest, EachPageKeepsItsChosenEntry) {
  editor_.Choose(0, ana_);
  EXPECT_EQ(editor_.fields(), (EntryFields{"Ana", "6038172945", "AB12C", "prima"}));
  editor_.PickPage(2);
  EXPECT_EQ(editor_.Chosen(1), 0);
  EXPECT_EQ(editor_.Chosen(2), -1);
  // A change carried to a page without a chosen entry is refused there.
  editor_.Arm(EntryOperation::kChange);  // on page 2: nothing to act on
  EXPECT_EQ(editor_.notice(), msg::kChooseFirst);
  EXPECT_FALSE(editor_.armed());
  editor_.PickPage(1);
  EXPECT_TRUE(editor_.notice().empty());
  editor_.SetField(EntryField::kRemark, "tia");
  ASSERT_TRUE(editor_.Arm(EntryOperation::kChange).armed);
  editor_.PickPage(2);
  const ConfirmOutcome refused = editor_.Confirm();
  EXPECT_EQ(refused.refusal, msg::kChooseFirst);
  EXPECT_TRUE(editor_.armed());  // still armed, the fields as they were
  EXPECT_EQ(editor_.fields().remark, "tia");
  editor_.PickPage(1);
  const ConfirmOutcome changed = editor_.Confirm();
  EXPECT_EQ(changed.edit.kind, ListEdit::Kind::kReplace);
  EXPECT_EQ(changed.edit.row, 0);
  EXPECT_EQ(changed.edit.line, BuildEntryLine("Ana", "6038172945", "AB12C", "tia"));
}

TEST_F(EntryEditorTest, ADeleteLetsGoOfTheChosenEntry) {
  editor_.Choose(0, ana_);
  ASSERT_TRUE(editor_.Arm(EntryOperation::kDelete).armed);
  EXPECT_FALSE(editor_.UnconfirmedEntry());  // nothing typed is lost
  const ConfirmOutcome deleted = editor_.Confirm();
  EXPECT_EQ(deleted.edit.kind, ListEdit::Kind::kRemove);
  EXPECT_EQ(deleted.edit.row, 0);
  EXPECT_EQ(editor_.Chosen(1), -1);
  editor_.Unchoose(1);
  EXPECT_EQ(editor_.Arm(EntryOperation::kDelete).armed, false);
}

TEST_F(EntryEditorTest, ASendHandsOverCloneAndKeyAndEditsNoList) {
  editor_.Choose(0, ana_);
  const ArmOutcome armed = editor_.Arm(EntryOperation::kSend);
  EXPECT_TRUE(armed.send);
  EXPECT_EQ(editor_.fields(), (EntryFields{"", "6038172945", "AB12C", ""}));
  const ConfirmOutcome sent = editor_.Confirm();
  EXPECT_EQ(sent.operation, EntryOperation::kSend);
  EXPECT_EQ(sent.clone, "6038172945");
  EXPECT_EQ(sent.key, "AB12C");
  EXPECT_EQ(sent.edit.kind, ListEdit::Kind::kNone);
  EXPECT_FALSE(sent.edits_book);
}

TEST_F(EntryEditorTest, AnAddKeepsTheBooksFormOrIsRefusedUnchanged) {
  editor_.Arm(EntryOperation::kAdd);
  Type({"Jos\xE9", "", "", "caf\xE9"});
  const ConfirmOutcome plain = editor_.Confirm();
  EXPECT_EQ(plain.edit.line, BuildEntryLine("Jose", "", "", "cafe"));

  editor_.Arm(EntryOperation::kAdd);
  Type({"~Ana", "", "", ""});
  const ConfirmOutcome refused = editor_.Confirm();
  EXPECT_EQ(refused.refusal, msg::kCannotCarry);
  EXPECT_EQ(refused.edit.kind, ListEdit::Kind::kNone);
  EXPECT_FALSE(refused.edits_book);
  EXPECT_EQ(editor_.fields().name, "~Ana");
  EXPECT_TRUE(editor_.armed());
}

TEST_F(EntryEditorTest, InsertArmsAnAddOrSaysWhyNot) {
  editor_.PickPage(0);
  EXPECT_FALSE(editor_.Insert().armed);
  EXPECT_EQ(editor_.notice(), msg::kChoosePageFirst);
  editor_.PickPage(4);
  EXPECT_TRUE(editor_.notice().empty());  // no longer true
  EXPECT_TRUE(editor_.Insert().armed);
  EXPECT_FALSE(editor_.Insert().armed);
  EXPECT_EQ(editor_.notice(), msg::kOperationPending);
  editor_.NoteCut(EntryField::kRemark);
  EXPECT_EQ(editor_.notice(), " Cortado: el campo admite 22 caracteres ");
  editor_.Reset();
  EXPECT_TRUE(editor_.notice().empty());
  EXPECT_FALSE(editor_.armed());
}

// Each page's lines kept in one text: an edit in the middle moves the lines
// after it, and pages stay apart.
TEST(EntryPagesTest, EditsMoveTheLinesAfterThemAndTouchNoOtherPage) {
  EntryPages pages;
  pages.Assign(2, std::vector<std::string_view>{"uno", "dos", "tres"});
  pages.Assign(5, std::vector<std::string>{"otra"});
  const std::uint64_t before = pages.Digest();
  EXPECT_TRUE(pages.Apply({ListEdit::Kind::kReplace, 2, 0, "primero"}));
  EXPECT_TRUE(pages.Apply({ListEdit::Kind::kRemove, 2, 1, ""}));
  EXPECT_TRUE(pages.Apply({ListEdit::Kind::kAppend, 2, -1, "cuatro"}));
  EXPECT_EQ(pages.Lines()[1], (std::vector<std::string>{"primero", "tres", "cuatro"}));
  EXPECT_EQ(pages.Line(5, 0), "otra");
  EXPECT_NE(pages.Digest(), before);
  // Edits undone give the same pages, and the same digest (the blanks
  // after a line, which the file does not keep, aside).
  pages.Apply({ListEdit::Kind::kReplace, 2, 0, "uno   "});
  pages.Apply({ListEdit::Kind::kReplace, 2, 1, "dos"});
  pages.Apply({ListEdit::Kind::kReplace, 2, 2, "tres"});
  EXPECT_EQ(pages.Digest(), before);
  // A line moved to the next page is another book.
  pages.Apply({ListEdit::Kind::kRemove, 2, 2, ""});
  pages.Apply({ListEdit::Kind::kAppend, 3, -1, "tres"});
  EXPECT_NE(pages.Digest(), before);
  // What is not there changes nothing.
  EXPECT_FALSE(pages.Apply({ListEdit::Kind::kRemove, 2, 2, ""}));
  EXPECT_FALSE(pages.Apply({ListEdit::Kind::kAppend, 0, -1, "x"}));
  EXPECT_FALSE(pages.Apply({ListEdit::Kind::kReplace, 4, 0, "x"}));
  EXPECT_EQ(pages.Count(0), 0);
  EXPECT_EQ(pages.Line(2, 7), "");
}

}  // namespace
}  // namespace sigilero
