// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Symbolic links that only the user may lead the program through. Another
// user's link can lead anywhere: planted in a folder that others can write,
// it would hand the user a file of its owner's choosing to read, or make the
// user write wherever its owner wishes. Built on the file-system seam, so
// one code on every system (Windows's links and junctions included).
#pragma once

#include <string>

#include "base/system.h"

namespace sigilero {

// Where the links at the end of a path lead.
struct LinkEnd {
  std::string path;          // the end reached: the path itself or where its links lead
  std::string foreign_link;  // not empty: the link of another user where the walk stopped
  int error = 0;             // errno of a look-up that failed (ENOENT: the end is not there)
  fs::Status info;           // the end's own, when `error` is 0 and no foreign link stopped it
};

// Which links FollowLinks follows.
enum class LinkOwners {
  kUsersOnly,  // the user's own, stopping at the first link of another user
  kAny,        // every link (a document's, as editors follow them)
};

// Follows the symbolic links at the end of `path`. Links in the folders
// above are the system's business, as usual.
LinkEnd FollowLinks(const std::string& path, LinkOwners owners);

}  // namespace sigilero
