// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/working_folder_path.h"

#include <filesystem>
#include <system_error>

#include "cipher/program_defaults.h"
#include "documents/folder_search.h"

namespace sigilero {
namespace {

namespace fs = std::filesystem;

constexpr char kSeparator = static_cast<char>(fs::path::preferred_separator);

// Sigilo_R in the user's documents folder, unless something that is not the
// user's own folder stands there: that is passed over as any other, and
// then there is no working folder.
std::string FallbackFolder(const sys::PrivateGroupCheck& private_group) {
  const std::string documents = sys::DocumentsFolder();
  if (documents.empty()) return {};
  const std::string folder = Utf8FromPath(
      (PathFromUtf8(documents) / PathFromUtf8(std::string(kWorkingFolderName))).lexically_normal());
  std::error_code error;
  const fs::file_type type = fs::symlink_status(PathFromUtf8(folder), error).type();
  if (type != fs::file_type::not_found && type != fs::file_type::none &&
      !sys::IsOwnFolder(folder, private_group)) {
    return {};
  }
  return folder;
}

}  // namespace

std::string FindWorkingFolderPath(const sys::PrivateGroupCheck& private_group) {
  const char* path_list = sys::Environment("PATH");
  const std::string found =
      SearchWorkingFolder(sys::CurrentFolder(), path_list != nullptr ? path_list : "",
                          sys::PathListSeparator(), [&private_group](const std::string& candidate) {
                            return sys::IsOwnFolder(candidate, private_group);
                          });
  if (!found.empty()) return found;
  // Nothing beside us: keep the documents and the key book in the user's
  // documents folder rather than in the root of the file system.
  return FallbackFolder(private_group);
}

std::string BookFileIn(const std::string& working_folder) {
  if (working_folder.empty()) return {};  // never the root folder's
  return working_folder + kSeparator + std::string(kBookFileName);
}

}  // namespace sigilero
