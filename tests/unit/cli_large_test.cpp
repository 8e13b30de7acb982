// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts larger than sigilero-cli's pieces and than the passes' blocks, with
// line breaks on the edges of both, against the passes worked step by step.
// The buffers are sized exactly, so that under AddressSanitizer a read or a
// write one byte past a text stops the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cipher/cp1252.h"
#include "cipher/key_schedule.h"
#include "cipher/passes.h"
#include "cipher/text_rules.h"
#include "cli/cli.h"
#include "cli_in_process.h"
#include "documents/document_format.h"
#include "file_helpers.h"
#include "step_by_step_passes.h"

namespace sigilero {
namespace {

using Kind = PassOutcome::Kind;

constexpr const char* kKey = "Lobo7";
constexpr const char* kClone = "5172093846";
// sigilero-cli writes a deciphered message out in pieces of this size.
constexpr size_t kPiece = size_t{1} << 18;
constexpr size_t kMiB = size_t{1} << 20;

// A message as marked text: `length` characters of Spanish words, with "|"
// wherever the message has a line break. Only letters that every digit
// shifts and shifts back are used, so each message deciphers to itself.
std::string MarkedMessage(size_t length, const std::set<size_t>& breaks, uint32_t seed) {
  static const std::vector<std::string> kWords = {"hola",
                                                  "que",
                                                  "tal",
                                                  "a",
                                                  "las",
                                                  "9.30",
                                                  "\xbfqui\xe9n?",
                                                  "ma\xf1"
                                                  "ana",
                                                  "\xa1s\xed!",
                                                  "coraz\xf3n",
                                                  "a\xfan",
                                                  "CIGUE\xd1"
                                                  "A",
                                                  "ping\xfcino"};
  std::mt19937 rng(seed);
  std::string marked;
  marked.reserve(length + 16);
  while (marked.size() < length) {
    marked += kWords[rng() % kWords.size()];
    marked += ' ';
  }
  marked.resize(length);
  for (size_t at : breaks) {
    if (at > 0 && at + 1 < length) marked[at] = '|';
  }
  if (length > 0) marked.back() = 'z';  // nothing trimmed off the end
  return marked;
}

// The message's bytes in a file: each "|" a line break of `line_break`.
std::string FileBytes(std::string_view marked, std::string_view line_break) {
  std::string bytes;
  bytes.reserve(marked.size() * 2);
  for (char c : marked) {
    if (c == '|') {
      bytes += line_break;
    } else {
      bytes += c;
    }
  }
  return bytes;
}

// Line breaks on both sides of every piece edge and of the first block
// edges.
std::set<size_t> EdgeBreaks(size_t length) {
  std::set<size_t> breaks = {14, 15, 16, 17, 31, 32, 33};
  for (size_t edge = kPiece; edge < length + 17; edge += kPiece) {
    for (size_t at : {edge - 17, edge - 16, edge - 2, edge - 1, edge, edge + 1, edge + 16}) {
      breaks.insert(at);
    }
  }
  return breaks;
}

using in_process::CliResult;
using in_process::RunCli;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::WriteFile;

TEST(CliLargeTextTest, EnciphersAndDeciphersAcrossItsPieces) {
  struct Case {
    const char* name;
    size_t length;
    std::set<size_t> breaks;
    bool utf8 = false;
  };
  std::set<size_t> dense;  // a line break everywhere but at the ends
  for (size_t at = 1; at + 1 < 2 * kPiece + 2; ++at) dense.insert(at);
  const Case cases[] = {
      {.name = "one byte", .length = 1, .breaks = {}},
      {.name = "one block", .length = 16, .breaks = EdgeBreaks(16)},
      {.name = "a piece less one", .length = kPiece - 1, .breaks = EdgeBreaks(kPiece - 1)},
      {.name = "a piece", .length = kPiece, .breaks = EdgeBreaks(kPiece)},
      {.name = "a piece and one", .length = kPiece + 1, .breaks = EdgeBreaks(kPiece + 1)},
      {.name = "a piece and one, UTF-8",
       .length = kPiece + 1,
       .breaks = EdgeBreaks(kPiece + 1),
       .utf8 = true},
      {.name = "two pieces and one",
       .length = 2 * kPiece + 1,
       .breaks = EdgeBreaks(2 * kPiece + 1)},
      {.name = "line breaks alone over two pieces", .length = 2 * kPiece + 2, .breaks = dense},
      {.name = "line breaks alone, UTF-8", .length = 2 * kPiece + 2, .breaks = dense, .utf8 = true},
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    const std::string marked = MarkedMessage(c.length, c.breaks, seed++);
    // CR LF as the program writes documents; LF as most UTF-8 editors do.
    const std::string message = FileBytes(marked, c.utf8 ? "\n" : "\r\n");
    auto shown = [&](const std::string& text) { return c.utf8 ? Cp1252ToUtf8(text) : text; };
    std::vector<std::string> args = {"encipher", "--key", kKey, "--clone", kClone};
    if (c.utf8) args.push_back("--utf8");

    const PassOutcome plain =
        step_by_step::Encipher({LoadDocumentText(message), kKey, kClone, TextState::kPlain});
    const CliResult enc = RunCli(args, shown(message));
    if (plain.kind != Kind::kDone) {
      EXPECT_EQ(enc.code, cli::kRefused) << c.name;
      EXPECT_EQ(enc.err, "sigilero-cli: " + std::string(Trim(plain.message)) + "\n") << c.name;
      continue;
    }
    EXPECT_EQ(enc.code, cli::kOk) << c.name << ": " << enc.err;
    EXPECT_TRUE(enc.out == shown(plain.text)) << c.name << ": the cipher text differs";

    args[0] = "decipher";
    const CliResult dec = RunCli(args, enc.out);
    EXPECT_EQ(dec.code, cli::kOk) << c.name << ": " << dec.err;
    EXPECT_TRUE(dec.out == shown(FileBytes(marked, "\r\n") + "\r\n"))
        << c.name << ": the message differs";
  }

  // A cipher text of one character, which the encipher pass never makes.
  const PassOutcome one = step_by_step::Decipher({"x", kKey, kClone, TextState::kPlain});
  EXPECT_EQ(RunCli({"decipher", "--key", kKey, "--clone", kClone}, "x").out, one.text);
}

// The program itself on a file of several MiB, read from its name and
// written to a file: the same bytes as the passes worked step by step.
TEST(CliLargeTextTest, TheProgramEnciphersAFileOfSeveralMiB) {
  const std::string marked = MarkedMessage(3 * kMiB + 7, EdgeBreaks(3 * kMiB + 7), 99);
  const std::string message = FileBytes(marked, "\r\n");
  const ScratchFolder dir;
  const std::filesystem::path in = dir / "mensaje.txt";
  const std::filesystem::path out = dir / "cifrado.txt";
  ASSERT_NO_FATAL_FAILURE(WriteFile(in, message));
  // The shell's quotes: cmd.exe knows only double ones.
#ifdef _WIN32
  const std::string q = "\"";
#else
  const std::string q = "'";
#endif
  std::string command = q + SIGILERO_CLI_PATH + q + " encipher --key " + kKey + " --clone " +
                        kClone + " " + q + in.string() + q + " > " + q + out.string() + q;
#ifdef _WIN32
  command = q + command + q;  // cmd /c takes off the outer pair
#endif
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string bytes = ReadFile(out);
  const PassOutcome plain = step_by_step::Encipher({message, kKey, kClone, TextState::kPlain});
  ASSERT_EQ(plain.kind, Kind::kDone) << plain.message;
  EXPECT_TRUE(bytes == plain.text) << "the cipher text differs";
}

// The passes in place on buffers of exactly the text's size, for every
// length on both sides of the sixteen-byte blocks, with line breaks on the
// block edges.
TEST(ExactBufferTest, ThePassesStayWithinTheText) {
  const std::string stream = ShiftStream(kKey, kClone);
  for (size_t length = 1; length <= 100; ++length) {
    for (const std::string_view line_break : {"\r\n", "\n", "\r"}) {
      std::set<size_t> breaks;
      for (size_t at = 15; at < length; at += 16) breaks.insert({at, at + 1});
      const std::string marked = MarkedMessage(length, breaks, static_cast<uint32_t>(length));
      const std::string bytes = FileBytes(marked, line_break);
      const std::string name = ::testing::PrintToString(bytes);

      const PassOutcome plain =
          step_by_step::Encipher({LoadDocumentText(bytes), kKey, kClone, TextState::kPlain});
      std::vector<char> buffer(bytes.begin(), bytes.end());
      const InPlaceOutcome enc =
          EncipherInPlace({buffer, kKey, kClone, TextState::kPlain}, LineBreaks::kDocumentFile);
      ASSERT_EQ(enc.outcome.kind, plain.kind) << name;
      if (plain.kind != Kind::kDone) continue;
      const std::string cipher(enc.result.data(), enc.result.size());
      EXPECT_EQ(cipher + "\r\n", plain.text) << name;

      // The cipher text has no blank at either end, so the decipher pass
      // takes the whole buffer.
      if (Trim(cipher).size() != cipher.size()) continue;
      buffer.assign(cipher.begin(), cipher.end());
      const InPlaceOutcome dec = DecipherInPlace({buffer, kKey, kClone, TextState::kPlain});
      ASSERT_EQ(dec.outcome.kind, Kind::kDone) << name;
      const std::string_view result(dec.result.data(), dec.result.size());
      EXPECT_EQ(result, step_by_step::MarkedMessage(cipher, stream)) << name;
      std::vector<char> message(step_by_step::LineMarksToBreaks(result).size());
      ASSERT_EQ(LineMarksToBreaks(result, message.data()), message.size()) << name;
      EXPECT_EQ(std::string(message.begin(), message.end()) + "\r\n",
                step_by_step::Decipher({cipher, kKey, kClone, TextState::kPlain}).text)
          << name;
    }
  }
}

}  // namespace
}  // namespace sigilero
