// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The check file kept beside a key-book file: NAME.sha256, the SHA-256 of
// the file's bytes, so that a book damaged on the disk or changed by another
// program is told apart from a wrong access key. Correspondents' programs
// ignore it, and a book without one opens as it always did. What it holds
// and how it is read, for every face: the window and sigilero-cli find it
// beside the book on the disk, the web page gets it chosen or dropped with
// its book and downloads it beside the book it saves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sigilero {

// The check file's name (or path) for the file `file`.
std::string CheckFilePath(const std::string& file);

// What a check file holds for `bytes`: the digest in lower-case
// hexadecimal and a line break. (sha256sum would add the file's name,
// which would be wrong as soon as the versions move up.)
std::string CheckFileContent(std::string_view bytes);

// The digest a check file's bytes hold, in lower case: 64 hexadecimal
// digits of either case, alone (with or without a line break) or as the
// start of a sha256sum line; nothing for anything else.
std::optional<std::string> HeldDigest(std::string_view check_bytes);

enum class BookCheck {
  kNoCheck,  // no check file: the book is taken as it always was
  kMatches,  // the bytes are those the program wrote
  kDiffers,  // damaged on the disk, or changed by another program
};

// A book file's `bytes` against the bytes of its check file, or none. A
// check file that holds no digest tells nothing sound: it differs.
BookCheck CheckAgainst(std::string_view bytes, std::optional<std::string_view> check_bytes);

}  // namespace sigilero
