// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's key book as the key-book window holds it: the book's pages,
// the core's entry editor over them, and whether the book is open and has
// changes that no download keeps. The page's script hands it the user's
// actions and shows what it holds; texts cross as UTF-8 (the fields hold
// only what Windows-1252 has, so a character is one position on both sides).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keybook/entry_editor.h"
#include "keybook/entry_pages.h"
#include "web/page_book.h"

namespace sigilero::web {

class PageEditor {
 public:
  const EntryEditor& editor() const { return editor_; }
  // The page's lines, UTF-8, as its list shows them.
  std::vector<std::string> Lines(int page) const;
  // The entry fields, UTF-8.
  EntryFields Fields() const;
  bool open() const { return open_; }
  // Edits, a new access key or an earlier book opened in its place that no
  // download keeps yet.
  bool changed() const { return changed_; }
  // Leaving the page now loses something: the book's changes, or an entry
  // armed and typed but not confirmed.
  bool WouldLose() const { return changed_ || editor_.UnconfirmedEntry(); }

  void PickPage(int page) { editor_.PickPage(page); }
  void Choose(int row);
  void SetField(EntryField field, std::string_view utf8) {
    editor_.SetField(field, Utf8ToCp1252Text(utf8));
  }
  // What the field keeps of the user's edit (UTF-8 texts, positions in
  // characters), the cut said in the editor's notice.
  FittedField Fit(EntryField field, std::string_view before, std::string_view after, size_t caret);
  ArmOutcome Arm(EntryOperation operation) { return editor_.Arm(operation); }
  // The confirm; its edit made on the pages. The clone and key of a send,
  // and a refusal, in UTF-8.
  ConfirmOutcome Confirm();
  void Reset() { editor_.Reset(); }

  // What the open button does: "key" (a book is open and no other file was
  // chosen: the access key's verdict), "file" (no file chosen), "ask" (the
  // open book has changes that no download keeps: ask before another
  // replaces it) or "open".
  std::string OpenStep(bool file_chosen, bool other_file_chosen) const;
  // Opens a book file's bytes with the access key and book clone (UTF-8),
  // told by the bytes of the check file chosen with it (none: no check
  // file): on "open" its pages replace the lists and it is the book now;
  // otherwise the book open (if any) stays as it was.
  OpenedPageBook Open(std::string_view file_bytes, std::optional<std::string_view> check_bytes,
                      std::string_view access_key, std::string_view book_clone);
  // A new list: the lists as they are become the book, under `access_key`.
  void NewList(std::string_view access_key);
  // The access field changed.
  void AccessKeyTyped();
  // The book sealed for a download under the access key and book clone,
  // with its check file; on success the book counts as kept.
  SealedPageBook Seal(std::string_view access_key, std::string_view book_clone);
  // Whether a save under `access_key` is one under another key than the
  // book's own, which the cipher would take: ask first.
  bool AsksForNewKey(std::string_view access_key) const;

 private:
  static std::string Utf8ToCp1252Text(std::string_view utf8);

  EntryEditor editor_;
  EntryPages pages_;
  bool open_ = false;
  bool changed_ = false;
  std::string key_;  // UTF-8: the access key it was opened, started or last saved with
};

}  // namespace sigilero::web
