// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key book's lock: what a dead holder left is replaced whole, and a lock
// that cannot be taken is told apart from a file system that has no locks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/book_lock.h"
#include "file_helpers.h"

namespace sigilero {
namespace {

using testing::ReadFile;
using testing::WriteFile;

class BookLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    ASSERT_EQ(chmod(QFile::encodeName(root_.path()).constData(), 0755), 0);
  }
  QString LockFile() const { return root_.filePath(QStringLiteral("Safety_Copy.txt.lock")); }

  QTemporaryDir root_;
};

TEST_F(BookLockTest, WhatADeadHolderLeftIsReplacedWhole) {
  // A crashed copy's lines, longer than ours, with a tail of its own.
  QByteArray stale = "987654\nsigilero-de-un-nombre-muy-largo\nun-ordenador-con-nombre-largo\n";
  stale += QByteArray(400, 'x') + "\nresto de una línea cortada";
  WriteFile(LockFile(), stale, 0600);
  BookLock lock(LockFile().toStdString());
  ASSERT_EQ(lock.TryTake(), BookLock::Result::kTaken);
  const QByteArray held = ReadFile(LockFile());
  const QList<QByteArray> lines = held.split('\n');
  ASSERT_EQ(lines.size(), 6) << held.toStdString();  // five lines and the end
  EXPECT_EQ(lines[0], QByteArray::number(QCoreApplication::applicationPid()));
  EXPECT_TRUE(lines[5].isEmpty()) << held.toStdString();
  EXPECT_FALSE(held.contains("xxxx")) << held.toStdString();
  EXPECT_FALSE(held.contains("987654")) << held.toStdString();
}

TEST_F(BookLockTest, ALockThatCannotBeTakenSaysWhy) {
  QDir().mkpath(LockFile());
  {
    BookLock lock(LockFile().toStdString());
    EXPECT_EQ(lock.TryTake(), BookLock::Result::kFailed);
    EXPECT_EQ(QString::fromStdString(lock.Why()), QStringLiteral("Es una carpeta, no un archivo"));
  }
  QDir(LockFile()).removeRecursively();

  if (geteuid() != 0) GTEST_SKIP() << "only root can act as two other users";
  // Another user's lock file, which this user may not open.
  WriteFile(LockFile(), "4242\n", 0600);
  ASSERT_EQ(chown(QFile::encodeName(LockFile()).constData(), 65534, 65534), 0);
  ASSERT_EQ(seteuid(65533), 0);
  BookLock lock(LockFile().toStdString());
  const BookLock::Result result = lock.TryTake();
  const QString why = QString::fromStdString(lock.Why());
  ASSERT_EQ(seteuid(0), 0);
  EXPECT_EQ(result, BookLock::Result::kFailed);
  EXPECT_EQ(why, QStringLiteral("No tiene permiso de acceso al archivo o a su carpeta"));
}

}  // namespace
}  // namespace sigilero
