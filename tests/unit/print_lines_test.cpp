// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/print_lines.h"

namespace sigilero {
namespace {

const std::string kMargin(12, ' ');

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("linea " + std::to_string(i));
  return lines;
}

// The printed lines expected for `display`: the top margin, the margin in
// front of each line, and the break block before the line numbered 59.
std::vector<std::string> Expected(const std::vector<std::string>& display) {
  std::vector<std::string> lines(9);
  for (size_t i = 0; i < display.size(); ++i) {
    if (i == 59) lines.insert(lines.end(), 4, "");
    lines.push_back(kMargin + display[i]);
  }
  return lines;
}

TEST(PrintBufferTest, OneLineAndAnEmptyLine) {
  std::vector<std::string> expected(9);
  expected.push_back(kMargin + "Hola");
  expected.push_back(kMargin);
  EXPECT_EQ(BuildPrintBuffer({"Hola", ""}), expected);
  EXPECT_EQ(BuildPrintBuffer({}), std::vector<std::string>(9));
}

TEST(PrintBufferTest, FourEmptyLinesBeforeTheSixtiethLineOnly) {
  const std::vector<std::string> fifty_nine = BuildPrintBuffer(Numbered(59));
  EXPECT_EQ(fifty_nine.size(), 9u + 59u);
  EXPECT_EQ(fifty_nine, Expected(Numbered(59)));

  const std::vector<std::string> sixty = BuildPrintBuffer(Numbered(60));
  ASSERT_EQ(sixty.size(), 9u + 4u + 60u);
  EXPECT_EQ(sixty[9 + 58], kMargin + "linea 58");
  for (size_t i = 9 + 59; i < 9 + 63; ++i) EXPECT_EQ(sixty[i], "");
  EXPECT_EQ(sixty[9 + 63], kMargin + "linea 59");

  const std::vector<std::string> long_text = BuildPrintBuffer(Numbered(130));
  EXPECT_EQ(long_text.size(), 9u + 4u + 130u);  // no second block at 119
  EXPECT_EQ(long_text, Expected(Numbered(130)));
}

}  // namespace
}  // namespace sigilero
