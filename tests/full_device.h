// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Devices for tests that write into one: the full device, on which every
// write fails for want of space, and the null device. A test that runs as
// root gets its own node in `folder`: a faulty write that replaced the file
// instead of writing into it (as root may, in /dev) must not take the
// machine's own device away from the rest of it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

namespace sigilero::testing {

// A character device of the test's own in `folder` when the test runs as
// root, made with `number`; `system_path` for any other user, who cannot
// replace it. "" when no safe one can be had.
inline QString OwnDevice(const QString& folder, const char* name, const char* system_path,
                         dev_t number) {
  if (geteuid() != 0) return QString::fromLatin1(system_path);
  const QString node = QDir(folder).filePath(QString::fromLatin1(name));
  const QByteArray native = QFile::encodeName(node);
  if (mknod(native.constData(), S_IFCHR | 0666, number) != 0) return {};
  const int fd = open(native.constData(), O_WRONLY | O_CLOEXEC);  // fails on a nodev mount
  if (fd < 0) {
    unlink(native.constData());
    return {};
  }
  close(fd);
  return node;
}

// The full device's path, or "".
inline QString FullDevice(const QString& folder) {
  return OwnDevice(folder, "full", "/dev/full", makedev(1, 7));
}

// The null device's path, or "": a write that replaced /dev/null would break
// every program on the machine that writes there.
inline QString NullDevice(const QString& folder) {
  return OwnDevice(folder, "null", "/dev/null", makedev(1, 3));
}

}  // namespace sigilero::testing
