// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves one file as the program saves a document or its private files, or
// as it saves the key book with its earlier versions, for the tests that
// watch or fail the system calls of a save from outside.
//
//   write_file_probe PATH TEXT [private|versions]
#include <cstdio>
#include <exception>
#include <string_view>

#include "base/book_versions.h"
#include "base/file_io.h"
#include "base/program_facts.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: write_file_probe PATH TEXT [private|versions]\n", stderr);
    return 64;
  }
  const bool private_file = argc > 3 && std::string_view(argv[3]) == "private";
  const bool versions = argc > 3 && std::string_view(argv[3]) == "versions";
  try {
    if (versions) {
      sigilero::WriteKeepingVersions(argv[1], argv[2], sigilero::kBookVersionsKept);
      return 0;
    }
    sigilero::WriteWholeFile(
        QString::fromLocal8Bit(argv[1]), argv[2],
        private_file ? sigilero::FileKind::kPrivate : sigilero::FileKind::kDocument);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
