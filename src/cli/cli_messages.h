// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigilero-cli's own texts in the user's language: Spanish when the locale
// asks for it, else English. The texts stay English in the code; the Spanish
// catalogue (po/es.po, built with gettext) holds their translations.
#pragma once

#include <string>
#include <string_view>

#include "cli/cli.h"

// Marks a text for the catalogue where it is defined; Tr translates it
// where it is used.
#define N_(text) text

namespace sigilero::cli {

// Chooses the language of the texts from LC_ALL, LC_MESSAGES and LANG (the
// first that is set and not empty): Spanish when it starts with "es", else
// English. The catalogue is looked for in share/locale beside the folder that
// holds the program, as installed (in the build tree, the build puts it
// there too). Until this is called, the texts are English.
void ChooseLanguage(EnvLookup env);

// `text` in the chosen language.
const char* Tr(const char* text);

// `text` in the chosen language with its "%s" replaced by `argument`.
std::string Tr(const char* text, std::string_view argument);

// `text` in the chosen language with its two "%s" replaced by `first` and
// `second`, in this order.
std::string Tr(const char* text, std::string_view first, std::string_view second);

}  // namespace sigilero::cli
