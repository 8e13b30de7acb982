// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/entry_editor.h"

#include <algorithm>

#include "cipher/text_rules.h"
#include "keybook/book_messages.h"

namespace sigilero {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsKeyCharacter(char c) {
  const char plain = PlainLetter(c);
  return IsDigit(plain) || (plain >= 'A' && plain <= 'Z') || (plain >= 'a' && plain <= 'z');
}

// Operations that act on the line chosen on the page shown.
bool NeedsAChosenLine(EntryOperation operation) {
  return operation == EntryOperation::kChange || operation == EntryOperation::kDelete;
}

// Operations that write the entry editor's fields into a list.
bool WritesTheEditor(EntryOperation operation) {
  return operation == EntryOperation::kAdd || operation == EntryOperation::kChange;
}

bool AllEmpty(const EntryFields& fields) {
  return fields.name.empty() && fields.clone.empty() && fields.key.empty() && fields.remark.empty();
}

}  // namespace

int EntryFieldLength(EntryField field) {
  switch (field) {
    case EntryField::kName:
      return kEntryNameLength;
    case EntryField::kClone:
      return kEntryCloneLength;
    case EntryField::kKey:
      return kEntryKeyLength;
    case EntryField::kRemark:
      break;
  }
  return kEntryRemarkLength;
}

bool EntryFieldTakes(EntryField field, char c) {
  if (Code(c) < 32) return false;
  switch (field) {
    case EntryField::kClone:
      return IsDigit(c);
    case EntryField::kKey:
      return IsKeyCharacter(c);
    case EntryField::kName:
    case EntryField::kRemark:
      break;
  }
  return true;
}

FittedField FitEntryField(EntryField field, std::string_view before, std::string_view after,
                          size_t caret) {
  caret = std::min(caret, after.size());
  // The edit put its text before the caret, in place of a part of the old
  // text: what follows the caret is the old text's end, and the old text's
  // start is kept up to where the two texts part. A text that does not end
  // as the old one did is new throughout.
  if (const std::string_view tail = after.substr(caret);
      tail.size() > before.size() || before.substr(before.size() - tail.size()) != tail) {
    caret = after.size();
  }
  const size_t suffix = after.size() - caret;
  size_t prefix = 0;
  const size_t prefix_limit = std::min(caret, before.size() - suffix);
  while (prefix < prefix_limit && before[prefix] == after[prefix]) ++prefix;
  const std::string_view inserted = after.substr(prefix, caret - prefix);
  const size_t kept_old = prefix + (after.size() - caret);
  const size_t length = static_cast<size_t>(EntryFieldLength(field));
  const size_t room = length > kept_old ? length - kept_old : 0;

  FittedField fitted;
  fitted.text.assign(after.substr(0, prefix));
  for (const char c : inserted) {
    if (!EntryFieldTakes(field, c)) continue;
    if (fitted.text.size() - prefix == room) {
      fitted.cut = true;
      break;
    }
    fitted.text.push_back(c);
  }
  fitted.caret = fitted.text.size();
  fitted.text.append(after.substr(caret));
  if (!inserted.empty() && fitted.caret == prefix) {
    fitted.refused = true;
    fitted.text.assign(before);
  }
  return fitted;
}

std::string& FieldOf(EntryFields& entry, EntryField field) {
  switch (field) {
    case EntryField::kName:
      return entry.name;
    case EntryField::kClone:
      return entry.clone;
    case EntryField::kKey:
      return entry.key;
    case EntryField::kRemark:
      break;
  }
  return entry.remark;
}

const std::string& FieldOf(const EntryFields& entry, EntryField field) {
  return FieldOf(const_cast<EntryFields&>(entry), field);
}

std::string_view OperationCaption(EntryOperation operation) {
  switch (operation) {
    case EntryOperation::kSend:
      return msg::kSendCaption;
    case EntryOperation::kAdd:
      return msg::kAddCaption;
    case EntryOperation::kDelete:
      return msg::kDeleteCaption;
    case EntryOperation::kChange:
      return msg::kChangeCaption;
    case EntryOperation::kNone:
      break;
  }
  return {};
}

int EntryEditor::Chosen(int page) const {
  return page >= 1 && page <= kBookPages ? chosen_[static_cast<size_t>(page)] : -1;
}

bool EntryEditor::UnconfirmedEntry() const {
  return armed() && WritesTheEditor(pending_) && !AllEmpty(fields_);
}

void EntryEditor::Say(std::string_view notice) {
  notice_ = notice;
  ++notices_given_;
}

void EntryEditor::ButtEnabTrue() {
  buttons_.send = buttons_.add = buttons_.del = buttons_.change = buttons_.reset = true;
}

void EntryEditor::ButtEnabFalse() { buttons_ = EditButtons{}; }

void EntryEditor::BorrarEntr() {
  caption_.clear();
  fields_ = EntryFields{};
}

void EntryEditor::Activate(bool book_open) {
  buttons_.add = false;
  if (book_open) {
    buttons_.add = true;
  } else {
    ButtEnabFalse();
  }
}

