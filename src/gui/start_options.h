// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two options the program answers without opening a window: --help and
// --version. Plain C++, so that they need neither Qt nor a display.
#pragma once

#include <optional>
#include <string>

namespace sigilero {

// What to print for the command line (argv[1] on), or nullopt to start the
// window. Anything else on the command line is left to Qt.
std::optional<std::string> StartOptionAnswer(int argc, const char* const* argv);

}  // namespace sigilero
