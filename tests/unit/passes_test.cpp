// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "cipher/bit_stage.h"
#include "cipher/build_config.h"
#include "cipher/cp1252.h"
#include "cipher/key_schedule.h"
#include "cipher/messages.h"
#include "cipher/passes.h"
#include "cipher/text_rules.h"
#include "document_text.h"
#include "documents/document_format.h"
#include "step_by_step_passes.h"

namespace sigilero {
namespace {

// Many expected values below hang on this key and the clone next to it. Their stream starts with
// digit 1, which the one-character decipher test and the refusal cases count on, so changing
// either constant means working out the fixed cipher text and those cases again.
constexpr const char* kKey = "Ab3dE";
constexpr const char* kClone = "6038172945";  // stream 1930280168*

using Kind = PassOutcome::Kind;

// The source file holds UTF-8 but the passes work on CP1252, where each character is one byte.
// After this conversion "ñ" counts as one, so the sizes compared in the tests are character
// counts.
std::string W(const char* utf8) { return Utf8ToCp1252(utf8); }

// Fills in the usual key, clone and a plain state, so a test names just what it varies. No
// progress callback is passed; tests that watch the progress call Encipher or Decipher themselves.
PassOutcome Enc(const std::string& text, const std::string& key = kKey,
                const std::string& clone = kClone, TextState state = TextState::kPlain) {
  return Encipher({text, key, clone, state});
}

PassOutcome Dec(const std::string& text, const std::string& key = kKey,
                const std::string& clone = kClone, TextState state = TextState::kPlain) {
  return Decipher({text, key, clone, state});
}

// A cipher text made by this build; a peer's build must make the same bytes.
TEST(EncipherTest, GivesTheFixedCipherText) {
  const PassOutcome out = Enc(W("Hola, mañana a las 9.\r\n¿Quién? ¡Ñandú!"));
  ASSERT_EQ(out.kind, Kind::kDone) << out.message;
  // The message trims to 37 characters once its inner CR LF counts as one, and the cipher text is
  // 37 bytes followed by a closing CR LF. The bytes are written out as escapes because a round
  // trip alone would still pass if both directions changed together.
  EXPECT_EQ(out.text,
            "\x28\xf7\x6e\x61\x6f\xd9\xae\x29\x41\x72\xee\x79\x72\x51\xc3\x85\x22\x3b\x26\x7a"
            "\x6e\x74\x21\x61\x28\x62\x69\x66\xf5\x61\x61\x29\x23\x6e\x67\x7a\x42\r\n");
  EXPECT_EQ(out.text_state, TextState::kEnciphered);
  EXPECT_EQ(out.key, "Ab3dE");
}

struct RoundTrip {
  const char* message;  // UTF-8
  const char* key;
  const char* clone;
};

class RoundTripTest : public testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTest, DecipherGivesTheTrimmedMessageBack) {
  const std::string message = W(GetParam().message);
  const PassOutcome enciphered = Enc(message, GetParam().key, GetParam().clone);
  ASSERT_EQ(enciphered.kind, Kind::kDone) << enciphered.message;
  // The first CR LF must also be the last two bytes. Line breaks inside the message therefore
  // cannot show up as breaks in the cipher text, even for the cases with several lines.
  EXPECT_EQ(enciphered.text.find("\r\n"), enciphered.text.size() - 2);  // one line

