// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The check files on the disk, beside the key book and each of its earlier
// versions (what one holds: keybook/check_file.h). No Qt: sigilero-cli's
// library checks books too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keybook/check_file.h"

namespace sigilero {

// The earlier version `number` (1 the newest) of the book at `book`:
// NAME.number.EXT beside it.
std::string VersionFilePath(const std::string& book, int number);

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
