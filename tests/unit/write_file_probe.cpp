// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves one file as the program saves a document or its private files, for
// the tests that watch the system calls of a save from outside.
//
//   write_file_probe PATH TEXT [private]
#include <cstdio>
#include <exception>
#include <string_view>

#include "base/file_io.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: write_file_probe PATH TEXT [private]\n", stderr);
    return 64;
  }
  const bool private_file = argc > 3 && std::string_view(argv[3]) == "private";
  try {
    sigilero::WriteWholeFile(
        QString::fromLocal8Bit(argv[1]), argv[2],
        private_file ? sigilero::FileKind::kPrivate : sigilero::FileKind::kDocument);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
