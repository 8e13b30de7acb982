// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the key-book window, the web page's key book and sigilero-cli say,
// written once for all (UTF-8; the blanks in front and behind are part of each message,
// as the window's message label shows them).
#pragma once

#include <string>
#include <string_view>

#include "keybook/entry_line.h"

namespace sigilero::msg {

// The access button's verdicts.
inline constexpr std::string_view kViolence = "     No seas violento  y usa la inteligencia !!!";
inline constexpr std::string_view kAccessKeyTooShort =
    "        Clave inferior a cinco caracteres !!! ";
inline constexpr std::string_view kAccessKeyNotAlphanumeric =
    "Clave solo con caracteres Alfanuméricos !!! ";
inline constexpr std::string_view kAccessKeyChange = "                    _Cambio de clave !!!";
inline constexpr std::string_view kRightAccessKey = "                    _Clave Correcta !!!";
inline constexpr std::string_view kWrongAccessKeyLabel = "                   _Clave Incorrecta !!!";
inline constexpr std::string_view kNoBookYet =
    "Aún no hay libro de claves: pulse «Nueva Lista» para empezar uno.";

// The captions of the four operations, on their buttons and on the confirm
// button while one is armed.
inline constexpr std::string_view kSendCaption = "Clon y Clave al Sigilero";
inline constexpr std::string_view kAddCaption = "Añadir Datos";
inline constexpr std::string_view kDeleteCaption = "Borrar estos datos";
inline constexpr std::string_view kChangeCaption = "Cambiar los Datos";

// A change or a delete confirmed with no entry chosen on the page shown.
inline constexpr std::string_view kChooseFirst =
    "Elija en la lista la entrada que quiere cambiar o borrar: en esta página no hay ninguna "
    "elegida.";

// The Insert key where no add can be armed.
inline constexpr std::string_view kChoosePageFirst =
    "Para añadir datos, elija antes una página del libro.";
inline constexpr std::string_view kOperationPending =
    "Hay una operación pendiente: confírmela con Intro o cancélela con Esc.";

// An entry field that cut what the user put in to its `length`.
std::string CutNotice(int length);

// Why the book cannot keep an entry (the reasons of RefuseEntry).
inline constexpr std::string_view kCannotHoldControls =
    "El libro no puede guardar esta entrada: ningún campo puede llevar caracteres de control "
    "(tabulador, salto de línea u otros).";
inline constexpr std::string_view kCannotCarry =
    "El libro no puede guardar esta entrada: el nombre no puede estar vacío ni empezar por "
    "blanco, ~ o ^, y ningún campo puede llevar |.";
// Completed by the character and kCannotKeepEnd.
inline constexpr std::string_view kCannotKeepStart =
    "El libro no puede guardar esta entrada: no admite «";
inline constexpr std::string_view kCannotKeepEnd =
    "». Guarda las letras con acento, diéresis, tilde o cedilla sin ellos, y de los demás "
    "caracteres solo los ASCII.";

// The reason RefuseEntry finds, as the user reads it; empty when the book
// can keep the entry.
std::string EntryRefusalMessage(const EntryFields& entry);

// The page asks before another book file replaces an open book with
// changes that no download keeps.
inline constexpr std::string_view kSaveBookBeforeOpening =
    "El libro de claves abierto tiene cambios que no ha descargado. ¿Guardarlo antes de abrir el "
    "otro?";

// A save that wrote nothing.
inline constexpr std::string_view kBookNotOpen = "El libro no está abierto: no se ha salvado nada.";
inline constexpr std::string_view kBookNotSaved = "El libro no se ha salvado: ";

// Asked before the book is saved under an access key other than its own;
// `key` is UTF-8.
inline constexpr std::string_view kNewAccessKeyStart =
    "El libro se cifrará con la nueva clave de acceso «";
inline constexpr std::string_view kNewAccessKeyEnd =
    "». Sin ella no podrá volver a abrirlo. ¿Salvar el libro?";
std::string NewAccessKeyQuestion(std::string_view key);

// What the book open in the window holds that its file does not, as the
// close question tells it.
struct UnsavedBook {
  bool entries_changed = false;     // entries added, changed or deleted
  bool access_key_changed = false;  // the book would be saved under another key
  enum class File {
    kHoldsIt,         // the file holds the book as it was opened or saved
    kEarlierVersion,  // an earlier version was opened in its place
    kDamaged,         // a damaged book was opened as far as it could be read
  };
  File file = File::kHoldsIt;
};
// The close question for what differs, UTF-8; empty when nothing does, and
// nothing is to be asked.
std::string_view CloseQuestion(const UnsavedBook& differs);

// Asked as the program ends while an add or a change is armed with fields
// the user filled in; `caption` is the operation's (UTF-8).
std::string UnconfirmedEntryQuestion(std::string_view caption);

// What the window and sigilero-cli say of a book file that is missing or
// damaged.
// No book file yet where the book is looked for (sigilero-cli adds the path).
inline constexpr std::string_view kNoBookFileYet = "Aún no hay libro de claves";

// The book's bytes are not those its check file holds.
inline constexpr std::string_view kBookChangedOrDamaged =
    "El libro de claves ha cambiado fuera de Sigilero o está dañado.";

// Said instead of the right key's verdict when a book without a check file
// opens: a correspondent's book, one the page saved, a copy moved without
// its check file.
inline constexpr std::string_view kBookWithoutCheck =
    "Este libro no tiene archivo de comprobación: no se puede saber si ha cambiado fuera de "
    "Sigilero.";

// The book opened with its access key, but its text is cut short.
inline constexpr std::string_view kBookDamaged = "El libro de claves está dañado.";

}  // namespace sigilero::msg
