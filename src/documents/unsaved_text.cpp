// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "documents/unsaved_text.h"

#include "cipher/text_rules.h"

namespace sigilero {

// Tells by comparison whether text would be lost; with no last document, any text but blanks and
// the information text counts.
bool HoldsUnsavedText(std::string_view text, std::optional<std::string_view> last_document,
                      std::optional<std::string_view> info_shown) {
  const std::string_view trimmed = Trim(text);
  // The information text must match untrimmed; nullopt equals no text.
  if (trimmed.empty() || text == info_shown) return false;
  return !last_document || trimmed != Trim(*last_document);
}

}  // namespace sigilero
