// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "documents/folder_search.h"

#include <filesystem>
#include <system_error>

namespace sigilero {
namespace {

namespace fs = std::filesystem;

// Looks for the working folder beside a starting directory, then beside the entries of a separated
// list, and stops at the first hit. Candidate turns one directory into a resolved path or an empty
// string; SearchWorkingFolder takes empty as a miss and moves on.
std::string Candidate(std::string_view directory, const FolderCheck& usable) {
  std::string dir;
  for (char c : directory) {
    if (c != '"') dir.push_back(c);
  }
  if (dir.empty()) return {};
  const fs::path candidate =
      PathFromUtf8(dir) / ".." / PathFromUtf8(std::string(kWorkingFolderName));
  std::error_code ec;
  if (!fs::exists(candidate, ec)) return {};
  // The check gets the path with its ".." still in it, before resolving.
  if (usable && !usable(Utf8FromPath(candidate))) return {};
  fs::path resolved = fs::weakly_canonical(fs::absolute(candidate, ec), ec);
  if (ec) return {};
  std::string result = Utf8FromPath(resolved);
  while (result.size() > 1 && result.back() == fs::path::preferred_separator) result.pop_back();
  return result;
}

}  // namespace

std::string SearchWorkingFolder(std::string_view current_dir, std::string_view path_list,
                                char separator, const FolderCheck& usable) {
  if (std::string found = Candidate(current_dir, usable); !found.empty()) return found;
  size_t start = 0;
  // With "/a:/b" start goes 0, 3, 6, and 6 > 5 ends the loop; an empty entry is a miss.
  while (start <= path_list.size()) {
    size_t end = path_list.find(separator, start);
    if (end == std::string_view::npos) end = path_list.size();
    if (std::string found = Candidate(path_list.substr(start, end - start), usable);
        !found.empty()) {
      return found;
    }
    start = end + 1;
  }
  return {};
}

}  // namespace sigilero
