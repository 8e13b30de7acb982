// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window and the web page say about documents they read, paste,
// replace, save or print, written once for both (UTF-8; the leading and trailing blanks are
// part of each message).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sigilero::msg {

// Asked before a document replaces text that was typed and not saved.
inline constexpr std::string_view kSaveBeforeLoading =
    "¿Salvar el texto actual antes de traer otro?";

// The status line after a document was read as UTF-8.
inline std::string ReadAsUtf8(size_t replaced) {
  if (replaced == 0) return " Leído como UTF-8 ";
  return " Leído como UTF-8: " + std::to_string(replaced) + " caracteres cambiados por ? ";
}

// The status line after a paste that held characters the cipher cannot carry.
inline std::string PastedReplaced(size_t replaced) {
  return " Pegado: " + std::to_string(replaced) + " caracteres cambiados por ? ";
}

// After a document was saved.
inline constexpr std::string_view kRememberKey = " Recordar no olvidar la clave!!! ";

// The print with nothing but blanks in the text area.
inline constexpr std::string_view kNothingToPrint = " No hay texto para Imprimir !!! ";

}  // namespace sigilero::msg