  const PassOutcome deciphered =
      Dec(enciphered.text, GetParam().key, GetParam().clone, TextState::kEnciphered);
  ASSERT_EQ(deciphered.kind, Kind::kDone) << deciphered.message;
  // The message does not come back byte for byte: blanks and line breaks at its ends are gone and
  // one CR LF closes it. The second case below starts with two blanks and ends with two line
  // breaks to show this.
  EXPECT_EQ(deciphered.text, std::string(Trim(message)) + "\r\n");
  EXPECT_EQ(deciphered.text_state, TextState::kDeciphered);
}

INSTANTIATE_TEST_SUITE_P(
    Spanish, RoundTripTest,
    testing::Values(
        RoundTrip{.message = "Nos vemos mañana en la estación, a las ocho.",
                  .key = "Ab3dE",
                  .clone = "6038172945"},
        RoundTrip{.message = "  ¿Qué tal? ¡Qué alegría!\r\nÑoño y pingüino.\r\n\r\n",
                  .key = "zzzzz",
                  .clone = "1234567890"},
        RoundTrip{.message = "áéíóú ñÑ üÜ ¿¡ ÁÉÍÓ", .key = "47213", .clone = "5172093846"},
        RoundTrip{.message = "Línea uno\r\nLínea dos\r\n\r\nLínea cuatro",
                  .key = "M7VHW",
                  .clone = "9999999999"},
        RoundTrip{.message = "Un texto corto de prueba", .key = "C1VhE", .clone = "6210889350"}));

// The parameterized cases run under the name Spanish/RoundTripTest, so this plain test is a suite
// of its own and does not use the fixture.
TEST(RoundTripTest, LongTextsHaveNoLimit) {
  std::string message;
  while (message.size() < 300000) message += W("El cóndor pasa por la montaña, ¿verdad?\r\n");
  const PassOutcome enciphered = Enc(message);
  ASSERT_EQ(enciphered.kind, Kind::kDone) << enciphered.message;
  const PassOutcome deciphered = Dec(enciphered.text);
  ASSERT_EQ(deciphered.kind, Kind::kDone);
  EXPECT_EQ(deciphered.text, std::string(Trim(message)) + "\r\n");
}

TEST(EncipherTest, LineBreaksBecomeOneCharacterAndControlsAreDropped) {
  const PassOutcome with_break = Enc(W("primera línea\r\nsegunda"));
  const PassOutcome with_tab = Enc(W("primera\tlínea|segunda"));
  ASSERT_EQ(with_break.kind, Kind::kDone);
  ASSERT_EQ(with_tab.kind, Kind::kDone);
  // "primera línea" is 13 characters, the break becomes 1 and "segunda" adds 7, giving 21; the 2
  // is the closing CR LF. In the other text the tab is dropped and the "|" stays, so 7 + 5 + 1 + 7
  // gives 20.
  EXPECT_EQ(with_break.text.size(), 21u + 2u);
  EXPECT_EQ(with_tab.text.size(), 20u + 2u);

  // A "|" typed or a lone CR comes back as a line break; the tab is gone.
  const PassOutcome back = Dec(Enc(W("uno|dos\rtres\tcuatro")).text);
  EXPECT_EQ(back.text, W("uno\r\ndos\r\ntrescuatro\r\n"));
}

// What the encipher pass would leave out, counted before it runs: the
// tabs and other control characters inside the trimmed text, never a line
// break; as blanks they are all kept, each in its place.
TEST(EncipherTest, CountsTheControlsItWouldLeaveOutAndKeepsThemAsBlanks) {
  // The explicit length 16 makes the string hold just those bytes. Of its control codes 0x01 and
  // 0x1B are counted, while 0x7F, 0x81 and 0x9D are not, hence 2. In the last text the four tabs
  // count and the CR LF does not.
  const std::vector<std::pair<std::string, size_t>> cases = {
      {"Saludos\tcordiales", 1},
      {"Saludos cordiales", 0},
      {"Uno\r\ndos\rtres\ncuatro", 0},
      {"\t\tSangría al principio y al final\t \r\n", 0},  // trimmed, as ever
      {std::string("Ana\x01Luz\x1b[0m y\x7f\x81\x9d", 16), 2},
      {"col1\tcol2\tcol3\r\nA\tB\tC", 4},
  };
  for (const auto& [text, count] : cases) {
    EXPECT_EQ(DroppedControlCount(text), count) << text;
    const std::string blanks = ControlsAsBlanks(text);
    EXPECT_EQ(blanks.size(), text.size()) << text;
    EXPECT_EQ(DroppedControlCount(blanks), 0u) << text;
    const PassOutcome as_is = Enc(text);
    const PassOutcome kept = Enc(blanks);
    ASSERT_EQ(as_is.kind, Kind::kDone) << text;
    ASSERT_EQ(kept.kind, Kind::kDone) << text;
    // Every control turned into a blank is one more character to encipher. "Saludos\tcordiales"
    // gives 16 + 2 bytes with the tab dropped and 17 + 2 with a blank in its place.
    EXPECT_EQ(kept.text.size(), as_is.text.size() + count) << text;
    EXPECT_EQ(Dec(kept.text).text, step_by_step::AsDeciphered(Trim(blanks)) + "\r\n") << text;
  }
}

// Whether a pass would show its processing message: its checks up to that
// point, in its own order, and nothing of its work.
TEST(PassTest, ShowsProcessingOnlyPastItsChecks) {
  const std::string text = "Un mensaje de prueba";
  struct Case {
    bool encipher;
    std::string key;
    std::string clone;
    TextState state;
    bool shows;
  };
  // The two rows with the key "Ab3d-" differ only in direction: enciphering checks the key's
  // characters before its processing message, deciphering after it. The all-zero clone has its ten
  // characters, so it passes the checks and fails later, during the conversion.
  const std::vector<Case> cases = {
      {true, kKey, kClone, TextState::kPlain, true},
      {true, "Ab3", kClone, TextState::kPlain, false},
      {true, "Ab3d-", kClone, TextState::kPlain, false},
      {false, "Ab3d-", kClone, TextState::kPlain, true},  // the key's characters come after
      {true, kKey, "603817294", TextState::kPlain, false},
      {true, kKey, kClone, TextState::kEnciphered, false},
      {false, kKey, kClone, TextState::kDeciphered, false},
      {true, kKey, "0000000000", TextState::kPlain, true},  // the conversion is work
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PassShowsProcessing(c.encipher, {text, c.key, c.clone, c.state}), c.shows)
        << c.encipher << " " << c.key << " " << c.clone;
  }
  EXPECT_FALSE(PassShowsProcessing(true, {"corto", kKey, kClone, TextState::kPlain}));
}

