// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The few file-system calls that the key book's session and the whole-file
// write are made of, one system's way each (file_system_posix.cpp; Windows
// has its own file). Paths are UTF-8. Every call returns 0 when it worked,
// else an errno value (ENOENT, ENOSPC, EIO...), never throws, and retries
// by itself what a signal interrupted. Nothing here follows a symbolic link
// unless it says so; nothing blocks on a pipe or a device.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sigilero::fs {

// What separates a path's folders, and whether a path starts at a root
// rather than at the current folder (on Windows a drive, a share or a
// separator; both slashes separate).
#ifdef _WIN32
inline constexpr std::string_view kSeparators = "/\\";
inline bool IsAbsolute(std::string_view path) {
  return (path.size() >= 2 && path[1] == ':') ||
         (!path.empty() && kSeparators.find(path[0]) != std::string_view::npos);
}
#else
inline constexpr std::string_view kSeparators = "/";
inline bool IsAbsolute(std::string_view path) { return !path.empty() && path[0] == '/'; }
#endif

// A file as the system knows it, whatever its names: two names with the
// same identity are one file (hard links), and a file replaced under a name
// has a new identity.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

enum class Kind { kRegular, kDirectory, kSymlink, kOther };

struct Status {
  Kind kind = Kind::kOther;
  FileId id;
  std::uint64_t size = 0;
  unsigned permissions = 0;    // the rwx bits for owner, group and others (0777 at most)
  bool owned_by_user = false;  // the effective user owns it
  std::int64_t modified = 0;   // seconds since 1970
  bool fifo = false;           // kOther: a named pipe
  bool device = false;         // kOther: a character or block device
  bool socket = false;         // kOther: a socket
};

// An open file, closed when it goes.
class File {
 public:
  File() = default;
  explicit File(std::intptr_t handle) : handle_(handle) {}
  ~File() { Close(); }
  File(File&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}
  File& operator=(File&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const { return handle_ >= 0; }
  std::intptr_t handle() const { return handle_; }
  // Closes now and says whether the system reported a failed write here.
  int Close();

 private:
  std::intptr_t handle_ = -1;
};

// The name itself: a symbolic link is told as kSymlink, not followed.
int StatName(const std::string& path, Status& out);
// The end of the links at `path`.
int StatFollowing(const std::string& path, Status& out);
int StatOpen(const File& file, Status& out);

// Opens an existing file to read, without following a link at the name
// and without waiting on a pipe (a pipe opens, and the caller's StatOpen
// tells it apart before anything is read).
int OpenRead(const std::string& path, File& out);

// Opens the file at `path` to read and write, creating it owner-only when
// it is missing; the same promises as OpenRead.
int OpenReadWrite(const std::string& path, File& out);

enum class Access {
  kOwnerOnly,  // 0600 whatever the umask: the program's private files
  kAsUmask,    // what the user's umask leaves of 0666: a new document
};

// Creates a new file at `path`, to write; EEXIST when anything is at that
// name already (a symbolic link too, dangling or not).
int CreateExclusive(const std::string& path, File& out, Access access = Access::kOwnerOnly);

// Reads up to `size` bytes at the file's position; `got` 0 at its end.
int Read(const File& file, char* buffer, std::size_t size, std::size_t& got);

// Writes all of `bytes` at the file's position (ENOSPC when the system
// takes nothing).
int WriteAll(const File& file, std::string_view bytes);

// Empties the file and puts its position at its start.
int Truncate(const File& file);

// The file's bytes and size on the disk, so that a power cut keeps them.
int Sync(const File& file);

// Sets the rwx bits (0600 for the program's private files).
int SetPermissions(const File& file, unsigned permissions);

// Takes the system's exclusive lock on the open file without waiting:
// EWOULDBLOCK while another open file holds it, ENOLCK where the file
// system has no locks. The system drops it when the file is closed or its
// process ends, however it ends.
int TryLock(const File& file);

// Gives `to` the file at `from` in one step: `to` holds its old file or the
// new one at any moment, even across a power cut once the folder is synced.
int Rename(const std::string& from, const std::string& to);

// A second name `to` for the file at `from` (EEXIST when `to` is taken;
// EPERM, EXDEV, EOPNOTSUPP or EMLINK where the file system has no links).
int Link(const std::string& from, const std::string& to);

// Removes the name (a link, not what it leads to).
int Unlink(const std::string& path);

// Syncs a folder's list of names after a rename, link or unlink in it.
// Succeeds where the system cannot sync a folder or the user may not
// read it.
int SyncFolder(const std::string& folder);

// The names in a folder, "." and ".." left out.
int ListFolder(const std::string& folder, std::vector<std::string>& names);

// Where the symbolic link at `path` leads, as written in it.
int ReadLink(const std::string& path, std::string& target);

// Whether the effective user may write the file at `path` (following links).
int MayWrite(const std::string& path);

// Who runs this program, as a lock file tells it: process number, program
// file name, host, machine and boot (empty where the system has none).
struct ProcessFacts {
  long long process = 0;
  std::string program;
  std::string host;
  std::string machine;
  std::string boot;
};
ProcessFacts ThisProcess();

}  // namespace sigilero::fs
