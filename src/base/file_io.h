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

// Reads the whole file, only when it is a regular file: a pipe or a device
// at its name fails at once instead of blocking ("No es un archivo normal:
// «PATH»." for a document), and a document larger than the program holds
// (256 MiB) fails before it is read ("El archivo es demasiado grande para
// abrirlo: «PATH»."). A file of FileKind::kPrivate is never read through a
// symbolic link that another user owns.
std::string ReadWholeFile(const QString& path, FileKind kind = FileKind::kDocument);

// Reads a file of FileKind::kPrivate as ReadWholeFile does; `reached`, when
// given, receives the file read, at the end of the user's own links.
std::string ReadWholePrivateFile(const QString& path, QString* reached = nullptr);

// Temporary files left by a write that was killed are removed by the next
// write of the same file. Only a regular file is replaced: a pipe or a
// device at the name fails at once ("No es un archivo normal: «PATH».").
void WriteWholeFile(const QString& path, std::string_view bytes,
                    FileKind kind = FileKind::kDocument);

}  // namespace sigilero
