// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A device on which every write fails for want of space, as on a full disk.
// A test that runs as root gets its own node in `folder`: a faulty write
// that replaced the file instead of writing into it (as root may, in /dev)
// must not take /dev/full away from the rest of the machine.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

namespace sigilero::testing {

// The device's path, or "" when no safe one can be had.
inline QString FullDevice(const QString& folder) {
  if (geteuid() != 0) return QStringLiteral("/dev/full");  // not replaceable by this user
  const QString node = QDir(folder).filePath(QStringLiteral("full"));
  const QByteArray native = QFile::encodeName(node);
  if (mknod(native.constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) return {};
  const int fd = open(native.constData(), O_WRONLY | O_CLOEXEC);  // fails on a nodev mount
  if (fd < 0) {
    unlink(native.constData());
    return {};
  }
  close(fd);
  return node;
}

}  // namespace sigilero::testing
