// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/start_options.h"

#include <string_view>

namespace sigilero {
namespace {

// Printed right after the version line, so it holds no version itself. The adjacent literals join
// into one string, so each output line needs its own \n.
constexpr std::string_view kHelp =
    "usage: sigilero [--help | --version]\n"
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
    "\n"
    "For scripts and pipes: sigilero-cli --help.  Manual: man sigilero\n";

}  // namespace

// Exactly one argument gets an answer: with `--help` alone argc is 2, while `--help -x` makes it 3
// and gives nullopt, so the window starts. The count is checked first because argv[1] may be read
// only when it is there.
std::optional<std::string> StartOptionAnswer(int argc, const char* const* argv) {
  if (argc != 2) return std::nullopt;
  const std::string_view option = argv[1];
  if (option == "--version") return std::string("sigilero ") + SIGILERO_VERSION + "\n";
  if (option == "--help" || option == "-h") {
    return std::string("sigilero ") + SIGILERO_VERSION + "\n" + std::string(kHelp);
  }
  return std::nullopt;
}

}  // namespace sigilero