struct CheckCase {
  const char* name;
  std::string text;
  std::string key;
  std::string clone;
  TextState state;
  std::string_view message;
  // The key as the outcome hands it back, trimmed. It is empty (nullopt) when the text itself is
  // refused, since the key has not been dealt with by then; from the key's length check on, every
  // refusal carries it.
  std::optional<std::string> key_back;
  // Whether the pass called its progress callback before it refused.
  bool progress;
};

void ExpectRefusal(const CheckCase& c, const PassOutcome& out, bool progress) {
  EXPECT_EQ(out.kind, Kind::kRefused) << c.name;
  EXPECT_EQ(out.message, c.message) << c.name;
  EXPECT_EQ(out.key, c.key_back) << c.name;
  EXPECT_EQ(progress, c.progress) << c.name;
}

TEST(EncipherTest, ChecksInOrder) {
  const std::string ok = "Hola mundo, hola.";
  // A case that breaks two rules shows which check comes first: the short key arrives with an
  // already enciphered text, and the key's message wins. The clone " 603817294 " has eleven
  // characters but nine after trimming, so lengths are taken after the trim. Its kDeciphered state
  // is no obstacle, as a deciphered text may be enciphered again.
  const std::vector<CheckCase> cases = {
      {.name = "blank text",
       .text = " \r\n\t ",
       .key = "Ab3dE",
       .clone = kClone,
       .state = TextState::kPlain,
       .message = msg::kNoText,
       .key_back = std::nullopt,
       .progress = false},
      {.name = "nine visible",
       .text = "  123456789  \r\n",
       .key = " Ab3dE ",
       .clone = kClone,
       .state = TextState::kPlain,
       .message = msg::kTextTooShort,
       .key_back = std::nullopt,
       .progress = false},
      {.name = "short key before state",
       .text = ok,
       .key = " Ab3 ",
       .clone = kClone,
       .state = TextState::kEnciphered,
       .message = msg::kKeyTooShort,
       .key_back = "Ab3",
       .progress = false},
      {.name = "enciphered",
       .text = ok,
       .key = "  Ab3dE ",
       .clone = kClone,
       .state = TextState::kEnciphered,
       .message = msg::kAlreadyEnciphered,
       .key_back = "Ab3dE",
       .progress = false},
      {.name = "nine-digit clone",
       .text = ok,
       .key = "Ab3dE",
       .clone = " 603817294 ",
       .state = TextState::kDeciphered,
       .message = msg::kCloneTooShort,
       .key_back = "Ab3dE",
       .progress = false},
      {.name = "key with ñ",
       .text = ok,
       .key = W("Ab3ñE"),
       .clone = kClone,
       .state = TextState::kPlain,
       .message = msg::kKeyNotAlphanumeric,
       .key_back = W("Ab3ñE"),
       .progress = false},
      {.name = "key with blank",
       .text = ok,
       .key = "Ab dE",
       .clone = kClone,
       .state = TextState::kPlain,
       .message = msg::kKeyNotAlphanumeric,
       .key_back = "Ab dE",
       .progress = false},
      {.name = "key with dash",
       .text = ok,
       .key = "Ab-dE",
       .clone = kClone,
       .state = TextState::kPlain,
       .message = msg::kKeyNotAlphanumeric,
       .key_back = "Ab-dE",
       .progress = false},
  };
  for (const CheckCase& c : cases) {
    // Declared inside the loop so that each case starts from false; the lambda sets it by
    // reference while the pass runs.
    bool progress = false;
    const PassOutcome out = Encipher({c.text, c.key, c.clone, c.state}, [&] { progress = true; });
    ExpectRefusal(c, out, progress);
  }
}

