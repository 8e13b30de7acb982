// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/working_folder.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/working_folder_path.h"

namespace sigilero {

QString FindWorkingFolder() {
  return QFile::decodeName(QByteArray::fromStdString(FindWorkingFolderPath()));
}

QString EnsureWorkingFolder() {
  const QString folder = FindWorkingFolder();
  if (!folder.isEmpty() && !QDir(folder).exists()) {
    // The documents folder as the desktop would make it; ours holds the key
    // book and the user's documents: owner only, whatever the umask.
    QDir().mkpath(QFileInfo(folder).path());
    const QByteArray native = QFile::encodeName(folder);
    if (mkdir(native.constData(), 0700) == 0) chmod(native.constData(), 0700);
  }
  return folder;
}

QString BookFilePath(const QString& working_folder) {
  return QFile::decodeName(
      QByteArray::fromStdString(BookFileIn(QFile::encodeName(working_folder).toStdString())));
}

}  // namespace sigilero
