// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The printed pages as a PDF file, for desktops without a printer.
#pragma once

#include <QString>
#include <QStringList>

namespace sigilero {

// Writes `lines` to `path` as a PDF of the pages that PaintPages lays out on
// a printer, titled `title`, on the local paper size (Letter where the
// locale measures in inches, else A4). The file is written whole and
// atomically, like every file of the program, and is readable by its owner
// only, as the text may be private. Throws std::runtime_error on failure.
void WritePdf(const QString& path, const QStringList& lines, const QString& title);

}  // namespace sigilero
