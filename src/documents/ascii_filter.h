// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ASCII filter: accented Spanish letters lose their accent and every
// other character above code 127 is dropped.
#pragma once

#include <string>
#include <string_view>

namespace sigilero {

// Replaces á é í ó ú ñ Ñ ç Ç by a e i o u n N c C, then keeps only the
// characters below code 128 (control characters such as tab, CR and LF
// included). The caller passes the text already trimmed.
std::string AsciiFilter(std::string_view trimmed_text);

}  // namespace sigilero
