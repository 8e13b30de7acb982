// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one read of a file that holds the user's secrets (the key book, its
// earlier versions and their check files): only a regular file, opened
// without waiting on a pipe, and never through another user's symbolic
// link (one planted where others may write would hand the user a book that
// its planter wrote or can read), nor one larger than the program holds. The window and
// sigilero-cli both read through it. No Qt: sigilero-cli's library uses it.
#pragma once

#include <string>

#include "base/system.h"

namespace sigilero {

struct PrivateRead {
  enum class Fault {
    kNone,         // `bytes` holds the file
    kMissing,      // nothing at the name (or a folder on the way is missing)
    kForeignLink,  // `foreign_link` is another user's symbolic link
    kNotAFile,     // `mode` tells what stands at the name
    kTooLarge,     // larger than the program holds (kLargestFile): not read
    kFailed,       // the open or a read failed with `error`
  };
  Fault fault = Fault::kNone;
  int error = 0;             // errno, for kMissing and kFailed
  fs::Status what;           // for kNotAFile: what stands at the name
  std::string reached;       // the file read: the end of the user's own links
  std::string foreign_link;  // for kForeignLink
  bool opened = false;       // for kFailed: the open worked and a read failed
  std::string bytes;
};

PrivateRead ReadPrivateFile(const std::string& path);

}  // namespace sigilero
