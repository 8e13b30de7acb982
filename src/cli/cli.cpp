#include "cli/cli.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

#include "cipher/cp1252.h"
#include "cipher/passes.h"
#include "documents/document_format.h"
#include "keybook/book_text.h"
#include "keybook/entry_line.h"

namespace sigilero::cli {
namespace {

constexpr std::string_view kUsageText =
    "usage: sigilero-cli encipher|decipher [--key KEY] [--clone CLONE] [--utf8] [FILE]\n"
    "       sigilero-cli book list [--access-key KEY] [--book-clone CLONE] [--file PATH]\n";

constexpr std::string_view kHelpText =
    "Enciphers or deciphers a text with Sigilero's cipher.\n"
    "\n"
    "  encipher   turn the text into one line of cipher text\n"
    "  decipher   turn a cipher text back into the message\n"
    "\n"
    "  --key KEY      the five-character key (else $SIGILERO_KEY)\n"
    "  --clone CLONE  the ten-digit clone (else $SIGILERO_CLONE, else the default\n"
    "                 clone of the settings, 6038172945 unless changed)\n"
    "  --utf8         read and write UTF-8 instead of Windows-1252\n"
    "  FILE           read the text from FILE instead of standard input\n"
    "\n"
    "  book list      list the entries of a key-book file, one a line:\n"
    "                 page, name, clone, key and remark separated by tabs (UTF-8)\n"
    "\n"
    "  --access-key KEY    the key book's access key (else $SIGILERO_ACCESS_KEY;\n"
    "                      one of the two is needed)\n"
    "  --book-clone CLONE  the key book's clone (else the settings' book clone,\n"
    "                      5172093846 unless changed)\n"
    "  --file PATH         the key-book file (else Safety_Copy.txt in the working\n"
    "                      folder Sigilo_R, found as the program finds it)\n"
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

// The whole content of a file or stream, read into one buffer (sized from
// the file's length where there is one).
class InputBytes {
 public:
  InputBytes() = default;
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;
  ~InputBytes() { Release(); }

  // Reads the file at `path`; false when it cannot be opened or read (a
  // directory cannot).
  bool ReadFile(const std::string& path) {
    Release();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ReadDescriptor(fd);
    close(fd);
    return ok;
  }

  // Reads the stream to its end; false on a read error.
  bool ReadStream(std::istream& stream) {
    Release();
    constexpr size_t kChunk = 1 << 16;
    size_t got = 0;
    do {
      const size_t used = owned_.size();
      owned_.resize(used + kChunk);
      const std::streamsize n =
          stream.rdbuf()->sgetn(owned_.data() + used, static_cast<std::streamsize>(kChunk));
      got = n > 0 ? static_cast<size_t>(n) : 0;
      owned_.resize(used + got);
    } while (got == kChunk);
    return !stream.bad();
  }

  std::string_view View() const { return owned_; }

  // Replaces the content with `bytes`.
  void Assign(std::string bytes) {
    Release();
    owned_ = std::move(bytes);
  }

  void Release() { std::string().swap(owned_); }

 private:
  bool ReadDescriptor(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) return false;
    // Read, not mapped: a mapped file that another program shortens while
    // we work would end the process with a bus error.
    if (S_ISREG(info.st_mode) && info.st_size > 0)
      owned_.reserve(static_cast<size_t>(info.st_size) + 1);
    constexpr size_t kChunk = 1 << 16;
    size_t used = 0;
    while (true) {
      // Fill what is reserved before growing, so a file read in one go is
      // never copied.
      if (used == owned_.size()) {
        owned_.resize(used < owned_.capacity() ? owned_.capacity() : used + kChunk);
      }
      const ssize_t got = read(fd, owned_.data() + used, owned_.size() - used);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        owned_.resize(used);
        return got == 0;
      }
      used += static_cast<size_t>(got);
    }
  }

  std::string owned_;
};

