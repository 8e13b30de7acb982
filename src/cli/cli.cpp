// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "base/book_check.h"
#include "base/book_session.h"
#include "base/private_file.h"
#include "base/system.h"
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
#include "keybook/entry_editor.h"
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
  // The key book's entry whose clone and key the pass takes, and the book.
  std::optional<std::string> to;
  std::optional<std::string> book_file;
  std::optional<std::string> access_key;
  std::optional<std::string> book_clone;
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
  bool options_end = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_end && arg == "--") {
      options_end = true;  // after it, every argument is the file
      continue;
    }
    if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
      if (options.file) return std::nullopt;
      options.file = arg;
      continue;
    }
    if (arg == "--utf8") {
      options.utf8 = true;
    } else if (std::optional<std::string> key = OptionValue(args, i, "--key", error)) {
      options.key = std::move(key);
    } else if (std::optional<std::string> clone = OptionValue(args, i, "--clone", error)) {
      options.clone = std::move(clone);
    } else if (std::optional<std::string> to = OptionValue(args, i, "--to", error)) {
      options.to = std::move(to);
    } else if (std::optional<std::string> book = OptionValue(args, i, "--book-file", error)) {
      options.book_file = std::move(book);
    } else if (std::optional<std::string> access = OptionValue(args, i, "--access-key", error)) {
      options.access_key = std::move(access);
    } else if (std::optional<std::string> book_clone =
                   OptionValue(args, i, "--book-clone", error)) {
      options.book_clone = std::move(book_clone);
    } else if (!error.empty()) {
      return std::nullopt;
    } else {
      error = UnknownOption(arg);
      return std::nullopt;
    }
  }
  // The entry gives the key and clone; the book's options go with it only.
  if (options.to ? options.key || options.clone
                 : options.book_file || options.access_key || options.book_clone) {
    return std::nullopt;
  }
  return options;
}

struct BookOptions {
  std::string command;  // list, find, new, add or remove
  std::optional<std::string> access_key;
  std::optional<std::string> book_clone;
  std::optional<std::string> file;
  std::optional<std::string> page;
  std::vector<std::string> operands;
};

// How many operands each book command takes, at least and at most; nothing
// for a command that is none.
std::optional<std::pair<size_t, size_t>> BookOperands(std::string_view command) {
  if (command == "list" || command == "new") return std::pair<size_t, size_t>{0, 0};
  if (command == "find" || command == "remove") return std::pair<size_t, size_t>{1, 1};
  if (command == "add") return std::pair<size_t, size_t>{3, 4};
  return std::nullopt;
}

