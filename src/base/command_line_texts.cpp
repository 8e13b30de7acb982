// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/command_line_texts.h"

#include "base/system.h"

namespace sigilero {
namespace {

// The display language of the Windows user, where the locale variables
// are not set (as they usually are not there).
Language SystemLanguage() {
  return sys::DisplayLanguageIsSpanish() ? Language::kSpanish : Language::kEnglish;
}

}  // namespace

// The first variable with a value decides alone, whatever it names: LC_ALL=C with LANG=es_ES.UTF-8
// gives English. An empty one counts as unset.
Language UserLanguage(const VariableLookup& lookup) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup ? lookup(variable) : nullptr;
    if (value == nullptr || *value == '\0') continue;
    return std::string_view(value).starts_with("es") ? Language::kSpanish : Language::kEnglish;
  }
  return SystemLanguage();
}

std::string_view In(Language language, const LocalText& text) {
  return language == Language::kSpanish ? text.spanish : text.english;
}

// Each "%s" takes the next argument. Missing arguments leave a gap and surplus ones are ignored:
// "a %s b %s" with only "x" gives "a x b ".
std::string Format(Language language, const LocalText& text,
                   std::initializer_list<std::string_view> arguments) {
  const std::string_view pattern = In(language, text);
  std::string result;
  result.reserve(pattern.size());
  const std::string_view* argument = arguments.begin();
  size_t from = 0;
  for (size_t at = pattern.find("%s"); at != std::string_view::npos;
       at = pattern.find("%s", from)) {
    result.append(pattern.substr(from, at - from));
    if (argument != arguments.end()) result.append(*argument++);
    // The search goes on in the pattern, not the result, so a "%s" inside an argument stays as it
    // is.
    from = at + 2;
  }
  // When the pattern ends in "%s", `from` equals its size, which substr accepts, giving an empty
  // tail.
  result.append(pattern.substr(from));
  return result;
}

}  // namespace sigilero
