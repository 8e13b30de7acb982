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

// A Windows-1252 letter's capital where the code page has one (a-z, the
// accented small letters, š œ ž ÿ); every other byte as it is.
char Cp1252UpperCase(char c);

// The length of the well-formed UTF-8 sequence that `bytes` (not empty)
// starts with, with its code point in `code_point`; 0 when it starts with
// none. Only the shortest form of a code point counts, and neither
// surrogates nor code points beyond U+10FFFF do. Every UTF-8 reader of the
// program goes by this.
size_t DecodeUtf8Sequence(std::string_view bytes, char32_t& code_point);

// UTF-8 to Windows-1252: one byte for each well-formed sequence, '?' where
// the code page lacks its character, and '?' for each byte that is no part
// of a well-formed sequence (an overlong form, a surrogate, a cut sequence
// or a stray continuation byte), as documents are read.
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
