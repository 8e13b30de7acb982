// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "base/book_check.h"
#include "base/book_session.h"
#include "base/private_file.h"
#include "cipher/cp1252.h"
#include "cipher/key_schedule.h"
#include "cipher/passes.h"
#include "cipher/text_rules.h"
#include "cli/cli_io.h"
#include "cli/cli_messages.h"
#include "cli/cli_texts.h"
#include "documents/document_format.h"
#include "documents/folder_search.h"
#include "keybook/book_file.h"
#include "keybook/book_in_place.h"
#include "keybook/book_messages.h"
#include "keybook/book_opening.h"
#include "keybook/entry_line.h"

namespace sigilero::cli {
namespace {

// The help, with the defaults and names it speaks of.
std::string HelpText() {
  const std::string check_file = CheckFilePath(std::string(kBookFileName));
  return Format(ChosenLanguage(), text::kHelp,
                {kDefaultClone, kBookClone, kBookFileName, kWorkingFolderName, check_file});
}

struct PassOptions {
  std::string command;
  std::optional<std::string> key;
  std::optional<std::string> clone;
  bool utf8 = false;
  std::optional<std::string> file;
};

// The value of the option `name` at args[i], written "--name=value" or
// "--name value" (then `i` moves on to the value); nullopt when args[i] is
// not that option. An option without its value is bad usage, said in
// `error`.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, size_t& i,
                                       std::string_view name, std::string& error) {
  const std::string& arg = args[i];
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    return arg.substr(name.size() + 1);
  }
  if (arg != name) return std::nullopt;
  if (i + 1 < args.size()) return args[++i];
  error = Tr(text::kNeedsValue, name);
  return std::nullopt;
}

// The message for an argument that is no option of the command: it names it.
std::string UnknownOption(std::string_view arg) { return Tr(text::kUnknownOption, arg); }

// Parses the options of a pass; nullopt on bad usage, with its reason in
// `error` when there is more to say than the usage.
std::optional<PassOptions> ParsePass(const std::vector<std::string>& args, std::string& error) {
  PassOptions options;
  options.command = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--utf8") {
      options.utf8 = true;
    } else if (std::optional<std::string> key = OptionValue(args, i, "--key", error)) {
      options.key = std::move(key);
    } else if (std::optional<std::string> clone = OptionValue(args, i, "--clone", error)) {
      options.clone = std::move(clone);
    } else if (!error.empty()) {
      return std::nullopt;
    } else if (arg == "-" || arg.empty() || arg[0] != '-') {
      if (options.file) return std::nullopt;
      options.file = arg;
    } else {
      error = UnknownOption(arg);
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
// usage, with its reason in `error` when there is more to say.
std::optional<BookOptions> ParseBookList(const std::vector<std::string>& args, std::string& error) {
  BookOptions options;
  for (size_t i = 2; i < args.size(); ++i) {
    bool matched = false;
    for (auto [name, slot] :
         {std::pair{"--access-key", &options.access_key},
          std::pair{"--book-clone", &options.book_clone}, std::pair{"--file", &options.file}}) {
      if (std::optional<std::string> value = OptionValue(args, i, name, error)) {
        *slot = std::move(value);
        matched = true;
        break;
      }
      if (!error.empty()) return std::nullopt;
    }
    if (!matched) {
      error = UnknownOption(args[i]);
      return std::nullopt;
    }
  }
  return options;
}

// Where a command reads standard input and writes its output and messages.
struct Io {
  std::function<bool(PageBuffer&)> read_input;  // false on a read error
  Output& out;
  Output& err;
};

// Writes `message` on standard error and gives `code`, or kCannotWrite when
// the message cannot be written.
int Complain(Io& io, std::string_view message, int code) {
  return io.err.Write(message) ? code : kCannotWrite;
}

// Reports that standard output failed.
int CannotWrite(Io& io) {
  io.err.Write(Tr(text::kCannotWrite, io.out.Reason()));
  return kCannotWrite;
}

// Reads the file at `path` whole; false when it cannot be opened or read (a
// directory cannot).
bool ReadFile(const std::string& path, PageBuffer& buffer) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ReadAll(fd, buffer);
  close(fd);
  return ok;
}

