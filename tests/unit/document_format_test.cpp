// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "case_name.h"
#include "cipher/cp1252.h"
#include "cipher/passes.h"
#include "document_text.h"
#include "documents/document_format.h"

namespace sigilero {
namespace {

TEST(LoadDocumentTextTest, EveryLoneBreakBecomesCrLf) {
  struct LoadCase {
    std::string bytes;
    std::string text;
    bool loaded_already;  // IsLoadedText: the bytes load as they are
  };
  const std::vector<LoadCase> cases = {
      {.bytes = "a\nb\n", .text = "a\r\nb\r\n", .loaded_already = false},      // LF only
      {.bytes = "a\rb\r", .text = "a\r\nb\r\n", .loaded_already = false},      // CR only
      {.bytes = "a\r\nb", .text = "a\r\nb", .loaded_already = true},           // CR LF kept
      {.bytes = "a\n\rb", .text = "a\r\n\r\nb", .loaded_already = false},      // LF CR: two breaks
      {.bytes = "\r\r\n\n", .text = "\r\n\r\n\r\n", .loaded_already = false},  // mixed
      {.bytes = "Hola\r\n\r\nAdi\xf3s\r\n",
       .text = "Hola\r\n\r\nAdi\xf3s\r\n",
       .loaded_already = true},
      {.bytes = "\nHola\r\n", .text = "\r\nHola\r\n", .loaded_already = false},  // LF first
      {.bytes = "Hola\r\n\r", .text = "Hola\r\n\r\n", .loaded_already = false},  // CR last
      {.bytes = "\r\n\n\r\n", .text = "\r\n\r\n\r\n", .loaded_already = false},
      {.bytes = "\t|\r\n|\t", .text = "\t|\r\n|\t", .loaded_already = true},
      {.bytes = std::string("x\0\xff", 3),
       .text = std::string("x\0\xff", 3),
       .loaded_already = true},
      {.bytes = "", .text = "", .loaded_already = true},
  };
  for (const LoadCase& c : cases) {
    EXPECT_EQ(LoadDocumentText(c.bytes), c.text) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(IsLoadedText(c.bytes), c.loaded_already) << ::testing::PrintToString(c.bytes);
    EXPECT_TRUE(IsLoadedText(c.text)) << ::testing::PrintToString(c.text);
  }
}

// On letters with every style of line break, IsLoadedText says exactly
// whether loading would leave them as they are.
TEST(LoadDocumentTextTest, IsLoadedTextTellsWhetherLoadingChangesAnything) {
  std::mt19937 rng(29);
  int unchanged = 0;
  for (int round = 0; round < 2000; ++round) {
    const std::string bytes = test_inputs::DocumentText(rng, rng() % 200);
    const std::string text = LoadDocumentText(bytes);
    ASSERT_EQ(IsLoadedText(bytes), text == bytes) << ::testing::PrintToString(bytes);
    ASSERT_TRUE(IsLoadedText(text)) << ::testing::PrintToString(bytes);
    unchanged += text == bytes ? 1 : 0;
  }
  EXPECT_GT(unchanged, 100);  // letters with CR LF breaks alone came up too
}

// The bytes of a file and what decoding must make of them. The replaced field counts the "?" that
// decoding put in, not those the file already had.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string text;  // Windows-1252
  bool utf8;
  size_t replaced;
};

class DecodeDocumentTest : public ::testing::TestWithParam<DecodeCase> {};

// The text alone does not show how it was read, since plain ASCII gives the same bytes either way,
// so the flag and the count are checked too.
TEST_P(DecodeDocumentTest, ReadsUtf8OnlyWhenTheBytesSaySo) {
  const DecodedDocument decoded = DecodeDocument(GetParam().bytes);
  EXPECT_EQ(decoded.text, GetParam().text);
  EXPECT_EQ(decoded.read_as_utf8, GetParam().utf8);
  EXPECT_EQ(decoded.replaced_count, GetParam().replaced);
}

// Windows-1252 bytes kept as they are.
DecodeCase Kept(const char* name, std::string bytes) {
  return {.name = name, .bytes = bytes, .text = bytes, .utf8 = false, .replaced = 0};
}

INSTANTIATE_TEST_SUITE_P(
    Files, DecodeDocumentTest,
    ::testing::Values(
        // A byte-order mark: UTF-8 whatever follows; the mark is dropped.
        DecodeCase{.name = "MarkAndAscii",
                   .bytes = "\xEF\xBB\xBFhola\r\n",
                   .text = "hola\r\n",
                   .utf8 = true,
                   .replaced = 0},
        DecodeCase{
            .name = "MarkAlone", .bytes = "\xEF\xBB\xBF", .text = "", .utf8 = true, .replaced = 0},
        DecodeCase{.name = "MarkThenWindows1252",
                   .bytes = "\xEF\xBB\xBF"
                            "a\xF1o \xBFs\xED?",
                   .text = "a?o ?s??",
                   .utf8 = true,
                   .replaced = 3},
        // Well-formed UTF-8 with multi-byte sequences.
        DecodeCase{.name = "Spanish",
                   .bytes = "Ma\xC3\xB1"
                            "ana,\n\xC2\xBFs\xC3\xAD?",
                   .text = "Ma\xF1"
                           "ana,\n\xBFs\xED?",
                   .utf8 = true,
                   .replaced = 0},
        DecodeCase{.name = "Windows1252Punctuation",
                   .bytes = "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\xA6",
                   .text = "\x80 \x93x\x94 \x85",
                   .utf8 = true,
                   .replaced = 0},
        DecodeCase{.name = "UndefinedCodesSurvive",
                   .bytes = "\xC2\x81\xC2\x8D\r\n\xC3\xA9",
                   .text = "\x81\x8D\r\n\xE9",
                   .utf8 = true,
                   .replaced = 0},
        DecodeCase{
            .name = "MissingCharactersCounted",
            .bytes = "\xC2\xBFQu\xC3\xA9?\n\xE2\x86\x92 \xE6\x97\xA5\xF0\x9F\x98\x80 \xC2\x80",
            .text = "\xBFQu\xE9?\n? ?? ?",
            .utf8 = true,
            .replaced = 4},
        // Plain ASCII stays Windows-1252 (the same bytes either way).
        Kept("Ascii", "Hola, amigo.\r\nHasta luego?\n"), Kept("Empty", ""),
        // Windows-1252 text that is not well-formed UTF-8.
        Kept("Windows1252Spanish",
             "Ma\xF1"
             "ana, \xBFs\xED? \xA1Ol\xE9!"),
        Kept("LeadThenAscii",
             "caf\xC3 "
             "abc"),
        Kept("WellFormedThenTruncated", "\xC3\xA9 \xC3"), Kept("Overlong", "\xC0\xAF \xE0\x80\xAF"),
        Kept("Surrogate", "\xED\xA0\x80"), Kept("BeyondUnicode", "\xF4\x90\x80\x80"),
        Kept("LoneContinuation", "\xC3\xA9\xA9"),
        // One line of characters 32 to 255 is what a saved cipher text looks
        // like: it is UTF-8 only when the UTF-8 reading shows Spanish letters
        // or signs standing beside letters, two at least, and no more
        // characters that Windows-1252 lacks than those.
        DecodeCase{.name = "OneLineWithSpanishLetters",
                   .bytes = "Reunión mañana, ¿vale?\r\n",
                   .text = Utf8ToCp1252("Reunión mañana, ¿vale?\r\n"),
                   .utf8 = true,
                   .replaced = 0},
        DecodeCase{.name = "OneLineLfWithTwoLetters",
                   .bytes = "Niño y niña\n",
                   .text = Utf8ToCp1252("Niño y niña\n"),
                   .utf8 = true,
                   .replaced = 0},
        DecodeCase{.name = "OneLineWithAFewMissingCharacters",
                   .bytes = "Hola Łukasz 😀, ¿qué tal María?",
                   .text = Utf8ToCp1252("Hola ?ukasz ?, ¿qué tal María?"),
                   .utf8 = true,
                   .replaced = 2},
        DecodeCase{.name = "OneLineMarkedWithOneLetter",
                   .bytes = "\xEF\xBB\xBF"
                            "Canción",
                   .text = Utf8ToCp1252("Canción"),
                   .utf8 = true,
                   .replaced = 0},
        DecodeCase{.name = "TwoLinesWithOneLetter",
                   .bytes = "Canción\r\nde cuna\r\n",
                   .text = Utf8ToCp1252("Canción\r\nde cuna\r\n"),
                   .utf8 = true,
                   .replaced = 0},
        // Cipher texts that happen to be well-formed UTF-8 (made by the
        // encipher pass from Spanish messages).
        Kept("CipherLikeOneSign", "Y\xC3\xA9\\]Hc%Q,ZLVCKUZJ\r\n"),
        Kept("CipherLikeTwoSigns", "\\TN\\EVC\xC3\xBFJa #\xC3\xA3QPZ.^RZK2NTPQ\r\n"),
        Kept("CipherLikeMissingCharacter", "S^\xC3\x80I[ \xC9\xA1W_Z4QOVT\r\n"),
        Kept("OneLineOneLetterWithoutMark", "Canción\r\n"),
        // The count of characters that Windows-1252 lacks against the
        // Spanish letters beside letters: as many is still UTF-8, one more
        // is not.
        DecodeCase{.name = "OneLineFewerMissingThanSpanish",
                   .bytes = "Niño y niña, Łukasz\r\n",
                   .text = Utf8ToCp1252("Niño y niña, ?ukasz\r\n"),
                   .utf8 = true,
                   .replaced = 1},
        DecodeCase{.name = "OneLineAsManyMissingAsSpanish",
                   .bytes = "Niño y niña, Łukasz → Krakow\r\n",
                   .text = Utf8ToCp1252("Niño y niña, ?ukasz ? Krakow\r\n"),
                   .utf8 = true,
                   .replaced = 2},
        Kept("OneLineOneMoreMissingThanSpanish", "Niño y niña, Łukasz → Lodz Ł\r\n")),
    testing::CaseName<DecodeCase>);

// Cipher texts of Spanish messages are read back as they were written.
TEST(DecodeDocumentTest, CipherTextsStayWindows1252) {
  // Some literals are split where the next letter is a hex digit, which the escape would otherwise
  // take in. The last message also has a CR LF inside.
  const char* const messages[] = {
      "Nos vemos ma\xF1"
      "ana en la estaci\xF3n, \xBFvale?",
      "\xA1"
      "Atenci\xF3n! El paquete llega el mi\xE9rcoles a las diez.",
      "Se\xF1or Mart\xEDnez: la reuni\xF3n es en el caf\xE9 de siempre.",
      "Compra pan, az\xFA"
      "car y caf\xE9.",
      "El ni\xF1o ya sabe leer y escribir; est\xE1 muy contento.",
      "Hola mundo, esto es una prueba.",
      "A\xF1o nuevo, vida nueva: \xBFqu\xE9 tal todo por all\xED?\r\nUn abrazo.",
  };
  const std::pair<const char*, const char*> keys[] = {
      {"Ab3dE", "6038172945"}, {"zZ9y0", "5172093846"}, {"Lobo7", "1234567890"}};
  // Each of the seven messages is enciphered under each of the three pairs of key and clone, which
  // gives 21 cipher texts.
  for (const char* message : messages) {
    for (const auto& [key, clone] : keys) {
      const PassOutcome out = Encipher({message, key, clone, TextState::kPlain});
      // A refused message would leave no cipher text to decode, so the test stops here.
      ASSERT_EQ(out.kind, PassOutcome::Kind::kDone) << message << " " << out.message;
      const DecodedDocument decoded = DecodeDocument(out.text);
      // Cipher texts hold bytes above 7F. If such a text were taken for UTF-8, its byte sequences
      // would be turned into other characters and it would no longer decipher to its message.
      EXPECT_FALSE(decoded.read_as_utf8) << message << " / " << key;
      EXPECT_EQ(decoded.text, out.text);
    }
  }
}

// The message of a user's report: its cipher text is well-formed UTF-8 with
// a character that Windows-1252 lacks, and it came back from a save and a
// load read as UTF-8, so the decipher pass gave another text.
TEST(DecodeDocumentTest, ReportedCipherTextReadsBackAsSaved) {
  const std::string message = Utf8ToCp1252("rjyÉojmjoge");
  const PassOutcome out = Encipher({message, "D4G82", "6038172945", TextState::kPlain});
  ASSERT_EQ(out.kind, PassOutcome::Kind::kDone);
  const DecodedDocument decoded = DecodeDocument(out.text);
  EXPECT_FALSE(decoded.read_as_utf8);
  EXPECT_EQ(LoadDocumentText(decoded.text), out.text);
}

// Random messages as correspondents write them, from the letters that make
// cipher texts well-formed UTF-8 most often (capitals with accents, "¿" and
// "¡", whose shifted codes are UTF-8 lead and continuation bytes), and from
// lower-case Spanish. Each cipher text goes as the text area holds it after
// the pass (what Salvar writes) through the load that Traer does, and then
// deciphers to its message.
TEST(DecodeDocumentTest, RandomCipherTextsComeBackFromSaveAndLoad) {
  const std::string pools[] = {Utf8ToCp1252("ABCDEFGHIJKLMNOPQRSTUVWXYZ    ÁÉÍÓÚÑ¿¡!?,."),
                               Utf8ToCp1252("abcdefghijklmnopqrstuvwxyz     ÁÉÍÓÚÑ¿¡!?,."),
                               Utf8ToCp1252("abcdefghijklmnopqrstuvwxyz      áéíóúñÁÉÍÓÚÑü¿¡,."),
                               Utf8ToCp1252("Hola mañana estación Señor ¿Qué? ¡Sí! Ñandú ÉXITO")};
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::mt19937 rng(29);
  size_t well_formed = 0;
  for (size_t round = 0, made = 0; made < 100000; ++round) {
    const std::string& pool = pools[round % 4];
    std::string key;
    std::string clone;
    std::string message;
    for (int i = 0; i < 5; ++i) key += alphabet[rng() % alphabet.size()];
    for (int i = 0; i < 10; ++i) clone += char('1' + rng() % 9);
    const size_t length = 10 + rng() % 40;
    for (size_t i = 0; i < length; ++i) message += pool[rng() % pool.size()];
    message.front() = 'x';  // no blank at either end: the pass trims them
    message.back() = 'y';
    const PassOutcome out = Encipher({message, key, clone, TextState::kPlain});
    // The pass refuses messages that would not come back (a blank at the end
    // of the cipher text, a letter shifted onto an unshifted code).
    if (out.kind != PassOutcome::Kind::kDone) continue;
    ++made;
    // Read as the lines of a longer document would be.
    if (DecodeDocument(out.text + "\tx").read_as_utf8) ++well_formed;
    const DecodedDocument decoded = DecodeDocument(out.text);
    const std::string loaded = LoadDocumentText(decoded.text);
    ASSERT_EQ(loaded, out.text) << Cp1252ToUtf8(message) << " / " << key << " / " << clone;
    const PassOutcome back = Decipher({loaded, key, clone, TextState::kPlain});
    ASSERT_EQ(back.kind, PassOutcome::Kind::kDone);
  }
  // Enough of them were well-formed UTF-8 to have tested the rule.
  EXPECT_GT(well_formed, 10u);
}

}  // namespace
}  // namespace sigilero
