// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <stdexcept>
#include <utility>

#include "base/book_session.h"
#include "base/file_steps.h"
#include "base/private_file.h"

namespace sigilero {

using namespace file_steps;

namespace {

std::string Std(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Fail({kOpenFailed, Std(path), Direction::kReading}, ENOENT);
  }
  return file.readAll().toStdString();
}

}  // namespace

std::string ReadWholeFile(const QString& path, FileKind kind) {
  if (path.startsWith(u':')) return ReadResource(path);  // shipped inside the program
  if (kind == FileKind::kPrivate) return ReadWholePrivateFile(path);
  const Report open_report{kOpenFailed, Std(path), Direction::kReading};
  // Opened without waiting for a pipe's writer, and read only when it is a
  // regular file of a size the program holds.
  const int fd = open(Std(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) Fail(open_report, errno);
  const fs::File file(fd);
  const Report report{kReadFailed, Std(path), Direction::kReading};
  fs::Status status;
  if (const int error = fs::StatOpen(file, status); error != 0) Fail(report, error);
  if (status.kind == fs::Kind::kDirectory) Fail(open_report, EISDIR);
  if (status.kind != fs::Kind::kRegular) FailNotARegularFile(Std(path));
  if (status.size > kLargestFile) FailTooLarge(Std(path));
  std::string bytes;
  bytes.reserve(static_cast<size_t>(status.size));
  char buffer[1 << 16];
  for (;;) {
    size_t got = 0;
    if (const int error = fs::Read(file, buffer, sizeof buffer, got); error != 0) {
      Fail(report, error);
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  return bytes;
}

std::string ReadWholePrivateFile(const QString& path, QString* reached) {
  PrivateRead read = ReadPrivateFile(Std(path));
  if (reached != nullptr) *reached = QFile::decodeName(QByteArray::fromStdString(read.reached));
  return BytesOrThrow(std::move(read), Std(path));
}

void WriteWholeFile(const QString& path, std::string_view bytes, FileKind kind) {
  if (path.isEmpty()) Fail({kCreateFailed, Std(path)}, ENOENT);
  const Links links = kind == FileKind::kPrivate ? Links::kOwnOnly : Links::kAny;
  const Target target = Resolve(Std(path), links, Direction::kWriting);
  const Report report{target.info ? kWriteFailed : kCreateFailed, Std(path)};
  CheckReplaceable(target, report);
  // A pipe or a device is not replaced, nor written into: a pipe would
  // wait for its reader for good.
  if (target.info && target.info->kind != fs::Kind::kRegular) FailNotARegularFile(Std(path));
  ReplaceWhole(target, bytes, report, links);
}

}  // namespace sigilero
