// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Conversion between UTF-8 and the program's Windows-1252 bytes. The five
// codes that Windows-1252 leaves undefined map to the control characters of
// the same value, so every byte survives a round trip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sigilero {

// The Unicode code point that a Windows-1252 byte stands for.
char32_t Cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte for a code point, or '?' when the code page lacks it.
char EncodeCp1252(char32_t code_point);

// UTF-8 to Windows-1252; characters the code page lacks, and malformed
// UTF-8 bytes, become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

std::string Cp1252ToUtf8(std::string_view text);

}  // namespace sigilero
