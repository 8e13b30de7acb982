// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every check of the passes, the command line and the document reader, each
// limit taken at one below, at and one above, with each kind of character at
// each position where it counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cipher/build_config.h"
#include "cipher/cp1252.h"
#include "cipher/key_schedule.h"
#include "cipher/messages.h"
#include "cipher/passes.h"
#include "cipher/text_rules.h"
#include "cli/cli.h"
#include "cli_in_process.h"
#include "documents/document_format.h"
#include "file_helpers.h"
#include "keybook/book_file.h"
#include "keybook/book_text.h"
#include "keybook/entry_line.h"

namespace sigilero {
namespace {

using Kind = PassOutcome::Kind;

constexpr std::string_view kText = "Nos vemos a las nueve.";
constexpr std::string_view kKey = "Ab3dE";
constexpr std::string_view kClone = "6038172945";

using in_process::CliResult;
using in_process::RunCli;
using testing::ScratchFolder;
using testing::WriteFile;

// What a pass gives, as one word: "done", or the refusal's message.
std::string Verdict(const PassOutcome& outcome) {
  return outcome.kind == Kind::kDone ? "done" : outcome.message;
}

// sigilero-cli says the same refusal after its name, without the blanks
// around it: given back as the window has it, so that the two compare.
std::string Verdict(const CliResult& result) {
  if (result.code == cli::kOk) return "done";
  const std::string said = result.err.empty() ? "" : result.err.substr(0, result.err.size() - 1);
  for (const std::string_view message :
       {msg::kTextTooShort, msg::kKeyTooShort, msg::kCloneTooShort, msg::kKeyNotAlphanumeric}) {
    if ("sigilero-cli: " + std::string(Trim(message)) == said) return std::string(message);
  }
  constexpr std::string_view kName = "sigilero-cli: ";
  if (result.code == cli::kConversionError && said.starts_with(kName)) {
    return said.substr(kName.size());  // the conversion error has no blanks to trim
  }
  return said;
}

const std::string kDone = "done";
const std::string kShortText(msg::kTextTooShort);
const std::string kShortKey(msg::kKeyTooShort);
const std::string kShortClone(msg::kCloneTooShort);
const std::string kNotAlphanumeric(msg::kKeyNotAlphanumeric);

// The text's minimum of ten characters, counted after trimming. The command
// line counts a file's line breaks as loading makes them: each lone CR or LF
// is a CR LF pair, two characters.
TEST(TextLengthBoundaryTest, TenCharactersAfterTrimming) {
  struct Case {
    std::string text;
    const std::string& window;
    const std::string& file;
  };
  const Case cases[] = {
      {.text = "123456789", .window = kShortText, .file = kShortText},
      {.text = "1234567890", .window = kDone, .file = kDone},
      {.text = "12345678901", .window = kDone, .file = kDone},
      {.text = " \t123456789\r\n", .window = kShortText, .file = kShortText},
      {.text = "\r\n 1234567890\x01", .window = kDone, .file = kDone},
      {.text = "-!?.,;:()", .window = kShortText, .file = kShortText},
      {.text = "-!?.,;:()@", .window = kDone, .file = kDone},
      {.text = "a b c d e", .window = kShortText, .file = kShortText},
      {.text = "a b c d e ", .window = kShortText, .file = kShortText},
      {.text = "a b c d e f", .window = kDone, .file = kDone},
      {.text = "\xf1\xe1\xe9\xed\xf3\xfa\xd1\xbf\xa1", .window = kShortText, .file = kShortText},
      {.text = "\xf1\xe1\xe9\xed\xf3\xfa\xd1\xbf\xa1\xfc", .window = kDone, .file = kDone},
      {.text = "1234\x01"
               "5678",
       .window = kShortText,
       .file = kShortText},
      {.text = "1234\x01"
               "56789",
       .window = kDone,
       .file = kDone},
      {.text = "1234\r\n567", .window = kShortText, .file = kShortText},
      {.text = "1234\r\n5678", .window = kDone, .file = kDone},
      {.text = "123\n5678", .window = kShortText, .file = kShortText},
      {.text = "1234\n5678", .window = kShortText, .file = kDone},
      {.text = "123\r5678", .window = kShortText, .file = kShortText},
      {.text = "1234\r5678", .window = kShortText, .file = kDone},
      {.text = "12\n\n5678", .window = kShortText, .file = kDone},
      {.text = "1\r\n\n5678", .window = kShortText, .file = kShortText},
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.text);
    EXPECT_EQ(Verdict(Encipher({c.text, kKey, kClone, TextState::kPlain})), c.window) << shown;
    EXPECT_EQ(
        Verdict(RunCli({"encipher", "--key", std::string(kKey), "--clone", std::string(kClone)},
                       c.text)),
        c.file)
        << shown;
  }
}

// A cipher text has no minimum: one character deciphers.
TEST(TextLengthBoundaryTest, DecipherTakesOneCharacter) {
  for (const std::string text : {"a", " a ", "\xb9", "\xf1"}) {
    EXPECT_EQ(Verdict(Decipher({text, kKey, kClone, TextState::kPlain})), kDone) << text;
    EXPECT_EQ(Verdict(RunCli({"decipher", "--key", std::string(kKey)}, text)), kDone) << text;
  }
  EXPECT_EQ(Verdict(Decipher({" \r\n\t", kKey, kClone, TextState::kPlain})), msg::kNoCipherText);
}

// The key's five characters and the clone's ten, after trimming. Only the
// first five and the first ten are used, whatever follows them.
TEST(KeyMaterialBoundaryTest, FiveKeyAndTenCloneCharacters) {
  struct Case {
    std::string key;
    std::string clone;
    const std::string& verdict;
    // For a pass that is done: the key material that gives the same result.
    const char* same_as_key = "Ab3dE";
    const char* same_as_clone = "6038172945";
    // sigilero-cli's verdict where it differs: it refuses a key or clone that
    // is longer, after trimming, than what the cipher reads.
    const std::string* cli = nullptr;
  };
  const std::string key_too_long = "sigilero-cli: --key takes a key of five letters or digits";
  const std::string clone_too_long = "sigilero-cli: --clone takes a clone of ten digits";
  const Case cases[] = {
      {.key = "Ab3d", .clone = "6038172945", .verdict = kShortKey},
      {.key = "Ab3dE", .clone = "6038172945", .verdict = kDone},
      {.key = "Ab3dEx", .clone = "6038172945", .verdict = kDone, .cli = &key_too_long},
      {.key = "Ab3dE-", .clone = "6038172945", .verdict = kDone, .cli = &key_too_long},
      {.key = "Ab3dE\xf1", .clone = "6038172945", .verdict = kDone, .cli = &key_too_long},
      {.key = " Ab3d\t", .clone = "6038172945", .verdict = kShortKey},
      {.key = "\tAb3dE \r\n", .clone = "6038172945", .verdict = kDone},
      {.key = "Ab d", .clone = "6038172945", .verdict = kShortKey},
      {.key = "Ab3dE", .clone = "603817294", .verdict = kShortClone},
      {.key = "Ab3dE", .clone = "60381729451", .verdict = kDone, .cli = &clone_too_long},
      {.key = "Ab3dE", .clone = "6038172945x", .verdict = kDone, .cli = &clone_too_long},
      {.key = "Ab3dE", .clone = "6038172945 1", .verdict = kDone, .cli = &clone_too_long},
      {.key = "Ab3dE", .clone = " 603817294\t", .verdict = kShortClone},
      {.key = "Ab3dE", .clone = "\t6038172945 ", .verdict = kDone},
      {.key = "Ab3dE", .clone = "603 172945", .verdict = kDone, .same_as_clone = "6030172945"},
      {.key = "Ab3dE",
       .clone = "603817294x",
       .verdict =
           "El clon «603817294x» no sirve para el cifrado ('294x' is not a valid integer value)."},
      {.key = "Ab3d", .clone = "603817294", .verdict = kShortKey},
  };
  const std::string message =
      "Hola, ma\xf1"
      "ana a las 9.\r\nUn abrazo.";
  for (const Case& c : cases) {
    const std::string name = c.key + " / " + c.clone;
    for (const bool encipher : {true, false}) {
      const PassInput input{message, c.key, c.clone, TextState::kPlain};
      const PassOutcome out = encipher ? Encipher(input) : Decipher(input);
      EXPECT_EQ(Verdict(out), c.verdict) << name << (encipher ? " enciphering" : " deciphering");
      if (out.kind != Kind::kDone) continue;
      const PassInput same{message, c.same_as_key, c.same_as_clone, TextState::kPlain};
      EXPECT_EQ(out.text, (encipher ? Encipher(same) : Decipher(same)).text) << name;
    }
    const CliResult cli = RunCli({"encipher", "--key", c.key, "--clone", c.clone}, message);
    EXPECT_EQ(Verdict(cli), c.cli ? *c.cli : c.verdict) << name << " in sigilero-cli";
  }
}

// Each kind of character at each of the key's positions, in a key of five
// characters and in one of six, where the sixth is never looked at. A blank
// or a control code at either end is trimmed away.
TEST(KeyMaterialBoundaryTest, EachKindOfCharacterAtEachPositionOfTheKey) {
  struct Case {
    const char* kind;
    char c;
    // One verdict for each position: 'o' done, 's' key too short, 'a' not
    // alphanumeric.
    const char* in_five;
    const char* in_six;
    // sigilero-cli's verdicts in six: 'k' where six characters are left
    // after trimming, which it refuses.
    const char* cli_in_six;
  };
  const Case cases[] = {
      {.kind = "letter", .c = 'q', .in_five = "ooooo", .in_six = "oooooo", .cli_in_six = "kkkkkk"},
      {.kind = "digit", .c = '7', .in_five = "ooooo", .in_six = "oooooo", .cli_in_six = "kkkkkk"},
      {.kind = "symbol", .c = '-', .in_five = "aaaaa", .in_six = "aaaaao", .cli_in_six = "kkkkkk"},
      {.kind = "symbol after 9",
       .c = ':',
       .in_five = "aaaaa",
       .in_six = "aaaaao",
       .cli_in_six = "kkkkkk"},
      {.kind = "symbol before A",
       .c = '@',
       .in_five = "aaaaa",
       .in_six = "aaaaao",
       .cli_in_six = "kkkkkk"},
      {.kind = "symbol after z",
       .c = '{',
       .in_five = "aaaaa",
       .in_six = "aaaaao",
       .cli_in_six = "kkkkkk"},
      {.kind = "blank", .c = ' ', .in_five = "saaas", .in_six = "oaaaao", .cli_in_six = "okkkko"},
      {.kind = "accented",
       .c = '\xf1',
       .in_five = "aaaaa",
       .in_six = "aaaaao",
       .cli_in_six = "kkkkkk"},
      {.kind = "control",
       .c = '\t',
       .in_five = "saaas",
       .in_six = "oaaaao",
       .cli_in_six = "okkkko"},
  };
  const std::map<char, std::string> verdicts = {
      {'o', kDone},
      {'s', kShortKey},
      {'a', kNotAlphanumeric},
      {'k', "sigilero-cli: --key takes a key of five letters or digits"}};
  for (const Case& c : cases) {
    for (const std::string base : {"Ab3dE", "Ab3dEx"}) {
      const std::string& expected = base.size() == 5 ? c.in_five : c.in_six;
      const std::string& cli_expected = base.size() == 5 ? c.in_five : c.cli_in_six;
      for (size_t position = 0; position < base.size(); ++position) {
        std::string key = base;
        key[position] = c.c;
        const std::string name = std::string(c.kind) + " at " + std::to_string(position + 1) +
                                 " of " + ::testing::PrintToString(key);
        const std::string& verdict = verdicts.at(expected[position]);
        EXPECT_EQ(Verdict(Encipher({kText, key, kClone, TextState::kPlain})), verdict) << name;
        EXPECT_EQ(Verdict(Decipher({kText, key, kClone, TextState::kPlain})), verdict) << name;
        EXPECT_EQ(Verdict(RunCli({"decipher", "--key", key}, std::string(kText))),
                  verdicts.at(cli_expected[position]))
            << name << " in sigilero-cli";
      }
    }
  }
}

// Every byte value through the key check, at a counted position and past
// the fifth: only 0-9, A-Z and a-z count.
TEST(KeyMaterialBoundaryTest, TheKeyCheckTakesExactlyTheDigitsAndAsciiLetters) {
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    const bool alphanumeric =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    EXPECT_EQ(KeyCheck(std::string("Ab") + c + "dE", kKeyAlphabet), alphanumeric ? 5 : 4) << code;
    EXPECT_EQ(KeyCheck(std::string("A-3dE") + c, kKeyAlphabet), 4) << code;
    EXPECT_EQ(KeyCheck(std::string("Ab3d") + c, kKeyAlphabet), alphanumeric ? 5 : 4) << code;
  }
}

