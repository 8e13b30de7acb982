// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli_messages.h"

#if SIGILERO_GETTEXT
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

#include "base/message_language.h"
#endif

namespace sigilero::cli {

#if SIGILERO_GETTEXT
namespace {

constexpr const char* kDomain = "sigilero-cli";

bool WantsSpanish(EnvLookup env) {
  return LocaleWantsSpanish(
      [&env](const char* variable) -> const char* { return env ? env(variable) : nullptr; });
}

// The folder of the catalogues beside the program's own folder.
std::string LocaleDir() {
  std::string program(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
  if (length <= 0 || static_cast<size_t>(length) >= program.size()) return {};
  program.resize(static_cast<size_t>(length));
  return program.substr(0, program.rfind('/') + 1) + SIGILERO_LOCALE_FROM_BIN;
}

}  // namespace

void ChooseLanguage(EnvLookup env) {
  if (!WantsSpanish(env)) return;  // the C locale: every text stays English
  // The user's own locale where it is installed (the C library's messages
  // then come in Spanish too), else the C library's UTF-8 locale. Either
  // way LANGUAGE names the catalogue, so that only the variables above
  // choose it, and the translations come as UTF-8 whatever LC_CTYPE is.
  if (!std::setlocale(LC_MESSAGES, "")) std::setlocale(LC_MESSAGES, "C.UTF-8");
  setenv("LANGUAGE", "es", 1);
  if (const std::string dir = LocaleDir(); !dir.empty()) bindtextdomain(kDomain, dir.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* Tr(const char* text) { return dgettext(kDomain, text); }
#else
// A build without gettext (Windows) speaks English.
void ChooseLanguage(EnvLookup) {}

const char* Tr(const char* text) { return text; }
#endif

std::string Tr(const char* text, std::string_view argument) {
  std::string result = Tr(text);
  if (const size_t at = result.find("%s"); at != std::string::npos) {
    result.replace(at, 2, argument);
  }
  return result;
}

std::string Tr(const char* text, std::string_view first, std::string_view second) {
  std::string result = Tr(text);
  const size_t at = result.find("%s");
  if (at == std::string::npos) return result;
  result.replace(at, 2, first);
  if (const size_t next = result.find("%s", at + first.size()); next != std::string::npos) {
    result.replace(next, 2, second);
  }
  return result;
}

}  // namespace sigilero::cli
