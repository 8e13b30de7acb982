// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <random>

#include "case_name.h"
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

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string text;  // Windows-1252
  bool utf8;
  size_t replaced;
};

class DecodeDocumentTest : public ::testing::TestWithParam<DecodeCase> {};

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
                   .bytes = "\xC2\x81\xC2\x8D\xC3\xA9",
                   .text = "\x81\x8D\xE9",
                   .utf8 = true,
                   .replaced = 0},
        DecodeCase{
            .name = "MissingCharactersCounted",
            .bytes = "\xC2\xBFQu\xC3\xA9? \xE2\x86\x92 \xE6\x97\xA5\xF0\x9F\x98\x80 \xC2\x80",
            .text = "\xBFQu\xE9? ? ?? ?",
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
        Kept("LoneContinuation", "\xC3\xA9\xA9")),
    testing::CaseName<DecodeCase>);

// Cipher texts of Spanish messages are read back as they were written.
TEST(DecodeDocumentTest, CipherTextsStayWindows1252) {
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
  for (const char* message : messages) {
    for (const auto& [key, clone] : keys) {
      const PassOutcome out = Encipher({message, key, clone, TextState::kPlain});
      ASSERT_EQ(out.kind, PassOutcome::Kind::kDone) << message << " " << out.message;
      const DecodedDocument decoded = DecodeDocument(out.text);
      EXPECT_FALSE(decoded.read_as_utf8) << message << " / " << key;
      EXPECT_EQ(decoded.text, out.text);
    }
  }
}

}  // namespace
}  // namespace sigilero