// The key book's access key is taken in upper case, as the window's access
// field turns each letter typed; digits and upper-case letters stay.
TEST(CaseRuleBoundaryTest, EveryLetterOfTheAccessKeyIsTakenInUpperCase) {
  const BookPages pages = {{{BuildEntryLine("Ana", "6038172945", "Ab3dE", "Madrid")}}};
  const std::string listing = "1\tAna\t6038172945\tAb3dE\tMadrid\n";
  const ScratchFolder folder;
  const std::filesystem::path path = folder / "Safety_Copy.txt";
  for (char upper = 'A'; upper <= 'Z'; ++upper) {
    const char lower = static_cast<char>(upper - 'A' + 'a');
    const std::string sealed_key = std::string("K") + upper + "7" + upper + "M";
    const SealedBook sealed = SealBook(sealed_key, "5172093846", pages);
    ASSERT_EQ(sealed.kind, Kind::kDone) << sealed_key << ": " << sealed.message;
    ASSERT_NO_FATAL_FAILURE(WriteFile(path, sealed.bytes));
    for (const std::string& given : {sealed_key, std::string("k") + lower + "7" + lower + "m",
                                     std::string("K") + lower + "7" + upper + "m"}) {
      const CliResult r =
          RunCli({"book", "list", "--access-key", given, "--file", path.string()}, "");
      EXPECT_EQ(r.code, cli::kOk) << given << ": " << r.err;
      EXPECT_EQ(r.out, listing) << given;
    }
  }
  // A book saved under lower-case letters (which the window never does)
  // cannot be opened: the key given is turned to upper case.
  const SealedBook lower_book = SealBook("ab3de", "5172093846", pages);
  ASSERT_EQ(lower_book.kind, Kind::kDone) << lower_book.message;
  ASSERT_NO_FATAL_FAILURE(WriteFile(path, lower_book.bytes));
  EXPECT_EQ(RunCli({"book", "list", "--access-key", "ab3de", "--file", path.string()}, "").code,
            cli::kRefused);
}

