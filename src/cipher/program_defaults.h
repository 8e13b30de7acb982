// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's defaults and the key-book file's name, which the windows,
// sigilero-cli and the web page all show: written once here, in the core,
// where every face can reach them.
#pragma once

#include <string_view>

namespace sigilero {

// The clone field's default and the book clone, both ten digits.
inline constexpr std::string_view kDefaultClone = "6038172945";
inline constexpr std::string_view kBookClone = "5172093846";
// The access field's default.
inline constexpr std::string_view kDefaultAccessKey = "47213";

// The key-book file, in the working folder or as the page downloads it.
inline constexpr std::string_view kBookFileName = "Safety_Copy.txt";

}  // namespace sigilero
