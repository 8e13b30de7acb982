// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/guarded.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace sigilero {

// Only the last extension goes: "sigilero.test.exe" gives "sigilero.test". An empty path falls
// back to a fixed name.
QString ProgramTitle() {
  const QString path = QCoreApplication::applicationFilePath();
  return path.isEmpty() ? QStringLiteral("sigilero") : QFileInfo(path).completeBaseName();
}

}  // namespace sigilero
