// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-book window's hold on the book's file: the book session (the lock
// on the very file, its earlier versions and check files), the file the
// open book is fixed to, and what that file and its versions hold. It shows
// nothing and calls nothing of the window; the window asks it and shows
// the answers.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "base/book_session.h"
#include "keybook/book_file.h"
#include "keybook/book_text.h"

class KeyBookFile {
 public:
  // Takes the lock of `book_file`, unless this hold has it already; throws
  // when another running copy of the program holds it, or when it cannot be
  // taken (only a file system without locks lets a book go unlocked), or
  // when there is no working folder of the user's own (`book_file` empty).
  void Lock(const QString& book_file);
  void Unlock();
  // The session of the locked book. Lock first.
  sigilero::BookSession& Session() const { return *session_; }

  // The file of the book that is open: fixed when it was opened or begun,
  // whatever working folder is found later; else `found`, the working
  // folder's.
  QString File(const QString& found) const;
  void SetFile(const QString& book_file);

  // What the message label says, once for each working folder found (as
  // `found`, its book file) that is not the open book's own, while that
  // folder is still there: that the book stays in its folder. Empty when
  // there is nothing to say.
  QString FolderNotice(const QString& found);

  // The locked book's file as read and checked against its check file;
  // throws when it cannot be read.
  struct Bytes {
    std::string bytes;
    sigilero::BookCheck check = sigilero::BookCheck::kMatches;
  };
  Bytes Read() const;

  // The newest earlier version that matches its check file and opens whole
  // with `access_key` and `book_clone` (Windows-1252).
  struct EarlierVersion {
    QString file;
    QDateTime saved;
    sigilero::BookPages pages;
  };
  std::optional<EarlierVersion> NewestIntactVersion(const std::string& access_key,
                                                    const std::string& book_clone) const;

 private:
  std::unique_ptr<sigilero::BookSession> session_;
  QString book_file_;    // empty until a book is opened or begun
  QString folder_told_;  // the working folder last said to differ from the book's
};
