// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's print: the text area's text as the lines it shows, then
// the window's print buffer of those lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sigilero::web {

// The lines of `text` (UTF-8, any line breaks) as a text area `columns`
// characters wide shows them: a line longer than that breaks after its
// last blank that fits, or at `columns` when it has none; a final empty line
// (after a closing line break) is not one. `columns` below 1 wraps nothing.
std::vector<std::string> DisplayLines(std::string_view text, int columns);

// The printed lines (UTF-8) of `text`, shown `columns` wide: the window's
// print buffer, with its margin and blocks of empty lines; empty when the
// text holds only blanks and control characters.
std::vector<std::string> PrintLines(std::string_view text, int columns);

}  // namespace sigilero::web
