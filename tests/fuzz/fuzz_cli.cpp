// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigilero-cli's command line, run in-process on any argument vector and a
// small standard input, with an empty environment. The input spells a
// command and up to eight options, each option alone, with its value as the
// next argument or after "=", or a value alone. Commands, options and values
// come from the program's own words (keys, clones, and the paths of a
// key-book file, a cipher text, a folder and a missing file, made in the
// folder cli_fuzz_files beside the target) or are free text; free text never
// holds "/", so the only files it can name are plain names in the current
// folder.
//
// Whatever the arguments: an exit code that the program documents; on
// success nothing on standard error but, with --utf8, the count of
// characters that became '?'; otherwise nothing on standard output
// and a reason on standard error (the usage for bad usage, but for a key or
// clone too long for the cipher, which is named); one line of cipher text from encipher;
// from book list, the entries of the one key book that opens, or the access
// button's verdict on the access key, after the program's name.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_facts.h"
#include "cipher/passes.h"
#include "cli/cli.h"
#include "fuzz_checks.h"
#include "keybook/book_file.h"
#include "keybook/entry_line.h"

namespace {

using sigilero::fuzz::Check;

namespace fs = std::filesystem;

constexpr std::string_view kAccessKey = "AB3DE";
constexpr std::string_view kKey = "Ab3dE";
constexpr std::string_view kBookClone = sigilero::kBookClone;
constexpr std::string_view kClone = sigilero::kDefaultClone;

struct Option {
  std::string_view name;  // empty: a value alone (an operand)
  std::vector<std::string_view> values;
};

const std::vector<std::vector<std::string_view>> kCommands = {
    {"encipher"}, {"decipher"}, {"book", "list"}, {"book"}, {"--help"}, {"-h"}, {"--version"}};

const std::vector<Option> kOptions = {
    {"--key", {kKey, kAccessKey, ""}},
    {"--clone", {kClone, kBookClone}},
    {"--utf8", {}},
    {"--access-key", {kAccessKey, kKey}},
    {"--book-clone", {kBookClone, kClone}},
    {"--file", {"@book", "@cipher", "@folder", "@missing", ""}},
    {"", {"@book", "@cipher", "@folder", "@missing", "-", ""}},
};

// Files made once for the whole run, in a folder beside the fuzz target.
struct Fixture {
  fs::path folder;
  std::string book;     // a key book with access key kAccessKey
  std::string cipher;   // a message enciphered with kKey and kClone
  std::string missing;  // a path where nothing is
  std::string listing;  // what book list prints for the key book
};

Fixture fixture;

std::string Enciphered(std::string_view text, std::string_view key, std::string_view clone) {
  const sigilero::PassOutcome outcome =
      sigilero::Encipher({text, key, clone, sigilero::TextState::kDeciphered});
  Check(outcome.kind == sigilero::PassOutcome::Kind::kDone);
  return outcome.text;
}

// Written under another name and renamed, so that runs in parallel never
// read a half-written file.
void WriteFile(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + "." + std::to_string(getpid());
  std::ofstream(temporary, std::ios::binary) << bytes;
  fs::rename(temporary, path);
}

void MakeFixture(const fs::path& folder) {
  fs::create_directories(folder);
  fixture.folder = folder;
  fixture.book = (folder / "book.txt").string();
  fixture.cipher = (folder / "cipher.txt").string();
  fixture.missing = (folder / "missing.txt").string();

  sigilero::BookPages pages;
  pages[0] = {sigilero::BuildEntryLine("Ana", "1234567890", "Ab3dE", "la de siempre"),
              sigilero::BuildEntryLine("beto", "0987654321", "zZ9", "")};
  pages[6] = {sigilero::BuildEntryLine("Zoe", "5555555555", "k", "ultima")};
  const sigilero::SealedBook book = sigilero::SealBook(kAccessKey, kBookClone, pages);
  Check(book.kind == sigilero::PassOutcome::Kind::kDone);
  WriteFile(fixture.book, book.bytes);
  fixture.listing =
      "1\tAna\t1234567890\tAb3dE\tla de siempre\n"
      "1\tbeto\t0987654321\tzZ9\t\n"
      "7\tZoe\t5555555555\tk\tultima\n";
  WriteFile(fixture.cipher, Enciphered("Mensaje de prueba\r\npara el descifrado", kKey, kClone));
}

std::string Expand(std::string_view word) {
  if (word == "@book") return fixture.book;
  if (word == "@cipher") return fixture.cipher;
  if (word == "@folder") return fixture.folder.string();
  if (word == "@missing") return fixture.missing;
  return std::string(word);
}

// Free text without "/".
std::string FreeText(FuzzedDataProvider& provider) {
  std::string text = provider.ConsumeRandomLengthString(24);
  std::replace(text.begin(), text.end(), '/', '_');
  return text;
}

// The entry `pick` of `words`, or free text when `pick` lies past them.
std::string WordOrText(const std::vector<std::string_view>& words, size_t pick,
                       FuzzedDataProvider& provider) {
  return pick < words.size() ? Expand(words[pick]) : FreeText(provider);
}

std::vector<std::string> Arguments(FuzzedDataProvider& provider) {
  std::vector<std::string> args;
  const auto command = provider.ConsumeIntegralInRange<size_t>(0, kCommands.size());
  if (command < kCommands.size()) {
    args.assign(kCommands[command].begin(), kCommands[command].end());
  } else {
    args.push_back(FreeText(provider));
  }
  for (auto count = provider.ConsumeIntegralInRange(0, 8); count > 0; --count) {
    const auto pick = provider.ConsumeIntegralInRange<size_t>(0, kOptions.size());
    if (pick == kOptions.size()) {
      args.push_back(FreeText(provider));
      continue;
    }
    const Option& option = kOptions[pick];
    const std::string name(option.name);
    const std::string value = WordOrText(
        option.values, provider.ConsumeIntegralInRange<size_t>(0, option.values.size()), provider);
    switch (provider.ConsumeIntegralInRange(0, 3)) {
      case 0:
        args.push_back(name);
        args.push_back(value);
        break;
      case 1:
        args.push_back(name + "=" + value);
        break;
      case 2:
        args.push_back(name);
        break;
      default:
        args.push_back(value);
        break;
    }
  }
  return args;
}

// Removes from the start of `reported` one line of `start` and a count
// that is not 0; false when it does not start so.
bool TakeCount(std::string_view& reported, std::string_view start) {
  const size_t end = reported.find('\n');
  if (!reported.starts_with(start) || end == std::string_view::npos) return false;
  const std::string_view count = reported.substr(start.size(), end - start.size());
  if (count.empty() || count.front() == '0' ||
      !std::ranges::all_of(count, [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  reported.remove_prefix(end + 1);
  return true;
}

// The lines that a pass writes on success, in this order: with --utf8, how
// many characters of the input became '?'; of the encipher pass, how many
// tabs and other control characters it left out.
bool IsPassReport(std::string_view reported, bool utf8, bool encipher) {
  if (utf8) TakeCount(reported, "sigilero-cli: characters not in Windows-1252 became ?: ");
  if (encipher) TakeCount(reported, "sigilero-cli: tabs and other control characters left out: ");
  return reported.empty();
}

bool IsDocumented(int code) {
  namespace cli = sigilero::cli;
  return code == cli::kOk || code == cli::kRefused || code == cli::kConversionError ||
         code == cli::kUsage || code == cli::kDamaged || code == cli::kUnreadable;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  MakeFixture(fs::absolute((*argv)[0]).parent_path() / "cli_fuzz_files");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  // Where the window keeps its key book: unknown, nowhere, or the book made
  // for the run.
  sigilero::cli::Defaults defaults;
  switch (provider.ConsumeIntegralInRange(0, 2)) {
    case 0:
      break;
    case 1:
      defaults.book_file = [] { return std::string(); };
      break;
    default:
      defaults.book_file = [] { return fixture.book; };
      break;
  }
  const std::vector<std::string> args = Arguments(provider);
  std::istringstream in(provider.ConsumeRemainingBytesAsString());
  std::ostringstream out;
  std::ostringstream err;
  const int code = sigilero::cli::Run(
      args, in, out, err, [](const char*) -> const char* { return nullptr; }, defaults);

  Check(IsDocumented(code));
  const std::string printed = out.str();
  const std::string reported = err.str();
  if (code != sigilero::cli::kOk) {
    Check(printed.empty() && !reported.empty());
    // A refused book says the window's verdict on its access key.
    if (args[0] == "book" && code == sigilero::cli::kRefused) {
      Check(reported == "sigilero-cli: _Clave Incorrecta !!!\n" ||
            reported == "sigilero-cli: Clave inferior a cinco caracteres !!!\n" ||
            reported == "sigilero-cli: Clave solo con caracteres Alfanuméricos !!!\n");
    }
    // Bad usage shows the usage, but for a key or clone longer than the
    // cipher reads, which is named with what it takes.
    if (code == sigilero::cli::kUsage) {
      Check(reported.find("usage: sigilero-cli") != std::string::npos ||
            reported == "sigilero-cli: --key takes a key of five letters or digits\n" ||
            reported == "sigilero-cli: --clone takes a clone of ten digits\n");
    }
    return 0;
  }
  Check(!printed.empty());
  Check(IsPassReport(reported, std::ranges::find(args, "--utf8") != args.end(),
                     args[0] == "encipher"));
  if (args[0] == "encipher") {
    Check(printed.find_first_of("\r\n") == printed.size() - 2 && printed.ends_with("\r\n"));
  }
  if (args[0] == "book") Check(printed == fixture.listing);
  return 0;
}
