// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <stdexcept>
#include <utility>

#include "base/file_steps.h"
#include "base/private_file.h"

namespace sigilero {

using namespace file_steps;

namespace {

std::string ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail({kOpenFailed, path, Direction::kReading}, ENOENT);
  return file.readAll().toStdString();
}

// Devices and pipes the user names are written into, not replaced.
void WriteInPlace(const QString& target, std::string_view bytes, const Report& report) {
  Descriptor file(open(Native(target).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) Fail(report, errno);
  WriteAll(file.get(), bytes, report);
  if (const int error = file.Close(); error != 0) Fail(report, error);
}

}  // namespace

std::string ReadWholeFile(const QString& path, FileKind kind) {
  if (path.startsWith(u':')) return ReadResource(path);  // shipped inside the program
  const Report open_report{kOpenFailed, path, Direction::kReading};
  if (kind == FileKind::kPrivate) return ReadWholePrivateFile(path);
  Descriptor file(open(Native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) Fail(open_report, errno);
  const Report report{kReadFailed, path, Direction::kReading};
  struct stat info {};
  if (fstat(file.get(), &info) != 0) Fail(report, errno);
  if (S_ISDIR(info.st_mode)) Fail(open_report, EISDIR);
  std::string bytes;
  if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(report, errno);
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

std::string ReadWholePrivateFile(const QString& path, QString* reached) {
  const Report open_report{kOpenFailed, path, Direction::kReading};
  PrivateRead read = ReadPrivateFile(Native(path).toStdString());
  if (reached != nullptr) *reached = QFile::decodeName(QByteArray::fromStdString(read.reached));
  switch (read.fault) {
    case PrivateRead::Fault::kNone:
      break;
    case PrivateRead::Fault::kMissing:
      Fail(open_report, ENOENT);
    case PrivateRead::Fault::kForeignLink:
      throw std::runtime_error(
          QStringLiteral("No se lee «%1»: es un enlace simbólico de otro usuario.")
              .arg(QDir::toNativeSeparators(
                  QFile::decodeName(QByteArray::fromStdString(read.foreign_link))))
              .toStdString());
    case PrivateRead::Fault::kNotAFile:
      Fail(open_report, NotAFile(read.mode));
    case PrivateRead::Fault::kFailed:
      Fail(read.opened ? Report{kReadFailed, path, Direction::kReading} : open_report, read.error);
  }
  return std::move(read.bytes);
}

int OpenPrivateFile(const QString& path, int flags, QString* resolved) {
  const Target target = Resolve(path, FileKind::kPrivate, Direction::kReading);
  if (resolved != nullptr) *resolved = target.path;
  const int fd = open(Native(target.path).constData(),
                      flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  Descriptor file(fd);
  struct stat info {};
  if (fstat(fd, &info) != 0) return -1;
  if (!S_ISREG(info.st_mode))
    Fail({kOpenFailed, path, Direction::kReading}, NotAFile(info.st_mode));
  return file.Release();
}

void WriteWholeFile(const QString& path, std::string_view bytes, FileKind kind) {
  if (path.isEmpty()) Fail({kCreateFailed, path}, ENOENT);
  const Target target = Resolve(path, kind, Direction::kWriting);
  const Report report{target.info ? kWriteFailed : kCreateFailed, path};
  CheckReplaceable(target, report);
  if (target.info && !S_ISREG(target.info->st_mode) && kind == FileKind::kDocument) {
    WriteInPlace(target.path, bytes, report);
    return;
  }
  const bool keeps_mode = kind == FileKind::kDocument && target.info;
  TempFile temp(target.path, kind == FileKind::kPrivate || keeps_mode ? 0600 : 0666, report);
  if (kind == FileKind::kPrivate) temp.SetMode(0600);
  if (keeps_mode) temp.SetMode(target.info->st_mode & 0777);
  temp.Write(bytes);
  temp.Commit(target.path);
  SyncFolder(FolderOf(target.path), report);
  RemoveLeftovers(FolderOf(target.path), NameOf(target.path));
}

}  // namespace sigilero
