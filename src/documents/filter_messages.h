// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window and the web page say around the ASCII filter, the save of
// a document, the print and the fields, written once for both (UTF-8; the
// leading and trailing blanks are part of each message).
#pragma once

#include <string_view>

namespace sigilero::msg {

inline constexpr std::string_view kFilterEnciphered =
    " Es cifrado no se puede -Filtrar- ASCII !!! ";
inline constexpr std::string_view kFiltering = " Filtrando Texto ASCII, acentos, eñes, etc. !!! ";
inline constexpr std::string_view kFilterNothing = " No hay texto para proceder !!! ";
inline constexpr std::string_view kFiltered = " Ya se ha Filtrado Texto ASCII !!! ";

// After a document was saved.
inline constexpr std::string_view kRememberKey = " Recordar no olvidar la clave!!! ";
// The print with nothing but blanks in the text area.
inline constexpr std::string_view kNothingToPrint = " No hay texto para Imprimir !!! ";
// A clone field given something other than digits.
inline constexpr std::string_view kDigitsOnly = " Solo caracteres numéricos !!! ";
// The key field after a document was loaded or the text area cleared: a
// key that both passes refuse until five characters are typed.
inline constexpr std::string_view kNoKey = "  ?";

}  // namespace sigilero::msg
