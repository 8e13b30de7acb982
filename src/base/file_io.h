// Reading and writing whole files. A write goes to a temporary file beside
// the target, is synced to the disk and renamed over the target, and the
// folder is synced after the rename: a crash, a full disk or a power cut
// leaves the previous file or the new one, never half a file.
// Failures throw std::runtime_error with a Spanish message naming the file
// and the cause.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace sigilero {

// Who chose a file's name, which decides how the write treats it.
enum class FileKind {
  // A name the user chose (documents): symbolic links are followed, as
  // editors do, and an existing file keeps its permissions.
  kDocument,
  // A fixed name of the program's own (the backup, the key book and its
  // earlier versions): created readable and writable by its owner alone,
  // and never written through a symbolic link that another user owns (one
  // planted in a folder that others can write). The user's own links are
  // followed.
  kPrivate,
};

std::string ReadWholeFile(const QString& path);

// Temporary files left by a write that was killed are removed by the next
// write of the same file.
void WriteWholeFile(const QString& path, std::string_view bytes,
                    FileKind kind = FileKind::kDocument);

// Keeps the present content of `path` (a file of FileKind::kPrivate, read
// through the user's own links) as NAME.1.EXT beside it, the earlier copies
// moving up to NAME.`count`.EXT and the oldest dropped; every copy owner
// only. Nothing happens when `path` is not a file. When it throws, `path`
// is as it was and no copy is lost.
void KeepEarlierVersions(const QString& path, int count);

}  // namespace sigilero