void EntryEditor::PickPage(int page) {
  notice_.clear();
  page_ = page;
  if (OnBookPage()) {
    ButtEnabTrue();
  } else {
    ButtEnabFalse();
  }
}

void EntryEditor::ShowPage(int page) { page_ = page; }

void EntryEditor::BookShown(bool lists_replaced) {
  notice_.clear();
  page_ = 1;
  if (lists_replaced) chosen_.fill(-1);
  ButtEnabTrue();
}

void EntryEditor::Choose(int row, std::string_view line) {
  notice_.clear();
  current_page_ = page_;
  if (OnBookPage()) chosen_[static_cast<size_t>(page_)] = row;
  fields_ = SplitEntryLine(row >= 0 ? line : std::string_view());
  buttons_.entrar = false;
  caption_.clear();
  ButtEnabTrue();
  buttons_.add = false;
}

void EntryEditor::Unchoose(int page) {
  if (page >= 1 && page <= kBookPages) chosen_[static_cast<size_t>(page)] = -1;
}

void EntryEditor::SetField(EntryField field, std::string text) {
  FieldOf(fields_, field) = std::move(text);
}

void EntryEditor::NoteCut(EntryField field) { Say(msg::CutNotice(EntryFieldLength(field))); }

ArmOutcome EntryEditor::Arm(EntryOperation operation) {
  notice_.clear();
  // A change or a delete needs an entry to act on: said at once, not at the
  // confirm.
  if (NeedsAChosenLine(operation) && OnBookPage() && Chosen(page_) < 0) {
    Say(msg::kChooseFirst);
    return {};
  }
  // A new entry may be typed after its add is armed; the other operations
  // act on what the fields hold.
  if (operation != EntryOperation::kAdd && AllEmpty(fields_)) return {};
  // The fields show at once what the book will keep.
  if (WritesTheEditor(operation)) fields_ = BookForm(fields_);
  pending_ = operation;
  if (operation == EntryOperation::kSend) {
    fields_.name.clear();
    fields_.remark.clear();
  }
  ButtEnabFalse();
  buttons_.reset = true;
  buttons_.entrar = true;
  caption_ = OperationCaption(operation);
  return {true, operation == EntryOperation::kSend};
}

ArmOutcome EntryEditor::Insert() {
  notice_.clear();
  if (!OnBookPage()) {
    Say(msg::kChoosePageFirst);
    return {};
  }
  if (armed()) {
    Say(msg::kOperationPending);
    return {};
  }
  // Also where the add button waits for a confirm or a cancel of the entry
  // chosen: a new entry can always be added to a page.
  return Arm(EntryOperation::kAdd);
}

ConfirmOutcome EntryEditor::Confirm() {
  notice_.clear();
  ConfirmOutcome outcome;
  const int page = page_;
  if (page >= 1 && page <= kBookPages) {
    if (NeedsAChosenLine(pending_) && Chosen(page) < 0) {
      outcome.refusal = msg::kChooseFirst;
      return outcome;
    }
    // An entry goes into a list in the form the book keeps, and only if it
    // comes back the same from the file; otherwise nothing changes and the
    // user can correct the fields.
    if (WritesTheEditor(pending_)) {
      const EntryFields book_form = BookForm(fields_);
      outcome.refusal = msg::EntryRefusalMessage(book_form);
      if (!outcome.refusal.empty()) return outcome;
      fields_ = book_form;
    }
  }
  current_page_ = page;
  outcome.operation = pending_;
  ListEdit& edit = outcome.edit;
  edit.page = page;
  const bool on_book_page = page >= 1 && page <= kBookPages;
  switch (pending_) {
    case EntryOperation::kSend:
      outcome.clone = fields_.clone;
      outcome.key = fields_.key;
      break;
    case EntryOperation::kAdd:
      if (!on_book_page) break;
      edit.kind = ListEdit::Kind::kAppend;
      edit.line = BuildEntryLine(fields_.name, fields_.clone, fields_.key, fields_.remark);
      break;
    case EntryOperation::kDelete:
      if (!on_book_page) break;
      edit.kind = ListEdit::Kind::kRemove;
      edit.row = Chosen(page);
      chosen_[static_cast<size_t>(page)] = -1;
      break;
    case EntryOperation::kChange:
      if (!on_book_page) break;
      edit.kind = ListEdit::Kind::kReplace;
      edit.row = Chosen(page);
      edit.line = BuildEntryLine(fields_.name, fields_.clone, fields_.key, fields_.remark);
      break;
    case EntryOperation::kNone:
      break;
  }
  outcome.edits_book = pending_ == EntryOperation::kAdd || pending_ == EntryOperation::kDelete ||
                       pending_ == EntryOperation::kChange;
  BorrarEntr();
  ButtEnabFalse();
  buttons_.add = true;
  return outcome;
}

void EntryEditor::Reset() {
  notice_.clear();
  buttons_.entrar = false;
  BorrarEntr();
  ButtEnabFalse();
  buttons_.add = true;
}

}  // namespace sigilero
