// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/private_file.h"

#include <unistd.h>

#include <cerrno>

#include "base/file_steps.h"
#include "base/system.h"

namespace sigilero {

// Lets OpenPrivate walk the links and open the file, turns its fault into the caller's, then reads
// to the end. From the kNone case on, the descriptor belongs to this function, so each way out
// below has to close it.
PrivateRead ReadPrivateFile(const std::string& path) {
  PrivateRead read;
  read.reached = path;
  if (path.empty()) {
    read.fault = PrivateRead::Fault::kMissing;
    read.error = ENOENT;
    return read;
  }
  sys::PrivateOpen opened = sys::OpenPrivate(path);
  read.reached = std::move(opened.reached);
  read.error = opened.error;
  read.what = opened.what;
  read.foreign_link = std::move(opened.foreign_link);
  switch (opened.fault) {
    case sys::PrivateOpen::Fault::kNone:
      break;
    case sys::PrivateOpen::Fault::kMissing:
      read.fault = PrivateRead::Fault::kMissing;
      return read;
    case sys::PrivateOpen::Fault::kForeignLink:
      read.fault = PrivateRead::Fault::kForeignLink;
      return read;
    case sys::PrivateOpen::Fault::kNotAFile:
      read.fault = PrivateRead::Fault::kNotAFile;
      read.opened = true;
      return read;
    case sys::PrivateOpen::Fault::kFailed:
      read.fault = PrivateRead::Fault::kFailed;
      return read;
  }
  read.opened = true;
  // Checked before the reserve, so that an oversized file takes no memory; a file of exactly
  // kLargestFile bytes passes.
  if (opened.size > file_steps::kLargestFile) {
    read.fault = PrivateRead::Fault::kTooLarge;
    close(opened.fd);
    return read;
  }
  // The size only spares regrowth: the loop stops at a read of 0 bytes, not at this count.
  read.bytes.reserve(static_cast<size_t>(opened.size));
  char buffer[1 << 16];
  for (;;) {
    const ptrdiff_t got = sys::ReadSome(opened.fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Drops the part already read, so that a cut-off file can't pass for a whole one; `opened`
      // stays true, which tells this from a failed open.
      read.fault = PrivateRead::Fault::kFailed;
      read.error = errno;
      read.bytes.clear();
      break;
    }
    read.bytes.append(buffer, static_cast<size_t>(got));
  }
  close(opened.fd);
  return read;
}

}  // namespace sigilero