TEST(DecipherTest, ChecksInOrder) {
  // A single character is enough here. Deciphering has no minimum length, so this text gets past
  // the text check and each case fails on the rule it names.
  const std::string ok = "x";
  // The last case is the one with progress true: deciphering announces its work first and looks at
  // the key's characters afterwards. The enciphering counterpart refuses the same key "Ab dE"
  // before any progress.
  const std::vector<CheckCase> cases = {
      {.name = "blank text",
       .text = " \r\n ",
       .key = "Ab3dE",
       .clone = kClone,
       .state = TextState::kPlain,
       .message = msg::kNoCipherText,
       .key_back = std::nullopt,
       .progress = false},
      {.name = "short key before state",
       .text = ok,
       .key = "Ab3d",
       .clone = kClone,
       .state = TextState::kDeciphered,
       .message = msg::kKeyTooShort,
       .key_back = "Ab3d",
       .progress = false},
      {.name = "deciphered",
       .text = ok,
       .key = " Ab3dE",
       .clone = kClone,
       .state = TextState::kDeciphered,
       .message = msg::kAlreadyDeciphered,
       .key_back = "Ab3dE",
       .progress = false},
      {.name = "nine-digit clone",
       .text = ok,
       .key = "Ab3dE",
       .clone = "603817294",
       .state = TextState::kEnciphered,
       .message = msg::kCloneTooShort,
       .key_back = "Ab3dE",
       .progress = false},
      {.name = "key with blank, after progress",
       .text = ok,
       .key = "Ab dE",
       .clone = kClone,
       .state = TextState::kPlain,
       .message = msg::kKeyNotAlphanumeric,
       .key_back = "Ab dE",
       .progress = true},
  };
  for (const CheckCase& c : cases) {
    bool progress = false;
    const PassOutcome out = Decipher({c.text, c.key, c.clone, c.state}, [&] { progress = true; });
    ExpectRefusal(c, out, progress);
  }
}

