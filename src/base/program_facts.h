// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Facts that the window and sigilero-cli must agree on: the settings' keys
// and the names of the program's files. Plain constants, so that the Qt-free
// command-line library can use them too. The defaults, the key-book file's
// name and the access key's verdict are the web page's too: they live in
// the core.
#pragma once

#include <string_view>

#include "cipher/program_defaults.h"
#include "keybook/book_messages.h"

namespace sigilero {

// The settings file: ~/.config/<organisation>/<application>.conf.
inline constexpr std::string_view kOrganizationName = "Sigilero";
inline constexpr std::string_view kApplicationName = "Sigilero";

// Keys of the four settings (the defaults: kDefaultClone, kBookClone and
// kDefaultAccessKey).
inline constexpr std::string_view kDefaultCloneKey = "defaultClone";
inline constexpr std::string_view kBookCloneKey = "bookClone";
inline constexpr std::string_view kDefaultAccessKeyKey = "defaultAccessKey";
inline constexpr std::string_view kMakerUrlKey = "makerUrl";  // default: the build's

// Earlier versions of the key-book file (kBookFileName) kept beside it:
// Safety_Copy.1.txt (the newest) to Safety_Copy.5.txt.
inline constexpr int kBookVersionsKept = 5;
// In the process's current directory.
inline constexpr std::string_view kBackupFileName = "Copy_S-y.txt";
inline constexpr std::string_view kInfoFileName = "INFO_S-R.txt";

}  // namespace sigilero
