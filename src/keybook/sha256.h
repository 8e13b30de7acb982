// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// SHA-256 (FIPS 180-4), for the check files kept beside the key book: one
// copy for the window, sigilero-cli and the web page.
#pragma once

#include <string>
#include <string_view>

namespace sigilero {

// The digest of `bytes` as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace sigilero
