// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file-system calls on POSIX systems: each one system call, or a few.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include "base/system.h"

namespace sigilero::fs {
namespace {

// O_NOFOLLOW makes an open fail when the name itself is a link, O_NONBLOCK keeps it from waiting
// for a pipe's other end, O_NOCTTY keeps a terminal from becoming the controlling one, and
// O_CLOEXEC keeps the descriptor from programs started later.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;

// A closed File gives -1, which the system calls refuse with EBADF.
int Fd(const File& file) { return static_cast<int>(file.handle()); }

void Fill(const struct stat& info, Status& out) {
  // Clears what an earlier call left. Pipes, devices and sockets match no branch below and keep
  // kOther, told apart by their flags.
  out = Status{};
  if (S_ISREG(info.st_mode)) {
    out.kind = Kind::kRegular;
  } else if (S_ISDIR(info.st_mode)) {
    out.kind = Kind::kDirectory;
  } else if (S_ISLNK(info.st_mode)) {
    out.kind = Kind::kSymlink;
  }
  out.fifo = S_ISFIFO(info.st_mode);
  out.device = S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
  out.socket = S_ISSOCK(info.st_mode);
  out.id = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  // A negative size would turn into a huge number in the unsigned field.
  out.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  // Drops the file type and the set-user, set-group and sticky bits: 0104755 becomes 0755.
  out.permissions = info.st_mode & 0777;
  out.owned_by_user = info.st_uid == geteuid();
  out.modified = info.st_mtim.tv_sec;
}

// Must take the result straight from the system call, before another call can change errno.
int Result(int returned) { return returned == 0 ? 0 : errno; }

// The mode 0600 takes effect only when `flags` has O_CREAT, as in OpenReadWrite.
int Open(const std::string& path, int flags, File& out) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | kOpenFlags, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  // Reads and writes wait as usual; only the open must not.
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    // Kept aside because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    return error;
  }
  out = File(fd);
  return 0;
}

}  // namespace

int File::Close() {
  if (handle_ < 0) return 0;
  // Linux frees the descriptor even when close is interrupted: no retry.
  const int result = ::close(static_cast<int>(std::exchange(handle_, -1)));
  // `handle_` is already -1 here, so the destructor cannot close the number again after the system
  // has given it to another file.
  return result == 0 || errno == EINTR ? 0 : errno;
}

int StatName(const std::string& path, Status& out) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return errno;
  Fill(info, out);
  return 0;
}

int StatFollowing(const std::string& path, Status& out) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno;
  Fill(info, out);
  return 0;
}

// Asks the descriptor, so a rename or a replacement at the path does not change the answer.
int StatOpen(const File& file, Status& out) {
  struct stat info {};
  if (fstat(Fd(file), &info) != 0) return errno;
  Fill(info, out);
  return 0;
}

int OpenRead(const std::string& path, File& out) { return Open(path, O_RDONLY, out); }

int OpenReadWrite(const std::string& path, File& out) { return Open(path, O_RDWR | O_CREAT, out); }

// O_EXCL makes the test for an existing name and the creation one step, so two programs cannot
// both create the same file.
int CreateExclusive(const std::string& path, File& out, Access access) {
  // The umask takes bits away from this: with 022, 0666 becomes 0644.
  const mode_t mode = access == Access::kOwnerOnly ? 0600 : 0666;
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  out = File(fd);
  // Owner only whatever the umask.
  if (access == Access::kOwnerOnly && fchmod(Fd(out), 0600) != 0) {
    const int error = errno;
    // A failed call leaves neither an open file nor a name behind.
    out.Close();
    ::unlink(path.c_str());
    return error;
  }
  return 0;
}

// May deliver fewer bytes than asked before the end, so callers repeat it until `got` is 0.
int Read(const File& file, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t n = ::read(Fd(file), buffer, std::min<std::size_t>(size, SSIZE_MAX));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    got = static_cast<std::size_t>(n);
    return 0;
  }
}

