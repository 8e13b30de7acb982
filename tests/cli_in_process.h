// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigilero-cli run inside the test process, with its standard streams
// caught as strings and no environment.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace sigilero::in_process {

struct CliResult {
  int code;
  std::string out;
  std::string err;
};

inline CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int code = cli::Run(args, in, out, err, nullptr);
  return {code, out.str(), err.str()};
}

}  // namespace sigilero::in_process
