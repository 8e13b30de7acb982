// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "base/book_check.h"
#include "base/book_lock.h"
#include "cipher/cp1252.h"
#include "cipher/passes.h"
#include "cipher/program_defaults.h"
#include "cipher/text_rules.h"
#include "cli/cli.h"
#include "documents/document_format.h"
#include "file_helpers.h"
#include "keybook/book_file.h"
#include "keybook/book_messages.h"
#include "keybook/book_text.h"
#include "keybook/entry_line.h"

namespace sigilero::cli {
namespace {

using testing::ReadFile;
using testing::ScratchFolder;
using testing::WriteFile;

// The fixed cipher text of "Hola, mañana a las 9.\r\n¿Quién? ¡Ñandú!" under
// key Ab3dE and the default clone.
const std::string kCipher =
    "\x28\xf7\x6e\x61\x6f\xd9\xae\x29\x41\x72\xee\x79\x72\x51\xc3\x85\x22\x3b\x26\x7a"
    "\x6e\x74\x21\x61\x28\x62\x69\x66\xf5\x61\x61\x29\x23\x6e\x67\x7a\x42\r\n";
// The literal is split because a hex escape takes in each hex digit after it: "\xf1ana" would
// swallow the "a". It has no final line break, while kCipher ends in CR LF.
const std::string kMessageCp1252 =
    "Hola, ma\xf1"
    "ana a las 9.\r\n\xbfQui\xe9n? \xa1\xd1"
    "and\xfa!";

// What one run left behind: its exit code and everything it wrote to each of the two output
// streams, so a test can check that text went to the right one.
struct Result {
  int code;
  std::string out;
  std::string err;
};

// The variables that the run in progress sees. They live outside RunCli because the lookup given
// to Run captures nothing, and the pointers it returns point into this map, so they hold only
// until the next RunCli replaces it.
std::map<std::string, std::string> g_env;

// Runs the program's entry function in this process, with string streams for its input and
// outputs. The environment is the given map alone, so a SIGILERO_KEY set in the shell that runs
// the tests changes nothing, and each call drops the variables of the call before.
Result RunCli(std::vector<std::string> args, const std::string& input,
              std::map<std::string, std::string> env = {}, const Defaults& defaults = {}) {
  g_env = std::move(env);
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int code = Run(
      args, in, out, err,
      [](const char* name) -> const char* {
        auto it = g_env.find(name);
        // A variable that is not in the map gives a null pointer, as getenv does, which is
        // different from one set to an empty string.
        return it == g_env.end() ? nullptr : it->second.c_str();
      },
      defaults);
  return {code, out.str(), err.str()};
}

// The clone from the settings must act just as the same clone typed with --clone.
TEST(CliTest, TheSettingsDefaultCloneStandsInForAMissingClone) {
  Defaults defaults;
  defaults.clone = "1234567890";
  const std::string text = "Un texto de prueba";
  EXPECT_EQ(RunCli({"encipher", "--key", "Ab3dE"}, text, {}, defaults).out,
            RunCli({"encipher", "--key", "Ab3dE", "--clone", "1234567890"}, text).out);
  // Without this check the test would also pass if the program ignored both ways of giving a
  // clone. The text enciphered under the settings' clone has to differ from the one under the
  // built-in clone.
  EXPECT_NE(RunCli({"encipher", "--key", "Ab3dE"}, text, {}, defaults).out,
            RunCli({"encipher", "--key", "Ab3dE"}, text).out);
}

TEST(CliTest, EnciphersAndDeciphersWindows1252Bytes) {
  const Result enc = RunCli({"encipher", "--key", "Ab3dE"}, kMessageCp1252);
  EXPECT_EQ(enc.code, kOk) << enc.err;
  EXPECT_EQ(enc.out, kCipher);

  // Enciphering left the clone out and deciphering names 6038172945, so getting the text back also
  // ties the built-in clone to that value. The key is given here in its --key=VALUE form.
  const Result dec = RunCli({"decipher", "--key=Ab3dE", "--clone", "6038172945"}, enc.out);
  EXPECT_EQ(dec.code, kOk) << dec.err;
  // The deciphered text ends in a CR LF that the message did not have.
  EXPECT_EQ(dec.out, kMessageCp1252 + "\r\n");
}

TEST(CliTest, Utf8InAndOutWithKeyFromTheEnvironment) {
  // The message has LF breaks and a final one. It comes back with CR LF breaks and a single CR LF
  // at the end, so the final break is not doubled.
  const Result enc = RunCli({"encipher", "--utf8"}, "Hola, mañana a las 9.\n¿Quién? ¡Ñandú!\n",
                            {{"SIGILERO_KEY", "Ab3dE"}});
  EXPECT_EQ(enc.code, kOk) << enc.err;
  // Here both key and clone come from variables. The input is the UTF-8 form of the cipher text,
  // since enciphering with --utf8 also writes UTF-8.
  const Result dec = RunCli({"decipher", "--utf8"}, enc.out,
                            {{"SIGILERO_KEY", "Ab3dE"}, {"SIGILERO_CLONE", "6038172945"}});
  EXPECT_EQ(dec.out, "Hola, mañana a las 9.\r\n¿Quién? ¡Ñandú!\r\n");
  // The option wins over the variable.
  EXPECT_EQ(RunCli({"encipher", "--key", "Ab3dE"}, kMessageCp1252, {{"SIGILERO_KEY", "zzzzz"}}).out,
            kCipher);
}

// Read as UTF-8, characters that Windows-1252 lacks become "?" and the count
// is said on standard error; the pass runs as on the text with the "?"
// typed in, with its own output, messages and exit code.
TEST(CliTest, Utf8CharactersNotInWindows1252AreCounted) {
  struct Case {
    const char* command;
    std::string input;
    std::string with_marks;  // the input with "?" in their place
    int replaced;
  };
  // Made with --utf8 so that it can be fed back to the decipher cases, which read UTF-8.
  const std::string cipher =
      RunCli({"encipher", "--key", "Ab3dE", "--utf8"}, "Hola, ¿qué tal?").out;
  // The count is of characters, not bytes: the two Japanese characters and the emoji take 3 + 3 +
  // 4 bytes and count as 3. A stray byte \xff counts as one. A "?" that was already in the input
  // is not counted, as the row with 0 shows.
  const std::vector<Case> cases = {
      {.command = "encipher",
       .input = "Nos vemos en 東京 el lunes 😀\n",
       .with_marks = "Nos vemos en ?? el lunes ?\n",
       .replaced = 3},
      {.command = "encipher",
       .input = "Ωmega \xff bytes",
       .with_marks = "?mega ? bytes",
       .replaced = 2},  // malformed UTF-8 too
      {.command = "encipher",
       .input = "¿Qué? Sí, a las 9.",
       .with_marks = "¿Qué? Sí, a las 9.",
       .replaced = 0},
      {.command = "encipher",
       .input = "→ corto",
       .with_marks = "? corto",
       .replaced = 1},  // refused, and still counted
      {.command = "decipher", .input = "→" + cipher, .with_marks = "?" + cipher, .replaced = 1},
      {.command = "decipher", .input = cipher, .with_marks = cipher, .replaced = 0},
  };
  for (const Case& c : cases) {
    // The reference is a second run on the text with the marks typed in, so no cipher text has to
    // be written out here. Its "?" are ordinary characters and add no count line.
    const Result marked = RunCli({c.command, "--key", "Ab3dE", "--utf8"}, c.with_marks);
    const Result r = RunCli({c.command, "--key", "Ab3dE", "--utf8"}, c.input);
    const std::string said = c.replaced == 0
                                 ? ""
                                 : "sigilero-cli: characters not in Windows-1252 became ?: " +
                                       std::to_string(c.replaced) + "\n";
    // The count line comes first, and after it whatever the pass itself says. For "→ corto" that
    // is the line with count 1, then the refusal that "? corto" gets.
    EXPECT_EQ(r.err, said + marked.err) << c.input;
    EXPECT_EQ(r.code, marked.code) << c.input;
    EXPECT_EQ(r.out, marked.out) << c.input;
  }
}

// The encipher pass leaves tabs and other control characters out as it
// always did, and says on standard error how many; the line breaks of any
// kind are no such characters, and a pass that refuses says only why.
TEST(CliTest, TabsLeftOutAreCountedOnStandardError) {
  struct Case {
    std::string input;
    std::string without;  // the input without what is left out
    int left_out;
    int code;
  };
  const std::vector<Case> cases = {
      {"Saludos\tcordiales\r\n", "Saludoscordiales\r\n", 1, kOk},
      {"col1\tcol2\r\nA\tB\nC\x01"
       "D\rfin",
       "col1col2\r\nAB\nCD\rfin", 3, kOk},
      {"\tSangría\r\nde dos líneas\t\r\n", "Sangría\r\nde dos líneas", 0, kOk},  // trimmed
      {"Saludos cordiales\r\n", "Saludos cordiales", 0, kOk},
      {"a\tb", "", 0, kRefused},
  };
  for (const Case& c : cases) {
    for (const bool utf8 : {false, true}) {
      std::vector<std::string> args = {"encipher", "--key", "Ab3dE"};
      if (utf8) args.push_back("--utf8");
      const Result r = RunCli(args, c.input);
      EXPECT_EQ(r.code, c.code) << c.input;
      if (c.code != kOk) continue;
      const std::string said =
          "sigilero-cli: tabs and other control characters left out: " + std::to_string(c.left_out);
      EXPECT_EQ(r.err, c.left_out == 0 ? "" : said + "\n") << c.input;
      // What the pass does with the text is unchanged.
      EXPECT_EQ(r.out, RunCli(args, c.without).out) << c.input;
      // The decipher pass leaves nothing out, and says nothing of it.
      args[0] = "decipher";
      EXPECT_EQ(RunCli(args, c.input).err, "") << c.input;
    }
  }
}

// "--" ends the options of a pass, so that a file whose name starts with a
// dash is read; after it, an option is a file too.
TEST(CliTest, DoubleDashEndsThePassesOptions) {
  const testing::ScratchFolder scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string folder = scratch.path().string();
  const std::string file = folder + "/-carta.txt";
  WriteFile(file, "Un mensaje de prueba");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const Result dashed = RunCli({"encipher", "--key", "Ab3dE", "--", "-carta.txt"}, "");
  EXPECT_EQ(dashed.code, kOk) << dashed.err;
  EXPECT_EQ(dashed.out, RunCli({"encipher", "--key", "Ab3dE"}, "Un mensaje de prueba").out);
  const Result unknown = RunCli({"encipher", "--key", "Ab3dE", "-carta.txt"}, "");
  EXPECT_EQ(unknown.code, kUsage);
  const Result option_after = RunCli({"encipher", "--", "-carta.txt", "--key"}, "");
  EXPECT_EQ(option_after.code, kUsage);  // a second file
  std::filesystem::current_path(before);
}

// A message with CR LF line breaks comes back as it was written.
TEST(CliTest, EncipheredFileDeciphersToItsText) {
  // The CR LF sits at bytes 4 and 5, inside the first 16-byte block, and the file does not end in
  // a line break.
  const std::string file = "Hola\r\nque tal estas hoy amigo mio de mi vida";
  const Result enc = RunCli({"encipher", "--key", "Lobo7"}, file);
  ASSERT_EQ(enc.code, kOk) << enc.err;
  // The text has to come back byte for byte, with its inner CR LF neither halved nor doubled. The
  // one at the end is added.
  EXPECT_EQ(RunCli({"decipher", "--key", "Lobo7"}, enc.out).out, file + "\r\n");
}

// A file gives the bytes the window gives for it loaded with Traer, in
// both directions: line breaks of every kind anywhere in the 16-byte blocks
// of the passes, and UTF-8 as the window reads it.
TEST(CliTest, GivesTheWindowsBytesForTheSameFile) {
  struct Case {
    const char* name;
    std::string file;
    std::string key;
    std::string clone;
    bool utf8;
  };
  const std::string letter = "Querida Ana:\r\n\r\nLlego el lunes\ta las 9.\r\nUn abrazo|Beto\r\n";
  const std::vector<Case> cases = {
      {.name = "CR LF in the first block",
       .file = "Hola\r\nque tal estas hoy amigo mio de mi vida",
       .key = "Lobo7",
       .clone = "6038172945",
       .utf8 = false},
      {.name = "CR LF then LF",
       .file = "a\r\naaaaaaaaaa\naaaaaaaaaaaaaaaaaa",
       .key = "50JyE",
       .clone = "5300005819",
       .utf8 = false},
      {.name = "CR LF letter",
       .file = letter,
       .key = "Ab3dE",
       .clone = "6038172945",
       .utf8 = false},
      {.name = "LF CR and lone CR",
       .file = "uno\n\rdos\rtres\n\ncuatro cinco seis siete\r",
       .key = "Ab3dE",
       .clone = "6038172945",
       .utf8 = false},
      {.name = "CR LF at each block edge",
       .file = std::string(15, 'x') + "\r\n" + std::string(14, 'y') + "\r\n\r\n" +
               std::string(13, 'z') + "\r\n",
       .key = "Ab3dE",
       .clone = "6038172945",
       .utf8 = false},
      {.name = "UTF-8",
       .file = letter + "\xc2\xbfQui\xc3\xa9n?",
       .key = "Ab3dE",
       .clone = "6038172945",
       .utf8 = true},
      {.name = "UTF-8 with its byte-order mark",
       .file = "\xef\xbb\xbf" + Cp1252ToUtf8(letter + "ma\xf1"
                                                      "ana"),
       .key = "Ab3dE",
       .clone = "6038172945",
       .utf8 = true},
      {.name = "malformed UTF-8 after the mark",
       .file = "\xef\xbb\xbf"
               "Hola\r\n\xe0\x80\x80 y \xed\xa0\x80 fin",
       .key = "Ab3dE",
       .clone = "6038172945",
       .utf8 = true},
  };
  for (const Case& c : cases) {
    const DecodedDocument document = DecodeDocument(c.file);
    ASSERT_EQ(document.read_as_utf8, c.utf8) << c.name;
    const std::string loaded = LoadDocumentText(document.text);
    const PassOutcome window = Encipher({loaded, c.key, c.clone, TextState::kPlain});
    ASSERT_EQ(window.kind, PassOutcome::Kind::kDone) << c.name << ": " << window.message;
    auto shown = [&](const std::string& text) { return c.utf8 ? Cp1252ToUtf8(text) : text; };

    std::vector<std::string> args = {"encipher", "--key", c.key, "--clone", c.clone};
    if (c.utf8) args.push_back("--utf8");
    const Result enc = RunCli(args, c.file);
    EXPECT_EQ(enc.code, kOk) << c.name << ": " << enc.err;
    EXPECT_EQ(enc.out, shown(window.text)) << c.name;

    args[0] = "decipher";
    const Result dec = RunCli(args, enc.out);
    EXPECT_EQ(dec.out, shown(Decipher({window.text, c.key, c.clone, TextState::kPlain}).text))
        << c.name;

    // The file itself deciphered, as the window deciphers what Traer
    // loaded: its line breaks as loading makes them.
    const PassOutcome window_file = Decipher({loaded, c.key, c.clone, TextState::kPlain});
    ASSERT_EQ(window_file.kind, PassOutcome::Kind::kDone) << c.name;
    EXPECT_EQ(RunCli(args, c.file).out, shown(window_file.text)) << c.name;
  }
}

TEST(CliTest, RefusalsAndErrorsGoToStandardErrorWithTheirCodes) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int code;
    std::string err;
  };
  const std::vector<Case> cases = {
      {.args = {"encipher", "--key", "Ab3dE"},
       .input = "corto",
       .code = kRefused,
       .err = "sigilero-cli: Texto 10 caracteres mínimo!!!\n"},
      {.args = {"encipher"},
       .input = "un texto bastante largo",
       .code = kRefused,
       .err = "sigilero-cli: Ponga una clave 5 caracteres !!!\n"},
      {.args = {"decipher", "--key", "Ab3dE"},
       .input = " \n ",
       .code = kRefused,
       .err = "sigilero-cli: No hay cifrado a procesar !!!\n"},
      {.args = {"encipher", "--key", "Añ3dE"},
       .input = "un texto bastante largo",
       .code = kRefused,
       .err = "sigilero-cli: Clave solo con caracteres Alfanuméricos !!!\n"},
      {.args = {"encipher", "--key", "Ab3dE", "--clone", "0000000000"},
       .input = "un texto bastante largo",
       .code = kConversionError,
       .err = "sigilero-cli: El clon «0000000000» no sirve para el cifrado ('' is not a valid "
              "integer value).\n"},
      {.args = {"encipher", "--key", "Ab3dE"},
       .input = "Hola amigo, voilà",
       .code = kOk,
       .err = ""},  // Windows-1252 à is fine
      {.args = {"encipher", "--key", "Ab3dE", "--utf8"},
       .input = "Hola amigo, voilà",
       .code = kRefused,
       .err = "sigilero-cli: No se descifraría igual: filtre o cambie !!!\n"},
  };
  for (const Case& c : cases) {
    const Result r = RunCli(c.args, c.input);
    EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.input;
    EXPECT_EQ(r.err, c.err) << c.input;
    if (c.code != kOk) {
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST(CliTest, UsageAndUnreadableFile) {
  // The usage, after a line that names what was wrong where there is more
  // to say.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, ""},
      {{"cipher"}, ""},
      {{"encipher", "--key"}, "sigilero-cli: option '--key' needs a value\n"},
      {{"encipher", "--bogus"}, "sigilero-cli: unknown option '--bogus'\n"},
      {{"book", "list", "--bogus"}, "sigilero-cli: unknown option '--bogus'\n"},
      {{"book", "list", "--access-key"}, "sigilero-cli: option '--access-key' needs a value\n"},
      {{"book", "list", "--file"}, "sigilero-cli: option '--file' needs a value\n"},
      {{"book", "list", "--page", "2"}, "sigilero-cli: unknown option '--page'\n"},
      {{"book", "add", "Ana", "1"}, ""},
      {{"book", "add", "Ana", "1", "AB", "x", "y"}, ""},
      {{"book", "find"}, ""},
      {{"book", "remove", "Ana", "--page"}, "sigilero-cli: option '--page' needs a value\n"},
      {{"book", "bogus"}, ""},
      {{"encipher", "--to", "Ana", "--key", "Ab3dE"}, ""},
      {{"decipher", "--book-file", "x"}, ""},
      {{"decipher", "a", "b"}, ""}};
  for (const auto& [args, reason] : cases) {
    const Result r = RunCli(args, "");
    EXPECT_EQ(r.code, kUsage);
    EXPECT_EQ(r.err.rfind(reason + "usage: sigilero-cli", 0), 0u) << r.err;
  }
  const Result missing = RunCli({"decipher", "--key", "Ab3dE", "/nonexistent/sigilero.txt"}, "");
  EXPECT_EQ(missing.code, kUnreadable);
  EXPECT_NE(missing.err.find("/nonexistent/sigilero.txt"), std::string::npos);

  EXPECT_EQ(RunCli({"--help"}, "").code, kOk);
  EXPECT_EQ(RunCli({"--version"}, "").out.rfind("sigilero-cli ", 0), 0u);
}

// The help names the defaults and files each where it speaks of them.
TEST(CliTest, HelpNamesTheDefaultsAndFilesWhereItSpeaksOfThem) {
  const Result help = RunCli({"--help"}, "");
  EXPECT_EQ(help.code, kOk);
  for (const char* fact :
       {"clone of the settings, 6038172945 unless changed)",
        "book clone,\n                      5172093846 unless changed)",
        "(else Safety_Copy.txt in the working\n                      folder Sigilo_R, found",
        "its check file Safety_Copy.txt.sha256 holds"}) {
    EXPECT_NE(help.out.find(fact), std::string::npos) << fact << "\n" << help.out;
  }
}

// The in-process form reports a stream that fails like a descriptor that
// does: a read error exits 66, an output that cannot be written 74.
TEST(CliTest, FailingStreamsGiveTheirExitCodes) {
  std::istringstream bad_in("Un texto de prueba");
  bad_in.setstate(std::ios::badbit);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(cli::Run({"encipher", "--key", "Ab3dE"}, bad_in, out, err, nullptr), kUnreadable);
  EXPECT_EQ(err.str(), "sigilero-cli: cannot read standard input\n");

  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"encipher", "--key", "Ab3dE"}, {"--help"}}) {
    std::istringstream in("Un texto de prueba");
    std::ostringstream failed_out;
    failed_out.setstate(std::ios::badbit);
    std::ostringstream messages;
    EXPECT_EQ(cli::Run(args, in, failed_out, messages, nullptr), kCannotWrite) << args[0];
    EXPECT_EQ(messages.str(), "sigilero-cli: cannot write the output: Input/output error\n");
  }

  // An output that takes every write and fails only when it is flushed at
  // the end, as a disk that fills up under a buffered stream does.
  struct FlushFails : std::streambuf {
    int sync() override { return -1; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int overflow(int c) override { return c; }
  };
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"encipher", "--key", "Ab3dE"}, {"--help"}}) {
    std::istringstream in("Un texto de prueba");
    FlushFails sink;
    std::ostream unflushed(&sink);
    std::ostringstream messages;
    EXPECT_EQ(cli::Run(args, in, unflushed, messages, nullptr), kCannotWrite) << args[0];
    EXPECT_EQ(messages.str(), "sigilero-cli: cannot write the output: Input/output error\n");
  }
}

