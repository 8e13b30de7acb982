// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key book's entry editor as one model that the key-book window and the
// web page both drive: the four entry fields and what each takes, the page
// shown and the entry chosen on each page, the two steps of an edit (arm,
// then confirm or reset), the edit buttons' states and the confirm button's
// caption, and the notices the editor gives. A face reads its widgets into
// it, calls the handler the user's action stands for, and shows what the
// model then holds; a confirm's edit of a page's lines comes back as a
// ListEdit, which the face carries out on the pages it shows (EntryPages). Field texts and lines
// are Windows-1252; captions, notices and refusals are UTF-8, as the program's messages are.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "keybook/book_text.h"
#include "keybook/entry_line.h"
#include "keybook/entry_pages.h"

namespace sigilero {

// The entry editor's four fields, in the order they stand.
enum class EntryField { kName, kClone, kKey, kRemark };
inline constexpr std::array<EntryField, 4> kEntryFields = {EntryField::kName, EntryField::kClone,
                                                           EntryField::kKey, EntryField::kRemark};

// The longest text a field takes.
int EntryFieldLength(EntryField field);

// Whether a user's typing, paste or drop into `field` keeps character `c`:
// no field takes a control character (codes 0 to 31: a tab or a line break
// would shift or split the entry); the clone takes digits only and the key
// letters and digits (an accented letter counts: the book keeps it plain), as
// the main window's clone and key fields take them.
bool EntryFieldTakes(EntryField field, char c);

// A field's text after the user's edit turned `before` into `after` with the
// caret at `caret` (all positions in characters): of what the edit put in,
// only the characters the field takes, and only as many as fit its length.
// What the edit left of the old text stays as it was.
struct FittedField {
  std::string text;
  size_t caret = 0;
  bool cut = false;  // something was left out for want of room
  // The edit put something in and the field took none of it: the field is
  // to stay exactly as it was before the edit, its selection included
  // (`text` is `before`, `caret` where the edit put its text).
  bool refused = false;
};
FittedField FitEntryField(EntryField field, std::string_view before, std::string_view after,
                          size_t caret);

std::string& FieldOf(EntryFields& entry, EntryField field);
const std::string& FieldOf(const EntryFields& entry, EntryField field);

// The operations that the confirm button carries out.
enum class EntryOperation { kNone, kSend, kAdd, kDelete, kChange };

// The caption of an operation's button, which the confirm button takes while
// it is armed; empty for kNone.
std::string_view OperationCaption(EntryOperation operation);

// The six edit buttons, enabled or not.
struct EditButtons {
  bool entrar = false;
  bool send = false;
  bool add = false;
  bool del = false;
  bool change = false;
  bool reset = false;

  bool operator==(const EditButtons&) const = default;
};

struct ArmOutcome {
  bool armed = false;
  // A send was armed: a book without unsaved changes now has a send armed.
  bool send = false;
};

struct ConfirmOutcome {
  // Why nothing was carried out (UTF-8); empty when it was.
  std::string refusal;
  EntryOperation operation = EntryOperation::kNone;
  ListEdit edit;
  // An add, a delete or a change was confirmed: the book has unsaved changes.
  bool edits_book = false;
  // A send was confirmed: the clone and key to hand to the main window.
  std::string clone;
  std::string key;
};

class EntryEditor {
 public:
  // The notebook's page shown: 0 the access page, 1 to 7 the book's pages.
  int page() const { return page_; }
  // The page that the last chosen entry or confirm applied to.
  int current_page() const { return current_page_; }
  // The row chosen on a book page, or -1.
  int Chosen(int page) const;
  const EntryFields& fields() const { return fields_; }
  EntryOperation pending() const { return pending_; }
  const EditButtons& buttons() const { return buttons_; }
  // The confirm button's caption (UTF-8).
  const std::string& caption() const { return caption_; }
  // What the editor says now on the message line (UTF-8); empty when it
  // has nothing to say. Each handler below replaces it.
  const std::string& notice() const { return notice_; }
  // How many notices the editor has given: a face shows the notice when
  // this moves on, and leaves its message line alone otherwise.
  int notices_given() const { return notices_given_; }

  // An operation is armed and can be confirmed.
  bool armed() const { return buttons_.entrar; }
  // An add or a change is armed with fields that the user has filled in:
  // leaving now loses what was typed.
  bool UnconfirmedEntry() const;

  // The window becomes the active window.
  void Activate(bool book_open);
  // The user picks a page of the notebook.
  void PickPage(int page);
  // The program shows a page: nothing else changes.
  void ShowPage(int page);
  // The book opened, or a new list started: page 1 shown, no entry chosen on
  // any page (when `lists_replaced`), and the edit buttons on.
  void BookShown(bool lists_replaced);
  // The user chooses row `row` (holding `line`) of the page shown's list, or
  // no row (-1).
  void Choose(int row, std::string_view line);
  // The program lets go of a page's chosen row (its list changed under it).
  void Unchoose(int page);
  // The user's text of a field, as the field shows it.
  void SetField(EntryField field, std::string text);
  // A field cut what the user put in to its length.
  void NoteCut(EntryField field);

  // The first step: an operation's button.
  ArmOutcome Arm(EntryOperation operation);
  // The Insert key: an add wherever one makes sense, else why not.
  ArmOutcome Insert();
  // The second step: the confirm button.
  ConfirmOutcome Confirm();
  // The cancel button.
  void Reset();

 private:
  void Say(std::string_view notice);
  void ButtEnabTrue();
  void ButtEnabFalse();
  void BorrarEntr();
  bool OnBookPage() const { return page_ >= 1 && page_ <= kBookPages; }

  int page_ = 0;
  int current_page_ = 0;
  std::array<int, kBookPages + 1> chosen_ = {-1, -1, -1, -1, -1, -1, -1, -1};
  EntryFields fields_;
  EntryOperation pending_ = EntryOperation::kNone;
  EditButtons buttons_;
  std::string caption_;
  std::string notice_;
  int notices_given_ = 0;
};

}  // namespace sigilero
