#include "cli/cli.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "cipher/cp1252.h"
#include "cipher/passes.h"
#include "documents/document_format.h"
#include "keybook/book_text.h"
#include "keybook/entry_line.h"

namespace sigilero::cli {
namespace {

constexpr std::string_view kDefaultClone = "6038172945";
constexpr std::string_view kDefaultBookClone = "5172093846";

// What the window shows when the key book does not open with the access key.
constexpr std::string_view kWrongAccessKey = "_Clave Incorrecta !!!";

constexpr std::string_view kUsageText =
    "usage: sigilero-cli encipher|decipher [--key KEY] [--clone CLONE] [--utf8] [FILE]\n"
    "       sigilero-cli book list [--access-key KEY] [--book-clone CLONE] --file PATH\n";

constexpr std::string_view kHelpText =
    "Enciphers or deciphers a text with Sigilero's cipher.\n"
    "\n"
    "  encipher   turn the text into one line of cipher text\n"
    "  decipher   turn a cipher text back into the message\n"
    "\n"
    "  --key KEY      the five-character key (else $SIGILERO_KEY)\n"
    "  --clone CLONE  the ten-digit clone (else $SIGILERO_CLONE, else 6038172945)\n"
    "  --utf8         read and write UTF-8 instead of Windows-1252\n"
    "  FILE           read the text from FILE instead of standard input\n"
    "\n"
    "  book list      list the entries of a key-book file, one a line:\n"
    "                 page, name, clone, key and remark separated by tabs (UTF-8)\n"
    "\n"
    "  --access-key KEY    the key book's access key (else $SIGILERO_ACCESS_KEY;\n"
    "                      one of the two is needed)\n"
    "  --book-clone CLONE  the key book's clone (else 5172093846)\n"
    "  --file PATH         the key-book file (required: there is no default file yet)\n"
    "\n"
    "Exit codes: 0 done, 1 refused (the reason on standard error; a wrong access\n"
    "key for book list), 2 conversion error, 64 bad usage, 66 unreadable file.\n"
    "Options are visible to other local users (in the process list); the\n"
    "environment variables are not.\n";

struct PassOptions {
  std::string command;
  std::optional<std::string> key;
  std::optional<std::string> clone;
  bool utf8 = false;
  std::optional<std::string> file;
};

// Parses the options of a pass; nullopt on bad usage.
std::optional<PassOptions> ParsePass(const std::vector<std::string>& args) {
  PassOptions options;
  options.command = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value_of = [&](std::string_view name) -> std::optional<std::string> {
      const std::string prefix = std::string(name) + "=";
      if (arg.rfind(prefix, 0) == 0) return arg.substr(prefix.size());
      if (arg == name && i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    if (arg == "--utf8") {
      options.utf8 = true;
    } else if (arg.rfind("--key", 0) == 0) {
      options.key = value_of("--key");
      if (!options.key) return std::nullopt;
    } else if (arg.rfind("--clone", 0) == 0) {
      options.clone = value_of("--clone");
      if (!options.clone) return std::nullopt;
    } else if (arg == "-" || arg.empty() || arg[0] != '-') {
      if (options.file) return std::nullopt;
      options.file = arg;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

struct BookOptions {
  std::optional<std::string> access_key;
  std::optional<std::string> book_clone;
  std::optional<std::string> file;
};

// Parses the options of "book list" (args[0] and args[1]); nullopt on bad
// usage.
std::optional<BookOptions> ParseBookList(const std::vector<std::string>& args) {
  BookOptions options;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool matched = false;
    for (auto [name, slot] :
         {std::pair{"--access-key", &options.access_key},
          std::pair{"--book-clone", &options.book_clone}, std::pair{"--file", &options.file}}) {
      const std::string prefix = std::string(name) + "=";
      if (arg.rfind(prefix, 0) == 0) {
        *slot = arg.substr(prefix.size());
      } else if (arg == name && i + 1 < args.size()) {
        *slot = args[++i];
      } else {
        continue;
      }
      matched = true;
      break;
    }
    if (!matched) return std::nullopt;
  }
  return options;
}

std::optional<std::string> ReadAll(std::istream& stream) {
  std::ostringstream buffer;
  buffer << stream.rdbuf();
  if (stream.bad()) return std::nullopt;
  return std::move(buffer).str();
}

// The option, else the environment variable, read as UTF-8 and converted.
std::string KeyMaterial(const std::optional<std::string>& option, const char* variable,
                        std::string_view fallback, EnvLookup env) {
  if (option) return Utf8ToCp1252(*option);
  if (const char* value = env ? env(variable) : nullptr) return Utf8ToCp1252(value);
  return std::string(fallback);
}

int RunPass(const PassOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
            EnvLookup env) {
  std::optional<std::string> bytes;
  if (options.file && *options.file != "-") {
    std::ifstream file(*options.file, std::ios::binary);
    if (file) bytes = ReadAll(file);
    if (!file || !bytes) {
      err << "sigilero-cli: cannot read '" << *options.file << "'\n";
      return kUnreadable;
    }
  } else {
    bytes = ReadAll(in);
    if (!bytes) {
      err << "sigilero-cli: cannot read standard input\n";
      return kUnreadable;
    }
  }
  if (options.utf8) bytes = Utf8ToCp1252(*bytes);
  std::string text = LoadDocumentText(*bytes);
  bytes.reset();

  const std::string key = KeyMaterial(options.key, "SIGILERO_KEY", "", env);
  const std::string clone = KeyMaterial(options.clone, "SIGILERO_CLONE", kDefaultClone, env);
  const PassInput input{text, key, clone, kTextPlain};
  const PassOutcome outcome = options.command == "encipher" ? Encipher(input) : Decipher(input);

  switch (outcome.kind) {
    case PassOutcome::Kind::kRefused:
      err << outcome.message << "\n";
      return kRefused;
    case PassOutcome::Kind::kConversionError:
      err << outcome.message << "\n";
      return kConversionError;
    case PassOutcome::Kind::kDone:
      break;
  }
  if (options.utf8) {
    out << Cp1252ToUtf8(outcome.text);
  } else {
    out.write(outcome.text.data(), static_cast<std::streamsize>(outcome.text.size()));
  }
  out.flush();
  return kOk;
}

// Lists a key-book file's entries, reading it as the window loads the book.
int RunBookList(const BookOptions& options, std::ostream& out, std::ostream& err, EnvLookup env) {
  const char* env_key = env ? env("SIGILERO_ACCESS_KEY") : nullptr;
  if (!options.access_key && !env_key) {
    err << "sigilero-cli: the access key is needed (--access-key or SIGILERO_ACCESS_KEY)\n"
        << kUsageText;
    return kUsage;
  }
  if (!options.file) {
    err << "sigilero-cli: the key-book file is needed (--file PATH)\n" << kUsageText;
    return kUsage;
  }
  const std::string access_key = KeyMaterial(options.access_key, "SIGILERO_ACCESS_KEY", "", env);
  const std::string book_clone =
      options.book_clone ? Utf8ToCp1252(*options.book_clone) : std::string(kDefaultBookClone);

  std::optional<std::string> bytes;
  std::error_code ignored;
  if (!std::filesystem::is_directory(*options.file, ignored)) {
    std::ifstream file(*options.file, std::ios::binary);
    if (file) bytes = ReadAll(file);
  }
  if (!bytes) {
    err << "sigilero-cli: cannot read '" << *options.file << "'\n";
    return kUnreadable;
  }
  const std::string text = LoadDocumentText(*bytes);
  bytes.reset();

  // A refused or failed pass leaves no first line to match.
  const PassOutcome outcome = Decipher({text, access_key, book_clone, kTextEnciphered});
  const BookRead book = ReadBookText(
      outcome.kind == PassOutcome::Kind::kDone ? std::string_view(outcome.text) : "", access_key);
  if (!book.key_matches) {
    err << kWrongAccessKey << "\n";
    return kRefused;
  }
  for (int page = 1; page <= kBookPages; ++page) {
    for (const std::string& line : book.pages[static_cast<size_t>(page - 1)]) {
      const EntryFields entry = SplitEntryLine(line);
      out << page << '\t' << Cp1252ToUtf8(entry.name) << '\t' << Cp1252ToUtf8(entry.clone) << '\t'
          << Cp1252ToUtf8(entry.key) << '\t' << Cp1252ToUtf8(entry.remark) << '\n';
    }
  }
  out.flush();
  return kOk;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, EnvLookup env) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsageText << "\n" << kHelpText;
    return kOk;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "sigilero-cli " << SIGILERO_VERSION << "\n";
    return kOk;
  }
  if (!args.empty() && (args[0] == "encipher" || args[0] == "decipher")) {
    if (const std::optional<PassOptions> options = ParsePass(args)) {
      return RunPass(*options, in, out, err, env);
    }
  }
  if (args.size() >= 2 && args[0] == "book" && args[1] == "list") {
    if (const std::optional<BookOptions> options = ParseBookList(args)) {
      return RunBookList(*options, out, err, env);
    }
  }
  err << kUsageText;
  return kUsage;
}

}  // namespace sigilero::cli
