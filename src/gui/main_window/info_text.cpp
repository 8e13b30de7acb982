// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/main_window/info_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "base/program_facts.h"
#include "base/utf8_view.h"

namespace sigilero {

// Finds the information text by trying the caller's folder before the installed one, which is
// worked out from the program's own location, with a built-in copy as the last resort.
QString InstalledDataDir() {
  return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral(SIGILERO_DATA_FROM_BIN)));
}

QString InfoTextPath(const QString& current_dir, const QString& installed_dir) {
  const QString name = FromUtf8(kInfoFileName);
  for (const QString& dir : {current_dir, installed_dir}) {
    const QString path = QDir(dir).filePath(name);
    if (QFileInfo::exists(path)) return path;
  }
  // The ":/" prefix names a Qt resource, returned without an existence check.
  return QStringLiteral(":/") + name;
}

}  // namespace sigilero
