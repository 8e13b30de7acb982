// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts as documents have them, for the tests and fuzz targets that hold the
// passes' fast paths to their plain twins: Spanish words (Windows-1252) with
// a line break every few characters, in one style or all of them mixed (CR
// LF, LF only, CR only, LF CR, blank lines), tabs and "|".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sigilero::test_inputs {

// The line breaks that documents from other programs hold.
inline const std::vector<std::string_view> kLineBreaks = {"\r\n", "\n",       "\r",
                                                          "\n\r", "\r\n\r\n", "\r\r\n"};

inline const std::vector<std::string_view> kDocumentWords = {"hola",
                                                             "que",
                                                             "tal",
                                                             "estas",
                                                             "hoy",
                                                             "amigo",
                                                             "mio",
                                                             "de",
                                                             "mi",
                                                             "vida",
                                                             "a",
                                                             "aaaaaaaaaa",
                                                             "9.30",
                                                             "|",
                                                             "\t",
                                                             "ma\xf1"
                                                             "ana",
                                                             "estaci\xf3n",  // mañana, estación
                                                             "\xbfqui\xe9n?",
                                                             "\xa1s\xed!",
                                                             "\xa1"
                                                             "ah\xed!"};  // ¿quién? ¡sí! ¡ahí!

// A document of exactly `length` bytes; `rng` is any random engine.
template <typename Rng>
std::string DocumentText(Rng& rng, size_t length) {
  const size_t style = rng() % (kLineBreaks.size() + 1);  // the last: mixed
  const size_t every = 1 + rng() % 24;
  std::string text;
  size_t since_break = 0;
  while (text.size() < length) {
    text += kDocumentWords[rng() % kDocumentWords.size()];
    text += rng() % 7 == 0 ? "\t" : " ";
    since_break += 6;
    if (since_break >= every) {
      const std::string_view line_break =
          kLineBreaks[style < kLineBreaks.size() ? style : rng() % kLineBreaks.size()];
      text += line_break;
      if (rng() % 5 == 0) text += line_break;  // a blank line
      since_break = 0;
    }
  }
  text.resize(length);
  return text;
}

}  // namespace sigilero::test_inputs