TEST(PassTest, TwelveVisibleCharactersAreEnoughAndTheKeyComesBackTrimmed) {
  // This trims to "Hola mundo", ten characters with its inner blank, and is accepted. Together
  // with the nine-character refusal in the encipher checks it pins the minimum length at ten.
  const PassOutcome out = Enc("   Hola mundo\r\n\r\n", "  Ab3dE  ");
  ASSERT_EQ(out.kind, Kind::kDone);
  EXPECT_EQ(out.key, "Ab3dE");
}

TEST(PassTest, OnlyFirstFiveKeyAndTenCloneCharactersCount) {
  const std::string message = "Mensaje de prueba";
  // The "-" would be refused as a key character if it stood among the first five, so this also
  // shows that the alphanumeric check looks no further than the fifth.
  EXPECT_EQ(Enc(message, "Ab3dE-!", "60381729459x").text, Enc(message).text);
}

TEST(PassTest, ConversionErrorAfterProgressKeepsTheTrimmedKey) {
  // Both passes share one signature, which lets a single loop run them through a pointer. A
  // function pointer does not carry default arguments, so the progress callback has to be given in
  // the call.
  for (auto pass : {&Encipher, &Decipher}) {
    bool progress = false;
    const PassOutcome out =
        pass({"Un mensaje de prueba", " Ab3dE ", "0000000000", TextState::kPlain},
             [&] { progress = true; });
    EXPECT_EQ(out.kind, Kind::kConversionError);
    EXPECT_EQ(out.message,
              "El clon «0000000000» no sirve para el cifrado ('' is not a valid integer value).");
    EXPECT_EQ(out.key, "Ab3dE");
    EXPECT_TRUE(progress);
  }
  // The clone as the pass read it: trimmed.
  EXPECT_EQ(Enc("Un mensaje de prueba", kKey, "\t0000000000 ").message,
            "El clon «0000000000» no sirve para el cifrado ('' is not a valid integer value).");
  // Trimming does not touch an inner blank, so this clone still has ten characters and passes the
  // length check. The conversion then stops at "12 ", its first three characters, and the message
  // quotes both the clone and that piece.
  EXPECT_EQ(Enc("Un mensaje de prueba", kKey, "12 4567890").message,
            "El clon «12 4567890» no sirve para el cifrado ('12 ' is not a valid integer value).");
}

TEST(PassTest, AStreamOfStarAloneFailsAtTheFirstDigit) {
  // In the other streams a star follows the digits. Here nothing comes before it, so the star
  // itself is taken for the first digit and the conversion throws.
  EXPECT_THROW(EncipherText("ab", "*"), ConversionError);
  try {
    DecipherText("a", "*");
    // Reached only if nothing was thrown; without it a pass that quietly accepted the stream would
    // let the test succeed.
    FAIL();
  } catch (const ConversionError& e) {
    EXPECT_STREQ(e.what(), "'*' is not a valid integer value");
  }
}

// Messages whose cipher text the decipher pass would not read back: the
// encipher pass refuses them instead of handing out a wrong cipher text.
TEST(EncipherTest, RefusesWhatWouldNotDecipherTheSame) {
  // Deciphering trims its input, so a cipher text ending in a blank would lose a character. The
  // vowel cases fail in the shift: à is 224 and digit 1 makes it 225, which is á, a code that the
  // shift back leaves alone, so the à is lost. In the same way õ is 245 and becomes 246, which
  // stays 246.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"cipher text ends in a blank", "!uno mar perro¿"},
      {"cipher text starts with 185 made by the shift", "(casa vino gato hola±"},
      {"à with digit 1 would come back as á", "Hola amigo, voilà"},
      {"õ with digit 1 would come back as 246", "Hola amigo, até põ"},
  };
  for (const auto& [name, message] : cases) {
    // The key is given with a leading blank so that the check on out.key below also shows that a
    // refusal returns it trimmed.
    const PassOutcome out = Enc(W(message), " Ab3dE");
    EXPECT_EQ(out.kind, Kind::kRefused) << name;
    EXPECT_EQ(out.message, msg::kWouldNotReadBack) << name;
    EXPECT_EQ(out.key, "Ab3dE") << name;
  }
}

