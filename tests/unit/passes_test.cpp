#include <gtest/gtest.h>

#include <string>

#include "cipher/cp1252.h"
#include "cipher/messages.h"
#include "cipher/passes.h"
#include "cipher/text_rules.h"

namespace sigilero {
namespace {

constexpr const char* kKey = "Ab3dE";
constexpr const char* kClone = "6038172945";  // stream 1930280168*

using Kind = PassOutcome::Kind;

std::string W(const char* utf8) { return Utf8ToCp1252(utf8); }

PassOutcome Enc(const std::string& text, const std::string& key = kKey,
                const std::string& clone = kClone, int state = kTextPlain) {
  return Encipher({text, key, clone, state});
}

PassOutcome Dec(const std::string& text, const std::string& key = kKey,
                const std::string& clone = kClone, int state = kTextPlain) {
  return Decipher({text, key, clone, state});
}

// A cipher text made by this build; a peer's build must make the same bytes.
TEST(EncipherTest, GivesTheFixedCipherText) {
  const PassOutcome out = Enc(W("Hola, mañana a las 9.\r\n¿Quién? ¡Ñandú!"));
  ASSERT_EQ(out.kind, Kind::kDone) << out.message;
  EXPECT_EQ(out.text,
            "\x28\xf7\x6e\x61\x6f\xd9\xae\x29\x41\x72\xee\x79\x72\x51\xc3\x85\x22\x3b\x26\x7a"
            "\x6e\x74\x21\x61\x28\x62\x69\x66\xf5\x61\x61\x29\x23\x6e\x67\x7a\x42\r\n");
  EXPECT_EQ(out.text_state, kTextEnciphered);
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
  EXPECT_EQ(enciphered.text.find("\r\n"), enciphered.text.size() - 2);  // one line

  const PassOutcome deciphered =
      Dec(enciphered.text, GetParam().key, GetParam().clone, kTextEnciphered);
  ASSERT_EQ(deciphered.kind, Kind::kDone) << deciphered.message;
  EXPECT_EQ(deciphered.text, std::string(Trim(message)) + "\r\n");
  EXPECT_EQ(deciphered.text_state, kTextDeciphered);
}

INSTANTIATE_TEST_SUITE_P(
    Spanish, RoundTripTest,
    testing::Values(
        RoundTrip{"Nos vemos mañana en la estación, a las ocho.", "Ab3dE", "6038172945"},
        RoundTrip{"  ¿Qué tal? ¡Qué alegría!\r\nÑoño y pingüino.\r\n\r\n", "zzzzz", "1234567890"},
        RoundTrip{"áéíóú ñÑ üÜ ¿¡ ÁÉÍÓ", "47213", "5172093846"},
        RoundTrip{"Línea uno\r\nLínea dos\r\n\r\nLínea cuatro", "M7VHW", "9999999999"},
        RoundTrip{"Un texto corto de prueba", "C1VhE", "6210889350"}));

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
  EXPECT_EQ(with_break.text.size(), 21u + 2u);
  EXPECT_EQ(with_tab.text.size(), 20u + 2u);