TEST(CliTest, ReadsAFileAsADocument) {
  const ScratchFolder folder;
  const auto path = folder / "carta.txt";
  // WriteFile may fail on an assertion of its own, which only returns from that helper. The
  // wrapper stops this test as well.
  ASSERT_NO_FATAL_FAILURE(WriteFile(path,
                                    "Hola, ma\xf1"
                                    "ana a las 9.\n\xbfQui\xe9n? \xa1\xd1"
                                    "and\xfa!"));  // LF only
  // Standard input is empty, so the text can come only from the file.
  const Result r = RunCli({"encipher", "--key", "Ab3dE", path.string()}, "");
  EXPECT_EQ(r.code, kOk) << r.err;
  // The same cipher text as for the CR LF message, although the file has a lone LF: the break
  // became CR LF before the pass ran.
  EXPECT_EQ(r.out, kCipher);
}

// "-" names standard input, in either place of FILE; it counts as the one
// FILE there may be.
TEST(CliTest, ADashReadsStandardInput) {
  const Result enc = RunCli({"encipher", "--key", "Ab3dE", "-"}, kMessageCp1252);
  EXPECT_EQ(enc.code, kOk) << enc.err;
  EXPECT_EQ(enc.out, kCipher);
  const Result dec = RunCli({"decipher", "-", "--key", "Ab3dE"}, kCipher);
  EXPECT_EQ(dec.code, kOk) << dec.err;
  EXPECT_EQ(dec.out, kMessageCp1252 + "\r\n");
  const Result twice = RunCli({"decipher", "-", "-", "--key", "Ab3dE"}, kCipher);
  EXPECT_EQ(twice.code, kUsage);
  EXPECT_EQ(twice.out, "");
}