TEST(DecipherTest, OneCharacterIsShiftedBackByTheFirstDigit) {
  // "A" is 65, and taking away digit 1 leaves 64, which is "@".
  EXPECT_EQ(Dec("A").text, "@\r\n");        // digit 1
  EXPECT_EQ(Dec("\xfa").text, "\xfa\r\n");  // ú is never shifted
  EXPECT_EQ(Dec("\x00 \x01", kKey).kind, Kind::kRefused);
}

TEST(DecipherTest, AnyTextDeciphersWithoutError) {
  std::string text;
  for (int c = 0; c < 256; ++c) text.push_back(static_cast<char>(c));
  // The "x" at each end keeps the trim from removing any of the 256 codes, blanks and controls
  // included, so that all of them reach the decipher pass.
  const PassOutcome out = Dec("x" + text + "x");
  EXPECT_EQ(out.kind, Kind::kDone);
}

namespace reference = step_by_step;

// Texts that reach every path: letters, the codes the shift leaves alone and
// those it can shift onto them, "|", line breaks, other control codes, the
// marker code and blanks.
std::string RandomText(std::mt19937& rng, size_t length) {
  static const std::string kPool = W("aZ09 |\r\n\t\x01~áéíóúñÑüàõÜ¿¡") + "\xb9\xd8\xe0\xf5\xf6\xff";
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    // About one character in four is any of the 256 codes; the rest come from the pool, so the
    // special codes turn up far more often than chance would give.
    text.push_back(rng() % 4 == 0 ? static_cast<char>(rng() % 256) : kPool[rng() % kPool.size()]);
  }
  return text;
}

using test_inputs::DocumentText;

// Lengths on both sides of the sixteen-byte blocks, odd and even.
std::vector<size_t> Lengths() {
  std::vector<size_t> lengths;
  // 0 to 80 covers every remainder over five whole blocks. The longer ones sit around further
  // multiples, such as 95, 96 and 97 about 6 × 16, and 1001 leaves 9 characters after 62 blocks.
  for (size_t n = 0; n <= 80; ++n) lengths.push_back(n);
  for (size_t n : {95u, 96u, 97u, 127u, 128u, 129u, 255u, 256u, 1001u, 4096u}) lengths.push_back(n);
  return lengths;
}

TEST(PassBodiesTest, MatchTheStepByStepPassesForAnyTextAndStream) {
  // A fixed seed makes a failure repeatable. The engine's numbers are the same with every standard
  // library, while the distributions' are not, which is a reason to keep drawing with "%".
  std::mt19937 rng(13);
  // The digit counts run from 1 to 23, so there are streams shorter than a sixteen-byte block and
  // one longer. Counts such as 10, 5 and 23 do not divide 16, which keeps blocks and digits from
  // lining up.
  const std::vector<std::string> streams = {
      "1930280168*", "7*", "30*", "12345*", "98765432*", "0000000000*", "12345678901234567890123*"};
  for (const std::string& stream : streams) {
    for (size_t length : Lengths()) {
      for (const std::string& text : {RandomText(rng, length), DocumentText(rng, length)}) {
        ASSERT_EQ(EncipherText(text, stream), reference::EncipherText(text, stream))
            << stream << " " << testing::PrintToString(text);
        ASSERT_EQ(DecipherText(text, stream), reference::DecipherText(text, stream))
            << stream << " " << testing::PrintToString(text);
      }
    }
  }
}

