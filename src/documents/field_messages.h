// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window and the web page say in and about the key and clone
// fields, written once for both (UTF-8; the leading and trailing blanks are
// part of each message).
#pragma once

#include <string_view>

namespace sigilero::msg {

// A clone field given something other than digits.
inline constexpr std::string_view kDigitsOnly = " Solo caracteres numéricos !!! ";

// The key field after a document was loaded or the text area cleared: a
// key that both passes refuse until five characters are typed.
inline constexpr std::string_view kNoKey = "  ?";

}  // namespace sigilero::msg
