// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The steps that the whole-file writes, the key book's lock and its
// earlier versions are made of, over the file-system seam: failures in
// Spanish words of our own, temporary files that clean up after
// themselves, the sync of a folder, the links at a file's name. Paths are
// UTF-8. No Qt: sigilero-cli writes the key book through them. Inside base/
// only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/system.h"

namespace sigilero::file_steps {

inline constexpr char kOpenFailed[] = "No se puede abrir el archivo";
inline constexpr char kReadFailed[] = "No se puede leer el archivo";
inline constexpr char kCreateFailed[] = "No se puede crear el archivo";
inline constexpr char kWriteFailed[] = "No se puede escribir el archivo";

enum class Direction { kReading, kWriting };

// The cause of a failed call, in words of our own (the system's texts are
// English on most desktops).
std::string Reason(int error, Direction direction);

// What a failure says: "No se puede ..." and the file as the caller named it.
struct Report {
  const char* what;
  std::string path;
  Direction direction = Direction::kWriting;
};

[[noreturn]] void Fail(const Report& report, const std::string& reason);
[[noreturn]] void Fail(const Report& report, int error);

// "No se lee «PATH»: es un enlace simbólico de otro usuario." (or "No se
// escribe"), thrown.
[[noreturn]] void FailForeignLink(const std::string& link, Direction direction);

// What stands at a name where a regular file is wanted.
std::string NotAFile(const fs::Status& status);

// The largest document or key-book file the program opens: a text the
// windows hold several times over (its bytes, the text area's characters or
// the lists' lines, their layout).
inline constexpr std::uint64_t kLargestFile = std::uint64_t{256} << 20;

// A document or book that is no regular file (a pipe, a device), refused at
// once rather than waited on; one larger than kLargestFile, refused before
// it is read. Both throw std::runtime_error.
[[noreturn]] void FailNotARegularFile(const std::string& path);
[[noreturn]] void FailTooLarge(const std::string& path);

std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// Which symbolic links a file's name may be followed through.
enum class Links {
  kAny,      // a document the user named: every link, as editors do
  kOwnOnly,  // a private file: the user's own links only
};

// The file a write replaces or a read reads: `path`, or the end of its
// symbolic links.
struct Target {
  std::string path;
  std::optional<fs::Status> info;  // when it exists
};

// Throws for another user's link on the way to a private file.
Target Resolve(const std::string& path, Links links, Direction direction);

// A name for a temporary file beside `final_path`: NAME.sigilero-XXXXXX.
std::string TempName(const std::string& final_path);

// A temporary file beside its final name, removed unless it was committed
// or released.
class TempFile {
 public:
  TempFile(const std::string& final_path, Report report,
           fs::Access access = fs::Access::kOwnerOnly);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  void SetPermissions(unsigned permissions);

  // Writes the whole content and syncs it to the disk.
  void Write(std::string_view bytes);

  void Commit(const std::string& final_path);

  // Keeps the written file under its temporary name, for the caller to
  // rename or remove.
  std::string Release();

  const std::string& path() const { return path_; }

 private:
  Report report_;
  fs::File file_;
  std::string path_;
};

// After a rename, so that a power cut keeps either the old or the new file.
void SyncFolder(const std::string& folder, const Report& report, int injected = 0);

// Removes the temporary files of writes of `name` that were killed before
// their rename: regular files of the user with our temporary names.
void RemoveLeftovers(const std::string& folder, const std::string& name);

// Refuses to replace a folder, or a file the user may not write even where
// the folder would let a rename replace it.
void CheckReplaceable(const Target& target, const Report& report);

// The bytes of the regular file at `path`, not through a link; nothing when
// it cannot be read.
std::optional<std::string> RegularFileBytes(const std::string& path);

// Whether two names hold the same content: one file under two names, or
// two equal regular files.
bool SameContent(const std::string& a, const std::string& b);

// Writes `bytes` whole over the regular file `target` resolved (or where
// it is missing), through a temporary file beside it synced and renamed,
// the folder synced after: a private file owner only, a document keeping
// an existing file's permission bits (a new one gets the umask's).
// Leftovers of killed writes of the same file go. Throws
// std::runtime_error with `report`.
void ReplaceWhole(const Target& target, std::string_view bytes, const Report& report, Links links);

// ReplaceWhole for a private file at `path`.
void ReplacePrivateFile(const std::string& path, std::string_view bytes);

}  // namespace sigilero::file_steps