// A key-book file as the window saves it, removed at the end of the test. The
// window's access field holds its letters in upper case.
class BookFile {
 public:
  BookFile(const std::string& access_key, const std::string& clone, const BookPages& pages) {
    const SealedBook saved = SealBook(UpperCaseAccessKey(access_key), clone, pages);
    EXPECT_EQ(saved.kind, PassOutcome::Kind::kDone) << saved.message;
    Write(saved.bytes);
  }
  void Write(const std::string& bytes) const { WriteFile(path_, bytes); }
  std::string path() const { return path_.string(); }

 private:
  ScratchFolder folder_;
  // It has to stay below folder_: members are initialised in the order they are declared, and this
  // path is built from the folder.
  std::filesystem::path path_ = folder_ / "Safety_Copy.txt";
};

// The entries are out of order on purpose, beto before Ana, so that the listing shows whether they
// were sorted. Ana has no note and Zoe no clone, to cover empty fields.
BookPages SampleBook() {
  BookPages pages;
  pages[0] = {BuildEntryLine("beto", "1234567890", "Ab3dE", "primo"),
              BuildEntryLine("Ana", "6038172945", "zzzzz", "")};
  pages[6] = {BuildEntryLine("Zoe", "", "k9", "la de siempre, sin mas")};
  return pages;
}