// Parses a book command (args[0] is "book", args[1] the command); nullopt on
// bad usage, with its reason in `error` when there is more to say. After
// "--" every argument is an operand.
std::optional<BookOptions> ParseBookCommand(const std::vector<std::string>& args,
                                            std::string& error) {
  BookOptions options;
  options.command = args[1];
  const std::optional<std::pair<size_t, size_t>> operands = BookOperands(options.command);
  if (!operands) return std::nullopt;
  const bool takes_page = options.command == "add" || options.command == "remove";
  bool options_end = false;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
      options.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    bool matched = false;
    for (auto [name, slot] :
         {std::pair{"--access-key", &options.access_key},
          std::pair{"--book-clone", &options.book_clone}, std::pair{"--file", &options.file},
          std::pair{"--page", takes_page ? &options.page : nullptr}}) {
      if (slot == nullptr) continue;
      if (std::optional<std::string> value = OptionValue(args, i, name, error)) {
        *slot = std::move(value);
        matched = true;
        break;
      }
      if (!error.empty()) return std::nullopt;
    }
    if (!matched) {
      error = UnknownOption(arg);
      return std::nullopt;
    }
  }
  if (options.operands.size() < operands->first || options.operands.size() > operands->second) {
    return std::nullopt;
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
// directory cannot), with the cause in `error`.
bool ReadFile(const std::string& path, PageBuffer& buffer, int& error) {
  const int fd = sys::OpenForReading(path);
  if (fd < 0) {
    error = errno;
    return false;
  }
  errno = 0;
  const bool ok = ReadAll(fd, buffer);
  error = errno;
  close(fd);
  return ok;
}

// Reads the pass's text from FILE or standard input; 0, or the exit code of
// the failure after its message.
int ReadText(const std::optional<std::string>& file, Io& io, PageBuffer& text) {
  if (file && *file != "-") {
    int error = 0;
    if (!ReadFile(*file, text, error)) {
      // What the user can mend is said: the permission.
      const bool denied = error == EACCES || error == EPERM;
      return Complain(io, Tr(denied ? text::kCannotReadDenied : text::kCannotRead, *file),
                      kUnreadable);
    }
  } else if (!io.read_input(text)) {
    return Complain(io, Tr(text::kCannotReadInput), kUnreadable);
  }
  return 0;
}

// Reads a key-book file as the window opens the book, through the one
// private read (only a regular file, never through another user's link);
// "-" is standard input. Bytes that are not those the program wrote, by the
// check file kept beside the book, are refused as damaged.
int ReadBookFile(const std::string& path, Io& io, std::string& bytes) {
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
    case PrivateRead::Fault::kTooLarge:
      return Complain(io, Tr(text::kTooLarge, path), kUnreadable);
    case PrivateRead::Fault::kNotAFile:
      if (read.what.kind != fs::Kind::kDirectory) {
        return Complain(io, Tr(text::kNotAFile, path), kUnreadable);
      }
      [[fallthrough]];
    case PrivateRead::Fault::kFailed:
      return Complain(io, Tr(text::kCannotRead, path), kUnreadable);
  }
  if (book.check == BookCheck::kDiffers) {
    return Complain(io, CoreMessage(msg::kBookChangedOrDamaged), kDamaged);
  }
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

int KeyAndCloneOfEntry(const PassOptions& options, Io& io, EnvLookup env, const Defaults& defaults,
                       std::string& key, std::string& clone);

int RunPass(const PassOptions& options, Io& io, EnvLookup env, const Defaults& defaults) {
  std::string key;
  std::string clone;
  if (options.to) {
    if (const int failed = KeyAndCloneOfEntry(options, io, env, defaults, key, clone)) {
      return failed;
    }
  } else {
    const Material key_material = KeyMaterial(options.key, "--key", "SIGILERO_KEY", "", env);
    const Material clone_material =
        KeyMaterial(options.clone, "--clone", "SIGILERO_CLONE", defaults.clone, env);
    for (const std::string& refusal :
         {TooLong(key_material, true), TooLong(clone_material, false)}) {
      if (!refusal.empty()) return Complain(io, refusal, kUsage);
    }
    key = key_material.value;
    clone = clone_material.value;
  }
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
  // What the encipher pass leaves out is said once it has run (counted now:
  // it works in place).
  const size_t left_out =
      encipher ? DroppedControlCount(std::string_view(text.span().data(), text.span().size())) : 0;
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
  if (left_out > 0) io.err.Write(Tr(text::kControlsLeftOut, std::to_string(left_out)));
  const std::string_view result(done.result.data(), done.result.size());
  return WriteResult(io.out, result, !encipher, options.utf8) ? kOk : CannotWrite(io);
}

// The key-book file: the one given, else the one in the working folder.
std::optional<std::string> BookFile(const std::optional<std::string>& file,
                                    const Defaults& defaults) {
  if (file) return file;
  if (defaults.book_file) {
    if (std::string found = defaults.book_file(); !found.empty()) return found;
  }
  return std::nullopt;
}

// The access key as the window's access field holds it: letters turned to
// upper case as they are typed.
Material AccessKey(const std::optional<std::string>& option, EnvLookup env) {
  Material access_key = KeyMaterial(option, "--access-key", "SIGILERO_ACCESS_KEY", "", env);
  access_key.value = UpperCaseAccessKey(access_key.value);
  return access_key;
}

// What a book command needs to open the book: its file, access key and
// clone (Windows-1252).
struct BookAccess {
  std::string file;
  std::string access_key;
  std::string book_clone;
};

// Finds the book's file and access key; 0, or the exit code after its
// message.
int FindBookAccess(const std::optional<std::string>& access_key,
                   const std::optional<std::string>& book_clone,
                   const std::optional<std::string>& file, Io& io, EnvLookup env,
                   const Defaults& defaults, BookAccess& access) {
  const char* env_key = env ? env("SIGILERO_ACCESS_KEY") : nullptr;
  if (!access_key && !env_key) {
    return Complain(io, std::string(Tr(text::kAccessKeyNeeded)) + std::string(Tr(text::kUsage)),
                    kUsage);
  }
  const std::optional<std::string> found = BookFile(file, defaults);
  if (!found) return Complain(io, Tr(text::kNoWorkingFolder, kWorkingFolderName), kUnreadable);
  access.file = *found;
  access.access_key = AccessKey(access_key, env).value;
  // The access key is checked first, as the access button checks it.
  if (const AccessKeyVerdict verdict = CheckAccessKey(access.access_key);
      verdict != AccessKeyVerdict::kFit) {
    return Complain(io, CoreMessage(AccessKeyMessage(verdict)), kRefused);
  }
  access.book_clone = book_clone ? Utf8ToCp1252(*book_clone) : defaults.book_clone;
  return 0;
}

// One line per entry: page, name, clone, key and remark, split by tabs.
// A large book goes out piece by piece, never as one listing. Only the
// entries whose name holds `wanted`, when it is given.
bool WriteListing(Output& out, const BookPageViews& pages,
                  const std::optional<std::string>& wanted) {
  constexpr size_t kPiece = size_t{1} << 18;
  std::string listing;
  for (int page = 1; page <= kBookPages; ++page) {
    for (const std::string_view line : pages[static_cast<size_t>(page - 1)]) {
      const EntryFields entry = SplitEntryLine(line);
      if (wanted && !NameHolds(entry.name, *wanted)) continue;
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

// The verdict on an opened book as the exit code after its message; 0 for
// a book that opened whole.
int BookVerdictCode(BookVerdict verdict, const std::string& message, bool whole, Io& io) {
  switch (verdict) {
    case BookVerdict::kConversionError:
      return Complain(io, CoreMessage(message), kConversionError);
    case BookVerdict::kWrongKey:
      return Complain(io, CoreMessage(OpeningMessage(verdict, whole)), kRefused);
    case BookVerdict::kOpened:
      break;
  }
  return whole ? 0 : Complain(io, CoreMessage(OpeningMessage(verdict, whole)), kDamaged);
}

// Lists a key-book file's entries (those whose name holds `wanted`, when it
// is given), reading it as the window loads the book.
int RunBookList(const BookOptions& options, const std::optional<std::string>& wanted, Io& io,
                EnvLookup env, const Defaults& defaults) {
  BookAccess access;
  if (const int failed = FindBookAccess(options.access_key, options.book_clone, options.file, io,
                                        env, defaults, access)) {
    return failed;
  }
  std::string bytes;
  if (const int failed = ReadBookFile(access.file, io, bytes)) return failed;
  // The file is deciphered where it was read: a large book costs about its
  // own size.
  std::string loaded;
  const OpenedBookLines book = OpenBookInPlace(std::span<char>(bytes.data(), bytes.size()),
                                               access.access_key, access.book_clone, loaded);
  if (const int failed = BookVerdictCode(book.verdict, book.message, book.whole, io)) {
    return failed;
  }
  return WriteListing(io.out, book.pages, wanted) ? kOk : CannotWrite(io);
}

// Opens the book at `access.file` for a change: 0 with its pages, or the
// exit code after its message.
int OpenForChange(const BookAccess& access, Io& io, BookPages& pages) {
  std::string bytes;
  if (const int failed = ReadBookFile(access.file, io, bytes)) return failed;
  OpenedBook book = OpenBook(bytes, access.access_key, access.book_clone);
  if (const int failed = BookVerdictCode(book.verdict, book.message, book.whole, io)) {
    return failed;
  }
  pages = std::move(book.pages);
  return 0;
}

// The exit code of a save that failed, after its reason.
int NotSaved(Io& io, const std::exception& error) {
  return Complain(io, Tr(text::kBookNotSaved, error.what()), kCannotWrite);
}

// Changes the book through its session, as the window does: the book is
// opened with the access key before anything is touched (a wrong key
// touches nothing), then locked and opened again, changed by `change`
// (which returns 0, or the exit code after its message), sealed and saved
// with its versions. `is_new`: there must be no book yet.
int ChangeBook(const BookAccess& access, bool is_new, Io& io,
               const std::function<int(BookPages&)>& change) {
  if (access.file == "-") return Complain(io, Tr(text::kBookFileNeeded), kUsage);
  BookSession session(access.file);
  BookPages pages;
  const auto open = [&]() -> int {
    if (!is_new) return OpenForChange(access, io, pages);
    if (session.Read().read.fault != PrivateRead::Fault::kMissing) {
      return Complain(io, Tr(text::kBookExists, access.file), kRefused);
    }
    return 0;
  };
  if (const int failed = open()) return failed;
  try {
    session.Lock();
  } catch (const BookInUseError&) {
    return Complain(io, CoreMessage(sigilero::kBookInUse), cli::kBookInUse);
  } catch (const std::runtime_error& error) {
    return NotSaved(io, error);
  }
  // Another run may have saved the book in between: what is changed is
  // what the lock holds.
  if (const int failed = open()) return failed;
  if (const int refused = change(pages)) return refused;
  const SealedBook sealed = SealBook(access.access_key, access.book_clone, pages);
  switch (sealed.kind) {
    case PassOutcome::Kind::kRefused:
      return Complain(io, CoreMessage(sealed.message), kRefused);
    case PassOutcome::Kind::kConversionError:
      return Complain(io, CoreMessage(sealed.message), kConversionError);
    case PassOutcome::Kind::kDone:
      break;
  }
  try {
    session.Save(sealed.bytes);
  } catch (const std::runtime_error& error) {
    return NotSaved(io, error);
  }
  return kOk;
}

// The page of --page (1 unless given); 0 for a value that is no page.
int PageOf(const BookOptions& options) {
  if (!options.page) return 1;
  const std::string& page = *options.page;
  if (page.size() != 1 || page[0] < '1' || page[0] > '0' + kBookPages) return 0;
  return page[0] - '0';
}

// The entry of the operands NAME CLONE KEY [REMARK], as the window's entry
// fields would take them and the book keeps them; 0, or the exit code after
// the reason it cannot be kept.
int EntryOfOperands(const std::vector<std::string>& operands, Io& io, EntryFields& entry) {
  for (const EntryField field : kEntryFields) {
    const size_t index = static_cast<size_t>(field);
    const std::string value = index < operands.size() ? Utf8ToCp1252(operands[index]) : "";
    if (value.size() > static_cast<size_t>(EntryFieldLength(field))) {
      return Complain(
          io, Tr(text::kFieldTooLong, operands[index], std::to_string(EntryFieldLength(field))),
          kRefused);
    }
    for (const char c : value) {
      if (!EntryFieldTakes(field, c)) {
        return Complain(io, Tr(text::kFieldRefuses, operands[index]), kRefused);
      }
    }
    FieldOf(entry, field) = value;
  }
  entry = BookForm(entry);
  if (const std::string refusal = msg::EntryRefusalMessage(entry); !refusal.empty()) {
    return Complain(io, CoreMessage(refusal), kRefused);
  }
  return 0;
}

// Where the entries named `name` stand: (page, row), on `page` alone when
// it is not 0.
std::vector<std::pair<int, size_t>> EntriesNamed(const BookPages& pages, const std::string& name,
                                                 int page) {
  std::vector<std::pair<int, size_t>> found;
  for (int p = 1; p <= kBookPages; ++p) {
    if (page != 0 && p != page) continue;
    const std::vector<std::string>& lines = pages[static_cast<size_t>(p - 1)];
    for (size_t row = 0; row < lines.size(); ++row) {
      if (SplitEntryLine(lines[row]).name == name) found.emplace_back(p, row);
    }
  }
  return found;
}

// The one entry named `name` (UTF-8, in the form the book keeps it): 0, or
// the exit code after naming what was found.
int TheOneEntry(const BookPages& pages, const std::string& name, int page, Io& io,
                std::pair<int, size_t>& at) {
  const std::string wanted(Trim(BookForm({Utf8ToCp1252(name), "", "", ""}).name));
  const std::vector<std::pair<int, size_t>> found = EntriesNamed(pages, wanted, page);
  if (found.empty()) return Complain(io, Tr(text::kNoEntry, name), kRefused);
  if (found.size() > 1) {
    std::string where;
    for (const auto& [p, row] : found) {
      where += (where.empty() ? "" : ", ") + std::to_string(p);
    }
    return Complain(io, Tr(text::kSeveralEntries, name, where), kRefused);
  }
  at = found.front();
  return 0;
}

int RunBookCommand(const BookOptions& options, Io& io, EnvLookup env, const Defaults& defaults) {
  if (options.command == "list") return RunBookList(options, std::nullopt, io, env, defaults);
  if (options.command == "find") {
    return RunBookList(options, Utf8ToCp1252(options.operands[0]), io, env, defaults);
  }
  const int page = PageOf(options);
  if (page == 0) {
    return Complain(io, Tr(text::kBadPage, *options.page) + std::string(Tr(text::kUsage)), kUsage);
  }
  BookAccess access;
  if (const int failed = FindBookAccess(options.access_key, options.book_clone, options.file, io,
                                        env, defaults, access)) {
    return failed;
  }
  if (options.command == "new") {
    return ChangeBook(access, true, io, [](BookPages&) { return 0; });
  }
  if (options.command == "add") {
    EntryFields entry;
    if (const int refused = EntryOfOperands(options.operands, io, entry)) return refused;
    // At the end of its page, as the window adds it; the next open sorts.
    return ChangeBook(access, false, io, [&](BookPages& pages) {
      pages[static_cast<size_t>(page - 1)].push_back(
          BuildEntryLine(entry.name, entry.clone, entry.key, entry.remark));
      return 0;
    });
  }
  // remove
  return ChangeBook(access, false, io, [&](BookPages& pages) {
    std::pair<int, size_t> at;
    if (const int refused =
            TheOneEntry(pages, options.operands[0], options.page ? page : 0, io, at)) {
      return refused;
    }
    std::vector<std::string>& lines = pages[static_cast<size_t>(at.first - 1)];
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at.second));
    return 0;
  });
}

// The clone and key of the entry that --to names, as "Clon y Clave al
// Sigilero" sends them; 0, or the exit code after its message.
int KeyAndCloneOfEntry(const PassOptions& options, Io& io, EnvLookup env, const Defaults& defaults,
                       std::string& key, std::string& clone) {
  BookAccess access;
  if (const int failed = FindBookAccess(options.access_key, options.book_clone, options.book_file,
                                        io, env, defaults, access)) {
    return failed;
  }
  BookPages pages;
  if (const int failed = OpenForChange(access, io, pages)) return failed;
  std::pair<int, size_t> at;
  if (const int refused = TheOneEntry(pages, *options.to, 0, io, at)) return refused;
  const EntryFields entry = SplitEntryLine(pages[static_cast<size_t>(at.first - 1)][at.second]);
  key = entry.key;
  clone = entry.clone;
  return 0;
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
  if (args.size() >= 2 && args[0] == "book") {
    if (const std::optional<BookOptions> options = ParseBookCommand(args, error)) {
      return RunBookCommand(*options, io, env, defaults);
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
  const EnvLookup env = sys::Environment;
  try {
    ChooseLanguage(env);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunGuarded(args, io, env, load_defaults);
  } catch (const std::bad_alloc&) {
    return Complain(io, Tr(text::kNoMemory), kNoMemory);
  }
}

}  // namespace sigilero::cli
