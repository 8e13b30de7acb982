// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/book_messages.h"

#include "cipher/cp1252.h"

namespace sigilero::msg {

// Builds the texts that depend on a value or a choice, drawing on the header's constants where it
// has them. An entry's refusal reason picks its message, and the close question is picked from the
// state of the book and its file. An empty result means there is nothing to tell or ask.
std::string EntryRefusalMessage(const EntryFields& entry) {
  switch (RefuseEntry(entry)) {
    case EntryRefusal::kNone:
      return {};
    case EntryRefusal::kControlCharacters:
      return std::string(kCannotHoldControls);
    case EntryRefusal::kCannotCarry:
      return std::string(kCannotCarry);
    case EntryRefusal::kDropsCharacter:
      break;
  }
  // The character is a single Windows-1252 byte, so it is converted before being joined to the
  // UTF-8 text around it.
  const std::string character(1, DroppedCharacter(entry).value_or('?'));
  return std::string(kCannotKeepStart) + Cp1252ToUtf8(character) + std::string(kCannotKeepEnd);
}

// A length of 10 gives " Cortado: el campo admite 10 caracteres ".
std::string CutNotice(int length) {
  return " Cortado: el campo admite " + std::to_string(length) + " caracteres ";
}

// The file's state outranks the edits: a damaged book with changed entries gets the damage
// question.
std::string_view CloseQuestion(const UnsavedBook& differs) {
  switch (differs.file) {
    case UnsavedBook::File::kEarlierVersion:
      return "¿Salvar? El archivo del -Libro- guarda otro libro: ha abierto una copia anterior.";
    case UnsavedBook::File::kDamaged:
      return "¿Salvar? El archivo del -Libro- está dañado: ha abierto lo que se pudo leer.";
    case UnsavedBook::File::kHoldsIt:
      break;
  }
  if (differs.entries_changed) return "¿Salvar, ha añadido algo al -Libro-?";
  if (differs.access_key_changed) return "¿Salvar, ha cambiado la clave de acceso del -Libro-?";
  return {};
}

std::string UnconfirmedEntryQuestion(std::string_view caption) {
  return "Hay una entrada preparada con «" + std::string(caption) +
         "» que no se ha confirmado (Intro) y se perderá. ¿Salir de todos modos?";
}

std::string NewAccessKeyQuestion(std::string_view key) {
  return std::string(kNewAccessKeyStart) + std::string(key) + std::string(kNewAccessKeyEnd);
}

}  // namespace sigilero::msg
