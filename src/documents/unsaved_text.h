// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// When to ask before replacing the text area's text (a document loaded over
// it, the page left): the rule that the window and the page share.
#pragma once

#include <optional>
#include <string_view>

namespace sigilero {

// Whether `text`, the text area's whole text, holds what the user would
// lose: more than blanks and control characters, not the information text
// as INFO showed it (`info_shown`), and not what the last load or save left
// there (`last_document`), blanks and line breaks around it aside, as the
// key book's save and load leave them.
bool HoldsUnsavedText(std::string_view text, std::optional<std::string_view> last_document,
                      std::optional<std::string_view> info_shown);

}  // namespace sigilero
