// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Facts that the window and sigilero-cli must agree on: the settings' keys
// and defaults and the names of the program's files. Plain constants, so
// that the Qt-free command-line library can use them too.
#pragma once

#include <string_view>

namespace sigilero {

// The settings file: ~/.config/<organisation>/<application>.conf.
inline constexpr std::string_view kOrganizationName = "Sigilero";
inline constexpr std::string_view kApplicationName = "Sigilero";

// Keys of the four settings and their defaults.
inline constexpr std::string_view kDefaultCloneKey = "defaultClone";
inline constexpr std::string_view kDefaultClone = "6038172945";
inline constexpr std::string_view kBookCloneKey = "bookClone";
inline constexpr std::string_view kBookClone = "5172093846";
inline constexpr std::string_view kDefaultAccessKeyKey = "defaultAccessKey";
inline constexpr std::string_view kDefaultAccessKey = "47213";
inline constexpr std::string_view kMakerUrlKey = "makerUrl";  // default: the build's

// The key-book file in the working folder.
inline constexpr std::string_view kBookFileName = "Safety_Copy.txt";
// Earlier versions of it kept beside it: Safety_Copy.1.txt (the newest) to
// Safety_Copy.5.txt.
inline constexpr int kBookVersionsKept = 5;
// In the process's current directory.
inline constexpr std::string_view kBackupFileName = "Copy_S-y.txt";
inline constexpr std::string_view kInfoFileName = "INFO_S-R.txt";

// What the key-book window shows, and sigilero-cli prints, when the book
// does not open with the access key.
inline constexpr std::string_view kWrongAccessKey = "_Clave Incorrecta !!!";

}  // namespace sigilero
