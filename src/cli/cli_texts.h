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

// Inside sigilero::cli the plain name kNoMemory is the exit code 71, so this text has to be
// written text::kNoMemory; the same holds for kUsage, kCannotWrite and kInternalError. It has no
// "%s", so the Tr that returns a view is enough and no std::string has to be built just when
// memory has run out.
inline constexpr LocalText kNoMemory{"sigilero-cli: the text does not fit in memory\n",
                                     "sigilero-cli: el texto no cabe en memoria\n"};

// Adjacent literals join into one, so the single comma after the English "remove" line is what
// parts the two languages; without it both would become one English text. Command and option names
// are what the user types and stay the same in both, and only the placeholders change (KEY,
// CLAVE). The Spanish lines are indented by five blanks, not seven, because "uso: " is two
// characters shorter than "usage: ". A new option has to go into both halves here and both halves
// of kHelp.
inline constexpr LocalText kUsage{
    "usage: sigilero-cli encipher|decipher [--key KEY] [--clone CLONE] [--utf8] [FILE]\n"
    "       sigilero-cli encipher|decipher --to NAME [--book-file PATH] [--utf8] [FILE]\n"
    "       sigilero-cli book list|new [--access-key KEY] [--book-clone CLONE] [--file PATH]\n"
    "       sigilero-cli book find TEXT [OPTIONS]\n"
    "       sigilero-cli book add NAME CLONE KEY [REMARK] [--page N] [OPTIONS]\n"
    "       sigilero-cli book remove NAME [--page N] [OPTIONS]\n",
    "uso: sigilero-cli encipher|decipher [--key CLAVE] [--clone CLON] [--utf8] [ARCHIVO]\n"
    "     sigilero-cli encipher|decipher --to NOMBRE [--book-file RUTA] [--utf8] [ARCHIVO]\n"
    "     sigilero-cli book list|new [--access-key CLAVE] [--book-clone CLON] [--file RUTA]\n"
    "     sigilero-cli book find TEXTO [OPCIONES]\n"
    "     sigilero-cli book add NOMBRE CLON CLAVE [OBSERVACIÓN] [--page N] [OPCIONES]\n"
    "     sigilero-cli book remove NOMBRE [--page N] [OPCIONES]\n"};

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
    "  --to NAME      take the clone and key of the key book's one entry NAME,\n"
    "                 as the window sends them (the book: --book-file PATH, else\n"
    "                 the working folder's; --access-key and --book-clone too)\n"
    "\n"
    "  book list      list the entries of a key-book file, one a line:\n"
    "                 page, name, clone, key and remark separated by tabs (UTF-8)\n"
    "  book find TEXT list the entries whose name holds TEXT (case and accents\n"
    "                 ignored, as the window's search)\n"
    "  book new       start an empty key book where there is none\n"
    "  book add NAME CLONE KEY [REMARK]\n"
    "                 add an entry at the end of page 1 (or --page N, 1 to 7),\n"
    "                 with the window's rules; the book keeps its versions\n"
    "  book remove NAME\n"
    "                 remove the one entry NAME (on page N with --page N)\n"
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
    "cut short or holds a line that no save writes), 66 unreadable input or no\n"
    "key book yet,\n"
    "70 internal error, 71 the text does not fit in memory, 74 the output cannot\n"
    "be written or the key book cannot be saved (a closed pipe ends the program\n"
    "by SIGPIPE as usual), 75 a window or another run holds the key book.\n"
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
    "  --to NOMBRE    toma el clon y la clave de la única entrada NOMBRE del libro\n"
    "                 de claves, como los envía la ventana (el libro: --book-file\n"
    "                 RUTA, si no, el de la carpeta de trabajo; también\n"
    "                 --access-key y --book-clone)\n"
    "\n"
    "  book list      lista las entradas de un archivo de libro de claves, una por\n"
    "                 línea: página, nombre, clon, clave y observación separados\n"
    "                 por tabuladores (UTF-8)\n"
    "  book find TEXTO\n"
    "                 lista las entradas cuyo nombre contiene TEXTO (sin mirar\n"
    "                 mayúsculas ni acentos, como la búsqueda de la ventana)\n"
    "  book new       empieza un libro de claves vacío donde no hay ninguno\n"
    "  book add NOMBRE CLON CLAVE [OBSERVACIÓN]\n"
    "                 añade una entrada al final de la página 1 (o --page N, de 1\n"
    "                 a 7), con las reglas de la ventana; el libro guarda sus\n"
    "                 copias anteriores\n"
    "  book remove NOMBRE\n"
    "                 borra la única entrada NOMBRE (de la página N con --page N)\n"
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
    "%s guarda otro resumen, o su texto está cortado o tiene una\n"
    "línea que ningún guardado escribe), 66\n"
    "entrada ilegible o aún no hay libro de claves, 70 error interno, 71 el texto\n"
    "no cabe en memoria, 74 no se puede escribir la salida o no se puede salvar el\n"
    "libro de claves (una tubería cerrada termina el programa con SIGPIPE, como es\n"
    "habitual), 75 una ventana u otra ejecución tiene abierto el libro de claves.\n"
    "Las opciones son visibles para otros usuarios locales (en la lista de\n"
    "procesos); las variables de entorno no.\n"};

