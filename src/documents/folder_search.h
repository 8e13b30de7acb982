// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Finds the working folder "Sigilo_R" next to the current directory, or next
// to one of the directories of PATH.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace sigilero {

// A path from its UTF-8 text, and back: paths are UTF-8 on every system (a
// plain std::string would be read in Windows's ANSI code page).
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

// The name searched for: the folder Sigilo_R beside a directory.
inline constexpr std::string_view kWorkingFolderName = "Sigilo_R";

// Whether a candidate "DIR/../Sigilo_R" that exists may be taken.
using FolderCheck = std::function<bool(const std::string& candidate)>;

// Tries `current_dir`, then each entry of `path_list` (separated by
// `separator`, double quotes ignored): the first one under which
// "../Sigilo_R" exists, and passes `usable` when one is given, gives its
// full, resolved path without a trailing separator. Empty when none does.
std::string SearchWorkingFolder(std::string_view current_dir, std::string_view path_list,
                                char separator = ':', const FolderCheck& usable = {});

}  // namespace sigilero