// What SampleBook must list as: page, name, clone, key and note, split by tabs. Pages count from
// 1, so pages[0] is 1 and pages[6] is 7. An empty field keeps its tab, which is why Zoe's line has
// two in a row and Ana's ends in one.
constexpr const char* kSampleListing =
    "1\tAna\t6038172945\tzzzzz\t\n"
    "1\tbeto\t1234567890\tAb3dE\tprimo\n"
    "7\tZoe\t\tk9\tla de siempre, sin mas\n";

TEST(CliBookListTest, ListsTheEntriesPageByPageInTheirSortedOrder) {
  // Sealed under the clone that the program takes when --book-clone is not given, which is why the
  // runs below leave that option out.
  const BookFile book("Llave7", "5172093846", SampleBook());
  const Result r = RunCli({"book", "list", "--access-key", "Llave7", "--file", book.path()}, "");
  EXPECT_EQ(r.code, kOk) << r.err;
  EXPECT_EQ(r.out, kSampleListing);
  EXPECT_EQ(r.err, "");

  // The key from the environment; the option wins over it.
  const std::map<std::string, std::string> env = {{"SIGILERO_ACCESS_KEY", "Llave7"}};
  EXPECT_EQ(RunCli({"book", "list", "--file=" + book.path()}, "", env).out, kSampleListing);
  EXPECT_EQ(RunCli({"book", "list", "--access-key=Llave7", "--file", book.path()}, "",
                   {{"SIGILERO_ACCESS_KEY", "Otra99"}})
                .out,
            kSampleListing);

  // A book without entries opens and lists nothing with exit code kOk, unlike a wrong key, which
  // is refused.
  const BookFile empty("Llave8", "5172093846", {});
  const Result none =
      RunCli({"book", "list", "--access-key", "Llave8", "--file", empty.path()}, "");
  EXPECT_EQ(none.code, kOk) << none.err;
  EXPECT_EQ(none.out, "");
}

