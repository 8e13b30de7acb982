// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one seam between base/ and the operating system: what Linux and
// Windows do differently, behind one set of calls, so that the rules above
// it (which file may be read, which folder is the user's, where the book
// is) are one code. Its first part is the file-system calls that the key
// book's session and the whole-file write are made of (file_system_posix.cpp,
// file_system_windows.cpp); the second, the process, folders and settings
// (system_posix.cpp, system_windows.cpp). The build takes the files of its
// target. No Qt (sigilero-cli's Windows build has none), except the POSIX
// settings, which live in Qt's file as the window keeps them
// (settings_store.cpp). Every path and text here is UTF-8, on Windows too.
//
// The file-system calls: every call returns 0 when it worked, else an errno
// value (ENOENT, ENOSPC, EIO...), never throws, and retries by itself what a
// signal interrupted. Nothing here follows a symbolic link unless it says
// so; nothing blocks on a pipe or a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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

namespace sigilero::sys {

// --- The process: standard streams, command line, environment.

// Makes standard input, output and error carry bytes as they are (Windows
// would otherwise turn CR LF into LF and end a read at a Ctrl+Z) and the
// console show UTF-8. Call it first thing in main().
void PrepareStandardStreams();

// The command line as UTF-8, the program first (Windows hands main() the
// ANSI code page's bytes; the wide command line is read instead).
std::vector<std::string> Arguments(int argc, char** argv);

// An environment variable as UTF-8, or nullptr when it is not set. The text
// stays valid for the rest of the process.
const char* Environment(const char* name);

// Whether the user's display language is Spanish where no locale variable
// says which (Windows's display language; elsewhere the variables decide,
// and this says no).
bool DisplayLanguageIsSpanish();

// What separates the folders of PATH.
char PathListSeparator();

// The current folder; empty when it cannot be told.
std::string CurrentFolder();

// The user's documents folder (the desktop's own: user-dirs.dirs's on Linux,
// the known folder on Windows); empty when there is none.
std::string DocumentsFolder();

// --- Files.

// Opens `path` for reading as a C library descriptor, bytes as they are,
// letting others (on Windows) delete or replace the file meanwhile. -1 with
// errno set when it cannot.
int OpenForReading(const std::string& path);

// One read or write on a descriptor (at most a gigabyte of it): the bytes
// read or written, 0 at the end of the input, or -1 with errno set.
ptrdiff_t ReadSome(int fd, char* data, size_t size);
ptrdiff_t WriteSome(int fd, const char* data, size_t size);

// What opening a private file found: only a regular file at the end of the
// user's own links is opened.
struct PrivateOpen {
  enum class Fault {
    kNone,         // `fd` is open for reading
    kMissing,      // nothing at the name (or a folder on the way is missing)
    kForeignLink,  // `foreign_link` is another user's link or junction
    kNotAFile,     // `mode` tells what stands at the name
    kFailed,       // the look-up or the open failed with `error`
  };
  Fault fault = Fault::kNone;
  int error = 0;             // errno, for kMissing and kFailed
  fs::Status what;           // for kNotAFile: what stands at the name
  std::string reached;       // the end of the user's own links
  std::string foreign_link;  // for kForeignLink
  int fd = -1;               // for kNone: the caller closes it
  uint64_t size = 0;         // for kNone: the file's size when opened
};
PrivateOpen OpenPrivate(const std::string& path);

// Whether the group `group` is the user's own private group: the user's
// primary group, named as the user, with no other member.
using PrivateGroupCheck = std::function<bool(uint32_t group)>;
bool IsUsersPrivateGroup(uint32_t group);

// Whether `path` is a folder of the user's own: a real folder, or the
// user's own link to one, owned by the user (or the system's administrator)
// that nobody else may write. On Linux its group may write it when that
// group is the user's private one (`private_group` tells); on Windows its
// access list may grant writing to the user, the system and the
// administrators only.
bool IsOwnFolder(const std::string& path,
                 const PrivateGroupCheck& private_group = IsUsersPrivateGroup);

// --- Settings.

// The stored value of the setting `key` (UTF-8), or nullopt when none is
// stored: on Linux in Qt's settings file of the organisation and
// application (~/.config/Sigilero/Sigilero.conf), on Windows in the
// registry key that Qt would use, HKEY_CURRENT_USER\Software\Sigilero\Sigilero.
std::optional<std::string> ReadSetting(std::string_view key);

// --- Memory.

// Fresh zeroed pages of `length` bytes (a multiple of PageSize(), or of
// kHugePage when `huge`), starting on a huge-page boundary when `huge`, so
// that the system may back them with huge pages. Throw std::bad_alloc.
inline constexpr size_t kHugePage = size_t{2} << 20;
size_t PageSize();
char* MapPages(size_t length, bool huge);
// The pages of `data` grown to `length`, their content kept; they may move.
char* GrowPages(char* data, size_t old_length, size_t length, bool huge);
void UnmapPages(char* data, size_t length);
// Asks the system to back the pages now rather than one fault at a time.
// Advice only.
void PrefaultPages(char* data, size_t length);

}  // namespace sigilero::sys
