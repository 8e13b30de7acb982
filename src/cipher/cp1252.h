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

// Windows-1252 to UTF-16 (what a QString holds), written to `out`, which has
// room for text.size() units. With `lf_breaks`, each CR LF pair and each lone
// CR is written as one LF, as a text area that keeps its line breaks as
// paragraphs takes them. Returns the units written. Gives what converting
// through UTF-8 gives, without the UTF-8.
size_t Cp1252ToUtf16(std::string_view text, char16_t* out, bool lf_breaks = false);

// UTF-16 to Windows-1252, as converting through UTF-8 gives it: characters
// the code page lacks become '?', a surrogate pair one '?', and so does each
// surrogate that is no half of a pair. Each `paragraph` unit (unless 0) is
// written as CR LF.
std::string Utf16ToCp1252(std::u16string_view text, char16_t paragraph = 0);

}  // namespace sigilero
