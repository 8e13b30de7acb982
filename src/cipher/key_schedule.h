// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Key material: the key check and the key schedule that turns a key and a
// clone into the shift stream, a string of decimal digits ended by "*".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sigilero {

// A key is five characters of the key alphabet; a clone, ten digits. Longer
// fields are taken, but only this many of their characters count.
inline constexpr int kKeyLength = 5;
inline constexpr int kCloneLength = 10;

// How many of the first kKeyLength characters of `key` belong to `alphabet`
// (byte equality, so letter case matters). A key passes at kKeyLength. No
// trimming.
int KeyCheck(std::string_view key, std::string_view alphabet);

// What keeps a key from opening the key book, checked in this order: fewer
// than kKeyLength characters, or one of its first kKeyLength not in
// `alphabet`. No trimming.
enum class KeyFault { kNone, kTooShort, kNotInAlphabet };
KeyFault FindKeyFault(std::string_view key, std::string_view alphabet);

// The five characters of n's decimal form that end one before its last
// character; empty when the form has five characters or fewer.
std::string FiveDigitCut(int32_t n);

// The key schedule. Preconditions: KeyCheck(key) == kKeyLength, a clone of
// at least kCloneLength characters. Throws ConversionError where a conversion fails, the first
// failing one naming its text.
std::string ShiftStream(std::string_view key, std::string_view clone, std::string_view alphabet,
                        std::string_view stream_constant);

// The schedule with this build's alphabet and constant.
std::string ShiftStream(std::string_view key, std::string_view clone);

}  // namespace sigilero
