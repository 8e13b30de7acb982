// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/page_editor.h"

#include "cipher/cp1252.h"
#include "keybook/book_opening.h"

namespace sigilero::web {

// Sits between the page's script, which speaks UTF-8, and the core's editor and pages, which hold
// Windows-1252: texts are converted on the way in and back on the way out. Edits reach pages_
// through Confirm, and a whole book through Open. open_, changed_ and key_ move together: Open and
// a saved Seal set key_ and clear changed_, while a confirmed edit or a typed access key sets it.
std::string PageEditor::Utf8ToCp1252Text(std::string_view utf8) { return Utf8ToCp1252(utf8); }

std::vector<std::string> PageEditor::Lines(int page) const {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(pages_.Count(page)));
  for (int row = 0; row < pages_.Count(page); ++row) {
    lines.push_back(Cp1252ToUtf8(pages_.Line(page, row)));
  }
  return lines;
}

EntryFields PageEditor::Fields() const {
  const EntryFields& fields = editor_.fields();
  return {Cp1252ToUtf8(fields.name), Cp1252ToUtf8(fields.clone), Cp1252ToUtf8(fields.key),
          Cp1252ToUtf8(fields.remark)};
}

void PageEditor::Choose(int row) {
  const int page = editor_.page();
  // A row past the end counts as no choice: with 3 lines, row 3 becomes -1.
  if (row >= pages_.Count(page)) row = -1;
  editor_.Choose(row, pages_.Line(page, row));
}

FittedField PageEditor::Fit(EntryField field, std::string_view before, std::string_view after,
                            size_t caret) {
  // The caret needs no conversion, since a character is one byte in Windows-1252.
  FittedField fitted = FitEntryField(field, Utf8ToCp1252(before), Utf8ToCp1252(after), caret);
  if (fitted.cut) editor_.NoteCut(field);
  fitted.text = Cp1252ToUtf8(fitted.text);
  return fitted;
}

ConfirmOutcome PageEditor::Confirm() {
  ConfirmOutcome confirmed = editor_.Confirm();
  // A refused confirm leaves before the pages or changed_ are touched.
  if (!confirmed.refusal.empty()) return confirmed;
  pages_.Apply(confirmed.edit);
  if (confirmed.edits_book) changed_ = true;
  confirmed.clone = Cp1252ToUtf8(confirmed.clone);
  confirmed.key = Cp1252ToUtf8(confirmed.key);
  return confirmed;
}

std::string PageEditor::OpenStep(bool file_chosen, bool other_file_chosen) const {
  if (!open_) return file_chosen ? "open" : "file";
  // Unsaved changes don't matter here, as no other file would replace the book.
  if (!other_file_chosen) return "key";
  // An entry armed and typed stays armed for the other book.
  return changed_ ? "ask" : "open";
}

OpenedPageBook PageEditor::Open(std::string_view file_bytes,
                                std::optional<std::string_view> check_bytes,
                                std::string_view access_key, std::string_view book_clone) {
  OpenedPageBook opened;
  BookOpening book = OpenBookOfPage(file_bytes, access_key, book_clone, opened, check_bytes);
  // Nothing of the editor has been altered yet, so a failed opening keeps the current book, its
  // key and its changes.
  if (book.verdict != BookOpening::Verdict::kOpen) return opened;
  // Each page's lines go as soon as the pages hold them.
  for (int page = 1; page <= kBookPages; ++page) {
    std::vector<std::string>& lines = book.pages[static_cast<size_t>(page - 1)];
    pages_.Assign(page, lines);
    // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
    std::vector<std::string>().swap(lines);
  }
  open_ = true;
  changed_ = false;
  key_ = std::string(access_key);
  editor_.BookShown(true);
  return opened;
}

void PageEditor::NewList(std::string_view access_key) {
  // With a book already open, key_ and changed_ stay, so AsksForNewKey still compares with that
  // book's key.
  if (!open_) {
    open_ = true;
    key_ = std::string(access_key);
  }
  editor_.BookShown(false);
}

void PageEditor::AccessKeyTyped() {
  if (open_) changed_ = true;
}

SealedPageBook PageEditor::Seal(std::string_view access_key, std::string_view book_clone) {
  SealedPageBook sealed =
      SealBookForPage(Utf8ToCp1252(access_key), Utf8ToCp1252(book_clone), pages_.Lines());
  if (sealed.saved) {
    // Kept as UTF-8, the form AsksForNewKey compares byte for byte.
    key_ = std::string(access_key);
    changed_ = false;
  }
  return sealed;
}

bool PageEditor::AsksForNewKey(std::string_view access_key) const {
  // A key that the cipher refuses saves nothing anyway.
  return access_key != key_ && AccessKeyIsFit(access_key);
}

}  // namespace sigilero::web
