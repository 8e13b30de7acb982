// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a drag and drop carries, as the windows see it: files and folders of
// this computer, or text.
#pragma once

#include <QStringList>

class QMimeData;

namespace sigilero {

// The local files and folders that `mime` carries, in its order; empty when
// it carries none (plain text, or links to elsewhere, which drop as text).
QStringList DroppedFiles(const QMimeData* mime);

}  // namespace sigilero
