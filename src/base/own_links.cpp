// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/own_links.h"

#include <cerrno>

namespace sigilero {
namespace {

constexpr int kMaxLinks = 40;  // links followed before giving up, as the kernel does

}  // namespace

// Looks up one name per turn and returns as soon as `end.info` describes something other than a
// link, so on success `path` and `info` belong to the same name.
LinkEnd FollowLinks(const std::string& path, LinkOwners owners) {
  LinkEnd end;
  end.path = path;
  // The bound is inclusive: 40 links take turns 0 to 39, and turn 40 looks up the end itself. A
  // 41st link, or a loop, gives ELOOP.
  for (int link = 0; link <= kMaxLinks; ++link) {
    if (const int error = fs::StatName(end.path, end.info); error != 0) {
      end.error = error;
      return end;
    }
    if (end.info.kind != fs::Kind::kSymlink) return end;
    if (owners == LinkOwners::kUsersOnly && !end.info.owned_by_user) {
      end.foreign_link = end.path;
      return end;
    }
    std::string target;
    if (const int error = fs::ReadLink(end.path, target); error != 0) {
      end.error = error;
      return end;
    }
    const size_t slash = end.path.find_last_of(fs::kSeparators);
    // A relative target counts from the link's own folder: "/a/b" leading to "c" gives "/a/c".
    end.path = fs::IsAbsolute(target) || slash == std::string::npos
                   ? target
                   : end.path.substr(0, slash + 1) + target;
  }
  end.error = ELOOP;
  return end;
}

}  // namespace sigilero