// Reads the pass's text from FILE or standard input; 0, or the exit code of
// the failure after its message.
int ReadText(const std::optional<std::string>& file, Io& io, PageBuffer& text) {
  if (file && *file != "-") {
    if (!ReadFile(*file, text)) return Complain(io, Tr(text::kCannotRead, *file), kUnreadable);
  } else if (!io.read_input(text)) {
    return Complain(io, Tr(text::kCannotReadInput), kUnreadable);
  }
  return 0;
}

// Reads a key-book file as the window opens the book, through the one
// private read (only a regular file, never through another user's link);
// "-" is standard input. `checked` tells whether the bytes match the check
// file kept beside the book.
int ReadBookFile(const std::string& path, Io& io, std::string& bytes, BookCheck& checked) {
  checked = BookCheck::kNoCheck;
  if (path == "-") {
    PageBuffer input;
    if (const int failed = ReadText(path, io, input)) return failed;
    bytes.assign(input.view());
    return 0;
  }
  BookFileRead book = BookSession(path).Read();
  PrivateRead& read = book.read;
  switch (read.fault) {
    case PrivateRead::Fault::kNone:
      break;
    case PrivateRead::Fault::kMissing:
      return Complain(io, CoreMessage(msg::kNoBookFileYet, text::NamedFile(path)), kUnreadable);
    case PrivateRead::Fault::kForeignLink:
      return Complain(io, Tr(text::kForeignLink, path, read.foreign_link), kUnreadable);
    case PrivateRead::Fault::kNotAFile:
      if (!S_ISDIR(read.mode)) {
        return Complain(io, Tr(text::kNotAFile, path), kUnreadable);
      }
      [[fallthrough]];
    case PrivateRead::Fault::kFailed:
      return Complain(io, Tr(text::kCannotRead, path), kUnreadable);
  }
  checked = book.check;
  bytes = std::move(read.bytes);
  return 0;
}

// A key or clone as the pass takes it, and where it came from.
struct Material {
  std::string value;   // Windows-1252
  std::string source;  // the option or the environment variable; empty for the fallback
};

// The option, else the environment variable, read as UTF-8 and converted.
Material KeyMaterial(const std::optional<std::string>& option, std::string_view option_name,
                     const char* variable, std::string_view fallback, EnvLookup env) {
  if (option) return {Utf8ToCp1252(*option), std::string(option_name)};
  if (const char* value = env ? env(variable) : nullptr) return {Utf8ToCp1252(value), variable};
  return {std::string(fallback), {}};
}

// The reason to refuse a key (`is_key`) or a clone that is too long once
// trimmed as the passes trim it; empty otherwise. The cipher uses only the
// first five characters of a key and the first ten of a clone, so a longer
// one would give a cipher text that the correspondent's program, given the
// same text, reads otherwise. Shorter ones are the pass's to refuse.
std::string TooLong(const Material& material, bool is_key) {
  const auto longest = static_cast<size_t>(is_key ? kKeyLength : kCloneLength);
  if (Trim(material.value).size() <= longest) return {};
  return Tr(is_key ? text::kKeyTooLong : text::kCloneTooLong, material.source);
}

// Writes a pass's result with the text area's closing CR LF, as UTF-8 when
// asked; a deciphered message comes with "|" for its line breaks. Large
// results go out piece by piece, never copied whole.
bool WriteResult(Output& out, std::string_view result, bool line_marks, bool utf8) {
  if (!line_marks && !utf8) return out.Write(result) && out.Write("\r\n");
  constexpr size_t kPiece = size_t{1} << 18;
  std::string widened(line_marks ? 2 * kPiece : 0, '\0');
  for (size_t at = 0; at < result.size(); at += kPiece) {
    std::string_view piece = result.substr(at, kPiece);
    if (line_marks) piece = {widened.data(), LineMarksToBreaks(piece, widened.data())};
    if (!(utf8 ? out.Write(Cp1252ToUtf8(piece)) : out.Write(piece))) return false;
  }
  return out.Write("\r\n");
}

