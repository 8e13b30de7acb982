// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text and number that the web page shows and another face shows
// too, by the name the page's script reads it under: the page holds no copy
// of its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sigilero::web {

// Name and UTF-8 text, in a fixed order.
std::vector<std::pair<std::string, std::string>> PageTexts();
// Name and value: the entry fields' longest lengths.
std::vector<std::pair<std::string, int>> PageNumbers();

}  // namespace sigilero::web