// The access key is checked as the access button checks it, before any file
// is looked for, with the window's verdicts: exit 1, nothing listed.
TEST(CliBookListTest, AnAccessKeyTheWindowRefusesIsRefusedWithItsVerdict) {
  const BookFile book("LLAVE", "5172093846", SampleBook());
  const std::string kShort = "sigilero-cli: Clave inferior a cinco caracteres !!!\n";
  const std::string kNotAlphanumeric =
      "sigilero-cli: Clave solo con caracteres Alfanuméricos !!!\n";
  const struct {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string err;
  } cases[] = {
      {{"--access-key", "AB", "--file", book.path()}, {}, kShort},
      {{"--access-key", "LLAV", "--file", book.path()}, {}, kShort},
      {{"--access-key=", "--file", book.path()}, {}, kShort},
      {{"--access-key", "AB-DE", "--file", book.path()}, {}, kNotAlphanumeric},
      {{"--access-key", "LL VE", "--file", book.path()}, {}, kNotAlphanumeric},
      {{"--access-key", "LLAVÑ", "--file", book.path()}, {}, kNotAlphanumeric},
      {{"--file", book.path()}, {{"SIGILERO_ACCESS_KEY", "AB-DE"}}, kNotAlphanumeric},
      // No file is looked for: the key is refused first.
      {{"--access-key", "AB", "--file", "/nonexistent/Safety_Copy.txt"}, {}, kShort},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"book", "list"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunCli(args, "", c.env);
    EXPECT_EQ(r.code, kRefused) << args[3];
    EXPECT_EQ(r.err, c.err) << args[3];
    EXPECT_EQ(r.out, "") << args[3];
  }
  // Five characters of the key alphabet, letters taken in upper case: the book.
  EXPECT_EQ(RunCli({"book", "list", "--access-key", "llave", "--file", book.path()}, "").out,
            kSampleListing);
}

TEST(CliBookListTest, TheBookOpensOnlyWithItsAccessKeyAndClone) {
  const BookFile book("Llave7", "9876543210", SampleBook());
  EXPECT_EQ(RunCli({"book", "list", "--access-key", "Llave7", "--book-clone", "9876543210",
                    "--file", book.path()},
                   "")
                .out,
            kSampleListing);

  const BookFile garbage("Llave7", "5172093846", {});
  garbage.Write("esto no es un libro de claves\r\n");
  const BookFile empty_file("Llave7", "5172093846", {});
  empty_file.Write("");
  const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
      {{"--access-key", "Llave7", "--file", book.path()}, "default clone"},
      {{"--access-key", "Llave8", "--book-clone", "9876543210", "--file", book.path()}, "key"},
      {{"--access-key", "Llave7x", "--book-clone", "9876543210", "--file", book.path()},
       "longer key, same first five"},
      {{"--access-key", "Llave", "--book-clone", "9876543210", "--file", book.path()},
       "the first five only"},
      {{"--access-key", "Llave7", "--file", garbage.path()}, "not a book"},
      {{"--access-key", "Llave7", "--file", empty_file.path()}, "empty file"},
  };
  for (const auto& [options, name] : cases) {
    std::vector<std::string> args = {"book", "list"};
    args.insert(args.end(), options.begin(), options.end());
    const Result r = RunCli(args, "");
    EXPECT_EQ(r.code, kRefused) << name;
    EXPECT_EQ(r.err, "sigilero-cli: _Clave Incorrecta !!!\n") << name;
    EXPECT_EQ(r.out, "") << name;
  }
}

TEST(CliBookListTest, TheAccessKeyIsTakenInUpperCaseAsTheWindowTakesIt) {
  const BookFile book("AB3DE", "5172093846", SampleBook());
  // BookFile seals under "AB3DE", so the two spellings with lower-case letters open the book only
  // if the program raises them itself.
  for (const std::string key : {"ab3de", "Ab3De", "AB3DE"}) {
    const Result r = RunCli({"book", "list", "--access-key", key, "--file", book.path()}, "");
    EXPECT_EQ(r.code, kOk) << key << ": " << r.err;
    EXPECT_EQ(r.out, kSampleListing) << key;
  }
  // The key from the environment has to be raised in the same way as the one from the option.
  EXPECT_EQ(
      RunCli({"book", "list", "--file", book.path()}, "", {{"SIGILERO_ACCESS_KEY", "ab3de"}}).out,
      kSampleListing);
}

TEST(CliBookListTest, ABookCloneThatDoesNotConvertIsAConversionError) {
  const BookFile book("AB3DE", "5172093846", SampleBook());
  const Result r = RunCli({"book", "list", "--access-key", "AB3DE", "--book-clone", "0000000000",
                           "--file", book.path()},
                          "");
  EXPECT_EQ(r.code, kConversionError);
  EXPECT_EQ(r.err,
            "sigilero-cli: El clon «0000000000» no sirve para el cifrado ('' is not a valid "
            "integer value).\n");
  EXPECT_EQ(r.out, "");
}

