// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/dropped_files.h"

#include <QMimeData>
#include <QUrl>

namespace sigilero {

// Picks the local paths out of a drop's URLs: a file and a web link together give one path, a null
// `mime` none.
QStringList DroppedFiles(const QMimeData* mime) {
  QStringList files;
  if (mime == nullptr || !mime->hasUrls()) return files;
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) files.append(url.toLocalFile());
  }
  return files;
}

}  // namespace sigilero
