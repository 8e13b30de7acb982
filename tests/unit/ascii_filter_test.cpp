// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>

#include "cipher/cp1252.h"
#include "documents/ascii_filter.h"

namespace sigilero {
namespace {

std::string W(const char* utf8) { return Utf8ToCp1252(utf8); }

TEST(AsciiFilterTest, ReplacesAccentsAndDropsTheRest) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Canción", "Cancion"},
      {"Ñandú", "Nandu"},
      {"áéíóú ñÑ çÇ", "aeiou nN cC"},
      {"ÁRBOL", "RBOL"},  // capital vowels are not in the table
      {"¿¡", ""},
      {"pingüino º ª € x\u00a0y", "pingino    xy"},
      {"uno\tdos\r\ntres", "uno\tdos\r\ntres"},
      {"", ""},
  };
  for (const auto& [input, expected] : cases) {
    const std::string once = AsciiFilter(W(input));
    EXPECT_EQ(once, expected) << input;
    EXPECT_EQ(AsciiFilter(once), once) << input;
  }
}

TEST(AsciiFilterTest, EveryCodeAbove127IsDroppedUnlessInTheTable) {
  std::string all;
  for (unsigned c = 128; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(AsciiFilter(all), "CNaceinou");  // in code order: Ç Ñ á ç é í ñ ó ú
  std::string low;
  for (unsigned c = 0; c < 128; ++c) low.push_back(static_cast<char>(c));
  EXPECT_EQ(AsciiFilter(low), low);
}

}  // namespace
}  // namespace sigilero