// The quotes belong to the text and differ by language, so the argument is the bare option:
// "--key" gives '--key' in English and «--key» in Spanish.
inline constexpr LocalText kNeedsValue{"sigilero-cli: option '%s' needs a value\n",
                                       "sigilero-cli: la opción «%s» necesita un valor\n"};
// The quotes mark where the argument begins and ends, so one that is empty or ends in a blank can
// still be seen in the message.
inline constexpr LocalText kUnknownOption{"sigilero-cli: unknown option '%s'\n",
                                          "sigilero-cli: opción desconocida «%s»\n"};
// The argument is the cause of the failure. An Output keeps such a cause in Reason(), as strerror
// words it, and strerror follows the C library's locale and not ChosenLanguage(), so that part of
// the line need not be in the language of the rest.
inline constexpr LocalText kCannotWrite{"sigilero-cli: cannot write the output: %s\n",
                                        "sigilero-cli: no se puede escribir la salida: %s\n"};
// The general form, which names the path and gives no cause; the texts below that also begin with
// "cannot read" and a path add the cause.
inline constexpr LocalText kCannotRead{"sigilero-cli: cannot read '%s'\n",
                                       "sigilero-cli: no se puede leer «%s»\n"};
// The cause is part of the text instead of a second argument taken from strerror, so the whole
// line stays in the chosen language.
inline constexpr LocalText kCannotReadDenied{
    "sigilero-cli: cannot read '%s': permission denied\n",
    "sigilero-cli: no se puede leer «%s»: permiso denegado\n"};
// Standard input has no path to quote, so this is a text of its own without an argument, not
// kCannotRead with an empty or made-up name.
inline constexpr LocalText kCannotReadInput{"sigilero-cli: cannot read standard input\n",
                                            "sigilero-cli: no se puede leer la entrada estándar\n"};
// Tr fills the two "%s" in order, so both languages must name the file first and the link second.
// With "a/b" and "a" the line reads: cannot read 'a/b': 'a' is another user's symbolic link. The
// two can differ, since a link may stand anywhere along the path.
inline constexpr LocalText kForeignLink{
    "sigilero-cli: cannot read '%s': '%s' is another user's symbolic link\n",
    "sigilero-cli: no se puede leer «%s»: «%s» es un enlace simbólico de otro usuario\n"};
// Wider than "is a directory": pipes and devices are not regular files either. ReadAll on a
// descriptor turns away only directories, with EISDIR, and would read a pipe to its end, so this
// text covers more than that one check.
inline constexpr LocalText kNotAFile{
    "sigilero-cli: cannot read '%s': not a regular file\n",
    "sigilero-cli: no se puede leer «%s»: no es un archivo normal\n"};
// Lays the failure to the size of the one file it names, whereas kNoMemory names no file and
// speaks of the memory the text needs.
inline constexpr LocalText kTooLarge{
    "sigilero-cli: cannot read '%s': too large to open\n",
    "sigilero-cli: no se puede leer «%s»: es demasiado grande para abrirlo\n"};
// The argument is the place the key was given, not the key itself: "--key" gives "--key takes a
// key of five letters or digits". It therefore stands without quotes, as the subject of the
// sentence, and the key is not repeated on standard error. The text states the whole rule, not
// only the length that the constant's name speaks of.
inline constexpr LocalText kKeyTooLong{
    "sigilero-cli: %s takes a key of five letters or digits\n",
    "sigilero-cli: %s lleva una clave de cinco letras o cifras\n"};
// Built like kKeyTooLong, with the place the clone was given as the argument, but a clone takes
// digits only, so letters are not offered here.
inline constexpr LocalText kCloneTooLong{"sigilero-cli: %s takes a clone of ten digits\n",
                                         "sigilero-cli: %s lleva un clon de diez cifras\n"};
