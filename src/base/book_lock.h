// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lock that keeps a key book to one running copy of the program at a
// time: a file beside the book (NAME.lock) on which the holder keeps the
// system's lock. The system drops that lock when its holder ends, however
// it ends, so whatever a lock file holds (a crashed copy's process number,
// nothing, half a line) counts only while a living process keeps it
// locked. The file says who holds it in the form Qt's QLockFile writes, so
// that copies of the program that take it with QLockFile agree. The lock
// is the file opened, not its name: HeldAtItsName() tells whether the name
// still leads to it. No Qt: sigilero-cli takes it too.
#pragma once

#include <string>

#include "base/system.h"

namespace sigilero {

class BookLock {
 public:
  enum class Result {
    kTaken,    // this process holds it now
    kHeld,     // another living process holds it
    kNoLocks,  // the file system has no locks at all
    kFailed,   // the lock cannot be taken: Why() says why
  };

  explicit BookLock(std::string path);  // UTF-8
  ~BookLock();                          // releases it
  BookLock(const BookLock&) = delete;
  BookLock& operator=(const BookLock&) = delete;

  // Takes the lock unless another living process holds it. Throws
  // std::runtime_error (a Spanish message) when the lock file is another
  // user's link or not a regular file. Another user's lock file is not
  // taken over, whoever may write it.
  Result TryTake();
  void Release();

  // Whether this process holds the lock and its name still leads to the
  // very file locked (a folder replaced or moved under the program leads
  // elsewhere).
  bool HeldAtItsName() const;

  // Why the last TryTake failed, in Spanish: "No tiene permiso de acceso al
  // archivo o a su carpeta", "Es una carpeta, no un archivo"...
  std::string Why() const;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string taken_;  // the file locked, at the end of the user's own links
  fs::File file_;
  fs::FileId id_;
  int error_ = 0;  // of the last TryTake that failed
};

}  // namespace sigilero
