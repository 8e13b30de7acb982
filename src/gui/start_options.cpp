// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/start_options.h"

#include <array>
#include <string_view>

#include "base/command_line_texts.h"
#include "base/program_facts.h"
#include "documents/folder_search.h"

namespace sigilero {
namespace {

// Turns the command line into either a text to print with its exit code or a go-ahead for the
// window, with a file or none. One pass reads the arguments from left to right, and the first that
// it cannot take ends it with a refusal. Help and version are only noted on the way and answered
// after the pass, so a bad argument wins over them wherever it stands. The texts are English and
// Spanish pairs, and the language is settled once, before the first argument is read.
constexpr LocalText kUsage{"usage: sigilero [--help | --version] [[--] FILE]\n",
                           "uso: sigilero [--help | --version] [[--] ARCHIVO]\n"};

constexpr LocalText kUnknownOption{"sigilero: unknown option '%s'\n",
                                   "sigilero: opción desconocida «%s»\n"};

constexpr LocalText kNoValue{"sigilero: option '%s' needs a value\n",
                             "sigilero: la opción «%s» necesita un valor\n"};

constexpr LocalText kOneFile{"sigilero: one file at a time: '%s' too is one too many\n",
                             "sigilero: un archivo cada vez: «%s» sobra\n"};

// Its arguments: the working folder's name (three times), the key-book
// file's name, the information text's, the backup's, the settings file's
// folder and name, and the four settings' keys.
constexpr LocalText kHelp{
    "\n"
    "Opens Sigilero's window, which enciphers and deciphers short messages and\n"
    "keeps an enciphered key book (Spanish interface). FILE, when given, is\n"
    "  loaded into the text area as Traer loads a document.\n"
    "\n"
    "Working folder: %s beside the current directory, else beside a\n"
    "  directory of PATH, else %s in your documents folder (created there).\n"
    "  It holds your documents and the key book, %s.\n"
    "Current directory: INFO shows %s from there (else the installed\n"
    "  copy) and keeps the backup of your text, %s, there.\n"
    "Settings: ~/.config/%s/%s.conf (in $XDG_CONFIG_HOME if set):\n"
    "  %s, %s, %s, %s.\n"
    "Qt's own options (-platform, -style and the like) are taken; any other\n"
    "  argument is refused with exit code 64.\n"
    "\n"
    "For scripts and pipes: sigilero-cli --help.  Manual: man sigilero\n",
    "\n"
    "Abre la ventana de Sigilero, que cifra y descifra mensajes cortos y\n"
    "guarda un libro de claves cifrado. ARCHIVO, si se indica, se carga en el\n"
    "  texto como Traer carga un documento.\n"
    "\n"
    "Carpeta de trabajo: %s junto al directorio actual, si no junto a un\n"
    "  directorio de PATH, si no %s en su carpeta de documentos (creada allí).\n"
    "  Guarda sus documentos y el libro de claves, %s.\n"
    "Directorio actual: INFO muestra %s de allí (si no, la copia\n"
    "  instalada) y guarda allí la copia de su texto, %s.\n"
    "Ajustes: ~/.config/%s/%s.conf (en $XDG_CONFIG_HOME si está):\n"
    "  %s, %s, %s, %s.\n"
    "Se aceptan las opciones propias de Qt (-platform, -style y similares);\n"
    "  cualquier otro argumento se rechaza con el código de salida 64.\n"
    "\n"
    "Para guiones y tuberías: sigilero-cli --help.  Manual: man sigilero\n"};

// The values fill the eleven %s by position, the working folder's name taking the first two. A
// change to the text must keep the number and order of the marks the same in both languages and in
// this list.
std::string HelpText(Language language) {
  return Format(language, kHelp,
                {kWorkingFolderName, kWorkingFolderName, kBookFileName, kInfoFileName,
                 kBackupFileName, kOrganizationName, kApplicationName, kDefaultCloneKey,
                 kBookCloneKey, kDefaultAccessKeyKey, kMakerUrlKey});
}

// Qt's own options, which QApplication takes from the command line; those
// of the first list take a value, as "-name value" or "-name=value".
constexpr std::array<std::string_view, 16> kQtOptionsWithValue = {
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "qwindowicon",   "qwindowtitle",
    "session",       "style",
    "stylesheet",    "display",
    "geometry",      "title",
    "name",          "icon"};
// These take no value, so the argument after one is read on its own, as an option or the file.
constexpr std::array<std::string_view, 5> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb",
                                                      "sync"};

template <size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::string_view candidate : names) {
    if (candidate == name) return true;
  }
  return false;
}

}  // namespace

StartRequest ReadStartOptions(int argc, const char* const* argv,
                              const std::function<const char*(const char*)>& env) {
  const Language language = UserLanguage(env);
  const std::string version = std::string("sigilero ") + SIGILERO_VERSION + "\n";
  // Every refusal goes through here: the message with the offending argument, then the usage line,
  // for standard error with exit code 64 and no file.
  const auto refuse = [&](const LocalText& text, std::string_view arg) {
    return StartRequest{
        StartAnswer{Format(language, text, {arg}) + std::string(In(language, kUsage)), kStartUsage,
                    true},
        std::nullopt};
  };
  bool help = false;
  bool show_version = false;
  bool options_ended = false;
  std::optional<std::string> file;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone "-" counts as a file name, and so does an empty argument. After "--" everything does:
    // "-- -a.txt" asks for the file "-a.txt".
    if (options_ended || arg == "-" || !arg.starts_with("-")) {
      if (file) return refuse(kOneFile, arg);
      file = std::string(arg);
      continue;
    }
    if (arg == "--") {
      // Only the first "--" gets here; a second one is taken as a file name by the test above.
      options_ended = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      // No return yet: "--help --bogus" must still be refused.
      help = true;
      continue;
    }
    if (arg == "--version") {
      show_version = true;
      continue;
    }
    // Qt's options, with one dash or two.
    std::string_view name = arg.substr(0, arg.find('='));
    // "--style=fusion" was cut to "--style" and now becomes "style". The name still has its dashes
    // here, because a "=" can only come after them, so there is enough to remove.
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    if (Contains(kQtFlags, name)) continue;
    if (Contains(kQtOptionsWithValue, name)) {
      if (arg.find('=') == std::string_view::npos) {
        // The value follows; Qt would take none from the end of the line.
        if (i + 1 >= argc) return refuse(kNoValue, arg);
        // Skips the value so that it is not read as the file: in "-style fusion a.txt" the file is
        // "a.txt". The value is not looked at, so "-title --help" makes "--help" the title.
        ++i;
      }
      continue;
    }
    return refuse(kUnknownOption, arg);
  }
  if (help) {
    // Tested before the version, so help wins when both are given; its text starts with the
    // version line anyway. A file named beside either is dropped.
    return {StartAnswer{version + std::string(In(language, kUsage)) + HelpText(language), 0, false},
            std::nullopt};
  }
  if (show_version) return {StartAnswer{version, 0, false}, std::nullopt};
  // No answer means that the window opens; `file` is unset when the command line named none.
  return {std::nullopt, file};
}

}  // namespace sigilero