// The "?" is part of the message, being the character that took the place of the others; only "%s"
// is filled in. For example, "€" is in Windows-1252 and stays, while "→" is not, so "a → b"
// becomes "a ? b". The replaced character cannot be got back from the result, which is why the
// user has to be told.
inline constexpr LocalText kReplaced{
    "sigilero-cli: characters not in Windows-1252 became ?: %s\n",
    "sigilero-cli: caracteres que no están en Windows-1252 cambiados por ?: %s\n"};
// Its argument: how many tabs and other control characters the encipher
// pass left out.
inline constexpr LocalText kControlsLeftOut{
    "sigilero-cli: tabs and other control characters left out: %s\n",
    "sigilero-cli: tabuladores u otros caracteres de control quitados: %s\n"};
// Unlike the clones, the access key has no default to fall back on, so the text names both ways to
// give it. They are fixed names and not arguments, and must match the ones in kHelp.
inline constexpr LocalText kAccessKeyNeeded{
    "sigilero-cli: the access key is needed (--access-key or SIGILERO_ACCESS_KEY)\n",
    "sigilero-cli: hace falta la clave de acceso (--access-key o SIGILERO_ACCESS_KEY)\n"};
// Its argument: the working folder's name.
inline constexpr LocalText kNoWorkingFolder{
    "sigilero-cli: no working folder %s found; give the key-book file with --file PATH\n",
    "sigilero-cli: no se encontró la carpeta de trabajo %s; indique el archivo del libro de "
    "claves con --file RUTA\n"};
// The argument is the cause. Exit code 74 stands both for this and for output that cannot be
// written, so the message is what tells a user which of the two happened.
inline constexpr LocalText kBookNotSaved{"sigilero-cli: the key book was not saved: %s\n",
                                         "sigilero-cli: el libro de claves no se ha salvado: %s\n"};
// Standard input can be read but not written back, so a command that changes the book needs a
// path. Listing or finding entries changes nothing, and this text does not speak of them.
inline constexpr LocalText kBookFileNeeded{
    "sigilero-cli: a key book is changed in its file, not on standard input\n",
    "sigilero-cli: un libro de claves se cambia en su archivo, no en la entrada estándar\n"};
// The counterpart of "book new" in kHelp, which starts a book only where there is none; the
// argument is the path where one already stands.
inline constexpr LocalText kBookExists{"sigilero-cli: there is a key book already: '%s'\n",
                                       "sigilero-cli: ya hay un libro de claves: «%s»\n"};
// The argument is the operand as text, so one that is no number can be shown as well: "8" ends the
// line with "not '8'". The range 1 to 7 is written out in both languages here and again in both
// halves of kHelp, so a change to it has to reach all four places.
inline constexpr LocalText kBadPage{"sigilero-cli: --page takes a page from 1 to 7, not '%s'\n",
                                    "sigilero-cli: --page lleva una página de 1 a 7, no «%s»\n"};
// Its arguments: the operand, the field's length.
inline constexpr LocalText kFieldTooLong{
    "sigilero-cli: '%s' does not fit its field (%s characters at most)\n",
    "sigilero-cli: «%s» no cabe en su campo (%s caracteres como mucho)\n"};
// One text serves the name, clone, key and remark, so it gives the rule of each and the argument
// shows which operand broke it. Control characters are barred everywhere; a tab or line break in a
// name or remark would also spoil "book list", which prints one entry a line with tabs between its
// fields.
inline constexpr LocalText kFieldRefuses{
    "sigilero-cli: '%s' holds a character its field does not take (the clone takes digits, "
    "the key letters and digits, no field a control character)\n",
    "sigilero-cli: «%s» lleva un carácter que su campo no admite (el clon lleva cifras, la "
    "clave letras y cifras, ningún campo caracteres de control)\n"};
// The case of no match, where kSeveralEntries is the case of more than one; "--to" and "book
// remove" both need exactly one entry of that name. The blank that ends the first Spanish literal
// keeps "entrada" and "llamada" apart once the two are joined.
inline constexpr LocalText kNoEntry{"sigilero-cli: the key book has no entry named '%s'\n",
                                    "sigilero-cli: el libro de claves no tiene ninguna entrada "
                                    "llamada «%s»\n"};
// Its arguments: the name, the pages where the entries stand.
inline constexpr LocalText kSeveralEntries{
    "sigilero-cli: the key book has several entries named '%s' (on pages %s); give --page N\n",
    "sigilero-cli: el libro de claves tiene varias entradas llamadas «%s» (en las páginas %s); "
    "indique --page N\n"};
// Needs no argument, so it can be printed when nothing is known about the cause; kHelp lists it as
// exit code 70.
inline constexpr LocalText kInternalError{"sigilero-cli: internal error\n",
                                          "sigilero-cli: error interno\n"};

}  // namespace sigilero::cli::text