TEST(CliBookListTest, UsageAndUnreadableFile) {
  const std::vector<std::vector<std::string>> usage_cases = {
      {"book"},
      {"book", "show", "--access-key", "Llave7", "--file", "x"},
      {"book", "list", "--access-key", "Llave7", "--file"},
      {"book", "list", "--access-key", "Llave7", "--file", "x", "--utf8"},
      {"book", "list", "--access-key", "Llave7", "x"},
  };
  for (const std::vector<std::string>& args : usage_cases) {
    const Result r = RunCli(args, "");
    EXPECT_EQ(r.code, kUsage) << args.back();
    EXPECT_NE(r.err.find("sigilero-cli book list"), std::string::npos) << args.back();
  }
  const Result no_key = RunCli({"book", "list", "--file", "x"}, "");
  EXPECT_EQ(no_key.code, kUsage);
  EXPECT_EQ(no_key.err.rfind("sigilero-cli: the access key is needed", 0), 0u);
  const std::string folder = std::filesystem::temp_directory_path().string();
  const Result unreadable =
      RunCli({"book", "list", "--access-key", "Llave7", "--file", folder}, "");
  EXPECT_EQ(unreadable.code, kUnreadable);
  EXPECT_EQ(unreadable.err, "sigilero-cli: cannot read '" + folder + "'\n");
  // No book yet: what the window says.
  const std::string missing = "/nonexistent/Safety_Copy.txt";
  const Result none = RunCli({"book", "list", "--access-key", "Llave7", "--file", missing}, "");
  EXPECT_EQ(none.code, kUnreadable);
  EXPECT_EQ(none.err, "sigilero-cli: Aún no hay libro de claves: «" + missing + "»\n");
}

// A book whose bytes are not those its check file holds (cut short, a bit
// flipped, changed by another program) is not listed; one cut short
// inside its text is damaged, not opened with a wrong key; a wrong key on a
// sound book is still a wrong key.
TEST(CliBookListTest, ADamagedBookIsToldFromAWrongKey) {
  const BookFile book("Llave7", "5172093846", SampleBook());
  const std::string sound = ReadFile(book.path());
  const std::string check = book.path() + ".sha256";
  const auto list = [&](const std::string& key) {
    return RunCli({"book", "list", "--access-key", key, "--file", book.path()}, "");
  };
  WriteFile(check, CheckFileContent(sound));
  EXPECT_EQ(list("Llave7").out, kSampleListing);
  EXPECT_EQ(list("Otra7").err, "sigilero-cli: _Clave Incorrecta !!!\n");

  std::string flipped = sound;
  flipped[sound.size() / 2] = static_cast<char>(flipped[sound.size() / 2] ^ 0x10);
  const std::string changed =
      "sigilero-cli: El libro de claves ha cambiado fuera de Sigilero o está dañado.\n";
  for (const std::string& bytes : {sound.substr(0, sound.size() / 2), sound.substr(0, 1),
                                   sound.substr(0, sound.size() - 3), flipped}) {
    book.Write(bytes);
    const Result r = list("Llave7");
    EXPECT_EQ(r.code, kDamaged) << bytes.size();
    EXPECT_EQ(r.err, changed) << bytes.size();
    EXPECT_EQ(r.out, "") << bytes.size();
  }

  // Without a check file: a text cut short that the key opens is damaged.
  std::filesystem::remove(check);
  std::string text = BuildBookText("LLAVE7", SampleBook());
  text.resize(text.size() - 20);  // page 7 cut mid-line, no end line
  const PassOutcome cut = Encipher({text, "LLAVE7", "5172093846", TextState::kDeciphered});
  ASSERT_EQ(cut.kind, PassOutcome::Kind::kDone) << cut.message;
  // Or one holding a line that no save writes: the blank before the clone
  // gone, a page's separator gone.
  BookPages no_blank = SampleBook();
  no_blank[2] = {"Ana       x1234567890 Oso12"};
  const std::string no_separator =
      Encipher({"LLAVE7\r\n~~~\r\nAna\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^", "LLAVE7",
                "5172093846", TextState::kDeciphered})
          .text;
  for (const std::string& bytes :
       {cut.text, SealBook("LLAVE7", "5172093846", no_blank).bytes, no_separator}) {
    book.Write(bytes);
    const Result r = list("Llave7");
    EXPECT_EQ(r.code, kDamaged) << r.out;
    EXPECT_EQ(r.err, "sigilero-cli: El libro de claves está dañado.\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(list("Otra7").err, "sigilero-cli: _Clave Incorrecta !!!\n");
  }
}

// Check files that other tools wrote: the digest in either case, with or
// without its line break, or as sha256sum writes its line.
TEST(CliBookListTest, CheckFilesOfOtherToolsAreRead) {
  const BookFile book("Llave7", "5172093846", SampleBook());
  const std::string digest = CheckFileContent(ReadFile(book.path())).substr(0, 64);
  std::string upper = digest;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::string check;
    int code;
  };
  const Case cases[] = {
      {digest + "\n", kOk},
      {digest, kOk},
      {upper + "\n", kOk},
      {digest + "\r\n", kOk},
      {digest + "  Safety_Copy.txt\n", kOk},
      {digest + " *Safety_Copy.txt\n", kOk},
      {digest.substr(0, 63) + "\n", kDamaged},
      {digest + "0\n", kDamaged},
      {"z" + digest.substr(1) + "\n", kDamaged},
  };
  for (const Case& c : cases) {
    WriteFile(book.path() + ".sha256", c.check);
    const Result r = RunCli({"book", "list", "--access-key", "Llave7", "--file", book.path()}, "");
    EXPECT_EQ(r.code, c.code) << c.check << r.err;
  }
}

