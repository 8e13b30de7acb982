// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two windows' seam, one small interface each way. BookHost is the
// key-book window's only way to the main window, which implements it: it
// holds the program-wide flags that both windows read and write, the
// key-book file's path, and the fields that the key book writes into: its
// status line, its text area and clone field after a save or load of the
// book file, and its clone and key fields when an entry is sent. Its mirror,
// BookAtClose, is what the main window asks the key-book window as the
// program ends. Constants of the core (the key alphabet) are the core's to
// give.
#pragma once

#include <QString>

class QWidget;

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

  // The main window as a window: the key-book window's activation partner
  // and the parent of the question it asks as the program ends.
  virtual QWidget* HostWindow() = 0;
};

// What the main window's close question asks of the key-book window; the
// key-book window implements it.
class BookAtClose {
 public:
  virtual ~BookAtClose() = default;

  // The close question for what differs from the book file (the entries,
  // the access key, or another book in the file); empty when the book as
  // it stands is what its file holds (a new list not yet saved: while it
  // holds no entries).
  virtual QString CloseQuestion() const = 0;
  // Saves the book as its save button does; true when nothing is left
  // unsaved (a failed save throws; the user may stop it at its own
  // question).
  virtual bool SaveBookAtClose() = 0;
  // When the lists hold entries added, changed or deleted while no book was
  // open (no save can keep them), asks whether they may go as the program
  // ends; true when there are none or the user agrees.
  virtual bool UnopenedEditsMayGo() = 0;
  // When an add or a change is armed with fields the user filled in, asks
  // whether it may go as the program ends; true when there is none or the
  // user agrees.
  virtual bool UnconfirmedEntryMayGo() = 0;
};

}  // namespace sigilero