// The encipher pass hands out a cipher text exactly when the decipher pass,
// step by step, gives the message back as it shows a deciphered text.
TEST(EncipherTest, RefusesExactlyWhatTheStepByStepDecipherWouldNotGiveBack) {
  std::mt19937 rng(17);
  int refused = 0;
  int done = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string key;
    for (int i = 0; i < 5; ++i) key.push_back(kKeyAlphabet[rng() % 62]);
    std::string clone;
    for (int i = 0; i < 10; ++i) clone.push_back(static_cast<char>('0' + rng() % 10));
    const size_t length = 10 + rng() % 90;
    // The fixed "x" and "y" leave the trim nothing to take, so every message has at least 12
    // characters and is never refused for its length.
    std::string message =
        "x" + (round % 3 == 2 ? DocumentText(rng, length) : RandomText(rng, length)) + "y";
    // This parity and the remainder by 3 above combine over six rounds, so both kinds of text
    // occur with and without the replacement. Codes above 200 that are not accented vowels, ñ
    // (241) among them, become "e".
    if (round % 2 == 0) {  // mostly text without the codes that cannot come back
      for (char& c : message) {
        if (Code(c) > 200 && !reference::IsAccentedVowel(Code(c))) c = 'e';
      }
    }
    const PassOutcome out = Enc(message, key, clone);
    // Some random clones cannot be converted. There is then no cipher text to compare, and the
    // round counts in neither tally.
    if (out.kind == Kind::kConversionError) continue;
    const std::string stream = ShiftStream(key, clone);
    // The comparison is with the message as deciphering would show it, not with its raw bytes:
    // dropped controls and a lone CR that returns as CR LF are no reason to refuse.
    const std::string shown = reference::AsDeciphered(Trim(message));
    const std::string cipher = reference::EncipherText(Trim(message), stream);
    // The cipher text is trimmed first because the decipher pass trims what it reads. That is how
    // a cipher text with a blank at either end comes out as one that does not give the message
    // back.
    const bool gives_back = reference::DecipherText(Trim(cipher), stream) == shown;
    if (gives_back) {
      ++done;
      ASSERT_EQ(out.kind, Kind::kDone) << round << ": " << out.message;
      ASSERT_EQ(out.text, cipher + "\r\n") << round;
    } else {
      ++refused;
      ASSERT_EQ(out.kind, Kind::kRefused) << round;
      ASSERT_EQ(out.message, msg::kWouldNotReadBack) << round;
    }
  }
  // These floors make sure that both branches were really exercised; a generator that produced
  // only one kind of message would otherwise pass unnoticed.
  EXPECT_GT(done, 100);
  EXPECT_GT(refused, 100);
}