// The book's commands that change it, as a user runs them one after the
// other: each with the window's rules and messages, the book saved with
// its versions.
TEST(CliBookChangeTest, NewAddFindRemoveAndSendAsTheWindowDoes) {
  ScratchFolder folder;
  const std::string file = (folder / "Safety_Copy.txt").string();
  const std::map<std::string, std::string> env = {{"SIGILERO_ACCESS_KEY", "llave7"}, {"LANG", "C"}};
  struct Step {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  const Step steps[] = {
      {{"book", "add", "Ana", "1", "AB3DE"},
       kUnreadable,
       "sigilero-cli: Aún no hay libro de claves: «" + file + "»\n"},
      {{"book", "new"}, kOk, ""},
      {{"book", "new"}, kRefused, "sigilero-cli: there is a key book already: '" + file + "'\n"},
      {{"book", "add", "Begoña", "0987654321", "K7P2Q", "Casa de la señora"}, kOk, ""},
      {{"book", "add", "Íñigo", "1234567890", "zx9y8", "Bilbao", "--page", "3"}, kOk, ""},
      {{"book", "add", "Ana", "12345678901", "AB3DE"},
       kRefused,
       "sigilero-cli: '12345678901' does not fit its field (10 characters at most)\n"},
      {{"book", "add", "Ana", "12a45", "AB3DE"},
       kRefused,
       "sigilero-cli: '12a45' holds a character its field does not take (the clone takes "
       "digits, the key letters and digits, no field a control character)\n"},
      {{"book", "add", "Ana", "1", "AB3DE", "tab\there"},
       kRefused,
       "sigilero-cli: 'tab\there' holds a character its field does not take (the clone takes "
       "digits, the key letters and digits, no field a control character)\n"},
      {{"book", "add", "~Ana", "1", "AB3DE"},
       kRefused,
       "sigilero-cli: " + std::string(msg::kCannotCarry) + "\n"},
      {{"book", "add", "Ana", "1", "AB3DE", "€ uro"},
       kRefused,
       "sigilero-cli: " + msg::EntryRefusalMessage({"Ana", "1", "AB3DE", "\x80 uro"}) + "\n"},
      {{"book", "add", "Ana", "1", "AB3DE", "--page", "8"}, kUsage, ""},
      {{"book", "add", "Inigo", "5", "AAAAA", "otro"}, kOk, ""},
      {{"book", "remove", "Nadie"},
       kRefused,
       "sigilero-cli: the key book has no entry named 'Nadie'\n"},
      {{"book", "remove", "Íñigo"},
       kRefused,
       "sigilero-cli: the key book has several entries named 'Íñigo' (on pages 1, 3); give "
       "--page N\n"},
      {{"encipher", "--to", "Inigo", "--book-file", file},
       kRefused,
       "sigilero-cli: the key book has several entries named 'Inigo' (on pages 1, 3); give "
       "--page N\n"},
      {{"book", "remove", "Inigo", "--page", "1"}, kOk, ""},
  };
  for (const Step& step : steps) {
    std::vector<std::string> args = step.args;
    if (args[0] == "book") args.insert(args.end(), {"--file", file});
    const Result r = RunCli(args, "", env);
    EXPECT_EQ(r.code, step.code) << args[1] << " " << r.err;
    if (step.code != kUsage) {
      EXPECT_EQ(r.err, step.err) << args[1];
    }
  }
  EXPECT_EQ(RunCli({"book", "list", "--file", file}, "", env).out,
            "1\tBegona\t0987654321\tK7P2Q\tCasa de la senora\n"
            "3\tInigo\t1234567890\tzx9y8\tBilbao\n");
  EXPECT_EQ(RunCli({"book", "find", "IÑI", "--file", file}, "", env).out,
            "3\tInigo\t1234567890\tzx9y8\tBilbao\n");
  EXPECT_EQ(RunCli({"book", "find", "zz", "--file", file}, "", env).out, "");
  // Each change kept the book it replaced: three adds and a remove.
  for (int version = 1; version <= 4; ++version) {
    EXPECT_TRUE(
        std::filesystem::exists(folder / ("Safety_Copy." + std::to_string(version) + ".txt")))
        << version;
  }

  // The entry's clone and key, as the window sends them.
  const std::string letter = "Hola, llego el lunes.";
  const Result sent = RunCli({"encipher", "--to", "Íñigo", "--book-file", file}, letter, env);
  ASSERT_EQ(sent.code, kOk) << sent.err << sent.out;
  EXPECT_EQ(sent.out, RunCli({"encipher", "--key", "zx9y8", "--clone", "1234567890"}, letter).out);
  EXPECT_EQ(RunCli({"decipher", "--to", "Inigo", "--book-file", file}, sent.out, env).out,
            letter + "\r\n");
}

// A book that sigilero-cli wrote is sound without its check files, as a
// correspondent's copy or one moved without them is: accents, short names
// and fields, empty remarks, under the window's default access key.
TEST(CliBookChangeTest, ABookItWroteIsSoundWithoutItsCheckFiles) {
  ScratchFolder folder;
  const std::string file = (folder / "Safety_Copy.txt").string();
  const std::map<std::string, std::string> env = {
      {"SIGILERO_ACCESS_KEY", std::string(kDefaultAccessKey)}, {"LANG", "C"}};
  const std::vector<std::vector<std::string>> adds = {
      {"Begoña", "0987654321", "K7P2Q", "Casa de la señora Peña"},
      {"Íñigo", "1234567890", "zx9y8", "", "--page", "7"},
      {"A", "1", "k"},
      {"Ñu", "", "", "ñ y Ç, qué"},
      {"Bartolomeo", "1234567890", "Ab3dE", "Calle Mayor 22, 3o izq"},
  };
  ASSERT_EQ(RunCli({"book", "new", "--file", file}, "", env).code, kOk);
  for (const std::vector<std::string>& add : adds) {
    std::vector<std::string> args = {"book", "add"};
    args.insert(args.end(), add.begin(), add.end());
    args.insert(args.end(), {"--file", file});
    const Result r = RunCli(args, "", env);
    ASSERT_EQ(r.code, kOk) << add[0] << ": " << r.err;
  }
  const std::string listing = RunCli({"book", "list", "--file", file}, "", env).out;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().extension() == ".sha256") std::filesystem::remove(entry.path());
  }
  for (const std::string& name : {std::string("Safety_Copy.txt"), std::string("Safety_Copy.1.txt"),
                                  std::string("Safety_Copy.5.txt")}) {
    const Result r = RunCli({"book", "list", "--file", (folder / name).string()}, "", env);
    EXPECT_EQ(r.code, kOk) << name << ": " << r.err;
    if (name == "Safety_Copy.txt") {
      EXPECT_EQ(r.out, listing);
    }
  }
}