// Whether LoadDocumentText would give `bytes` back unchanged: every CR is
// followed by an LF and every LF follows a CR.
bool IsLoadedText(std::string_view bytes) {
  for (size_t lf = bytes.find('\n'); lf != std::string_view::npos; lf = bytes.find('\n', lf + 1)) {
    if (lf == 0 || bytes[lf - 1] != '\r') return false;
  }
  for (size_t cr = bytes.find('\r'); cr != std::string_view::npos; cr = bytes.find('\r', cr + 1)) {
    if (cr + 1 == bytes.size() || bytes[cr + 1] != '\n') return false;
  }
  return true;
}

// The bytes as a document is loaded into the text area; already loaded text
// (CR LF line breaks only) stays where it is, without a copy.
void LoadDocument(InputBytes& input) {
  if (!IsLoadedText(input.View())) input.Assign(LoadDocumentText(input.View()));
}

// The option, else the environment variable, read as UTF-8 and converted.
std::string KeyMaterial(const std::optional<std::string>& option, const char* variable,
                        std::string_view fallback, EnvLookup env) {
  if (option) return Utf8ToCp1252(*option);
  if (const char* value = env ? env(variable) : nullptr) return Utf8ToCp1252(value);
  return std::string(fallback);
}

int RunPass(const PassOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
            EnvLookup env, const Defaults& defaults) {
  InputBytes text;
  if (options.file && *options.file != "-") {
    if (!text.ReadFile(*options.file)) {
      err << "sigilero-cli: cannot read '" << *options.file << "'\n";
      return kUnreadable;
    }
  } else if (!text.ReadStream(in)) {
    err << "sigilero-cli: cannot read standard input\n";
    return kUnreadable;
  }
  if (options.utf8) text.Assign(Utf8ToCp1252(text.View()));
  LoadDocument(text);

  const std::string key = KeyMaterial(options.key, "SIGILERO_KEY", "", env);
  const std::string clone = KeyMaterial(options.clone, "SIGILERO_CLONE", defaults.clone, env);
  const PassInput input{text.View(), key, clone, kTextPlain};
  const PassOutcome outcome = options.command == "encipher" ? Encipher(input) : Decipher(input);
  text.Release();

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
int RunBookList(const BookOptions& options, std::ostream& out, std::ostream& err, EnvLookup env,
                const Defaults& defaults) {
  const char* env_key = env ? env("SIGILERO_ACCESS_KEY") : nullptr;
  if (!options.access_key && !env_key) {
    err << "sigilero-cli: the access key is needed (--access-key or SIGILERO_ACCESS_KEY)\n"
        << kUsageText;
    return kUsage;
  }
  std::optional<std::string> file = options.file;
  if (!file && defaults.book_file) {
    if (std::string found = defaults.book_file(); !found.empty()) file = std::move(found);
  }
  if (!file) {
    err << "sigilero-cli: no working folder Sigilo_R found; give the key-book file with --file "
           "PATH\n";
    return kUnreadable;
  }
  const std::string access_key = KeyMaterial(options.access_key, "SIGILERO_ACCESS_KEY", "", env);
  const std::string book_clone =
      options.book_clone ? Utf8ToCp1252(*options.book_clone) : defaults.book_clone;

  InputBytes text;
  if (!text.ReadFile(*file)) {
    err << "sigilero-cli: cannot read '" << *file << "'\n";
    return kUnreadable;
  }
  LoadDocument(text);

  // A refused or failed pass leaves no first line to match.
  const PassOutcome outcome = Decipher({text.View(), access_key, book_clone, kTextEnciphered});
  text.Release();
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
        std::ostream& err, EnvLookup env, const Defaults& defaults) {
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
      return RunPass(*options, in, out, err, env, defaults);
    }
  }
  if (args.size() >= 2 && args[0] == "book" && args[1] == "list") {
    if (const std::optional<BookOptions> options = ParseBookList(args)) {
      return RunBookList(*options, out, err, env, defaults);
    }
  }
  err << kUsageText;
  return kUsage;
}

}  // namespace sigilero::cli
