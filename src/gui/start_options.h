// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line of the window program: --help and --version answered
// without opening a window, Qt's own options left to Qt, one file to open
// as Traer opens it ("--" ends the options), anything else refused. Plain
// C++, so that it needs neither Qt nor a display.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sigilero {

// The exit code of a command line that the program does not take.
inline constexpr int kStartUsage = 64;

// What to print instead of opening the window, and where.
struct StartAnswer {
  std::string text;
  int exit_code = 0;
  bool to_standard_error = false;
};

// What the command line asks for: an answer to print instead of the
// window, or the window, with a file to open in it or none.
struct StartRequest {
  std::optional<StartAnswer> answer;
  std::optional<std::string> file;  // as the command line gave it
};

// The request of the command line (argv[1] on), its answers in the
// language of the locale that `env` gives (a variable's value, or
// nullptr).
StartRequest ReadStartOptions(int argc, const char* const* argv,
                              const std::function<const char*(const char*)>& env);

}  // namespace sigilero
