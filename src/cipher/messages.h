// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Status-line messages of the cipher passes, exactly as the window shows them
// (UTF-8; the leading and trailing blanks are part of each message).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sigilero::msg {

inline constexpr std::string_view kNoText = " No hay Texto a procesar !!! ";
inline constexpr std::string_view kTextTooShort = " Texto 10 caracteres mínimo!!! ";
inline constexpr std::string_view kKeyTooShort = " Ponga una clave 5 caracteres !!! ";
inline constexpr std::string_view kAlreadyEnciphered = " Está ya -CIFRADO- el mensaje !!! ";
inline constexpr std::string_view kCloneTooShort = " Ponga -Clon- con 10 números !!! ";
inline constexpr std::string_view kKeyNotAlphanumeric =
    " Clave solo con caracteres Alfanuméricos !!! ";
inline constexpr std::string_view kProcessing =
    " Procesando bits con el Polarizandor Cuántico++!!! ";
inline constexpr std::string_view kEnciphered = " _MENSAJE_CIFRADO_  !!! ";
inline constexpr std::string_view kWouldNotReadBack =
    " No se descifraría igual: filtre o cambie !!! ";

inline constexpr std::string_view kNoCipherText = " No hay cifrado a procesar !!! ";
inline constexpr std::string_view kAlreadyDeciphered = " Está ya -DESCIFRADO- el mensaje !!! ";
inline constexpr std::string_view kDeciphered = " _MENSAJE_DESCIFRADO_  !!! ";

// Asked before the encipher pass leaves out `count` characters that the
// user typed, with two of its answers (the first the default); the third
// is each face's own cancel button, also Escape.
inline std::string ControlsQuestion(size_t count) {
  return "El texto tiene " + std::to_string(count) +
         " caracteres que el cifrado no conserva (tabuladores u otros de control). "
         "¿Cambiarlos por blancos antes de cifrar?";
}
inline constexpr std::string_view kControlsToBlanks = "Cambiar por blancos";
inline constexpr std::string_view kEncipherWithoutControls = "Cifrar sin ellos";

// The error report of a pass whose clone the key schedule could not
// convert: the clone as the field held it (trimmed, UTF-8) and the
// conversion's own text.
inline std::string CloneNotUsable(std::string_view clone, std::string_view reason) {
  return "El clon «" + std::string(clone) + "» no sirve para el cifrado (" + std::string(reason) +
         ").";
}

}  // namespace sigilero::msg
