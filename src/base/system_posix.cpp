// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The system seam on Linux (POSIX).
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>

#include "base/own_links.h"
#include "base/system.h"

namespace sigilero::sys {
namespace {

constexpr size_t kMostPerCall = size_t{1} << 30;

// The user's home folder, as the desktop's programs take it.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  const passwd* user = getpwuid(geteuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/";
}

// The documents folder that user-dirs.dirs names ("$HOME/..." or an
// absolute path, quoted); empty when it names none.
std::string UserDirsDocuments(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string dirs =
      (config != nullptr && *config == '/' ? std::string(config) : home + "/.config") +
      "/user-dirs.dirs";
  std::ifstream file(dirs);
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  std::string found;
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with(kKey)) continue;
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (value.starts_with("$HOME")) value = home + value.substr(5);
    found = value;  // the last line that names it counts
  }
  if (found.empty() || found.front() != '/') return {};
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  return found;
}

}  // namespace

void PrepareStandardStreams() {}  // bytes pass as they are; the terminal speaks the locale's

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

const char* Environment(const char* name) { return std::getenv(name); }

bool DisplayLanguageIsSpanish() { return false; }

char PathListSeparator() { return ':'; }

std::string CurrentFolder() {
  std::string folder(4096, '\0');
  while (getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) return {};
    folder.resize(folder.size() * 2);
  }
  folder.resize(folder.find('\0'));
  return folder;
}

std::string DocumentsFolder() {
  const std::string home = HomeFolder();
  if (std::string documents = UserDirsDocuments(home); !documents.empty()) return documents;
  return (home == "/" ? "" : home) + "/Documents";
}

ptrdiff_t ReadSome(int fd, char* data, size_t size) {
  return read(fd, data, std::min(size, kMostPerCall));
}

ptrdiff_t WriteSome(int fd, const char* data, size_t size) {
  return write(fd, data, std::min(size, kMostPerCall));
}

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

PrivateOpen OpenPrivate(const std::string& path) {
  PrivateOpen opened;
  opened.reached = path;
  const LinkEnd end = FollowLinks(path, LinkOwners::kUsersOnly);
  opened.reached = end.path;
  if (!end.foreign_link.empty()) {
    opened.fault = PrivateOpen::Fault::kForeignLink;
    opened.foreign_link = end.foreign_link;
    return opened;
  }
  if (end.error == ENOENT || end.error == ENOTDIR) {
    opened.fault = PrivateOpen::Fault::kMissing;
    opened.error = end.error;
    return opened;
  }
  // Opened without waiting for a writer that a pipe would need, and then
  // checked: only a regular file is read.
  const int fd = end.error != 0 ? -1
                                : open(end.path.c_str(),
                                       O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    opened.fault = PrivateOpen::Fault::kFailed;
    opened.error = end.error != 0 ? end.error : errno;
    return opened;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    opened.fault = PrivateOpen::Fault::kFailed;
    opened.error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    opened.fault = PrivateOpen::Fault::kNotAFile;
    opened.what.kind = S_ISDIR(info.st_mode) ? fs::Kind::kDirectory : fs::Kind::kOther;
    opened.what.fifo = S_ISFIFO(info.st_mode);
    opened.what.socket = S_ISSOCK(info.st_mode);
    opened.what.device = S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
  } else {
    opened.fd = fd;
    opened.size = static_cast<uint64_t>(info.st_size);
    return opened;
  }
  close(fd);
  return opened;
}

// A desktop that gives each user a group of their own (umask 002) makes the
// user's folders group-writable: they are still the user's alone.
bool IsUsersPrivateGroup(uint32_t gid) {
  const passwd* user = getpwuid(geteuid());
  const group* found = getgrgid(static_cast<gid_t>(gid));
  if (user == nullptr || found == nullptr || user->pw_gid != gid) return false;
  const std::string_view name = user->pw_name;
  if (name != found->gr_name) return false;
  for (char** member = found->gr_mem; *member != nullptr; ++member) {
    if (name != *member) return false;
  }
  return true;
}

bool IsOwnFolder(const std::string& path, const PrivateGroupCheck& private_group) {
  const LinkEnd end = FollowLinks(path, LinkOwners::kUsersOnly);
  struct stat info {};
  if (!end.foreign_link.empty() || end.error != 0 || lstat(end.path.c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode)) {
    return false;
  }
  if (info.st_uid != geteuid() && info.st_uid != 0) return false;
  if ((info.st_mode & S_IWOTH) != 0) return false;
  return (info.st_mode & S_IWGRP) == 0 || (private_group && private_group(info.st_gid));
}

size_t PageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

namespace {

void* Map(size_t length) {
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

}  // namespace

char* MapPages(size_t length, bool huge) {
  if (!huge) return static_cast<char*>(Map(length));
  // `length` bytes of fresh pages starting on a huge-page boundary: more is
  // mapped and the ends trimmed.
  const size_t mapped = length + kHugePage;
  void* p = Map(mapped);
  const auto start = reinterpret_cast<uintptr_t>(p);
  const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) munmap(p, aligned - start);
  const uintptr_t end = start + mapped;
  if (end > aligned + length) {
    munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
  }
  char* pages = reinterpret_cast<char*>(aligned);
  // Advice only: where the system has no huge pages the buffer still works.
  madvise(pages, length, MADV_HUGEPAGE);
  return pages;
}

char* GrowPages(char* data, size_t old_length, size_t length, bool huge) {
  void* moved = mremap(data, old_length, length, MREMAP_MAYMOVE);
  if (moved == MAP_FAILED) throw std::bad_alloc();
  if (huge) madvise(moved, length, MADV_HUGEPAGE);
  return static_cast<char*>(moved);
}

void UnmapPages(char* data, size_t length) { munmap(data, length); }

void PrefaultPages([[maybe_unused]] char* data, [[maybe_unused]] size_t length) {
#ifdef MADV_POPULATE_WRITE
  madvise(data, length, MADV_POPULATE_WRITE);
#endif
}

}  // namespace sigilero::sys
