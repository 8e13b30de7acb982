// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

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

// Reads the whole file. A file of FileKind::kPrivate is read only when it
// is a regular file (a pipe or a device at its name fails at once instead
// of blocking) and never through a symbolic link that another user owns.
std::string ReadWholeFile(const QString& path, FileKind kind = FileKind::kDocument);

// Reads a file of FileKind::kPrivate as ReadWholeFile does; `reached`, when
// given, receives the file read, at the end of the user's own links.
std::string ReadWholePrivateFile(const QString& path, QString* reached = nullptr);

// Opens a file of FileKind::kPrivate with open(2)'s `flags` (created owner
// only with O_CREAT), through the user's own links only, without blocking,
// and only when it is a regular file. Returns the descriptor, or -1 with
// errno set when open(2) fails; throws std::runtime_error (a Spanish
// message) for another user's link or something other than a regular file.
// `resolved`, when given, receives the name opened at the end of the links.
int OpenPrivateFile(const QString& path, int flags, QString* resolved = nullptr);

// Temporary files left by a write that was killed are removed by the next
// write of the same file.
void WriteWholeFile(const QString& path, std::string_view bytes,
                    FileKind kind = FileKind::kDocument);

}  // namespace sigilero
