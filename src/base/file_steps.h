// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The steps that the whole-file writes and the book's earlier versions are
// made of: failures in Spanish words of our own, descriptors and temporary
// files that clean up after themselves, the sync of a folder, the links at
// a file's name. Inside base/ only.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/file_io.h"

namespace sigilero::file_steps {

inline constexpr char kOpenFailed[] = "No se puede abrir el archivo";
inline constexpr char kReadFailed[] = "No se puede leer el archivo";
inline constexpr char kCreateFailed[] = "No se puede crear el archivo";
inline constexpr char kWriteFailed[] = "No se puede escribir el archivo";

enum class Direction { kReading, kWriting };

// The cause of a failed call, in words of our own (the system's texts are
// English on most desktops).
QString Reason(int error, Direction direction);

// What a failure says: "No se puede ..." and the file as the caller named it.
struct Report {
  const char* what;
  QString path;
  Direction direction = Direction::kWriting;
};

[[noreturn]] void Fail(const Report& report, const QString& reason);
[[noreturn]] void Fail(const Report& report, int error);

// What stands at a name where a regular file is wanted.
QString NotAFile(mode_t mode);

QByteArray Native(const QString& path);
QString FolderOf(const QString& path);
QString NameOf(const QString& path);

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  // Closes now; some file systems report a failed write only here.
  int Close() {
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

void WriteAll(int fd, std::string_view bytes, const Report& report);

// The file a write replaces: `path`, or the end of its symbolic links.
struct Target {
  QString path;
  std::optional<struct stat> info;  // when it exists
};

// Throws for another user's link on the way to a private file.
Target Resolve(const QString& path, FileKind kind, Direction direction);

// A name for a temporary file beside `final_path`: NAME.sigilero-XXXXXX.
QString TempName(const QString& final_path);

// A temporary file beside its final name, removed unless it was committed.
class TempFile {
 public:
  TempFile(const QString& final_path, mode_t mode, Report report);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // The mode whatever the umask.
  void SetMode(mode_t mode);

  // Writes the whole content and syncs it to the disk.
  void Write(std::string_view bytes);

  void Commit(const QString& final_path);

  // Keeps the written file under its temporary name, for the caller to
  // rename or remove.
  QString Release() { return std::exchange(path_, QString()); }

 private:
  Report report_;
  int fd_ = -1;
  QString path_;
};

// After a rename, so that a power cut keeps either the old or the new file.
void SyncFolder(const QString& folder, const Report& report, int injected = 0);

// Removes the temporary files of writes of `name` that were killed before
// their rename: regular files of the user with our temporary names.
void RemoveLeftovers(const QString& folder, const QString& name);

// Refuses to replace a folder, or a file the user may not write even where
// the folder would let a rename replace it.
void CheckReplaceable(const Target& target, const Report& report);

// The bytes of the regular file at `path`, not through a link; nothing when
// it cannot be read.
std::optional<std::string> RegularFileBytes(const QString& path);

// Whether two names hold the same content: one file under two names, or
// two equal regular files.
bool SameContent(const QString& a, const QString& b);

}  // namespace sigilero::file_steps
