// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/cue_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace sigilero {

std::unique_ptr<CuePlayer> LoadCuePlayer(const QStringList& dirs) {
  for (const QString& dir : dirs) {
    // QLibrary adds the platform's prefix and suffix (libsigilero_sound.so).
    // The module stays loaded for the rest of the run.
    QLibrary module(QDir(dir).filePath(QStringLiteral("sigilero_sound")));
    const auto make = reinterpret_cast<MakeCuePlayer*>(module.resolve(kMakeCuePlayerName));
    if (make != nullptr) return std::unique_ptr<CuePlayer>(make());
  }
  return nullptr;
}

QStringList SoundModuleDirs() {
  const QDir program_dir(QCoreApplication::applicationDirPath());
  return {QDir::cleanPath(program_dir.filePath(QStringLiteral(SIGILERO_MODULES_FROM_BIN))),
          program_dir.path()};
}

}  // namespace sigilero
