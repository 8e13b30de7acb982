// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command-line texts of both programs: the language the environment
// asks for, and the arguments filled into each language's text.
#include "base/command_line_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace sigilero {
namespace {

TEST(CommandLineTextsTest, TheFirstLocaleVariableThatIsSetChooses) {
  struct Case {
    std::map<std::string, std::string> env;
    Language language;
  };
  const Case cases[] = {
      {{}, Language::kEnglish},
      {{{"LANG", "es_ES.UTF-8"}}, Language::kSpanish},
      {{{"LANG", "es"}}, Language::kSpanish},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "es_MX.UTF-8"}}, Language::kSpanish},
      {{{"LANG", "C"}, {"LC_ALL", "es_AR.UTF-8"}}, Language::kSpanish},
      {{{"LANG", "es_ES.UTF-8"}, {"LC_ALL", ""}}, Language::kSpanish},
      {{{"LANG", "es_ES.UTF-8"}, {"LC_ALL", "C"}}, Language::kEnglish},
      {{{"LANG", "es_ES.UTF-8"}, {"LC_MESSAGES", "C"}}, Language::kEnglish},
      {{{"LANG", "C"}, {"LANGUAGE", "es"}}, Language::kEnglish},
      {{{"LANG", "e"}}, Language::kEnglish},
      {{{"LANG", "fr_FR.UTF-8"}}, Language::kEnglish},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& [variable, value] : c.env) name += variable + "=" + value + " ";
    const Language language = UserLanguage([&c](const char* variable) -> const char* {
      const auto found = c.env.find(variable);
      return found == c.env.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(language, c.language) << name;
  }
}

constexpr LocalText kTwo{"'%s' then '%s'.", "«%s» y luego «%s»."};
constexpr LocalText kEnds{"%s in the middle %s", "%s en medio %s"};

TEST(CommandLineTextsTest, ArgumentsGoInOrderIntoEitherLanguage) {
  EXPECT_EQ(Format(Language::kEnglish, kTwo, {"a", "b"}), "'a' then 'b'.");
  EXPECT_EQ(Format(Language::kSpanish, kTwo, {"a", "b"}), "«a» y luego «b».");
  EXPECT_EQ(Format(Language::kSpanish, kEnds, {"<", ">"}), "< en medio >");
  EXPECT_EQ(In(Language::kEnglish, kEnds), "%s in the middle %s");
  // An argument is written as it is, even one that holds "%s" itself (a
  // file named so), and an empty one leaves nothing.
  EXPECT_EQ(Format(Language::kEnglish, kTwo, {"/tmp/%s", ""}), "'/tmp/%s' then ''.");
}

}  // namespace
}  // namespace sigilero
