// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window and the web page say around the ASCII filter, written once
// for both (UTF-8; the leading and trailing blanks are part of each message).
#pragma once

#include <string_view>

namespace sigilero::msg {

inline constexpr std::string_view kFilterEnciphered =
    " Es cifrado no se puede -Filtrar- ASCII !!! ";
inline constexpr std::string_view kFiltering = " Filtrando Texto ASCII, acentos, eñes, etc. !!! ";
inline constexpr std::string_view kFilterNothing = " No hay texto para proceder !!! ";
inline constexpr std::string_view kFiltered = " Ya se ha Filtrado Texto ASCII !!! ";

}  // namespace sigilero::msg
