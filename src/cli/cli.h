// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigilero-cli: the encipher and decipher passes, and the key book's
// commands (list, find, new, add, remove), for scripts and pipes.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "base/program_facts.h"

namespace sigilero::cli {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kRefused = 1;
inline constexpr int kConversionError = 2;
inline constexpr int kUsage = 64;
inline constexpr int kDamaged = 65;
inline constexpr int kUnreadable = 66;
inline constexpr int kInternalError = 70;
inline constexpr int kNoMemory = 71;
inline constexpr int kCannotWrite = 74;  // also: the key book could not be saved
inline constexpr int kBookInUse = 75;    // a window or another run holds the key book

// Looks up an environment variable: its value, or nullptr when it is unset.
using EnvLookup = const char* (*)(const char*);

// The program's settings that the command line falls back on
// (Windows-1252 text), and where the window keeps its key book.
struct Defaults {
  std::string clone{kDefaultClone};    // the default clone
  std::string book_clone{kBookClone};  // the key-book file's clone
  // The key-book file in the window's working folder; empty: none known.
  std::function<std::string()> book_file;
};

// Runs the command line `args` (without the program name) and returns the
// exit code. Standard input, output and error are passed in so that tests
// can run it in-process. No exception leaves it.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, EnvLookup env, const Defaults& defaults = {});

// The program: runs its command line on the process's own standard
// descriptors and environment, with the settings that `load_defaults` reads
// (called inside, so that a failure there is reported like any other). No
// exception leaves it.
int RunProcess(int argc, const char* const* argv, const std::function<Defaults()>& load_defaults);

}  // namespace sigilero::cli
