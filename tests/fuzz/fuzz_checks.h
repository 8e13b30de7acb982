// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the fuzz targets share: the check that stops a run, and the reference
// trimming (codes up to 32 count as blank), written apart from the core's.
#pragma once

#include <string>
#include <string_view>

namespace sigilero::fuzz {

// Stops the run where a promise is broken, so that libFuzzer keeps the input.
inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

inline std::string Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace sigilero::fuzz
