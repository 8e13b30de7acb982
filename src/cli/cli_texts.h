// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigilero-cli's own texts, in English and Spanish. Facts that other places
// name too (the defaults, the file and folder names) are arguments, filled
// in from the constants that hold them.
#pragma once

#include <string>
#include <string_view>

#include "base/command_line_texts.h"

namespace sigilero::cli::text {

// After a core message, the file it speaks of, quoted as the core's Spanish
// quotes: one line, one language.
inline std::string NamedFile(std::string_view path) { return ": «" + std::string(path) + "»\n"; }

inline constexpr LocalText kNoMemory{"sigilero-cli: the text does not fit in memory\n",
                                     "sigilero-cli: el texto no cabe en memoria\n"};

inline constexpr LocalText kUsage{
    "usage: sigilero-cli encipher|decipher [--key KEY] [--clone CLONE] [--utf8] [FILE]\n"
    "       sigilero-cli book list [--access-key KEY] [--book-clone CLONE] [--file PATH]\n",
    "uso: sigilero-cli encipher|decipher [--key CLAVE] [--clone CLON] [--utf8] [ARCHIVO]\n"
    "     sigilero-cli book list [--access-key CLAVE] [--book-clone CLON] [--file RUTA]\n"};

// Its arguments: the default clone, the book clone, the key-book file's
// name, the working folder's name, the key book's check file's name.
inline constexpr LocalText kHelp{
    "Enciphers or deciphers a text with Sigilero's cipher.\n"
    "\n"
    "  encipher   turn the text into one line of cipher text\n"
    "  decipher   turn a cipher text back into the message\n"
    "\n"
    "  --key KEY      the five-character key (else $SIGILERO_KEY)\n"
    "  --clone CLONE  the ten-digit clone (else $SIGILERO_CLONE, else the default\n"
    "                 clone of the settings, %s unless changed)\n"
    "  --utf8         read and write UTF-8 instead of Windows-1252\n"
    "  FILE           read the text from FILE instead of standard input\n"
    "\n"
    "  book list      list the entries of a key-book file, one a line:\n"
    "                 page, name, clone, key and remark separated by tabs (UTF-8)\n"
    "\n"
    "  --access-key KEY    the key book's access key, letters taken in upper case\n"
    "                      as the window takes them (else $SIGILERO_ACCESS_KEY;\n"
    "                      one of the two is needed)\n"
    "  --book-clone CLONE  the key book's clone (else the settings' book clone,\n"
    "                      %s unless changed)\n"
    "  --file PATH         the key-book file (else %s in the working\n"
    "                      folder %s, found as the program finds it)\n"
    "\n"
    "Exit codes: 0 done, 1 refused (the reason on standard error; a wrong access\n"
    "key for book list), 2 conversion error, 64 bad usage, 65 a damaged key book\n"
    "(its check file %s holds another digest, or its text is\n"
    "cut short), 66 unreadable input or no key book yet,\n"
    "70 internal error, 71 the text does not fit in memory, 74 the output cannot\n"
    "be written (a closed pipe ends the program by SIGPIPE as usual).\n"
    "Options are visible to other local users (in the process list); the\n"
    "environment variables are not.\n",
    "Cifra o descifra un texto con el cifrado de Sigilero.\n"
    "\n"
    "  encipher   convierte el texto en una línea de texto cifrado\n"
    "  decipher   convierte un texto cifrado de vuelta en el mensaje\n"
    "\n"
    "  --key CLAVE    la clave de cinco caracteres (si no, $SIGILERO_KEY)\n"
    "  --clone CLON   el clon de diez cifras (si no, $SIGILERO_CLONE, y si no, el\n"
    "                 clon por omisión de la configuración, %s salvo que\n"
    "                 se cambie)\n"
    "  --utf8         lee y escribe UTF-8 en lugar de Windows-1252\n"
    "  ARCHIVO        lee el texto de ARCHIVO en lugar de la entrada estándar\n"
    "\n"
    "  book list      lista las entradas de un archivo de libro de claves, una por\n"
    "                 línea: página, nombre, clon, clave y observación separados\n"
    "                 por tabuladores (UTF-8)\n"
    "\n"
    "  --access-key CLAVE  la clave de acceso del libro de claves, con las letras\n"
    "                      en mayúsculas como las toma la ventana (si no,\n"
    "                      $SIGILERO_ACCESS_KEY; hace falta una de las dos)\n"
    "  --book-clone CLON   el clon del libro de claves (si no, el clon del libro\n"
    "                      de la configuración, %s salvo que se cambie)\n"
    "  --file RUTA         el archivo del libro de claves (si no, %s\n"
    "                      en la carpeta de trabajo %s, que se busca como la\n"
    "                      busca el programa)\n"
    "\n"
    "Códigos de salida: 0 hecho, 1 rechazado (el motivo en la salida de errores;\n"
    "una clave de acceso incorrecta en book list), 2 error de conversión, 64 uso\n"
    "incorrecto, 65 un libro de claves dañado (su archivo de comprobación\n"
    "%s guarda otro resumen, o su texto está cortado), 66\n"
    "entrada ilegible o aún no hay libro de claves, 70 error interno, 71 el texto\n"
    "no cabe en memoria, 74 no se puede escribir la salida (una tubería cerrada termina el\n"
    "programa con SIGPIPE, como es habitual).\n"
    "Las opciones son visibles para otros usuarios locales (en la lista de\n"
    "procesos); las variables de entorno no.\n"};

inline constexpr LocalText kNeedsValue{"sigilero-cli: option '%s' needs a value\n",
                                       "sigilero-cli: la opción «%s» necesita un valor\n"};
inline constexpr LocalText kUnknownOption{"sigilero-cli: unknown option '%s'\n",
                                          "sigilero-cli: opción desconocida «%s»\n"};
inline constexpr LocalText kCannotWrite{"sigilero-cli: cannot write the output: %s\n",
                                        "sigilero-cli: no se puede escribir la salida: %s\n"};
inline constexpr LocalText kCannotRead{"sigilero-cli: cannot read '%s'\n",
                                       "sigilero-cli: no se puede leer «%s»\n"};
inline constexpr LocalText kCannotReadInput{"sigilero-cli: cannot read standard input\n",
                                            "sigilero-cli: no se puede leer la entrada estándar\n"};
inline constexpr LocalText kForeignLink{
    "sigilero-cli: cannot read '%s': '%s' is another user's symbolic link\n",
    "sigilero-cli: no se puede leer «%s»: «%s» es un enlace simbólico de otro usuario\n"};
inline constexpr LocalText kNotAFile{
    "sigilero-cli: cannot read '%s': not a regular file\n",
    "sigilero-cli: no se puede leer «%s»: no es un archivo normal\n"};
inline constexpr LocalText kKeyTooLong{
    "sigilero-cli: %s takes a key of five letters or digits\n",
    "sigilero-cli: %s lleva una clave de cinco letras o cifras\n"};
inline constexpr LocalText kCloneTooLong{"sigilero-cli: %s takes a clone of ten digits\n",
                                         "sigilero-cli: %s lleva un clon de diez cifras\n"};
inline constexpr LocalText kReplaced{
    "sigilero-cli: characters not in Windows-1252 became ?: %s\n",
    "sigilero-cli: caracteres que no están en Windows-1252 cambiados por ?: %s\n"};
inline constexpr LocalText kAccessKeyNeeded{
    "sigilero-cli: the access key is needed (--access-key or SIGILERO_ACCESS_KEY)\n",
    "sigilero-cli: hace falta la clave de acceso (--access-key o SIGILERO_ACCESS_KEY)\n"};
// Its argument: the working folder's name.
inline constexpr LocalText kNoWorkingFolder{
    "sigilero-cli: no working folder %s found; give the key-book file with --file PATH\n",
    "sigilero-cli: no se encontró la carpeta de trabajo %s; indique el archivo del libro de "
    "claves con --file RUTA\n"};
inline constexpr LocalText kInternalError{"sigilero-cli: internal error\n",
                                          "sigilero-cli: error interno\n"};

}  // namespace sigilero::cli::text
