// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lock that keeps a key book to one running copy of the program at a
// time: a file beside the book (NAME.lock) on which the holder keeps the
// system's lock (flock). The system drops that lock when its holder ends,
// however it ends, so whatever a lock file holds (a crashed copy's process
// number, nothing, half a line) counts only while a living process keeps
// it locked. The file says who holds it in the form Qt's QLockFile writes,
// so that copies of the program that take it with QLockFile agree.
#pragma once

#include <QString>

namespace sigilero {

class BookLock {
 public:
  enum class Result {
    kTaken,    // this process holds it now
    kHeld,     // another living process holds it
    kNoLocks,  // the file system has no locks at all
    kFailed,   // the lock cannot be taken: Why() says why
  };

  explicit BookLock(QString path);
  ~BookLock();  // releases it
  BookLock(const BookLock&) = delete;
  BookLock& operator=(const BookLock&) = delete;

  // Takes the lock unless another living process holds it. Throws
  // std::runtime_error (a Spanish message) when the lock file is another
  // user's link or not a regular file.
  Result TryTake();
  void Release();

  // Why the last TryTake failed, in Spanish: "No tiene permiso de acceso al
  // archivo o a su carpeta", "Es una carpeta, no un archivo"...
  QString Why() const;

 private:
  QString path_;
  QString taken_;  // the file locked, at the end of the user's own links
  int fd_ = -1;
  int error_ = 0;  // of the last TryTake that failed
};

}  // namespace sigilero
