// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the key-book window and sigilero-cli say about a book file that is
// missing or damaged, written once for both (UTF-8).
#pragma once

#include <string_view>

namespace sigilero::msg {

// No book file yet where the book is looked for.
inline constexpr std::string_view kNoBookYet = "Aún no hay libro de claves";

// The book's bytes are not those its check file holds.
inline constexpr std::string_view kBookChangedOrDamaged =
    "El libro de claves ha cambiado fuera de Sigilero o está dañado.";

// The book opened with its access key, but its text is cut short.
inline constexpr std::string_view kBookDamaged = "El libro de claves está dañado.";

}  // namespace sigilero::msg
