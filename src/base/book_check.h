// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The check file kept beside the key book and each of its earlier versions:
// NAME.sha256, the SHA-256 of the file's bytes, so that a book damaged on
// the disk or changed by another program is told apart from a wrong access
// key. Correspondents' programs ignore it, and a book without one opens as
// it always did. No Qt: sigilero-cli's library checks books too.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sigilero {

// The check file of `file`.
std::string CheckFilePath(const std::string& file);

// What a check file holds for `bytes`: the digest in lower-case
// hexadecimal and a line break. (sha256sum would add the file's name,
// which would be wrong as soon as the versions move up.)
std::string CheckFileContent(std::string_view bytes);

// The digest a check file's bytes hold, in lower case: 64 hexadecimal
// digits of either case, alone (with or without a line break) or as the
// start of a sha256sum line; nothing for anything else.
std::optional<std::string> HeldDigest(std::string_view check_bytes);

// The earlier version `number` (1 the newest) of the book at `book`:
// NAME.number.EXT beside it.
std::string VersionFilePath(const std::string& book, int number);

enum class BookCheck {
  kNoCheck,  // no check file: the book is taken as it always was
  kMatches,  // the bytes are those the program wrote
  kDiffers,  // damaged on the disk, or changed by another program
};

// Checks the `bytes` read from `file` against its check file. A save moves
// the check files with the versions, so a save cut short can leave a check
// file one name away from its file: bytes whose digest one of `family`'s
// check files holds were written by the program, and match too.
BookCheck CheckBookBytes(const std::string& file, std::string_view bytes,
                         const std::vector<std::string>& family = {});

// The check files of the book named `book` and of its `versions` earlier
// versions. The versions and their check files are beside the name; the
// book's own check file is beside the file itself, `reached` at the end of
// the user's own links (the name itself when it is no link).
std::vector<std::string> BookCheckFamily(const std::string& book, int versions,
                                         const std::string& reached = {});

}  // namespace sigilero