int RunPass(const PassOptions& options, Io& io, EnvLookup env, const Defaults& defaults) {
  const Material key_material = KeyMaterial(options.key, "--key", "SIGILERO_KEY", "", env);
  const Material clone_material =
      KeyMaterial(options.clone, "--clone", "SIGILERO_CLONE", defaults.clone, env);
  for (const std::string& refusal : {TooLong(key_material, true), TooLong(clone_material, false)}) {
    if (!refusal.empty()) return Complain(io, refusal, kUsage);
  }
  const std::string& key = key_material.value;
  const std::string& clone = clone_material.value;
  PageBuffer text;
  if (const int failed = ReadText(options.file, io, text)) return failed;
  // Read as the window reads a UTF-8 document, so that both give the same
  // bytes for the same file; what became '?' is said, as the window says it
  // after such a load, and the pass goes on. A message that cannot be
  // written fails the run at its end.
  if (options.utf8) {
    size_t replaced = 0;
    text.Resize(Utf8DocumentToCp1252InPlace(text.span(), &replaced));
    if (replaced > 0) {
      io.err.Write(Tr(text::kReplaced, std::to_string(replaced)));
    }
  }

  const bool encipher = options.command == "encipher";
  // The encipher pass reads the file's line breaks as loading would make
  // them; the decipher pass needs the loaded text, which is the file's own
  // bytes unless a line break in it is not CR LF.
  std::string loaded;
  const InPlaceOutcome done =
      encipher
          ? EncipherInPlace({text.span(), key, clone, TextState::kPlain}, LineBreaks::kDocumentFile)
          : DecipherInPlace({LoadedInPlace(text.span(), loaded), key, clone, TextState::kPlain});

  switch (done.outcome.kind) {
    case PassOutcome::Kind::kRefused:
      return Complain(io, CoreMessage(done.outcome.message), kRefused);
    case PassOutcome::Kind::kConversionError:
      return Complain(io, CoreMessage(done.outcome.message), kConversionError);
    case PassOutcome::Kind::kDone:
      break;
  }
  const std::string_view result(done.result.data(), done.result.size());
  return WriteResult(io.out, result, !encipher, options.utf8) ? kOk : CannotWrite(io);
}

// The key-book file: the one given, else the one in the working folder.
std::optional<std::string> BookFile(const BookOptions& options, const Defaults& defaults) {
  if (options.file) return options.file;
  if (defaults.book_file) {
    if (std::string found = defaults.book_file(); !found.empty()) return found;
  }
  return std::nullopt;
}

// The access key as the window's access field holds it: letters turned to
// upper case as they are typed.
Material AccessKey(const BookOptions& options, EnvLookup env) {
  Material access_key =
      KeyMaterial(options.access_key, "--access-key", "SIGILERO_ACCESS_KEY", "", env);
  access_key.value = UpperCaseAccessKey(access_key.value);
  return access_key;
}

// One line per entry: page, name, clone, key and remark, split by tabs.
// A large book goes out piece by piece, never as one listing.
bool WriteListing(Output& out, const BookPageViews& pages) {
  constexpr size_t kPiece = size_t{1} << 18;
  std::string listing;
  for (int page = 1; page <= kBookPages; ++page) {
    for (const std::string_view line : pages[static_cast<size_t>(page - 1)]) {
      const EntryFields entry = SplitEntryLine(line);
      listing += std::to_string(page) + '\t' + Cp1252ToUtf8(entry.name) + '\t' +
                 Cp1252ToUtf8(entry.clone) + '\t' + Cp1252ToUtf8(entry.key) + '\t' +
                 Cp1252ToUtf8(entry.remark) + '\n';
      if (listing.size() >= kPiece) {
        if (!out.Write(listing)) return false;
        listing.clear();
      }
    }
  }
  return out.Write(listing);
}