  // A "|" typed or a lone CR comes back as a line break; the tab is gone.
  const PassOutcome back = Dec(Enc(W("uno|dos\rtres\tcuatro")).text);
  EXPECT_EQ(back.text, W("uno\r\ndos\r\ntrescuatro\r\n"));
}

struct CheckCase {
  const char* name;
  std::string text;
  std::string key;
  std::string clone;
  int state;
  std::string_view message;
  std::optional<std::string> key_back;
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
  const std::vector<CheckCase> cases = {
      {"blank text", " \r\n\t ", "Ab3dE", kClone, 0, msg::kNoText, std::nullopt, false},
      {"nine visible", "  123456789  \r\n", " Ab3dE ", kClone, 0, msg::kTextTooShort, std::nullopt,
       false},
      {"short key before state", ok, " Ab3 ", kClone, 1, msg::kKeyTooShort, "Ab3", false},
      {"enciphered", ok, "  Ab3dE ", kClone, 1, msg::kAlreadyEnciphered, "Ab3dE", false},
      {"nine-digit clone", ok, "Ab3dE", " 603817294 ", 2, msg::kCloneTooShort, "Ab3dE", false},
      {"key with ñ", ok, W("Ab3ñE"), kClone, 0, msg::kKeyNotAlphanumeric, W("Ab3ñE"), false},
      {"key with blank", ok, "Ab dE", kClone, 0, msg::kKeyNotAlphanumeric, "Ab dE", false},
      {"key with dash", ok, "Ab-dE", kClone, 0, msg::kKeyNotAlphanumeric, "Ab-dE", false},
  };
  for (const CheckCase& c : cases) {
    bool progress = false;
    const PassOutcome out = Encipher({c.text, c.key, c.clone, c.state}, [&] { progress = true; });
    ExpectRefusal(c, out, progress);
  }
}

TEST(DecipherTest, ChecksInOrder) {
  const std::string ok = "x";
  const std::vector<CheckCase> cases = {
      {"blank text", " \r\n ", "Ab3dE", kClone, 0, msg::kNoCipherText, std::nullopt, false},
      {"short key before state", ok, "Ab3d", kClone, 2, msg::kKeyTooShort, "Ab3d", false},
      {"deciphered", ok, " Ab3dE", kClone, 2, msg::kAlreadyDeciphered, "Ab3dE", false},
      {"nine-digit clone", ok, "Ab3dE", "603817294", 1, msg::kCloneTooShort, "Ab3dE", false},
      {"key with blank, after progress", ok, "Ab dE", kClone, 0, msg::kKeyNotAlphanumeric, "Ab dE",
       true},
  };
  for (const CheckCase& c : cases) {
    bool progress = false;
    const PassOutcome out = Decipher({c.text, c.key, c.clone, c.state}, [&] { progress = true; });
    ExpectRefusal(c, out, progress);
  }
}

TEST(PassTest, TwelveVisibleCharactersAreEnoughAndTheKeyComesBackTrimmed) {
  const PassOutcome out = Enc("   Hola mundo\r\n\r\n", "  Ab3dE  ");
  ASSERT_EQ(out.kind, Kind::kDone);
  EXPECT_EQ(out.key, "Ab3dE");
}

TEST(PassTest, OnlyFirstFiveKeyAndTenCloneCharactersCount) {
  const std::string message = "Mensaje de prueba";
  EXPECT_EQ(Enc(message, "Ab3dE-!", "60381729459x").text, Enc(message).text);
}

TEST(PassTest, ConversionErrorAfterProgressKeepsTheTrimmedKey) {
  for (auto pass : {&Encipher, &Decipher}) {
    bool progress = false;
    const PassOutcome out = pass({"Un mensaje de prueba", " Ab3dE ", "0000000000", kTextPlain},
                                 [&] { progress = true; });
    EXPECT_EQ(out.kind, Kind::kConversionError);
    EXPECT_EQ(out.message, "'' is not a valid integer value");
    EXPECT_EQ(out.key, "Ab3dE");
    EXPECT_TRUE(progress);
  }
  EXPECT_EQ(Enc("Un mensaje de prueba", kKey, "12 4567890").message,
            "'12 ' is not a valid integer value");
}

TEST(PassTest, AStreamOfStarAloneFailsAtTheFirstDigit) {
  EXPECT_THROW(EncipherText("ab", "*"), ConversionError);
  try {
    DecipherText("a", "*");
    FAIL();
  } catch (const ConversionError& e) {
    EXPECT_STREQ(e.what(), "'*' is not a valid integer value");
  }
}

// Messages whose cipher text the decipher pass would not read back: the
// encipher pass refuses them instead of handing out a wrong cipher text.
TEST(EncipherTest, RefusesWhatWouldNotDecipherTheSame) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"cipher text ends in a blank", "!uno mar perro¿"},
      {"cipher text starts with 185 made by the shift", "(casa vino gato hola±"},
      {"à with digit 1 would come back as á", "Hola amigo, voilà"},
      {"õ with digit 1 would come back as 246", "Hola amigo, até põ"},
  };
  for (const auto& [name, message] : cases) {
    const PassOutcome out = Enc(W(message), " Ab3dE");
    EXPECT_EQ(out.kind, Kind::kRefused) << name;
    EXPECT_EQ(out.message, msg::kWouldNotReadBack) << name;
    EXPECT_EQ(out.key, "Ab3dE") << name;
  }
}

TEST(DecipherTest, OneCharacterIsShiftedBackByTheFirstDigit) {
  EXPECT_EQ(Dec("A").text, "@\r\n");        // digit 1
  EXPECT_EQ(Dec("\xfa").text, "\xfa\r\n");  // ú is never shifted
  EXPECT_EQ(Dec("\x00 \x01", kKey).kind, Kind::kRefused);
}

TEST(DecipherTest, AnyTextDeciphersWithoutError) {
  std::string text;
  for (int c = 0; c < 256; ++c) text.push_back(static_cast<char>(c));
  const PassOutcome out = Dec("x" + text + "x");
  EXPECT_EQ(out.kind, Kind::kDone);
}

}  // namespace
}  // namespace sigilero