// A document file's bytes enciphered where they lie give what the text
// loaded from them gives, and the text area's text enciphered or
// deciphered in place gives what the step-by-step passes give.
TEST(InPlaceTest, MatchesTheStepByStepPassesOnDocumentsAndRandomTexts) {
  // The defaults let an entry give its bytes alone and take the usual key and clone.
  struct File {
    std::string bytes;
    std::string key = kKey;
    std::string clone = kClone;
  };
  // Several of these lie at the minimum length. "ab\ncdefgh" is nine bytes with a lone line feed,
  // so whether it is long enough depends on how a break is counted, and the pass on raw bytes must
  // decide as the step-by-step pass does on the loaded text.
  std::vector<File> files = {{"Hola\r\nque tal estas hoy amigo mio de mi vida", "Lobo7"},
                             {"a\r\naaaaaaaaaa\naaaaaaaaaaaaaaaaaa", "50JyE", "5300005819"},
                             {"ab\ncdefgh"},
                             {"ab\r\ncdefg"},
                             {"a\rbcdefgh"},
                             {"\n\nabc\rdefg\n\n"},
                             {"abcd\r\r\nefgh"},
                             {"ab\n\rcdefgh"},
                             {"abc\r\tdef\ngh"}};
  std::mt19937 rng(19);
  for (int i = 0; i < 300; ++i) {
    files.push_back({RandomText(rng, rng() % 200)});
    files.push_back({DocumentText(rng, rng() % 200)});
  }
  for (const File& file : files) {
    const std::string& key = file.key;
    const std::string& clone = file.clone;
    const std::string loaded = LoadDocumentText(file.bytes);
    const PassOutcome expected = step_by_step::Encipher({loaded, key, clone, TextState::kPlain});
    // A copy, because the pass works inside the memory it is given and file.bytes is needed again
    // below. The result is read before the buffer is filled anew.
    std::string buffer = file.bytes;
    const InPlaceOutcome in_place =
        EncipherInPlace({buffer, key, clone, TextState::kPlain}, LineBreaks::kDocumentFile);
    ASSERT_EQ(in_place.outcome.kind, expected.kind) << testing::PrintToString(file.bytes);
    ASSERT_EQ(in_place.outcome.message, expected.message) << testing::PrintToString(file.bytes);
    if (expected.kind == Kind::kDone) {
      // The in-place result does not include the closing CR LF that the other passes append, so it
      // is added here before comparing.
      EXPECT_EQ(std::string(in_place.result.data(), in_place.result.size()) + "\r\n", expected.text)
          << testing::PrintToString(file.bytes);
    }

    // As the text area holds the text, and its cipher text read back.
    EXPECT_EQ(Enc(loaded, key, clone).text, expected.text);
    buffer = loaded;
    const InPlaceOutcome text_area =
        EncipherInPlace({buffer, key, clone, TextState::kPlain}, LineBreaks::kTextArea);
    EXPECT_EQ(std::string(text_area.result.data(), text_area.result.size()) +
                  (expected.kind == Kind::kDone ? "\r\n" : ""),
              expected.text);
    // The raw file bytes are deciphered too, although they are no cipher text, so that the
    // in-place pass is also compared on arbitrary input.
    for (const std::string& cipher : {expected.text, file.bytes}) {
      const PassOutcome back = step_by_step::Decipher({cipher, key, clone, TextState::kPlain});
      EXPECT_EQ(Dec(cipher, key, clone).text, back.text) << testing::PrintToString(cipher);
      buffer = cipher;
      const InPlaceOutcome deciphered = DecipherInPlace({buffer, key, clone, TextState::kPlain});
      const std::string_view marked(deciphered.result.data(), deciphered.result.size());
      // Deciphering in place leaves each line break as a one-byte "|". Writing it as CR LF takes
      // two, so the room needed is the length plus the number of marks: "uno|dos" is 7 bytes and
      // needs 8. The writer returns the length it used.
      std::string message(marked.size() + static_cast<size_t>(std::ranges::count(marked, '|')),
                          '\0');
      message.resize(LineMarksToBreaks(marked, message.data()));
      EXPECT_EQ(message + (back.kind == Kind::kDone ? "\r\n" : ""), back.text)
          << testing::PrintToString(cipher);
    }
  }
}

// Marks anywhere in the blocks of the mark writer, up to a whole block of
// them, and none.
TEST(LineMarksToBreaksTest, MatchesWritingOneByteAtATime) {
  std::mt19937 rng(23);
  std::vector<std::string> texts = {"", "|", "||||||||||||||||||||||||||||||||||", "sin marcas"};
  for (size_t length : Lengths()) {
    std::string text = DocumentText(rng, length);
    // Turns the text's carriage returns into marks, so they stand where a document has its breaks;
    // any line feeds remain as ordinary bytes.
    std::ranges::replace(text, '\r', '|');
    texts.push_back(text);
    // Up to three more marks at random places, possibly on top of existing ones. The test on
    // length avoids a remainder by zero for the empty text.
    for (size_t k = 0; k < 3 && length > 0; ++k) text[rng() % length] = '|';
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const std::string expected = step_by_step::LineMarksToBreaks(text);
    // Exactly as large as the expected result, so the writer has no spare room for a block stored
    // past the end. For the empty text the pointer may be null, and nothing may be written.
    std::vector<char> out(expected.size());
    ASSERT_EQ(LineMarksToBreaks(text, out.data()), expected.size()) << text;
    EXPECT_EQ(std::string(out.begin(), out.end()), expected) << text;
  }
}

}  // namespace
}  // namespace sigilero
