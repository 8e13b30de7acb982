// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/own_links.h"

#include <unistd.h>

#include <cerrno>

namespace sigilero {
namespace {

constexpr int kMaxLinks = 40;  // links followed before giving up, as the kernel does

// The target of `link`; false with errno set when it cannot be read.
bool ReadLink(const std::string& link, std::string& target) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0) return false;
    if (static_cast<size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<size_t>(length));
      target = std::move(buffer);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

LinkEnd FollowLinks(const std::string& path, std::optional<uid_t> only_of) {
  LinkEnd end;
  end.path = path;
  for (int link = 0; link <= kMaxLinks; ++link) {
    if (lstat(end.path.c_str(), &end.info) != 0) {
      end.error = errno;
      return end;
    }
    if (!S_ISLNK(end.info.st_mode)) return end;
    if (only_of && end.info.st_uid != *only_of) {
      end.foreign_link = end.path;
      return end;
    }
    std::string target;
    if (!ReadLink(end.path, target)) {
      end.error = errno;
      return end;
    }
    const size_t slash = end.path.rfind('/');
    end.path = (!target.empty() && target.front() == '/') || slash == std::string::npos
                   ? target
                   : end.path.substr(0, slash + 1) + target;
  }
  end.error = ELOOP;
  return end;
}

}  // namespace sigilero
