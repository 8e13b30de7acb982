// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "documents/unsaved_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sigilero {
namespace {

// Runs HoldsUnsavedText over a table of texts, each with the last loaded document and the
// information text shown, if there are any. Blank text does not count as unsaved, a loaded
// document still matches with blanks and breaks added around it, and the information text counts
// only once it differs.
TEST(UnsavedTextTest, OnlyTheUsersOwnTextCounts) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> last_document;
    std::optional<std::string> info_shown;
    bool unsaved;
  };
  const std::string info = "  SIGILERO\r\n\r\nLa clave y el clon\r\n";
  const std::vector<Case> cases = {
      {"nothing", "", std::nullopt, std::nullopt, false},
      {"blanks, tabs and breaks", " \t\r\n \r\n", std::nullopt, std::nullopt, false},
      {"typed", "Querida Ana:\r\n", std::nullopt, std::nullopt, true},
      {"as loaded", "Querida Ana:\r\n", "Querida Ana:\r\n", std::nullopt, false},
      {"loaded, with a break added around it", "\r\nQuerida Ana:  \r\n\r\n", "Querida Ana:\r\n",
       std::nullopt, false},
      {"loaded, then changed", "Querida Ana!\r\n", "Querida Ana:\r\n", std::nullopt, true},
      {"the information text", info, std::nullopt, info, false},
      {"the information text changed", info + "mi nota\r\n", std::nullopt, info, true},
      {"the information text trimmed is the user's", "SIGILERO", std::nullopt, info, true},
  };
  for (const Case& c : cases) {
    // The parameter has to be a reference: the returned view borrows the case's own string, and a
    // by-value copy would be gone before HoldsUnsavedText reads it.
    const auto view = [](const std::optional<std::string>& s) {
      return s ? std::optional<std::string_view>(*s) : std::nullopt;
    };
    EXPECT_EQ(HoldsUnsavedText(c.text, view(c.last_document), view(c.info_shown)), c.unsaved)
        << c.name;
  }
}

}  // namespace
}  // namespace sigilero
