// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The programs' own command-line texts (sigilero-cli's messages and help,
// the window program's --help) in the language the user asks for: each text
// is written in English and Spanish side by side and built into the
// program, so that no catalogue has to be found at run time (a static
// Windows build carries its Spanish too). Plain C++, no Qt.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sigilero {

enum class Language { kEnglish, kSpanish };

namespace detail {

consteval int CountPlaceholders(std::string_view text) {
  int count = 0;
  for (size_t at = text.find("%s"); at != std::string_view::npos; at = text.find("%s", at + 2)) {
    ++count;
  }
  return count;
}

}  // namespace detail

// One text in both languages. Its "%s" stand for the arguments of Format, in
// order; both languages must have as many, which the compiler checks, so a
// text cannot be built that loses an argument in one language.
struct LocalText {
  std::string_view english;
  std::string_view spanish;

  consteval LocalText(std::string_view english_text, std::string_view spanish_text)
      : english(english_text), spanish(spanish_text) {
    if (english.empty() || spanish.empty()) throw "a command-line text needs both languages";
    if (detail::CountPlaceholders(english) != detail::CountPlaceholders(spanish)) {
      throw "both languages of a command-line text take the same arguments";
    }
  }
};

// Looks up an environment variable: its value, or nullptr when it is unset.
using VariableLookup = std::function<const char*(const char*)>;

// The language the user asks for: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides (Spanish when it starts with "es", else
// English); when none is set, on Windows the user's display language
// decides, elsewhere it is English.
Language UserLanguage(const VariableLookup& lookup);

// `text` in `language`.
std::string_view In(Language language, const LocalText& text);

// `text` in `language` with its "%s" replaced by `arguments`, in order.
std::string Format(Language language, const LocalText& text,
                   std::initializer_list<std::string_view> arguments);

}  // namespace sigilero
