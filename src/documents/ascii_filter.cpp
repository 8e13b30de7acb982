// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "documents/ascii_filter.h"

#include "cipher/text_rules.h"

namespace sigilero {
namespace {

// The accented letters the filter keeps, as their plain forms.
char Unaccented(char c) {
  switch (Code(c)) {
    case 225:  // á
      return 'a';
    case 233:  // é
      return 'e';
    case 237:  // í
      return 'i';
    case 243:  // ó
      return 'o';
    case 250:  // ú
      return 'u';
    case 241:  // ñ
      return 'n';
    case 209:  // Ñ
      return 'N';
    case 231:  // ç
      return 'c';
    case 199:  // Ç
      return 'C';
    default:
      return c;
  }
}

}  // namespace

std::string AsciiFilter(std::string_view trimmed_text) {
  std::string filtered;
  filtered.reserve(trimmed_text.size());
  for (const char original : trimmed_text) {
    const char c = Unaccented(original);
    if (Code(c) < 128) filtered.push_back(c);
  }
  return filtered;
}

}  // namespace sigilero
