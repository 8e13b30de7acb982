// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The working folder that holds the documents and the key book, and the
// key book's path in it: one rule for the window and sigilero-cli, on
// Linux and on Windows. UTF-8 paths, no Qt (working_folder.h gives the
// window the same as QString).
#pragma once

#include <string>

#include "base/system.h"

namespace sigilero {

// "../Sigilo_R" from the current folder, then from each folder of PATH,
// taking only a folder of the user's own (sys::IsOwnFolder, asking
// `private_group` about a group that may write it); when there is none,
// Sigilo_R in the user's documents folder, unless what stands there is not
// the user's own folder either: then empty. No trailing separator. The
// fallback is not created here.
std::string FindWorkingFolderPath(
    const sys::PrivateGroupCheck& private_group = sys::IsUsersPrivateGroup);

// The key-book file in `working_folder`; empty when there is no working
// folder (the key book is then kept nowhere, never in the root folder).
std::string BookFileIn(const std::string& working_folder);

}  // namespace sigilero
