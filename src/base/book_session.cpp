// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/book_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/file_steps.h"
#include "base/own_links.h"
#include "base/program_facts.h"

namespace sigilero {

using namespace file_steps;

// The cases without a break count on the Fail functions throwing: one that returned would fall
// into the next case and, past the last, hand back bytes that were never read.
std::string BytesOrThrow(PrivateRead&& read, const std::string& path) {
  const Report open_report{kOpenFailed, path, Direction::kReading};
  switch (read.fault) {
    case PrivateRead::Fault::kNone:
      break;
    case PrivateRead::Fault::kMissing:
      Fail(open_report, ENOENT);
    case PrivateRead::Fault::kForeignLink:
      FailForeignLink(read.foreign_link, Direction::kReading);
    case PrivateRead::Fault::kNotAFile: {
      Fail(open_report, NotAFile(read.what));
    }
    case PrivateRead::Fault::kTooLarge:
      FailTooLarge(path);
    case PrivateRead::Fault::kFailed:
      // A failure after the file was opened is reported as a failed read, an earlier one as a
      // failed open.
      Fail(read.opened ? Report{kReadFailed, path, Direction::kReading} : open_report, read.error);
  }
  return std::move(read.bytes);
}

// The lock's name is built from book_, since `book` has been moved from by then; this needs book_
// declared before lock_ in the class.
BookSession::BookSession(std::string book)
    : book_(std::move(book)), lock_(book_.empty() ? std::string() : book_ + ".lock") {}

std::string BookSession::Folder() const { return FolderOf(book_); }

void BookSession::Lock() {
  // A repeated call leaves folder_id_ alone, so later checks still compare with the folder found
  // when the lock was first taken.
  if (locked_) return;
  if (book_.empty()) Fail({kOpenFailed, book_, Direction::kReading}, ENOENT);
  fs::Status folder;
  if (const int error = fs::StatFollowing(Folder(), folder); error != 0) {
    if (error == ENOENT || error == ENOTDIR) {
      throw std::runtime_error(std::string(kBookFolderGoneStart) + Folder() +
                               std::string(kBookFolderGoneEnd));
    }
    Fail({kOpenFailed, Folder(), Direction::kReading}, error);
  }
  switch (lock_.TryTake()) {
    case BookLock::Result::kTaken:
      no_locks_ = false;
      break;
    case BookLock::Result::kHeld:
      throw BookInUseError();
    case BookLock::Result::kNoLocks:
      no_locks_ = true;  // a file system without locks: nobody else can hold it either
      break;
    case BookLock::Result::kFailed:
      throw std::runtime_error("No se puede bloquear el libro de claves: «" + lock_.path() + "» (" +
                               lock_.Why() + ").");
  }
  // Stored only once the lock attempt has gone through: every throw above leaves the session
  // unlocked.
  folder_id_ = folder.id;
  locked_ = true;
}

// folder_id_ keeps its old value, which does no harm: CheckFolder ignores it while unlocked and
// the next Lock overwrites it.
void BookSession::Close() {
  lock_.Release();
  locked_ = false;
}

BookFileRead BookSession::Checked(const std::string& path) const {
  BookFileRead book;
  book.read = ReadPrivateFile(path);
  // A failed read goes back with its fault, the check still kNoCheck and the time 0.
  if (book.read.fault != PrivateRead::Fault::kNone) return book;
  fs::Status status;
  if (fs::StatFollowing(book.read.reached, status) == 0) book.modified = status.modified;
  // The versions and their check files are beside the book's name, the
  // book's own check file beside the file it leads to.
  const std::string reached = path == book_ ? book.read.reached : BookFile();
  book.check = CheckBookBytes(book.read.reached, book.read.bytes,
                              BookCheckFamily(book_, kBookVersionsKept, reached));
  return book;
}

// When another user's link is in the way, the book's own name is returned instead of the link's
// end.
std::string BookSession::BookFile() const {
  const LinkEnd end = FollowLinks(book_, LinkOwners::kUsersOnly);
  return end.foreign_link.empty() ? end.path : book_;
}

BookFileRead BookSession::Read() const { return Checked(book_); }

std::string BookSession::VersionPath(int number) const { return VersionFilePath(book_, number); }

BookFileRead BookSession::ReadVersion(int number) const { return Checked(VersionPath(number)); }

void BookSession::CheckFolder() const {
  if (!locked_) return;
  fs::Status folder;
  const int error = fs::StatFollowing(Folder(), folder);
  if (error == ENOENT || error == ENOTDIR) {
    throw std::runtime_error(std::string(kBookFolderGoneStart) + Folder() +
                             std::string(kBookFolderGoneEnd));
  }
  if (error != 0) Fail({kWriteFailed, Folder()}, error);
  // The folder's identity shows a replaced folder, the lock's name a lock file replaced inside the
  // same folder. Without file locks the second test is skipped, as no lock is held and it would
  // refuse every save.
  if (folder.id != folder_id_ || (!no_locks_ && !lock_.HeldAtItsName())) {
    throw std::runtime_error(std::string(kBookFolderChangedStart) + Folder() +
                             std::string(kBookFolderChangedEnd));
  }
}

// Lock comes first so that CheckFolder has an identity to compare; with the lock already held, it
// returns at once and CheckFolder does the real work. The lock stays held afterwards.
void BookSession::Save(std::string_view bytes, const WriteStepHook& hook) {
  Lock();
  CheckFolder();
  WriteKeepingVersions(book_, bytes, kBookVersionsKept, hook);
}

}  // namespace sigilero
