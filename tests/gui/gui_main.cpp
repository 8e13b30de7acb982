// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the window tests on a QApplication, offscreen, with settings and
// standard paths kept away from the user's own.
//
// `--hold-lock PATH` plays another running copy of the program for the tests
// of the key book's lock: it takes the lock file PATH, prints "locked" and
// holds it until standard input closes or the process is killed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLockFile>
#include <QStandardPaths>
#include <cstdio>
#include <string_view>

#include "gui/platform/desktop.h"
#include "gui/platform/resources_init.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--hold-lock") {
    const QCoreApplication app(argc, argv);
    QLockFile lock(QString::fromLocal8Bit(argv[2]));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) return 1;
    std::puts("locked");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("SigileroTest"));
  QApplication::setApplicationName(QStringLiteral("SigileroTest"));
  SigileroInitResources();
  // As the program starts: Qt's texts in Spanish, the fonts' substitutes.
  sigilero::InstallQtTranslations(app);
  sigilero::InstallFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
