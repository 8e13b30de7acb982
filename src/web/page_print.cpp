// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/page_print.h"

#include "cipher/cp1252.h"
#include "cipher/text_rules.h"
#include "documents/print_lines.h"

namespace sigilero::web {

std::vector<std::string> DisplayLines(std::string_view text, int columns) {
  // Windows-1252 inside: one character, one byte.
  const std::string cp1252 = Utf8ToCp1252(text);
  const size_t width = columns > 0 ? static_cast<size_t>(columns) : 0;
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= cp1252.size()) {
    const size_t end = cp1252.find_first_of("\r\n", at);
    std::string_view paragraph(cp1252.data() + at,
                               (end == std::string::npos ? cp1252.size() : end) - at);
    bool wrapped = false;
    while (width > 0 && paragraph.size() > width) {
      // A blank that fits, or the one right after the width, stays at the
      // end of its line, as a text area lets it hang.
      const size_t blank = paragraph.find_last_of(' ', width);
      const size_t cut = blank != std::string_view::npos && blank > 0 ? blank + 1 : width;
      lines.push_back(Cp1252ToUtf8(paragraph.substr(0, cut)));
      paragraph.remove_prefix(cut);
      wrapped = true;
    }
    if (!wrapped || !paragraph.empty()) lines.push_back(Cp1252ToUtf8(paragraph));
    if (end == std::string::npos) break;
    at = end + (cp1252.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::string> PrintLines(std::string_view text, int columns) {
  if (Trim(Utf8ToCp1252(text)).empty()) return {};
  std::vector<std::string> shown;
  for (const std::string& line : DisplayLines(text, columns)) shown.push_back(Utf8ToCp1252(line));
  std::vector<std::string> printed = BuildPrintBuffer(shown);
  for (std::string& line : printed) line = Cp1252ToUtf8(line);
  return printed;
}

}  // namespace sigilero::web
