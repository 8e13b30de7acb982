// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A QString from the UTF-8 text of a string_view (the program's constants).
#pragma once

#include <QString>
#include <string_view>

namespace sigilero {

inline QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

}  // namespace sigilero
