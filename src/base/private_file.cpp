// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "documents/own_links.h"

namespace sigilero {

PrivateRead ReadPrivateFile(const std::string& path) {
  PrivateRead read;
  read.reached = path;
  if (path.empty()) {
    read.fault = PrivateRead::Fault::kMissing;
    read.error = ENOENT;
    return read;
  }
  const LinkEnd end = FollowLinks(path, geteuid());
  read.reached = end.path;
  if (!end.foreign_link.empty()) {
    read.fault = PrivateRead::Fault::kForeignLink;
    read.foreign_link = end.foreign_link;
    return read;
  }
  if (end.error == ENOENT || end.error == ENOTDIR) {
    read.fault = PrivateRead::Fault::kMissing;
    read.error = end.error;
    return read;
  }
  // Opened without waiting for a writer that a pipe would need, and then
  // checked: only a regular file is read.
  const int fd = end.error != 0 ? -1
                                : open(end.path.c_str(),
                                       O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    read.fault = PrivateRead::Fault::kFailed;
    read.error = end.error != 0 ? end.error : errno;
    return read;
  }
  read.opened = true;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    read.fault = PrivateRead::Fault::kFailed;
    read.error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    read.fault = PrivateRead::Fault::kNotAFile;
    read.mode = info.st_mode;
  } else {
    read.bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got == 0) break;
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        read.fault = PrivateRead::Fault::kFailed;
        read.error = errno;
        read.bytes.clear();
        break;
      }
      read.bytes.append(buffer, static_cast<size_t>(got));
    }
  }
  close(fd);
  return read;
}

}  // namespace sigilero
