// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Rules for the program's 8-bit text: trimming, substrings with 1-based
// positions, and the integer conversion the key schedule relies on.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sigilero {

// A byte of text read as its Windows-1252 code, 0 to 255.
inline unsigned Code(char c) { return static_cast<unsigned char>(c); }
inline char FromCode(unsigned code) { return static_cast<char>(static_cast<unsigned char>(code)); }

// Removes every leading and trailing character of code 0 to 32.
std::string_view Trim(std::string_view text);

// The substring of `length` characters starting at 1-based `position`: empty
// when the position is below 1 or past the end, cut short at the end.
std::string_view SubStr(std::string_view text, long long position, long long length);

// Raised when a text does not read as a 32-bit integer; what() is the
// user-visible message "'<text>' is not a valid integer value".
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view text);
};

// Reads a 32-bit signed integer: leading blanks, then either decimal digits
// with at most one sign, or "$", "x", "X", "0x", "0X" and hex digits (no
// sign). Nothing may follow. Throws ConversionError otherwise.
int32_t StrToInt(std::string_view text);

}  // namespace sigilero
