// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The print buffer: the text area's lines with the page margins the printed
// copy has.
#pragma once

#include <string>
#include <vector>

namespace sigilero {

// Builds the printed lines from the lines as the text area displays them
// (long lines already wrapped by the caller): nine empty lines on top, every
// line behind a left margin of twelve blanks, and four empty lines before the
// sixtieth line (only there, not again further on).
std::vector<std::string> BuildPrintBuffer(const std::vector<std::string>& display_lines);

}  // namespace sigilero
