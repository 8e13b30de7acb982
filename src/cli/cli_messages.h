// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigilero-cli's texts: its own (cli_texts.h) in the user's language,
// Spanish when the locale asks for it, else English; the core's messages as
// the window and the page show them, in Spanish whatever the locale, so
// that a script reads the verdicts the windows give.
#pragma once

#include <string>
#include <string_view>

#include "base/command_line_texts.h"
#include "cli/cli.h"

namespace sigilero::cli {

// Chooses the language of the texts as UserLanguage does from the
// environment that `env` gives. Until this is called, the texts are
// English.
void ChooseLanguage(EnvLookup env);
Language ChosenLanguage();

// `text` in the chosen language.
std::string_view Tr(const LocalText& text);

// `text` in the chosen language with its "%s" replaced by the arguments, in
// order.
std::string Tr(const LocalText& text, std::string_view argument);
std::string Tr(const LocalText& text, std::string_view first, std::string_view second);

// A message of the core (a status-line message of a pass, a verdict or
// message of the key book, a conversion error) as sigilero-cli prints it:
// after the program's name, without the blanks around it; `rest` follows it
// (a line break, or text::NamedFile).
std::string CoreMessage(std::string_view message, std::string_view rest = "\n");

}  // namespace sigilero::cli
