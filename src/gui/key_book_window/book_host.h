// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-book window's only way to the main window. The main window
// implements it: it holds the program-wide flags that both windows read and
// write, the key-book file's path, and the fields that the key book writes
// into: its status line, its text area and clone field after a save or
// load of the book file, and its clone and key fields when an entry is sent.
// Constants of the core (the key alphabet) are the core's to give.
#pragma once

#include <QString>

#include "cipher/passes.h"

namespace sigilero {

// Whether the key book has something to save.
enum class BookChanged {
  kNo,         // nothing to save
  kUnsaved,    // entries or the access key changed since the last save
  kSendArmed,  // a send is armed on a book without unsaved changes
};

class BookHost {
 public:
  virtual ~BookHost() = default;

  // Program-wide state.
  virtual void SetTextState(TextState state) = 0;
  virtual bool IsBookOpen() const = 0;
  virtual void SetBookOpen(bool open) = 0;
  virtual BookChanged BookChangedFlag() const = 0;
  virtual void SetBookChanged(BookChanged changed) = 0;
  // The key-book file in the working folder.
  virtual QString BookFilePath() const = 0;

  // Writes a status-line message.
  virtual void ShowStatus(const QString& text) = 0;
  // What a save or load of the book file leaves in the main window: the
  // text area's text trimmed of blanks and control characters at both ends
  // and ended with CR LF, as adding it back as one block would, and the
  // clone field disabled, keeping its text.
  virtual void SettleAfterBookFile() = 0;

  // Puts an entry's clone and key into the main window's fields and brings
  // the main window to the front.
  virtual void TakeCloneAndKey(const QString& clone, const QString& key) = 0;
};

}  // namespace sigilero