// Beyond ASCII the access key's letters turn as the access field turns
// them: every small letter of the code page that has a capital there.
TEST(CaseRuleBoundaryTest, TheAccessKeyTakesTheCodePagesCapitals) {
  const auto w = [](const char* utf8) { return Utf8ToCp1252(utf8); };
  struct UpperCase {
    std::string typed;
    std::string held;
  };
  const std::vector<UpperCase> cases = {
      {.typed = "ab3de", .held = "AB3DE"},
      {.typed = "Llave7", .held = "LLAVE7"},
      {.typed = w("ñandú"), .held = w("ÑANDÚ")},
      {.typed = w("àéîõüýþ"), .held = w("ÀÉÎÕÜÝÞ")},
      {.typed = w("šœžÿ"), .held = w("ŠŒŽŸ")},
      {.typed = w("ß÷µªºƒ"), .held = w("ß÷µªºƒ")},  // no capital in the code page
      {.typed = w("ÑÉ09 ?!|\t"), .held = w("ÑÉ09 ?!|\t")},
  };
  for (const UpperCase& c : cases) EXPECT_EQ(UpperCaseAccessKey(c.typed), c.held) << c.typed;
}

// Each page of the book is ordered with letter case ignored: every letter
// sorts with its other case, and "@" and "[", the codes beside A-Z, sort
// before all letters as they stand.
TEST(CaseRuleBoundaryTest, EveryLetterSortsWithItsOtherCase) {
  for (char upper = 'A'; upper <= 'Z'; ++upper) {
    const std::string u(1, upper);
    const std::string l(1, static_cast<char>(upper - 'A' + 'a'));
    BookPages pages;
    pages[0] = {u + "2", "[", l + "1", "@", l + "3", u + "0"};
    const BookRead read = ReadBookText(BuildBookText("KEY77", pages), "KEY77");
    ASSERT_TRUE(read.key_matches);
    EXPECT_EQ(read.pages[0],
              (std::vector<std::string>{"@", "[", u + "0", l + "1", u + "2", l + "3"}))
        << upper;
  }
}

