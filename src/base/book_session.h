// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key book's file as one session: the one owner of the book's file,
// its lock, its earlier versions and their check files, for the key-book
// window and sigilero-cli alike. Paths are UTF-8. No Qt.
//
// What the session holds to, whatever fails or kills a save:
// - After any save, failed, killed or done, the book is the old one or the
//   new one, never a mixture.
// - Every earlier version that existed before a save is there after it
//   under a version name of its own (a save that is done drops the
//   oldest, which a save killed past its first move may already have
//   dropped); after the next save that is done, the versions are distinct,
//   in order, each with a check file that holds its digest when its bytes
//   are ones the program wrote.
// - No temporary file is left after the next save; every file it writes is
//   readable and writable by its owner only.
// - The book's folder is known by its identity (device and inode) from the
//   lock on, and the lock is the very file locked: a folder moved or
//   replaced under a running program is noticed, and the save is refused
//   before anything is written anywhere.
// - Anything but a regular file at a name the session reads or writes is
//   refused at once, without waiting on it; another user's symbolic link
//   is never followed.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/book_check.h"
#include "base/book_lock.h"
#include "base/book_versions.h"
#include "base/private_file.h"
#include "base/system.h"

namespace sigilero {

// Another window or run holds the book.
inline constexpr std::string_view kBookInUse = "El libro está abierto en otra ventana de Sigilero.";

// The book's folder as a save found it; both end with the folder's name
// and what follows it.
inline constexpr std::string_view kBookFolderGoneStart = "La carpeta del libro ya no existe: «";
inline constexpr std::string_view kBookFolderGoneEnd = "».";
inline constexpr std::string_view kBookFolderChangedStart =
    "La carpeta del libro ha cambiado desde que se abrió: «";
inline constexpr std::string_view kBookFolderChangedEnd = "». No se ha salvado nada.";

// Thrown when another window or run holds the book (kBookInUse).
class BookInUseError : public std::runtime_error {
 public:
  BookInUseError() : std::runtime_error(std::string(kBookInUse)) {}
};

// A book file or earlier version as read, and what its check files say.
struct BookFileRead {
  PrivateRead read;  // the bytes, or why there are none
  BookCheck check = BookCheck::kNoCheck;
  std::int64_t modified = 0;  // seconds since 1970, when read
};

// The bytes of `book`, read from `path` as the program names it; throws
// std::runtime_error (Spanish) saying why there are none: missing, another
// user's link, not a regular file, too large, a failed read.
std::string BytesOrThrow(PrivateRead&& read, const std::string& path);

class BookSession {
 public:
  // The book at `book`, its name as the program found it; nothing is
  // touched yet.
  explicit BookSession(std::string book);
  BookSession(const BookSession&) = delete;
  BookSession& operator=(const BookSession&) = delete;

  // Takes the book's lock (NAME.lock beside it), unless this session holds
  // it; from here on the folder is known by its identity. Throws
  // BookInUseError, or std::runtime_error (Spanish) when the lock cannot
  // be taken.
  void Lock();
  bool Locked() const { return locked_; }

  // Releases the lock; the session can lock again later.
  void Close();

  // The book's file, read as the program's private files are, and checked
  // against its check files.
  BookFileRead Read() const;

  // Earlier version `number` (1 the newest), read and checked the same way.
  BookFileRead ReadVersion(int number) const;
  std::string VersionPath(int number) const;

  // Saves `bytes` as the book, keeping the book it replaces as version 1
  // (WriteKeepingVersions). Takes the lock first when the session does not
  // hold it. Refused, with nothing written, when the folder has gone or
  // changed since the lock was taken (kBookFolderGone..., kBookFolderChanged...).
  // Throws std::runtime_error (Spanish).
  void Save(std::string_view bytes, const WriteStepHook& hook = {});

  // Throws, as Save would, when the folder has gone or changed since the
  // lock was taken; nothing when it has not (or nothing is locked yet).
  void CheckFolder() const;

  const std::string& book() const { return book_; }
  std::string Folder() const;

 private:
  BookFileRead Checked(const std::string& path) const;
  // The book's file: the end of the user's own links at its name.
  std::string BookFile() const;

  std::string book_;
  BookLock lock_;
  bool locked_ = false;
  bool no_locks_ = false;  // a file system without locks
  fs::FileId folder_id_;
};

}  // namespace sigilero
