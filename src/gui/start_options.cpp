// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/start_options.h"

#include <array>
#include <string_view>

#include "base/message_language.h"

namespace sigilero {
namespace {

constexpr std::string_view kUsage = "usage: sigilero [--help | --version]\n";
constexpr std::string_view kUsageEs = "uso: sigilero [--help | --version]\n";

constexpr std::string_view kHelp =
    "\n"
    "Opens Sigilero's window, which enciphers and deciphers short messages and\n"
    "keeps an enciphered key book (Spanish interface).\n"
    "\n"
    "Working folder: Sigilo_R beside the current directory, else beside a\n"
    "  directory of PATH, else Sigilo_R in your documents folder (created there).\n"
    "  It holds your documents and the key book, Safety_Copy.txt.\n"
    "Current directory: INFO shows INFO_S-R.txt from there (else the installed\n"
    "  copy) and keeps the backup of your text, Copy_S-y.txt, there.\n"
    "Settings: ~/.config/Sigilero/Sigilero.conf (in $XDG_CONFIG_HOME if set):\n"
    "  defaultClone, bookClone, defaultAccessKey, makerUrl.\n"
    "Qt's own options (-platform, -style and the like) are taken; any other\n"
    "  argument is refused with exit code 64.\n"
    "\n"
    "For scripts and pipes: sigilero-cli --help.  Manual: man sigilero\n";

constexpr std::string_view kHelpEs =
    "\n"
    "Abre la ventana de Sigilero, que cifra y descifra mensajes cortos y\n"
    "guarda un libro de claves cifrado.\n"
    "\n"
    "Carpeta de trabajo: Sigilo_R junto al directorio actual, si no junto a un\n"
    "  directorio de PATH, si no Sigilo_R en su carpeta de documentos (creada allí).\n"
    "  Guarda sus documentos y el libro de claves, Safety_Copy.txt.\n"
    "Directorio actual: INFO muestra INFO_S-R.txt de allí (si no, la copia\n"
    "  instalada) y guarda allí la copia de su texto, Copy_S-y.txt.\n"
    "Ajustes: ~/.config/Sigilero/Sigilero.conf (en $XDG_CONFIG_HOME si está):\n"
    "  defaultClone, bookClone, defaultAccessKey, makerUrl.\n"
    "Se aceptan las opciones propias de Qt (-platform, -style y similares);\n"
    "  cualquier otro argumento se rechaza con el código de salida 64.\n"
    "\n"
    "Para guiones y tuberías: sigilero-cli --help.  Manual: man sigilero\n";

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

std::optional<StartAnswer> StartOptionAnswer(int argc, const char* const* argv,
                                             const std::function<const char*(const char*)>& env) {
  const bool spanish = LocaleWantsSpanish(
      [&env](const char* variable) -> const char* { return env ? env(variable) : nullptr; });
  const std::string version = std::string("sigilero ") + SIGILERO_VERSION + "\n";
  bool help = false;
  bool show_version = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
      continue;
    }
    if (arg == "--version") {
      show_version = true;
      continue;
    }
    // Qt's options, with one dash or two.
    std::string_view name = arg.substr(0, arg.find('='));
    if (name.starts_with("--")) {
      name.remove_prefix(2);
    } else if (name.starts_with("-")) {
      name.remove_prefix(1);
    } else {
      name = {};
    }
    if (Contains(kQtFlags, name)) continue;
    if (Contains(kQtOptionsWithValue, name)) {
      if (arg.find('=') == std::string_view::npos) ++i;  // the value follows
      continue;
    }
    const std::string quoted =
        spanish ? "«" + std::string(arg) + "»" : "'" + std::string(arg) + "'";
    return StartAnswer{
        std::string(spanish ? "sigilero: opción desconocida " : "sigilero: unknown option ") +
            quoted + "\n" + std::string(spanish ? kUsageEs : kUsage),
        kStartUsage, true};
  }
  if (help) {
    return StartAnswer{
        version + std::string(spanish ? kUsageEs : kUsage) + std::string(spanish ? kHelpEs : kHelp),
        0, false};
  }
  if (show_version) return StartAnswer{version, 0, false};
  return std::nullopt;
}

}  // namespace sigilero