// Each rule of the UTF-8 reader with a sequence that only it turns away,
// beside the nearest sequence it lets through. A sequence let through reads
// as one character; one turned away makes the document Windows-1252, and
// after a byte-order mark each of its bytes above 127 is a '?'.
TEST(Utf8ReaderBoundaryTest, EachRuleAloneRejectsItsSequence) {
  struct Case {
    const char* rule;
    std::string accepted;
    std::string rejected;
  };
  const Case cases[] = {
      {.rule = "two-byte lead from C2", .accepted = "\xc2\x80", .rejected = "\xc1\xbf"},
      {.rule = "lead up to F4", .accepted = "\xf4\x8f\xbf\xbf", .rejected = "\xf5\x80\x80\x80"},
      {.rule = "no overlong three bytes", .accepted = "\xe0\xa0\x80", .rejected = "\xe0\x9f\xbf"},
      {.rule = "no surrogates", .accepted = "\xed\x9f\xbf", .rejected = "\xed\xa0\x80"},
      {.rule = "no overlong four bytes",
       .accepted = "\xf0\x90\x80\x80",
       .rejected = "\xf0\x8f\xbf\xbf"},
      {.rule = "nothing beyond U+10FFFF",
       .accepted = "\xf4\x8f\xbf\xbf",
       .rejected = "\xf4\x90\x80\x80"},
      {.rule = "second byte from 80", .accepted = "\xc3\x80", .rejected = "\xc3\x7f"},
      {.rule = "second byte up to BF", .accepted = "\xc3\xbf", .rejected = "\xc3\xc0"},
      {.rule = "third byte from 80", .accepted = "\xe1\x80\x80", .rejected = "\xe1\x80\x7f"},
      {.rule = "third byte up to BF", .accepted = "\xe1\xbf\xbf", .rejected = "\xe1\xbf\xc0"},
      {.rule = "fourth byte from 80",
       .accepted = "\xf1\x80\x80\x80",
       .rejected = "\xf1\x80\x80\x7f"},
      {.rule = "fourth byte up to BF",
       .accepted = "\xf1\xbf\xbf\xbf",
       .rejected = "\xf1\xbf\xbf\xc0"},
      {.rule = "no lone continuation byte", .accepted = "\x7f", .rejected = "\x80"},
  };
  // Well-formed text with a multi-byte letter on either side, so that only
  // the sequence under test decides how the document is read.
  const std::string before = "a\xc3\xa9 ";
  const std::string after = " \xc3\xb1o";
  for (const Case& c : cases) {
    for (const bool accepted : {true, false}) {
      const std::string& sequence = accepted ? c.accepted : c.rejected;
      const std::string name = std::string(c.rule) + (accepted ? ", accepted " : ", rejected ") +
                               ::testing::PrintToString(sequence);
      const std::string bytes = before + sequence + after;
      const DecodedDocument decoded = DecodeDocument(bytes);
      EXPECT_EQ(decoded.read_as_utf8, accepted) << name;
      if (!accepted) {
        EXPECT_EQ(decoded.text, bytes) << name;
      }

      // After the mark: exactly one character, or one '?' for each byte.
      std::vector<char> marked;
      for (const std::string& part : {std::string("\xef\xbb\xbf"), before, sequence, after}) {
        marked.insert(marked.end(), part.begin(), part.end());
      }
      const size_t length = Utf8DocumentToCp1252InPlace(marked);
      const std::string text(marked.data(), length);
      EXPECT_EQ(text.size(), 6 + (accepted ? 1 : sequence.size())) << name;
      EXPECT_EQ(text.substr(0, 3), "a\xe9 ") << name;
      EXPECT_EQ(text.substr(text.size() - 3), " \xf1o") << name;
      if (accepted) continue;
      std::string shown;  // ASCII stays, every other byte a '?'
      for (char b : sequence) shown += static_cast<unsigned char>(b) < 0x80 ? b : '?';
      EXPECT_EQ(text.substr(3, sequence.size()), shown) << name;
    }
  }
}

// A sequence cut short by the end of the document: nothing past the end is
// read, and the bytes that are there count as malformed.
TEST(Utf8ReaderBoundaryTest, ASequenceCutShortAtTheEnd) {
  for (const std::string cut : {"\xc3", "\xe1\x80", "\xf1\x80\x80", "\xf0\x90"}) {
    const std::string bytes = "a\xc3\xa9 " + cut;
    EXPECT_FALSE(DecodeDocument(bytes).read_as_utf8) << ::testing::PrintToString(cut);
    std::vector<char> marked = {'\xef', '\xbb', '\xbf'};
    marked.insert(marked.end(), bytes.begin(), bytes.end());
    const size_t length = Utf8DocumentToCp1252InPlace(marked);
    EXPECT_EQ(std::string(marked.data(), length), "a\xe9 " + std::string(cut.size(), '?'))
        << ::testing::PrintToString(cut);
  }
}

}  // namespace
}  // namespace sigilero