// Lists a key-book file's entries, reading it as the window loads the book.
int RunBookList(const BookOptions& options, Io& io, EnvLookup env, const Defaults& defaults) {
  const char* env_key = env ? env("SIGILERO_ACCESS_KEY") : nullptr;
  if (!options.access_key && !env_key) {
    return Complain(io, std::string(Tr(text::kAccessKeyNeeded)) + std::string(Tr(text::kUsage)),
                    kUsage);
  }
  // The access key is checked first, as the access button checks it.
  const Material access_key = AccessKey(options, env);
  if (const AccessKeyVerdict verdict = CheckAccessKey(access_key.value);
      verdict != AccessKeyVerdict::kFit) {
    return Complain(io, CoreMessage(AccessKeyMessage(verdict)), kRefused);
  }
  const std::optional<std::string> file = BookFile(options, defaults);
  if (!file) {
    return Complain(io, Tr(text::kNoWorkingFolder, kWorkingFolderName), kUnreadable);
  }
  const std::string book_clone =
      options.book_clone ? Utf8ToCp1252(*options.book_clone) : defaults.book_clone;

  std::string bytes;
  BookCheck checked = BookCheck::kNoCheck;
  if (const int failed = ReadBookFile(*file, io, bytes, checked)) return failed;
  // Bytes that are not those the program wrote are not listed as a book.
  if (checked == BookCheck::kDiffers) {
    return Complain(io, CoreMessage(msg::kBookChangedOrDamaged), kDamaged);
  }
  // The file is deciphered where it was read: a large book costs about its
  // own size.
  std::string loaded;
  const OpenedBookLines book = OpenBookInPlace(std::span<char>(bytes.data(), bytes.size()),
                                               access_key.value, book_clone, loaded);
  switch (book.verdict) {
    case BookVerdict::kConversionError:
      return Complain(io, CoreMessage(book.message), kConversionError);
    case BookVerdict::kWrongKey:
      return Complain(io, CoreMessage(OpeningMessage(book.verdict, book.whole)), kRefused);
    case BookVerdict::kOpened:
      break;
  }
  if (!book.whole) {
    return Complain(io, CoreMessage(OpeningMessage(book.verdict, book.whole)), kDamaged);
  }
  return WriteListing(io.out, book.pages) ? kOk : CannotWrite(io);
}

int RunCommand(const std::vector<std::string>& args, Io& io, EnvLookup env,
               const Defaults& defaults) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    return io.out.Write(std::string(Tr(text::kUsage)) + "\n" + HelpText()) ? kOk : CannotWrite(io);
  }
  if (args.size() == 1 && args[0] == "--version") {
    return io.out.Write("sigilero-cli " SIGILERO_VERSION "\n") ? kOk : CannotWrite(io);
  }
  std::string error;
  if (!args.empty() && (args[0] == "encipher" || args[0] == "decipher")) {
    if (const std::optional<PassOptions> options = ParsePass(args, error)) {
      return RunPass(*options, io, env, defaults);
    }
  }
  if (args.size() >= 2 && args[0] == "book" && args[1] == "list") {
    if (const std::optional<BookOptions> options = ParseBookList(args, error)) {
      return RunBookList(*options, io, env, defaults);
    }
  }
  return Complain(io, error + std::string(Tr(text::kUsage)), kUsage);
}

// Runs a command line with every failure turned into its exit code: running
// out of memory, anything else thrown, and output that cannot be written,
// down to the final close.
int RunGuarded(const std::vector<std::string>& args, Io& io, EnvLookup env,
               const std::function<Defaults()>& load_defaults) {
  int code = kOk;
  try {
    code = RunCommand(args, io, env, load_defaults());
  } catch (const std::bad_alloc&) {
    code = Complain(io, Tr(text::kNoMemory), kNoMemory);
  } catch (const std::length_error&) {
    code = Complain(io, Tr(text::kNoMemory), kNoMemory);
  } catch (const std::exception& error) {
    io.err.Write("sigilero-cli: ");
    io.err.Write(error.what());
    code = Complain(io, "\n", kInternalError);
  } catch (...) {
    code = Complain(io, Tr(text::kInternalError), kInternalError);
  }
  if (code != kCannotWrite && !io.out.Finish()) code = CannotWrite(io);
  if (!io.err.Finish()) code = kCannotWrite;
  return code;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, EnvLookup env, const Defaults& defaults) {
  StreamOutput out_stream(out);
  StreamOutput err_stream(err);
  Io io{[&in](PageBuffer& buffer) { return ReadAll(in, buffer); }, out_stream, err_stream};
  return RunGuarded(args, io, env, [&defaults] { return defaults; });
}

int RunProcess(int argc, const char* const* argv, const std::function<Defaults()>& load_defaults) {
  DescriptorOutput out(STDOUT_FILENO);
  DescriptorOutput err(STDERR_FILENO);
  Io io{[](PageBuffer& buffer) { return ReadAll(STDIN_FILENO, buffer); }, out, err};
  const EnvLookup env = [](const char* name) -> const char* { return std::getenv(name); };
  try {
    ChooseLanguage(env);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunGuarded(args, io, env, load_defaults);
  } catch (const std::bad_alloc&) {
    return Complain(io, Tr(text::kNoMemory), kNoMemory);
  }
}

}  // namespace sigilero::cli
