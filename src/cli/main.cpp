// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <string>
#include <string_view>
#include <vector>

#include "base/program_facts.h"
#include "base/system.h"
#include "base/working_folder_path.h"
#include "cipher/cp1252.h"
#include "cli/cli.h"

namespace {

// A setting as the window stores it, in Windows-1252.
std::string Setting(std::string_view key, std::string_view fallback) {
  return sigilero::Utf8ToCp1252(sigilero::sys::ReadSetting(key).value_or(std::string(fallback)));
}

// What the window's settings hold, and where the window keeps its key book,
// so that the command line reads what the window writes.
sigilero::cli::Defaults LoadDefaults() {
  sigilero::cli::Defaults defaults;
  defaults.clone = Setting(sigilero::kDefaultCloneKey, sigilero::kDefaultClone);
  defaults.book_clone = Setting(sigilero::kBookCloneKey, sigilero::kBookClone);
  // Empty when there is no working folder of the user's own.
  defaults.book_file = [] { return sigilero::BookFileIn(sigilero::FindWorkingFolderPath()); };
  return defaults;
}

}  // namespace

int main(int argc, char** argv) {
  sigilero::sys::PrepareStandardStreams();
  const std::vector<std::string> args = sigilero::sys::Arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& arg : args) pointers.push_back(arg.c_str());
  return sigilero::cli::RunProcess(static_cast<int>(pointers.size()), pointers.data(),
                                   LoadDefaults);
}