// A wrong access key touches no file; a book another run holds is left as
// it is (75); a save that fails says why (74) and changes nothing.
TEST(CliBookChangeTest, WhatStopsAChangeLeavesTheBookAsItWas) {
  ScratchFolder folder;
  const std::string file = (folder / "Safety_Copy.txt").string();
  const std::map<std::string, std::string> env = {{"SIGILERO_ACCESS_KEY", "llave7"}};
  ASSERT_EQ(RunCli({"book", "new", "--file", file}, "", env).code, kOk);
  const auto listing = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      names.insert(entry.path().filename().string() + "=" + ReadFile(entry.path()));
    }
    return names;
  };
  const std::set<std::string> before = listing();
  const Result wrong = RunCli({"book", "add", "Ana", "1", "AB3DE", "--file", file}, "",
                              {{"SIGILERO_ACCESS_KEY", "otra7"}});
  EXPECT_EQ(wrong.code, kRefused);
  EXPECT_EQ(wrong.err, "sigilero-cli: _Clave Incorrecta !!!\n");
  const Result short_key = RunCli({"book", "add", "Ana", "1", "AB3DE", "--file", file}, "",
                                  {{"SIGILERO_ACCESS_KEY", "ab"}});
  EXPECT_EQ(short_key.code, kRefused);
  EXPECT_EQ(short_key.err, "sigilero-cli: Clave inferior a cinco caracteres !!!\n");
  EXPECT_EQ(listing(), before);

  {
    BookLock held(file + ".lock");
    ASSERT_EQ(held.TryTake(), BookLock::Result::kTaken);
    const std::set<std::string> locked = listing();
    const Result in_use = RunCli({"book", "add", "Ana", "1", "AB3DE", "--file", file}, "", env);
    EXPECT_EQ(in_use.code, kBookInUse);
    EXPECT_EQ(in_use.err, "sigilero-cli: El libro está abierto en otra ventana de Sigilero.\n");
    // The access key is tried before the lock: a wrong one is told as such.
    EXPECT_EQ(RunCli({"book", "add", "Ana", "1", "AB3DE", "--file", file}, "",
                     {{"SIGILERO_ACCESS_KEY", "otra7"}})
                  .code,
              kRefused);
    EXPECT_EQ(listing(), locked);
  }
  EXPECT_EQ(listing(), before);  // the lock goes with its holder

  // A folder at a version's check file's name: named, and nothing saved.
  ASSERT_EQ(RunCli({"book", "add", "Ana", "1", "AB3DE", "--file", file}, "", env).code, kOk);
  const std::string version_check = (folder / "Safety_Copy.1.txt.sha256").string();
  std::filesystem::remove(version_check);
  std::filesystem::create_directory(version_check);
  const std::set<std::string> blocked = listing();
  const Result not_saved = RunCli({"book", "add", "Berta", "1", "AB3DE", "--file", file}, "", env);
  EXPECT_EQ(not_saved.code, kCannotWrite);
  EXPECT_EQ(not_saved.err,
            "sigilero-cli: the key book was not saved: No se puede escribir el "
            "archivo \"" +
                version_check + "\": Es una carpeta, no un archivo.\n");
  EXPECT_EQ(listing(), blocked);
}

// A book at the end of another user's link (planted where others may
// write), or a pipe at the book's name, is not read: the one would hand the
// user a book that its planter knows, the other would block.
TEST(CliBookListTest, OnlyTheUsersOwnRegularFileIsListed) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX links, pipes and owners; Windows's are on the README's checklist";
#else
  const BookFile book("Llave7", "5172093846", SampleBook());
  const std::string link = book.path() + ".enlace";
  const std::string pipe = book.path() + ".tuberia";
  ASSERT_EQ(symlink(book.path().c_str(), link.c_str()), 0);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::vector<std::string> args = {"book", "list", "--access-key", "Llave7", "--file"};
  const auto list = [&](const std::string& path) {
    std::vector<std::string> with = args;
    with.push_back(path);
    return RunCli(with, "");
  };
  EXPECT_EQ(list(link).out, kSampleListing);  // the user's own link is followed

  const Result from_pipe = list(pipe);
  EXPECT_EQ(from_pipe.code, kUnreadable);
  EXPECT_EQ(from_pipe.err, "sigilero-cli: cannot read '" + pipe + "': not a regular file\n");

  if (geteuid() == 0) {  // only root can give a link away
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
    const Result planted = list(link);
    EXPECT_EQ(planted.code, kUnreadable);
    EXPECT_EQ(planted.out, "");
    EXPECT_EQ(planted.err, "sigilero-cli: cannot read '" + link + "': '" + link +
                               "' is another user's symbolic link\n");
  }
  std::filesystem::remove(link);
  std::filesystem::remove(pipe);
#endif
}

// Without --file the list reads the file that the program's main gives it
// (the window's key book; working_folder_test runs the real program).
TEST(CliBookListTest, DefaultFileComesFromTheProgram) {
  const BookFile book("Llave7", "5172093846", SampleBook());
  Defaults defaults;
  // The path is asked for through a function, and the lambda holds the book by reference, so the
  // book must outlive the run.
  defaults.book_file = [&book] { return book.path(); };
  const std::map<std::string, std::string> env = {{"SIGILERO_ACCESS_KEY", "Llave7"}};
  EXPECT_EQ(RunCli({"book", "list"}, "", env, defaults).out, kSampleListing);

  // The default Defaults have no function for the book's path and no --file is given, so there is
  // nothing to read. The message says how to name a file.
  const Result none = RunCli({"book", "list"}, "", env);
  EXPECT_EQ(none.code, kUnreadable);
  EXPECT_EQ(none.err,
            "sigilero-cli: no working folder Sigilo_R found; give the key-book file with --file "
            "PATH\n");
}

// sigilero-cli's commands run inside a longer-lived program too (a script
// host, the fuzz targets): whatever a command's outcome, the files it read
// are closed again.
TEST(CliTest, ReadingFilesLeavesNoDescriptorOpen) {
  const ScratchFolder folder;
  const std::string letter = (folder / "carta.txt").string();
  ASSERT_NO_FATAL_FAILURE(WriteFile(letter, kMessageCp1252));
  const BookFile book("Llave7", "5172093846", SampleBook());
  const std::vector<std::vector<std::string>> commands = {
      {"encipher", "--key", "Ab3dE", letter},
      {"decipher", "--key", "Ab3dE", letter},
      {"encipher", "--key", "12", letter},  // refused
      {"encipher", "--key", "Ab3dE", (folder / "falta.txt").string()},
      {"encipher", "--key", "Ab3dE", folder.path().string()},
      {"book", "list", "--access-key", "Llave7", "--file", book.path()},
      {"book", "list", "--access-key", "Otra1", "--file", book.path()},  // wrong key
      {"book", "list", "--access-key", "Llave7", "--file", folder.path().string()},
  };
  const size_t before = testing::OpenDescriptors();
  for (const std::vector<std::string>& args : commands) {
    RunCli(args, "");
    EXPECT_EQ(testing::OpenDescriptors(), before) << args[0] << " " << args.back();
  }
}

}  // namespace
}  // namespace sigilero::cli
