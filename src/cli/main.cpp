// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFile>
#include <QString>
#include <string>

#include "base/settings.h"
#include "base/working_folder.h"
#include "cipher/cp1252.h"
#include "cli/cli.h"

namespace {

std::string ToCp1252(const QString& text) { return sigilero::Utf8ToCp1252(text.toStdString()); }

// What the window's settings hold, and where the window keeps its key book,
// so that the command line reads what the window writes.
sigilero::cli::Defaults LoadDefaults() {
  sigilero::SetProgramNames();
  const sigilero::Settings settings = sigilero::LoadSettings();
  sigilero::cli::Defaults defaults;
  defaults.clone = ToCp1252(settings.default_clone);
  defaults.book_clone = ToCp1252(settings.book_clone);
  // Empty when there is no working folder of the user's own.
  defaults.book_file = [] {
    return QFile::encodeName(sigilero::BookFilePath(sigilero::FindWorkingFolder())).toStdString();
  };
  return defaults;
}

}  // namespace

int main(int argc, char** argv) { return sigilero::cli::RunProcess(argc, argv, LoadDefaults); }
