// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/book_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <utility>

#include "base/file_io.h"
#include "base/file_steps.h"

namespace sigilero {
namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Who holds the lock, as QLockFile writes it: process number, program
// name, host, machine and boot.
QByteArray Holder() {
  const QString program =
      QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
  return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + program.toUtf8() + '\n' +
         QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
         QSysInfo::bootUniqueId() + '\n';
}

bool WriteAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += wrote;
  }
  return true;
}

}  // namespace

BookLock::BookLock(QString path) : path_(std::move(path)) {}

BookLock::~BookLock() { Release(); }

BookLock::Result BookLock::TryTake() {
  if (fd_ >= 0) return Result::kTaken;
  // A holder that releases the lock removes its file; one opened just
  // before that is no longer the lock, and the next round opens the new one.
  for (int round = 0; round < 100; ++round) {
    QString file;
    const int fd = OpenPrivateFile(path_, O_RDWR | O_CREAT, &file);
    if (fd < 0) {
      error_ = errno;
      return Result::kFailed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      close(fd);
      if (error == EWOULDBLOCK) return Result::kHeld;
      // Only a file system that has no locks at all lets the book go
      // unlocked: there nobody else's copy can hold it either.
      if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) return Result::kNoLocks;
      error_ = error;
      return Result::kFailed;
    }
    struct stat opened {
    }, named{};
    if (fstat(fd, &opened) != 0 || stat(Native(file).constData(), &named) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
      close(fd);
      continue;
    }
    // Nobody living holds it: whatever it says is replaced, and synced, so
    // that a power cut leaves it whole.
    const QByteArray holder = Holder();
    if (ftruncate(fd, 0) == 0 && WriteAll(fd, holder)) {
      fdatasync(fd);
      const QByteArray folder = Native(QFileInfo(file).path());
      const int dir = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir >= 0) {
        fsync(dir);
        close(dir);
      }
    }
    fd_ = fd;
    taken_ = file;
    return Result::kTaken;
  }
  error_ = EAGAIN;
  return Result::kFailed;
}

QString BookLock::Why() const {
  QString reason = file_steps::Reason(error_, file_steps::Direction::kWriting);
  if (reason.endsWith(u'.')) reason.chop(1);
  return reason;
}

void BookLock::Release() {
  if (fd_ < 0) return;
  // Removed while still locked, so that nobody takes the file on its way out.
  unlink(Native(taken_).constData());
  close(std::exchange(fd_, -1));
  taken_.clear();
}

}  // namespace sigilero
