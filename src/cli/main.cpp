#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

#ifdef SIGILERO_CLI_SETTINGS
#include <QSettings>

#include "cipher/cp1252.h"
#endif

namespace {

// The clones the program's settings hold (the window's own settings file),
// so that the command line reads what the window writes.
sigilero::cli::Defaults LoadDefaults() {
  sigilero::cli::Defaults defaults;
#ifdef SIGILERO_CLI_SETTINGS
  const QSettings settings(QStringLiteral("Sigilero"), QStringLiteral("Sigilero"));
  auto read = [&](const char* key, std::string& value) {
    const QVariant stored = settings.value(QString::fromLatin1(key));
    if (stored.isValid()) value = sigilero::Utf8ToCp1252(stored.toString().toStdString());
  };
  read("defaultClone", defaults.clone);
  read("bookClone", defaults.book_clone);
#endif
  return defaults;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return sigilero::cli::Run(
      args, std::cin, std::cout, std::cerr,
      [](const char* name) -> const char* { return std::getenv(name); }, LoadDefaults());
}