// The system may take only a part: of 10 bytes with 4 taken, the next round writes 6 from offset
// 4. After an error the part already written stays in the file.
int WriteAll(const File& file, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, SSIZE_MAX);
    const ssize_t wrote = ::write(Fd(file), bytes.data() + done, chunk);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    if (wrote == 0) return ENOSPC;  // nothing taken: no room
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}

int Truncate(const File& file) {
  if (ftruncate(Fd(file), 0) != 0) return errno;
  // ftruncate does not move the position; a later write would otherwise start at the old offset
  // and leave zeros before it.
  return lseek(Fd(file), 0, SEEK_SET) < 0 ? errno : 0;
}

int Sync(const File& file) {
  int result;
  do {
    result = fsync(Fd(file));
  } while (result != 0 && errno == EINTR);
  return Result(result);
}

int SetPermissions(const File& file, unsigned permissions) {
  return Result(fchmod(Fd(file), static_cast<mode_t>(permissions & 0777)));
}

// The lock belongs to this opening of the file, so a second opening in the same process is refused
// as well.
int TryLock(const File& file) {
  int result;
  do {
    result = flock(Fd(file), LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return 0;
  // Both mean that locks are not supported here, and callers get a single value for that.
  if (errno == EOPNOTSUPP || errno == ENOSYS) return ENOLCK;
  return errno;
}

int Rename(const std::string& from, const std::string& to) {
  return Result(::rename(from.c_str(), to.c_str()));
}

int Link(const std::string& from, const std::string& to) {
  return Result(::link(from.c_str(), to.c_str()));
}

int Unlink(const std::string& path) { return Result(::unlink(path.c_str())); }

int SyncFolder(const std::string& folder) {
  int fd;
  do {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == EACCES ? 0 : errno;  // a folder the user may write but not read
  int result;
  do {
    result = fsync(fd);
  } while (result != 0 && errno == EINTR);
  // EINVAL is how a file system says that it cannot sync a folder. The error is taken before close
  // can change errno.
  const int error = result == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error;
}

int ListFolder(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return errno;
  for (;;) {
    // readdir returns null both at the end and on an error; only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  // Saved before closedir can change it. On an error `names` may hold part of the folder.
  const int error = errno;
  closedir(dir);
  return error;
}

// readlink cuts a long target without saying so, hence a full buffer counts as cut. A target of
// 300 bytes fills the first 256, and the second try with 512 returns it whole.
int ReadLink(const std::string& path, std::string& target) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      target = std::move(buffer);
      return 0;
    }
    buffer.resize(buffer.size() * 2);
  }
}

int MayWrite(const std::string& path) {
  // AT_EACCESS asks for the effective user, the one `owned_by_user` compares with; the plain call
  // would ask for the real one.
  return Result(faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS));
}

namespace {

// The first line of a small system file, or nothing.
std::string FirstLine(const char* path) {
  File file;
  if (OpenRead(path, file) != 0) return {};
  char buffer[256];
  std::size_t got = 0;
  if (Read(file, buffer, sizeof buffer, got) != 0) return {};
  std::string line(buffer, got);
  // Without a newline find gives npos, which erase would refuse by throwing; the minimum turns it
  // into the line's end, where nothing is erased.
  line.erase(std::min(line.find('\n'), line.size()));
  return line;
}

}  // namespace

// A fact that cannot be read stays empty and does not stop the others.
ProcessFacts ThisProcess() {
  ProcessFacts facts;
  facts.process = getpid();
  std::string program;
  // Keeps what follows the last slash: "/usr/bin/x" gives "x".
  if (ReadLink("/proc/self/exe", program) == 0)
    facts.program = program.substr(program.rfind('/') + 1);
  char host[256] = {};
  // The last byte is held back and stays zero, since a host name that was cut may come without its
  // closing null.
  if (gethostname(host, sizeof host - 1) == 0) facts.host = host;
  facts.machine = FirstLine("/etc/machine-id");
  if (facts.machine.empty()) facts.machine = FirstLine("/var/lib/dbus/machine-id");
  facts.boot = FirstLine("/proc/sys/kernel/random/boot_id");
  return facts;
}

}  // namespace sigilero::fs
