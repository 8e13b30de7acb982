// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where INFO finds the information text INFO_S-R.txt.
#pragma once

#include <QString>

namespace sigilero {

// The folder of the program's installed data: share/sigilero beside the
// folder that holds the program (/usr/share/sigilero for /usr/bin/sigilero).
QString InstalledDataDir();

// The information text's path: INFO_S-R.txt in `current_dir` if it is there,
// else in `installed_dir`, else the copy built into the program.
QString InfoTextPath(const QString& current_dir, const QString& installed_dir);

}  // namespace sigilero
