// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli_messages.h"

#include "cipher/text_rules.h"

namespace sigilero::cli {
namespace {

// The language the texts take: chosen once, at the start of the process.
Language chosen = Language::kEnglish;

}  // namespace

void ChooseLanguage(EnvLookup env) {
  chosen = UserLanguage([env](const char* variable) { return env ? env(variable) : nullptr; });
}

Language ChosenLanguage() { return chosen; }

std::string_view Tr(const LocalText& text) { return In(chosen, text); }

std::string Tr(const LocalText& text, std::string_view argument) {
  return Format(chosen, text, {argument});
}

std::string Tr(const LocalText& text, std::string_view first, std::string_view second) {
  return Format(chosen, text, {first, second});
}

std::string CoreMessage(std::string_view message, std::string_view rest) {
  return "sigilero-cli: " + std::string(Trim(message)) + std::string(rest);
}

}  // namespace sigilero::cli
